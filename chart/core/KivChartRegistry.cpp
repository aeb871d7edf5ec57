// The registries of series, function and tool classes, and creating, cloning and retyping
// series.
#include <QGuiApplication>
#include <QImage>
#include <algorithm>
#include <map>
#include <span>

#include "KiEngineFunction.h"
#include "KivBar.h"
#include "KivChart.h"
#include "KivConst.h"
#include "KivCoreUnits.h"
#include "KivPanelRender.h"
#include "KivPie.h"
#include "KivProcs.h"
#include "KivSeries.h"
#include "Random.h"
#include "ScopeGuard.h"

TKivSeriesTypes& KivSeriesTypes() {
  static TKivSeriesTypes types;
  return types;
}

TKivToolTypes& KivToolTypes() {
  static TKivToolTypes types;
  return types;
}

TKivSeriesType* TKivSeriesTypes::Find(const TClassInfo* seriesClass) const {
  for (const auto& e : FItems)
    if (e->SeriesKind == seriesClass && e->FunctionKind == nullptr) return e.get();
  return nullptr;
}

void TKivSeriesTypes::RemoveIf(const std::function<bool(const TKivSeriesType&)>& pred) {
  std::erase_if(FItems, [&](const std::unique_ptr<TKivSeriesType>& e) { return pred(*e); });
}

int TKivToolTypes::IndexOf(const TClassInfo* cls) const {
  const auto it = std::find(FItems.begin(), FItems.end(), cls);
  return it == FItems.end() ? -1 : int(it - FItems.begin());
}

void TKivToolTypes::Remove(const TClassInfo* cls) {
  std::erase(FItems, cls);
}

void RegisterKivSeriesFunction(const TClassInfo* seriesClass, const TClassInfo* functionClass,
                               TKivTextRef description, TKivTextRef galleryPage, int numGallerySeries,
                               int subIndex) {
  if (seriesClass) RegisterClass(seriesClass);
  if (functionClass) RegisterClass(functionClass);
  TKivSeriesTypes& types = KivSeriesTypes();
  if (subIndex == 0)
    for (int i = 0; i < types.Count(); ++i) {
      const TKivSeriesType* e = types.Get(i);
      // A second registration changes nothing, not even the texts.
      if (e->SeriesKind == seriesClass && e->FunctionKind == functionClass) return;
    }
  auto entry = std::make_unique<TKivSeriesType>();
  entry->SeriesKind = seriesClass;
  entry->FunctionKind = functionClass;
  entry->CaptionText = description;
  entry->GalleryTab = galleryPage;
  entry->SampleSeriesCount = numGallerySeries;
  entry->VariantIndex = subIndex;
  types.Append(std::move(entry));
}

void RegisterKivSeries(const TClassInfo* seriesClass, TKivTextRef description, TKivTextRef galleryPage,
                       int numGallerySeries) {
  RegisterKivSeriesFunction(seriesClass, nullptr, description, galleryPage, numGallerySeries, 0);
}

void RegisterKivSeries(const TClassInfo* seriesClass, TKivTextRef description) {
  RegisterKivSeries(seriesClass, description, &KivMsg_GalleryStandard, 2);
}

void RegisterKivFunction(const TClassInfo* functionClass, TKivTextRef description,
                         TKivTextRef galleryPage, int numGallerySeries) {
  RegisterKivSeriesFunction(nullptr, functionClass, description, galleryPage, numGallerySeries, 0);
}

void RegisterKivBasicFunction(const TClassInfo* functionClass, TKivTextRef description) {
  RegisterKivFunction(functionClass, description, &KivMsg_GalleryStandard, 2);
}

void UnRegisterKivSeries(std::initializer_list<const TClassInfo*> seriesClasses) {
  KivSeriesTypes().RemoveIf([&](const TKivSeriesType& e) {
    return std::find(seriesClasses.begin(), seriesClasses.end(), e.SeriesKind) != seriesClasses.end();
  });
}

void UnRegisterKivFunctions(std::initializer_list<const TClassInfo*> functionClasses) {
  KivSeriesTypes().RemoveIf([&](const TKivSeriesType& e) {
    return e.FunctionKind != nullptr &&
           std::find(functionClasses.begin(), functionClasses.end(), e.FunctionKind) != functionClasses.end();
  });
}

void RegisterKivTools(std::initializer_list<const TClassInfo*> toolClasses) {
  TKivToolTypes& types = KivToolTypes();
  for (const TClassInfo* cls : toolClasses) {
    if (types.IndexOf(cls) >= 0) continue;
    RegisterClass(cls);
    types.Add(cls);
  }
}

void UnRegisterKivTools(std::initializer_list<const TClassInfo*> toolClasses) {
  for (const TClassInfo* cls : toolClasses) KivToolTypes().Remove(cls);
}

namespace {
struct TStandardSeries {
  const TClassInfo* Class;
  TKivTextRef Caption;
  int Samples;  // sample series in its gallery cell
};

// In gallery order.
std::span<const TStandardSeries> StandardSeries() {
  static const TStandardSeries standard[] = {
      {TLineSeries::StaticClass(), &KivMsg_GalleryLine, 2},
      {TBarSeries::StaticClass(), &KivMsg_GalleryBar, 2},
      {THorizBarSeries::StaticClass(), &KivMsg_GalleryHorizBar, 2},
      {TAreaSeries::StaticClass(), &KivMsg_GalleryArea, 2},
      {TPointSeries::StaticClass(), &KivMsg_GalleryPoint, 2},
      {TPieSeries::StaticClass(), &KivMsg_GalleryPie, 1},
      {TFastLineSeries::StaticClass(), &KivMsg_GalleryFastLine, 2},
      {THorizLineSeries::StaticClass(), &KivMsg_GalleryHorizLine, 1},
      {THorizAreaSeries::StaticClass(), &KivMsg_GalleryHorizArea, 1},
  };
  return standard;
}
}  // namespace

void RegisterKivStandardSeries() {
  for (const TStandardSeries& s : StandardSeries())
    RegisterKivSeries(s.Class, s.Caption, &KivMsg_GalleryStandard, s.Samples);
}

void UnRegisterKivStandardSeries() {
  for (const TStandardSeries& s : StandardSeries()) UnRegisterKivSeries({s.Class});
}

QString GetGallerySeriesName(const TChartSeries* series) {
  if (const TKivSeriesType* e = KivSeriesTypes().Find(series->ClassType())) return e->Caption();
  return QString::fromStdString(series->ClassName());
}

QString GetNewSeriesName(const TComponent* owner) {
  return KivGetUniqueName(owner, QStringLiteral("Series"));
}

TChartSeries* CreateNewSeries(TComponent* owner, TCustomAxisPanel* chart, const TClassInfo* seriesClass,
                              const TClassInfo* functionClass) {
  if (!seriesClass || !seriesClass->NewComponent) return nullptr;
  if (!owner) owner = chart;
  if (chart)
    for (TChartSeries* s : chart->SeriesList())
      if (s->Owner() == chart) {
        owner = chart;
        break;
      }
  auto* series = NewComponentAs<TChartSeries>(seriesClass, owner);
  if (!series) return nullptr;
  series->SetName(GetNewSeriesName(owner).toStdString());
  series->SetParentChart(chart);
  if (functionClass) CreateNewKivFunction(series, functionClass);
  return series;
}

TKivFunction* CreateNewKivFunction(TChartSeries* series, const TClassInfo* functionClass) {
  TComponent* owner = series->Owner();
  auto* function = NewComponentAs<TKivFunction>(functionClass, owner);
  if (!function) return nullptr;
  function->SetParentSeries(series);
  function->SetName(KivGetUniqueName(owner, QStringLiteral("KivFunction")).toStdString());
  return function;
}

TChartSeries* CloneChartSeries(TChartSeries* series) {
  return CloneChartSeries(series, series->ParentChart());
}

TChartSeries* CloneChartSeries(TChartSeries* series, TCustomAxisPanel* chart) {
  return CloneChartSeries(series, series->Owner(), chart);
}

TChartSeries* CloneChartSeries(TChartSeries* series, TComponent* owner, TCustomAxisPanel* chart) {
  const TClassInfo* functionClass = series->FunctionType() ? series->FunctionType()->ClassType() : nullptr;
  TChartSeries* clone = CreateNewSeries(owner, chart, series->ClassType(), functionClass);
  if (clone) clone->Assign(series);
  return clone;
}

TKivCustomTool* CloneChartTool(TKivCustomTool* tool, TComponent* owner) {
  auto* clone = NewComponentAs<TKivCustomTool>(tool->ClassType(), owner);
  if (!clone) return nullptr;
  clone->SetName(KivGetUniqueName(owner, QStringLiteral("ChartTool")).toStdString());
  clone->Assign(tool);
  return clone;
}

void ChangeSeriesType(TChartSeries*& series, const TClassInfo* newClass) {
  if (series->ClassType() == newClass) return;
  TChartSeries* created = CreateNewSeries(series->Owner(), series->ParentChart(), newClass);
  if (!created) return;
  AssignSeries(series, created);
  series = created;
}

void ChangeAllSeriesType(TCustomAxisPanel* chart, const TClassInfo* newClass) {
  for (int i = 0; i < chart->SeriesCount(); ++i) {
    TChartSeries* s = chart->Series(i);
    ChangeSeriesType(s, newClass);
  }
}

void AssignSeries(TChartSeries*& oldSeries, TChartSeries*& newSeries) {
  if (oldSeries == newSeries) return;
  newSeries->Assign(oldSeries);
  newSeries->AfterDrawValues = oldSeries->AfterDrawValues;
  newSeries->BeforeDrawValues = oldSeries->BeforeDrawValues;
  newSeries->OnAfterAdd = oldSeries->OnAfterAdd;
  newSeries->OnBeforeAdd = oldSeries->OnBeforeAdd;
  newSeries->OnClearValues = oldSeries->OnClearValues;
  newSeries->OnClick = oldSeries->OnClick;
  newSeries->OnDblClick = oldSeries->OnDblClick;
  newSeries->OnGetMarkText = oldSeries->OnGetMarkText;
  const std::string oldName = oldSeries->Name();

  // Series fed by the old one now take their values from the new one, in the old one's place
  // (dropping a first source would drop them all). The bound stops a list that will not let go.
  for (size_t guard = oldSeries->LinkedSeries().size() + 1; !oldSeries->LinkedSeries().empty() && guard > 0;
       --guard) {
    TChartSeries* fed = oldSeries->LinkedSeries().front();
    std::vector<TComponent*> sources;
    for (TComponent* c : fed->DataSources()) {
      TComponent* kept = c == oldSeries ? newSeries : c;
      if (std::find(sources.begin(), sources.end(), kept) == sources.end()) sources.push_back(kept);
    }
    if (sources.empty()) sources.push_back(newSeries);
    fed->SetDataSource(sources.front());
    for (size_t i = 1; i < sources.size(); ++i) fed->DataSources().Add(sources[i]);
    oldSeries->RemoveLinkedSeries(fed);
  }

  TCustomAxisPanel* chart = oldSeries->ParentChart();
  if (chart) {
    for (TKivCustomTool* tool : *chart->Tools())
      if (auto* st = dynamic_cast<TKivCustomToolSeries*>(tool); st && st->Series() == oldSeries)
        st->SetSeries(newSeries);
    chart->ExchangeSeries(oldSeries, newSeries);
  }
  delete oldSeries;
  oldSeries = nullptr;

  newSeries->SetName(oldName);
  if (chart) chart->BroadcastSeriesEvent(newSeries, seChangeTitle);
  newSeries->CheckDataSource();
  if (newSeries->HasManualData) newSeries->RefreshSeries();
}

void PaintSeriesLegend(TChartSeries* series, TCanvas3D* canvas, const TRect& rect, TCustomAxisPanel* chart) {
  std::unique_ptr<TCustomChart> temporary;
  TCustomAxisPanel* attached = nullptr;
  if (!series->ParentChart()) {
    if (!chart) {
      temporary = std::make_unique<TCustomChart>(nullptr);
      chart = temporary.get();
    }
    series->SetParentChart(chart);
    attached = chart;
  }
  sysutils::ScopeGuard detach([&] {
    if (attached) series->SetParentChart(nullptr);
  });
  TCustomAxisPanel* owner = series->ParentChart();
  auto* legendChart = dynamic_cast<TCustomChart*>(owner);
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(legendChart ? legendChart->Legend()->Color() : clWhite);
  if (legendChart) legendChart->Legend()->PrepareSymbolPen();
  // A canvas that turns all the way round draws its own way and cannot be pointed elsewhere.
  TCanvas3D* chartCanvas = owner->Canvas();
  if (chartCanvas->GetSupportsFullRotation()) return;
  // The chart draws straight onto the given canvas for the call.
  TCanvas* oldTarget = chartCanvas->ReferenceCanvas();
  const bool oldBuffer = chartCanvas->GetUseBuffer();
  chartCanvas->SetUseBuffer(false);
  chartCanvas->SetCanvas(canvas->ReferenceCanvas());
  sysutils::ScopeGuard restore([&] {
    chartCanvas->SetCanvas(oldTarget);
    chartCanvas->SetUseBuffer(oldBuffer);
  });
  chartCanvas->FrontPlaneBegin();
  sysutils::ScopeGuard front([&] { chartCanvas->FrontPlaneEnd(); });
  series->DrawLegend(-1, rect);
}

namespace {
// Drawn larger and shrunk smoothly: one-pixel lines of the picture stay visible in the icon.
constexpr int kIconDrawScale = 2;

QImage DrawSeriesIcon(const TClassInfo* seriesClass) {
  const int side = kKivSeriesIconSize * kIconDrawScale;
  TCustomChart chart(nullptr);
  chart.AutoInvalidate = false;
  chart.SetBounds(0, 0, side, side);
  // Nothing but the series: the icon sits on the row's own background.
  chart.SetColor(clNone);
  chart.SetBevelOuter(bvNone);
  chart.SetView3D(false);
  chart.SetAxisVisible(false);
  chart.Legend()->SetVisible(false);
  chart.Title()->SetVisible(false);
  chart.Foot()->SetVisible(false);
  chart.BackWall()->SetVisible(false);
  chart.Frame()->SetVisible(false);
  chart.SetMarginLeft(0);
  chart.SetMarginTop(0);
  chart.SetMarginRight(0);
  chart.SetMarginBottom(0);
  const TKivSeriesType* type = KivSeriesTypes().Find(seriesClass);
  const int count = std::max(1, type ? type->SampleSeriesCount : 1);
  // The same picture on every run: the sample values come from a sequence seeded by the class
  // name; the program's own sequence goes on from a seed drawn before.
  const uint32_t after = uint32_t(sysutils::Random(0x7FFFFFFF));
  sysutils::SetRandSeed(sysutils::SeedOfName(seriesClass->Name));
  sysutils::ScopeGuard reseed([after] { sysutils::SetRandSeed(after); });
  for (int i = 0; i < count; ++i)
    if (!CreateNewSeries(&chart, &chart, seriesClass)) return {};
  if (chart.SeriesCount() == 0) return {};
  chart.Series(0)->GalleryChanged3D(false);
  for (int i = 0; i < chart.SeriesCount(); ++i) chart.Series(i)->PrepareForGallery(true);

  QImage drawing(side, side, QImage::Format_ARGB32_Premultiplied);
  drawing.fill(Qt::transparent);
  {
    TCanvas canvas(&drawing);
    TKivPanelRender(&chart).ToDevice(&canvas, TRect{0, 0, side, side});
    canvas.EndPaint();
  }
  return drawing.scaled(kKivSeriesIconSize, kKivSeriesIconSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
      .convertToFormat(QImage::Format_ARGB32);
}
}  // namespace

QImage KivSeriesClassIcon(const QString& className) {
  if (className.isEmpty() || qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) return {};
  const TClassInfo* cls = GetClass(className.toStdString());
  if (cls == nullptr || cls->NewComponent == nullptr || !cls->InheritsFrom(TChartSeries::StaticClass())) return {};
  // One drawing per class for the program's life; a class that draws nothing is not tried again.
  static std::map<const TClassInfo*, QImage> icons;
  if (auto it = icons.find(cls); it != icons.end()) return it->second;
  return icons[cls] = DrawSeriesIcon(cls);
}
