#include "GaugeTestEnv.h"

#include <QDir>
#include <cstdlib>

#include "KiEngineAxis.h"
#include "KivConst.h"
#include "KivProCo.h"
#include "QtTestEnv.h"

namespace {
const QtTestSetUp kTexts([] {
  KivSetConstants();
  KivSetExtensionConstants();
  // Neither base is in the gallery; the tests stream them as the gauges would be.
  RegisterClasses({TTestGauge::StaticClass(), TTestScaleGauge::StaticClass()});
});
}  // namespace

KIV_PROPERTIES(TTestGauge) {
  return {
      PropObject("Face", &Self::Face, &Self::SetFace),
      PropObject("Frame", &Self::Frame, &Self::SetFrame),
      PropFloat("Value", &Self::GetValue, &Self::SetValue, 0, TFloatKind::Double).NoDefault(),
  };
}

KIV_PROPERTIES(TTestScaleGauge) {
  return {
      PropObject("Face", &Self::Face, &Self::SetFace),
      PropObject("Frame", &Self::Frame, &Self::SetFrame),
      PropObject("GreenLine", &Self::GreenLine, &Self::SetGreenLine),
      PropObject("Hand", &Self::Hand, &Self::SetHand),
      PropFloat("Maximum", &Self::Maximum, &Self::SetMaximum, 0, TFloatKind::Double).NoDefault(),
      PropFloat("Minimum", &Self::Minimum, &Self::SetMinimum, 0, TFloatKind::Double).NoDefault(),
      PropObject("MinorTicks", &Self::MinorTicks, &Self::SetMinorTicks),
      PropObject("RedLine", &Self::RedLine, &Self::SetRedLine),
      PropObject("Ticks", &Self::Ticks, &Self::SetTicks),
      PropFloat("Value", &Self::GetValue, &Self::SetValue, 0, TFloatKind::Double).NoDefault(),
  };
}

TChartAxis* TTestScaleGauge::Axis() const {
  if (ParentChart() == nullptr) return nullptr;
  return Horizontal() ? ParentChart()->BottomAxis() : ParentChart()->LeftAxis();
}

void TTestScaleGauge::DrawAxis() {
  if (Range() == 0) return;
  TCanvas3D* canvas = FPass.Context().Canvas;
  const TRect& f = FaceRect();
  const int y = f.Bottom - 20, width = f.Right - f.Left - 20;
  for (int i = 0; i <= 10; ++i) {
    const int x = f.Left + 10 + width * i / 10;
    DrawAxisTick(canvas, {x, y}, {x + 1, y}, {x - 1, y}, {x, y}, {x + 1, y - Ticks()->VertSize()},
                 {x - 1, y - Ticks()->VertSize()});
    if (i < 10)
      for (int m = 1; m < 4; ++m) {
        const int mx = x + width * m / 40;
        DrawAxisMinorTick(canvas, {mx, y - 4}, {mx, y - 4});
      }
  }
  // The ranges as ring segments in the face's upper part, 0 at the left, Maximum at the right.
  const TRect ring{f.Left + 20, f.Top + 10, f.Right - 20, f.Bottom - 30};
  auto angle = [this](double value) { return 90 + (value - Minimum()) / Range() * 180; };
  GreenLine()->Draw(canvas, angle(GreenLine()->StartValue()), angle(GreenLine()->EndValue()), ring);
  RedLine()->Draw(canvas, angle(RedLine()->StartValue()), angle(RedLine()->EndValue()), ring);
}

void TTestScaleGauge::DrawHand() {
  const TRect& f = FaceRect();
  const int width = f.Right - f.Left - 20;
  const int x = f.Left + 10 + int(width * (GetValue() - Minimum()) / (Range() == 0 ? 1 : Range()));
  const TPoint p{x, f.Bottom - 30};
  Hand()->Draw(FPass.Context().Canvas, p, p, p, p, p, p);
}

TGaugeChart::TGaugeChart(int width, int height)
    : TRecordedChart(width, height, TRecordedChartLook{.Recording = false, .Make = [](TComponent* form) {
                                                          return new TCountingChart(form);
                                                        }}) {}

void TGaugeChart::Keep(const QImage& image, const char* name) {
  if (const char* dir = std::getenv("GAUGE_PICTURES")) image.save(QDir(dir).filePath(QString(name) + ".png"));
}
