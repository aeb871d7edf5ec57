// The axis panel's series management: listing, colours, events and data-source checks.
#include "KiEnginePanel.h"

#include <algorithm>
#include <memory>

#include "KiEngineFunction.h"
#include "KiEngineSource.h"
#include "KivConst.h"
#include "KivProcs.h"
#include "ScopeGuard.h"

KIV_PROPERTIES(TCustomAxisPanel) {
  return {};
}

TCustomAxisPanel::TCustomAxisPanel(TComponent* owner)
    : TCustomKivPanelExtended(owner),
      FSeriesList(std::make_unique<TChartSeriesList>(this)),
      FAxes(std::make_unique<TChartAxes>(this)),
      FCustomAxes(std::make_unique<TChartCustomAxes>(this)),
      FTools(std::make_unique<TChartTools>(this)),
      FPages(std::make_unique<TChartPage>(this)) {
  auto quiet = sysutils::ScopedAssign(AutoInvalidate, false);
  CreateAxes();
}

void TCustomAxisPanel::CreateAxes() {
  auto make = [this](bool depth) -> TChartAxis* {
    return depth ? new TChartDepthAxis(this, FCustomAxes.get()) : new TChartAxis(this, FCustomAxes.get());
  };
  FBottomAxis = make(false);
  FBottomAxis->SetHorizontal(true);
  FTopAxis = make(false);
  FTopAxis->SetHorizontal(true);
  FTopAxis->SetOtherSide(true);
  FTopAxis->SetZPosition(100);
  FTopAxis->Grid()->ZPositionDefault = 100;
  FTopAxis->Grid()->SetZPosition(100);
  FLeftAxis = make(false);
  FLeftAxis->Title()->DefaultAngle = 90;
  FLeftAxis->Title()->SetAngle(90);
  FRightAxis = make(false);
  FRightAxis->Title()->DefaultAngle = 270;
  FRightAxis->Title()->SetAngle(270);
  FRightAxis->SetOtherSide(true);
  FRightAxis->SetZPosition(100);
  FRightAxis->Grid()->ZPositionDefault = 100;
  FRightAxis->Grid()->SetZPosition(100);
  FDepthAxis = make(true);
  FDepthTopAxis = make(true);
  for (TChartAxis* a : {FDepthAxis, FDepthTopAxis}) {
    a->IsDepth = true;
    a->SetVisible(false);
    a->SetCalcPosValue();
  }
  FDepthAxis->SetOtherSide(true);
}

TCustomAxisPanel::~TCustomAxisPanel() {
  Destroying();
  AutoInvalidate = false;
  // An axis tool leaves the list when its axis goes, and the list frees only what it holds:
  // remember them now, so those that leave below are still freed here.
  std::vector<TKivCustomTool*> axisTools;
  for (TKivCustomTool* tool : *FTools)
    if (dynamic_cast<TKivCustomToolAxis*>(tool)) axisTools.push_back(tool);
  FreeAllSeries();
  FPages.reset();
  FAxes->Clear();
  FCustomAxes.reset();
  FBottomAxis = FTopAxis = FLeftAxis = FRightAxis = FDepthAxis = FDepthTopAxis = nullptr;
  for (TChartSeries* series : *FSeriesList) series->FListedIn = nullptr;
  FSeriesList.reset();
  Designer.reset();
  std::vector<TKivCustomTool*> dropped;
  for (TKivCustomTool* tool : axisTools) {
    static_cast<TKivCustomToolAxis*>(tool)->SetAxis(nullptr);
    if (std::find(FTools->begin(), FTools->end(), tool) == FTools->end()) dropped.push_back(tool);
  }
  FTools->Clear();
  for (TKivCustomTool* tool : dropped) delete tool;
}

TChartSeries* TCustomAxisPanel::AddSeries(TChartSeries* series) {
  if (series != nullptr) series->SetParentChart(this);
  return series;
}

TChartSeries* TCustomAxisPanel::AddSeries(const TClassInfo* seriesClass) {
  return AddSeries(NewComponentAs<TChartSeries>(seriesClass, Owner()));
}

void TCustomAxisPanel::InternalAddSeries(TCustomChartSeries* series) {
  auto* chartSeries = dynamic_cast<TChartSeries*>(series);
  if (chartSeries == nullptr || chartSeries->FListedIn == this) return;
  if (series->ParentChart() != this) series->SetParentChart(this);
  if (chartSeries->FListedIn == this) return;
  series->Added();
  FSeriesList->Add(chartSeries);
  chartSeries->FListedIn = this;
  CountSeriesColor(chartSeries->GetSeriesColor(), 1);
  BroadcastSeriesEvent(series, seAdd);
  if (OnAddSeries) OnAddSeries(series);
  Invalidate();
}

void TCustomAxisPanel::RemoveSeries(TCustomChartSeries* series) {
  RemoveSeries(SeriesIndexOf(series));
}

void TCustomAxisPanel::RemoveSeries(int index) {
  if (index < 0 || index >= SeriesCount()) return;
  TChartSeries* series = Series(index);
  BroadcastSeriesEvent(series, seRemove);
  series->Removed();
  FSeriesList->Delete(index);
  series->FListedIn = nullptr;
  CountSeriesColor(series->GetSeriesColor(), -1);
  // A group holds only series of its chart: one that leaves (or is freed) leaves them all.
  // A series moved to another chart and freed there would leave its old group a dangling member.
  FSeriesList->Groups()->RemoveSeries(series);
  if (OnRemoveSeries) OnRemoveSeries(series);
  Invalidate();
}

void TCustomAxisPanel::FreeAllSeries(const TClassInfo* seriesClass) {
  if (!FSeriesList) return;
  for (TChartSeries* series : std::vector<TChartSeries*>(FSeriesList->Items())) {
    // Freeing one series may free others with it (the lines a composite function owns).
    if (SeriesIndexOf(series) < 0) continue;
    if (seriesClass != nullptr && !series->InheritsFrom(seriesClass)) continue;
    series->SetParentChart(nullptr);
    delete series;
  }
}

void TCustomAxisPanel::GetChildren(const TGetChildProc& proc, TComponent* root) {
  TCustomKivPanelExtended::GetChildren(proc, root);
  for (TChartSeries* series : std::vector<TChartSeries*>(FSeriesList->Items()))
    if (!series->InternalUse()) proc(series);
}

int TCustomAxisPanel::SeriesIndexOf(const TCustomChartSeries* series) const {
  // Compares pointers only: it is asked about series in their destructors and already freed.
  return FSeriesList ? FSeriesList->IndexOf(series) : -1;
}

int TCustomAxisPanel::GetMaxValuesCount() const {
  int result = 0;
  for (TChartSeries* s : *FSeriesList)
    if (s->Active()) result = std::max(result, s->Count());
  return result;
}

TColor TCustomAxisPanel::GetDefaultColor(int index) const {
  if (ChartPalette.empty()) return ::GetDefaultColor(index);
  const int n = static_cast<int>(ChartPalette.size());
  return ChartPalette[static_cast<size_t>(((index % n) + n) % n)];
}

TColor TCustomAxisPanel::GetFreeSeriesColor(bool checkBackground, TChartSeries* series) {
  const int n = ChartPalette.empty() ? static_cast<int>(ColorPalette.size()) : static_cast<int>(ChartPalette.size());
  for (int i = 0; i < n; ++i) {
    const TColor color = GetDefaultColor(i);
    if (IsFreeSeriesColor(color, checkBackground, series)) return color;
  }
  return GetDefaultColor(std::max(n - 1, 0));
}

bool TCustomAxisPanel::IsFreeSeriesColor(TColor color, bool /*checkBackground*/, TChartSeries* series) {
  const auto it = FSeriesColors.find(color);
  const int count = it == FSeriesColors.end() ? 0 : it->second;
  const bool own = series != nullptr && series->FListedIn == this && series->GetSeriesColor() == color;
  return count <= (own ? 1 : 0);
}

void TCustomAxisPanel::CountSeriesColor(TColor color, int count) {
  const auto it = FSeriesColors.try_emplace(color, 0).first;
  it->second += count;
  if (it->second == 0) FSeriesColors.erase(it);
}

void TCustomAxisPanel::BroadcastSeriesEvent(TCustomChartSeries* series, TChartSeriesEvent event) {
  TKivSeriesEvent e;
  e.Event = event;
  e.Series = series;
  BroadcastKivEvent(&e);
}

void TCustomAxisPanel::CheckDatasource(TChartSeries* series) {
  if (series == nullptr || series->HasState(csLoading)) return;
  TComponent* source = series->DataSource();
  if (auto* sourceSeries = dynamic_cast<TChartSeries*>(source)) {
    series->AddValues(sourceSeries);
  } else if (auto* component = dynamic_cast<TKivSeriesSource*>(source)) {
    component->Refresh();
  } else if (TKivFunction* function = series->FunctionType(); function != nullptr && function->NoSourceNeeded) {
    series->BeginUpdate();
    sysutils::ScopeGuard end([series] { series->EndUpdate(); });
    series->Clear();
    function->AddPoints(nullptr);
  } else if (!series->HasManualData && series->CanAddRandomPoints()) {
    series->FillSampleValues(series->NumSampleValues());
  }
}

bool TCustomAxisPanel::IsValidDataSource(TChartSeries* series, TComponent* component) {
  if (series->IsValidDataSource(component)) return true;
  if (auto* source = dynamic_cast<TKivSeriesSource*>(component)) return source->Available(this);
  return false;
}

void TCustomAxisPanel::RemovedDataSource(TChartSeries* series, TComponent* component) {
  auto* source = dynamic_cast<TKivSeriesSource*>(component);
  if (source != nullptr && series != nullptr && series->DataSource() == component && source->FSeries == series)
    source->FSeries = nullptr;
}

void TCustomAxisPanel::CheckOtherSeries(TChartSeries* series, TChartSeries* source) {
  if (series == nullptr || source == nullptr) return;
  for (TComponent* c : source->DataSources()) {
    if (c == series) throw ChartException(KivMsg_CircularSeries);
    if (auto* s = dynamic_cast<TChartSeries*>(c)) CheckOtherSeries(series, s);
  }
}

int TCustomAxisPanel::MultiLineTextWidth(const QString& text, int& numLines) {
  return AxisMultiLineTextWidth(Canvas(), text, numLines);
}

QString TCustomAxisPanel::FormattedValueLegend(TChartSeries* /*series*/, int /*valueIndex*/) {
  return QString();
}

TChartAxis* TCustomAxisPanel::CustomAxis(int index) const {
  return index >= 0 && index < FCustomAxes->Count() ? FCustomAxes->Get(index) : nullptr;
}

int TCustomAxisPanel::CustomAxisIndex(const TChartAxis* axis) const {
  for (int i = 0; i < FCustomAxes->Count(); ++i)
    if (FCustomAxes->Get(i) == axis) return i;
  return -1;
}
