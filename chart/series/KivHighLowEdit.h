// The high-low series' page: the pens of the verticals, the highs and the lows, the series
// colour, the patterns of both sides of the band, colour each point and the transparency.
#pragma once

#include "ErrorBar.h"
#include "KivEdiSeri.h"

class THighLowSeries;

class THighLowEditor : public TKivEditorPage<THighLowSeries, TSeriesEditorPage> {
 public:
  explicit THighLowEditor(QWidget* owner = nullptr);

  TButtonPen* BPen;
  TButtonPen* BHighPen;
  TButtonPen* BLowPen;
  TButtonColor* BColor;
  QPushButton* BBrush;
  QPushButton* BLowBrush;
  QCheckBox* CBColorEach;
  QSpinBox* Edit1;

  void BrushClick();
  void LowBrushClick();
  void ColorEachClick();
  void TranspChange();

 protected:
  void Load() override;

 private:
  bool Editable() const { return FSeries && !FLoading; }
  THighLowSeries* FSeries = nullptr;
};
