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

// pixel + sign * Round(offset), the offset rounded on its own as the fast routines do.
int TAxisMap::ClampAdd(int pixel, double offset, int sign) const {
  if (std::isnan(offset)) return ClampRound(NAN);
  const double limit = 2.0 * Clamp;
  offset = std::clamp(offset, -limit, limit);
  return ClampRound(pixel + sign * std::nearbyint(offset));
}

int TAxisMap::CalcXPosValue(double value) const {
  if (RangeIsZero) return CenterPixel;
  if (std::isnan(value)) value = Minimum;
  const double d = (value - Minimum) * PixelsPerUnit;
  if (Fast) return Inverted ? ClampAdd(EndPixel, d, -1) : ClampAdd(StartPixel, d, 1);
  return ClampRound(Inverted ? EndPixel - d : StartPixel + d);
}

int TAxisMap::CalcYPosValue(double value) const {
  if (RangeIsZero) return CenterPixel;
  if (std::isnan(value)) value = Minimum;
  const double d = (value - Minimum) * PixelsPerUnit;
  if (Fast) return Inverted ? ClampAdd(StartPixel, d, 1) : ClampAdd(EndPixel, d, -1);
  return ClampRound(Inverted ? StartPixel + d : EndPixel - d);
}

int TAxisMap::CalcLogXPosValue(double value) const {
  if (LogRange == 0) return CenterPixel;
  if (!(value > 0)) return Inverted ? EndPixel : StartPixel;
  const double d = Inverted ? LogMaximum - std::log(value) : std::log(value) - LogMinimum;
  return ClampRound(StartPixel + PixelsPerLogUnit * d);
}

int TAxisMap::CalcLogYPosValue(double value) const {
  if (LogRange == 0) return CenterPixel;
  if (!(value > 0)) return Inverted ? StartPixel : EndPixel;
  const double d = Inverted ? LogMaximum - std::log(value) : std::log(value) - LogMinimum;
  return ClampRound(EndPixel - PixelsPerLogUnit * d);
}

int TAxisMap::CalcDepthPosValue(double value) const {
  if (RangeIsZero) return CenterPixel;
  if (std::isnan(value)) value = Minimum;
  return ClampRound(PixelsPerUnit * (Inverted ? Maximum - value : value - Minimum));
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
  if (Kind == mkLogarithmic) return LogRange != 0 ? ClampRound(std::log(value) * PixelsPerLogUnit) : 0;
  return Range != 0 ? ClampRound(value * PixelsPerUnit) : 0;
}

// ---------------------------------------------------------------- increments
