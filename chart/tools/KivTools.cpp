#include "KivTools.h"

#include <QGuiApplication>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "KivAxisTools.h"
#include "KivClipSeriesTool.h"
#include "KivColorTools.h"
#include "KivConst.h"
#include "KivCursorTool.h"
#include "KivDragMarksTool.h"
#include "KivDrawLineTool.h"
#include "KivFullScreenTool.h"
#include "KivGridBandTool.h"
#include "KivImageTool.h"
#include "KivMarksTipTool.h"
#include "KivNearestTool.h"
#include "KivRectangleTool.h"
#include "KivSeriesAnimTool.h"
#include "KivProCo.h"
#include "KivProcs.h"
#include "ScopeGuard.h"
#include "SysUtils.h"
#include "KivToolsUnits.h"
#include "KivFormClasses.h"
#include "KivDrawLimits.h"
#include "CursorFiles.h"

const TEnumInfo AnnotationPositionInfo("TAnnotationPosition",
                                       {"ppLeftTop", "ppLeftBottom", "ppRightTop", "ppRightBottom", "ppCenter"});
const TEnumInfo RotateToolStylesInfo("TRotateToolStyles", {"rsAll", "rsRotation", "rsElevation"});

namespace {

// An empty text still measures as one blank line.
QString OrBlank(const QString& text) {
  return text.isEmpty() ? QStringLiteral(" ") : text;
}
}  // namespace

// ================================================================ shapes

KIV_PROPERTIES(TKivShapePosition) {
  return {
      PropEnum("Bevel", &Self::Bevel, &Self::SetBevel, BevelCutInfo, bvNone),
      PropInt("BevelWidth", &Self::BevelWidth, &Self::SetBevelWidth, 2),
      PropObject("Brush", &Self::Brush, &Self::SetBrush),
      PropColor("Color", &Self::Color, &Self::SetColor, clWhite),
      PropObject("Font", &Self::Font, &Self::SetFont),
      PropObject("Frame", &Self::Frame, &Self::SetFrame),
      PropObject("Gradient", &Self::GetGradient, &Self::SetGradient).Stored([](TPersistent* o) {
        return static_cast<Self*>(o)->GradientIfAny() != nullptr;
      }),
      PropObject("Picture", &Self::GetPicture, &Self::SetPicture).Stored([](TPersistent* o) {
        return static_cast<Self*>(o)->PictureIfAny() != nullptr;
      }),
      PropObject("Shadow", &Self::Shadow, &Self::SetShadow),
      PropEnum("ShapeStyle", &Self::ShapeStyle, &Self::SetShapeStyle, ChartObjectShapeStyleInfo, fosRectangle),
      PropInt("Transparency", &Self::Transparency, &Self::SetTransparency, 0),
      PropBool("Transparent", &Self::Transparent, &Self::SetTransparent, false)
          .NoDefault()
          .Stored(&Self::IsTransparentStored),
      PropBool("Visible", &Self::Visible, &Self::SetVisible, true),
  };
}

KIV_PROPERTIES(TTextShape) {
  return {
      PropBool("AutoSize", &Self::AutoSize, &Self::SetAutoSize, true),
      PropBool("ClipText", &Self::ClipText, &Self::SetClipText, true),
      PropInt("Cursor", &Self::Cursor, &Self::SetCursor, 0).WithIdents(CursorIdents()),
      PropObject("Margins", &Self::Margins, &Self::SetMargins),
      PropStr("Text", &Self::Text, &Self::SetText),
      PropEnum("TextAlignment", &Self::TextAlignment, &Self::SetTextAlignment, AlignmentInfo, taLeftJustify),
  };
}

TTextShape::TTextShape(TCustomKivPanel* panel) : TKivShapePosition(panel) {
  FMargins = std::make_unique<TMargins>(this, 10);
}

TTextShape::~TTextShape() = default;

void TTextShape::SetAutoSize(bool v) {
  if (FAutoSize == v) return;
  FAutoSize = v;
  Repaint();
}

void TTextShape::SetClipText(bool v) {
  if (FClipText == v) return;
  FClipText = v;
  Repaint();
}

void TTextShape::SetMargins(const TMargins* v) {
  FMargins->Assign(v);
}

void TTextShape::SetText(const QString& v) {
  if (FText == v) return;
  FText = v;
  Repaint();
}

void TTextShape::SetTextAlignment(TAlignment v) {
  if (FTextAlignment == v) return;
  FTextAlignment = v;
  Repaint();
}

void TTextShape::CalcBounds(TCustomKivPanel* panel) {
  if (panel == nullptr) return;
  TCanvas3D* canvas = panel->Canvas();
  canvas->AssignFont(Font());
  int lines = 0;
  const int w = AxisMultiLineTextWidth(canvas, OrBlank(FText), lines);
  FLines = lines;
  const int fontHeight = canvas->GetFontHeight();
  const int th = lines * fontHeight;
  int p = Pen()->Visible() ? (Pen()->Width() + 1) / 2 : 0;
  if (ShapeStyle() == fosRoundRectangle) p += fontHeight * RoundSize() / 100;
  FMargins->Calculate(w + p, p + th, fontHeight);
  ShapeBounds = TRect{0, 0, w + p + FMargins->HorizSize() - 1, p + th + FMargins->VertSize() - 1};
}

void TTextShape::DrawText(TCustomKivPanel* panel, const TRect& rect, int xOffset, int numLines) {
  TCanvas3D* canvas = panel->Canvas();
  TRect r = rect;
  const TRect& origin = panel->PanelBounds;
  r = TRect{r.Left + origin.Left, r.Top + origin.Top, r.Right + origin.Left, r.Bottom + origin.Top};
  if (Visible()) DrawRectRotated(panel, r, 0, 0);
  if (FClipText) canvas->ClipRectangle(r);
  sysutils::ScopeGuard unclip([&] {
    if (FClipText) canvas->UnClipRectangle();
  });
  canvas->SetBackMode(cbmTransparent);
  int x;
  switch (FTextAlignment) {
    case taLeftJustify:
      canvas->SetTextAlign(TA_LEFT);
      x = KivDrawnPosition(int64_t(r.Left) + FMargins->SizeLeft() + (Pen()->Visible() ? Pen()->Width() : 0));
      break;
    case taRightJustify:
      canvas->SetTextAlign(TA_RIGHT);
      x = KivDrawnPosition(int64_t(r.Right) - FMargins->SizeRight());
      break;
    default:
      canvas->SetTextAlign(TA_CENTER);
      x = KivDrawnPosition((int64_t(FMargins->SizeLeft()) + r.Left + r.Right - FMargins->SizeRight()) / 2 + 1);
      break;
  }
  canvas->AssignFont(Font());
  const int h = canvas->GetFontHeight();
  QString text = FText;
  text.remove(QChar(10));
  text = OrBlank(text);
  const QString separator{QChar(KivLineSeparator)};
  for (int i = 1; i <= numLines; ++i)
    canvas->TextOut(KivSaturatedSum(x, xOffset), KivDrawnPosition(int64_t(r.Top) + FMargins->SizeTop() + int64_t(i - 1) * h),
                    KivExtractField(text, i, separator),
                    TextFormat() == ttfHtml);
}

void TTextShape::Assign(const TPersistent* source) {
  if (const auto* s = dynamic_cast<const TTextShape*>(source)) {
    FAutoSize = s->FAutoSize;
    FClipText = s->FClipText;
    FCursor = s->FCursor;
    FMargins->Assign(s->FMargins.get());
    FText = s->FText;
    FTextAlignment = s->FTextAlignment;
  }
  TKivShapePosition::Assign(source);
}

// ================================================================ callout

KIV_PROPERTIES(TAnnotationCallout) {
  return {
      PropInt("XPosition", &Self::XPosition, &Self::SetXPosition, 0),
      PropInt("YPosition", &Self::YPosition, &Self::SetYPosition, 0),
      PropInt("ZPosition", &Self::ZPosition, &Self::SetZPosition, 0),
      PropRedeclare("Visible").Default(int64_t{0}),
  };
}

TAnnotationCallout::TAnnotationCallout() : TCallout(nullptr) {
  Arrow()->Hide();
  InitVisible(false);
}

void TAnnotationCallout::SetXPosition(int v) {
  if (FX == v) return;
  FX = v;
  Repaint();
}

void TAnnotationCallout::SetYPosition(int v) {
  if (FY == v) return;
  FY = v;
  Repaint();
}

void TAnnotationCallout::SetZPosition(int v) {
  if (FZ == v) return;
  FZ = v;
  Repaint();
}

TPoint TAnnotationCallout::CloserPoint(const TRect& rect, const TPoint& point) {
  const int x = point.x > rect.Right ? rect.Right : point.x < rect.Left ? rect.Left : (rect.Left + rect.Right) / 2;
  const int y = point.y > rect.Bottom ? rect.Bottom : point.y < rect.Top ? rect.Top : (rect.Top + rect.Bottom) / 2;
  return TPoint{x, y};
}

void TAnnotationCallout::Assign(const TPersistent* source) {
  if (const auto* s = dynamic_cast<const TAnnotationCallout*>(source)) {
    FX = s->FX;
    FY = s->FY;
    FZ = s->FZ;
  }
  TCallout::Assign(source);
}

// ================================================================ annotation tool

KIV_PROPERTIES(TAnnotationTool) {
  return {
      PropBool("Active", &Self::Active, &Self::SetActive, true),
      PropBool("AutoSize", &Self::AutoSize, &Self::SetAutoSize, true),
      PropObject("Callout", &Self::Callout, &Self::SetCallout),
      PropBool("ClipText", &Self::ClipText, &Self::SetClipText, true),
      PropInt("Cursor", &Self::Cursor, &Self::SetCursor, 0).WithIdents(CursorIdents()),
      PropEnum("Position", &Self::Position, &Self::SetPosition, AnnotationPositionInfo, ppLeftTop),
      PropEnum("PositionUnits", &Self::PositionUnits, &Self::SetPositionUnits, KivUnitsInfo, muPixels),
      PropObject("Shape", &Self::Shape, &Self::SetShape),
      PropStr("Text", &Self::Text, &Self::SetText),
      PropEnum("TextAlignment", &Self::TextAlignment, &Self::SetTextAlignment, AlignmentInfo, taLeftJustify),
      PropInt("Height", &Self::Height, &Self::SetHeight, 0).NoDefault().Stored(&Self::IsSizeStored),
      PropInt("Width", &Self::Width, &Self::SetWidth, 0).NoDefault().Stored(&Self::IsSizeStored),
      // The shape streams its own position.
      PropInt("Left", &Self::Left, &Self::SetLeft, 0).NotStored(),
      PropInt("Top", &Self::Top, &Self::SetTop, 0).NotStored(),
      PropMethod("OnAfterDraw", &Self::OnAfterDraw),
      PropMethod("OnBeforeDraw", &Self::OnBeforeDraw),
      PropMethod("OnClick", &Self::OnClick),
      PropMethod("OnDblClick", &Self::OnDblClick),
  };
}

TAnnotationTool::TAnnotationTool(TComponent* owner) : TKivCustomTool(owner) {
  FShape = std::make_unique<TTextShape>(nullptr);
  FCallout = std::make_unique<TAnnotationCallout>();
}

TAnnotationTool::~TAnnotationTool() {
  // The tool leaves its chart's list while its parts still exist.
  SetParentChart(nullptr);
}

QString TAnnotationTool::Description() const {
  return KivMsg_AnnotationTool;
}

QString TAnnotationTool::LongDescription() const {
  return KivMsg_AnnotationDesc;
}

void TAnnotationTool::SetPosition(TAnnotationPosition v) {
  if (FPosition == v) return;
  FPosition = v;
  FShape->SetCustomPosition(false);
  Repaint();
}

void TAnnotationTool::SetPositionUnits(TKivUnits v) {
  if (FPositionUnits == v) return;
  FPositionUnits = v;
  Repaint();
}

void TAnnotationTool::SetLeft(int v) {
  const int w = FShape->Width();
  FShape->SetLeft(v);
  FShape->SetWidth(w);
}

void TAnnotationTool::SetTop(int v) {
  const int h = FShape->Height();
  FShape->SetTop(v);
  FShape->SetHeight(h);
}

void TAnnotationTool::SetWidth(int v) {
  if (v == FShape->Width()) return;
  SetAutoSize(false);
  FShape->SetWidth(v);
  Repaint();
}

void TAnnotationTool::SetHeight(int v) {
  if (v == FShape->Height()) return;
  SetAutoSize(false);
  FShape->SetHeight(v);
  Repaint();
}

void TAnnotationTool::Repaint() {
  if (ParentChart() != nullptr)
    TKivCustomTool::Repaint();
  else
    FShape->Repaint();
}

void TAnnotationTool::SetParentChart(TCustomAxisPanel* chart) {
  TKivCustomTool::SetParentChart(chart);
  if (HasState(csDestroying) || !FShape) return;
  FShape->SetParent(chart);
  FCallout->SetParent(chart);
  if (ParentChart() != nullptr) Repaint();
}

void TAnnotationTool::SetBounds(const TRect& r) {
  FShape->ShapeBounds = r;
  Repaint();
}

TRect TAnnotationTool::GetBounds() {
  int n = 0, x = 0, y = 0;
  return GetTextBounds(n, x, y);
}

bool TAnnotationTool::Clicked(int x, int y) {
  const TRect r = GetBounds();
  return x >= r.Left && x <= r.Right && y >= r.Top && y <= r.Bottom;
}

TRect TAnnotationTool::GetTextBounds(int& numLines, int& x, int& y) {
  numLines = 0;
  x = y = 0;
  TCustomAxisPanel* chart = ParentChart();
  if (chart == nullptr) return TRect{0, 0, 0, 0};
  const TRect r = chart->DrawBounds;
  TCanvas3D* canvas = chart->Canvas();
  canvas->AssignFont(FShape->Font());
  const QString text = OrBlank(GetText());
  const bool custom = FShape->CustomPosition();
  int half = 0, w = 0, h = 0, tw = 0, th = 0;
  if (!custom || AutoSize()) {
    w = chart->MultiLineTextWidth(text, numLines);
    h = canvas->GetFontHeight() * numLines;
    tw = w;
    th = h;
    half = FShape->Pen()->Visible() ? KivDrawnPosition((int64_t(FShape->Pen()->Width()) + 1) / 2) : 0;
    w += half;
    h += half;
  } else {
    chart->MultiLineTextWidth(text, numLines);
  }
  if (!AutoSize()) {
    w = FShape->Width();
    h = FShape->Height();
  }
  const int rw = r.Right - r.Left + 1;
  const int rh = r.Bottom - r.Top + 1;
  TMargins* m = FShape->Margins();
  m->Calculate(w, h, canvas->GetFontHeight());
  if (custom) {
    if (FPositionUnits == muPixels) {
      x = FShape->Left();
      y = FShape->Top();
    } else {
      x = int(Round(std::clamp(FShape->Left() * rw * 0.01, -1e9, 1e9)));
      y = int(Round(std::clamp(FShape->Top() * rh * 0.01, -1e9, 1e9)));
    }
  } else {
    const int rightX = KivDrawnPosition(int64_t(r.Left) + rw - w - m->HorizSize());
    const int bottomY = KivDrawnPosition(int64_t(r.Top) + rh - h - m->VertSize());
    switch (FPosition) {
      case ppLeftTop:
        x = r.Left + 10;
        y = r.Top + 10;
        break;
      case ppLeftBottom:
        x = r.Left + 10;
        y = bottomY;
        break;
      case ppRightTop:
        x = rightX;
        y = r.Top + 10;
        break;
      case ppRightBottom:
        x = rightX;
        y = bottomY;
        break;
      default:
        x = (r.Left + r.Right - tw) / 2;
        y = (r.Top + r.Bottom - th) / 2;
        break;
    }
  }
  // Positions and sizes from a file: none further out or larger than any picture, so that the
  // box's corners stay in range.
  x = KivDrawnPosition(x);
  y = KivDrawnPosition(y);
  const int boxW = KivDrawnPosition(AutoSize() ? int64_t(w) + m->HorizSize() : FShape->Width());
  const int boxH = KivDrawnPosition(AutoSize() ? int64_t(h) + m->VertSize() : FShape->Height());
  const TRect result{x, y, x + boxW - 1, y + boxH - 1};
  x += half / 2;
  y += half / 2;
  if (AutoSize()) {
    TRect& b = FShape->ShapeBounds;
    b.Right = KivSaturatedSum(b.Left, result.Right - result.Left);
    b.Bottom = KivSaturatedSum(b.Top, result.Bottom - result.Top);
  }
  return result;
}

void TAnnotationTool::DrawText() {
  TCustomAxisPanel* chart = ParentChart();
  if (chart == nullptr) return;
  {
    // Storing the text is bookkeeping, not a change to repaint for.
    auto quiet = sysutils::ScopedAssign(chart->RepaintOnChange, false);
    FShape->SetText(GetText());
  }
  int n = 0, x = 0, y = 0;
  const TRect r = GetTextBounds(n, x, y);
  FShape->DrawText(chart, r, GetXOffset(), n);
  if (FCallout->Visible() || FCallout->Arrow()->Visible()) {
    TPoint p{FCallout->XPosition(), FCallout->YPosition()};
    const TPoint from = TAnnotationCallout::CloserPoint(r, p);
    if (FCallout->Distance() != 0) p = PointAtDistance(from, p, FCallout->Distance());
    // The callout runs from the box to the target: a head points at the target, the symbol of a
    // headless callout sits where it leaves the box.
    FCallout->Draw(clNone, from, p, TPoint{0, 0}, FCallout->ZPosition(), false);
  }
}

void TAnnotationTool::ChartEvent(TChartToolEvent event) {
  TKivCustomTool::ChartEvent(event);
  if (event != cteAfterDraw) return;
  if (OnBeforeDraw) OnBeforeDraw(this);
  DrawText();
  if (OnAfterDraw) OnAfterDraw(this);
}

void TAnnotationTool::ChartMouseEvent(TChartMouseEvent event, TMouseButton button, TShiftState shift, int x,
                                      int y) {
  TKivCustomTool::ChartMouseEvent(event, button, shift, x, y);
  switch (event) {
    case cmeDown:
      if (OnClick && Clicked(x, y)) OnClick(this, button, shift, x, y);
      if ((shift & ssDouble) && OnDblClick && Clicked(x, y)) OnDblClick(this, button, shift, x, y);
      break;
    case cmeMove:
      if (FShape->Cursor() != crDefault && Clicked(x, y)) {
        ParentChart()->SetCursor(FShape->Cursor());
        ParentChart()->MouseHandled = true;
      }
      break;
    case cmeUp:
      break;
  }
}

void TAnnotationTool::Assign(const TPersistent* source) {
  if (const auto* s = dynamic_cast<const TAnnotationTool*>(source)) {
    FCallout->Assign(s->FCallout.get());
    FPosition = s->FPosition;
    FPositionUnits = s->FPositionUnits;
    FShape->Assign(s->FShape.get());
  }
  TKivCustomTool::Assign(source);
}

// ================================================================ rotate tool

KIV_PROPERTIES(TRotateTool) {
  return {
      PropBool("Active", &Self::Active, &Self::SetActive, true),
      PropEnum("Button", &Self::Button, &Self::SetButton, MouseButtonInfo, mbLeft),
      PropInt("Cursor", &Self::Cursor, &Self::SetCursor, crKivHand).WithIdents(CursorIdents()),
      PropInt("Inertia", &Self::Inertia, &Self::SetInertia, 0),
      PropBool("Inverted", &Self::Inverted, &Self::SetInverted, false),
      PropObject("Pen", &Self::Pen, &Self::SetPen),
      PropInt("Speed", &Self::Speed, &Self::SetSpeed, 50),
      PropEnum("Style", &Self::Style, &Self::SetStyle, RotateToolStylesInfo, rsAll),
      PropMethod("OnRotate", &Self::OnRotate),
  };
}

TRotateTool::TRotateTool(TComponent* owner) : TKivCustomTool(owner) {
  FOutlinePen = std::make_unique<TChartHiddenPen>([this] { CanvasChanged(); });
  {
    auto quiet = sysutils::ScopedAssign(FOutlinePen->OnChange, TNotifyCallback{});
    FOutlinePen->SetMode(pmXor);
    FOutlinePen->SetColor(clWhite);
  }
}

TRotateTool::~TRotateTool() {
  ReleaseScreenCursor();
  delete FTimer;
}

// The drag cursor is the whole screen's (as the system shows a busy cursor), not the chart's: the
// chart's own Cursor property stays as the user set it and is what a save stores.
void TRotateTool::ReleaseScreenCursor() {
  if (!FScreenCursorSet) return;
  FScreenCursorSet = false;
  QGuiApplication::restoreOverrideCursor();
}

QString TRotateTool::Description() const {
  return KivMsg_RotateTool;
}

QString TRotateTool::LongDescription() const {
  return KivMsg_RotateDesc;
}

void TRotateTool::SetPen(const TChartPen* v) {
  FOutlinePen->Assign(v);
}

void TRotateTool::Rotate(double rotationDelta, double elevationDelta) {
  TCustomAxisPanel* chart = ParentChart();
  if (chart == nullptr) return;
  TView3DOptions* view = chart->View3DOptions();
  view->SetRotation(view->GetRotation() + rotationDelta);
  view->SetElevation(view->GetElevation() + elevationDelta);
}

double TRotateTool::WrapAngle(double degrees) {
  if (degrees > 360) return degrees - 360;
  if (degrees < 0) return degrees + 360;
  return degrees;
}

double TRotateTool::RotationChange(bool fullRotation, double current, double delta) {
  if (delta > 0) {
    const double v = current + delta;
    return v > 360 ? v - 360 : v;
  }
  if (delta < 0) {
    if (fullRotation) return std::max(current + delta, 0.0);
    const double v = current + delta;
    return v < 0 ? v + 360 : v;
  }
  return current;
}

double TRotateTool::ElevationChange(bool fullRotation, double current, double delta) {
  if (delta > 0) return std::min(current + delta, 360.0);
  if (delta < 0) return std::max(current + delta, fullRotation ? 0.0 : 270.0);
  return current;
}

void TRotateTool::DoRotation(double dR, double dE) {
  TCustomAxisPanel* chart = ParentChart();
  if (chart == nullptr) return;
  TView3DOptions* view = chart->View3DOptions();
  view->SetOrthogonal(false);
  const bool rotation = FStyle == rsAll || FStyle == rsRotation;
  const bool elevation = FStyle == rsAll || FStyle == rsElevation;
  if (chart->Canvas()->GetSupportsFullRotation()) {
    if (rotation) view->SetRotation(WrapAngle(view->GetRotation() + dR));
    if (elevation) view->SetElevation(WrapAngle(view->GetElevation() + dE));
  } else {
    if (rotation) view->SetRotation(RotationChange(false, view->GetRotation(), dR));
    if (elevation) view->SetElevation(ElevationChange(false, view->GetElevation(), dE));
  }
}

// While dragging the chart is not drawn again: the outline goes over the picture the window
// shows, and drawn a second time at the same angles it is gone.
void TRotateTool::DrawOutline() {
  TCustomAxisPanel* chart = ParentChart();
  chart->DrawOverPictureOrRepaint([chart, this] {
    TCanvas3D* canvas = chart->Canvas();
    canvas->Brush()->SetStyle(bsClear);
    canvas->AssignVisiblePen(FOutlinePen.get());
    // The kept picture's canvas draws the chart next: it must not go on in the outline's mode.
    sysutils::ScopeGuard copyMode([canvas] { canvas->Pen()->SetMode(pmCopy); });
    const TRect r = chart->PlotRect;
    const int depth = chart->Depth3D;
    canvas->RectangleWithZ(r, 0);
    canvas->RectangleWithZ(r, depth);
    canvas->ZLine3D(r.Left, r.Top, 0, depth);
    canvas->ZLine3D(r.Right, r.Top, 0, depth);
    canvas->ZLine3D(r.Left, r.Bottom, 0, depth);
    canvas->ZLine3D(r.Right, r.Bottom, 0, depth);
  });
}

void TRotateTool::DoTimer() {
  if (FTimer) FTimer->stop();
  if (FDragging) return;
  DoRotation(FDeltaRotation, FDeltaElevation);
  if (FTimer) FTimer->start();
}

void TRotateTool::ChartEvent(TChartToolEvent event) {
  TKivCustomTool::ChartEvent(event);
  if (FInertia <= 0) return;
  if (std::fabs(FDeltaRotation) <= 0.01 && std::fabs(FDeltaElevation) <= 0.01) {
    if (FTimer) FTimer->stop();
    return;
  }
  const double c = (100 - FInertia) * 0.001;
  FDeltaRotation = std::fabs(FDeltaRotation) > 0.01 ? FDeltaRotation - FDeltaRotation * c : 0;
  FDeltaElevation = std::fabs(FDeltaElevation) > 0.01 ? FDeltaElevation - FDeltaElevation * c : 0;
}

void TRotateTool::ChartMouseEvent(TChartMouseEvent event, TMouseButton button, TShiftState shift, int x, int y) {
  TKivCustomTool::ChartMouseEvent(event, button, shift, x, y);
  TCustomAxisPanel* chart = ParentChart();
  if (chart == nullptr) return;
  switch (event) {
    case cmeDown:
      if (button != FButton) return;
      if (FTimer) FTimer->stop();
      FDragging = true;
      FOldX = x;
      FOldY = y;
      FFirstMove = true;
      if (FCursor != crDefault && !FScreenCursorSet) {
        QGuiApplication::setOverrideCursor(ScreenCursor(FCursor));
        FScreenCursorSet = true;
      }
      chart->MouseHandled = true;
      break;
    case cmeMove: {
      if (!FDragging) return;
      const double factor = (FSpeed - 50) * 0.01 + 1;
      const int w = std::max(chart->Width(), 1), h = std::max(chart->Height(), 1);
      double dR = (x - FOldX) * 90.0 / w * factor;
      double dE = (FOldY - y) * 90.0 / h * factor;
      if (FInverted) {
        dR = -dR;
        dE = -dE;
      }
      FDeltaRotation = dR;
      FDeltaElevation = dE;
      const bool outline = FOutlinePen->Visible();
      if (outline) {
        if (FFirstMove) {
          FOldRepaint = chart->RepaintOnChange;
          chart->RepaintOnChange = false;
          FFirstMove = false;
        } else {
          DrawOutline();  // XOR: erases the previous one
        }
      }
      chart->SetView3D(true);
      DoRotation(dR, dE);
      FOldX = x;
      FOldY = y;
      chart->MouseHandled = true;
      if (outline) {
        TCanvas3D* canvas = chart->Canvas();
        canvas->OrthogonalView = false;
        canvas->Reproject(chart->PlotRect);
        DrawOutline();
      }
      if (OnRotate) OnRotate(this);
      break;
    }
    case cmeUp:
      if (!FDragging) return;
      FDragging = false;
      if (FOutlinePen->Visible()) {
        chart->RepaintOnChange = FOldRepaint;
        chart->Invalidate();
      }
      if (FInertia > 0) {
        if (FTimer == nullptr) {
          FTimer = new QTimer();
          QObject::connect(FTimer, &QTimer::timeout, [this] { DoTimer(); });
        }
        FTimer->setInterval(1);
        FTimer->start();
      }
      ReleaseScreenCursor();
      break;
  }
}

void TRotateTool::Assign(const TPersistent* source) {
  if (const auto* s = dynamic_cast<const TRotateTool*>(source)) {
    FButton = s->FButton;
    FInertia = s->FInertia;
    FInverted = s->FInverted;
    FSpeed = s->FSpeed;
    FStyle = s->FStyle;
    FOutlinePen->Assign(s->FOutlinePen.get());
  }
  TKivCustomTool::Assign(source);
}

// ================================================================ registration

// The tool gallery lists them in this order; tools of other units (page number, ...) come from
// their own units' registration.
#define KIV_TOOLS_UNIT_CLASSES                                                                     \
  TCursorTool::StaticClass(), TDragMarksTool::StaticClass(), TAxisArrowTool::StaticClass(),        \
      TDrawLineTool::StaticClass(), TNearestTool::StaticClass(), TColorBandTool::StaticClass(),    \
      TColorLineTool::StaticClass(), TRotateTool::StaticClass(), TChartImageTool::StaticClass(),   \
      TMarksTipTool::StaticClass(), TAnnotationTool::StaticClass(),                                \
      TSeriesAnimationTool::StaticClass(), TGridBandTool::StaticClass(),                           \
      TAxisScrollTool::StaticClass(), TRectangleTool::StaticClass(), TClipSeriesTool::StaticClass(), \
      TFullScreenTool::StaticClass()

std::vector<const TClassInfo*> KivToolsUnitClasses() {
  return {KIV_TOOLS_UNIT_CLASSES};
}

void RegisterKivToolsUnit() {
  RegisterClasses({TKivShapePosition::StaticClass(), TTextShape::StaticClass(), TAnnotationCallout::StaticClass()});
  RegisterKivTools({KIV_TOOLS_UNIT_CLASSES});
  // Clipping has nothing to edit beyond what every tool has.
  RegisterNoEditorPage<TClipSeriesTool>();
}

void UnRegisterKivToolsUnit() {
  UnRegisterNoEditorPage<TClipSeriesTool>();
  UnRegisterKivTools({KIV_TOOLS_UNIT_CLASSES});
}

#undef KIV_TOOLS_UNIT_CLASSES
