// Bar, pie, Gantt, bubble and arrow series through the recording canvas: bar layout per
// stacking mode and shape, stacking signs, pie angles, grouped and exploded slices, pie grids,
// Gantt bars and links, bubble sizes, arrow lists; and a gallery picture of them all.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <type_traits>
#include <vector>

#include <QDir>
#include <QImage>
#include <QRegularExpression>
#include <QSet>

#include "KivArrow.h"
#include "KivBar.h"
#include "KivChart.h"
#include "KivConst.h"
#include "KivGanttBubble.h"
#include "KivPie.h"
#include "KivRecCanvas.h"
#include "KivShapeSeries.h"
#include "FloatText.h"
#include "QtTestEnv.h"
#include "ScopeGuard.h"
#include "QStringPrint.h"

namespace {

// A chart that only lists series: bars lay out and stack over its list.
class TBarsChart : public TCustomAxisPanel {
  KIV_CLASS(TBarsChart, TCustomAxisPanel)
 public:
  using TCustomAxisPanel::TCustomAxisPanel;
  ~TBarsChart() override { FreeAllSeries(); }
};
KIV_IMPLEMENT(TBarsChart)

struct Bars : testing::Test {
  TKivRecordingCanvas canvas;
  TChartDrawContext context;
  TBarsChart chart{nullptr};

  Bars() {
    chart.SetView3D(false);
    context.Canvas = &canvas;
    // Categories -1..5 over 700 pixels (100 per unit), values 0..100 over 100 pixels.
    context.HorizMap = TAxisMap::Make(-1, 6, 0, 700, true);
    context.VertMap = TAxisMap::Make(0, 100, 0, 100, false);
    context.ChartRect = TRect{0, 0, 700, 100};
  }
  template <class T>
  T* AddBars(std::initializer_list<double> values) {
    auto* s = new T(&chart);
    chart.AddSeries(s);
    for (double v : values) s->Add(v);
    s->Marks()->SetVisible(false);
    return s;
  }
  QStringList Draw(TChartSeries& s, const QString& pattern = "^(Rectangle|Polygon|Ellipse|Line|Pie|Donut)") {
    canvas.Log.clear();
    s.Draw(context);
    return canvas.Log.filter(QRegularExpression(pattern));
  }
};

}  // namespace

TEST_F(Bars, SideBySideSlotsAndBarSize) {
  TBarSeries* a = AddBars<TBarSeries>({1, 2, 3, 4, 5});
  TBarSeries* b = AddBars<TBarSeries>({1, 2, 3, 4, 5});
  TBarSeries* c = AddBars<TBarSeries>({1, 2, 3, 4, 5});
  int k = 1;
  for (TBarSeries* s : {a, b, c}) {
    s->DoBeforeDrawChart();
    EXPECT_EQ(s->SlotCount, 3);
    EXPECT_EQ(s->SlotIndex, k++);
    EXPECT_EQ(s->PointSlots, 6);  // 5 points + 1 for the side margins
    s->CalcBarPixelSize(TAxisMap::Make(0, 10, 0, 600, true), true);
    EXPECT_EQ(s->BarPixelSize, 24);  // room 100: Round(70) div 3 = 23, made even
  }
  // The three bars of a point stand side by side around its category pixel (100 * (0 + 1)).
  context.HorizMap = TAxisMap::Make(-1, 6, 0, 700, true);
  a->SetBarWidthPercent(70);
  QStringList lefts;
  for (TBarSeries* s : {a, b, c}) {
    const QStringList log = Draw(*s, "^Rectangle");
    ASSERT_EQ(log.size(), 5);
    lefts << log[0];
  }
  const int size = a->BarPixelSize;
  EXPECT_EQ(lefts[0], QString("Rectangle(%1,99,%2,101)").arg(100 - 3 * size / 2).arg(100 - size / 2 + 1).replace(",101)", ",100)"));
  EXPECT_EQ(lefts[1], QString("Rectangle(%1,99,%2,101)").arg(100 - size / 2).arg(100 + size / 2 + 1).replace(",101)", ",100)"));
}

TEST_F(Bars, LayoutPerMultiBarMode) {
  struct Case {
    TMultiBar mode;
    int slotCount, slotIndexOfSecond, pointsBeforeSecond;
  } cases[] = {
      {mbNone, 1, 2, 3}, {mbSide, 2, 2, 3}, {mbStacked, 1, 1, 3}, {mbStacked100, 1, 1, 3}, {mbSideAll, 2, 2, 3},
      {mbSelfStack, 1, 2, 3},
  };
  TBarSeries* a = AddBars<TBarSeries>({10, 20, 30});
  TBarSeries* b = AddBars<TBarSeries>({5, 5});
  for (const Case& c : cases) {
    a->SetMultiBar(c.mode);
    EXPECT_EQ(b->MultiBar(), c.mode) << "the mode is shared by the class";
    b->DoBeforeDrawChart();
    EXPECT_EQ(b->SlotCount, c.slotCount) << c.mode;
    if (c.mode != mbNone && c.mode != mbSelfStack) { EXPECT_EQ(b->SlotIndex, c.slotIndexOfSecond) << c.mode; }
    EXPECT_EQ(b->PointsBefore, c.pointsBeforeSecond) << c.mode;
  }
  // Side-all lays the series out one after another; the category range follows.
  a->SetMultiBar(mbSideAll);
  EXPECT_EQ(b->MaxXValue(), 4);
  // A fourth series joining the chart takes the shared mode.
  TBarSeries* d = AddBars<TBarSeries>({1});
  EXPECT_EQ(d->MultiBar(), mbSideAll);
}

TEST_F(Bars, StackingKeepsSignsApart) {
  TBarSeries* a = AddBars<TBarSeries>({5, 40});
  TBarSeries* b = AddBars<TBarSeries>({-3, 10});
  a->SetMultiBar(mbStacked);
  context.VertMap = TAxisMap::Make(-50, 50, 0, 100, false);
  EXPECT_EQ(b->PointOrigin(0, false), 0) << "a negative value does not stack on a positive one";
  EXPECT_EQ(b->PointOrigin(1, false), 40);
  EXPECT_EQ(a->MaxYValue(), 40);
  EXPECT_EQ(b->MaxYValue(), 50);
  const QStringList log = Draw(*b, "^Rectangle");
  ASSERT_EQ(log.size(), 2);
  EXPECT_TRUE(log[0].contains(",50,") && log[0].endsWith(",53)")) << log[0].toStdString();
}

TEST_F(Bars, Stacked100WithZeroTotalDrawsNoBarAtTheEdge) {
  TBarSeries* a = AddBars<TBarSeries>({0, 30});
  TBarSeries* b = AddBars<TBarSeries>({0, 10});
  a->SetMultiBar(mbStacked100);
  context.VertMap = TAxisMap::Make(0, 100, 20, 120, false);
  for (TBarSeries* s : {a, b}) {
    const QStringList log = Draw(*s, "^Rectangle");
    ASSERT_EQ(log.size(), 1) << "only the point with a total has a bar";
    EXPECT_FALSE(log[0].contains(",0,") || log[0].contains(",0)")) << log[0].toStdString();
  }
  EXPECT_EQ(b->Clicked(100, 119), -1);
}

TEST_F(Bars, EmptySeriesTakesTheRoomOfItsSibling) {
  TBarSeries* full = AddBars<TBarSeries>({1, 2, 3, 4});
  TBarSeries* empty = AddBars<TBarSeries>({});
  const TAxisMap manual = TAxisMap::Make(0, 10, 0, 600, true);
  full->DoBeforeDrawChart();
  empty->DoBeforeDrawChart();
  full->CalcBarPixelSize(manual, false);
  empty->CalcBarPixelSize(manual, false);
  EXPECT_GT(full->BarPixelSize, 0);
  EXPECT_EQ(empty->BarPixelSize, full->BarPixelSize);
  // Alone, an empty series has no room at all.
  TBarSeries alone(nullptr);
  alone.DoBeforeDrawChart();
  alone.CalcBarPixelSize(manual, false);
  EXPECT_EQ(alone.BarPixelSize, 0);
}

TEST_F(Bars, RelativeGradientOfEqualValuesUsesTheWholeGradient) {
  TBarSeries* s = AddBars<TBarSeries>({7, 7});
  s->Gradient()->SetRelative(true);
  s->SetUseYOrigin(false);
  s->SetValueColor(0, clRed);
  EXPECT_EQ(s->CalcGradientColor(0), clRed);
  s->SetUseYOrigin(true);
  s->Add(0, QString(), clBlue);
  EXPECT_EQ(s->CalcGradientColor(2), clWhite) << "the origin's value takes the start colour";
}

TEST_F(Bars, SelfStackIsOneBarOfSegments) {
  TBarSeries* s = AddBars<TBarSeries>({1, 2, 3});
  s->SetMultiBar(mbSelfStack);
  EXPECT_EQ(s->MaxYValue(), 6);
  EXPECT_EQ(s->MinYValue(), 0);
  EXPECT_EQ(s->MinXValue(), 0);
  context.VertMap = TAxisMap::Make(0, 6, 0, 60, false);
  const QStringList log = Draw(*s, "^Rectangle");
  ASSERT_EQ(log.size(), 3);
  const QRegularExpression top(R"(Rectangle\(-?\d+,(\d+),-?\d+,(\d+)\))");
  const int want[3][2] = {{50, 60}, {30, 50}, {0, 30}};
  for (int i = 0; i < 3; ++i) {
    const auto m = top.match(log[i]);
    ASSERT_TRUE(m.hasMatch()) << log[i].toStdString();
    EXPECT_EQ(m.captured(1).toInt(), want[i][0]) << log[i].toStdString();
    EXPECT_EQ(m.captured(2).toInt(), want[i][1]) << log[i].toStdString();
  }
}

TEST_F(Bars, ShapesIn2DAnd3D) {
  struct Case {
    TBarStyle style;
    QString op2D;
  } cases[] = {
      {bsRectangle, "Rectangle"}, {bsPyramid, "Polygon"}, {bsInvPyramid, "Polygon"}, {bsCilinder, "Rectangle"},
      {bsEllipse, "Ellipse"},     {bsArrow, "Polygon"},   {bsRectGradient, "Rectangle"}, {bsCone, "Polygon"},
      {bsBevel, "Rectangle"},     {bsDiamond, "Polygon"}, {bsInvArrow, "Polygon"},  {bsInvCone, "Polygon"},
  };
  TBarSeries* s = AddBars<TBarSeries>({50});
  for (const Case& c : cases) {
    s->SetBarStyle(c.style);
    const QStringList log = Draw(*s, "^(Rectangle|Polygon|Ellipse)");
    ASSERT_FALSE(log.isEmpty()) << c.style;
    EXPECT_TRUE(log[0].startsWith(c.op2D)) << c.style << " " << log[0].toStdString();
  }
  // 2D pyramid: apex at the value end (top), base at the origin.
  s->SetBarStyle(bsPyramid);
  const QStringList tri = Draw(*s, "^Polygon");
  ASSERT_EQ(tri.size(), 1);
  EXPECT_TRUE(tri[0].contains(",50") && tri[0].contains(",100")) << tri[0].toStdString();
  // In 3D every shape is drawn as projected faces.
  TView3DOptions options;
  canvas.InitWindow(canvas.ReferenceCanvas(), &options, clWhite, true, TRect{0, 0, 700, 100});
  canvas.Projection(100, TRect{0, 0, 700, 100}, TRect{0, 0, 700, 100});
  context.View3D = true;
  context.StartZ = 0;
  context.EndZ = 20;
  context.MiddleZ = 10;
  for (TBarStyle style : {bsRectangle, bsPyramid, bsCilinder, bsCone}) {
    s->SetBarStyle(style);
    EXPECT_FALSE(Draw(*s, "^Polygon").isEmpty()) << style;
  }
}

// Tick lines cross the bar strictly inside it; in 3D the line along the depth lies on the side
// face the cube shows, right or left as the view turns.
TEST_F(Bars, TickLinesFollowTheVisibleSideFace) {
  TBarSeries* s = AddBars<TBarSeries>({50});
  s->TickLines()->SetVisible(true);
  s->GetVertAxis()->TickPositions = {50, 60, 90, 100};  // 50 and 100 are the bar's ends
  QStringList lines = Draw(*s, "^(MoveTo|LineTo)");
  const TRect bar = s->BarRect;
  EXPECT_EQ(lines, (QStringList{QString("MoveTo(%1,60)").arg(bar.Left), QString("LineTo(%1,60)").arg(bar.Right),
                                QString("MoveTo(%1,90)").arg(bar.Left), QString("LineTo(%1,90)").arg(bar.Right)}));

  TView3DOptions options;
  context.View3D = true;
  context.StartZ = 0;
  context.EndZ = 20;
  context.MiddleZ = 10;
  s->StartZ = 0;  // the series' own depth slot, as the chart would place it
  s->EndZ = 20;
  s->MiddleZ = 10;
  QSet<int> sides;
  for (int angle : {45, 135}) {  // seen from above on the right, then on the left
    SCOPED_TRACE(angle);
    options.SetOrthoAngle(angle);
    canvas.InitWindow(canvas.ReferenceCanvas(), &options, clWhite, true, TRect{0, 0, 700, 100});
    canvas.Projection(100, TRect{0, 0, 700, 100}, TRect{0, 0, 700, 100});
    const QStringList log = Draw(*s, "^(MoveTo|LineTo|Polygon)");
    auto P = [&](int x, int y, int z) { return canvas.Calculate3DPosition(x, y, z); };
    int seen = -1;
    for (int x : {bar.Left, bar.Right}) {
      const TPoint face[4] = {P(x, 50, 0), P(x, 50, 20), P(x, 100, 20), P(x, 100, 0)};
      if (log.contains("Polygon(" + TKivRecordingCanvas::Points(face, 3) + ")")) seen = x;
    }
    ASSERT_NE(seen, -1) << "the cube shows one side face " << bar.Left << " " << bar.Right << " "
                        << log.join(" ").toStdString();
    sides << seen;
    const TPoint from = P(seen, 60, 0), to = P(seen, 60, 20);
    const QString depthLine =
        QString("MoveTo(%1,%2) LineTo(%3,%4)").arg(from.x).arg(from.y).arg(to.x).arg(to.y);
    EXPECT_TRUE(log.filter(QRegularExpression("^(MoveTo|LineTo)")).join(" ").contains(depthLine))
        << depthLine.toStdString() << " in " << log.join(" ").toStdString();
  }
  EXPECT_EQ(sides.size(), 2) << "both turns of the view were tried";
}

TEST_F(Bars, ColourNoneDrawsNothingAndHitTestFindsTheBar) {
  TBarSeries* s = AddBars<TBarSeries>({50, 80});
  s->Shadow()->SetSize(4);
  s->Shadow()->SetSmooth(false);  // drawn as the bar in the shadow's colour
  s->SetValueColor(0, clNone);
  const QStringList log = Draw(*s, "^Rectangle");
  EXPECT_EQ(log.size(), 2) << "the second bar and its shadow only";
  s->SetValueColor(0, clDefault);
  s->Draw(context);
  s->CalcFirstLastVisibleIndex(context);
  EXPECT_EQ(s->Clicked(context, 200, 40), 1);
  EXPECT_EQ(s->Clicked(context, 200, 10), -1);
  EXPECT_EQ(s->Clicked(context, 100, 60), 0);
}

TEST_F(Bars, HorizontalBarsGrowRightFromTheOrigin) {
  THorizBarSeries* s = AddBars<THorizBarSeries>({50});
  context.HorizMap = TAxisMap::Make(0, 100, 0, 100, true);
  context.VertMap = TAxisMap::Make(-1, 1, 0, 200, false);
  const QStringList log = Draw(*s, "^Rectangle");
  ASSERT_EQ(log.size(), 1);
  EXPECT_TRUE(log[0].startsWith("Rectangle(0,") && log[0].contains(",50,")) << log[0].toStdString();
  EXPECT_EQ(s->MaxXValue(), 50);
}

namespace {
std::vector<TPoint> PolygonPoints(const QString& entry) {
  std::vector<TPoint> points;
  const QString inner = entry.mid(entry.indexOf('(') + 1).chopped(1);
  for (const QString& pair : inner.split(' ', Qt::SkipEmptyParts)) {
    const QStringList xy = pair.split(',');
    points.push_back(TPoint{xy[0].toInt(), xy[1].toInt()});
  }
  return points;
}
}  // namespace

// Flat horizontal shapes are the vertical ones turned: pyramids and arrows point to the smaller
// coordinate (the left), their inverted forms to the larger one; the hit test follows the shape.
TEST_F(Bars, FlatHorizontalShapesPointAsTheVerticalOnesTurned) {
  THorizBarSeries* s = AddBars<THorizBarSeries>({50});
  context.HorizMap = TAxisMap::Make(0, 100, 0, 100, true);
  context.VertMap = TAxisMap::Make(-1, 1, 0, 200, false);
  struct Case {
    TBarStyle style;
    int tipIndex;  // the polygon's point at the apex or arrow tip
    int tipX;
  } cases[] = {{bsPyramid, 1, 0}, {bsCone, 1, 0}, {bsInvPyramid, 1, 50}, {bsInvCone, 1, 50},
               {bsArrow, 4, 0},   {bsInvArrow, 4, 50}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    s->SetBarStyle(c.style);
    const QStringList log = Draw(*s, "^Polygon");
    ASSERT_EQ(log.size(), 1);
    const std::vector<TPoint> points = PolygonPoints(log[0]);
    ASSERT_GT(int(points.size()), c.tipIndex) << log[0].toStdString();
    EXPECT_EQ(points[size_t(c.tipIndex)].x, c.tipX) << log[0].toStdString();
  }
  // The pyramid is wide at its base (right) and narrow at its apex (left).
  s->SetBarStyle(bsPyramid);
  Draw(*s);
  const TRect bar = s->BarRect;
  const int quarter = bar.Top + (bar.Bottom - bar.Top) / 4;
  EXPECT_EQ(s->Clicked(context, 45, quarter), 0);
  EXPECT_EQ(s->Clicked(context, 5, quarter), -1);
  s->SetBarStyle(bsInvPyramid);
  Draw(*s);
  EXPECT_EQ(s->Clicked(context, 5, quarter), 0);
  EXPECT_EQ(s->Clicked(context, 45, quarter), -1);
}

// The solid shapes point as the flat ones, standing or lying: pyramids and cones to the smaller
// coordinate of the bar's two ends (the top, or the left), their inverted forms to the larger
// one; the hit test follows the drawn shape.
TEST_F(Bars, SolidShapesPointAsTheFlatOnes) {
  TView3DOptions options;
  canvas.InitWindow(canvas.ReferenceCanvas(), &options, clWhite, true, TRect{0, 0, 700, 200});
  canvas.Projection(100, TRect{0, 0, 700, 200}, TRect{0, 0, 700, 200});
  context.View3D = true;
  context.StartZ = 0;
  context.EndZ = 20;
  context.MiddleZ = 10;
  auto P = [&](int x, int y, int z) { return canvas.Calculate3DPosition(x, y, z); };
  for (const bool horiz : {false, true}) {
    TCustomBarSeries* s = horiz ? static_cast<TCustomBarSeries*>(AddBars<THorizBarSeries>({50}))
                                : static_cast<TCustomBarSeries*>(AddBars<TBarSeries>({50}));
    s->StartZ = 0;  // the series' own depth slot, as the chart would place it
    s->EndZ = 20;
    s->MiddleZ = 10;
    if (horiz) {
      context.HorizMap = TAxisMap::Make(0, 100, 0, 100, true);
      context.VertMap = TAxisMap::Make(-1, 1, 0, 200, false);
    }
    for (const TBarStyle style : {bsPyramid, bsCone, bsInvPyramid, bsInvCone}) {
      SCOPED_TRACE(testing::Message() << (horiz ? "lying " : "standing ") << style);
      s->SetBarStyle(style);
      const QString polygons = Draw(*s, "^Polygon").join(" ");
      ASSERT_FALSE(polygons.isEmpty());
      const TRect b = s->BarRect;
      // The bar's ends along its value axis, and the middle of its other two extents.
      const int low = horiz ? std::min(b.Left, b.Right) : std::min(b.Top, b.Bottom);
      const int high = horiz ? std::max(b.Left, b.Right) : std::max(b.Top, b.Bottom);
      const int across = horiz ? (b.Top + b.Bottom) / 2 : (b.Left + b.Right) / 2;
      const bool inverted = style == bsInvPyramid || style == bsInvCone;
      const int apex = inverted ? high : low, base = inverted ? low : high;
      // The apex (a cone of no top percent ends in a point too) is a corner of the drawn faces.
      auto corner = [&](int along) {
        const TPoint q = horiz ? P(along, across, 10) : P(across, along, 10);
        return QString("%1,%2").arg(q.x).arg(q.y);
      };
      EXPECT_TRUE(QRegularExpression("[( ]" + corner(apex) + "[ )]").match(polygons).hasMatch())
          << corner(apex).toStdString() << " in " << polygons.toStdString();
      EXPECT_FALSE(QRegularExpression("[( ]" + corner(base) + "[ )]").match(polygons).hasMatch())
          << corner(base).toStdString() << " in " << polygons.toStdString();
      // A click near the base, a quarter across, hits; the same near the apex misses.
      s->CalcFirstLastVisibleIndex(context);
      const int quarter = (horiz ? b.Top : b.Left) + s->BarPixelSize / 4;
      const int nearBase = base + (apex - base) / 10, nearApex = apex + (base - apex) / 10;
      const TPoint hit = horiz ? P(nearBase, quarter, 0) : P(quarter, nearBase, 0);
      const TPoint miss = horiz ? P(nearApex, quarter, 0) : P(quarter, nearApex, 0);
      EXPECT_EQ(s->Clicked(context, hit.x, hit.y), 0);
      EXPECT_EQ(s->Clicked(context, miss.x, miss.y), -1);
    }
    chart.RemoveSeries(s);
    delete s;
  }
}

// Vertical bars keep one pixel beyond their ends without marks; horizontal bars need none.
TEST_F(Bars, VerticalBarsKeepAPixelBeyondTheirEndsWithoutMarks) {
  TBarSeries* up = AddBars<TBarSeries>({50, -20});
  int top = 0, bottom = 0;
  up->CalcVerticalMargins(top, bottom);
  EXPECT_EQ(std::make_pair(top, bottom), std::make_pair(1, 1));
  THorizBarSeries* across = AddBars<THorizBarSeries>({50, -20});
  int left = 0, right = 0;
  across->CalcHorizMargins(left, right);
  EXPECT_EQ(std::make_pair(left, right), std::make_pair(0, 0));
}

// A series alone stacks on nothing; its samples are numbered from category 0 whatever it holds.
TEST(BarSeries, AloneItStacksOnNothingAndSamplesStartAtCategoryZero) {
  TBarSeries s(nullptr);
  s.Add(5);
  s.Add(7);
  for (TMultiBar m : {mbStacked, mbStacked100}) {
    s.SetMultiBar(m);
    EXPECT_EQ(s.PointOrigin(1, true), 0) << m;
    EXPECT_EQ(s.PointOrigin(1, false), 0) << m;
  }
  s.SetMultiBar(mbSide);
  s.AddSampleValues(3);
  ASSERT_EQ(s.Count(), 5);
  EXPECT_EQ(s.XValues()->GetMinValue(), 0);
  EXPECT_EQ(s.XValues()->GetMaxValue(), 2);
  THorizBarSeries h(nullptr);
  h.Add(1);
  h.AddSampleValues(2);
  EXPECT_EQ(h.YValues()->GetMaxValue(), 1);
}

// The legend symbol of a bar stands on the bar brush's back colour (the chart's for a default
// one), in the bar brush's style.
TEST_F(Bars, LegendSymbolTakesTheBarBrushsStyleAndBackColour) {
  TBarSeries* s = AddBars<TBarSeries>({50});
  chart.SetColor(clYellow);
  s->BarBrush()->SetStyle(bsDiagCross);
  TChartSeries* series = s;
  TColor back = clWhite;
  TBrushStyle style = bsSolid;
  series->PrepareLegendCanvas(-1, back, style);
  EXPECT_EQ(back, clYellow);
  EXPECT_EQ(style, bsDiagCross);
  s->BarBrush()->SetColor(clAqua);
  series->PrepareLegendCanvas(-1, back, style);
  EXPECT_EQ(back, clAqua);
}

// In perspective the gradient fills the bar's projected corners moved inwards by the pen.
TEST_F(Bars, GradientInPerspectiveFillsTheProjectedCornersMovedInByThePen) {
  TBarSeries* s = AddBars<TBarSeries>({50});
  s->SetBarStyle(bsRectGradient);
  s->BarPen()->SetWidth(2);
  TView3DOptions options;
  options.SetOrthogonal(false);
  options.SetPerspective(60);
  options.SetRotation(330);
  options.SetElevation(340);
  canvas.InitWindow(canvas.ReferenceCanvas(), &options, clWhite, true, TRect{0, 0, 700, 100});
  canvas.Projection(100, TRect{0, 0, 700, 100}, TRect{0, 0, 700, 100});
  ASSERT_FALSE(canvas.OrthogonalView);
  context.View3D = true;
  context.StartZ = s->StartZ = 0;
  context.EndZ = s->EndZ = 20;
  context.MiddleZ = s->MiddleZ = 10;
  const QStringList log = Draw(*s, "^ClipPolygon");
  ASSERT_FALSE(log.isEmpty());
  const TRect bar = s->BarRect;
  TFourPoints p;
  canvas.FourPointsFromRect(bar, 0, p);
  const TPoint moved[4] = {{p[0].x + 2, p[0].y + 2}, {p[1].x - 2, p[1].y + 2}, {p[2].x - 2, p[2].y - 2},
                           {p[3].x + 2, p[3].y - 2}};
  EXPECT_EQ(log.last(), "ClipPolygon(" + TKivRecordingCanvas::Points(moved, 3) + ")") << log.join(' ').toStdString();
}

// A flat bar's smooth shadow is painted by the shadow object: it fades out over its edge instead of
// ending in a block of its colour. The blur works on the off-screen image of a painted chart (a
// picture rendered without it gets the graduated shadow).
TEST(BarSeries, SmoothShadowFadesOverItsEdge) {
  TComponent form(nullptr);
  auto* chart = new TChart(&form);
  chart->SetBounds(0, 0, 400, 300);
  chart->SetView3D(false);
  chart->Legend()->SetVisible(false);
  auto* s = new TBarSeries(&form);
  chart->AddSeries(s);
  s->Marks()->SetVisible(false);
  s->Add(10);
  s->SetSeriesColor(clRed);
  TKivShadow* shadow = s->Shadow();
  shadow->SetVisible(true);
  shadow->SetColor(clBlack);
  shadow->SetSize(8);
  shadow->SetSmooth(true);
  chart->Draw();
  const QImage image = chart->ControlImage();
  const TRect bar = s->BarRect;
  const int y = (bar.Top + bar.Bottom) / 2;
  auto grey = [&](int x) { return qGray(image.pixel(x, y)); };
  const int white = grey(bar.Right + 40);
  EXPECT_LT(grey(bar.Right + 9), white) << "the shadow reaches over its edge";
  EXPECT_GT(grey(bar.Right + 7), 0) << "no block of the shadow's colour";
  EXPECT_LT(grey(bar.Right + 2), grey(bar.Right + 9)) << "darker near the bar";
}

// The bar drawn is as thick as the room the margins made for it.
TEST(BarSeries, DrawnBarsAreAsThickAsTheRoomTheMarginsMade) {
  struct TMarginBars : TBarSeries {
    using TBarSeries::TBarSeries;
    int AtMargins = -1;
    void CalcHorizMargins(int& left, int& right) override {
      TBarSeries::CalcHorizMargins(left, right);
      AtMargins = BarPixelSize;
    }
  };
  TComponent form(nullptr);
  auto* chart = new TChart(&form);
  chart->SetBounds(0, 0, 600, 400);
  chart->SetView3D(false);
  auto* s = new TMarginBars(&form);
  chart->AddSeries(s);
  s->SetAutoBarSize(true);
  for (int i = 0; i < 6; ++i) s->Add(10 + i);
  std::unique_ptr<TBitmap> bmp(chart->KivCreateBitmap(clWhite, chart->GetRectangle(), pfDevice));
  ASSERT_GT(s->AtMargins, 0);
  EXPECT_EQ(s->BarPixelSize, s->AtMargins);
  EXPECT_EQ(s->BarRect.Right - s->BarRect.Left, s->AtMargins + 1);
}

// The base of the bar series draws no bar of its own, measures no marks and hits no bar: a
// series built straight on it says all three itself. The vertical bars measure one line of
// their marks' font and are hit where they stand.
TEST(BarSeries, TheBaseLeavesBarsMarksAndHitsToItsKinds) {
  struct TBoundsOnly : TCustomBarSeries {
    using TCustomBarSeries::TCustomBarSeries;
    bool IsHorizontalBar() const override { return false; }
    void CalcBarBounds(int) override {}
  };
  EXPECT_TRUE(std::is_abstract_v<TBoundsOnly>) << "how a bar looks is left to the series";

  // Bars laid out as the vertical ones are, drawn by the series itself.
  struct TOwnBars : TCustomBarSeries {
    using TCustomBarSeries::TCustomBarSeries;
    std::vector<int> Drawn;
    bool IsHorizontalBar() const override { return false; }
    void CalcBarBounds(int index) override {
      BarRect = TRect{CalcXPos(index), CalcYPos(index), CalcXPos(index) + BarPixelSize + 1, GetOriginPos(index)};
    }
    int CalcXPos(int index) override { return CategoryPos(index); }
    int CalcYPos(int index) override { return ValueEndPos(index); }
    void DrawBar(int index, int, int) override { Drawn.push_back(index); }
  };
  struct Painted {
    TComponent Form{nullptr};
    TChart* Chart = new TChart(&Form);
    TRect LastBar{};
    void Paint(TCustomBarSeries* s) {
      Chart->SetBounds(0, 0, 600, 400);
      Chart->SetView3D(false);
      Chart->AddSeries(s);
      for (double v : {10.0, 20.0, 30.0}) s->Add(v);
      std::unique_ptr<TBitmap> bmp(Chart->KivCreateBitmap(clWhite, Chart->GetRectangle(), pfDevice));
      LastBar = s->BarRect;
    }
    TPoint Centre() const { return {(LastBar.Left + LastBar.Right) / 2, (LastBar.Top + LastBar.Bottom) / 2}; }
  };

  Painted bars, own;
  auto* b = new TBarSeries(&bars.Form);
  bars.Paint(b);
  auto* o = new TOwnBars(&own.Form);
  own.Paint(o);
  ASSERT_EQ(o->Drawn, (std::vector<int>{0, 1, 2}));
  for (const TRect& r : {bars.LastBar, own.LastBar}) {
    ASSERT_GT(r.Right - r.Left, 10);
    ASSERT_GT(r.Bottom - r.Top, 10);
  }

  EXPECT_EQ(b->Clicked(bars.Centre().x, bars.Centre().y), 2);
  EXPECT_FALSE(b->InternalClicked(0, bars.Centre()));
  EXPECT_TRUE(b->InternalClicked(2, bars.Centre()));
  EXPECT_EQ(o->Clicked(own.Centre().x, own.Centre().y), -1);
  EXPECT_FALSE(o->InternalClicked(2, own.Centre()));

  TCanvas3D* c = bars.Chart->Canvas();
  c->AssignFont(b->Marks()->Font());
  const int fontHeight = c->GetFontHeight();
  ASSERT_GT(fontHeight, 0);
  EXPECT_EQ(b->InternalCalcMarkLength(-1), fontHeight);
  EXPECT_EQ(o->InternalCalcMarkLength(-1), 0);
  // The room of the marks beside the bars holds their font's line only for the vertical bars.
  EXPECT_EQ(b->CalcMarkLength(-1) - o->CalcMarkLength(-1), fontHeight);
}

// ---------------------------------------------------------------- pie

TEST_F(Bars, PieAnglesOtherSliceAndExplosion) {
  auto* p = new TPieSeries(&chart);
  chart.AddSeries(p);
  p->Marks()->SetVisible(false);
  for (double v : {10, 20, 30, 40}) p->Add(v);
  context.ChartRect = TRect{0, 0, 200, 200};
  EXPECT_EQ(Draw(*p, "^Pie").size(), 4);
  const double deg = M_PI / 180;
  const double want[4][2] = {{0, 36}, {36, 108}, {108, 216}, {216, 360}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(p->SliceAngles[size_t(i)].StartAngle, want[i][0] * deg, 1e-9);
    EXPECT_NEAR(p->SliceAngles[size_t(i)].EndAngle, want[i][1] * deg, 1e-9);
  }
  // Grouping: the 10 goes into an "Other" slice added last; angles keep the total of 100.
  p->OtherSlice()->SetStyle(poBelowPercent);
  p->OtherSlice()->SetValue(15);
  p->DoBeforeDrawChart();
  ASSERT_EQ(p->Count(), 5);
  EXPECT_EQ(p->GetXLabel(4), "Other");
  EXPECT_EQ(p->YValue(4), 10);
  EXPECT_TRUE(p->BelongsToOtherSlice(0));
  EXPECT_EQ(Draw(*p, "^Pie").size(), 4);
  EXPECT_NEAR(p->SliceAngles[4].EndAngle - p->SliceAngles[4].StartAngle, 36 * deg, 1e-9);
  EXPECT_EQ(p->CountLegendItems(), 4);
  TMemoryStream data;
  p->WriteData(data);
  EXPECT_EQ(p->Count(), 4) << "the other slice is never saved";
  // Exploding the biggest slice moves it out along its middle angle.
  p->OtherSlice()->SetStyle(poNone);
  p->DoBeforeDrawChart();
  p->SetExplodeBiggest(30);
  Draw(*p, "^Pie");
  EXPECT_EQ(p->ExplodePercents()[3], 30);
  int dx = 0, dy = 0;
  p->CalcExplodedOffset(3, dx, dy);
  EXPECT_GT(dx, 0);  // middle angle 288 degrees: right and down
  EXPECT_LT(dy, 0);
  // All values 0: every slice spans the whole sweep.
  p->Clear();
  p->Add(0);
  p->Add(0);
  Draw(*p, "^Pie");
  EXPECT_NEAR(p->SliceAngles[1].EndAngle - p->SliceAngles[1].StartAngle, 2 * M_PI, 1e-9);
}

// Sorting a pie is its paint's business: checking the order only keeps X ascending, and the
// slices come in value order at the next paint.
TEST_F(Bars, PieCheckOrderLeavesSortingToThePaint) {
  auto* p = new TPieSeries(&chart);
  chart.AddSeries(p);
  for (double v : {1, 3, 2}) p->Add(v);
  p->PieValues()->SetOrder(loDescending);
  p->XValues()->SetOrder(loNone);
  p->CheckOrder();
  EXPECT_EQ(p->XValues()->Order(), loAscending);
  EXPECT_EQ(p->YValue(0), 1);
  EXPECT_EQ(p->YValue(1), 3);
  p->DoBeforeDrawChart();
  EXPECT_EQ(p->YValue(0), 3);
  EXPECT_EQ(p->YValue(2), 1);
}

// The grouped slice repeats the values of the points it stands for: percentages stay those of
// the points' own total, and a mark the user placed on it survives the slice being made anew.
TEST_F(Bars, PieOtherSliceKeepsPercentagesAndItsPlacedMark) {
  auto* p = new TPieSeries(&chart);
  chart.AddSeries(p);
  for (double v : {50, 30, 15, 5}) p->Add(v);
  p->Marks()->SetStyle(smsPercent);
  p->OtherSlice()->SetStyle(poBelowPercent);
  p->OtherSlice()->SetValue(10);
  p->DoBeforeDrawChart();
  ASSERT_EQ(p->Count(), 5);
  struct Case {
    int Index;
    double Percent;
  } cases[] = {{0, 50}, {1, 30}, {2, 15}, {4, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Index);
    EXPECT_EQ(p->GetMarkText(c.Index), QString::fromStdString(FormatFloat(p->PercentFormat().toStdString(), c.Percent)));
  }
  TSeriesMarkPosition placed;
  placed.BoxTopLeft = TPoint{7, 9};
  placed.BoxWidth = 20;
  placed.BoxHeight = 10;
  p->Marks()->Positions().Put(4, placed);
  p->DoBeforeDrawChart();
  p->DoBeforeDrawChart();
  ASSERT_EQ(p->Count(), 5);
  const TSeriesMarkPosition* kept = p->Marks()->Positions().Get(4);
  ASSERT_NE(kept, nullptr);
  EXPECT_TRUE(kept->IsCustom);
  EXPECT_EQ(kept->BoxTopLeft.x, 7);
  EXPECT_EQ(kept->BoxTopLeft.y, 9);
  EXPECT_EQ(p->GetMarkText(0), QString::fromStdString(FormatFloat(p->PercentFormat().toStdString(), 50)));
}

TEST_F(Bars, PieGridCellsAndClicks) {
  struct Case {
    int pies, columns, rows;
  } cases[] = {{4, 2, 2}, {9, 3, 4}};
  for (const Case& c : cases) {
    TBarsChart grid(nullptr);
    std::vector<TPieSeries*> pies;
    for (int i = 0; i < c.pies; ++i) {
      auto* p = new TPieSeries(&grid);
      grid.AddSeries(p);
      p->Marks()->SetVisible(false);
      p->Add(1);
      pies.push_back(p);
    }
    context.ChartRect = TRect{0, 0, 600, 600};
    Draw(*pies.back(), "^Pie");
    const int w = 600 / c.columns, h = 600 / c.rows;
    const int k = c.pies - 1;
    EXPECT_EQ(pies.back()->CentreX, (k % c.columns) * w + w / 2 - (w % 2 ? 1 : 0) / 2) << c.pies;
    EXPECT_NEAR(pies.back()->CentreY, (k / c.columns) * h + h / 2, 1) << c.pies;
  }
  // A click inside a slice finds it; outside the circle, nothing.
  auto* p = new TPieSeries(&chart);
  chart.AddSeries(p);
  p->Marks()->SetVisible(false);
  p->Add(25);
  p->Add(75);
  context.ChartRect = TRect{0, 0, 200, 200};
  Draw(*p, "^Pie");
  EXPECT_EQ(p->Clicked(150, 60), 0);   // upper right quarter: the first slice
  EXPECT_EQ(p->Clicked(50, 150), 1);
  EXPECT_EQ(p->Clicked(1, 1), -1);
}

// In 3D, series at one depth draw point by point together, except pies (each draws whole,
// with its exploded slices) and bars side by side across all series. The chart asks through
// the base class.
TEST_F(Bars, WhichSeriesShareTheirDepthIn3D) {
  chart.SetView3D(true);
  struct Case {
    const char* what;
    std::function<TChartSeries*()> add;
    bool shared;
  };
  const Case cases[] = {
      {"two pies", [&] { return AddBars<TPieSeries>({1, 2, 3}); }, false},
      {"two bars side by side", [&] { return AddBars<TBarSeries>({1, 2}); }, true},
      {"two bars side by side across all",
       [&] {
         auto* b = AddBars<TBarSeries>({1, 2});
         b->SetMultiBar(mbSideAll);
         return b;
       },
       false},
      {"two shapes", [&] { return AddBars<TChartShape>({}); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    chart.FreeAllSeries();
    TChartSeries* first = c.add();
    TChartSeries* second = c.add();
    second->SetZOrder(first->GetZOrder());
    first->SetZOrder(first->GetZOrder());
    EXPECT_EQ(first->MoreSameZOrder(), c.shared);
  }
}

// Bars sharing a depth slot are drawn point by point; the order of the series at a point
// follows the stacking, so the bar nearer the origin is drawn first.
TEST_F(Bars, StackedBarsDrawFromTheOriginOutwards) {
  struct Case {
    bool horizontal;
    TMultiBar layout;
    double value;
    bool inverted;
    bool forward;
  };
  const Case cases[] = {
      {false, mbStacked, 5, false, true},      {false, mbStacked, -5, false, false},
      {false, mbStacked, 5, true, false},      {false, mbStacked, -5, true, true},
      {false, mbSelfStack, -5, false, false},  {false, mbStacked100, -5, false, true},
      {false, mbStacked100, 5, true, false},   {false, mbSide, -5, true, true},
      {true, mbStacked, 5, false, true},       {true, mbStacked, -5, false, false},
      {true, mbStacked, -5, true, true},       {true, mbStacked100, 5, true, false},
      {true, mbSide, 5, false, false},         {true, mbSideAll, 5, false, false},
      {true, mbNone, 5, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.horizontal ? "horizontal " : "vertical ") << MultiBarInfo.Name(c.layout)
                                    << " value " << c.value << (c.inverted ? " inverted" : ""));
    chart.FreeAllSeries();
    TCustomBarSeries* s = c.horizontal ? static_cast<TCustomBarSeries*>(AddBars<THorizBarSeries>({c.value}))
                                       : AddBars<TBarSeries>({c.value});
    s->SetMultiBar(c.layout);
    TChartAxis* values = c.horizontal ? chart.BottomAxis() : chart.LeftAxis();
    values->SetInverted(c.inverted);
    EXPECT_EQ(s->DrawSeriesForward(0), c.forward);
    values->SetInverted(false);
  }
  // A value origin of the series' own decides the side of a vertical bar.
  chart.FreeAllSeries();
  TBarSeries* b = AddBars<TBarSeries>({5});
  b->SetMultiBar(mbStacked);
  b->SetYOrigin(10);
  EXPECT_FALSE(b->DrawSeriesForward(0));
}

// A stacking variant shown on a lone bar series brings a second series to stack on.
TEST_F(Bars, StackingVariantOfALoneSeriesAddsANamedPartner) {
  TBarSeries* a = AddBars<TBarSeries>({});
  a->SetName("Series1");
  a->SetBarWidthPercent(55);
  a->Marks()->SetVisible(true);
  a->SetSubGallery(int(a->CreateSubGallery().indexOf(KivMsg_Stack)));
  ASSERT_EQ(chart.SeriesCount(), 2);
  auto* b = dynamic_cast<TBarSeries*>(chart.Series(1));
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->Name(), "Series2");
  EXPECT_EQ(b->Count(), 2);
  EXPECT_EQ(a->Count(), 2);
  EXPECT_EQ(b->BarWidthPercent(), 55);
  EXPECT_FALSE(a->Marks()->Visible());
  EXPECT_FALSE(b->Marks()->Visible());
  EXPECT_EQ(a->MultiBar(), mbStacked);
  EXPECT_EQ(b->MultiBar(), mbStacked);
}

TEST(Circled, RotationAndAngles) {
  TPieSeries p(nullptr);
  p.SetRotationAngle(450);
  EXPECT_EQ(p.RotationAngle(), 90);
  p.SetRotationAngle(-90);
  EXPECT_EQ(p.RotationAngle(), -90);
  p.SetRotationAngle(0);
  p.SetCircleRect(TRect{0, 0, 100, 100});
  EXPECT_NEAR(p.PointToAngle(50, 10), M_PI / 2, 1e-9);
  p.SetRotationAngle(90);
  EXPECT_NEAR(p.PointToAngle(50, 10), 0, 1e-9);
  p.CircleBox = TRect{0, 0, 7, 2};
  p.AdjustCircleRect();
  EXPECT_EQ(p.CircleSizeX, 6);
  EXPECT_EQ(p.CircleSizeY, 4);
}

namespace {
// A plain circled series: a pie keeps its own circle whatever its siblings do.
class TRing : public TCircledSeries {
  KIV_CLASS(TRing, TCircledSeries)
 public:
  using TCircledSeries::TCircledSeries;
};
KIV_IMPLEMENT(TRing)
}  // namespace

// The grouped slice's own legend: made hidden on first read, written only when there, and
// when shown it lists the grouped points (the chart's legend lists the others).
TEST(Pie, OtherSliceLegendListsTheGroupedPoints) {
  TChart chart(nullptr);
  chart.SetBounds(0, 0, 400, 300);
  chart.SetView3D(false);
  chart.Legend()->SetVisible(false);
  auto* canvas = new TKivRecordingCanvas;
  chart.SetInternalCanvas(canvas);
  auto* p = new TPieSeries(&chart);
  chart.AddSeries(p);
  p->Marks()->SetVisible(false);
  for (const char* label : {"alpha", "beta", "gamma", "delta"}) p->Add(10 * (1 + QString(label).size()), label);
  p->OtherSlice()->SetStyle(poBelowValue);
  p->OtherSlice()->SetValue(55);  // beta (50) is grouped; alpha, gamma and delta (60) stay
  EXPECT_FALSE(p->OtherSlice()->HasLegend());
  auto texts = [&] {
    canvas->Log.clear();
    chart.Draw();
    QStringList out;
    // TextOut(x,y,text,size=...)
    for (const QString& l : canvas->Log)
      if (l.startsWith("TextOut(")) {
        const int start = l.indexOf(',', l.indexOf(',') + 1) + 1;
        const QString text = l.mid(start, l.lastIndexOf(",size=") - start);
        for (const char* label : {"alpha", "beta", "gamma", "delta", "Other"})
          if (text.contains(label)) out << label;
      }
    return out;
  };
  EXPECT_TRUE(texts().isEmpty()) << "no legend at all";
  TChartLegend* legend = p->OtherSlice()->Legend();
  EXPECT_FALSE(legend->Visible());
  EXPECT_EQ(legend->Parent(), &chart);
  EXPECT_TRUE(texts().isEmpty()) << "a hidden legend draws nothing";
  legend->SetVisible(true);
  EXPECT_EQ(texts(), QStringList{"beta"});
  // Its own text style, not the chart legend's, decides what a line shows.
  // (only this legend writes text here: no marks, no axes, the chart's legend hidden)
  auto written = [&] {
    canvas->Log.clear();
    chart.Draw();
    QStringList out;
    for (const QString& l : canvas->Log)
      if (l.startsWith("TextOut(")) out << l;
    return out.join('|');
  };
  chart.Legend()->SetTextStyle(ltsPlain);
  legend->SetTextStyle(ltsRightValue);
  EXPECT_TRUE(written().contains(",50,")) << written().toStdString();
  legend->SetTextStyle(ltsPlain);
  chart.Legend()->SetTextStyle(ltsRightValue);
  EXPECT_FALSE(written().contains(",50,")) << written().toStdString();
  EXPECT_EQ(p->CountLegendItems(), 4) << "outside its drawing: the kept points and the other slice";
  // Assigning none frees it.
  p->OtherSlice()->SetLegend(nullptr);
  EXPECT_FALSE(p->OtherSlice()->HasLegend());
}

// The grouped slice's legend belongs to the slices: the marks are drawn over it.
TEST(Pie, OtherSliceLegendIsDrawnBeforeTheMarks) {
  TChart chart(nullptr);
  chart.SetBounds(0, 0, 400, 300);
  chart.SetView3D(false);
  chart.Legend()->SetVisible(false);
  auto* canvas = new TKivRecordingCanvas;
  chart.SetInternalCanvas(canvas);
  auto* p = new TPieSeries(&chart);
  chart.AddSeries(p);
  for (const char* label : {"alpha", "beta", "gamma", "delta"}) p->Add(10 * (1 + QString(label).size()), label);
  p->OtherSlice()->SetStyle(poBelowValue);
  p->OtherSlice()->SetValue(55);  // beta is grouped: only its legend line names it
  p->OtherSlice()->Legend()->SetVisible(true);
  chart.Draw();
  int legendLine = -1, firstMark = -1;
  for (int i = 0; i < canvas->Log.size(); ++i) {
    const QString& l = canvas->Log[i];
    if (!l.startsWith("TextOut(")) continue;
    if (l.contains("beta") && legendLine < 0) legendLine = i;
    for (const char* mark : {"alpha", "gamma", "delta"})
      if (l.contains(mark) && firstMark < 0) firstMark = i;
  }
  ASSERT_GE(legendLine, 0);
  ASSERT_GE(firstMark, 0);
  EXPECT_LT(legendLine, firstMark);
}

// The circle's back colour: its own, else white on paper, the back wall's when that is not
// transparent, else the chart's; the legend symbols stand on it.
TEST(Circled, BackColorAndLegendCanvas) {
  TChart chart(nullptr);
  auto* r = new TRing(&chart);
  chart.AddSeries(r);
  chart.SetColor(clAqua);
  TColor back = clDefault;
  TBrushStyle style = bsSolid;
  struct Case {
    TColor Own;
    bool WallTransparent, Printing;
    TColor Expected;
  };
  const Case cases[] = {
      {clDefault, true, false, clAqua},  {clDefault, false, false, clYellow},
      {clDefault, false, true, clWhite}, {clRed, false, false, clRed},
      {clNone, false, false, clNone},
  };
  chart.BackWall()->SetColor(clYellow);
  for (const Case& c : cases) {
    r->SetCircleBackColor(c.Own);
    chart.BackWall()->SetTransparent(c.WallTransparent);
    chart.IsPrinting = c.Printing;
    EXPECT_EQ(r->CalcCircleBackColor(), c.Expected) << c.Own << c.WallTransparent << c.Printing;
    back = clDefault;
    r->PrepareLegendCanvas(0, back, style);
    EXPECT_EQ(back, c.Expected);
  }
  chart.IsPrinting = false;
}

// A series without marks borrows the circle of the first sibling of its class that has marks
// (drawn before or after it); a pie does not.
TEST_F(Bars, CircleOfASiblingWithMarks) {
  context.ChartRect = TRect{0, 0, 400, 300};
  auto ring = [&](bool marks) {
    auto* r = new TRing(&chart);
    chart.AddSeries(r);
    r->Add(3, "a fairly long mark text");
    r->Marks()->SetVisible(marks);
    return r;
  };
  TRing* plain = ring(false);
  TRing* marked = ring(true);
  // Drawn first, the plain series works the sibling's circle out.
  Draw(*plain);
  const TRect first = plain->CircleBox;
  Draw(*marked);
  const TRect box = marked->CircleBox;
  ASSERT_LT(box.Right - box.Left, 400);
  EXPECT_EQ(first, box);
  // Even when the sibling's circle of its last paint is another one.
  marked->Marks()->SetVisible(false);
  Draw(*marked);
  EXPECT_EQ(marked->CircleBox.Right - marked->CircleBox.Left, 400);
  marked->Marks()->SetVisible(true);
  plain->CircleBox = TRect{};
  Draw(*plain);
  EXPECT_EQ(plain->CircleBox, box);
  EXPECT_EQ(plain->RadiusX, marked->RadiusX);
  // An inactive sibling lends nothing.
  marked->SetActive(false);
  Draw(*plain);
  EXPECT_EQ(plain->CircleBox.Right - plain->CircleBox.Left, 400);

  auto* pie = AddBars<TPieSeries>({1, 2});
  auto* markedPie = AddBars<TPieSeries>({1, 2});
  pie->SetMultiPie(mpDisabled);
  markedPie->SetMultiPie(mpDisabled);
  markedPie->Marks()->SetVisible(true);
  Draw(*markedPie);
  Draw(*pie);
  EXPECT_NE(pie->CircleBox, markedPie->CircleBox);
}

namespace {
// A circled series that lays its circle out in a rectangle of its own, as the polar series do
// with the room of their labels.
class TInsetRing : public TRing {
  KIV_CLASS(TInsetRing, TRing)
 public:
  using TRing::TRing;
  void DoBeforeDrawValues(const TChartDrawContext& context) override {
    auto pass = FPass.Use(context);
    TRing::DoBeforeDrawValues(context);
    const TRect& r = context.ChartRect;
    SetCircleRect(TRect{r.Left + 50, r.Top + 30, r.Right - 50, r.Bottom - 30});
  }
};
KIV_IMPLEMENT(TInsetRing)
}  // namespace

// The lender keeps the circle it laid out itself: the borrower copies it, whether the lender
// is drawn before it or after it, and never lays the lender's circle out anew.
TEST_F(Bars, ABorrowedCircleIsTheLendersOwn) {
  context.ChartRect = TRect{0, 0, 400, 300};
  for (const bool lenderFirst : {true, false}) {
    SCOPED_TRACE(lenderFirst ? "lender first" : "lender later");
    chart.FreeAllSeries();
    auto add = [&](bool marks) {
      auto* r = new TInsetRing(&chart);
      chart.AddSeries(r);
      r->Add(3, "a mark");
      r->Marks()->SetVisible(marks);
      return r;
    };
    TInsetRing* lender = lenderFirst ? add(true) : nullptr;
    TInsetRing* borrower = add(false);
    if (lender == nullptr) lender = add(true);
    Draw(*lender);
    const TRect own = lender->CircleBox;
    ASSERT_LT(own.Right - own.Left, 300);
    Draw(*borrower);
    EXPECT_EQ(lender->CircleBox, own);
    EXPECT_EQ(borrower->CircleBox, own);
    EXPECT_EQ(borrower->RadiusX, lender->RadiusX);
    EXPECT_EQ(borrower->RadiusY, lender->RadiusY);
    // A lender without points, which the chart does not draw, lays its circle out for the
    // borrower.
    lender->Clear();
    lender->CircleBox = borrower->CircleBox = TRect{};
    Draw(*borrower);
    EXPECT_EQ(borrower->CircleBox, lender->CircleBox);
    EXPECT_GT(borrower->CircleBox.Right - borrower->CircleBox.Left, 100);
  }
}

// A circled series puts its own 3D view on the chart while it is in the chart and active, and
// gives the chart its own back once, whichever way it leaves.
TEST(Circled, ChartGetsItsOwn3DViewBackWhenThePieLeaves) {
  TComponent form(nullptr);
  auto* chart = new TChart(&form);
  chart->SetBounds(0, 0, 400, 300);
  TView3DOptions* v = chart->View3DOptions();
  v->SetElevation(340);
  v->SetRotation(350);
  v->SetPerspective(22);
  v->SetTilt(5);
  v->SetOrthogonal(true);
  auto view = [v] {
    return QString("%1 %2 %3 %4 %5")
        .arg(v->Elevation())
        .arg(v->Rotation())
        .arg(v->Perspective())
        .arg(v->Tilt())
        .arg(v->Orthogonal())
        .toStdString();
  };
  const std::string chartsOwn = view(), piesOwn = "315 360 0 0 0";
  auto* pie = new TPieSeries(&form);
  const struct {
    const char* Step;
    std::function<void()> Do;
    std::string Expected;
  } steps[] = {
      {"added", [&] { chart->AddSeries(pie); }, piesOwn},
      {"deactivated", [&] { pie->SetActive(false); }, chartsOwn},
      {"activated", [&] { pie->SetActive(true); }, piesOwn},
      {"removed by the chart", [&] { chart->RemoveSeries(pie); }, chartsOwn},
      {"added again", [&] { chart->AddSeries(pie); }, piesOwn},
      {"parent chart cleared", [&] { pie->SetParentChart(nullptr); }, chartsOwn},
      {"added once more", [&] { chart->AddSeries(pie); }, piesOwn},
      {"removed, then the user's elevation, then freed",
       [&] {
         chart->RemoveSeries(pie);
         v->SetElevation(300);
         delete pie;
         pie = nullptr;
       },
       "300 350 22 5 1"},
  };
  for (const auto& step : steps) {
    step.Do();
    EXPECT_EQ(view(), step.Expected) << step.Step;
    if (pie != nullptr && step.Expected == chartsOwn) {
      EXPECT_EQ(pie->SavedView3D(), nullptr) << step.Step;
    }
  }
  // Freed while in the chart, it gives the view back too.
  auto* other = new TPieSeries(&form);
  chart->AddSeries(other);
  ASSERT_EQ(view(), piesOwn);
  delete other;
  EXPECT_EQ(view(), "300 350 22 5 1");
}

// A pie's circle leaves room at its sides for the widest mark of the whole chart.
TEST_F(Bars, PieCircleMakesRoomForTheChartsWidestMark) {
  context.ChartRect = TRect{0, 0, 400, 300};
  auto* pie = AddBars<TPieSeries>({1, 2});
  pie->Marks()->SetVisible(true);
  pie->SetCircled(false);
  Draw(*pie);
  const int alone = pie->CircleBox.Right - pie->CircleBox.Left;
  auto* bars = AddBars<TBarSeries>({123456789012.0});
  ASSERT_GT(bars->MaxMarkWidth(), pie->MaxMarkWidth());
  Draw(*pie);
  const int beside = pie->CircleBox.Right - pie->CircleBox.Left;
  EXPECT_LT(beside, alone);
  EXPECT_NEAR(alone - beside, 2 * (bars->MaxMarkWidth() - pie->MaxMarkWidth()), 4);
}

// Round on the device: a device with twice the resolution across keeps twice the pixels across.
TEST(Circled, RoundOnTheDeviceAndRadiusOfAPoint) {
  struct Case {
    int DotsX, DotsY;
    TRect Rect;
    int RadiusX, RadiusY;
  } cases[] = {
      {3780, 3780, {0, 0, 400, 300}, 150, 150},
      {7560, 3780, {0, 0, 400, 300}, 200, 100},
      {7560, 3780, {0, 0, 400, 100}, 100, 50},
      {3780, 7560, {0, 0, 400, 300}, 75, 150},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.DotsX << " x " << c.DotsY);
    QImage image(c.Rect.Right, c.Rect.Bottom, QImage::Format_RGB32);
    image.setDotsPerMeterX(c.DotsX);
    image.setDotsPerMeterY(c.DotsY);
    TCanvas device(&image);
    TView3DOptions options;
    TKivCanvas3D canvas;
    canvas.SetUseBuffer(false);
    canvas.InitWindow(&device, &options, clWhite, false, c.Rect);
    TChartDrawContext context;
    context.Canvas = &canvas;
    context.ChartRect = c.Rect;
    // The circle laid out in a drawing on this device.
    struct TRingInContext : TRing {
      using TRing::TRing;
      void SetCircleRectIn(const TChartDrawContext& context, const TRect& rect) {
        auto pass = FPass.Use(context);
        SetCircleRect(rect);
      }
    } ring(nullptr);
    ring.Marks()->SetVisible(false);
    ring.SetCircled(true);
    ring.SetCircleRectIn(context, c.Rect);
    EXPECT_EQ(ring.RadiusX, c.RadiusX);
    EXPECT_EQ(ring.RadiusY, c.RadiusY);
  }

  // The radius through a pixel, in vertical axis units.
  TBarsChart chart(nullptr);
  auto* ring = new TRing(&chart);
  chart.AddSeries(ring);
  ring->SetCircleRect(TRect{0, 0, 200, 100});
  chart.LeftAxis()->SetMinMax(10, 60);
  EXPECT_DOUBLE_EQ(ring->PointToRadius(ring->CentreX, ring->CentreY), 10);
  EXPECT_DOUBLE_EQ(ring->PointToRadius(ring->CentreX + ring->RadiusX, ring->CentreY), 60);
  EXPECT_DOUBLE_EQ(ring->PointToRadius(ring->CentreX, ring->CentreY - ring->RadiusY / 2), 35);
  EXPECT_NEAR(ring->PointToRadius(ring->CentreX + 30, ring->CentreY + 40), 10 + 50 * std::hypot(0.3, 0.8), 1e-9);
}

// ---------------------------------------------------------------- Gantt, bubble, arrow

TEST_F(Bars, GanttBarsAndLinks) {
  TGanttSeries g(nullptr);
  g.AddGantt(10, 20, 2);
  g.AddGantt(0, 5, 1);
  EXPECT_EQ(g.NextTask()->GetValue(0), -1);
  context.HorizMap = TAxisMap::Make(0, 100, 0, 100, true);
  context.VertMap = TAxisMap::Make(0, 10, 0, 100, false);
  QStringList log = Draw(g, "^(Rectangle|LineTo)");
  ASSERT_EQ(log.size(), 2);
  EXPECT_TRUE(log.filter("LineTo").isEmpty()) << "unlinked tasks draw no line";
  const int v = g.Pointer()->VertSize();
  EXPECT_EQ(log.filter("Rectangle").size(), 2);
  EXPECT_TRUE(log.contains(QString("Rectangle(10,%1,21,%2)").arg(80 - v).arg(80 + v + 1))) << log.join(' ').toStdString();
  // A link to a task on the left still draws the three-piece line.
  // Ascending start: task 0 is (0..5, row 1), task 1 is (10..20, row 2).
  g.NextTask()->EditValues()[0] = 1;
  log = Draw(g, "^(MoveTo|LineTo)");
  EXPECT_EQ(log, (QStringList{"MoveTo(5,90)", "LineTo(7,90)", "LineTo(7,80)", "LineTo(10,80)"}));
  g.NextTask()->EditValues()[0] = -1;
  g.NextTask()->EditValues()[1] = 0;
  log = Draw(g, "^(MoveTo|LineTo)");
  EXPECT_EQ(log, (QStringList{"MoveTo(20,80)", "LineTo(10,80)", "LineTo(10,90)", "LineTo(0,90)"}));
  g.NextTask()->EditValues()[1] = 5;
  EXPECT_TRUE(Draw(g, "^LineTo").isEmpty());
  g.Pointer()->SetVisible(false);
  EXPECT_TRUE(Draw(g).isEmpty());
  EXPECT_EQ(g.MaxXValue(), 20);
  TLineSeries line(nullptr);
  EXPECT_FALSE(g.IsValidSourceOf(&line));
}

// The mark moves from the bar's start by half the bar and by half its own width: it begins over
// the middle of the bar. A callout length does not lift it (the row is plotted across).
TEST_F(Bars, GanttMarkStandsCentredOverItsBar) {
  auto* g = new TGanttSeries(&chart);
  chart.AddSeries(g);
  g->AddGantt(10, 20, 2, "Design");
  g->Marks()->SetVisible(true);
  context.HorizMap = TAxisMap::Make(0, 100, 0, 100, true);
  context.VertMap = TAxisMap::Make(0, 10, 0, 100, false);
  g->DrawMarks(context);
  const TSeriesMarkPosition* p = g->Marks()->Positions().Get(0);
  ASSERT_NE(p, nullptr);
  ASSERT_GT(p->BoxWidth, 10);
  EXPECT_NEAR(p->BoxTopLeft.x + p->BoxWidth / 2.0, 15, 1);
  EXPECT_EQ(p->ArrowStart.x, 15);
  EXPECT_EQ(p->ArrowEnd.x, 15);
  EXPECT_LE(p->BoxTopLeft.y + p->BoxHeight, 81) << "standing on the bar's row, not beside it";
  const TSeriesMarkPosition unlifted = *p;
  g->Marks()->SetArrowLength(12);
  g->DrawMarks(context);
  p = g->Marks()->Positions().Get(0);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->BoxTopLeft, unlifted.BoxTopLeft);
  EXPECT_EQ(p->ArrowEnd, unlifted.ArrowEnd);
}

TEST_F(Bars, BubbleRadiiInAxisUnits) {
  TBubbleSeries b(nullptr);
  b.AddBubble(50, 10, 5);
  EXPECT_EQ(b.MaxYValue(), 15);
  EXPECT_EQ(b.MinYValue(), 5);
  context.HorizMap = TAxisMap::Make(0, 100, 0, 100, true);
  context.VertMap = TAxisMap::Make(0, 20, 0, 200, false);
  QStringList log = Draw(b, "^Ellipse");
  ASSERT_EQ(log.size(), 1);
  EXPECT_EQ(log.front(), "Ellipse(0,50,100,150)") << "squared: both radii from the vertical axis";
  b.SetSquared(false);
  log = Draw(b, "^Ellipse");
  ASSERT_EQ(log.size(), 1);
  EXPECT_EQ(log.front(), "Ellipse(45,50,55,150)") << "an ellipse on axes of different scales";
  EXPECT_EQ(b.Clicked(context, 50, 100), 0);
  EXPECT_EQ(b.Clicked(context, 50, 40), -1);
  // What the line-type drawing asks for its gradient is the bubbles' pointer gradient.
  TCustomSeries& asSeries = b;
  EXPECT_EQ(asSeries.GetGradient(), b.Pointer()->Gradient());
  TLineSeries line(nullptr);
  EXPECT_EQ(static_cast<TCustomSeries&>(line).GetGradient(), line.Gradient());
}

TEST_F(Bars, ArrowListsAndRange) {
  TArrowSeries a(nullptr);
  a.AddArrow(0, 0, 10, 5);
  a.AddArrow(2, 2, 1, 1);
  EXPECT_EQ(a.EndXValues()->GetValue(0), 10);
  EXPECT_EQ(a.EndXValues()->GetValue(1), 1);
  EXPECT_EQ(a.EndYValues()->GetValue(0), 5);
  EXPECT_EQ(a.EndYValues()->GetValue(1), 1);
  EXPECT_EQ(a.MaxXValue(), 10);
  EXPECT_EQ(a.MaxYValue(), 5);
  a.SetArrowWidth(9);
  EXPECT_EQ(a.Pointer()->HorizSize(), 9);
  context.HorizMap = TAxisMap::Make(0, 10, 0, 100, true);
  context.VertMap = TAxisMap::Make(0, 10, 0, 100, false);
  EXPECT_FALSE(Draw(a, "^(Polygon|Polyline|LineTo)").isEmpty());
  EXPECT_EQ(a.Clicked(context, 50, 75), 0);
}

namespace {
// Logs each arrow with the pen it is drawn in, and the entity each one is drawn in.
struct TArrowLog : TKivRecordingCanvas {
  void Arrow(bool filled, const TPoint& from, const TPoint& to, int w, int h, int z, double percent) override {
    Log << QString("Arrow %1,%2 %3").arg(from.x).arg(from.y).arg(Pen()->Color(), 6, 16, QChar('0'));
    TKivRecordingCanvas::Arrow(filled, from, to, w, h, z, percent);
  }
  void BeginEntity(const QString& name) override { Log << "Entity " + name; }
};
}  // namespace

// Arrows are drawn by the point series' passes: last to first on an inverted axis, a shadow
// pass first in the shadow colour at its offset, each arrow an entity of its point.
TEST(Arrow, DrawnByThePointSeriesPasses) {
  struct Case {
    const char* Name;
    bool Inverted, Shadow;
    QStringList Order;  // entities in drawing order
  } cases[] = {
      {"forward", false, false, {"0", "1", "2"}},
      {"inverted axis", true, false, {"2", "1", "0"}},
      {"shadow", false, true, {"0", "1", "2", "0", "1", "2"}},
      {"shadow, inverted axis", true, true, {"2", "1", "0", "2", "1", "0"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Name);
    TChart chart(nullptr);
    chart.SetBounds(0, 0, 400, 300);
    chart.SetView3D(false);
    chart.Legend()->SetVisible(false);
    auto* canvas = new TArrowLog;
    canvas->RecordsEntities = true;
    chart.SetInternalCanvas(canvas);
    auto* a = new TArrowSeries(&chart);
    chart.AddSeries(a);
    a->SetSeriesColor(0x0000FF);
    a->Marks()->SetVisible(false);
    a->AddArrow(0, 0, 10, 5);
    a->AddArrow(2, 2, 1, 1);
    a->AddArrow(5, 5, 8, 1, QString(), 0x00FF00);  // a colour of its own stays in the shadow
    a->Shadow()->SetVisible(k.Shadow);
    a->Shadow()->SetColor(0x808080);
    a->Shadow()->SetHorizSize(4);
    a->Shadow()->SetVertSize(3);
    chart.BottomAxis()->SetInverted(k.Inverted);
    chart.Draw();
    const QStringList log = canvas->Log.filter(QRegularExpression("^(Arrow |Entity \\d+$)"));  // points, not the series
    QStringList order, arrows;
    for (int i = 0; i < log.size(); ++i) {
      if (!log[i].startsWith("Entity ")) continue;
      order << log[i].mid(7);
      ASSERT_LT(i + 1, log.size());
      ASSERT_TRUE(log[i + 1].startsWith("Arrow ")) << "the arrow inside its entity";
      arrows << log[i + 1];
    }
    EXPECT_EQ(order, k.Order);
    ASSERT_EQ(arrows.size(), order.size());
    const int n = 3;
    const QStringList normal = arrows.mid(arrows.size() - n);
    auto colour = [](const QString& arrow) { return arrow.section(' ', 2); };
    auto from = [](const QString& arrow) {
      const QStringList xy = arrow.section(' ', 1, 1).split(',');
      return TPoint{xy[0].toInt(), xy[1].toInt()};
    };
    for (int i = 0; i < n; ++i)
      EXPECT_EQ(colour(normal[i]), order[i] == "2" ? "00ff00" : "0000ff") << qPrintable(normal[i]);
    if (!k.Shadow) continue;
    for (int i = 0; i < n; ++i) {
      EXPECT_EQ(colour(arrows[i]), order[i] == "2" ? "00ff00" : "808080") << qPrintable(arrows[i]);
      EXPECT_EQ(from(arrows[i]).x, from(normal[i]).x + 4);
      EXPECT_EQ(from(arrows[i]).y, from(normal[i]).y + 3);
    }
  }
}

namespace {
class TTaggedArrow : public TArrowSeries {
  KIV_CLASS(TTaggedArrow, TArrowSeries)
 public:
  using TArrowSeries::TArrowSeries;
};
KIV_IMPLEMENT(TTaggedArrow)
}  // namespace

// Arrows take their points only from other arrow series: their end lists come along.
TEST(Arrow, ValidSourceIsAnotherArrowSeries) {
  TArrowSeries arrow(nullptr), other(nullptr);
  TTaggedArrow tagged(nullptr);
  TPointSeries point(nullptr);
  EXPECT_TRUE(arrow.IsValidSourceOf(&other));
  EXPECT_TRUE(arrow.IsValidSourceOf(&tagged));
  EXPECT_TRUE(tagged.IsValidSourceOf(&arrow));
  EXPECT_FALSE(arrow.IsValidSourceOf(&arrow));
  EXPECT_FALSE(arrow.IsValidSourceOf(&point));
}

// ---------------------------------------------------------------- gallery picture

namespace {
void Prepare(TKivCanvas3D& canvas, TCanvas& device, TView3DOptions& options, bool is3D, const TRect& r) {
  canvas.SetUseBuffer(false);
  canvas.InitWindow(&device, &options, clWhite, is3D, r);
  canvas.Projection(60, r, r);
  canvas.ResetState();
}
}  // namespace

TEST(Gallery, EveryTypeIn2DAnd3D) {
  const int cw = 300, ch = 220;
  QImage image(cw * 4, ch * 2, QImage::Format_RGB32);
  image.fill(Qt::white);
  const TColor palette[] = {clRed, clGreen, clBlue, clYellow, clFuchsia, clTeal, clOlive, clNavy};
  for (int row = 0; row < 2; ++row) {
    const bool is3D = row == 1;
    for (int col = 0; col < 4; ++col) {
      QImage cell(cw, ch, QImage::Format_RGB32);
      cell.fill(Qt::white);
      TCanvas device(&cell);
      TView3DOptions options;
      options.SetOrthogonal(true);
      TKivCanvas3D canvas;
      const TRect r{20, 30, cw - 20, ch - 20};
      Prepare(canvas, device, options, is3D, r);
      TBarsChart chart(nullptr);
      chart.SetView3D(is3D);
      TChartDrawContext context;
      context.Canvas = &canvas;
      context.ChartRect = r;
      context.View3D = is3D;
      context.StartZ = 0;
      context.EndZ = 40;
      context.MiddleZ = 20;
      auto bars = [&](int count, std::initializer_list<std::initializer_list<double>> sets) {
        int k = 0;
        for (auto values : sets) {
          auto* s = new TBarSeries(&chart);
          chart.AddSeries(s);
          s->Marks()->SetVisible(false);
          s->SetSeriesColor(palette[k++]);
          for (double v : values) s->Add(v);
        }
        (void)count;
      };
      if (col == 0) {  // side by side, with a shadow
        bars(3, {{30, 60, 45, 80}, {50, 20, 70, 40}});
        static_cast<TBarSeries*>(chart.Series(0))->Shadow()->SetSize(4);
        context.HorizMap = TAxisMap::Make(-0.5, 3.5, r.Left, r.Right, true);
        context.VertMap = TAxisMap::Make(0, 100, r.Top, r.Bottom, false);
      } else if (col == 1) {  // stacked, with cylinders and gradients
        bars(3, {{30, 60, 45, 80}, {50, 20, 70, 40}, {10, 15, 20, 25}});
        static_cast<TBarSeries*>(chart.Series(0))->SetMultiBar(mbStacked);
        static_cast<TBarSeries*>(chart.Series(1))->SetBarStyle(bsRectGradient);
        static_cast<TBarSeries*>(chart.Series(2))->SetBarStyle(bsCilinder);
        context.HorizMap = TAxisMap::Make(-0.5, 3.5, r.Left, r.Right, true);
        context.VertMap = TAxisMap::Make(0, 160, r.Top, r.Bottom, false);
      } else if (col == 2) {  // a pie with an exploded slice
        auto* p = new TPieSeries(&chart);
        chart.AddSeries(p);
        p->Marks()->SetVisible(false);
        for (double v : {10, 20, 30, 40, 25}) p->Add(v);
        p->ExplodePercents().Put(3, 25);
      } else {  // Gantt and bubbles
        auto* g = new TGanttSeries(&chart);
        chart.AddSeries(g);
        g->Pointer()->SetVertSize(6);
        g->AddGantt(0, 4, 1);
        g->AddGantt(5, 9, 2);
        g->AddGantt(2, 6, 3);
        g->NextTask()->EditValues()[0] = 1;
        auto* b = new TBubbleSeries(&chart);
        chart.AddSeries(b);
        b->AddBubble(2, 6, 0.6);
        b->AddBubble(7, 5, 0.9);
        b->AddBubble(4, 7, 0.4);
        context.HorizMap = TAxisMap::Make(-1, 10, r.Left, r.Right, true);
        context.VertMap = TAxisMap::Make(0, 8, r.Top, r.Bottom, false);
      }
      for (TChartSeries* s : chart.SeriesList()) s->Draw(context);
      canvas.EndPaint();
      QPainter painter(&image);
      painter.drawImage(col * cw, row * ch, cell);
      // Something other than the background was drawn in the plot.
      int inked = 0;
      for (int y = r.Top; y < r.Bottom; y += 3)
        for (int x = r.Left; x < r.Right; x += 3) inked += cell.pixel(x, y) != qRgb(255, 255, 255);
      EXPECT_GT(inked, 100) << "cell " << col << " row " << row;
    }
  }
  const QString dir = QDir::tempPath() + "/chart_bars";
  QDir().mkpath(dir);
  ASSERT_TRUE(image.save(dir + "/gallery.png"));
}
