// Scale computation of an axis: increments, date-time steps and the values that get labels.
// Nothing here draws or knows a chart.
#include "KivScaleEngine.h"

#include <algorithm>
#include <climits>
#include <cmath>

double MinAxisIncrement = 1e-12;
double MinAxisRange = 1e-10;

namespace {
// Steps of a growing increment: each grows it at least twofold, so the whole double range
// takes about 2100; the bound only guards against a step that stops growing.
constexpr int kMaxSteps = 10000;
}  // namespace

double NextNiceStep(double x) {
  if (std::isinf(x)) return 1;
  if (std::isnan(x)) return 10;  // no comparison holds for it
  // Scaling 0 by ten never reaches 1: the search would not end.
  if (x == 0) return MinAxisIncrement;
  if (x >= 10) return 10 * NextNiceStep(x / 10);
  // A negative x is scaled by ten until it overflows to -infinity, which gives 1.
  if (x < 1) return NextNiceStep(10 * x) / 10;
  return x < 2 ? 2 : x < 5 ? 5 : 10;
}

double RoundLogPower(double value, double base) {
  return std::pow(base, std::nearbyint(std::log(value) / std::log(base)));
}

int MaxLabelsFitting(int lengthPixels, int size, int separation) {
  if (size <= 0) return 1;
  const int room = separation > 0 ? size + int(std::nearbyint(size * separation * 0.01)) : size;
  return int(std::nearbyint(double(lengthPixels) / room));
}

double CalcDateTimeIncrement(const TAxisScale& s, int maxLabels) {
  const double micro = DateTimeStep[dtOneMicroSecond];
  const double range = s.Range();
  double r = std::max(micro, s.Increment);
  if (r > 0 && maxLabels > 0) {
    if (range / r > 1000000) r = range / 1000000;
    for (int n = 0; std::nearbyint(range / r) > maxLabels && std::isfinite(r) && n < kMaxSteps; ++n) {
      if (r >= DateTimeStep[dtOneYear])
        r *= 2;
      else if (r >= DateTimeStep[dtOneSecond])
        r = NextDateTimeStep(r);
      else
        r = NextNiceStep(r);
    }
  }
  return std::max(micro, r);
}

double CalcLabelsIncrement(const TAxisScale& s, int maxLabels) {
  if (maxLabels < 1) return s.DateTime ? DateTimeStep[dtOneMicroSecond] : MinAxisIncrement;
  if (s.DateTime) return CalcDateTimeIncrement(s, maxLabels);
  const double range = s.Range();
  double r;
  if (s.Increment > 0)
    r = s.Increment;
  else if (range == 0)
    r = 1;
  else {
    r = std::fabs(range) / (maxLabels + 1);
    if (s.Logarithmic) r = RoundLogPower(r, s.LogarithmicBase);
    if (range >= 1.1 && s.FewestSeriesPoints >= 0 && s.FewestSeriesPoints <= maxLabels) r = std::max(r, 1.0);
  }
  if (s.LabelsSeparation > 0) {
    double k = maxLabels + 1;
    for (int n = 0; n < kMaxSteps; ++n) {
      const double c = range / r;
      bool grow;
      if (std::fabs(c) < 2147483647.0) {
        k = std::nearbyint(c);
        grow = k > maxLabels;
      } else
        grow = true;
      if (!grow) break;
      // A base of at most 1 never grows the step, and the search would not end: such an axis
      // steps as a linear one.
      r = s.Logarithmic && s.LogarithmicBase > 1 ? r * s.LogarithmicBase : NextNiceStep(r);
      if (k <= maxLabels || r > range || !std::isfinite(r)) break;
    }
  }
  if (!std::isfinite(r)) return range;
  return std::max(MinAxisIncrement, r);
}

// ---------------------------------------------------------------- label values

void AxisIncDecDateTime(bool exact, bool up, double& value, TDateTimeStep step, double amount) {
  const bool calendar = exact && step >= dtHalfMonth && step <= dtOneYear;
  KivDateTimeIncrement(calendar, up, value, calendar ? step : dtNone, amount);
}

TDateTimeStep AxisDateTimeStep(bool dateTime, bool exact, double wantedIncrement, double increment) {
  if (!dateTime || !exact || wantedIncrement == 0) return dtNone;
  TDateTimeStep t = FindDateTimeStep(wantedIncrement);
  if (t == dtNone) return dtNone;
  while (increment > DateTimeStep[t] && t < dtOneYear) t = TDateTimeStep(t + 1);
  return t;
}

namespace {
QString TextOf(const TAxisLabelLoop& loop, double v) {
  return loop.Text ? loop.Text(v) : QString::fromStdString(FloatToStr(v));
}
}  // namespace

std::vector<double> LinearLabelValues(const TAxisLabelLoop& loop) {
  std::vector<double> out;
  const double i = loop.Increment;
  const double mn = loop.Minimum, mx = loop.Maximum;
  if (!(i > 0) && !(loop.Step >= dtHalfMonth && loop.Step <= dtOneYear)) return out;
  if (i > 0 && std::fabs((mx - mn) / i) >= 10000) return out;
  const bool exact = loop.DateTime && loop.ExactDateTime;
  auto down = [&](double& v) { AxisIncDecDateTime(exact, false, v, loop.Step, i); };

  double v;
  if (exact && loop.Step >= dtOneDay && loop.Step <= dtOneYear)
    v = KivRoundDate(mx, loop.Step);
  else if (loop.RoundFirstLabel && !SameFloatText(mn, mx) && i > 0)
    v = std::trunc(mx / i) * i;
  else
    v = mx;
  for (int n = 0; v > mx && n < KivMaxAxisLabels; ++n) {
    const double before = v;
    down(v);
    if (!(v < before)) break;
  }

  if (mx - mn == 0 || std::fabs(mx - mn) < 1e-10) {
    out.push_back(v);
    return out;
  }
  // The neighbour is one increment down, calendar steps or not.
  if (TextOf(loop, v) == TextOf(loop, v - i)) {
    out.push_back(v);
    return out;
  }
  const double limit = mn >= 0 ? (mn - MinAxisIncrement) / (1 + MinAxisIncrement) : mn;
  for (int n = 0; v >= limit && n < KivMaxAxisLabels; ++n) {
    out.push_back(v);
    const double before = v;
    down(v);
    if (!(v < before)) break;
  }
  return out;
}

std::vector<double> LogLabelValues(const TAxisLabelLoop& loop, double* minimumOut) {
  std::vector<double> out;
  double mn = loop.Minimum;
  const double mx = loop.Maximum, b = loop.LogarithmicBase;
  if (minimumOut) *minimumOut = mn;
  if (mn == mx) return out;
  double s;
  if (mn > 0)
    s = RoundLogPower(mn, b);
  else {
    mn = mn < 0 ? RoundLogPower(MinAxisRange, b) : 0.1;
    s = mn;
  }
  if (minimumOut) *minimumOut = mn;
  if (!(b > 1) || !(s > 0)) return out;
  // Counted in steps, not labels: values below the minimum are stepped over without one.
  double v = s;
  for (int n = 0; v <= mx && n < KivMaxAxisLabels; ++n, v *= b)
    if (v >= mn) out.push_back(v);
  if (out.empty()) {
    const double step = s / b;
    v = s;
    for (int n = 0; v <= mx && n < KivMaxAxisLabels; ++n, v += step) out.push_back(v);
  }
  return out;
}

// ---------------------------------------------------------------- minor ticks

std::vector<int> MinorTickPositions(const std::vector<int>& ticks, int k, const TAxisMap& map,
                                    double logarithmicBase) {
  std::vector<int> out;
  if (ticks.empty() || k < 1) return out;
  auto add = [&](int p) {
    const int lo = std::min(map.StartPixel, map.EndPixel), hi = std::max(map.StartPixel, map.EndPixel);
    if (p > lo && p < hi) out.push_back(p);
  };
  if (map.Kind == TAxisMap::mkLogarithmic) {
    std::vector<double> values;
    values.push_back(map.CalcPosPoint(ticks.back()) / logarithmicBase);
    for (int t : ticks) {
      const double v = map.CalcPosPoint(t);
      if (std::find(values.begin(), values.end(), v) == values.end()) values.push_back(v);
    }
    for (double v : values)
      for (int j = 1; j <= k; ++j) {
        const double m = v + j * v * (logarithmicBase - 1) / (k + 1);
        if (m >= map.Minimum && m <= map.Maximum) add(map.CalcPosValue(m));
      }
    return out;
  }
  if (ticks.size() >= 2) {
    const double step0 = double(ticks[1] - ticks[0]) / (k + 1);
    for (int j = 1; j <= k; ++j) {
      add(ticks[0] - int(std::nearbyint(j * step0)));
      add(ticks.back() + int(std::nearbyint(j * step0)));
    }
  }
  for (size_t i = 1; i < ticks.size(); ++i) {
    const double step = double(ticks[i] - ticks[i - 1]) / (k + 1);
    for (int j = 1; j <= k; ++j) add(ticks[i] - int(std::nearbyint(step * j)));
  }
  return out;
}
