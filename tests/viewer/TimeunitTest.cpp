#include <gtest/gtest.h>

#include "WarningRecorder.h"

#include <cstring>
#include <string>
#include <vector>

#include "MessageDialog.h"
#include "SysUtils.h"
#include "Timeunit.h"
#include "Warning.h"

namespace {

TDFPageRecord MakePage(int year, int month, int day, int hours, int minutes, int seconds, uint8_t period = 0,
                       uint16_t fill = 16) {
  TDFPageRecord page;
  std::memset(&page, 0xFF, sizeof page);
  page.FillPointer = fill;
  page.PeriodCode = period;
  page.Year = static_cast<uint8_t>(year);
  page.Month = static_cast<uint8_t>(month);
  page.Day = static_cast<uint8_t>(day);
  page.Hours = static_cast<uint8_t>(hours);
  page.Minutes = static_cast<uint8_t>(minutes);
  page.Seconds = static_cast<uint8_t>(seconds);
  page.Reserved = 0x5A;
  return page;
}

// Counts the warnings shown while a test runs (boxes recorded, not shown).
class TimeunitTest : public ::testing::Test {
 protected:

  TModbusStelvanFAT fat_{nullptr, nullptr};
  THWTime time_{&fat_};
  testline::WarningRecorder warnings_;
};

TEST_F(TimeunitTest, PeriodTableByCodeAndFirmware) {
  struct Case {
    uint8_t code;
    bool version140;
    TDateTime expected;
  };
  const TDateTime ms = 1.0 / MSecsPerDay;
  const Case cases[] = {
      {0, true, 100 * ms},     {1, true, 200 * ms},    {2, true, 500 * ms},     {3, true, 1000 * ms},
      {4, true, 2000 * ms},    {5, true, 5000 * ms},   {6, true, 10000 * ms},   {7, true, 30000 * ms},
      {8, true, 60000 * ms},   {9, true, 300000 * ms}, {10, true, 600000 * ms}, {11, true, 1000 * ms},
      {255, true, 1000 * ms},  {0, false, 1000 * ms},  {1, false, 2000 * ms},   {2, false, 5000 * ms},
      {3, false, 10000 * ms},  {4, false, 30000 * ms}, {5, false, 60000 * ms},  {6, false, 300000 * ms},
      {7, false, 600000 * ms}, {8, false, 1000 * ms},  // past the table: 1 s
      {253, false, 100 * ms},                          // 253 + 3 wraps to row 0 in one byte
      {255, false, 500 * ms},
  };
  for (const Case& c : cases) {
    TDFPageRecord page = MakePage(17, 1, 1, 0, 0, 0, c.code);
    TDateTime period = -1;
    time_.GetRecordPeriod(&page, &period, c.version140);
    EXPECT_NEAR(period, c.expected, 1e-12) << "code " << int(c.code) << " flag " << c.version140;
    EXPECT_EQ(DateTimeToMSecs(period), DateTimeToMSecs(c.expected)) << "code " << int(c.code);
  }
  EXPECT_TRUE(warnings_.Texts.empty());
}

TEST_F(TimeunitTest, DecodesValidTimeStamps) {
  struct Case {
    int year, month, day, h, m, s;
  };
  const Case cases[] = {
      {17, 12, 31, 23, 59, 59},
      {0, 1, 1, 0, 0, 0},
      {200, 12, 31, 23, 59, 59},
      {24, 2, 29, 12, 30, 15},
  };
  for (const Case& c : cases) {
    TDFPageRecord page = MakePage(c.year, c.month, c.day, c.h, c.m, c.s);
    TDateTime t = 0;
    time_.DecodeTime(&page, &t);
    EXPECT_EQ(DateTimeToMSecs(t),
              DateTimeToMSecs(EncodeDateTime(2000 + c.year, c.month, c.day, c.h, c.m, c.s, 0)))
        << "stamp " << c.year << "-" << c.month << "-" << c.day;
  }
  EXPECT_TRUE(warnings_.Texts.empty());
}

TEST_F(TimeunitTest, BadFieldsWarnInOrderAndGiveTheFallbackDate) {
  const std::string prefix = "Ошибка чтения времени в архиве. ";
  const std::string year = prefix + "Год должен лежать в диапазоне 2000-2200.";
  const std::string month = prefix + "Недопустимое значение месяца.";
  const std::string day = prefix + "Недопустимое число в месяце.";
  const std::string hour = prefix + "Недопустимое значение часа.";
  const std::string minute = prefix + "Недопустимое значение минут.";
  const std::string second = prefix + "Недопустимое значение секунд.";
  struct Case {
    TDFPageRecord page;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {MakePage(201, 1, 1, 0, 0, 0), {year}},
      {MakePage(17, 13, 1, 24, 0, 0), {month, hour}},
      {MakePage(17, 0, 0, 0, 60, 60), {month, day, minute, second}},
      {MakePage(17, 1, 32, 0, 0, 0), {day}},
      {MakePage(255, 255, 255, 255, 255, 255), {year, month, day, hour, minute, second}},
      // Days that pass the range check but do not exist in their month.
      {MakePage(17, 4, 31, 10, 0, 0), {day}},
      {MakePage(17, 2, 29, 10, 0, 0), {day}},
  };
  for (const Case& c : cases) {
    warnings_.Texts.clear();
    TDateTime t = -1;
    time_.DecodeTime(&c.page, &t);
    EXPECT_EQ(t, EncodeDate(2000, 1, 1));
    EXPECT_EQ(warnings_.Texts, c.expected);
  }
}

TEST_F(TimeunitTest, BadTimeStampsAreSilentInBatchMode) {
  SetWarningsEnabled(false);
  TDFPageRecord page = MakePage(17, 4, 31, 0, 0, 0);
  TDateTime t = -1;
  time_.DecodeTime(&page, &t);
  SetWarningsEnabled(true);
  EXPECT_EQ(t, EncodeDate(2000, 1, 1));
  EXPECT_TRUE(warnings_.Texts.empty());
}

TEST_F(TimeunitTest, PageEndTimeAddsOnePeriodPerRecord) {
  struct Case {
    uint16_t fill;
    uint8_t code;
    bool version140;
    uint8_t deviceType;
    int records;
    int64_t expectedMs;  // after the stamp
  };
  const Case cases[] = {
      {16 + 64 * 8, 3, true, 5, 64, 64000},       // 64 records at 1 s
      {16 + 64 * 8, 0, false, 6, 64, 64000},      // old table: code 0 is 1 s
      {16 + 10 * 8, 0, true, 5, 10, 1000},        // 10 records at 100 ms
      {16, 3, true, 5, 0, 0},                     // no records
      {0xFFFF, 3, true, 5, 0, 0},                 // erased
      {17, 3, true, 5, 0, 0},                     // one byte is no record
      {16 + 3 * 28 + 4, 9, true, 10, 3, 900000},  // type 10, 28-byte records, 5 min
  };
  for (const Case& c : cases) {
    TDFPageRecord page = MakePage(17, 3, 5, 8, 0, 0, c.code, c.fill);
    page.RecordSize = 28;
    TDateTime end = 0;
    int records = time_.GetPageEndTime(&page, &end, c.version140, c.deviceType);
    EXPECT_EQ(records, c.records) << "fill " << c.fill;
    EXPECT_EQ(DateTimeToMSecs(end) - DateTimeToMSecs(EncodeDateTime(2017, 3, 5, 8, 0, 0, 0)), c.expectedMs)
        << "fill " << c.fill;
  }
}

TEST_F(TimeunitTest, PickersJoinDateAndTimeWithoutMilliseconds) {
  const TDateTime date = EncodeDateTime(2017, 1, 3, 17, 45, 12, 0);  // its time of day is ignored
  const TDateTime time = EncodeDateTime(1999, 5, 6, 6, 7, 8, 999);   // its date and ms are ignored
  TDateTime joined = 0;
  time_.GetPickerDateTime(date, time, &joined);
  EXPECT_EQ(DateTimeToMSecs(joined), DateTimeToMSecs(EncodeDateTime(2017, 1, 3, 6, 7, 8, 0)));

  TDateTime d = 0, t = 0;
  const TDateTime value = EncodeDateTime(2021, 7, 14, 23, 59, 58, 0);
  time_.SetPickerDateTime(&d, &t, value);
  EXPECT_EQ(d, EncodeDate(2021, 7, 14));
  EXPECT_EQ(DateTimeToMSecs(t), DateTimeToMSecs(EncodeTime(23, 59, 58, 0)));
  TDateTime back = 0;
  time_.GetPickerDateTime(d, t, &back);
  EXPECT_EQ(DateTimeToMSecs(back), DateTimeToMSecs(value));
}

}  // namespace
