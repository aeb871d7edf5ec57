#include "KivColorTools.h"

#include <QWidget>
#include <algorithm>
#include <cmath>

#include "KivProCo.h"
#include "KivProcs.h"
#include "ScopeGuard.h"

const TEnumInfo ColorLineStyleInfo("TColorLineStyle", {"clCustom", "clMaximum", "clCenter", "clMinimum"});

double KivLimitToVisibleRange(const TAxisMap& map, double v) {
  int a = map.EndPixel, b = map.StartPixel;
  if (map.Horizontal) std::swap(a, b);
  if (map.Inverted) std::swap(a, b);
  const double lo = map.CalcPosPoint(a), hi = map.CalcPosPoint(b);
  if (v < lo) return lo;
  if (v > hi) return hi;
  return v;
}

// ================================================================ colour line

KIV_PROPERTIES(TColorLineTool) {
  return {
      PropBool("Active", &Self::Active, &Self::SetActive, true),
      PropBool("AllowDrag", &Self::AllowDrag, &Self::SetAllowDrag, true),
      PropBool("DragRepaint", &Self::DragRepaint, &Self::SetDragRepaint, false),
      PropBool("Draw3D", &Self::Draw3D, &Self::SetDraw3D, true),
      PropBool("DrawBehind", &Self::DrawBehind, &Self::SetDrawBehind, false),
      PropBool("NoLimitDrag", &Self::NoLimitDrag, &Self::SetNoLimitDrag, false),
      PropObject("Pen", &Self::Pen, &Self::SetPen),
      PropEnum("Style", &Self::Style, &Self::SetStyle, ColorLineStyleInfo, clCustom),
      PropFloat("Value", &Self::Value, &Self::SetValue, 0),
      PropMethod("OnBeginDragLine", &Self::OnBeginDragLine),
      PropMethod("OnDragLine", &Self::OnDragLine),
      PropMethod("OnEndDragLine", &Self::OnEndDragLine),
  };
}

TColorLineTool::TColorLineTool(TComponent* owner) : TKivCustomToolAxis(owner) {}

QString TColorLineTool::Description() const {
  return KivMsg_ColorLineTool;
}

QString TColorLineTool::LongDescription() const {
  return KivMsg_ColorLineDesc;
}

void TColorLineTool::SetDraw3D(bool v) {
  if (FDraw3D == v) return;
  FDraw3D = v;
  RepaintChart();
}

void TColorLineTool::SetDrawBehind(bool v) {
  if (FDrawBehind == v) return;
  FDrawBehind = v;
  RepaintChart();
}

void TColorLineTool::SetStyle(TColorLineStyle v) {
  if (FStyle == v) return;
  FStyle = v;
  RepaintChart();
}

void TColorLineTool::SetValue(double v) {
  if (!HasState(csReading)) FStyle = clCustom;
  if (FValue == v) return;
  FValue = v;
  // An XOR drag draws the line itself and repaints once at the end.
  if (!FDragging || FDragRepaint) RepaintChart();
}

void TColorLineTool::RepaintChart() {
  if (TCustomAxisPanel* chart = Chart()) chart->Invalidate();
}

void TColorLineTool::CanvasChanged() {
  RepaintChart();
}

void TColorLineTool::DoEndDragLine() {
  if (EndDragHook) EndDragHook(this);
  if (OnEndDragLine) OnEndDragLine(this);
}

double TColorLineTool::CalcValue() const {
  TChartAxis* axis = Axis();
  switch (FStyle) {
    case clMaximum:
      return axis ? axis->Maximum() : FValue;
    case clCenter:
      return axis ? (axis->Maximum() + axis->Minimum()) * 0.5 : FValue;
    case clMinimum:
      return axis ? axis->Minimum() : FValue;
    default:
      return FValue;
  }
}

double TColorLineTool::LimitValue(double v) const {
  return Axis() ? KivLimitToVisibleRange(Axis()->Map(), v) : v;
}

bool TColorLineTool::Clicked(int x, int y) const {
  TChartAxis* axis = Axis();
  TCustomAxisPanel* chart = Chart();
  if (axis == nullptr || chart == nullptr) return false;
  const bool horizontal = axis->Horizontal();
  const int c = horizontal ? x : y;
  if (std::abs(c - axis->CalcPosValue(CalcValue())) > 2) return false;
  const TRect& r = chart->PlotRect;
  return horizontal ? (y >= r.Top && y <= r.Bottom) : (x >= r.Left && x <= r.Right);
}

void TColorLineTool::DrawColorLine(bool isBehind) {
  TChartAxis* axis = Axis();
  TCustomAxisPanel* chart = Chart();
  if (axis == nullptr || chart == nullptr) return;
  // Only the stored position is pulled into the range: a repaint from here would never end.
  if (FAllowDrag && !FNoLimitDrag) FValue = LimitValue(FValue);
  TCanvas3D* canvas = chart->Canvas();
  const int p = axis->CalcPosValue(CalcValue());
  const TRect r = chart->PlotRect;
  const int d = chart->Depth3D;
  const bool horizontal = axis->Horizontal();
  if (isBehind) {
    if (horizontal) {
      if (FDraw3D) canvas->ZLine3D(p, r.Bottom, 0, d);
      if (FDrawBehind || FDraw3D) canvas->VertLine3D(p, r.Top, r.Bottom, d);
    } else {
      if (FDraw3D) canvas->ZLine3D(r.Left, p, 0, d);
      if (FDrawBehind || FDraw3D) canvas->HorizLine3D(r.Left, r.Right, p, d);
    }
    return;
  }
  if (!(chart->View3D() || !FDragging || FDragRepaint)) return;
  if (horizontal) {
    if (FDraw3D) canvas->ZLine3D(p, r.Top, 0, d);
    if (!FDrawBehind) canvas->VertLine3D(p, r.Top, r.Bottom, 0);
  } else {
    if (FDraw3D) canvas->ZLine3D(r.Right, p, 0, d);
    if (!FDrawBehind) canvas->HorizLine3D(r.Left, r.Right, p, 0);
  }
}

void TColorLineTool::InternalDrawLine(bool isBehind) {
  TCustomAxisPanel* chart = Chart();
  if (chart == nullptr) return;
  chart->Canvas()->AssignVisiblePen(Pen());
  chart->Canvas()->SetBackMode(cbmTransparent);
  DrawColorLine(isBehind);
}

void TColorLineTool::DrawXorLine(TCanvas3D* canvas) {
  canvas->AssignVisiblePen(Pen());
  canvas->Pen()->SetMode(pmNotXor);
  canvas->SetBackMode(cbmTransparent);
  DrawColorLine(true);
  DrawColorLine(false);
}

void TColorLineTool::ChartEvent(TChartToolEvent event) {
  TKivCustomToolAxis::ChartEvent(event);
  if (Axis() == nullptr) return;
  if (event == cteBeforeDrawSeries)
    InternalDrawLine(true);
  else if (event == cteAfterDraw)
    InternalDrawLine(false);
}

void TColorLineTool::ChartMouseEvent(TChartMouseEvent event, TMouseButton button, TShiftState shift, int x,
                                     int y) {
  TKivCustomToolAxis::ChartMouseEvent(event, button, shift, x, y);
  TChartAxis* axis = Axis();
  TCustomAxisPanel* chart = Chart();
  if (!FAllowDrag || axis == nullptr || chart == nullptr) return;
  switch (event) {
    case cmeDown:
      if (button != mbLeft) return;
      FDragging = Clicked(x, y);
      chart->MouseHandled = FDragging;
      if (FDragging && OnBeginDragLine) OnBeginDragLine(this);
      break;
    case cmeMove: {
      if (!FDragging) {
        if (Clicked(x, y)) {
          chart->SetCursor(axis->Horizontal() ? crHSplit : crVSplit);
          chart->MouseHandled = true;
        }
        return;
      }
      double v = axis->CalcPosPoint(axis->Horizontal() ? x : y);
      if (!FNoLimitDrag) v = LimitValue(v);
      bool xorMoved = false;
      if (FDragRepaint) {
        SetValue(v);
      } else if (v != CalcValue()) {
        DrawXorLine(chart->Canvas());  // erases the line at its old place
        FStyle = clCustom;
        FValue = v;
        xorMoved = true;
      }
      chart->MouseHandled = true;
      if (OnDragLine) OnDragLine(this);
      if (xorMoved) {
        TCanvas3D* canvas = chart->Canvas();
        DrawXorLine(canvas);
        canvas->Pen()->SetMode(pmCopy);
        // The window shows the kept image with the line moved, without a redraw.
        if (QWidget* host = chart->Host()) host->update();
      }
      break;
    }
    case cmeUp:
      if (!FDragging) return;
      if (!FDragRepaint) chart->Invalidate();
      DoEndDragLine();
      FDragging = false;
      break;
  }
}

void TColorLineTool::Assign(const TPersistent* source) {
  if (const auto* s = dynamic_cast<const TColorLineTool*>(source)) {
    FAllowDrag = s->FAllowDrag;
    FDragRepaint = s->FDragRepaint;
    FDraw3D = s->FDraw3D;
    FDrawBehind = s->FDrawBehind;
    FNoLimitDrag = s->FNoLimitDrag;
    FStyle = s->FStyle;
    FValue = s->FValue;
  }
  TKivCustomToolAxis::Assign(source);
}

// ================================================================ colour band

KIV_PROPERTIES(TColorBandTool) {
  return {
      PropBool("Active", &Self::Active, &Self::SetActive, true),
      PropObject("Brush", &Self::Brush, &Self::SetBrush),
      PropColor("Color", &Self::Color, &Self::SetColor, clWhite),
      PropInt("Cursor", &Self::Cursor, &Self::SetCursor, 0).WithIdents(CursorIdents()),
      PropBool("DrawBehind", &Self::DrawBehind, &Self::SetDrawBehind, true),
      PropBool("DrawBehindAxes", &Self::DrawBehindAxes, &Self::SetDrawBehindAxes, false),
      PropObject("EndLinePen", &Self::EndLinePen, &Self::SetEndLinePen),
      PropFloat("EndValue", &Self::EndValue, &Self::SetEndValue, 0),
      PropObject("Gradient", &Self::Gradient, &Self::SetGradient),
      PropObject("Pen", &Self::Pen, &Self::SetPen),
      PropObject("Picture", &Self::GetPicture, &Self::SetPicture).Stored([](TPersistent* o) {
        // Opening the editor makes an empty picture: that one is not worth a line.
        const TKivPicture* p = static_cast<Self*>(o)->PictureIfAny();
        return p != nullptr && (p->HasGraphic() || p->FiltersStored());
      }),
      PropBool("ResizeEnd", &Self::ResizeEnd, &Self::SetResizeEnd, false),
      PropBool("ResizeStart", &Self::ResizeStart, &Self::SetResizeStart, false),
      PropObject("StartLinePen", &Self::StartLinePen, &Self::SetStartLinePen),
      PropFloat("StartValue", &Self::StartValue, &Self::SetStartValue, 0),
      PropInt("Transparency", &Self::Transparency, &Self::SetTransparency, 0),
      PropMethod("OnClick", &Self::OnClick),
      PropMethod("OnResized", &Self::OnResized),
  };
}

TColorBandTool::TColorBandTool(TComponent* owner) : TKivCustomToolAxis(owner) {
  FGradient = std::make_unique<TKivGradient>([this] { CanvasChanged(); });
  FStartLine = MakeEdge();
  FEndLine = MakeEdge();
}

TColorBandTool::~TColorBandTool() {
  // The edges draw on this band's chart: they go first.
  FStartLine.reset();
  FEndLine.reset();
}

std::unique_ptr<TColorLineTool> TColorBandTool::MakeEdge() {
  auto line = std::make_unique<TColorLineTool>(nullptr);
  line->SetActive(false);
  line->SetDragRepaint(true);
  line->OnDragLine = [this](TColorLineTool* l) { DragLine(l); };
  line->EndDragHook = [this](TColorLineTool* l) { EndDragLine(l); };
  return line;
}

QString TColorBandTool::Description() const {
  return KivMsg_ColorBandTool;
}

QString TColorBandTool::LongDescription() const {
  return KivMsg_ColorBandDesc;
}

void TColorBandTool::SetStartValue(double v) {
  if (FStartValue == v) return;
  FStartValue = v;
  SetLines();
  Repaint();
}

void TColorBandTool::SetEndValue(double v) {
  if (FEndValue == v) return;
  FEndValue = v;
  SetLines();
  Repaint();
}

void TColorBandTool::SetLines() {
  FEndLine->SetValue(FEndValue);
  FStartLine->SetValue(FStartValue);
}

void TColorBandTool::Loaded() {
  TKivCustomToolAxis::Loaded();
  SetLines();
}

TKivPicture* TColorBandTool::GetPicture() {
  if (!FPicture) {
    FPicture = std::make_unique<TKivPicture>();
    FPicture->OnChange = [this] { CanvasChanged(); };
  }
  return FPicture.get();
}

void TColorBandTool::SetPicture(const TKivPicture* v) {
  if (v == nullptr)
    FPicture.reset();
  else
    GetPicture()->Assign(v);
  Repaint();
}

void TColorBandTool::SetResizeStart(bool v) {
  FStartLine->SetActive(v);
  Repaint();
}

void TColorBandTool::SetResizeEnd(bool v) {
  FEndLine->SetActive(v);
  Repaint();
}

void TColorBandTool::SetAxis(TChartAxis* axis) {
  TKivCustomToolAxis::SetAxis(axis);
  for (TColorLineTool* line : {FStartLine.get(), FEndLine.get()}) {
    line->SetAxis(axis);
    // The edge keeps the axis but leaves the tool list it joined with it.
    line->SetParentChart(nullptr);
    line->SetParent(ParentChart());
  }
}

void TColorBandTool::SetParentChart(TCustomAxisPanel* chart) {
  TKivCustomToolAxis::SetParentChart(chart);
  if (HasState(csDestroying) || !FStartLine) return;
  FStartLine->SetParent(chart);
  FEndLine->SetParent(chart);
}

TRect TColorBandTool::BoundsRect() const {
  TChartAxis* axis = Axis();
  TCustomAxisPanel* chart = ParentChart();
  if (axis == nullptr || chart == nullptr) return TRect{0, 0, 0, 0};
  const TAxisMap& map = axis->Map();
  TRect r = chart->PlotRect;
  double a = FStartValue, b = FEndValue;
  bool visible;
  if (axis->Inverted()) {
    if (a < b) std::swap(a, b);
    visible = b <= axis->Maximum() && a >= axis->Minimum();
  } else {
    if (a > b) std::swap(a, b);
    visible = a <= axis->Maximum() && b >= axis->Minimum();
  }
  if (!visible) return TRect{0, 0, 0, 0};
  const bool penVisible = Pen()->Visible();
  if (axis->Horizontal()) {
    r.Left = std::max(map.StartPixel, axis->CalcPosValue(a));
    r.Right = std::min(map.EndPixel, axis->CalcPosValue(b));
    if (penVisible) ++r.Right;
  } else {
    r.Top = std::max(map.StartPixel, axis->CalcPosValue(b));
    r.Bottom = std::min(map.EndPixel, axis->CalcPosValue(a));
    ++r.Left;
    ++r.Bottom;
    if (!penVisible) {
      ++r.Bottom;
      ++r.Right;
    }
  }
  return r;
}

int TColorBandTool::ZPosition() const {
  return FDrawBehind && ParentChart() ? ParentChart()->Depth3D : 0;
}

bool TColorBandTool::Clicked(int x, int y) const {
  TCustomAxisPanel* chart = ParentChart();
  if (chart == nullptr) return false;
  TFourPoints p;
  chart->Canvas()->FourPointsFromRect(BoundsRect(), ZPosition(), p);
  return PointInPolygon(TPoint{x, y}, p);
}

void TColorBandTool::FillBand(TCanvas3D* canvas, const TRect& r, int z) {
  TCustomAxisPanel* chart = ParentChart();
  const bool view3D = chart->View3D();
  const bool flat = !view3D || chart->View3DOptions()->Orthogonal();
  if (FGradient->Visible() && flat) {
    FGradient->Draw(canvas, canvas->CalcRect3D(TRect{r.Left, r.Top, r.Right - 1, r.Bottom - 1}, z));
    canvas->Brush()->SetStyle(bsClear);
  }
  if (FPicture && FPicture->HasGraphic()) {
    if (flat)
      canvas->StretchDraw(canvas->CalcRect3D(r, z), FPicture->Filtered());
    else
      canvas->StretchDraw(r, FPicture->Filtered(), z, cpZ);
  } else if (view3D) {
    canvas->RectangleWithZ(r, z);
  } else {
    canvas->Rectangle(r);
  }
}

void TColorBandTool::PaintBand() {
  TCustomAxisPanel* chart = ParentChart();
  if (Axis() == nullptr || chart == nullptr) return;
  const TRect r = BoundsRect();
  if (r.Right - r.Left == 0 || r.Bottom - r.Top == 0) return;
  TCanvas3D* canvas = chart->Canvas();
  canvas->AssignBrush(Brush(), FColor);
  canvas->AssignVisiblePen(Pen());
  const int z = ZPosition();
  {
    TKivBlend* blend = nullptr;
    sysutils::ScopeGuard endBlend([&] {
      if (blend) canvas->EndBlending(blend);
    });
    if (FTransparency > 0)
      blend = canvas->BeginBlending(chart->View3D() ? canvas->RectFromRectZ(r, z) : r, FTransparency);
    FillBand(canvas, r, z);
  }
  const std::pair<TColorLineTool*, double> edges[] = {{FEndLine.get(), FEndValue},
                                                      {FStartLine.get(), FStartValue}};
  for (const auto& [line, value] : edges) {
    if (!line->Active()) continue;
    line->SetValue(value);
    line->InternalDrawLine(FDrawBehind);
  }
}

void TColorBandTool::ChartEvent(TChartToolEvent event) {
  TKivCustomToolAxis::ChartEvent(event);
  switch (event) {
    case cteBeforeDrawAxes:
      if (FDrawBehindAxes) PaintBand();
      break;
    case cteBeforeDrawSeries:
      if (FDrawBehind && !FDrawBehindAxes) PaintBand();
      break;
    case cteAfterDraw:
      if (!FDrawBehind && !FDrawBehindAxes) PaintBand();
      break;
    default:
      break;
  }
}

void TColorBandTool::ChartMouseEvent(TChartMouseEvent event, TMouseButton button, TShiftState shift, int x,
                                     int y) {
  TKivCustomToolAxis::ChartMouseEvent(event, button, shift, x, y);
  TCustomAxisPanel* chart = ParentChart();
  if (chart == nullptr) return;
  if (FStartLine->Active()) FStartLine->ChartMouseEvent(event, button, shift, x, y);
  if (FEndLine->Active() && !chart->MouseHandled) FEndLine->ChartMouseEvent(event, button, shift, x, y);
  if (event == cmeMove) {
    if (FCursor != crDefault && !chart->MouseHandled && Clicked(x, y)) {
      chart->SetCursor(FCursor);
      chart->MouseHandled = !(chart->Panning()->Active || chart->Zoom()->Active);
    }
  } else if (event == cmeDown) {
    if (OnClick && Clicked(x, y)) OnClick(this, button, shift, x, y);
  }
}

void TColorBandTool::DragLine(TColorLineTool* line) {
  if (!line->DragRepaint()) return;
  if (line == FStartLine.get())
    SetStartValue(line->Value());
  else
    SetEndValue(line->Value());
}

void TColorBandTool::EndDragLine(TColorLineTool* line) {
  if (!line->DragRepaint()) {
    if (line == FStartLine.get())
      SetStartValue(line->Value());
    else
      SetEndValue(line->Value());
  }
  if (OnResized) OnResized(this);
}

void TColorBandTool::Assign(const TPersistent* source) {
  if (const auto* s = dynamic_cast<const TColorBandTool*>(source)) {
    FColor = s->FColor;
    FCursor = s->FCursor;
    FDrawBehind = s->FDrawBehind;
    FDrawBehindAxes = s->FDrawBehindAxes;
    FEndValue = s->FEndValue;
    FGradient->Assign(s->FGradient.get());
    FStartValue = s->FStartValue;
    FTransparency = s->FTransparency;
    FEndLine->Assign(s->FEndLine.get());
    SetPicture(s->FPicture.get());
    FStartLine->Assign(s->FStartLine.get());
  }
  TKivCustomToolAxis::Assign(source);
}
