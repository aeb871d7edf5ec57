// Between a chart and the file system: the chart save dialog (a chart file with its data, or
// any registered picture format), and the chart picture, a graphic whose content is a whole
// chart read from or written as a chart file.
#pragma once

#include <QString>
#include <memory>

#include "KivChart.h"

class QWidget;

// Asks for a file name and saves the chart; the chosen name, empty when cancelled.
QString SaveChartDialog(TCustomChart* chart, QWidget* owner = nullptr);

// Opens the editor page of one series as a modal dialog captioned "Editing <name>"; nothing
// when the series' class names no page.
void EditOneSeries(QWidget* owner, TChartSeries* series);

class TChartImage : public TGraphic {
 public:
  TChartImage();
  ~TChartImage() override;

  // Created (without owner, unbuffered, owned) on first read.
  TChart* Chart();
  // Taken, not owned; the picture holding this one hears of the change.
  void SetChart(TChart* chart);
  bool HasChart() const { return FChart != nullptr; }
  bool OwnsChart() const { return FOwnsChart; }

  // From another chart picture with a chart: this picture's chart copies its settings.
  void Assign(const TChartImage* source);
  // Fills rect white and lets the chart draw itself into it.
  void Draw(TCanvas* canvas, const TRect& rect) const override;
  bool GetEmpty() const { return FChart == nullptr; }
  int GetWidth() { return Chart()->Width(); }
  int GetHeight() { return Chart()->Height(); }
  void SetWidth(int v) { Chart()->SetWidth(v); }
  void SetHeight(int v) { Chart()->SetHeight(v); }
  // The chart becomes transparent, whatever the value.
  void SetTransparent(bool value) override;
  void LoadFromStream(TStream& stream) { ReadData(stream); }
  void SaveToStream(TStream& stream) { WriteData(stream); }
  bool LoadFromFile(const QString& fileName);
  void SaveToFile(const QString& fileName);
  // Frees an owned chart, leaving the picture empty; a chart handed in stays its content.
  void Clear();

  // As a graphic: empty without a chart, the chart's size (asking it makes the chart), a copy
  // with the chart and its data, and the chart file (data included) as the stream data a
  // picture stores.
  bool Empty() const override { return GetEmpty(); }
  int Width() const override;
  int Height() const override;
  std::unique_ptr<TGraphic> Clone() const override;
  const char* StreamClassName() const override { return "TChartImage"; }
  void WriteData(TStream& stream) const override;
  bool ReadData(TStream& stream) override;

 protected:
  // The image is the chart as it is now, drawn at its size.
  void Refresh() const override;

 private:
  std::unique_ptr<TChart> FChart;
  bool FOwnsChart = true;
};
