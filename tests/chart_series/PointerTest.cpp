// Point symbols and callouts through the recording canvas.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <algorithm>
#include <map>

#include "ScopeGuard.h"
#include "SeriesTestUtil.h"

namespace {

struct PointerFixture : ::testing::Test {
  TTestChart chart;
  TTestSeries* series = new TTestSeries(&chart);
  TSeriesPointer pointer{series};
  TKivRecordingCanvas* canvas;
  PointerFixture() {
    chart.SetView3D(false);
    series->SetParentChart(&chart);
    canvas = chart.Record();
    pointer.SetParent(&chart);
    canvas->Log.clear();
  }
};

struct StyleCase {
  TSeriesPointerStyle style;
  const char* drawn;
};

class PointerStyles : public PointerFixture, public ::testing::WithParamInterface<StyleCase> {};

// At (50, 60) with half sizes 4 and 3: l 46, r 54, t 57, b 63.
TEST_P(PointerStyles, Shape) {
  pointer.SetHorizSize(4);
  pointer.SetVertSize(3);
  pointer.Draw(50, 60, clRed, GetParam().style);
  EXPECT_EQ(canvas->Log.join(' '), GetParam().drawn);
}

INSTANTIATE_TEST_SUITE_P(
    All, PointerStyles,
    ::testing::Values(StyleCase{psRectangle, "Rectangle(46,57,55,64)"}, StyleCase{psCircle, "Ellipse(46,57,54,63)"},
                      StyleCase{psTriangle, "Polygon(46,63 54,63 50,57)"},
                      StyleCase{psDownTriangle, "Polygon(46,57 54,57 50,63)"},
                      StyleCase{psCross, "MoveTo(50,57) LineTo(50,64) MoveTo(46,60) LineTo(55,60)"},
                      StyleCase{psDiagCross, "MoveTo(46,57) LineTo(55,64) MoveTo(54,57) LineTo(45,64)"},
                      StyleCase{psDiamond, "Polygon(46,60 50,57 54,60 50,63)"},
                      StyleCase{psSmallDot, "SetPixel(50,60,ffffff)"}, StyleCase{psNothing, ""},
                      StyleCase{psLeftTriangle, "Polygon(46,60 54,63 54,57)"},
                      StyleCase{psRightTriangle, "Polygon(54,60 46,63 46,57)"},
                      StyleCase{psHexagon, "Polygon(50,57 54,59 54,61 50,63 46,61 46,59)"}));

TEST_F(PointerFixture, SizesMustBePositive) {
  for (int bad : {0, -3}) {
    try {
      pointer.SetHorizSize(bad);
      FAIL();
    } catch (const ChartException& e) {
      EXPECT_EQ(e.Message(), "Pointer size must be greater than zero");
    }
  }
  EXPECT_THROW(pointer.SetVertSize(0), ChartException);
  EXPECT_EQ(pointer.HorizSize(), 4);
  EXPECT_EQ(pointer.VertSize(), 4);
}

TEST_F(PointerFixture, MarginsLeaveRoomForTheSymbols) {
  int left = 2, right = 9, top = 0, bottom = 0;
  pointer.CalcHorizMargins(left, right);
  pointer.CalcVerticalMargins(top, bottom);
  EXPECT_EQ(left, 5);
  EXPECT_EQ(right, 9);
  EXPECT_EQ(top, 5);
  pointer.SetInflateMargins(false);
  left = 0;
  pointer.CalcHorizMargins(left, right);
  EXPECT_EQ(left, 0);
}

// An automatic brush colour is the brush's back colour only where a pattern shows it: a solid
// or a clear brush takes the point's colour, so a small dot keeps its colour either way.
TEST_F(PointerFixture, AutomaticBrushColourByBrushStyle) {
  struct Case {
    TBrushStyle style;
    TColor expected;
  };
  pointer.Brush()->SetColor(clDefault);
  pointer.Brush()->SetBackColor(clYellow);
  for (const Case& c : {Case{bsSolid, clRed}, Case{bsClear, clRed}, Case{bsCross, clYellow}}) {
    pointer.Brush()->SetStyle(c.style);
    canvas->Log.clear();
    pointer.PrepareCanvas(canvas, clRed);
    EXPECT_EQ(canvas->Brush()->Color(), c.expected) << int(c.style);
    pointer.Draw(50, 60, clRed, psSmallDot);
    EXPECT_EQ(canvas->Log.filter("SetPixel").join(' '),
              QString("SetPixel(50,60,%1)").arg(uint(c.expected), 6, 16, QChar('0'))) << int(c.style);
  }
  pointer.SetHorizSize(7);
  EXPECT_EQ(pointer.GetSize(), 7);
}

TEST_F(PointerFixture, NothingDrawsNoShadowOrGradient) {
  pointer.Shadow()->SetVisible(true);
  pointer.Gradient()->SetVisible(true);
  pointer.Draw(10, 10, clRed, psNothing);
  EXPECT_TRUE(canvas->Log.isEmpty());
  pointer.Draw(10, 10, clRed, psRectangle);
  EXPECT_GT(canvas->Count("GradientFill"), 0);
  EXPECT_EQ(canvas->Count("ClipRectangle"), 1);
  EXPECT_EQ(canvas->Count("UnClipRectangle"), 1);
}

// The points of the logged polygons, in drawing order.
std::vector<std::vector<TPoint>> LoggedPolygons(const QStringList& log) {
  std::vector<std::vector<TPoint>> polygons;
  for (const QString& call : log) {
    if (!call.startsWith("Polygon(")) continue;
    std::vector<TPoint> points;
    for (const QString& pair : call.mid(8).chopped(1).split(' ')) {
      const QStringList xy = pair.split(',');
      points.push_back(TPoint{xy[0].toInt(), xy[1].toInt()});
    }
    polygons.push_back(points);
  }
  return polygons;
}

// In a 3D view the hexagon's shadow falls beside the hexagon at the series' start depth, as the
// rectangle's and the circle's do, not where the unprojected points would put it.
TEST_F(PointerFixture, HexagonShadowFollowsTheSymbolInto3D) {
  for (const bool is3D : {false, true}) {
    SCOPED_TRACE(is3D ? "3D" : "2D");
    chart.SetView3D(is3D);
    chart.Draw();
    series->StartZ = 40;
    series->MiddleZ = 50;
    series->EndZ = 60;
    pointer.Shadow()->SetVisible(true);
    pointer.Shadow()->SetSmooth(false);
    pointer.Shadow()->SetHorizSize(3);
    pointer.Shadow()->SetVertSize(2);
    pointer.SetDraw3D(false);
    canvas->Log.clear();
    pointer.DrawPointer(canvas, is3D, 100, 100, 4, 4, clRed, psHexagon);
    const auto polygons = LoggedPolygons(canvas->Log);
    ASSERT_EQ(polygons.size(), 2u) << canvas->Log.join(" | ").toStdString();
    const std::vector<TPoint>& shadow = polygons[0];
    const std::vector<TPoint>& symbol = polygons[1];
    ASSERT_EQ(shadow.size(), 6u);
    ASSERT_EQ(symbol.size(), 6u);
    if (is3D) {
      EXPECT_NE(symbol[0].x, 100);  // projected: the check below means something
    }
    for (size_t i = 0; i < 6; ++i) {
      EXPECT_EQ(shadow[i].x, symbol[i].x + 3) << i;
      EXPECT_EQ(shadow[i].y, symbol[i].y + 2) << i;
    }
  }
}

// The integers of a logged call, in order ("Rectangle(1,2,3,4)" gives 1 2 3 4).
std::vector<int> LoggedNumbers(const QString& call) {
  std::vector<int> numbers;
  QRegularExpressionMatchIterator it = QRegularExpression("-?\\d+").globalMatch(call.section('(', 1));
  while (it.hasNext()) numbers.push_back(it.next().captured().toInt());
  return numbers;
}

QString FirstLogged(const QStringList& log, const QString& prefix) {
  for (const QString& call : log)
    if (call.startsWith(prefix)) return call;
  return {};
}

// A gradient paints over the symbol where the symbol stands: in a 3D view at the series' start
// depth, so the clip and the fill must go through the same projection as the shape (the
// unprojected ones put the gradient beside the symbol).
TEST_F(PointerFixture, GradientStaysOnTheSymbolIn3D) {
  enum View { Flat, Orthogonal, Rotated };
  struct Case {
    TSeriesPointerStyle style;
    bool polygon;  // the shape and its clip are polygons with the same points
  };
  const Case cases[] = {{psRectangle, false},     {psCircle, false},        {psTriangle, true},
                        {psDownTriangle, true},   {psLeftTriangle, true},   {psRightTriangle, true},
                        {psHexagon, true},        {psDiamond, true}};
  std::map<int, std::vector<int>> flatShapes;
  for (const View view : {Flat, Orthogonal, Rotated}) {
    chart.SetView3D(view != Flat);
    chart.View3DOptions()->SetOrthogonal(view != Rotated);
    chart.Draw();
    series->StartZ = 40;
    series->MiddleZ = 50;
    series->EndZ = 60;
    pointer.SetDraw3D(false);
    pointer.Pen()->SetVisible(false);
    pointer.Gradient()->SetVisible(true);
    for (const Case& c : cases) {
      // Rotated, a rectangle takes the gradient on its projected corners unclipped, and a
      // circle is drawn as many small polygons.
      if (view == Rotated && !c.polygon) continue;
      SCOPED_TRACE(::testing::Message() << "view " << int(view) << " style " << int(c.style));
      canvas->Log.clear();
      pointer.DrawPointer(canvas, view != Flat, 100, 100, 6, 5, clRed, c.style);
      const QString shapeCall = canvas->Log.value(0);
      const QString clipCall = FirstLogged(canvas->Log, "Clip");
      const QString fillCall = FirstLogged(canvas->Log, "GradientFill");
      ASSERT_FALSE(clipCall.isEmpty()) << canvas->Log.join(" | ").toStdString();
      ASSERT_FALSE(fillCall.isEmpty()) << canvas->Log.join(" | ").toStdString();
      const std::vector<int> shape = LoggedNumbers(shapeCall), clip = LoggedNumbers(clipCall),
                             fill = LoggedNumbers(fillCall);
      ASSERT_GE(shape.size(), 4u);
      if (view == Flat)
        flatShapes[c.style] = shape;
      else
        EXPECT_NE(shape, flatShapes[c.style]) << "projected: the checks below mean something";
      if (c.polygon) {
        EXPECT_EQ(clip, shape) << clipCall.toStdString() << " vs " << shapeCall.toStdString();
      } else {
        // Rectangle and ellipse: clipped from the shape's own top left corner.
        EXPECT_EQ(clip[0], shape[0]) << clipCall.toStdString() << " vs " << shapeCall.toStdString();
        EXPECT_EQ(clip[1], shape[1]) << clipCall.toStdString() << " vs " << shapeCall.toStdString();
      }
      if (view != Rotated) {
        // The fill starts at the top left corner of the shape's bounds.
        int left = shape[0], top = shape[1];
        for (size_t i = 0; i + 1 < shape.size() && c.polygon; i += 2) {
          left = std::min(left, shape[i]);
          top = std::min(top, shape[i + 1]);
        }
        EXPECT_EQ(fill[0], left) << fillCall.toStdString();
        EXPECT_EQ(fill[1], top) << fillCall.toStdString();
      }
    }
  }
}

TEST_F(PointerFixture, CalloutDrawsSymbolOnlyWithoutArrowHead) {
  TCallout callout(series);
  callout.SetParent(&chart);
  callout.Draw(clRed, TPoint{10, 20}, TPoint{60, 20}, TPoint{0, 0}, 0, false);
  EXPECT_TRUE(canvas->Log.contains("MoveTo(10,20)"));
  EXPECT_TRUE(canvas->Log.contains("LineTo(60,20)"));
  EXPECT_TRUE(canvas->Log.contains("Rectangle(6,16,15,25)")) << canvas->Log.join('\n').toStdString();
  canvas->Log.clear();
  callout.SetArrowHead(ahSolid);
  callout.Draw(clRed, TPoint{10, 20}, TPoint{60, 20}, TPoint{0, 0}, 0, false);
  EXPECT_FALSE(canvas->Log.contains("Rectangle(6,16,15,25)"));
  EXPECT_GT(canvas->Count("Polygon"), 0);  // the arrow head
}

TEST_F(PointerFixture, BentCalloutGoesThroughItsBendPoint) {
  TCallout callout(series);
  callout.SetParent(&chart);
  callout.SetVisible(false);
  callout.Draw(clRed, TPoint{0, 0}, TPoint{20, 20}, TPoint{0, 20}, 0, true);
  EXPECT_EQ(canvas->Log.join(' '), "MoveTo(0,0) LineTo(0,20) LineTo(20,20)");
}

TEST_F(PointerFixture, ArrowColourContrastsWithABlackPanel) {
  chart.SetColor(clBlack);
  TCallout callout(series);
  callout.SetParent(&chart);
  callout.SetVisible(false);
  callout.Arrow()->SetColor(clBlack);
  auto restore = sysutils::ScopedAssign(KivCheckMarkArrowColor, true);
  callout.Draw(clRed, TPoint{0, 0}, TPoint{5, 5}, TPoint{}, 0, false);
  EXPECT_EQ(canvas->Pen()->Color(), clWhite);
}

}  // namespace
