// Scale computation of an axis: increments, date-time steps, label values and minor ticks,
// from plain numbers. Knows no chart, so the axis, its tests and editors share one copy.
#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "KivAxisMap.h"
#include "KivProcs.h"

// Smallest increment and smallest range an axis works with.
extern double MinAxisIncrement;  // 1e-12
extern double MinAxisRange;      // 1e-10

// The next value of the 1-2-5 series above x (1 for an infinite x, 10 for NaN,
// MinAxisIncrement for 0).
double NextNiceStep(double x);

// Most labels one axis loop visits: the loops stop on their own long before; this only keeps a
// value that no longer moves (a step lost in the value's precision) from hanging.
inline constexpr int KivMaxAxisLabels = 100000;

// base ^ Round(log_base value).
double RoundLogPower(double value, double base);

// What the increment computation needs to know of an axis.
struct TAxisScale {
  double Minimum = 0, Maximum = 0;  // working range
  double Increment = 0;             // wanted step, 0 = automatic
  bool Logarithmic = false;
  double LogarithmicBase = 10;
  int LabelsSeparation = 10;
  bool DateTime = false;
  // Fewest points of an active series whose X values lie on the axis (-1: none).
  int FewestSeriesPoints = -1;
  double Range() const { return Maximum - Minimum; }
};

// The label step for at most maxLabels labels.
double CalcLabelsIncrement(const TAxisScale& s, int maxLabels);
double CalcDateTimeIncrement(const TAxisScale& s, int maxLabels);
// Most labels of size pixels (plus separation) that fit in lengthPixels.
int MaxLabelsFitting(int lengthPixels, int size, int separation);

// Moves a label value one step: calendar stepping for exact date-time steps of half a month
// and more, plain addition otherwise.
void AxisIncDecDateTime(bool exact, bool up, double& value, TDateTimeStep step, double amount);

// Inputs of the value-label loops.
struct TAxisLabelLoop {
  double Minimum = 0, Maximum = 0;  // working range
  double Increment = 0;
  TDateTimeStep Step = dtNone;
  bool DateTime = false, ExactDateTime = true, RoundFirstLabel = true;
  double LogarithmicBase = 10;
  // The label text of a value: values whose texts equal their neighbour's are not repeated.
  std::function<QString(double)> Text;
};

// Values of the linear label loop, from the maximum end down.
std::vector<double> LinearLabelValues(const TAxisLabelLoop& loop);
// Values of the logarithmic label loop, from the minimum up. Minimum may be raised (to a
// positive start) for the minor grid's sake: minimumOut receives the minimum used.
std::vector<double> LogLabelValues(const TAxisLabelLoop& loop, double* minimumOut = nullptr);
// The step of exact date-time labels for the increment in use (dtNone when not stepping by
// the calendar).
TDateTimeStep AxisDateTimeStep(bool dateTime, bool exact, double wantedIncrement, double increment);

// Pixel positions of minor ticks between (and beyond the ends of) the major ticks.
std::vector<int> MinorTickPositions(const std::vector<int>& ticks, int minorCount, const TAxisMap& map,
                                    double logarithmicBase);
