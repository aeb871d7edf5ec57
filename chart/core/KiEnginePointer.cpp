// Point symbols of a series and the callout lines and arrows.
#include "KiEnginePointer.h"

#include "KiEngineMarks.h"
#include "KiEnginePanel.h"
#include "KivConst.h"
#include "KivDrawLimits.h"
#include "ScopeGuard.h"

const TEnumInfo SeriesPointerStyleInfo("TSeriesPointerStyle",
                                       {"psRectangle", "psCircle", "psTriangle", "psDownTriangle", "psCross",
                                        "psDiagCross", "psStar", "psDiamond", "psSmallDot", "psNothing",
                                        "psLeftTriangle", "psRightTriangle", "psHexagon"});
const TEnumInfo ArrowHeadStyleInfo("TArrowHeadStyle", {"ahNone", "ahLine", "ahSolid"});

bool KivCheckMarkArrowColor = false;

// ---------------------------------------------------------------------------------------------
// TSeriesPointer

KIV_PROPERTIES(TSeriesPointer) {
  return {
      PropObject("Brush", &Self::Brush, &Self::SetBrush),
      PropBool("Dark3D", &Self::Dark3D, &Self::SetDark3D, true),
      PropBool("Draw3D", &Self::Draw3D, &Self::SetDraw3D, true),
      PropObject("Gradient", &Self::Gradient, &Self::SetGradient),
      PropInt("HorizSize", &Self::HorizSize, &Self::SetHorizSize, 4),
      PropBool("InflateMargins", &Self::InflateMargins, &Self::SetInflateMargins, true),
      PropObject("Pen", &Self::Pen, &Self::SetPen),
      PropObject("Shadow", &Self::Shadow, &Self::SetShadow),
      PropEnum("Style", &Self::Style, &Self::SetStyle, SeriesPointerStyleInfo, psRectangle),
      PropInt("Transparency", &Self::Transparency, &Self::SetTransparency, 0),
      PropInt("VertSize", &Self::VertSize, &Self::SetVertSize, 4),
      PropBool("Visible", &Self::Visible, &Self::SetVisible, true).NoDefault().Stored(&Self::IsVisibleStored),
  };
}

TSeriesPointer::TSeriesPointer(TChartSeries* series) : FSeries(series) {
  CreateBrushPen();
  FParent = series != nullptr ? series->ParentChart() : nullptr;
  FGradient = std::make_unique<TKivGradient>([this] { CanvasChanged(); });
  FShadow = std::make_unique<TKivShadow>([this] { CanvasChanged(); });
  FShadow->InitValues(clBlack, 3);
  FShadow->VisibleDefault = false;
  FShadow->SetVisible(false);
}

TSeriesPointer::~TSeriesPointer() = default;

KIV_CHANGE_SETTER(TSeriesPointer, SetStyle, TSeriesPointerStyle, FStyle, Repaint)
KIV_CHANGE_SETTER(TSeriesPointer, SetInflateMargins, bool, FInflateMargins, Repaint)
KIV_CHANGE_SETTER(TSeriesPointer, SetDraw3D, bool, FDraw3D, Repaint)
KIV_CHANGE_SETTER(TSeriesPointer, SetDark3D, bool, FDark3D, Repaint)
KIV_CHANGE_SETTER(TSeriesPointer, SetTransparency, TKivTransparency, FTransparency, Repaint)

void TSeriesPointer::SetHorizSize(int v) {
  if (v <= 0) throw ChartException(KivMsg_CheckPointerSize);
  if (v == FHorizSize) return;
  FHorizSize = v;
  Repaint();
}

void TSeriesPointer::SetVertSize(int v) {
  if (v <= 0) throw ChartException(KivMsg_CheckPointerSize);
  if (v == FVertSize) return;
  FVertSize = v;
  Repaint();
}

void TSeriesPointer::SetSize(int v) {
  SetHorizSize(v);
  SetVertSize(v);
}

void TSeriesPointer::SetGradient(const TKivGradient* v) {
  FGradient->Assign(v);
}

void TSeriesPointer::SetShadow(const TKivShadow* v) {
  FShadow->Assign(v);
}

TColor TSeriesPointer::GetColor() const {
  return Brush()->Color();
}

void TSeriesPointer::SetColor(TColor v) {
  Brush()->SetColor(v);
}

int TSeriesPointer::StartZ() const {
  return FSeries != nullptr ? FSeries->StartZ : 0;
}

int TSeriesPointer::MiddleZ() const {
  return FSeries != nullptr ? FSeries->MiddleZ : 0;
}

int TSeriesPointer::EndZ() const {
  return FSeries != nullptr ? FSeries->EndZ : 0;
}

void TSeriesPointer::CalcHorizMargins(int& left, int& right) {
  if (!Visible() || !FInflateMargins) return;
  const int size = KivDrawnPosition(int64_t(FHorizSize) + 1);
  left = std::max(left, size);
  right = std::max(right, size);
}

void TSeriesPointer::CalcVerticalMargins(int& top, int& bottom) {
  if (!Visible() || !FInflateMargins) return;
  const int size = KivDrawnPosition(int64_t(FVertSize) + 1);
  top = std::max(top, size);
  bottom = std::max(bottom, size);
}

void TSeriesPointer::PrepareCanvas(TCanvas3D* canvas, TColor color) {
  if (Pen()->Visible()) {
    if (Pen()->Color() == clDefault)
      canvas->AssignVisiblePenColor(Pen(), color);
    else
      canvas->AssignVisiblePen(Pen());
  } else {
    canvas->Pen()->SetStyle(psClear);
  }
  TColor brushColor = Brush()->Color();
  // Only a patterned brush shows its back colour; a clear one still gives the colour of the
  // point (a small dot is drawn in it).
  if (brushColor == clDefault) {
    const TBrushStyle style = Brush()->Style();
    brushColor = style != bsSolid && style != bsClear ? Brush()->BackColor() : color;
  }
  canvas->AssignBrush(Brush(), brushColor);
}

void TSeriesPointer::Prepare() {
  if (FParent != nullptr) PrepareCanvas(FParent->Canvas(), GetColor());
}

void TSeriesPointer::Draw(int x, int y) {
  Draw(x, y, GetColor(), FStyle);
}

void TSeriesPointer::Draw(int x, int y, TColor color, TSeriesPointerStyle style) {
  if (FParent == nullptr) return;
  DrawPointer(FParent->Canvas(), FParent->View3D(), x, y, FHorizSize, FVertSize, color, style);
}

void TSeriesPointer::DrawPointer(TCanvas3D* canvas, bool is3D, int x, int y, int h, int v, TColor color,
                                 TSeriesPointerStyle style) {
  if (style == psNothing) return;
  h = KivDrawnPosition(h);
  v = KivDrawnPosition(v);
  const int l = x - h, r = x + h, t = y - v, b = y + v;
  const int z0 = StartZ(), zm = MiddleZ(), z1 = EndZ();
  const TPoint hexagon[6] = {{x, t}, {r, y - v / 2}, {r, y + v / 2}, {x, b}, {l, y + v / 2}, {l, y - v / 2}};

  // 1. Shadow of the flat shapes, restoring what it changes on the canvas.
  if (FShadow->Visible() && FShadow->GetSize() != 0 &&
      (style == psRectangle || style == psCircle || style == psHexagon)) {
    const TColor brushColor = canvas->Brush()->Color();
    const TBrushStyle brushStyle = canvas->Brush()->Style();
    const TPenStyle penStyle = canvas->Pen()->Style();
    sysutils::ScopeGuard restore([&] {
      canvas->Brush()->SetColor(brushColor);
      canvas->Brush()->SetStyle(brushStyle);
      canvas->Pen()->SetStyle(penStyle);
    });
    if (style == psRectangle)
      FShadow->Draw(canvas, TRect{l, t, r, b}, z0);
    else if (style == psCircle)
      FShadow->DrawEllipse(canvas, TRect{l, t, r, b}, z0);
    else if (is3D) {
      // Where the hexagon itself stands: at the start depth, projected.
      TPointArray projected;
      canvas->Calc3DPoints(hexagon, 5, projected, z0);
      FShadow->Draw(canvas, projected.data(), 5);
    } else {
      FShadow->Draw(canvas, hexagon, 5);
    }
  }

  // 2. Blending over the symbol's screen rectangle.
  TKivBlend* blend = nullptr;
  if (FTransparency != 0) {
    TRect area{l, t, r + 1, b + 1};
    if (is3D && style == psRectangle && FDraw3D && canvas->OrthogonalView) area.Right += z1 - z0;
    blend = canvas->BeginBlending(is3D ? canvas->RectFromRectZ(area, z0) : area, FTransparency);
  }
  sysutils::ScopeGuard endBlend([&] {
    if (blend != nullptr) canvas->EndBlending(blend);
  });

  // 3. The shape.
  auto polygon = [&](std::initializer_list<TPoint> points) {
    const std::vector<TPoint> p(points);
    if (is3D)
      canvas->PolygonWithZ(p.data(), static_cast<int>(p.size()) - 1, z0);
    else
      canvas->Polygon(p.data(), static_cast<int>(p.size()) - 1);
  };
  auto line = [&](int x0, int y0, int x1, int y1) {
    if (is3D)
      canvas->LineWithZ(x0, y0, x1, y1, z0);
    else
      canvas->Line(x0, y0, x1, y1);
  };
  switch (style) {
    case psRectangle:
      if (is3D && FDraw3D)
        canvas->Cube(l, r, t, b, z0, z1, FDark3D);
      else if (is3D)
        canvas->RectangleWithZ(TRect{l, t, r + 1, b + 1}, z0);
      else
        canvas->Rectangle(l, t, r + 1, b + 1);
      break;
    case psCircle:
      if (is3D && FDraw3D && canvas->GetSupportsFullRotation())
        canvas->Sphere(x, y, zm, h);
      else if (is3D)
        canvas->EllipseWithZ(l, t, r, b, z0);
      else
        canvas->Ellipse(l, t, r, b);
      break;
    case psTriangle:
      if (is3D && FDraw3D)
        canvas->Pyramid(true, l, t, r, b, z0, z1, FDark3D);
      else
        polygon({{l, b}, {r, b}, {x, t}});
      break;
    case psDownTriangle:
      if (is3D && FDraw3D)
        canvas->Pyramid(true, l, b, r, t, z0, z1, FDark3D);
      else
        polygon({{l, t}, {r, t}, {x, b}});
      break;
    case psCross:
      line(x, t, x, b + 1);
      line(l, y, r + 1, y);
      break;
    case psDiagCross:
      line(l, t, r + 1, b + 1);
      line(r, t, l - 1, b + 1);
      break;
    case psStar:
      line(x, t, x, b + 1);
      line(l, y, r + 1, y);
      line(l, t, r + 1, b + 1);
      line(r, t, l - 1, b + 1);
      break;
    case psDiamond:
      polygon({{l, y}, {x, t}, {r, y}, {x, b}});
      break;
    case psSmallDot:
      if (is3D)
        canvas->SetPixel3D(x, y, zm, canvas->Brush()->Color());
      else
        canvas->SetPixel(x, y, canvas->Brush()->Color());
      break;
    case psNothing:
      break;
    case psLeftTriangle:
      polygon({{l, y}, {r, b}, {r, t}});
      break;
    case psRightTriangle:
      polygon({{r, y}, {l, b}, {l, t}});
      break;
    case psHexagon:
      if (is3D)
        canvas->PolygonWithZ(hexagon, 5, z0);
      else
        canvas->Polygon(hexagon, 5);
      break;
  }

  // 4. The gradient over the shape.
  if (!FGradient->Visible()) return;
  // Unless the gradient is full, the point's colour ends it while it draws; the gradient's own
  // end colour is the user's and goes back.
  const sysutils::ScopeGuard keepEnd([this, end = FGradient->EndColor()] {
    auto quiet = sysutils::ScopedAssign(FGradient->OnChange, TNotifyCallback{});
    FGradient->SetEndColor(end);
  });
  if (!FullGradient) {
    auto quiet = sysutils::ScopedAssign(FGradient->OnChange, TNotifyCallback{});
    FGradient->SetEndColor(color);
  }
  if (is3D && !canvas->OrthogonalView && style == psRectangle) {
    TFourPoints p;
    canvas->FourPointsFromRect(TRect{l, t, r, b}, z0, p);
    FGradient->Draw(static_cast<TKivCanvas*>(canvas), p);
    return;
  }
  // In a 3D view the shape stands at the start depth: its clip and fill go there with it.
  auto placedRect = [&](const TRect& rect) {
    if (!is3D) return rect;
    TFourPoints corners;
    canvas->FourPointsFromRect(rect, z0, corners);
    return PolygonBounds(corners.data(), 3);
  };
  auto placedPoints = [&](std::initializer_list<TPoint> points) {
    TPointArray p(points);
    if (is3D) canvas->Calc3DPoints(points.begin(), static_cast<int>(points.size()) - 1, p, z0);
    return p;
  };
  auto clipPolygon = [&](const TPointArray& p) {
    canvas->ClipPolygon(p.data(), static_cast<int>(p.size()) - 1, static_cast<int>(p.size()));
  };
  TRect area{l, t, r, b};
  if (Pen()->Visible()) {
    const int w = KivDrawnPosition(Pen()->Width());
    area = TRect{l + w, t + w, r - w + 1, b - w + 1};
  }
  area = placedRect(area);
  switch (style) {
    case psRectangle:
      canvas->ClipRectangle(area);
      break;
    case psCircle:
      canvas->ClipEllipse(area);
      break;
    case psTriangle:
      if (is3D && FDraw3D) return;
      clipPolygon(placedPoints({{l, b}, {r, b}, {x, t}}));
      break;
    case psDownTriangle:
      if (is3D && FDraw3D) return;
      clipPolygon(placedPoints({{l, t}, {r, t}, {x, b}}));
      break;
    case psLeftTriangle:
      clipPolygon(placedPoints({{l, y}, {r, b}, {r, t}}));
      break;
    case psRightTriangle:
      clipPolygon(placedPoints({{r, y}, {l, b}, {l, t}}));
      break;
    case psHexagon:
      clipPolygon(placedPoints({hexagon[0], hexagon[1], hexagon[2], hexagon[3], hexagon[4], hexagon[5]}));
      break;
    case psDiamond: {
      const TPointArray p = placedPoints({{l, y}, {x, t}, {r, y}, {x, b}});
      canvas->PolygonGradient(p.data(), 3, FGradient.get());
      return;
    }
    default:
      return;
  }
  sysutils::ScopeGuard unclip([canvas] { canvas->UnClipRectangle(); });
  FGradient->Draw(static_cast<TKivCanvas*>(canvas), area);
}

void TSeriesPointer::Assign(const TPersistent* source) {
  if (const auto* other = dynamic_cast<const TSeriesPointer*>(source)) {
    FDark3D = other->FDark3D;
    FDraw3D = other->FDraw3D;
    FGradient->Assign(other->FGradient.get());
    FHorizSize = other->FHorizSize;
    FVertSize = other->FVertSize;
    FInflateMargins = other->FInflateMargins;
    FShadow->Assign(other->FShadow.get());
    FStyle = other->FStyle;
    FTransparency = other->FTransparency;
  }
  TKivCustomShapeBrushPen::Assign(source);
}

// ---------------------------------------------------------------------------------------------
// TCallout

KIV_PROPERTIES(TCallout) {
  return {
      PropObject("Arrow", &Self::Arrow, &Self::SetArrow),
      PropEnum("ArrowHead", &Self::ArrowHead, &Self::SetArrowHead, ArrowHeadStyleInfo, ahNone),
      PropInt("ArrowHeadSize", &Self::ArrowHeadSize, &Self::SetArrowHeadSize, 8),
      PropInt("Distance", &Self::Distance, &Self::SetDistance, 0),
      PropRedeclare("Draw3D").Default(int64_t{0}),
  };
}

TCallout::TCallout(TChartSeries* series) : TSeriesPointer(series) {
  FArrow = std::make_unique<TWhitePen>([this] { CanvasChanged(); });
  FArrow->SetColor(clWhite);
  FullGradient = true;
  Change3D(false);
  ChangeStyle(psRectangle);
  SetColor(clBlack);
}

TCallout::~TCallout() = default;

void TCallout::SetArrow(const TChartPen* v) {
  FArrow->Assign(v);
}

KIV_CHANGE_SETTER(TCallout, SetArrowHead, TArrowHeadStyle, FArrowHead, Repaint)
KIV_CHANGE_SETTER(TCallout, SetArrowHeadSize, int, FArrowHeadSize, Repaint)
KIV_CHANGE_SETTER(TCallout, SetDistance, int, FDistance, Repaint)

void TCallout::Draw(TColor color, TPoint from, TPoint to, TPoint middle, int z, bool bend) {
  if (FParent == nullptr) return;
  TCanvas3D* canvas = FParent->Canvas();
  const bool is3D = FParent->View3D();
  const TRect origin = FParent->PanelBounds;
  if (origin.Left != 0 || origin.Top != 0) {
    for (TPoint* p : {&from, &to, &middle}) {
      p->x += origin.Left;
      p->y += origin.Top;
    }
  }
  if (FArrow->Visible()) {
    PrepareCanvas(canvas, color);
    canvas->Brush()->SetStyle(bsClear);
    TColor arrowColor = FArrow->Color();
    const TColor panelColor = FParent->Color();
    if (KivCheckMarkArrowColor && (arrowColor == color || arrowColor == panelColor))
      arrowColor = panelColor == clBlack ? clWhite : clBlack;
    canvas->AssignVisiblePenColor(FArrow.get(), arrowColor);
    if (FArrowHead == ahLine || FArrowHead == ahSolid) {
      canvas->Arrow(FArrowHead == ahSolid, from, to, FArrowHeadSize, FArrowHeadSize, z);
    } else if (is3D) {
      canvas->MoveTo3D(from.x, from.y, z);
      if (bend) canvas->LineTo3D(middle.x, middle.y, z);
      canvas->LineTo3D(to.x, to.y, z);
    } else {
      canvas->MoveTo(from);
      if (bend) canvas->LineTo(middle);
      canvas->LineTo(to);
    }
  }
  if (FArrowHead == ahNone && Visible()) {
    PrepareCanvas(canvas, GetColor());
    TPoint p = from;
    if (is3D) p = canvas->Calculate3DPosition(from, z);
    DrawPointer(canvas, false, p.x, p.y, HorizSize(), VertSize(), GetColor(), Style());
  }
}

void TCallout::Assign(const TPersistent* source) {
  if (const auto* other = dynamic_cast<const TCallout*>(source)) {
    FDistance = other->FDistance;
    FArrow->Assign(other->FArrow.get());
    FArrowHead = other->FArrowHead;
    FArrowHeadSize = other->FArrowHeadSize;
  }
  TSeriesPointer::Assign(source);
}

// ---------------------------------------------------------------------------------------------
// TMarksCallout

KIV_PROPERTIES(TMarksCallout) {
  return {
      PropInt("Length", &Self::Length, &Self::SetLength).NoDefault().Stored(&Self::IsLengthStored),
      PropRedeclare("Visible").Default(int64_t{0}),
  };
}

TMarksCallout::TMarksCallout(TChartSeries* series) : TCallout(series) {
  InitVisible(false);
}

void TMarksCallout::SetLength(int v) {
  if (v == FLength) return;
  FLength = v;
  if (FSeries != nullptr)
    FSeries->Repaint();
  else
    Repaint();
}

void TMarksCallout::ApplyArrowLength(TSeriesMarkPosition& position) {
  // A length or distance from a file may be any integer: the mark is lifted at most off the picture.
  const int lift = KivDrawnPosition(int64_t(FLength) + Distance());
  position.BoxTopLeft.y -= lift;
  position.ArrowEnd.y -= lift;
  position.ArrowStart.y -= KivDrawnPosition(Distance());
}

void TMarksCallout::Assign(const TPersistent* source) {
  if (const auto* other = dynamic_cast<const TMarksCallout*>(source)) FLength = other->FLength;
  TCallout::Assign(source);
}
