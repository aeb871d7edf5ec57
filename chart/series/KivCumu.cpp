#include "KivCumu.h"

#include "KivChart.h"
#include "KivConst.h"
#include "KivProCo.h"
#include "StatChar.h"
#include "KivSeriesUnits.h"

// Period has no default: it is always written, the constructed 1 included.
KIV_PROPERTIES(TCumulative) {
  return {
      PropRedeclare("Period").NoDefault(),
  };
}

TCumulative::TCumulative(TComponent* owner) : TKivFunction(owner) {
  InternalSetPeriod(1);
}

void TCumulative::ReadState(TReader& reader) {
  // Files written while Period was stored only when not 0 leave a Period of 0 out.
  InternalSetPeriod(0);
  TKivFunction::ReadState(reader);
}

double TCumulative::Calculate(TChartSeries* source, int first, int last) {
  // The running total so far is the output's last value; a period adds only its first value,
  // and the whole series (first -1) adds nothing to an empty total.
  const TChartValueList* out = FParent != nullptr ? FParent->MandatoryValueList() : nullptr;
  const double previous = first >= 1 && out != nullptr && out->Count() > 0 ? out->GetValue(out->Count() - 1) : 0;
  if (first < 0) return previous;
  if (!KivFunctionRange(source, first, last)) return 0;
  return ValueList(source)->GetValue(first) + previous;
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
