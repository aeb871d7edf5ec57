// Draws the same 1,000,000-segment polyline on a 1920x1080 image twice:
// through the canvas (MoveTo once, then LineTo per point, as a series
// draws) and straight through QPainter::drawPolyline. Prints both times
// and their ratio. Runs each several times and keeps the best.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

#include "KiCanvas.h"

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
}  // namespace

int main(int argc, char** argv) {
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
  std::printf("ratio canvas / direct  : %8.3f (target <= 1.15)\n", canvas / direct);
  return 0;
}
