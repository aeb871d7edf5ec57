#include "DateTime.h"

#include <cmath>
#include <ctime>

#include <chrono>

namespace {

constexpr int64_t kMSecsPerDay = 86400000;

// Days from 1970-01-01 to a proleptic Gregorian date (exact for any year).
constexpr int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void CivilFromDays(int64_t z, int& year, int& month, int& day) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(static_cast<int64_t>(yoe) + era * 400 + (month <= 2));
}

// A constant, so that start-up code of other units may already encode dates.
constexpr int64_t kEpochDays = DaysFromCivil(1899, 12, 30);
static_assert(kEpochDays == -25569);

// Calendar day (serial of its midnight) and milliseconds of the day, rounded to the ms.
bool Split(TDateTime value, int64_t& day, int64_t& msec) {
  if (std::isnan(value) || value < MinDateTime - 1 || value > MaxDateTime + 1) return false;
  const double whole = std::trunc(value);
  msec = static_cast<int64_t>(std::nearbyint(std::fabs(value - whole) * kMSecsPerDay));
  day = static_cast<int64_t>(whole);
  if (msec >= kMSecsPerDay) {  // 23:59:59.9996 is the next midnight
    msec -= kMSecsPerDay;
    day += 1;
  }
  return true;
}

void SplitOrThrow(TDateTime value, int64_t& day, int64_t& msec) {
  if (!Split(value, day, msec)) throw EConvertError("Invalid date/time value");
}

// A calendar day plus a time of day as a serial number (time counts forward also
// before 1899-12-30, where the integral part is negative).
TDateTime Join(int64_t day, double timeFraction) {
  return day >= 0 ? static_cast<double>(day) + timeFraction : static_cast<double>(day) - timeFraction;
}

}  // namespace

bool IsLeapYear(int year) {
  return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int DaysInAMonth(int year, int month) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool TryEncodeDate(int year, int month, int day, TDateTime& date) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInAMonth(year, month))
    return false;
  date = static_cast<double>(DaysFromCivil(year, month, day) - kEpochDays);
  return true;
}

bool TryEncodeTime(int hour, int min, int sec, int msec, TDateTime& time) {
  if (hour < 0 || hour > 23 || min < 0 || min > 59 || sec < 0 || sec > 59 || msec < 0 || msec > 999)
    return false;
  time = (((hour * 60.0 + min) * 60.0 + sec) * 1000.0 + msec) / MSecsPerDay;
  return true;
}

bool TryEncodeDateTime(int year, int month, int day, int hour, int min, int sec, int msec, TDateTime& value) {
  TDateTime d, t;
  if (!TryEncodeDate(year, month, day, d) || !TryEncodeTime(hour, min, sec, msec, t)) return false;
  value = Join(static_cast<int64_t>(d), t);
  return true;
}

TDateTime EncodeDate(int year, int month, int day) {
  TDateTime d;
  if (!TryEncodeDate(year, month, day, d))
    throw EConvertError("Invalid argument to date encode: " + std::to_string(year) + "-" +
                        std::to_string(month) + "-" + std::to_string(day));
  return d;
}

TDateTime EncodeTime(int hour, int min, int sec, int msec) {
  TDateTime t;
  if (!TryEncodeTime(hour, min, sec, msec, t))
    throw EConvertError("Invalid argument to time encode: " + std::to_string(hour) + ":" +
                        std::to_string(min) + ":" + std::to_string(sec) + "." + std::to_string(msec));
  return t;
}

TDateTime EncodeDateTime(int year, int month, int day, int hour, int min, int sec, int msec) {
  return Join(static_cast<int64_t>(EncodeDate(year, month, day)), EncodeTime(hour, min, sec, msec));
}

bool TryDecodeDate(TDateTime date, int& year, int& month, int& day) {
  int64_t d, ms;
  if (!Split(date, d, ms)) return false;
  int y, m, dd;
  CivilFromDays(d + kEpochDays, y, m, dd);
  if (y < 1 || y > 9999) return false;
  year = y, month = m, day = dd;
  return true;
}

void DecodeDate(TDateTime date, int& year, int& month, int& day) {
  if (!TryDecodeDate(date, year, month, day)) throw EConvertError("Invalid date/time value");
}

void DecodeDate(TDateTime date, uint16_t& year, uint16_t& month, uint16_t& day) {
  int y, m, d;
  DecodeDate(date, y, m, d);
  year = static_cast<uint16_t>(y), month = static_cast<uint16_t>(m), day = static_cast<uint16_t>(d);
}

void DecodeTime(TDateTime time, int& hour, int& min, int& sec, int& msec) {
  int64_t d, ms;
  SplitOrThrow(time, d, ms);
  msec = static_cast<int>(ms % 1000);
  sec = static_cast<int>(ms / 1000 % 60);
  min = static_cast<int>(ms / 60000 % 60);
  hour = static_cast<int>(ms / 3600000);
}

void DecodeTime(TDateTime time, uint16_t& hour, uint16_t& min, uint16_t& sec, uint16_t& msec) {
  int h, m, s, ms;
  DecodeTime(time, h, m, s, ms);
  hour = static_cast<uint16_t>(h), min = static_cast<uint16_t>(m), sec = static_cast<uint16_t>(s),
  msec = static_cast<uint16_t>(ms);
}

void DecodeDateTime(TDateTime value, int& year, int& month, int& day, int& hour, int& min, int& sec,
                    int& msec) {
  DecodeDate(value, year, month, day);
  DecodeTime(value, hour, min, sec, msec);
}

TDateTime Now() {
  const auto now = std::chrono::system_clock::now();
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
  const std::time_t secs = static_cast<std::time_t>(ms / 1000);
  std::tm local{};
  localtime_r(&secs, &local);
  return EncodeDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                        local.tm_sec > 59 ? 59 : local.tm_sec, static_cast<int>(ms % 1000));
}

TDateTime Date() {
  return DateOf(Now());
}

TDateTime Time() {
  return TimeOf(Now());
}

TDateTime DateOf(TDateTime value) {
  int64_t d, ms;
  SplitOrThrow(value, d, ms);
  return static_cast<double>(d);
}

TDateTime TimeOf(TDateTime value) {
  int64_t d, ms;
  SplitOrThrow(value, d, ms);
  return static_cast<double>(ms) / MSecsPerDay;
}

int DayOfWeek(TDateTime date) {
  int64_t d, ms;
  SplitOrThrow(date, d, ms);
  // 30 December 1899 was a Saturday (7).
  return static_cast<int>(((d + 6) % 7 + 7) % 7) + 1;
}

int DayOfTheWeek(TDateTime date) {
  return (DayOfWeek(date) + 5) % 7 + 1;
}

void IncAMonth(int& year, int& month, int& day, int months) {
  int64_t total = static_cast<int64_t>(year) * 12 + (month - 1) + months;
  year = static_cast<int>(total >= 0 ? total / 12 : (total - 11) / 12);
  month = static_cast<int>(total - static_cast<int64_t>(year) * 12) + 1;
  const int last = DaysInAMonth(year, month);
  if (day > last) day = last;
}

TDateTime IncMonth(TDateTime date, int months) {
  int64_t d, ms;
  SplitOrThrow(date, d, ms);
  int y, m, dd;
  CivilFromDays(d + kEpochDays, y, m, dd);
  IncAMonth(y, m, dd, months);
  return Join(static_cast<int64_t>(EncodeDate(y, m, dd)), static_cast<double>(ms) / MSecsPerDay);
}

TDateTime IncYear(TDateTime date, int years) {
  return IncMonth(date, years * 12);
}

TDateTime IncDay(TDateTime date, int days) {
  // Plain addition is exact on the positive axis; before 1899-12-30 the fraction runs the other
  // way and the day has to be stepped as a calendar day.
  if (date >= 0 && date + days >= 0) return date + days;
  return MSecsToDateTime(DateTimeToMSecs(date) + static_cast<int64_t>(days) * kMSecsPerDay);
}

int64_t DateTimeToMSecs(TDateTime value) {
  int64_t d, ms;
  SplitOrThrow(value, d, ms);
  return d * kMSecsPerDay + ms;
}

TDateTime MSecsToDateTime(int64_t msecs) {
  int64_t day = msecs / kMSecsPerDay;
  int64_t rest = msecs % kMSecsPerDay;
  if (rest < 0) rest += kMSecsPerDay, day -= 1;
  return Join(day, static_cast<double>(rest) / MSecsPerDay);
}
