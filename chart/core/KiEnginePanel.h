// The axis panel as its series see it: the chart that lists the series, hands out their
// palette colours, validates and refills their data sources and broadcasts their events.
// The chart component derives from it and adds axes, walls, titles, legend and the drawing.
#pragma once

#include <QString>
#include <functional>
#include <unordered_map>
#include <vector>

#include "KiEngineAxis.h"
#include "KiEngineList.h"
#include "KiEngineSeries.h"
#include "KivPanelExt.h"

enum TChartSeriesEvent { seAdd, seRemove, seChangeTitle, seChangeColor, seSwap, seChangeActive, seDataChanged };

class TCustomChart;

class TKivSeriesEvent : public TKivEvent {
 public:
  TChartSeriesEvent Event = seAdd;
  TCustomChartSeries* Series = nullptr;
};

// The page of the chart changed.
class TChartChangePage : public TKivEvent {};

using TSeriesNotifyEvent = std::function<void(TCustomChartSeries* sender)>;
using TAxisOnGetLabel =
    std::function<void(TChartAxis* sender, TChartSeries* series, int valueIndex, QString& labelText)>;
using TAxisOnGetNextLabel =
    std::function<void(TChartAxis* sender, int labelIndex, double& labelValue, bool& stop)>;

class TCustomAxisPanel : public TCustomKivPanelExtended, public IChartAxisHost {
  KIV_CLASS(TCustomAxisPanel, TCustomKivPanelExtended)

 public:
  explicit TCustomAxisPanel(TComponent* owner);
  ~TCustomAxisPanel() override;

  // The chart with legend, walls and titles that this panel is, null for a bare axis panel:
  // series and tools reach those parts through it rather than by down-casting.
  virtual TCustomChart* AsChart() { return nullptr; }
  virtual const TCustomChart* AsChart() const { return nullptr; }
  TCustomAxisPanel* AsAxisPanel() override { return this; }

  // Series management.
  TChartSeries* AddSeries(TChartSeries* series);
  // A new series of the class, owned by the chart's owner; null when the class makes no series.
  TChartSeries* AddSeries(const TClassInfo* seriesClass);
  // Lists the series (nothing when listed): parent, Added, append, seAdd, OnAddSeries.
  void InternalAddSeries(TCustomChartSeries* series);
  void RemoveSeries(TCustomChartSeries* series);
  void RemoveSeries(int index);
  // Every series (of the class, when given) leaves the chart and is freed.
  void FreeAllSeries(const TClassInfo* seriesClass = nullptr);
  // Exchanges two series in the list, in their owner's component order and in the first
  // group of the first one when that group holds both.
  void ExchangeSeries(int index1, int index2);
  void ExchangeSeries(TCustomChartSeries* series1, TCustomChartSeries* series2);
  int SeriesCount() const { return FSeriesList->Count(); }
  // No range check.
  TChartSeries* Series(int index) const { return FSeriesList->Items()[static_cast<size_t>(index)]; }
  TChartSeriesList& SeriesList() const { return *FSeriesList; }
  TSeriesGroups* SeriesGroups() const { return FSeriesList->Groups(); }
  void SetSeriesGroups(const TSeriesGroups* groups) { FSeriesList->SetGroups(groups); }
  int SeriesIndexOf(const TCustomChartSeries* series) const;
  int GetMaxValuesCount() const;
  int CountActiveSeries() const;
  // The first active series bound to the axis; any bound series when none is active.
  TChartSeries* GetAxisSeries(const TChartAxis* axis) const;
  // Of those, the one with most points.
  TChartSeries* GetAxisSeriesMaxPoints(const TChartAxis* axis) const;
  bool NoActiveSeries(const TChartAxis* axis) const;
  // The first active series that does not use axes hides the axis, the first bound to it
  // shows it; without active series: defaultValue.
  bool HasActiveSeries(const TChartAxis* axis, bool defaultValue) const;
  bool CalcIsAxisVisible(const TChartAxis* axis) const;
  bool IsAxisVisible(const TChartAxis* axis) const;
  // The automatic range of an axis from its series, paging aware.
  double InternalMinMax(TChartAxis* axis, bool minimum, bool horizontal);
  double MinXValue(TChartAxis* axis) { return InternalMinMax(axis, true, true); }
  double MaxXValue(TChartAxis* axis) { return InternalMinMax(axis, false, true); }
  double MinYValue(TChartAxis* axis) { return InternalMinMax(axis, true, false); }
  double MaxYValue(TChartAxis* axis) { return InternalMinMax(axis, false, false); }
  // The index-th series shown in the legend (and active, when asked); null when none.
  TChartSeries* SeriesLegend(int index, bool onlyActive) const;
  TChartSeries* ActiveSeriesLegend(int index) const { return SeriesLegend(index, true); }
  QString SeriesTitleLegend(int index, bool onlyActive) const;
  int MaxTextWidth();
  int MaxMarkWidth();
  // Every active series, last to first, checks the mouse; true when one of them is hit.
  bool CheckMouseSeries(int x, int y);

  // Colours.
  // The chart's own palette; empty: the global one.
  std::vector<TColor> ChartPalette;
  TColor GetDefaultColor(int index) const;
  TColor GetFreeSeriesColor(bool checkBackground, TChartSeries* series);
  // Series with an automatic colour take a free one.
  void ColorPaletteChanged();
  // Whether no other series uses the colour (the chart component also checks its background).
  virtual bool IsFreeSeriesColor(TColor color, bool checkBackground, TChartSeries* series);

  // Events.
  void BroadcastSeriesEvent(TCustomChartSeries* series, TChartSeriesEvent event);
  // A new event of the class, broadcast to the listeners and freed.
  template <class TEvent>
  void BroadcastKivEventClass() {
    TEvent event;
    BroadcastKivEvent(&event);
  }
  // ChartEvent of every active tool, in list order.
  void BroadcastToolEvent(TChartToolEvent event);
  TNamedHandler<TSeriesNotifyEvent> OnAddSeries;
  TNamedHandler<TSeriesNotifyEvent> OnRemoveSeries;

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

  // Axes: the six standard ones, then the custom axes.
  TChartAxis* BottomAxis() const { return FBottomAxis; }
  TChartAxis* TopAxis() const { return FTopAxis; }
  TChartAxis* LeftAxis() const { return FLeftAxis; }
  TChartAxis* RightAxis() const { return FRightAxis; }
  TChartAxis* DepthAxis() const { return FDepthAxis; }
  TChartAxis* DepthTopAxis() const { return FDepthTopAxis; }
  void SetBottomAxis(const TChartAxis* v) { FBottomAxis->Assign(v); }
  void SetTopAxis(const TChartAxis* v) { FTopAxis->Assign(v); }
  void SetLeftAxis(const TChartAxis* v) { FLeftAxis->Assign(v); }
  void SetRightAxis(const TChartAxis* v) { FRightAxis->Assign(v); }
  void SetDepthAxis(const TChartAxis* v) { FDepthAxis->Assign(v); }
  void SetDepthTopAxis(const TChartAxis* v) { FDepthTopAxis->Assign(v); }
  TChartAxes* Axes() const { return FAxes.get(); }
  TChartAxes* AxisList() const { return FAxes.get(); }
  TChartCustomAxes* CustomAxes() const { return FCustomAxes.get(); }
  void SetCustomAxes(const TChartCustomAxes* v) { FCustomAxes->Assign(v); }
  bool IsCustomAxesStored() const { return FCustomAxes->Count() > 0; }
  // The custom axis at an index of the custom-axes collection, or null.
  virtual TChartAxis* CustomAxis(int index) const;
  virtual int CustomAxisIndex(const TChartAxis* axis) const;
  // AxisBehind() is the axis host's answer below.
  void SetAxisBehind(bool v) { SetBooleanProperty(FAxisBehind, v); }
  bool AxisVisible() const { return FAxisVisible; }
  void SetAxisVisible(bool v) { SetBooleanProperty(FAxisVisible, v); }
  TNamedHandler<TAxisOnGetLabel> OnGetAxisLabel;
  TNamedHandler<TAxisOnGetNextLabel> OnGetNextAxisLabel;

  // Tools, paging, 3D and drawing switches.
  TChartTools* Tools() const { return FTools.get(); }
  TChartPage* Pages() const { return FPages.get(); }
  void SetPages(const TChartPage* v) { FPages->Assign(v); }
  int NumPages() const { return FPages->Count(); }
  int Page() const { return FPages->Current(); }
  void SetPage(int v) { FPages->SetCurrent(v); }
  int MaxPointsPerPage() const { return FPages->MaxPointsPerPage(); }
  void SetMaxPointsPerPage(int v) { FPages->SetMaxPointsPerPage(v); }
  bool ScaleLastPage() const { return FPages->ScaleLastPage(); }
  void SetScaleLastPage(bool v) { FPages->SetScaleLastPage(v); }
  TNamedHandler<TNotifyEvent> OnPageChange;
  // Prints pages from..to (0: first, 0: last) on the printer, one sheet each.
  void PrintPages(int from = 0, int to = 0);
  int Chart3DPercent() const { return FChart3DPercent; }
  // 1..100, else the 3D-percent error.
  void Set3DPercent(int v);
  void SetChart3DPercent(int v) { Set3DPercent(v); }
  bool ClipPoints() const { return FClipPoints; }
  void SetClipPoints(bool v) { SetBooleanProperty(FClipPoints, v); }
  bool View3DWalls() const { return FView3DWalls; }
  void SetView3DWalls(bool v) { SetBooleanProperty(FView3DWalls, v); }
  int MaxZOrder = 0;
  int SeriesDepth3D = 0, SeriesRise3D = 0;
  bool RotationInverted = false;
  TColor LegendColor = clWhite;
  // The pen of legend symbols while the legend draws; null: the series' own pens.
  TChartPen* LegendSymbolPen = nullptr;
  std::unique_ptr<TKivCustomDesigner> Designer;
  void CalcSize3DWalls();
  void CalcInvertedRotation();

  // The draw pipeline and its events.
  TNamedHandler<TNotifyEvent> OnBeforeDrawChart, OnBeforeDrawAxes, OnBeforeDrawSeries;
  void InternalDraw(const TRect& rect) override;
  virtual void CalcWallsRect() {}
  virtual int CalcWallSize(const TChartAxis* /*axis*/) { return 0; }
  virtual void DoOnAfterDraw();
  virtual void DoOnBeforeDrawAxes();
  virtual void DoOnBeforeDrawChart();
  virtual void DoOnBeforeDrawSeries();
  virtual void DrawTitlesAndLegend(bool /*beforeSeries*/) {}
  virtual bool DrawBackWallAfter(int z);
  virtual void DrawLegendShape(const TRect& rect);
  virtual void DrawWalls() {}
  void MouseLeave() override;
  // The pointer left the panel: the tools hear cteMouseLeave.
  void CMMouseLeave();

  // Series stream as children of their chart.
  void GetChildren(const TGetChildProc& proc, TComponent* root) override;
  // The names a series may take its data from, one call each.
  virtual void FillSeriesSourceItems(TChartSeries* /*series*/, const std::function<void(const QString&)>& /*proc*/) {}
  // The names a value list may take its values from (its ValueSource), one call each.
  virtual void FillValueSourceItems(TChartValueList* /*list*/, const std::function<void(const QString&)>& /*proc*/) {}
  void Assign(const TPersistent* source) override;
  // Old files keep "MaxPointsPerPage", "Page" and "ScaleLastPage" on the chart.
  void DefineProperties(TFiler& filer) override;
  // The series groups join the members a file named.
  void Loaded() override;

  // Set while a file is read only to see that it reads: series check their point data and
  // keep none of it.
  bool LoadCheckOnly = false;

  // The chart rectangle (user-placed marks are relative to its top-left corner).
  TRect ChartRect() const { return ChartArea; }
  // Places the axis along the chart rectangle; before the first paint, when that rectangle is
  // still empty, along the one a paint at the chart's present size starts from, so that values
  // convert to pixels and back. The chart rectangle itself stays as it is.
  void CalcAxisPositionsUnpainted(TChartAxis* axis);
  // Names the tools use for the panel's state.
  TRect& PlotRect = ChartArea;
  TRect& DrawBounds = PanelBounds;
  bool& RepaintOnChange = AutoInvalidate;
  bool& MouseHandled = MouseCancelled;
  bool& Printing = IsPrinting;

  // IChartAxisHost
  TCustomKivPanel* AxisPanel() override { return this; }
  TRect AxisChartRect() override { return ChartArea; }
  int AxisCount() override { return FAxes->Count(); }
  TChartAxis* AxisAt(int index) override { return FAxes->Get(index); }
  void AxisAdded(TChartAxis* axis) override { FAxes->Add(axis); }
  void AxisRemoved(TChartAxis* axis) override;
  bool AxisReading() override { return HasState(csReading) || HasState(csLoading); }
  void AxisInvalidate() override;
  double AxisSeriesMinMax(TChartAxis* axis, bool minimum) override;
  bool AxisSeriesDateTime(const TChartAxis* axis) override;
  TAxisLabelStyle AxisSeriesLabelStyle(const TChartAxis* axis) override;
  int AxisSeriesFewestPoints(const TChartAxis* axis) override;
  std::vector<TAxisSeriesLabel> AxisSeriesLabels(TChartAxis* axis, TAxisLabelStyle style) override;
  QStringList AxisSeriesTitles() override;
  bool AxisHasActiveSeries() override { return CountActiveSeries() > 0; }
  int AxisMaxMarkWidth() override { return MaxMarkWidth(); }
  int AxisMaxTextWidth() override { return MaxTextWidth(); }
  int AxisWallSize(const TChartAxis* axis) override { return CalcWallSize(axis); }
  bool AxisFastCalc() override { return FAxes->FastCalc(); }
  bool AxisBehind() override { return FAxisBehind; }
  bool AxisHasCalcPosLabels() override { return bool(FAxes->CalcPosLabelsHook); }
  int AxisCalcPosLabels(TChartAxis* axis, int size) override;
  void AxisGetLabel(TChartAxis* axis, TChartSeries* series, int index, QString& text) override;
  // A descendant whose AxisGetLabel changes texts answers true as well.
  bool AxisHasLabelEvent() override { return bool(OnGetAxisLabel); }
  bool AxisHasNextLabel() override { return bool(OnGetNextAxisLabel); }
  void AxisGetNextLabel(TChartAxis* axis, int index, double& value, bool& stop) override;

 protected:
  TChartAxis* FBottomAxis = nullptr;
  TChartAxis* FTopAxis = nullptr;
  TChartAxis* FLeftAxis = nullptr;
  TChartAxis* FRightAxis = nullptr;
  TChartAxis* FDepthAxis = nullptr;
  TChartAxis* FDepthTopAxis = nullptr;

 private:
  void CreateAxes();
  // The steps of InternalDraw.
  void DrawBackground(const TRect& rect);
  void BeginChartDrawing();
  void CalcSeriesZOrders();
  void CalcAxisScalesAndChartRect();
  void CalcSeriesDepths();
  void CalcAxisMargins();
  void CalcProjection(const TRect& rect);
  void DrawFullRotationBackground(const TRect& rect);
  void DrawAxesStep();
  void DrawAllSeries();
  void DrawZoom();
  void EndChartDrawing();
  // Parts of the steps.
  void DrawAxes();
  void DrawOneSeries(TChartSeries* series);
  void DrawSeriesOfZOrder(int first);
  void ClipSeries();
  void DrawSeriesMarks(TChartSeries* series, const TChartDrawContext& context);
  double PageMinMax(TChartAxis* axis, bool minimum, bool horizontal);
  double PageValuesMinMax(TChartAxis* axis, bool minimum, bool horizontal);

  std::unique_ptr<TChartSeriesList> FSeriesList;
  // How many series of the list show each colour: a series that takes a free colour looks each
  // colour of the palette up instead of going through every series for it.
  std::unordered_map<TColor, int> FSeriesColors;
  friend class TChartSeries;
  void CountSeriesColor(TColor color, int count);
  // Set while the listeners are told of a series' colour.
  bool FAnnouncingSeriesColor = false;
  std::unique_ptr<TChartAxes> FAxes;
  std::unique_ptr<TChartCustomAxes> FCustomAxes;
  std::unique_ptr<TChartTools> FTools;
  std::unique_ptr<TChartPage> FPages;
  bool FAxisBehind = true, FAxisVisible = true, FClipPoints = true, FView3DWalls = true;
  int FChart3DPercent = 15;
};
