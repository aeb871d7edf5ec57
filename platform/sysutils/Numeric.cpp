#include "Numeric.h"

#include <cfenv>
#include <climits>
#include <cmath>
#include <limits>

namespace {

constexpr double kInt64Limit = 9223372036854775808.0;  // 2^63

int64_t Saturate(double integral) {
  if (std::isnan(integral)) return 0;
  if (integral >= kInt64Limit) return std::numeric_limits<int64_t>::max();
  if (integral < -kInt64Limit) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(integral);
}

bool ParseInt(std::string_view text, int64_t& value) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int base = 10;
  if (i < text.size() && text[i] == '$') {
    base = 16, ++i;
  } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    base = 16, i += 2;
  }
  if (i == text.size()) return false;
  // Accumulate as a negative number so that INT64_MIN fits.
  const int64_t min = std::numeric_limits<int64_t>::min();
  int64_t acc = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    int d;
    if (c >= '0' && c <= '9')
      d = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f')
      d = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F')
      d = c - 'A' + 10;
    else
      return false;
    if (acc < (min + d) / base) return false;
    acc = acc * base - d;
  }
  if (!negative) {
    if (acc == min) return false;
    acc = -acc;
  }
  value = acc;
  return true;
}

}  // namespace

int64_t Round(double value) {
  return Saturate(std::nearbyint(value));
}

int64_t Trunc(double value) {
  return Saturate(std::trunc(value));
}

double Frac(double value) {
  return value - std::trunc(value);
}

double Int(double value) {
  return std::trunc(value);
}

int32_t MulDiv(int32_t value, int32_t numerator, int32_t denominator) {
  if (denominator == 0) return -1;
  const int64_t product = static_cast<int64_t>(value) * numerator;
  int64_t quotient = product / denominator;
  const int64_t rest = product % denominator;
  // Halves away from zero: compare twice the remainder with the divisor.
  const uint64_t twiceRest = 2 * static_cast<uint64_t>(rest < 0 ? -rest : rest);
  const uint64_t absDenominator =
      static_cast<uint64_t>(denominator < 0 ? -static_cast<int64_t>(denominator) : denominator);
  if (twiceRest >= absDenominator) quotient += ((product < 0) != (denominator < 0)) ? -1 : 1;
  if (quotient > std::numeric_limits<int32_t>::max() || quotient < std::numeric_limits<int32_t>::min())
    return -1;
  return static_cast<int32_t>(quotient);
}

int64_t Div(int64_t a, int64_t b) {
  if (b == 0) throw EDivByZero("Division by zero");
  if (b == -1) return a == std::numeric_limits<int64_t>::min() ? a : -a;
  return a / b;
}

int64_t Mod(int64_t a, int64_t b) {
  if (b == 0) throw EDivByZero("Division by zero");
  if (b == -1) return 0;
  return a % b;
}

std::string IntToStr(int64_t value) {
  return std::to_string(value);
}

std::string IntToHex(uint64_t value, int digits) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string out;
  do {
    out.insert(out.begin(), kDigits[value & 15]);
    value >>= 4;
  } while (value != 0);
  if (static_cast<int>(out.size()) < digits) out.insert(0, digits - out.size(), '0');
  return out;
}

bool TryStrToInt64(std::string_view text, int64_t& value) {
  return ParseInt(text, value);
}

bool TryStrToInt(std::string_view text, int32_t& value) {
  int64_t v;
  if (!ParseInt(text, v) || v > std::numeric_limits<int32_t>::max() ||
      v < std::numeric_limits<int32_t>::min())
    return false;
  value = static_cast<int32_t>(v);
  return true;
}

int32_t StrToInt(std::string_view text) {
  int32_t v;
  if (!TryStrToInt(text, v)) throw EConvertError("'" + std::string(text) + "' is not a valid integer value");
  return v;
}

int64_t StrToInt64(std::string_view text) {
  int64_t v;
  if (!TryStrToInt64(text, v))
    throw EConvertError("'" + std::string(text) + "' is not a valid integer value");
  return v;
}

int32_t StrToIntDef(std::string_view text, int32_t def) {
  int32_t v;
  return TryStrToInt(text, v) ? v : def;
}

int64_t StrToInt64Def(std::string_view text, int64_t def) {
  int64_t v;
  return TryStrToInt64(text, v) ? v : def;
}

