// A chart dressed as a user would have it: titles, walls, legend and three line series with
// fixed values, so that pixels and layouts do not move between runs.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>

#include "KivChart.h"
#include "KivSeries.h"
#include "QStringPrint.h"

struct ChartFixture {
  std::unique_ptr<TComponent> Form = std::make_unique<TComponent>(nullptr);
  TChart* Chart;
  TLineSeries* Series[3];

  // width x height pixels, 2D unless view3D.
  explicit ChartFixture(int width = 600, int height = 400, bool view3D = false);
  // Paints the chart onto its own image (axes and layout are then valid).
  void Paint();
};
