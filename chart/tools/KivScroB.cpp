#include "KivScroB.h"

#include <algorithm>

#include "FreeLink.h"
#include "PropTable.h"
#include "ScopeGuard.h"
#include "SysUtils.h"

const TEnumInfo ScrollBarAxisInfo("TScrollBarAxis", {"sbDefault", "sbOther", "sbBoth"});
const TEnumInfo ScrollBarKindInfo("TScrollBarKind", {"sbHorizontal", "sbVertical"});

// LargeChange and SmallChange start at 3000 and 300, not at their declared defaults, so a
// stored bar always writes both.
KIV_PROPERTIES(TChartScrollBar) {
  return {
      PropEnum("Align", &Self::Align, &Self::SetAlign, AlignInfo, alNone),
      PropEnum("Axis", &Self::Axis, &Self::SetAxis, ScrollBarAxisInfo, sbBoth),
      PropComponent("Chart", &Self::Chart, &Self::SetChart),
      PropBool("Enabled", &Self::Enabled, &Self::SetEnabled, false),
      PropBool("Inverted", &Self::Inverted, &Self::SetInverted, false),
      PropInt("LargeChange", &Self::LargeChange, &Self::SetLargeChange, 500),
      PropInt("Max", &Self::Max, &Self::SetMax, 30000),
      PropInt("SmallChange", &Self::SmallChange, &Self::SetSmallChange, 50),
      PropInt("PageSize", &Self::PageSize, &Self::SetPageSize).NoDefault(),
      PropEnum("Kind", &Self::Kind, &Self::SetKind, ScrollBarKindInfo, sbHorizontal),
      PropInt("Min", &Self::Min, &Self::SetMin, 0),
      PropInt("Position", &Self::Position, &Self::SetPosition, 0),
      PropMethod("OnChange", &Self::OnChange),
  };
}

TChartScrollBar::TChartScrollBar(QWidget* parent) : QScrollBar(Qt::Horizontal, parent), TComponent(nullptr) {
  FLink = std::make_unique<TFreeLink>([this](TComponent* gone) {
    // The chart is being destroyed: it is not touched any more.
    if (gone != FChart) return;
    FChart = nullptr;
    FOldPageChange = FOldScroll = FOldZoom = FOldUndoZoom = nullptr;
    setEnabled(false);
  });
  setEnabled(false);
  SyncNative();
  connect(this, &QAbstractSlider::valueChanged, this, [this](int v) { NativeMoved(v); });
  // The thumb is PageSize long, but a click on the track moves by LargeChange.
  connect(this, &QAbstractSlider::actionTriggered, this, [this](int action) {
    if (action == QAbstractSlider::SliderPageStepAdd)
      setSliderPosition(value() + FLargeChange);
    else if (action == QAbstractSlider::SliderPageStepSub)
      setSliderPosition(value() - FLargeChange);
  });
}

TChartScrollBar::~TChartScrollBar() {
  Unbind();
}

void TChartScrollBar::SyncNative() {
  auto syncing = sysutils::ScopedAssign(FSyncing, true);
  setRange(FMin, std::max(FMin, FMax - std::max(FPageSize - 1, 0)));
  setPageStep(std::max(FPageSize, 1));
  setSingleStep(FSmallChange);
  setValue(FPosition);
  update();
}

void TChartScrollBar::NativeMoved(int value) {
  if (FSyncing) return;
  SetPosition(value);
}

void TChartScrollBar::SetParams(int position, int min, int max) {
  if (max < min) max = min;
  // The position keeps to the range; only the native bar stops a thumb's length before the end.
  position = std::clamp(position, min, max);
  const bool moved = position != FPosition;
  FMin = min;
  FMax = max;
  FPosition = position;
  SyncNative();
  if (moved) {
    setEnabled(true);
    Change();
  }
}

void TChartScrollBar::SetPageSize(int v) {
  if (FPageSize == v) return;
  FPageSize = v;
  SyncNative();
}

void TChartScrollBar::SetLargeChange(int v) {
  FLargeChange = v;
}

void TChartScrollBar::SetSmallChange(int v) {
  FSmallChange = v;
  SyncNative();
}

void TChartScrollBar::SetInverted(bool v) {
  if (FInverted == v) return;
  FInverted = v;
  RecalcPosition();
}

bool TChartScrollBar::Mirrored() const {
  return Kind() == sbVertical ? !FInverted : FInverted;
}

void TChartScrollBar::SelectedAxes(TChartAxis*& first, TChartAxis*& second) const {
  first = second = nullptr;
  if (FChart == nullptr) return;
  const bool horizontal = Kind() == sbHorizontal;
  if (FAxis == sbDefault || FAxis == sbBoth) first = horizontal ? FChart->BottomAxis() : FChart->LeftAxis();
  if (FAxis == sbOther || FAxis == sbBoth) second = horizontal ? FChart->TopAxis() : FChart->RightAxis();
}

int TChartScrollBar::AssociatedSeries(TChartAxis* axis) const {
  if (FChart == nullptr) return 0;
  int n = 0;
  for (int i = 0; i < FChart->SeriesCount(); ++i)
    if (FChart->Series(i)->AssociatedToAxis(axis)) ++n;
  return n;
}

bool TChartScrollBar::HasPaging() const {
  return FChart != nullptr && FChart->Pages()->MaxPointsPerPage() > 0;
}

void TChartScrollBar::CalcTotals(TChartAxis* axis, double& min, double& max) {
  const bool wasAutomatic = axis->Automatic();
  const double oldMin = axis->Minimum(), oldMax = axis->Maximum();
  axis->SetAutomatic(true);
  axis->CalcMinMax(min, max);
  axis->SetAutomatic(wasAutomatic);
  if (!wasAutomatic) axis->SetMinMax(oldMin, oldMax);
}

void TChartScrollBar::Change() {
  if (OnChange) OnChange(this);
  if (FChart == nullptr) return;
  TChartAxis* axes[2];
  SelectedAxes(axes[0], axes[1]);
  for (TChartAxis* axis : axes) {
    if (axis == nullptr || AssociatedSeries(axis) <= 0) continue;
    if (HasPaging()) {
      // The page is the position, whatever the direction: a mirrored page number would
      // send recalculation and change back and forth.
      FChart->Pages()->SetCurrent(FPosition);
      continue;
    }
    if (axis->Automatic() || FMax == FMin) continue;
    // v is the thumb's edge in the axis' direction of values: its low end on plain bars,
    // its high end on mirrored ones.
    const int v = Mirrored() ? FMax - FPosition : FPosition;
    const int c = Mirrored() ? v - FPageSize / 2 : v + FPageSize / 2;
    double totalMin = 0, totalMax = 0;
    CalcTotals(axis, totalMin, totalMax);
    const double m = totalMin + (totalMax - totalMin) * c / double(FMax - FMin);
    const double h = (axis->Maximum() - axis->Minimum()) * 0.5;
    axis->SetMinMax(m - h, m + h);
  }
}

void TChartScrollBar::RecalcPosition() {
  if (FChart == nullptr) return;
  TChartAxis* axes[2];
  SelectedAxes(axes[0], axes[1]);
  for (TChartAxis* axis : axes) {
    if (axis == nullptr || AssociatedSeries(axis) <= 0) continue;
    if (HasPaging()) {
      FPageSize = 1;
      // The position starts on the chart's page: clamping the old one to the new first page
      // would turn a bar just bound to a chart on page 3 into a jump back to page 1.
      SetParams(FChart->Pages()->Current(), 1, FChart->Pages()->Count());
      SetSmallChange(1);
      SetLargeChange(1);
      SetPosition(FChart->Pages()->Current());
      continue;
    }
    if (axis->Automatic()) {
      // The thumb moves to the middle before it grows: the change this move notifies scrolls
      // the other axis of the pair with the thumb as it was.
      SetPosition((FMin + FMax) / 2);
      SetPageSize(FMax - FMin + 1);
      continue;
    }
    double totalMin = 0, totalMax = 0;
    CalcTotals(axis, totalMin, totalMax);
    const double range = totalMax - totalMin;
    if (range <= MinAxisRange) continue;
    const double m = (axis->Minimum() + axis->Maximum()) * 0.5;
    int p = int(Round((m - totalMin) * FMax / range));
    p = std::clamp(p, FMin, FMax);
    if (Mirrored()) p = FMax - p;
    SetPageSize(int(Round((axis->Maximum() - axis->Minimum()) * (FMax - FMin) / range)));
    SetPosition(p - FPageSize / 2);
  }
}

void TChartScrollBar::ChartEvent(const TNotifyEvent& saved) {
  RecalcPosition();
  if (saved) saved(FChart);
}

void TChartScrollBar::Unbind() {
  if (FChart == nullptr) return;
  FChart->OnPageChange = std::move(FOldPageChange);
  FChart->OnScroll = std::move(FOldScroll);
  FChart->OnZoom = std::move(FOldZoom);
  FChart->OnUndoZoom = std::move(FOldUndoZoom);
  FOldPageChange = FOldScroll = FOldZoom = FOldUndoZoom = nullptr;
  FLink->Follow(FChart, nullptr);
  FChart = nullptr;
}

void TChartScrollBar::SetChart(TCustomChart* chart) {
  if (chart == FChart) return;
  Unbind();
  if (chart == nullptr) {
    setEnabled(false);
    return;
  }
  FChart = chart;
  FOldPageChange = std::move(chart->OnPageChange);
  FOldScroll = std::move(chart->OnScroll);
  FOldZoom = std::move(chart->OnZoom);
  FOldUndoZoom = std::move(chart->OnUndoZoom);
  chart->OnPageChange = [this](TComponent*) { ChartEvent(FOldPageChange); };
  chart->OnScroll = [this](TComponent*) { ChartEvent(FOldScroll); };
  chart->OnZoom = [this](TComponent*) { ChartEvent(FOldZoom); };
  chart->OnUndoZoom = [this](TComponent*) { ChartEvent(FOldUndoZoom); };
  FLink->Follow(nullptr, chart);
  setEnabled(chart->SeriesCount() > 0);
  RecalcPosition();
}
