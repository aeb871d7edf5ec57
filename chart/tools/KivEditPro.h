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
  // Taken, not owned.
  void SetChart(TChart* chart);
  bool HasChart() const { return FChart != nullptr; }
  bool OwnsChart() const { return FOwnsChart; }

  // From another chart picture with a chart: this picture's chart copies its settings.
  void Assign(const TChartImage* source);
  // Fills rect white and lets the chart draw itself into it.
  void Draw(TCanvas* canvas, const TRect& rect);
  bool GetEmpty() const { return FChart == nullptr; }
  int GetWidth() { return Chart()->Width(); }
  int GetHeight() { return Chart()->Height(); }
  void SetWidth(int v) { Chart()->SetWidth(v); }
  void SetHeight(int v) { Chart()->SetHeight(v); }
  // The chart becomes transparent, whatever the value.
  void SetTransparent(bool value);
  void LoadFromStream(TStream& stream) { ReadData(stream); }
  void SaveToStream(TStream& stream) { WriteData(stream); }
  void ReadData(TStream& stream);
  void WriteData(TStream& stream);
  bool LoadFromFile(const QString& fileName);
  void SaveToFile(const QString& fileName);
  // Frees an owned chart; a chart handed in stays.
  void Clear();
  // The chart drawn into the graphic's image at its size, for users of plain graphics.
  void Render();

 private:
  std::unique_ptr<TChart> FChart;
  bool FOwnsChart = true;
};
