// The axis panel as a chart for the line series tests and the fast line benchmark: the real
// draw pipeline (background, axes, series), painted onto an image. It owns its series.
#pragma once

#include <QImage>
#include <QStringList>
#include <ostream>

#include "KiEngine.h"
#include "KiEngineAxis.h"
#include "KivSeries.h"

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

inline void PrintTo(const QString& s, std::ostream* os) {
  *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QStringList& l, std::ostream* os) {
  *os << '[' << l.join(" | ").toStdString() << ']';
}
