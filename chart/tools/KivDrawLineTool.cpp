#include "KivDrawLineTool.h"

#include <QWidget>
#include <algorithm>

#include "KiEngineAxis.h"
#include "KiEnginePanel.h"
#include "KivProCo.h"
#include "KivProcs.h"
#include "ScopeGuard.h"
#include "KivToolsUnits.h"

const TEnumInfo DrawLineStyleInfo("TDrawLineStyle",
                                  {"dlLine", "dlHorizParallel", "dlVertParallel", "dlRectangle", "dlEllipse"});

const TClassInfo* KivDrawLineClass = TDrawLine::StaticClass();

namespace {
// The box of two corners, whichever way they were given.
TRect BoxOf(const TPoint& a, const TPoint& b) {
  return TRect{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

bool Inside(const TPoint& p, const TRect& r) {
  return p.x >= r.Left && p.x <= r.Right && p.y >= r.Top && p.y <= r.Bottom;
}
}  // namespace

// ================================================================ line

KIV_PROPERTIES(TDrawLine) {
  return {
      PropObject("Pen", &Self::Pen, &Self::SetPen).Stored([](TPersistent* o) {
        return static_cast<Self*>(o)->HasOwnPen();
      }),
      PropEnum("Style", &Self::Style, &Self::SetStyle, DrawLineStyleInfo, dlLine),
      PropFloat("X0", &Self::X0, &Self::SetX0, 0, TFloatKind::Double),
      PropFloat("Y0", &Self::Y0, &Self::SetY0, 0, TFloatKind::Double),
      PropFloat("X1", &Self::X1, &Self::SetX1, 0, TFloatKind::Double),
      PropFloat("Y1", &Self::Y1, &Self::SetY1, 0, TFloatKind::Double),
  };
}

TDrawLine::TDrawLine(TCollection* collection) : TCollectionItem(collection) {}

TDrawLine::TDrawLine(TCollection* collection, double x0, double y0, double x1, double y1)
    : TCollectionItem(collection) {
  StoreStart(x0, y0);
  StoreEnd(x1, y1);
  if (TDrawLineTool* tool = Parent()) {
    if (tool->OnNewLine) tool->OnNewLine(this);
  }
  Repaint();
}

TDrawLine::~TDrawLine() {
  if (TDrawLineTool* tool = Parent())
    if (tool->FSelected == this) tool->FSelected = nullptr;
}

TDrawLineTool* TDrawLine::Parent() const {
  return Collection() ? dynamic_cast<TDrawLineTool*>(Collection()->GetOwner()) : nullptr;
}

void TDrawLine::Repaint() const {
  if (TDrawLineTool* tool = Parent()) tool->Repaint();
}

TChartPen* TDrawLine::Pen() const {
  if (!FPen) {
    FPen = std::make_unique<TChartPen>([this] { Repaint(); });
    if (TDrawLineTool* tool = Parent()) {
      auto quiet = sysutils::ScopedAssign(FPen->OnChange, TNotifyCallback{});
      FPen->Assign(tool->Pen());
    }
  }
  return FPen.get();
}

void TDrawLine::SetPen(const TChartPen* v) {
  if (v == nullptr) {
    if (!FPen) return;
    FPen.reset();
    Repaint();
    return;
  }
  Pen()->Assign(v);
}

TChartPen* TDrawLine::DrawPen() const {
  if (FPen) return FPen.get();
  TDrawLineTool* tool = Parent();
  return tool ? tool->Pen() : Pen();
}

void TDrawLine::SetStyle(TDrawLineStyle v) {
  if (FStyle == v) return;
  FStyle = v;
  Repaint();
}

void TDrawLine::SetCoordinate(double& field, double v) {
  if (field == v) return;
  field = v;
  Repaint();
}

void TDrawLine::StoreStart(double x, double y) {
  FX0 = x;
  FY0 = y;
}

void TDrawLine::StoreEnd(double x, double y) {
  FX1 = x;
  FY1 = y;
}

TPoint TDrawLine::StartPixel() const {
  TDrawLineTool* tool = Parent();
  return tool ? tool->AxisPoint(FX0, FY0) : TPoint{};
}

TPoint TDrawLine::EndPixel() const {
  TDrawLineTool* tool = Parent();
  return tool ? tool->AxisPoint(FX1, FY1) : TPoint{};
}

TRect TDrawLine::HandleRect(const TPoint& p) {
  return TRect{p.x - 3, p.y - 3, p.x + 3, p.y + 3};
}

bool TDrawLine::Clicked(int x, int y, TDrawLineHandle handle, int tolerance) const {
  const TPoint p{x, y};
  const TPoint s = StartPixel(), e = EndPixel();
  if (handle == chStart) return Inside(p, HandleRect(s));
  if (handle == chEnd) return Inside(p, HandleRect(e));
  switch (FStyle) {
    case dlLine:
      return PointInLine(p, s, e, tolerance);
    case dlHorizParallel:
      return PointInLine(p, s.x, s.y, e.x, s.y, tolerance) || PointInLine(p, s.x, e.y, e.x, e.y, tolerance);
    case dlVertParallel:
      return PointInLine(p, s.x, s.y, s.x, e.y, tolerance) || PointInLine(p, e.x, s.y, e.x, e.y, tolerance);
    default:
      // A figure drawn from right to left or bottom to top is hit in the same box.
      return Inside(p, BoxOf(s, e));
  }
}

void TDrawLine::Assign(const TPersistent* source) {
  const auto* s = dynamic_cast<const TDrawLine*>(source);
  if (s == nullptr) {
    TCollectionItem::Assign(source);
    return;
  }
  FX0 = s->FX0;
  FY0 = s->FY0;
  FX1 = s->FX1;
  FY1 = s->FY1;
  FStyle = s->FStyle;
  if (s->FPen)
    Pen()->Assign(s->FPen.get());
  else
    FPen.reset();
}

// ================================================================ lines

KIV_IMPLEMENT(TDrawLines)

TDrawLine* TDrawLines::AddLine(double x0, double y0, double x1, double y1) {
  auto* line = static_cast<TDrawLine*>(Add());
  line->SetX0(x0);
  line->SetY0(y0);
  line->SetX1(x1);
  line->SetY1(y1);
  return line;
}

// ================================================================ tool

KIV_PROPERTIES(TDrawLineTool) {
  return {
      PropEnum("Button", &Self::Button, &Self::SetButton, MouseButtonInfo, mbLeft),
      PropInt("ClickTolerance", &Self::ClickTolerance, &Self::SetClickTolerance, 0),
      PropBool("EnableDraw", &Self::EnableDraw, &Self::SetEnableDraw, true),
      PropBool("EnableSelect", &Self::EnableSelect, &Self::SetEnableSelect, true),
      PropObject("Lines", &Self::Lines, &Self::SetLines),
      PropBool("SelectNewLines", &Self::SelectNewLines, &Self::SetSelectNewLines, true),
      PropObject("Pen", &Self::Pen, &Self::SetPen),
      PropComponent("Series", &Self::Series, &Self::SetSeries),
      PropEnum("Style", &Self::Style, &Self::SetStyle, DrawLineStyleInfo, dlLine),
      PropMethod("OnDraggedLine", &Self::OnDraggedLine),
      PropMethod("OnDragLine", &Self::OnDragLine),
      PropMethod("OnNewLine", &Self::OnNewLine),
      PropMethod("OnSelect", &Self::OnSelect),
      PropMethod("OnSelecting", &Self::OnSelecting),
  };
}

TDrawLineTool::TDrawLineTool(TComponent* owner)
    : TKivCustomToolSeries(owner), FLines(std::make_unique<TDrawLines>(this)) {}

TDrawLineTool::~TDrawLineTool() {
  FSelected = nullptr;
  FLines.reset();
}

QString TDrawLineTool::Description() const {
  return KivMsg_DrawLineTool;
}

QString TDrawLineTool::LongDescription() const {
  return KivMsg_DrawLineDesc;
}

void TDrawLineTool::SetEnableSelect(bool v) {
  if (FEnableSelect == v) return;
  FEnableSelect = v;
  if (!v && FSelected) {
    FSelected = nullptr;
    Repaint();
  }
}

void TDrawLineTool::SetSelected(TDrawLine* line) {
  FSelected = line;
  Repaint();
}

void TDrawLineTool::DeleteSelected() {
  if (!FSelected) return;
  FDrawing = false;
  FHandle = chNone;
  delete FSelected;  // leaves the collection and clears the selection
  FSelected = nullptr;
  Repaint();
}

TPoint TDrawLineTool::AxisPoint(double x, double y) const {
  TChartAxis* h = GetHorizAxis();
  TChartAxis* v = GetVertAxis();
  if (!h || !v) return TPoint{};
  return TPoint{h->CalcPosValue(x), v->CalcPosValue(y)};
}

TDrawLinePoint TDrawLineTool::ScreenPoint(const TPoint& p) const {
  TChartAxis* h = GetHorizAxis();
  TChartAxis* v = GetVertAxis();
  if (!h || !v) return TDrawLinePoint{};
  return TDrawLinePoint{h->CalcPosPoint(p.x), v->CalcPosPoint(p.y)};
}

TPoint TDrawLineTool::PlanePoint(int x, int y) const {
  if (TCustomAxisPanel* chart = ParentChart()) chart->Canvas()->Calculate2DPosition(x, y, 0);
  return TPoint{x, y};
}

bool TDrawLineTool::OnSelectedHandle(int x, int y, TDrawLineHandle handle) const {
  const TPoint p = PlanePoint(x, y);
  return FSelected && FSelected->Clicked(p.x, p.y, handle, FClickTolerance);
}

TDrawLine* TDrawLineTool::InternalClicked(int x, int y, int tolerance, TDrawLineHandle handle) {
  const TPoint p = PlanePoint(x, y);
  x = p.x;
  y = p.y;
  if (FSelected && FSelected->Clicked(x, y, handle, tolerance)) return FSelected;
  for (int i = 0; i < FLines->Count(); ++i) {
    TDrawLine* line = FLines->Get(i);
    if (line->Clicked(x, y, handle, tolerance)) return line;
  }
  return nullptr;
}

TDrawLine* TDrawLineTool::Clicked(int x, int y) {
  for (TDrawLineHandle handle : {chNone, chStart, chEnd})
    if (TDrawLine* line = InternalClicked(x, y, FClickTolerance, handle)) return line;
  return nullptr;
}

// ---------------------------------------------------------------- drawing

void TDrawLineTool::DrawLine(const TPoint& p0, const TPoint& p1, TDrawLineStyle style) {
  TCustomAxisPanel* chart = ParentChart();
  if (!chart) return;
  TCanvas3D* canvas = chart->Canvas();
  const bool view3D = chart->View3D();
  auto segment = [&](int x0, int y0, int x1, int y1) {
    if (view3D)
      canvas->LineWithZ(x0, y0, x1, y1, 0);
    else
      canvas->Line(x0, y0, x1, y1);
  };
  const TRect box{p0.x, p0.y, p1.x, p1.y};
  switch (style) {
    case dlLine:
      segment(p0.x, p0.y, p1.x, p1.y);
      break;
    case dlHorizParallel:
      segment(p0.x, p0.y, p1.x, p0.y);
      segment(p0.x, p1.y, p1.x, p1.y);
      break;
    case dlVertParallel:
      segment(p0.x, p0.y, p0.x, p1.y);
      segment(p1.x, p0.y, p1.x, p1.y);
      break;
    case dlRectangle:
      if (view3D)
        canvas->RectangleWithZ(box, 0);
      else
        canvas->Rectangle(box.Left, box.Top, box.Right, box.Bottom);
      break;
    case dlEllipse:
      if (view3D)
        canvas->EllipseWithZ(box.Left, box.Top, box.Right, box.Bottom, 0);
      else
        canvas->Ellipse(box.Left, box.Top, box.Right, box.Bottom);
      break;
  }
}

void TDrawLineTool::ClipDrawingRegion() {
  TCustomAxisPanel* chart = ParentChart();
  if (!chart) return;
  TRect r = chart->PlotRect;
  if (Series()) {
    TChartAxis* h = GetHorizAxis();
    TChartAxis* v = GetVertAxis();
    if (h && v) r = TRect{h->StartPixel(), v->StartPixel(), h->EndPixel(), v->EndPixel()};
  }
  if (chart->CanClip()) chart->Canvas()->ClipCube(r, 0, chart->Depth3D);
}

void TDrawLineTool::DrawHandles() {
  TCustomAxisPanel* chart = ParentChart();
  if (!chart || !FSelected) return;
  TCanvas3D* canvas = chart->Canvas();
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(chart->Color() == clBlack ? TColor(0xC0C0C0) : clBlack);
  canvas->Pen()->SetStyle(psClear);
  canvas->RectangleWithZ(TDrawLine::HandleRect(FSelected->StartPixel()), 0);
  canvas->RectangleWithZ(TDrawLine::HandleRect(FSelected->EndPixel()), 0);
}

void TDrawLineTool::ChartEvent(TChartToolEvent event) {
  TKivCustomToolSeries::ChartEvent(event);
  TCustomAxisPanel* chart = ParentChart();
  if (event != cteAfterDraw || !chart || FLines->Count() == 0) return;
  TCanvas3D* canvas = chart->Canvas();
  canvas->SetBackMode(cbmTransparent);
  ClipDrawingRegion();
  sysutils::ScopeGuard unclip([&] { canvas->UnClipRectangle(); });
  for (int i = 0; i < FLines->Count(); ++i) {
    TDrawLine* line = FLines->Get(i);
    canvas->Brush()->SetStyle(bsClear);
    canvas->SetBackMode(cbmTransparent);
    canvas->AssignVisiblePen(line->DrawPen());
    DrawLine(line->StartPixel(), line->EndPixel(), line->Style());
  }
  DrawHandles();
}

void TDrawLineTool::RedrawLine(TDrawLine* line) {
  TCustomAxisPanel* chart = ParentChart();
  if (!chart) return;
  TCanvas3D* canvas = chart->Canvas();
  TChartPen* pen = line ? line->DrawPen() : Pen();
  const TColor back = chart->Color() == clDefault ? clBtnFace : chart->Color();
  // Not-xor with the inverted background shows the pen's own colour on the chart's back.
  canvas->AssignVisiblePenColor(pen, TColor(ColorToRGB(pen->Color()) ^ (0xFFFFFF - ColorToRGB(back))));
  canvas->Brush()->SetStyle(bsClear);
  canvas->SetBackMode(cbmTransparent);
  canvas->Pen()->SetMode(pmNotXor);
  sysutils::ScopeGuard copyMode([&] { canvas->Pen()->SetMode(pmCopy); });
  DrawLine(FFrom, FTo, line ? line->Style() : FStyle);
}

// The window shows the kept image with the rubber band changed, without a redraw.
void TDrawLineTool::ShowKeptImage() {
  TCustomAxisPanel* chart = ParentChart();
  if (QWidget* host = chart ? chart->Host() : nullptr) host->update();
}

// ---------------------------------------------------------------- mouse

void TDrawLineTool::MouseDown(int x, int y) {
  TCustomAxisPanel* chart = ParentChart();
  FDragged = false;
  TDrawLine* line = FEnableSelect ? Clicked(x, y) : nullptr;
  if (line) {
    FFrom = line->StartPixel();
    FTo = line->EndPixel();
    FLast = TPoint{x, y};
    FHandle = chSeries;
    if (line == FSelected) {
      if (OnSelectedHandle(x, y, chStart))
        FHandle = chStart;
      else if (OnSelectedHandle(x, y, chEnd))
        FHandle = chEnd;
    } else {
      bool allow = true;
      if (OnSelecting) OnSelecting(this, line, allow);
      if (allow) {
        if (FSelected) {
          SetSelected(line);
        } else {
          FSelected = line;
          DrawHandles();
          ShowKeptImage();
        }
        if (OnSelect) OnSelect(this);
      }
    }
    chart->MouseHandled = true;
    return;
  }
  FSelected = nullptr;
  if (!FEnableDraw) return;
  FDrawing = true;
  FFrom = FTo = TPoint{x, y};
  RedrawLine(nullptr);
  ShowKeptImage();
  chart->MouseHandled = true;
}

void TDrawLineTool::MouseMove(int x, int y) {
  TCustomAxisPanel* chart = ParentChart();
  if (FDrawing || FHandle != chNone) {
    RedrawLine(FSelected);
    const TPoint p{x, y};
    if (FDrawing) {
      FTo = p;
    } else if (FHandle == chStart) {
      FFrom = p;
    } else if (FHandle == chEnd) {
      FTo = p;
    } else {
      const int dx = x - FLast.x, dy = y - FLast.y;
      FFrom = TPoint{FFrom.x + dx, FFrom.y + dy};
      FTo = TPoint{FTo.x + dx, FTo.y + dy};
      FLast = p;
    }
    RedrawLine(FSelected);
    ShowKeptImage();
    chart->MouseHandled = true;
    FDragged = true;
    if (OnDragLine) OnDragLine(this);
    return;
  }
  if (!FEnableSelect) return;
  bool hover = false;
  if (OnSelectedHandle(x, y, chStart) || OnSelectedHandle(x, y, chEnd)) {
    chart->SetCursor(crCross);
    hover = true;
  } else if (Clicked(x, y)) {
    chart->SetCursor(crHandPoint);
    hover = true;
  }
  chart->MouseHandled = hover;
}

void TDrawLineTool::MouseUp() {
  if (FHandle != chNone) {
    const TDrawLineHandle handle = FHandle;
    // A press whose selection was vetoed holds the figure too; it ends here either way.
    FHandle = chNone;
    if (!FSelected) return;
    if (handle == chStart || handle == chSeries) {
      const TDrawLinePoint p = ScreenPoint(FFrom);
      FSelected->StoreStart(p.x, p.y);
    }
    if (handle == chEnd || handle == chSeries) {
      const TDrawLinePoint p = ScreenPoint(FTo);
      FSelected->StoreEnd(p.x, p.y);
    }
    Repaint();
    if (FDragged) {
      FDragged = false;
      if (OnDraggedLine) OnDraggedLine(this);
    }
    return;
  }
  if (!FDrawing) return;
  FDrawing = false;
  if (FFrom.x == FTo.x && FFrom.y == FTo.y) {
    Repaint();  // takes the rubber band's dot away
    return;
  }
  auto* line = static_cast<TDrawLine*>(FLines->Add(KivDrawLineClass));
  const TDrawLinePoint a = ScreenPoint(FFrom), b = ScreenPoint(FTo);
  line->StoreStart(a.x, a.y);
  line->StoreEnd(b.x, b.y);
  line->SetStyle(FStyle);
  if (FSelectNewLines) {
    FSelected = line;
    FFrom = line->StartPixel();
    FTo = line->EndPixel();
    FLast = FTo;
  }
  Repaint();
  if (OnNewLine) OnNewLine(this);
}

void TDrawLineTool::ChartMouseEvent(TChartMouseEvent event, TMouseButton button, TShiftState shift, int x,
                                    int y) {
  TKivCustomToolSeries::ChartMouseEvent(event, button, shift, x, y);
  if (!ParentChart()) return;
  switch (event) {
    case cmeDown:
      if (button == FButton) MouseDown(x, y);
      break;
    case cmeMove:
      MouseMove(x, y);
      break;
    case cmeUp:
      if (button == FButton) MouseUp();
      break;
  }
}

void TDrawLineTool::Assign(const TPersistent* source) {
  if (const auto* s = dynamic_cast<const TDrawLineTool*>(source)) {
    FButton = s->FButton;
    FClickTolerance = s->FClickTolerance;
    FEnableDraw = s->FEnableDraw;
    FEnableSelect = s->FEnableSelect;
    FLines->Assign(s->FLines.get());
    FSelectNewLines = s->FSelectNewLines;
    FStyle = s->FStyle;
  }
  TKivCustomToolSeries::Assign(source);
}

// ---------------------------------------------------------------- registration

void RegisterKivDrawLineTool() {
  RegisterClasses({TDrawLine::StaticClass(), TDrawLines::StaticClass()});
}

void RegisterKivDrawLineToolUnit() {
  RegisterKivDrawLineTool();
}

void UnRegisterKivDrawLineToolUnit() {
}
