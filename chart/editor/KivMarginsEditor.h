// The page that edits the inner margins of a box: units and the four sides.
#pragma once

#include <QDialog>

#include "KiEngineMarks.h"

class QRadioButton;
class QSpinBox;

class TMarginsEditor : public QDialog {
 public:
  explicit TMarginsEditor(QWidget* owner = nullptr);

  TMargins* Margins() const { return FMargins; }
  // Binds the page to other margins and loads the controls.
  void RefreshControls(TMargins* margins);

  QRadioButton* RBPercentFont;
  QRadioButton* RBPercentSize;
  QRadioButton* RBPixels;
  QSpinBox* SELeft;
  QSpinBox* SETop;
  QSpinBox* SERight;
  QSpinBox* SEBottom;

  void UnitsClick();
  void LeftChange();
  void TopChange();
  void RightChange();
  void BottomChange();

 protected:
  // Loads the margins of the form's tag when none are bound, and loads the controls again.
  void showEvent(QShowEvent* event) override;

 private:
  // The side edits write only while the page is shown and not loading.
  bool Editable() const { return FMargins && !FLoading && isVisible(); }
  TMargins* FMargins = nullptr;
  bool FLoading = false;
};
