#pragma once
// The locale-dependent part of number and date texts, gathered in one object.
//
// `FormatSettings` is the process-wide, read-only instance that FormatFloat, FloatToStr,
// StrToFloat, FormatDateTime and friends use unless they are given settings explicitly. It starts from the
// user's locale (LC_ALL / LC_NUMERIC / LC_TIME / LANG). Tests pin it with
// `ScopedFormatSettings pin(TFormatSettings::Invariant());`.
//
// Separators are strings because a locale separator may be a multi-byte UTF-8 character
// (a no-break space groups thousands in Russian). In date and time pictures "/" stands for
// DateSeparator and ":" for TimeSeparator, as in the class library.
#include <array>
#include <string>
#include <type_traits>

struct TFormatSettings {
  std::string DecimalSeparator = ".";
  std::string ThousandSeparator = ",";
  std::string DateSeparator = "/";
  std::string TimeSeparator = ":";
  std::string ShortDateFormat = "dd/mm/yyyy";
  std::string LongDateFormat = "dd mmmm yyyy";
  std::string ShortTimeFormat = "hh:nn";
  std::string LongTimeFormat = "hh:nn:ss";
  std::string TimeAMString = "AM";
  std::string TimePMString = "PM";
  std::array<std::string, 12> ShortMonthNames{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::array<std::string, 12> LongMonthNames{"January",   "February", "March",    "April",
                                             "May",       "June",     "July",     "August",
                                             "September", "October",  "November", "December"};
  // Index 0 is Sunday, as DayOfWeek counts.
  std::array<std::string, 7> ShortDayNames{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  std::array<std::string, 7> LongDayNames{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                          "Thursday", "Friday", "Saturday"};
  // Fixed settings independent of the machine: "." and ",", "/" and ":", English names,
  // ShortDateFormat "dd/mm/yyyy", LongTimeFormat "hh:nn:ss". The defaults above.
  static TFormatSettings Invariant();
  // Settings of the user's locale (what the global starts with). Falls back to Invariant()
  // for whatever the locale does not provide.
  static TFormatSettings FromUserLocale();
  // Settings of a named locale ("ru_RU.UTF-8"); Invariant() when it is not installed.
  static TFormatSettings FromLocale(const char* localeName);
};

// The settings every routine uses by default: the user's locale, read-only to the program.
// Code that wants other pictures (a log's own date form, say) passes its own settings; only
// ScopedFormatSettings replaces these, for tests that pin a locale.
extern const TFormatSettings& FormatSettings;

// Changes whenever the global settings are replaced or restored: what keeps texts made with them
// (a memo of formatted values) knows when they are stale.
unsigned FormatSettingsGeneration();

// Replaces the global settings for its lifetime and restores them afterwards. Either whole
// settings, or the current ones changed by a function:
//   ScopedFormatSettings pin([](TFormatSettings& fs) { fs.DecimalSeparator = ","; });
class ScopedFormatSettings {
 public:
  explicit ScopedFormatSettings(const TFormatSettings& pinned);
  template <class Change>
    requires std::is_invocable_v<Change, TFormatSettings&>
  explicit ScopedFormatSettings(Change change) : ScopedFormatSettings(Changed(change)) {}
  ~ScopedFormatSettings();
  ScopedFormatSettings(const ScopedFormatSettings&) = delete;
  ScopedFormatSettings& operator=(const ScopedFormatSettings&) = delete;

 private:
  template <class Change>
  static TFormatSettings Changed(Change& change) {
    TFormatSettings fs = FormatSettings;
    change(fs);
    return fs;
  }
  TFormatSettings saved_;
};
