// Line, point and area series through the recording canvas: segments, stairs, the segment
// entering from the left edge, stacking, the area's origin, pointers, shadow and clicks.
#include <gtest/gtest.h>

#include <QRegularExpression>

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

  a->SetStacked(cssStack);
  EXPECT_EQ(b->Stacked(), cssStack) << "every line series of the chart stacks";
  EXPECT_EQ(c->Stacked(), cssNone) << "other classes keep theirs";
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

TEST_F(Lines, PointClicksHitTheSymbol) {
  TPointSeries s(nullptr);
  s.AddXY(10, 50);
  s.AddXY(40, 50);
  int clicked = -1;
  s.OnClickPointer = [&](TCustomSeries*, int index, int, int) { clicked = index; };
  EXPECT_EQ(s.Clicked(context, 42, 47), 1);
  EXPECT_EQ(clicked, 1);
  EXPECT_EQ(s.Clicked(context, 25, 50), -1) << "no line to click on";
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
