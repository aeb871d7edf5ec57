// The page of the error and error bar series: the whisker pen, the cap width and its units,
// colour each point, and (error series only) the whisker style. The error bar series brings
// the bar series' page along as a further tab.
#pragma once

#include <QPointer>

#include "ErrorBar.h"
#include "KivEdiSeri.h"

class QButtonGroup;
class QGroupBox;
class TCustomErrorSeries;

class TErrorSeriesEditor : public TKivEditorPage<TCustomErrorSeries, TSeriesEditorPage> {
 public:
  explicit TErrorSeriesEditor(QWidget* owner = nullptr);
  ~TErrorSeriesEditor() override;

  TButtonPen* BPen;
  QSpinBox* SEBarwidth;
  QGroupBox* RGWidthUnit;
  QButtonGroup* WidthUnitButtons;
  QCheckBox* CBColorEach;
  QGroupBox* RGStyle;
  QButtonGroup* StyleButtons;
  QWidget* BarForm() const { return FBarForm; }

  void PenClick();
  void BarWidthChange();
  void WidthUnitClick();
  void ColorEachClick();
  void StyleClick();

 protected:
  void Load() override;

 private:
  bool Editable() const { return FSeries && !FLoading; }
  TCustomErrorSeries* FSeries = nullptr;
  QPointer<QWidget> FBarForm;
};
