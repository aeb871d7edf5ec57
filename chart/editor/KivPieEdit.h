// The pie series' page: options, grouped slices, colours and marks, with the round-series
// page added as the "Circled" tab.
#pragma once

#include "KivEdiSeri.h"
#include "KivPie.h"

class QScrollBar;
class QSlider;
class TButtonGradient;
class TCircledSeriesEditor;
class TPieSeries;

class TPieSeriesEditor : public TKivEditorPage<TPieSeries, TSeriesEditorPage> {
 public:
  explicit TPieSeriesEditor(QWidget* owner = nullptr);
  ~TPieSeriesEditor() override;

  QTabWidget* PageControl1;
  QWidget* TabOptions;
  QWidget* TabGroup;
  QWidget* TabColors;
  QWidget* TabMarks;
  QSpinBox* SEExpBig;
  QCheckBox* CBDark3D;
  QCheckBox* CBPatterns;
  TButtonPen* BPiePen;
  QSpinBox* SEAngleSize;
  TButtonGradient* BGradient;
  QSpinBox* SEDarkPen;
  TComboFlat* CBMultiPie;
  QSlider* TBBright;
  QLabel* LBright;
  TComboFlat* CBOther;
  QLineEdit* EOtherValue;
  QLineEdit* EOtherLabel;
  QPushButton* BOtherLegend;
  QCheckBox* CBColorEach;
  TButtonColor* BColor;
  TComboFlat* CBPalette;
  QCheckBox* CBAutoMarkPosition;
  QCheckBox* CBVertCenter;
  QScrollBar* SBLegSize;
  TCircledSeriesEditor* CircledForm() const;

  void ExpBigChange();
  void Dark3DClick();
  void PatternsClick();
  void AngleSizeChange();
  void DarkPenChange();
  void MultiPieChange();
  void BrightChange();
  void OtherChange();
  void OtherValueChange();
  // The grouped slice's legend in the legend page, modally.
  void OtherLegendClick();
  void OtherLabelChange();
  void ColorEachClick();
  void PaletteChange();
  void AutoMarkPositionClick();
  void VertCenterClick();
  void LegSizeChange();

 protected:
  void Load() override;

 private:
  bool Editable() const { return FSeries && !FLoading; }
  void CheckOther();
  void CheckColors();
  TPieSeries* FSeries = nullptr;
  QPointer<QWidget> FCircledForm;
};
