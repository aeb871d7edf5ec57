// The axis panel's series management: listing, colours, events and data-source checks.
#include "KiEnginePanel.h"

#include <algorithm>

#include "KiEngineFunction.h"
#include "KiEngineSource.h"
#include "KivConst.h"
#include "KivProcs.h"
#include "ScopeGuard.h"

KIV_PROPERTIES(TCustomAxisPanel) {
  return {};
}

TCustomAxisPanel::TCustomAxisPanel(TComponent* owner) : TCustomKivPanelExtended(owner) {}

TCustomAxisPanel::~TCustomAxisPanel() {
  FreeAllSeries();
}

TChartSeries* TCustomAxisPanel::AddSeries(TChartSeries* series) {
  if (series != nullptr) series->SetParentChart(this);
  return series;
}

void TCustomAxisPanel::InternalAddSeries(TCustomChartSeries* series) {
  auto* chartSeries = dynamic_cast<TChartSeries*>(series);
  if (chartSeries == nullptr || SeriesIndexOf(series) >= 0) return;
  if (series->ParentChart() != this) series->SetParentChart(this);
  if (SeriesIndexOf(series) >= 0) return;
  series->Added();
  FSeriesList.push_back(chartSeries);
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
  FSeriesList.erase(FSeriesList.begin() + index);
  if (OnRemoveSeries) OnRemoveSeries(series);
  Invalidate();
}

void TCustomAxisPanel::FreeAllSeries() {
  while (!FSeriesList.empty()) {
    TChartSeries* series = FSeriesList.back();
    series->SetParentChart(nullptr);
    delete series;
  }
}

void TCustomAxisPanel::GetChildren(const TGetChildProc& proc, TComponent* root) {
  TCustomKivPanelExtended::GetChildren(proc, root);
  for (TChartSeries* series : std::vector<TChartSeries*>(FSeriesList))
    if (series->Owner() == root) proc(series);
}

int TCustomAxisPanel::SeriesIndexOf(const TCustomChartSeries* series) const {
  const auto it = std::find(FSeriesList.begin(), FSeriesList.end(), series);
  return it == FSeriesList.end() ? -1 : static_cast<int>(it - FSeriesList.begin());
}

int TCustomAxisPanel::GetMaxValuesCount() const {
  int result = 0;
  for (TChartSeries* s : FSeriesList)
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
  for (TChartSeries* s : FSeriesList)
    if (s != series && s->GetSeriesColor() == color) return false;
  return true;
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
  }
  // Sample values for series without data come with the series types.
}

bool TCustomAxisPanel::IsValidDataSource(TChartSeries* series, TComponent* component) {
  if (series->IsValidDataSource(component)) return true;
  if (auto* source = dynamic_cast<TKivSeriesSource*>(component)) return source->Available(this);
  return false;
}

void TCustomAxisPanel::RemovedDataSource(TChartSeries* /*series*/, TComponent* /*component*/) {}

void TCustomAxisPanel::CheckOtherSeries(TChartSeries* series, TChartSeries* source) {
  if (series == nullptr || source == nullptr) return;
  for (TComponent* c : source->DataSources()) {
    if (c == series) throw ChartException(KivMsg_CircularSeries);
    if (auto* s = dynamic_cast<TChartSeries*>(c)) CheckOtherSeries(series, s);
  }
}

int TCustomAxisPanel::MultiLineTextWidth(const QString& text, int& numLines) {
  QStringList lines = text.split(QChar(KivLineSeparator));
  if (lines.size() > 1 && lines.back().isEmpty()) lines.removeLast();
  numLines = static_cast<int>(lines.size());
  int width = 0;
  for (const QString& line : lines) width = std::max(width, Canvas()->TextWidth(line));
  return width;
}

QString TCustomAxisPanel::FormattedValueLegend(TChartSeries* /*series*/, int /*valueIndex*/) {
  return QString();
}

TChartAxis* TCustomAxisPanel::CustomAxis(int /*index*/) const {
  return nullptr;
}

int TCustomAxisPanel::CustomAxisIndex(const TChartAxis* /*axis*/) const {
  return -1;
}
