// What the palette, grid and page tests share: a grid series that publishes the palette and
// grid properties as the surface family does and draws each point as a small cube in its
// colour, and the point list of a 3D series.
#pragma once

#include <ostream>
#include <vector>

#include "OhlcTestEnv.h"
#include "KivSurfa.h"

class TTestGridSeries : public TCustom3DGridSeries {
  KIV_CLASS(TTestGridSeries, TCustom3DGridSeries)

 public:
  using TCustom3DGridSeries::TCustom3DGridSeries;
  void DrawValue(const TChartDrawContext& context, int index) override;
};

struct TGridPoint {
  double X, Y, Z;
  bool operator==(const TGridPoint&) const = default;
};
void PrintTo(const TGridPoint& p, std::ostream* os);
std::vector<TGridPoint> GridPoints(const TCustom3DSeries* s);

// Fills a regular grid 1..nx by 1..nz with Y = x * 10 + z, Z outer, X inner.
void FillGrid(TCustom3DSeries* s, int nx, int nz);

// Stands for the canvas' own brush colour call of a platform that has one (bind it to
// KivSetDCBrushColor for a scope): keeps every colour set through it, in order.
extern std::vector<TColor> DCBrushColors;
TColor RecordDCBrushColor(TCanvas* canvas, TColor color);
