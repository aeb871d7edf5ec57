#include "KivCursorTool.h"

#include <cmath>
#include <cstdlib>

#include "KiEngineAxis.h"
#include "KiEnginePanel.h"
#include "KivDrawLimits.h"
#include "KivProCo.h"
#include "ScopeGuard.h"

const TEnumInfo CursorToolStyleInfo("TCursorToolStyle",
                                    {"cssHorizontal", "cssVertical", "cssBoth", "cssScope", "cssScopeOnly"});
const TEnumInfo ScopeCursorStyleInfo("TScopeCursorStyle",
                                     {"scsRectangle", "scsCircle", "scsDiamond", "scsEmpty", "scsCamera"});
const TEnumInfo SnapStyleInfo("TSnapStyle", {"ssDefault", "ssHorizontal", "ssVertical"});

KIV_PROPERTIES(TCursorTool) {
  return {
      PropInt("ClickTolerance", &Self::ClickTolerance, &Self::SetClickTolerance, 3),
      PropBool("FollowMouse", &Self::FollowMouse, &Self::SetFollowMouse, false),
      PropInt("HorizSize", &Self::HorizSize, &Self::SetHorizSize, 0),
      PropObject("Pen", &Self::Pen, &Self::SetPen),
      PropComponent("Series", &Self::Series, &Self::SetSeries),
      PropInt("ScopeSize", &Self::ScopeSize, &Self::SetScopeSize, 4),
      PropEnum("ScopeStyle", &Self::ScopeStyle, &Self::SetScopeStyle, ScopeCursorStyleInfo, scsRectangle),
      PropBool("Snap", &Self::Snap, &Self::SetSnap, false),
      PropEnum("SnapStyle", &Self::SnapStyle, &Self::SetSnapStyle, SnapStyleInfo, ssDefault),
      PropEnum("Style", &Self::Style, &Self::SetStyle, CursorToolStyleInfo, cssBoth),
      PropBool("UseSeriesZ", &Self::UseSeriesZ, &Self::SetUseSeriesZ, false),
      PropInt("VertSize", &Self::VertSize, &Self::SetVertSize, 0),
      PropMethod("OnChange", &Self::OnChange),
      PropMethod("OnSnapChange", &Self::OnSnapChange),
  };
}

TCursorTool::TCursorTool(TComponent* owner) : TKivCustomToolSeries(owner) {}

QString TCursorTool::Description() const {
  return KivMsg_CursorTool;
}

QString TCursorTool::LongDescription() const {
  return KivMsg_CursorToolDesc;
}

// ---------------------------------------------------------------- setters

void TCursorTool::SetStyle(TCursorToolStyle v) {
  if (v == FStyle) return;
  FStyle = v;
  SnapToPoint();
  Repaint();
}

void TCursorTool::SetScopeStyle(TScopeCursorStyle v) {
  if (v == FScopeStyle) return;
  FScopeStyle = v;
  Repaint();
}

void TCursorTool::SetSeries(TChartSeries* series) {
  TKivCustomToolSeries::SetSeries(series);
  FLastSnap = -1;
  if (series && !HasState(csLoading)) {
    SnapToPoint();
    Repaint();
  }
}

void TCursorTool::SetParentChart(TCustomAxisPanel* chart) {
  TKivCustomToolSeries::SetParentChart(chart);
  Repaint();
}

void TCursorTool::SetCursorValue(double& field, double v) {
  if (field == v) return;
  field = v;
  FHasValues = true;
  FLastSnap = -1;
  DoChange();
  Repaint();
}

void TCursorTool::SetXValue(double v) {
  SetCursorValue(FXValue, v);
}

void TCursorTool::SetYValue(double v) {
  SetCursorValue(FYValue, v);
}

void TCursorTool::DoChange() {
  CalcScreenPositions();
  Changed(-1);
}

void TCursorTool::Changed(int valueIndex) {
  if (OnChange) OnChange(this, FX, FY, FXValue, FYValue, Series(), valueIndex);
}

// ---------------------------------------------------------------- geometry

int TCursorTool::Z() const {
  return FUseSeriesZ && Series() ? Series()->StartZ : 0;
}

// A pixel seen on the screen, taken back to the plane at the series' depth.
TPoint TCursorTool::To2D(int x, int y) {
  if (FUseSeriesZ && ParentChart()) ParentChart()->Canvas()->Calculate2DPosition(x, y, Z());
  return TPoint{x, y};
}

TRect TCursorTool::GetAxisRect() {
  if (FUseChartRect && ParentChart()) return ParentChart()->PlotRect;
  TChartAxis* h = GetHorizAxis();
  TChartAxis* v = GetVertAxis();
  TRect r{};
  if (h && v) r = TRect{h->StartPixel(), v->StartPixel(), h->EndPixel(), v->EndPixel()};
  if (OnGetAxisRect) OnGetAxisRect(this, r);
  return r;
}

TRect TCursorTool::MouseRectangle(int x, int y, bool useSize) {
  TRect r = GetAxisRect();
  if (useSize) {
    if (FHorizSize != 0) {
      r.Left = KivDrawnPosition(int64_t(x) - FHorizSize);
      r.Right = KivDrawnPosition(int64_t(x) + FHorizSize);
    }
    if (FVertSize != 0) {
      r.Top = KivDrawnPosition(int64_t(y) - FVertSize);
      r.Bottom = KivDrawnPosition(int64_t(y) + FVertSize);
    }
  }
  return r;
}

bool TCursorTool::InMouseRectangle(int x, int y, bool useSize) {
  const TPoint p = To2D(x, y);
  const TRect r = MouseRectangle(p.x, p.y, useSize);
  return p.x >= r.Left && p.x <= r.Right && p.y >= r.Top && p.y <= r.Bottom;
}

void TCursorTool::CalcValuePositions(int x, int y) {
  const TPoint p = To2D(x, y);
  TChartAxis* h = GetHorizAxis();
  TChartAxis* v = GetVertAxis();
  if (!h || !v) return;
  if (FDragging != hitVertical) FYValue = v->CalcPosPoint(p.y);
  if (FDragging != hitHorizontal) FXValue = h->CalcPosPoint(p.x);
  FHasValues = true;
}

void TCursorTool::CalcScreenPositions() {
  TChartAxis* h = GetHorizAxis();
  TChartAxis* v = GetVertAxis();
  if (!h || !v) return;
  // Only a cursor that was never given values starts at the centre: values set before the
  // first paint are where the user asked it to be.
  if (!FHasValues && (FX == -1 || FY == -1)) {
    FX = (h->StartPixel() + h->EndPixel()) / 2;
    FY = (v->StartPixel() + v->EndPixel()) / 2;
    CalcValuePositions(FX, FY);
    const int snapped = SnapToPoint();
    CalcScreenPositions();
    Changed(snapped);
  } else {
    FX = h->CalcPosValue(FXValue);
    FY = v->CalcPosValue(FYValue);
  }
}

int TCursorTool::NearestPoint(TCursorToolStyle style, double& difference) {
  difference = -1;
  TChartSeries* s = Series();
  if (!s || s->Count() == 0) return -1;
  const int first = std::max(s->FirstValueIndex, 0);
  int last = s->LastValueIndex;
  if (last < 0 || last >= s->Count()) last = s->Count() - 1;
  const TChartValueList& xs = *s->XValues();
  const TChartValueList& ys = *s->YValues();
  const bool byY = FSnapStyle == ssHorizontal || (FSnapStyle == ssDefault && style == cssHorizontal);
  const bool byX = FSnapStyle == ssVertical || (FSnapStyle == ssDefault && style == cssVertical);
  int result = -1;
  for (int i = first; i <= last; ++i) {
    const double dx = FXValue - xs.GetValue(i), dy = FYValue - ys.GetValue(i);
    const double d = byY ? std::fabs(dy) : byX ? std::fabs(dx) : std::sqrt(dx * dx + dy * dy);
    if (difference == -1 || d < difference) {
      difference = d;
      result = i;
    }
  }
  return result;
}

int TCursorTool::SnapToPoint() {
  if (!Series() || !FSnap) return -1;
  double difference;
  const int i = NearestPoint(FStyle, difference);
  if (i != -1) {
    if (FStyle != cssVertical) FYValue = Series()->YValues()->GetValue(i);
    if (FStyle != cssHorizontal) FXValue = Series()->XValues()->GetValue(i);
  }
  return i;
}

TCursorTool::THit TCursorTool::Clicked(int x, int y) {
  if (!InMouseRectangle(x, y, true)) return hitNone;
  const TPoint p = To2D(FX, FY);
  const bool onHorizontal = std::abs(y - p.y) <= FClickTolerance;
  const bool onVertical = std::abs(x - p.x) <= FClickTolerance;
  if (FStyle != cssHorizontal && FStyle != cssVertical && onHorizontal && onVertical) return hitBoth;
  if (FStyle != cssVertical && onHorizontal) return hitHorizontal;
  if (FStyle != cssHorizontal && onVertical) return hitVertical;
  return hitNone;
}

// ---------------------------------------------------------------- drawing

void TCursorTool::RedrawCursor() {
  TCustomAxisPanel* chart = ParentChart();
  if (!chart) return;
  TCanvas3D* canvas = chart->Canvas();
  const TColor back = chart->Color() == clDefault ? clBtnFace : chart->Color();
  // On the chart's background the exclusive-or shows the pen's own colour.
  canvas->AssignVisiblePenColor(Pen(), TColor(ColorToRGB(Pen()->Color()) ^ ColorToRGB(back)));
  canvas->Brush()->SetStyle(bsClear);
  canvas->Pen()->SetMode(pmXor);
  // Back to plain drawing. The canvas is not invalidated: that would throw away the kept
  // picture the cursor was just drawn over, and the next paint would draw the chart again.
  sysutils::ScopeGuard copyMode([&] { canvas->Pen()->SetMode(pmCopy); });
  const int z = chart->View3D() ? Z() : 0;
  const TRect r = MouseRectangle(FX, FY, true);
  auto horizontal = [&] { canvas->HorizLine3D(r.Left, r.Right, FY, z); };
  auto vertical = [&] { canvas->VertLine3D(FX, r.Top, r.Bottom, z); };
  switch (FStyle) {
    case cssHorizontal:
      horizontal();
      break;
    case cssVertical:
      vertical();
      break;
    case cssBoth:
      horizontal();
      vertical();
      break;
    case cssScope:
      DrawScope(canvas, z);
      horizontal();
      vertical();
      break;
    case cssScopeOnly:
      DrawScope(canvas, z);
      break;
  }
}

void TCursorTool::DrawScope(TCanvas3D* canvas, int z) {
  const int s = FScopeSize, hs = FHorizSize, vs = FVertSize;
  const int x = FX, y = FY;
  if (FScopeStyle == scsCamera) {
    canvas->RectangleWithZ(TRect{x - hs - s, y - vs - s, x + hs + s, y + vs + s}, z);
    canvas->HorizLine3D(x - s, x + s, y, z);
    canvas->VertLine3D(x, y - s, y + s, z);
    return;
  }
  canvas->HorizLine3D(x - hs - s, x - s, y, z);
  canvas->HorizLine3D(x + s, x + hs + s, y, z);
  canvas->VertLine3D(x, y - vs - s, y - s, z);
  canvas->VertLine3D(x, y + s, y + vs + s, z);
  switch (FScopeStyle) {
    case scsRectangle:
      canvas->RectangleWithZ(TRect{x - s, y - s, x + s, y + s}, z);
      break;
    case scsCircle:
      canvas->EllipseWithZ(x - s, y - s, x + s, y + s, z);
      break;
    case scsDiamond: {
      const TPoint diamond[4] = {{x - s, y}, {x, y - s}, {x + s, y}, {x, y + s}};
      canvas->PolygonWithZ(diamond, 3, z);
      break;
    }
    default:
      break;
  }
}

// ---------------------------------------------------------------- events

void TCursorTool::ChartEvent(TChartToolEvent event) {
  TKivCustomToolSeries::ChartEvent(event);
  if (event != cteAfterDraw) return;
  CalcScreenPositions();
  RedrawCursor();
}

void TCursorTool::MoveCursor(int x, int y) {
  TCustomAxisPanel* chart = ParentChart();
  int snapped = -1;
  auto move = [&] {
    RedrawCursor();  // erases the cursor at its old place
    CalcValuePositions(x, y);
    snapped = SnapToPoint();
    CalcScreenPositions();
    RedrawCursor();
  };
  chart->DrawOverPictureOrRepaint(move);
  Changed(snapped);
  if (OnSnapChange && snapped != FLastSnap)
    OnSnapChange(this, FX, FY, FXValue, FYValue, Series(), snapped);
  FLastSnap = snapped;
}

void TCursorTool::ChartMouseEvent(TChartMouseEvent event, TMouseButton button, TShiftState shift, int x, int y) {
  TKivCustomToolSeries::ChartMouseEvent(event, button, shift, x, y);
  TCustomAxisPanel* chart = ParentChart();
  if (!chart) return;
  switch (event) {
    case cmeDown:
      if (FFollowMouse) return;
      FDragging = Clicked(x, y);
      if (FDragging != hitNone) chart->MouseHandled = true;
      break;
    case cmeMove:
      if ((FDragging != hitNone || FFollowMouse) && InMouseRectangle(x, y, false)) {
        MoveCursor(x, y);
      } else {
        const THit hit = Clicked(x, y);
        if (hit == hitHorizontal) chart->SetCursor(crVSplit);
        else if (hit == hitVertical) chart->SetCursor(crHSplit);
        else if (hit == hitBoth) chart->SetCursor(crSizeAll);
        chart->MouseHandled = hit != hitNone;
      }
      break;
    case cmeUp:
      FDragging = hitNone;
      break;
  }
}

void TCursorTool::Assign(const TPersistent* source) {
  if (const auto* s = dynamic_cast<const TCursorTool*>(source)) {
    FUseChartRect = s->FUseChartRect;
    FXValue = s->FXValue;
    FYValue = s->FYValue;
    FHasValues = s->FHasValues;
    FClickTolerance = s->FClickTolerance;
    FFollowMouse = s->FFollowMouse;
    FHorizSize = s->FHorizSize;
    FScopeSize = s->FScopeSize;
    FScopeStyle = s->FScopeStyle;
    FSnap = s->FSnap;
    FSnapStyle = s->FSnapStyle;
    FStyle = s->FStyle;
    FUseSeriesZ = s->FUseSeriesZ;
    FVertSize = s->FVertSize;
  }
  TKivCustomToolSeries::Assign(source);
}
