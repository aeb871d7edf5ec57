#include "Bar3D.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "KivChart.h"
#include "KivProCo.h"
#include "Numeric.h"
#include "KivSeriesUnits.h"

KIV_PROPERTIES(TBar3DSeries) {
  return {PropObject("OffsetValues", &Self::OffsetValues, &Self::SetOffsetValues)};
}

TBar3DSeries::TBar3DSeries(TComponent* owner) : TBarSeries(owner) {
  FOffsetValues = new TChartValueList(this, KivMsg_ValuesOffset);
}

int TBar3DSeries::AddBar(double x, double y, double offset, const QString& label, TColor color) {
  FOffsetValues->StageValue(offset);
  return AddXY(x, y, label, color);
}

double TBar3DSeries::PointOrigin(int index, bool /*sumAll*/) {
  return FOffsetValues->GetValue(index);
}

double TBar3DSeries::GetOriginValue(int index) {
  return TBarSeries::GetOriginValue(index) + FOffsetValues->GetValue(index);
}

double TBar3DSeries::MaxYValue() {
  double result = TBarSeries::MaxYValue();
  if (MultiBar() == mbNone || MultiBar() == mbSide) result = std::max(result, FOffsetValues->GetMaxValue());
  return result;
}

double TBar3DSeries::MinYValue() {
  double result = TBarSeries::MinYValue();
  if (MultiBar() == mbNone || MultiBar() == mbSide)
    for (int i = 0; i < Count(); ++i) {
      const double offset = FOffsetValues->GetValue(i);
      if (offset >= 0) continue;
      result = std::min(result, YValue(i) + offset);
      // Drawn from its origin, the bar's foot is the offset: the axis reaches down to it too,
      // or the bar would be cut off.
      if (UseYOrigin()) result = std::min(result, offset);
    }
  return result;
}

int TBar3DSeries::AddSampleValues(int count, bool /*onlyMandatory*/) {
  const TRandomBounds b = RandomBounds(count);
  const int range = int(Round(std::clamp(b.DifY, 0.0, double(std::numeric_limits<int>::max()))));
  double x = b.StartX;
  int last = -1;
  for (int i = 0; i < count; ++i) {
    const double v = RandomValue(range);
    last = AddBar(x, std::abs(v) + 10, std::abs(b.DifY / (RandomValue(5) + 1)));
    x += b.StepX;
  }
  return last;
}

void RegisterBar3DUnit() {
  RegisterKivSeries(TBar3DSeries::StaticClass(), &KivMsg_GalleryBar3D, &KivMsg_GallerySamples, 1);
}

void UnRegisterBar3DUnit() {
  UnRegisterKivSeries({TBar3DSeries::StaticClass()});
}
