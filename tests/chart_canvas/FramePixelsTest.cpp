// Pixels: the frame of a chart (background, back wall, axes with ticks, minor ticks, grids of
// several pen styles and labels) drawn by the canvas, which writes what it can into the image
// itself and keeps the glyphs of its labels, comes out exactly as through the painter alone.
// Both pictures are drawn in the same run, so fonts and processor do not enter.
#include <gtest/gtest.h>

#include <QSet>
#include <functional>
#include <memory>
#include <string>

#include "CanvasTestUtil.h"
#include "KivChart.h"
#include "KivSeries.h"

namespace {

struct FrameCase {
  const char* name;
  int w, h;
  std::function<void(TChart&)> set;
};

void Axes(TChart& c, const std::function<void(TChartAxis*)>& set) {
  for (TChartAxis* a : {c.BottomAxis(), c.LeftAxis()}) set(a);
}

const FrameCase kCases[] = {
    {"defaults", 640, 400, [](TChart&) {}},
    // The size of a full-screen chart: its background is the largest fill.
    {"large, coloured", 1920, 1080,
     [](TChart& c) {
       c.SetColor(clNavy);
       c.BackWall()->SetTransparent(false);
       c.BackWall()->SetColor(clYellow);
       Axes(c, [](TChartAxis* a) {
         a->Grid()->SetColor(clRed);
         a->Ticks()->SetColor(clBlue);
       });
     }},
    {"solid, dashed and small-dotted grids", 500, 330,
     [](TChart& c) {
       c.BottomAxis()->Grid()->SetStyle(psSolid);
       c.LeftAxis()->Grid()->SetStyle(psDash);
       c.BottomAxis()->MinorGrid()->SetVisible(true);
       c.BottomAxis()->MinorGrid()->SetSmallDots(true);
       c.LeftAxis()->MinorTicks()->SetColor(clGreen);
       c.LeftAxis()->TicksInner()->SetVisible(true);
       c.LeftAxis()->SetTickInnerLength(5);
     }},
    {"inverted axes, labels on the other sides", 420, 300,
     [](TChart& c) {
       c.BottomAxis()->SetInverted(true);
       c.LeftAxis()->SetInverted(true);
       c.BottomAxis()->SetOtherSide(true);
       c.LeftAxis()->SetOtherSide(true);
       c.LeftAxis()->Grid()->SetCentered(true);
     }},
};

QImage Draw(const FrameCase& k, QImage::Format format, bool painterOnly) {
  QImage image(k.w, k.h, format);
  image.fill(Qt::white);
  auto form = std::make_unique<TComponent>(nullptr);
  auto* chart = new TChart(form.get());
  if (painterOnly) chart->SetInternalCanvas(new TPainterOnlyCanvas);
  chart->SetBounds(0, 0, k.w, k.h);
  chart->SetView3D(false);
  chart->Legend()->SetVisible(false);
  chart->Title()->Text()->Clear();
  Axes(*chart, [](TChartAxis* a) { a->LabelsFont()->SetName(kTestFont); });
  auto* s = new TFastLineSeries(chart);
  chart->AddSeries(s);
  std::vector<double> x(4000), y(4000);
  for (size_t i = 0; i < x.size(); ++i) {
    x[i] = double(i);
    y[i] = double((i * 7919) % 1000) / 10.0 - 20.0;
  }
  s->XValues()->Assign(std::move(x));
  s->YValues()->Assign(std::move(y));
  // The series gives the axes their ranges; its line is not what is compared here.
  s->LinePen()->SetVisible(false);
  k.set(*chart);
  TCanvas device(&image);
  chart->Canvas()->SetUseBuffer(false);
  chart->Draw(&device, TRect{0, 0, k.w, k.h});
  static_cast<TKivCanvas3D*>(chart->Canvas())->EndPaint();
  return image;
}

TEST(FramePixels, ChartThroughTheCanvasMatchesThePainter) {
  for (const FrameCase& k : kCases)
    for (QImage::Format format : {QImage::Format_RGB32, QImage::Format_BGR888}) {
      SCOPED_TRACE(std::string(k.name) + (format == QImage::Format_RGB32 ? ", 32-bit" : ", 24-bit"));
      const QImage fast = Draw(k, format, false), painter = Draw(k, format, true);
      const PixelDifference d = ComparePixels(fast, painter, k.w, k.h);
      EXPECT_EQ(d.Count, 0) << "at (x,y) canvas/painter:" << d.Where.toStdString();
      // Something was drawn: the chart is more than its background.
      int colours = 0;
      QSet<QRgb> seen;
      for (int py = 0; py < k.h && colours < 4; py += 3)
        for (int px = 0; px < k.w; ++px)
          if (!seen.contains(fast.pixel(px, py))) {
            seen.insert(fast.pixel(px, py));
            ++colours;
          }
      EXPECT_GE(colours, 4);
      if (const char* dir = std::getenv("FRAME_PICTURES")) {
        fast.save(QString("%1/frame_%2_%3.png").arg(dir).arg(int(&k - kCases)).arg(int(format)));
        painter.save(QString("%1/frame_%2_%3_painter.png").arg(dir).arg(int(&k - kCases)).arg(int(format)));
      }
    }
}

}  // namespace
