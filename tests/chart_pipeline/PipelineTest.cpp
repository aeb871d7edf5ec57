// The fixed drawing order of an axis panel as its tools, events and series see it, what an
// exception in the middle leaves behind, which axes show, and series sharing one depth slot.
#include <gtest/gtest.h>

#include "PipelineChart.h"
#include "QtTestEnv.h"

namespace {
struct Pipeline : ::testing::Test {
  QStringList log;
  TPipelineChart chart{&log};
  TStubSeries* series = nullptr;
  TLogTool* tool = nullptr;

  void SetUp() override {
    series = new TStubSeries(nullptr, &log);
    series->SetName("S1");
    chart.AddSeries(series);
    for (int i = 0; i < 3; ++i) series->AddXY(i, i * i);
    tool = chart.Tools()->Add<TLogTool>();
    tool->Log = &log;
    tool->SetSeries(series);
  }
};

// A series that does not use axes (as a pie does).
class TNoAxisSeries : public TChartSeries {
 public:
  using TChartSeries::TChartSeries;
  bool UseAxis() const override { return false; }
};
}  // namespace

TEST_F(Pipeline, StepsComeInTheFixedOrder) {
  chart.Render();
  const QStringList expected{
      "background",          "tool:cteBeforeDraw",        "OnBeforeDrawChart",
      "S1:DoBeforeDrawChart", "titles(before)",            "wallsRect",
      "walls",               "tool:cteBeforeDrawAxes",    "axes",
      "tool:cteBeforeDrawSeries", "OnBeforeDrawSeries",   "seriesTool:cteBeforeDrawSeries",
      "S1:BeforeDrawValues", "S1:value 0",                "S1:value 1",
      "S1:value 2",          "seriesTool:cteAfterDrawSeries", "S1:AfterDrawValues",
      "tool:cteAfterDrawSeries", "titles(after)",         "tool:cteAfterDraw",
      "OnAfterDraw"};
  EXPECT_EQ(log, expected);
  // Drawing repaints nothing and leaves repainting on.
  EXPECT_TRUE(chart.AutoInvalidate);
}

TEST_F(Pipeline, AxesInFrontComeAfterTheSeries) {
  chart.SetAxisBehind(false);
  tool->SetActive(false);
  chart.Render();
  const int seriesEnd = int(log.indexOf("S1:AfterDrawValues"));
  const int axes = int(log.indexOf("axes"));
  ASSERT_GE(seriesEnd, 0);
  EXPECT_GT(axes, seriesEnd);
  EXPECT_LT(axes, int(log.indexOf("titles(after)")));
  // An inactive tool hears nothing.
  EXPECT_FALSE(log.join(" ").contains("tool:"));
}

// The pointer leaving the panel reaches the active tools only.
TEST_F(Pipeline, LeavingThePanelTellsTheActiveTools) {
  chart.MouseLeave();
  EXPECT_EQ(log, QStringList{"tool:cteMouseLeave"});
  log.clear();
  chart.CMMouseLeave();
  EXPECT_EQ(log, QStringList{"tool:cteMouseLeave"});
  log.clear();
  tool->SetActive(false);
  chart.CMMouseLeave();
  EXPECT_TRUE(log.isEmpty()) << log.join(" ").toStdString();
}

TEST_F(Pipeline, ExceptionInsideDrawingRestoresRepainting) {
  series->Fail = true;
  EXPECT_THROW(chart.Render(), std::runtime_error);
  EXPECT_TRUE(chart.AutoInvalidate);
  // The tool names the panel flags by their other names too.
  chart.RepaintOnChange = false;
  EXPECT_FALSE(chart.AutoInvalidate);
  chart.MouseHandled = true;
  EXPECT_TRUE(chart.MouseCancelled);
  EXPECT_EQ(&chart.PlotRect, &chart.ChartArea);
  EXPECT_EQ(&chart.DrawBounds, &chart.PanelBounds);
  EXPECT_EQ(&chart.Printing, &chart.IsPrinting);
}

TEST_F(Pipeline, TheVisibleRangeIsComputedBeforeDrawing) {
  chart.BottomAxis()->SetMinMax(0.5, 1.5);
  chart.Render();
  EXPECT_EQ(log.filter(":value"), QStringList{"S1:value 1"});
  EXPECT_EQ(series->FirstValueIndex, 1);
  // A series without lines between points drops the point beyond the right edge.
  EXPECT_EQ(series->LastValueIndex, 1);
}

TEST(PipelineAxes, VisibilityFollowsTheActiveSeries) {
  TPipelineChart chart;
  // Without active series every standard axis shows.
  EXPECT_TRUE(chart.CalcIsAxisVisible(chart.BottomAxis()));
  EXPECT_TRUE(chart.CalcIsAxisVisible(chart.LeftAxis()));
  auto* s = new TStubSeries;
  chart.AddSeries(s);
  EXPECT_TRUE(chart.CalcIsAxisVisible(chart.LeftAxis()));
  EXPECT_FALSE(chart.CalcIsAxisVisible(chart.RightAxis()));
  // The first active series that uses no axes hides them all.
  auto* pie = new TNoAxisSeries(nullptr);
  chart.AddSeries(pie);
  chart.ExchangeSeries(0, 1);
  EXPECT_FALSE(chart.CalcIsAxisVisible(chart.LeftAxis()));
  pie->SetActive(false);
  EXPECT_TRUE(chart.CalcIsAxisVisible(chart.LeftAxis()));
  chart.SetAxisVisible(false);
  EXPECT_FALSE(chart.CalcIsAxisVisible(chart.LeftAxis()));
  // Depth axes follow the 3D view.
  chart.SetAxisVisible(true);
  chart.DepthAxis()->SetVisible(true);
  EXPECT_FALSE(chart.CalcIsAxisVisible(chart.DepthAxis()));
}

TEST(PipelineAxes, StandardAxesAndTheAxisList) {
  TPipelineChart chart;
  TChartAxes& axes = *chart.Axes();
  ASSERT_EQ(axes.Count(), 6);
  EXPECT_EQ(axes[0], chart.BottomAxis());
  EXPECT_EQ(axes[3], chart.RightAxis());
  EXPECT_EQ(axes[5], chart.DepthTopAxis());
  EXPECT_TRUE(chart.TopAxis()->OtherSide());
  EXPECT_EQ(chart.TopAxis()->ZPosition(), 100);
  EXPECT_FALSE(chart.RightAxis()->Grid()->IsZStored());
  EXPECT_FALSE(chart.LeftAxis()->Title()->IsAngleStored());
  EXPECT_EQ(chart.LeftAxis()->Title()->Angle(), 90);
  EXPECT_EQ(chart.RightAxis()->Title()->Angle(), 270);
  EXPECT_FALSE(chart.DepthAxis()->Visible());
  // A custom axis joins after the six; removing it sends its series back to the left axis.
  auto* custom = static_cast<TChartAxis*>(chart.CustomAxes()->Add());
  ASSERT_EQ(axes.Count(), 7);
  EXPECT_EQ(axes[6], custom);
  EXPECT_EQ(chart.CustomAxis(0), custom);
  auto* s = new TStubSeries;
  chart.AddSeries(s);
  s->SetCustomVertAxis(custom);
  auto* tool = new TAxisLogTool;
  tool->SetAxis(custom);
  EXPECT_EQ(tool->ParentChart(), &chart);
  EXPECT_EQ(s->GetVertAxis(), custom);
  delete custom;
  EXPECT_EQ(axes.Count(), 6);
  EXPECT_EQ(s->GetVertAxis(), chart.LeftAxis());
  EXPECT_EQ(s->VertAxis(), aLeftAxis);
  EXPECT_EQ(tool->Axis(), nullptr);
  // FastCalc reaches every axis' map.
  axes.SetFastCalc(true);
  EXPECT_TRUE(chart.LeftAxis()->Map().Fast);
  delete tool;
}

TEST(PipelineAxes, ThreeDPercentRange) {
  TPipelineChart chart;
  for (int bad : {0, 101}) {
    try {
      chart.Set3DPercent(bad);
      ADD_FAILURE() << bad;
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "3D effect percent must be between 1 and 100");
    }
  }
  chart.Set3DPercent(100);
  EXPECT_EQ(chart.Chart3DPercent(), 100);
}

TEST(PipelineDepth, SeriesSharingADepthSlotDrawPointByPoint) {
  QStringList log;
  TPipelineChart chart(&log);
  chart.SetView3D(true);
  chart.View3DOptions()->SetOrthogonal(true);
  TStubSeries* s[2];
  for (int k = 0; k < 2; ++k) {
    s[k] = new TStubSeries(nullptr, &log);
    s[k]->SetName(k == 0 ? "A" : "B");
    chart.AddSeries(s[k]);
    for (int i = 0; i < 2; ++i) s[k]->AddXY(i, i + k);
    s[k]->SetZOrder(0);
  }
  chart.Render();
  EXPECT_TRUE(s[0]->MoreSameZOrder());
  EXPECT_TRUE(s[0]->FirstInZOrder());
  EXPECT_FALSE(s[1]->FirstInZOrder());
  log = log.filter(":value");
  EXPECT_EQ(log, (QStringList{"A:value 0", "B:value 0", "A:value 1", "B:value 1"}));
  // Automatic Z orders get one slot each, the first in front.
  log.clear();
  s[0]->SetZOrder(-1);
  s[1]->SetZOrder(-1);
  chart.Render();
  EXPECT_EQ(chart.MaxZOrder, 1);
  EXPECT_EQ(s[0]->GetZOrder(), 0);
  EXPECT_EQ(s[1]->GetZOrder(), 1);
  // The depth axis labelled by value spans the series' Z orders: their slots, not the -1 of
  // "automatic".
  EXPECT_EQ(s[1]->MinZValue(), 1);
  EXPECT_EQ(s[1]->MaxZValue(), 1);
  EXPECT_EQ(s[1]->StartZ, chart.SeriesDepth3D);
  EXPECT_GT(chart.Depth3D, 0);
  EXPECT_EQ(log.filter(":value"), (QStringList{"A:value 0", "A:value 1", "B:value 0", "B:value 1"}));
  // A new Z order holds at once, not only after the next draw; back to automatic it is slot 0
  // until a draw hands out the slots again.
  s[1]->SetZOrder(3);
  EXPECT_EQ(s[1]->GetZOrder(), 3);
  EXPECT_EQ(s[1]->ZOrderPosition, 3);
  s[1]->SetZOrder(-1);
  EXPECT_EQ(s[1]->ZOrder(), -1);
  EXPECT_EQ(s[1]->GetZOrder(), 0);
  chart.Render();
  EXPECT_EQ(s[1]->GetZOrder(), 1);
}
