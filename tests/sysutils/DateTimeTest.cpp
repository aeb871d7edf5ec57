#include <gtest/gtest.h>

#include <chrono>

#include <cmath>
#include <ctime>

#include "SysUtils.h"

namespace {

struct Ymd {
  int y, m, d;
  bool operator==(const Ymd&) const = default;
};

Ymd DateParts(TDateTime t) {
  Ymd r{};
  DecodeDate(t, r.y, r.m, r.d);
  return r;
}

TEST(DateTime, EveryDayFrom1600To2400RoundTrips) {
  TDateTime expected = EncodeDate(1600, 1, 1);
  for (int y = 1600; y <= 2400; ++y)
    for (int m = 1; m <= 12; ++m)
      for (int d = 1; d <= DaysInAMonth(y, m); ++d) {
        TDateTime t;
        ASSERT_TRUE(TryEncodeDate(y, m, d, t)) << y << "-" << m << "-" << d;
        ASSERT_EQ(t, expected) << y << "-" << m << "-" << d;
        ASSERT_EQ(DateParts(t), (Ymd{y, m, d}));
        expected += 1;
      }
  EXPECT_EQ(EncodeDate(1899, 12, 30), 0);
  EXPECT_EQ(EncodeDate(1, 1, 1), MinDateTime);
  EXPECT_EQ(DateParts(std::floor(MaxDateTime)), (Ymd{9999, 12, 31}));
}

TEST(DateTime, ImpossibleDatesAndTimesAreErrorsNotAborts) {
  const int badDates[][3] = {{2024, 13, 1}, {2024, 4, 31}, {2023, 2, 29}, {1900, 2, 29},
                             {2024, 0, 10}, {2024, 5, 0},  {0, 1, 1},     {10000, 1, 1}};
  for (const auto& d : badDates) {
    TDateTime t = 7;
    EXPECT_FALSE(TryEncodeDate(d[0], d[1], d[2], t));
    EXPECT_EQ(t, 7);
    EXPECT_THROW(EncodeDate(d[0], d[1], d[2]), EConvertError);
    EXPECT_THROW(EncodeDateTime(d[0], d[1], d[2], 0, 0, 0, 0), EConvertError);
  }
  const int badTimes[][4] = {{24, 0, 0, 0}, {0, 60, 0, 0}, {0, 0, 60, 0}, {0, 0, 0, 1000}, {-1, 0, 0, 0}};
  for (const auto& t : badTimes) {
    TDateTime v = 7;
    EXPECT_FALSE(TryEncodeTime(t[0], t[1], t[2], t[3], v));
    EXPECT_EQ(v, 7);
    EXPECT_THROW(EncodeTime(t[0], t[1], t[2], t[3]), EConvertError);
  }
  int y = 0, m = 0, d = 0;
  EXPECT_FALSE(TryDecodeDate(std::nan(""), y, m, d));
  EXPECT_FALSE(TryDecodeDate(1e12, y, m, d));
  EXPECT_THROW(DecodeTime(std::nan(""), y, m, d, y), EConvertError);
  EXPECT_THROW(FormatDateTime("c", HUGE_VAL), EConvertError);
}

TEST(DateTime, DecodingRoundsToTheMillisecond) {
  int h, n, s, ms;
  DecodeTime(45000.541666666664, h, n, s, ms);  // a hair below 13:00:00
  EXPECT_EQ((std::vector<int>{h, n, s, ms}), (std::vector<int>{13, 0, 0, 0}));
  // 23:59:59.9996 is the next midnight, date included.
  const TDateTime almost = EncodeDate(2024, 2, 28) + (MSecsPerDay - 0.4) / MSecsPerDay;
  EXPECT_EQ(DateParts(almost), (Ymd{2024, 2, 29}));
  DecodeTime(almost, h, n, s, ms);
  EXPECT_EQ(h + n + s + ms, 0);
  EXPECT_EQ(DateOf(almost), EncodeDate(2024, 2, 29));
  EXPECT_EQ(TimeOf(almost), 0);
  // Every second of a day survives encode and decode.
  for (int sec = 0; sec < 86400; ++sec) {
    const TDateTime t = EncodeDateTime(2024, 2, 29, sec / 3600, sec / 60 % 60, sec % 60, 0);
    DecodeTime(t, h, n, s, ms);
    ASSERT_EQ(h * 3600 + n * 60 + s, sec);
    ASSERT_EQ(ms, 0);
  }
}

TEST(DateTime, BeforeTheEpochTheFractionStillCountsForward) {
  const TDateTime t = EncodeDateTime(1899, 12, 29, 6, 0, 0, 0);
  EXPECT_EQ(t, -1.25);
  int h, n, s, ms;
  DecodeTime(t, h, n, s, ms);
  EXPECT_EQ(h, 6);
  EXPECT_EQ(DateParts(t), (Ymd{1899, 12, 29}));
  EXPECT_EQ(DateTimeToMSecs(t), -86400000 + 6 * 3600000);
  EXPECT_EQ(MSecsToDateTime(DateTimeToMSecs(t)), t);
  EXPECT_EQ(IncDay(0.25, -1), -1.25);
  EXPECT_EQ(IncDay(-1.25, 2), 1.25);
  EXPECT_EQ(DayOfWeek(t), 6);  // Friday
}

TEST(DateTime, CalendarHelpers) {
  EXPECT_TRUE(IsLeapYear(2000));
  EXPECT_TRUE(IsLeapYear(2024));
  EXPECT_FALSE(IsLeapYear(1900));
  EXPECT_FALSE(IsLeapYear(2100));
  EXPECT_EQ(DaysInAMonth(2024, 2), 29);
  EXPECT_EQ(DaysInAMonth(2023, 2), 28);
  EXPECT_EQ(DaysInAMonth(2023, 4), 30);
  EXPECT_EQ(DaysInAMonth(2023, 13), 0);
  // 15 March 2023 was a Wednesday.
  EXPECT_EQ(DayOfWeek(EncodeDate(2023, 3, 15)), 4);
  EXPECT_EQ(DayOfTheWeek(EncodeDate(2023, 3, 15)), 3);
  EXPECT_EQ(DayOfTheWeek(EncodeDate(2023, 3, 19)), 7);
  EXPECT_EQ(DayOfWeek(EncodeDate(2023, 3, 19)), 1);
}

TEST(DateTime, MonthAndYearSteps) {
  const TDateTime leapDay = EncodeDateTime(2024, 2, 29, 13, 5, 9, 7);
  EXPECT_EQ(IncYear(leapDay), EncodeDateTime(2025, 2, 28, 13, 5, 9, 7));
  EXPECT_EQ(IncYear(leapDay, 4), leapDay + (EncodeDate(2028, 2, 29) - EncodeDate(2024, 2, 29)));
  EXPECT_EQ(IncMonth(EncodeDate(2010, 2, 10), -2), EncodeDate(2009, 12, 10));
  EXPECT_EQ(IncMonth(EncodeDate(2010, 3, 31), -1), EncodeDate(2010, 2, 28));
  EXPECT_EQ(IncMonth(EncodeDate(2010, 1, 15), 25), EncodeDate(2012, 2, 15));
  int y = 2024, m = 1, d = 31;
  IncAMonth(y, m, d, -13);
  EXPECT_EQ((Ymd{y, m, d}), (Ymd{2022, 12, 31}));
  EXPECT_THROW(IncMonth(EncodeDate(9999, 12, 1), 1), EConvertError);
}

TEST(DateTime, NowIsTheLocalClock) {
  // The same clock as Now() reads: time() reads a coarser one, which may still show the last
  // second when the precise clock has passed into the next.
  const auto wall = [] { return std::chrono::system_clock::to_time_t(std::chrono::system_clock::now()); };
  const std::time_t before = wall();
  const TDateTime now = Now();
  const std::time_t after = wall();
  auto local = [](std::time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    return EncodeDateTime(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                          tm.tm_sec > 59 ? 59 : tm.tm_sec, 0);
  };
  EXPECT_GE(now, local(before));
  EXPECT_LT(now, local(after) + 1.0 / SecsPerDay);
  EXPECT_EQ(Date(), DateOf(Date()));
  EXPECT_LT(Time(), 1.0);
}

}  // namespace
