#include "KivBar.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "KivChart.h"
#include "KivConst.h"
#include "KivDrawLimits.h"
#include "KivProcs.h"
#include "ScopeGuard.h"
#include "SysUtils.h"
#include "KivCoreUnits.h"

using sysutils::ScopedAssign;

const TEnumInfo BarStyleInfo("TBarStyle", {"bsRectangle", "bsPyramid", "bsInvPyramid", "bsCilinder", "bsEllipse",
                                           "bsArrow", "bsRectGradient", "bsCone", "bsBevel", "bsSlantCube",
                                           "bsDiamond", "bsInvArrow", "bsInvCone"});
const TEnumInfo MultiBarInfo("TMultiBar",
                             {"mbNone", "mbSide", "mbStacked", "mbStacked100", "mbSideAll", "mbSelfStack"});

namespace {
bool IsStacked(TMultiBar m) {
  return m == mbStacked || m == mbStacked100;
}
}  // namespace

// ---------------------------------------------------------------- gradient

KIV_PROPERTIES(TBarSeriesGradient) {
  // The direction names are the gradients' own.
  const TEnumInfo& directions = *TKivGradient::StaticClass()->FindProperty("Direction")->Enum;
  return {
      PropInt("Angle", &Self::Angle, &Self::SetAngle, 0),
      PropInt("Balance", &Self::Balance, &Self::SetBalance, 50),
      PropEnum("Direction", &Self::Direction, &Self::SetDirection, directions, gdTopBottom)
          .NoDefault()
          .Stored(&Self::IsDirectionStored),
      // Files of earlier builds hold an end colour: they open with it skipped instead of failing.
      PropColor("EndColor", &Self::EndColor, &Self::SetEndColor, clYellow).Unpublished(),
      PropColor("MidColor", &Self::GetMidColor, &Self::SetMidColor, clNone),
      PropInt("RadialX", &Self::RadialX, &Self::SetRadialX, 0),
      PropInt("RadialY", &Self::RadialY, &Self::SetRadialY, 0),
      PropColor("StartColor", &Self::StartColor, &Self::SetStartColor, clWhite),
      PropObject("SubGradient", &Self::GetSub, &Self::SetSub),
      PropBool("Visible", &Self::Visible, &Self::SetVisible, true),
      PropBool("Relative", &Self::Relative, &Self::SetRelative, false),
  };
}

TBarSeriesGradient::TBarSeriesGradient(TNotifyCallback onChange) : TCustomKivGradient(std::move(onChange)) {
  SetVisible(true);
}

void TBarSeriesGradient::SetRelative(bool v) {
  if (v == FRelative) return;
  FRelative = v;
  Changed();
}

void TBarSeriesGradient::Assign(const TPersistent* source) {
  if (auto* g = dynamic_cast<const TBarSeriesGradient*>(source)) FRelative = g->FRelative;
  TCustomKivGradient::Assign(source);
}

// ---------------------------------------------------------------- bar series base

KIV_PROPERTIES(TCustomBarSeries) {
  return {
      PropBool("AutoBarSize", &Self::AutoBarSize, &Self::SetAutoBarSize, false),
      PropBool("AutoMarkPosition", &Self::AutoMarkPosition, &Self::SetAutoMarkPosition, true),
      PropObject("BarBrush", &Self::BarBrush, &Self::SetBarBrush),
      PropObject("BarPen", &Self::BarPen, &Self::SetBarPen),
      PropEnum("BarStyle", &Self::BarStyle, &Self::SetBarStyle, BarStyleInfo, bsRectangle),
      PropInt("BarWidthPercent", &Self::BarWidthPercent, &Self::SetBarWidthPercent, 70),
      PropInt("BevelSize", &Self::BevelSize, &Self::SetBevelSize, 1),
      PropBool("Dark3D", &Self::Dark3D, &Self::SetDark3D, true),
      PropInt("DarkPen", &Self::DarkPen, &Self::SetDarkPen, 0),
      PropInt("DepthPercent", &Self::DepthPercent, &Self::SetDepthPercent, 100),
      PropObject("Gradient", &Self::Gradient, &Self::SetGradient),
      PropEnum("MultiBar", &Self::MultiBar, &Self::SetMultiBar, MultiBarInfo, mbSide),
      PropInt("OffsetPercent", &Self::OffsetPercent, &Self::SetOffsetPercent, 0),
      PropObject("Shadow", &Self::Shadow, &Self::SetShadow),
      PropBool("SideMargins", &Self::SideMargins, &Self::SetSideMargins, true),
      PropInt("StackGroup", &Self::StackGroup, &Self::SetStackGroup, 0),
      PropObject("TickLines", &Self::TickLines, &Self::SetTickLines),
      PropInt("Transparency", &Self::Transparency, &Self::SetTransparency, 0),
      PropBool("UseYOrigin", &Self::UseYOrigin, &Self::SetUseYOrigin, true),
      PropFloat("YOrigin", &Self::YOrigin, &Self::SetYOrigin, 0.0),
      PropMethod("OnGetBarStyle", &Self::OnGetBarStyle),
  };
}

TCustomBarSeries::TCustomBarSeries(TComponent* owner) : TChartSeries(owner) {
  FGradient = std::make_unique<TBarSeriesGradient>([this] { Repaint(); });
  FShadow = std::make_unique<TKivShadow>([this] { Repaint(); });
  FShadow->ColorDefault = 0x808080;
  FShadow->SetColor(0x808080);
  FTickLines = std::make_unique<TChartHiddenPen>([this] { Repaint(); });
  Marks()->GetCallout()->LengthDefault = 20;
  Marks()->SetArrowLength(20);
  Marks()->SetVisible(true);
}

TCustomBarSeries::~TCustomBarSeries() = default;

void TCustomBarSeries::SetBarStyle(TBarStyle v) {
  if (v == FBarStyle) return;
  FBarStyle = v;
  Repaint();
}

std::vector<TCustomBarSeries*> TCustomBarSeries::Siblings() const {
  std::vector<TCustomBarSeries*> list;
  if (FParentChart == nullptr) {
    list.push_back(const_cast<TCustomBarSeries*>(this));
    return list;
  }
  for (TChartSeries* s : FParentChart->SeriesList())
    if (s->Active() && s->ClassType() == ClassType()) list.push_back(static_cast<TCustomBarSeries*>(s));
  return list;
}

int TCustomBarSeries::SeriesIndexInChart() const {
  return FParentChart != nullptr ? FParentChart->SeriesIndexOf(this) : 0;
}

void TCustomBarSeries::SetOtherBars(bool copyToOthers) {
  if (FParentChart == nullptr) return;
  for (TChartSeries* s : FParentChart->SeriesList()) {
    auto* b = dynamic_cast<TCustomBarSeries*>(s);
    if (b == nullptr || b == this || !b->InheritsFrom(ClassType())) continue;
    if (copyToOthers) {
      b->FMultiBar = FMultiBar;
      b->FSideMargins = FSideMargins;
      b->ComputesShownRange = FMultiBar != mbSelfStack;
    } else {
      FMultiBar = b->FMultiBar;
      FSideMargins = b->FSideMargins;
      break;
    }
  }
  ComputesShownRange = FMultiBar != mbSelfStack;
}

void TCustomBarSeries::SetMultiBar(TMultiBar v) {
  if (v == FMultiBar) return;
  FMultiBar = v;
  SetOtherBars(true);
  Repaint();
}

void TCustomBarSeries::SetSideMargins(bool v) {
  if (v == FSideMargins) return;
  FSideMargins = v;
  SetOtherBars(true);
  Repaint();
}

void TCustomBarSeries::SetParentChart(TCustomAxisPanel* chart) {
  TChartSeries::SetParentChart(chart);
  if (chart != nullptr) SetOtherBars(false);
}

TBarStyle TCustomBarSeries::GetBarStyle(int index) {
  TBarStyle style = FBarStyle;
  if (OnGetBarStyle) OnGetBarStyle(this, index, style);
  return style;
}

// ---------------------------------------------------------------- layout

void TCustomBarSeries::DoBeforeDrawChart() {
  TChartSeries::DoBeforeDrawChart();
  SlotIndex = 1;
  PointsBefore = 0;
  SlotCount = 0;
  PointSlots = -1;
  std::vector<int> groups;
  bool seen = false;
  for (TCustomBarSeries* s : Siblings()) {
    if (s == this) seen = true;
    const int n = s->Count();
    if (PointSlots == -1 || PointSlots < n) PointSlots = n + (FSideMargins && n > 0 ? 1 : 0);
    switch (FMultiBar) {
      case mbNone:
      case mbSelfStack:
        SlotCount = 1;
        break;
      case mbStacked:
      case mbStacked100:
        if (std::find(groups.begin(), groups.end(), s->FStackGroup) == groups.end()) {
          groups.push_back(s->FStackGroup);
          ++SlotCount;
          if (!seen) ++SlotIndex;
        }
        break;
      case mbSide:
      case mbSideAll:
        ++SlotCount;
        if (!seen) ++SlotIndex;
        break;
    }
    if (!seen) PointsBefore += n;
  }
  if (IsStacked(FMultiBar))
    SlotIndex = int(std::find(groups.begin(), groups.end(), FStackGroup) - groups.begin()) + 1;
  const int perPage = FParentChart != nullptr ? FParentChart->MaxPointsPerPage() : 0;
  if (FMultiBar == mbSelfStack)
    PointSlots = perPage != 0 ? perPage : SlotCount;
  else if (perPage > 0)
    PointSlots = perPage;
}

void TCustomBarSeries::CalcBarPixelSize(const TAxisMap& axis, bool automatic) {
  if (FCustomBarSize != 0) {
    BarPixelSize = FCustomBarSize;
    return;
  }
  BarPixelSize = 0;
  if (PointSlots <= 0 || SlotCount <= 0) return;
  const int length = std::abs(axis.LengthPixels);
  int room;
  if (FAutoBarSize) {
    const double span = axis.Maximum + 2 - axis.Minimum;
    room = span != 0 ? RoundInt(length / span) : 0;
  } else if (automatic) {
    room = length / PointSlots;
  } else {
    // The room of one point from the category values; a series without points takes the
    // spacing of the first sibling that has some, and with none there is no room.
    const TCustomBarSeries* source = this;
    if (Count() == 0) {
      source = nullptr;
      for (TCustomBarSeries* s : Siblings())
        if (s->Count() > 0) {
          source = s;
          break;
        }
    }
    if (source == nullptr) return;
    const TChartValueList* list = source->NotMandatoryValueList();
    const double lo = list->GetValue(0), hi = list->GetValue(0);
    double mn = lo, mx = hi;
    for (int i = 1; i < source->Count(); ++i) {
      mn = std::min(mn, list->GetValue(i));
      mx = std::max(mx, list->GetValue(i));
    }
    room = std::abs(axis.CalcPosValue(mx + (mx - mn) / source->Count()) - axis.CalcPosValue(mn)) / PointSlots;
  }
  BarPixelSize = int(int64_t(std::nearbyint(FBarWidthPercent * 0.01 * room)) / SlotCount);
  if (BarPixelSize % 2 != 0) ++BarPixelSize;
}

int TCustomBarSeries::BarMargin() const {
  int m = BarPixelSize;
  if (FMultiBar != mbSideAll) m = KivDrawnPosition(int64_t(m) * SlotCount);
  return FSideMargins ? m : m / 2;
}

int TCustomBarSeries::ApplyBarOffset(int pos) const {
  return FOffsetPercent != 0 ? KivDrawnPosition(int64_t(pos) + KivDrawnPixels(FOffsetPercent * double(BarPixelSize) * 0.01)) : pos;
}

void TCustomBarSeries::InternalApplyBarMargin(int& margin1, int& margin2) {
  TChartAxis* axis = IsHorizontalBar() ? GetVertAxis() : GetHorizAxis();
  if (axis == nullptr) return;
  DoBeforeDrawChart();
  CalcBarPixelSize(axis->Map(), axis->Automatic());
  FSizedByMargins = true;
  margin1 += BarMargin();
  margin2 += BarMargin();
}

void TBarSeries::CalcHorizMargins(int& left, int& right) {
  TCustomBarSeries::CalcHorizMargins(left, right);
  InternalApplyBarMargin(left, right);
}

void THorizBarSeries::CalcVerticalMargins(int& top, int& bottom) {
  TCustomBarSeries::CalcVerticalMargins(top, bottom);
  InternalApplyBarMargin(top, bottom);
}

// ---------------------------------------------------------------- mark room

int TBarSeries::InternalCalcMarkLength(int index) {
  (void)index;
  return Canvas3DOfChart() != nullptr ? Canvas3DOfChart()->GetFontHeight() : 0;
}

int TCustomBarSeries::CalcMarkLength(int index) {
  if (Count() == 0 || !Marks()->Visible() || Canvas3DOfChart() == nullptr) return 0;
  Canvas3DOfChart()->AssignFont(Marks()->Font());
  int64_t length = int64_t(InternalCalcMarkLength(index)) + Marks()->ArrowLength();
  if (Marks()->Pen()->Visible()) length += 2 * int64_t(Marks()->Pen()->Width());
  return KivDrawnPosition(length);
}

int THorizBarSeries::InternalCalcMarkLength(int index) {
  return index == -1 ? MaxMarkWidth() : Marks()->TextWidth(index);
}

void TCustomBarSeries::ReserveMarkRoom(int& low, int& high, bool inverted) {
  const int length = CalcMarkLength(-1);
  // Vertical bars keep a pixel beyond their ends even without marks; horizontal ones only
  // widen by the marks they have.
  const int room = length + (!IsHorizontalBar() || length > 0 ? 1 : 0);
  if (room == 0) return;
  TChartValueList* values = MandatoryValueList();
  // Below the origin go the marks of negative bars, above it those of positive ones.
  if (FUseYOrigin && values->GetMinValue() < FYOrigin) (inverted ? high : low) += room;
  if (!FUseYOrigin || values->GetMaxValue() > FYOrigin) (inverted ? low : high) += room;
}

void TBarSeries::CalcVerticalMargins(int& top, int& bottom) {
  TCustomBarSeries::CalcVerticalMargins(top, bottom);
  TChartAxis* axis = GetVertAxis();
  // low = the bottom side (below the origin), high = the top side.
  ReserveMarkRoom(bottom, top, axis != nullptr && axis->Inverted());
}

void THorizBarSeries::CalcHorizMargins(int& left, int& right) {
  TCustomBarSeries::CalcHorizMargins(left, right);
  TChartAxis* axis = GetHorizAxis();
  ReserveMarkRoom(left, right, axis != nullptr && axis->Inverted());
}

// ---------------------------------------------------------------- positions

const TAxisMap& TCustomBarSeries::CategoryMap() const {
  return IsHorizontalBar() ? FPass.Context().VertMap : FPass.Context().HorizMap;
}

const TAxisMap& TCustomBarSeries::ValueMap() const {
  return IsHorizontalBar() ? FPass.Context().HorizMap : FPass.Context().VertMap;
}

int TCustomBarSeries::CategoryPos(int index) {
  return InPass([&] {
    const TAxisMap& m = CategoryMap();
    int pos;
    switch (FMultiBar) {
      case mbSideAll:
        pos = m.CalcPosValue(index + PointsBefore) - BarPixelSize / 2;
        break;
      case mbSelfStack:
        pos = m.CalcPosValue(SeriesIndexInChart()) - BarPixelSize / 2;
        break;
      case mbNone:
        pos = m.CalcPosValue(CategoryValue(index)) - BarPixelSize / 2;
        break;
      default:
        pos = KivDrawnPosition(int64_t(m.CalcPosValue(CategoryValue(index))) +
                               RoundInt((SlotIndex - SlotCount * 0.5 - 1) * BarPixelSize));
    }
    return ApplyBarOffset(pos);
  });
}

double TCustomBarSeries::PointOrigin(int index, bool sumAll) {
  if (FMultiBar == mbSelfStack) {
    double sum = 0;
    for (int i = 0; i < index; ++i) sum += BarValue(i);
    return sum;
  }
  if (!IsStacked(FMultiBar)) return FYOrigin;
  // A stack is made of the chart's series: alone, a series stacks on nothing.
  if (FParentChart == nullptr) return 0;
  double sum = 0;
  const bool positive = BarValue(index) >= 0;
  for (TCustomBarSeries* s : Siblings()) {
    if (!sumAll && s == this) break;
    if (s->Count() <= index || s->FStackGroup != FStackGroup) continue;
    const double v = s->GetOriginValue(index);
    if (positive ? v > 0 : v < 0) sum += v;
  }
  return sum;
}

bool TCustomBarSeries::HasStackTotal(int index) {
  return FMultiBar != mbStacked100 || PointOrigin(index, true) != 0;
}

int TCustomBarSeries::ValueEndPos(int index) {
  return InPass([&] {
    const TAxisMap& m = ValueMap();
    const double v = BarValue(index);
    switch (FMultiBar) {
      case mbStacked:
      case mbSelfStack:
        return m.CalcPosValue(PointOrigin(index, false) + v);
      case mbStacked100: {
        // A stack totalling 0 has no bar: its end stays at the origin, not at pixel 0.
        const double total = PointOrigin(index, true);
        return m.CalcPosValue(total != 0 ? (PointOrigin(index, false) + v) * 100 / total : 0);
      }
      default:
        return m.CalcPosValue(v);
    }
  });
}

int TCustomBarSeries::InternalGetOriginPos(int index, int defaultPos) {
  return InPass([&] {
    const TAxisMap& m = ValueMap();
    const double origin = PointOrigin(index, false);
    switch (FMultiBar) {
      case mbStacked100: {
        const double total = PointOrigin(index, true);
        return m.CalcPosValue(total != 0 ? origin * 100 / total : 0);
      }
      case mbStacked:
      case mbSelfStack:
        return m.CalcPosValue(origin);
      default:
        return FUseYOrigin ? m.CalcPosValue(origin) : defaultPos;
    }
  });
}

int TCustomBarSeries::GetOriginPos(int index) {
  return InPass([&] {
    const TAxisMap& m = ValueMap();
    return InternalGetOriginPos(index, IsHorizontalBar() ? m.StartPixel : m.EndPixel);
  });
}

double TCustomBarSeries::MaxMandatoryValue(double value) {
  if (FMultiBar == mbStacked100) return 100;
  if (FMultiBar == mbSelfStack) {
    value = 0;
    for (int i = 0; i < Count(); ++i) value += BarValue(i);
  } else if (FMultiBar == mbStacked) {
    for (int i = 0; i < Count(); ++i) value = std::max(value, PointOrigin(i, false) + BarValue(i));
  }
  return FUseYOrigin ? std::max(value, FYOrigin) : value;
}

double TCustomBarSeries::MinMandatoryValue(double value) {
  if (FMultiBar == mbStacked100) return 0;
  if (FMultiBar == mbStacked || FMultiBar == mbSelfStack)
    for (int i = 0; i < Count(); ++i) value = std::min(value, PointOrigin(i, false) + BarValue(i));
  return FUseYOrigin ? std::min(value, FYOrigin) : value;
}

double TCustomBarSeries::MaxCategoryValue(double value) {
  if (FMultiBar == mbSideAll) {
    DoBeforeDrawChart();
    return Count() + PointsBefore - 1;
  }
  return FMultiBar == mbSelfStack ? SeriesIndexInChart() : value;
}

double TCustomBarSeries::MinCategoryValue(double value) {
  return FMultiBar == mbSelfStack ? SeriesIndexInChart() : value;
}

// ---------------------------------------------------------------- bar rectangles

void TBarSeries::CalcBarBounds(int index) {
  TRect& r = BarRect;
  r.Left = CalcXPos(index);
  if (BarWidthPercent() == 100 && CustomBarSize() == 0 && MultiBar() != mbSelfStack) {
    const int w = BarPen()->Visible() ? std::max(1, BarPen()->Width()) : 0;
    if (CategoryMap().Inverted)
      r.Right = index > 0 ? CalcXPos(index - 1) : r.Left + BarPixelSize + w;
    else
      r.Right = index < Count() - 1 ? CalcXPos(index + 1) + 1 - w / 2 : r.Left + BarPixelSize + 1 - w / 2;
  } else {
    r.Right = r.Left + BarPixelSize + 1;
  }
  r.Top = CalcYPos(index);
  r.Bottom = GetOriginPos(index);
  if (!BarPen()->Visible()) {
    if (r.Bottom > r.Top)
      ++r.Bottom;
    else
      ++r.Top;
    ++r.Right;
  }
}

void THorizBarSeries::CalcBarBounds(int index) {
  TRect& r = BarRect;
  r.Top = CalcYPos(index);
  if (BarWidthPercent() == 100 && CustomBarSize() == 0 && MultiBar() != mbSelfStack) {
    const int w = BarPen()->Visible() ? BarPen()->Width() : 0;
    if (CategoryMap().Inverted)
      r.Bottom = index < Count() - 1 ? CalcYPos(index + 1) : r.Top + BarPixelSize - w;
    else
      r.Bottom = index > 0 ? CalcYPos(index - 1) : r.Top + BarPixelSize - w;
  } else {
    r.Bottom = r.Top + BarPixelSize - 1;
  }
  r.Right = CalcXPos(index);
  r.Left = GetOriginPos(index);
  if (!BarPen()->Visible()) {
    ++r.Bottom;
    if (r.Left < r.Right) {
      ++r.Right;
    } else {
      ++r.Left;
      --r.Right;
    }
  }
}

// ---------------------------------------------------------------- drawing order

bool TBarSeries::DrawSeriesForward(int index) const {
  const TChartAxis* axis = GetVertAxis();
  const bool inverted = axis != nullptr && axis->Inverted();
  switch (MultiBar()) {
    case mbStacked:
    case mbSelfStack:
      return (BarValue(index) >= YOrigin()) != inverted;
    case mbStacked100:
      return !inverted;
    default:
      return TCustomBarSeries::DrawSeriesForward(index);
  }
}

bool THorizBarSeries::DrawSeriesForward(int index) const {
  const TChartAxis* axis = GetHorizAxis();
  const bool inverted = axis != nullptr && axis->Inverted();
  switch (MultiBar()) {
    case mbNone:
      return TCustomBarSeries::DrawSeriesForward(index);
    case mbStacked:
    case mbSelfStack:
      return (BarValue(index) >= 0) != inverted;
    case mbStacked100:
      return !inverted;
    default:
      return false;
  }
}

// ---------------------------------------------------------------- drawing

TCanvas3D* TCustomBarSeries::Canvas() const {
  return FPass.Context().Canvas;
}

void TCustomBarSeries::DoBeforeDrawValues(const TChartDrawContext& context) {
  auto pass = FPass.Use(context);
  TChartSeries::DoBeforeDrawValues(context);
  DoBeforeDrawChart();
  // The margins pass of a chart's paint sized the bars and made room for them at that size; a
  // series drawn without that pass takes its size from the context.
  if (std::exchange(FSizedByMargins, false)) return;
  bool automatic = true;
  if (TChartAxis* axis = IsHorizontalBar() ? GetVertAxis() : GetHorizAxis()) automatic = axis->Automatic();
  CalcBarPixelSize(CategoryMap(), automatic);
}

void TCustomBarSeries::CalcFirstLastVisibleIndex(const TChartDrawContext& context) {
  if (FMultiBar == mbSelfStack) {
    FirstValueIndex = Count() > 0 ? 0 : -1;
    LastValueIndex = Count() - 1;
    return;
  }
  if (FParentChart != nullptr && FParentChart->MaxPointsPerPage() == 1) {
    const int i = FParentChart->Page() - 1;
    FirstValueIndex = LastValueIndex = i < Count() ? i : -1;
    return;
  }
  TChartSeries::CalcFirstLastVisibleIndex(context);
}

void TCustomBarSeries::CalcZOrder() {
  if (FMultiBar != mbNone && FParentChart != nullptr)
    for (TChartSeries* s : FParentChart->SeriesList()) {
      if (s == this) break;
      if (s->Active() && s->ClassType() == ClassType()) {
        ZOrderPosition = s->GetZOrder();
        return;
      }
    }
  TChartSeries::CalcZOrder();
}

void TCustomBarSeries::CalcDepthPositions() {
  TChartSeries::CalcDepthPositions();
  if (FDepthPercent == 0) return;
  // A depth percentage from a file may be any integer: the positions are computed wide and kept
  // within the depth the series' positions keep to.
  constexpr double kMaxZ = 1 << 20;
  const double d = std::nearbyint(std::clamp((100.0 - FDepthPercent) * (double(EndZ) - StartZ) * 0.005, -2 * kMaxZ, 2 * kMaxZ));
  StartZ = int(std::clamp(StartZ + d, -kMaxZ, kMaxZ));
  EndZ = int(std::clamp(EndZ - d, -kMaxZ, kMaxZ));
}

void TCustomBarSeries::DrawValue(const TChartDrawContext& context, int index) {
  auto pass = FPass.Use(context);
  PointColor = GetValueColor(index);
  if (PointColor == clNone || !HasStackTotal(index)) return;
  CalcBarBounds(index);
  TCanvas3D* c = Canvas();
  const bool horiz = IsHorizontalBar();
  if (FShadow->Visible() && FShadow->GetSize() != 0) {
    const TRect saved = BarRect;
    const TColor savedColor = PointColor;
    const TColor penColor = BarPen()->Color();
    auto restorePen = sysutils::ScopeGuard([this, penColor] { BarPen()->SetColor(penColor); });
    BarPen()->SetColor(FShadow->Color());
    PointColor = FShadow->Color();
    TRect& r = BarRect;
    const int h = KivDrawnOffset(FShadow->HorizSize()), v = KivDrawnOffset(FShadow->VertSize());
    if (!horiz) {
      r.Left = KivSaturatedSum(r.Left, h);
      r.Right = KivSaturatedSum(r.Right, h);
      if (r.Top < r.Bottom)
        r.Top = KivSaturatedSum(r.Top, v);
      else
        r.Bottom = KivSaturatedSum(r.Bottom, -v);
    } else {
      r.Top = KivSaturatedSum(r.Top, v);
      r.Bottom = KivSaturatedSum(r.Bottom, v);
      if (r.Left < r.Right)
        r.Right = KivSaturatedSum(r.Right, h);
      else
        r.Left = KivSaturatedSum(r.Left, -h);
    }
    const TBarStyle style = GetBarStyle(index);
    if ((style == bsRectangle || style == bsRectGradient || style == bsBevel) && FShadow->Smooth()) {
      // The shadow object paints the moved rectangle, blurred and in its own transparency. It
      // moves what it is given by its offsets itself, so it is given the rectangle moved back.
      auto back = [h, v](TPoint p) { return TPoint{KivSaturatedSum(p.x, -h), KivSaturatedSum(p.y, -v)}; };
      const TRect moved = OrientRectangle(r);
      if (Is3D() && !c->OrthogonalView) {
        TFourPoints p;
        c->FourPointsFromRect(moved, EndZ, p);
        for (TPoint& q : p) q = back(q);
        FShadow->Draw(c, p.data(), 3);
      } else {
        const TRect shown = Is3D() ? c->CalcRect3D(moved, EndZ) : moved;
        const TPoint a = back({shown.Left, shown.Top}), b = back({shown.Right, shown.Bottom});
        FShadow->Draw(c, TRect{a.x, a.y, b.x, b.y});
      }
    } else {
      TKivBlend* blend = FShadow->Transparency() > 0 ? c->BeginBlending(OrientRectangle(r), FShadow->Transparency()) : nullptr;
      const int lo = horiz ? std::min(r.Left, r.Right) : std::min(r.Top, r.Bottom);
      const int hi = horiz ? std::max(r.Left, r.Right) : std::max(r.Top, r.Bottom);
      DrawBar(index, lo, hi);
      if (blend != nullptr) c->EndBlending(blend);
    }
    BarRect = saved;
    PointColor = savedColor;
  }
  TKivBlend* blend = CreateBlend(FTransparency);
  const TRect& r = BarRect;
  if (horiz)
    DrawBar(index, std::min(r.Left, r.Right), std::max(r.Left, r.Right));
  else
    DrawBar(index, std::min(r.Top, r.Bottom), std::max(r.Top, r.Bottom));
  if (blend != nullptr) c->EndBlending(blend);
}

TKivBlend* TCustomBarSeries::CreateBlend(int transparency) {
  if (transparency <= 0) return nullptr;
  TCanvas3D* c = Canvas();
  TRect r = OrientRectangle(BarRect);
  if (Is3D()) {
    const TRect front = c->CalcRect3D(r, StartZ), back = c->CalcRect3D(r, EndZ);
    r = TRect{std::min(front.Left, back.Left), std::min(front.Top, back.Top), std::max(front.Right, back.Right),
              std::max(front.Bottom, back.Bottom)};
    if (BarPen()->Visible()) {
      const int w = BarPen()->Width();
      r = TRect{r.Left - w, r.Top - w, r.Right + w, r.Bottom + w};
    }
  }
  return c->BeginBlending(r, transparency);
}

void TCustomBarSeries::PrepareBarPen(int index) {
  TCanvas3D* c = Canvas();
  if (FDarkPen <= 0 || index == -1) {
    c->AssignVisiblePen(BarPen());
    return;
  }
  c->AssignVisiblePenColor(BarPen(), ApplyDark(GetValueColor(index), uint8_t(255 - std::min(FDarkPen, 255))));
}

void TCustomBarSeries::SetPenBrushBar(TColor color, int index) {
  TCanvas3D* c = Canvas();
  PrepareBarPen(index);
  TColor back = BarBrush()->Color();
  if (back == clDefault && FParentChart != nullptr) back = FParentChart->Color();
  c->AssignBrush(BarBrush(), color, back);
}

void TCustomBarSeries::PrepareLegendCanvas(TCanvas3D* canvas, int index, TColor& backColor) {
  (void)index;
  backColor = BarBrush()->Color();
  if (backColor == clDefault && FParentChart != nullptr) backColor = FParentChart->Color();
  if (canvas != nullptr) canvas->Brush()->SetStyle(BarBrush()->Style());
}

void TCustomBarSeries::BarRectangle(TColor color, int left, int top, int right, int bottom) {
  TCanvas3D* c = Canvas();
  if (c->Brush()->Style() == bsSolid) {
    if (left == right || top == bottom) {
      c->Pen()->SetColor(c->Brush()->Color());
      if (c->Pen()->Style() == psClear) c->Pen()->SetStyle(psSolid);
      c->Line(left, top, right, bottom);
      return;
    }
    if (std::abs(right - left) < c->Pen()->Width() || std::abs(bottom - top) < c->Pen()->Width()) {
      c->Pen()->SetColor(c->Brush()->Color());
      c->Pen()->SetStyle(psSolid);
      c->Brush()->SetStyle(bsClear);
    }
  }
  (void)color;
  c->Rectangle(left, top, right, bottom);
}

TColor TCustomBarSeries::CalcGradientColor(int index) {
  const TColor color = GetValueColor(index);
  if (!FGradient->Relative()) return color;
  const double maximum = MandatoryValueList()->GetMaxValue();
  const double low = FUseYOrigin ? FYOrigin : MandatoryValueList()->GetMinValue();
  // Equal values leave no span to scale by: the point takes the whole gradient.
  const double t = maximum != low ? (BarValue(index) - low) / (maximum - low) : 1.0;
  uint8_t r0, g0, b0, r1, g1, b1;
  RGBValue(FGradient->StartColor(), r0, g0, b0);
  RGBValue(color, r1, g1, b1);
  auto mix = [t](int a, int b) { return std::clamp(a + RoundInt(t * (b - a)), 0, 255); };
  return TColor(mix(r0, r1) | (mix(g0, g1) << 8) | (mix(b0, b1) << 16));
}

void TCustomBarSeries::BarGradient(int index, const TRect& rect) {
  TCanvas3D* c = Canvas();
  const TColor end = CalcGradientColor(index);
  TKivGradient gradient;
  gradient.Assign(FGradient.get());
  gradient.SetEndColor(end);
  const int w = BarPen()->Visible() ? BarPen()->Width() : 0;
  TRect r = OrientRectangle(rect);
  if (Is3D() && !c->OrthogonalView) {
    // In perspective the bar's projected corners move inwards by the pen.
    TFourPoints p;
    c->FourPointsFromRect(r, StartZ, p);
    p[0] = TPoint{p[0].x + w, p[0].y + w};
    p[1] = TPoint{p[1].x - w, p[1].y + w};
    p[2] = TPoint{p[2].x - w, p[2].y - w};
    p[3] = TPoint{p[3].x + w, p[3].y - w};
    gradient.Draw(c, p);
    return;
  }
  r = TRect{r.Left + 1, r.Top + 1, r.Right - w, r.Bottom - w};
  if (Is3D()) {
    r.Right += 1;
    r.Bottom += 1;
    TFourPoints p;
    c->FourPointsFromRect(r, StartZ, p);
    gradient.Draw(c, p);
  } else {
    gradient.Draw(c, r);
  }
}

void TCustomBarSeries::DrawBevel() {
  TCanvas3D* c = Canvas();
  TRect r = OrientRectangle(BarRect);
  if (BarPen()->Visible()) {
    const int w = BarPen()->Width();
    r = TRect{r.Left + w, r.Top + w, r.Right - w, r.Bottom - w};
  }
  if (Is3D()) {
    r.Right += 1;
    r.Bottom += 1;
    r = c->CalcRect3D(r, StartZ);
  }
  c->Frame3D(r, ApplyBright(PointColor, DarkerColorQuantity), ApplyDark(PointColor, DarkColorQuantity), FBevelSize);
}

void TCustomBarSeries::DrawTickLines(int startPos, int endPos, TBarStyle style) {
  if (!FTickLines->Visible()) return;
  TChartAxis* axis = IsHorizontalBar() ? GetHorizAxis() : GetVertAxis();
  if (axis == nullptr) return;
  TCanvas3D* c = Canvas();
  c->AssignVisiblePen(FTickLines.get());
  c->Brush()->SetStyle(bsClear);
  // The depth line goes on the side face the viewer sees, as the cube decides it.
  FRightSeen = true;
  FBottomSeen = false;
  if (Is3D()) {
    const TRect r = OrientRectangle(BarRect);
    auto P = [&](int x, int y, int z) { return c->Calculate3DPosition(x, y, z); };
    auto cross = [](const TPoint& a, const TPoint& b, const TPoint& d) {
      return double(d.x - b.x) * (a.y - b.y) - double(a.x - b.x) * (d.y - b.y);
    };
    FRightSeen = cross(P(r.Right, r.Top, EndZ), P(r.Right, r.Bottom, EndZ), P(r.Right, r.Bottom, StartZ)) > 0;
    FBottomSeen = cross(P(r.Right, r.Bottom, StartZ), P(r.Left, r.Bottom, StartZ), P(r.Right, r.Bottom, EndZ)) < 0;
  }
  for (int pos : axis->TickPositions)
    if (pos > startPos && pos < endPos) DrawTickLine(pos, style);
}

void TBarSeries::DrawTickLine(int pos, TBarStyle style) {
  TCanvas3D* c = Canvas();
  const TRect r = OrientRectangle(BarRect);
  if (style == bsArrow) {
    const int q = (r.Right - r.Left) / 4;
    c->LineWithZ(r.Left + q, pos, r.Right - q, pos, MiddleZ);
    return;
  }
  if (style != bsRectangle && style != bsRectGradient && style != bsBevel) return;
  c->LineWithZ(r.Left, pos, r.Right, pos, StartZ);
  if (Is3D()) c->ZLine3D(FRightSeen ? r.Right : r.Left, pos, StartZ, EndZ);
}

void THorizBarSeries::DrawTickLine(int pos, TBarStyle style) {
  TCanvas3D* c = Canvas();
  const TRect r = OrientRectangle(BarRect);
  if (style == bsArrow) {
    const int q = (r.Bottom - r.Top) / 4;
    c->LineWithZ(pos, r.Top + q, pos, r.Bottom - q, MiddleZ);
    return;
  }
  if (style != bsRectangle && style != bsRectGradient && style != bsBevel) return;
  c->LineWithZ(pos, r.Top, pos, r.Bottom, StartZ);
  if (Is3D()) c->ZLine3D(pos, FBottomSeen ? r.Bottom : r.Top, StartZ, EndZ);
}

void TCustomBarSeries::DrawBarShape(int index, int startPos, int endPos) {
  TCanvas3D* c = Canvas();
  SetPenBrushBar(PointColor, index);
  const TBarStyle style = GetBarStyle(index);
  const bool horiz = IsHorizontalBar();
  const bool is3D = Is3D();
  const TRect& b = BarRect;
  const int lo = horiz ? b.Top : b.Left, hi = horiz ? b.Bottom : b.Right;
  const int mid = (lo + hi) / 2;
  // A point across / along the bar, and the bar rectangle, in screen coordinates.
  auto pt = [horiz](int across, int along) { return horiz ? TPoint{along, across} : TPoint{across, along}; };
  const TRect bar = horiz ? TRect{startPos, b.Top, endPos, b.Bottom} : TRect{b.Left, startPos, b.Right, endPos};
  auto polygon = [&](std::initializer_list<TPoint> points) {
    std::vector<TPoint> p(points);
    if (is3D)
      c->PolygonWithZ(p.data(), int(p.size()) - 1, MiddleZ);
    else
      c->Polygon(p.data(), int(p.size()) - 1);
  };
  auto rectangle = [&] {
    if (is3D)
      c->Cube(bar, StartZ, EndZ, FDark3D);
    else
      BarRectangle(PointColor, bar.Left, bar.Top, bar.Right, bar.Bottom);
  };
  auto arrow = [&](int from, int to) {
    c->Arrow(true, pt(mid, from), pt(mid, to), hi - lo, (hi - lo) / 2, MiddleZ);
  };
  switch (style) {
    case bsRectangle:
    case bsRectGradient:
    case bsBevel:
      rectangle();
      break;
    case bsPyramid:
    case bsCone:
    case bsInvPyramid:
    case bsInvCone: {
      const bool inverted = style == bsInvPyramid || style == bsInvCone;
      if (!is3D) {
        if (inverted)
          polygon({pt(lo, startPos), pt(mid, endPos), pt(hi, startPos)});
        else
          polygon({pt(lo, endPos), pt(mid, startPos), pt(hi, endPos)});
        break;
      }
      // The solids narrow towards the top of their rectangle, or its right when lying: the apex
      // end goes there, so that they point as the flat shapes do.
      const int apex = inverted ? endPos : startPos, base = inverted ? startPos : endPos;
      const TRect solid = horiz ? TRect{base, b.Top, apex, b.Bottom} : TRect{b.Left, apex, b.Right, base};
      if (style == bsCone || style == bsInvCone)
        c->Cone(!horiz, solid.Left, solid.Top, solid.Right, solid.Bottom, StartZ, EndZ, FDark3D, ConePercent);
      else
        c->Pyramid(!horiz, solid.Left, solid.Top, solid.Right, solid.Bottom, StartZ, EndZ, FDark3D);
      break;
    }
    case bsCilinder:
      if (is3D)
        c->Cylinder(!horiz, bar.Left, bar.Top, bar.Right, bar.Bottom, StartZ, EndZ, FDark3D);
      else
        BarRectangle(PointColor, bar.Left, bar.Top, bar.Right, bar.Bottom);
      break;
    case bsEllipse:
      if (is3D)
        c->EllipseWithZ(bar, MiddleZ);
      else
        c->Ellipse(bar);
      break;
    case bsArrow:
      arrow(endPos, startPos);
      break;
    case bsInvArrow:
      arrow(startPos, endPos);
      break;
    case bsSlantCube:
      if (is3D) {
        auto sides = ScopedAssign(KivNumCylinderSides, 4);
        c->Cylinder(!horiz, bar.Left, bar.Top, bar.Right, bar.Bottom, StartZ, EndZ, FDark3D);
      } else {
        BarRectangle(PointColor, bar.Left, bar.Top, bar.Right, bar.Bottom);
        c->Line(pt(mid, startPos), pt(mid, endPos));
      }
      break;
    case bsDiamond: {
      const int centre = (startPos + endPos) / 2;
      polygon({pt(mid, startPos), pt(hi, centre), pt(mid, endPos), pt(lo, centre)});
      break;
    }
    default:
      break;
  }
  if (style == bsRectGradient) BarGradient(index, bar);
  if (style == bsBevel && !(is3D && !c->OrthogonalView)) DrawBevel();
  DrawTickLines(startPos, endPos, style);
}

// ---------------------------------------------------------------- clicks and legend

bool TCustomBarSeries::BarShapeContains(int index, const TPoint& point) {
  TPoint p = point;
  const bool horiz = IsHorizontalBar();
  const int start = CategoryPos(index);
  const int along1 = ValueEndPos(index), along2 = GetOriginPos(index);
  const int top = std::min(along1, along2), bottom = std::max(along1, along2);
  const TBarStyle style = GetBarStyle(index);
  auto across = [&](const TPoint& q) { return horiz ? q.y : q.x; };
  auto along = [&](const TPoint& q) { return horiz ? q.x : q.y; };
  auto pt = [horiz](int a, int b) { return horiz ? TPoint{b, a} : TPoint{a, b}; };
  const bool pyramid = style == bsPyramid || style == bsCone;
  const bool inverted = style == bsInvPyramid || style == bsInvCone;
  if (pyramid || inverted) {
    // Base at the larger coordinate and apex at the smaller one; the inverted shapes the reverse.
    const int base = pyramid ? bottom : top;
    const int apex = pyramid ? top : bottom;
    TPoint tri[3] = {pt(start, base), pt(start + BarPixelSize / 2, apex), pt(start + BarPixelSize, base)};
    if (Is3D())
      for (int k = 0; k < 3; ++k) tri[k] = Canvas()->Calculate3DPosition(tri[k], k == 1 ? MiddleZ : StartZ);
    return PointInPolygon(p, tri, 2);
  }
  if (Is3D()) Canvas()->Calculate2DPosition(p.x, p.y, StartZ);
  if (across(p) < start || across(p) > start + BarPixelSize) return false;
  if (style == bsEllipse)
    return PointInEllipse(p, horiz ? TRect{top, start, bottom, start + BarPixelSize}
                                   : TRect{start, top, start + BarPixelSize, bottom});
  return along(p) >= top && along(p) <= bottom;
}

void TCustomBarSeries::DrawMark(int index, const QString& text, TSeriesMarkPosition& position) {
  // Marks are drawn after the bars, in the chart's current context.
  const TChartDrawContext context = CurrentContext();
  auto pass = FPass.Use(context);
  const int half = BarPixelSize / 2;
  // Lengths from a file may be any integer: the mark moves at most off the picture.
  const int distance = KivDrawnPosition(Marks()->GetCallout()->Distance());
  int gap = KivDrawnPosition(int64_t(Marks()->ArrowLength()) + distance);
  const int valueEnd = IsHorizontalBar() ? CalcXPos(index) : CalcYPos(index);
  const int origin = GetOriginPos(index);
  TPoint& box = position.BoxTopLeft;
  if (!IsHorizontalBar()) {
    // A bar pointing down carries its mark below its end.
    if (valueEnd > origin) {
      gap = -gap - position.BoxHeight;
      position.ArrowStart.y += distance;
    } else {
      position.ArrowStart.y -= distance;
    }
    box.x += half;
    position.ArrowEnd.x += half;
    position.ArrowStart.x += half;
    box.y -= gap;
    position.ArrowEnd.y -= gap;
    if (FAutoMarkPosition) Marks()->AntiOverlap(std::max(FirstValueIndex, 0), index, position);
  } else {
    if (valueEnd < origin) {
      gap = -gap - position.BoxWidth;
      position.ArrowStart.x -= distance;
    } else {
      position.ArrowStart.x += distance;
    }
    box.x += gap + position.BoxWidth / 2;
    box.y += half + position.BoxHeight / 2;
    position.ArrowEnd.x += gap;
    position.ArrowEnd.y += half;
    position.ArrowStart.y += half;
  }
  TChartSeries::DrawMark(index, text, position);
}

int TCustomBarSeries::Clicked(const TChartDrawContext& context, int x, int y) {
  if (context.Canvas == nullptr || FirstValueIndex < 0) return -1;
  auto pass = FPass.Use(context);
  for (int i = FirstValueIndex; i <= std::min(LastValueIndex, Count() - 1); ++i)
    if (HasStackTotal(i) && InternalClicked(i, TPoint{x, y})) return i;
  return -1;
}

void TCustomBarSeries::CalcSelectionPos(int index, int& x, int& y) {
  x = CalcXPos(index);
  y = CalcYPos(index);
  if (IsHorizontalBar())
    y += BarPixelSize / 2;
  else
    x += BarPixelSize / 2;
}

void TCustomBarSeries::PrepareLegendCanvas(int index, TColor& backColor, TBrushStyle& brushStyle) {
  PrepareLegendCanvas(FParentChart != nullptr ? FParentChart->Canvas() : nullptr, index, backColor);
  brushStyle = BarBrush()->Style();
}

void TCustomBarSeries::DrawLegendShape(int index, const TRect& rect) {
  if (FParentChart != nullptr && FDarkPen > 0 && index != -1 && FParentChart->LegendSymbolPen == nullptr)
    FParentChart->Canvas()->AssignVisiblePenColor(BarPen(), ApplyDark(GetValueColor(index), uint8_t(255 - std::min(FDarkPen, 255))));
  TChartSeries::DrawLegendShape(index, rect);
}

void TCustomBarSeries::DrawLegendShape(TCanvas3D* canvas, int index, const TRect& rect) {
  const TColor color = index == -1 ? GetSeriesColor() : GetValueColor(index);
  TColor back = clNone;
  PrepareLegendCanvas(canvas, index, back);
  if (FDarkPen > 0 && index != -1)
    canvas->AssignVisiblePenColor(BarPen(), ApplyDark(color, uint8_t(255 - std::min(FDarkPen, 255))));
  else
    canvas->AssignVisiblePen(BarPen());
  canvas->AssignBrush(BarBrush(), color, back);
  canvas->Rectangle(rect);
}

// ---------------------------------------------------------------- samples and gallery

int TCustomBarSeries::NumSampleValues() const {
  if (FParentChart != nullptr)
    for (TChartSeries* s : FParentChart->SeriesList())
      if (s != this && s->Is<TCustomBarSeries>() && s->Count() > 0) return s->Count();
  return 6;
}

int TCustomBarSeries::AddSampleValues(int count, bool onlyMandatory) {
  int last = -1;
  if (FParentChart != nullptr)
    for (TChartSeries* s : FParentChart->SeriesList())
      if (s != this && s->ClassType() == ClassType() && HasNoMandatoryValues(s)) {
        last = TChartSeries::AddSampleValues(count, onlyMandatory);
        break;
      }
  const TRandomBounds b = RandomBounds(count);
  for (int i = 0; i < count; ++i) {
    const double v = b.MinY + RandomValue(std::max(1, int(std::nearbyint(b.DifY))));
    last = IsHorizontalBar() ? AddXY(v, i) : AddXY(i, v);
  }
  return last;
}

QStringList TCustomBarSeries::CreateSubGallery() const {
  QStringList items{KivMsg_Normal, KivMsg_Colors, KivMsg_Pyramid, KivMsg_Ellipse, KivMsg_InvPyramid, KivMsg_Gradient};
  if (SubGalleryStack()) items << KivMsg_Stack << KivMsg_Stack100 << KivMsg_SelfStack;
  items << KivMsg_Sides << KivMsg_SideAll;
  return items;
}

void TCustomBarSeries::SetSubGallery(int index) {
  static const TBarStyle styles[] = {bsPyramid, bsEllipse, bsInvPyramid, bsRectGradient};
  if (index == 1) {
    SetColorEachPoint(true);
    return;
  }
  if (index >= 2 && index <= 5) {
    SetBarStyle(styles[index - 2]);
    return;
  }
  static const TMultiBar stackItems[] = {mbStacked, mbStacked100, mbSelfStack, mbSide, mbSideAll};
  const int k = SubGalleryStack() ? index - 6 : index - 6 + 3;
  if (k < 0 || k > 4) return;
  if (FParentChart != nullptr && FParentChart->SeriesCount() == 1) {
    Clear();
    AddSampleValues(2);
    auto* second = static_cast<TCustomBarSeries*>(ClassType()->NewComponent(Owner()));
    second->SetName(GetNewSeriesName(Owner()).toStdString());
    second->SetParentChart(FParentChart);
    second->AddSampleValues(2);
    second->Marks()->SetVisible(false);
    second->SetBarWidthPercent(FBarWidthPercent);
    Marks()->SetVisible(false);
  }
  SetMultiBar(stackItems[k]);
}

void TCustomBarSeries::PrepareForGallery(bool enabled) {
  TChartSeries::PrepareForGallery(enabled);
  SetBarWidthPercent(85);
  SetBarStyle(bsRectGradient);
  FGradient->SetVisible(true);
  SetMultiBar(mbNone);
  SetDarkPen(130);
}

void TCustomBarSeries::Assign(const TPersistent* source) {
  if (auto* s = dynamic_cast<const TCustomBarSeries*>(source)) {
    FAutoMarkPosition = s->FAutoMarkPosition;
    FBarWidthPercent = s->FBarWidthPercent;
    FBarStyle = s->FBarStyle;
    FBevelSize = s->FBevelSize;
    FCustomBarSize = s->FCustomBarSize;
    FDark3D = s->FDark3D;
    FDarkPen = s->FDarkPen;
    FDepthPercent = s->FDepthPercent;
    FGradient->Assign(s->FGradient.get());
    FMultiBar = s->FMultiBar;
    FOffsetPercent = s->FOffsetPercent;
    FYOrigin = s->FYOrigin;
    FShadow->Assign(s->FShadow.get());
    FSideMargins = s->FSideMargins;
    FStackGroup = s->FStackGroup;
    FTickLines->Assign(s->FTickLines.get());
    FTransparency = s->FTransparency;
    FUseYOrigin = s->FUseYOrigin;
  }
  TChartSeries::Assign(source);
}

// ---------------------------------------------------------------- the two bar classes

KIV_PROPERTIES(TBarSeries) {
  return {PropInt("CustomBarWidth", &Self::CustomBarWidth, &Self::SetCustomBarWidth, 0)};
}

TBarSeries::TBarSeries(TComponent* owner) : TCustomBarSeries(owner) {
  YValues()->SetName(KivMsg_ValuesBar);
  Gradient()->DirectionDefault = gdTopBottom;
  Gradient()->SetDirection(gdTopBottom);
}

KIV_PROPERTIES(THorizBarSeries) {
  return {PropInt("CustomBarHeight", &Self::CustomBarHeight, &Self::SetCustomBarHeight, 0)};
}

THorizBarSeries::THorizBarSeries(TComponent* owner) : TCustomBarSeries(owner) {
  SetHorizontal();
  XValues()->SetOrder(loNone);
  YValues()->SetOrder(loAscending);
  XValues()->SetName(KivMsg_ValuesBar);
  Gradient()->DirectionDefault = gdLeftRight;
  Gradient()->SetDirection(gdLeftRight);
}

void RegisterKivBarUnit() {
  RegisterClasses({TBarSeriesGradient::StaticClass(), TBarSeries::StaticClass(), THorizBarSeries::StaticClass()});
}

void UnRegisterKivBarUnit() {
}
