// The geometric functions: the points where two series' polylines cross, and the convex hull
// around a series' points as a closed polygon.
#pragma once

#include "KivFormat.h"
#include "KiEngineFunction.h"

// Over the first two data sources of the output; no options page.
class TCrossPointsFunction : public TKivFunction {
  KIV_CLASS(TCrossPointsFunction, TKivFunction)

 public:
  using TKivFunction::TKivFunction;
  void AddPoints(TChartSeries* source) override;
  QString GetEditorClass() const override { return QString(); }
};

// The hull is found on screen, so the source's axes must have a size; axes that never had
// one compute their range and take their place first. Computed while the chart had no size,
// it computes again when the chart next paints.
class TPerimeterFunction : public TKivFunction {
  KIV_CLASS(TPerimeterFunction, TKivFunction)

 public:
  explicit TPerimeterFunction(TComponent* owner);
  void AddPoints(TChartSeries* source) override;
  void BeforeDrawChart() override;

 private:
  TPointArray FPoints;
  // The last hull was taken on an axis without pixels: every point on one pixel.
  bool FWithoutPixels = false;
};
