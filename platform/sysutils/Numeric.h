#pragma once
// Integer rounding and integer text of the class library.
#include <climits>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "SysErrors.h"

// Nearest integer, halves to the even neighbour (Round(2.5) = 2, Round(-0.5) = 0).
// NaN gives 0; values beyond the int64 range saturate instead of being undefined.
int64_t Round(double value);

// Round to an int, for pixel positions: beyond the int range it saturates too. Inline: the
// drawing calls it once per point.
inline int RoundInt(double value) {
  if (value != value) return 0;
  const double r = std::nearbyint(value);
  if (r >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (r <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(r);
}

// Drops the fraction (towards zero). NaN gives 0; out-of-range values saturate.
int64_t Trunc(double value);

// Fraction and integral part as doubles (Frac(-1.25) = -0.25, Int(-1.25) = -1).
double Frac(double value);
double Int(double value);

// value * numerator / denominator with a 64-bit product, rounded halves away from zero;
// -1 when the denominator is 0 or the result does not fit into 32 bits.
int32_t MulDiv(int32_t value, int32_t numerator, int32_t denominator);

// Integer division and remainder truncating towards zero (the sign of Mod follows the
// dividend); a zero divisor throws EDivByZero.
int64_t Div(int64_t a, int64_t b);
int64_t Mod(int64_t a, int64_t b);

// Decimal text of an integer.
std::string IntToStr(int64_t value);
// Uppercase hexadecimal text padded with zeros to at least `digits`.
std::string IntToHex(uint64_t value, int digits);

// Integer text: leading blanks, an optional sign, decimal digits or hexadecimal after "$",
// "0x" or "0X"; nothing may follow. The 32-bit variants refuse values outside int32.
bool TryStrToInt(std::string_view text, int32_t& value);
bool TryStrToInt64(std::string_view text, int64_t& value);
int32_t StrToInt(std::string_view text);    // throws EConvertError
int64_t StrToInt64(std::string_view text);  // throws EConvertError
int32_t StrToIntDef(std::string_view text, int32_t def);
int64_t StrToInt64Def(std::string_view text, int64_t def);
