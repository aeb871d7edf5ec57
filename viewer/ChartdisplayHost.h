#pragma once
// The chart displays' window side over a real chart: layouts are chart files without data, in
// text form; a fresh layout is a chart of fast line series.
#include <functional>
#include <memory>

#include "Chartdisplay.h"
#include "KivChart.h"
#include "StringList.h"

class TStream;

class TChartDisplayOnChart : public TChartDisplayHost {
 public:
  // The chart is not owned. polar answers the window's polar presentation flag.
  TChartDisplayOnChart(TChart* chart, std::function<bool()> polar);

  std::vector<TChartSeries*> ChartSeries() override;
  bool PolarPresentation() const override;
  void LoadChartLayout(const std::string& fileName) override;
  void SaveChartLayout(const std::string& fileName) override;
  void RepaintChart() override;
  void SetChartTitle(const QString& text) override;

  TChart* Chart() const { return FChart; }

  // Shows a read's note on the chart's sub-foot (none: the sub-foot stays as the layout has it).
  void ShowReadNote(const QString& note);

  // Puts count fast line series on the chart (owned by it), X as date-time values, in colours
  // that show on the chart and on paper.
  static void AddFastLineSeries(TChart* chart, int count, bool dateTimeX);
  // Gives the chart's series, in order, palette colours that show on the chart and on paper.
  static void ColourChannels(TChart* chart);

 private:
  // Returns the chart to its defaults, then loads into it where it stands.
  template <class Load>
  void ResetAndLoad(Load&& load);

  TChart* FChart;
  std::function<bool()> FPolar;
  // The read's note on the sub-foot, and the text and colour the layout had there before it.
  QString FNote;
  std::unique_ptr<TStringList> FLayoutFoot;
  TColor FLayoutFootColour = clBlack;
};

// Loads a chart stream into a chart in a window. A chart file carries the position and size the
// chart had when it was saved; in a window the layout decides them, so the chart keeps its own.
void LoadChartInPlace(TChart* chart, TStream& stream);
void LoadChartInPlace(TChart* chart, const QString& fileName);
