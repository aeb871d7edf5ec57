// Statistical and moving analysis functions: moving and exponential averages, momentum,
// standard deviation, root mean square, variance, the stochastic oscillator and performance.
#pragma once

#include <vector>

#include "KiEngineFunction.h"

// The mean of each window of Period points, plain or weighted by the points' X values or by
// their place in the window (1 for the oldest, Period for the newest).
class TMovingAverageFunction : public TKivMovingFunction {
  KIV_CLASS(TMovingAverageFunction, TKivMovingFunction)

 public:
  using TKivMovingFunction::TKivMovingFunction;
  bool Weighted() const { return FWeighted; }
  void SetWeighted(bool value);
  bool WeightedIndex() const { return FWeightedIndex; }
  void SetWeightedIndex(bool value);
  // Fails an assertion when Period is not above zero.
  double Calculate(TChartSeries* source, int first, int last) override;
  QString GetEditorClass() const override { return QStringLiteral("TMovAveFuncEditor"); }

 private:
  bool FWeighted = false;
  bool FWeightedIndex = false;
};

// e = a v + (1 - a) e with a = 2 / (Period + 1), one output point per source point.
class TExpMovAveFunction : public TKivFunction {
  KIV_CLASS(TExpMovAveFunction, TKivFunction)

 public:
  explicit TExpMovAveFunction(TComponent* owner);
  // False: null points give no output and leave the average as it is.
  bool IgnoreNulls() const { return FIgnoreNulls; }
  void SetIgnoreNulls(bool value);
  void AddPoints(TChartSeries* source) override;

 private:
  bool FIgnoreNulls = true;
};

// Blends each value with the source value before it: w v[i] + (1 - w) v[i - 1].
class TExpAverageFunction : public TKivMovingFunction {
  KIV_CLASS(TExpAverageFunction, TKivMovingFunction)

 public:
  explicit TExpAverageFunction(TComponent* owner);
  double Weight() const { return FWeight; }
  // ChartException outside 0 .. 1; the weight stays.
  void SetWeight(double value);
  double Calculate(TChartSeries* source, int first, int last) override;
  QString GetEditorClass() const override { return QStringLiteral("TExpAveFuncEditor"); }

 private:
  double FWeight = 0.2;
};

// Newest minus oldest value of the window.
class TMomentumFunction : public TKivMovingFunction {
  KIV_CLASS(TMomentumFunction, TKivMovingFunction)

 public:
  using TKivMovingFunction::TKivMovingFunction;
  double Calculate(TChartSeries* source, int first, int last) override;
};

// Newest value of the window in percent of its oldest (0 when the oldest is 0).
class TMomentumDivFunction : public TKivMovingFunction {
  KIV_CLASS(TMomentumDivFunction, TKivMovingFunction)

 public:
  using TKivMovingFunction::TKivMovingFunction;
  double Calculate(TChartSeries* source, int first, int last) override;
};

// Standard deviation of each period, or of the values at one index of several series. Sample
// deviation (divisor N - 1) unless Complete (divisor N).
class TStdDeviationFunction : public TKivFunction {
  KIV_CLASS(TStdDeviationFunction, TKivFunction)

 public:
  using TKivFunction::TKivFunction;
  bool Complete() const { return FComplete; }
  void SetComplete(bool value);
  double Calculate(TChartSeries* source, int first, int last) override;
  double CalculateMany(const TFunctionSourceList& sources, int valueIndex) override;
  QString GetEditorClass() const override { return QStringLiteral("TRMSFuncEditor"); }

 private:
  double Deviation() const;
  // Working sums of one calculation.
  double FSum = 0, FSumSquares = 0;
  int FNumPoints = 0;
  bool FComplete = false;
};

// Root mean square of each period (divisor N - 1 unless Complete).
class TRMSFunction : public TKivFunction {
  KIV_CLASS(TRMSFunction, TKivFunction)

 public:
  using TKivFunction::TKivFunction;
  bool Complete() const { return FComplete; }
  void SetComplete(bool value);
  double Calculate(TChartSeries* source, int first, int last) override;
  double CalculateMany(const TFunctionSourceList& sources, int valueIndex) override;
  QString GetEditorClass() const override { return QStringLiteral("TRMSFuncEditor"); }

 private:
  double Rms() const;
  double FSumSquares = 0;
  int FNumPoints = 0;
  bool FComplete = false;
};

// Population variance of each period, always over the source's mandatory list.
class TVarianceFunction : public TKivFunction {
  KIV_CLASS(TVarianceFunction, TKivFunction)

 public:
  using TKivFunction::TKivFunction;
  double Calculate(TChartSeries* source, int first, int last) override;
  double CalculateMany(const TFunctionSourceList& sources, int valueIndex) override;
};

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

// The change of the window's newest value against the source's very first value, in percent.
class TPerformanceFunction : public TKivMovingFunction {
  KIV_CLASS(TPerformanceFunction, TKivMovingFunction)

 public:
  using TKivMovingFunction::TKivMovingFunction;
  double Calculate(TChartSeries* source, int first, int last) override;
};

// The index range of a calculation, checked against the source: first = -1 means the whole
// source. False when the range holds no point of the source.
bool KivFunctionRange(const TChartSeries* source, int& first, int& last);
