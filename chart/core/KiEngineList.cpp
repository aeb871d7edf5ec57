// The series list and groups, the axes set, the custom axes, paging, the tool list and the
// tool bases.
#include "KiEngineList.h"

#include <algorithm>

#include "KiEngineAxis.h"
#include "KiEngineMarks.h"
#include "KiEnginePanel.h"
#include "KivConst.h"
#include "KivProcs.h"
#include "KivCoreUnits.h"

const TEnumInfo SeriesGroupActiveInfo("TSeriesGroupActive", {"gaYes", "gaNo", "gaSome"});

// ---------------------------------------------------------------- series list

int TCustomSeriesList::IndexOf(const TCustomChartSeries* series) const {
  const auto it = std::find(FItems.begin(), FItems.end(), series);
  return it == FItems.end() ? -1 : int(it - FItems.begin());
}

void TCustomSeriesList::Remove(const TCustomChartSeries* series) {
  const int i = IndexOf(series);
  if (i >= 0) Delete(i);
}

void TCustomSeriesList::ClearValues() {
  for (TChartSeries* s : std::vector<TChartSeries*>(FItems)) s->Clear();
}

void TCustomSeriesList::FillSampleValues(int n) {
  for (TChartSeries* s : std::vector<TChartSeries*>(FItems)) s->FillSampleValues(n);
}

KIV_IMPLEMENT(TCustomSeriesList)
KIV_IMPLEMENT(TChartSeriesList)

TChartSeriesList::TChartSeriesList(TCustomAxisPanel* owner)
    : TCustomSeriesList(owner), FGroups(std::make_unique<TSeriesGroups>(owner)) {}

TChartSeriesList::~TChartSeriesList() = default;

void TChartSeriesList::SetGroups(const TSeriesGroups* groups) {
  FGroups->Assign(groups);
}

bool TChartSeriesList::AllActive() const {
  return std::all_of(begin(), end(), [](const TChartSeries* s) { return s->Active(); });
}

void TChartSeriesList::SetAllActive(bool value) {
  for (TChartSeries* s : std::vector<TChartSeries*>(Items())) s->SetActive(value);
}

TSeriesGroup* TChartSeriesList::AddGroup(const QString& name) {
  auto* group = static_cast<TSeriesGroup*>(FGroups->Add());
  group->SetName(name);
  return group;
}

void TChartSeriesList::Assign(const TPersistent* source) {
  if (auto* other = dynamic_cast<const TChartSeriesList*>(source)) {
    FGroups->Assign(other->FGroups.get());
    return;
  }
  TCustomSeriesList::Assign(source);
}

// ---------------------------------------------------------------- groups

TSeriesGroup::TSeriesGroup(TCollection* collection) : TCollectionItem(collection) {
  TCustomAxisPanel* chart = nullptr;
  if (collection) chart = dynamic_cast<TCustomAxisPanel*>(collection->GetOwner());
  FSeries = std::make_unique<TCustomSeriesList>(chart);
  FName = QStringLiteral("Group") + QString::number(collection ? collection->Count() : 0);
}

TSeriesGroup::~TSeriesGroup() = default;

TSeriesGroupActive TSeriesGroup::Active() const {
  if (FSeries->Empty()) return gaYes;
  const auto active = std::count_if(FSeries->begin(), FSeries->end(), [](TChartSeries* s) { return s->Active(); });
  if (active == FSeries->Count()) return gaYes;
  return active == 0 ? gaNo : gaSome;
}

void TSeriesGroup::SetActive(TSeriesGroupActive value) {
  if (value == gaSome || value == Active()) return;
  for (TChartSeries* s : std::vector<TChartSeries*>(FSeries->Items())) s->SetActive(value == gaYes);
}

void TSeriesGroup::SetSeries(const TCustomSeriesList* list) {
  FSeries->Clear();
  if (list)
    for (TChartSeries* s : *list) FSeries->Add(s);
}

void TSeriesGroup::Assign(const TPersistent* source) {
  if (auto* g = dynamic_cast<const TSeriesGroup*>(source)) {
    FName = g->FName;
    TCustomAxisPanel* chart = FSeries->Owner();
    if (chart == nullptr || g->FSeries->Owner() == chart) {
      SetSeries(g->FSeries.get());
      return;
    }
    // A group of another chart: its members are that chart's series. This group takes the
    // series of its own chart that have their names.
    FSeries->Clear();
    for (TChartSeries* s : *g->FSeries)
      for (TChartSeries* own : chart->SeriesList())
        if (!s->Name().empty() && SameText(own->Name(), s->Name())) {
          FSeries->Add(own);
          break;
        }
    return;
  }
  TCollectionItem::Assign(source);
}

KIV_PROPERTIES(TSeriesGroup) {
  return {
      PropEnum("Active", &Self::Active, &Self::SetActive, SeriesGroupActiveInfo, gaYes),
      PropStr("Name", &Self::NameUtf8, &Self::SetNameUtf8).NoDefault(),
  };
}

void TSeriesGroup::DefineProperties(TFiler& filer) {
  TCollectionItem::DefineProperties(filer);
  filer.DefineProperty(
      "Series",
      [this](TReader& r) {
        FLoadedNames.clear();
        r.ReadListBegin();
        while (!r.EndOfList()) FLoadedNames.push_back(r.ReadString());
        r.ReadListEnd();
      },
      [this](TWriter& w) {
        w.WriteListBegin();
        for (TChartSeries* s : *FSeries)
          if (!s->Name().empty()) w.WriteString(s->Name());
        w.WriteListEnd();
      },
      !FSeries->Empty());
}

void TSeriesGroup::ResolveLoadedSeries() {
  if (FLoadedNames.empty() || FSeries->Owner() == nullptr) return;
  const std::vector<std::string> names = std::move(FLoadedNames);
  FLoadedNames.clear();
  FSeries->Clear();
  for (const std::string& name : names)
    for (TChartSeries* s : FSeries->Owner()->SeriesList())
      if (SameText(s->Name(), name)) {
        FSeries->Add(s);
        break;
      }
}

KIV_IMPLEMENT(TSeriesGroups)

void TSeriesGroups::ResolveLoadedSeries() {
  for (int i = 0; i < Count(); ++i) Get(i)->ResolveLoadedSeries();
}

void TSeriesGroups::RemoveSeries(const TCustomChartSeries* series) {
  for (int i = 0; i < Count(); ++i) {
    TCustomSeriesList* members = Get(i)->Series();
    while (members->IndexOf(series) >= 0) members->Remove(series);
  }
}

int TSeriesGroups::Contains(const TCustomChartSeries* series) const {
  for (int i = 0; i < Count(); ++i)
    if (Get(i)->Series()->IndexOf(series) >= 0) return i;
  return -1;
}

namespace {
// Upper case of a..z only, as the group names are compared.
QString UpperAscii(const QString& s) {
  QString out = s;
  for (QChar& c : out)
    if (c >= QChar('a') && c <= QChar('z')) c = QChar(c.unicode() - 32);
  return out;
}
}  // namespace

TSeriesGroup* TSeriesGroups::FindByName(const QString& name, bool caseSensitive) const {
  const QString wanted = caseSensitive ? name : UpperAscii(name);
  for (int i = 0; i < Count(); ++i) {
    TSeriesGroup* g = Get(i);
    if ((caseSensitive ? g->Name() : UpperAscii(g->Name())) == wanted) return g;
  }
  return nullptr;
}

// ---------------------------------------------------------------- axes

TChartAxes::~TChartAxes() = default;

int TChartAxes::IndexOf(const TChartAxis* axis) const {
  const auto it = std::find(FItems.begin(), FItems.end(), axis);
  return it == FItems.end() ? -1 : int(it - FItems.begin());
}

void TChartAxes::Remove(const TChartAxis* axis) {
  const int i = IndexOf(axis);
  if (i >= 0) FItems.erase(FItems.begin() + i);
}

TChartAxis* TChartAxes::GetBottomAxis() const {
  return FChart->BottomAxis();
}
TChartAxis* TChartAxes::GetTopAxis() const {
  return FChart->TopAxis();
}
TChartAxis* TChartAxes::GetLeftAxis() const {
  return FChart->LeftAxis();
}
TChartAxis* TChartAxes::GetRightAxis() const {
  return FChart->RightAxis();
}
TChartAxis* TChartAxes::GetDepthAxis() const {
  return FChart->DepthAxis();
}
TChartAxis* TChartAxes::GetDepthTopAxis() const {
  return FChart->DepthTopAxis();
}

bool TChartAxes::Behind() const {
  return FChart->AxisBehind();
}
void TChartAxes::SetBehind(bool value) {
  FChart->SetAxisBehind(value);
}
bool TChartAxes::Visible() const {
  return FChart->AxisVisible();
}
void TChartAxes::SetVisible(bool value) {
  FChart->SetAxisVisible(value);
}

void TChartAxes::SetFastCalc(bool value) {
  FFastCalc = value;
  for (TChartAxis* a : std::vector<TChartAxis*>(FItems)) a->SetCalcPosValue();
}

void TChartAxes::Reset() {
  for (TChartAxis* a : std::vector<TChartAxis*>(FItems)) a->SetAutomatic(true);
}

void TChartAxes::Clear() {
  while (!FItems.empty()) {
    TChartAxis* a = FItems.front();
    delete a;
    // An axis made without a chart does not leave by itself.
    if (!FItems.empty() && FItems.front() == a) FItems.erase(FItems.begin());
  }
}

TChartCustomAxes::TChartCustomAxes(TPersistent* owner) : TOwnedCollection(owner, TChartAxis::StaticClass()) {}

TChartAxis* TChartCustomAxes::Get(int index) const {
  return static_cast<TChartAxis*>(Items(index));
}

void TChartCustomAxes::Put(int index, const TChartAxis* axis) {
  Get(index)->Assign(axis);
}

void TChartCustomAxes::ResetScales(TChartAxis* axis) {
  for (int i = 0; i < Count(); ++i)
    if (TChartAxis* a = Get(i); a->MasterAxis == axis) a->SetMinMax(axis->Minimum(), axis->Maximum());
}

KIV_IMPLEMENT(TChartCustomAxes)

// ---------------------------------------------------------------- paging

TPersistent* TChartPage::GetOwner() const {
  return FChart;
}

void TChartPage::Changed() {
  if (FChart) FChart->Invalidate();
}

void TChartPage::SetAutoScale(bool v) {
  if (v == FAutoScale) return;
  FAutoScale = v;
  Changed();
}

void TChartPage::SetScaleLastPage(bool v) {
  if (v == FScaleLastPage) return;
  FScaleLastPage = v;
  Changed();
}

void TChartPage::SetCurrent(int v) {
  // While a file is read the page is stored as it stands: the points and MaxPointsPerPage
  // that make the page count come after it. A page beyond the points shows the last one.
  if (FChart && FChart->HasState(csLoading)) {
    FCurrent = std::max(1, v);
    return;
  }
  v = std::clamp(v, 1, std::max(1, Count()));
  if (v == FCurrent) return;
  FCurrent = v;
  Changed();
  if (!FChart) return;
  FChart->BroadcastKivEventClass<TChartChangePage>();
  if (FChart->OnPageChange) FChart->OnPageChange(FChart);
}

void TChartPage::SetMaxPointsPerPage(int v) {
  if (v < 0) throw ChartException(KivMsg_MaxPointsPerPage);
  if (v != FMaxPointsPerPage) {
    FMaxPointsPerPage = v;
    Changed();
  }
  if (FChart && FChart->HasState(csLoading)) return;
  if (Count() < FCurrent) FCurrent = Count();
  if (FChart) FChart->BroadcastKivEventClass<TChartChangePage>();
}

int TChartPage::Count() const {
  if (FMaxPointsPerPage <= 0 || !FChart || FChart->SeriesCount() == 0) return 1;
  const TChartSeries* first = FChart->Series(0);
  const bool yMandatory = first->YMandatory();
  TChartAxis* a1 = yMandatory ? FChart->BottomAxis() : FChart->RightAxis();
  TChartAxis* a2 = yMandatory ? FChart->TopAxis() : FChart->LeftAxis();
  auto pages = [this](const TChartAxis* axis) {
    int most = 0;
    for (TChartSeries* s : FChart->SeriesList())
      if (s->Active() && s->AssociatedToAxis(axis)) most = std::max(most, s->Count());
    return most > 0 ? (most + FMaxPointsPerPage - 1) / FMaxPointsPerPage : 1;
  };
  return std::max(pages(a1), pages(a2));
}

void TChartPage::NextPage() {
  if (FMaxPointsPerPage > 0 && FCurrent < Count()) SetCurrent(FCurrent + 1);
}

void TChartPage::PreviousPage() {
  if (FMaxPointsPerPage > 0 && FCurrent > 1) SetCurrent(FCurrent - 1);
}

void TChartPage::Assign(const TPersistent* source) {
  if (auto* p = dynamic_cast<const TChartPage*>(source)) {
    FAutoScale = p->FAutoScale;
    FCurrent = p->FCurrent;
    FMaxPointsPerPage = p->FMaxPointsPerPage;
    FScaleLastPage = p->FScaleLastPage;
    Changed();
    return;
  }
  TPersistent::Assign(source);
}

KIV_PROPERTIES(TChartPage) {
  return {
      PropBool("AutoScale", &Self::AutoScale, &Self::SetAutoScale, false),
      PropInt("Current", &Self::Current, &Self::SetCurrent, 1),
      PropInt("MaxPointsPerPage", &Self::MaxPointsPerPage, &Self::SetMaxPointsPerPage, 0),
      PropBool("ScaleLastPage", &Self::ScaleLastPage, &Self::SetScaleLastPage, true),
  };
}

// ---------------------------------------------------------------- tools

TKivCustomTool::TKivCustomTool(TComponent* owner) : TCustomChartElement(owner) {}

TKivCustomTool::~TKivCustomTool() {
  SetParentChart(nullptr);
}

void TKivCustomTool::SetParentChart(TCustomAxisPanel* chart) {
  if (chart == FParentChart) return;
  if (TCustomAxisPanel* old = FParentChart) {
    old->Tools()->Remove(this);
    if (chart == nullptr) old->Invalidate();
  }
  TCustomChartElement::SetParentChart(chart);
  if (FParentChart) FParentChart->Tools()->Append(this);
}

KIV_IMPLEMENT(TKivCustomTool)

TKivCustomToolSeries::TKivCustomToolSeries(TComponent* owner) : TKivCustomTool(owner) {}

void TKivCustomToolSeries::SetSeries(TChartSeries* series) {
  if (series == FSeries) return;
  if (FSeries) FSeries->RemoveFreeNotification(this);
  FSeries = series;
  if (FSeries) FSeries->FreeNotification(this);
}

void TKivCustomToolSeries::Notification(TComponent* component, TOperation operation) {
  TKivCustomTool::Notification(component, operation);
  if (operation == opRemove && component == FSeries) SetSeries(nullptr);
}

TChartAxis* TKivCustomToolSeries::GetHorizAxis() const {
  if (FSeries) return FSeries->GetHorizAxis();
  TCustomAxisPanel* c = ParentChart();
  if (!c) return nullptr;
  if (c->HasActiveSeries(c->BottomAxis(), false)) return c->BottomAxis();
  if (c->HasActiveSeries(c->TopAxis(), false)) return c->TopAxis();
  return c->BottomAxis();
}

TChartAxis* TKivCustomToolSeries::GetVertAxis() const {
  if (FSeries) return FSeries->GetVertAxis();
  TCustomAxisPanel* c = ParentChart();
  if (!c) return nullptr;
  if (c->HasActiveSeries(c->LeftAxis(), false)) return c->LeftAxis();
  if (c->HasActiveSeries(c->RightAxis(), false)) return c->RightAxis();
  return c->LeftAxis();
}

void TKivCustomToolSeries::Assign(const TPersistent* source) {
  if (auto* t = dynamic_cast<const TKivCustomToolSeries*>(source)) SetSeries(t->FSeries);
  TKivCustomTool::Assign(source);
}

KIV_PROPERTIES(TKivCustomToolSeries) {
  return {};
}

TKivCustomToolAxis::TKivCustomToolAxis(TComponent* owner) : TKivCustomTool(owner) {}

void TKivCustomToolAxis::SetAxis(TChartAxis* axis) {
  if (axis == FAxis) return;
  FAxis = axis;
  TCustomAxisPanel* chart = nullptr;
  if (axis) chart = dynamic_cast<TCustomAxisPanel*>(axis->ParentChart());
  SetParentChart(chart);
  Repaint();
}

void TKivCustomToolAxis::Assign(const TPersistent* source) {
  if (auto* t = dynamic_cast<const TKivCustomToolAxis*>(source)) FAxis = t->FAxis;
  TKivCustomTool::Assign(source);
}

void TKivCustomToolAxis::ReadAxisID(int index) {
  // A file may name an axis the chart does not have: the tool stays without one.
  TCustomAxisPanel* chart = ParentChart();
  if (!chart || index < 0 || index >= chart->Axes()->Count()) return;
  SetAxis(chart->Axes()->Get(index));
}

void TKivCustomToolAxis::DefineProperties(TFiler& filer) {
  TKivCustomTool::DefineProperties(filer);
  filer.DefineProperty(
      "AxisID", [this](TReader& r) { ReadAxisID(int(r.ReadInt64())); },
      [this](TWriter& w) {
        const TCustomAxisPanel* chart = ParentChart();
        w.WriteInteger(chart ? chart->Axes()->IndexOf(FAxis) : -1);
      },
      FAxis != nullptr);
}

KIV_PROPERTIES(TKivCustomToolAxis) {
  return {};
}

KIV_IMPLEMENT(TChartTools)

TChartTools::~TChartTools() {
  Clear();
}

TComponent* TChartTools::ChartComponent() const {
  return FChart;
}

int TChartTools::IndexOf(const TKivCustomTool* tool) const {
  const auto it = std::find(FItems.begin(), FItems.end(), tool);
  return it == FItems.end() ? -1 : int(it - FItems.begin());
}

TKivCustomTool* TChartTools::Add(TKivCustomTool* tool) {
  if (FChart)
    tool->SetParentChart(FChart);
  else
    Append(tool);
  return tool;
}

TKivCustomTool* TChartTools::Add(const TClassInfo* toolClass) {
  TKivCustomTool* tool = NewComponentAs<TKivCustomTool>(toolClass, ChartComponent());
  return tool != nullptr ? Add(tool) : nullptr;
}

void TChartTools::Remove(const TKivCustomTool* tool) {
  const int i = IndexOf(tool);
  if (i >= 0) FItems.erase(FItems.begin() + i);
}

void TChartTools::Exchange(int index1, int index2) {
  const int n = Count();
  if (index1 < 0 || index2 < 0 || index1 >= n || index2 >= n) return;
  std::swap(FItems[size_t(index1)], FItems[size_t(index2)]);
}

void TChartTools::SetActive(bool value) {
  for (TKivCustomTool* t : std::vector<TKivCustomTool*>(FItems)) t->SetActive(value);
}

void TChartTools::Clear() {
  for (TKivCustomTool* t : std::vector<TKivCustomTool*>(FItems)) delete t;
  FItems.clear();
}

// ---------------------------------------------------------------- unit companions

void KivDrawBitmapEditor(TCanvas3D* canvas, TCustomChartElement* element, int x, int y) {
  auto bitmap = std::make_unique<TBitmap>();
  if (KivGetBitmapEditor(element, bitmap.get())) canvas->Draw(x, y, bitmap.get());
}

void RegisterKivEngineClasses() {
  RegisterClasses({TChartAxisTitle::StaticClass(), TChartAxis::StaticClass(), TChartDepthAxis::StaticClass(),
                   TSeriesMarks::StaticClass()});
}

namespace {
}

void RegisterKiEngineListUnit() {
  RegisterKivEngineClasses();
}

void UnRegisterKiEngineListUnit() {
  for (const TClassInfo* cls : {TChartAxisTitle::StaticClass(), TChartAxis::StaticClass(),
                                TChartDepthAxis::StaticClass(), TSeriesMarks::StaticClass()})
    UnRegisterClass(cls);
}
