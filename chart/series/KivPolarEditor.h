// The page of the polar series family (polar, radar, polar bar, and the base of the wind
// rose, clock and polar grid pages): options, circle labels and their font, with the round
// series page and the point page added as further tabs on the first show.
#pragma once

#include "KivEdiSeri.h"
#include "KivPolar.h"

class QTimer;
class TKivFontEditor;
class TCustomPolarSeries;

class TPolarSeriesEditor : public TKivEditorPage<TCustomPolarSeries, TSeriesEditorPage> {
 public:
  explicit TPolarSeriesEditor(QWidget* owner = nullptr);
  ~TPolarSeriesEditor() override;

  QTabWidget* PageControl1;
  QWidget* TabOptions;
  QWidget* TabLabels;
  QWidget* TabFont;
  TButtonPen* BPen;
  QPushButton* BBrush;
  TButtonColor* BColor;
  QLabel* LAngleInc;
  QLineEdit* SEAngleInc;
  QLabel* Label8;
  QLineEdit* SERadiusInc;
  QCheckBox* CBColorEach;
  TButtonPen* BPiePen;
  QLabel* Label1;
  // An edit and its up-down are one spin box named by the up-down, its edit named by the edit.
  QSpinBox* Edit1;
  QSpinBox* UDTransp;
  QCheckBox* CBClose;
  QLabel* Label3;
  TComboFlat* CBNulls;
  QCheckBox* CBAngleLabels;
  QCheckBox* CBLabelsRot;
  QCheckBox* CBClockWise;
  QCheckBox* CBInside;
  QLabel* Label2;
  QSpinBox* EMargin;
  QSpinBox* UDMargin;
  TKivFontEditor* FontEditor;
  // One shot after showing: the angle controls follow the series type once laid out.
  QTimer* Timer1;

  // Shows "Angle Increment" only for series with free angles.
  virtual void HideAngleInc();

  void BrushClick();
  void AngleIncChange();
  void RadiusIncChange();
  void ColorEachClick();
  void TranspChange();
  void CloseClick();
  void NullsChange();
  void AngleLabelsClick();
  void LabelsRotClick();
  void ClockWiseClick();
  void InsideClick();
  void MarginChange();

 protected:
  void Load() override;
  bool Editable() const { return FSeries && !FLoading; }
  TCustomPolarSeries* FSeries = nullptr;

 private:
  void EnableLabelBoxes();
  QPointer<QWidget> FCircledForm;
  QPointer<QWidget> FPointerForm;
};
