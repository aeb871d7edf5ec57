// Least-squares functions: a fitted polynomial, the straight-line and the exponential trend,
// and the correlation coefficient of X and Y.
#pragma once

#include "KiEngineFunction.h"
#include "KivPoly.h"

enum TTypeFitting { cfPolynomial };
extern const TEnumInfo TypeFittingInfo;

// Fits a polynomial of PolyDegree terms to a range of the source and draws it over another,
// with Factor points per source interval.
class TCustomFittingFunction : public TKivFunction {
  KIV_CLASS(TCustomFittingFunction, TKivFunction)

 public:
  explicit TCustomFittingFunction(TComponent* owner);

  int PolyDegree() const { return FPolyDegree; }
  // ChartException outside 1 .. 20; the degree stays.
  void SetPolyDegree(int value);
  TTypeFitting TypeFitting() const { return FTypeFitting; }
  void SetTypeFitting(TTypeFitting value);
  int Factor() const { return FFactor; }
  void SetFactor(int value);
  int FirstCalcPoint() const { return FFirstCalcPoint; }
  void SetFirstCalcPoint(int value);
  int LastCalcPoint() const { return FLastCalcPoint; }
  void SetLastCalcPoint(int value);
  int FirstPoint() const { return FFirstPoint; }
  void SetFirstPoint(int value);
  int LastPoint() const { return FLastPoint; }
  void SetLastPoint(int value);

  // Coefficient index (1 = the constant term); ChartException outside 1 .. PolyDegree.
  double GetAnswerVector(int index) const;
  // The fitted curve at x.
  double GetCurveYValue(TChartSeries* source, double x) const;

  // Fits (raising "Cannot process fitting" for a singular system), then draws.
  void AddPoints(TChartSeries* source) override;
  virtual void AddFittedPoints(TChartSeries* source);

 private:
  void SetIntProperty(int& field, int value);
  TVector FAnswer;
  double FYOffset = 0;
  int FPolyDegree = 5;
  TTypeFitting FTypeFitting = cfPolynomial;
  int FFactor = 1;
  int FFirstCalcPoint = -1, FLastCalcPoint = -1;
  int FFirstPoint = -1, FLastPoint = -1;
};

class TCurveFittingFunction : public TCustomFittingFunction {
  KIV_CLASS(TCurveFittingFunction, TCustomFittingFunction)

 public:
  using TCustomFittingFunction::TCustomFittingFunction;
  QString GetEditorClass() const override { return QStringLiteral("TCurveFittingEditor"); }
};

enum TTrendStyle { tsNormal, tsExponential };

// The least-squares line (or exponential curve) of each period, drawn between its first and
// last X.
class TCustomTrendFunction : public TKivFunction {
  KIV_CLASS(TCustomTrendFunction, TKivFunction)

 public:
  explicit TCustomTrendFunction(TComponent* owner, TTrendStyle style = tsNormal);

  TTrendStyle TrendStyle() const { return FStyle; }
  // Linear: y = m x + b. Exponential: y = m e^(b x). False for fewer than two points.
  bool CalculateTrend(double& m, double& b, TChartSeries* source, int first, int last);
  // The correlation coefficient of X and Y over the range (1 when it cannot be told).
  double Coefficient(TChartSeries* source, int first, int last);

  double Calculate(TChartSeries* source, int first, int last) override;
  double CalculateMany(const TFunctionSourceList& sources, int valueIndex) override;
  void CalculateAllPoints(TChartSeries* source, TChartValueList* notMandatory) override;
  void CalculatePeriod(TChartSeries* source, int first, int last, double position) override;

 protected:
  // The sums over the range; false for fewer than two points.
  bool CalculateValues(TChartSeries* source, int first, int last);
  int FNum = 0;
  double FSumX = 0, FSumY = 0, FSumXX = 0, FSumXY = 0, FSumYY = 0;

 private:
  TTrendStyle FStyle;
};

class TTrendFunction : public TCustomTrendFunction {
  KIV_CLASS(TTrendFunction, TCustomTrendFunction)

 public:
  explicit TTrendFunction(TComponent* owner) : TCustomTrendFunction(owner, tsNormal) {}
};

class TExpTrendFunction : public TCustomTrendFunction {
  KIV_CLASS(TExpTrendFunction, TCustomTrendFunction)

 public:
  explicit TExpTrendFunction(TComponent* owner) : TCustomTrendFunction(owner, tsExponential) {}
};

// The correlation coefficient as a single point, or as a level line over the X range.
class TCorrelationFunction : public TCustomTrendFunction {
  KIV_CLASS(TCorrelationFunction, TCustomTrendFunction)

 public:
  explicit TCorrelationFunction(TComponent* owner) : TCustomTrendFunction(owner, tsNormal) {}
  double Calculate(TChartSeries* source, int first, int last) override;
  double CalculateMany(const TFunctionSourceList& sources, int valueIndex) override;
  void CalculatePeriod(TChartSeries* source, int first, int last, double position) override;
};
