// Draws the same 1,000,000-segment polyline on a 1920x1080 image twice:
// through the canvas (MoveTo once, then LineTo per point, as a series
// draws) and straight through QPainter::drawPolyline. Prints both times
// and their ratio. Runs each several times and keeps the best. Then the
// same side by side for a wide pen selected per point and for colours
// changing per point, and the growth of HTML text measuring with its length.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

#include "BenchRatio.h"
#include "KivFormat.h"
#include "KivHTML.h"
#include "KivUnits.h"

namespace {
constexpr int kW = 1920, kH = 1080, kSegments = 1000000, kRuns = 7;

std::vector<QPoint> MakePoints() {
  // A noisy signal sweeping the width many times, like a long archive.
  std::vector<QPoint> pts(kSegments + 1);
  std::mt19937 rng(42);
  std::normal_distribution<double> noise(0, 40);
  for (int i = 0; i <= kSegments; ++i) {
    const int x = i % (2 * kW) < kW ? i % kW : kW - 1 - i % kW;
    int y = int(kH / 2 + 300 * std::sin(i * 0.0007) + noise(rng));
    pts[i] = QPoint(x, std::clamp(y, 0, kH - 1));
  }
  return pts;
}

double Seconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

double DirectRun(const std::vector<QPoint>& pts) {
  QImage img(kW, kH, QImage::Format_RGB32);
  img.fill(Qt::white);
  const auto t0 = std::chrono::steady_clock::now();
  QPainter p(&img);
  QPen pen(Qt::black);
  pen.setWidth(0);
  pen.setCapStyle(Qt::FlatCap);
  p.setPen(pen);
  p.drawPolyline(pts.data(), int(pts.size()));
  p.end();
  return Seconds(std::chrono::steady_clock::now() - t0);
}

double CanvasRun(const std::vector<QPoint>& pts) {
  QImage img(kW, kH, QImage::Format_RGB32);
  img.fill(Qt::white);
  const auto t0 = std::chrono::steady_clock::now();
  TCanvas device(&img);
  TKivCanvas3D c;
  c.SetUseBuffer(false);
  c.InitWindow(&device, nullptr, clWhite, false, TRect{0, 0, kW, kH});
  c.Pen()->SetColor(clBlack);
  c.MoveTo(pts[0].x(), pts[0].y());
  for (size_t i = 1; i < pts.size(); ++i) c.LineTo(pts[i].x(), pts[i].y());
  c.EndPaint();
  return Seconds(std::chrono::steady_clock::now() - t0);
}
// A width-2 line series selects its chart pen again for every point: the
// canvas must still hand the painter one polyline. (Wide lines are slow to
// draw: a tenth of the points.)
constexpr int kWide = 20000;

double WideCanvasRun(const std::vector<QPoint>& pts) {
  QImage img(kW, kH, QImage::Format_RGB32);
  img.fill(Qt::white);
  const auto t0 = std::chrono::steady_clock::now();
  TCanvas device(&img);
  TKivCanvas3D c;
  c.SetUseBuffer(false);
  c.InitWindow(&device, nullptr, clWhite, false, TRect{0, 0, kW, kH});
  TChartPen pen;
  pen.SetWidth(2);
  c.AssignVisiblePen(&pen);
  c.MoveTo(pts[0].x(), pts[0].y());
  for (int i = 1; i <= kWide; ++i) {
    c.AssignVisiblePen(&pen);
    c.LineTo(pts[i].x(), pts[i].y());
  }
  c.EndPaint();
  return Seconds(std::chrono::steady_clock::now() - t0);
}

double WideDirectRun(const std::vector<QPoint>& pts) {
  QImage img(kW, kH, QImage::Format_RGB32);
  img.fill(Qt::white);
  const auto t0 = std::chrono::steady_clock::now();
  QPainter p(&img);
  QPen pen(Qt::black);
  pen.setWidth(2);
  pen.setCapStyle(Qt::RoundCap);
  pen.setJoinStyle(Qt::RoundJoin);
  p.setPen(pen);
  p.drawPolyline(pts.data(), kWide + 1);
  p.end();
  return Seconds(std::chrono::steady_clock::now() - t0);
}

// Points coloured one by one from a palette: the canvas against QPainter
// given a ready pen per colour and one line per segment.
constexpr int kColoured = 200000;
const QColor kPalette[] = {Qt::red, Qt::darkGreen, Qt::blue, Qt::darkCyan, Qt::darkYellow};

double ColouredCanvasRun(const std::vector<QPoint>& pts) {
  QImage img(kW, kH, QImage::Format_RGB32);
  img.fill(Qt::white);
  const auto t0 = std::chrono::steady_clock::now();
  TCanvas device(&img);
  TKivCanvas3D c;
  c.SetUseBuffer(false);
  c.InitWindow(&device, nullptr, clWhite, false, TRect{0, 0, kW, kH});
  c.MoveTo(pts[0].x(), pts[0].y());
  for (int i = 1; i <= kColoured; ++i) {
    c.Pen()->SetColor(QColorToColor(kPalette[i % 5]));
    c.LineTo(pts[i].x(), pts[i].y());
  }
  c.EndPaint();
  return Seconds(std::chrono::steady_clock::now() - t0);
}

double ColouredDirectRun(const std::vector<QPoint>& pts) {
  QImage img(kW, kH, QImage::Format_RGB32);
  img.fill(Qt::white);
  const auto t0 = std::chrono::steady_clock::now();
  QPen pens[5];
  for (int k = 0; k < 5; ++k) {
    pens[k] = QPen(kPalette[k]);
    pens[k].setWidth(0);
    pens[k].setCapStyle(Qt::FlatCap);
  }
  QPainter p(&img);
  for (int i = 1; i <= kColoured; ++i) {
    p.setPen(pens[i % 5]);
    p.drawLine(pts[i - 1], pts[i]);
  }
  p.end();
  return Seconds(std::chrono::steady_clock::now() - t0);
}

// HTML text measured in one walk: eight times the text takes about eight
// times as long (a walk that copies the rest of the text per tag: 64 times).
QString HtmlText(int repeats) {
  QString t;
  for (int i = 0; i < repeats; ++i) t += QStringLiteral("<B>b</B><I>i</I><SUB>2</SUB>x<BR>");
  return t;
}

double HtmlRun(const QString& text) {
  QImage img(10, 10, QImage::Format_RGB32);
  TCanvas device(&img);
  TKivCanvas3D c;
  c.SetUseBuffer(false);
  c.InitWindow(&device, nullptr, clWhite, false, TRect{0, 0, 10, 10});
  const auto t0 = std::chrono::steady_clock::now();
  HtmlTextExtent(&c, text);
  return Seconds(std::chrono::steady_clock::now() - t0);
}
}  // namespace

int main(int argc, char** argv) {
  RegisterKivgrafCore();
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const auto pts = MakePoints();
  double direct = 1e9, canvas = 1e9;
  for (int r = 0; r < kRuns; ++r) {
    // Alternate so that neither side gets the warmer cache.
    canvas = std::min(canvas, CanvasRun(pts));
    direct = std::min(direct, DirectRun(pts));
  }
  std::printf("polyline of %d segments on %dx%d, best of %d runs\n", kSegments, kW, kH, kRuns);
  std::printf("QPainter::drawPolyline : %8.2f ms\n", direct * 1000);
  std::printf("TKivCanvas3D LineTo    : %8.2f ms\n", canvas * 1000);
  bench::PrintRatio("canvas_polyline_vs_qpainter", canvas / direct, 1.15);

  double wideCanvas = 1e9, wideDirect = 1e9, colCanvas = 1e9, colDirect = 1e9;
  for (int r = 0; r < 3; ++r) {
    wideCanvas = std::min(wideCanvas, WideCanvasRun(pts));
    wideDirect = std::min(wideDirect, WideDirectRun(pts));
    colCanvas = std::min(colCanvas, ColouredCanvasRun(pts));
    colDirect = std::min(colDirect, ColouredDirectRun(pts));
  }
  std::printf("width-2 polyline of %d segments, pen selected per point: canvas %8.2f ms, QPainter %8.2f ms\n",
              kWide, wideCanvas * 1000, wideDirect * 1000);
  bench::PrintRatio("canvas_wide_pen_reselected_vs_qpainter", wideCanvas / wideDirect, 1.3);
  std::printf("%d segments coloured per point: canvas %8.2f ms, QPainter %8.2f ms\n", kColoured,
              colCanvas * 1000, colDirect * 1000);
  bench::PrintRatio("canvas_point_colours_vs_qpainter", colCanvas / colDirect, 1.5);

  const QString small = HtmlText(3000), large = HtmlText(24000);  // about 100 KB and 800 KB
  double tSmall = 1e9, tLarge = 1e9;
  for (int r = 0; r < 3; ++r) {
    tSmall = std::min(tSmall, HtmlRun(small));
    tLarge = std::min(tLarge, HtmlRun(large));
  }
  std::printf("HTML extent: %lld chars %8.2f ms, %lld chars %8.2f ms\n", (long long)small.size(),
              tSmall * 1000, (long long)large.size(), tLarge * 1000);
  bench::PrintRatio("html_extent_8x_text_vs_8x_time", tLarge / (8 * tSmall), 2.0);
  return 0;
}
