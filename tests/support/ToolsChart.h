// A drawn chart with one line series of 100 points on the bottom and left axes, shown in an
// offscreen window when a test drives it with synthetic input.
#pragma once

#include <QImage>
#include <memory>

#include "KivChart.h"
#include "KivPanelHost.h"
#include "KivSeries.h"

struct TToolsChart {
  std::unique_ptr<TChart> Chart;
  TLineSeries* Series = nullptr;
  std::unique_ptr<TKivPanelHost> Host;

  explicit TToolsChart(int points = 100, int width = 400, int height = 300) {
    Chart = std::make_unique<TChart>(nullptr);
    Chart->SetName("Chart1");
    Chart->SetBounds(0, 0, width, height);
    Series = new TLineSeries(Chart.get());
    Series->SetName("Series1");
    Chart->AddSeries(Series);
    for (int i = 0; i < points; ++i) Series->AddXY(i, (i * 37) % 101);
    Paint();
  }
  ~TToolsChart() {
    if (Host) Host->Detach();
  }
  // Draws once, so that the chart rectangle and the axes' pixels exist.
  QImage Paint() {
    std::unique_ptr<TBitmap> b(Chart->KivCreateBitmap());
    return b ? b->Image() : QImage();
  }
  TKivPanelHost* Show() {
    if (!Host) {
      Host = std::make_unique<TKivPanelHost>(Chart.get());
      Host->resize(Chart->Width(), Chart->Height());
      Host->show();
    }
    return Host.get();
  }
};
