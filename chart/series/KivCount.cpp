#include "KivCount.h"

#include "KivChart.h"
#include "KivProCo.h"
#include "KivSeriesUnits.h"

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

void RegisterKivCountUnit() {
  RegisterKivBasicFunction(TCountKivFunction::StaticClass(), &KivMsg_FunctionCount);
}

void UnRegisterKivCountUnit() {
  UnRegisterKivFunctions({TCountKivFunction::StaticClass()});
}
