// The axis map and the scale computation as tables, without a chart.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "KiEngineAxis.h"

namespace {
constexpr double kInf = std::numeric_limits<double>::infinity();

QStringList Texts(const std::vector<double>& values, const TAxisLabelLoop& loop) {
  QStringList out;
  for (double v : values) out << loop.Text(v);
  return out;
}

TAxisLabelLoop NumberLoop(double mn, double mx, double increment) {
  TAxisLabelLoop l;
  l.Minimum = mn;
  l.Maximum = mx;
  l.Increment = increment;
  l.Text = [](double v) { return QString::fromStdString(FormatFloat("#,##0.###", v)); };
  return l;
}
}  // namespace

TEST(AxisScale, NextNiceStepClimbsTheOneTwoFiveSeries) {
  const struct {
    double x, next;
  } cases[] = {{1, 2},       {2, 5},       {5, 10},   {10, 20},     {0.1, 0.2},  {1e-7, 2e-7},
               {1e7, 2e7},   {3, 5},       {7.5, 10}, {0.25, 0.5},  {150, 200},  {999, 1000},
               {kInf, 1},    {-kInf, 1},   {0, MinAxisIncrement},
               // Just below a step is below it: the step itself is next.
               {0.99999999999, 1}, {1.9999999999, 2}, {4.99999999999, 5}, {9.9999999999e-5, 1e-4}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(NextNiceStep(c.x), c.next) << c.x;
  // No number fails every comparison: the last branch, 10.
  EXPECT_EQ(NextNiceStep(std::nan("")), 10);
  // A negative x scales by ten until it is -infinity (1), then back down by as many tenths.
  EXPECT_GT(NextNiceStep(-3), 0);
  EXPECT_LT(NextNiceStep(-3), 1e-300);
  // Scaled by ten step by step, the step carries the scaling's own rounding (exact doubles).
  EXPECT_EQ(NextNiceStep(3e-7), 5.0000000000000008e-07);
  EXPECT_EQ(NextNiceStep(7e22), 9.9999999999999992e+22);
  EXPECT_EQ(NextNiceStep(4.2e-9), 5.0000000000000009e-09);
  // Always above x, so an increment growing along the series never stalls.
  for (int e = -300; e <= 300; e += 7)
    for (double m : {1.0, 1.5, 2.0, 3.7, 5.0, 9.99}) {
      const double x = m * std::pow(10.0, e);
      EXPECT_GT(NextNiceStep(x), x) << x;
      EXPECT_GT(NextNiceStep(NextNiceStep(x)), NextNiceStep(x)) << x;
    }
}

TEST(AxisScale, LabelsIncrement) {
  const struct {
    const char* name;
    double mn, mx, increment;
    int separation, maxLabels;
    bool log;
    int fewestPoints;
    double expected;
  } cases[] = {
      // 100 / 24 = 4.17 grows along the series to 5 (20 labels <= 23).
      {"grows to a nice step", 0, 100, 0, 10, 23, false, -1, 5},
      {"separation 0 keeps the raw step", 0, 100, 0, 0, 23, false, -1, 100.0 / 24},
      {"a wanted step that fits stays", 0, 100, 7, 10, 23, false, -1, 7},
      {"a wanted step too small grows", 0, 100, 1, 10, 23, false, -1, 5},
      // 45 / 2 = 22.5 rounds to 22 (halves to even): 2 fits 22 labels.
      {"banker's rounding of the label count", 0, 45, 2, 10, 22, false, -1, 2},
      {"22.5 labels do not fit 21", 0, 45, 2, 10, 21, false, -1, 5},
      // 1e10 / 1 is beyond the int range: the step grows without counting.
      {"beyond 2147483647 labels", 0, 1e10, 1, 10, 10, false, -1, 1e9},
      {"zero range", 5, 5, 0, 10, 10, false, -1, 1},
      {"no room for a label", 0, 100, 0, 10, 0, false, -1, MinAxisIncrement},
      {"logarithmic steps by the base", 1, 1000, 0, 10, 5, true, -1, 1000},
      // Few points: whole steps on a range over 1.1.
      {"a series of 4 points raises the step to 1", 0, 3, 0, 10, 10, false, 4, 1},
      {"without such a series", 0, 3, 0, 10, 10, false, -1, 0.5},
      {"a series of more points than labels", 0, 3, 0, 10, 10, false, 40, 0.5},
  };
  for (const auto& c : cases) {
    TAxisScale s;
    s.Minimum = c.mn;
    s.Maximum = c.mx;
    s.Increment = c.increment;
    s.LabelsSeparation = c.separation;
    s.Logarithmic = c.log;
    s.FewestSeriesPoints = c.fewestPoints;
    EXPECT_DOUBLE_EQ(CalcLabelsIncrement(s, c.maxLabels), c.expected) << c.name;
  }
}

TEST(AxisScale, MaxLabelsFitting) {
  // The count of label rooms rounds to the nearest whole number, halves to even.
  EXPECT_EQ(MaxLabelsFitting(500, 20, 10), 23);  // 500 / (20 + 2) = 22.7
  EXPECT_EQ(MaxLabelsFitting(276, 20, 10), 13);  // 12.5 rounds up
  EXPECT_EQ(MaxLabelsFitting(410, 27, 10), 14);  // 410 / 30 = 13.7
  EXPECT_EQ(MaxLabelsFitting(275, 20, 10), 12);  // 12.5: to even
  EXPECT_EQ(MaxLabelsFitting(500, 20, 0), 25);
  EXPECT_EQ(MaxLabelsFitting(500, 0, 10), 1);
  EXPECT_EQ(MaxLabelsFitting(90, 20, 50), 3);  // 90 / 30
  // 13 labels fit a 0..13 axis of 276 pixels: a step of 1.
  TAxisScale s;
  s.Maximum = 13;
  EXPECT_EQ(CalcLabelsIncrement(s, MaxLabelsFitting(276, 20, 10)), 1);
}

TEST(AxisScale, DateTimeIncrementTakesTheStepTable) {
  const struct {
    double range, increment;
    int maxLabels;
    double expected;
  } cases[] = {
      {1, 0, 24, DateTimeStep[dtOneHour]},
      {1, 0, 10, DateTimeStep[dtSixHours]},
      {1, DateTimeStep[dtOneHour], 10, DateTimeStep[dtSixHours]},
      {1, DateTimeStep[dtOneHour], 30, DateTimeStep[dtOneHour]},
      {30, 0, 5, DateTimeStep[dtOneWeek]},
      {3650, 0, 10, DateTimeStep[dtOneYear]},
      {3650, 0, 5, 2 * DateTimeStep[dtOneYear]},
      {1, 0, 0, DateTimeStep[dtOneMicroSecond]},
  };
  for (const auto& c : cases) {
    TAxisScale s;
    s.Minimum = 45000;
    s.Maximum = 45000 + c.range;
    s.Increment = c.increment;
    s.DateTime = true;
    EXPECT_DOUBLE_EQ(CalcLabelsIncrement(s, c.maxLabels), c.expected) << c.range << " " << c.maxLabels;
  }
}

TEST(AxisScale, LinearLabelsFromTheMaximumDown) {
  const struct {
    const char* name;
    double mn, mx, increment;
    QStringList texts;
  } cases[] = {
      {"whole steps", 0, 100, 20, {"100", "80", "60", "40", "20", "0"}},
      {"first label rounded down", 3, 97, 20, {"80", "60", "40", "20"}},
      {"negative minimum keeps its label", -1, 1, 0.5, {"1", "0.5", "0", "-0.5", "-1"}},
      // 0.3 / 0.1 is 2.9999999999999996: the first label is Trunc(2.99..) * 0.1 = 0.2, and
      // 0.2 - 0.1 - 0.1 - 0.1 - 0.1 - 0.1 is -0.30000000000000004, below a negative minimum.
      {"fractional steps to a negative minimum", -0.3, 0.3, 0.1, {"0.2", "0.1", "0", "-0.1", "-0.2"}},
      {"a top a hair above the maximum is not drawn", 0, 0.3, 0.1, {"0.2", "0.1", "0"}},
      {"a negative minimum has no tolerance", -0.3, 0, 0.1, {"0", "-0.1", "-0.2"}},
      // A positive minimum keeps its label within MinAxisIncrement (0.30000000000000016).
      {"fractional steps to a positive minimum", 0.3, 0.7, 0.1, {"0.6", "0.5", "0.4", "0.3"}},
      {"10000 labels or more draw nothing", 0, 1e6, 10, {}},
      {"labels that print alike give one", 1, 1.0001, 0.00001, {"1"}},
      {"a zero range gives one label", 5, 5, 1, {"5"}},
  };
  for (const auto& c : cases) {
    const TAxisLabelLoop loop = NumberLoop(c.mn, c.mx, c.increment);
    EXPECT_EQ(Texts(LinearLabelValues(loop), loop), c.texts) << c.name;
  }
}

TEST(AxisScale, HourLabelsPrintWholeHours) {
  TAxisLabelLoop loop;
  loop.Minimum = 45000.5;  // 12:00
  loop.Maximum = 45000.75;  // 18:00
  loop.Increment = DateTimeStep[dtOneHour];
  loop.DateTime = true;
  loop.Step = AxisDateTimeStep(true, true, loop.Increment, loop.Increment);
  EXPECT_EQ(loop.Step, dtOneHour);
  loop.Text = [](double v) { return QString::fromStdString(FormatDateTime("hh:nn", v)); };
  const std::vector<double> values = LinearLabelValues(loop);
  EXPECT_EQ(Texts(values, loop), QStringList({"18:00", "17:00", "16:00", "15:00", "14:00", "13:00", "12:00"}));
  // The value of 13:00 lies a hair below the hour and still prints as 13:00.
  EXPECT_EQ(FormatDateTime("hh:nn:ss", 45000.541666666664), "13:00:00");
}

TEST(AxisScale, MonthLabelsStepByTheCalendar) {
  TAxisLabelLoop loop;
  loop.Minimum = EncodeDate(2010, 1, 1);
  loop.Maximum = EncodeDate(2010, 4, 20);
  loop.Increment = DateTimeStep[dtOneMonth];
  loop.DateTime = true;
  loop.Step = AxisDateTimeStep(true, true, loop.Increment, loop.Increment);
  EXPECT_EQ(loop.Step, dtOneMonth);
  loop.Text = [](double v) { return QString::fromStdString(FormatDateTime("dd/mm/yyyy", v)); };
  EXPECT_EQ(Texts(LinearLabelValues(loop), loop),
            QStringList({"01/04/2010", "01/03/2010", "01/02/2010", "01/01/2010"}));
}

// Whether the first label stands alone is told by the text one increment down, also where the
// labels step by the calendar: months labelled by their day print "1" each, but one increment
// (DateTimeStep[dtOneMonth] days) below 1 March is a day in January.
TEST(AxisScale, NeighbourOfTheFirstLabelIsOneIncrementDown) {
  TAxisLabelLoop loop;
  loop.Minimum = EncodeDate(2010, 1, 1);
  loop.Maximum = EncodeDate(2010, 3, 20);
  loop.Increment = DateTimeStep[dtOneMonth];
  loop.DateTime = true;
  loop.Step = AxisDateTimeStep(true, true, loop.Increment, loop.Increment);
  ASSERT_EQ(loop.Step, dtOneMonth);
  loop.Text = [](double v) { return QString::fromStdString(FormatDateTime("d", v)); };
  ASSERT_NE(loop.Text(EncodeDate(2010, 3, 1) - loop.Increment), "1");
  const std::vector<double> values = LinearLabelValues(loop);
  ASSERT_EQ(values.size(), 3u);
  EXPECT_EQ(values[0], EncodeDate(2010, 3, 1));
  EXPECT_EQ(values[1], EncodeDate(2010, 2, 1));
  EXPECT_EQ(values[2], EncodeDate(2010, 1, 1));
}

TEST(AxisScale, LogarithmicLabels) {
  const struct {
    const char* name;
    double mn, mx, base;
    std::vector<double> values;
  } cases[] = {
      {"decades", 1, 1000, 10, {1, 10, 100, 1000}},
      {"start rounded to a power", 0.5, 50, 10, {1, 10}},
      {"base 2", 1, 16, 2, {1, 2, 4, 8, 16}},
      {"zero minimum starts at 0.1", 0, 100, 10, {0.1, 1, 10, 100}},
      {"no power inside: steps of a tenth", 2, 2.35, 10, {1, 1.1, 1.2, 1.3, 1.4, 1.5, 1.6, 1.7, 1.8, 1.9, 2, 2.1, 2.2, 2.3}},
      {"equal ends", 5, 5, 10, {}},
  };
  for (const auto& c : cases) {
    TAxisLabelLoop loop;
    loop.Minimum = c.mn;
    loop.Maximum = c.mx;
    loop.LogarithmicBase = c.base;
    const std::vector<double> got = LogLabelValues(loop);
    ASSERT_EQ(got.size(), c.values.size()) << c.name;
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.values[i], 1e-9) << c.name << " " << i;
  }
}

TEST(AxisMap, LinearPositionsBothWays) {
  const TAxisMap h = TAxisMap::Make(0, 10, 100, 200, true);
  const TAxisMap hi = TAxisMap::Make(0, 10, 100, 200, true, true);
  const TAxisMap v = TAxisMap::Make(0, 10, 100, 200, false);
  const TAxisMap vi = TAxisMap::Make(0, 10, 100, 200, false, true);
  const struct {
    double value;
    int h, hi, v, vi;
  } cases[] = {{0, 100, 200, 200, 100}, {5, 150, 150, 150, 150}, {10, 200, 100, 100, 200}, {2.5, 125, 175, 175, 125},
               {-10, 0, 300, 300, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(h.CalcPosValue(c.value), c.h) << c.value;
    EXPECT_EQ(hi.CalcPosValue(c.value), c.hi) << c.value;
    EXPECT_EQ(v.CalcPosValue(c.value), c.v) << c.value;
    EXPECT_EQ(vi.CalcPosValue(c.value), c.vi) << c.value;
    EXPECT_DOUBLE_EQ(h.CalcPosPoint(c.h), c.value);
    EXPECT_DOUBLE_EQ(hi.CalcPosPoint(c.hi), c.value);
    EXPECT_DOUBLE_EQ(v.CalcPosPoint(c.v), c.value);
  }
  EXPECT_EQ(h.CalcSizeValue(2), 20);
  EXPECT_EQ(h.CalcSizeValue(-2), 0);
  // A zero range puts every value at the centre.
  const TAxisMap z = TAxisMap::Make(3, 3, 100, 201, true);
  EXPECT_EQ(z.CalcPosValue(3), 150);
  EXPECT_EQ(z.CalcPosValue(1e9), 150);
}

TEST(AxisMap, TiesRoundToEvenInEveryForm) {
  // 0..4 over 10 pixels from 1: each unit is 2.5 pixels.
  TAxisMap m = TAxisMap::Make(0, 4, 1, 11, true);
  const struct {
    double value;
    int checked, fast;
  } cases[] = {{1, 4, 3},  // Round(3.5) = 4; 1 + Round(2.5) = 3
               {3, 8, 9},  // Round(8.5) = 8; 1 + Round(7.5) = 9
               {2, 6, 6}};
  for (const auto& c : cases) {
    m.Fast = false;
    EXPECT_EQ(m.CalcPosValue(c.value), c.checked) << c.value;
    m.Fast = true;
    EXPECT_EQ(m.CalcPosValue(c.value), c.fast) << c.value;
  }
  // Logarithmic: the offset is rounded, then added. 1..4 over one pixel puts 2 half a pixel
  // from the start.
  const TAxisMap lx = TAxisMap::Make(1, 4, 1, 2, true, false, TAxisMap::mkLogarithmic);
  ASSERT_EQ(lx.PixelsPerLogUnit * std::log(2.0), 0.5);
  EXPECT_EQ(lx.CalcPosValue(2), 1);  // 1 + Round(0.5)
  const TAxisMap ly = TAxisMap::Make(1, 4, 2, 3, false, false, TAxisMap::mkLogarithmic);
  EXPECT_EQ(ly.CalcPosValue(2), 3);  // 3 - Round(0.5)
  const TAxisMap lxi = TAxisMap::Make(1, 4, 1, 2, true, true, TAxisMap::mkLogarithmic);
  EXPECT_EQ(lxi.CalcPosValue(2), 1);  // 1 + Round(ln 4 - ln 2) / ln 4
}

TEST(AxisMap, CheckedPositionsAreClampedOthersOnlyKeptWithinInt) {
  const int clamp = AxisPositionClamp();
  EXPECT_EQ(clamp, 67108863);
  // Past the range of int no routine can round: those keep within half of it.
  const int limit = INT32_MAX / 2;
  const struct {
    bool fast;
    int beyond, beyondDown, huge;
  } forms[] = {{false, clamp, -clamp, clamp},
               // The fast form has no clamp: 1e7 lies 1e8 pixels from the start.
               {true, 100000100, -99999800, limit}};
  for (const auto& f : forms) {
    TAxisMap h = TAxisMap::Make(0, 10, 100, 200, true);
    h.Fast = f.fast;
    EXPECT_EQ(h.CalcPosValue(1e7), f.beyond) << f.fast;
    EXPECT_EQ(h.CalcPosValue(1e12), f.huge) << f.fast;
    EXPECT_EQ(h.CalcPosValue(-1e12), -f.huge) << f.fast;
    EXPECT_EQ(h.CalcPosValue(kInf), f.huge) << f.fast;
    EXPECT_EQ(h.CalcPosValue(-kInf), -f.huge) << f.fast;
    EXPECT_EQ(h.CalcPosValue(1e300), f.huge) << f.fast;
    EXPECT_EQ(h.CalcPosValue(std::nan("")), 100);  // like the minimum
    TAxisMap v = TAxisMap::Make(0, 10, 100, 200, false);
    v.Fast = f.fast;
    EXPECT_EQ(v.CalcPosValue(1e7), f.beyondDown) << f.fast;
    EXPECT_EQ(v.CalcPosValue(1e12), -f.huge) << f.fast;
    EXPECT_EQ(v.CalcPosValue(-1e300), f.huge) << f.fast;
  }
  // Logarithmic and depth positions and sizes have no clamp either.
  const TAxisMap lg = TAxisMap::Make(1, 1 + 1e-9, 0, 1000, true, false, TAxisMap::mkLogarithmic);
  const int far = int(std::nearbyint(lg.PixelsPerLogUnit * std::log(1.0001)));
  EXPECT_GT(far, clamp);
  EXPECT_EQ(lg.CalcPosValue(1.0001), far);
  EXPECT_EQ(lg.CalcPosValue(1e300), limit);
  EXPECT_EQ(lg.CalcSizeValue(1.0001), far);
  const TAxisMap d = TAxisMap::Make(0, 1, 0, 100, false, false, TAxisMap::mkDepth);
  EXPECT_EQ(d.CalcPosValue(1e6), 100000000);
  EXPECT_EQ(d.CalcPosValue(-1e300), -limit);
  const TAxisMap h = TAxisMap::Make(0, 1, 0, 100, true);
  EXPECT_EQ(h.CalcSizeValue(1e6), 100000000);
}

TEST(AxisMap, LogarithmicPositions) {
  const TAxisMap h = TAxisMap::Make(1, 1000, 0, 300, true, false, TAxisMap::mkLogarithmic);
  const TAxisMap hi = TAxisMap::Make(1, 1000, 0, 300, true, true, TAxisMap::mkLogarithmic);
  const TAxisMap v = TAxisMap::Make(1, 1000, 0, 300, false, false, TAxisMap::mkLogarithmic);
  const struct {
    double value;
    int h, hi, v;
  } cases[] = {{1, 0, 300, 300}, {10, 100, 200, 200}, {100, 200, 100, 100}, {1000, 300, 0, 0},
               {0, 0, 300, 300}, {-5, 0, 300, 300}};
  for (const auto& c : cases) {
    EXPECT_EQ(h.CalcPosValue(c.value), c.h) << c.value;
    EXPECT_EQ(hi.CalcPosValue(c.value), c.hi) << c.value;
    EXPECT_EQ(v.CalcPosValue(c.value), c.v) << c.value;
  }
  EXPECT_NEAR(h.CalcPosPoint(100), 10, 1e-9);
  EXPECT_NEAR(h.CalcPosPoint(0), 1, 1e-12);
  EXPECT_NEAR(h.CalcPosPoint(300), 1000, 1e-9);
  EXPECT_NEAR(v.CalcPosPoint(0), 1000, 1e-9);
  EXPECT_NEAR(v.CalcPosPoint(200), 10, 1e-9);
  EXPECT_EQ(h.CalcSizeValue(10), 100);
}

TEST(AxisMap, DepthCountsFromZero) {
  const TAxisMap d = TAxisMap::Make(-0.5, 1.5, 0, 40, false, false, TAxisMap::mkDepth);
  EXPECT_EQ(d.CalcPosValue(0.5), 20);
  EXPECT_EQ(d.CalcPosValue(-0.5), 0);
  const TAxisMap di = TAxisMap::Make(-0.5, 1.5, 0, 40, false, true, TAxisMap::mkDepth);
  EXPECT_EQ(di.CalcPosValue(-0.5), 40);
}

TEST(AxisMap, MinorTicksBetweenAndBeyondTheTicks) {
  const TAxisMap m = TAxisMap::Make(0, 100, 0, 100, true);
  // Ticks at 90 and 50 (drawn from the maximum down), 3 minor ticks per gap: beyond the
  // ends 100, 110, 120 lie outside the axis; 40, 30, 20 below the last tick; 60, 70, 80
  // between the two.
  EXPECT_EQ(MinorTickPositions({90, 50}, 3, m, 10), (std::vector<int>{40, 30, 20, 60, 70, 80}));
  EXPECT_TRUE(MinorTickPositions({}, 3, m, 10).empty());
  // Logarithmic: between 1, 10 and 100 at 1 + j * 9 / 2 and 10 + j * 90 / 2.
  const TAxisMap lg = TAxisMap::Make(1, 100, 0, 200, true, false, TAxisMap::mkLogarithmic);
  const std::vector<int> ticks = {lg.CalcPosValue(100), lg.CalcPosValue(10), lg.CalcPosValue(1)};
  EXPECT_EQ(MinorTickPositions(ticks, 1, lg, 10),
            (std::vector<int>{lg.CalcPosValue(55), lg.CalcPosValue(5.5)}));
}

TEST(AxisScale, ZeroReachedBySteppingPrintsWithoutSign) {
  // 1 - 10 * 0.1 by repeated steps lands a hair below zero.
  const TAxisLabelLoop loop = NumberLoop(-1, 1, 0.1);
  const QStringList texts = Texts(LinearLabelValues(loop), loop);
  ASSERT_EQ(texts.size(), 21);
  EXPECT_EQ(texts[10], "0");
  EXPECT_EQ(texts.back(), "-1");
}
