// The sub-chart tool: complete charts inside a chart. Each entry of the tool owns an inner chart
// with its own series, axes and settings and its own place on the host chart; the tool draws
// the inner charts after the host has drawn itself and hands them the mouse input that falls
// on them. Inner charts travel inside the host's chart file as binary "InnerChart" properties.
#pragma once

#include <QString>

#include "KivChart.h"

class TSubChart;
class TSubChartTool;

// The chart class used inside the tool: transparent, without legend, titles, margins or bevel.
class TInnerChart : public TChart {
  KIV_CLASS(TInnerChart, TChart)

 public:
  explicit TInnerChart(TComponent* owner = nullptr);
  ~TInnerChart() override;

  // The entry the chart belongs to (null for a free-standing inner chart).
  TSubChart* SubChart() const { return FSubChart; }
  void SetSubChart(TSubChart* v) { FSubChart = v; }
  TSubChartTool* Tool() const;

  // No window to invalidate: the owning tool repaints the host chart.
  void Invalidate() override;
  void SetBounds(int left, int top, int width, int height) override;
  bool HasParent() const override { return true; }
  TComponent* GetParentComponent() const override;
  // The tool takes this chart into the linked entry (or into a new one when free-standing).
  void SetParentComponent(TComponent* parent) override;
  void ReadState(TReader& reader) override;

 private:
  TSubChart* FSubChart = nullptr;
};

// One entry: an inner chart and its bounds in the host chart's client pixels.
class TSubChart : public TCollectionItem {
  KIV_CLASS(TSubChart, TCollectionItem)

 public:
  explicit TSubChart(TCollection* collection);
  ~TSubChart() override;

  TSubChartTool* Tool() const;
  // Created on first need: (50, 50), 150 x 100 pixels.
  TInnerChart* GetChart();
  TChart* Chart() { return GetChart(); }
  // Copies every setting of chart into the inner chart.
  void SetChart(TChart* chart);
  int Left() { return GetChart()->Left(); }
  int Top() { return GetChart()->Top(); }
  int Width() { return GetChart()->Width(); }
  int Height() { return GetChart()->Height(); }
  void SetLeft(int v) { GetChart()->SetLeft(v); }
  void SetTop(int v) { GetChart()->SetTop(v); }
  void SetWidth(int v) { GetChart()->SetWidth(v); }
  void SetHeight(int v) { GetChart()->SetHeight(v); }
  TRect Bounds();
  // The entry's inner chart becomes chart (the previous one is freed).
  void Adopt(TInnerChart* chart);
  // The inner chart is being freed elsewhere.
  void ChartGone(TInnerChart* chart);
  std::string DisplayName() const override;

  void Assign(const TPersistent* source) override;
  // "InnerChart": the inner chart as one root component of the binary component stream.
  void DefineProperties(TFiler& filer) override;
  void WriteInnerChart(TStream& stream);
  void ReadInnerChart(TStream& stream);

 private:
  TInnerChart* NewInnerChart();
  TInnerChart* FChart = nullptr;
};

class TChartCollection : public TOwnedCollection {
  KIV_CLASS(TChartCollection, TOwnedCollection)

 public:
  explicit TChartCollection(TPersistent* owner = nullptr) : TOwnedCollection(owner, TSubChart::StaticClass()) {}
  TSubChart* Get(int index) const { return static_cast<TSubChart*>(Items(index)); }
  TSubChart* operator[](int index) const { return Get(index); }
  void Put(int index, const TSubChart* item) { Get(index)->Assign(item); }
  // A new entry whose inner chart gets the component name.
  TChart* AddChart(const QString& name);
};

class TSubChartTool : public TKivCustomTool {
  KIV_CLASS(TSubChartTool, TKivCustomTool)

 public:
  explicit TSubChartTool(TComponent* owner = nullptr);
  ~TSubChartTool() override;

  TChartCollection* Charts() const { return FCharts.get(); }
  void SetCharts(const TChartCollection* v) { FCharts->Assign(v); }

  void ChartEvent(TChartToolEvent event) override;
  void ChartMouseEvent(TChartMouseEvent event, TMouseButton button, TShiftState shift, int x, int y) override;
  void SetParentChart(TCustomAxisPanel* chart) override;
  QString Description() const override;
  QString LongDescription() const override;
  QString GetEditorClass() const override { return "TSubChartEditor"; }
  void Assign(const TPersistent* source) override;

 private:
  void DrawCharts();
  // The entry whose inner chart holds a zoom or pan drag, or null.
  TSubChart* Dragging() const;
  std::unique_ptr<TChartCollection> FCharts;
};
