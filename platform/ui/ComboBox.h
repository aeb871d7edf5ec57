// The class library's combo box with its drop-down event: the owner hears of the list opening
// just before it opens, in time to fill it.
#pragma once

#include <QComboBox>
#include <functional>

namespace ui {

class TComboBox : public QComboBox {
 public:
  using QComboBox::QComboBox;
  // Called each time the list is about to open.
  std::function<void()> OnDropDown;

  void showPopup() override;
};

}  // namespace ui
