// The area series' page: "Options" and "Stack" sheets, with the pointer page and the gradient
// editor added as the "Point" and "Gradient" tabs.
#pragma once

#include "KivEdiSeri.h"
#include "KivSeries.h"

class QButtonGroup;
class QRadioButton;
class TAreaSeries;

class TAreaSeriesEditor : public TKivEditorPage<TAreaSeries, TSeriesEditorPage> {
 public:
  explicit TAreaSeriesEditor(QWidget* owner = nullptr);
  ~TAreaSeriesEditor() override;

  QTabWidget* PageControl1;
  QWidget* TabOptions;
  QWidget* TabStack;
  QGroupBox* GBArea;
  QCheckBox* CBStairs;
  QCheckBox* CBInvStairs;
  TButtonPen* BAreaLinesPen;
  TButtonPen* BAreaLinePen;
  QPushButton* BPattern;
  QPushButton* BTop;
  QSpinBox* ETransparency;
  QCheckBox* CBDark3D;
  QCheckBox* CBColorEach;
  TButtonColor* BColor;
  TComboFlat* CBTreatNulls;
  QGroupBox* RGMultiArea;
  QButtonGroup* MultiAreaButtons;
  QCheckBox* CBUseOrigin;
  QSpinBox* SEOrigin;
  QLabel* LStackGroup;
  QSpinBox* SEStackGroup;

  void StairsClick();
  void InvStairsClick();
  void PatternClick();
  void TopClick();
  void TransparencyChange();
  void Dark3DClick();
  void ColorEachClick();
  void TreatNullsChange();
  void MultiAreaClick();
  void UseOriginClick();
  void OriginChange();
  void StackGroupChange();

 protected:
  void Load() override;

 private:
  bool Editable() const { return FSeries && !FLoading; }
  void CheckStackControls();
  TAreaSeries* FSeries = nullptr;
  QPointer<QWidget> FPointerForm;
  QPointer<QWidget> FGradientForm;
};
