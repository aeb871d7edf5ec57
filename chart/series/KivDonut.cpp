#include "KivDonut.h"

#include "KivChart.h"
#include "KivProCo.h"
#include "KivSeriesUnits.h"

namespace {
constexpr int kDefaultHole = 50;
}

KIV_PROPERTIES(TDonutSeries) {
  return {PropInt("DonutPercent", &Self::DonutPercent, &Self::SetDonutPercent, kDefaultHole)};
}

TDonutSeries::TDonutSeries(TComponent* owner) : TPieSeries(owner) {
  SetDonutPercent(kDefaultHole);
}

void TDonutSeries::Assign(const TPersistent* source) {
  if (auto* s = dynamic_cast<const TDonutSeries*>(source)) SetDonutPercent(s->DonutPercent());
  TPieSeries::Assign(source);
  if (DonutPercent() <= 0) SetDonutPercent(kDefaultHole);
}

void RegisterKivDonutUnit() {
  RegisterKivSeries(TDonutSeries::StaticClass(), &KivMsg_GalleryDonut, &KivMsg_GalleryExtended, 1);
}

void UnRegisterKivDonutUnit() {
  UnRegisterKivSeries({TDonutSeries::StaticClass()});
}
