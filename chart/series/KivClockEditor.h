// The clock page: the polar page with the pens of the three hands, the pen of the spokes and
// Roman or decimal numerals; the controls a clock has no use for are hidden.
#pragma once

#include "KivPolarEditor.h"
#include "KivRose.h"

class TClockSeries;

class TClockEditor : public TKivEditorPage<TClockSeries, TPolarSeriesEditor> {
 public:
  explicit TClockEditor(QWidget* owner = nullptr);

  TButtonPen* BHour;
  TButtonPen* BMinute;
  TButtonPen* BSecond;
  TButtonPen* BRadius;
  QCheckBox* CBRoman;

  void RomanClick();

 protected:
  void Load() override;

 private:
  TClockSeries* FClock = nullptr;
};
