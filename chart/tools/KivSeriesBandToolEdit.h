// The editor page of the series band tool: the series page with the second series, the fill,
// the outline and the transparency.
#pragma once

#include "KivToolSeriesEdit.h"

class QCheckBox;
class QPushButton;
class QSpinBox;
class TButtonGradient;
class TButtonPen;
class TSeriesBandTool;

class TSeriesBandToolEdit : public TKivEditorPage<TSeriesBandTool, TSeriesToolEditor> {
 public:
  explicit TSeriesBandToolEdit(QWidget* parent = nullptr);
  TComboFlat* CBSeries2;
  QPushButton* Button1;
  QCheckBox* CBDrawBehindSeries;
  TButtonPen* BPen;
  TButtonGradient* BGradient;
  QSpinBox* UDTransp;

  void FormShow() override;

 private:
  TSeriesBandTool* FBand = nullptr;
};
