// The standard functions.
#include "KivFunci.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <span>

#include "KivChart.h"
#include "KivConst.h"
#include "KivCoreUnits.h"

namespace {

bool HasIndex(const TChartSeries* series, int index) {
  return index >= 0 && index < series->Count();
}

// The index range of a calculation: first = -1 means the whole source.
void WholeRange(const TChartSeries* source, int& first, int& last) {
  if (first == -1) {
    first = 0;
    last = source->Count() - 1;
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Add

KIV_IMPLEMENT(TAddKivFunction)

double TAddKivFunction::Calculate(TChartSeries* source, int first, int last) {
  TChartValueList* list = ValueList(source);
  if (first == -1) return list->GetTotal();
  if (last < first) return 0;
  double sum = 0;
  for (int i = first; i <= last; ++i) sum += list->GetValue(i);
  return sum;
}

double TAddKivFunction::CalculateMany(const TFunctionSourceList& sources, int valueIndex) {
  double sum = 0;
  for (TChartSeries* s : sources)
    if (HasIndex(s, valueIndex)) sum += ValueList(s)->GetValue(valueIndex);
  return sum;
}

// ---------------------------------------------------------------------------------------------
// Subtract, multiply, divide

KIV_IMPLEMENT(TManySeriesKivFunction)
KIV_IMPLEMENT(TSubtractKivFunction)
KIV_IMPLEMENT(TMultiplyKivFunction)
KIV_IMPLEMENT(TDivideKivFunction)

double TManySeriesKivFunction::CalculateMany(const TFunctionSourceList& sources, int valueIndex) {
  bool started = false;
  double result = 0;
  for (TChartSeries* s : sources) {
    if (!HasIndex(s, valueIndex)) continue;
    const double value = ValueList(s)->GetValue(valueIndex);
    if (!started) {
      result = value;
      started = true;
    } else {
      result = CalculateValue(result, value);
    }
  }
  return result;
}

// ---------------------------------------------------------------------------------------------
// High, low

KIV_IMPLEMENT(THighKivFunction)
KIV_IMPLEMENT(TLowKivFunction)

double THighKivFunction::Calculate(TChartSeries* source, int first, int last) {
  TChartValueList* list = ValueList(source);
  if (first == -1) return list->GetMaxValue();
  if (last < first) return 0;
  double result = list->GetValue(first);
  for (int i = first + 1; i <= last; ++i) result = std::max(result, list->GetValue(i));
  return result;
}

double THighKivFunction::CalculateMany(const TFunctionSourceList& sources, int valueIndex) {
  if (sources.empty()) return 0;
  double result = HasIndex(sources[0], valueIndex) ? ValueList(sources[0])->GetValue(valueIndex) : 0;
  for (size_t k = 1; k < sources.size(); ++k)
    if (HasIndex(sources[k], valueIndex)) result = std::max(result, ValueList(sources[k])->GetValue(valueIndex));
  return result;
}

double TLowKivFunction::Calculate(TChartSeries* source, int first, int last) {
  TChartValueList* list = ValueList(source);
  if (first == -1) return list->GetMinValue();
  if (last < first) return 0;
  double result = list->GetValue(first);
  for (int i = first + 1; i <= last; ++i) result = std::min(result, list->GetValue(i));
  return result;
}

double TLowKivFunction::CalculateMany(const TFunctionSourceList& sources, int valueIndex) {
  if (sources.empty()) return 0;
  double result = HasIndex(sources[0], valueIndex) ? ValueList(sources[0])->GetValue(valueIndex) : 0;
  for (size_t k = 1; k < sources.size(); ++k)
    if (HasIndex(sources[k], valueIndex)) result = std::min(result, ValueList(sources[k])->GetValue(valueIndex));
  return result;
}

// ---------------------------------------------------------------------------------------------
// Average

KIV_PROPERTIES(TAverageKivFunction) {
  return {PropBool("IncludeNulls", &Self::IncludeNulls, &Self::SetIncludeNulls, true)};
}

void TAverageKivFunction::SetIncludeNulls(bool value) {
  if (value == FIncludeNulls) return;
  FIncludeNulls = value;
  ReCalculate();
}

double TAverageKivFunction::Calculate(TChartSeries* source, int first, int last) {
  TChartValueList* list = ValueList(source);
  if (first == -1 && FIncludeNulls) return source->Count() > 0 ? list->GetTotal() / source->Count() : 0;
  WholeRange(source, first, last);
  double sum = 0;
  int counted = 0;
  for (int i = first; i <= last; ++i) {
    if (!FIncludeNulls && source->IsNull(i)) continue;
    sum += list->GetValue(i);
    ++counted;
  }
  return counted > 0 ? sum / counted : 0;
}

double TAverageKivFunction::CalculateMany(const TFunctionSourceList& sources, int valueIndex) {
  double sum = 0;
  int counted = 0;
  for (TChartSeries* s : sources) {
    if (!HasIndex(s, valueIndex) || (!FIncludeNulls && s->IsNull(valueIndex))) continue;
    sum += ValueList(s)->GetValue(valueIndex);
    ++counted;
  }
  return counted > 0 ? sum / counted : 0;
}

// ---------------------------------------------------------------------------------------------
// y = f(x)

KIV_PROPERTIES(TCustomKivFunction) {
  return {
      PropInt("NumPoints", &Self::NumPoints, &Self::SetNumPoints, 100),
      PropRedeclare("Period").Default(1.0),
      PropFloat("StartX", &Self::StartX, &Self::SetStartX, 0, TFloatKind::Double),
      PropMethod("OnCalculate", &Self::OnCalculate),
  };
}

TCustomKivFunction::TCustomKivFunction(TComponent* owner) : TKivFunction(owner) {
  InternalSetPeriod(1);
  NoSourceNeeded = true;
}

void TCustomKivFunction::SetNumPoints(int value) {
  if (value == FNumPoints) return;
  FNumPoints = value;
  ReCalculate();
}

void TCustomKivFunction::SetStartX(double value) {
  if (value == FStartX) return;
  FStartX = value;
  ReCalculate();
}

void TCustomKivFunction::AddPoints(TChartSeries* /*source*/) {
  if (!OnCalculate || FParent == nullptr) return;
  FParent->Clear();
  double x = FStartX;
  double y = 0;
  for (int i = 0; i < FNumPoints; ++i) {
    OnCalculate(this, x, y);
    if (FParent->YIsMandatory())
      FParent->AddXY(x, y);
    else
      FParent->AddXY(y, x);
    x += Period();
  }
}

// ---------------------------------------------------------------------------------------------
// Median, mode

// Only the median publishes IncludeNulls: the mode's page and files know no such setting.
KIV_IMPLEMENT(TCustomSortedFunction)
KIV_PROPERTIES(TMedianKivFunction) {
  return {PropBool("IncludeNulls", &Self::IncludeNulls, &Self::SetIncludeNulls, true)};
}
KIV_IMPLEMENT(TModeKivFunction)

void TCustomSortedFunction::SetIncludeNulls(bool value) {
  if (value == FIncludeNulls) return;
  FIncludeNulls = value;
  ReCalculate();
}

void TCustomSortedFunction::SortValues() {
  // Ascending, equal values in arrival order; values that are no number go last, together (a
  // plain < orders nothing against them, and a sort needs an order).
  std::stable_sort(FValues.begin(), FValues.end(),
                   [](double a, double b) { return a < b || (!std::isnan(a) && std::isnan(b)); });
}

double TCustomSortedFunction::Calculate(TChartSeries* source, int first, int last) {
  WholeRange(source, first, last);
  TChartValueList* list = source->MandatoryValueList();
  FValues.clear();
  for (int i = first; i <= last; ++i)
    if (FIncludeNulls || !source->IsNull(i)) FValues.push_back(list->GetValue(i));
  SortValues();
  return CalcResult();
}

double TCustomSortedFunction::CalculateMany(const TFunctionSourceList& sources, int valueIndex) {
  if (sources.empty()) return 0;
  FValues.clear();
  for (TChartSeries* s : sources)
    if (HasIndex(s, valueIndex) && (FIncludeNulls || !s->IsNull(valueIndex)))
      FValues.push_back(s->MandatoryValueList()->GetValue(valueIndex));
  SortValues();
  return CalcResult();
}

double TMedianKivFunction::CalcResult() {
  const size_t n = FValues.size();
  if (n == 0) return 0;
  if (n % 2 == 1) return FValues[n / 2];
  return (FValues[n / 2 - 1] + FValues[n / 2]) * 0.5;
}

double TModeKivFunction::CalcResult() {
  if (FValues.empty()) return 0;
  double best = FValues[0];
  size_t bestRun = 0;
  for (size_t i = 0; i < FValues.size();) {
    // A value that is no number equals nothing, not even itself: it is a run of one.
    size_t j = i + 1;
    while (j < FValues.size() && FValues[j] == FValues[i]) ++j;
    if (j - i > bestRun) {
      bestRun = j - i;
      best = FValues[i];
    }
    i = j;
  }
  return best;
}

// ---------------------------------------------------------------------------------------------
// The function classes are known to streams by name and offered by the function gallery, in
// this order, under texts that follow the language.

namespace {
std::span<const std::pair<const TClassInfo*, const TKivMsgId*>> Functions() {
  static const std::pair<const TClassInfo*, const TKivMsgId*> functions[] = {
      {TAddKivFunction::StaticClass(), &KivMsg_FunctionAdd},
      {TSubtractKivFunction::StaticClass(), &KivMsg_FunctionSubtract},
      {TMultiplyKivFunction::StaticClass(), &KivMsg_FunctionMultiply},
      {TDivideKivFunction::StaticClass(), &KivMsg_FunctionDivide},
      {THighKivFunction::StaticClass(), &KivMsg_FunctionHigh},
      {TLowKivFunction::StaticClass(), &KivMsg_FunctionLow},
      {TAverageKivFunction::StaticClass(), &KivMsg_FunctionAverage},
      {TCustomKivFunction::StaticClass(), &KivMsg_FunctionCustom},
      {TMedianKivFunction::StaticClass(), &KivMsg_FunctionMedian},
      {TModeKivFunction::StaticClass(), &KivMsg_FunctionMode},
  };
  return functions;
}
}  // namespace

void RegisterKivFunciUnit() {
  for (const auto& [cls, text] : Functions()) RegisterKivBasicFunction(cls, text);
}

void UnRegisterKivFunciUnit() {
  for (const auto& function : Functions()) UnRegisterKivFunctions({function.first});
}
