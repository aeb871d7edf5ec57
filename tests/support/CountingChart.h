// A chart that counts the repaints asked of it: for settings that must, or must not, repaint.
#pragma once

#include "KivChart.h"

class TCountingChart : public TChart {
 public:
  using TChart::TChart;
  int Invalidations = 0;
  void Invalidate() override {
    ++Invalidations;
    TChart::Invalidate();
  }
};
