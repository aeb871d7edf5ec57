// Thin solid polylines written straight into the image: the pixels the rule names (worked out
// pixel by pixel here), through clips, translations, 32- and 24-bit images, far points and flat
// caps; and a line that looks like the painter's own.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdint>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "KiRaster.h"
#include "QtTestEnv.h"

namespace {

using TPixels = std::set<std::pair<int, int>>;

int64_t FloorDiv(int64_t n, int64_t d) {  // d > 0
  return n >= 0 ? n / d : -((-n + d - 1) / d);
}

// The rule, pixel by pixel: each segment lights, at every pixel along its longer axis, the
// pixel the line passes through (the exact position across rounded down); both ends belong to
// it, except the polyline's last point under a flat cap.
TPixels Expected(const std::vector<QPoint>& p, const QRect& box, bool lastPixel) {
  TPixels out;
  for (size_t i = 1; i < p.size(); ++i) {
    const QPoint a = p[i - 1], b = p[i];
    const int64_t dx = b.x() - a.x(), dy = b.y() - a.y();
    const bool steep = std::abs(dy) > std::abs(dx);
    const int64_t along = steep ? dy : dx, across = steep ? dx : dy;
    const int steps = int(std::abs(along));
    for (int k = 0; k <= steps; ++k) {
      // The point k steps from a along the longer axis, the other coordinate exact as a fraction.
      const int64_t t = along >= 0 ? k : -k;
      const int64_t other = steps == 0 ? 0 : FloorDiv(k * across, std::abs(along));
      const int x = steep ? int(a.x() + other) : int(a.x() + t), y = steep ? int(a.y() + t) : int(a.y() + other);
      if (!lastPixel && i + 1 == p.size() && x == b.x() && y == b.y()) continue;
      if (box.contains(x, y)) out.insert({x, y});
    }
  }
  return out;
}

TPixels Lit(const QImage& image, QRgb background) {
  TPixels out;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) != background) out.insert({x, y});
  return out;
}

std::string Describe(const std::vector<QPoint>& p) {
  std::string s;
  for (const QPoint& q : p) s += "(" + std::to_string(q.x()) + "," + std::to_string(q.y()) + ")";
  return s;
}

}  // namespace

// Random polylines, each through a painter in one of several states, against the rule. A
// segment walked from its other end is the same segment, a clip must not change where the walk
// lights the pixels it keeps, segments running on along one column light no more and no fewer
// pixels than each would alone, and a segment along a row or column (written without stepping
// across) lights the same pixels as a slanted one would there.
TEST(ThinLineRaster, LightsThePixelsOfTheRule) {
  std::mt19937 rng(7);
  struct Setup {
    const char* name;
    QImage::Format format;
    QPoint shift;
    QRect clip;  // empty: none
  } setups[] = {
      {"32 bits", QImage::Format_RGB32, {0, 0}, {}},
      {"premultiplied, clipped", QImage::Format_ARGB32_Premultiplied, {0, 0}, {13, 9, 40, 31}},
      {"24 bits, translated", QImage::Format_RGB888, {-7, 5}, {}},
      {"24 bits BGR, translated and clipped", QImage::Format_BGR888, {4, -3}, {2, 20, 70, 25}},
  };
  constexpr int kW = 80, kH = 60;
  const QColor colour(12, 200, 99);
  for (const Setup& s : setups) {
    SCOPED_TRACE(s.name);
    for (int round = 0; round < 1500; ++round) {
      // Short steps and long ones, near the image and far outside it (a clipped walk starts
      // mid-segment), some repeated points.
      const int reach = round % 4 == 0 ? 5000 : round % 4 == 1 ? 6 : 90;
      std::uniform_int_distribution<int> coord(-reach, reach), count(2, 12);
      std::vector<QPoint> p;
      // One draw per statement, so that every compiler draws the same walks.
      QPoint at;
      at.setY(30 + coord(rng) % 30);
      at.setX(40 + coord(rng) % 40);
      for (int i = count(rng); i > 0; --i) {
        p.push_back(at);
        if (rng() % 5) {
          int dy = coord(rng);
          int dx = coord(rng);
          // Every fifth walk mostly runs up and down pixel columns, as a dense line does, and
          // another fifth along pixel rows, as a frame's edges do.
          if (round % 5 == 4 && rng() % 4 != 0) dx = 0;
          if (round % 5 == 3 && rng() % 4 != 0) dy = 0;
          at += QPoint(dx, dy);
        }
      }
      const bool lastPixel = round % 3 != 0;
      QImage image(kW, kH, s.format);
      image.fill(Qt::white);
      QPainter painter(&image);
      painter.translate(s.shift);
      if (!s.clip.isEmpty()) painter.setClipRect(s.clip.translated(-s.shift));
      TPixelFiller filler(&painter);
      ASSERT_TRUE(filler.Direct());
      ASSERT_TRUE(filler.ThinPolyline(p.data(), int(p.size()), colour.rgba(), lastPixel));
      painter.end();

      std::vector<QPoint> shifted = p;
      for (QPoint& q : shifted) q += s.shift;
      const QRect box = s.clip.isEmpty() ? image.rect() : s.clip & image.rect();
      const TPixels lit = Lit(image, qRgb(255, 255, 255));
      ASSERT_EQ(lit, Expected(shifted, box, lastPixel)) << "round " << round << ": " << Describe(p);
      for (const auto& [x, y] : lit) ASSERT_EQ(image.pixelColor(x, y), colour);
    }
  }
}

// Where pixels cannot be written directly nothing is drawn and the caller is told; a point out
// beyond the coordinates the walk can take is left to the painter too.
TEST(ThinLineRaster, RefusesWhatItCannotWrite) {
  const std::vector<QPoint> line{{1, 1}, {30, 20}};
  QImage indexed(40, 40, QImage::Format_RGB16);
  QPainter onIndexed(&indexed);
  TPixelFiller a(&onIndexed);
  EXPECT_FALSE(a.Direct());
  EXPECT_FALSE(a.ThinPolyline(line.data(), 2, qRgb(0, 0, 0), true));

  QImage image(40, 40, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setClipRegion(QRegion(0, 0, 10, 10) + QRegion(20, 20, 10, 10));
  EXPECT_FALSE(TPixelFiller(&painter).ThinPolyline(line.data(), 2, qRgb(0, 0, 0), true)) << "two clip rectangles";
  painter.setClipping(false);
  painter.rotate(10);
  EXPECT_FALSE(TPixelFiller(&painter).ThinPolyline(line.data(), 2, qRgb(0, 0, 0), true)) << "rotated";
  painter.resetTransform();
  const std::vector<QPoint> far{{1, 1}, {1 << 29, 20}};
  EXPECT_FALSE(TPixelFiller(&painter).ThinPolyline(far.data(), 2, qRgb(0, 0, 0), true));
  const std::vector<QPoint> farButFine{{1, 1}, {(1 << 28) - 1, 20}};
  EXPECT_TRUE(TPixelFiller(&painter).ThinPolyline(farButFine.data(), 2, qRgb(0, 0, 0), true));
  painter.end();
  EXPECT_EQ(image.pixel(1, 1), qRgb(0, 0, 0));
  EXPECT_EQ(image.pixel(39, 1), qRgb(0, 0, 0)) << "a near-horizontal line across the image";
  for (int y = 0; y < 40; ++y) EXPECT_EQ(image.pixel(20, y) == qRgb(0, 0, 0), y == 1) << y;
}

// Next to the painter's own thin line (a cosmetic pen with a square cap): lines along rows,
// columns and diagonals light the same pixels, and of any other line no pixel lies more than one
// pixel away from one of the painter's, either way.
TEST(ThinLineRaster, LooksLikeThePaintersLine) {
  std::mt19937 rng(11);
  constexpr int kW = 120, kH = 100;
  auto draw = [&](const std::vector<QPoint>& p, bool ours) {
    QImage image(kW, kH, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(QPen(Qt::black, 0));
    if (ours)
      EXPECT_TRUE(TPixelFiller(&painter).ThinPolyline(p.data(), int(p.size()), qRgb(0, 0, 0), true));
    else
      painter.drawPolyline(p.data(), int(p.size()));
    painter.end();
    return Lit(image, qRgb(255, 255, 255));
  };
  auto near = [](const TPixels& a, const TPixels& b) {
    for (const auto& [x, y] : a) {
      bool found = false;
      for (int dx = -1; dx <= 1 && !found; ++dx)
        for (int dy = -1; dy <= 1 && !found; ++dy) found = b.count({x + dx, y + dy}) > 0;
      if (!found) return false;
    }
    return true;
  };
  int differing = 0, total = 0;
  for (int round = 0; round < 2000; ++round) {
    std::uniform_int_distribution<int> coord(5, 95), count(2, 10), kind(0, 3), len(1, 40);
    std::vector<QPoint> p{{coord(rng), coord(rng)}};
    const int k = round < 600 ? kind(rng) : 3;  // rows, columns, diagonals, then anything
    for (int i = count(rng); i > 0; --i) {
      // One draw per statement: the order of a call's arguments is the compiler's choice, and
      // every compiler must draw the same polylines.
      const int length = len(rng);
      const int d = rng() % 2 ? length : -length, e = rng() % 2 ? d : -d;
      QPoint next;
      if (k == 3) {
        next.setY(coord(rng));
        next.setX(coord(rng));
      } else {
        next = p.back() + (k == 0 ? QPoint(d, 0) : k == 1 ? QPoint(0, d) : QPoint(d, e));
      }
      next.setX(std::clamp(next.x(), 2, kW - 3));
      next.setY(std::clamp(next.y(), 2, kH - 3));
      p.push_back(next);
    }
    const TPixels ours = draw(p, true), theirs = draw(p, false);
    // Every segment along a row, a column or a diagonal (the clamp may bend one). A segment of no
    // length is left out: the painter then drops the end pixel of the polyline under any cap.
    bool plain = true;
    for (size_t i = 1; i < p.size(); ++i) {
      const QPoint d = p[i] - p[i - 1];
      plain &= d != QPoint() && (d.x() == 0 || d.y() == 0 || std::abs(d.x()) == std::abs(d.y()));
    }
    if (plain) {
      EXPECT_EQ(ours, theirs) << "round " << round << ": " << Describe(p);
      continue;
    }
    EXPECT_TRUE(near(ours, theirs) && near(theirs, ours)) << "round " << round << ": " << Describe(p);
    std::vector<std::pair<int, int>> diff;
    std::set_symmetric_difference(ours.begin(), ours.end(), theirs.begin(), theirs.end(), std::back_inserter(diff));
    differing += int(diff.size());
    total += int(theirs.size());
  }
  // Elsewhere the painter puts about one pixel in six one step across from ours (it does not take
  // the pixel the line passes through at every step); a line shifted by half a pixel would
  // differ in most of them.
  EXPECT_LT(differing, total / 4);
}
