// 80-bit extended values of the stream and their text.
#include <locale.h>
#include <stdlib.h>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

#include "Filer.h"

void ExtendedToBytes(long double value, uint8_t out[10]) {
#if LDBL_MANT_DIG == 64
  uint8_t raw[sizeof(long double)] = {};
  std::memcpy(raw, &value, sizeof value);
  std::memcpy(out, raw, 10);
#else
  uint64_t mant = 0;
  uint16_t se = 0;
  if (std::signbit(value)) se = 0x8000;
  if (std::isnan(value)) {
    se |= 0x7FFF;
    mant = 0xC000000000000000ull;
  } else if (std::isinf(value)) {
    se |= 0x7FFF;
    mant = 0x8000000000000000ull;
  } else if (value != 0) {
    int e = 0;
    long double m = std::frexp(std::fabs(value), &e);  // m in [0.5, 1)
    int biased = e - 1 + 16383;
    if (biased <= 0) {  // denormal
      mant = static_cast<uint64_t>(std::ldexp(m, 63 + e - 1 + 16382));
      biased = 0;
    } else {
      mant = static_cast<uint64_t>(std::ldexp(m, 64));
    }
    se |= static_cast<uint16_t>(biased);
  }
  std::memcpy(out, &mant, 8);
  std::memcpy(out + 8, &se, 2);
#endif
}

long double BytesToExtended(const uint8_t in[10]) {
#if LDBL_MANT_DIG == 64
  long double v = 0;
  uint8_t raw[sizeof(long double)] = {};
  std::memcpy(raw, in, 10);
  std::memcpy(&v, raw, sizeof v);
  // Bit patterns the x87 unit calls invalid (zero integer bit with a non-zero exponent) are
  // taken as the value their mantissa and exponent describe.
  uint16_t se;
  uint64_t mant;
  std::memcpy(&mant, in, 8);
  std::memcpy(&se, in + 8, 2);
  int exp = se & 0x7FFF;
  bool integerBit = (mant >> 63) != 0;
  bool neg = (se & 0x8000) != 0;
  if (exp == 0x7FFF && !integerBit) {  // pseudo-infinity and pseudo-NaN
    long double r = (mant << 1) == 0 ? HUGE_VALL : NAN;
    return neg ? -r : r;
  }
  if ((exp != 0 && exp != 0x7FFF && !integerBit) || (exp == 0 && integerBit)) {
    // Unnormals and pseudo-denormals: the value their fields describe, in canonical form.
    long double r = std::ldexp(static_cast<long double>(mant), (exp == 0 ? 1 : exp) - 16383 - 63);
    return neg ? -r : r;
  }
  return v;
#else
  uint64_t mant;
  uint16_t se;
  std::memcpy(&mant, in, 8);
  std::memcpy(&se, in + 8, 2);
  int exp = se & 0x7FFF;
  bool neg = (se & 0x8000) != 0;
  long double r;
  if (exp == 0x7FFF)
    r = (mant << 1) == 0 ? HUGE_VALL : NAN;
  else
    r = std::ldexp(static_cast<long double>(mant), (exp == 0 ? 1 : exp) - 16383 - 63);
  return neg ? -r : r;
#endif
}

bool TextToExtended(std::string_view text, long double& value) {
  if (text.empty()) return false;
  auto res = std::from_chars(text.data(), text.data() + text.size(), value);
  if (res.ptr != text.data() + text.size()) return false;
  if (res.ec == std::errc()) return true;
  if (res.ec != std::errc::result_out_of_range) return false;
  // Denormals and overflow: the C library gives the nearest value, in the "C" locale.
  static locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
  std::string s(text);
  char* end = nullptr;
  value = strtold_l(s.c_str(), &end, c);
  return end == s.c_str() + s.size();
}

namespace {
bool ReadsBack(const std::string& s, long double v) {
  long double r = 0;
  return TextToExtended(s, r) && r == v && std::signbit(r) == std::signbit(v);
}

// "d.ddd" digits and decimal exponent of v with `digits` significant digits.
void Scientific(long double v, int digits, std::string& mant, int& exp) {
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, digits - 1);
  std::string s(buf, res.ptr);
  size_t e = s.find('e');
  exp = std::stoi(s.substr(e + 1));
  mant.clear();
  for (size_t i = 0; i < e; ++i)
    if (s[i] != '.') mant += s[i];
}

std::string FixedFromDigits(bool neg, const std::string& digits, int exp, int decimals, bool& exact) {
  // digits d0 d1 ... with value d0.d1d2... * 10^exp
  std::string intPart, frac;
  if (exp >= 0) {
    for (int i = 0; i <= exp; ++i)
      intPart += i < static_cast<int>(digits.size()) ? digits[static_cast<size_t>(i)] : '0';
    if (exp + 1 < static_cast<int>(digits.size())) frac = digits.substr(static_cast<size_t>(exp + 1));
  } else {
    intPart = "0";
    frac = std::string(static_cast<size_t>(-exp - 1), '0') + digits;
  }
  exact = true;
  if (static_cast<int>(frac.size()) > decimals) {
    for (size_t i = static_cast<size_t>(decimals); i < frac.size(); ++i)
      if (frac[i] != '0') exact = false;
    frac.resize(static_cast<size_t>(decimals));
  }
  frac.append(static_cast<size_t>(decimals) - frac.size(), '0');
  return (neg ? "-" : "") + intPart + "." + frac;
}
}  // namespace

std::string ExtendedToText(long double value) {
  if (std::isnan(value)) return std::signbit(value) ? "-NAN" : "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  bool neg = std::signbit(value);
  if (value == 0) return neg ? "-0.000000000000000000" : "0.000000000000000000";
  // The class library's fixed form: 16 significant digits, 18 decimals.
  std::string digits;
  int exp = 0;
  Scientific(value, 16, digits, exp);
  if (exp < 16) {
    bool exact = false;
    std::string s = FixedFromDigits(neg, digits, exp, 18, exact);
    if (exact && ReadsBack(s, value)) return s;
    // All digits the value needs, still with 18 decimals.
    for (int d = 17; d <= 21 && exp < 18; ++d) {
      Scientific(value, d, digits, exp);
      s = FixedFromDigits(neg, digits, exp, 18, exact);
      if (exact && ReadsBack(s, value)) return s;
    }
  }
  // Shortest exponent form that reads back exactly.
  for (int d = 1; d <= 21; ++d) {
    Scientific(value, d, digits, exp);
    std::string s = neg ? "-" : "";
    s += digits.substr(0, 1);
    if (digits.size() > 1) s += "." + digits.substr(1);
    s += "E" + std::to_string(exp);
    if (ReadsBack(s, value)) return s;
  }
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 20);
  return std::string(buf, res.ptr);
}
