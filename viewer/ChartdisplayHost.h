#pragma once
// The chart displays' window side over a real chart: layouts are chart files without data, in
// text form; a fresh layout is a chart of fast line series.
#include <functional>

#include "Chartdisplay.h"
#include "KivChart.h"

class TChartDisplayOnChart : public TChartDisplayHost {
 public:
  // The chart is not owned. polar answers the window's polar presentation flag.
  TChartDisplayOnChart(TChart* chart, std::function<bool()> polar);

  std::vector<TChartSeries*> ChartSeries() override;
  bool PolarPresentation() const override;
  void LoadChartLayout(const std::string& fileName) override;
  void SaveChartLayout(const std::string& fileName) override;
  void WriteDefaultLayout(const std::string& fileName, const TChartLayoutDefaults& layout) override;
  void RepaintChart() override;
  void SetChartTitle(const QString& text) override;

  TChart* Chart() const { return FChart; }

  // Puts count fast line series on the chart (owned by it), X as date-time values.
  static void AddFastLineSeries(TChart* chart, int count, bool dateTimeX);

 private:
  TChart* FChart;
  std::function<bool()> FPolar;
};
