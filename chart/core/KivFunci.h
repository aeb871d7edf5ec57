// The standard functions: sum, difference, product and quotient of several series point by
// point; sum, high, low, average, median and mode of each period of one series; and a curve
// y = f(x) computed by an event.
#pragma once

#include <functional>
#include <vector>

#include "KiEngineFunction.h"

class TAddKivFunction : public TKivFunction {
  KIV_CLASS(TAddKivFunction, TKivFunction)

 public:
  using TKivFunction::TKivFunction;
  double Calculate(TChartSeries* source, int first, int last) override;
  double CalculateMany(const TFunctionSourceList& sources, int valueIndex) override;
};

// Combines the values at one index of several series, in list order.
class TManySeriesKivFunction : public TKivFunction {
  KIV_CLASS(TManySeriesKivFunction, TKivFunction)

 public:
  using TKivFunction::TKivFunction;
  double CalculateMany(const TFunctionSourceList& sources, int valueIndex) override;
  virtual double CalculateValue(double result, double value) = 0;
};

class TSubtractKivFunction : public TManySeriesKivFunction {
  KIV_CLASS(TSubtractKivFunction, TManySeriesKivFunction)

 public:
  using TManySeriesKivFunction::TManySeriesKivFunction;
  double CalculateValue(double result, double value) override { return result - value; }
};

class TMultiplyKivFunction : public TManySeriesKivFunction {
  KIV_CLASS(TMultiplyKivFunction, TManySeriesKivFunction)

 public:
  using TManySeriesKivFunction::TManySeriesKivFunction;
  double CalculateValue(double result, double value) override { return result * value; }
};

class TDivideKivFunction : public TManySeriesKivFunction {
  KIV_CLASS(TDivideKivFunction, TManySeriesKivFunction)

 public:
  using TManySeriesKivFunction::TManySeriesKivFunction;
  // A zero divisor leaves the result as it is.
  double CalculateValue(double result, double value) override { return value == 0 ? result : result / value; }
};

class THighKivFunction : public TKivFunction {
  KIV_CLASS(THighKivFunction, TKivFunction)

 public:
  using TKivFunction::TKivFunction;
  double Calculate(TChartSeries* source, int first, int last) override;
  double CalculateMany(const TFunctionSourceList& sources, int valueIndex) override;
};

class TLowKivFunction : public TKivFunction {
  KIV_CLASS(TLowKivFunction, TKivFunction)

 public:
  using TKivFunction::TKivFunction;
  double Calculate(TChartSeries* source, int first, int last) override;
  double CalculateMany(const TFunctionSourceList& sources, int valueIndex) override;
};

class TAverageKivFunction : public TKivFunction {
  KIV_CLASS(TAverageKivFunction, TKivFunction)

 public:
  using TKivFunction::TKivFunction;
  bool IncludeNulls() const { return FIncludeNulls; }
  void SetIncludeNulls(bool value);
  double Calculate(TChartSeries* source, int first, int last) override;
  double CalculateMany(const TFunctionSourceList& sources, int valueIndex) override;
  QString GetEditorClass() const override { return QStringLiteral("TAverageFuncEditor"); }

 private:
  bool FIncludeNulls = true;
};

using TCalculateEvent = std::function<void(TKivFunction* sender, double x, double& y)>;

// y = f(x): NumPoints points from StartX in steps of Period, y from OnCalculate.
class TCustomKivFunction : public TKivFunction {
  KIV_CLASS(TCustomKivFunction, TKivFunction)

 public:
  explicit TCustomKivFunction(TComponent* owner);
  int NumPoints() const { return FNumPoints; }
  void SetNumPoints(int value);
  double StartX() const { return FStartX; }
  void SetStartX(double value);
  TNamedHandler<TCalculateEvent> OnCalculate;
  void AddPoints(TChartSeries* source) override;
  QString GetEditorClass() const override { return QStringLiteral("TCustomFunctionEditor"); }

 private:
  int FNumPoints = 100;
  double FStartX = 0;
};

// Functions computed on the sorted values of a period.
class TCustomSortedFunction : public TKivFunction {
  KIV_CLASS(TCustomSortedFunction, TKivFunction)

 public:
  using TKivFunction::TKivFunction;
  bool IncludeNulls() const { return FIncludeNulls; }
  void SetIncludeNulls(bool value);
  double Calculate(TChartSeries* source, int first, int last) override;
  double CalculateMany(const TFunctionSourceList& sources, int valueIndex) override;
  // The result from the sorted work values.
  virtual double CalcResult() = 0;

 protected:
  std::vector<double> FValues;

 private:
  void SortValues();
  bool FIncludeNulls = true;
};

class TMedianKivFunction : public TCustomSortedFunction {
  KIV_CLASS(TMedianKivFunction, TCustomSortedFunction)

 public:
  using TCustomSortedFunction::TCustomSortedFunction;
  // Odd count: the middle value; even count: the mean of the two middle values.
  double CalcResult() override;
};

class TModeKivFunction : public TCustomSortedFunction {
  KIV_CLASS(TModeKivFunction, TCustomSortedFunction)

 public:
  using TCustomSortedFunction::TCustomSortedFunction;
  // The value of the longest run of equal values; the smallest such value on a tie.
  double CalcResult() override;
};
