// Bounds for drawing from values a chart file holds: a loop counted by such a value takes no more
// steps than there are pixels to show them, a size stays within what a picture can show (so that
// negations and sums with pixel positions stay in range), and an angle is brought within one turn
// in one step. The values themselves stay as loaded; only their use is bounded.
#pragma once

#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>

// A position or size in pixels as drawn: none further out or larger than any picture, so that
// corners and sums stay in range. Sums of sizes from a file (a margin plus a pen width) are taken
// wide before they come here.
inline constexpr int KivMaxDrawnPosition = 1 << 16;

// A shadow or text offset as drawn: no further off than the largest picture, so that a position
// plus the offset (or twice it) cannot overflow, and the lines of a graduated shadow are no more
// than pixels.
inline constexpr int KivMaxDrawnOffset = KivMaxDrawnPosition;
inline int KivDrawnOffset(int size) {
  return std::clamp(size, -KivMaxDrawnOffset, KivMaxDrawnOffset);
}
inline int KivDrawnPosition(int64_t pixels) {
  return static_cast<int>(std::clamp<int64_t>(pixels, -KivMaxDrawnPosition, KivMaxDrawnPosition));
}
// A position from a file plus a size, within the range of int: the position stays as set.
inline int KivSaturatedSum(int position, int size) {
  return static_cast<int>(std::clamp<int64_t>(int64_t(position) + size, INT32_MIN, INT32_MAX));
}
// The same for pixels computed from a file value (a percentage of a size, say): clamped before
// the conversion, which is undefined past the range of int; no number is 0.
inline int KivDrawnPixels(double pixels) {
  if (std::isnan(pixels)) return 0;
  return static_cast<int>(std::nearbyint(std::clamp(pixels, double(-KivMaxDrawnPosition), double(KivMaxDrawnPosition))));
}

// An angle beyond a whole turn brought within one, as taking whole turns off would (above 360
// into (0, 360], below -360 into (-360, 0]); an angle of no number, or infinite, is 0.
inline double KivReduceAngle(double angle) {
  if (!std::isfinite(angle)) return 0;
  if (angle >= -360 && angle <= 360) return angle;
  const double r = std::fmod(angle, 360.0);
  return r == 0 && angle > 0 ? 360 : r;
}

// An angle above a whole turn brought into (0, 360], as taking 360 off while above 360 would;
// any other angle stays as it is. An angle of no number, or infinite, is 0 (taking turns off
// an infinite one would never end).
inline double KivReduceAngleAbove360(double angle) {
  if (!std::isfinite(angle)) return 0;
  if (angle <= 360) return angle;
  const double r = std::fmod(angle, 360.0);
  return r == 0 ? 360 : r;
}

// Visits the scale values from `from` by `step` up to `to` (`to` itself too when `closed`), as
// adding the step again and again would, but never more than `limit` of them: a range or step
// from a file may ask for billions, or for steps too small to move a large value. Past the limit
// the step widens so that the values still span the range. visit(value, index).
template <class Visit>
void KivForEachStep(double from, double to, double step, bool closed, int limit, Visit visit) {
  if (!(step > 0)) return;
  const double span = to - from;
  if (span / step > limit) step = span / limit;
  int index = 0;
  for (double v = from; closed ? v <= to : v < to; v += step) {
    visit(v, index);
    if (++index > limit || v + step == v) break;
  }
}

// The most scale steps a dial draws: every step where there are no more than `most` of them; a
// wider span (only a file asks for one) is spread over `spread` steps, as labels past a dial's
// range can be long and many of them take seconds to draw.
inline int KivScaleStepsLimit(double span, double step, int most, int spread) {
  return span / step <= most ? most : spread;
}

// The characters of one line of text a picture can show: a text from a file may hold 200 MB, and
// measuring or laying it all out would take gigabytes for what no picture shows.
inline constexpr qsizetype KivMaxShownChars = 1 << 15;
inline QString KivShownText(const QString& text) {
  return text.size() > KivMaxShownChars ? text.left(KivMaxShownChars) : text;
}
// The same from UTF-8, converting no more than what is shown: no character takes more than four
// bytes, so the first bytes hold the shown ones, and a character cut at the end falls off.
inline QString KivShownText(std::string_view utf8) {
  const size_t most = size_t(KivMaxShownChars) * 4;
  if (utf8.size() <= most) return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
  return QString::fromUtf8(utf8.data(), qsizetype(most)).left(KivMaxShownChars);
}
