#include "FormatSettings.h"

#include <langinfo.h>
#include <locale.h>

#include <atomic>
#include <cstring>

namespace {

// One strftime field of a locale's date or time format as a picture of ours.
// Returns false for fields we do not map; the caller keeps the invariant format then.
bool ConvertStrftime(const std::string& in, std::string& out, std::string& separator) {
  out.clear();
  separator.clear();
  for (size_t i = 0; i < in.size(); ++i) {
    const char c = in[i];
    if (c != '%') {
      // The first literal between fields is the locale's separator; it becomes the placeholder.
      if (separator.empty() && c != ' ') separator = std::string(1, c);
      if (!separator.empty() && in.compare(i, separator.size(), separator) == 0 && c != ' ') {
        out += '\x01';
        i += separator.size() - 1;
      } else {
        out += c;
      }
      continue;
    }
    if (++i >= in.size()) return false;
    char f = in[i];
    if (f == 'E' || f == 'O' || f == '-' || f == '_' || f == '0') {  // modifiers and flags
      if (++i >= in.size()) return false;
      f = in[i];
    }
    switch (f) {
      case 'd':
        out += "dd";
        break;
      case 'e':
        out += "d";
        break;
      case 'm':
        out += "mm";
        break;
      case 'b':
      case 'h':
        out += "mmm";
        break;
      case 'B':
        out += "mmmm";
        break;
      case 'y':
        out += "yy";
        break;
      case 'Y':
      case 'C':
        out += "yyyy";
        break;
      case 'a':
        out += "ddd";
        break;
      case 'A':
        out += "dddd";
        break;
      case 'H':
      case 'k':
        out += "hh";
        break;
      case 'I':
      case 'l':
        out += "hh";
        break;
      case 'M':
        out += "nn";
        break;
      case 'S':
        out += "ss";
        break;
      case 'p':
      case 'P':
        out += "ampm";
        break;
      case 'T':
        out +=
            "hh\x02"
            "nn\x02"
            "ss";
        break;
      case 'R':
        out +=
            "hh\x02"
            "nn";
        break;
      case 'D':
        out +=
            "mm\x01"
            "dd\x01"
            "yy";
        break;
      case 'F':
        out += "yyyy-mm-dd";
        break;
      case '%':
        out += '%';
        break;
      default:
        return false;
    }
  }
  return true;
}

std::string Replace(std::string s, char from, char to) {
  for (char& c : s)
    if (c == from) c = to;
  return s;
}

std::string Info(locale_t loc, nl_item item) {
  const char* s = nl_langinfo_l(item, loc);
  return s ? std::string(s) : std::string();
}

TFormatSettings FromLocaleHandle(locale_t loc) {
  TFormatSettings fs = TFormatSettings::Invariant();
  if (loc == nullptr) return fs;

  const std::string radix = Info(loc, RADIXCHAR);
  if (!radix.empty()) fs.DecimalSeparator = radix;
  const std::string thousands = Info(loc, THOUSEP);
  // "C" has no grouping character; keep "," then so pictures still group.
  if (!thousands.empty()) fs.ThousandSeparator = thousands;

  std::string picture, sep;
  if (ConvertStrftime(Info(loc, D_FMT), picture, sep) && !picture.empty()) {
    fs.ShortDateFormat = Replace(picture, '\x01', '/');
    if (!sep.empty()) fs.DateSeparator = sep;
  }
  if (ConvertStrftime(Info(loc, T_FMT), picture, sep) && !picture.empty()) {
    picture = Replace(Replace(picture, '\x02', ':'), '\x01', ':');
    fs.LongTimeFormat = picture;
    if (!sep.empty()) fs.TimeSeparator = sep;
    // The short form drops the seconds.
    const size_t s = fs.LongTimeFormat.find(":ss");
    fs.ShortTimeFormat = s == std::string::npos
                             ? fs.LongTimeFormat
                             : fs.LongTimeFormat.substr(0, s) + fs.LongTimeFormat.substr(s + 3);
  }
  const std::string am = Info(loc, AM_STR), pm = Info(loc, PM_STR);
  fs.TimeAMString = am.empty() ? "AM" : am;
  fs.TimePMString = pm.empty() ? "PM" : pm;
  for (int i = 0; i < 12; ++i) {
    // Nominative month names where the locale has them (Russian MON_n are genitive).
#ifdef ALTMON_1
    std::string longName = Info(loc, static_cast<nl_item>(ALTMON_1 + i));
    if (longName.empty()) longName = Info(loc, static_cast<nl_item>(MON_1 + i));
#else
    std::string longName = Info(loc, static_cast<nl_item>(MON_1 + i));
#endif
    if (!longName.empty()) fs.LongMonthNames[i] = longName;
#ifdef ALTMON_1  // glibc brought both forms together
    std::string shortName = Info(loc, static_cast<nl_item>(_NL_ABALTMON_1 + i));
    if (shortName.empty()) shortName = Info(loc, static_cast<nl_item>(ABMON_1 + i));
#else
    std::string shortName = Info(loc, static_cast<nl_item>(ABMON_1 + i));
#endif
    if (!shortName.empty()) fs.ShortMonthNames[i] = shortName;
  }
  for (int i = 0; i < 7; ++i) {
    const std::string longName = Info(loc, static_cast<nl_item>(DAY_1 + i));
    const std::string shortName = Info(loc, static_cast<nl_item>(ABDAY_1 + i));
    if (!longName.empty()) fs.LongDayNames[i] = longName;
    if (!shortName.empty()) fs.ShortDayNames[i] = shortName;
  }
  return fs;
}

}  // namespace

TFormatSettings TFormatSettings::Invariant() {
  return TFormatSettings();
}

TFormatSettings TFormatSettings::FromLocale(const char* localeName) {
  locale_t loc = newlocale(LC_ALL_MASK, localeName, static_cast<locale_t>(nullptr));
  if (loc == nullptr) {
    // Only some categories may be installed; take what there is.
    loc = newlocale(LC_NUMERIC_MASK | LC_TIME_MASK, localeName, static_cast<locale_t>(nullptr));
  }
  TFormatSettings fs = FromLocaleHandle(loc);
  if (loc != nullptr) freelocale(loc);
  return fs;
}

TFormatSettings TFormatSettings::FromUserLocale() {
  // Numbers follow LC_NUMERIC, dates LC_TIME, each from the environment ("" = LC_ALL / LC_x / LANG).
  locale_t loc = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
  if (loc == nullptr) loc = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));
  locale_t both = loc ? newlocale(LC_TIME_MASK, "", loc) : nullptr;
  if (both == nullptr && loc != nullptr) both = newlocale(LC_TIME_MASK, "C", loc);
  if (both == nullptr && loc != nullptr) freelocale(loc);
  TFormatSettings fs = FromLocaleHandle(both);
  if (both != nullptr) freelocale(both);
  return fs;
}

namespace {
// Built before ordinary static objects, so that start-up code elsewhere (registrations that
// format a caption, say) already finds the user's settings.
TFormatSettings gSettings __attribute__((init_priority(200))) = TFormatSettings::FromUserLocale();
std::atomic<unsigned> gGeneration{0};
}  // namespace

unsigned FormatSettingsGeneration() {
  return gGeneration.load(std::memory_order_relaxed);
}

const TFormatSettings& FormatSettings = gSettings;

ScopedFormatSettings::ScopedFormatSettings(const TFormatSettings& pinned) : saved_(gSettings) {
  gSettings = pinned;
  ++gGeneration;
}

ScopedFormatSettings::~ScopedFormatSettings() {
  gSettings = saved_;
  ++gGeneration;
}
