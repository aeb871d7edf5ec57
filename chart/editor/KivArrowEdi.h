// The arrow series' page: the arrows' pen, brush, size and colours.
#pragma once

#include "KivArrow.h"
#include "KivEdiSeri.h"

class QScrollBar;
class TArrowSeries;

class TArrowSeriesEditor : public TKivEditorPage<TArrowSeries, TSeriesEditorPage> {
 public:
  explicit TArrowSeriesEditor(QWidget* owner = nullptr);

  TButtonPen* BPen;
  QPushButton* BBrush;
  QSpinBox* SEArrowWidth;
  QSpinBox* SEArrowHeight;
  QScrollBar* SBPercent;
  QLabel* LPercent;
  QCheckBox* CBColorEach;
  TButtonColor* BColor;

  void BrushClick();
  void ArrowWidthChange();
  void ArrowHeightChange();
  void PercentChange();
  void ColorEachClick();

 protected:
  void Load() override;

 private:
  bool Editable() const { return FSeries && !FLoading; }
  TArrowSeries* FSeries = nullptr;
};
