// The axis panel as a chart for the line series tests and the fast line benchmark: the real
// draw pipeline (background, axes, series), painted onto an image. It owns its series.
#pragma once

#include <QImage>
#include <QStringList>
#include <vector>

#include "KiEngine.h"
#include "KiEngineAxis.h"
#include "KivPolyReduce.h"
#include "KivSeries.h"
#include "QStringPrint.h"

class TLinesChart : public TCustomAxisPanel {
  KIV_CLASS(TLinesChart, TCustomAxisPanel)

 public:
  explicit TLinesChart(TComponent* owner = nullptr);
  ~TLinesChart() override;
  // Paints the whole chart onto the image.
  void PaintTo(QImage& image);
  // The context the chart gives a series (valid after a paint).
  TChartDrawContext ContextOf(TChartSeries* series);
};

// Collects the points a series hands to the canvas as one polyline; may cut columns when told
// so and the pen allows.
class TCollectingCanvas : public TKivCanvas3D {
 public:
  bool MayReduce = false;
  std::vector<QPoint> Points;
  bool Supports(TCanvasFeature feature) override {
    if (feature == cfThinLineReduction) return MayReduce && TKivCanvas3D::Supports(feature);
    return TKivCanvas3D::Supports(feature);
  }
  void MoveTo(int x, int y) override { Points.assign(1, QPoint(x, y)); }
  void LineTo(int x, int y) override { Points.emplace_back(x, y); }
};

// The points as the canvas' column cut leaves them.
inline std::vector<QPoint> Reduced(std::vector<QPoint> p) {
  p.resize(size_t(KivReducePolyline(p.data(), int(p.size()))));
  return p;
}
