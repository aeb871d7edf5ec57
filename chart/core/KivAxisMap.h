// The value <-> pixel map of one axis: a small value type that holds no chart, so series,
// tools and tests convert coordinates without an axis object.
#pragma once

// The position clamp of the checked routines (the device coordinate range).
int AxisPositionClamp();

// How values of one axis map to pixels along it. Holds no chart: build it from a range and a
// pixel span, then convert. The checked linear routines limit positions to +- Clamp; the
// fast, logarithmic and depth routines round their offset and add it without that clamp. A
// value of no number maps like the minimum end (callers treat such points as null).
struct TAxisMap {
  enum TKind { mkLinear, mkLogarithmic, mkDepth };

  double Minimum = 0, Maximum = 0;  // the working range
  int StartPixel = 0, EndPixel = 0;
  bool Inverted = false;
  bool Horizontal = true;
  TKind Kind = mkLinear;
  // Round the offset and add it to the start (the fast form) instead of rounding the
  // position computed in floating point.
  bool Fast = false;
  int Clamp = AxisPositionClamp();

  // Derived by Recalc.
  int LengthPixels = 0, CenterPixel = 0;
  double Range = 0;
  bool RangeIsZero = true;
  double PixelsPerUnit = 0;
  double LogMinimum = 0, LogMaximum = 0, LogRange = 0, PixelsPerLogUnit = 0;

  // Recomputes the derived fields from the range and the span.
  void Recalc();
  static TAxisMap Make(double minimum, double maximum, int startPixel, int endPixel, bool horizontal,
                       bool inverted = false, TKind kind = mkLinear);

  // Value to pixel along the axis.
  int CalcPosValue(double value) const;
  // The routines the axis selected for X and for Y positions: the depth routine on depth
  // axes, the logarithmic ones on logarithmic axes, the linear ones otherwise.
  int XPosRoutine(double value) const;
  int YPosRoutine(double value) const;
  int CalcXPosValue(double value) const;
  int CalcYPosValue(double value) const;
  int CalcLogXPosValue(double value) const;
  int CalcLogYPosValue(double value) const;
  int CalcDepthPosValue(double value) const;
  // Pixel to value.
  double CalcPosPoint(int pixel) const;
  // A value span in pixels (0 for spans <= 0).
  int CalcSizeValue(double value) const;

 private:
  int ClampRound(double position) const;
  int UncheckedAdd(int pixel, double offset, int sign) const;
};
