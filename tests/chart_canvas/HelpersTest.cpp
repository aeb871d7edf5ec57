#include <gtest/gtest.h>

#include "CanvasTestUtil.h"
#include "KivHTML.h"
#include "QtTestEnv.h"

#include <QGuiApplication>
#include <cmath>
#include <cstdlib>

TEST(CanvasHelpers, BoundsOfPolygons) {
  EXPECT_EQ(PolygonBounds(nullptr, -1), (TRect{0, 0, 0, 0}));
  const TPoint one[] = {{5, 7}};
  EXPECT_EQ(RectFromPolygon(one, 0, 1), (TRect{5, 7, 6, 8}));
  const TPoint tri[] = {{3, 9}, {-2, 4}, {7, 1}};
  EXPECT_EQ(PolygonBounds(tri, 2), (TRect{-2, 1, 7, 9}));
  EXPECT_EQ(RectFromTriangle(tri[0], tri[1], tri[2]), (TRect{-2, 1, 8, 10}));
}

TEST(CanvasHelpers, PointAtDistance) {
  struct Case {
    TPoint from, to;
    int d;
    TPoint want;
  } cases[] = {
      {{0, 0}, {0, 10}, 3, {0, 7}},
      {{0, 10}, {0, 0}, 3, {0, 3}},
      {{0, 0}, {10, 0}, 3, {7, 0}},
      {{0, 0}, {10, 10}, 2, {9, 9}},  // 10 - round(1.414)
  };
  for (const auto& c : cases) EXPECT_EQ(PointAtDistance(c.from, c.to, c.d), c.want);
}

TEST(CanvasHelpers, DarkAndBright) {
  EXPECT_EQ(ApplyDark(RGBColor(100, 30, 200), 64), RGBColor(36, 0, 136));
  EXPECT_EQ(ApplyBright(RGBColor(250, 0, 10), 10), RGBColor(255, 10, 20));
  // System colours are resolved first.
  EXPECT_EQ(ApplyDark(clWindow, 0), ColorToRGB(clWindow));
  EXPECT_NE(ColorToRGB(clBtnFace), clBtnFace);
}

TEST(CanvasHelpers, CullAndPolygonInPolygon) {
  EXPECT_TRUE(KivCull(TPoint{0, 0}, TPoint{10, 0}, TPoint{0, 10}));
  EXPECT_FALSE(KivCull(TPoint{0, 10}, TPoint{10, 0}, TPoint{0, 0}));
  const TPoint square[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  const TPoint inside[] = {{1, 1}, {5, 5}};
  const TPoint partly[] = {{1, 1}, {15, 5}};
  EXPECT_TRUE(PolygonInPolygon(inside, 1, square, 3));
  EXPECT_FALSE(PolygonInPolygon(partly, 1, square, 3));
  EXPECT_FALSE(PolygonInPolygon(inside, 1, square, -1));
}

TEST(CanvasHelpers, ConvexHull) {
  TPointArray two = {{0, 0}, {5, 5}};
  EXPECT_FALSE(TKivCanvas::ConvexHull(two));
  EXPECT_EQ(two.size(), 2u);
  TPointArray three = {{0, 0}, {5, 5}, {9, 1}};
  const TPointArray keep = three;
  EXPECT_TRUE(TKivCanvas::ConvexHull(three));
  EXPECT_EQ(three, keep);
  // A square with an inner point: the inner point goes, the pivot (lowest y,
  // rightmost) ends the list.
  TPointArray pts = {{0, 10}, {10, 10}, {5, 5}, {10, 0}, {0, 0}};
  EXPECT_TRUE(TKivCanvas::ConvexHull(pts));
  EXPECT_EQ(pts.back(), (TPoint{10, 0}));
  EXPECT_EQ(std::count(pts.begin(), pts.end(), TPoint{5, 5}), 0);
  EXPECT_EQ(pts.size(), 4u);
}

TEST(CanvasHelpers, Frame3DReturnsTheInnerRectangle) {
  TRecordingCanvas c;
  TRect r{0, 0, 10, 10};
  c.Frame3D(r, clWhite, clGray, 2);
  EXPECT_EQ(r, (TRect{2, 2, 8, 8}));
  ASSERT_EQ(c.Count("Polyline"), 4);
  EXPECT_EQ(c.Log[0], "Polyline(0,9 0,0 9,0)");
  EXPECT_EQ(c.Log[1], "Polyline(9,0 9,9 -1,9)");
}

TEST(CanvasHelpers, RectangleHelpers) {
  EXPECT_EQ(OrientRectangle(TRect{10, 8, 2, 1}), (TRect{2, 1, 10, 8}));
  int x, y;
  RectCenter(TRect{-5, 0, 0, 5}, x, y);
  EXPECT_EQ(x, -2);  // truncates toward zero
  EXPECT_EQ(y, 2);
  EXPECT_TRUE(PointInRect(TRect{0, 0, 10, 10}, 10, 10));
  EXPECT_FALSE(PointInRect(TRect{0, 0, 10, 10}, 11, 10));
}

TEST(CanvasHelpers, ColoursAndIdents) {
  int64_t c;
  ASSERT_TRUE(IdentToColor("clred", c));
  EXPECT_EQ(c, clRed);
  std::string s;
  ASSERT_TRUE(ColorToIdent(clBtnFace, s));
  EXPECT_EQ(s, "clBtnFace");
  EXPECT_EQ(KivStringToColor("$00FF00"), clLime);
  EXPECT_THROW(KivStringToColor("nonsense"), std::invalid_argument);
  // Every spelling a FONT tag's COLOR may fall back to; numbers keep all 32 bits.
  const struct {
    const char* text;
    TColor color;
  } spellings[] = {
      {" clBtnFace ", clBtnFace}, {"0x0000FF", clRed}, {"65280", clLime},
      {"$FFFFFFFF", TColor(-1)},  {"-1", TColor(-1)},
  };
  for (const auto& sp : spellings) EXPECT_EQ(KivStringToColor(sp.text), sp.color) << sp.text;
  for (const char* bad : {"", "$", "12ab", "clPink"})
    EXPECT_THROW(KivStringToColor(bad), std::invalid_argument) << bad;
  EXPECT_EQ(ColorToQColor(RGBColor(1, 2, 3)), QColor(1, 2, 3));
}

TEST(CanvasHelpers, AbstractSlotsRaise) {
  struct Bare : TCanvas3D {};
  Bare b;
  EXPECT_THROW(b.LineTo(1, 1), EAbstractError);
  EXPECT_THROW(b.Cube(0, 1, 0, 1, 0, 1), EAbstractError);
  EXPECT_NO_THROW(b.BeginEntity("x"));
  // FrontPlane nesting only switches rotation at the outermost pair.
  TKivCanvas3D k;
  k.ProjectionOn = true;
  k.FrontPlaneBegin();
  k.FrontPlaneBegin();
  k.FrontPlaneEnd();
  EXPECT_FALSE(k.ProjectionOn);
  k.FrontPlaneEnd();
  EXPECT_TRUE(k.ProjectionOn);
}

// The settings start at their values and a program may change them.
TEST(CanvasHelpers, SettingsStartAtTheirValuesAndChange) {
  EXPECT_DOUBLE_EQ(KivPiStep, M_PI / 180);
  EXPECT_EQ(DarkerColorQuantity, 128);
  EXPECT_EQ(DarkColorQuantity, 64);
  EXPECT_EQ(KivFontAntiAlias, 4);
  EXPECT_EQ(PolygonBounds(nullptr, -1), (TRect{0, 0, 0, 0}));
  const TRect saved = KivZeroRect;
  KivZeroRect = TRect{1, 2, 3, 4};
  EXPECT_EQ(PolygonBounds(nullptr, -1), (TRect{1, 2, 3, 4}));
  KivZeroRect = saved;
}

// The default chart font is fixed the first time it is asked: on a Japanese system the
// application's font, not Arial at 8 points; a locale changed later leaves it. Each case
// runs in a process of its own, where nothing has asked yet.
TEST(CanvasHelpers, DefaultFontIsFixedWhenFirstAskedAndFollowsAJapaneseLocale) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        bool ok = true;
        {
          ScopedDefaultLocale japanese(QLocale(QLocale::Japanese, QLocale::Japan));
          const QFont app = QGuiApplication::font();
          const double points = app.pixelSize() > 0 ? app.pixelSize() * 72.0 / 96 : app.pointSizeF();
          ok = app.family() != "Arial" && GetDefaultFontName() == app.family() &&
               std::abs(GetDefaultFontSize() - points) <= 1;
        }
        ok = ok && GetDefaultFontName() != "Arial";
        std::exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EXIT(
      {
        bool ok = true;
        {
          ScopedDefaultLocale english(QLocale(QLocale::English, QLocale::UnitedStates));
          ok = GetDefaultFontName() == "Arial" && GetDefaultFontSize() == 8;
        }
        ScopedDefaultLocale japanese(QLocale(QLocale::Japanese, QLocale::Japan));
        ok = ok && GetDefaultFontName() == "Arial" && GetDefaultFontSize() == 8;
        std::exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

// A system library loads by file name and frees again; one that is not there gives null
// quietly, and freeing null does nothing.
TEST(CanvasHelpers, SystemLibraries) {
  void* math = KivLoadLibrary("libm.so.6");
  ASSERT_NE(math, nullptr);
  KivFreeLibrary(math);
  EXPECT_EQ(KivLoadLibrary("libno-such-library-here.so"), nullptr);
  KivFreeLibrary(nullptr);
  // No canvas colour call on this platform: fast brushes stay off (see the surface tests).
  EXPECT_EQ(KivSetDCBrushColor, nullptr);
  EXPECT_EQ(KivSetDCPenColor, nullptr);
}
