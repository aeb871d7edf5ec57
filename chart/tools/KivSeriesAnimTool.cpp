#include "KivSeriesAnimTool.h"

#include <algorithm>
#include <utility>

#include "KiEngineAxis.h"
#include "KiEnginePanel.h"
#include "KivProCo.h"
#include "ScopeGuard.h"
#include "Timers.h"

const TEnumInfo SeriesAnimationLoopInfo("TSeriesAnimationLoop", {"salNo", "salOneWay", "salCircular"});

namespace {
// Waits are cut into slices this long, so that a tool freed meanwhile is noticed soon.
constexpr int kWaitSliceMs = 20;
}  // namespace

KIV_PROPERTIES(TSeriesAnimationTool) {
  return {
      PropInt("Delay", &Self::Delay, &Self::SetDelay, 0),
      PropInt("DrawEvery", &Self::DrawEvery, &Self::SetDrawEvery, 0),
      PropEnum("Loop", &Self::Loop, &Self::SetLoop, SeriesAnimationLoopInfo, salNo),
      PropComponent("Series", &Self::Series, &Self::SetSeries),
      PropBool("StartAtMin", &Self::StartAtMin, &Self::SetStartAtMin, true),
      PropFloat("StartValue", &Self::StartValue, &Self::SetStartValue, 0),
      PropInt("Steps", &Self::Steps, &Self::SetSteps, 100),
      PropMethod("OnStart", &Self::OnStart),
      PropMethod("OnStep", &Self::OnStep),
      PropMethod("OnStop", &Self::OnStop),
  };
}

TSeriesAnimationTool::TSeriesAnimationTool(TComponent* owner) : TKivCustomToolSeries(owner) {}

TSeriesAnimationTool::~TSeriesAnimationTool() {
  *FAlive = false;
  // A chart on its way out takes its series and axes along.
  TCustomAxisPanel* chart = ParentChart();
  if (chart && chart->HasState(csDestroying)) return;
  if (FAnimated) ReleaseSeries();
}

QString TSeriesAnimationTool::Description() const {
  return KivMsg_SeriesAnimTool;
}

QString TSeriesAnimationTool::LongDescription() const {
  return KivMsg_SeriesAnimationDesc;
}

void TSeriesAnimationTool::Stop() {
  if (FStopped) return;
  FStopped = true;
  if (OnStop) OnStop(this);
}

void TSeriesAnimationTool::SetSeries(TChartSeries* series) {
  if (FAnimated && series != FAnimated) {
    ReleaseSeries();
    Stop();
  }
  TKivCustomToolSeries::SetSeries(series);
}

void TSeriesAnimationTool::Notification(TComponent* component, TOperation operation) {
  // A series that goes away during a run is not touched again.
  if (operation == opRemove && component == FAnimated) FAnimated = nullptr;
  TKivCustomToolSeries::Notification(component, operation);
}

void TSeriesAnimationTool::Restore() {
  TChartValueList* list = FAnimated->MandatoryValueList();
  const size_t n = std::min(FBackup.size(), size_t(list->Count()));
  std::copy_n(FBackup.begin(), n, list->EditValues().begin());
}

void TSeriesAnimationTool::ReleaseSeries() {
  Restore();
  TChartSeries* series = std::exchange(FAnimated, nullptr);
  FBackup.clear();
  series->EndUpdate();
  if (TCustomAxisPanel* chart = series->ParentChart()) chart->Invalidate();
}

bool TSeriesAnimationTool::Refresh() {
  const std::shared_ptr<bool> alive = FAlive;
  if (TCustomAxisPanel* chart = FAnimated->ParentChart()) chart->Invalidate();
  // A negative delay (from a file) serves events once as 0 does: without that a looping run could
  // never see the click that stops it.
  if (FDelay <= 0) {
    ui::ProcessMessages();
    return *alive;
  }
  const uint32_t start = ui::GetTickCount();
  for (;;) {
    const int left = FDelay - int(ui::GetTickCount() - start);
    if (left <= 0) break;
    ui::ProcessMessagesFor(std::min(left, kWaitSliceMs));
    if (!*alive) return false;
  }
  return *alive;
}

bool TSeriesAnimationTool::Pass(bool forward) {
  const std::shared_ptr<bool> alive = FAlive;
  const int n = std::min(int(FBackup.size()), FAnimated->MandatoryValueList()->Count());
  const double s = !FStartAtMin ? FStartValue
                   : n == 0     ? 0
                                : *std::min_element(FBackup.begin(), FBackup.begin() + n);
  // The values are written in place, without a notification per value.
  auto values = [this] {
    TChartValueList* list = FAnimated->MandatoryValueList();
    return list->EditValues().data();
  };
  std::fill_n(values(), n, s);
  if (!Refresh() || FAnimated == nullptr) return false;
  const bool shrinking = !forward && FLoop == salCircular;
  const int every = FDrawEvery == 0 ? std::max(n, 1) : FDrawEvery;
  // A negative group size (from a file) makes no group: the ceiling of n over it is never above 0.
  const int groups = FDrawEvery == 0 ? 1 : FDrawEvery < 0 ? 0 : (n + every - 1) / every;
  const double step = 1.0 / FSteps;
  for (int b = 0; b < groups; ++b) {
    const int first = b * every, last = std::min(n - 1, first + every - 1);
    for (int e = 0; e <= FSteps; ++e) {
      double f = e * step, g = s - s * f;
      if (shrinking) {
        g = 0;
        f = (FSteps - e) * step;
      }
      double* v = values();
      for (int i = first; i <= last; ++i) v[i] = f * FBackup[size_t(i)] + g;
      if (OnStep) OnStep(this, e);
      if (!*alive || FAnimated == nullptr || !Refresh() || FAnimated == nullptr) return false;
      if (FStopped) {
        RestoreAndRefresh();
        return false;
      }
    }
  }
  return RestoreAndRefresh();
}

bool TSeriesAnimationTool::RestoreAndRefresh() {
  Restore();
  return Refresh() && FAnimated != nullptr;
}

void TSeriesAnimationTool::Execute() {
  TChartSeries* series = Series();
  if (series == nullptr || Running()) return;
  const std::shared_ptr<bool> alive = FAlive;
  TChartValueList* list = series->MandatoryValueList();
  const std::span<const double> values = list->Values();
  FBackup.assign(values.begin(), values.end());
  FAnimated = series;
  series->BeginUpdate();
  FStopped = false;
  auto finish = sysutils::ScopeGuard([this, alive] {
    if (!*alive) return;
    Stop();
    if (FAnimated) ReleaseSeries();
  });
  if (OnStart) OnStart(this);
  bool forward = true;
  do {
    if (!*alive || FAnimated == nullptr || !Pass(forward)) break;
    forward = !forward;
  } while (FLoop != salNo && !FStopped);
}

void TSeriesAnimationTool::Execute(TComponent* /*sender*/) {
  Execute();
}
