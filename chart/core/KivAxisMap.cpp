// The value <-> pixel map of one axis. Nothing here draws or knows a chart.
#include "KivAxisMap.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "KiCanvas.h"

int AxisPositionClamp() {
  return IsWindowsNT ? 0x3FFFFFF : 0x7FFF;
}

// ---------------------------------------------------------------- map

TAxisMap TAxisMap::Make(double minimum, double maximum, int startPixel, int endPixel, bool horizontal,
                        bool inverted, TKind kind) {
  TAxisMap m;
  m.Minimum = minimum;
  m.Maximum = maximum;
  m.StartPixel = startPixel;
  m.EndPixel = endPixel;
  m.Horizontal = horizontal;
  m.Inverted = inverted;
  m.Kind = kind;
  m.Recalc();
  return m;
}

void TAxisMap::Recalc() {
  // The ends may come from a tool placed by a file, at either end of int.
  LengthPixels = static_cast<int>(std::clamp<int64_t>(int64_t(EndPixel) - StartPixel, INT32_MIN, INT32_MAX));
  CenterPixel = static_cast<int>((int64_t(StartPixel) + EndPixel) / 2);
  Range = Maximum - Minimum;
  RangeIsZero = Range == 0;
  PixelsPerUnit = RangeIsZero ? 0 : LengthPixels / Range;
  if (Kind == mkLogarithmic) {
    LogMinimum = Minimum <= 0 ? 0 : std::log(Minimum);
    LogMaximum = Maximum <= 0 ? 0 : std::log(Maximum);
    LogRange = LogMaximum - LogMinimum;
    PixelsPerLogUnit = LogRange == 0 ? 0 : LengthPixels / LogRange;
  } else {
    LogMinimum = LogMaximum = LogRange = PixelsPerLogUnit = 0;
  }
}

int TAxisMap::ClampRound(double position) const {
  if (std::isnan(position)) return Inverted ? EndPixel : StartPixel;
  if (position >= Clamp) return Clamp;
  if (position <= -Clamp) return -Clamp;
  return int(std::nearbyint(position));
}

namespace {
// Rounding is undefined past the range of int, and a position near its ends overflows the
// sums drawing makes of it (a position plus a pen width): the routines without the position
// clamp keep their results within this.
constexpr double kUncheckedLimit = INT32_MAX / 2;
}  // namespace

// pixel + sign * Round(offset): the offset rounded on its own (halves to even), no position
// clamp.
int TAxisMap::UncheckedAdd(int pixel, double offset, int sign) const {
  if (std::isnan(offset)) return ClampRound(NAN);
  const double p = pixel + sign * std::nearbyint(std::clamp(offset, -2 * kUncheckedLimit, 2 * kUncheckedLimit));
  return int(std::clamp(p, -kUncheckedLimit, kUncheckedLimit));
}

int TAxisMap::CalcXPosValue(double value) const {
  if (RangeIsZero) return CenterPixel;
  if (std::isnan(value)) value = Minimum;
  const double d = (value - Minimum) * PixelsPerUnit;
  if (Fast) return Inverted ? UncheckedAdd(EndPixel, d, -1) : UncheckedAdd(StartPixel, d, 1);
  return ClampRound(Inverted ? EndPixel - d : StartPixel + d);
}

int TAxisMap::CalcYPosValue(double value) const {
  if (RangeIsZero) return CenterPixel;
  if (std::isnan(value)) value = Minimum;
  const double d = (value - Minimum) * PixelsPerUnit;
  if (Fast) return Inverted ? UncheckedAdd(StartPixel, d, 1) : UncheckedAdd(EndPixel, d, -1);
  return ClampRound(Inverted ? StartPixel + d : EndPixel - d);
}

int TAxisMap::CalcLogXPosValue(double value) const {
  if (LogRange == 0) return CenterPixel;
  if (!(value > 0)) return Inverted ? EndPixel : StartPixel;
  const double d = Inverted ? LogMaximum - std::log(value) : std::log(value) - LogMinimum;
  return UncheckedAdd(StartPixel, PixelsPerLogUnit * d, 1);
}

int TAxisMap::CalcLogYPosValue(double value) const {
  if (LogRange == 0) return CenterPixel;
  if (!(value > 0)) return Inverted ? StartPixel : EndPixel;
  const double d = Inverted ? LogMaximum - std::log(value) : std::log(value) - LogMinimum;
  return UncheckedAdd(EndPixel, PixelsPerLogUnit * d, -1);
}

int TAxisMap::CalcDepthPosValue(double value) const {
  if (RangeIsZero) return CenterPixel;
  if (std::isnan(value)) value = Minimum;
  return UncheckedAdd(0, PixelsPerUnit * (Inverted ? Maximum - value : value - Minimum), 1);
}

int TAxisMap::XPosRoutine(double value) const {
  switch (Kind) {
    case mkDepth:
      return CalcDepthPosValue(value);
    case mkLogarithmic:
      return CalcLogXPosValue(value);
    default:
      return CalcXPosValue(value);
  }
}

int TAxisMap::YPosRoutine(double value) const {
  switch (Kind) {
    case mkDepth:
      return CalcDepthPosValue(value);
    case mkLogarithmic:
      return CalcLogYPosValue(value);
    default:
      return CalcYPosValue(value);
  }
}

int TAxisMap::CalcPosValue(double value) const {
  return Horizontal ? XPosRoutine(value) : YPosRoutine(value);
}

double TAxisMap::CalcPosPoint(int pixel) const {
  if (Kind == mkLogarithmic) {
    if (pixel == StartPixel) return Horizontal == Inverted ? Maximum : Minimum;
    if (pixel == EndPixel) return Horizontal == Inverted ? Minimum : Maximum;
    if (LogRange == 0 || LengthPixels == 0) return Minimum;
    const double d = Inverted ? EndPixel - pixel : pixel - StartPixel;
    const double c = d * LogRange / LengthPixels;
    return Horizontal ? std::exp(c + LogMinimum) : std::exp(LogMaximum - c);
  }
  if (LengthPixels < 1) return 0;
  const double d = Inverted ? EndPixel - pixel : pixel - StartPixel;
  const double v = d * Range / LengthPixels;
  return Horizontal ? Minimum + v : Maximum - v;
}

int TAxisMap::CalcSizeValue(double value) const {
  if (!(value > 0)) return 0;
  if (Kind == mkLogarithmic) return LogRange != 0 ? UncheckedAdd(0, std::log(value) * PixelsPerLogUnit, 1) : 0;
  return Range != 0 ? UncheckedAdd(0, value * PixelsPerUnit, 1) : 0;
}

// ---------------------------------------------------------------- increments
