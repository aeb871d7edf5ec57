#include "ComboBox.h"

namespace ui {

void TComboBox::showPopup() {
  if (OnDropDown) OnDropDown();
  QComboBox::showPopup();
}

}  // namespace ui
