#include "ChartdisplayFill.h"

#include <algorithm>
#include <utility>

void FillSeriesValues(TChartSeries* series, TChannelValues&& values) {
  // The arrays are handed over, not copied; every list ends with the same count.
  const size_t count = values.Count();
  values.X.resize(count);
  series->XValues()->Assign(std::move(values.X));
  series->YValues()->Assign(std::move(values.Y));
  for (TChartValueList* list : series->ValuesLists())
    if (list != series->XValues() && list != series->YValues()) list->Assign(std::vector<double>(count));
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
