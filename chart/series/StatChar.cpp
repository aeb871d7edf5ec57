#include "StatChar.h"

#include <cmath>
#include <span>

#include "KivChart.h"
#include "KivConst.h"
#include "KivProCo.h"
#include "KivProcs.h"
#include "KivSeriesUnits.h"
#include "StatCharGeometry.h"
#include "StatCharHisto.h"
#include "StatCharMACD.h"

namespace {

constexpr const char* kUnit = "StatChar";

bool HasIndex(const TChartSeries* series, int index) {
  return index >= 0 && index < series->Count();
}

}  // namespace

bool KivFunctionRange(const TChartSeries* source, int& first, int& last) {
  if (first == -1) {
    first = 0;
    last = source->Count() - 1;
  }
  return first >= 0 && first <= last && last < source->Count();
}

// ---------------------------------------------------------------------------------------------
// Moving average

KIV_PROPERTIES(TMovingAverageFunction) {
  return {
      PropBool("Weighted", &Self::Weighted, &Self::SetWeighted, false),
      PropBool("WeightedIndex", &Self::WeightedIndex, &Self::SetWeightedIndex, false),
  };
}

void TMovingAverageFunction::SetWeighted(bool value) {
  if (value == FWeighted) return;
  FWeighted = value;
  ReCalculate();
}

void TMovingAverageFunction::SetWeightedIndex(bool value) {
  if (value == FWeightedIndex) return;
  FWeightedIndex = value;
  ReCalculate();
}

double TMovingAverageFunction::Calculate(TChartSeries* source, int first, int last) {
  if (Period() <= 0) KivAssertFailed(QStringLiteral("Period must be bigger than zero."), kUnit, __LINE__);
  if (!KivFunctionRange(source, first, last)) return 0;
  const TChartValueList* v = ValueList(source);
  const TChartValueList* x = source->NotMandatoryValueList();
  const int n = last - first + 1;
  double sum = 0, weights = 0;
  for (int k = first; k <= last; ++k) {
    if (FWeighted || FWeightedIndex) {
      // Weighted by X takes precedence over weighted by place.
      const double w = FWeighted ? x->GetValue(k) : double(k - first + 1);
      sum += v->GetValue(k) * w;
      weights += w;
    } else {
      sum += v->GetValue(k);
    }
  }
  if (FWeighted || FWeightedIndex) return weights == 0 ? 0 : sum / weights;
  return sum / n;
}

// ---------------------------------------------------------------------------------------------
// Exponential moving average

KIV_PROPERTIES(TExpMovAveFunction) {
  return {PropBool("IgnoreNulls", &Self::IgnoreNulls, &Self::SetIgnoreNulls, true)};
}

TExpMovAveFunction::TExpMovAveFunction(TComponent* owner) : TKivFunction(owner) {
  InternalSetPeriod(10);
  OneSourceOnly = true;
}

void TExpMovAveFunction::SetIgnoreNulls(bool value) {
  if (value == FIgnoreNulls) return;
  FIgnoreNulls = value;
  ReCalculate();
}

void TExpMovAveFunction::AddPoints(TChartSeries* source) {
  if (FParent == nullptr || Updating()) return;
  FParent->Clear();
  if (source == nullptr || Period() <= 0 || source->Count() < 2) return;
  const double a = 2 / (Period() + 1);
  const TChartValueList* v = ValueList(source);
  const TChartValueList* x = source->NotMandatoryValueList();
  const bool yMandatory = source->YIsMandatory();
  const int n = source->Count();
  int start = 0;
  if (!FIgnoreNulls) {
    while (start < n - 1 && source->IsNull(start)) ++start;
  }
  double e = v->GetValue(start);
  AddFunctionXY(yMandatory, e, x->GetValue(start));
  for (int i = start + 1; i < n; ++i) {
    if (!FIgnoreNulls && source->IsNull(i)) continue;
    e = a * v->GetValue(i) + (1 - a) * e;
    AddFunctionXY(yMandatory, e, x->GetValue(i));
  }
}

// ---------------------------------------------------------------------------------------------
// Exponential average

KIV_PROPERTIES(TExpAverageFunction) {
  return {PropFloat("Weight", &Self::Weight, &Self::SetWeight, 0, TFloatKind::Double)};
}

TExpAverageFunction::TExpAverageFunction(TComponent* owner) : TKivMovingFunction(owner) {}

void TExpAverageFunction::SetWeight(double value) {
  if (value < 0 || value > 1) throw ChartException(KivMsg_ExpAverageWeight);
  if (value == FWeight) return;
  FWeight = value;
  ReCalculate();
}

double TExpAverageFunction::Calculate(TChartSeries* source, int first, int last) {
  if (!KivFunctionRange(source, first, last)) return 0;
  const TChartValueList* v = ValueList(source);
  if (last == 0) return v->GetValue(0);
  return FWeight * v->GetValue(last) + (1 - FWeight) * v->GetValue(last - 1);
}

// ---------------------------------------------------------------------------------------------
// Momentum, momentum division, performance

KIV_IMPLEMENT(TMomentumFunction)
KIV_IMPLEMENT(TMomentumDivFunction)
KIV_IMPLEMENT(TPerformanceFunction)

double TMomentumFunction::Calculate(TChartSeries* source, int first, int last) {
  if (!KivFunctionRange(source, first, last)) return 0;
  const TChartValueList* v = ValueList(source);
  return v->GetValue(last) - v->GetValue(first);
}

double TMomentumDivFunction::Calculate(TChartSeries* source, int first, int last) {
  if (!KivFunctionRange(source, first, last)) return 0;
  const TChartValueList* v = ValueList(source);
  const double base = v->GetValue(first);
  return base == 0 ? 0 : 100 * v->GetValue(last) / base;
}

double TPerformanceFunction::Calculate(TChartSeries* source, int first, int last) {
  if (!KivFunctionRange(source, first, last)) return 0;
  const TChartValueList* v = ValueList(source);
  // Always against the first value of the whole source, whatever the window.
  const double base = v->GetValue(0);
  return base == 0 ? 0 : 100 * (v->GetValue(last) - base) / base;
}

// ---------------------------------------------------------------------------------------------
// Standard deviation

KIV_PROPERTIES(TStdDeviationFunction) {
  return {PropBool("Complete", &Self::Complete, &Self::SetComplete, false)};
}

void TStdDeviationFunction::SetComplete(bool value) {
  if (value == FComplete) return;
  FComplete = value;
  ReCalculate();
}

double TStdDeviationFunction::Deviation() const {
  const double n = FNumPoints;
  const double divisor = FComplete ? n * n : n * (n - 1);
  const double d = (n * FSumSquares - FSum * FSum) / divisor;
  return d < 0 ? 0 : std::sqrt(d);
}

double TStdDeviationFunction::Calculate(TChartSeries* source, int first, int last) {
  if (!KivFunctionRange(source, first, last)) return 0;
  FNumPoints = last - first + 1;
  if (FNumPoints < 2) return 0;
  const TChartValueList* v = ValueList(source);
  FSum = FSumSquares = 0;
  for (int k = first; k <= last; ++k) {
    FSum += v->GetValue(k);
    FSumSquares += v->GetValue(k) * v->GetValue(k);
  }
  return Deviation();
}

double TStdDeviationFunction::CalculateMany(const TFunctionSourceList& sources, int valueIndex) {
  FSum = FSumSquares = 0;
  FNumPoints = 0;
  for (TChartSeries* s : sources) {
    if (!HasIndex(s, valueIndex)) continue;
    const double value = ValueList(s)->GetValue(valueIndex);
    FSum += value;
    FSumSquares += value * value;
    ++FNumPoints;
  }
  return FNumPoints > 1 ? Deviation() : 0;
}

// ---------------------------------------------------------------------------------------------
// Root mean square

KIV_PROPERTIES(TRMSFunction) {
  return {PropBool("Complete", &Self::Complete, &Self::SetComplete, false)};
}

void TRMSFunction::SetComplete(bool value) {
  if (value == FComplete) return;
  FComplete = value;
  ReCalculate();
}

double TRMSFunction::Rms() const {
  const int divisor = FComplete ? FNumPoints : FNumPoints - 1;
  return divisor == 0 ? 0 : std::sqrt(FSumSquares / divisor);
}

double TRMSFunction::Calculate(TChartSeries* source, int first, int last) {
  if (!KivFunctionRange(source, first, last)) return 0;
  FNumPoints = last - first + 1;
  if (FNumPoints < 2) return 0;
  const TChartValueList* v = ValueList(source);
  FSumSquares = 0;
  for (int k = first; k <= last; ++k) FSumSquares += v->GetValue(k) * v->GetValue(k);
  return Rms();
}

double TRMSFunction::CalculateMany(const TFunctionSourceList& sources, int valueIndex) {
  FSumSquares = 0;
  FNumPoints = 0;
  for (TChartSeries* s : sources) {
    if (!HasIndex(s, valueIndex)) continue;
    const double value = ValueList(s)->GetValue(valueIndex);
    FSumSquares += value * value;
    ++FNumPoints;
  }
  return FNumPoints > 1 ? Rms() : 0;
}

// ---------------------------------------------------------------------------------------------
// Variance

KIV_IMPLEMENT(TVarianceFunction)

double TVarianceFunction::Calculate(TChartSeries* source, int first, int last) {
  if (first == -1) first = 0;
  if (last == -1) last = source->Count() - 1;
  if (!KivFunctionRange(source, first, last)) return 0;
  TChartValueList* v = source->MandatoryValueList();
  const int n = last - first + 1;
  double mean;
  if (n == source->Count()) {
    mean = v->GetTotal() / n;
  } else {
    double sum = 0;
    for (int k = first; k <= last; ++k) sum += v->GetValue(k);
    mean = sum / n;
  }
  double squares = 0;
  for (int k = first; k <= last; ++k) squares += (v->GetValue(k) - mean) * (v->GetValue(k) - mean);
  return squares / n;
}

double TVarianceFunction::CalculateMany(const TFunctionSourceList& sources, int valueIndex) {
  double sum = 0;
  int n = 0;
  for (TChartSeries* s : sources)
    if (HasIndex(s, valueIndex)) {
      sum += s->MandatoryValueList()->GetValue(valueIndex);
      ++n;
    }
  if (n == 0) return 0;
  const double mean = sum / n;
  double squares = 0;
  for (TChartSeries* s : sources)
    if (HasIndex(s, valueIndex)) {
      const double d = s->MandatoryValueList()->GetValue(valueIndex) - mean;
      squares += d * d;
    }
  return squares / n;
}

// ---------------------------------------------------------------------------------------------
// Stochastic

KIV_IMPLEMENT(TStochasticFunction)

TStochasticFunction::TStochasticFunction(TComponent* owner) : TKivMovingFunction(owner) {
  OneSourceOnly = true;
  // High and Low are read by name: there is no value list to choose.
  ValueListHidden = true;
}

void TStochasticFunction::AddPoints(TChartSeries* source) {
  const size_t n = source != nullptr ? size_t(source->Count()) : 0;
  FNums.assign(n, 0.0);
  FDens.assign(n, 0.0);
  TKivMovingFunction::AddPoints(source);
}

double TStochasticFunction::Calculate(TChartSeries* source, int first, int last) {
  // A window outside the source (or an empty one) gives no value and writes nothing.
  if (!KivFunctionRange(source, first, last)) return 0;
  const TChartValueList* highs = source->GetYValueList(KivMsg_ValuesHigh);
  const TChartValueList* lows = source->GetYValueList(KivMsg_ValuesLow);
  const double close = ValueList(source)->GetValue(last);
  double low = lows->GetValue(first);
  double high = highs->GetValue(first);
  for (int k = first + 1; k <= last; ++k) {
    if (lows->GetValue(k) < low) low = lows->GetValue(k);
    if (highs->GetValue(k) > high) high = highs->GetValue(k);
  }
  // The arrays are sized by AddPoints; a direct call may come without it.
  if (size_t(last) < FNums.size()) {
    FNums[size_t(last)] = close - low;
    FDens[size_t(last)] = high - low;
  }
  return high == low ? 0.0 : 100.0 * (close - low) / (high - low);
}

// ---------------------------------------------------------------------------------------------
// Known to streams by name and offered by the gallery, in this order, while the program runs.

namespace {
struct TEntry {
  const TClassInfo* Class;
  const TKivMsgId* Text;
  const TKivMsgId* Page;
};

std::span<const TEntry> Functions() {
  static const TEntry functions[] = {
      {TMovingAverageFunction::StaticClass(), &KivMsg_FunctionMovingAverage, &KivMsg_GalleryFinancial},
      {TExpMovAveFunction::StaticClass(), &KivMsg_FunctionExpMovAve, &KivMsg_GalleryFinancial},
      {TExpAverageFunction::StaticClass(), &KivMsg_FunctionExpAverage, &KivMsg_GalleryExtended},
      {TMomentumFunction::StaticClass(), &KivMsg_FunctionMomentum, &KivMsg_GalleryFinancial},
      {TMomentumDivFunction::StaticClass(), &KivMsg_FunctionMomentumDiv, &KivMsg_GalleryFinancial},
      {TStdDeviationFunction::StaticClass(), &KivMsg_FunctionStdDeviation, &KivMsg_GalleryExtended},
      {TRMSFunction::StaticClass(), &KivMsg_FunctionRMS, &KivMsg_GalleryExtended},
      {TMACDFunction::StaticClass(), &KivMsg_FunctionMACD, &KivMsg_GalleryFinancial},
      {TStochasticFunction::StaticClass(), &KivMsg_FunctionStochastic, &KivMsg_GalleryFinancial},
      {TBollingerFunction::StaticClass(), &KivMsg_FunctionBollinger, &KivMsg_GalleryFinancial},
      {TCrossPointsFunction::StaticClass(), &KivMsg_FunctionCross, &KivMsg_GalleryExtended},
      {TPerformanceFunction::StaticClass(), &KivMsg_FunctionPerf, &KivMsg_GalleryExtended},
      {TVarianceFunction::StaticClass(), &KivMsg_FunctionVariance, &KivMsg_GalleryExtended},
      {TPerimeterFunction::StaticClass(), &KivMsg_FunctionPerimeter, &KivMsg_GalleryExtended},
  };
  return functions;
}
}  // namespace

// The unit's functions and histogram series, split over several files by job, take their
// gallery places here, in one order.
void RegisterStatCharUnit() {
  for (const TEntry& e : Functions()) RegisterKivFunction(e.Class, e.Text, e.Page, 1);
  RegisterKivSeries(THistogramSeries::StaticClass(), &KivMsg_GalleryHistogram, &KivMsg_GalleryStats, 1);
  RegisterKivSeries(THorizHistogramSeries::StaticClass(), &KivMsg_GalleryHorizHistogram, &KivMsg_GalleryStats, 1);
}

void UnRegisterStatCharUnit() {
  UnRegisterKivSeries({THistogramSeries::StaticClass(), THorizHistogramSeries::StaticClass()});
  for (const TEntry& e : Functions()) UnRegisterKivFunctions({e.Class});
}
