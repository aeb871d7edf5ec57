#include "KivBezie.h"
#include "Numeric.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "KivChart.h"
#include "KivCustEdit.h"
#include "KivFormClasses.h"
#include "KivProCo.h"
#include "ScopeGuard.h"
#include "KivSeriesUnits.h"

const TEnumInfo BezierStyleInfo("TBezierStyle", {"bsWindows", "bsBezier3", "bsBezier4"});

// The line series' published set, plus the curve's own two.
KIV_PROPERTIES(TBezierSeries) {
  return {
      PropEnum("BezierStyle", &Self::BezierStyle, &Self::SetBezierStyle, BezierStyleInfo, bsWindows),
      PropObject("Brush", &Self::Brush, &Self::SetBrush),
      PropBool("ClickableLine", &Self::ClickableLine, &Self::SetClickableLine, true),
      PropBool("ColorEachLine", &Self::ColorEachLine, &Self::SetColorEachLine, true),
      PropBool("Dark3D", &Self::Dark3D, &Self::SetDark3D, true),
      PropObject("Gradient", &Self::Gradient, &Self::SetGradient),
      PropBool("InvertedStairs", &Self::InvertedStairs, &Self::SetInvertedStairs, false),
      PropEnum("LineBrush", &Self::LineBrush, &Self::SetLineBrush, BrushStyleNames(), bsSolid),
      PropInt("LineHeight", &Self::LineHeight, &Self::SetLineHeight, 0),
      PropObject("LinePen", &Self::LinePen, &Self::SetLinePen),
      PropInt("NumBezierPoints", &Self::NumBezierPoints, &Self::SetBezierPoints, 32),
      PropObject("OutLine", &Self::OutLine, &Self::SetOutLine),
      PropObject("Pointer", &Self::Pointer, &Self::SetPointer),
      PropObject("Shadow", &Self::Shadow, &Self::SetShadow),
      PropEnum("Stacked", &Self::Stacked, &Self::SetStacked, CustomSeriesStackInfo, cssNone),
      PropBool("Stairs", &Self::Stairs, &Self::SetStairs, false),
      PropInt("Transparency", &Self::Transparency, &Self::SetTransparency, 0),
      PropEnum("TreatNulls", &Self::TreatNulls, &Self::SetTreatNulls, TreatNullsStyleInfo, tnDontPaint),
      PropMethod("OnClickPointer", &Self::OnClickPointer),
  };
}

TBezierSeries::TBezierSeries(TComponent* owner) : TCustomSeries(owner) {
  SetDrawLine(true);
  PenFollowsSeriesColor(LinePen());
}

void TBezierSeries::SetBezierStyle(TBezierStyle value) {
  if (value == FBezierStyle) return;
  FBezierStyle = value;
  Repaint();
}

void TBezierSeries::SetBezierPoints(int value) {
  if (value < 2) throw ChartException(KivMsg_LowBezierPoints);
  SetIntegerProperty(FNumBezierPoints, value);
}

void TBezierSeries::SetSeriesColor(TColor color) {
  TCustomSeries::SetSeriesColor(color);
  LinePen()->SetColor(color);
}

void TBezierSeries::PrepareForGallery(bool enabled) {
  TChartSeries::PrepareForGallery(enabled);
  Clear();
  AddSampleValues(3);
  SetColorEachPoint(enabled);
  Pointer()->SetDraw3D(false);
  SetBezierStyle(bsBezier3);
}

void TBezierSeries::DrawSteps(const std::vector<TPoint>& steps) {
  TCanvas3D* c = Canvas();
  if (Context().View3D)
    c->Polyline(steps.data(), int(steps.size()) - 1, StartZ);
  else
    c->Polyline(steps.data(), int(steps.size()) - 1);
  FCurrent = steps.back();
}

namespace {
double PolygonLength(std::initializer_list<TPoint> polygon) {
  double length = 0;
  const TPoint* previous = nullptr;
  for (const TPoint& p : polygon) {
    if (previous) length += std::hypot(double(p.x) - previous->x, double(p.y) - previous->y);
    previous = &p;
  }
  return length;
}

// Points along a curve: as many as asked. A count from a file may be 2^31, a hang at every
// paint: past 65,536 a segment takes no more steps than pixels along its control polygon.
int CurveSteps(int asked, std::initializer_list<TPoint> polygon) {
  constexpr int kAlwaysDrawn = 1 << 16;
  if (asked <= kAlwaysDrawn) return asked;
  return std::min(asked, int(std::clamp(PolygonLength(polygon), double(kAlwaysDrawn), 1e6)));
}
}  // namespace

void TBezierSeries::DrawSegment(TSegmentKind kind, int last) {
  if (last >= int(FPoints.size())) return;
  if (ColorEachPoint() && ColorEachLine()) Canvas()->AssignVisiblePenColor(LinePen(), GetValueColor(last));
  const TPoint* q = &FPoints[size_t(last - (kind == skQuadratic ? 2 : 3))];
  std::vector<TPoint> steps{FCurrent};
  const int n = kind == skQuadratic ? CurveSteps(FNumBezierPoints, {q[0], q[1], q[2]})
                                    : CurveSteps(FNumBezierPoints, {q[0], q[1], q[2], q[3]});
  for (int i = 1; i <= n; ++i) {
    const double t = double(i) / n, s = 1 - t;
    double x, y;
    if (kind == skQuadratic) {
      x = s * s * q[0].x + 2 * s * t * q[1].x + t * t * q[2].x;
      y = s * s * q[0].y + 2 * s * t * q[1].y + t * t * q[2].y;
    } else {
      x = s * s * s * q[0].x + 3 * s * s * t * q[1].x + 3 * s * t * t * q[2].x + t * t * t * q[3].x;
      y = s * s * s * q[0].y + 3 * s * s * t * q[1].y + 3 * s * t * t * q[2].y + t * t * t * q[3].y;
    }
    steps.push_back({int(Round(x)), int(Round(y))});
  }
  DrawSteps(steps);
}

void TBezierSeries::DrawCubic(const TPoint& a, const TPoint& b, const TPoint& c) {
  const TPoint start = FCurrent;
  std::vector<TPoint> steps{start};
  // The platform's curve, not the series' segments: flattened to the pixel whatever
  // NumBezierPoints says (the control polygon is at least as long as the curve).
  const int n = int(std::clamp(std::ceil(PolygonLength({start, a, b, c})), 2.0, 1e6));
  for (int i = 1; i <= n; ++i) {
    const double t = double(i) / n, s = 1 - t;
    const double x = s * s * s * start.x + 3 * s * s * t * a.x + 3 * s * t * t * b.x + t * t * t * c.x;
    const double y = s * s * s * start.y + 3 * s * s * t * a.y + 3 * s * t * t * b.y + t * t * t * c.y;
    steps.push_back({int(Round(x)), int(Round(y))});
  }
  DrawSteps(steps);
}

void TBezierSeries::DrawAllValues(const TChartDrawContext& context) {
  const int count = Count();
  if (count == 0) return;
  auto pass = Pass(context);
  auto release = sysutils::ScopeGuard([this] { FPoints.clear(); });
  FPoints.resize(size_t(count));
  for (int i = 0; i < count; ++i) FPoints[size_t(i)] = PointPixel(i);
  TCanvas3D* c = Canvas();
  c->AssignVisiblePen(LinePen());
  c->Brush()->SetStyle(bsClear);
  c->SetBackMode(cbmTransparent);
  FCurrent = FPoints[0];
  const bool is3D = Context().View3D;
  switch (FBezierStyle) {
    case bsBezier3:
      for (int last = 2; last <= count - 1; last += 2) DrawSegment(skQuadratic, last);
      break;
    case bsBezier4:
      for (int last = 3; last <= count - 1; last += 3) DrawSegment(skCubic, last);
      break;
    case bsWindows:
      if (is3D) {
        DrawSegment(skQuadratic, 2);
        for (int last = 5; last <= count - 1; last += 3) DrawSegment(skCubic, last);
      } else {
        // Cubics from the current position with controls and ends three at a time, P0 first:
        // (P0, P1) to P2, (P3, P4) to P5, ...
        for (int k = 0; k + 2 < (count / 3) * 3; k += 3)
          DrawCubic(FPoints[size_t(k)], FPoints[size_t(k + 1)], FPoints[size_t(k + 2)]);
      }
      break;
  }
  if (Pointer()->Visible())
    for (int i = 0; i < count; ++i) DrawPointer(FPoints[size_t(i)].x, FPoints[size_t(i)].y, GetValueColor(i), i);
}

void TBezierSeries::Assign(const TPersistent* source) {
  if (auto* s = dynamic_cast<const TBezierSeries*>(source)) {
    FBezierStyle = s->FBezierStyle;
    FNumBezierPoints = s->FNumBezierPoints;
  }
  TCustomSeries::Assign(source);
}

void RegisterKivBezieUnit() {
  RegisterEditorPage<TBezierSeries>(KIV_FORM_CLASS(TCustomSeriesEditor));
  RegisterKivSeries(TBezierSeries::StaticClass(), &KivMsg_GalleryBezier, &KivMsg_GalleryExtended, 1);
}

void UnRegisterKivBezieUnit() {
  UnRegisterEditorPage<TBezierSeries>(KIV_FORM_CLASS(TCustomSeriesEditor));
  UnRegisterKivSeries({TBezierSeries::StaticClass()});
}
