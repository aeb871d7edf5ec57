#include "StatChar.h"

#include "KivChart.h"
#include "KivProCo.h"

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
  if (first < 0) {
    first = 0;
    last = source->Count() - 1;
  }
  // A window outside the source (or an empty one) gives no value and writes nothing.
  if (last < first || first >= source->Count() || last >= source->Count()) return 0;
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

namespace {
// Registered for streams and the gallery while the program runs.
struct TRegistration {
  TRegistration() {
    RegisterClasses({TStochasticFunction::StaticClass()});
    RegisterKivFunction(TStochasticFunction::StaticClass(), &KivMsg_FunctionStochastic, &KivMsg_GalleryFinancial,
                        1);
  }
  ~TRegistration() { UnRegisterKivFunctions({TStochasticFunction::StaticClass()}); }
} kRegistration;
}  // namespace
