// The function base (periods, alignment, several sources) and the standard functions.
#include <gtest/gtest.h>

#include <cmath>

#include "ComponentText.h"
#include "DateTime.h"
#include "KivProcs.h"
#include "KivSeries.h"
#include "SeriesTestUtil.h"

namespace {

struct FunctionFixture : ::testing::Test {
  TTestChart chart;
  TTestSeries* source = new TTestSeries(&chart);
  TTestSeries* output = new TTestSeries(&chart);
  FunctionFixture() {
    source->SetName("Source");
    source->SetParentChart(&chart);
    output->SetParentChart(&chart);
  }
  void Fill(std::initializer_list<double> ys) {
    int x = 0;
    for (double y : ys) source->AddXY(x++, y);
  }
  template <class F>
  F* Use(double period = 0, TFunctionPeriodAlign align = paCenter) {
    auto* f = new F(&chart);
    f->InternalSetPeriod(period);
    f->BeginUpdate();
    f->SetPeriodAlign(align);
    output->SetFunction(f);
    f->EndUpdate();
    output->SetDataSource(source);
    return f;
  }
  QString Points() const {
    QStringList out;
    for (int i = 0; i < output->Count(); ++i) out << QString("(%1,%2)").arg(output->XValue(i)).arg(output->YValue(i));
    return out.join(' ');
  }
};

TEST_F(FunctionFixture, AddWholeSourceGivesOnePointInTheMiddle) {
  Fill({1, 2, 3});
  Use<TAddKivFunction>();
  EXPECT_EQ(Points(), "(1,6)");
  output->SinglePointResult = false;
  output->CheckDataSource();
  EXPECT_EQ(Points(), "(0,6) (2,6)");
}

// The whole-source result carries the source's value in the output's value list and the middle
// position in its position list, whichever way each of the two series lies.
TEST(FunctionOutput, SinglePointFollowsBothSeriesOrientations) {
  struct Case {
    bool horizontalSource, horizontalOutput;
    const char* point;
  };
  // Values 2, 4, 6 at positions 0, 10, 20: average 4 in the middle position 10.
  for (const Case& c : {Case{false, false, "(10,4)"}, Case{false, true, "(4,10)"}, Case{true, false, "(10,4)"},
                        Case{true, true, "(4,10)"}}) {
    SCOPED_TRACE(::testing::Message() << "source horizontal " << c.horizontalSource << ", output horizontal "
                                      << c.horizontalOutput);
    TTestChart chart;
    TTestSeries* source = c.horizontalSource ? new THorizTestSeries(&chart) : new TTestSeries(&chart);
    TTestSeries* output = c.horizontalOutput ? new THorizTestSeries(&chart) : new TTestSeries(&chart);
    source->SetParentChart(&chart);
    output->SetParentChart(&chart);
    for (int i = 0; i < 3; ++i) {
      const double position = i * 10, value = 2 + 2 * i;
      if (c.horizontalSource)
        source->AddXY(value, position);
      else
        source->AddXY(position, value);
    }
    output->SetFunction(new TAverageKivFunction(&chart));
    output->SetDataSource(source);
    ASSERT_EQ(output->Count(), 1);
    EXPECT_EQ(QString("(%1,%2)").arg(output->XValue(0)).arg(output->YValue(0)).toStdString(), c.point);
  }
}

// Line series take no single result point: the whole-source result is a level line over the
// source's X range, or a line output would show nothing but one hidden pointer.
TEST(FunctionOutput, LineOutputsGetALevelLine) {
  TTestChart chart;
  auto* source = new TTestSeries(&chart);
  source->SetParentChart(&chart);
  for (int x = 0; x < 3; ++x) source->AddXY(x, x + 1);
  std::vector<TChartSeries*> outputs{new TLineSeries(&chart), new TFastLineSeries(&chart)};
  for (TChartSeries* output : outputs) {
    output->SetParentChart(&chart);
    output->SetFunction(new TAverageKivFunction(&chart));
    output->SetDataSource(source);
    ASSERT_EQ(output->Count(), 2) << output->ClassName();
    EXPECT_EQ(output->XValue(0), 0);
    EXPECT_EQ(output->XValue(1), 2);
    EXPECT_EQ(output->YValue(0), 2);
    EXPECT_EQ(output->YValue(1), 2);
  }
}

struct PeriodCase {
  double period;
  TFunctionPeriodAlign align;
  const char* points;
};

class AddByPeriod : public FunctionFixture, public ::testing::WithParamInterface<PeriodCase> {};

TEST_P(AddByPeriod, FivePoints) {
  Fill({1, 2, 3, 4, 5});
  Use<TAddKivFunction>(GetParam().period, GetParam().align);
  EXPECT_EQ(Points(), GetParam().points);
}

INSTANTIATE_TEST_SUITE_P(
    Periods, AddByPeriod,
    ::testing::Values(
        // The last period covers the fifth point only and stays at that point.
        PeriodCase{2, paCenter, "(0.5,3) (2.5,7) (4,5)"}, PeriodCase{2, paFirst, "(0,3) (2,7) (4,5)"},
        PeriodCase{2, paLast, "(1,3) (3,7) (4,5)"},
        // 2.5 rounds to 2 (halves to even), 3.5 to 4.
        PeriodCase{2.5, paFirst, "(0,3) (2,7) (4,5)"}, PeriodCase{3.5, paFirst, "(0,10) (4,5)"},
        // A period that rounds to no point at all counts as one point.
        PeriodCase{0.4, paFirst, "(0,1) (1,2) (2,3) (3,4) (4,5)"}));

TEST_F(FunctionFixture, RangePeriodsIncludingEmptyOnes) {
  source->AddXY(0, 1);
  source->AddXY(1, 1);
  source->AddXY(7, 1);
  source->AddXY(8, 1);
  auto* f = Use<TAddKivFunction>(3, paFirst);
  f->SetPeriodStyle(psRange);
  EXPECT_EQ(Points(), "(0,2) (3,0) (6,2)");
}

// Ranges step as the output's horizontal axis does: calendar months only where the axis labels
// exact dates, else a month's worth of days.
TEST_F(FunctionFixture, RangePeriodsFollowTheCalendarOnlyOnExactDateTimeAxes) {
  struct Case {
    bool exact;
    const char* sums;
    TDateTime second;
  };
  const TDateTime first = EncodeDate(2024, 1, 1);
  for (const Case& c : {Case{true, "31 29 31", EncodeDate(2024, 2, 1)},
                        Case{false, "30 30 30 1", first + DateTimeStep[dtOneMonth]}}) {
    struct Fresh : FunctionFixture {
      void TestBody() override {}
    } fx;
    fx.chart.BottomAxis()->SetExactDateTime(c.exact);
    fx.source->XValues()->SetDateTime(true);
    for (int day = 0; day < 91; ++day) fx.source->AddXY(first + day, 1);  // 1 January to 31 March
    auto* f = fx.Use<TAddKivFunction>(DateTimeStep[dtOneMonth], paFirst);
    f->SetPeriodStyle(psRange);
    ASSERT_TRUE(fx.output->XValues()->DateTime());
    EXPECT_EQ(ValuesText(fx.output->YValues()), c.sums) << c.exact;
    ASSERT_GE(fx.output->Count(), 2);
    EXPECT_EQ(fx.output->XValue(1), c.second) << c.exact;
  }
}

// However long a gap, each of its periods gets a zero point (before, a walk stopped adding
// them after 65,536). Only a span of more periods than a chart could hold crosses each gap in
// one step, after its first zero.
TEST_F(FunctionFixture, RangePeriodsGiveEveryEmptyPeriodOfALongGap) {
  struct Case {
    const char* what;
    std::vector<double> xs;
    int points;  // result points; every one of them when the gaps are walked
    bool walked;
  };
  const Case cases[] = {
      {"gap of 200,000 periods", {0, 200000}, 200001, true},
      {"two gaps", {0, 70000, 140000.5}, 140001, true},
      {"1E12 beside 0", {0, 1, 1e12}, 4, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    source->Clear();
    for (double x : c.xs) source->AddXY(x, 1);
    auto* f = Use<TAddKivFunction>(1, paFirst);
    f->SetPeriodStyle(psRange);
    ASSERT_EQ(output->Count(), c.points);
    int ones = 0, zeros = 0;
    for (int i = 0; i < output->Count(); ++i) {
      ones += output->YValue(i) == 1;
      zeros += output->YValue(i) == 0;
      if (c.walked) {
        ASSERT_EQ(output->XValue(i), c.xs[0] + i) << i;
      }
    }
    EXPECT_EQ(ones, int(c.xs.size()));
    EXPECT_EQ(zeros, c.points - int(c.xs.size()));
    // A gap crossed in one step still starts with a zero, and the far point keeps its period.
    if (!c.walked) {
      EXPECT_EQ(ValuesText(output->XValues()), "0 1 2 1e+12");
    }
  }
}

TEST_F(FunctionFixture, RangeTooSmallForTheValuesEndsInOnePeriod) {
  source->AddXY(1e17, 1);
  source->AddXY(1e17 + 64, 2);
  auto* f = Use<TAddKivFunction>(1, paFirst);
  f->SetPeriodStyle(psRange);
  EXPECT_EQ(ValuesText(output->YValues()), "3");
}

TEST_F(FunctionFixture, NegativePeriodIsRefused) {
  auto* f = Use<TAddKivFunction>(2);
  try {
    f->SetPeriod(-1);
    FAIL();
  } catch (const ChartException& e) {
    EXPECT_EQ(e.Message(), "Function Period should be >= 0");
  }
  EXPECT_EQ(f->Period(), 2);
}

TEST_F(FunctionFixture, HighAndLowOfASinglePoint) {
  Fill({7});
  Use<THighKivFunction>();
  EXPECT_EQ(Points(), "(0,7)");
  output->SetFunction(new TLowKivFunction(&chart));
  output->CheckDataSource();
  EXPECT_EQ(Points(), "(0,7)");
}

TEST_F(FunctionFixture, AverageWithAndWithoutNulls) {
  source->AddXY(0, 2);
  source->AddNullXY(1, 9);
  source->AddXY(2, 4);
  auto* f = Use<TAverageKivFunction>();
  EXPECT_EQ(Points(), "(1,5)");
  f->SetIncludeNulls(false);
  EXPECT_EQ(Points(), "(1,3)");
  EXPECT_EQ(f->GetEditorClass(), "TAverageFuncEditor");
}

double SortedResult(TCustomSortedFunction& f, std::initializer_list<double> ys) {
  TTestSeries s;
  for (double y : ys) s.Add(y);
  return f.Calculate(&s, -1, -1);
}

TEST(SortedFunctions, MedianTakesTheMiddle) {
  TMedianKivFunction median(nullptr);
  struct Case {
    std::initializer_list<double> values;
    double median;
  } cases[] = {{{}, 0}, {{5}, 5}, {{4, 1}, 2.5}, {{3, 1, 2}, 2}, {{4, 1, 3, 2}, 2.5}, {{9, 1, 5, 3, 7}, 5}};
  for (const Case& c : cases) EXPECT_EQ(SortedResult(median, c.values), c.median) << c.values.size();
}

TEST(SortedFunctions, ModeTakesTheLongestRunSmallestFirst) {
  TModeKivFunction mode(nullptr);
  EXPECT_EQ(SortedResult(mode, {1, 2, 2, 3, 3}), 2);
  EXPECT_EQ(SortedResult(mode, {3, 1, 3, 1, 1}), 1);
  EXPECT_EQ(SortedResult(mode, {4}), 4);
  EXPECT_EQ(SortedResult(mode, {}), 0);
}

// The median's IncludeNulls goes to files and comes back; the mode publishes none.
TEST(SortedFunctions, OnlyTheMedianStoresIncludeNulls) {
  TMedianKivFunction median(nullptr);
  median.SetIncludeNulls(false);
  EXPECT_TRUE(PropertyLines(&median).contains("IncludeNulls = False"));
  TMedianKivFunction read(nullptr);
  ReadComponentText(ComponentText(&median), &read);
  EXPECT_FALSE(read.IncludeNulls());

  TModeKivFunction mode(nullptr);
  mode.SetIncludeNulls(false);
  EXPECT_EQ(GetPropInfo(&mode, "IncludeNulls"), nullptr);
  EXPECT_TRUE(PropertyLines(&mode).isEmpty());
}

TEST_F(FunctionFixture, ManySourcesCombinePointByPoint) {
  auto* divisor = new TTestSeries(&chart);
  divisor->SetParentChart(&chart);
  Fill({10, 20, 30});
  divisor->AddXY(0, 2);
  divisor->AddXY(1, 0);
  output->SetFunction(new TDivideKivFunction(&chart));
  output->DataSources().Add(source);
  output->DataSources().Add(divisor);
  EXPECT_EQ(Points(), "(0,5) (1,20) (2,30)");
  output->SetFunction(new TSubtractKivFunction(&chart));
  EXPECT_EQ(Points(), "(0,8) (1,20) (2,30)");
  output->SetFunction(new TMultiplyKivFunction(&chart));
  EXPECT_EQ(Points(), "(0,20) (1,0) (2,30)");
  output->SetFunction(new TAddKivFunction(&chart));
  EXPECT_EQ(Points(), "(0,12) (1,20) (2,30)");
  output->SetFunction(new TMedianKivFunction(&chart));
  EXPECT_EQ(Points(), "(0,6) (1,10) (2,30)");
  // Changing a source recomputes.
  source->SetYValue(0, 0);
  source->YValues()->SetValue(2, 31);
  EXPECT_EQ(Points(), "(0,1) (1,10) (2,31)");
}

class TSumMoving : public TKivMovingFunction {
 public:
  using TKivMovingFunction::TKivMovingFunction;
  double Calculate(TChartSeries* source, int first, int last) override {
    double sum = 0;
    for (int i = first; i <= last; ++i) sum += source->YValue(i);
    return sum;
  }
};

TEST_F(FunctionFixture, MovingWindow) {
  Fill({1, 2});
  auto* f = new TSumMoving(&chart);
  f->InternalSetPeriod(3);
  output->SetFunction(f);
  output->SetDataSource(source);
  EXPECT_EQ(output->Count(), 0);
  // A computed series is not told of single additions; the end of an update refreshes it.
  source->AddXY(2, 3);
  EXPECT_EQ(output->Count(), 0);
  source->BeginUpdate();
  source->AddXY(3, 4);
  source->EndUpdate();
  EXPECT_EQ(Points(), "(2,6) (3,9)");
  f->SetPeriodAlign(paFirst);
  EXPECT_EQ(Points(), "(0,6) (1,9)");
  EXPECT_TRUE(f->OneSourceOnly);
}

TEST_F(FunctionFixture, CurveFromAnEvent) {
  auto* f = new TCustomKivFunction(&chart);
  f->SetNumPoints(4);
  f->SetStartX(1);
  f->InternalSetPeriod(0.5);
  f->OnCalculate = [](TKivFunction*, double x, double& y) {
    if (x != 2) y = x * 2;  // at x = 2 the previous y stays
  };
  output->SetFunction(f);
  EXPECT_EQ(Points(), "(1,2) (1.5,3) (2,3) (2.5,5)");
  EXPECT_TRUE(f->NoSourceNeeded);
}

TEST_F(FunctionFixture, FunctionMovesAndIsForgottenWhenFreed) {
  Fill({1, 2});
  auto* f = Use<TAddKivFunction>();
  EXPECT_FALSE(output->HasManualData);
  auto* other = new TTestSeries(&chart);
  other->SetParentChart(&chart);
  f->SetParentSeries(other);
  EXPECT_EQ(output->FunctionType(), nullptr);
  EXPECT_EQ(other->FunctionType(), f);
  delete f;
  EXPECT_EQ(other->FunctionType(), nullptr);
}

}  // namespace
