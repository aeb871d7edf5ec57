// The cumulative function: the running total of the source.
#pragma once

#include "KiEngineFunction.h"

// Period 1 by default, so that every source point gives the total up to it.
class TCumulative : public TKivFunction {
  KIV_CLASS(TCumulative, TKivFunction)

 public:
  explicit TCumulative(TComponent* owner);
  // The output's last value plus the period's values; over the whole source (first = -1)
  // the total of the source.
  double Calculate(TChartSeries* source, int first, int last) override;
  // The output's value at index - 1 plus the values at index of the sources.
  double CalculateMany(const TFunctionSourceList& sources, int valueIndex) override;  void ReadState(TReader& reader) override;
};
