// Date-time steps: the step table, finding steps, rounding dates and calendar stepping.
#include <gtest/gtest.h>

#include "KivProcs.h"
#include "ScopeGuard.h"

namespace {

TDateTime D(int y, int m, int d, int h = 0, int n = 0) {
  return EncodeDateTime(y, m, d, h, n, 0, 0);
}

std::string Text(TDateTime t) {
  return FormatDateTime("yyyy-mm-dd hh:nn:ss.zzz", t);
}

TEST(DateTimeStepTable, LengthsInDays) {
  EXPECT_EQ(DateTimeStep.size(), 28u);
  EXPECT_DOUBLE_EQ(DateTimeStep[dtOneMicroSecond], 1.0 / 86400000000.0);
  EXPECT_DOUBLE_EQ(DateTimeStep[dtOneMillisecond], 1.0 / 86400000.0);
  EXPECT_DOUBLE_EQ(DateTimeStep[dtFifteenSeconds], 15.0 / 86400.0);
  EXPECT_DOUBLE_EQ(DateTimeStep[dtThirtyMinutes], 30.0 / 1440.0);
  EXPECT_DOUBLE_EQ(DateTimeStep[dtTwoHours], 2.0 / 24.0);
  EXPECT_EQ(DateTimeStep[dtOneWeek], 7);
  EXPECT_EQ(DateTimeStep[dtHalfMonth], 15);
  EXPECT_EQ(DateTimeStep[dtSixMonths], 182);
  EXPECT_EQ(DateTimeStep[dtOneYear], 365);
  EXPECT_EQ(DateTimeStep[dtNone], 1);
  // Ascending from one microsecond to one year.
  for (int t = dtOneMicroSecond; t < dtOneYear; ++t) EXPECT_LT(DateTimeStep[t], DateTimeStep[t + 1]) << t;
}

TEST(DateTimeStepTable, FindAndNext) {
  const struct {
    double value;
    TDateTimeStep found;
    double next;
  } cases[] = {
      {1.0, dtOneDay, 2},
      {1.5, dtNone, 2},
      {0, dtNone, 365},
      {365, dtOneYear, 365},
      {182, dtSixMonths, 365},
      {1000, dtNone, 365},
      {1.0 / 24, dtOneHour, 2.0 / 24},
      {1.0 / 24 + 0.5e-11, dtOneHour, 2.0 / 24},  // within a microsecond
      {5.0 / 1440, dtFiveMinutes, 10.0 / 1440},
      {1.0 / 86400000, dtOneMillisecond, 1.0 / 86400},
      {0.3, dtNone, 0.5},
      {20, dtNone, 30},
      {1e-12, dtOneMicroSecond, 365},  // below one microsecond, yet within one of it
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FindDateTimeStep(c.value), c.found) << c.value;
    EXPECT_DOUBLE_EQ(NextDateTimeStep(c.value), c.next) << c.value;
  }
}

// The table is a global that other code may change; the step procedures read it as it stands.
TEST(DateTimeStepTable, ChangedEntriesAreUsed) {
  auto week = sysutils::ScopedAssign(DateTimeStep[dtOneWeek], 8.0);
  EXPECT_EQ(FindDateTimeStep(8), dtOneWeek);
  EXPECT_EQ(FindDateTimeStep(7), dtNone);
  EXPECT_DOUBLE_EQ(NextDateTimeStep(3.5), 8);
}

TEST(KivRoundDate, StartOfStep) {
  const struct {
    TDateTime date;
    TDateTimeStep step;
    TDateTime expected;
  } cases[] = {
      {D(2010, 3, 15, 10, 30), dtHalfMonth, D(2010, 3, 15)},
      {D(2010, 3, 14), dtHalfMonth, D(2010, 3, 1)},
      {D(2010, 3, 31, 23, 59), dtHalfMonth, D(2010, 3, 15)},
      {D(2010, 3, 20, 10, 30), dtOneMonth, D(2010, 3, 1)},
      {D(2010, 3, 20), dtSixMonths, D(2010, 3, 1)},
      {D(2010, 8, 20), dtOneYear, D(2010, 1, 1)},
      {D(2010, 8, 20, 13, 0), dtOneHour, D(2010, 8, 20)},
      {D(2008, 2, 29, 6, 0), dtOneDay, D(2008, 2, 29)},
      {2.5, dtOneDay, 2.0},   // noon of 1 January 1900
      {2.0, dtOneYear, 2.0},  // 1 January 1900 itself is left alone
      {1.5, dtOneYear, 1.5},
      {-100.25, dtOneMonth, -100.25},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Text(KivRoundDate(c.date, c.step)), Text(c.expected)) << Text(c.date) << " step " << c.step;
}

TEST(KivDateTimeIncrement, CalendarSteps) {
  const struct {
    TDateTime from;
    TDateTimeStep step;
    bool up;
    TDateTime expected;
  } cases[] = {
      {D(2010, 2, 10), dtTwoMonths, false, D(2009, 12, 1)},
      {D(2010, 3, 1), dtHalfMonth, false, D(2010, 2, 15)},
      {D(2010, 3, 20), dtHalfMonth, false, D(2010, 3, 15)},
      {D(2010, 3, 16), dtHalfMonth, false, D(2010, 3, 15)},
      {D(2010, 3, 15), dtHalfMonth, false, D(2010, 3, 1)},
      {D(2010, 3, 2), dtHalfMonth, false, D(2010, 3, 1)},
      {D(2010, 1, 1), dtHalfMonth, false, D(2009, 12, 15)},
      {D(2008, 2, 29), dtHalfMonth, false, D(2008, 2, 15)},
      // Upward: the next half-month boundary.
      {D(2010, 3, 1), dtHalfMonth, true, D(2010, 3, 15)},
      {D(2010, 3, 3), dtHalfMonth, true, D(2010, 3, 15)},
      {D(2010, 3, 15), dtHalfMonth, true, D(2010, 4, 1)},
      {D(2008, 2, 16), dtHalfMonth, true, D(2008, 3, 1)},
      {D(2009, 12, 31), dtHalfMonth, true, D(2010, 1, 1)},
      {D(2010, 1, 31), dtOneMonth, true, D(2010, 2, 1)},
      {D(2010, 1, 15), dtOneMonth, false, D(2009, 12, 1)},
      {D(2010, 3, 15), dtThreeMonths, false, D(2009, 12, 1)},
      {D(2010, 10, 5), dtFourMonths, true, D(2011, 2, 1)},
      {D(2010, 9, 15), dtSixMonths, true, D(2011, 3, 1)},
      {D(2010, 6, 15), dtSixMonths, false, D(2009, 12, 1)},
      {D(2010, 7, 15), dtSixMonths, false, D(2010, 1, 1)},
      {D(2010, 12, 31), dtOneMonth, true, D(2011, 1, 1)},
      {D(2008, 2, 28, 10, 0), dtOneYear, true, D(2009, 2, 28)},  // time of day dropped
      {D(2008, 3, 1), dtOneYear, false, D(2007, 3, 1)},
  };
  for (const auto& c : cases) {
    TDateTime t = c.from;
    KivDateTimeIncrement(true, c.up, t, c.step, DateTimeStep[c.step]);
    EXPECT_EQ(Text(t), Text(c.expected)) << Text(c.from) << " step " << c.step << (c.up ? " up" : " down");
  }
}

TEST(KivDateTimeIncrement, PlainSteps) {
  // Without exact, and for steps that are not calendar units, the amount is added as days.
  TDateTime t = D(2010, 1, 31, 12, 0);
  KivDateTimeIncrement(false, true, t, dtOneMonth, 30);
  EXPECT_EQ(Text(t), Text(D(2010, 3, 2, 12, 0)));
  KivDateTimeIncrement(false, false, t, dtOneMonth, 30);
  EXPECT_EQ(Text(t), Text(D(2010, 1, 31, 12, 0)));
  KivDateTimeIncrement(true, true, t, dtSixHours, 0.25);
  EXPECT_EQ(Text(t), Text(D(2010, 1, 31, 18, 0)));
  KivDateTimeIncrement(true, false, t, dtOneDay, 1);
  EXPECT_EQ(Text(t), Text(D(2010, 1, 30, 18, 0)));
}

TEST(KivDateTimeIncrement, YearFromLeapDayFails) {
  TDateTime t = D(2008, 2, 29);
  EXPECT_THROW(KivDateTimeIncrement(true, true, t, dtOneYear, 365), EConvertError);
  EXPECT_EQ(t, D(2008, 2, 29));
}

// Walking up from a rounded date and back again returns to it, and every step moves in the
// asked direction, for every calendar step and start days across two years with a leap year.
TEST(KivDateTimeIncrement, UpThenDownReturnsToTheStepStart) {
  for (TDateTimeStep step :
       {dtHalfMonth, dtOneMonth, dtTwoMonths, dtThreeMonths, dtFourMonths, dtSixMonths, dtOneYear}) {
    for (TDateTime day = D(2007, 12, 1); day < D(2009, 2, 1); day += 1) {
      const TDateTime start = KivRoundDate(day + 0.4, step);
      TDateTime t = start;
      KivDateTimeIncrement(true, true, t, step, DateTimeStep[step]);
      ASSERT_GT(t, start) << Text(day) << " step " << step;
      ASSERT_LE(t - start, DateTimeStep[step] + 4) << Text(day) << " step " << step;
      KivDateTimeIncrement(true, false, t, step, DateTimeStep[step]);
      ASSERT_EQ(Text(t), Text(start)) << Text(day) << " step " << step;
    }
  }
}

TEST(KivDateTimeIncrement, HalfMonthsCoverAYear) {
  TDateTime t = D(2010, 1, 1);
  for (int i = 0; i < 24; ++i) {
    const TDateTime before = t;
    KivDateTimeIncrement(true, true, t, dtHalfMonth, 15);
    int y, m, d;
    DecodeDate(t, y, m, d);
    EXPECT_TRUE(d == 1 || d == 15) << Text(t);
    EXPECT_GT(t, before);
  }
  EXPECT_EQ(Text(t), Text(D(2011, 1, 1)));
}

}  // namespace
