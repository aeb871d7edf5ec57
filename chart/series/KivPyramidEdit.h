// The pyramid's page: border pen, fill pattern, one colour or a colour per section, and the
// base width in percent.
#pragma once

#include "KivEdiSeri.h"
#include "KivPyramid.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;
class TButtonColor;
class TButtonPen;
class TPyramidSeries;

class TPyramidSeriesEditor : public TKivEditorPage<TPyramidSeries, TSeriesEditorPage> {
 public:
  explicit TPyramidSeriesEditor(QWidget* owner = nullptr);

  TButtonPen* BPen;
  QPushButton* Button1;
  QCheckBox* CBColorEach;
  TButtonColor* BColor;
  QLabel* Label1;
  QSpinBox* UDSize;
  void PatternClick();
  void ColorEachClick();
  void SizeChange();

 protected:
  void Load() override;

 private:
  TPyramidSeries* FSeries = nullptr;
};
