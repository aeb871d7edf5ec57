#include "KivSubChart.h"

#include <cstring>
#include <memory>
#include <vector>

#include "Filer.h"
#include "KivConst.h"
#include "KivProCo.h"
#include "KivStore.h"
#include "ScopeGuard.h"
#include "KivToolsUnits.h"

// ================================================================ inner chart

KIV_PROPERTIES(TInnerChart) {
  return {
      PropRedeclare("BevelOuter").Default(int64_t{bvNone}),
      PropRedeclare("Color").Default(int64_t{clNone}),
      PropRedeclare("MarginBottom").Default(int64_t{0}),
      PropRedeclare("MarginLeft").Default(int64_t{0}),
      PropRedeclare("MarginRight").Default(int64_t{0}),
      PropRedeclare("MarginTop").Default(int64_t{0}),
  };
}

TInnerChart::TInnerChart(TComponent* owner) : TChart(owner) {
  auto quiet = sysutils::ScopedAssign(AutoInvalidate, false);
  Legend()->SetVisible(false);
  Title()->SetVisible(false);
  Foot()->SetVisible(false);
  SubTitle()->SetVisible(false);
  SubFoot()->SetVisible(false);
  SetMarginLeft(0);
  SetMarginTop(0);
  SetMarginRight(0);
  SetMarginBottom(0);
  SetBevelOuter(bvNone);
  SetColor(clNone);
}

TInnerChart::~TInnerChart() {
  if (FSubChart) FSubChart->ChartGone(this);
}

TSubChartTool* TInnerChart::Tool() const {
  return FSubChart ? FSubChart->Tool() : nullptr;
}

void TInnerChart::Invalidate() {
  if (!AutoInvalidate) return;
  if (TSubChartTool* tool = Tool()) tool->Repaint();
}

void TInnerChart::SetBounds(int left, int top, int width, int height) {
  TChart::SetBounds(left, top, width, height);
  Invalidate();
}

TComponent* TInnerChart::GetParentComponent() const {
  return Tool();
}

void TInnerChart::SetParentComponent(TComponent* parent) {
  auto* tool = dynamic_cast<TSubChartTool*>(parent);
  if (!tool) return;
  TSubChart* entry = FSubChart;
  // A chart of no entry gets one of its own, so that it is not lost.
  if (!entry) entry = static_cast<TSubChart*>(tool->Charts()->Add());
  else if (entry->Collection() != tool->Charts()) entry->SetCollection(tool->Charts());
  entry->Adopt(this);
}

void TInnerChart::ReadState(TReader& reader) {
  TChart::ReadState(reader);
  if (auto* tool = dynamic_cast<TSubChartTool*>(reader.Parent())) SetParentComponent(tool);
}

// ================================================================ entry

KIV_PROPERTIES(TSubChart) {
  return {
      PropComponent("Chart", &Self::Chart, &Self::SetChart).NotStored(),
      PropInt("Left", &Self::Left, &Self::SetLeft).NoDefault(),
      PropInt("Top", &Self::Top, &Self::SetTop).NoDefault(),
      PropInt("Width", &Self::Width, &Self::SetWidth).NoDefault(),
      PropInt("Height", &Self::Height, &Self::SetHeight).NoDefault(),
  };
}

TSubChart::TSubChart(TCollection* collection) : TCollectionItem(collection) {
  // A tool being read gets its charts from the stream.
  TSubChartTool* tool = Tool();
  if (!tool || !tool->HasState(csLoading)) GetChart();
}

TSubChart::~TSubChart() {
  if (TInnerChart* chart = FChart) {
    FChart = nullptr;
    chart->SetSubChart(nullptr);
    delete chart;
  }
}

TSubChartTool* TSubChart::Tool() const {
  return Collection() ? dynamic_cast<TSubChartTool*>(Collection()->GetOwner()) : nullptr;
}

TInnerChart* TSubChart::NewInnerChart() {
  auto* chart = new TInnerChart(nullptr);
  chart->SetBounds(50, 50, 150, 100);
  return chart;
}

TInnerChart* TSubChart::GetChart() {
  if (!FChart) {
    FChart = NewInnerChart();
    FChart->SetSubChart(this);
  }
  return FChart;
}

void TSubChart::SetChart(TChart* chart) {
  if (chart && chart != FChart) GetChart()->Assign(chart);
}

TRect TSubChart::Bounds() {
  TInnerChart* c = GetChart();
  return TRect{c->Left(), c->Top(), c->Left() + c->Width(), c->Top() + c->Height()};
}

void TSubChart::Adopt(TInnerChart* chart) {
  if (chart == FChart) return;
  TInnerChart* old = FChart;
  FChart = chart;
  if (old) {
    old->SetSubChart(nullptr);
    delete old;
  }
  if (chart) {
    if (chart->SubChart() && chart->SubChart() != this) chart->SubChart()->FChart = nullptr;
    chart->SetSubChart(this);
    chart->Invalidate();
  }
}

void TSubChart::ChartGone(TInnerChart* chart) {
  if (FChart == chart) FChart = nullptr;
}

std::string TSubChart::DisplayName() const {
  if (FChart && !FChart->Name().empty()) return FChart->Name();
  return TCollectionItem::DisplayName();
}

void TSubChart::Assign(const TPersistent* source) {
  auto* s = dynamic_cast<const TSubChart*>(source);
  if (!s) return TCollectionItem::Assign(source);
  TSubChart* other = const_cast<TSubChart*>(s);
  TInnerChart* from = other->GetChart();
  TInnerChart* to = GetChart();
  to->Assign(from);
  // The place is one of the entry's own stored settings, which the chart's Assign leaves: a
  // copied tool would otherwise pile every inner chart up at the default place.
  to->SetBounds(from->Left(), from->Top(), from->Width(), from->Height());
}

void TSubChart::DefineProperties(TFiler& filer) {
  TCollectionItem::DefineProperties(filer);
  filer.DefineBinaryProperty(
      "InnerChart", [this](TStream& s) { ReadInnerChart(s); }, [this](TStream& s) { WriteInnerChart(s); }, true);
}

void TSubChart::WriteInnerChart(TStream& stream) {
  TInnerChart* chart = GetChart();
  // The inner chart's points travel with it whatever the host file keeps of its own.
  std::vector<TChartSeries*> series;
  for (int i = 0; i < chart->SeriesCount(); ++i) series.push_back(chart->Series(i));
  for (TChartSeries* s : series) s->SaveDataAlways = true;
  sysutils::ScopeGuard restore([&] {
    for (TChartSeries* s : series) s->SaveDataAlways = false;
  });
  TWriter writer(stream);
  writer.WriteRootComponent(chart);
  writer.FlushBuffer();
}

namespace {
// The class name of the root component of a binary component stream; the stream stays put.
std::string RootClassName(TStream& stream) {
  const int64_t at = stream.Position();
  sysutils::ScopeGuard back([&] { stream.SetPosition(at); });
  uint8_t head[4 + 1 + 256] = {};
  const int64_t got = stream.Read(head, sizeof head);
  if (got < 6 || std::memcmp(head, "TPF0", 4) != 0) return {};
  int i = 4;
  if ((head[i] & 0xF0) == 0xF0) {
    // Inherited or inline flags only: a child position cannot start a root.
    if (head[i] & ffChildPos) return {};
    ++i;
  }
  const int len = head[i];
  if (i + 1 + len > got) return {};
  return std::string(reinterpret_cast<const char*>(head + i + 1), size_t(len));
}
}  // namespace

void TSubChart::ReadInnerChart(TStream& stream) {
  if (RootClassName(stream) != TInnerChart::StaticClass()->Name)
    throw ChartException(KivMsg_InvalidKivFile);
  // Read apart first: a stream that does not read leaves the entry's chart as it was.
  std::unique_ptr<TInnerChart> fresh(NewInnerChart());
  TChartReader reader(stream, 4096, {});
  reader.ReadRootComponent(fresh.get());
  Adopt(fresh.release());
}

// ================================================================ collection

KIV_IMPLEMENT(TChartCollection)

TChart* TChartCollection::AddChart(const QString& name) {
  auto* entry = static_cast<TSubChart*>(Add());
  TChart* chart = entry->GetChart();
  // A name the chart refuses leaves no unnamed entry behind.
  try {
    chart->SetName(name.toStdString());
  } catch (...) {
    delete entry;
    throw;
  }
  return chart;
}

// ================================================================ tool

KIV_PROPERTIES(TSubChartTool) {
  return {
      PropObject("Charts", &Self::Charts, &Self::SetCharts),
  };
}

TSubChartTool::TSubChartTool(TComponent* owner)
    : TKivCustomTool(owner), FCharts(std::make_unique<TChartCollection>(this)) {}

TSubChartTool::~TSubChartTool() {
  // The entries free their charts, which must not ask this tool to repaint.
  Destroying();
  FCharts.reset();
}

QString TSubChartTool::Description() const {
  return KivMsg_SubChartTool;
}

QString TSubChartTool::LongDescription() const {
  return KivMsg_SubChartDesc;
}

void TSubChartTool::SetParentChart(TCustomAxisPanel* chart) {
  TKivCustomTool::SetParentChart(chart);
  Repaint();
}

void TSubChartTool::Assign(const TPersistent* source) {
  if (const auto* s = dynamic_cast<const TSubChartTool*>(source)) FCharts->Assign(s->FCharts.get());
  TKivCustomTool::Assign(source);
}

void TSubChartTool::ChartEvent(TChartToolEvent event) {
  TKivCustomTool::ChartEvent(event);
  if (Active() && event == cteAfterDraw) DrawCharts();
}

void TSubChartTool::DrawCharts() {
  TCustomAxisPanel* host = ParentChart();
  if (!host) return;
  TCanvas3D* canvas = host->Canvas();
  TCanvas* device = canvas->ReferenceCanvas();
  if (!device) return;
  // The inner charts draw straight onto the host's device; the host's own lines go first, and
  // the host's canvas takes the device back afterwards.
  canvas->SetCanvas(device);
  sysutils::ScopeGuard back([&] { canvas->SetCanvas(device); });
  for (int i = 0; i < FCharts->Count(); ++i) {
    TInnerChart* inner = FCharts->Get(i)->GetChart();
    // Drawing is not a change: it must not ask the host for another paint.
    auto quiet = sysutils::ScopedAssign(inner->AutoInvalidate, false);
    if (inner->BufferedDisplay()) inner->SetBufferedDisplay(false);
    inner->Draw(device, FCharts->Get(i)->Bounds());
  }
}

TSubChart* TSubChartTool::Dragging() const {
  for (int i = 0; i < FCharts->Count(); ++i) {
    TInnerChart* inner = FCharts->Get(i)->GetChart();
    if (inner->Zoom()->Active || inner->Panning()->Active) return FCharts->Get(i);
  }
  return nullptr;
}

void TSubChartTool::ChartMouseEvent(TChartMouseEvent event, TMouseButton button, TShiftState shift, int x,
                                    int y) {
  if (!Active()) return TKivCustomTool::ChartMouseEvent(event, button, shift, x, y);
  TCustomAxisPanel* host = ParentChart();
  if (!host) return;
  // A zoom or pan drag begun in an inner chart goes on there wherever the mouse goes, so that
  // releasing the button outside the chart still ends it.
  TSubChart* dragging = Dragging();
  for (int i = 0; i < FCharts->Count(); ++i) {
    TSubChart* entry = FCharts->Get(i);
    const TRect b = entry->Bounds();
    const bool inside = x >= b.Left && x < b.Right && y >= b.Top && y < b.Bottom;
    if (dragging ? entry != dragging : !inside) continue;
    TInnerChart* inner = entry->GetChart();
    // What the inner chart draws while handling the mouse reaches the host's device.
    TCanvas3D* hostCanvas = host->Canvas();
    TCanvas* device = hostCanvas->ReferenceCanvas();
    inner->Canvas()->SetCanvas(device);
    sysutils::ScopeGuard detach([&] {
      inner->Canvas()->SetCanvas(inner->ControlCanvas());
      hostCanvas->SetCanvas(device);
    });
    switch (event) {
      case cmeDown:
        inner->MouseDown(button, shift, x, y);
        break;
      case cmeMove:
        inner->MouseMove(shift, x, y);
        break;
      case cmeUp:
        inner->MouseUp(button, shift, x, y);
        break;
    }
    const bool zooming = inner->Zoom()->Active;
    if (inner->MouseCancelled || zooming || inner->Panning()->Active) {
      host->MouseHandled = true;
      // The rubber band is drawn with the inner chart, on the host's next paint.
      if (zooming) host->Invalidate();
      return;
    }
    if (dragging) return;
  }
}

// ================================================================ registration

void RegisterKivSubChartUnit() {
  RegisterClasses({TInnerChart::StaticClass(), TSubChart::StaticClass(), TChartCollection::StaticClass()});
  RegisterKivTools({TSubChartTool::StaticClass()});
}

void UnRegisterKivSubChartUnit() {
  UnRegisterKivTools({TSubChartTool::StaticClass()});
}
