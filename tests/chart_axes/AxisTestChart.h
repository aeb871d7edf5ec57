// A small chart for the axis tests: a panel that holds the standard axes as a chart does,
// answers the axes' questions about series from plain fields, and records what it draws.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "KiEngineAxis.h"
#include "KivRecCanvas.h"
#include "QStringPrint.h"

inline const char* kTestFont = "DejaVu Sans";

// The recording canvas, with the text alignment logged too.
class TAxisRecordingCanvas : public TKivRecordingCanvas {
 public:
  void SetTextAlign(int align) override {
    if (align != GetTextAlign()) Log << QString("Align(%1)").arg(align);
    TKivRecordingCanvas::SetTextAlign(align);
  }
  // The texts written, in order.
  QStringList Texts() const;
  // The (x, y) of each TextOut, in order.
  std::vector<TPoint> TextPoints() const;
};

class TAxisTestChart : public TCustomKivPanel, public IChartAxisHost {
  KIV_CLASS(TAxisTestChart, TCustomKivPanel)

 public:
  explicit TAxisTestChart(TComponent* owner = nullptr);
  ~TAxisTestChart() override;

  TChartAxis* BottomAxis() const { return FAxes[0]; }
  TChartAxis* TopAxis() const { return FAxes[1]; }
  TChartAxis* LeftAxis() const { return FAxes[2]; }
  TChartAxis* RightAxis() const { return FAxes[3]; }
  TChartAxis* DepthAxis() const { return FAxes[4]; }
  void SetBottomAxis(const TChartAxis* v) { BottomAxis()->Assign(v); }
  void SetTopAxis(const TChartAxis* v) { TopAxis()->Assign(v); }
  void SetLeftAxis(const TChartAxis* v) { LeftAxis()->Assign(v); }
  void SetRightAxis(const TChartAxis* v) { RightAxis()->Assign(v); }
  TOwnedCollection* CustomAxes() const { return FCustomAxes.get(); }
  void SetCustomAxes(const TOwnedCollection* v) { FCustomAxes->Assign(v); }
  bool IsCustomAxesStored() const { return FCustomAxes->Count() > 0; }

  // Puts a recording canvas in place (owned by the panel).
  TAxisRecordingCanvas* Record();
  // Lays out every visible axis around Rect as the draw pipeline does and draws them.
  void LayoutAxes();
  void DrawAxes();

  // What the series would answer.
  TRect Rect{60, 20, 460, 320};
  double SeriesMin = 0, SeriesMax = 100;
  bool DateTime = false;
  bool Reading = false;
  int Invalidations = 0;
  std::vector<TAxisSeriesLabel> SeriesLabels;
  // Titles of the active series shown in the legend, and whether any series is active.
  QStringList Titles;
  bool ActiveSeries = true;
  std::function<void(TChartAxis*, int, double&, bool&)> NextLabel;
  std::function<void(TChartAxis*, QString&)> GetLabel;

  // IChartAxisHost
  TCustomKivPanel* AxisPanel() override { return this; }
  TRect AxisChartRect() override { return Rect; }
  int AxisCount() override { return int(FList.size()); }
  TChartAxis* AxisAt(int index) override { return FList.at(size_t(index)); }
  void AxisAdded(TChartAxis* axis) override { FList.push_back(axis); }
  void AxisRemoved(TChartAxis* axis) override;
  bool AxisReading() override { return Reading; }
  void AxisInvalidate() override { ++Invalidations; }
  double AxisSeriesMinMax(TChartAxis*, bool minimum) override { return minimum ? SeriesMin : SeriesMax; }
  bool AxisSeriesDateTime(const TChartAxis* axis) override { return DateTime && axis->Horizontal(); }
  TAxisLabelStyle AxisSeriesLabelStyle(const TChartAxis*) override {
    return SeriesLabels.empty() ? talValue : talText;
  }
  std::vector<TAxisSeriesLabel> AxisSeriesLabels(TChartAxis*, TAxisLabelStyle) override { return SeriesLabels; }
  QStringList AxisSeriesTitles() override { return Titles; }
  bool AxisHasActiveSeries() override { return ActiveSeries; }
  bool AxisHasNextLabel() override { return bool(NextLabel); }
  void AxisGetNextLabel(TChartAxis* axis, int index, double& value, bool& stop) override {
    NextLabel(axis, index, value, stop);
  }
  void AxisGetLabel(TChartAxis* axis, TChartSeries*, int, QString& text) override {
    if (GetLabel) GetLabel(axis, text);
  }

 private:
  std::vector<TChartAxis*> FList;
  std::unique_ptr<TOwnedCollection> FCustomAxes;
  std::vector<TChartAxis*> FAxes;
};
