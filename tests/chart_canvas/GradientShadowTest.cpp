// Gradient bands, blending and shadows.
#include <gtest/gtest.h>

#include <set>

#include "CanvasTestUtil.h"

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

// The corner gradients fill their rectangle and nothing outside it.
TEST(Gradient, CornerDirectionsStayInsideTheRectangle) {
  for (TGradientDirection dir : {gdFromTopLeft, gdFromBottomLeft}) {
    ImageCanvas ic(40, 40);
    ic.canvas.GradientFill(TRect{10, 10, 34, 26}, clRed, clBlue, dir, 50);  // wider than tall
    const QImage& img = ic.Done();
    int outside = 0, inside = 0;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 40; ++x) {
        const bool in = x >= 10 && x < 34 && y >= 10 && y < 26;
        const bool white = img.pixelColor(x, y) == QColor(Qt::white);
        if (in && white) ++inside;
        if (!in && !white) ++outside;
      }
    EXPECT_EQ(outside, 0) << int(dir);
    EXPECT_EQ(inside, 0) << int(dir);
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
// of and above it for a negative n). A shadow clear of its shape is drawn whole without the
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
               {polygon, -200, true}};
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
    EXPECT_NEAR(sumX / weightX, centre, 2);
    EXPECT_NEAR(sumY / weightY, centre, 2);
    // Its middle is shaded: the blur spreads a large shadow but does not lose it.
    EXPECT_LT(qGray(img.pixel(centre, centre)), 245);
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
