#include "KivCount.h"

#include "KivChart.h"
#include "KivProCo.h"

KIV_IMPLEMENT(TCountKivFunction)

double TCountKivFunction::Calculate(TChartSeries* source, int first, int last) {
  if (first == -1) return ValueList(source)->Count();
  return last < first ? 0 : last - first + 1;
}

double TCountKivFunction::CalculateMany(const TFunctionSourceList& sources, int valueIndex) {
  int n = 0;
  for (TChartSeries* s : sources)
    if (valueIndex >= 0 && valueIndex < s->Count()) ++n;
  return n;
}

namespace {
struct TRegistration {
  TRegistration() { RegisterKivBasicFunction(TCountKivFunction::StaticClass(), &KivMsg_FunctionCount); }
  ~TRegistration() { UnRegisterKivFunctions({TCountKivFunction::StaticClass()}); }
} kRegistration;
}  // namespace
