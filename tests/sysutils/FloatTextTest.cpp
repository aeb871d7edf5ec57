#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>

#include "SysUtils.h"

namespace {

// A Russian-style locale: comma decimals, no-break-space grouping, dotted dates, Russian names.
TFormatSettings Russian() {
  TFormatSettings fs = TFormatSettings::Invariant();
  fs.DecimalSeparator = ",";
  fs.ThousandSeparator = "\u00A0";
  fs.DateSeparator = ".";
  fs.ShortDateFormat = "dd/mm/yyyy";
  fs.LongMonthNames = {"Январь", "Февраль", "Март",     "Апрель",  "Май",    "Июнь",
                       "Июль",   "Август",  "Сентябрь", "Октябрь", "Ноябрь", "Декабрь"};
  fs.ShortDayNames = {"Вс", "Пн", "Вт", "Ср", "Чт", "Пт", "Сб"};
  return fs;
}

TEST(FloatText, SeparatorsComeFromTheSettings) {
  ScopedFormatSettings pin(Russian());
  EXPECT_EQ(FormatFloat("#,##0.00", 1234567.891), "1\u00A0234\u00A0567,89");
  EXPECT_EQ(FormatFloat("0.0E+00", 12345), "1,2E+04");
  EXPECT_EQ(FloatToStr(1.5), "1,5");
  EXPECT_EQ(FloatToStr(1.5e-7), "1,5E-7");
  EXPECT_EQ(FloatToStrFixed(-2.5, 3), "-2,500");
  EXPECT_EQ(StrToFloat(" 1,5 "), 1.5);
  double v;
  EXPECT_FALSE(TryStrToFloat("1.5", v));
  // Explicit settings win over the global ones.
  EXPECT_EQ(FloatToStr(1.5, TFormatSettings::Invariant()), "1.5");
  EXPECT_EQ(StrToFloat("1.5", TFormatSettings::Invariant()), 1.5);
}

TEST(FloatText, PinningRestoresTheSettings) {
  const std::string before = FormatSettings.DecimalSeparator;
  {
    ScopedFormatSettings pin(Russian());
    EXPECT_EQ(FormatSettings.DecimalSeparator, ",");
  }
  EXPECT_EQ(FormatSettings.DecimalSeparator, before);
}

TEST(FloatText, LocalesAreRead) {
  const TFormatSettings c = TFormatSettings::FromLocale("C");
  EXPECT_EQ(c.DecimalSeparator, ".");
  EXPECT_EQ(c.LongMonthNames[0], "January");
  EXPECT_EQ(c.LongTimeFormat, "hh:nn:ss");
  EXPECT_EQ(FormatDateTime("ddddd", EncodeDate(2023, 3, 15), c), "03/15/23");
  const TFormatSettings missing = TFormatSettings::FromLocale("xx_NOWHERE.UTF-8");
  EXPECT_EQ(missing.DecimalSeparator, ".");
  EXPECT_EQ(missing.ShortDateFormat, TFormatSettings::Invariant().ShortDateFormat);
}

TEST(FloatText, RussianLocaleWhenInstalled) {
  const TFormatSettings ru = TFormatSettings::FromLocale("ru_RU.UTF-8");
  if (ru.DecimalSeparator == ".") GTEST_SKIP() << "ru_RU.UTF-8 is not installed here";
  EXPECT_EQ(ru.DecimalSeparator, ",");
  EXPECT_EQ(ru.DateSeparator, ".");
  EXPECT_EQ(FormatDateTime("ddddd", EncodeDate(2023, 3, 15), ru), "15.03.2023");
  EXPECT_EQ(ru.LongMonthNames[2], "Март");
}

TEST(FloatText, ParsingFloats) {
  ScopedFormatSettings pin(TFormatSettings::Invariant());
  const struct {
    const char* text;
    bool ok;
    double value;
  } cases[] = {
      {"1.5", true, 1.5},     {" -2 ", true, -2},       {"+3.", true, 3},    {".5", true, 0.5},
      {"1e3", true, 1000},    {"1.5E-7", true, 1.5e-7}, {"-0", true, -0.0},  {"1e-400", true, 0},
      {"\t42\r\n", true, 42}, {"1E400", false, 0},      {"", false, 0},      {"   ", false, 0},
      {".", false, 0},        {"e5", false, 0},         {"1e", false, 0},    {"1e+", false, 0},
      {"1.2.3", false, 0},    {"1,5", false, 0},        {"1 000", false, 0}, {"0x10", false, 0},
      {"12abc", false, 0},    {"--1", false, 0},
  };
  for (const auto& c : cases) {
    double v = 99;
    EXPECT_EQ(TryStrToFloat(c.text, v), c.ok) << c.text;
    EXPECT_EQ(v, c.ok ? c.value : 99) << c.text;
    if (!c.ok) {
      EXPECT_THROW(StrToFloat(c.text), EConvertError) << c.text;
    }
  }
  double v;
  ASSERT_TRUE(TryStrToFloat("nan", v));
  EXPECT_TRUE(std::isnan(v));
  ASSERT_TRUE(TryStrToFloat("-INF", v));
  EXPECT_EQ(v, -HUGE_VAL);
  EXPECT_EQ(StrToFloatDef("junk", 2.5), 2.5);
  try {
    StrToFloat("12,5");
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_NE(std::string(e.what()).find("'12,5'"), std::string::npos) << "the message names the text";
  }
}

TEST(FloatText, SeventeenDigitsRoundTripEveryDouble) {
  ScopedFormatSettings pin(TFormatSettings::Invariant());
  std::mt19937_64 rng(42);
  for (int i = 0; i < 20000; ++i) {
    const double v = std::bit_cast<double>(rng());
    if (!std::isfinite(v)) continue;
    const std::string text = FloatToStrG(v, 17);
    double back = 0;
    ASSERT_TRUE(TryStrToFloat(text, back)) << text;
    ASSERT_EQ(std::bit_cast<uint64_t>(back), std::bit_cast<uint64_t>(v)) << text;
  }
  // The general text keeps 15 digits: close, not exact.
  const double third = 1.0 / 3;
  EXPECT_EQ(FloatToStr(third), "0.333333333333333");
  EXPECT_NEAR(StrToFloat(FloatToStr(third)), third, 1e-15);
}

// The quick answer must be the texts' answer: pairs around the 15th digit, either side of the
// shortcut's bound, signs, zeros, the extremes and non-finite values.
TEST(FloatText, SameTextAgreesWithTheTexts) {
  const double inf = HUGE_VAL, nan = std::nan("");
  struct Pair {
    double a, b;
  };
  std::vector<Pair> pairs = {{1, 1},
                             {0.0, -0.0},
                             {1, 2},
                             {0.1 + 0.2, 0.3},
                             {1e15, 1e15 + 1},
                             {1, -1},
                             {46000, 46006.07},
                             {9.999999999999999, 10},
                             {1e-300, 1.0000000000001e-300},
                             {nan, nan},
                             {inf, inf},
                             {inf, -inf},
                             {inf, 1e308},
                             {-1e-320, 1e-320},
                             {5e-324, 0},
                             {1.7976931348623157e308, -1.7976931348623157e308}};
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> mantissa(1, 10);
  for (int e = -300; e <= 300; e += 7)
    for (double apart : {0.0, 1e-16, 4e-15, 1e-14, 3e-14, 1e-13, 1e-12, 2e-12, 1e-9}) {
      const double a = mantissa(rng) * std::pow(10.0, e);
      pairs.push_back({a, a * (1 + apart)});
      pairs.push_back({-a, std::nextafter(-a, 0.0)});
    }
  for (const Pair& p : pairs)
    EXPECT_EQ(SameFloatText(p.a, p.b), FloatToStr(p.a) == FloatToStr(p.b))
        << FloatToStrG(p.a, 17) << " and " << FloatToStrG(p.b, 17);
}

TEST(FloatText, NonFiniteValues) {
  ScopedFormatSettings pin(TFormatSettings::Invariant());
  EXPECT_EQ(FloatToStr(std::nan("")), "NAN");
  EXPECT_EQ(FloatToStr(HUGE_VAL), "INF");
  EXPECT_EQ(FloatToStr(-HUGE_VAL), "-INF");
  EXPECT_EQ(FormatFloat("#,##0.00", -HUGE_VAL), "-INF");
  EXPECT_EQ(FloatToStrFixed(std::nan(""), 2), "NAN");
}

TEST(FloatText, PictureDetails) {
  ScopedFormatSettings pin(TFormatSettings::Invariant());
  const struct {
    const char* picture;
    double value;
    const char* text;
  } cases[] = {
      {"0.0 °C", -3.25, "-3.3 °C"},  // 3.25 is exact: the tie goes up in decimal, away from zero
      {"0.0 °C", 3.35, "3.4 °C"},
      {"\"a;b\"0", 5, "a;b5"},  // a quoted ";" does not split sections
      {"0;(0);-", 0, "-"},
      {"0;(0);-", -4, "(4)"},
      {"0,000,000", 12, "0,000,012"},
      {"#,##0", 999999.5, "1,000,000"},
      {"0.00", 1e-320, "0.00"},  // a subnormal
      {"0.00E+00", 0, "0.00E+00"},
      {"0.000E+0", -1e-300, "-1.000E-300"},
      {"'unterminated 0", 1, "unterminated 0"},
      {"\"n/a\"", 7, "n/a"},   // no placeholder: the text alone
      {"0.00", 1e18, "1E18"},  // 19 integer digits: the general text
      {"0.00E+00", 1e18, "1.00E+18"},
      {"#,##0.###", 3.4028235e38, "3.4028235E38"},
      {"0.0;-0.0", -1e18, "-1E18"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FormatFloat(c.picture, c.value), c.text) << c.picture << " " << c.value;
  EXPECT_EQ(FloatToStrFixed(2.675, 2), "2.67");  // the double is 2.67499...
  EXPECT_EQ(FloatToStrFixed(0.125, 2), "0.13");
  EXPECT_EQ(FloatToStrFixed(-0.004, 2), "0.00");
  EXPECT_EQ(FloatToStrG(123456, 3), "1.23E5");
  EXPECT_EQ(FloatToStrG(0.000123456, 3), "0.000123");
}

TEST(DateText, SettingsAndRecursion) {
  TFormatSettings fs = Russian();
  const TDateTime t = EncodeDateTime(2023, 3, 15, 13, 0, 0, 0);
  EXPECT_EQ(FormatDateTime("dddddd", t, fs), "15 Март 2023");
  EXPECT_EQ(FormatDateTime("ddd d mmmm", t, fs), "Ср 15 Март");
  // The read log's form: "dd/mm/yy" and "hh:nn:ss", the time left out at midnight.
  fs.ShortDateFormat = "dd/mm/yy";
  fs.LongTimeFormat = "hh:nn:ss";
  EXPECT_EQ(DateTimeToStr(t, fs), "15.03.23 13:00:00");
  EXPECT_EQ(DateTimeToStr(EncodeDate(2023, 3, 15), fs), "15.03.23");
  EXPECT_EQ(DateToStr(t, fs), "15.03.23");
  EXPECT_EQ(TimeToStr(t, fs), "13:00:00");
  // A format that names itself must end.
  fs.ShortDateFormat = "c";
  fs.LongTimeFormat = "tt";
  EXPECT_NO_THROW(FormatDateTime("c", t, fs));
  EXPECT_EQ(FormatDateTime("'unterminated yyyy", t, fs), "unterminated yyyy");
  EXPECT_EQ(FormatDateTime("\"q\" h:mm", t, fs), "q 13:00");
}

TEST(DateText, ReadingDatesAndTimes) {
  TFormatSettings ru = Russian();
  ru.ShortDateFormat = "dd.mm.yyyy";
  TFormatSettings us = TFormatSettings::Invariant();
  us.ShortDateFormat = "m/d/yy";
  struct Case {
    const char* text;
    const TFormatSettings* fs;
    bool ok;
    TDateTime value;
  };
  const Case cases[] = {
      {"15.03.2023", &ru, true, EncodeDate(2023, 3, 15)},
      {"  15.03.23 13:05 ", &ru, true, EncodeDateTime(2023, 3, 15, 13, 5, 0, 0)},
      {"15.03.2023 13:05:07,25", &ru, true, EncodeDateTime(2023, 3, 15, 13, 5, 7, 250)},
      {"13:05", &ru, true, EncodeTime(13, 5, 0, 0)},
      {"3/15/23", &us, true, EncodeDate(2023, 3, 15)},
      {"3/15/1823", &us, true, EncodeDate(1823, 3, 15)},
      // Before the epoch the time still counts forward.
      {"12/29/1899 6:00", &us, true, EncodeDateTime(1899, 12, 29, 6, 0, 0, 0)},
      {"", &ru, false, 0},
      {"15.03", &ru, false, 0},
      {"31.02.2023", &ru, false, 0},
      {"15.03.2023 25:00", &ru, false, 0},
      {"15.03.2023 13:05:60", &ru, false, 0},
      {"15.x3.2023", &ru, false, 0},
      {"13", &ru, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TDateTime value = -7;
    EXPECT_EQ(TryStrToDateTime(c.text, value, *c.fs), c.ok);
    if (c.ok) EXPECT_EQ(value, c.value);
    else EXPECT_EQ(value, -7);  // untouched
  }
  ScopedFormatSettings pin(ru);
  EXPECT_EQ(StrToDateTime("01.01.2000 00:00:01"), EncodeDateTime(2000, 1, 1, 0, 0, 1, 0));
  EXPECT_THROW(StrToDateTime("01.13.2000"), EConvertError);
}

TEST(FloatText, EmptySectionsGiveTheGeneralText) {
  ScopedFormatSettings pin([](TFormatSettings& fs) { fs.DecimalSeparator = ","; });
  for (const char* picture : {"", ";", ";;", ";;;", ";;;;"}) {
    EXPECT_EQ(FormatFloat(picture, 1.5), "1,5") << picture;
    EXPECT_EQ(FormatFloat(picture, -2.25), "-2,25") << picture;
    EXPECT_EQ(FormatFloat(picture, 0), "0") << picture;
  }
  // An empty section left after falling back to the first; a filled one still counts.
  EXPECT_EQ(FormatFloat(";0.00", -2.25), "2,25");
  EXPECT_EQ(FormatFloat(";;0.0", 0), "0,0");
  EXPECT_EQ(FormatFloat(";;0.0", 1.5), "1,5");
}

TEST(FloatText, ScopedSettingsComeBack) {
  const std::string before = FormatSettings.DecimalSeparator;
  {
    ScopedFormatSettings pin([](TFormatSettings& fs) { fs.DecimalSeparator = "#"; });
    EXPECT_EQ(FloatToStr(0.5), "0#5");
  }
  EXPECT_EQ(FormatSettings.DecimalSeparator, before);
}

}  // namespace
