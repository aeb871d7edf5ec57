// Chart element and series base: points, colours, labels, notifications and linked series.
#include "KiEngineSeries.h"

#include <algorithm>
#include <cmath>

#include "KiEngineAxis.h"
#include "KiEngineFunction.h"
#include "KiEngineMarks.h"
#include "KiEnginePanel.h"
#include "KiEngineSource.h"
#include "KivConst.h"
#include "KivProcs.h"
#include "ScopeGuard.h"

namespace {
constexpr const char* kUnit = "KiEngine";

// A design-time editor that follows the chart hears of changes to its list of series.
void RefreshDesigner(TCustomAxisPanel* chart) {
  if (chart != nullptr && chart->Designer) chart->Designer->Refresh();
}
}  // namespace

bool KivRandomAtRunTime = false;

const TEnumInfo HorizAxisInfo("THorizAxis", {"aTopAxis", "aBottomAxis", "aBothHorizAxis", "aCustomHorizAxis"});
const TEnumInfo VertAxisInfo("TVertAxis", {"aLeftAxis", "aRightAxis", "aBothVertAxis", "aCustomVertAxis"});
const TEnumInfo SeriesRecalcOptionInfo("TSeriesRecalcOption", {"rOnDelete", "rOnModify", "rOnInsert", "rOnClear"});

ChartException::ChartException(const QString& message) : std::runtime_error(message.toStdString()) {}

QString KivFormatMessage(const QString& format, std::initializer_list<QString> args) {
  QString result;
  auto arg = args.begin();
  for (int i = 0; i < format.size(); ++i) {
    const QChar c = format[i];
    if (c == u'%' && i + 1 < format.size()) {
      const QChar spec = format[i + 1];
      if (spec == u'%') {
        result += u'%';
        ++i;
        continue;
      }
      if ((spec == u's' || spec == u'd') && arg != args.end()) {
        result += *arg++;
        ++i;
        continue;
      }
    }
    result += c;
  }
  return result;
}

// ---------------------------------------------------------------------------------------------
// TCustomChartElement

KIV_PROPERTIES(TCustomChartElement) {
  return {
      PropBool("Active", &Self::Active, &Self::SetActive, true),
      PropBool("ShowInEditor", &Self::ShowInEditor, &Self::SetShowInEditor, true),
      // Published by the series and tools that stream them.
      PropObject("Brush", &Self::Brush, &Self::SetBrush).Unpublished(),
      PropObject("Pen", &Self::Pen, &Self::SetPen).Unpublished(),
  };
}

TCustomChartElement::TCustomChartElement(TComponent* owner) : TComponent(owner) {
  FBrush = std::make_unique<TChartBrush>([this] { CanvasChanged(); });
  FPen = CreateChartPen();
}

TCustomChartElement::~TCustomChartElement() {
  if (FParentChart != nullptr) TCustomChartElement::SetParentChart(nullptr);
}

std::unique_ptr<TChartPen> TCustomChartElement::CreateChartPen() {
  return std::make_unique<TChartPen>([this] { CanvasChanged(); });
}

void TCustomChartElement::SetActive(bool value) {
  SetBooleanProperty(FActive, value);
}

void TCustomChartElement::SetPen(const TChartPen* value) {
  FPen->Assign(value);
}

void TCustomChartElement::SetParentChart(TCustomAxisPanel* chart) {
  FParentChart = chart;
}

void TCustomChartElement::Repaint() {
  if (FParentChart != nullptr) FParentChart->Invalidate();
}

void TCustomChartElement::SetBooleanProperty(bool& field, bool value) {
  if (field == value) return;
  field = value;
  Repaint();
}

void TCustomChartElement::SetColorProperty(TColor& field, TColor value) {
  if (field == value) return;
  field = value;
  Repaint();
}

void TCustomChartElement::SetDoubleProperty(double& field, double value) {
  if (field == value) return;
  field = value;
  Repaint();
}

void TCustomChartElement::SetIntegerProperty(int& field, int value) {
  if (field == value) return;
  field = value;
  Repaint();
}

void TCustomChartElement::SetStringProperty(QString& field, const QString& value) {
  if (field == value) return;
  field = value;
  Repaint();
}

void TCustomChartElement::Assign(const TPersistent* source) {
  if (const auto* other = dynamic_cast<const TCustomChartElement*>(source)) {
    FActive = other->FActive;
    FBrush->Assign(other->FBrush.get());
    FPen->Assign(other->FPen.get());
    SetTag(other->Tag());
    return;
  }
  TComponent::Assign(source);
}

TComponent* TCustomChartElement::GetParentComponent() const {
  return FParentChart;
}

void TCustomChartElement::SetParentComponent(TComponent* parent) {
  if (auto* chart = dynamic_cast<TCustomAxisPanel*>(parent)) SetParentChart(chart);
}

// ---------------------------------------------------------------------------------------------
// TCustomChartSeries

KIV_PROPERTIES(TCustomChartSeries) {
  return {
      PropBool("ShowInLegend", &Self::ShowInLegend, &Self::SetShowInLegend, true),
      PropStr("Title", &Self::Title, &Self::SetTitle),
  };
}

TCustomChartSeries::TCustomChartSeries(TComponent* owner) : TCustomChartElement(owner) {}

void TCustomChartSeries::SetActive(bool value) {
  if (value == Active()) return;
  TCustomChartElement::SetActive(value);
  if (FParentChart != nullptr) FParentChart->BroadcastSeriesEvent(this, seChangeActive);
  RefreshDesigner(FParentChart);
}

void TCustomChartSeries::SetTitle(const QString& value) {
  SetStringProperty(FTitle, value);
  if (FParentChart != nullptr) FParentChart->BroadcastSeriesEvent(this, seChangeTitle);
  RefreshDesigner(FParentChart);
}

void TCustomChartSeries::CalcHorizMargins(int& left, int& right) {
  left = 0;
  right = 0;
}

void TCustomChartSeries::CalcVerticalMargins(int& top, int& bottom) {
  top = 0;
  bottom = 0;
}

void TCustomChartSeries::Added() {}

void TCustomChartSeries::Removed() {}

void TCustomChartSeries::GalleryChanged3D(bool is3D) {
  if (FParentChart != nullptr) FParentChart->SetView3D(is3D);
}

bool TCustomChartSeries::SameClass(const TCustomChartSeries* other) const {
  return other != nullptr && (InheritsFrom(other->ClassType()) || other->InheritsFrom(ClassType()));
}

void TCustomChartSeries::Assign(const TPersistent* source) {
  if (const auto* other = dynamic_cast<const TCustomChartSeries*>(source)) {
    FShowInLegend = other->FShowInLegend;
    FTitle = other->FTitle;
    FStyle = other->FStyle;
    FIdentifier = other->FIdentifier;
  }
  TCustomChartElement::Assign(source);
}

void TCustomChartSeries::DefineProperties(TFiler& filer) {
  TCustomChartElement::DefineProperties(filer);
  filer.DefineProperty(
      "Identifier", [this](TReader& r) { FIdentifier = QString::fromStdString(r.ReadString()); },
      [this](TWriter& w) { w.WriteString(FIdentifier.toStdString()); }, !FIdentifier.isEmpty());
  filer.DefineProperty(
      "Style",
      [this](TReader& r) {
        const int64_t bits = r.ReadInt64();
        FStyle = 0;
        for (int i = tssIsTemplate; i <= tssHideDataSource; ++i)
          if (bits & (int64_t{1} << i)) FStyle |= 1u << i;
      },
      [this](TWriter& w) { w.WriteInteger(FStyle & kChartSeriesStyleMask); }, FStyle != 0);
}

// ---------------------------------------------------------------------------------------------
// TLabelsList

QString TLabelsList::GetLabel(int index) const {
  if (index < 0 || index >= Count()) return QString();
  return FItems[static_cast<size_t>(index)];
}

void TLabelsList::SetLabel(int index, const QString& text) {
  if (index < 0) return;
  if (text.isEmpty()) {
    if (index < Count()) FItems[static_cast<size_t>(index)].clear();
  } else {
    if (index >= Count()) FItems.resize(static_cast<size_t>(index) + 1);
    FItems[static_cast<size_t>(index)] = text;
  }
  if (FOwner != nullptr) FOwner->Repaint();
}

void TLabelsList::InsertLabel(int index, const QString& text) {
  if (index < 0 || (text.isEmpty() && FItems.empty())) return;
  if (index > Count()) FItems.resize(static_cast<size_t>(index));
  FItems.insert(FItems.begin() + index, text);
}

void TLabelsList::DeleteLabel(int index) {
  if (index >= 0 && index < Count()) FItems.erase(FItems.begin() + index);
}

void TLabelsList::DeleteRange(int start, int count) {
  const int first = std::clamp(start, 0, Count());
  const int last = std::clamp(start + count, first, Count());
  FItems.erase(FItems.begin() + first, FItems.begin() + last);
}

void TLabelsList::Exchange(int a, int b) {
  const int needed = std::max(a, b) + 1;
  if (needed > Count()) FItems.resize(static_cast<size_t>(needed));
  std::swap(FItems[static_cast<size_t>(a)], FItems[static_cast<size_t>(b)]);
}

int TLabelsList::IndexOfLabel(const QString& text, bool caseSensitive) const {
  if (caseSensitive) {
    for (int i = 0; i < Count(); ++i)
      if (FItems[static_cast<size_t>(i)] == text) return i;
    return -1;
  }
  // Upper case, not case folding: the two disagree on letters such as the dotless i.
  const QString wanted = text.toUpper();
  for (int i = 0; i < Count(); ++i)
    if (FItems[static_cast<size_t>(i)].toUpper() == wanted) return i;
  return -1;
}

void TLabelsList::Clear() {
  std::vector<QString>().swap(FItems);
}

// ---------------------------------------------------------------------------------------------
// TChartSeries: construction and chart membership

KIV_PROPERTIES(TChartSeries) {
  return {
      PropBool("ColorEachPoint", &Self::ColorEachPoint, &Self::SetColorEachPoint, false),
      PropStr("ColorSource", &Self::ColorSource, &Self::SetColorSource),
      PropInt("Cursor", &Self::Cursor, &Self::SetCursor, crDefault),
      PropInt("Depth", &Self::Depth, &Self::SetDepth, -1),
      PropEnum("HorizAxis", &Self::HorizAxis, &Self::SetHorizAxis, HorizAxisInfo, aBottomAxis),
      PropObject("Marks", &Self::Marks, &Self::SetMarks),
      // The chart a series belongs to is its parent in a file, never a setting of it.
      PropComponent("ParentChart", &Self::ParentChart, &Self::SetParentChart).NotStored(),
      PropComponent("DataSource", &Self::DataSource, &Self::SetDataSource),
      PropStr("PercentFormat", &Self::PercentFormat, &Self::SetPercentFormat)
          .Stored(&Self::IsPercentFormatStored),
      PropColor("SeriesColor", &Self::SeriesColor, &Self::SetSeriesColor, clDefault)
          .Stored(&Self::IsColorStored),
      PropStr("ValueFormat", &Self::ValueFormat, &Self::SetValueFormat).Stored(&Self::IsValueFormatStored),
      PropEnum("VertAxis", &Self::VertAxis, &Self::SetVertAxis, VertAxisInfo, aLeftAxis),
      PropStr("XLabelsSource", &Self::XLabelsSource, &Self::SetLabelsSource),
      PropMethod("AfterDrawValues", &Self::AfterDrawValues),
      PropMethod("BeforeDrawValues", &Self::BeforeDrawValues),
      PropMethod("OnAfterAdd", &Self::OnAfterAdd),
      PropMethod("OnBeforeAdd", &Self::OnBeforeAdd),
      PropMethod("OnClearValues", &Self::OnClearValues),
      PropMethod("OnClick", &Self::OnClick),
      PropMethod("OnDblClick", &Self::OnDblClick),
      PropMethod("OnGetMarkText", &Self::OnGetMarkText),
      PropMethod("OnMouseEnter", &Self::OnMouseEnter),
      PropMethod("OnMouseLeave", &Self::OnMouseLeave),
      PropObject("XValues", &Self::XValues, &Self::SetXValues),
      PropObject("YValues", &Self::YValues, &Self::SetYValues),
  };
}

TChartSeries::TChartSeries(TComponent* owner)
    : TCustomChartSeries(owner), FLabels(this), FDataSources(this) {
  FX = new TChartValueList(this, KivMsg_ValuesX);
  FX->SetOrder(loAscending);
  FY = new TChartValueList(this, KivMsg_ValuesY);
  FMandatory = FY;
  FNotMandatory = FX;
  FMarks = std::make_unique<TSeriesMarks>(this);
  FValueFormat = KivMsg_DefValueFormat;
  FPercentFormat = KivMsg_DefPercentFormat;
}

TChartSeries::~TChartSeries() {
  FDestroying = true;
  // Off the chart first: the series' own kind is gone by now, and a chart still holding it would
  // call into what is left of it while the function and the points are freed.
  if (FParentChart != nullptr) SetParentChart(nullptr);
  if (FFunction != nullptr) {
    TKivFunction* function = FFunction;
    FFunction = nullptr;
    delete function;
  }
  RemoveAllLinkedSeries();
  std::vector<TComponent*> sources;
  sources.swap(FDataSources.FItems);
  for (TComponent* source : sources) {
    if (source == nullptr) continue;
    if (source->Owner() == this && dynamic_cast<TChartSeries*>(source) == nullptr) {
      source->RemoveFreeNotification(this);
      delete source;
    } else {
      // A component still feeding this series keeps the link and hears of its end.
      TKivSeriesSource::Unwatch(this, source);
    }
  }
  for (TChartSeries* linked : std::vector<TChartSeries*>(FLinkedSeries)) {
    auto& items = linked->FDataSources.FItems;
    items.erase(std::remove(items.begin(), items.end(), this), items.end());
  }
  // The series that followed this one lose its points with it, each by its own recalculation
  // options, as on a clear; followers that go down at the same time are left alone.
  std::erase_if(FLinkedSeries, [](const TChartSeries* linked) { return linked->HasState(csDestroying); });
  TChartSeries::Clear();
  FLinkedSeries.clear();
  FValuesList.Clear();
  FX = FY = FMandatory = FNotMandatory = nullptr;
  FColors.reset();
  FLabels.Clear();
  FMarks.reset();
}

void TChartSeries::SetParentChart(TCustomAxisPanel* chart) {
  if (chart == FParentChart) return;
  if (FParentChart != nullptr) FParentChart->RemoveSeries(this);
  TCustomChartElement::SetParentChart(chart);
  if (FMarks) FMarks->SetParent(chart);
  if (chart != nullptr) chart->InternalAddSeries(this);
}

void TChartSeries::Added() {
  if (FColor == clDefault && FParentChart != nullptr) {
    // Through the virtual setter, so that series whose pens carry the colour follow it.
    ChangeInternalColor(FParentChart->GetFreeSeriesColor(true, this));
    FParentChart->BroadcastSeriesEvent(this, seChangeColor);
  }
  CheckDataSource();
}

void TChartSeries::Removed() {
  if (FParentChart != nullptr && FParentChart->Cursor() == FCursor)
    FParentChart->SetCursor(FParentChart->SavedCursor);
  RemoveAllLinkedSeries();
  FParentChart = nullptr;
}

void TChartSeries::GetChildren(const TGetChildProc& proc, TComponent* root) {
  TCustomChartSeries::GetChildren(proc, root);
  if (FFunction != nullptr) proc(FFunction);
}

void TChartSeries::SetFunction(TKivFunction* function) {
  if (function == FFunction) return;
  if (FFunction != nullptr) {
    TKivFunction* old = FFunction;
    FFunction = nullptr;
    old->RemoveFreeNotification(this);
    if (old->ParentSeries() == this) old->SetParentSeries(nullptr);
    delete old;
  }
  FFunction = function;
  if (function != nullptr) {
    if (function->ParentSeries() != this) function->SetParentSeries(this);
    HasManualData = false;
    function->FreeNotification(this);
  }
  CheckDataSource();
}

void TChartSeries::Notification(TComponent* component, TOperation operation) {
  TCustomChartSeries::Notification(component, operation);
  if (operation != opRemove || FDestroying) return;
  if (component == FFunction) FFunction = nullptr;
  if (FDataSources.IndexOf(component) >= 0) {
    auto& items = FDataSources.FItems;
    items.erase(std::remove(items.begin(), items.end(), component), items.end());
  }
  FLinkedSeries.erase(std::remove(FLinkedSeries.begin(), FLinkedSeries.end(), component), FLinkedSeries.end());
}

// ---------------------------------------------------------------------------------------------
// Value lists

void TChartSeries::SetChartValueList(TChartValueList* list, const TChartValueList* source) {
  list->Assign(source);
  Repaint();
}

void TChartSeries::SetHorizontal() {
  FMandatory = FX;
  FNotMandatory = FY;
  FYMandatory = false;
}

TChartValueList* TChartSeries::GetYValueList(const QString& name) const {
  for (int i = 2; i < FValuesList.Count(); ++i)
    if (FValuesList[i]->Name().compare(name, Qt::CaseInsensitive) == 0) return FValuesList[i];
  return FMandatory;
}

void TChartSeries::ReplaceList(TChartValueList* oldList, TChartValueList* newList) {
  const int index = FValuesList.IndexOf(oldList);
  if (index < 0 || newList == nullptr || newList == oldList) return;
  FValuesList.Remove(newList);
  newList->SetName(oldList->Name());
  auto replace = [&](TChartValueList*& slot) {
    if (slot == oldList) slot = newList;
  };
  replace(FX);
  replace(FY);
  replace(FMandatory);
  replace(FNotMandatory);
  const int at = FValuesList.IndexOf(oldList);
  FValuesList.Remove(oldList);
  delete oldList;
  FValuesList.Insert(at, newList);
}

// ---------------------------------------------------------------------------------------------
// Points

int TChartSeries::AddXY(double x, double y, const QString& label, TColor color) {
  FX->StageValue(x);
  FY->StageValue(y);
  if (OnBeforeAdd && !OnBeforeAdd(this)) return -1;
  const int index = FX->AddChartValue();
  for (TChartValueList* list : FValuesList)
    if (list != FX) list->InsertChartValue(index, list->StagedValue());
  if (FColors)
    FColors->insert(FColors->begin() + std::min<size_t>(index, FColors->size()), color);
  else if (color != clDefault) {
    EnsureColors();
    (*FColors)[static_cast<size_t>(index)] = color;
  }
  if (!label.isEmpty() || !FLabels.Empty()) FLabels.InsertLabel(index, label);
  if (FUpdateDepth == 0) NotifyNewValue(this, index);
  return index;
}

int TChartSeries::Add(double value, const QString& label, TColor color) {
  if (FYMandatory) return AddXY(FX->Count(), value, label, color);
  return AddXY(value, FY->Count(), label, color);
}

int TChartSeries::AddX(double x, const QString& label, TColor color) {
  return AddXY(x, FX->Count(), label, color);
}

int TChartSeries::AddY(double y, const QString& label, TColor color) {
  return AddXY(FX->Count(), y, label, color);
}

int TChartSeries::AddNull(double value) {
  return Add(value, QString(), clNone);
}

int TChartSeries::AddNull(const QString& label) {
  return Add(0, label, clNone);
}

int TChartSeries::AddNullXY(double x, double y, const QString& label) {
  return AddXY(x, y, label, clNone);
}

int TChartSeries::AddArray(const double* values, int lastIndex) {
  BeginUpdate();
  sysutils::ScopeGuard end([this] { EndUpdate(); });
  for (int i = 0; i <= lastIndex; ++i) Add(values[i]);
  return lastIndex + 1;
}

void TChartSeries::SetXValue(int index, double value) {
  FX->EditValues()[static_cast<size_t>(index)] = value;
  Repaint();
}

void TChartSeries::SetYValue(int index, double value) {
  FY->EditValues()[static_cast<size_t>(index)] = value;
  Repaint();
}

void TChartSeries::FreeMarkEntries(int index) {
  if (!FMarks) return;
  FMarks->Positions().Delete(index);
  FMarks->Items().Delete(index);
}

void TChartSeries::Delete(int index) {
  if (index < 0 || index >= Count())
    throw ChartException(
        KivFormatMessage(KivMsg_SeriesDelete, {QString::number(index), QString::number(Count() - 1)}));
  for (TChartValueList* list : FValuesList) list->Delete(index);
  if (FColors && index < static_cast<int>(FColors->size())) FColors->erase(FColors->begin() + index);
  FLabels.DeleteLabel(index);
  FreeMarkEntries(index);
  NotifyValue(veDelete, index);
  if (Active()) Repaint();
}

void TChartSeries::Delete(int start, int count, bool removeGap) {
  if (count <= 0)
    KivAssertFailed(QStringLiteral("Quantity of data points to delete must be greater than zero."), kUnit,
                    __LINE__);
  if (start < 0 || static_cast<int64_t>(start) + count - 1 >= Count())
    KivAssertFailed(QStringLiteral("Quantity of data to delete must be less than Count."), kUnit, __LINE__);
  for (TChartValueList* list : FValuesList) list->Delete(start, count);
  if (FColors) {
    const size_t first = std::min<size_t>(start, FColors->size());
    const size_t last = std::min<size_t>(static_cast<size_t>(start) + count, FColors->size());
    FColors->erase(FColors->begin() + first, FColors->begin() + last);
    if (FColors->empty()) FColors.reset();
  }
  FLabels.DeleteRange(start, count);
  if (FMarks) FMarks->Positions().DeleteRange(start, count);
  NotifyValue(veDelete, -1);
  if (Active()) Repaint();
  if (removeGap) FNotMandatory->FillSequence();
}

void TChartSeries::ClearLists() {
  for (TChartValueList* list : FValuesList) list->ClearValues();
  FColors.reset();
  FLabels.Clear();
  if (FMarks) FMarks->Clear();
}

void TChartSeries::Clear() {
  FirstValueIndex = -1;
  LastValueIndex = -1;
  ClearLists();
  if (OnClearValues) OnClearValues(this);
  NotifyValue(veClear, 0);
  if (FFunction != nullptr) FFunction->Clear();
  if (Active() && FParentChart != nullptr && !FParentChart->HasState(csDestroying)) Repaint();
}

void TChartSeries::SwapValueIndex(int a, int b) {
  for (TChartValueList* list : FValuesList) list->Exchange(a, b);
  if (FColors) {
    const size_t needed = static_cast<size_t>(std::max(a, b)) + 1;
    if (FColors->size() < needed) FColors->resize(needed, clDefault);
    std::swap((*FColors)[static_cast<size_t>(a)], (*FColors)[static_cast<size_t>(b)]);
  }
  if (!FLabels.Empty()) FLabels.Exchange(a, b);
}

void TChartSeries::SortByLabels(TChartListOrder order) {
  if (order == loNone) return;
  KivSort(
      0, Count() - 1,
      [this, order](int a, int b) {
        const int c = QString::compare(FLabels.GetLabel(a), FLabels.GetLabel(b), Qt::CaseSensitive);
        const int sign = c < 0 ? -1 : (c > 0 ? 1 : 0);
        return order == loDescending ? -sign : sign;
      },
      [this](int a, int b) { SwapValueIndex(a, b); });
  FNotMandatory->FillSequence();
  Repaint();
}

void TChartSeries::CheckOrder() {
  if (FMandatory->Order() != loNone) {
    FMandatory->Sort();
    if (FNotMandatory->ValueSource().isEmpty()) FNotMandatory->FillSequence();
  }
  Repaint();
}

// ---------------------------------------------------------------------------------------------
// Colours

void TChartSeries::EnsureColors() {
  if (FColors) return;
  FColors = std::make_unique<std::vector<TColor>>(static_cast<size_t>(Count()), clDefault);
}

TColor TChartSeries::InternalColor(int index) const {
  if (!FColors || index < 0 || index >= static_cast<int>(FColors->size())) return clDefault;
  return (*FColors)[static_cast<size_t>(index)];
}

TColor TChartSeries::GetValueColor(int index) const {
  const TColor color = InternalColor(index);
  if (color != clDefault) return color;
  if (!FColorEachPoint) return GetSeriesColor();
  return FParentChart != nullptr ? FParentChart->GetDefaultColor(index) : ::GetDefaultColor(index);
}

void TChartSeries::SetValueColor(int index, TColor color) {
  if (!FColors && color == clDefault) return;
  EnsureColors();
  if (index >= static_cast<int>(FColors->size())) FColors->resize(static_cast<size_t>(index) + 1, clDefault);
  (*FColors)[static_cast<size_t>(index)] = color;
  Repaint();
}

void TChartSeries::ColorRange(TChartValueList* list, double from, double to, TColor color) {
  for (int i = 0; i < Count(); ++i) {
    const double v = list->GetValue(i);
    if (v >= from && v <= to && !IsNull(i)) {
      EnsureColors();
      (*FColors)[static_cast<size_t>(i)] = color;
    }
  }
  Repaint();
}

void TChartSeries::SetSeriesColor(TColor color) {
  if (FChangingAutoColor) {
    // The automatic colour first. A series of automatic colour stays automatic (even while
    // loading); one coloured by hand takes the new colour as its own below.
    if (color != FAutoColor) {
      SetColors(FColor, color);
      Repaint();
    }
    if (FColor == clDefault) return;
  }
  // Automatic, or the automatic colour, set again keeps the series automatic (it follows the
  // palette and is not stored). A colour read from a file stays the user's even where the chart
  // happens to give the same one: otherwise it would be lost on the next save.
  if (FColor == clDefault && (color == clDefault || (color == FAutoColor && !HasState(csLoading)))) return;
  // The same colour again is announced again (listeners may have come since), but not when a
  // listener sets it while the chart tells of a colour: one that sets the colour it is told of
  // (to this series or to others) would otherwise announce it again until the stack runs out.
  const bool same = color == FColor && color == FAutoColor;
  if (same && FParentChart != nullptr && FParentChart->FAnnouncingSeriesColor) return;
  SetColors(color, color);
  Repaint();
  if (FParentChart != nullptr) {
    auto announcing = sysutils::ScopedAssign(FParentChart->FAnnouncingSeriesColor, true);
    FParentChart->BroadcastSeriesEvent(this, seChangeColor);
  }
}

void TChartSeries::SetColors(TColor color, TColor autoColor) {
  const TColor before = GetSeriesColor();
  FColor = color;
  FAutoColor = autoColor;
  if (FListedIn != nullptr && GetSeriesColor() != before) {
    FListedIn->CountSeriesColor(before, -1);
    FListedIn->CountSeriesColor(GetSeriesColor(), 1);
  }
}

void TChartSeries::ChangeInternalColor(TColor color) {
  auto automatic = sysutils::ScopedAssign(FChangingAutoColor, true);
  SetSeriesColor(color);
}

void TChartSeries::SetColorSource(const QString& value) {
  if (value == FColorSource) return;
  FColorSource = value;
  CheckDataSource();
}

void TChartSeries::SetLabelsSource(const QString& value) {
  if (value == FLabelsSource) return;
  FLabelsSource = value;
  CheckDataSource();
}

// ---------------------------------------------------------------------------------------------
// Formats and axes

void TChartSeries::SetValueFormat(const QString& value) {
  SetStringProperty(FValueFormat, value);
}

void TChartSeries::SetPercentFormat(const QString& value) {
  SetStringProperty(FPercentFormat, value);
}

bool TChartSeries::IsValueFormatStored() const {
  return FValueFormat != KivMsg_DefValueFormat;
}

bool TChartSeries::IsPercentFormatStored() const {
  return FPercentFormat != KivMsg_DefPercentFormat;
}

void TChartSeries::SetHorizAxis(THorizAxis value) {
  if (value == FHorizAxis) return;
  FHorizAxis = value;
  // Another axis lets go of the custom one, or the series would still scale it; a stream being
  // read sets the custom axis after this.
  if (value != aCustomHorizAxis && !HasState(csLoading)) FCustomHorizAxis = nullptr;
  Repaint();
}

void TChartSeries::SetVertAxis(TVertAxis value) {
  if (value == FVertAxis) return;
  FVertAxis = value;
  if (value != aCustomVertAxis && !HasState(csLoading)) FCustomVertAxis = nullptr;
  Repaint();
}

void TChartSeries::SetCustomHorizAxis(TChartAxis* axis) {
  FCustomHorizAxis = axis;
  FHorizAxis = axis != nullptr ? aCustomHorizAxis : aBottomAxis;
  Repaint();
}

void TChartSeries::SetCustomVertAxis(TChartAxis* axis) {
  FCustomVertAxis = axis;
  FVertAxis = axis != nullptr ? aCustomVertAxis : aLeftAxis;
  Repaint();
}

TChartAxis* TChartSeries::GetHorizAxis() const {
  if (FParentChart == nullptr) return nullptr;
  switch (FHorizAxis) {
    case aTopAxis:
      return FParentChart->TopAxis();
    case aCustomHorizAxis:
      return FCustomHorizAxis != nullptr ? FCustomHorizAxis : FParentChart->BottomAxis();
    default:
      return FParentChart->BottomAxis();
  }
}

TChartAxis* TChartSeries::GetVertAxis() const {
  if (FParentChart == nullptr) return nullptr;
  switch (FVertAxis) {
    case aRightAxis:
      return FParentChart->RightAxis();
    case aCustomVertAxis:
      return FCustomVertAxis != nullptr ? FCustomVertAxis : FParentChart->LeftAxis();
    default:
      return FParentChart->LeftAxis();
  }
}

// A series placed in pixels scales no axis. Bound to both axes of a direction, it takes every
// axis of that direction, custom ones too, but never the depth axis, which is not horizontal and
// would otherwise take the Y values of a series on both vertical axes.
bool TChartSeries::AssociatedToAxis(const TChartAxis* axis) const {
  if (axis == nullptr || FParentChart == nullptr || !UseAxis()) return false;
  if (axis == GetHorizAxis() || axis == GetVertAxis()) return true;
  return axis->Horizontal() ? FHorizAxis == aBothHorizAxis : FVertAxis == aBothVertAxis && !axis->IsDepth;
}

int TChartSeries::CalcXPos(int index) {
  return CalcXPosValue(GetxValue(index));
}

int TChartSeries::CalcYPos(int index) {
  return CalcYPosValue(GetyValue(index));
}

const TAxisMap* TChartSeries::PositionMap(bool horizontal) const {
  if (FPass.IsOpen()) return &(horizontal ? FPass.Context().HorizMap : FPass.Context().VertMap);
  // The axis' own map is the one CurrentContext would copy: no copy for a single position.
  const TChartAxis* axis = horizontal ? GetHorizAxis() : GetVertAxis();
  return axis != nullptr ? &axis->Map() : nullptr;
}

int TChartSeries::CalcXPosValue(double value) {
  const TAxisMap* map = PositionMap(true);
  return map != nullptr ? map->CalcPosValue(value) : 0;
}

int TChartSeries::CalcYPosValue(double value) {
  const TAxisMap* map = PositionMap(false);
  return map != nullptr ? map->CalcPosValue(value) : 0;
}

// ---------------------------------------------------------------------------------------------
// Update bracket, notifications and linked series

void TChartSeries::EndUpdate() {
  if (FUpdateDepth <= 0) return;
  if (--FUpdateDepth == 0) RefreshSeries();
}

void TChartSeries::RefreshSeries() {
  NotifyValue(veRefresh, 0);
  if (FParentChart != nullptr) FParentChart->BroadcastSeriesEvent(this, seDataChanged);
}

void TChartSeries::NotifyNewValue(TChartSeries* sender, int index) {
  if (OnAfterAdd) OnAfterAdd(sender, index);
  NotifyValue(veAdd, index);
  if (Active()) Repaint();
}

void TChartSeries::NotifyValue(TValueEvent event, int index) {
  if (FUpdateDepth > 0 || FLinkedSeries.empty()) return;
  for (TChartSeries* linked : std::vector<TChartSeries*>(FLinkedSeries)) {
    const TSeriesRecalcOptions options = linked->FRecalcOptions;
    switch (event) {
      case veClear:
        if (options & (1u << rOnClear)) linked->Clear();
        break;
      case veAdd:
        if ((options & (1u << rOnInsert)) && linked->FFunction == nullptr) linked->AddedValue(this, index);
        break;
      case veDelete:
        if ((options & (1u << rOnDelete)) && linked->FFunction == nullptr) linked->DeletedValue(this, index);
        break;
      case veModify:
        if (options & (1u << rOnModify)) linked->AddValues(this);
        break;
      case veRefresh:
        linked->AddValues(this);
        break;
    }
  }
}

void TChartSeries::AddValues(TChartSeries* source) {
  BeginUpdate();
  sysutils::ScopeGuard end([this] { EndUpdate(); });
  Clear();
  if (FFunction != nullptr) {
    if (source != nullptr) {
      FX->SetDateTime(source->FX->DateTime());
      FY->SetDateTime(source->FY->DateTime());
    }
    FFunction->Refill(source);
  } else if (source != nullptr && IsValidSourceOf(source)) {
    for (int i = 0; i < source->Count(); ++i) AddedValue(source, i);
  }
}

int TChartSeries::AddChartValue(TChartSeries* source, int index) {
  double x = source->FX->GetValue(index);
  double y = source->FY->GetValue(index);
  if (source->FYMandatory != FYMandatory) std::swap(x, y);
  const int at = FX->AddChartValue(x);
  FY->InsertChartValue(at, y);
  for (int i = 2; i < FValuesList.Count(); ++i) {
    const double v = i < source->FValuesList.Count() ? source->FValuesList[i]->GetValue(index) : 0;
    FValuesList[i]->InsertChartValue(at, v);
  }
  return at;
}

void TChartSeries::AddedValue(TChartSeries* source, int index) {
  const int at = AddChartValue(source, index);
  const TColor color = source->FColors ? source->InternalColor(index) : clDefault;
  if (FColors) {
    FColors->insert(FColors->begin() + std::min<size_t>(at, FColors->size()), color);
  } else if (source->FColors) {
    // Made after the point is in: one entry per point, the new one included.
    EnsureColors();
    (*FColors)[static_cast<size_t>(at)] = color;
  }
  const QString label = source->FLabels.GetLabel(index);
  if (!label.isEmpty() || !FLabels.Empty()) FLabels.InsertLabel(at, label);
  if (FUpdateDepth == 0) NotifyNewValue(this, at);
}

void TChartSeries::AddLinkedSeries(TChartSeries* series) {
  if (series == nullptr || std::find(FLinkedSeries.begin(), FLinkedSeries.end(), series) != FLinkedSeries.end())
    return;
  FLinkedSeries.push_back(series);
}

void TChartSeries::RemoveLinkedSeries(TChartSeries* series) {
  FLinkedSeries.erase(std::remove(FLinkedSeries.begin(), FLinkedSeries.end(), series), FLinkedSeries.end());
}

void TChartSeries::RemoveAllLinkedSeries() {
  for (TComponent* source : FDataSources)
    if (auto* series = dynamic_cast<TChartSeries*>(source)) series->RemoveLinkedSeries(this);
}

// ---------------------------------------------------------------------------------------------
// Copying

void TChartSeries::AssignFormat(const TChartSeries* source) {
  // The dropped sources must stop feeding this series as well.
  RemoveAllLinkedSeries();
  std::vector<TComponent*> dropped;
  dropped.swap(FDataSources.FItems);
  for (TComponent* c : dropped) TKivSeriesSource::Unwatch(this, c);
  if (source->FYMandatory != FYMandatory) {
    FX->Assign(source->FY);
    FY->Assign(source->FX);
  } else {
    FX->Assign(source->FX);
    FY->Assign(source->FY);
  }
  for (int i = 2; i < std::min(FValuesList.Count(), source->FValuesList.Count()); ++i)
    FValuesList[i]->Assign(source->FValuesList[i]);
  FLabelsSource = source->FLabelsSource;
  FColorSource = source->FColorSource;
  if (FMarks && source->FMarks) FMarks->Assign(source->FMarks.get());
  SetColors(source->FColor, source->FAutoColor);
  FColorEachPoint = source->FColorEachPoint;
  FValueFormat = source->FValueFormat;
  FPercentFormat = source->FPercentFormat;
  FHorizAxis = source->FHorizAxis;
  FVertAxis = source->FVertAxis;
  FCustomHorizAxis = source->FCustomHorizAxis;
  FCustomVertAxis = source->FCustomVertAxis;
  FRecalcOptions = source->FRecalcOptions;
  FCursor = source->FCursor;
  FDepth = source->FDepth;
}

void TChartSeries::Assign(const TPersistent* source) {
  const auto* other = dynamic_cast<const TChartSeries*>(source);
  if (other == nullptr) {
    TCustomChartSeries::Assign(source);
    return;
  }
  TCustomChartSeries::Assign(source);
  AssignFormat(other);
  if (other->FFunction != nullptr && FFunction == nullptr) {
    TKivFunction* function = other->FFunction;
    const_cast<TChartSeries*>(other)->FFunction = nullptr;
    function->RemoveFreeNotification(const_cast<TChartSeries*>(other));
    SetFunction(function);
  }
  HasManualData = other->HasManualData;
  if ((other->DataSource() == nullptr || other->HasManualData) &&
      (other->HasManualData || !other->HasState(csDesigning))) {
    auto* from = const_cast<TChartSeries*>(other);
    // Clearing the old points must not take the per-point marks just copied with the format.
    TMarksItems* items = FMarks ? &FMarks->Items() : nullptr;
    const bool keptItems = items != nullptr && items->ILoadingCustom;
    if (items != nullptr) items->ILoadingCustom = true;
    sysutils::ScopeGuard restore([items, keptItems] {
      if (items != nullptr) items->ILoadingCustom = keptItems;
    });
    // Each copied point brings its colour and label along.
    if (IsValidSourceOf(from)) {
      AssignValues(from);
    } else {
      // A type that takes no points from a source of the other's class still keeps them here:
      // changing a series' type must not lose its points.
      BeginUpdate();
      sysutils::ScopeGuard end([this] { EndUpdate(); });
      Clear();
      for (int i = 0; i < from->Count(); ++i) AddedValue(from, i);
    }
  } else {
    for (TComponent* c : other->FDataSources) InternalAddDataSource(c);
  }
  CheckDataSource();
}

// ---------------------------------------------------------------------------------------------
// Helpers

QString SeriesNameOrIndex(const TCustomChartSeries* series) {
  if (!series->Name().empty()) return QString::fromStdString(series->Name());
  if (TCustomAxisPanel* chart = series->ParentChart())
    return KivMsg_Series + QString::number(chart->SeriesIndexOf(series) + 1);
  return QString();
}

QString SeriesTitleOrName(const TCustomChartSeries* series) {
  QString title = series->Title();
  if (title.isEmpty()) return SeriesNameOrIndex(series);
  title.replace(QChar(KivColumnSeparator), QChar(u' '));
  return title;
}
