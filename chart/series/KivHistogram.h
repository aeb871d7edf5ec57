// The histogram function: bin centres and counts of a source series' values.
#pragma once

#include <span>
#include <vector>

#include "KiEngineFunction.h"

// Counts values into bins over minimum .. maximum: centres[i] is the middle of bin i and
// counts[i] the number of values in [min + i w, min + (i + 1) w); values from the top edge up
// count into the last bin, values below the minimum nowhere. An empty range is widened around
// its value so that it falls into the middle bin. Both vectors get bins entries (bins >= 1).
void Histogram(std::span<const double> values, double minimum, double maximum, int bins,
               std::vector<double>& centres, std::vector<double>& counts);

class THistogramFunction : public TKivFunction {
  KIV_CLASS(THistogramFunction, TKivFunction)

 public:
  explicit THistogramFunction(TComponent* owner);
  // Each count adds the counts of the bins before it.
  bool Cumulative() const { return FCumulative; }
  void SetCumulative(bool value);
  int NumBins() const { return FNumBins; }
  // At least 1.
  void SetNumBins(int value);
  void AddPoints(TChartSeries* source) override;

 private:
  bool FCumulative = false;
  int FNumBins = 20;
};
