// The down-sampling function: fewer points for a large series, by Douglas-Peucker line
// simplification or by replacing groups of near X by their maximum, minimum, both, or mean.
#pragma once

#include <vector>

#include "KiEngineFunction.h"

enum TDownSampleMethod { dsDouglas, dsMax, dsMin, dsMinMax, dsAverage };
extern const TEnumInfo DownSampleMethodInfo;

// Reduces the first count points of x, y into outX, outY (each at least 2 * count long: min-max
// gives two points for every group) and returns the number of points written. Douglas-Peucker
// keeps the points farther than tolerance from the simplified line; the grouping methods join
// the points whose X lies less than tolerance from the group's first X.
int GroupDownSample(double tolerance, const double* x, const double* y, int count, TDownSampleMethod method,
                    double* outX, double* outY);

class TDownSamplingFunction : public TKivFunction {
  KIV_CLASS(TDownSamplingFunction, TKivFunction)

 public:
  explicit TDownSamplingFunction(TComponent* owner);
  TDownSampleMethod DownSampleMethod() const { return FMethod; }
  void SetDownSampleMethod(TDownSampleMethod value);
  double Tolerance() const { return FTolerance; }
  // At least 0.
  void SetTolerance(double value);
  // The number of points of the last reduction.
  int ReducedSize() const { return FReducedSize; }
  void AddPoints(TChartSeries* source) override;

 private:
  TDownSampleMethod FMethod = dsDouglas;
  double FTolerance = 1;
  int FReducedSize = 0;
};
