// Pixels: thin lines along a pixel row or column (wicks, grid lines, ticks), wide ones (axis
// lines) and outlined rectangles (candle bodies) that the canvas fills as rectangles come out
// exactly as the painter strokes them, for every pen style, both directions, clipped or not.
#include <gtest/gtest.h>

#include <QPainter>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "CanvasTestUtil.h"

namespace {

constexpr int kW = 120, kH = 90;

struct PenCase {
  const char* name;
  std::function<void(TChartPen&)> set;
};

const PenCase kPens[] = {
    {"solid", [](TChartPen&) {}},
    {"dash", [](TChartPen& p) { p.SetStyle(psDash); }},
    {"dot", [](TChartPen& p) { p.SetStyle(psDot); }},
    {"dash-dot", [](TChartPen& p) { p.SetStyle(psDashDot); }},
    {"dash-dot-dot", [](TChartPen& p) { p.SetStyle(psDashDotDot); }},
    {"small dots", [](TChartPen& p) { p.SetSmallDots(true); }},
    {"small dots, space 3", [](TChartPen& p) {
       p.SetSmallDots(true);
       p.SetSmallSpace(3);
     }},
    {"wide, square ends", [](TChartPen& p) {  // not filled: the painter's own path
       p.SetWidth(3);
       p.SetEndStyle(esSquare);
     }},
    // Filled as rectangles along a row or column.
    {"width 2, round ends", [](TChartPen& p) { p.SetWidth(2); }},
    {"width 2, square ends", [](TChartPen& p) {
       p.SetWidth(2);
       p.SetEndStyle(esSquare);
     }},
    {"width 4, flat ends", [](TChartPen& p) {
       p.SetWidth(4);
       p.SetEndStyle(esFlat);
     }},
    {"width 5, flat ends", [](TChartPen& p) {
       p.SetWidth(5);
       p.SetEndStyle(esFlat);
     }},
    {"width 4, round ends", [](TChartPen& p) {  // not filled: the painter's own path
       p.SetWidth(4);
     }},
};

// Draws with the canvas on an image of each format (chart pictures are 24-bit, the screen
// buffer 32-bit), then the same on a second image straight through a painter in the state the
// canvas left its own in; true when the images are the same.
bool SameAsPainter(const std::function<void(TKivCanvas3D&)>& set, const std::function<void(TKivCanvas3D&)>& draw,
                   const std::function<void(QPainter&)>& reference, const QRect& clip, std::string& why) {
  for (QImage::Format format : {QImage::Format_RGB32, QImage::Format_BGR888}) {
    QImage drawn(kW, kH, format);
    drawn.fill(Qt::white);
    QPen pen;
    QBrush brush, back;
    Qt::BGMode mode;
    {
      TCanvas device(&drawn);
      TKivCanvas3D canvas;
      canvas.SetUseBuffer(false);
      canvas.InitWindow(&device, nullptr, clWhite, false, TRect{0, 0, kW, kH});
      canvas.ResetState();
      set(canvas);
      if (!clip.isNull()) canvas.ClipRectangle(TRect{clip.left(), clip.top(), clip.right() + 1, clip.bottom() + 1});
      QPainter* state = canvas.GetHandle();
      pen = state->pen();
      brush = state->brush();
      mode = state->backgroundMode();
      back = state->background();
      draw(canvas);
      canvas.EndPaint();
      device.EndPaint();
    }
    QImage expected(kW, kH, format);
    expected.fill(Qt::white);
    {
      QPainter p(&expected);
      if (!clip.isNull()) p.setClipRect(clip);
      p.setPen(pen);
      p.setBrush(brush);
      p.setBackgroundMode(mode);
      p.setBackground(back);
      reference(p);
    }
    if (drawn == expected) continue;
    why = format == QImage::Format_RGB32 ? "32-bit" : "24-bit";
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        if (drawn.pixel(x, y) != expected.pixel(x, y)) {
          why += ", first difference at " + std::to_string(x) + "," + std::to_string(y);
          return false;
        }
    return false;
  }
  return true;
}

}  // namespace

TEST(ThinFill, AxisLinesLightThePixelsThePainterWould) {
  const int lengths[] = {0, 1, 2, 3, 5, 6, 7, 13, 24, 25, 61, 85};
  const QRect clips[] = {QRect(), QRect(11, 9, 37, 29)};
  for (const PenCase& pc : kPens)
    for (bool vertical : {false, true})
      for (bool backwards : {false, true})
        for (int length : lengths)
          for (const QRect& clip : clips) {
            QPoint a(10, 4), b = vertical ? QPoint(10, 4 + length) : QPoint(10 + length, 4);
            if (backwards) std::swap(a, b);
            std::string why;
            const bool same = SameAsPainter(
                [&](TKivCanvas3D& c) {
                  TChartPen pen;
                  pen.SetColor(clRed);
                  pc.set(pen);
                  c.AssignVisiblePen(&pen);
                  c.SetBackMode(cbmTransparent);
                },
                [&](TKivCanvas3D& c) {
                  c.MoveTo(a.x(), a.y());
                  c.LineTo(b.x(), b.y());
                },
                [&](QPainter& p) {
                  const QPoint line[2] = {a, b};
                  p.drawPolyline(line, 2);
                },
                clip, why);
            EXPECT_TRUE(same) << pc.name << (vertical ? ", vertical" : ", horizontal")
                              << (backwards ? ", backwards" : "") << ", length " << length
                              << (clip.isNull() ? "" : ", clipped") << ": " << why;
          }
}

TEST(ThinFill, DashedLineWithAnOpaqueBackgroundKeepsItsGaps) {
  // The painter fills the gaps of a dashed line with the background colour in opaque mode.
  std::string why;
  EXPECT_TRUE(SameAsPainter(
      [](TKivCanvas3D& c) {
        TChartPen pen;
        pen.SetStyle(psDot);
        c.AssignVisiblePen(&pen);
        c.SetBackColor(clYellow);
        c.SetBackMode(cbmOpaque);
      },
      [](TKivCanvas3D& c) {
        c.MoveTo(5, 20);
        c.LineTo(100, 20);
      },
      [](QPainter& p) { p.drawLine(5, 20, 100, 20); }, QRect(), why))
      << why;
}

TEST(ThinFill, OutlinedRectanglesMatchThePainter) {
  struct Fill {
    const char* name;
    TBrushStyle style;
  } fills[] = {{"solid", bsSolid}, {"clear", bsClear}, {"hatched", bsDiagCross}};
  const int sizes[] = {1, 2, 3, 4, 7, 40};
  const QRect clips[] = {QRect(), QRect(14, 13, 20, 9)};
  for (const PenCase& pc : kPens)
    for (const Fill& fill : fills)
      for (int w : sizes)
        for (int h : sizes)
          for (const QRect& clip : clips)
            for (bool flipped : {false, true}) {
              // Corners in either order: the canvas orders them.
              const int x0 = 12, y0 = 10, x1 = x0 + w, y1 = y0 + h;
              std::string why;
              const bool same = SameAsPainter(
                  [&](TKivCanvas3D& c) {
                    TChartPen pen;
                    pen.SetColor(clNavy);
                    pc.set(pen);
                    c.AssignVisiblePen(&pen);
                    c.Brush()->SetColor(clLime);
                    c.Brush()->SetStyle(fill.style);
                    c.SetBackMode(cbmTransparent);
                  },
                  [&](TKivCanvas3D& c) {
                    if (flipped)
                      c.Rectangle(x1, y1, x0, y0);
                    else
                      c.Rectangle(x0, y0, x1, y1);
                  },
                  [&](QPainter& p) { p.drawRect(QRect(x0, y0, w - 1, h - 1)); }, clip, why);
              EXPECT_TRUE(same) << pc.name << " pen, " << fill.name << " fill, " << w << "x" << h
                                << (clip.isNull() ? "" : ", clipped") << (flipped ? ", flipped" : "") << ": "
                                << why;
            }
}

TEST(ThinFill, ParallelLinesInOneCallMatchThePainter) {
  // A grid's lines or an axis' ticks in one call: columns are written row by row, rows line by
  // line. Positions out of order, repeated, outside the clip and off the image.
  const std::vector<int> positions = {50, 7, 23, 24, 23, 96, -4, 130, 61};
  const int lengths[] = {0, 1, 6, 25, 85};
  const QRect clips[] = {QRect(), QRect(11, 9, 37, 29)};
  for (const PenCase& pc : kPens)
    for (bool vertical : {false, true})
      for (bool backwards : {false, true})
        for (int length : lengths)
          for (const QRect& clip : clips) {
            const int from = backwards ? 3 + length : 3, to = backwards ? 3 : 3 + length;
            auto line = [&](int at) {
              return vertical ? std::array<QPoint, 2>{QPoint(at, from), QPoint(at, to)}
                              : std::array<QPoint, 2>{QPoint(from, at), QPoint(to, at)};
            };
            std::string why;
            const bool same = SameAsPainter(
                [&](TKivCanvas3D& c) {
                  TChartPen pen;
                  pen.SetColor(clBlue);
                  pc.set(pen);
                  c.AssignVisiblePen(&pen);
                  c.SetBackMode(cbmTransparent);
                },
                [&](TKivCanvas3D& c) {
                  if (vertical)
                    c.DoVertLines(positions, from, to);
                  else
                    c.DoHorizLines(from, to, positions);
                },
                [&](QPainter& p) {
                  for (int at : positions) p.drawPolyline(line(at).data(), 2);
                },
                clip, why);
            EXPECT_TRUE(same) << pc.name << (vertical ? ", columns" : ", rows") << (backwards ? ", backwards" : "")
                              << ", length " << length << (clip.isNull() ? "" : ", clipped") << ": " << why;
          }
}

TEST(ThinFill, ParallelLinesLeaveThePenAsLinesOneByOne) {
  // A line drawn on from where the last one ended joins it, as after DoVertLine one by one.
  const std::vector<int> xs = {5, 17, 29, 41};
  for (TPenStyle style : {psSolid, psDot})
    for (bool backwards : {false, true}) {
      ImageCanvas batched(60, 60), single(60, 60);
      for (ImageCanvas* c : {&batched, &single}) {
        TChartPen pen;
        pen.SetColor(clRed);
        pen.SetStyle(style);
        c->canvas.AssignVisiblePen(&pen);
        c->canvas.SetBackMode(cbmTransparent);
      }
      const int y0 = backwards ? 50 : 4, y1 = backwards ? 4 : 50;
      batched.canvas.DoVertLines(xs, y0, y1);
      for (int x : xs) single.canvas.DoVertLine(x, y0, y1);
      for (ImageCanvas* c : {&batched, &single}) c->canvas.LineTo(55, 30);
      const PixelDifference d = ComparePixels(batched.Done(), single.Done(), 60, 60);
      EXPECT_EQ(d.Count, 0) << (style == psSolid ? "solid" : "dotted") << (backwards ? ", backwards" : "") << d.Where.toStdString();
    }
}
