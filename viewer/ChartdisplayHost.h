#pragma once
// The chart displays' window side over a real chart: layouts are chart files without data, in
// text form; a fresh layout is a chart of fast line series.
#include <functional>

#include "Chartdisplay.h"
#include "KivChart.h"

class TStream;

class TChartDisplayOnChart : public TChartDisplayHost {
 public:
  // The chart is not owned. polar answers the window's polar presentation flag; the layouts are
  // kept in folder (empty: the current directory).
  TChartDisplayOnChart(TChart* chart, std::function<bool()> polar, std::string folder = {});

  std::string LayoutFolder() const override { return FFolder; }
  bool SeedLayouts() const override { return Seed; }
  std::vector<TChartSeries*> ChartSeries() override;
  bool PolarPresentation() const override;
  void LoadChartLayout(const std::string& fileName) override;
  void SaveChartLayout(const std::string& fileName) override;
  void WriteDefaultLayout(const std::string& fileName, const TChartLayoutDefaults& layout) override;
  void LoadDefaultLayout(const TChartLayoutDefaults& layout) override;
  void RepaintChart() override;
  void SetChartTitle(const QString& text) override;

  TChart* Chart() const { return FChart; }

  // Puts count fast line series on the chart (owned by it), X as date-time values.
  static void AddFastLineSeries(TChart* chart, int count, bool dateTimeX);

  // Whether the displays make missing layout files (off: the batch mode leaves the folder alone).
  bool Seed = false;

 private:
  // Returns the chart to its defaults, then loads into it where it stands.
  template <class Load>
  void ResetAndLoad(Load&& load);

  TChart* FChart;
  std::function<bool()> FPolar;
  std::string FFolder;
};

// Loads a chart stream into a chart in a window. A chart file carries the position and size the
// chart had when it was saved; in a window the layout decides them, so the chart keeps its own.
void LoadChartInPlace(TChart* chart, TStream& stream);
void LoadChartInPlace(TChart* chart, const QString& fileName);
