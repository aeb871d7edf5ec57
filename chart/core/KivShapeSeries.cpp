#include "KivShapeSeries.h"

#include <algorithm>
#include <cmath>

#include "KivChart.h"
#include "KivConst.h"
#include "KivProcs.h"
#include "ScopeGuard.h"
#include "KivCoreUnits.h"

const TEnumInfo ChartShapeStyleInfo("TChartShapeStyle",
                                    {"chasRectangle", "chasCircle", "chasVertLine", "chasHorizLine", "chasTriangle",
                                     "chasInvertTriangle", "chasLine", "chasDiamond", "chasCube", "chasCross",
                                     "chasDiagCross", "chasStar", "chasPyramid", "chasInvertPyramid"});
const TEnumInfo ChartShapeXYStyleInfo("TChartShapeXYStyle", {"xysPixels", "xysAxis", "xysAxisOrigin"});
const TEnumInfo KivVertAlignInfo("TKivVertAlign", {"vaTop", "vaCenter", "vaBottom"});

KIV_PROPERTIES(TChartShape) {
  return {
      PropEnum("Alignment", &Self::Alignment, &Self::SetAlignment, AlignmentInfo, taCenter),
      PropObject("Brush", &Self::Brush, &Self::SetBrush),
      PropObject("Font", &Self::Font, &Self::SetFont),
      PropObject("Gradient", &Self::Gradient, &Self::SetGradient),
      PropObject("Text", &Self::Text, &Self::SetText),
      PropObject("Pen", &Self::Pen, &Self::SetPen),
      PropBool("RoundRectangle", &Self::RoundRectangle, &Self::SetRoundRectangle, false),
      PropEnum("Style", &Self::Style, &Self::SetStyle, ChartShapeStyleInfo, chasCircle),
      PropInt("Transparency", &Self::Transparency, &Self::SetTransparency, 0),
      PropBool("Transparent", &Self::Transparent, &Self::SetTransparent, false),
      PropEnum("VertAlign", &Self::VertAlign, &Self::SetVertAlign, KivVertAlignInfo, vaCenter),
      PropEnum("XYStyle", &Self::XYStyle, &Self::SetXYStyle, ChartShapeXYStyleInfo, xysAxis),
      PropFloat("X0", &Self::X0, &Self::SetX0).NoDefault(),
      PropFloat("Y0", &Self::Y0, &Self::SetY0).NoDefault(),
      PropFloat("X1", &Self::X1, &Self::SetX1).NoDefault(),
      PropFloat("Y1", &Self::Y1, &Self::SetY1).NoDefault(),
  };
}

TChartShape::TChartShape(TComponent* owner) : TChartSeries(owner) {
  ComputesShownRange = false;
  // The points are the corners in their given order: sorted, a missing corner added in front of
  // a given one, or a pixel size ahead of its axis position, would move the shape.
  XValues()->SetOrder(loNone);
  FFont = std::make_unique<TKivFont>([this] { Repaint(); });
  FGradient = std::make_unique<TKivGradient>([this] { Repaint(); });
  FText = std::make_unique<TStringList>();
  FText->OnChange = [this](TStringList&) { Repaint(); };
  Brush()->SetColor(clWhite);
  TChartSeries::SetSeriesColor(clWhite);
  AddDefaultPoints();
}

TChartShape::~TChartShape() = default;

void TChartShape::SetAlignment(TAlignment v) {
  if (v == FAlignment) return;
  FAlignment = v;
  Repaint();
}

void TChartShape::SetVertAlign(TKivVertAlign v) {
  if (v == FVertAlign) return;
  FVertAlign = v;
  Repaint();
}

void TChartShape::SetStyle(TChartShapeStyle v) {
  if (v == FStyle) return;
  FStyle = v;
  Repaint();
}

void TChartShape::SetXYStyle(TChartShapeXYStyle v) {
  if (v == FXYStyle) return;
  FXYStyle = v;
  Repaint();
}

void TChartShape::SetFont(const TKivFont* v) {
  FFont->Assign(v);
}

void TChartShape::SetText(const TStrings* lines) {
  FText->Assign(lines);
}

void TChartShape::SetSeriesColor(TColor color) {
  TChartSeries::SetSeriesColor(color);
  Brush()->SetColor(color);
}

double TChartShape::Corner(int index, bool x) {
  while (Count() <= index) TChartSeries::AddXY(0, 0);
  return x ? XValues()->GetValue(index) : YValues()->GetValue(index);
}

void TChartShape::SetCorner(int index, bool x, double v) {
  Corner(index, x);
  (x ? XValues() : YValues())->EditValues()[size_t(index)] = v;
  // The corners now count as entered by hand.
  HasManualData = true;
  Repaint();
}

void TChartShape::AddDefaultPoints() {
  TChartSeries::AddXY(0, 0);
  TChartSeries::AddXY(100, 100);
}

int TChartShape::CalcXPosValue(double value) {
  return (FPass.IsOpen() ? FPass.Context() : CurrentContext()).HorizMap.CalcPosValue(value);
}

int TChartShape::CalcYPosValue(double value) {
  return (FPass.IsOpen() ? FPass.Context() : CurrentContext()).VertMap.CalcPosValue(value);
}

TRect TChartShape::GetShapeRectangle() {
  const double x0 = X0(), y0 = Y0(), x1 = X1(), y1 = Y1();
  switch (FXYStyle) {
    case xysPixels:
      return TRect{int(x0), int(y0), int(x1), int(y1)};
    case xysAxis:
      return TRect{CalcXPosValue(x0), CalcYPosValue(y0), CalcXPosValue(x1), CalcYPosValue(y1)};
    default: {
      const int left = CalcXPosValue(x0), top = CalcYPosValue(y0);
      return TRect{left, top, left + int(x1), top + int(y1)};
    }
  }
}

void TChartShape::SetShapeRectangle(const TRect& r) {
  FXYStyle = xysPixels;
  SetX0(r.Left);
  SetY0(r.Top);
  SetX1(r.Right);
  SetY1(r.Bottom);
}

TRect TChartShape::GetAdjustedRectangle() {
  TRect r = OrientRectangle(GetShapeRectangle());
  if (r.Right == r.Left) ++r.Right;
  if (r.Bottom == r.Top) ++r.Bottom;
  return r;
}

void TChartShape::CalcZOrder() {
  // A shape in pixels stands in front of the chart and takes no depth slot.
  if (UseAxis()) TChartSeries::CalcZOrder();
}

// ---------------------------------------------------------------- drawing

void TChartShape::DrawValue(const TChartDrawContext& context, int index) {
  if (index != 0 || Count() != 2) return;
  auto pass = FPass.Use(context);
  const TRect r = GetAdjustedRectangle();
  const TRect& area = context.ChartRect;
  if (r.Right < area.Left || r.Left > area.Right || r.Bottom < area.Top || r.Top > area.Bottom) return;
  TCanvas3D* c = context.Canvas;
  const bool is3D = Is3D();
  TKivBlend* blend = nullptr;
  if (FTransparency > 0) blend = c->BeginBlending(is3D ? c->CalcRect3D(r, MiddleZ) : r, FTransparency);
  // A line keeps its direction: from corner 0 to corner 1.
  DrawShape(c, is3D, FStyle == chasLine ? GetShapeRectangle() : r);
  DrawText(r);
  if (blend != nullptr) c->EndBlending(blend);
}

void TChartShape::DrawShape(TCanvas3D* c, bool is3D, const TRect& r) {
  c->AssignVisiblePen(Pen());
  if (FTransparent) {
    c->Brush()->SetStyle(bsClear);
  } else if (Brush()->Color() == clDefault) {
    const int index = FParentChart != nullptr ? FParentChart->SeriesIndexOf(this) : 0;
    const TColor fill = FParentChart != nullptr ? FParentChart->GetDefaultColor(index) : GetSeriesColor();
    c->AssignBrush(Brush(), fill, GetSeriesColor());
  } else {
    c->AssignBrush(Brush(), GetSeriesColor());
  }
  c->SetBackMode(Brush()->Color() == clNone ? cbmTransparent : cbmOpaque);
  const int cx = (r.Left + r.Right) / 2, cy = (r.Top + r.Bottom) / 2;
  const int z = MiddleZ;
  auto gradient = [&](bool ellipse) {
    if (FTransparent || !FGradient->Visible()) return;
    if (ellipse) {
      const TRect e = is3D ? c->CalcRect3D(r, z) : r;
      c->ClipEllipse(e);
      FGradient->Draw(c, e);
      c->UnClipRectangle();
    } else if (is3D) {
      TFourPoints p;
      c->FourPointsFromRect(r, z, p);
      FGradient->Draw(c, p);
    } else {
      FGradient->Draw(c, r);
    }
    // The outline must not cover the gradient.
    c->Brush()->SetStyle(bsClear);
  };
  auto line = [&](int x0, int y0, int x1, int y1) {
    if (is3D)
      c->LineWithZ(x0, y0, x1, y1, z);
    else
      c->Line(x0, y0, x1, y1);
  };
  auto polygon = [&](std::initializer_list<TPoint> points) {
    std::vector<TPoint> p(points);
    if (is3D)
      c->PolygonWithZ(p.data(), int(p.size()) - 1, z);
    else
      c->Polygon(p.data(), int(p.size()) - 1);
  };
  // 2D lines reach one pixel further, as the device draws them without their last pixel.
  const int far = is3D ? 0 : 1;
  auto cross = [&] {
    line(cx, r.Top, cx, r.Bottom + far);
    line(r.Left, cy, r.Right + far, cy);
  };
  auto diagCross = [&] {
    line(r.Left, r.Top, r.Right + far, r.Bottom + far);
    line(r.Left, r.Bottom, r.Right + far, r.Top - far);
  };
  switch (FStyle) {
    case chasRectangle:
      if (!is3D && FRoundRectangle) {
        c->RoundRect(r, 12, 12);
      } else {
        gradient(false);
        if (is3D)
          c->RectangleWithZ(r, z);
        else
          c->Rectangle(r.Left, r.Top, r.Right + 1, r.Bottom + 1);
      }
      break;
    case chasCircle:
      gradient(true);
      if (is3D)
        c->EllipseWithZ(r, z);
      else
        c->Ellipse(r);
      break;
    case chasVertLine:
      line(cx, r.Top, cx, r.Bottom);
      break;
    case chasHorizLine:
      line(r.Left, cy, r.Right + far, cy);
      break;
    case chasTriangle:
    case chasInvertTriangle: {
      const bool up = FStyle == chasTriangle;
      const int base = up ? r.Bottom : r.Top, apex = up ? r.Top : r.Bottom;
      polygon({TPoint{r.Left, base}, TPoint{cx, apex}, TPoint{r.Right, base}});
      break;
    }
    case chasLine:
      line(r.Left, r.Top, r.Right, r.Bottom);
      break;
    case chasDiamond:
      polygon({TPoint{r.Left, cy}, TPoint{cx, r.Top}, TPoint{r.Right, cy}, TPoint{cx, r.Bottom}});
      break;
    case chasCube:
      if (is3D)
        c->Cube(r, StartZ, EndZ, !FTransparent);
      else
        c->Rectangle(r);
      break;
    case chasCross:
      cross();
      break;
    case chasDiagCross:
      diagCross();
      break;
    case chasStar:
      cross();
      diagCross();
      break;
    case chasPyramid:
    case chasInvertPyramid: {
      const bool up = FStyle == chasPyramid;
      if (is3D) {
        // The apex lies at Top; the inverted pyramid swaps the rectangle's ends.
        if (up)
          c->Pyramid(true, r.Left, r.Top, r.Right, r.Bottom, StartZ, EndZ, !FTransparent);
        else
          c->Pyramid(true, r.Left, r.Bottom, r.Right, r.Top, StartZ, EndZ, !FTransparent);
      } else {
        const int base = up ? r.Bottom : r.Top, apex = up ? r.Top : r.Bottom;
        polygon({TPoint{r.Left, base}, TPoint{cx, apex}, TPoint{r.Right, base}});
      }
      break;
    }
  }
}

void TChartShape::DrawText(const TRect& r) {
  const int lines = FText->Count();
  if (lines == 0) return;
  TCanvas3D* c = FPass.Context().Canvas;
  c->AssignFont(FFont.get());
  // Text in the fill's own colour would vanish.
  if (c->Brush()->Color() == FFont->Color()) c->Font()->SetColor(FFont->Color() == clBlack ? clWhite : clBlack);
  const int h = c->GetFontHeight();
  const int cx = (r.Left + r.Right) / 2, cy = (r.Top + r.Bottom) / 2;
  int y = FVertAlign == vaTop      ? r.Top
          : FVertAlign == vaCenter ? cy - int(Round(lines * h / 2.0))
                                   : r.Bottom - lines * h;
  c->SetBackMode(cbmTransparent);
  c->SetTextAlign(TA_LEFT | TA_TOP);
  const int pen = Pen()->Width();
  for (int i = 0; i < lines; ++i) {
    const QString text = QString::fromStdString(FText->Strings(i));
    const int w = c->TextWidth(text);
    const int x = FAlignment == taLeftJustify ? r.Left + pen + 4
                  : FAlignment == taCenter    ? cx - w / 2
                                              : r.Right - pen - w - 4;
    if (Is3D())
      c->TextOut3D(x, y, StartZ, text);
    else
      c->TextOut(x, y, text);
    y += h;
  }
}

void TChartShape::DrawLegendShape(int /*index*/, const TRect& rect) {
  if (FParentChart != nullptr) DrawShape(FParentChart->Canvas(), false, rect);
}

int TChartShape::Clicked(const TChartDrawContext& context, int x, int y) {
  // Only two points draw a shape: with more a click would hit a shape nobody sees, with fewer
  // the corner getters would add points to the series' data behind the user's back.
  if (Count() != 2) return -1;
  auto pass = FPass.Use(context);
  TPoint p{x, y};
  if (Is3D()) context.Canvas->Calculate2DPosition(p.x, p.y, StartZ);
  const TRect shape = GetShapeRectangle();
  const TRect r = OrientRectangle(shape);
  const int cx = (r.Left + r.Right) / 2, cy = (r.Top + r.Bottom) / 2;
  bool hit;
  switch (FStyle) {
    case chasCircle:
      hit = PointInEllipse(p, r);
      break;
    case chasVertLine:
      hit = PointInLine(p, cx, r.Top, cx, r.Bottom);
      break;
    case chasHorizLine:
      hit = PointInLine(p, r.Left, cy, r.Right, cy);
      break;
    case chasLine:
      hit = PointInLine(p, shape.Left, shape.Top, shape.Right, shape.Bottom);
      break;
    case chasTriangle:
    case chasPyramid:
      hit = PointInTriangle(p, r.Left, r.Right, r.Bottom, r.Top);
      break;
    case chasInvertTriangle:
    case chasInvertPyramid:
      hit = PointInTriangle(p, r.Left, r.Right, r.Top, r.Bottom);
      break;
    case chasDiamond: {
      const TPoint d[4] = {{r.Left, cy}, {cx, r.Top}, {r.Right, cy}, {cx, r.Bottom}};
      hit = PointInPolygon(p, d, 3);
      break;
    }
    default:
      hit = p.x >= r.Left && p.x <= r.Right && p.y >= r.Top && p.y <= r.Bottom;
  }
  return hit ? 0 : -1;
}

// ---------------------------------------------------------------- samples and gallery

int TChartShape::AddSampleValues(int count, bool) {
  const int n = std::max(count, 2);
  const TRandomBounds b = RandomBounds(n);
  // n points span n - 1 steps: from the chart's first X to its last.
  const double width = b.StepX * (n - 1);
  Clear();
  if (!(width > 0)) {
    AddDefaultPoints();
    return 1;
  }
  // A whole offset from 0 up to the span, both ends included.
  const auto offset = [](double span) {
    return span > 0 ? RandomValue(int(std::min(std::floor(span), 2147483646.0)) + 1) : 0;
  };
  const double x0 = b.StartX + offset(width), y0 = b.MinY + offset(b.DifY);
  TChartSeries::AddXY(x0, y0);
  return TChartSeries::AddXY(b.StartX + offset(width), b.MinY + offset(b.DifY));
}

QStringList TChartShape::CreateSubGallery() const {
  return {KivMsg_Normal,   KivMsg_Rectangle, KivMsg_VertLine, KivMsg_HorizLine, KivMsg_Ellipse,
          KivMsg_DownTri,  KivMsg_Line,      KivMsg_Diamond,  KivMsg_Cube,      KivMsg_Cross,
          KivMsg_DiagCross, KivMsg_Star,     KivMsg_Pyramid,  KivMsg_InvPyramid, KivMsg_Hollow};
}

void TChartShape::SetSubGallery(int index) {
  static const TChartShapeStyle styles[] = {chasRectangle,  chasVertLine, chasHorizLine, chasCircle, chasInvertTriangle,
                                            chasLine,       chasDiamond,  chasCube,      chasCross,  chasDiagCross,
                                            chasStar,       chasPyramid,  chasInvertPyramid};
  if (index >= 1 && index <= 13)
    SetStyle(styles[index - 1]);
  else if (index == 14)
    SetTransparent(!FTransparent);
}

void TChartShape::PrepareForGallery(bool enabled) {
  TChartSeries::PrepareForGallery(enabled);
  FFont->SetColor(enabled ? TColor(0x00FFFF) : TColor(0x808080));
  FFont->SetStyle(FFont->Style() | FontStyleBit(fsBold));
  FFont->SetSize(12);
  FText->Clear();
  const int position = FParentChart != nullptr ? FParentChart->SeriesIndexOf(this) : 0;
  if (position == 1) {
    SetStyle(chasCircle);
    FText->Add(KivMsg_ShapeGallery1.toStdString());
  } else {
    SetStyle(chasTriangle);
    FText->Add(KivMsg_ShapeGallery2.toStdString());
  }
  Brush()->SetColor(enabled ? clDefault : TColor(0xC0C0C0));
}

void TChartShape::Assign(const TPersistent* source) {
  if (auto* s = dynamic_cast<const TChartShape*>(source)) {
    FAlignment = s->FAlignment;
    FFont->Assign(s->FFont.get());
    FGradient->Assign(s->FGradient.get());
    FRoundRectangle = s->FRoundRectangle;
    FStyle = s->FStyle;
    FText->Assign(s->FText.get());
    FTransparency = s->FTransparency;
    FTransparent = s->FTransparent;
    FVertAlign = s->FVertAlign;
    FXYStyle = s->FXYStyle;
  }
  TChartSeries::Assign(source);
}

void RegisterKivShapeSeriesUnit() {
  RegisterKivSeries(TChartShape::StaticClass(), &KivMsg_GalleryShape, &KivMsg_GalleryStandard, 2);
}

void UnRegisterKivShapeSeriesUnit() {
  UnRegisterKivSeries({TChartShape::StaticClass()});
}
