// The series animation tool: how values grow group by group and step by step, the loops,
// stopping (from a handler, from a timer while it waits, by deleting the series) and the
// values given back at the end.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <vector>

#include "ToolsChart.h"
#include "KivSeriesAnimTool.h"
#include "KivStore.h"
#include "QtTestEnv.h"

namespace {
struct SeriesAnim : ::testing::Test {
  TToolsChart c{7};
  TSeriesAnimationTool* tool = nullptr;
  std::vector<double> original;
  void SetUp() override {
    c.Series->Clear();
    for (double v : {10.0, 20.0, 30.0, 40.0, 50.0, 60.0, 70.0}) {
      c.Series->AddXY(double(original.size()), v);
      original.push_back(v);
    }
    tool = c.Chart->Tools()->Add<TSeriesAnimationTool>();
    tool->SetSeries(c.Series);
    tool->SetSteps(4);
  }
  std::vector<double> Values() const {
    std::vector<double> v;
    for (int i = 0; i < c.Series->Count(); ++i) v.push_back(c.Series->YValues()->GetValue(i));
    return v;
  }
};
}  // namespace

TEST_F(SeriesAnim, AllPointsGrowFromTheMinimumToTheirValues) {
  std::vector<std::vector<double>> seen;
  int starts = 0, stops = 0;
  tool->OnStart = [&](TComponent*) { ++starts; };
  tool->OnStop = [&](TComponent*) { ++stops; };
  tool->OnStep = [&](TSeriesAnimationTool* sender, int step) {
    EXPECT_EQ(sender, tool);
    EXPECT_TRUE(tool->Running());
    EXPECT_EQ(step, int(seen.size()));
    seen.push_back(Values());
  };
  tool->Execute();
  ASSERT_EQ(seen.size(), 5u);
  for (int e = 0; e <= 4; ++e)
    for (size_t i = 0; i < original.size(); ++i)
      EXPECT_DOUBLE_EQ(seen[size_t(e)][i], 10 + (original[i] - 10) * e / 4.0) << e << " " << i;
  EXPECT_EQ(Values(), original);
  EXPECT_FALSE(tool->Running());
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(stops, 1);
  EXPECT_FALSE(c.Series->Updating());

  // From a start value instead.
  tool->SetStartAtMin(false);
  tool->SetStartValue(100);
  seen.clear();
  tool->Execute();
  EXPECT_DOUBLE_EQ(seen[0][0], 100);
  EXPECT_DOUBLE_EQ(seen[2][0], 55);
  EXPECT_DOUBLE_EQ(seen[4][6], 70);
}

TEST_F(SeriesAnim, GroupsOfThreeAnimateOneAfterAnother) {
  tool->SetDrawEvery(3);
  tool->SetSteps(2);
  // For each step: which points are still at the start, growing, or done.
  std::vector<std::string> pattern;
  tool->OnStep = [&](TSeriesAnimationTool*, int) {
    std::string p;
    const std::vector<double> v = Values();
    for (size_t i = 0; i < v.size(); ++i)
      p += v[i] == original[i] ? 'o' : v[i] == 10 && original[i] != 10 ? 's' : 'g';
    pattern.push_back(p);
  };
  tool->Execute();
  // Groups 0..2, 3..5 and 6, each from the start value (s) through growing (g) to done (o).
  const std::vector<std::string> expected = {"ossssss", "oggssss", "ooossss", "ooossss", "ooogggs",
                                             "oooooos", "oooooos", "oooooog", "ooooooo"};
  EXPECT_EQ(pattern, expected);
}

TEST_F(SeriesAnim, AnEmptySeriesStepsThroughItsOneGroup) {
  c.Series->Clear();
  int steps = 0;
  tool->OnStep = [&](TSeriesAnimationTool*, int) { ++steps; };
  tool->Execute();
  EXPECT_EQ(steps, 5);
  EXPECT_EQ(c.Series->Count(), 0);
}

TEST_F(SeriesAnim, OneWayLoopsRestartUntilStoppedAndStopRestores) {
  tool->SetLoop(salOneWay);
  int passes = 0, stops = 0, starts = 0;
  tool->OnStart = [&](TComponent*) { ++starts; };
  tool->OnStop = [&](TComponent*) { ++stops; };
  tool->OnStep = [&](TSeriesAnimationTool*, int step) {
    if (step == 0) {
      ++passes;
      EXPECT_DOUBLE_EQ(Values()[6], 10);  // every pass starts again from the minimum
    }
    // Running again from a handler does nothing.
    tool->Execute();
    if (passes == 3 && step == 2) tool->Stop();
  };
  tool->Execute();
  EXPECT_EQ(passes, 3);
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(stops, 1);
  EXPECT_EQ(Values(), original);
  EXPECT_FALSE(c.Series->Updating());
}

TEST_F(SeriesAnim, CircularLoopsShrinkToZeroEveryOtherPass) {
  tool->SetLoop(salCircular);
  std::vector<double> last;
  int pass = 0;
  tool->OnStep = [&](TSeriesAnimationTool*, int step) {
    if (step == 0) ++pass;
    last.push_back(Values()[6]);
    if (pass == 2 && step == 4) tool->Stop();
  };
  tool->Execute();
  // Growing 10 -> 70, then shrinking 70 -> 0.
  EXPECT_EQ(last, (std::vector<double>{10, 25, 40, 55, 70, 70, 52.5, 35, 17.5, 0}));
  EXPECT_EQ(Values(), original);
}

TEST_F(SeriesAnim, AutomaticAxesFollowTheValuesDuringARun) {
  c.Paint();
  TChartAxis* left = c.Chart->LeftAxis();
  ASSERT_LT(left->WorkMaximum, 1000);
  tool->SetStartAtMin(false);
  tool->SetStartValue(1000);
  int checked = 0;
  tool->OnStep = [&](TSeriesAnimationTool*, int step) {
    if (step != 0) return;
    c.Paint();
    EXPECT_TRUE(left->Automatic());
    EXPECT_GE(left->WorkMaximum, 1000);
    ++checked;
  };
  tool->Execute();
  EXPECT_EQ(checked, 1);
  EXPECT_TRUE(left->Automatic());
  c.Paint();
  EXPECT_LT(left->WorkMaximum, 1000);
  // An axis set by hand is left as it is.
  tool->OnStep = nullptr;
  left->SetMinMax(-5, 5);
  tool->Execute();
  EXPECT_FALSE(left->Automatic());
  EXPECT_DOUBLE_EQ(left->Maximum(), 5);
}

// What the program shows whenever it serves its events: the saved values are shown again
// after a stop and between the passes of a loop.
TEST_F(SeriesAnim, TheSavedValuesShowAfterAStopAndBetweenPasses) {
  std::vector<double> seen;
  QTimer probe;
  QObject::connect(&probe, &QTimer::timeout, [&] { seen.push_back(Values()[6]); });
  probe.start(0);

  tool->OnStep = [&](TSeriesAnimationTool*, int step) {
    if (step == 1) tool->Stop();
  };
  tool->Execute();
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back(), 70);

  // Circular: up to 70, down to 0, the saved 70 again, then up from the minimum.
  tool->SetLoop(salCircular);
  tool->SetSteps(2);
  int pass = 0;
  tool->OnStep = [&](TSeriesAnimationTool*, int step) {
    if (step == 0 && ++pass == 3) tool->Stop();
  };
  seen.clear();
  tool->Execute();
  seen.erase(std::unique(seen.begin(), seen.end()), seen.end());
  EXPECT_EQ(seen, (std::vector<double>{10, 40, 70, 10, 70, 35, 0, 70, 10, 70}));
}

TEST_F(SeriesAnim, EveryRefreshWaitsTheDelay) {
  // Filled with the start value, two steps, the saved values: four waits.
  tool->SetSteps(1);
  tool->SetDelay(100);
  QElapsedTimer clock;
  clock.start();
  tool->Execute();
  EXPECT_GE(clock.elapsed(), 390);
}

TEST_F(SeriesAnim, ATimerStopsARunThatWaitsBetweenSteps) {
  tool->SetLoop(salOneWay);
  tool->SetDelay(5);
  int steps = 0;
  tool->OnStep = [&](TSeriesAnimationTool*, int) { ++steps; };
  QTimer::singleShot(30, [&] { tool->Stop(); });
  tool->Execute();  // would loop for ever without the timer
  EXPECT_GT(steps, 0);
  EXPECT_FALSE(tool->Running());
  EXPECT_EQ(Values(), original);
}

// A stop during a wait takes effect when the wait is over.
TEST_F(SeriesAnim, AStopDuringAWaitEndsTheRunAfterTheWait) {
  tool->SetLoop(salOneWay);
  tool->SetDelay(300);
  int steps = 0;
  QElapsedTimer clock;
  tool->OnStep = [&](TSeriesAnimationTool*, int) {
    if (++steps == 1) {
      tool->Stop();
      clock.start();
    }
  };
  tool->Execute();
  EXPECT_GE(clock.elapsed(), 280);
  EXPECT_EQ(steps, 1);
  EXPECT_EQ(Values(), original);
}

// Negative settings are kept as given: no group animates, and a negative delay still serves the
// events that stop a looping run.
TEST_F(SeriesAnim, NegativeGroupSizeAndDelayAreKept) {
  tool->SetDrawEvery(-3);
  tool->SetDelay(-5);
  EXPECT_EQ(tool->DrawEvery(), -3);
  EXPECT_EQ(tool->Delay(), -5);
  int steps = 0;
  tool->OnStep = [&](TSeriesAnimationTool*, int) { ++steps; };
  tool->Execute();
  EXPECT_EQ(steps, 0);
  EXPECT_EQ(Values(), original);

  tool->SetDrawEvery(0);
  tool->SetLoop(salOneWay);
  QTimer::singleShot(30, [&] { tool->Stop(); });
  tool->Execute();  // would loop for ever if no event were served
  EXPECT_GT(steps, 0);
  EXPECT_FALSE(tool->Running());
  EXPECT_EQ(Values(), original);
}

TEST_F(SeriesAnim, DeletingTheSeriesDuringARunEndsIt) {
  tool->SetLoop(salOneWay);
  int stops = 0;
  tool->OnStop = [&](TComponent*) { ++stops; };
  tool->OnStep = [&](TSeriesAnimationTool*, int step) {
    if (step == 2) delete c.Series;
  };
  tool->Execute();
  EXPECT_EQ(tool->Series(), nullptr);
  EXPECT_FALSE(tool->Running());
  EXPECT_EQ(stops, 1);
}

TEST_F(SeriesAnim, AnotherSeriesDuringARunGivesTheFirstItsValuesBack) {
  auto* other = new TLineSeries(c.Chart.get());
  c.Chart->AddSeries(other);
  tool->SetLoop(salOneWay);
  tool->OnStep = [&](TSeriesAnimationTool*, int step) {
    if (step == 1) tool->SetSeries(other);
  };
  tool->Execute();
  EXPECT_EQ(Values(), original);
  EXPECT_FALSE(c.Series->Updating());
  EXPECT_EQ(tool->Series(), other);
}

TEST_F(SeriesAnim, StepsBelowOneAreOneAndNothingRunsWithoutASeries) {
  tool->SetSteps(0);
  EXPECT_EQ(tool->Steps(), 1);
  int steps = 0;
  tool->OnStep = [&](TSeriesAnimationTool*, int) { ++steps; };
  tool->Execute();
  EXPECT_EQ(steps, 2);
  tool->SetSeries(nullptr);
  tool->Execute();
  EXPECT_EQ(steps, 2);
  EXPECT_EQ(tool->Description(), "Series Animation");
  EXPECT_EQ(tool->GetEditorClass(), "TSeriesAnimToolEditor");
}

TEST_F(SeriesAnim, StreamsItsSettings) {
  tool->SetName("Anim1");
  tool->SetLoop(salCircular);
  tool->SetDrawEvery(2);
  tool->SetDelay(40);
  tool->SetStartAtMin(false);
  tool->SetStartValue(-1.5);
  TStringStream stream;
  SaveChartToStream(c.Chart.get(), stream, false, true);
  for (const char* expected : {"TSeriesAnimationTool", "Loop = salCircular", "Steps = 4", "Series = Series1"})
    EXPECT_NE(stream.DataString().find(expected), std::string::npos) << expected;
  stream.SetPosition(0);
  TChart loaded(nullptr);
  TCustomAxisPanel* target = &loaded;
  LoadChartFromStream(target, stream);
  ASSERT_EQ(loaded.Tools()->Count(), 1);
  auto* back = dynamic_cast<TSeriesAnimationTool*>(loaded.Tools()->Get(0));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->Series(), loaded.Series(0));
  EXPECT_EQ(back->Loop(), salCircular);
  EXPECT_EQ(back->Steps(), 4);
  EXPECT_EQ(back->DrawEvery(), 2);
  EXPECT_EQ(back->Delay(), 40);
  EXPECT_FALSE(back->StartAtMin());
  EXPECT_DOUBLE_EQ(back->StartValue(), -1.5);
  EXPECT_FALSE(back->Running());
}
