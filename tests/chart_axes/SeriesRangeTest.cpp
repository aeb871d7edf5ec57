// Automatic ranges, date-time flags and label styles from real series, through an axis
// panel that answers its axes from its series.
#include <gtest/gtest.h>

#include "KiEngine.h"
#include "KiEngineAxis.h"
#include "KivRecCanvas.h"
#include "QtTestEnv.h"

namespace {
// The axis panel answers its axes from its series.
class TSeriesAxisChart : public TCustomAxisPanel {
 public:
  TSeriesAxisChart() : TCustomAxisPanel(nullptr) { ChartArea = TRect{0, 0, 400, 300}; }
  TChartSeries* Add(std::initializer_list<std::pair<double, double>> points) {
    auto* s = new TChartSeries(nullptr);
    AddSeries(s);
    for (auto [x, y] : points) s->AddXY(x, y);
    return s;
  }
};
}  // namespace

TEST(AxisSeries, AutomaticRangeFromTheBoundSeries) {
  TSeriesAxisChart chart;
  TChartSeries* a = chart.Add({{1, 10}, {2, -5}, {3, 7}});
  TChartSeries* b = chart.Add({{0, 100}, {5, 50}});
  b->SetVertAxis(aRightAxis);
  TChartAxis* left = chart.LeftAxis();
  left->AdjustMaxMin();
  EXPECT_EQ(left->WorkMinimum, -5);
  EXPECT_EQ(left->WorkMaximum, 10);
  chart.RightAxis()->AdjustMaxMin();
  EXPECT_EQ(chart.RightAxis()->WorkMinimum, 50);
  EXPECT_EQ(chart.RightAxis()->WorkMaximum, 100);
  // Both series lie on the bottom axis.
  chart.BottomAxis()->AdjustMaxMin();
  EXPECT_EQ(chart.BottomAxis()->WorkMinimum, 0);
  EXPECT_EQ(chart.BottomAxis()->WorkMaximum, 5);
  // An inactive series counts only while no active one is bound.
  b->SetActive(false);
  chart.BottomAxis()->AdjustMaxMin();
  EXPECT_EQ(chart.BottomAxis()->WorkMinimum, 1);
  chart.RightAxis()->AdjustMaxMin();
  EXPECT_EQ(chart.RightAxis()->WorkMaximum, 100);
  // A fixed end stays; the other follows the series.
  left->SetAutomaticMinimum(false);
  left->SetMinimum(-20);
  left->AdjustMaxMin();
  EXPECT_EQ(left->WorkMinimum, -20);
  EXPECT_EQ(left->WorkMaximum, 10);
  // Without series on an axis the range is 0..0.
  chart.TopAxis()->AdjustMaxMin();
  EXPECT_EQ(chart.TopAxis()->WorkMaximum, 0);
  (void)a;
}

// The chart's MinXValue .. MaxYValue read the list of the asked direction: the X values of the
// series whose horizontal axis it is, the Y values of those whose vertical axis it is; an axis
// that no series uses in that direction gives 0.
TEST(AxisSeries, ChartRangeOfAnAxisInEachDirection) {
  TSeriesAxisChart chart;
  chart.Add({{1, 10}, {2, -5}, {3, 7}});
  TChartAxis* bottom = chart.BottomAxis();
  TChartAxis* left = chart.LeftAxis();
  struct Case {
    const char* Name;
    double Got, Want;
  } cases[] = {
      {"MinXValue(bottom)", chart.MinXValue(bottom), 1},   {"MaxXValue(bottom)", chart.MaxXValue(bottom), 3},
      {"MinYValue(left)", chart.MinYValue(left), -5},      {"MaxYValue(left)", chart.MaxYValue(left), 10},
      {"MinXValue(left)", chart.MinXValue(left), 0},       {"MaxXValue(left)", chart.MaxXValue(left), 0},
      {"MinYValue(bottom)", chart.MinYValue(bottom), 0},   {"MaxYValue(bottom)", chart.MaxYValue(bottom), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(c.Got, c.Want) << c.Name;
}

TEST(AxisSeries, DateTimeAndLabelStyle) {
  TSeriesAxisChart chart;
  EXPECT_EQ(AxisSeriesLabelStyle(&chart, chart.BottomAxis()), talNone);
  TChartSeries* s = chart.Add({{45000, 1}, {45001, 2}});
  EXPECT_FALSE(chart.BottomAxis()->IsDateTime());
  s->XValues()->SetDateTime(true);
  EXPECT_TRUE(chart.BottomAxis()->IsDateTime());
  EXPECT_FALSE(chart.LeftAxis()->IsDateTime());
  EXPECT_EQ(AxisSeriesLabelStyle(&chart, chart.BottomAxis()), talValue);
  s->SetXLabel(1, "Tuesday");
  EXPECT_EQ(AxisSeriesLabelStyle(&chart, chart.BottomAxis()), talText);
  // A series with Z values shows its labels in the depth: the bottom axis keeps values.
  s->HasZValues = true;
  EXPECT_EQ(AxisSeriesLabelStyle(&chart, chart.BottomAxis()), talValue);
  s->HasZValues = false;
  // The labels go with the X values: the vertical axis keeps value labels.
  EXPECT_EQ(AxisSeriesLabelStyle(&chart, chart.LeftAxis()), talValue);
}

// The depth axis shows values only when a series spreads over the depth, and the titles of
// the series (one slot each) otherwise.
TEST(AxisSeries, DepthLabelStyle) {
  TSeriesAxisChart chart;
  TChartAxis* depth = chart.DepthAxis();
  EXPECT_EQ(depth->CalcLabelStyle(), talText);
  TChartSeries* s = chart.Add({{1, 10}, {2, 20}});
  EXPECT_EQ(depth->CalcLabelStyle(), talText);
  s->HasZValues = true;
  EXPECT_EQ(depth->CalcLabelStyle(), talValue);
  s->SetActive(false);
  EXPECT_EQ(depth->CalcLabelStyle(), talText) << "only active series count";
}

TEST(AxisSeries, PointLabelsOverTheShownRange) {
  TSeriesAxisChart chart;
  TChartSeries* a = chart.Add({{1, 10}, {2, 20}, {3, 30}, {4, 40}});
  TChartSeries* b = chart.Add({{1.5, 5}, {2.5, 6}, {3.5, 7}, {4.5, 8}, {5.5, 9}});
  for (int i = 0; i < 4; ++i) a->SetXLabel(i, QString("a%1").arg(i));
  for (int i = 0; i < 5; ++i) b->SetXLabel(i, QString("b%1").arg(i));
  a->SetXLabel(2, "");
  a->FirstValueIndex = 1;
  a->LastValueIndex = 2;
  b->FirstValueIndex = 0;
  b->LastValueIndex = 4;
  // Index 0 only b shows; 1 and 2 a shows first (2 with an empty label: left out); 3, 4 b.
  auto labels = AxisSeriesPointLabels(&chart, chart.BottomAxis(), talText, {});
  QStringList texts;
  std::vector<double> values;
  for (const auto& l : labels) {
    texts << l.Text;
    values.push_back(l.Value);
  }
  EXPECT_EQ(texts, QStringList({"b0", "a1", "b3", "b4"}));
  EXPECT_EQ(values, (std::vector<double>{1.5, 2, 4.5, 5.5}));
  // The label event may change or drop a text; the vertical axis takes the Y values.
  labels = AxisSeriesPointLabels(&chart, chart.LeftAxis(), talText, [](TChartSeries*, int i, QString& t) {
    if (i == 3) t.clear();
  });
  ASSERT_EQ(labels.size(), 3u);
  EXPECT_EQ(labels[1].Value, 20);
}

// While the text labels are drawn the axis holds the active series bound to it; afterwards
// the list is empty again.
TEST(AxisSeries, LabelSeriesWhileTextLabelsAreDrawn) {
  TSeriesAxisChart chart;
  chart.SetInternalCanvas(new TKivRecordingCanvas);
  TChartSeries* a = chart.Add({{1, 10}, {2, 20}});
  TChartSeries* b = chart.Add({{3, 30}, {4, 40}});
  TChartSeries* idle = chart.Add({{5, 50}});
  idle->SetActive(false);
  for (TChartSeries* s : {a, b, idle})
    for (int i = 0; i < s->Count(); ++i) s->SetXLabel(i, QString("p%1").arg(i));
  TChartAxis* axis = chart.BottomAxis();
  ASSERT_EQ(axis->CalcLabelStyle(), talText);
  std::vector<TChartSeries*> during;
  int events = 0;
  chart.OnGetAxisLabel = [&](TChartAxis* sender, TChartSeries* series, int, QString&) {
    if (sender != axis || !series) return;
    ++events;
    during = sender->LabelSeries;
  };
  axis->AdjustMaxMin();
  axis->InternalCalcPositions();
  axis->Draw(true);
  EXPECT_EQ(events, 2);  // indices 0 and 1, each from the first series that shows it
  EXPECT_EQ(during, (std::vector<TChartSeries*>{a, b}));
  EXPECT_TRUE(axis->LabelSeries.empty());
}
