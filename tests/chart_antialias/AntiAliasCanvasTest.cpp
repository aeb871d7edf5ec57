// The anti-aliased canvas: smoothed lines with their dash patterns and widths, the curves and
// outlines, and the cases where it must draw exactly as the plain canvas.
#include <gtest/gtest.h>

#include <QImage>
#include <array>
#include <functional>
#include <memory>

#include "KivAntiAlias.h"
#include "QtTestEnv.h"

namespace {
constexpr int kSize = 40;

// A canvas of either class drawing buffered into a white image.
template <class C>
struct Surface {
  QImage target{kSize, kSize, QImage::Format_RGB32};
  std::unique_ptr<TCanvas> device;
  C canvas;
  explicit Surface(bool metafile = false) {
    target.fill(Qt::white);
    device = std::make_unique<TCanvas>(&target);
    canvas.CanvasMetafiling = metafile;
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

  Surface<TAntiAliasCanvas> plain;
  plain.canvas.SetAntiAlias(aaNo);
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
  // Horizontal and vertical lines are never smoothed; nor is anything on a metafile or with
  // smoothing off.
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
    bool diagonal, metafile;
    TAntiAlias aa;
  };
  const Case cases[] = {{"straight lines", false, false, aaYes},
                        {"smoothing off", true, false, aaNo},
                        {"metafile", true, true, aaYes}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Surface<TKivCanvas3D> base(k.metafile);
    Surface<TAntiAliasCanvas> smooth(k.metafile);
    smooth.canvas.SetAntiAlias(k.aa);
    draw(base.canvas, k.diagonal);
    draw(smooth.canvas, k.diagonal);
    EXPECT_EQ(smooth.canvas.Smoothing(), k.aa == aaYes && !k.metafile);
    EXPECT_EQ(base.Image(), smooth.Image());
  }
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
      {"polygon without pen", [](TKivCanvas3D& c) {
         c.Pen()->SetStyle(psClear);
         c.Brush()->SetColor(clBlack);
         const TPoint p[] = {{3, 3}, {35, 12}, {12, 35}};
         c.Polygon(p, 2);
       }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Surface<TAntiAliasCanvas> smooth, plain;
    plain.canvas.SetAntiAlias(aaNo);
    for (auto* s : {&smooth, &plain}) {
      s->canvas.Brush()->SetColor(clWhite);
      k.draw(s->canvas);
    }
    EXPECT_EQ(Intermediate(plain.Image()), 0);
    EXPECT_GT(Intermediate(smooth.Image()), 6);
    EXPECT_EQ(smooth.canvas.Pen()->Style(), plain.canvas.Pen()->Style());
  }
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
