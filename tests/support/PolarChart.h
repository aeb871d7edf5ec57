// The recorded chart set up for the polar series tests: the vertical axis fixed at 0..100 in steps
// of 25, spokes every 90 degrees and the chart's axes hidden.
#pragma once

#include "KivPolar.h"
#include "RecordedChart.h"

struct TPolarChart : TRecordedChart {
  TPolarChart();
  // A series of the chart with a round frame of radius 100 pixels.
  template <class T>
  T* Add(const char* name) {
    auto* s = new T(Form.get());
    s->SetName(name);
    Chart->AddSeries(s);
    s->SetCustomXRadius(100);
    s->SetCustomYRadius(100);
    return s;
  }
};
