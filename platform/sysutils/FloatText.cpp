#include "FloatText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Decimal digits of a non-negative finite value: the number is 0.d1d2d3... x 10^point.
// `digits` holds no leading zeros; it is empty for zero.
struct Decimal {
  std::string digits;
  int point = 0;
};

// The value's 17 significant digits (enough to identify any double), the base from which
// every text of this file rounds in decimal, halves up, as the class library does.
Decimal Digits17(double value) {
  Decimal d;
  if (value == 0) return d;
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 16);
  const std::string_view s(buf, res.ptr - buf);  // "d.dddddddddddddddde+XX"
  const size_t e = s.find('e');
  d.digits += s[0];
  d.digits.append(s.substr(2, e - 2));
  int exp10 = 0;
  std::from_chars(s.data() + e + (s[e + 1] == '+' ? 2 : 1), s.data() + s.size(), exp10);
  d.point = exp10 + 1;
  while (d.digits.back() == '0') d.digits.pop_back();
  return d;
}

void TrimTrailingZeros(Decimal& d) {
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  if (d.digits.empty()) d.point = 0;
}

// Keeps `keep` leading digits, rounding halves up; a carry may add a digit in front.
void RoundTo(Decimal& d, int keep) {
  if (keep < 0) {
    d.digits.clear();
    d.point = 0;
    return;
  }
  if (static_cast<int>(d.digits.size()) <= keep) return;
  const bool up = d.digits[keep] >= '5';
  d.digits.resize(keep);
  if (up) {
    int i = keep - 1;
    while (i >= 0 && d.digits[i] == '9') d.digits[i--] = '0';
    if (i >= 0) {
      ++d.digits[i];
    } else {
      d.digits.insert(d.digits.begin(), '1');
      ++d.point;
      d.digits.pop_back();
    }
  }
  TrimTrailingZeros(d);
}

Decimal RoundSignificant(double absValue, int precision) {
  Decimal d = Digits17(absValue);
  RoundTo(d, precision);
  return d;
}

Decimal RoundDecimals(double absValue, int decimals) {
  Decimal d = Digits17(absValue);
  const int keep = d.point + decimals;
  if (keep < 0) {
    d = Decimal();
  } else if (keep == 0) {
    // Only the rounding digit is left: 0.5 and above becomes one unit of the last place.
    if (!d.digits.empty() && d.digits[0] >= '5') {
      d.digits = "1";
      d.point = 1 - decimals;
    } else {
      d = Decimal();
    }
  } else {
    RoundTo(d, keep);
  }
  return d;
}

std::string NonFinite(double value) {
  if (std::isnan(value)) return "NAN";
  return value < 0 ? "-INF" : "INF";
}

std::string General(double value, int precision, const TFormatSettings& fs) {
  if (!std::isfinite(value)) return NonFinite(value);
  if (precision < 1) precision = 1;
  if (precision > 17) precision = 17;
  const Decimal d = RoundSignificant(std::fabs(value), precision);
  if (d.digits.empty()) return "0";
  std::string out = value < 0 ? "-" : "";
  if (d.point > precision || d.point < -4) {
    out += d.digits[0];
    if (d.digits.size() > 1) out += fs.DecimalSeparator + d.digits.substr(1);
    const int exp10 = d.point - 1;
    out += 'E';
    if (exp10 < 0) out += '-';
    out += std::to_string(std::abs(exp10));
  } else if (d.point <= 0) {
    out += "0" + fs.DecimalSeparator + std::string(-d.point, '0') + d.digits;
  } else if (static_cast<int>(d.digits.size()) <= d.point) {
    out += d.digits + std::string(d.point - d.digits.size(), '0');
  } else {
    out += d.digits.substr(0, d.point) + fs.DecimalSeparator + d.digits.substr(d.point);
  }
  return out;
}

// ---- Pictures ----

std::vector<std::string_view> SplitSections(std::string_view picture) {
  std::vector<std::string_view> sections;
  size_t start = 0;
  char quote = 0;
  for (size_t i = 0; i < picture.size(); ++i) {
    const char c = picture[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == ';') {
      sections.push_back(picture.substr(start, i - start));
      start = i + 1;
      if (sections.size() == 3) return sections;  // anything after a third ';' is ignored
    }
  }
  sections.push_back(picture.substr(start));
  return sections;
}

struct SectionInfo {
  int intPlaceholders = 0;  // digit placeholders before the decimal point
  int minInt = 0;           // of those, from the first '0' on
  int maxDec = 0;           // placeholders after the point
  int minDec = 0;           // up to the last '0' after the point
  bool thousands = false;
  bool scientific = false;
  bool hasPoint = false;
};

// Position of an exponent marker "E+", "E-", "e+", "e-" at i.
bool IsExponentAt(std::string_view s, size_t i) {
  return (s[i] == 'E' || s[i] == 'e') && i + 1 < s.size() && (s[i + 1] == '+' || s[i + 1] == '-');
}

SectionInfo Scan(std::string_view s) {
  SectionInfo info;
  int firstZero = -1;
  char quote = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (quote) {
      if (c == quote) quote = 0;
      continue;
    }
    if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '0' || c == '#') {
      if (!info.hasPoint) {
        if (c == '0' && firstZero < 0) firstZero = info.intPlaceholders;
        ++info.intPlaceholders;
      } else {
        ++info.maxDec;
        if (c == '0') info.minDec = info.maxDec;
      }
    } else if (c == '.') {
      info.hasPoint = true;
    } else if (c == ',') {
      info.thousands = true;
    } else if (IsExponentAt(s, i)) {
      info.scientific = true;
      break;  // the zeros of the exponent are not mantissa digits
    }
  }
  info.minInt = firstZero < 0 ? 0 : info.intPlaceholders - firstZero;
  return info;
}

// Writes one section for a non-negative value already rounded into `intDigits` / `frac`.
std::string Apply(std::string_view s, const SectionInfo& info, const std::string& intDigits,
                  const std::string& frac, int exponent, bool negative, const TFormatSettings& fs) {
  std::string out;
  if (negative) out += '-';
  // Integer digits laid out from the right onto the placeholders; extra digits go to the first.
  std::string ints = intDigits;
  if (static_cast<int>(ints.size()) < info.minInt) ints.insert(0, info.minInt - ints.size(), '0');
  const int intLen = static_cast<int>(ints.size());
  int placeholder = 0;  // integer placeholders met so far
  int written = 0;      // integer digits written so far
  int decPlaceholder = 0;
  bool afterPoint = false;
  char quote = 0;
  auto putInt = [&](int upTo) {  // writes the integer digits up to index upTo (exclusive)
    while (written < upTo) {
      out += ints[written++];
      const int left = intLen - written;
      if (info.thousands && left > 0 && left % 3 == 0) out += fs.ThousandSeparator;
    }
  };
  for (size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (quote) {
      if (c == quote)
        quote = 0;
      else
        out += c;
      continue;
    }
    if (c == '"' || c == '\'') {
      quote = c;
    } else if ((c == '0' || c == '#') && !afterPoint) {
      ++placeholder;
      // This placeholder stands for the digit at (intPlaceholders - placeholder) from the right.
      putInt(intLen - (info.intPlaceholders - placeholder));
    } else if ((c == '0' || c == '#') && afterPoint) {
      if (decPlaceholder < static_cast<int>(frac.size())) out += frac[decPlaceholder];
      ++decPlaceholder;
    } else if (c == '.') {
      if (!afterPoint) {
        putInt(intLen);
        afterPoint = true;
        if (!frac.empty()) out += fs.DecimalSeparator;
      }
    } else if (c == ',') {
      // grouping only
    } else if (IsExponentAt(s, i)) {
      putInt(intLen);
      out += c;
      const bool plus = s[i + 1] == '+';
      i += 2;
      int zeros = 0;
      while (i < s.size() && s[i] == '0' && zeros < 4) ++zeros, ++i;
      --i;
      if (exponent < 0)
        out += '-';
      else if (plus)
        out += '+';
      std::string e = std::to_string(std::abs(exponent));
      if (static_cast<int>(e.size()) < zeros) e.insert(0, zeros - e.size(), '0');
      out += e;
    } else {
      out += c;
    }
  }
  // A section without any placeholder is plain text: the number is not written.
  if (info.intPlaceholders > 0 || info.hasPoint) putInt(intLen);
  return out;
}

// Formats |value| with one section; false when it rounds to zero (the caller then picks the
// zero section).
bool FormatSection(std::string_view s, double absValue, bool negative, const TFormatSettings& fs,
                   std::string& out) {
  const SectionInfo info = Scan(s);
  if (info.scientific) {
    const int precision = info.intPlaceholders + info.maxDec;
    Decimal d = RoundSignificant(absValue, precision > 0 ? precision : 1);
    if (d.digits.empty() && absValue != 0) return false;
    int exponent = 0;
    std::string all = d.digits;
    if (!d.digits.empty()) exponent = d.point - info.intPlaceholders;
    all.resize(std::max(precision, 1), '0');
    std::string ints = all.substr(0, info.intPlaceholders);
    std::string frac = all.substr(info.intPlaceholders, info.maxDec);
    while (static_cast<int>(frac.size()) > info.minDec && frac.back() == '0') frac.pop_back();
    out = Apply(s, info, ints, frac, exponent, negative, fs);
    return true;
  }
  const Decimal d = RoundDecimals(absValue, info.maxDec);
  if (d.digits.empty()) {
    if (absValue != 0) return false;
  }
  std::string ints, frac;
  if (!d.digits.empty()) {
    if (d.point > 0) {
      ints = d.digits.substr(0, std::min<size_t>(d.point, d.digits.size()));
      if (static_cast<int>(ints.size()) < d.point) ints.append(d.point - ints.size(), '0');
      if (static_cast<int>(d.digits.size()) > d.point) frac = d.digits.substr(d.point);
    } else {
      frac = std::string(-d.point, '0') + d.digits;
    }
  }
  if (static_cast<int>(frac.size()) < info.minDec) frac.append(info.minDec - frac.size(), '0');
  out = Apply(s, info, ints, frac, 0, negative, fs);
  return true;
}

}  // namespace

std::string FormatFloat(std::string_view picture, double value, const TFormatSettings& fs) {
  if (picture.empty() || !std::isfinite(value)) return General(value, 15, fs);
  const std::vector<std::string_view> sections = SplitSections(picture);
  auto present = [&](size_t i) { return i < sections.size() && !sections[i].empty(); };
  // The zero section, or the first when there is none.
  const std::string_view zeroSection = present(2) ? sections[2] : sections[0];

  const std::string_view first = sections[0];
  if (std::fabs(value) >= 1e18 && !Scan(first).scientific) return General(value, 15, fs);

  // An empty section (";", ";;", "0.0;;" for zero) gives the general text, as an empty
  // picture does.
  std::string out;
  if (value == 0) {
    if (zeroSection.empty()) return General(value, 15, fs);
    FormatSection(zeroSection, 0, false, fs, out);
    return out;
  }
  std::string_view section = first;
  bool minus = false;
  if (value < 0) {
    if (present(1))
      section = sections[1];
    else
      minus = true;
  }
  if (section.empty()) return General(value, 15, fs);
  if (!FormatSection(section, std::fabs(value), minus, fs, out))
    FormatSection(zeroSection.empty() ? section : zeroSection, 0, false, fs, out);
  return out;
}

std::string FormatFloat(std::string_view picture, double value) {
  return FormatFloat(picture, value, FormatSettings);
}

std::string FloatToStr(double value, const TFormatSettings& fs) {
  return General(value, 15, fs);
}
std::string FloatToStr(double value) {
  return General(value, 15, FormatSettings);
}

bool SameFloatText(double a, double b) {
  if (a == b) return true;
  // Each text lies within half a unit of its 15th digit of its value, so one text for both
  // means the values differ by at most 1e-14 of the larger: far more apart, the texts differ.
  if (std::isfinite(a) && std::isfinite(b)) {
    const double larger = std::max(std::fabs(a), std::fabs(b));
    if (larger > 1e-290 && std::fabs(a - b) > larger * 1e-12) return false;
  }
  return FloatToStr(a) == FloatToStr(b);
}

std::string FloatToStrG(double value, int precision, const TFormatSettings& fs) {
  return General(value, precision, fs);
}
std::string FloatToStrG(double value, int precision) {
  return General(value, precision, FormatSettings);
}

std::string FloatToStrFixed(double value, int digits, const TFormatSettings& fs) {
  if (!std::isfinite(value)) return NonFinite(value);
  if (digits < 0) digits = 0;
  if (digits > 18) digits = 18;
  std::string picture = "0";
  if (digits > 0) picture += "." + std::string(digits, '0');
  // One section: a negative value that rounds to zero prints as zero.
  return FormatFloat(picture, value, fs);
}
std::string FloatToStrFixed(double value, int digits) {
  return FloatToStrFixed(value, digits, FormatSettings);
}

bool TryStrToFloat(std::string_view text, double& value, const TFormatSettings& fs) {
  size_t b = 0, e = text.size();
  while (b < e && static_cast<unsigned char>(text[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(text[e - 1]) <= ' ') --e;
  std::string_view s = text.substr(b, e - b);
  if (s.empty()) return false;

  bool negative = false;
  size_t i = 0;
  if (s[0] == '+' || s[0] == '-') negative = s[i++] == '-';
  {
    std::string rest(s.substr(i));
    for (char& c : rest) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (rest == "NAN" && i == 0) {
      value = std::nan("");
      return true;
    }
    if (rest == "INF") {
      value = negative ? -HUGE_VAL : HUGE_VAL;
      return true;
    }
  }
  // Rebuild the number in the fixed notation from_chars reads (independent of any C locale).
  std::string plain;
  int digits = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') plain += s[i++], ++digits;
  const std::string& sep = fs.DecimalSeparator;
  if (!sep.empty() && s.compare(i, sep.size(), sep) == 0) {
    i += sep.size();
    plain += '.';
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') plain += s[i++], ++digits;
  }
  if (digits == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    plain += 'e';
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) plain += s[i++];
    int expDigits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') plain += s[i++], ++expDigits;
    if (expDigits == 0) return false;
  }
  if (i != s.size()) return false;
  double v = 0;
  const auto res = std::from_chars(plain.data(), plain.data() + plain.size(), v);
  if (res.ptr != plain.data() + plain.size()) return false;
  if (res.ec == std::errc::result_out_of_range) {
    // Too small to hold is zero; too large to hold is an error.
    if (plain.find("e-") == std::string::npos) return false;
    v = 0;
  } else if (res.ec != std::errc()) {
    return false;
  }
  value = negative ? -v : v;
  return true;
}

bool TryStrToFloat(std::string_view text, double& value) {
  return TryStrToFloat(text, value, FormatSettings);
}

double StrToFloat(std::string_view text, const TFormatSettings& fs) {
  double v;
  if (!TryStrToFloat(text, v, fs))
    throw EConvertError("'" + std::string(text) + "' is not a valid floating point value");
  return v;
}

double StrToFloat(std::string_view text) {
  return StrToFloat(text, FormatSettings);
}

double StrToFloatDef(std::string_view text, double def) {
  double v;
  return TryStrToFloat(text, v) ? v : def;
}
