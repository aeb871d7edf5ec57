#pragma once
// TDateTime: days since 30 December 1899 as a double; the fraction is the time of day.
// Before that day the integral part counts backwards and the fraction still adds time
// (-1.25 is 29 December 1899, 06:00), as in the class library.
#include <cstdint>

#include "SysErrors.h"

using TDateTime = double;

constexpr double HoursPerDay = 24;
constexpr double MinsPerDay = 24 * 60;
constexpr double SecsPerDay = 24 * 60 * 60;
constexpr double MSecsPerDay = 24 * 60 * 60 * 1000.0;
// Serial number of 1 January 0001.
constexpr double MinDateTime = -693593.0;
// Serial number of 31 December 9999, 23:59:59.999.
constexpr double MaxDateTime = 2958465.99999999;

bool IsLeapYear(int year);
// Days of the month (29 for February of a leap year); 0 for a month outside 1..12.
int DaysInAMonth(int year, int month);

// Dates from 1 January 0001 to 31 December 9999. An impossible date (month 13, 31 April,
// 29 February 2001) or time (hour 24, minute 60, ms 1000) makes Try* return false and
// Encode* throw EConvertError; the result is untouched then.
bool TryEncodeDate(int year, int month, int day, TDateTime& date);
bool TryEncodeTime(int hour, int min, int sec, int msec, TDateTime& time);
bool TryEncodeDateTime(int year, int month, int day, int hour, int min, int sec, int msec, TDateTime& value);
TDateTime EncodeDate(int year, int month, int day);
TDateTime EncodeTime(int hour, int min, int sec, int msec);
TDateTime EncodeDateTime(int year, int month, int day, int hour, int min, int sec, int msec);

// Decoding rounds to the nearest millisecond first, so 45000.541666666664 is 13:00:00.000
// (and 23:59:59.9996 rolls into the next day). Values outside MinDateTime..MaxDateTime
// or NaN throw EConvertError.
void DecodeDate(TDateTime date, uint16_t& year, uint16_t& month, uint16_t& day);
void DecodeDate(TDateTime date, int& year, int& month, int& day);
void DecodeTime(TDateTime time, uint16_t& hour, uint16_t& min, uint16_t& sec, uint16_t& msec);
void DecodeTime(TDateTime time, int& hour, int& min, int& sec, int& msec);
void DecodeDateTime(TDateTime value, int& year, int& month, int& day, int& hour, int& min, int& sec,
                    int& msec);
// As DecodeDate, returning false instead of throwing.
bool TryDecodeDate(TDateTime date, int& year, int& month, int& day);

// The current local date and time, the date alone, the time alone.
TDateTime Now();
TDateTime Date();
TDateTime Time();

// The date without its time of day, and the time of day alone (both after rounding to ms).
TDateTime DateOf(TDateTime value);
TDateTime TimeOf(TDateTime value);

// 1 = Sunday .. 7 = Saturday (class library order).
int DayOfWeek(TDateTime date);
// 1 = Monday .. 7 = Sunday (ISO order).
int DayOfTheWeek(TDateTime date);

// Adds whole months (negative: back), keeping the time of day; a day past the end of the
// target month becomes its last day (31 January + 1 month = 28/29 February).
TDateTime IncMonth(TDateTime date, int months = 1);
TDateTime IncYear(TDateTime date, int years = 1);
TDateTime IncDay(TDateTime date, int days = 1);
// Adds `months` to year/month in place, the day clamped to the target month.
void IncAMonth(int& year, int& month, int& day, int months = 1);

// Milliseconds between two moments, and the moment as whole milliseconds since 1899-12-30
// on a continuous axis (also before that day), both after rounding to ms.
int64_t DateTimeToMSecs(TDateTime value);
TDateTime MSecsToDateTime(int64_t msecs);
