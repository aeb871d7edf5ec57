#include "KivPolar.h"

#include <algorithm>
#include <cmath>

#include "FloatText.h"
#include "KivChart.h"
#include "KivConst.h"
#include "KivProCo.h"
#include "KivProcs.h"
#include "ScopeGuard.h"
#include "KivSeriesUnits.h"

namespace {

constexpr TColor kGridGrey = 0x808080;
// One spoke per thousandth of a degree at most.
constexpr double kMostSpokes = 360000;

// The pen a point's segment is drawn with: none for a point of no colour (a null one drawn under
// tnIgnore), as a pen of colour clNone would draw white.
void AssignPointPen(TCanvas3D* canvas, TPen* pen, TColor color) {
  if (color == clNone)
    canvas->Pen()->SetStyle(psClear);
  else
    canvas->AssignVisiblePenColor(pen, color);
}

}  // namespace

std::vector<TPropInfo> KivPolarProperties(const TPolarPublished& what) {
  using S = TCustomPolarSeries;
  std::vector<TPropInfo> p{
      // The same lists travel under their polar names.
      PropRedeclare("XValues").NotStored(),
      PropRedeclare("YValues").NotStored(),
  };
  if (what.FreeAngles) {
    p.push_back(PropFloat("AngleIncrement", &S::AngleIncrement, &S::SetAngleIncrement));
    p.push_back(PropObject("AngleValues", &S::AngleValues, &S::SetAngleValues));
  }
  p.push_back(PropObject("Brush", &S::GetBrush, &S::SetBrush));
  p.push_back(PropColor("CircleBackColor", &S::CircleBackColor, &S::SetCircleBackColor, clDefault));
  p.push_back(PropObject("CircleGradient", &S::CircleGradient, &S::SetCircleGradient));
  p.push_back(PropBool("CircleLabels", &S::CircleLabels, &S::SetCircleLabels, what.CircleLabels));
  p.push_back(PropObject("CircleLabelsFont", &S::CircleLabelsFont, &S::SetCircleLabelsFont));
  if (what.LabelsInside)
    p.push_back(PropBool("CircleLabelsInside", &S::CircleLabelsInside, &S::SetCircleLabelsInside, false));
  p.push_back(PropBool("CircleLabelsRotated", &S::CircleLabelsRotated, &S::SetCircleLabelsRotated, false));
  p.push_back(PropObject("CirclePen", &S::CirclePen, &S::SetCirclePen));
  if (what.ClockWise) p.push_back(PropBool("ClockWiseLabels", &S::ClockWiseLabels, &S::SetClockWiseLabels, false));
  p.push_back(PropBool("CloseCircle", &S::CloseCircle, &S::SetCloseCircle, true));
  if (what.LabelsMargin) p.push_back(PropInt("LabelsMargin", &S::LabelsMargin, &S::SetLabelsMargin, 3));
  p.push_back(PropObject("Pen", &S::GetPen, &S::SetPen));
  p.push_back(PropObject("Pointer", &S::Pointer, &S::SetPointer));
  p.push_back(PropFloat("RadiusIncrement", &S::RadiusIncrement, &S::SetRadiusIncrement));
  p.push_back(PropObject("RadiusValues", &S::RadiusValues, &S::SetRadiusValues).Stored(&S::IsRadiusValuesStored));
  TPropInfo rotation = PropInt("RotationAngle", &S::RotationAngle, &S::SetRotationAngle, what.RotationAngle);
  TPropInfo nulls = PropEnum("TreatNulls", &S::TreatNulls, &S::SetTreatNulls, TreatNullsStyleInfo, tnIgnore);
  if (!what.Rotation) {
    // Not in this series' files; older files that hold them still load.
    rotation = std::move(rotation).Unpublished();
    nulls = std::move(nulls).Unpublished();
  }
  p.push_back(std::move(rotation));
  p.push_back(PropInt("Transparency", &S::Transparency, &S::SetTransparency, 0));
  p.push_back(std::move(nulls));
  p.push_back(PropMethod("OnGetPointerStyle", &S::OnGetPointerStyle));
  return p;
}

KIV_PROPERTIES(TCustomPolarSeries) {
  return {
      PropMethod("OnGetCircleLabel", &Self::OnGetCircleLabel),
  };
}
KIV_PROPERTIES(TPolarSeries) {
  return KivPolarProperties({});
}
KIV_IMPLEMENT(TPolarBarSeries)
KIV_PROPERTIES(TRadarSeries) {
  return KivPolarProperties({.FreeAngles = false, .LabelsInside = false, .ClockWise = false, .Rotation = false});
}

// ---------------------------------------------------------------- the polar base

TCustomPolarSeries::TCustomPolarSeries(TComponent* owner) : TCircledSeries(owner) {
  YValues()->SetName(KivMsg_ValuesBubbleRadius);
  Brush()->SetStyle(bsClear);
  FCircleLabelsFont = std::make_unique<TKivFont>([this] { Repaint(); });
  FCirclePen = CreateChartPen();
  FPointer = std::make_unique<TSeriesPointer>(this);
  PenFollowsSeriesColor(Pen());
}

TCustomPolarSeries::~TCustomPolarSeries() = default;

bool TCustomPolarSeries::IsRadiusValuesStored() const {
  const TChartValueList* r = RadiusValues();
  return r->Name() != KivMsg_ValuesBubbleRadius || r->DateTime() || r->Order() != loNone ||
         !r->ValueSource().isEmpty();
}

double TCustomPolarSeries::AngleIncrement() const {
  const TChartAxis* axis = GetHorizAxis();
  if (FParentChart == nullptr || axis == nullptr || axis->Increment() == 0) return 10;
  return axis->Increment();
}

void TCustomPolarSeries::SetAngleIncrement(double value) {
  if (TChartAxis* axis = FParentChart != nullptr ? GetHorizAxis() : nullptr) axis->SetDesiredIncrement(value);
}

double TCustomPolarSeries::RadiusIncrement() const {
  const TChartAxis* axis = FParentChart != nullptr ? GetVertAxis() : nullptr;
  return axis != nullptr ? axis->Increment() : 0;
}

void TCustomPolarSeries::SetRadiusIncrement(double value) {
  if (TChartAxis* axis = FParentChart != nullptr ? GetVertAxis() : nullptr) axis->SetDesiredIncrement(value);
}

void TCustomPolarSeries::SetTreatNulls(TTreatNullsStyle v) {
  if (v == FTreatNulls) return;
  FTreatNulls = v;
  Repaint();
}

void TCustomPolarSeries::SetParentChart(TCustomAxisPanel* chart) {
  TCircledSeries::SetParentChart(chart);
  FPointer->SetParent(chart);
  if (chart != nullptr && (ComponentState() & csDesigning)) chart->SetView3D(false);
}

void TCustomPolarSeries::SetSeriesColor(TColor color) {
  TCircledSeries::SetSeriesColor(color);
  if (Brush()->Style() == bsClear) Pen()->SetColor(color);
}

bool TCustomPolarSeries::SharesFrameWith(const TChartSeries* series) const {
  // Only this class and those derived from it: a polar bar shares a polar series' frame, while
  // a polar series after a polar bar draws its own.
  return series->Active() && series->InheritsFrom(ClassType());
}

TCustomPolarSeries* TCustomPolarSeries::FirstOfClass() const {
  if (FParentChart == nullptr) return nullptr;
  for (TChartSeries* s : FParentChart->SeriesList())
    if (SharesFrameWith(s)) return static_cast<TCustomPolarSeries*>(s);
  return nullptr;
}

bool TCustomPolarSeries::LastOfClass() const {
  if (FParentChart == nullptr) return true;
  const std::vector<TChartSeries*>& list = FParentChart->SeriesList().Items();
  auto self = std::find(list.begin(), list.end(), this);
  if (self == list.end()) return true;
  // Inactive series draw nothing, so they cannot take the axes over.
  return std::none_of(self + 1, list.end(), [this](TChartSeries* s) { return SharesFrameWith(s); });
}

// ---------------------------------------------------------------- positions

// The public helpers below read the pass in progress; asked outside a drawing they open one on
// the chart's current context.

void TCustomPolarSeries::CalcXYPosition(double radius, int& x, int& y, double value, double angle) const {
  InPass([&] { PassXYPosition(radius, x, y, value, angle); });
}

void TCustomPolarSeries::PassXYPosition(double radius, int& x, int& y, double value, double angle) const {
  const TAxisMap& m = FPass.Context().VertMap;
  const double range = m.Maximum - m.Minimum;
  const double d = m.Inverted ? m.Maximum - value : value - m.Minimum;
  const bool log = m.Kind == TAxisMap::mkLogarithmic;
  if ((log && d <= 0) || (!log && d < 0) || range == 0 || !std::isfinite(d)) {
    x = CentreX;
    y = CentreY;
    return;
  }
  double r;
  if (log) {
    const double lnMax = std::log(m.Maximum);
    const double lnMin = m.Minimum > 0 ? std::log(m.Minimum) : 0;
    const double s = radius / (lnMax - lnMin);
    r = s * (m.Inverted ? lnMax - std::log(d) : std::log(d) - lnMin);
    // An axis without a logarithmic span (or a maximum with no logarithm) gives no radius:
    // the point stays at the centre instead of being thrown to the canvas' end.
    if (!std::isfinite(r)) {
      x = CentreX;
      y = CentreY;
      return;
    }
    // Close above the minimum the logarithm falls below the axis' own: a radius below zero
    // would put the point across the centre, at the opposite angle. It stays at the centre.
    r = std::max(0, RoundInt(r));
  } else {
    r = d * radius / range;
  }
  AngleToPos(angle * PiDegree, r, r, x, y);
}

void TCustomPolarSeries::CalcXYPos(int index, double radius, int& x, int& y) {
  CalcXYPosition(radius, x, y, YValues()->GetValue(index), GetxValue(index));
}

int TCustomPolarSeries::CalcXPos(int index) {
  int x = 0, y = 0;
  CalcXYPos(index, RadiusX, x, y);
  return x;
}

int TCustomPolarSeries::CalcYPos(int index) {
  int x = 0, y = 0;
  CalcXYPos(index, RadiusY, x, y);
  return y;
}

void TCustomPolarSeries::CalcXYRadius(double value, int& xRadius, int& yRadius) const {
  InPass([&] { PassXYRadius(value, xRadius, yRadius); });
}

void TCustomPolarSeries::PassXYRadius(double value, int& xRadius, int& yRadius) const {
  const TAxisMap& m = FPass.Context().VertMap;
  const double range = m.Maximum - m.Minimum;
  if (range == 0) {
    xRadius = yRadius = 0;
    return;
  }
  const double f = (value - m.Minimum) / range;
  xRadius = RoundInt(RadiusX * f);
  yRadius = RoundInt(f * RadiusY);
}

TColor TCustomPolarSeries::CalcValueColor(int index) const {
  const TColor c = GetValueColor(index);
  if (c != clNone || FTreatNulls != tnIgnore) return c;
  if (ColorEachPoint()) return FParentChart != nullptr ? FParentChart->GetDefaultColor(index) : ::GetDefaultColor(index);
  return GetSeriesColor();
}

// ---------------------------------------------------------------- the frame

void TCustomPolarSeries::ShrinkForLabels(TRect& rect) const {
  // Every series of the class shares the circle of the first one, labels room included.
  const TCustomPolarSeries* first = FirstOfClass();
  if (first == nullptr || !first->FCircleLabels || first->FCircleLabelsInside) return;
  TCanvas3D* c = FPass.Context().Canvas;
  c->AssignFont(first->FCircleLabelsFont.get());
  const int h = c->GetFontHeight() + 2;
  const int w = c->TextWidth(QStringLiteral("360"));
  rect = TRect{rect.Left + w, rect.Top + h, rect.Right - w, rect.Bottom - h};
}

void TCustomPolarSeries::DoBeforeDrawValues(const TChartDrawContext& context) {
  auto pass = FPass.Use(context);
  TCircledSeries::DoBeforeDrawValues(context);
  TRect rect = FPass.Context().ChartRect;
  ShrinkForLabels(rect);
  SetCircleRect(rect);
  if (FirstOfClass() != this) return;
  DrawFrame();
  if (DrawAxesBehind()) DrawAxis();
}

void TCustomPolarSeries::DrawFrame() {
  TCanvas3D* c = FPass.Context().Canvas;
  if (HasBackColor()) {
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(CalcCircleBackColor());
  } else {
    c->Brush()->SetStyle(bsClear);
  }
  DrawBackImage();
  if (Gradient()->Visible()) {
    DrawCircleGradient();
    // Drawn with the solid back brush, the outline would fill the circle over the gradient just
    // drawn: a visible gradient would never show.
    c->Brush()->SetStyle(bsClear);
  }
  c->AssignVisiblePen(FCirclePen.get());
  DrawPolarCircle(CircleSizeX / 2, CircleSizeY / 2, FPass.Context().EndZ);
}

void TCustomPolarSeries::DrawBackImage() {
  auto* chart = FParentChart;
  if (!chart->BackImageInside() || !chart->HasBackImage()) return;
  TCanvas3D* c = FPass.Context().Canvas;
  if (Is3D() && !c->OrthogonalView) return;
  const int z = Is3D() ? chart->Depth3D : 0;
  const TRect r{CircleBox.Left + 1, CircleBox.Top + 1, CircleBox.Right + 1, CircleBox.Bottom + 1};
  c->ClipEllipse(Is3D() ? c->CalcRect3D(r, z) : r);
  auto unclip = sysutils::ScopeGuard([c] { c->UnClipRectangle(); });
  // Drawing the picture must leave the circle's brush alone.
  const TColor brushColor = c->Brush()->Color();
  const TBrushStyle brushStyle = c->Brush()->Style();
  chart->GetBackImage()->Draw(chart, r, z);
  c->Brush()->SetColor(brushColor);
  c->Brush()->SetStyle(brushStyle);
}

void TCustomPolarSeries::DrawCircleGradient() {
  if (FCornerCount == 0) return TCircledSeries::DrawCircleGradient();
  InPass([this] { DrawCornersGradient(); });
}

void TCustomPolarSeries::DrawCornersGradient() {
  TCanvas3D* c = FPass.Context().Canvas;
  const double step = DrawnAngleStep() * PiDegree;
  TPointArray points;
  for (int k = 0; k < FCornerCount; ++k) {
    TPoint p;
    AngleToPos(k * step, CircleSizeX / 2.0, CircleSizeY / 2.0, p.x, p.y);
    points.push_back(p);
  }
  const int z = Is3D() && FParentChart != nullptr ? FParentChart->Depth3D : 0;
  Gradient()->Draw(c, points, z, Is3D());
}

void TCustomPolarSeries::DrawPolarCircle(int halfWidth, int halfHeight, int z) {
  TCanvas3D* c = FPass.Context().Canvas;
  if (FCornerCount == 0) {
    c->EllipseWithZ(CentreX - halfWidth, CentreY - halfHeight, CentreX + halfWidth, CentreY + halfHeight, z);
    return;
  }
  const double step = DrawnAngleStep() * PiDegree;
  TPoint prev;
  AngleToPos(0, halfWidth, halfHeight, prev.x, prev.y);
  c->MoveTo3D(prev.x, prev.y, z);
  const bool filled = c->Brush()->Style() != bsClear;
  for (int k = 0; k <= FCornerCount; ++k) {
    TPoint p;
    AngleToPos(k * step, halfWidth, halfHeight, p.x, p.y);
    if (filled) {
      const TPenStyle penStyle = c->Pen()->Style();
      c->Pen()->SetStyle(psClear);
      c->TriangleWithZ(prev, p, TPoint{CentreX, CentreY}, z);
      c->Pen()->SetStyle(penStyle);
      c->MoveTo3D(prev.x, prev.y, z);
    }
    c->LineTo3D(p.x, p.y, z);
    prev = p;
  }
}

void TCustomPolarSeries::DrawRing(double value, int z) {
  InPass([&] {
    int xr = 0, yr = 0;
    PassXYRadius(value, xr, yr);
    FPass.Context().Canvas->Brush()->SetStyle(bsClear);
    DrawPolarCircle(xr, yr, z);
  });
}

void TCustomPolarSeries::DrawZone(double minimum, double maximum, int /*z*/) {
  InPass([&] {
    TCanvas3D* c = FPass.Context().Canvas;
    int inX = 0, inY = 0, outX = 0, outY = 0;
    PassXYRadius(minimum, inX, inY);
    PassXYRadius(maximum, outX, outY);
    c->ClipEllipse(TRect{CentreX - inX, CentreY - inY, CentreX + inX, CentreY + inY}, true);
    auto unclip = sysutils::ScopeGuard([c] { c->UnClipRectangle(); });
    c->Ellipse(CentreX - outX, CentreY - outY, CentreX + outX, CentreY + outY);
  });
}

bool TCustomPolarSeries::DrawAxesBehind() const {
  if (FParentChart == nullptr) return true;
  bool behind = FParentChart->AxisBehind();
  const TView3DOptions* o = FParentChart->View3DOptions();
  if (FParentChart->View3D() && o != nullptr && !o->Orthogonal() && FParentChart->DrawBackWallAfter(FParentChart->Depth3D))
    behind = !behind;
  return behind;
}

// ---------------------------------------------------------------- spokes, labels, rings, axes

void TCustomPolarSeries::DrawAxis() {
  if (FParentChart == nullptr) return;
  InPass([this] {
    if (FPass.Context().Canvas == nullptr) return;
    FParentChart->DoOnBeforeDrawAxes();
    DrawSpokesAndLabels();
    DrawRings();
    DrawChartAxes();
  });
}

void TCustomPolarSeries::PrepareGridPen(TChartPen* grid) {
  TCanvas3D* c = FPass.Context().Canvas;
  c->Brush()->SetStyle(bsClear);
  c->SetBackMode(cbmTransparent);
  c->AssignVisiblePenColor(grid, grid->Color() == clDefault ? kGridGrey : grid->Color());
}

void TCustomPolarSeries::DrawSpokesAndLabels() {
  TChartAxis* horiz = GetHorizAxis();
  if (horiz == nullptr) return;
  const bool spokes = horiz->Grid()->Visible();
  if (!spokes && !FCircleLabels) return;
  // An increment read from a file may be so small (or not finite) that the loop would not end in
  // reasonable time or would overrun its counter: such a step is taken as no step.
  double step = DrawnAngleStep();
  if (!std::isfinite(step) || step <= 0 || 360 / step > kMostSpokes) step = 10;
  const int z = FPass.Context().EndZ;
  for (int i = 0;; ++i) {
    const double angle = i * step;
    if (!(angle < 360 - MinAxisIncrement)) break;
    if (FCircleLabels) DrawCircleLabel(angle, i);
    if (spokes) {
      PrepareGridPen(horiz->Grid());
      int x = 0, y = 0;
      AngleToPos(angle * PiDegree, RadiusX, RadiusY, x, y);
      FPass.Context().Canvas->LineWithZ(CentreX, CentreY, x, y, z);
    }
  }
}

void TCustomPolarSeries::DrawRings() {
  TChartAxis* vert = GetVertAxis();
  if (vert == nullptr || !vert->Grid()->Visible()) return;
  const double inc = vert->CalcIncrement();
  if (!(inc > 0)) return;
  PrepareGridPen(vert->Grid());
  const TAxisMap m = FPass.Context().VertMap;
  const double t = m.Maximum / inc;
  if (std::abs(t) >= 2147483647 || std::abs((m.Maximum - m.Minimum) / inc) >= 10000) return;
  double value = vert->RoundFirstLabel() ? std::trunc(t) * inc : m.Maximum;
  const int z = FPass.Context().EndZ;
  if (vert->LabelsOnAxis()) {
    while (value > m.Maximum) value -= inc;
    for (; value >= m.Minimum; value -= inc) DrawRing(value, z);
  } else {
    while (value >= m.Maximum) value -= inc;
    for (; value > m.Minimum; value -= inc) DrawRing(value, z);
  }
}

void TCustomPolarSeries::DrawChartAxes() {
  if (!FParentChart->AxisVisible()) return;
  TChartAxis* vert = GetVertAxis();
  if (vert == nullptr) return;
  const double minimum = vert->Minimum(), maximum = vert->Maximum(), increment = vert->Increment();
  // Each axis is drawn as a radius with the vertical scale; what is borrowed is given back.
  // side: +1 when the labels stand right of or below the radius, -1 when left of or above it.
  auto drawRadius = [&](TChartAxis* axis, bool inverted, int side, int start, int end) {
    const bool oldInverted = axis->Inverted();
    const bool oldLog = axis->Logarithmic();
    auto restore = sysutils::ScopeGuard([&] {
      axis->InternalSetInverted(oldInverted);
      if (axis->Logarithmic() != oldLog) axis->SetLogarithmic(oldLog);
    });
    axis->InternalSetInverted(inverted);
    if (oldLog != vert->Logarithmic()) {
      try {
        axis->SetLogarithmic(vert->Logarithmic());
      } catch (const AxisException&) {
        // A scale this axis cannot take: it stays linear.
      }
    }
    const int line = axis->Horizontal() ? CentreY : CentreX;
    const int labels = line + side * axis->SizeTickAxis();
    axis->CustomDrawMinMaxStartEnd(labels, labels + side * axis->SizeLabels(), line, false, minimum, maximum,
                                   increment, start, end);
  };
  TChartAxis* right = FParentChart->RightAxis();
  if (right->Visible()) {
    // A radar's right axis follows the vertical one and keeps that setting after drawing.
    if (FCornerCount > 0) right->InternalSetInverted(vert->Inverted());
    drawRadius(right, right->Inverted(), 1, CentreY - RadiusY, CentreY);
  }
  if (FCornerCount != 0) return;
  TChartAxis* left = FParentChart->LeftAxis();
  if (left->Visible()) drawRadius(left, true, -1, CentreY, CentreY + RadiusY);
  TChartAxis* top = FParentChart->TopAxis();
  if (top->Visible()) drawRadius(top, true, -1, CentreX - RadiusX, CentreX);
  TChartAxis* bottom = FParentChart->BottomAxis();
  if (bottom->Visible())
    drawRadius(bottom, bottom->Inverted(), 1, CentreX, CentreX + RadiusX);
}

QString TCustomPolarSeries::GetCircleLabel(double angle, int /*index*/) {
  double a = FClockWiseLabels ? 360 - angle : angle;
  if (a == 360) a = 0;
  return QString::fromStdString(FloatToStr(a)) + KivPolarDegreeSymbol;
}

void TCustomPolarSeries::DrawCircleLabel(double angle, int index) {
  if (angle >= 360) angle -= 360;
  QString text = GetCircleLabel(angle, index);
  if (OnGetCircleLabel) OnGetCircleLabel(this, angle, index, text);
  TCanvas3D* c = FPass.Context().Canvas;
  c->AssignFont(FCircleLabelsFont.get());
  c->SetBackMode(cbmTransparent);
  const int h = c->GetFontHeight();
  double rx = RadiusX, ry = RadiusY, f;
  if (FCircleLabelsInside) {
    rx -= c->TextWidth(QStringLiteral("   "));
    ry -= h;
    f = -FLabelsMargin / 100.0;
  } else {
    f = FLabelsMargin / 100.0;
  }
  rx += RoundInt(rx * f);
  ry += RoundInt(ry * f);
  int x = 0, y = 0;
  AngleToPos(angle * PiDegree, rx, ry, x, y);
  double a = angle + RotationAngle();
  if (FCircleLabelsRotated) {
    const int s = a > 90 && a < 270 ? 1 : -1;
    x += s * RoundInt(std::sin(a * PiDegree) * h * 0.5);
    y += s * RoundInt(std::cos(a * PiDegree) * h * 0.5);
  }
  if (a >= 360) a -= 360;
  const int z = FPass.Context().EndZ;
  if (FCircleLabelsRotated) {
    if (a > 90 && a < 270) {
      c->SetTextAlign(TA_RIGHT);
      a += 180;
    } else {
      c->SetTextAlign(TA_LEFT);
    }
    c->RotateLabel3D(x, y, z, text, a);
    return;
  }
  if (a == 0 || a == 180)
    y -= h / 2;
  else if (a > 0 && a < 180)
    y -= h;
  const bool leftHalf = a > 90 && a < 270;
  if (a == 90 || a == 270)
    c->SetTextAlign(TA_CENTER);
  else if (FCircleLabelsInside)
    c->SetTextAlign(leftHalf ? TA_LEFT : TA_RIGHT);
  else
    c->SetTextAlign(leftHalf ? TA_RIGHT : TA_LEFT);
  const int w = c->TextWidth(QStringLiteral("0")) / 2;
  if (a == 0) x += w;
  if (a == 180) x -= w;
  c->TextOut3D(x, y, z, text);
}

// ---------------------------------------------------------------- values

void TCustomPolarSeries::PrepareLinePen(int index) {
  TCanvas3D* c = FPass.Context().Canvas;
  if (Pen()->Visible()) {
    TColor color;
    if (index == -1)
      color = GetSeriesColor();
    else
      color = Pen()->Color() == clDefault ? GetValueColor(index) : Pen()->Color();
    AssignPointPen(c, Pen(), color);
  } else {
    c->Pen()->SetStyle(psClear);
  }
  c->SetBackMode(cbmTransparent);
}

void TCustomPolarSeries::DrawValue(const TChartDrawContext& context, int index) {
  auto pass = FPass.Use(context);
  if (FTreatNulls == tnIgnore || !IsNull(index)) {
    const int x = CalcXPos(index), y = CalcYPos(index);
    PrepareLinePen(index);
    InternalDrawValue(index, x, y);
    FOldX = x;
    FOldY = y;
  } else if (FTreatNulls == tnDontPaint) {
    // The outline starts again at the next point: no segment touches the null one.
    const int next = index + 1 >= Count() ? 0 : index + 1;
    FOldX = CalcXPos(next);
    FOldY = CalcYPos(next);
    FPass.Context().Canvas->MoveTo3D(FOldX, FOldY, StartZ);
  }
}

void TCustomPolarSeries::FillSector(int index, int x, int y) {
  if (Brush()->Style() == bsClear) return;
  TCanvas3D* c = FPass.Context().Canvas;
  c->AssignBrush(Brush(), CalcValueColor(index));
  const TPenStyle penStyle = c->Pen()->Style();
  c->Pen()->SetStyle(psClear);
  const TPoint prev{FOldX, FOldY}, p{x, y}, centre{CentreX, CentreY};
  TKivBlend* blend = nullptr;
  if (FTransparency > 0) {
    const TRect box{std::min({prev.x, p.x, centre.x}), std::min({prev.y, p.y, centre.y}),
                    std::max({prev.x, p.x, centre.x}), std::max({prev.y, p.y, centre.y})};
    blend = c->BeginBlending(c->CalcRect3D(box, StartZ), FTransparency);
  }
  c->TriangleWithZ(prev, p, centre, StartZ);
  if (blend != nullptr) c->EndBlending(blend);
  c->Pen()->SetStyle(penStyle);
  PrepareLinePen(index);
  // Filling does not move the pen: the outline goes on from the previous point.
  c->MoveTo3D(prev.x, prev.y, StartZ);
}

void TCustomPolarSeries::InternalDrawValue(int index, int x, int y) {
  TCanvas3D* c = FPass.Context().Canvas;
  if (index == FirstValueIndex) {
    c->MoveTo3D(x, y, StartZ);
    return;
  }
  if (x != FOldX || y != FOldY) {
    FillSector(index, x, y);
    c->LineTo3D(x, y, StartZ);
  }
  if (index == LastValueIndex && FCloseCircle) {
    // Over a filled background a closing line of many colours takes the first point's.
    if (ColorEachPoint() && c->Brush()->Style() != bsClear) c->Pen()->SetColor(CalcValueColor(0));
    FOldX = x;
    FOldY = y;
    const int x0 = CalcXPos(0), y0 = CalcYPos(0);
    // A filled sector prepares this point's line pen again for the closing line.
    FillSector(index, x0, y0);
    c->LineTo3D(x0, y0, StartZ);
  }
}

void TCustomPolarSeries::DrawAllValues(const TChartDrawContext& context) {
  auto pass = FPass.Use(context);
  TCircledSeries::DrawAllValues(context);
  if (!FPointer->Visible()) return;
  TCanvas3D* c = FPass.Context().Canvas;
  for (int i = FirstValueIndex; i >= 0 && i <= LastValueIndex; ++i) {
    if (FTreatNulls != tnIgnore && IsNull(i)) continue;
    const TColor color = CalcValueColor(i);
    FPointer->PrepareCanvas(c, color);
    const TSeriesPointerStyle style = OnGetPointerStyle ? OnGetPointerStyle(this, i) : FPointer->Style();
    FPointer->Draw(CalcXPos(i), CalcYPos(i), color, style);
  }
}

void TCustomPolarSeries::DoAfterDrawValues() {
  // After the points the chart has closed their pass: the axes draw in its current context.
  if (!DrawAxesBehind() && LastOfClass()) DrawAxis();
  TCircledSeries::DoAfterDrawValues();
}

void TCustomPolarSeries::DrawMark(int index, const QString& text, TSeriesMarkPosition& position) {
  Marks()->ApplyArrowLength(position);
  TCircledSeries::DrawMark(index, text, position);
}

void TCustomPolarSeries::DrawLegendShape(int index, const TRect& rect) {
  const bool pen = Pen()->Visible(), pointer = FPointer->Visible();
  if (!pen && !pointer) return TCircledSeries::DrawLegendShape(index, rect);
  TCanvas3D* c = FParentChart->Canvas();
  if (pen) {
    if (index == -1 || Pen()->Color() != clDefault)
      c->AssignVisiblePenColor(Pen(), index == -1 ? GetSeriesColor() : Pen()->Color());
    else
      c->AssignVisiblePenColor(Pen(), CalcValueColor(index));
    const int y = (rect.Top + rect.Bottom) / 2;
    c->DoHorizLine(rect.Left, rect.Right, y);
  }
  if (!pointer) return;
  TColor color = index == -1 ? GetSeriesColor() : CalcValueColor(index);
  const TSeriesPointerStyle style = KivLegendPointerStyle(this, FPointer.get(), OnGetPointerStyle, index, color);
  KivPointerDrawLegend(c, FPointer.get(), color, rect, pen, style);
}

// ---------------------------------------------------------------- hit test

int TCustomPolarSeries::SegmentHit(const TPoint& p, const TPoint& from, const TPoint& to) const {
  if (Brush()->Style() != bsClear && PointInTriangle(p, TPoint{CentreX, CentreY}, to, from)) return 1;
  if (Pen()->Visible() && PointInLine(p, from, to)) return 1;
  return 0;
}

int TCustomPolarSeries::Clicked(const TChartDrawContext& context, int x, int y) {
  auto pass = FPass.Use(context);
  const int marked = TCircledSeries::Clicked(context, x, y);
  if (marked != -1) return marked;
  if (FirstValueIndex < 0 || LastValueIndex < FirstValueIndex || LastValueIndex >= Count()) return -1;
  if (context.Canvas != nullptr) context.Canvas->Calculate2DPosition(x, y, StartZ);
  const TPoint p{x, y};
  TPoint prev{0, 0};
  for (int i = FirstValueIndex; i <= LastValueIndex; ++i) {
    const TPoint q{CalcXPos(i), CalcYPos(i)};
    if (q == p) return i;
    if (FPointer->Visible() && std::abs(q.x - x) < FPointer->HorizSize() && std::abs(q.y - y) < FPointer->VertSize())
      return i;
    if (i > FirstValueIndex && SegmentHit(p, prev, q)) return i - 1;
    prev = q;
  }
  if (FCloseCircle && LastValueIndex > FirstValueIndex) {
    const TPoint first{CalcXPos(FirstValueIndex), CalcYPos(FirstValueIndex)};
    if (SegmentHit(p, prev, first)) return LastValueIndex;
  }
  return -1;
}

// ---------------------------------------------------------------- gallery and samples

int TCustomPolarSeries::AddSampleValues(int count, bool /*onlyMandatory*/) {
  int last = -1;
  for (int i = 1; i <= count; ++i) last = AddXY(360.0 / count * i, RandomValue(1000) + 1);
  return last;
}

void TCustomPolarSeries::PrepareForGallery(bool enabled) {
  TCircledSeries::PrepareForGallery(enabled);
  SetCircled(true);
  if (FParentChart == nullptr) return;
  if (TChartAxis* horiz = GetHorizAxis()) horiz->SetDesiredIncrement(90);
  FParentChart->Set3DPercent(5);
  FParentChart->RightAxis()->SetLabels(false);
  FParentChart->TopAxis()->SetLabels(false);
  TView3DOptions* o = FParentChart->View3DOptions();
  o->SetOrthogonal(false);
  o->SetElevation(360);
  o->SetZoom(90);
}

QStringList TCustomPolarSeries::CreateSubGallery() const {
  QStringList items = TCircledSeries::CreateSubGallery();
  items << KivMsg_NoPoint << KivMsg_NoLine << KivMsg_Filled << KivMsg_Labels << KivMsg_NoBorder << KivMsg_NoCircle;
  return items;
}

void TCustomPolarSeries::SetSubGallery(int index) {
  switch (index) {
    case 1: FPointer->SetVisible(false); break;
    case 2: Pen()->SetVisible(false); break;
    case 3: Brush()->SetStyle(bsSolid); break;
    case 4: SetCircleLabels(true); break;
    case 5: FPointer->Pen()->SetVisible(false); break;
    case 6: FCirclePen->SetVisible(false); break;
    default: TCircledSeries::SetSubGallery(index);
  }
}

void TCustomPolarSeries::Assign(const TPersistent* source) {
  if (auto* s = dynamic_cast<const TCustomPolarSeries*>(source)) {
    FCircleLabels = s->FCircleLabels;
    FCircleLabelsFont->Assign(s->FCircleLabelsFont.get());
    FCircleLabelsInside = s->FCircleLabelsInside;
    FCircleLabelsRotated = s->FCircleLabelsRotated;
    FCirclePen->Assign(s->FCirclePen.get());
    FLabelsMargin = s->FLabelsMargin;
    FClockWiseLabels = s->FClockWiseLabels;
    FCloseCircle = s->FCloseCircle;
    FPointer->Assign(s->FPointer.get());
    FTransparency = s->FTransparency;
    FTreatNulls = s->FTreatNulls;
  }
  TCircledSeries::Assign(source);
}

// ---------------------------------------------------------------- polar bar

void TPolarBarSeries::InternalDrawValue(int index, int x, int y) {
  if (TreatNulls() != tnIgnore && IsNull(index)) return;
  TCanvas3D* c = FPass.Context().Canvas;
  AssignPointPen(c, Pen(), GetValueColor(index));
  c->LineWithZ(CentreX, CentreY, x, y, StartZ);
}

// ---------------------------------------------------------------- radar

void TRadarSeries::DoBeforeDrawChart() {
  TCustomPolarSeries::DoBeforeDrawChart();
  SetRotationAngle(90);
  FCornerCount = FParentChart != nullptr ? FParentChart->GetMaxValuesCount() : 0;
  if (FCornerCount > 0) SetAngleIncrement(360.0 / FCornerCount);
}

double TRadarSeries::GetxValue(int index) const {
  if (FCornerCount <= 0) return 0;
  const int i = ClockWiseLabels() ? Count() - 1 - index : index;
  return 360.0 / FCornerCount * i;
}

QString TRadarSeries::GetCircleLabel(double /*angle*/, int index) {
  const int i = ClockWiseLabels() ? Count() - 1 - index : index;
  const QString label = GetXLabel(i);
  return label.isEmpty() ? QString::number(i) : label;
}

int TRadarSeries::AddSampleValues(int count, bool /*onlyMandatory*/) {
  static const TKivMsgId* const kSamples[] = {&KivMsg_PieSample1, &KivMsg_PieSample2, &KivMsg_PieSample3,
                                            &KivMsg_PieSample4, &KivMsg_PieSample5};
  int last = -1;
  for (int i = 0; i < count; ++i) last = Add(RandomValue(1000), *kSamples[i % 5]);
  return last;
}

void TRadarSeries::PrepareForGallery(bool enabled) {
  TCustomPolarSeries::PrepareForGallery(enabled);
  FillSampleValues(NumSampleValues());
}

// ---------------------------------------------------------------- registration

void RegisterKivPolar() {
  RegisterKivSeries(TPolarSeries::StaticClass(), &KivMsg_GalleryPolar, &KivMsg_GalleryExtended, 2);
  RegisterKivSeries(TRadarSeries::StaticClass(), &KivMsg_GalleryRadar, &KivMsg_GalleryExtended, 2);
  RegisterKivSeries(TPolarBarSeries::StaticClass(), &KivMsg_GalleryPolarBar, &KivMsg_GalleryExtended, 2);
}

void RegisterKivPolarUnit() {
  RegisterKivPolar();
}

void UnRegisterKivPolarUnit() {
  UnRegisterKivSeries({TPolarSeries::StaticClass(), TRadarSeries::StaticClass(), TPolarBarSeries::StaticClass()});
}
