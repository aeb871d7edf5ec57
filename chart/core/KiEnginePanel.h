// The axis panel as its series see it: the chart that lists the series, hands out their
// palette colours, validates and refills their data sources and broadcasts their events.
// The chart component derives from it and adds axes, walls, titles, legend and the drawing.
#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "KiEngineSeries.h"
#include "KivPanelExt.h"

enum TChartSeriesEvent { seAdd, seRemove, seChangeTitle, seChangeColor, seSwap, seChangeActive, seDataChanged };

class TKivSeriesEvent : public TKivEvent {
 public:
  TChartSeriesEvent Event = seAdd;
  TCustomChartSeries* Series = nullptr;
};

using TSeriesNotifyEvent = std::function<void(TCustomChartSeries* sender)>;

class TCustomAxisPanel : public TCustomKivPanelExtended {
  KIV_CLASS(TCustomAxisPanel, TCustomKivPanelExtended)

 public:
  explicit TCustomAxisPanel(TComponent* owner);
  ~TCustomAxisPanel() override;

  // Series management.
  TChartSeries* AddSeries(TChartSeries* series);
  // Lists the series (nothing when listed): parent, Added, append, seAdd, OnAddSeries.
  void InternalAddSeries(TCustomChartSeries* series);
  void RemoveSeries(TCustomChartSeries* series);
  void RemoveSeries(int index);
  void FreeAllSeries();
  int SeriesCount() const { return static_cast<int>(FSeriesList.size()); }
  // No range check.
  TChartSeries* Series(int index) const { return FSeriesList[static_cast<size_t>(index)]; }
  const std::vector<TChartSeries*>& SeriesList() const { return FSeriesList; }
  int SeriesIndexOf(const TCustomChartSeries* series) const;
  int GetMaxValuesCount() const;

  // Colours.
  // The chart's own palette; empty: the global one.
  std::vector<TColor> ChartPalette;
  TColor GetDefaultColor(int index) const;
  TColor GetFreeSeriesColor(bool checkBackground, TChartSeries* series);
  // Whether no other series uses the colour (the chart component also checks its background).
  virtual bool IsFreeSeriesColor(TColor color, bool checkBackground, TChartSeries* series);

  // Events.
  void BroadcastSeriesEvent(TCustomChartSeries* series, TChartSeriesEvent event);
  TSeriesNotifyEvent OnAddSeries;
  TSeriesNotifyEvent OnRemoveSeries;

  // Data sources of the series.
  virtual void CheckDatasource(TChartSeries* series);
  virtual bool IsValidDataSource(TChartSeries* series, TComponent* component);
  virtual void RemovedDataSource(TChartSeries* series, TComponent* component);
  // ChartException on a cycle: series is (through its sources) a source of source.
  void CheckOtherSeries(TChartSeries* series, TChartSeries* source);

  // Texts.
  // Width of the widest KivLineSeparator-separated line in the canvas' font; lines := count.
  int MultiLineTextWidth(const QString& text, int& numLines);
  // The legend's text of a point (the legend fills it in).
  virtual QString FormattedValueLegend(TChartSeries* series, int valueIndex);

  // Axes. The axis panel creates them; none until it does.
  TChartAxis* BottomAxis() const { return FBottomAxis; }
  TChartAxis* TopAxis() const { return FTopAxis; }
  TChartAxis* LeftAxis() const { return FLeftAxis; }
  TChartAxis* RightAxis() const { return FRightAxis; }
  // The custom axis at an index of the custom-axes collection, or null.
  virtual TChartAxis* CustomAxis(int index) const;
  virtual int CustomAxisIndex(const TChartAxis* axis) const;

  // Series stream as children of their chart.
  void GetChildren(const TGetChildProc& proc, TComponent* root) override;

  // The chart rectangle (user-placed marks are relative to its top-left corner).
  TRect ChartRect() const { return ChartArea; }

 protected:
  TChartAxis* FBottomAxis = nullptr;
  TChartAxis* FTopAxis = nullptr;
  TChartAxis* FLeftAxis = nullptr;
  TChartAxis* FRightAxis = nullptr;

 private:
  std::vector<TChartSeries*> FSeriesList;
};
