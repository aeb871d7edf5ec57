#include "Grid3D2TestEnv.h"

#include "KiEngineAxis.h"

TKivRecordingCanvas* RecordSeries(TChartOnForm& form, TChartSeries* series) {
  form.Render();
  auto* canvas = new TKivRecordingCanvas;
  form.Chart->SetInternalCanvas(canvas);
  series->DoBeforeDrawChart();
  series->DrawAllValues(series->CurrentContext());
  return canvas;
}

void FixAxes(TChart* chart, double minX, double maxX, double minY, double maxY) {
  chart->BottomAxis()->SetMinMax(minX, maxX);
  chart->LeftAxis()->SetMinMax(minY, maxY);
}

TColor PixelAt(TChartOnForm& form, const QImage& image, double x, double y) {
  const int px = form.Chart->BottomAxis()->CalcPosValue(x), py = form.Chart->LeftAxis()->CalcPosValue(y);
  const QRgb c = image.pixel(px, py);
  return RGBColor(qRed(c), qGreen(c), qBlue(c));
}
