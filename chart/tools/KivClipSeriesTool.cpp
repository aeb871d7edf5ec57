#include "KivClipSeriesTool.h"

#include "KiEngineAxis.h"
#include "KiEnginePanel.h"
#include "KivProCo.h"

KIV_PROPERTIES(TClipSeriesTool) {
  return {
      PropComponent("Series", &Self::Series, &Self::SetSeries),
  };
}

QString TClipSeriesTool::Description() const {
  return KivMsg_ClipSeries;
}

QString TClipSeriesTool::LongDescription() const {
  return KivMsg_ClipSeriesDesc;
}

TRect TClipSeriesTool::ClipRect() const {
  TChartSeries* s = Series();
  TChartAxis* h = s ? s->GetHorizAxis() : nullptr;
  TChartAxis* v = s ? s->GetVertAxis() : nullptr;
  if (h == nullptr || v == nullptr) return TRect{0, 0, 0, 0};
  return TRect{h->StartPixel(), v->StartPixel(), h->EndPixel(), v->EndPixel()};
}

void TClipSeriesTool::SeriesEvent(TChartToolEvent event) {
  TKivCustomToolSeries::SeriesEvent(event);
  TCustomAxisPanel* chart = ParentChart();
  if (chart == nullptr || Series() == nullptr || !chart->CanClip()) return;
  // The chart's own clipping of the series nests inside this one.
  if (event == cteBeforeDrawSeries)
    chart->Canvas()->ClipRectangle(ClipRect());
  else if (event == cteAfterDrawSeries)
    chart->Canvas()->UnClipRectangle();
}
