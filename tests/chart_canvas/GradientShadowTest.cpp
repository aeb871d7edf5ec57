// Gradient bands, blending and shadows.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "CanvasTestUtil.h"
#include "KivFilters.h"
#include "ScopeGuard.h"

namespace {
std::set<QRgb> ColumnColours(const QImage& img, int x, int y0, int y1) {
  std::set<QRgb> s;
  for (int y = y0; y < y1; ++y) s.insert(img.pixel(x, y));
  return s;
}
}  // namespace

TEST(Gradient, VerticalBands) {
  ImageCanvas ic(20, 320);
  ic.canvas.GradientFill(TRect{0, 0, 20, 100}, clWhite, clYellow, gdTopBottom, 50);
  ic.canvas.GradientFill(TRect{0, 100, 20, 400}, clWhite, clYellow, gdTopBottom, 50);
  const QImage& img = ic.Done();
  EXPECT_EQ(QColor(img.pixel(5, 99)), QColor(Qt::white));  // start colour at the bottom
  EXPECT_EQ(QColor(img.pixel(5, 0)), QColor(Qt::yellow));  // end colour at the top
  EXPECT_EQ(ColumnColours(img, 5, 0, 100).size(), 100u);
  // Taller than 256: 256 bands (the image cuts the rectangle at 320).
  ImageCanvas tall(4, 300);
  tall.canvas.GradientFill(TRect{0, 0, 4, 300}, clWhite, clYellow, gdTopBottom, 50);
  EXPECT_EQ(ColumnColours(tall.Done(), 1, 0, 300).size(), 256u);
}

TEST(Gradient, DirectionsPutTheStartColourWhereExpected) {
  struct Case {
    TGradientDirection dir;
    QPoint start, end;
  } cases[] = {
      {gdTopBottom, {20, 39}, {20, 0}},   {gdBottomTop, {20, 0}, {20, 39}}, {gdLeftRight, {39, 20}, {0, 20}},
      {gdRightLeft, {0, 20}, {39, 20}},   {gdFromCenter, {20, 20}, {0, 0}}, {gdDiagonalUp, {0, 39}, {39, 0}},
      {gdDiagonalDown, {0, 0}, {39, 38}},
  };
  for (const auto& c : cases) {
    ImageCanvas ic(40, 40);
    ic.canvas.GradientFill(TRect{0, 0, 40, 40}, clRed, clBlue, c.dir, 50);
    const QImage& img = ic.Done();
    const QColor s = img.pixelColor(c.start), e = img.pixelColor(c.end);
    EXPECT_GT(s.red(), 200) << int(c.dir);
    EXPECT_LT(s.blue(), 60) << int(c.dir);
    EXPECT_GT(e.blue(), 200) << int(c.dir);
    EXPECT_LT(e.red(), 60) << int(c.dir);
  }
}

// The corner gradients fill their rectangle and nothing outside it, wider than tall or taller
// than wide.
TEST(Gradient, CornerDirectionsStayInsideTheRectangle) {
  for (const TRect r : {TRect{10, 10, 34, 26}, TRect{10, 6, 16, 36}})
  for (TGradientDirection dir : {gdFromTopLeft, gdFromBottomLeft}) {
    SCOPED_TRACE(r.Right - r.Left);
    ImageCanvas ic(40, 40);
    ic.canvas.GradientFill(r, clRed, clBlue, dir, 50);
    const QImage& img = ic.Done();
    int outside = 0, inside = 0;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 40; ++x) {
        const bool in = x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
        const bool white = img.pixelColor(x, y) == QColor(Qt::white);
        if (in && white) ++inside;
        if (!in && !white) ++outside;
      }
    EXPECT_EQ(outside, 0) << int(dir);
    EXPECT_EQ(inside, 0) << int(dir);
  }
}

// The diagonals are one-pixel lines from the first end up to the second, the second left out:
// both fill the whole rectangle (gdDiagonalDown's top row, which its lines never reach, takes
// the colour of the line whose end lies there) and neither paints outside. Each pixel's line c
// follows from where it lies. A rectangle without rows paints nothing.
TEST(Gradient, DiagonalLinesPaintTheirBandsInsideTheRectangle) {
  struct Case {
    TGradientDirection dir;
    TRect r;
    int imageW, imageH;
  } cases[] = {
      {gdDiagonalUp, {3, 2, 13, 9}, 16, 12},       {gdDiagonalDown, {3, 2, 13, 9}, 16, 12},
      {gdDiagonalUp, {2, 1, 302, 41}, 306, 44},    // more than 256 lines: bands shared
      {gdDiagonalDown, {2, 1, 302, 41}, 306, 44},  {gdDiagonalUp, {4, 4, 5, 9}, 9, 12},  // one column
      {gdDiagonalDown, {3, 2, 13, 2}, 16, 12},     {gdDiagonalUp, {3, 2, 13, 2}, 16, 12},  // no rows
      {gdDiagonalDown, {3, 2, 13, 3}, 16, 12},     // one row
  };
  const int r0 = 200, g0 = 10, b0 = 0, dr = -200, dg = 240, db = 90;  // start (200,10,0), end (0,250,90)
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.dir == gdDiagonalUp ? "up " : "down ") + std::to_string(k.r.Right - k.r.Left));
    ImageCanvas ic(k.imageW, k.imageH);
    ic.canvas.GradientFill(k.r, RGBColor(r0, g0, b0), RGBColor(r0 + dr, g0 + dg, b0 + db), k.dir, 50);
    const QImage& img = ic.Done();
    const bool up = k.dir == gdDiagonalUp;
    const int bottom = up ? k.r.Bottom : k.r.Bottom - 1;
    const int w = k.r.Right - k.r.Left, b = w + bottom - k.r.Top;
    const int n = std::max(1, std::min(255, b - 1));
    int wrong = 0;
    for (int y = 0; y < k.imageH; ++y)
      for (int x = 0; x < k.imageW; ++x) {
        QColor want(Qt::white);
        const bool inside = x >= k.r.Left && x < k.r.Right && y >= k.r.Top && y < k.r.Bottom;
        if (inside) {
          const int c = (x - k.r.Left) + (up ? bottom - y : y - k.r.Top);
          const int i = c * n / b;
          want = QColor(r0 + i * dr / n, g0 + i * dg / n, b0 + i * db / n);
        }
        if (img.pixelColor(x, y) != want && wrong++ < 5)
          ADD_FAILURE() << "(" << x << "," << y << ") " << img.pixelColor(x, y).name().toStdString() << " not "
                        << want.name().toStdString();
      }
    EXPECT_EQ(wrong, 0);
  }
}

TEST(Gradient, MiddleColour) {
  ImageCanvas ic(10, 100);
  TKivGradient g;
  g.SetMidColor(clRed);
  g.Draw(&ic.canvas, TRect{0, 0, 10, 100});
  const QImage& img = ic.Done();
  EXPECT_EQ(img.pixelColor(5, 99), QColor(Qt::white));
  EXPECT_EQ(img.pixelColor(5, 0), QColor(Qt::yellow));
  EXPECT_EQ(img.pixelColor(5, 50), QColor(Qt::red));
  EXPECT_EQ(img.pixelColor(5, 49), QColor(Qt::red));
}

TEST(Gradient, RadialFillsRingsInside) {
  TRecordingCanvas c;
  TKivGradient g;
  g.SetDirection(gdRadial);
  g.SetStartColor(clRed);
  g.SetEndColor(clBlue);
  g.Draw(&c, TRect{0, 0, 101, 51});
  EXPECT_EQ(c.Log.join(";"), "GradientFill(0,0,101,51,0000ff,ff0000,dir=7,bal=50)");
  c.Log.clear();
  g.DrawRadial(&c, TRect{0, 0, 101, 51});
  ASSERT_GE(c.Log.size(), 3);
  EXPECT_EQ(c.Log[0], "ClipRectangle(0,0,101,51)");
  EXPECT_EQ(c.Log[1], "FillRect(0,0,101,51)");
  EXPECT_EQ(c.Count("Ellipse"), 101);
  EXPECT_EQ(c.Log.last(), "UnClipRectangle()");
  // Pixels: start colour in the centre, end colour at the rim.
  ImageCanvas ic(101, 51);
  g.Draw(&ic.canvas, TRect{0, 0, 101, 51});
  const QImage& img = ic.Done();
  EXPECT_EQ(img.pixelColor(0, 0), QColor(Qt::blue));
  EXPECT_GT(img.pixelColor(51, 26).red(), 230);
}

TEST(Gradient, RotatedCoversTheRectangle) {
  ImageCanvas ic(60, 60);
  TKivGradient g;
  g.SetAngle(30);
  g.SetStartColor(clRed);
  g.SetEndColor(clBlue);
  ic.canvas.Pen()->SetStyle(psClear);
  g.Draw(&ic.canvas, TRect{10, 10, 50, 50});
  const QImage& img = ic.Done();
  for (QPoint p : {QPoint(11, 11), QPoint(48, 48), QPoint(30, 30), QPoint(11, 48)})
    EXPECT_NE(img.pixelColor(p), QColor(Qt::white)) << p.x() << "," << p.y();
  EXPECT_EQ(img.pixelColor(5, 5), QColor(Qt::white));  // clipped to the rectangle
  EXPECT_EQ(img.pixelColor(55, 30), QColor(Qt::white));
}

// The turned picture is drawn on a canvas of its own: a black-and-white target greys the
// gradient drawn on it straight, not the turned one.
TEST(Gradient, OnlyTheUnturnedGradientIsGreyedOnAMonochromeCanvas) {
  auto* const kept = KivGradientRotate;
  const auto restore = sysutils::ScopeGuard([kept] { KivGradientRotate = kept; });
  for (const bool hook : {false, true}) {
    KivGradientRotate = hook ? &RotateGradientBitmap : nullptr;
    for (const int angle : {0, 30}) {
      SCOPED_TRACE(testing::Message() << "angle " << angle << (hook ? " with" : " without") << " the hook");
      ImageCanvas ic(60, 60);
      ic.canvas.SetMonochrome(true);
      ic.canvas.Pen()->SetStyle(psClear);
      TKivGradient g;
      g.SetAngle(angle);
      g.SetDirection(gdLeftRight);
      g.SetStartColor(clRed);
      g.SetEndColor(clBlue);
      g.Draw(&ic.canvas, TRect{10, 10, 50, 50});
      const QImage& img = ic.Done();
      int reddish = 0, bluish = 0, coloured = 0;
      for (int y = 10; y < 50; ++y)
        for (int x = 10; x < 50; ++x) {
          const QColor p = img.pixelColor(x, y);
          reddish += p.red() > p.blue() + 100;
          bluish += p.blue() > p.red() + 100;
          coloured += p.red() != p.green() || p.green() != p.blue();
        }
      if (angle == 0) {
        EXPECT_EQ(coloured, 0);
      } else {
        EXPECT_GT(reddish, 20);
        EXPECT_GT(bluish, 20);
      }
    }
  }
}

// The turn is left to the bitmap filters' hook: it gets the picture with the gradient's angle
// and what it leaves is drawn; without the hook the picture is drawn as it is, unturned.
TEST(Gradient, TheHookTurnsTheGradientPicture) {
  auto* const kept = KivGradientRotate;
  const auto restore = sysutils::ScopeGuard([kept] { KivGradientRotate = kept; });
  auto draw = [](TKivGradient& g) {
    ImageCanvas ic(60, 60);
    ic.canvas.Pen()->SetStyle(psClear);
    g.Draw(&ic.canvas, TRect{10, 10, 50, 50});
    return ic.Done().copy();
  };
  TKivGradient g;
  g.SetAngle(30);
  g.SetDirection(gdLeftRight);
  g.SetStartColor(clRed);
  g.SetEndColor(clBlue);

  KivGradientRotate = nullptr;
  const QImage unturned = draw(g);
  std::set<QRgb> across;
  for (int x = 10; x < 50; ++x) {
    EXPECT_EQ(ColumnColours(unturned, x, 10, 50).size(), 1u) << "column " << x;
    across.insert(unturned.pixel(x, 30));
  }
  EXPECT_GT(across.size(), 20u);
  EXPECT_EQ(g.Angle(), 30);

  static int calls;
  static int seenAngle;
  static QSize seenSize;
  calls = 0;
  KivGradientRotate = [](TCustomKivGradient* gradient, TBitmap* bitmap) {
    ++calls;
    seenAngle = gradient->Angle();
    seenSize = bitmap->Image().size();
    QImage green(bitmap->Image().size(), QImage::Format_RGB32);
    green.fill(QColor(0, 200, 0));
    bitmap->SetImage(green);
  };
  const QImage turned = draw(g);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(seenAngle, 30);
  // 40 × 40 turned by 30 degrees: |40 cos 330 - 40 sin 330| rounded, and 2 more.
  EXPECT_EQ(seenSize, QSize(57, 57));
  EXPECT_EQ(turned.pixelColor(10, 10), QColor(0, 200, 0));
  EXPECT_EQ(turned.pixelColor(49, 49), QColor(0, 200, 0));
  EXPECT_EQ(turned.pixelColor(5, 30), QColor(Qt::white));  // clipped to the rectangle
}

TEST(Blending, BitmapsMixByPercent) {
  QImage black(1, 1, QImage::Format_RGB888), white(1, 1, QImage::Format_RGB888);
  black.fill(Qt::black);
  white.fill(Qt::white);
  KivBlendBitmaps(50, black, white, TPoint{0, 0});
  EXPECT_EQ(white.pixelColor(0, 0), QColor(127, 128, 128));
}

TEST(Blending, TransparencyExtremes) {
  for (int t : {0, 100, 50}) {
    ImageCanvas ic(20, 20);
    auto& c = ic.canvas;
    c.Pen()->SetStyle(psClear);
    c.Brush()->SetColor(clWhite);
    TKivBlend* b = c.BeginBlending(TRect{0, 0, 20, 20}, t);
    c.Brush()->SetColor(clBlack);
    c.FillRect(TRect{0, 0, 20, 20});
    c.EndBlending(b);
    const QColor p = ic.Done().pixelColor(10, 10);
    const QColor want = t == 0 ? QColor(Qt::black) : t == 100 ? QColor(Qt::white) : QColor(127, 127, 127);
    EXPECT_EQ(p, want) << t;
  }
  ImageCanvas ic(20, 20);
  TKivBlend outside(&ic.canvas, TRect{30, 30, 40, 40});
  EXPECT_FALSE(outside.Valid());
}

TEST(Shadow, PlainShadowOnlyOnTheRight) {
  ImageCanvas ic(40, 40);
  auto& c = ic.canvas;
  TKivShadow s;
  s.SetSmooth(false);
  s.SetHorizSize(3);
  c.FrontPlaneBegin();
  s.Draw(&c, TRect{5, 5, 20, 20});
  c.FrontPlaneEnd();
  EXPECT_EQ(ic.At(21, 10), clSilver);
  EXPECT_EQ(ic.At(10, 21), clWhite);
  EXPECT_EQ(ic.At(10, 10), clWhite);  // not under the shape
  // Colour clNone or no size: nothing.
  TKivShadow none;
  none.SetColor(clNone);
  none.SetSize(4);
  TRecordingCanvas rc;
  none.Draw(&rc, TRect{0, 0, 10, 10});
  EXPECT_TRUE(rc.Log.isEmpty());
}

TEST(Shadow, SmoothShadowFadesOutwards) {
  QImage target(60, 60, QImage::Format_RGB32);
  TCanvas dest(&target);
  TKivCanvas3D c;
  c.InitWindow(&dest, nullptr, clWhite, false, TRect{0, 0, 60, 60});
  c.Pen()->SetStyle(psClear);
  c.Brush()->SetColor(clWhite);
  c.FillRect(TRect{0, 0, 60, 60});
  TKivShadow s;
  s.SetColor(clBlack);
  s.SetSize(6);
  c.FrontPlaneBegin();
  s.Draw(&c, TRect{10, 10, 40, 40});
  c.FrontPlaneEnd();
  const int near = qGray(c.BufferImage()->pixel(41, 25));
  const int far = qGray(c.BufferImage()->pixel(50, 25));
  EXPECT_LT(near, 200);
  EXPECT_GT(far, near);
  EXPECT_EQ(c.GetPixel(5, 5), clWhite);
}

// A smooth shadow of size n falls n pixels away from its shape, whatever the shape and however
// large n: the centre of its darkness lies n pixels right of and below the shape's centre (left
// of and above it for a negative n; a polygon's a little further). A shadow clear of its shape is drawn whole without the
// full-draw flag too. The largest sizes must still draw in a moment.
TEST(Shadow, SmoothShadowsFallAtTheirOffset) {
  enum Shape { polygon, ellipse, rectangle };
  const struct {
    Shape shape;
    int size;
    bool full;
  } cases[] = {{polygon, 10, true},      {ellipse, 10, true},      {rectangle, 10, true},
               {polygon, 100, true},     {ellipse, 100, true},     {rectangle, 100, true},
               {polygon, 200, true},     {ellipse, 200, true},     {rectangle, 200, true},
               {rectangle, 100, false},  {rectangle, 200, false},  {rectangle, 1000, false},
               {ellipse, 1000, true},    {rectangle, -100, true},  {ellipse, -200, true},
               {polygon, -200, true},    {rectangle, 1500, false}};
  for (const auto& k : cases) {
    const Shape shape = k.shape;
    SCOPED_TRACE(testing::Message() << "shape " << int(shape) << " size " << k.size << " full " << k.full);
    // A negative shadow falls up and left: the shape stands further in.
    const int o = std::max(0, -k.size);
    const int side = 100 + std::abs(k.size);
    QImage target(side, side, QImage::Format_RGB32);
    TCanvas dest(&target);
    TKivCanvas3D c;
    c.InitWindow(&dest, nullptr, clWhite, false, TRect{0, 0, side, side});
    c.Pen()->SetStyle(psClear);
    c.Brush()->SetColor(clWhite);
    c.FillRect(TRect{0, 0, side, side});
    TKivShadow s;
    s.SetColor(clBlack);
    s.SetSize(k.size);
    s.FullDraw = k.full;
    c.FrontPlaneBegin();
    const TRect r{20 + o, 20 + o, 41 + o, 41 + o};  // centre 30 + o
    const TPoint square[4] = {{20 + o, 20 + o}, {40 + o, 20 + o}, {40 + o, 40 + o}, {20 + o, 40 + o}};
    switch (shape) {
      case polygon:
        s.Draw(&c, square, 3);
        break;
      case ellipse:
        s.DrawEllipse(&c, r, 0);
        break;
      case rectangle:
        s.Draw(&c, r);
        break;
    }
    c.FrontPlaneEnd();
    c.EndPaint();
    const int centre = 30 + o + k.size;
    const QImage& img = *c.BufferImage();
    double sumX = 0, weightX = 0, sumY = 0, weightY = 0;
    for (int i = 0; i < side; ++i) {
      const double across = 255 - qGray(img.pixel(i, centre)), down = 255 - qGray(img.pixel(centre, i));
      sumX += across * i;
      weightX += across;
      sumY += down * i;
      weightY += down;
    }
    if (weightX == 0 || weightY == 0) {
      ADD_FAILURE() << "no shadow across its centre";
      continue;
    }
    // A polygon's shadow fades only on the side it moved to, which draws the centre of its
    // darkness a little further that way.
    const double sign = k.size < 0 ? -1 : 1, further = shape == polygon ? 5 : 2;
    for (const double at : {sumX / weightX, sumY / weightY}) {
      EXPECT_GE(sign * (at - centre), -2);
      EXPECT_LE(sign * (at - centre), further);
    }
    // Its middle is shaded: the blur spreads a large shadow but does not lose it.
    EXPECT_LT(qGray(img.pixel(centre, centre)), 245);
  }
}

// The blurred shadow darkens the canvas' off-screen image. Drawn straight onto a target, or
// into a metafile, a smooth shadow is graduated: one line per pixel of offset, starting in the
// shadow colour and lighter outwards, ending where the shadow ends.
TEST(Shadow, OnlyAnOffscreenImageGetsTheBlurredShadow) {
  enum Kind { buffered, direct, metafile };
  const struct {
    const char* name;
    Kind kind;
    bool blurred;
  } cases[] = {{"off-screen image", buffered, true}, {"straight onto the target", direct, false},
               {"metafile", metafile, false}};
  const QRgb white = QColor(Qt::white).rgb();
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    QImage shown(80, 80, QImage::Format_RGB32);
    shown.fill(Qt::white);
    TCanvas dest(&shown);
    TKivCanvas3D c;
    c.SetUseBuffer(k.kind != direct);
    c.CanvasMetafiling = k.kind == metafile;
    c.InitWindow(&dest, nullptr, clWhite, false, TRect{0, 0, 80, 80});
    c.ResetState();
    TKivShadow s;
    s.SetColor(clBlack);
    s.SetSize(6);
    c.FrontPlaneBegin();
    s.Draw(&c, TRect{10, 10, 40, 40});
    c.FrontPlaneEnd();
    c.EndPaint();
    const QImage img = k.kind == direct ? shown : c.BufferImage()->convertToFormat(QImage::Format_RGB32);
    // The shadow beside the shape spans columns 40 to 45 (the offset moves it by 6).
    EXPECT_NE(img.pixel(45, 30), white);
    // The blur spreads past the moved shape; graduated lines stop at it.
    EXPECT_EQ(img.pixel(47, 30) != white, k.blurred);
    EXPECT_EQ(img.pixel(30, 47) != white, k.blurred);
    if (!k.blurred) {
      // The first line is the shadow colour, each further one lighter.
      EXPECT_EQ(img.pixel(40, 30), QColor(Qt::black).rgb());
      EXPECT_EQ(img.pixel(30, 40), QColor(Qt::black).rgb());
      for (int x = 41; x <= 45; ++x) EXPECT_GT(qGray(img.pixel(x, 30)), qGray(img.pixel(x - 1, 30))) << x;
    }
  }
}

// A shadow falls at its whole offset, also far beyond a thousand pixels on a large picture.
TEST(Shadow, AFarShadowFallsAtItsWholeOffset) {
  const struct {
    const char* name;
    bool smooth;
  } cases[] = {{"plain", false}, {"graduated", true}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    ImageCanvas ic(1700, 80);
    TKivShadow s;
    s.SetSmooth(k.smooth);
    s.SetHorizSize(1500);
    ic.canvas.FrontPlaneBegin();
    s.Draw(&ic.canvas, TRect{10, 10, 60, 60});
    ic.canvas.FrontPlaneEnd();
    EXPECT_EQ(ic.At(61, 30), clSilver);
    EXPECT_EQ(ic.At(1555, 30), clSilver);
    EXPECT_EQ(ic.At(1565, 30), clWhite);
  }
}

namespace {
// The smooth shadow of r alone (no shape drawn over it) on the white off-screen image of w x h.
QImage SmoothShadowPicture(int w, int h, const TRect& r, int horiz, int vert, int blur, bool full) {
  QImage target(w, h, QImage::Format_RGB32);
  TCanvas dest(&target);
  TKivCanvas3D c;
  c.InitWindow(&dest, nullptr, clWhite, false, TRect{0, 0, w, h});
  c.ResetState();
  TKivShadow s;
  s.SetColor(clBlack);
  s.SetHorizSize(horiz);
  s.SetVertSize(vert);
  s.SetSmoothBlur(blur);
  s.FullDraw = full;
  c.FrontPlaneBegin();
  s.Draw(&c, r);
  c.FrontPlaneEnd();
  c.EndPaint();
  return c.BufferImage()->convertToFormat(QImage::Format_RGB32);
}
}  // namespace

// Blurring only the bands beside and below a rectangle is a shortcut: wherever the shape does not
// cover it, the shadow is the same as when the whole shape is blurred. A shape reaching past the
// picture's edge is shaded there as it would be in a larger picture.
TEST(Shadow, MarginOnlyBlurEqualsTheWholeBlurOutsideTheShape) {
  const struct {
    int horiz, vert, blur;
  } sizes[] = {{8, 8, 0}, {3, 12, 0}, {12, 3, 20}, {0, 6, 0}, {200, 150, 0}};
  for (const auto& k : sizes) {
    SCOPED_TRACE(testing::Message() << "sizes " << k.horiz << "," << k.vert << " blur " << k.blur);
    const int side = 120 + std::max(k.horiz, k.vert);
    const TRect r{20, 20, 70, 70};
    const QImage margin = SmoothShadowPicture(side, side, r, k.horiz, k.vert, k.blur, false);
    const QImage whole = SmoothShadowPicture(side, side, r, k.horiz, k.vert, k.blur, true);
    int differ = 0, shaded = 0;
    QString first;
    for (int y = 0; y < side; ++y)
      for (int x = 0; x < side; ++x) {
        if (x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom) continue;  // under the shape
        shaded += margin.pixel(x, y) != QColor(Qt::white).rgb();
        if (margin.pixel(x, y) != whole.pixel(x, y) && differ++ == 0)
          first = QString("(%1,%2) %3/%4").arg(x).arg(y).arg(qRed(margin.pixel(x, y))).arg(qRed(whole.pixel(x, y)));
      }
    EXPECT_GT(shaded, 0);
    EXPECT_EQ(differ, 0) << "first " << qPrintable(first);
  }
  // The shape crossing the top or the left edge of the picture, against the same shape drawn
  // wholly inside a picture 50 pixels larger.
  const struct {
    int dx, dy;
    bool full;
  } edges[] = {{0, 50, false}, {50, 0, false}, {0, 50, true}, {50, 50, true}};
  for (const auto& e : edges) {
    SCOPED_TRACE(testing::Message() << "moved out by " << e.dx << "," << e.dy << " full " << e.full);
    const QImage cut = SmoothShadowPicture(120, 120, TRect{20 - e.dx, 20 - e.dy, 70 - e.dx, 70 - e.dy}, 8, 8, 0, e.full);
    const QImage inside = SmoothShadowPicture(120 + e.dx, 120 + e.dy, TRect{20, 20, 70, 70}, 8, 8, 0, e.full);
    EXPECT_EQ(ComparePixels(cut, inside.copy(e.dx, e.dy, 120, 120), 120, 120).Count, 0)
        << qPrintable(ComparePixels(cut, inside.copy(e.dx, e.dy, 120, 120), 120, 120).Where);
  }
}

// A polygon's smooth shadow is blurred towards where it falls: on the side it moved to it fades
// out past the moved polygon, on the far side, which the polygon itself covers, it ends at the
// moved polygon's edge and leaves the pixels beyond it alone.
TEST(Shadow, PolygonShadowFadesOnlyTowardsItsOffset) {
  const struct {
    int horiz, vert;
  } cases[] = {{6, 6}, {-6, -6}, {6, -4}, {-5, 7}};
  const QRgb white = QColor(Qt::white).rgb();
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << "sizes " << k.horiz << "," << k.vert);
    QImage shown(120, 120, QImage::Format_RGB32);
    TCanvas dest(&shown);
    TKivCanvas3D c;
    c.InitWindow(&dest, nullptr, clWhite, false, TRect{0, 0, 120, 120});
    c.ResetState();
    TKivShadow s;
    s.SetColor(clBlack);
    s.SetHorizSize(k.horiz);
    s.SetVertSize(k.vert);
    const TPoint square[4] = {{40, 40}, {70, 40}, {70, 70}, {40, 70}};
    s.Draw(&c, square, 3);
    c.EndPaint();
    const QImage target = c.BufferImage()->convertToFormat(QImage::Format_RGB32);
    // The moved square spans 40 + h .. 70 + h across and 40 + v .. 70 + v down.
    const int left = 40 + k.horiz, right = 70 + k.horiz, top = 40 + k.vert, bottom = 70 + k.vert;
    const int midY = (top + bottom) / 2, midX = (left + right) / 2;
    // Towards the offset: shaded a few pixels beyond the moved square.
    const int outX = k.horiz > 0 ? right + 2 : left - 3, outY = k.vert > 0 ? bottom + 2 : top - 3;
    EXPECT_NE(target.pixel(outX, midY), white);
    EXPECT_NE(target.pixel(midX, outY), white);
    // Away from it: nothing beyond the moved square.
    for (int d = 1; d <= 4; ++d) {
      const int farX = k.horiz > 0 ? left - d : right + d, farY = k.vert > 0 ? top - d : bottom + d;
      EXPECT_EQ(target.pixel(farX, midY), white) << "column " << farX;
      EXPECT_EQ(target.pixel(midX, farY), white) << "row " << farY;
    }
    // And the middle of the moved square is dark.
    EXPECT_LT(qGray(target.pixel(midX, midY)), 60);
  }
}

// A blurred text shadow is blurred in the panel's off-screen image only: drawn straight on a
// target, without that image, it stays sharp. While the panel keeps its image and draws on
// another target (an export), the picture being drawn is blurred and the kept image untouched.
TEST(Shadow, TextShadowIsBlurredOnlyWithAnOffscreenImage) {
  enum Target { buffered, direct, keptBuffer };
  struct Drawn {
    QImage Picture;     // what the text was drawn on
    QImage KeptBefore;  // the kept image before and after the text (keptBuffer only)
    QImage KeptAfter;
  };
  const auto draw = [](Target target, int blur) {
    QImage shown(120, 60, QImage::Format_RGB32), other(120, 60, QImage::Format_RGB32);
    shown.fill(Qt::white);
    other.fill(Qt::white);
    TCanvas showDevice(&shown), otherDevice(&other);
    TKivCanvas3D c;
    c.SetUseBuffer(target != direct);
    const TRect bounds{0, 0, 120, 60};
    c.InitWindow(&showDevice, nullptr, clWhite, false, bounds);
    Drawn d;
    if (target == keptBuffer) {
      // A painted picture stays in the image while the panel draws elsewhere.
      c.ResetState();
      c.Brush()->SetColor(clYellow);
      c.FillRect(bounds);
      c.EndPaint();
      c.SetBufferKept(true);
      c.SetUseBuffer(false);
      d.KeptBefore = c.BufferImage()->copy();
      c.InitWindow(&otherDevice, nullptr, clWhite, false, bounds);
    }
    c.ResetState();
    TKivFont f;
    f.SetName(kTestFont);
    f.SetHeight(-30);
    f.SetColor(clBlack);
    TKivShadow* s = f.GetShadow();
    s->SetColor(clRed);
    s->SetHorizSize(4);
    s->SetVertSize(4);
    s->SetSmooth(true);
    s->SetSmoothBlur(blur);
    c.AssignFont(&f);
    c.TextOut(10, 5, "IH");
    c.EndPaint();
    if (target == buffered) d.Picture = c.BufferImage()->copy();
    if (target == direct) d.Picture = shown;
    if (target == keptBuffer) {
      d.Picture = other;
      d.KeptAfter = c.BufferImage()->copy();
    }
    return d;
  };
  const struct {
    const char* name;
    Target target;
    bool blurred;
  } cases[] = {{"off-screen image", buffered, true},
               {"no off-screen image", direct, false},
               {"kept image, other target", keptBuffer, true}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    const Drawn sharp = draw(k.target, 0), soft = draw(k.target, 6);
    // Something was drawn at all: the shadow's red is there.
    bool red = false;
    for (int y = 0; y < 60; ++y)
      for (int x = 0; x < 120; ++x) {
        const QRgb p = sharp.Picture.pixel(x, y);
        red = red || (qRed(p) > 200 && qGreen(p) < 60);
      }
    EXPECT_TRUE(red);
    EXPECT_EQ(ComparePixels(sharp.Picture, soft.Picture, 120, 60).Count > 0, k.blurred);
    if (k.target == keptBuffer) {
      EXPECT_EQ(soft.KeptAfter, soft.KeptBefore);
      EXPECT_EQ(soft.KeptAfter.pixel(5, 5), QColor(Qt::yellow).rgb());
    }
  }
}
