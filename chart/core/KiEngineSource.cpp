// Data sources of a series: the list and its linking rules, data-source components and their
// registry, and the helpers editors use to list series.
#include "KiEngineSource.h"

#include <algorithm>

#include "KiEngineFunction.h"
#include "KiEnginePanel.h"
#include "KivConst.h"
#include "MessageDialog.h"
#include "ScopeGuard.h"
#include "StringList.h"

// ---------------------------------------------------------------------------------------------
// TDataSourcesList

int TDataSourcesList::IndexOf(const TComponent* component) const {
  const auto it = std::find(FItems.begin(), FItems.end(), component);
  return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

int TDataSourcesList::Add(TComponent* component) {
  return FOwner->InternalSetDataSource(component, false);
}

void TDataSourcesList::Remove(TComponent* component) {
  const int index = IndexOf(component);
  if (index < 0) return;
  if (index > 0) {
    FItems.erase(FItems.begin() + index);
    if (auto* series = dynamic_cast<TChartSeries*>(component)) series->RemoveLinkedSeries(FOwner);
  }
  // The first entry stays until the series has unlinked it: the chart must still see it as the
  // series' data source to make a data-source component let go of the series.
  FOwner->InternalRemoveDataSource(component);
  // Without its first data source the series keeps none, even while it is being destroyed.
  if (index == 0 && IndexOf(component) == 0) Clear();
}

void TDataSourcesList::Clear() {
  FOwner->RemoveAllLinkedSeries();
  std::vector<TComponent*> items;
  items.swap(FItems);
  for (TComponent* c : items) TKivSeriesSource::Unwatch(FOwner, c);
  if (!FOwner->HasManualData) FOwner->Clear();
}

// ---------------------------------------------------------------------------------------------
// TChartSeries: data sources

void TChartSeries::SetDataSource(TComponent* component) {
  if (component != nullptr) {
    InternalSetDataSource(component, true);
  } else if (TComponent* first = DataSource()) {
    FDataSources.Remove(first);
  }
}

int TChartSeries::InternalSetDataSource(TComponent* component, bool replace) {
  if (component == nullptr) return -1;
  if (FParentChart != nullptr) {
    if (!FParentChart->IsValidDataSource(this, component)) {
      const QString name = component->Name().empty() ? QString::fromStdString(component->ClassName())
                                                     : QString::fromStdString(component->Name());
      throw ChartException(KivFormatMessage(KivMsg_SeriesInvDataSource, {name}));
    }
  } else if (!IsValidDataSource(component)) {
    throw ChartException(KivMsg_SeriesSetDataSource);
  }
  if (FDataSources.IndexOf(component) >= 0) return -1;
  if (auto* series = dynamic_cast<TChartSeries*>(component); series != nullptr && FParentChart != nullptr)
    FParentChart->CheckOtherSeries(this, series);
  if (replace && !HasState(csLoading)) FDataSources.Clear();
  const int index = InternalAddDataSource(component);
  CheckDataSource();
  return index;
}

int TChartSeries::InternalAddDataSource(TComponent* component) {
  if (component == nullptr) return -1;
  FDataSources.FItems.push_back(component);
  HasManualData = false;
  if (auto* series = dynamic_cast<TChartSeries*>(component)) {
    series->AddLinkedSeries(this);
    series->FreeNotification(this);
  } else {
    component->FreeNotification(this);
    if (auto* source = dynamic_cast<TKivSeriesSource*>(component);
        source != nullptr && source->Series() != nullptr && source->Series() != this) {
      TChartSeries* old = source->Series();
      const bool wasActive = source->Active();
      source->Close();
      if (source->Owner() == old) {
        old->RemoveComponent(source);
        InsertComponent(source);
      }
      source->FSeries = this;
      source->FreeNotification(this);
      // An old series that neither lists nor is fed by the source no longer needs to hear of it.
      TKivSeriesSource::Unwatch(old, source);
      if (wasActive) source->Open();
    }
  }
  return FDataSources.Count() - 1;
}

void TChartSeries::InternalRemoveDataSource(TComponent* component) {
  if (FDestroying || component == nullptr) return;
  if (FParentChart != nullptr && DataSource() != nullptr) FParentChart->RemovedDataSource(this, component);
  if (component == DataSource()) FDataSources.Clear();
  // Only once the component has left the list and let go of the series can the watch end.
  TKivSeriesSource::Unwatch(this, component);
  CheckDataSource();
}

void TChartSeries::RemoveDataSource(TComponent* component) {
  FDataSources.Remove(component);
}

bool TChartSeries::IsValidDataSource(TComponent* component) {
  auto* series = dynamic_cast<TChartSeries*>(component);
  return series != nullptr && series != this && IsValidSeriesSource(series);
}

bool TChartSeries::IsValidSeriesSource(TChartSeries* series) {
  return FFunction == nullptr || FFunction->IsValidSource(series);
}

void TChartSeries::CheckDataSource() {
  if (FUpdateDepth > 0 || FParentChart == nullptr) return;
  FParentChart->CheckDatasource(this);
}

// ---------------------------------------------------------------------------------------------
// TKivSeriesSource

KIV_PROPERTIES(TKivSeriesSource) {
  return {
      PropBool("Active", &Self::Active, &Self::SetActive, false),
      PropComponent("Series", &Self::Series, &Self::SetSeries),
  };
}

TKivSeriesSource::TKivSeriesSource(TComponent* owner) : TComponent(owner) {}

TKivSeriesSource::~TKivSeriesSource() {
  Destroying();
  Close();
  // The link stays: the component's end tells the series, which forgets this source.
}

void TKivSeriesSource::SetSeries(TChartSeries* series) {
  if (series == FSeries) return;
  Close();
  TChartSeries* old = FSeries;
  FSeries = series;
  Unwatch(old, this);
  if (series != nullptr) {
    series->FreeNotification(this);
    series->SetDataSource(this);
  } else if (old != nullptr && old->DataSource() == this) {
    old->SetDataSource(nullptr);
  }
}

void TKivSeriesSource::SetActive(bool value) {
  if (value == FActive) return;
  if (FSeries != nullptr) {
    if (value) {
      if (!HasState(csLoading)) Load();
    } else if (!HasState(csDestroying) && !FSeries->HasState(csDestroying)) {
      FSeries->Clear();
    }
  }
  FActive = value;
}

void TKivSeriesSource::Close() {
  if (HasState(csLoading)) return;
  if (HasState(csDestroying)) {
    FActive = false;
    return;
  }
  SetActive(false);
}

void TKivSeriesSource::Refresh() {
  if (FActive && !HasState(csLoading)) Load();
}

void TKivSeriesSource::Loaded() {
  TComponent::Loaded();
  Refresh();
}

void TKivSeriesSource::Unwatch(TChartSeries* series, TComponent* component) {
  if (series == nullptr || component == nullptr || series->DataSources().IndexOf(component) >= 0) return;
  if (auto* source = dynamic_cast<TKivSeriesSource*>(component); source != nullptr && source->FSeries == series) return;
  component->RemoveFreeNotification(series);
}

bool TKivSeriesSource::HasSeries(const TChartSeries* series) const {
  const TComponent* source = series != nullptr ? series->DataSource() : nullptr;
  return source != nullptr && SameText(source->ClassName(), ClassName());
}

void TKivSeriesSource::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == opRemove && component == FSeries) FSeries = nullptr;
}

std::vector<const TClassInfo*>& KivSources() {
  static std::vector<const TClassInfo*> sources;
  return sources;
}

// ---------------------------------------------------------------------------------------------
// Helpers

void FillSeriesItems(TStrings* items, const std::vector<TChartSeries*>& list, bool useTitles) {
  items->BeginUpdate();
  sysutils::ScopeGuard end([items] { items->EndUpdate(); });
  for (TChartSeries* series : list) {
    if (!series->ShowInEditor() && !series->HasState(csDesigning)) continue;
    const QString text = useTitles ? SeriesTitleOrName(series) : QString::fromStdString(series->Name());
    items->AddObject(text.toStdString(), series);
  }
}

void ShowMessageUser(const QString& text) {
  ui::TMessageBox box{ui::mtError, std::string(), text.left(1023).toStdString(), ui::mbOK, {}};
  box.WithoutOwner = true;
  ui::ShowMessageBox(box);
}
