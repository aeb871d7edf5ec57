#include "DateText.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <vector>

#include "FloatText.h"
#include "SysErrors.h"

namespace {

struct Parts {
  int year, month, day, hour, min, sec, msec, dow;
  bool zeroTime;
};

char Upper(char c) {
  return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

bool StartsWithNoCase(std::string_view s, size_t i, std::string_view what) {
  if (i + what.size() > s.size()) return false;
  for (size_t k = 0; k < what.size(); ++k)
    if (Upper(s[i + k]) != Upper(what[k])) return false;
  return true;
}

void Number(std::string& out, int value, int width) {
  std::string s = std::to_string(value);
  if (static_cast<int>(s.size()) < width) s.insert(0, width - s.size(), '0');
  out += s;
}

// Whether an am/pm marker follows before the next hour specifier (quoted text skipped).
bool TwelveHourAhead(std::string_view p, size_t i) {
  char quote = 0;
  for (; i < p.size(); ++i) {
    const char c = p[i];
    if (quote) {
      if (c == quote) quote = 0;
      continue;
    }
    if (c == '"' || c == '\'') {
      quote = c;
    } else if (Upper(c) == 'H') {
      return false;
    } else if (StartsWithNoCase(p, i, "am/pm") || StartsWithNoCase(p, i, "a/p") ||
               StartsWithNoCase(p, i, "ampm")) {
      return true;
    }
  }
  return false;
}

void Append(std::string& out, std::string_view p, const Parts& v, const TFormatSettings& fs, int depth) {
  if (depth > 2) return;  // a format that names itself must not loop
  char last = 0;          // the last specifier letter, to tell minutes from months
  size_t i = 0;
  auto run = [&](char upper) {
    size_t n = 0;
    while (i + n < p.size() && Upper(p[i + n]) == upper) ++n;
    return n;
  };
  while (i < p.size()) {
    const char c = p[i];
    char token = Upper(c);
    if (token >= 'A' && token <= 'Z') {
      if (token == 'M' && last == 'H') token = 'N';
      last = token;
    }
    switch (token) {
      case '"':
      case '\'': {
        const size_t end = p.find(c, i + 1);
        const size_t stop = end == std::string_view::npos ? p.size() : end;
        out.append(p.substr(i + 1, stop - i - 1));
        i = stop == p.size() ? stop : stop + 1;
        break;
      }
      case 'C': {
        i += run('C');
        Append(out, fs.ShortDateFormat, v, fs, depth + 1);
        if (!v.zeroTime) {
          out += ' ';
          Append(out, fs.LongTimeFormat, v, fs, depth + 1);
        }
        break;
      }
      case 'D': {
        const size_t n = run('D');
        i += n;
        if (n == 1)
          Number(out, v.day, 1);
        else if (n == 2)
          Number(out, v.day, 2);
        else if (n == 3)
          out += fs.ShortDayNames[v.dow - 1];
        else if (n == 4)
          out += fs.LongDayNames[v.dow - 1];
        else if (n == 5)
          Append(out, fs.ShortDateFormat, v, fs, depth + 1);
        else
          Append(out, fs.LongDateFormat, v, fs, depth + 1);
        break;
      }
      case 'Y': {
        const size_t n = run('Y');
        i += n;
        if (n <= 2)
          Number(out, v.year % 100, 2);
        else
          Number(out, v.year, 4);
        break;
      }
      case 'M': {
        const size_t n = run('M');
        i += n;
        if (n == 1)
          Number(out, v.month, 1);
        else if (n == 2)
          Number(out, v.month, 2);
        else if (n == 3)
          out += fs.ShortMonthNames[v.month - 1];
        else
          out += fs.LongMonthNames[v.month - 1];
        break;
      }
      case 'H': {
        const size_t n = run('H');
        i += n;
        int hour = v.hour;
        if (TwelveHourAhead(p, i)) {
          hour %= 12;
          if (hour == 0) hour = 12;
        }
        Number(out, hour, n >= 2 ? 2 : 1);
        break;
      }
      case 'N': {
        // "m" right after an hour counts as minutes: its run is of m's.
        const size_t n = run(Upper(c));
        i += n;
        Number(out, v.min, n >= 2 ? 2 : 1);
        break;
      }
      case 'S': {
        const size_t n = run('S');
        i += n;
        Number(out, v.sec, n >= 2 ? 2 : 1);
        break;
      }
      case 'Z': {
        const size_t n = run('Z');
        i += n;
        Number(out, v.msec, n >= 3 ? 3 : 1);
        break;
      }
      case 'T': {
        const size_t n = run('T');
        i += n;
        Append(out, n == 1 ? fs.ShortTimeFormat : fs.LongTimeFormat, v, fs, depth + 1);
        break;
      }
      case 'A': {
        const bool pm = v.hour >= 12;
        if (StartsWithNoCase(p, i, "am/pm")) {
          out.append(p.substr(pm ? i + 3 : i, 2));
          i += 5;
        } else if (StartsWithNoCase(p, i, "a/p")) {
          out += p[pm ? i + 2 : i];
          i += 3;
        } else if (StartsWithNoCase(p, i, "ampm")) {
          out += pm ? fs.TimePMString : fs.TimeAMString;
          i += 4;
        } else {
          out += c;
          ++i;
        }
        break;
      }
      case '/':
        out += fs.DateSeparator;
        ++i;
        break;
      case ':':
        out += fs.TimeSeparator;
        ++i;
        break;
      default:
        out += c;
        ++i;
        break;
    }
  }
}

}  // namespace

std::string FormatDateTime(std::string_view picture, TDateTime value, const TFormatSettings& fs) {
  Parts v{};
  DecodeDateTime(value, v.year, v.month, v.day, v.hour, v.min, v.sec, v.msec);
  v.dow = DayOfWeek(value);
  // Milliseconds alone do not bring the time in: LongTimeFormat would show them as midnight.
  v.zeroTime = v.hour == 0 && v.min == 0 && v.sec == 0;
  std::string out;
  Append(out, picture.empty() ? std::string_view("c") : picture, v, fs, 0);
  return out;
}

std::string FormatDateTime(std::string_view picture, TDateTime value) {
  return FormatDateTime(picture, value, FormatSettings);
}

std::string DateTimeToStr(TDateTime value, const TFormatSettings& fs) {
  return FormatDateTime("c", value, fs);
}
std::string DateTimeToStr(TDateTime value) {
  return DateTimeToStr(value, FormatSettings);
}
std::string DateToStr(TDateTime value, const TFormatSettings& fs) {
  return FormatDateTime("ddddd", value, fs);
}
std::string DateToStr(TDateTime value) {
  return DateToStr(value, FormatSettings);
}
std::string TimeToStr(TDateTime value, const TFormatSettings& fs) {
  return FormatDateTime("tt", value, fs);
}
std::string TimeToStr(TDateTime value) {
  return TimeToStr(value, FormatSettings);
}

// ---------------------------------------------------------------- reading

namespace {

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

std::vector<std::string_view> SplitAt(std::string_view s, std::string_view separator) {
  std::vector<std::string_view> fields;
  if (separator.empty()) return {s};
  size_t from = 0;
  for (size_t at; (at = s.find(separator, from)) != std::string_view::npos; from = at + separator.size())
    fields.push_back(s.substr(from, at - from));
  fields.push_back(s.substr(from));
  return fields;
}

bool WholeNumber(std::string_view s, int& value) {
  s = TrimBlanks(s);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
  return !s.empty() && error == std::errc() && end == s.data() + s.size();
}

bool ReadDate(std::string_view text, const TFormatSettings& fs, TDateTime& date) {
  const std::vector<std::string_view> fields = SplitAt(text, fs.DateSeparator);
  if (fields.size() != 3) return false;
  // The order of d, m and y in the short date picture.
  std::string picture = fs.ShortDateFormat;
  for (char& c : picture) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::array<std::pair<size_t, char>, 3> order;
  for (size_t i = 0; i < 3; ++i) {
    const char which = "dmy"[i];
    const size_t at = picture.find(which);
    if (at == std::string::npos) return false;
    order[i] = {at, which};
  }
  std::sort(order.begin(), order.end());
  int day = 0, month = 0, year = 0;
  for (size_t i = 0; i < 3; ++i) {
    int n = 0;
    if (!WholeNumber(fields[i], n)) return false;
    switch (order[i].second) {
      case 'd': day = n; break;
      case 'm': month = n; break;
      default: year = TrimBlanks(fields[i]).size() <= 2 ? 2000 + n : n;
    }
  }
  return TryEncodeDate(year, month, day, date);
}

bool ReadTime(std::string_view text, const TFormatSettings& fs, TDateTime& time) {
  const std::vector<std::string_view> fields = SplitAt(text, fs.TimeSeparator);
  if (fields.size() < 2 || fields.size() > 3) return false;
  int hour = 0, minute = 0, second = 0, msec = 0;
  if (!WholeNumber(fields[0], hour) || !WholeNumber(fields[1], minute)) return false;
  if (fields.size() == 3) {
    double s = 0;
    if (!TryStrToFloat(TrimBlanks(fields[2]), s, fs) || !(s >= 0 && s < 60)) return false;
    second = static_cast<int>(s);
    msec = std::min(static_cast<int>(std::lround((s - second) * 1000)), 999);
  }
  return TryEncodeTime(hour, minute, second, msec, time);
}

}  // namespace

bool TryStrToDateTime(std::string_view text, TDateTime& value, const TFormatSettings& fs) {
  text = TrimBlanks(text);
  if (text.empty()) return false;
  std::string_view datePart, timePart;
  const size_t blank = text.find(' ');
  if (blank != std::string_view::npos) {
    datePart = text.substr(0, blank);
    timePart = TrimBlanks(text.substr(blank + 1));
  } else if (text.find(fs.TimeSeparator) != std::string_view::npos &&
             text.find(fs.DateSeparator) == std::string_view::npos) {
    timePart = text;
  } else {
    datePart = text;
  }
  TDateTime date = 0, time = 0;
  if (!datePart.empty() && !ReadDate(datePart, fs, date)) return false;
  if (!timePart.empty() && !ReadTime(timePart, fs, time)) return false;
  // Before the epoch the day counts down while the time of day still counts forward.
  value = date < 0 ? date - time : date + time;
  return true;
}

bool TryStrToDateTime(std::string_view text, TDateTime& value) {
  return TryStrToDateTime(text, value, FormatSettings);
}

TDateTime StrToDateTime(std::string_view text, const TFormatSettings& fs) {
  TDateTime value = 0;
  if (!TryStrToDateTime(text, value, fs))
    throw EConvertError("'" + std::string(text) + "' is not a valid date and time");
  return value;
}

TDateTime StrToDateTime(std::string_view text) {
  return StrToDateTime(text, FormatSettings);
}
