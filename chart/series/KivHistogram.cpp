#include "KivHistogram.h"

#include <algorithm>
#include <cmath>

#include "KivChart.h"
#include "KivProCo.h"
#include "KivSeriesUnits.h"

void Histogram(std::span<const double> values, double minimum, double maximum, int bins,
               std::vector<double>& centres, std::vector<double>& counts) {
  bins = std::max(1, bins);
  if (minimum == maximum) {
    maximum += std::ceil(bins / 2.0) + 0.5;
    minimum -= std::floor(bins / 2.0) + 0.5;
  }
  const double width = (maximum - minimum) / bins;
  centres.resize(size_t(bins));
  counts.assign(size_t(bins), 0);
  for (int i = 0; i < bins; ++i) centres[size_t(i)] = minimum + (i + 0.5) * width;
  double overflow = 0;
  for (double v : values) {
    // Nearest bin index, halves to the even one. Kept as a double so that NaN and values far
    // outside the range fail both tests below instead of becoming an index past the bins.
    const double k = std::nearbyint((v - minimum) * bins / (maximum - minimum));
    if (k >= bins)
      ++overflow;
    else if (k >= 0)
      ++counts[size_t(k)];
  }
  counts.back() += overflow;
}

KIV_PROPERTIES(THistogramFunction) {
  return {
      PropBool("Cumulative", &Self::Cumulative, &Self::SetCumulative, false),
      PropInt("NumBins", &Self::NumBins, &Self::SetNumBins, 20),
  };
}

THistogramFunction::THistogramFunction(TComponent* owner) : TKivFunction(owner) {
  InternalSetPeriod(1);
  OneSourceOnly = true;
}

void THistogramFunction::SetCumulative(bool value) {
  if (value == FCumulative) return;
  FCumulative = value;
  ReCalculate();
}

void THistogramFunction::SetNumBins(int value) {
  value = std::max(1, value);
  if (value == FNumBins) return;
  FNumBins = value;
  ReCalculate();
}

void THistogramFunction::AddPoints(TChartSeries* source) {
  if (source == nullptr || FParent == nullptr || source->Count() == 0) return;
  TChartSeries* output = FParent;
  output->Clear();
  TChartValueList* list = source->MandatoryValueList();
  const std::span<const double> values = list->Values();
  std::vector<double> centres, counts;
  Histogram(values, list->GetMinValue(), list->GetMaxValue(), FNumBins, centres, counts);
  if (FCumulative)
    for (size_t i = 1; i < counts.size(); ++i) counts[i] += counts[i - 1];
  // The bins go in as whole lists; further lists of the output get zeros to keep the counts even.
  centres.resize(size_t(FNumBins));
  counts.resize(size_t(FNumBins));
  TChartValueLists& lists = output->ValuesLists();
  for (int i = 0; i < lists.Count(); ++i) {
    TChartValueList* l = lists[i];
    if (l == output->XValues())
      l->Assign(std::vector<double>(centres));
    else if (l == output->YValues())
      l->Assign(std::vector<double>(counts));
    else
      l->Assign(std::vector<double>(size_t(FNumBins), 0));
  }
  output->Repaint();
}

void RegisterKivHistogramUnit() {
  RegisterKivFunction(THistogramFunction::StaticClass(), &KivMsg_HistogramFunction, &KivMsg_GalleryExtended, 1);
}

void UnRegisterKivHistogramUnit() {
  UnRegisterKivFunctions({THistogramFunction::StaticClass()});
}
