// The drag point tool through the chart's mouse dispatch, and the extra legend drawn for one
// series at its own place.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>

#include "CountingChart.h"
#include "KiEngineAxis.h"
#include "KivDragPoint.h"
#include "KivEdiLege.h"
#include "KivEditorForms.h"
#include "KivExtraLegendTool.h"
#include "KivBar.h"
#include "KivSeries.h"
#include "KivStore.h"
#include "MiscChart.h"
#include "Streams.h"

namespace {
struct DragPoint : ::testing::Test {
  TMiscChart c;
  TPointSeries* points = nullptr;
  TDragPointTool* tool = nullptr;
  std::vector<int> moved;
  void SetUp() override {
    c.Chart->Legend()->SetVisible(false);
    points = c.AddSeries<TPointSeries>();
    for (int i = 0; i <= 10; ++i) points->AddXY(i * 10, i * 5);
    c.Chart->BottomAxis()->SetMinMax(0, 100);
    c.Chart->LeftAxis()->SetMinMax(0, 50);
    tool = c.Chart->Tools()->Add<TDragPointTool>();
    tool->SetSeries(points);
    tool->OnDragPoint = [this](TDragPointTool*, int index) { moved.push_back(index); };
    c.Paint();
  }
  int X(double v) const { return c.Chart->BottomAxis()->CalcPosValue(v); }
  int Y(double v) const { return c.Chart->LeftAxis()->CalcPosValue(v); }
  void Drag(int fromX, int fromY, int toX, int toY) {
    c.Chart->MouseDown(mbLeft, 0, fromX, fromY);
    c.Chart->MouseMove(0, toX, toY);
    c.Chart->MouseUp(mbLeft, 0, toX, toY);
  }
};
}  // namespace

TEST_F(DragPoint, DragStyleChoosesWhichValuesFollowTheMouse) {
  struct Case {
    TDragPointStyle style;
    double x, y;  // where point 5 (50, 25) ends after a drag to (70, 40)
  };
  for (const Case k : {Case{dsBoth, 70, 40}, Case{dsX, 70, 25}, Case{dsY, 50, 40}}) {
    points->SetXValue(5, 50);
    points->SetYValue(5, 25);
    c.Paint();
    moved.clear();
    tool->SetDragStyle(k.style);
    Drag(X(50), Y(25), X(70), Y(40));
    EXPECT_NEAR(points->XValue(5), k.x, 0.5) << k.style;
    EXPECT_NEAR(points->YValue(5), k.y, 0.5) << k.style;
    EXPECT_EQ(moved, std::vector<int>{5});
    EXPECT_EQ(tool->DragIndex(), -1);
  }
}

TEST_F(DragPoint, AChangedStyleRepaintsTheChart) {
  TCountingChart chart(nullptr);
  auto* t = chart.Tools()->Add<TDragPointTool>();
  struct Case {
    TDragPointStyle style;
    bool repaints;
  };
  for (const Case k : {Case{dsY, true}, Case{dsY, false}, Case{dsBoth, true}}) {
    chart.Invalidations = 0;
    t->SetDragStyle(k.style);
    EXPECT_EQ(chart.Invalidations > 0, k.repaints) << k.style;
  }
}

TEST_F(DragPoint, AMissLeavesThePointsAndTheChartHandlesThePress) {
  c.Chart->MouseDown(mbLeft, 0, X(55), Y(40));
  EXPECT_EQ(tool->DragIndex(), -1);
  c.Chart->MouseMove(0, X(80), Y(10));
  c.Chart->MouseUp(mbLeft, 0, X(80), Y(10));
  EXPECT_TRUE(moved.empty());
  for (int i = 0; i <= 10; ++i) EXPECT_EQ(points->YValue(i), i * 5);
  // Without a series nothing happens at all.
  tool->SetSeries(nullptr);
  Drag(X(50), Y(25), X(70), Y(40));
  EXPECT_EQ(points->XValue(5), 50);
}

TEST_F(DragPoint, AnAxisWithoutRangeIsWidenedFirst) {
  TChartAxis* left = c.Chart->LeftAxis();
  left->SetMinMax(25, 25);
  const double v = TDragPointTool::AxisValue(left, 100);
  EXPECT_FALSE(left->AutomaticMaximum());
  // The chart core keeps its own smallest range on top of the widening.
  EXPECT_GT(left->Maximum(), 25);
  EXPECT_LT(left->Maximum(), 25 + 1e-6);
  EXPECT_TRUE(std::isfinite(v));
}

TEST_F(DragPoint, PageSetsTheStyleAndTheSeriesCursor) {
  TDragPointToolEdit page;
  KivSetFormTag(&page, tool);
  page.FormShow();
  EXPECT_TRUE(page.RGStyleButtons->button(dsBoth)->isChecked());
  EXPECT_TRUE(page.CBCursor->isEnabled());
  page.RGStyleButtons->button(dsY)->click();
  EXPECT_EQ(tool->DragStyle(), dsY);
  page.CBCursor->setCurrentText("Cross");
  emit page.CBCursor->activated(page.CBCursor->currentIndex());
  EXPECT_EQ(points->Cursor(), crCross);
  tool->SetSeries(nullptr);
  page.FormShow();
  EXPECT_FALSE(page.CBCursor->isEnabled());
}

// ---------------------------------------------------------------- extra legend

TEST(ExtraLegend, DrawsTheSeriesValuesAtItsOwnPlace) {
  TMiscChart c;
  c.Chart->Legend()->SetVisible(false);
  auto* bars = c.AddSeries<TBarSeries>();
  for (int i = 0; i < 4; ++i) bars->Add(10 + i, QStringLiteral("Bar%1").arg(i));
  auto* tool = c.Chart->Tools()->Add<TExtraLegendTool>();
  TChartLegend* legend = tool->GetLegend();
  EXPECT_TRUE(legend->CustomPosition());
  EXPECT_EQ(legend->LegendStyle(), lsValues);
  EXPECT_EQ(legend->Parent(), c.Chart);
  legend->SetLeft(60);
  legend->SetTop(40);

  // Without a series nothing is drawn, even though the legend is visible.
  const QStringList before = c.Record()->Log;
  tool->SetSeries(bars);
  const QStringList log = c.Record()->Log;
  EXPECT_GE(log.filter("TextOut(").size(), before.filter("TextOut(").size() + 4);
  // Each label once more than the marks and the axis show it.
  EXPECT_EQ(log.filter("Bar2").size(), before.filter("Bar2").size() + 1);
  const int without = before.filter("TextOut(").size();
  EXPECT_EQ(legend->ShapeBounds.Left, 60);
  EXPECT_EQ(legend->ShapeBounds.Top, 40);
  legend->SetVisible(false);
  EXPECT_EQ(c.Record()->Count("TextOut("), without);
}

TEST(ExtraLegend, ALegendReadBeforeTheChartGetsItsPanelLater) {
  TExtraLegendTool tool;
  TChartLegend* legend = tool.GetLegend();
  EXPECT_EQ(legend->Parent(), nullptr);
  TMiscChart c;
  c.Chart->Tools()->Add(&tool);
  EXPECT_EQ(legend->Parent(), c.Chart);
  c.Chart->Tools()->Remove(&tool);
  tool.SetParentChart(nullptr);
}

TEST(ExtraLegend, TravelsInAChartFileAndThePageEditsItsLegend) {
  TMiscChart c;
  auto* line = c.AddSeries<TLineSeries>();
  line->FillSampleValues(5);
  auto* tool = c.Chart->Tools()->Add<TExtraLegendTool>();
  tool->SetSeries(line);
  tool->GetLegend()->SetLeft(33);
  tool->GetLegend()->SetColorWidth(35);
  TMemoryStream stream;
  SaveChartToStream(c.Chart, stream, true, false);
  stream.SetPosition(0);
  TMiscChart copy;
  TCustomAxisPanel* target = copy.Chart;
  LoadChartFromStream(target, stream);
  ASSERT_EQ(target->Tools()->Count(), 1);
  auto* loaded = dynamic_cast<TExtraLegendTool*>(target->Tools()->Get(0));
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->Series(), target->Series(0));
  EXPECT_EQ(loaded->GetLegend()->Left(), 33);
  EXPECT_EQ(loaded->GetLegend()->ColorWidth(), 35);
  EXPECT_EQ(loaded->GetLegend()->Parent(), target);
  TMiscChart::Keep(copy.Paint(), "extralegend");

  // The legend page is there before the page has a tool, and takes the tool's legend with it.
  TExtraLegendEditor page;
  page.FormShow();
  ASSERT_NE(page.LegendPage, nullptr);
  EXPECT_EQ(page.LegendPage->Legend(), nullptr);
  KivSetFormTag(&page, tool);
  page.FormShow();
  ASSERT_NE(page.LegendPage, nullptr);
  EXPECT_EQ(page.LegendPage->Legend(), tool->GetLegend());
}
