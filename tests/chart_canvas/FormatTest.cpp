// Formatting objects: defaults, stored tests, assignment, view options.
#include <gtest/gtest.h>
#include <climits>

#include "CanvasTestUtil.h"

TEST(Format, PenDefaultsAndStored) {
  TChartPen p;
  EXPECT_TRUE(p.Visible());
  EXPECT_FALSE(p.IsVisibleStored());
  EXPECT_FALSE(p.IsEndStored());
  p.Hide();
  EXPECT_TRUE(p.IsVisibleStored());
  TChartHiddenPen h;
  EXPECT_FALSE(h.Visible());
  EXPECT_FALSE(h.IsVisibleStored());
  h.Show();
  EXPECT_TRUE(h.IsVisibleStored());
  TDottedGrayPen d;
  EXPECT_EQ(d.Color(), d.ColorDefault());
  EXPECT_EQ(d.Style(), d.StyleDefault());
  EXPECT_EQ(d.Color(), clGray);
}

TEST(Format, PenAssignAndNotify) {
  int calls = 0;
  TChartPen a([&] { ++calls; });
  a.SetColor(clRed);
  a.SetColor(clRed);  // same value: nothing
  EXPECT_EQ(calls, 1);
  TChartPen b;
  b.SetWidth(4);
  b.SetEndStyle(esFlat);
  b.SetSmallDots(true);
  b.Hide();
  a.Assign(&b);
  EXPECT_EQ(a.Width(), 4);
  EXPECT_EQ(a.EndStyle(), esFlat);
  EXPECT_TRUE(a.SmallDots());
  EXPECT_FALSE(a.Visible());
  EXPECT_EQ(a.Color(), clBlack);
}

TEST(Format, BrushAssignRemovesThePicture) {
  TChartBrush a, b;
  QImage img(4, 4, QImage::Format_RGB32);
  img.fill(Qt::red);
  a.GetImage()->SetGraphic(std::make_unique<TGraphic>(img).get());
  ASSERT_TRUE(a.ImageIfAny());
  b.SetBackColor(clBlue);
  a.Assign(&b);
  EXPECT_EQ(a.ImageIfAny(), nullptr);
  EXPECT_EQ(a.BackColor(), clBlue);
  EXPECT_EQ(TChartBrush().Color(), clDefault);
  EXPECT_EQ(TChartBrush().BackColor(), clNone);
}

TEST(Format, FontDefaults) {
  KivSetConstants();
  TKivFont f;
  EXPECT_EQ(f.Size(), 8);
  EXPECT_EQ(f.Name(), "Arial");
  EXPECT_EQ(f.Height(), -11);  // pixels at 96 dpi
  EXPECT_FALSE(f.IsHeightStored());
  EXPECT_FALSE(f.IsNameStored());
  EXPECT_FALSE(f.IsColorStored());
  f.SetSize(12);
  EXPECT_TRUE(f.IsHeightStored());
  f.StyleDefault = FontStyleBit(fsBold);
  EXPECT_TRUE(f.IsStyleStored());
  // Sub-objects are made on first use and copied by Assign.
  EXPECT_EQ(f.ShadowIfAny(), nullptr);
  f.GetShadow()->SetHorizSize(2);
  TKivFont g;
  g.Assign(&f);
  ASSERT_NE(g.ShadowIfAny(), nullptr);
  EXPECT_EQ(g.ShadowIfAny()->HorizSize(), 2);
  EXPECT_EQ(g.Size(), 12);
}

TEST(Format, ViewOptions) {
  int repaints = 0;
  TView3DOptions o([&] { ++repaints; });
  EXPECT_EQ(o.Elevation(), 345);
  EXPECT_EQ(o.Rotation(), 345);
  EXPECT_EQ(o.Zoom(), 100);
  EXPECT_TRUE(o.Orthogonal());
  o.SetElevation(344.6);
  EXPECT_EQ(o.Elevation(), 345);
  EXPECT_EQ(repaints, 1);
  std::vector<int> zooms;
  int repaintsAtEvent = -1;
  o.OnViewZoomChanged = [&](int z) {
    zooms.push_back(z);
    repaintsAtEvent = repaints;
  };
  const int beforeZoom = repaints;
  o.SetZoom(150);
  o.SetZoom(150);
  o.SetZoom(80.6);
  EXPECT_EQ(zooms, (std::vector<int>{100, 150}));  // the zoom in force before each change
  EXPECT_EQ(repaintsAtEvent, beforeZoom + 1);       // told before the owner repaints
  EXPECT_EQ(o.Zoom(), 81);
  std::vector<bool> scrolled;
  o.OnViewScrolled = [&](bool h) { scrolled.push_back(h); };
  o.SetHorizOffset(3);
  o.SetVertOffset(4);
  EXPECT_EQ(scrolled, (std::vector<bool>{true, false}));
  o.SetOrthoAngle(45);
  const double r45 = o.CalcOrthoRatio();
  o.SetOrthoAngle(135);
  EXPECT_NEAR(o.CalcOrthoRatio(), r45, 1e-9);
  EXPECT_NEAR(r45, 1.0, 1e-9);
  o.SetOrthoAngle(90);
  EXPECT_GT(o.CalcOrthoRatio(), 1e10);
  TView3DOptions copy;
  const int before = repaints;
  copy.Assign(&o);
  EXPECT_EQ(copy.Zoom(), 81);
  EXPECT_EQ(copy.HorizOffset(), 3);
  EXPECT_EQ(repaints, before);
}

TEST(Format, ShadowBasics) {
  TKivShadow s;
  s.SetHorizSize(-5);
  s.SetVertSize(3);
  EXPECT_EQ(s.GetSize(), 5);
  // The larger offset as set, however large; only drawing bounds it.
  const struct {
    int horiz, vert, size;
  } sizes[] = {{5000, 3, 5000}, {3, -7000, 7000}, {0, 0, 0}, {INT_MIN, 2, INT_MAX}};
  for (const auto& k : sizes) {
    TKivShadow t;
    t.SetHorizSize(k.horiz);
    t.SetVertSize(k.vert);
    EXPECT_EQ(t.GetSize(), k.size) << k.horiz << "," << k.vert;
  }
  s.SetClip(true);
  TKivShadow t;
  t.Assign(&s);
  EXPECT_FALSE(t.Clip());
  EXPECT_EQ(t.HorizSize(), -5);
  EXPECT_FALSE(TKivShadow().IsColorStored());
  s.InitValues(clBlack, 4);
  EXPECT_FALSE(s.IsColorStored());
  EXPECT_FALSE(s.IsHorizStored());
}

TEST(Format, GradientMiddleColourAndAssign) {
  int calls = 0;
  TKivGradient g([&] { ++calls; });
  g.SetMidColor(clNone);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(g.GetMidColor(), clNone);
  g.SetMidColor(clRed);
  EXPECT_TRUE(g.MiddleColorOn());
  EXPECT_EQ(calls, 1);
  g.SetMidColor(clNone);
  EXPECT_FALSE(g.MiddleColorOn());
  EXPECT_EQ(g.GetMidColor(), clNone);
  TKivGradient a, b;
  a.GetSub()->SetTransparency(30);
  a.Assign(&b);
  EXPECT_EQ(a.SubIfAny(), nullptr);
  b.GetSub()->SetTransparency(20);
  a.Assign(&b);
  ASSERT_NE(a.SubIfAny(), nullptr);
  EXPECT_EQ(a.SubIfAny()->Transparency(), 20);
}
