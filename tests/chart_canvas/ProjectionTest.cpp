#include <gtest/gtest.h>

#include "CanvasTestUtil.h"

namespace {
// A 3D canvas prepared as a panel would: InitWindow then Projection.
struct Projected {
  explicit Projected(bool is3D = true) : image(200, 200, QImage::Format_RGB32), device(&image) {
    canvas.SetUseBuffer(false);
    setup = [this, is3D] {
      canvas.InitWindow(&device, &options, clWhite, is3D, TRect{0, 0, 200, 200});
      canvas.Projection(depth, TRect{0, 0, 200, 200}, chart);
    };
  }
  void Init() { setup(); }
  QImage image;
  TCanvas device;
  TView3DOptions options;
  TKivCanvas3D canvas;
  int depth = 40;
  TRect chart{20, 30, 180, 170};  // centre (100, 100)
  std::function<void()> setup;
};
}  // namespace

TEST(Projection, ObliqueAngles) {
  struct Case {
    int angle;
    TPoint want;  // relative to the screen centre, for (cx + 10, cy, 20)
  } cases[] = {{45, {30, -20}}, {135, {-10, -20}}, {90, {30, -20}}};
  for (const auto& c : cases) {
    Projected p;
    p.options.SetOrthoAngle(c.angle);
    p.Init();
    const TPoint s = p.canvas.Calculate3DPosition(p.canvas.CenterX + 10, p.canvas.CenterY, 20);
    EXPECT_EQ(s.x - p.canvas.ScreenCenterX, c.want.x) << c.angle;
    EXPECT_EQ(s.y - p.canvas.ScreenCenterY, c.want.y) << c.angle;
  }
  // At 90 degrees the depth shifts by one pixel up per unit.
  Projected p;
  p.options.SetOrthoAngle(90);
  p.Init();
  EXPECT_EQ(p.canvas.ObliqueDY, 1.0);
}

TEST(Projection, RotatedWithoutAnglesIgnoresDepth) {
  Projected p;
  p.options.SetOrthogonal(false);
  p.options.SetElevation(0);
  p.options.SetRotation(0);
  p.options.SetPerspective(0);
  p.options.SetZoom(200);
  p.Init();
  for (int z : {0, 20, 37}) {
    const TPoint s = p.canvas.Calculate3DPosition(110, 95, z);
    EXPECT_EQ(s, (TPoint{p.canvas.ScreenCenterX + 20, p.canvas.ScreenCenterY - 10})) << z;
  }
}

TEST(Projection, PerspectivePullsDeepPointsToTheCentre) {
  Projected p;
  p.options.SetOrthogonal(false);
  p.options.SetElevation(0);
  p.options.SetRotation(0);
  p.options.SetPerspective(100);
  p.Init();
  const TPoint near = p.canvas.Calculate3DPosition(160, 150, p.canvas.CenterZ);
  const TPoint deep = p.canvas.Calculate3DPosition(160, 150, p.canvas.CenterZ + 100);
  EXPECT_LT(std::abs(deep.x - p.canvas.ScreenCenterX), std::abs(near.x - p.canvas.ScreenCenterX));
  EXPECT_LT(std::abs(deep.y - p.canvas.ScreenCenterY), std::abs(near.y - p.canvas.ScreenCenterY));
}

TEST(Projection, OffMapsEveryPointToItself) {
  Projected p(false);
  p.Init();
  EXPECT_EQ(p.canvas.Calculate3DPosition(17, -3, 99), (TPoint{17, -3}));
  int x = 50, y = 60;
  p.canvas.Calculate2DPosition(x, y, 30);
  EXPECT_EQ(x, 50);
  EXPECT_EQ(y, 60);
}

TEST(Projection, ZoomIsRoundedAndCentreDepthHalvesToEven) {
  Projected p;
  p.options.SetZoom(150.4);
  p.depth = 5;
  p.Init();
  EXPECT_DOUBLE_EQ(p.canvas.ScaleFactor, 1.50);
  EXPECT_EQ(p.canvas.CenterZ, 2);
  p.depth = 7;
  p.Init();
  EXPECT_EQ(p.canvas.CenterZ, 4);
}

// A turned view keeps the zoom's scale whatever the turn; nothing shrinks it to fit.
TEST(Projection, TurnedViewsScaleByTheZoomAlone) {
  const struct {
    double rotation, elevation, zoom, scale;
  } cases[] = {{345, 345, 100, 1.0}, {320, 340, 100, 1.0}, {20, 350, 100, 1.0}, {345, 345, 150.4, 1.5}};
  for (const auto& k : cases) {
    Projected p;
    p.options.SetOrthogonal(false);
    p.options.SetRotation(k.rotation);
    p.options.SetElevation(k.elevation);
    p.options.SetZoom(k.zoom);
    p.Init();
    EXPECT_DOUBLE_EQ(p.canvas.ScaleFactor, k.scale) << k.rotation << "/" << k.elevation;
  }
}

TEST(Projection, OffsetsMoveTheScreenCentre) {
  Projected p;
  p.options.SetHorizOffset(7);
  p.options.SetVertOffset(-4);
  p.Init();
  EXPECT_EQ(p.canvas.ScreenCenterX, 107);
  EXPECT_EQ(p.canvas.ScreenCenterY, 96);
}

TEST(Projection, InverseUndoesTheRotatedView) {
  Projected p;
  p.options.SetOrthogonal(false);
  p.options.SetElevation(340);
  p.options.SetRotation(330);
  p.options.SetTilt(10);
  p.options.SetPerspective(0);
  p.Init();
  for (TPoint3D pt : {TPoint3D{60, 70, 10}, TPoint3D{150, 40, 30}, TPoint3D{100, 100, 20}}) {
    TPoint s = p.canvas.Calculate3DPosition(pt);
    int x = s.x, y = s.y;
    p.canvas.Calculate2DPosition(x, y, pt.z);
    EXPECT_NEAR(x, pt.x, 2);
    EXPECT_NEAR(y, pt.y, 2);
  }
  // Turned about the vertical axis only, depth moves points sideways and never up or down: the
  // screen centre seen at depth CenterZ + 40 lies 23 pixels to the left of the centre, level
  // with it, and that point projects back onto the screen centre.
  Projected r;
  r.options.SetOrthogonal(false);
  r.options.SetElevation(0);
  r.options.SetRotation(330);
  r.options.SetPerspective(0);
  r.Init();
  const int deep = r.canvas.CenterZ + 40;
  int sx = r.canvas.ScreenCenterX, sy = r.canvas.ScreenCenterY;
  r.canvas.Calculate2DPosition(sx, sy, deep);
  EXPECT_EQ(sx, r.canvas.CenterX - 23);
  EXPECT_EQ(sy, r.canvas.CenterY);
  EXPECT_EQ(r.canvas.Calculate3DPosition(sx, sy, deep), (TPoint{r.canvas.ScreenCenterX, r.canvas.ScreenCenterY}));
  // Round trips over elevations, rotations and tilts.
  for (int elevation : {0, 15, 345})
    for (int rotation : {0, 20, 200, 330})
      for (int tilt : {0, 25}) {
        SCOPED_TRACE(testing::Message() << elevation << " " << rotation << " " << tilt);
        Projected q;
        q.options.SetOrthogonal(false);
        q.options.SetElevation(elevation);
        q.options.SetRotation(rotation);
        q.options.SetTilt(tilt);
        q.options.SetPerspective(0);
        q.Init();
        for (TPoint3D pt : {TPoint3D{60, 70, 10}, TPoint3D{150, 40, 35}}) {
          const TPoint s = q.canvas.Calculate3DPosition(pt);
          int x = s.x, y = s.y;
          q.canvas.Calculate2DPosition(x, y, pt.z);
          EXPECT_NEAR(x, pt.x, 2);
          EXPECT_NEAR(y, pt.y, 2);
        }
      }

  // Turned views where an inverse built from fixed coefficients lands 10 to 25 pixels off: the
  // point comes back where it was.
  const struct {
    int elevation, rotation, tilt;
  } turned[] = {{0, 330, 0}, {345, 345, 0}, {15, 20, 25}};
  for (const auto& k : turned) {
    SCOPED_TRACE(testing::Message() << k.elevation << "/" << k.rotation << "/" << k.tilt);
    Projected q;
    q.options.SetOrthogonal(false);
    q.options.SetElevation(k.elevation);
    q.options.SetRotation(k.rotation);
    q.options.SetTilt(k.tilt);
    q.options.SetPerspective(0);
    q.Init();
    const TPoint s = q.canvas.Calculate3DPosition(TPoint3D{150, 40, 35});
    int x = s.x, y = s.y;
    q.canvas.Calculate2DPosition(x, y, 35);
    EXPECT_EQ(x, 150);
    EXPECT_EQ(y, 40);
  }

  // The oblique view is undone exactly.
  Projected o;
  o.Init();
  TPoint s = o.canvas.Calculate3DPosition(70, 80, 12);
  int x = s.x, y = s.y;
  o.canvas.Calculate2DPosition(x, y, 12);
  EXPECT_EQ(x, 70);
  EXPECT_EQ(y, 80);
}

TEST(Projection, DisableRotationDrawsFlat) {
  Projected p;
  p.Init();
  p.canvas.DisableRotation();
  EXPECT_EQ(p.canvas.Calculate3DPosition(33, 44, 20), (TPoint{33, 44}));
  // The oblique view is still undone while drawing flat: a point at depth 20 moves back by
  // 20 pixels each way (angle 45).
  int x = 50, y = 60;
  p.canvas.Calculate2DPosition(x, y, 20);
  EXPECT_EQ(x, 30);
  EXPECT_EQ(y, 80);
  p.canvas.EnableRotation();
  EXPECT_NE(p.canvas.Calculate3DPosition(33, 44, 20), (TPoint{33, 44}));
}

TEST(Projection, BufferProtocol) {
  QImage target(50, 40, QImage::Format_RGB32);
  target.fill(Qt::black);
  TCanvas dest(&target);
  TKivCanvas3D c;
  const TRect r = c.InitWindow(&dest, nullptr, clWhite, false, TRect{10, 10, 60, 50});
  EXPECT_EQ(r, (TRect{0, 0, 50, 40}));
  ASSERT_NE(c.BufferImage(), nullptr);
  EXPECT_EQ(c.ReferenceCanvas(), c.BufferCanvas());
  c.Brush()->SetColor(clRed);
  c.Pen()->SetStyle(psClear);
  c.FillRect(TRect{0, 0, 50, 40});
  c.Invalidate();
  EXPECT_FALSE(c.ReDrawBitmap());  // stale: nothing copied
  dest.EndPaint();
  EXPECT_EQ(target.pixelColor(5, 5), QColor(Qt::black));
  c.ShowImage(&dest, &dest, TRect{0, 0, 50, 40});
  EXPECT_EQ(c.ReferenceCanvas(), &dest);
  EXPECT_TRUE(c.ReDrawBitmap());
  dest.EndPaint();
  EXPECT_EQ(target.pixelColor(5, 5), QColor(Qt::red));
}

// Points far outside the device keep their order and stay in the int range
// at any zoom, in both projections.
TEST(Projection, FarPointsDoNotWrap) {
  for (bool orthogonal : {true, false}) {
    Projected p;
    p.options.SetOrthogonal(orthogonal);
    p.options.SetZoom(300);
    p.options.SetPerspective(0);  // no vanishing point for the far points to pass
    p.Init();
    const int far = 1000000000;
    const TPoint lo = p.canvas.Calculate3DPosition(-far, -far, 0);
    const TPoint hi = p.canvas.Calculate3DPosition(far, far, 0);
    EXPECT_LT(lo.x, p.canvas.ScreenCenterX) << orthogonal;
    EXPECT_GT(hi.x, p.canvas.ScreenCenterX) << orthogonal;
    EXPECT_LT(lo.y, p.canvas.ScreenCenterY) << orthogonal;
    EXPECT_GT(hi.y, p.canvas.ScreenCenterY) << orthogonal;
    // Far enough from the limits that a width or a sum does not overflow.
    EXPECT_LE(hi.x, 1 << 30);
    EXPECT_GE(lo.x, -(1 << 30));
    const TPoint d = p.canvas.Calculate3DPosition(double(far) * 10, double(-far) * 10, 0);
    EXPECT_GT(d.x, hi.x - 1) << orthogonal;
    EXPECT_LT(d.y, lo.y + 1) << orthogonal;
  }
}
