#include "CurvFitt.h"

#include <algorithm>
#include <cmath>

#include "KivChart.h"
#include "KivConst.h"
#include "KivProCo.h"
#include "StatChar.h"
#include "KivSeriesUnits.h"

const TEnumInfo TypeFittingInfo("TTypeFitting", {"cfPolynomial"});

// ---------------------------------------------------------------------------------------------
// Curve fitting

KIV_IMPLEMENT(TCustomFittingFunction)

KIV_PROPERTIES(TCurveFittingFunction) {
  return {
      PropInt("PolyDegree", &Self::PolyDegree, &Self::SetPolyDegree, 5),
      PropEnum("TypeFitting", &Self::TypeFitting, &Self::SetTypeFitting, TypeFittingInfo, cfPolynomial),
      PropInt("Factor", &Self::Factor, &Self::SetFactor, 1),
      PropInt("FirstCalcPoint", &Self::FirstCalcPoint, &Self::SetFirstCalcPoint, -1),
      PropInt("LastCalcPoint", &Self::LastCalcPoint, &Self::SetLastCalcPoint, -1),
      PropInt("FirstPoint", &Self::FirstPoint, &Self::SetFirstPoint, -1),
      PropInt("LastPoint", &Self::LastPoint, &Self::SetLastPoint, -1),
  };
}

TCustomFittingFunction::TCustomFittingFunction(TComponent* owner) : TKivFunction(owner) {
  InternalSetPeriod(1);
  OneSourceOnly = true;
}

void TCustomFittingFunction::SetIntProperty(int& field, int value) {
  if (value == field) return;
  field = value;
  ReCalculate();
}

void TCustomFittingFunction::SetPolyDegree(int value) {
  if (value < 1 || value > 20) throw ChartException(KivMsg_PolyDegreeRange);
  SetIntProperty(FPolyDegree, value);
}

void TCustomFittingFunction::SetTypeFitting(TTypeFitting value) {
  if (value == FTypeFitting) return;
  FTypeFitting = value;
  ReCalculate();
}

void TCustomFittingFunction::SetFactor(int value) {
  SetIntProperty(FFactor, std::max(1, value));
}

void TCustomFittingFunction::SetFirstCalcPoint(int value) {
  SetIntProperty(FFirstCalcPoint, value);
}

void TCustomFittingFunction::SetLastCalcPoint(int value) {
  SetIntProperty(FLastCalcPoint, value);
}

void TCustomFittingFunction::SetFirstPoint(int value) {
  SetIntProperty(FFirstPoint, value);
}

void TCustomFittingFunction::SetLastPoint(int value) {
  SetIntProperty(FLastPoint, value);
}

double TCustomFittingFunction::GetAnswerVector(int index) const {
  if (index < 1 || index > FPolyDegree)
    throw ChartException(KivFormatMessage(KivMsg_AnswerVectorIndex, {QString::number(FPolyDegree)}));
  // Before the first fit every coefficient is 0.
  return size_t(index) <= FAnswer.size() ? double(GetVectorValue(FAnswer, index)) : 0;
}

double TCustomFittingFunction::GetCurveYValue(TChartSeries* source, double x) const {
  const long double x0 = source->NotMandatoryValueList()->GetMinValue();
  return double(CalcFitting(FPolyDegree, FAnswer, x - x0) + FYOffset);
}

void TCustomFittingFunction::AddPoints(TChartSeries* source) {
  if (FParent == nullptr || Updating()) return;
  FParent->Clear();
  if (source == nullptr || source->Count() < FPolyDegree) return;
  TChartValueList* v = ValueList(source);
  TChartValueList* x = source->NotMandatoryValueList();
  const double x0 = x->GetMinValue();
  FYOffset = v->GetMinValue();
  const int count = source->Count();
  const int first = FFirstCalcPoint == -1 ? 0 : std::max(0, FFirstCalcPoint);
  const int last = FLastCalcPoint == -1 ? count - 1 : std::min(count - 1, FLastCalcPoint);
  const int n = last - first + 1;
  if (n <= 0) return;
  TVector xs(static_cast<size_t>(n)), ys(static_cast<size_t>(n));
  for (int i = 1; i <= n; ++i) {
    SetVectorValue(xs, i, x->GetValue(first + i - 1) - x0);
    SetVectorValue(ys, i, v->GetValue(first + i - 1) - FYOffset);
  }
  // A failed fit leaves no coefficients of an older one behind.
  FAnswer.clear();
  PolyFitting(n, FPolyDegree, xs, ys, FAnswer);
  AddFittedPoints(source);
}

void TCustomFittingFunction::AddFittedPoints(TChartSeries* source) {
  TChartValueList* v = ValueList(source);
  TChartValueList* x = source->NotMandatoryValueList();
  FYOffset = v->GetMinValue();
  const double x0 = x->GetMinValue();
  const int count = source->Count();
  if (count == 0 || FAnswer.empty()) return;
  // Drawn ranges beyond the source are cut to it.
  const int first = std::clamp(FFirstPoint == -1 ? 0 : FFirstPoint, 0, count - 1);
  const int last = std::clamp(FLastPoint == -1 ? count - 1 : FLastPoint, 0, count - 1);
  FFactor = std::max(1, FFactor);
  const bool yMandatory = FParent->YIsMandatory();
  auto addFitted = [&](double at) {
    const double y = double(CalcFitting(FPolyDegree, FAnswer, at - x0)) + FYOffset;
    if (yMandatory)
      FParent->AddXY(at, y);
    else
      FParent->AddXY(y, at);
  };
  for (int i = first; i < last; ++i) {
    const double xi = x->GetValue(i);
    addFitted(xi);
    for (int e = 1; e < FFactor; ++e) addFitted(xi + e * (x->GetValue(i + 1) - xi) / FFactor);
  }
  addFitted(x->GetValue(last));
}

// ---------------------------------------------------------------------------------------------
// Trend

KIV_IMPLEMENT(TCustomTrendFunction)
KIV_IMPLEMENT(TTrendFunction)
KIV_IMPLEMENT(TExpTrendFunction)
KIV_IMPLEMENT(TCorrelationFunction)

TCustomTrendFunction::TCustomTrendFunction(TComponent* owner, TTrendStyle style)
    : TKivFunction(owner), FStyle(style) {}

bool TCustomTrendFunction::CalculateValues(TChartSeries* source, int first, int last) {
  const bool whole = first == -1;
  if (!KivFunctionRange(source, first, last)) return false;
  FNum = last - first + 1;
  if (FNum <= 1) return false;
  TChartValueList* xs = source->NotMandatoryValueList();
  TChartValueList* ys = ValueList(source);
  const bool exponential = FStyle == tsExponential;
  FSumX = FSumY = FSumXX = FSumXY = FSumYY = 0;
  for (int k = first; k <= last; ++k) {
    const double x = xs->GetValue(k);
    double y = ys->GetValue(k);
    // The logarithm exists for positive values only.
    if (exponential) y = y > 0 ? std::log(y) : 0;
    if (!whole || exponential) {
      FSumX += x;
      FSumY += y;
    }
    FSumXX += x * x;
    FSumXY += x * y;
    FSumYY += y * y;
  }
  if (whole && !exponential) {
    FSumX = xs->GetTotal();
    FSumY = ys->GetTotal();
  }
  return true;
}

bool TCustomTrendFunction::CalculateTrend(double& m, double& b, TChartSeries* source, int first, int last) {
  if (!CalculateValues(source, first, last)) return false;
  const double n = FNum;
  if (FStyle == tsNormal) {
    const double d = n * FSumXX - FSumX * FSumX;
    if (d != 0) {
      m = (n * FSumXY - FSumX * FSumY) / d;
      b = (FSumY * FSumXX - FSumX * FSumXY) / d;
    } else {
      m = 1;
      b = 0;
    }
  } else {
    const double mx = FSumX / n, my = FSumY / n;
    const double d = FSumXX - n * mx * mx;
    const double slope = d == 0 ? 1 : (FSumXY - n * mx * my) / d;
    b = slope;
    m = std::exp(my - slope * mx);
  }
  return true;
}

double TCustomTrendFunction::Coefficient(TChartSeries* source, int first, int last) {
  if (!CalculateValues(source, first, last)) return 1;
  const double n = FNum;
  const double root = std::sqrt((FSumXX - FSumX * FSumX / n) * (FSumYY - FSumY * FSumY / n));
  return root == 0 ? 1 : (FSumXY - FSumX * FSumY / n) / root;
}

double TCustomTrendFunction::Calculate(TChartSeries* /*source*/, int /*first*/, int /*last*/) {
  return 0;
}

double TCustomTrendFunction::CalculateMany(const TFunctionSourceList& /*sources*/, int /*valueIndex*/) {
  return 0;
}

void TCustomTrendFunction::CalculateAllPoints(TChartSeries* source, TChartValueList* /*notMandatory*/) {
  CalculatePeriod(source, 0, source->Count() - 1, 0);
}

void TCustomTrendFunction::CalculatePeriod(TChartSeries* source, int first, int last, double /*position*/) {
  double m = 0, b = 0;
  if (!CalculateTrend(m, b, source, first, last)) return;
  const TChartValueList* xs = source->NotMandatoryValueList();
  double x1 = xs->GetValue(first), x2 = xs->GetValue(last);
  if (xs->Order() == loNone) {
    for (int k = first; k <= last; ++k) {
      x1 = std::min(x1, xs->GetValue(k));
      x2 = std::max(x2, xs->GetValue(k));
    }
  }
  // The output's own orientation places the line, as with the fitted curve.
  const bool yMandatory = FParent->YIsMandatory();
  for (double x : {x1, x2}) {
    const double y = FStyle == tsNormal ? m * x + b : m * std::exp(b * x);
    AddFunctionXY(yMandatory, y, x);
  }
}

double TCorrelationFunction::Calculate(TChartSeries* source, int first, int last) {
  return Coefficient(source, first, last);
}

double TCorrelationFunction::CalculateMany(const TFunctionSourceList& /*sources*/, int /*valueIndex*/) {
  return 0;
}

void TCorrelationFunction::CalculatePeriod(TChartSeries* source, int first, int last, double /*position*/) {
  const double r = Coefficient(source, first, last);
  if (FParent->SinglePointResult) {
    FParent->Add(r);
  } else {
    TChartValueList* xs = source->NotMandatoryValueList();
    AddFunctionXY(source->YIsMandatory(), r, xs->GetMinValue());
    AddFunctionXY(source->YIsMandatory(), r, xs->GetMaxValue());
  }
}

// ---------------------------------------------------------------------------------------------

void RegisterCurvFittUnit() {
  RegisterKivFunction(TCurveFittingFunction::StaticClass(), &KivMsg_FunctionCurveFitting,
                      &KivMsg_GalleryExtended, 1);
  RegisterKivFunction(TTrendFunction::StaticClass(), &KivMsg_FunctionTrend, &KivMsg_GalleryExtended, 1);
  RegisterKivFunction(TExpTrendFunction::StaticClass(), &KivMsg_FunctionExpTrend, &KivMsg_GalleryExtended,
                      1);
  RegisterKivFunction(TCorrelationFunction::StaticClass(), &KivMsg_FunctionCorrelation,
                      &KivMsg_GalleryExtended, 1);
}

void UnRegisterCurvFittUnit() {
  UnRegisterKivFunctions({TCurveFittingFunction::StaticClass(), TTrendFunction::StaticClass(),
                          TExpTrendFunction::StaticClass(), TCorrelationFunction::StaticClass()});
}
