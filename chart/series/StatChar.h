// Statistical and moving analysis functions.
#pragma once

#include <vector>

#include "KiEngineFunction.h"

// The stochastic oscillator: where the close of each window lies between the window's lowest
// low and highest high, in percent. The source's "High" and "Low" lists are found by name; a
// source without them uses its mandatory list for both.
class TStochasticFunction : public TKivMovingFunction {
  KIV_CLASS(TStochasticFunction, TKivMovingFunction)

 public:
  explicit TStochasticFunction(TComponent* owner);
  double Calculate(TChartSeries* source, int first, int last) override;
  void AddPoints(TChartSeries* source) override;

  // (close - lowest low) and (highest high - lowest low) of the last calculation, one entry per
  // source point; entries before the first full window stay 0.
  const std::vector<double>& Numerator() const { return FNums; }
  const std::vector<double>& Denominator() const { return FDens; }

 private:
  std::vector<double> FNums, FDens;
};
