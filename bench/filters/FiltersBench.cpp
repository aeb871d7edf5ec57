// Runs the heaviest bitmap filters on a 1920x1080 picture, each beside a
// plain QImage loop doing the same work pixel by pixel through QImage's
// pixel access (rotation: beside QImage::transformed), and prints both
// times and their ratio against its target: the sides run in alternating pairs
// after warm-up, each on a fresh copy of the picture made outside the timing,
// and the medians count.
#include <QGuiApplication>
#include <QImage>
#include <QTransform>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>

#include "BenchRatio.h"
#include "KivFilters.h"
#include "KivUnits.h"

namespace {
constexpr int kW = 1920, kH = 1080, kPairs = 9;

QImage Picture() {
  QImage img(kW, kH, QImage::Format_BGR888);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) img.setPixel(x, y, qRgb((x * 7 + y) & 255, (x ^ y) & 255, (x * y) & 255));
  return img;
}

// One side of a comparison: what it does to a copy of the picture.
struct Side {
  Side(const QImage& picture, std::function<void(QImage&)> work) : source(picture), run(std::move(work)) {}
  const QImage& source;
  std::function<void(QImage&)> run;
};

void Report(const char* name, const Side& ours, const Side& plain, double target) {
  QImage img;
  const bench::PairedTimes t = bench::MedianOfPairs(
      kPairs, [&] { ours.run(img); }, [&] { plain.run(img); }, -1, bench::Clock::Wall,
      [&] { img = ours.source.copy(); });
  std::printf("%-34s filter %8.2f ms   baseline %8.2f ms\n", name, t.a * 1e3, t.b * 1e3);
  bench::PrintRatio(name, t.Ratio(), target);
}

// Hands the picture to a bitmap without a second copy of its pixels.
void Filter(QImage& img, TKivFilter& f) {
  TBitmap b(img);
  img = QImage();
  f.Apply(&b);
  img = b.Image();
}
}  // namespace

int main(int argc, char** argv) {
  bench::KeepFreedMemory();
  RegisterKivgrafCore();
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QImage src = Picture();

  Report("filter_invert_vs_pixel_loop",
         Side(src,
              [](QImage& i) {
                TInvertFilter f;
                Filter(i, f);
              }),
         Side(src,
              [](QImage& i) {
                for (int y = 0; y < i.height(); ++y)
                  for (int x = 0; x < i.width(); ++x) {
                    const QRgb p = i.pixel(x, y);
                    i.setPixel(x, y, qRgb(255 - qRed(p), 255 - qGreen(p), 255 - qBlue(p)));
                  }
              }),
         1.0);

  Report("filter_huelumsat_vs_pixel_loop",
         Side(src,
              [](QImage& i) {
                THueLumSatFilter f;
                f.Luminance = 20;
                f.Saturation = -30;
                Filter(i, f);
              }),
         Side(src,
              [](QImage& i) {
                for (int y = 0; y < i.height(); ++y)
                  for (int x = 0; x < i.width(); ++x) {
                    const QColor c = i.pixelColor(x, y);
                    int h, s, l;
                    c.getHsl(&h, &s, &l);
                    i.setPixelColor(
                        x, y, QColor::fromHsl(h, std::clamp(s - 30, 0, 255), std::clamp(l + 20, 0, 255)));
                  }
              }),
         1.0);

  Report("filter_sharpen_vs_pixel_loop",
         Side(src,
              [](QImage& i) {
                TSharpenFilter f;
                Filter(i, f);
              }),
         Side(src,
              [](QImage& i) {
                const QImage in = i.copy();
                for (int y = 1; y < i.height() - 1; ++y)
                  for (int x = 1; x < i.width() - 1; ++x) {
                    int s[3] = {0, 0, 0};
                    for (int j = -1; j <= 1; ++j)
                      for (int k = -1; k <= 1; ++k) {
                        const QRgb p = in.pixel(x + k, y + j);
                        const int w = j == 0 && k == 0 ? 16 : -1;
                        s[0] += w * qRed(p);
                        s[1] += w * qGreen(p);
                        s[2] += w * qBlue(p);
                      }
                    i.setPixel(x, y,
                               qRgb(std::clamp(s[0] / 8, 0, 255), std::clamp(s[1] / 8, 0, 255),
                                    std::clamp(s[2] / 8, 0, 255)));
                  }
              }),
         1.0);

  Report("filter_mosaic_vs_pixel_loop",
         Side(src,
              [](QImage& i) {
                TMosaicFilter f;
                Filter(i, f);
              }),
         Side(src,
              [](QImage& i) {
                for (int by = 0; by < i.height(); by += 8)
                  for (int bx = 0; bx < i.width(); bx += 8) {
                    int s[3] = {0, 0, 0}, n = 0;
                    for (int y = by; y < std::min(by + 8, i.height()); ++y)
                      for (int x = bx; x < std::min(bx + 8, i.width()); ++x, ++n) {
                        const QRgb p = i.pixel(x, y);
                        s[0] += qRed(p);
                        s[1] += qGreen(p);
                        s[2] += qBlue(p);
                      }
                    const QRgb avg = qRgb(s[0] / n, s[1] / n, s[2] / n);
                    for (int y = by; y < std::min(by + 8, i.height()); ++y)
                      for (int x = bx; x < std::min(bx + 8, i.width()); ++x) i.setPixel(x, y, avg);
                  }
              }),
         1.0);

  Report("filter_rotate_vs_qimage_transformed",
         Side(src,
              [](QImage& i) {
                TRotateFilter f;
                f.Angle = 30;
                Filter(i, f);
              }),
         Side(src, [](QImage& i) { i = i.transformed(QTransform().rotate(-30)); }), 2.0);
  return 0;
}
