#include "KivAxisTools.h"

#include <cmath>
#include <cstdlib>

#include "KiEngineAxis.h"
#include "KiEnginePanel.h"
#include "KivProCo.h"

const TEnumInfo AxisArrowToolPositionInfo("TAxisArrowToolPosition", {"aaStart", "aaEnd", "aaBoth"});

namespace {
// The axis on the other side of a standard axis; null for custom and depth axes.
TChartAxis* OppositeAxis(TCustomAxisPanel* chart, const TChartAxis* axis) {
  if (axis == chart->BottomAxis()) return chart->TopAxis();
  if (axis == chart->TopAxis()) return chart->BottomAxis();
  if (axis == chart->LeftAxis()) return chart->RightAxis();
  if (axis == chart->RightAxis()) return chart->LeftAxis();
  return nullptr;
}

// Some series uses the axis and is bound to both axes of its direction.
bool SeriesSpanBothSides(TCustomAxisPanel* chart, const TChartAxis* axis) {
  for (int i = 0; i < chart->SeriesCount(); ++i) {
    TChartSeries* s = chart->Series(i);
    if (!s->AssociatedToAxis(axis)) continue;
    if (axis->Horizontal() ? s->HorizAxis() == aBothHorizAxis : s->VertAxis() == aBothVertAxis) return true;
  }
  return false;
}

bool ShareASeries(TCustomAxisPanel* chart, const TChartAxis* a, const TChartAxis* b) {
  for (int i = 0; i < chart->SeriesCount(); ++i) {
    TChartSeries* s = chart->Series(i);
    if (s->AssociatedToAxis(a) && s->AssociatedToAxis(b)) return true;
  }
  return false;
}

// The axis moves by its own range times pixels over its length.
void ScrollByPixels(TChartAxis* axis, int pixels) {
  const int length = axis->LengthPixels();
  if (length == 0) return;
  axis->Scroll((axis->Maximum() - axis->Minimum()) * pixels / length, false);
}
}  // namespace

// ================================================================ axis arrows

KIV_PROPERTIES(TAxisArrowTool) {
  return {
      PropObject("Brush", &Self::Brush, &Self::SetBrush),
      PropInt("HeadWidth", &Self::HeadWidth, &Self::SetHeadWidth, 8),
      PropInt("Length", &Self::Length, &Self::SetLength, 16),
      PropObject("Pen", &Self::Pen, &Self::SetPen),
      PropEnum("Position", &Self::Position, &Self::SetPosition, AxisArrowToolPositionInfo, aaBoth),
      PropBool("ScrollInverted", &Self::ScrollInverted, &Self::SetScrollInverted, false),
      PropInt("ScrollPercent", &Self::ScrollPercent, &Self::SetScrollPercent, 10),
      PropInt("SizePercent", &Self::SizePercent, &Self::SetSizePercent, 50),
      PropMethod("OnClick", &Self::OnClick),
  };
}

TAxisArrowTool::TAxisArrowTool(TComponent* owner) : TKivCustomToolAxis(owner) {}

QString TAxisArrowTool::Description() const {
  return KivMsg_AxisArrowTool;
}

QString TAxisArrowTool::LongDescription() const {
  return KivMsg_AxisArrowDesc;
}

void TAxisArrowTool::SetPosition(TAxisArrowToolPosition v) {
  if (FPosition == v) return;
  FPosition = v;
  Repaint();
}

void TAxisArrowTool::DrawArrow(int position, int length, int z) {
  TChartAxis* axis = Axis();
  const int line = axis->AxisPixel();
  const TPoint from = axis->Horizontal() ? TPoint{position + length, line} : TPoint{line, position + length};
  const TPoint to = axis->Horizontal() ? TPoint{position, line} : TPoint{line, position};
  ParentChart()->Canvas()->Arrow(true, from, to, FHeadWidth, FHeadWidth, z, FSizePercent);
}

void TAxisArrowTool::ChartEvent(TChartToolEvent event) {
  TKivCustomToolAxis::ChartEvent(event);
  TChartAxis* axis = Axis();
  TCustomAxisPanel* chart = ParentChart();
  if (event != cteAfterDraw || axis == nullptr || chart == nullptr) return;
  TCanvas3D* canvas = chart->Canvas();
  canvas->AssignBrush(Brush(), Brush()->Color());
  canvas->AssignVisiblePen(Pen());
  // An axis on the far side of a 3D chart stands at the back wall.
  const int z = chart->View3D() && axis->OtherSide() ? chart->Depth3D : 0;
  if (FPosition != aaEnd) DrawArrow(axis->StartPixel(), FLength, z);
  if (FPosition != aaStart) DrawArrow(axis->EndPixel(), -FLength, z);
}

TAxisArrowTool::THit TAxisArrowTool::ClickedArrow(int x, int y) const {
  TChartAxis* axis = Axis();
  if (axis == nullptr) return hitNone;
  const bool horizontal = axis->Horizontal();
  const int across = horizontal ? y : x;
  const int along = horizontal ? x : y;
  if (std::abs(across - axis->AxisPixel()) >= 3) return hitNone;
  const int start = axis->StartPixel(), end = axis->EndPixel();
  if (FPosition != aaEnd && along > start && along < start + FLength) return hitStart;
  if (FPosition != aaStart && along > end - FLength && along < end) return hitEnd;
  return hitNone;
}

void TAxisArrowTool::ScrollAxis(double delta) {
  TChartAxis* axis = Axis();
  TCustomAxisPanel* chart = ParentChart();
  if (axis == nullptr || chart == nullptr) return;
  if (auto* c = chart->AsChart(); c && c->OnAllowScroll) {
    double min = axis->Minimum() + delta, max = axis->Maximum() + delta;
    bool allow = true;
    c->OnAllowScroll(axis, min, max, allow);
    if (!allow) return;
  }
  axis->Scroll(delta, false);
  if (TChartAxis* other = OppositeAxis(chart, axis); other && SeriesSpanBothSides(chart, axis))
    other->Scroll(delta, false);
  if (chart->OnScroll) chart->OnScroll(chart);
}

void TAxisArrowTool::ChartMouseEvent(TChartMouseEvent event, TMouseButton button, TShiftState shift, int x,
                                     int y) {
  TKivCustomToolAxis::ChartMouseEvent(event, button, shift, x, y);
  TChartAxis* axis = Axis();
  TCustomAxisPanel* chart = ParentChart();
  if (axis == nullptr || chart == nullptr || !axis->Visible()) return;
  if (event == cmeDown && FScrollPercent != 0) {
    const THit hit = ClickedArrow(x, y);
    if (hit == hitNone) return;
    double delta = (axis->Maximum() - axis->Minimum()) * FScrollPercent / 100.0;
    if (FScrollInverted) delta = -delta;
    ScrollAxis(hit == hitStart ? delta : -delta);
    chart->MouseHandled = true;
    if (OnClick) OnClick(this, hit == hitStart);
  } else if (event == cmeMove && ClickedArrow(x, y) != hitNone) {
    chart->SetCursor(crHandPoint);
    chart->MouseHandled = true;
  }
}

void TAxisArrowTool::Assign(const TPersistent* source) {
  if (const auto* s = dynamic_cast<const TAxisArrowTool*>(source)) {
    FHeadWidth = s->FHeadWidth;
    FLength = s->FLength;
    FPosition = s->FPosition;
    FScrollInverted = s->FScrollInverted;
    FScrollPercent = s->FScrollPercent;
    FSizePercent = s->FSizePercent;
  }
  TKivCustomToolAxis::Assign(source);
}

// ================================================================ axis scroll

KIV_PROPERTIES(TAxisScrollTool) {
  return {
      PropBool("ScrollInverted", &Self::ScrollInverted, &Self::SetScrollInverted, false),
  };
}

QString TAxisScrollTool::Description() const {
  return KivMsg_AxisScrollTool;
}

QString TAxisScrollTool::LongDescription() const {
  return KivMsg_AxisScrollDesc;
}

TChartAxis* TAxisScrollTool::AxisUnderMouse(int x, int y) const {
  if (TChartAxis* axis = Axis()) return axis->Visible() && axis->Clicked(x, y) ? axis : nullptr;
  TCustomAxisPanel* chart = ParentChart();
  if (chart == nullptr) return nullptr;
  for (TChartAxis* axis : chart->AxisList()->Items())
    if (axis->Visible() && axis->Clicked(x, y)) return axis;
  return nullptr;
}

void TAxisScrollTool::ScrollBy(int pixels) {
  TCustomAxisPanel* chart = ParentChart();
  ScrollByPixels(FScrolled, pixels);
  for (TChartAxis* axis : chart->AxisList()->Items())
    if (axis != FScrolled && !axis->IsDepth && axis->Horizontal() == FScrolled->Horizontal() &&
        ShareASeries(chart, FScrolled, axis))
      ScrollByPixels(axis, pixels);
}

void TAxisScrollTool::ChartMouseEvent(TChartMouseEvent event, TMouseButton button, TShiftState shift, int x,
                                      int y) {
  TKivCustomToolAxis::ChartMouseEvent(event, button, shift, x, y);
  TCustomAxisPanel* chart = ParentChart();
  if (!Active() || chart == nullptr) return;
  // A custom axis removed during the drag is let go.
  if (FScrolled && chart->AxisList()->IndexOf(FScrolled) < 0) FScrolled = nullptr;
  switch (event) {
    case cmeDown:
      FScrolled = AxisUnderMouse(x, y);
      FOldX = x;
      FOldY = y;
      break;
    case cmeMove:
      if (FScrolled) {
        const bool horizontal = FScrolled->Horizontal();
        int d = horizontal ? FOldX - x : FOldY - y;
        if (FScrolled->Inverted()) d = -d;
        // Vertical pixels grow downwards while values grow upwards.
        if (horizontal == FScrollInverted) d = -d;
        ScrollBy(d);
        FOldX = x;
        FOldY = y;
        chart->MouseHandled = true;
      } else if (AxisUnderMouse(x, y)) {
        chart->SetCursor(crHandPoint);
        chart->MouseHandled = true;
      }
      break;
    case cmeUp:
      FScrolled = nullptr;
      break;
  }
}
