// What drawing a series needs, as a value: the canvas, the value-to-pixel maps of its two axes,
// the chart rectangle and its depth slot. Holds no chart.
#pragma once

#include <utility>

#include "Graphics.h"
#include "KivAxisMap.h"
#include "ScopeGuard.h"

class TCanvas3D;
class TChartSeries;

// What drawing a series needs: the canvas, the value-to-pixel maps of its two axes, the chart
// rectangle and its depth slot. The chart builds one per series (MakeChartDrawContext); tests
// and benchmarks may build one by hand.
struct TChartDrawContext {
  TCanvas3D* Canvas = nullptr;
  TAxisMap HorizMap, VertMap;
  TRect ChartRect{};
  bool View3D = false;
  int StartZ = 0, MiddleZ = 0, EndZ = 0;
  int SeriesDepth3D = 0, SeriesRise3D = 0;
};

// The context of series as its chart draws it now (its axes' maps, the chart rectangle, the
// series' depth slot): for series and tools that draw one series outside the chart's own pass.
TChartDrawContext MakeChartDrawContext(const TChartSeries* series);

// The context of the pass in progress, for a series whose drawing helpers read it rather than
// take it through every call. The entry points that receive a context (DrawAllValues,
// DrawValue, Clicked) open the pass with it; it ends with them, so nothing outlives a call.
class TDrawPass {
 public:
  bool IsOpen() const { return FContext != nullptr; }
  const TChartDrawContext& Context() const { return *FContext; }
  [[nodiscard]] auto Use(const TChartDrawContext& context) {
    const TChartDrawContext* outer = std::exchange(FContext, &context);
    return sysutils::ScopeGuard([this, outer] { FContext = outer; });
  }

 private:
  const TChartDrawContext* FContext = nullptr;
};
