#include "KivCumu.h"

#include "KivChart.h"
#include "KivConst.h"
#include "KivProCo.h"
#include "StatChar.h"
#include "KivSeriesUnits.h"

// Period is streamed whenever it is not 0, so the default of 1 travels in chart files.
KIV_IMPLEMENT(TCumulative)

TCumulative::TCumulative(TComponent* owner) : TKivFunction(owner) {
  InternalSetPeriod(1);
}

double TCumulative::Calculate(TChartSeries* source, int first, int last) {
  const bool whole = first == -1;
  if (!KivFunctionRange(source, first, last)) return 0;
  TChartValueList* v = ValueList(source);
  if (whole) return v->GetTotal();
  const TChartValueList* out = FParent != nullptr ? FParent->MandatoryValueList() : nullptr;
  double result = first >= 1 && out != nullptr && out->Count() > 0 ? out->GetValue(out->Count() - 1) : 0;
  // Every value of the period counts, not only its first.
  for (int k = first; k <= last; ++k) result += v->GetValue(k);
  return result;
}

double TCumulative::CalculateMany(const TFunctionSourceList& sources, int valueIndex) {
  const TChartValueList* out = FParent != nullptr ? FParent->MandatoryValueList() : nullptr;
  double result = 0;
  if (valueIndex >= 1 && out != nullptr && valueIndex - 1 < out->Count())
    result = out->GetValue(valueIndex - 1);
  for (TChartSeries* s : sources)
    if (valueIndex >= 0 && valueIndex < s->Count()) result += ValueList(s)->GetValue(valueIndex);
  return result;
}

void RegisterKivCumuUnit() {
  RegisterKivFunction(TCumulative::StaticClass(), &KivMsg_FunctionCumulative, &KivMsg_GalleryExtended, 2);
}

void UnRegisterKivCumuUnit() {
  UnRegisterKivFunctions({TCumulative::StaticClass()});
}
