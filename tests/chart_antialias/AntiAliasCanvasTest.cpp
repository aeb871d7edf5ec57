// The anti-aliased canvas: smoothed lines with their dash patterns and widths, the curves and
// outlines, and the cases where it must draw exactly as the plain canvas.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <QImage>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <type_traits>

#include "KivAntiAlias.h"
#include "QtTestEnv.h"

namespace {
constexpr int kSize = 40;

// A canvas of either class drawing into a white image, through its off-screen buffer or
// straight onto the image.
template <class C>
struct Surface {
  QImage target{kSize, kSize, QImage::Format_RGB32};
  std::unique_ptr<TCanvas> device;
  C canvas;
  // aa: the smoothed canvas' AntiAlias, set before its window.
  explicit Surface(bool metafile = false, bool buffered = true, TAntiAlias aa = aaYes) {
    target.fill(Qt::white);
    device = std::make_unique<TCanvas>(&target);
    if constexpr (std::is_same_v<C, TAntiAliasCanvas>) canvas.SetAntiAlias(aa);
    canvas.CanvasMetafiling = metafile;
    canvas.SetUseBuffer(buffered);
    canvas.InitWindow(device.get(), nullptr, clWhite, false, TRect{0, 0, kSize, kSize});
    canvas.Pen()->SetStyle(psClear);
    canvas.Brush()->SetColor(clWhite);
    canvas.FillRect(TRect{0, 0, kSize, kSize});
    canvas.Pen()->SetStyle(psSolid);
    canvas.Pen()->SetColor(clBlack);
    canvas.Pen()->SetWidth(1);
  }
  QImage Image() {
    QImage* img = canvas.RasterBuffer();
    return img ? img->convertToFormat(QImage::Format_RGB32) : QImage();
  }
};

int Darkness(const QImage& img, int x, int y) {
  return 255 - qGray(img.pixel(x, y));
}
// Pixels neither white nor black.
int Intermediate(const QImage& img) {
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      const int d = Darkness(img, x, y);
      if (d > 2 && d < 253) ++n;
    }
  return n;
}
std::vector<int> DarkRows(const QImage& img, int x) {
  std::vector<int> rows;
  for (int y = 0; y < img.height(); ++y)
    if (Darkness(img, x, y) > 0) rows.push_back(y);
  return rows;
}
}  // namespace

TEST(AntiAliasCanvas, ShallowLineBlendsTwoPixelsPerInnerColumnAndKeepsItsEnds) {
  Surface<TAntiAliasCanvas> s;
  ASSERT_TRUE(s.canvas.Smoothing());
  s.canvas.MoveTo(0, 0);
  s.canvas.LineTo(10, 5);
  const QImage img = s.Image();
  EXPECT_EQ(Darkness(img, 0, 0), 255);
  EXPECT_EQ(Darkness(img, 10, 5), 255);
  for (int x = 1; x <= 9; ++x) {
    SCOPED_TRACE(x);
    const std::vector<int> rows = DarkRows(img, x);
    const double exact = x * 0.5;
    const int k = int(exact);
    // The two rows around the exact position share the ink by coverage.
    ASSERT_LE(rows.size(), 2u);
    EXPECT_EQ(rows.front(), k);
    const int total = Darkness(img, x, k) + Darkness(img, x, k + 1);
    EXPECT_NEAR(total, 255, 2);
    EXPECT_NEAR(Darkness(img, x, k), std::lround(255 * (1 - (exact - k))), 2);
  }
  EXPECT_GT(Intermediate(img), 0);

  Surface<TAntiAliasCanvas> plain(false, true, aaNo);
  EXPECT_FALSE(plain.canvas.Smoothing());
  plain.canvas.MoveTo(0, 0);
  plain.canvas.LineTo(10, 5);
  EXPECT_EQ(Intermediate(plain.Image()), 0);
}

TEST(AntiAliasCanvas, SteepLinesInEitherDirectionAreSmoothedWithBothEnds) {
  const TRect lines[] = {{3, 2, 8, 30}, {8, 30, 3, 2}, {30, 4, 2, 9}};
  for (const TRect& l : lines) {
    SCOPED_TRACE(::testing::Message() << l.Left << "," << l.Top << "-" << l.Right << "," << l.Bottom);
    Surface<TAntiAliasCanvas> s;
    s.canvas.MoveTo(l.Left, l.Top);
    s.canvas.LineTo(l.Right, l.Bottom);
    const QImage img = s.Image();
    EXPECT_EQ(Darkness(img, l.Left, l.Top), 255);
    EXPECT_EQ(Darkness(img, l.Right, l.Bottom), 255);
    EXPECT_GT(Intermediate(img), 0);
  }
}

TEST(AntiAliasCanvas, DrawsAsThePlainCanvasWhereItMustNotSmooth) {
  // Horizontal and vertical lines are never smoothed; nor is anything on a metafile, drawn
  // straight onto the target without the buffer, or with smoothing off.
  auto draw = [](TKivCanvas3D& c, bool diagonal) {
    c.MoveTo(2, 5);
    c.LineTo(35, 5);
    c.MoveTo(7, 1);
    c.LineTo(7, 38);
    if (diagonal) {
      c.MoveTo(1, 1);
      c.LineTo(30, 17);
      c.Ellipse(10, 10, 30, 26);
    }
  };
  struct Case {
    const char* name;
    bool diagonal, metafile, buffered;
    TAntiAlias aa;
  };
  const Case cases[] = {{"straight lines", false, false, true, aaYes},
                        {"smoothing off", true, false, true, aaNo},
                        {"metafile", true, true, true, aaYes},
                        {"buffering off", true, false, false, aaYes}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Surface<TKivCanvas3D> base(k.metafile, k.buffered);
    Surface<TAntiAliasCanvas> smooth(k.metafile, k.buffered, k.aa);
    draw(base.canvas, k.diagonal);
    draw(smooth.canvas, k.diagonal);
    EXPECT_EQ(smooth.canvas.Smoothing(), k.aa == aaYes && !k.metafile && k.buffered);
    const QImage b = base.Image(), a = smooth.Image();
    ASSERT_FALSE(a.isNull());
    EXPECT_EQ(b, a);
  }
  // Buffering switched on again brings smoothing back.
  Surface<TAntiAliasCanvas> s(false, false);
  EXPECT_FALSE(s.canvas.Smoothing());
  s.canvas.SetUseBuffer(true);
  s.canvas.InitWindow(s.device.get(), nullptr, clWhite, false, TRect{0, 0, kSize, kSize});
  EXPECT_TRUE(s.canvas.Smoothing());
}

// AntiAlias asks the chart for a repaint, and the drawing that brings takes the setting in
// with its new window; the drawing under way goes on as it began.
TEST(AntiAliasCanvas, AntiAliasSwitchesSmoothingWithTheRepaintItAsksFor) {
  int repaints = 0;
  TView3DOptions view([&] { ++repaints; });
  Surface<TAntiAliasCanvas> s;
  const auto newWindow = [&] { s.canvas.InitWindow(s.device.get(), &view, clWhite, false, TRect{0, 0, kSize, kSize}); };
  const auto diagonal = [&] {
    s.canvas.Pen()->SetColor(clBlack);
    s.canvas.MoveTo(1, 1);
    s.canvas.LineTo(30, 17);
  };
  newWindow();
  ASSERT_TRUE(s.canvas.Smoothing());
  s.canvas.SetAntiAlias(aaNo);
  EXPECT_EQ(repaints, 1);
  EXPECT_TRUE(s.canvas.Smoothing());
  s.canvas.SetAntiAlias(aaNo);  // no change, no repaint
  EXPECT_EQ(repaints, 1);
  newWindow();
  EXPECT_FALSE(s.canvas.Smoothing());
  diagonal();
  EXPECT_EQ(Intermediate(s.Image()), 0);

  s.canvas.SetAntiAlias(aaYes);
  EXPECT_EQ(repaints, 2);
  EXPECT_FALSE(s.canvas.Smoothing());
  newWindow();
  EXPECT_TRUE(s.canvas.Smoothing());
  diagonal();
  EXPECT_GT(Intermediate(s.Image()), 0);
}

TEST(AntiAliasCanvas, DottedPenSkipsItsGapColumns) {
  Surface<TAntiAliasCanvas> s;
  s.canvas.Pen()->SetStyle(psDot);
  s.canvas.MoveTo(0, 0);
  s.canvas.LineTo(10, 5);
  const QImage img = s.Image();
  for (int x = 1; x <= 9; ++x) {
    SCOPED_TRACE(x);
    const bool gap = x % 8 == 2 || x % 8 == 3 || x % 8 == 6 || x % 8 == 7;
    EXPECT_EQ(DarkRows(img, x).empty(), gap);
  }
}

TEST(AntiAliasCanvas, WideLineIsParallelThinLinesWithOnlyTheOuterOnesSmoothed) {
  Surface<TAntiAliasCanvas> s;
  s.canvas.Pen()->SetWidth(3);
  s.canvas.MoveTo(2, 4);
  s.canvas.LineTo(32, 19);
  EXPECT_EQ(s.canvas.Pen()->Width(), 3);
  EXPECT_TRUE(s.canvas.Smoothing());
  const QImage img = s.Image();
  // Every inner column has a solid core (the middle, plain line) and smoothed edges above
  // and below it.
  for (int x = 4; x <= 30; ++x) {
    SCOPED_TRACE(x);
    const std::vector<int> rows = DarkRows(img, x);
    ASSERT_FALSE(rows.empty());
    int solid = 0;
    for (int y : rows) solid += Darkness(img, x, y) >= 253;
    EXPECT_GE(solid, 1);
    EXPECT_GE(rows.size(), 3u);
    EXPECT_LE(rows.size(), 5u);
  }
  EXPECT_GT(Intermediate(img), 0);
}

TEST(AntiAliasCanvas, ClippedPixelsAreNeverBlended) {
  Surface<TAntiAliasCanvas> s;
  s.canvas.ClipRectangle(TRect{0, 0, 6, kSize});
  s.canvas.MoveTo(0, 0);
  s.canvas.LineTo(30, 15);
  s.canvas.UnClipRectangle();
  const QImage img = s.Image();
  EXPECT_GT(Darkness(img, 3, 1) + Darkness(img, 3, 2), 0);
  for (int x = 7; x < kSize; ++x) EXPECT_TRUE(DarkRows(img, x).empty()) << x;
}

TEST(AntiAliasCanvas, CurvesAndOutlinesGetSmoothedEdges) {
  struct Case {
    const char* name;
    std::function<void(TKivCanvas3D&)> draw;
  };
  const Case cases[] = {
      {"ellipse", [](TKivCanvas3D& c) { c.Ellipse(4, 6, 34, 30); }},
      {"arc", [](TKivCanvas3D& c) { c.Arc(4, 4, 34, 34, 34, 19, 4, 19); }},
      {"pie", [](TKivCanvas3D& c) { c.Pie(4, 4, 34, 34, 34, 19, 19, 4); }},
      {"round rectangle", [](TKivCanvas3D& c) { c.RoundRect(4, 4, 34, 30, 12, 12); }},
      {"polygon", [](TKivCanvas3D& c) {
         const TPoint p[] = {{3, 3}, {35, 12}, {12, 35}};
         c.Polygon(p, 2);
       }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Surface<TAntiAliasCanvas> smooth, plain(false, true, aaNo);
    for (auto* s : {&smooth, &plain}) {
      s->canvas.Brush()->SetColor(clWhite);
      k.draw(s->canvas);
    }
    EXPECT_EQ(Intermediate(plain.Image()), 0);
    EXPECT_GT(Intermediate(smooth.Image()), 6);
    EXPECT_EQ(smooth.canvas.Pen()->Style(), plain.canvas.Pen()->Style());
  }
}

// Darkened pixels (of a black pen on white) by where they lie round a centre.
struct TQuarters {
  int UpperRight = 0, UpperLeft = 0, LowerLeft = 0, LowerRight = 0;
};
// Pixels on the two axes through the centre (and next to them) count for no quarter.
TQuarters DarkQuarters(const QImage& img, int cx, int cy) {
  TQuarters q;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      if (Darkness(img, x, y) == 0) continue;
      const bool right = x > cx + 1, left = x < cx - 1, upper = y < cy - 1, lower = y > cy + 1;
      q.UpperRight += right && upper;
      q.UpperLeft += left && upper;
      q.LowerLeft += left && lower;
      q.LowerRight += right && lower;
    }
  return q;
}

TEST(AntiAliasCanvas, EllipseOutlinePointsAreSolidWithSixtyFortyNeighbours) {
  Surface<TAntiAliasCanvas> s;
  s.canvas.Brush()->SetColor(clWhite);
  s.canvas.Ellipse(4, 6, 34, 30);
  const QImage img = s.Image();
  // Every plotted point is the pen colour; its outer neighbours keep 40 % or 60 % of what was
  // there, once or, where the neighbours of two points meet, twice or three times.
  std::set<int> shares{255};
  for (int pass = 0; pass < 3; ++pass)
    for (int g : std::set<int>(shares))
      for (double w : {0.4, 0.6}) shares.insert(int(std::nearbyint(g * w)));
  int solid = 0, blended = 0;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const int g = qGray(img.pixel(x, y));
      if (g == 0) ++solid;
      else if (g != 255) ++blended;
      EXPECT_TRUE(g == 0 || shares.count(g)) << x << "," << y << ": " << g;
    }
  EXPECT_GT(solid, 40);
  EXPECT_GT(blended, 40);
  // The points of the top and bottom rows and of the side columns, as the shifts place them.
  EXPECT_EQ(Darkness(img, 19, 6), 255);
  EXPECT_EQ(Darkness(img, 17, 28), 255);
  EXPECT_EQ(Darkness(img, 4, 18), 255);
  EXPECT_EQ(Darkness(img, 32, 16), 255);
}

TEST(AntiAliasCanvas, ArcsLieWhereThePlainCanvasDrawsThem) {
  // Angles count counter-clockwise from three o'clock, as on the plain canvas: a quarter from
  // 0 to 90 degrees is the upper right one, whichever way the arc is asked for.
  constexpr int c = 19, r = 15;
  struct Case {
    const char* name;
    std::function<void(TKivCanvas3D&)> draw;
    bool upperRight, upperLeft, lowerLeft, lowerRight;
  };
  const Case cases[] = {
      {"angles 0 to 90", [](TKivCanvas3D& k) { k.Arc(c - r, c - r, c + r, c + r, 0.0, 90.0); },
       true, false, false, false},
      {"angles 180 to 270", [](TKivCanvas3D& k) { k.Arc(c - r, c - r, c + r, c + r, 180.0, 270.0); },
       false, false, true, false},
      {"radial points right then top", [](TKivCanvas3D& k) { k.Arc(c - r, c - r, c + r, c + r, c + r, c, c, c - r); },
       true, false, false, false},
      {"angles 90 to 0 go the long way round", [](TKivCanvas3D& k) { k.Arc(c - r, c - r, c + r, c + r, 90.0, 0.0); },
       false, true, true, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Surface<TAntiAliasCanvas> smooth, plain(false, true, aaNo);
    k.draw(smooth.canvas);
    k.draw(plain.canvas);
    const TQuarters s = DarkQuarters(smooth.Image(), c, c), p = DarkQuarters(plain.Image(), c, c);
    EXPECT_EQ(s.UpperRight > 0, k.upperRight);
    EXPECT_EQ(s.UpperLeft > 0, k.upperLeft);
    EXPECT_EQ(s.LowerLeft > 0, k.lowerLeft);
    EXPECT_EQ(s.LowerRight > 0, k.lowerRight);
    EXPECT_EQ(p.UpperRight > 0, k.upperRight);
    EXPECT_EQ(p.LowerLeft > 0, k.lowerLeft);
    EXPECT_GT(Intermediate(smooth.Image()), 6);
  }
  // The top of a quarter from 0 to 90 degrees is a point of the curve: solid.
  Surface<TAntiAliasCanvas> s;
  s.canvas.Arc(c - r, c - r, c + r, c + r, 0.0, 90.0);
  EXPECT_EQ(Darkness(s.Image(), c, c - r), 255);
}

TEST(AntiAliasCanvas, FilledShapesWithoutPenAreOutlinedInTheBrushColourOrNotAtAll) {
  // A pie without pen gets its edge smoothed in the brush colour; a polygon without pen does
  // not; a clear brush leaves nothing; an arc without pen draws nothing.
  Surface<TAntiAliasCanvas> red;
  red.canvas.Pen()->SetStyle(psClear);
  red.canvas.Pen()->SetColor(clBlack);
  red.canvas.Brush()->SetColor(clRed);
  red.canvas.Pie(4, 4, 34, 34, 34, 19, 19, 4);
  int reddish = 0, dark = 0;
  const QImage img = red.Image();
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const QRgb p = img.pixel(x, y);
      if (qRed(p) > 200 && qGreen(p) < 250 && qGreen(p) > 5) ++reddish;
      if (qRed(p) < 100) ++dark;
    }
  EXPECT_GT(reddish, 6);
  EXPECT_EQ(dark, 0);
  EXPECT_EQ(red.canvas.Pen()->Style(), psClear);
  EXPECT_EQ(red.canvas.Pen()->Color(), clBlack);

  // A polygon without pen is the plain fill. A rounded rectangle without pen has no straight
  // edge drawn around it; only its corners are smoothed, in the brush colour.
  const struct {
    const char* Name;
    std::function<void(TKivCanvas3D*)> Draw;
    std::vector<TRect> Corners;  // where smoothing may touch pixels outside the plain fill
  } kFills[] = {
      {"polygon",
       [](TKivCanvas3D* c) {
         const TPoint p[] = {{3, 3}, {35, 12}, {12, 35}};
         c->Polygon(p, 2);
       },
       {}},
      {"rounded rectangle", [](TKivCanvas3D* c) { c->RoundRect(4, 4, 35, 31, 12, 12); },
       {{3, 3, 11, 11}, {27, 3, 36, 11}, {3, 23, 11, 32}, {27, 23, 36, 32}}},
  };
  for (const auto& shape : kFills) {
    SCOPED_TRACE(shape.Name);
    Surface<TKivCanvas3D> plain;
    Surface<TAntiAliasCanvas> smoothed;
    for (TKivCanvas3D* c : {static_cast<TKivCanvas3D*>(&plain.canvas), static_cast<TKivCanvas3D*>(&smoothed.canvas)}) {
      c->Pen()->SetStyle(psClear);
      c->Pen()->SetColor(clBlack);
      c->Brush()->SetColor(clRed);
      shape.Draw(c);
    }
    EXPECT_TRUE(smoothed.canvas.Smoothing());
    const QImage a = plain.Image(), b = smoothed.Image();
    int outsideCorners = 0, inCorners = 0, dark = 0;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        if (qRed(b.pixel(x, y)) < 100) ++dark;
        if (a.pixel(x, y) != qRgb(255, 255, 255) || b.pixel(x, y) == a.pixel(x, y)) continue;
        const bool corner = std::any_of(shape.Corners.begin(), shape.Corners.end(), [&](const TRect& r) {
          return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
        });
        ++(corner ? inCorners : outsideCorners);
      }
    EXPECT_EQ(outsideCorners, 0) << "no edge strip beside the fill";
    EXPECT_EQ(dark, 0) << "nothing in the clear pen's colour";
    if (shape.Corners.empty())
      EXPECT_EQ(b, a);
    else
      EXPECT_GT(inCorners, 0) << "the corners are smoothed";
    EXPECT_EQ(smoothed.canvas.Pen()->Style(), psClear);
    EXPECT_EQ(smoothed.canvas.Pen()->Color(), clBlack);
  }

  Surface<TAntiAliasCanvas> none;
  none.canvas.Pen()->SetStyle(psClear);
  none.canvas.Brush()->SetStyle(bsClear);
  none.canvas.Ellipse(4, 6, 34, 30);
  none.canvas.Arc(4, 4, 34, 34, 0.0, 180.0);
  EXPECT_EQ(Intermediate(none.Image()), 0);
  EXPECT_EQ(DarkQuarters(none.Image(), 19, 19).UpperLeft, 0);
}

// The outline's pen colour is the edge colour kept from the last pen selection; afterwards the
// pen is left in that colour. A one-pixel pen takes its current colour as the edge colour first.
TEST(AntiAliasCanvas, APolygonLeavesThePenInTheColourItWasSelectedWith) {
  const struct {
    int Width;
    TColor After;
  } kCases[] = {{1, clBlue}, {2, clRed}, {3, clRed}};
  for (const auto& k : kCases) {
    SCOPED_TRACE(k.Width);
    Surface<TAntiAliasCanvas> s;
    TChartPen selected;
    selected.SetWidth(k.Width);
    s.canvas.AssignVisiblePenColor(&selected, clRed);
    ASSERT_EQ(s.canvas.Pen()->Width(), k.Width);
    s.canvas.Pen()->SetColor(clBlue);
    s.canvas.Brush()->SetColor(clWhite);
    const TPoint p[] = {{3, 3}, {35, 12}, {12, 35}};
    s.canvas.Polygon(p, 2);
    EXPECT_EQ(s.canvas.Pen()->Color(), k.After);
    EXPECT_EQ(s.canvas.Pen()->Style(), psSolid);
  }
}

TEST(AntiAliasCanvas, EllipsesAndPiesWithAPatternedPenGetASmoothedOutline) {
  // The patterned outline is drawn as the plain canvas draws it; over it the fill's edge gets a
  // smoothed outline, unless the brush is clear: an ellipse's in the brush colour, a pie's arc
  // and radii in the pen's colour.
  struct Case {
    const char* name;
    TPenStyle style;
    std::function<void(TKivCanvas3D&)> draw;
    bool brushColour;
  };
  const auto ellipse = [](TKivCanvas3D& c) { c.Ellipse(5, 6, 34, 30); };
  const auto pie = [](TKivCanvas3D& c) { c.Pie(4, 4, 34, 34, 34, 19, 19, 4); };
  const Case cases[] = {{"dashed ellipse", psDash, ellipse, true},
                        {"dotted ellipse", psDot, ellipse, true},
                        {"dash-dot ellipse", psDashDot, ellipse, true},
                        {"dashed pie", psDash, pie, false},
                        {"dotted pie", psDot, pie, false}};
  // Mixes of the red brush with white: neither of the plain colours.
  auto redBlends = [](const QImage& img) {
    int n = 0;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        const QRgb p = img.pixel(x, y);
        const bool plain = p == qRgb(255, 255, 255) || p == qRgb(0, 0, 0) || p == qRgb(255, 0, 0);
        if (!plain && qRed(p) > qGreen(p) + 20 && qGreen(p) == qBlue(p) && qGreen(p) > 0) ++n;
      }
    return n;
  };
  // Mixes of the blue pen with white or red: some blue and neither plain colour.
  auto blueBlends = [](const QImage& img) {
    int n = 0;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        const QRgb p = img.pixel(x, y);
        if (p != qRgb(0, 0, 255) && qBlue(p) > 0 && qBlue(p) < 255) ++n;
      }
    return n;
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    for (const bool clearBrush : {false, true}) {
      SCOPED_TRACE(clearBrush ? "clear brush" : "red brush");
      Surface<TKivCanvas3D> base;
      Surface<TAntiAliasCanvas> smooth;
      for (TKivCanvas3D* c : {static_cast<TKivCanvas3D*>(&base.canvas), static_cast<TKivCanvas3D*>(&smooth.canvas)}) {
        c->Pen()->SetStyle(k.style);
        c->Pen()->SetColor(clBlue);
        c->Brush()->SetColor(clRed);
        if (clearBrush) c->Brush()->SetStyle(bsClear);
        k.draw(*c);
      }
      EXPECT_EQ(smooth.canvas.Pen()->Style(), k.style);
      EXPECT_EQ(smooth.canvas.Pen()->Color(), clBlue);
      EXPECT_EQ(redBlends(base.Image()), 0);
      EXPECT_EQ(blueBlends(base.Image()), 0);
      if (clearBrush) {
        EXPECT_EQ(smooth.Image(), base.Image());
      } else if (k.brushColour) {
        EXPECT_GT(redBlends(smooth.Image()), 10);
      } else {
        EXPECT_GT(blueBlends(smooth.Image()), 0);
        EXPECT_NE(smooth.Image(), base.Image());
      }
    }
  }
}

TEST(AntiAliasCanvas, DonutEdgesAndRoundCornersAreSmoothedInPlace) {
  Surface<TAntiAliasCanvas> donut;
  donut.canvas.Brush()->SetColor(clWhite);
  donut.canvas.Donut(19, 19, 15, 15, 0, M_PI / 2, 50);
  const TQuarters d = DarkQuarters(donut.Image(), 19, 19);
  EXPECT_GT(d.UpperRight, 0);
  EXPECT_EQ(d.LowerLeft, 0);
  // Outer edge and inner edge: pixels at both radii on the diagonal.
  const QImage di = donut.Image();
  auto darkNear = [&](double radius) {
    int n = 0;
    for (int y = 0; y < kSize; ++y)
      for (int x = 19; x < kSize; ++x)
        if (y <= 19 && Darkness(di, x, y) > 0 && std::abs(std::hypot(x - 19, 19 - y) - radius) < 1.5) ++n;
    return n;
  };
  EXPECT_GT(darkNear(15), 3);
  EXPECT_GT(darkNear(7.5), 2);

  // A rounded rectangle: straight edges stay crisp, only the corners carry blended pixels.
  Surface<TAntiAliasCanvas> rr;
  rr.canvas.Brush()->SetColor(clWhite);
  rr.canvas.RoundRect(4, 4, 35, 31, 12, 12);
  const QImage ri = rr.Image();
  for (int x = 12; x <= 26; ++x) {
    SCOPED_TRACE(x);
    EXPECT_EQ(Darkness(ri, x, 4), 255);
    EXPECT_EQ(Darkness(ri, x, 3), 0);
    EXPECT_EQ(Darkness(ri, x, 5), 0);
  }
  int cornerBlends = 0;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const int g = Darkness(ri, x, y);
      if (g > 2 && g < 253) {
        const bool inCorner = (x < 12 || x > 27) && (y < 12 || y > 23);
        EXPECT_TRUE(inCorner) << x << "," << y;
        ++cornerBlends;
      }
    }
  EXPECT_GT(cornerBlends, 8);
}

TEST(AntiAliasCanvas, PenPatternsByStyle) {
  struct Case {
    TPenStyle style;
    bool solid;
    std::array<bool, 8> pattern;
  };
  const Case cases[] = {
      {psSolid, true, {1, 1, 1, 1, 1, 1, 1, 1}},   {psDash, false, {1, 1, 1, 0, 1, 1, 1, 0}},
      {psDot, false, {1, 1, 0, 0, 1, 1, 0, 0}},    {psDashDot, false, {1, 1, 1, 0, 1, 0, 1, 0}},
      {psDashDotDot, false, {1, 1, 1, 0, 1, 0, 1, 0}},
  };
  Surface<TAntiAliasCanvas> s;
  for (const Case& k : cases) {
    s.canvas.Pen()->SetStyle(k.style);
    std::array<bool, 8> p{};
    EXPECT_EQ(s.canvas.GetPenDots(p), k.solid) << k.style;
    EXPECT_EQ(p, k.pattern) << k.style;
  }
  TChartPen small;
  small.SetSmallDots(true);
  s.canvas.AssignVisiblePenColor(&small, clRed);
  std::array<bool, 8> p{};
  EXPECT_FALSE(s.canvas.GetPenDots(p));
  EXPECT_EQ(p, (std::array<bool, 8>{1, 0, 1, 0, 1, 0, 1, 0}));
}

TEST(AntiAliasCanvas, ArcAnglesOfRadialPointsCountUpwards) {
  double start = 0, end = 0;
  TAntiAliasCanvas::CalcArcAngles(0, 0, 100, 100, 100, 50, 50, 0, start, end);
  EXPECT_DOUBLE_EQ(start, 0);
  EXPECT_DOUBLE_EQ(end, 90);
  TAntiAliasCanvas::CalcArcAngles(0, 0, 100, 100, 50, 100, 0, 50, start, end);
  EXPECT_DOUBLE_EQ(start, 270);
  EXPECT_DOUBLE_EQ(end, 180);
}
