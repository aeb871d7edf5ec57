#include "ChartdisplayHost.h"

#include <memory>
#include <utility>

#include "KivSeries.h"
#include "KivStore.h"

TChartDisplayOnChart::TChartDisplayOnChart(TChart* chart, std::function<bool()> polar)
    : FChart(chart), FPolar(std::move(polar)) {
  // Every layout names the fast line series: reading one needs the class known to streaming.
  RegisterClass(TFastLineSeries::StaticClass());
}

std::vector<TChartSeries*> TChartDisplayOnChart::ChartSeries() {
  std::vector<TChartSeries*> out;
  for (int i = 0; i < FChart->SeriesCount(); ++i) out.push_back(FChart->Series(i));
  return out;
}

bool TChartDisplayOnChart::PolarPresentation() const {
  return FPolar && FPolar();
}

void TChartDisplayOnChart::LoadChartLayout(const std::string& fileName) {
  // Every setting the file does not carry returns to the chart's default.
  {
    const TChart fresh(nullptr);
    FChart->Assign(&fresh);
  }
  TCustomAxisPanel* chart = FChart;
  LoadChartFromFile(chart, QString::fromStdString(fileName));
}

void TChartDisplayOnChart::SaveChartLayout(const std::string& fileName) {
  SaveChartToFile(FChart, QString::fromStdString(fileName), false, true);
}

void TChartDisplayOnChart::AddFastLineSeries(TChart* chart, int count, bool dateTimeX) {
  for (int i = 0; i < count; ++i) {
    auto* series = new TFastLineSeries(chart);
    series->SetName("Series" + std::to_string(chart->SeriesCount() + 1));
    series->XValues()->SetDateTime(dateTimeX);
    chart->AddSeries(series);
  }
}

void TChartDisplayOnChart::WriteDefaultLayout(const std::string& fileName, const TChartLayoutDefaults& layout) {
  TChart chart(nullptr);
  chart.SetDeviceID(layout.DeviceId);
  AddFastLineSeries(&chart, layout.SeriesCount, layout.DateTimeX);
  for (int i = 0; i < chart.SeriesCount(); ++i) {
    TChartSeries* s = chart.Series(i);
    if (!layout.XName.isEmpty()) s->XValues()->SetName(layout.XName);
    if (size_t(i) < layout.YNames.size()) {
      s->YValues()->SetName(layout.YNames[size_t(i)]);
      s->SetTitle(layout.YNames[size_t(i)]);
    }
  }
  SaveChartToFile(&chart, QString::fromStdString(fileName), false, true);
}

void TChartDisplayOnChart::RepaintChart() {
  FChart->Invalidate();
}

void TChartDisplayOnChart::SetChartTitle(const QString& text) {
  FChart->Title()->SetCaption(text);
}
