#include "LinesChart.h"

#include "KivDrawContext.h"

KIV_IMPLEMENT(TLinesChart)


TLinesChart::TLinesChart(TComponent* owner) : TCustomAxisPanel(owner) {
  SetView3D(false);
  for (TChartAxis* a : {BottomAxis(), LeftAxis()}) a->LabelsFont()->SetName("DejaVu Sans");
}

TLinesChart::~TLinesChart() {
  FreeAllSeries();
}

void TLinesChart::PaintTo(QImage& image) {
  TCanvas device(&image);
  Canvas()->SetUseBuffer(false);
  Draw(&device, TRect{0, 0, image.width(), image.height()});
  static_cast<TKivCanvas3D*>(Canvas())->EndPaint();
}

TChartDrawContext TLinesChart::ContextOf(TChartSeries* series) {
  return MakeChartDrawContext(series);
}
