// The count function: how many points a period holds, or how many series have a point at an
// index.
#pragma once

#include "KiEngineFunction.h"

class TCountKivFunction : public TKivFunction {
  KIV_CLASS(TCountKivFunction, TKivFunction)

 public:
  using TKivFunction::TKivFunction;
  double Calculate(TChartSeries* source, int first, int last) override;
  double CalculateMany(const TFunctionSourceList& sources, int valueIndex) override;
};
