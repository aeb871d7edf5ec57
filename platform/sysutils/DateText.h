#pragma once
// Date and time texts by the class library's pictures.
#include <string>
#include <string_view>

#include "DateTime.h"
#include "FormatSettings.h"

// Picture letters (case-insensitive):
//   c       ShortDateFormat, then a blank and LongTimeFormat unless the time is 0:00:00
//   d dd    day without / with leading zero   ddd dddd   short / long day name
//   ddddd   ShortDateFormat                   dddddd     LongDateFormat
//   m mm    month (minutes right after h/hh)  mmm mmmm   short / long month name
//   yy yyyy year with two / four digits
//   h hh    hour (12-hour clock when an am/pm specifier follows)
//   n nn    minutes    s ss  seconds    z zzz  milliseconds
//   t tt    ShortTimeFormat / LongTimeFormat
//   am/pm a/p ampm   12-hour marker (ampm takes TimeAMString / TimePMString)
//   /       DateSeparator    :  TimeSeparator
//   "xx" 'xx'  text as it stands; other characters are copied.
// An empty picture is "c". The value is rounded to the nearest millisecond first.
std::string FormatDateTime(std::string_view picture, TDateTime value);
std::string FormatDateTime(std::string_view picture, TDateTime value, const TFormatSettings& fs);

// "c": date, a blank and the long time, the time left out at exactly midnight.
std::string DateTimeToStr(TDateTime value);
std::string DateTimeToStr(TDateTime value, const TFormatSettings& fs);
std::string DateToStr(TDateTime value);  // ShortDateFormat
std::string DateToStr(TDateTime value, const TFormatSettings& fs);
std::string TimeToStr(TDateTime value);  // LongTimeFormat
std::string TimeToStr(TDateTime value, const TFormatSettings& fs);

// Reads a date, a time or both ("date time") in fs's DateSeparator and TimeSeparator. The
// date's day, month and year stand in the order of ShortDateFormat; a year of one or two
// digits falls into 2000..2099. The time is hours and minutes, with seconds (a fraction
// allowed) or without. False for anything else, or a day or time that does not exist.
bool TryStrToDateTime(std::string_view text, TDateTime& value);
bool TryStrToDateTime(std::string_view text, TDateTime& value, const TFormatSettings& fs);
// Throws EConvertError naming the text.
TDateTime StrToDateTime(std::string_view text);
TDateTime StrToDateTime(std::string_view text, const TFormatSettings& fs);
