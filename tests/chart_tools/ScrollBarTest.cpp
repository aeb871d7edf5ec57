// The chart scroll bar: the thumb follows zooms and scrolls, moving it shifts the axes without
// changing their width, in all four orientations; paging; the chart's handlers chain and
// return when the bar goes.
#include <gtest/gtest.h>

#include <vector>

#include "KivScroB.h"
#include "PropTable.h"
#include "QtTestEnv.h"
#include "ToolsChart.h"

namespace {
struct Orientation {
  TScrollBarKind kind;
  bool inverted;
};

struct ScrollBar : ::testing::TestWithParam<Orientation> {
  TToolsChart c;
  TChartScrollBar bar;
  TChartAxis* Axis() const {
    return GetParam().kind == sbHorizontal ? c.Chart->BottomAxis() : c.Chart->LeftAxis();
  }
  void SetUp() override {
    // Vertical: values 0..100 on the left axis as well.
    for (int i = 0; i < c.Series->Count(); ++i) c.Series->SetYValue(i, i * 100.0 / 99);
    bar.SetKind(GetParam().kind);
    bar.SetInverted(GetParam().inverted);
    bar.SetAxis(sbDefault);
    bar.SetChart(c.Chart.get());
  }
  double Total() {
    double lo = 0, hi = 0;
    TChartScrollBar::CalcTotals(Axis(), lo, hi);
    return hi - lo;
  }
};
}  // namespace

TEST_P(ScrollBar, ThumbAndAxisRoundTrip) {
  EXPECT_TRUE(bar.Enabled());
  // Not zoomed: the thumb fills the track.
  EXPECT_EQ(bar.PageSize(), bar.Max() - bar.Min() + 1);
  TChartAxis* axis = Axis();
  double lo = 0, hi = 0;
  TChartScrollBar::CalcTotals(axis, lo, hi);
  ASSERT_GT(hi - lo, 1);
  const double span = hi - lo;
  // Zoomed to a quarter that is not centred; the chart tells the bar.
  axis->SetMinMax(lo + span * 0.10, lo + span * 0.35);
  c.Chart->OnZoom(c.Chart.get());
  EXPECT_NEAR(bar.PageSize(), 7500, 1);
  // Recalculation moved the thumb, the thumb moved the axis: the range must still be the one
  // that was zoomed to, within a scroll unit.
  const double unit = span / 30000;
  EXPECT_NEAR(axis->Minimum(), lo + span * 0.10, 2 * unit);
  EXPECT_NEAR(axis->Maximum(), lo + span * 0.35, 2 * unit);
  // Repeated zoom notifications do not creep.
  for (int i = 0; i < 5; ++i) c.Chart->OnZoom(c.Chart.get());
  EXPECT_NEAR(axis->Minimum(), lo + span * 0.10, 2 * unit);
  // Moving the thumb shifts the range without changing its width; towards the end of the
  // data for a plain bar, towards its start on a mirrored one.
  const double width = axis->Maximum() - axis->Minimum();
  const double before = axis->Minimum();
  bar.SetPosition(bar.Position() + 3000);
  EXPECT_NEAR(axis->Maximum() - axis->Minimum(), width, 1e-9);
  const bool mirrored = (GetParam().kind == sbVertical) != GetParam().inverted;
  EXPECT_NEAR(axis->Minimum() - before, (mirrored ? -1 : 1) * span * 0.1, 2 * unit);
  // And back: the thumb sits where the range says.
  const int position = bar.Position();
  c.Chart->OnScroll(c.Chart.get());
  EXPECT_NEAR(bar.Position(), position, 1);
}

INSTANTIATE_TEST_SUITE_P(FourWays, ScrollBar,
                         ::testing::Values(Orientation{sbHorizontal, false}, Orientation{sbHorizontal, true},
                                           Orientation{sbVertical, false}, Orientation{sbVertical, true}),
                         [](const auto& info) {
                           return std::string(info.param.kind == sbHorizontal ? "Horizontal" : "Vertical") +
                                  (info.param.inverted ? "Inverted" : "Plain");
                         });

TEST(ScrollBarBinding, WithoutSeriesTheBarStaysDisabled) {
  TChart chart(nullptr);
  TChartScrollBar bar;
  bar.SetChart(&chart);
  EXPECT_FALSE(bar.Enabled());
}

// Not zoomed, the thumb fills the track and its position is the middle of the range.
TEST(ScrollBarBinding, AnAutomaticAxisPutsThePositionInTheMiddle) {
  for (TScrollBarKind kind : {sbHorizontal, sbVertical}) {
    SCOPED_TRACE(int(kind));
    TToolsChart c;
    TChartScrollBar bar;
    bar.SetKind(kind);
    bar.SetChart(c.Chart.get());
    EXPECT_EQ(bar.PageSize(), bar.Max() - bar.Min() + 1);
    EXPECT_EQ(bar.Position(), (bar.Min() + bar.Max()) / 2);
    EXPECT_TRUE(c.Chart->BottomAxis()->Automatic());
  }
}

// A click on the track moves the thumb by LargeChange, not by its own length.
TEST(ScrollBarBinding, TrackClicksStepByLargeChange) {
  TToolsChart c;
  TChartScrollBar bar;
  bar.SetChart(c.Chart.get());
  double lo = 0, hi = 0;
  TChartScrollBar::CalcTotals(c.Chart->BottomAxis(), lo, hi);
  c.Chart->BottomAxis()->SetMinMax(lo + (hi - lo) * 0.10, lo + (hi - lo) * 0.35);
  c.Chart->OnZoom(c.Chart.get());
  ASSERT_NEAR(bar.PageSize(), 7500, 1);
  ASSERT_EQ(bar.LargeChange(), 3000);
  const int start = bar.Position();
  bar.triggerAction(QAbstractSlider::SliderPageStepAdd);
  EXPECT_EQ(bar.Position(), start + 3000);
  bar.SetLargeChange(1000);
  bar.triggerAction(QAbstractSlider::SliderPageStepSub);
  EXPECT_EQ(bar.Position(), start + 2000);
}

TEST(ScrollBarBinding, VerticalBarShowsTheTopOfTheDataAtTheTop) {
  TToolsChart c;
  TChartScrollBar bar;
  bar.SetKind(sbVertical);
  bar.SetChart(c.Chart.get());
  double lo = 0, hi = 0;
  TChartScrollBar::CalcTotals(c.Chart->LeftAxis(), lo, hi);
  c.Chart->LeftAxis()->SetMinMax(hi - (hi - lo) * 0.2, hi);
  c.Chart->OnZoom(c.Chart.get());
  EXPECT_EQ(bar.Position(), bar.Min());
}

TEST(ScrollBarBinding, PagingRunsOverThePagesBothWays) {
  for (TScrollBarKind kind : {sbHorizontal, sbVertical}) {
    TToolsChart c(30);
    c.Chart->Pages()->SetMaxPointsPerPage(10);
    TChartScrollBar bar;
    bar.SetKind(kind);
    bar.SetChart(c.Chart.get());
    EXPECT_EQ(bar.Min(), 1);
    EXPECT_EQ(bar.Max(), 3);
    EXPECT_EQ(bar.SmallChange(), 1);
    EXPECT_EQ(bar.LargeChange(), 1);
    EXPECT_EQ(bar.PageSize(), 1);
    EXPECT_EQ(bar.Position(), 1);
    c.Chart->Pages()->NextPage();
    EXPECT_EQ(bar.Position(), 2);
    EXPECT_EQ(c.Chart->Pages()->Current(), 2);
    bar.SetPosition(3);
    EXPECT_EQ(c.Chart->Pages()->Current(), 3);
    c.Chart->Pages()->SetCurrent(1);
    EXPECT_EQ(bar.Position(), 1);
    // A bar bound to a chart on a later page shows that page and leaves the chart on it.
    c.Chart->Pages()->SetCurrent(3);
    TChartScrollBar later;
    later.SetKind(kind);
    later.SetChart(c.Chart.get());
    EXPECT_EQ(c.Chart->Pages()->Current(), 3);
    EXPECT_EQ(later.Position(), 3);
  }
}

TEST(ScrollBarBinding, HandlersChainAndComeBack) {
  TToolsChart c;
  std::vector<TComponent*> senders;
  c.Chart->OnZoom = [&](TComponent* s) { senders.push_back(s); };
  {
    TChartScrollBar bar;
    bar.SetChart(c.Chart.get());
    c.Chart->BottomAxis()->SetMinMax(20, 40);
    c.Chart->OnZoom(c.Chart.get());
    EXPECT_LT(bar.PageSize(), bar.Max());
    ASSERT_EQ(senders.size(), 1u);
    EXPECT_EQ(senders[0], c.Chart.get());
  }
  // The bar is gone: the chart calls the application's handler only.
  ASSERT_TRUE(bool(c.Chart->OnZoom));
  c.Chart->OnZoom(c.Chart.get());
  EXPECT_EQ(senders.size(), 2u);
  EXPECT_FALSE(bool(c.Chart->OnScroll));
}

TEST(ScrollBarBinding, BothAxesFollowTheSameThumb) {
  TToolsChart c;
  auto* top = new TLineSeries(c.Chart.get());
  c.Chart->AddSeries(top);
  top->SetHorizAxis(aTopAxis);
  for (int i = 0; i < 100; ++i) top->AddXY(i, i);
  TChartScrollBar bar;
  bar.SetAxis(sbBoth);
  bar.SetChart(c.Chart.get());
  c.Chart->BottomAxis()->SetMinMax(10, 30);
  c.Chart->TopAxis()->SetMinMax(10, 30);
  bar.RecalcPosition();
  bar.SetPosition(bar.Position() + 3000);
  EXPECT_NEAR(c.Chart->BottomAxis()->Minimum(), c.Chart->TopAxis()->Minimum(), 1e-9);
  EXPECT_GT(c.Chart->BottomAxis()->Minimum(), 15);
}

// What a stored bar carries: the declared defaults decide what is written, and the bar starts
// with 3000 and 300 as changes, so both are always written.
TEST(ScrollBarBinding, PublishesItsSettingsWithTheirDefaults) {
  TChartScrollBar bar;
  struct Case {
    const char* name;
    bool hasDefault;
    int64_t declared;
    int64_t value;
  };
  const Case cases[] = {
      {"Align", true, alNone, alNone},       {"Axis", true, sbBoth, sbBoth},
      {"Enabled", true, 0, 0},               {"Inverted", true, 0, 0},
      {"LargeChange", true, 500, 3000},      {"Max", true, 30000, 30000},
      {"SmallChange", true, 50, 300},        {"PageSize", false, 0, 0},
      {"Kind", true, sbHorizontal, sbHorizontal}, {"Min", true, 0, 0},
      {"Position", true, 0, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const TPropInfo* prop = GetPropInfo(&bar, k.name);
    ASSERT_NE(prop, nullptr);
    EXPECT_EQ(prop->HasDefault, k.hasDefault);
    if (k.hasDefault) {
      EXPECT_EQ(prop->OrdDefault, k.declared);
    }
    EXPECT_EQ(GetOrdProp(&bar, k.name), k.value);
  }
  ASSERT_NE(GetPropInfo(&bar, "OnChange"), nullptr);

  // The chart is a reference, bound as SetChart binds it.
  TToolsChart c;
  SetObjectProp(&bar, "Chart", c.Chart.get());
  EXPECT_EQ(bar.Chart(), c.Chart.get());
  EXPECT_EQ(GetObjectProp(&bar, "Chart"), c.Chart.get());
  EXPECT_EQ(GetOrdProp(&bar, "Enabled"), 1);
  SetOrdProp(&bar, "Axis", sbOther);
  EXPECT_EQ(bar.Axis(), sbOther);
}

TEST(ScrollBarBinding, OnChangeComesFromTheBar) {
  TToolsChart c;
  TChartScrollBar bar;
  bar.SetChart(c.Chart.get());
  std::vector<TComponent*> senders;
  bar.OnChange = [&](TComponent* sender) { senders.push_back(sender); };
  bar.SetPosition(bar.Position() + 100);
  ASSERT_EQ(senders.size(), 1u);
  EXPECT_EQ(senders[0], static_cast<TComponent*>(&bar));
}

// With both axes bound and the first one automatic, the thumb goes to the middle before it
// grows to the whole track: the move shifts a zoomed second axis with the thumb it had.
TEST(ScrollBarBinding, AnAutomaticFirstAxisCentresTheThumbBeforeSizingIt) {
  TToolsChart c;
  auto* top = new TLineSeries(c.Chart.get());
  c.Chart->AddSeries(top);
  top->SetHorizAxis(aTopAxis);
  for (int i = 0; i < 100; ++i) top->AddXY(i, i);
  TChartScrollBar bar;
  bar.SetAxis(sbBoth);
  bar.SetChart(c.Chart.get());
  TChartAxis* axis = c.Chart->TopAxis();
  axis->SetMinMax(10, 35);
  c.Chart->OnZoom(c.Chart.get());
  ASSERT_TRUE(c.Chart->BottomAxis()->Automatic());
  const int thumb = bar.PageSize();
  ASSERT_NEAR(thumb, 7576, 1);
  double lo = 0, hi = 0;
  TChartScrollBar::CalcTotals(axis, lo, hi);
  const double unit = (hi - lo) / (bar.Max() - bar.Min());

  c.Chart->OnZoom(c.Chart.get());
  const int middle = (bar.Min() + bar.Max()) / 2;
  EXPECT_NEAR((axis->Minimum() + axis->Maximum()) / 2, lo + (middle + thumb / 2) * unit, 2 * unit);
  EXPECT_NEAR(axis->Maximum() - axis->Minimum(), 25, 1e-9);
  EXPECT_NEAR(bar.PageSize(), thumb, 1);
}
