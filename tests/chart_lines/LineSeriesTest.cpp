// Line, point and area series through the recording canvas: segments, stairs, the segment
// entering from the left edge, stacking, the area's origin, pointers, shadow and clicks.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <cstdlib>
#include <functional>
#include <set>

#include "KivRecCanvas.h"
#include "KivSeries.h"
#include "LinesChart.h"
#include "QtTestEnv.h"

namespace {

struct Lines : testing::Test {
  TKivRecordingCanvas canvas;
  TChartDrawContext context;

  Lines() {
    context.Canvas = &canvas;
    context.HorizMap = TAxisMap::Make(0, 100, 0, 100, true);
    context.VertMap = TAxisMap::Make(0, 100, 0, 100, false);
    context.ChartRect = TRect{0, 0, 100, 100};
  }
  QStringList Draw(TCustomLineSeries& s, const QString& pattern = "^(MoveTo|LineTo)") {
    canvas.Log.clear();
    s.Draw(context);
    return canvas.Log.filter(QRegularExpression(pattern));
  }
};

}  // namespace

TEST_F(Lines, LineSegmentsAndStairs) {
  TLineSeries s(nullptr);
  s.AddXY(10, 50);
  s.AddXY(20, 70);
  s.AddXY(30, 60);
  EXPECT_EQ(Draw(s), (QStringList{"MoveTo(10,50)", "LineTo(20,30)", "MoveTo(20,30)", "LineTo(30,40)"}));
  s.SetStairs(true);
  EXPECT_EQ(Draw(s).filter("LineTo"),
            (QStringList{"LineTo(20,50)", "LineTo(20,30)", "LineTo(30,30)", "LineTo(30,40)"}));
  s.SetInvertedStairs(true);
  EXPECT_EQ(Draw(s).filter("LineTo"),
            (QStringList{"LineTo(10,30)", "LineTo(20,30)", "LineTo(20,40)", "LineTo(30,40)"}));
}

TEST_F(Lines, FirstVisiblePointStartsAtTheEdgeWhereTheLineCrossesIt) {
  TLinesChart chart;
  TLineSeries& s = *new TLineSeries(nullptr);
  chart.AddSeries(&s);
  for (int i = 0; i < 10; ++i) s.AddXY(i * 10, i == 5 ? 60 : 40);
  context.HorizMap = TAxisMap::Make(45, 100, 0, 55, true);
  context.ChartRect = TRect{0, 0, 55, 100};
  const QStringList log = Draw(s);
  ASSERT_GE(log.size(), 2);
  EXPECT_EQ(log[0], "MoveTo(0,50)");  // X 45 is half-way from 40 (point 4) to 60 (point 5)
  EXPECT_EQ(log[1], "LineTo(5,40)");
}

// Stacked, the entering segment starts at the height the series is plotted at, not at its own
// value: a flat line on top of another stays flat to the edge, with or without stairs.
TEST_F(Lines, StackedSeriesEntersAtItsStackedHeight) {
  // 25 on 25 is plotted at 50 (pixel 50); as a percentage the top series is at 100 (pixel 0).
  for (auto [stack, pixel] : {std::pair{cssStack, 50}, std::pair{cssStack100, 0}}) {
    for (bool stairs : {false, true}) {
      TLinesChart chart;
      TLineSeries& under = *new TLineSeries(nullptr);
      TLineSeries& over = *new TLineSeries(nullptr);
      for (TLineSeries* s : {&under, &over}) {
        chart.AddSeries(s);
        for (int i = 0; i < 10; ++i) s->AddXY(i * 10, 25);
        s->SetStacked(stack);
        s->SetStairs(stairs);
      }
      context.HorizMap = TAxisMap::Make(45, 100, 0, 55, true);
      context.ChartRect = TRect{0, 0, 55, 100};
      const QStringList log = Draw(over);
      const std::string what = "stack " + std::to_string(int(stack)) + (stairs ? " stairs" : "");
      ASSERT_GE(log.size(), 2) << what;
      // From the edge (the move there is left out where the pen already stands).
      EXPECT_TRUE(log.contains(QString("LineTo(5,%1)").arg(pixel))) << log.join(' ').toStdString() << " " << what;
      for (const QString& step : log) EXPECT_TRUE(step.endsWith(QString(",%1)").arg(pixel))) << step.toStdString() << " " << what;
    }
  }
}

TEST_F(Lines, VisibleRangeByBinarySearch) {
  // X 10 to 20 on the axis; points at 5, 10, 15, 25.
  context.HorizMap = TAxisMap::Make(10, 20, 0, 100, true);
  TLinesChart chart;
  auto* points = new TPointSeries(nullptr);
  auto* line = new TLineSeries(nullptr);
  for (TCustomLineSeries* s :
       {static_cast<TCustomLineSeries*>(points), static_cast<TCustomLineSeries*>(line)}) {
    chart.AddSeries(s);
    for (double x : {5, 10, 15, 25}) s->AddXY(x, 1);
  }
  Draw(*points);
  Draw(*line);
  EXPECT_EQ(std::make_pair(points->FirstValueIndex, points->LastValueIndex), std::make_pair(1, 2));
  EXPECT_EQ(std::make_pair(line->FirstValueIndex, line->LastValueIndex), std::make_pair(1, 3));
  // A horizontal area shows only the points inside the vertical range, as the other series do.
  context.VertMap = TAxisMap::Make(10, 20, 0, 100, false);
  auto* area = new THorizAreaSeries(nullptr);
  chart.AddSeries(area);
  for (double y : {5, 10, 15, 25}) area->AddXY(1, y);
  Draw(*area);
  EXPECT_EQ(std::make_pair(area->FirstValueIndex, area->LastValueIndex), std::make_pair(1, 3));
  context.VertMap = TAxisMap::Make(0, 100, 0, 100, false);
  // Everything left of the view: nothing visible.
  context.HorizMap = TAxisMap::Make(30, 40, 0, 100, true);
  EXPECT_TRUE(Draw(*line).isEmpty());
  EXPECT_EQ(line->FirstValueIndex, -1);
}

TEST_F(Lines, NullPointsByTreatment) {
  struct Case {
    TTreatNullsStyle treat;
    QStringList lines;
  } cases[] = {
      {tnDontPaint, {"LineTo(40,50)"}},
      {tnSkip, {"LineTo(30,50)", "LineTo(40,50)"}},
      {tnIgnore, {"LineTo(20,80)", "LineTo(30,50)", "LineTo(40,50)"}},
  };
  for (const Case& c : cases) {
    TLineSeries s(nullptr);
    s.AddXY(10, 50);
    s.AddXY(20, 20);
    s.SetNull(1);
    s.AddXY(30, 50);
    s.AddXY(40, 50);
    s.SetTreatNulls(c.treat);
    EXPECT_EQ(Draw(s).filter("LineTo"), c.lines) << int(c.treat);
  }
}

TEST_F(Lines, StackedSeriesAddUp) {
  TLinesChart chart;
  auto* a = new TLineSeries(nullptr);
  auto* b = new TLineSeries(nullptr);
  auto* c = new TAreaSeries(nullptr);
  chart.AddSeries(a);
  chart.AddSeries(b);
  chart.AddSeries(c);
  a->AddXY(10, 3);
  a->AddXY(20, -2);
  a->AddXY(30, 0);
  b->AddXY(10, 4);
  b->AddXY(20, -5);
  b->AddXY(30, 0);
  c->AddXY(10, 50);

  auto* h = new THorizLineSeries(nullptr);
  chart.AddSeries(h);
  a->SetStacked(cssStack);
  EXPECT_EQ(b->Stacked(), cssStack) << "every line series of the chart stacks";
  EXPECT_EQ(h->Stacked(), cssStack) << "a horizontal line is a line series too";
  EXPECT_EQ(c->Stacked(), cssNone) << "other classes keep theirs";
  h->SetStacked(cssOverlap);
  EXPECT_EQ(a->Stacked(), cssStack) << "a line series is no horizontal line";
  h->SetStacked(cssStack);
  // Setting the value a series already has still hands it to those added since.
  auto* late = new TLineSeries(nullptr);
  chart.AddSeries(late);
  ASSERT_EQ(late->Stacked(), cssNone);
  a->SetStacked(cssStack);
  EXPECT_EQ(late->Stacked(), cssStack);
  chart.RemoveSeries(late);
  delete late;
  const QStringList lines = Draw(*b);
  EXPECT_EQ(lines.first(), "MoveTo(10,93)");  // 3 + 4
  EXPECT_TRUE(lines.contains("LineTo(20,100)")) << "-5 stacks on -2 only: -7 is held at the axis end";
  EXPECT_EQ(b->MaxYValue(), 7);
  EXPECT_EQ(b->MinYValue(), -7);

  b->SetStacked(cssStack100);
  EXPECT_EQ(Draw(*b).first(), "MoveTo(10,0)");
  EXPECT_EQ(Draw(*a).first(), "MoveTo(10,57)");  // 3 of 7: 42.857 %
  EXPECT_TRUE(Draw(*b).contains("LineTo(30,100)")) << "all zero: the axis' end pixel";
  EXPECT_EQ(b->MaxYValue(), 100);
}

TEST_F(Lines, AreaFillsTowardsItsOrigin) {
  TAreaSeries s(nullptr);
  s.AddXY(10, 80);
  s.AddXY(20, 60);
  s.SetUseYOrigin(true);
  s.SetYOrigin(50);
  EXPECT_EQ(Draw(s, "^Polygon"), (QStringList{"Polygon(10,50 10,20 20,40 20,50)"}));
  EXPECT_EQ(s.MinYValue(), 50);
  // Stacked, it still fills towards its own origin.
  s.SetMultiArea(maStacked);
  EXPECT_EQ(Draw(s, "^Polygon"), (QStringList{"Polygon(10,50 10,20 20,40 20,50)"}));
  s.SetMultiArea(maNone);
  s.SetUseYOrigin(false);
  EXPECT_EQ(Draw(s, "^Polygon"), (QStringList{"Polygon(10,100 10,20 20,40 20,100)"}));
  s.SetStairs(true);
  EXPECT_EQ(Draw(s, "^Polygon"), (QStringList{"Polygon(10,100 10,20 20,20 20,100)"}));
}

TEST_F(Lines, PointersAreDrawnOnePointBehind) {
  TLineSeries s(nullptr);
  s.Pointer()->SetVisible(true);
  s.Pointer()->SetStyle(psCircle);
  s.AddXY(10, 50);
  s.AddXY(20, 60);
  s.AddXY(30, 50);
  EXPECT_EQ(Draw(s, "^(LineTo|Ellipse)"),
            (QStringList{"LineTo(20,40)", "Ellipse(6,46,14,54)", "LineTo(30,50)", "Ellipse(16,36,24,44)",
                         "Ellipse(26,46,34,54)"}));
}

TEST_F(Lines, ShadowIsDrawnFirstAtItsOffset) {
  TLineSeries s(nullptr);
  s.AddXY(10, 50);
  s.AddXY(20, 60);
  s.Shadow()->SetVisible(true);
  s.Shadow()->SetHorizSize(3);
  s.Shadow()->SetVertSize(2);
  EXPECT_EQ(Draw(s).filter("LineTo"), (QStringList{"LineTo(23,42)", "LineTo(20,40)"}));
}

// The shadow and outline passes draw in their colour where the series colour would show;
// points with a colour of their own keep it.
TEST_F(Lines, ShadowAndOutlineTakeTheSeriesColourOnly) {
  struct TPenCanvas : TKivRecordingCanvas {
    QStringList Pens;
    void LineTo(int x, int y) override {
      Pens << QString("%1,%2 %3").arg(x).arg(y).arg(uint(Pen()->Color()), 6, 16, QChar('0'));
      TKivRecordingCanvas::LineTo(x, y);
    }
  };
  struct Case {
    const char* name;
    bool ownColours;
    QStringList shadow, outline;
  } cases[] = {
      {"series colour", false, {"23,42 808080", "20,40 0000ff"}, {"20,40 404040", "20,40 0000ff"}},
      {"own colours", true, {"23,42 00ff00", "20,40 00ff00"}, {"20,40 00ff00", "20,40 00ff00"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TPenCanvas pens;
    context.Canvas = &pens;
    TLineSeries s(nullptr);
    s.SetSeriesColor(0x0000FF);
    s.AddXY(10, 50, "", c.ownColours ? TColor(0x00FF00) : clDefault);
    s.AddXY(20, 60, "", c.ownColours ? TColor(0x00FF00) : clDefault);
    s.SetColorEachPoint(c.ownColours);
    s.Shadow()->SetVisible(true);
    s.Shadow()->SetColor(0x808080);
    s.Shadow()->SetHorizSize(3);
    s.Shadow()->SetVertSize(2);
    s.Draw(context);
    EXPECT_EQ(pens.Pens, c.shadow);
    pens.Pens.clear();
    s.Shadow()->SetVisible(false);
    s.OutLine()->SetVisible(true);
    s.OutLine()->SetColor(0x404040);
    s.Draw(context);
    EXPECT_EQ(pens.Pens, c.outline);
  }
  context.Canvas = &canvas;
}

TEST_F(Lines, PointClicksHitTheSymbol) {
  TPointSeries s(nullptr);
  s.AddXY(10, 50);
  s.AddXY(40, 50);
  int clicked = -1;
  s.OnClickPointer = [&](TCustomSeries*, int index, int, int) { clicked = index; };
  EXPECT_EQ(s.Clicked(context, 42, 47), 1);
  EXPECT_EQ(clicked, 1);
  EXPECT_EQ(s.Clicked(context, 25, 50), -1) << "no line to click on";
  // The chart asks whether the series takes clicks at all: a shown pointer with a handler does.
  const TChartSeries& base = s;
  EXPECT_TRUE(base.RaiseClicked());
  s.Pointer()->SetVisible(false);
  EXPECT_FALSE(base.RaiseClicked());
  s.Pointer()->SetVisible(true);
  s.OnClickPointer = nullptr;
  EXPECT_FALSE(base.RaiseClicked());
  TLineSeries line(nullptr);
  line.AddXY(10, 50);
  line.AddXY(40, 50);
  EXPECT_EQ(line.Clicked(context, 25, 50), 0);
  EXPECT_EQ(line.Clicked(context, 40, 50), 1);
}

TEST_F(Lines, ClassSettings) {
  TPointSeries p(nullptr);
  EXPECT_TRUE(p.Pointer()->Visible());
  EXPECT_FALSE(p.ClickableLine());
  // A point series' transparency is its pointer's, whichever of the two was set.
  p.Pointer()->SetTransparency(40);
  EXPECT_EQ(p.Transparency(), 40);
  EXPECT_EQ(p.GetTransparency(), 40);
  p.SetTransparency(70);
  EXPECT_EQ(p.Pointer()->Transparency(), 70);
  EXPECT_EQ(p.Transparency(), 70);
  TLineSeries l(nullptr);
  l.Pointer()->SetVisible(true);
  l.Assign(&p);
  EXPECT_FALSE(l.Pointer()->Visible()) << "a line takes no pointer from a point series";
  EXPECT_TRUE(l.DrawLine());
  TAreaSeries a(nullptr);
  a.SetMultiArea(maStacked100);
  EXPECT_EQ(a.Stacked(), cssStack100);
  a.SetStacked(cssOverlap);
  EXPECT_EQ(a.MultiArea(), maNone);
  EXPECT_EQ(a.GetEditorClass(), "TAreaSeriesEditor");
}

TEST_F(Lines, GalleryVariants) {
  TLineSeries l(nullptr);
  EXPECT_EQ(l.CreateSubGallery().size(), 9);
  l.SetSubGallery(3);
  EXPECT_EQ(l.LineHeight(), 5);
  l.SetSubGallery(8);
  EXPECT_TRUE(l.OutLine()->Visible());
  TPointSeries p(nullptr);
  EXPECT_EQ(p.CreateSubGallery().size(), 14);
  EXPECT_EQ(p.CreateSubGallery()[10], "Down Tri.");
  p.SetSubGallery(9);
  EXPECT_EQ(p.Pointer()->Style(), psCircle);
  EXPECT_EQ(p.Pointer()->HorizSize(), 8);
  TAreaSeries a(nullptr);
  EXPECT_EQ(a.CreateSubGallery()[7], "Stack 100%");
  a.SetSubGallery(7);
  EXPECT_EQ(a.MultiArea(), maStacked100);
}

// The horizontal series plot X along the horizontal axis from its left end; stacking adds up
// the X values.
TEST_F(Lines, HorizontalSeriesPlotX) {
  THorizLineSeries line(nullptr);
  EXPECT_FALSE(line.YMandatory());
  EXPECT_EQ(line.XValues()->Order(), loNone);
  EXPECT_EQ(line.YValues()->Order(), loAscending);
  for (auto [x, y] : {std::pair{50, 10}, {20, 20}, {70, 30}}) line.AddXY(x, y);
  EXPECT_EQ(Draw(line).filter("LineTo"), (QStringList{"LineTo(20,80)", "LineTo(70,70)"}));
  EXPECT_EQ(line.MaxXValue(), 70);
  EXPECT_EQ(line.MinYValue(), 10);

  struct Case {
    const char* name;
    bool useOrigin;
    bool stairs;
    QStringList polygons;
  } cases[] = {
      {"to the left axis",
       false,
       false,
       {"Polygon(0,90 50,90 20,80 0,80)", "Polygon(0,80 20,80 70,70 0,70)"}},
      {"to the origin",
       true,
       false,
       {"Polygon(10,90 50,90 20,80 10,80)", "Polygon(10,80 20,80 70,70 10,70)"}},
      {"stairs", false, true, {"Polygon(0,90 20,90 20,80 0,80)", "Polygon(0,80 70,80 70,70 0,70)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    THorizAreaSeries area(nullptr);
    for (auto [x, y] : {std::pair{50, 10}, {20, 20}, {70, 30}}) area.AddXY(x, y);
    area.SetUseYOrigin(c.useOrigin);
    area.SetYOrigin(10);
    area.SetStairs(c.stairs);
    EXPECT_EQ(Draw(area, "^Polygon"), c.polygons);
    EXPECT_EQ(area.MinXValue(), c.useOrigin ? 10 : 20);
    EXPECT_EQ(area.Gradient()->Direction(), gdRightLeft);
    EXPECT_EQ(area.Clicked(context, 5, 85), c.useOrigin ? -1 : 0) << "inside the first piece";
  }

  TLinesChart chart;
  auto* a = new THorizLineSeries(nullptr);
  auto* b = new THorizLineSeries(nullptr);
  chart.AddSeries(a);
  chart.AddSeries(b);
  a->AddXY(30, 10);
  b->AddXY(20, 10);
  b->AddXY(25, 20);
  a->AddXY(5, 20);
  b->SetStacked(cssStack);
  EXPECT_EQ(Draw(*b).first(), "MoveTo(50,90)");
  EXPECT_EQ(b->MaxXValue(), 50);
  EXPECT_EQ(b->MaxYValue(), 20);

  // Marks stand beside the points: the right margin takes the widest of them.
  a->Marks()->SetVisible(true);
  a->Marks()->SetStyle(smsLabel);
  a->AddXY(1, 30, "a rather long mark");
  int left = 0, right = 0, top = 0, bottom = 0;
  a->CalcHorizMargins(left, right);
  a->CalcVerticalMargins(top, bottom);
  EXPECT_EQ(right, a->MaxMarkWidth());
  EXPECT_GT(right, 40);
  EXPECT_LT(top, 40);
}

namespace {
// Records the rectangles that transparency blends over.
class TBlendRecordingCanvas : public TKivRecordingCanvas {
 public:
  TKivBlend* BeginBlending(const TRect& r, int transparency) override {
    Log << QString("Blend(%1,%2,%3,%4 %5%)")
               .arg(r.Left)
               .arg(r.Top)
               .arg(r.Right)
               .arg(r.Bottom)
               .arg(transparency);
    return TKivRecordingCanvas::BeginBlending(r, transparency);
  }
};

QString PolygonOf(std::initializer_list<TPoint> points) {
  const std::vector<TPoint> p(points);
  return "Polygon(" + TKivRecordingCanvas::Points(p.data(), int(p.size()) - 1) + ")";
}
// A 100x100 pixel 3D view with the series between depths 10 and 30, axes mapped one to one.
TChartDrawContext Context3D(TKivRecordingCanvas& canvas, TView3DOptions& options) {
  canvas.InitWindow(canvas.ReferenceCanvas(), &options, clWhite, true, TRect{0, 0, 100, 100});
  canvas.Projection(100, TRect{0, 0, 100, 100}, TRect{0, 0, 100, 100});
  TChartDrawContext context;
  context.Canvas = &canvas;
  context.HorizMap = TAxisMap::Make(0, 100, 0, 100, true);
  context.VertMap = TAxisMap::Make(0, 100, 0, 100, false);
  context.ChartRect = TRect{0, 0, 100, 100};
  context.View3D = true;
  context.StartZ = 10;
  context.MiddleZ = 20;
  context.EndZ = 30;
  return context;
}
}  // namespace

// In 3D a line is a ribbon between the series' front and back; LineHeight adds a face below
// it on the front, closed at the last point; a gradient fills the ribbon and transparency
// blends over the projected ribbon.
TEST(LinesIn3D, RibbonFacesGradientAndTransparency) {
  TBlendRecordingCanvas canvas;
  TView3DOptions options;
  TChartDrawContext context = Context3D(canvas, options);
  auto at = [&](int x, int y, int z) { return canvas.Calculate3DPosition(x, y, z); };
  const QString ribbon1 = PolygonOf({at(10, 50, 10), at(20, 40, 10), at(20, 40, 30), at(10, 50, 30)});
  const QString ribbon2 = PolygonOf({at(20, 40, 10), at(30, 45, 10), at(30, 45, 30), at(20, 40, 30)});
  const QString face1 = PolygonOf({at(10, 50, 10), at(20, 40, 10), at(20, 45, 10), at(10, 55, 10)});
  const QString face2 = PolygonOf({at(20, 40, 10), at(30, 45, 10), at(30, 50, 10), at(20, 45, 10)});
  const QString side = PolygonOf({at(30, 45, 10), at(30, 45, 30), at(30, 50, 30), at(30, 50, 10)});
  struct Case {
    const char* name;
    int lineHeight;
    bool gradient;
    int transparency;
    QStringList expected;
  } cases[] = {
      {"ribbon", 0, false, 0, {ribbon1, ribbon2}},
      {"front face", 5, false, 0, {ribbon1, face1, ribbon2, face2, side}},
      {"gradient", 0, true, 0, {"Clip", "GradientFill", ribbon1, "Clip", "GradientFill", ribbon2}},
      {"transparency", 0, false, 40, {"Blend", ribbon1, "Blend", ribbon2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TLineSeries s(nullptr);
    s.AddXY(10, 50);
    s.AddXY(20, 60);
    s.AddXY(30, 55);
    s.SetLineHeight(c.lineHeight);
    s.Gradient()->SetVisible(c.gradient);
    s.SetTransparency(c.transparency);
    canvas.Log.clear();
    s.Draw(context);
    QStringList got;
    for (const QString& l : canvas.Log)
      if (l.startsWith("Polygon"))
        got << l;
      else if (l.startsWith("ClipPolygon"))
        got << "Clip";
      else if (l.startsWith("GradientFill"))
        got << "GradientFill";
      else if (l.startsWith("Blend"))
        got << "Blend";
    EXPECT_EQ(got, c.expected);
    if (c.transparency > 0) {
      // The blend covers the projected ribbon, its depth widened by the pen.
      const QStringList blends = canvas.Log.filter("Blend");
      const TPoint front = at(10, 50, 10 - 2), back = at(20, 40, 30 + 2);
      EXPECT_EQ(blends.first(), QString("Blend(%1,%2,%3,%4 40%)")
                                    .arg(std::min(front.x, back.x) - 2)
                                    .arg(std::min(front.y, back.y) - 2)
                                    .arg(std::max(front.x, back.x) + 2)
                                    .arg(std::max(front.y, back.y) + 2));
    }
  }
}

// 3D stairs: the riser of each step is shaded with Dark3D and its tread keeps the plain colour,
// whichever way round the stairs go.
TEST(LinesIn3D, StairRisersAreShadedEitherWayRound) {
  class TBrushRecordingCanvas : public TKivRecordingCanvas {
   public:
    QList<TColor> Fills;
    void Polygon(const TPoint* p, int high) override {
      Fills << Brush()->Color();
      TKivRecordingCanvas::Polygon(p, high);
    }
    using TKivRecordingCanvas::Polygon;
  } canvas;
  TView3DOptions options;
  TChartDrawContext context = Context3D(canvas, options);
  const TColor plain = clRed, shaded = ApplyDark(clRed, DarkColorQuantity);
  struct Case {
    bool inverted, dark;
    QList<TColor> expected;  // the first step's two planes in drawing order
  } cases[] = {
      {false, true, {plain, shaded}},   // tread, then riser
      {true, true, {shaded, plain}},    // riser, then tread
      {true, false, {plain, plain}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "inverted " << c.inverted << " dark " << c.dark);
    TLineSeries s(nullptr);
    s.SetSeriesColor(clRed);
    s.SetColorEachLine(false);
    s.SetStairs(true);
    s.SetInvertedStairs(c.inverted);
    s.SetDark3D(c.dark);
    s.AddXY(10, 50);
    s.AddXY(20, 60);
    s.AddXY(30, 55);
    canvas.Fills.clear();
    s.Draw(context);
    ASSERT_EQ(canvas.Fills.size(), 4);
    EXPECT_EQ(canvas.Fills.mid(0, 2), c.expected);
    EXPECT_EQ(canvas.Fills.mid(2, 2), c.expected) << "each step starts plain again";
  }
}

// In 3D a click anywhere on a segment's ribbon, not only on its front edge, hits the segment;
// a click beside the ribbon hits nothing.
TEST(LinesIn3D, ClicksOnTheRibbonHitTheSegment) {
  TKivRecordingCanvas canvas;
  TView3DOptions options;
  TChartDrawContext context = Context3D(canvas, options);
  TLineSeries s(nullptr);
  s.AddXY(10, 50);
  s.AddXY(40, 50);
  s.AddXY(70, 20);
  auto at = [&](int x, int y, int z) { return canvas.Calculate3DPosition(x, y, z); };
  // Above both edges of the first ribbon on the screen.
  const TPoint above{at(25, 50, 10).x, std::min(at(25, 50, 10).y, at(25, 50, 30).y) - 3};
  const TPoint front = at(25, 50, 10);
  const TPoint beside{front.x, at(25, 50, 30).y < front.y ? front.y + 2 : front.y - 2};
  struct Case {
    const char* name;
    TPoint click;
    int expected;
  } cases[] = {
      {"front edge", at(25, 50, 10), 0},
      {"half way back", at(25, 50, 20), 0},
      {"near the back edge", at(25, 50, 29), 0},
      {"second ribbon", at(55, 65, 20), 1},
      {"above the ribbon", above, -1},
      // Two pixels off the front edge, on the side away from the ribbon: near the line, but
      // not on the ribbon.
      {"beside the front edge", beside, -1},
      {"behind the series", at(25, 50, 60), -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(s.Clicked(context, c.click.x, c.click.y), c.expected);
  }
}

// A 2D area with a gradient: each piece is clipped and filled over the span from the highest
// value to the origin, then outlined.
TEST_F(Lines, AreaGradientSpansFromTheHighestValue) {
  TAreaSeries s(nullptr);
  s.AddXY(10, 80);
  s.AddXY(20, 60);
  s.AddXY(30, 70);
  s.Gradient()->SetVisible(true);
  const QStringList log = Draw(s, "^(ClipPolygon|GradientFill|Polygon)");
  ASSERT_EQ(log.size(), 6);
  EXPECT_TRUE(log[0].startsWith("ClipPolygon(10,100 10,20 20,40 20,100")) << log[0].toStdString();
  EXPECT_TRUE(log[1].startsWith("GradientFill(10,20,20,100")) << log[1].toStdString();
  EXPECT_EQ(log[2], "Polygon(10,100 10,20 20,40 20,100)");
  EXPECT_TRUE(log[4].startsWith("GradientFill(20,20,30,100")) << log[4].toStdString();
}

// Pictures of the turned and the 3D series (LINES_PICTURES=dir keeps them): the horizontal
// area fills from the left axis to its line, the 3D line shows its front face below the ribbon.
TEST(LinePictures, HorizontalAreaAnd3DFrontFace) {
  const char* keep = std::getenv("LINES_PICTURES");
  {
    QImage image(400, 300, QImage::Format_RGB32);
    TLinesChart chart;
    auto* area = new THorizAreaSeries(nullptr);
    chart.AddSeries(area);
    area->SetSeriesColor(clRed);
    for (int i = 0; i < 10; ++i) area->AddXY(20 + (i % 3) * 10, i);
    chart.PaintTo(image);
    if (keep) image.save(QString("%1/horiz_area.png").arg(keep));
    const TRect r = chart.ChartArea;
    const int y = (r.Top + r.Bottom) / 2;
    EXPECT_EQ(image.pixel(r.Left + 3, y), qRgb(255, 0, 0)) << "filled from the left axis";
    EXPECT_NE(image.pixel(r.Right - 3, y), qRgb(255, 0, 0)) << "not beyond the line";
  }
  {
    QImage image(400, 300, QImage::Format_RGB32);
    TLinesChart chart;
    chart.SetView3D(true);
    auto* line = new TLineSeries(nullptr);
    chart.AddSeries(line);
    line->SetSeriesColor(clBlue);
    line->SetLineHeight(20);
    for (int i = 0; i < 6; ++i) line->AddXY(i, 10 + (i % 2) * 5);
    chart.PaintTo(image);
    if (keep) image.save(QString("%1/line_3d_height.png").arg(keep));
    int blue = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        blue += qBlue(image.pixel(x, y)) > 150 && qRed(image.pixel(x, y)) < 80;
    EXPECT_GT(blue, 20 * 250) << "ribbon and a face 20 pixels high along the plot";
  }
  for (bool view3D : {false, true}) {
    QImage image(400, 300, QImage::Format_RGB32);
    TLinesChart chart;
    chart.SetView3D(view3D);
    auto* area = new TAreaSeries(nullptr);
    chart.AddSeries(area);
    area->Gradient()->SetVisible(true);
    area->Gradient()->SetStartColor(clRed);
    area->Gradient()->SetEndColor(clYellow);
    for (int i = 0; i < 8; ++i) area->AddXY(i, 10 + (i % 3) * 4);
    area->SetUseYOrigin(true);
    area->SetYOrigin(0);
    chart.PaintTo(image);
    if (keep) image.save(QString("%1/area_gradient_%2.png").arg(keep).arg(view3D ? "3d" : "2d"));
    // Inside the area the colour runs from red to yellow: green grows downwards or upwards.
    const TRect r = chart.ChartArea;
    const int x = (r.Left + r.Right) / 2;
    const QRgb high = image.pixel(x, r.Bottom - (r.Bottom - r.Top) / 2), low = image.pixel(x, r.Bottom - 5);
    EXPECT_GT(qRed(high), 200);
    EXPECT_GT(qRed(low), 200);
    EXPECT_NE(qGreen(high), qGreen(low)) << "a gradient, not one colour";
  }
}

// A canvas that turns all the way round sees the area's start from the side: the first point
// gets a side face from its height down to the origin; other canvases draw none there.
TEST(LinesIn3D, AreaStartHasASideFaceOnFullRotationCanvases) {
  class TFullRotationCanvas : public TKivRecordingCanvas {
   public:
    bool FullRotation = false;
    bool GetSupportsFullRotation() override { return FullRotation; }
  } canvas;
  TView3DOptions options;
  TChartDrawContext context = Context3D(canvas, options);
  canvas.Log.clear();
  canvas.RectangleZ(10, 50, 100, 10, 30);
  const QString side = canvas.Log.filter("Polygon").value(0);
  ASSERT_FALSE(side.isEmpty());
  for (bool full : {false, true}) {
    SCOPED_TRACE(full ? "full rotation" : "plain 3D");
    canvas.FullRotation = full;
    TAreaSeries s(nullptr);
    s.AddXY(10, 50);
    s.AddXY(20, 60);
    canvas.Log.clear();
    s.Draw(context);
    const QStringList polygons = canvas.Log.filter("Polygon");
    ASSERT_FALSE(polygons.isEmpty());
    EXPECT_EQ(polygons.first() == side, full);
  }
}

// Stacked areas are drawn bottom layer first whatever the view's rotation, the other way round
// only on an inverted value axis; unstacked areas follow the chart's order.
TEST(LinesIn3D, StackedAreasDrawBottomLayerFirst) {
  struct Case {
    const char* name;
    TMultiArea stacking;
    bool horizontal, invertedValues, rotationInverted, forward;
  } cases[] = {
      {"stacked", maStacked, false, false, false, true},
      {"stacked, seen from behind", maStacked, false, false, true, true},
      {"stacked, inverted values", maStacked100, false, true, false, false},
      {"horizontal, inverted values", maStacked, true, true, false, false},
      {"unstacked, seen from behind", maNone, false, false, true, false},
      {"unstacked, inverted values", maNone, false, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TLinesChart chart;
    TAreaSeries* area = c.horizontal ? new THorizAreaSeries(nullptr) : new TAreaSeries(nullptr);
    chart.AddSeries(area);
    area->SetMultiArea(c.stacking);
    (c.horizontal ? chart.BottomAxis() : chart.LeftAxis())->SetInverted(c.invertedValues);
    chart.RotationInverted = c.rotationInverted;
    EXPECT_EQ(area->DrawSeriesForward(0), c.forward);
  }
}

// In 3D, stacked series share a depth slot: lines the highest taken so far, areas the slot of
// the first area they stack on; unstacked series take one each.
TEST(LinesIn3D, StackedSeriesShareADepthSlot) {
  struct Case {
    const char* name;
    std::function<TChartSeries*()> make;
    std::function<void(TChartSeries*)> stack;
    std::vector<int> depthSlots;
  } cases[] = {
      {"unstacked lines", [] { return new TLineSeries(nullptr); }, [](TChartSeries*) {}, {0, 1, 2}},
      {"stacked lines",
       [] { return new TLineSeries(nullptr); },
       [](TChartSeries* s) { static_cast<TLineSeries*>(s)->SetStacked(cssStack); },
       {0, 0, 0}},
      {"stacked areas",
       [] { return new TAreaSeries(nullptr); },
       [](TChartSeries* s) { static_cast<TAreaSeries*>(s)->SetMultiArea(maStacked); },
       {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TLinesChart chart;
    chart.SetView3D(true);
    std::vector<TChartSeries*> series;
    for (int i = 0; i < 3; ++i) {
      series.push_back(c.make());
      chart.AddSeries(series.back());
      series.back()->AddXY(1, i + 1);
    }
    c.stack(series.front());
    QImage image(200, 150, QImage::Format_RGB32);
    chart.PaintTo(image);
    std::vector<int> depthSlots;
    for (TChartSeries* s : series) depthSlots.push_back(s->GetZOrder());
    EXPECT_EQ(depthSlots, c.depthSlots);
  }
}

namespace {
// n series of class T in a 3D chart, the i-th with one point at (1, i + 1).
template <class T>
std::vector<T*> SeriesIn3D(TLinesChart& chart, int n) {
  chart.SetView3D(true);
  std::vector<T*> series;
  for (int i = 0; i < n; ++i) {
    series.push_back(new T(nullptr));
    chart.AddSeries(series.back());
    series.back()->AddXY(1, i + 1);
  }
  return series;
}
}  // namespace

// A stacked series shares the slot the series before it took: a fixed Z order of its own does not
// open further slots.
TEST(LinesIn3D, StackedSeriesWithAFixedZOrderOpenNoSlots) {
  TLinesChart chart;
  const std::vector<TLineSeries*> series = SeriesIn3D<TLineSeries>(chart, 3);
  series[0]->SetStacked(cssStack);
  series[1]->SetZOrder(5);
  QImage image(200, 150, QImage::Format_RGB32);
  chart.PaintTo(image);
  EXPECT_EQ(chart.MaxZOrder, 0);
  series[0]->SetStacked(cssNone);
  chart.PaintTo(image);
  EXPECT_EQ(chart.MaxZOrder, 6) << "unstacked, the fixed order counts";
}

// Setting the Z order sets the depth position at once, the automatic order too (position 0 until
// the next draw gives it its slot).
TEST(LinesIn3D, SettingTheZOrderSetsThePositionEvenWhenUnchanged) {
  TLinesChart chart;
  const std::vector<TLineSeries*> series = SeriesIn3D<TLineSeries>(chart, 3);
  QImage image(200, 150, QImage::Format_RGB32);
  chart.PaintTo(image);
  ASSERT_EQ(series[2]->GetZOrder(), 2);
  series[2]->SetZOrder(-1);
  EXPECT_EQ(series[2]->GetZOrder(), 0);
  series[2]->SetZOrder(4);
  EXPECT_EQ(series[2]->GetZOrder(), 4);
}

// A stacked area takes the depth slot of the first active area before it: a fixed Z order of its
// own opens no further slots, as with stacked lines; unstacked, its own order does.
TEST(LinesIn3D, StackedAreaWithAFixedZOrderOpensNoSlots) {
  TLinesChart chart;
  const std::vector<TAreaSeries*> areas = SeriesIn3D<TAreaSeries>(chart, 2);
  areas[1]->SetZOrder(5);
  areas[0]->SetMultiArea(maStacked);
  QImage image(200, 150, QImage::Format_RGB32);
  chart.PaintTo(image);
  EXPECT_EQ(chart.MaxZOrder, 0);
  areas[0]->SetMultiArea(maNone);
  chart.PaintTo(image);
  EXPECT_EQ(chart.MaxZOrder, 5) << "unstacked, the fixed order counts";
}

namespace {
// A canvas that notes where the faces across the depth stand.
class TSideFaceCanvas : public TKivRecordingCanvas {
 public:
  std::set<int> Sides;
  void RectangleZ(int left, int top, int bottom, int z0, int z1) override {
    Sides.insert(left);
    TKivRecordingCanvas::RectangleZ(left, top, bottom, z0, z1);
  }
};
}  // namespace

// In 3D side faces close an area at its last drawn point and on both sides of the gap a null
// point leaves, whichever way the points are drawn.
TEST(LinesIn3D, AreaSideFacesCloseItAtTheEndAndAroundAGap) {
  for (bool inverted : {false, true}) {
    SCOPED_TRACE(inverted ? "drawn backward" : "drawn forward");
    TLinesChart chart;
    chart.SetView3D(true);
    auto* canvas = new TSideFaceCanvas;
    chart.SetInternalCanvas(canvas);
    chart.BottomAxis()->SetInverted(inverted);
    auto* area = new TAreaSeries(nullptr);
    chart.AddSeries(area);
    for (int i = 0; i < 7; ++i) area->AddXY(i, 10 + i);
    area->SetNull(3);
    QImage image(400, 300, QImage::Format_RGB32);
    chart.PaintTo(image);
    const int first = inverted ? 6 : 0, last = inverted ? 0 : 6;
    std::set<int> expected{area->CalcXPos(2), area->CalcXPos(4), area->CalcXPos(last)};
    if (canvas->GetSupportsFullRotation()) expected.insert(area->CalcXPos(first));
    EXPECT_EQ(canvas->Sides, expected);
  }
}

// Pointers are drawn one point behind the line; each asks for the style of its own point,
// whichever way the points are drawn.
TEST_F(Lines, EachPointerAsksForItsOwnPointEitherWay) {
  for (bool inverted : {false, true}) {
    SCOPED_TRACE(inverted ? "drawn backward" : "drawn forward");
    TLinesChart chart;
    chart.BottomAxis()->SetInverted(inverted);
    auto* s = new TLineSeries(nullptr);
    chart.AddSeries(s);
    s->Pointer()->SetVisible(true);
    for (int i = 0; i < 5; ++i) s->AddXY(i, 10 + i);
    std::vector<int> asked;
    s->OnGetPointerStyle = [&](TChartSeries*, int index) {
      asked.push_back(index);
      return psRectangle;
    };
    QImage image(400, 300, QImage::Format_RGB32);
    chart.PaintTo(image);
    EXPECT_EQ(asked, inverted ? (std::vector<int>{4, 3, 2, 1, 0}) : (std::vector<int>{0, 1, 2, 3, 4}));
  }
}

namespace {
// Logs the colours each rectangle is drawn in.
struct ColourCanvas : TKivRecordingCanvas {
  void Rectangle(int, int, int, int) override {
    Log << QString("Rectangle brush=%1 pen=%2")
               .arg(uint(Brush()->Color()), 6, 16, QChar('0'))
               .arg(uint(Pen()->Color()), 6, 16, QChar('0'));
  }
};
}  // namespace

// A point's legend symbol takes the colour the pointer-style event gives the pointer, as the
// point on the chart does; the series' own symbol asks no event.
TEST_F(Lines, PointerLegendSymbolTakesTheColourOfTheStyleEvent) {
  const struct {
    const char* Name;
    int Index;
    bool Event;
    TColor Colour;
  } cases[] = {
      {"series symbol", -1, true, clRed},
      {"point, no event", 1, false, clRed},
      {"point recoloured by the event", 1, true, clLime},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TLinesChart chart;
    auto* s = new TPointSeries(nullptr);
    chart.AddSeries(s);
    s->SetSeriesColor(clRed);
    for (int i = 0; i < 3; ++i) s->AddXY(i, i);
    s->Pointer()->Pen()->SetColor(clDefault);
    int asked = 0;
    if (c.Event)
      s->OnGetPointerStyle = [&](TChartSeries*, int) {
        ++asked;
        s->Pointer()->Brush()->SetColor(clLime);
        return psRectangle;
      };
    const TColor own = s->Pointer()->Brush()->Color();
    ColourCanvas symbol;
    s->DrawLegendShape(&symbol, c.Index, TRect{0, 0, 20, 12});
    const QString colour = QString("%1").arg(uint(c.Colour), 6, 16, QChar('0'));
    EXPECT_EQ(symbol.Log.filter("Rectangle"), QStringList{"Rectangle brush=" + colour + " pen=" + colour});
    EXPECT_EQ(asked, c.Event && c.Index != -1 ? 1 : 0);
    // The symbol borrows the colour: the pointer keeps its own.
    EXPECT_EQ(s->Pointer()->Brush()->Color(), own);
  }
}
