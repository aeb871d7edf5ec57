#include "ChartdisplayFill.h"

#include <algorithm>
#include <utility>

void FillSeriesValues(TChartSeries* series, TChannelValues&& values) {
  const int count = static_cast<int>(values.Count());
  auto fill = [count](TChartValueList* list, std::vector<double>&& array) {
    list->ValueArray = std::move(array);
    list->SetCount(count);
    list->ValuesChanged = true;
  };
  fill(series->XValues(), std::move(values.X));
  fill(series->YValues(), std::move(values.Y));
  for (TChartValueList* list : series->ValuesLists())
    if (list != series->XValues() && list != series->YValues()) fill(list, std::vector<double>(static_cast<size_t>(count)));
  series->Repaint();
}

int FillChartSeries(const std::vector<TChartSeries*>& series, TDecodedArchive&& decoded, bool setActive) {
  const int n = static_cast<int>(std::min(series.size(), decoded.Channels.size()));
  for (int i = 0; i < n; ++i) {
    TChartSeries* s = series[static_cast<size_t>(i)];
    if (!s) continue;
    if (setActive) s->SetActive((decoded.PresentMask >> i) & 1);
    FillSeriesValues(s, std::move(decoded.Channels[static_cast<size_t>(i)]));
  }
  return n;
}
