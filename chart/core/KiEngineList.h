// What an axis panel keeps beside its drawing code: the series list with its named groups,
// the list of all axes with the chart-wide axis switches, the custom axes, the paging state,
// the tool list and the bases of every tool (any tool, a tool of one series, a tool of one
// axis). None of them draws.
#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "Classes.h"
#include "KiEngineSeries.h"

class TChartAxis;
class TCustomAxisPanel;
class TSeriesGroups;

// ---------------------------------------------------------------- series list and groups

// Series in drawing order; the list does not own them. A chart publishes its list read-only
// (it streams nothing: the series are the chart's children).
class TCustomSeriesList : public TPersistent {
  KIV_CLASS(TCustomSeriesList, TPersistent)

 public:
  explicit TCustomSeriesList(TCustomAxisPanel* owner = nullptr) : FOwner(owner) {}
  ~TCustomSeriesList() override = default;

  TCustomAxisPanel* Owner() const { return FOwner; }
  int Count() const { return int(FItems.size()); }
  bool Empty() const { return FItems.empty(); }
  TChartSeries* Get(int index) const { return FItems.at(size_t(index)); }
  TChartSeries* operator[](int index) const { return Get(index); }
  void Put(int index, TChartSeries* series) { FItems.at(size_t(index)) = series; }
  TChartSeries* First() const { return Get(0); }
  TChartSeries* Last() const { return Get(Count() - 1); }
  int IndexOf(const TCustomChartSeries* series) const;
  void Add(TChartSeries* series) { FItems.push_back(series); }
  void Delete(int index) { FItems.erase(FItems.begin() + index); }
  void Remove(const TCustomChartSeries* series);
  void Exchange(int a, int b) { std::swap(FItems.at(size_t(a)), FItems.at(size_t(b))); }
  void Clear() { FItems.clear(); }
  // Clear on every series, in list order.
  void ClearValues();
  // FillSampleValues(n) on every series, in list order.
  void FillSampleValues(int n);

  auto begin() const { return FItems.begin(); }
  auto end() const { return FItems.end(); }
  const std::vector<TChartSeries*>& Items() const { return FItems; }
  operator const std::vector<TChartSeries*>&() const { return FItems; }

 private:
  TCustomAxisPanel* FOwner;
  std::vector<TChartSeries*> FItems;
};

class TChartSeriesList : public TCustomSeriesList {
  KIV_CLASS(TChartSeriesList, TCustomSeriesList)

 public:
  explicit TChartSeriesList(TCustomAxisPanel* owner);
  ~TChartSeriesList() override;
  TSeriesGroups* Groups() const { return FGroups.get(); }
  void SetGroups(const TSeriesGroups* groups);
  // True for an empty list.
  bool AllActive() const;
  void SetAllActive(bool value);
  class TSeriesGroup* AddGroup(const QString& name);
  // From another series list the groups only; the entries are not copied.
  void Assign(const TPersistent* source) override;

 private:
  std::unique_ptr<TSeriesGroups> FGroups;
};

enum TSeriesGroupActive { gaYes, gaNo, gaSome };
extern const TEnumInfo SeriesGroupActiveInfo;

class TSeriesGroup : public TCollectionItem {
  KIV_CLASS(TSeriesGroup, TCollectionItem)

 public:
  explicit TSeriesGroup(TCollection* collection);
  ~TSeriesGroup() override;

  TSeriesGroupActive Active() const;
  void SetActive(TSeriesGroupActive value);
  const QString& Name() const { return FName; }
  void SetName(const QString& value) { FName = value; }
  std::string NameUtf8() const { return FName.toStdString(); }
  void SetNameUtf8(const std::string& v) { FName = QString::fromStdString(v); }
  TCustomSeriesList* Series() const { return FSeries.get(); }
  void SetSeries(const TCustomSeriesList* list);
  // No duplicate check.
  void Add(TChartSeries* series) { FSeries->Add(series); }
  void Show() { SetActive(gaYes); }
  void Hide() { SetActive(gaNo); }
  void Assign(const TPersistent* source) override;
  std::string DisplayName() const override { return NameUtf8(); }
  // The members travel as the list of their names ("Series").
  void DefineProperties(TFiler& filer) override;
  // Joins the members a file named, once the chart's series are loaded.
  void ResolveLoadedSeries();

 private:
  QString FName;
  std::unique_ptr<TCustomSeriesList> FSeries;
  std::vector<std::string> FLoadedNames;
};

class TSeriesGroups : public TOwnedCollection {
  KIV_CLASS(TSeriesGroups, TOwnedCollection)

 public:
  explicit TSeriesGroups(TPersistent* owner) : TOwnedCollection(owner, TSeriesGroup::StaticClass()) {}
  TSeriesGroup* Get(int index) const { return static_cast<TSeriesGroup*>(Items(index)); }
  void Put(int index, const TSeriesGroup* group) { Get(index)->Assign(group); }
  // Index of the first group holding the series, -1 when none.
  int Contains(const TCustomChartSeries* series) const;
  // Without caseSensitive only a..z are folded.
  TSeriesGroup* FindByName(const QString& name, bool caseSensitive) const;
  // Takes the series out of every group (it leaves the chart or is freed).
  void RemoveSeries(const TCustomChartSeries* series);
  void ResolveLoadedSeries();
};

// ---------------------------------------------------------------- axes

// Bound routine that may change the room reserved for an axis' labels.
using TAxisCalcPosLabels = std::function<int(TChartAxis* axis, int value)>;

// All axes of a chart: bottom, top, left, right, depth, depth-top, then the custom axes in
// creation order. Each axis enters and leaves the list itself.
class TChartAxes {
 public:
  explicit TChartAxes(TCustomAxisPanel* chart) : FChart(chart) {}
  ~TChartAxes();
  TCustomAxisPanel* Chart() const { return FChart; }
  int Count() const { return int(FItems.size()); }
  TChartAxis* Get(int index) const { return FItems.at(size_t(index)); }
  TChartAxis* operator[](int index) const { return Get(index); }
  int IndexOf(const TChartAxis* axis) const;
  const std::vector<TChartAxis*>& Items() const { return FItems; }
  void Add(TChartAxis* axis) { FItems.push_back(axis); }
  void Remove(const TChartAxis* axis);
  auto begin() const { return FItems.begin(); }
  auto end() const { return FItems.end(); }

  TChartAxis* GetBottomAxis() const;
  TChartAxis* GetTopAxis() const;
  TChartAxis* GetLeftAxis() const;
  TChartAxis* GetRightAxis() const;
  TChartAxis* GetDepthAxis() const;
  TChartAxis* GetDepthTopAxis() const;

  // The chart's AxisBehind and AxisVisible.
  bool Behind() const;
  void SetBehind(bool value);
  bool Visible() const;
  void SetVisible(bool value);
  void Hide() { SetVisible(false); }
  bool FastCalc() const { return FFastCalc; }
  // Every axis re-selects its value-to-pixel routines.
  void SetFastCalc(bool value);
  TAxisCalcPosLabels CalcPosLabelsHook;
  // Every axis becomes fully automatic.
  void Reset();
  // Frees every axis (each leaves the list as it goes).
  void Clear();

 private:
  TCustomAxisPanel* FChart;
  std::vector<TChartAxis*> FItems;
  bool FFastCalc = false;
};

class TChartCustomAxes : public TOwnedCollection {
  KIV_CLASS(TChartCustomAxes, TOwnedCollection)

 public:
  explicit TChartCustomAxes(TPersistent* owner);
  TChartAxis* Get(int index) const;
  void Put(int index, const TChartAxis* axis);
  // Every custom axis whose master is the axis takes its range.
  void ResetScales(TChartAxis* axis);
};

// ---------------------------------------------------------------- paging

class TChartPage : public TPersistent {
  KIV_CLASS(TChartPage, TPersistent)

 public:
  explicit TChartPage(TCustomAxisPanel* chart = nullptr) : FChart(chart) {}
  TCustomAxisPanel* Chart() const { return FChart; }
  TPersistent* GetOwner() const override;

  bool AutoScale() const { return FAutoScale; }
  void SetAutoScale(bool v);
  int Current() const { return FCurrent; }
  // Limited to 1..Count; a change broadcasts TChartChangePage and calls OnPageChange.
  void SetCurrent(int v);
  int MaxPointsPerPage() const { return FMaxPointsPerPage; }
  // ChartException for v < 0.
  void SetMaxPointsPerPage(int v);
  void SetPointsPerPage(int v) { SetMaxPointsPerPage(v); }
  bool ScaleLastPage() const { return FScaleLastPage; }
  void SetScaleLastPage(bool v);
  // Number of pages: 1 without paging or series.
  int Count() const;
  int FirstValueIndex() const { return (FCurrent - 1) * FMaxPointsPerPage; }
  void NextPage();
  void PreviousPage();
  void Assign(const TPersistent* source) override;

 private:
  void Changed();
  TCustomAxisPanel* FChart;
  bool FAutoScale = false;
  int FCurrent = 1;
  int FMaxPointsPerPage = 0;
  bool FScaleLastPage = true;
};

// ---------------------------------------------------------------- tools

enum TChartToolEvent { cteAfterDraw, cteBeforeDrawSeries, cteBeforeDraw, cteBeforeDrawAxes, cteAfterDrawSeries,
                       cteMouseLeave };
enum TChartMouseEvent { cmeDown, cmeMove, cmeUp };
enum TWheelMouseEvent { wmeDown, wmeMove, wmeUp };

// Followed by a design-time editor; does nothing at run time.
class TKivCustomDesigner {
 public:
  virtual ~TKivCustomDesigner() = default;
  virtual void Refresh() {}
  virtual void Repaint() {}
};

class TKivCustomTool : public TCustomChartElement {
  KIV_CLASS(TKivCustomTool, TCustomChartElement)

 public:
  explicit TKivCustomTool(TComponent* owner = nullptr);
  ~TKivCustomTool() override;

  virtual void ChartEvent(TChartToolEvent /*event*/) {}
  virtual void ChartMouseEvent(TChartMouseEvent /*event*/, TMouseButton /*button*/, TShiftState /*shift*/,
                               int /*x*/, int /*y*/) {}
  virtual void SeriesEvent(TChartToolEvent /*event*/) {}
  virtual void WheelMouseEvent(TWheelMouseEvent /*event*/, int /*delta*/, int /*x*/, int /*y*/) {}
  virtual QString Description() const { return QString(); }
  virtual QString LongDescription() const { return QString(); }
  // Leaves the old chart's tool list and joins the new one's.
  void SetParentChart(TCustomAxisPanel* chart) override;
};

class TKivCustomToolSeries : public TKivCustomTool {
  KIV_CLASS(TKivCustomToolSeries, TKivCustomTool)

 public:
  explicit TKivCustomToolSeries(TComponent* owner = nullptr);
  TChartSeries* Series() const { return FSeries; }
  virtual void SetSeries(TChartSeries* series);
  // The series' axes; without a series the first standard axis with active series.
  TChartAxis* GetHorizAxis() const;
  TChartAxis* GetVertAxis() const;
  void Assign(const TPersistent* source) override;
  QString GetEditorClass() const override { return "TSeriesToolEditor"; }

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  TChartSeries* FSeries = nullptr;
};

class TKivCustomToolAxis : public TKivCustomTool {
  KIV_CLASS(TKivCustomToolAxis, TKivCustomTool)

 public:
  explicit TKivCustomToolAxis(TComponent* owner = nullptr);
  TChartAxis* Axis() const { return FAxis; }
  // The tool follows the axis to its chart.
  virtual void SetAxis(TChartAxis* axis);
  void Assign(const TPersistent* source) override;
  // "AxisID": the axis' index in its chart's axis list.
  void DefineProperties(TFiler& filer) override;
  QString GetEditorClass() const override { return "TAxisToolEditor"; }

 private:
  void ReadAxisID(int index);
  TChartAxis* FAxis = nullptr;
};

// The chart's tools in order of joining. Clear frees them. A chart publishes the list
// read-only (it streams nothing: the tools are the chart's children).
class TChartTools : public TPersistent {
  KIV_CLASS(TChartTools, TPersistent)

 public:
  explicit TChartTools(TCustomAxisPanel* chart = nullptr) : FChart(chart) {}
  ~TChartTools() override;
  TCustomAxisPanel* Chart() const { return FChart; }
  TComponent* ChartComponent() const;
  int Count() const { return int(FItems.size()); }
  TKivCustomTool* Get(int index) const { return FItems.at(size_t(index)); }
  TKivCustomTool* operator[](int index) const { return Get(index); }
  int IndexOf(const TKivCustomTool* tool) const;
  TKivCustomTool* Add(TKivCustomTool* tool);
  // A new tool of the class, owned by the list's chart; null when the class makes no tool.
  TKivCustomTool* Add(const TClassInfo* toolClass);
  template <class T>
  T* Add() {
    return static_cast<T*>(Add(new T(ChartComponent())));
  }
  void SetActive(bool value);
  void Clear();
  // Takes the tool out of the list without freeing it.
  void Remove(const TKivCustomTool* tool);
  // Swaps two entries (indexes outside the list do nothing).
  void Exchange(int index1, int index2);
  auto begin() const { return FItems.begin(); }
  auto end() const { return FItems.end(); }

 private:
  friend class TKivCustomTool;
  void Append(TKivCustomTool* tool) { FItems.push_back(tool); }
  TCustomAxisPanel* FChart;
  std::vector<TKivCustomTool*> FItems;
};

// ---------------------------------------------------------------- small companions of the unit

// Draws the element class' editor bitmap with its top-left corner at (x, y).
void KivDrawBitmapEditor(TCanvas3D* canvas, TCustomChartElement* element, int x, int y);
// The unit's class registrations (axis title, axis, depth axis, marks, groups, page).
void RegisterKivEngineClasses();
