#pragma once
// Number texts: pictures ("#,##0.###"), the general float text and parsing.
#include <string>
#include <string_view>

#include "FormatSettings.h"
#include "SysErrors.h"

// Formats by a picture of the class library:
//   0      a digit, always shown          #      a digit, shown when significant
//   .      the decimal separator (first one counts)
//   ,      thousands grouping (anywhere before the decimal point)
//   E+0 E-0 e+0 e-0   scientific notation, the zeros giving the minimum exponent digits;
//          "+" always writes the sign, "-" only a minus
//   "xx" 'xx'   text copied as it stands; any other character is copied too
//   ;      sections: positive;negative;zero. Two sections: positive and zero; negative (written
//          without its own minus). An empty section falls back to the first. A value that
//          rounds to zero in its section takes the zero section. A section without any
//          placeholder is written as text alone.
// An empty picture, a section left empty after that fallback (";", ";;;"), or a value of 1e18
// or more without an exponent picture, gives the general float text. In the output "." and
// "," become the settings' separators.
std::string FormatFloat(std::string_view picture, double value);
std::string FormatFloat(std::string_view picture, double value, const TFormatSettings& fs);

// General float text with up to 15 significant digits: fixed notation while the integer part
// has at most 15 digits and the value is at least 0.0001, else "1.5E-7" / "1E18" / "-3.4E38"
// (no "+" and no leading zeros in the exponent). NaN gives "NAN", infinities "INF" / "-INF".
std::string FloatToStr(double value);
std::string FloatToStr(double value, const TFormatSettings& fs);
// Whether FloatToStr gives a and b the same text (under any settings), without making the texts
// where the values lie too far apart to share one.
bool SameFloatText(double a, double b);

// General float text with the given significant digits (1..17); FloatToStr is precision 15.
std::string FloatToStrG(double value, int precision);
std::string FloatToStrG(double value, int precision, const TFormatSettings& fs);

// Fixed notation with exactly `digits` decimals (0..18), no grouping.
std::string FloatToStrFixed(double value, int digits);
std::string FloatToStrFixed(double value, int digits, const TFormatSettings& fs);

// Parses a float: blanks around it, a sign, digits with the settings' decimal separator,
// an optional exponent ("1.5E-7"); "NAN", "INF", "+INF", "-INF" in any case are accepted.
// No grouping separators. StrToFloat throws EConvertError naming the text.
double StrToFloat(std::string_view text);
double StrToFloat(std::string_view text, const TFormatSettings& fs);
bool TryStrToFloat(std::string_view text, double& value);
bool TryStrToFloat(std::string_view text, double& value, const TFormatSettings& fs);
double StrToFloatDef(std::string_view text, double def);
