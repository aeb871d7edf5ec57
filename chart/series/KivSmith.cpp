#include "KivSmith.h"

#include <algorithm>
#include <cmath>

#include "FloatText.h"
#include "KiEngineAxis.h"
#include "KiEngineMarks.h"
#include "KivChart.h"
#include "KivProCo.h"
#include "KivSeriesUnits.h"

namespace {
// The grid: reactance arcs (each for +x and -x) and resistance circles.
constexpr double kReactanceGrid[] = {0, 0.1, 0.3, 0.5, 0.8, 1, 1.5, 2, 3, 5, 7, 10};
constexpr double kResistanceGrid[] = {0, 0.2, 0.5, 1, 2, 5, 10};

QString FloatText(double value) {
  return QString::fromStdString(FloatToStr(value));
}
}  // namespace

KIV_PROPERTIES(TSmithSeries) {
  return {
      // The same lists travel under their Smith names.
      PropRedeclare("XValues").NotStored(),
      PropRedeclare("YValues").NotStored(),
      PropRedeclare("ColorEachPoint").Default(int64_t{0}),
      PropObject("CCirclePen", &Self::CCirclePen, &Self::SetCCirclePen),
      PropColor("CircleBackColor", &Self::CircleBackColor, &Self::SetCircleBackColor, clDefault),
      PropObject("CircleGradient", &Self::CircleGradient, &Self::SetCircleGradient),
      PropObject("CirclePen", &Self::CirclePen, &Self::SetCirclePen),
      PropBool("CLabels", &Self::CLabels, &Self::SetCLabels).NoDefault(),
      PropObject("CLabelsFont", &Self::CLabelsFont, &Self::SetCLabelsFont),
      PropStr("ImagSymbol", &Self::ImagSymbol, &Self::SetImagSymbol, "i"),
      PropObject("ResistanceValues", &Self::ResistanceValues, &Self::SetResistanceValues),
      PropObject("ReactanceValues", &Self::ReactanceValues, &Self::SetReactanceValues),
      PropObject("Pen", &Self::GetPen, &Self::SetPen),
      PropObject("Pointer", &Self::Pointer, &Self::SetPointer),
      PropObject("RCirclePen", &Self::RCirclePen, &Self::SetRCirclePen),
      PropBool("RLabels", &Self::RLabels, &Self::SetRLabels).NoDefault(),
      PropObject("RLabelsFont", &Self::RLabelsFont, &Self::SetRLabelsFont),
      PropMethod("OnGetPointerStyle", &Self::OnGetPointerStyle),
  };
}

TSmithSeries::TSmithSeries(TComponent* owner) : TCircledSeries(owner) {
  XValues()->SetName(KivMsg_SmithResistance);
  XValues()->SetOrder(loNone);
  YValues()->SetName(KivMsg_SmithReactance);
  FPointer = std::make_unique<TSeriesPointer>(this);
  FCirclePen = CreateChartPen();
}

TSmithSeries::~TSmithSeries() = default;

void TSmithSeries::SetParentChart(TCustomAxisPanel* chart) {
  TCircledSeries::SetParentChart(chart);
  FPointer->SetParent(chart);
  // The chart's circles and arcs are drawn flat: a designer placing the series gets a 2D chart.
  if (chart != nullptr && HasState(csDesigning)) chart->SetView3D(false);
}

// ---------------------------------------------------------------- properties on the axes

TChartPen* TSmithSeries::CCirclePen() const {
  const TChartAxis* axis = FParentChart != nullptr ? GetVertAxis() : nullptr;
  return axis != nullptr ? axis->Grid() : Pen();
}

void TSmithSeries::SetCCirclePen(const TChartPen* v) {
  if (TChartAxis* axis = FParentChart != nullptr ? GetVertAxis() : nullptr) axis->SetGrid(v);
}

TChartPen* TSmithSeries::RCirclePen() const {
  const TChartAxis* axis = FParentChart != nullptr ? GetHorizAxis() : nullptr;
  return axis != nullptr ? axis->Grid() : Pen();
}

void TSmithSeries::SetRCirclePen(const TChartPen* v) {
  if (TChartAxis* axis = FParentChart != nullptr ? GetHorizAxis() : nullptr) axis->SetGrid(v);
}

bool TSmithSeries::CLabels() const {
  const TChartAxis* axis = FParentChart != nullptr ? GetVertAxis() : nullptr;
  return axis == nullptr || axis->Labels();
}

void TSmithSeries::SetCLabels(bool v) {
  if (TChartAxis* axis = FParentChart != nullptr ? GetVertAxis() : nullptr) axis->SetLabels(v);
}

bool TSmithSeries::RLabels() const {
  const TChartAxis* axis = FParentChart != nullptr ? GetHorizAxis() : nullptr;
  return axis == nullptr || axis->Labels();
}

void TSmithSeries::SetRLabels(bool v) {
  if (TChartAxis* axis = FParentChart != nullptr ? GetHorizAxis() : nullptr) axis->SetLabels(v);
}

TKivFont* TSmithSeries::CLabelsFont() const {
  const TChartAxis* axis = FParentChart != nullptr ? GetVertAxis() : nullptr;
  return axis != nullptr ? axis->LabelsFont() : Marks()->Font();
}

void TSmithSeries::SetCLabelsFont(const TKivFont* v) {
  if (TChartAxis* axis = FParentChart != nullptr ? GetVertAxis() : nullptr) axis->SetLabelsFont(v);
}

TKivFont* TSmithSeries::RLabelsFont() const {
  const TChartAxis* axis = FParentChart != nullptr ? GetHorizAxis() : nullptr;
  return axis != nullptr ? axis->LabelsFont() : Marks()->Font();
}

void TSmithSeries::SetRLabelsFont(const TKivFont* v) {
  if (TChartAxis* axis = FParentChart != nullptr ? GetHorizAxis() : nullptr) axis->SetLabelsFont(v);
}

// ---------------------------------------------------------------- geometry

bool TSmithSeries::ZToPos(double resistance, double reactance, int& x, int& y) const {
  const double s = resistance * resistance + reactance * reactance;
  const double k = 1 / (s + 2 * resistance + 1);
  const double dx = RadiusX * (s - 1) * k, dy = RadiusY * 2 * reactance * k;
  // Near z = -1 the reflection runs off to infinity: no pixel holds it.
  constexpr double kFar = 1e9;
  if (!(std::fabs(dx) < kFar) || !(std::fabs(dy) < kFar)) {
    x = CentreX;
    y = CentreY;
    return false;
  }
  x = CentreX + RoundInt(dx);
  y = CentreY - RoundInt(dy);
  return true;
}

bool TSmithSeries::PosToZ(int x, int y, double& resistance, double& reactance) const {
  resistance = reactance = 0;
  if (RadiusX == 0 || RadiusY == 0) return false;
  const double u = double(x - CentreX) / RadiusX, v = double(CentreY - y) / RadiusY;
  const double s = u * u + v * v;
  const double d = s - 2 * u + 1;
  if (d == 0) return false;
  const double k = 1 / d;
  resistance = (1 - s) * k;
  reactance = 2 * v * k;
  return true;
}

TColor TSmithSeries::GetValueColor(int index) const {
  if (index >= 0 && index < Count()) {
    int x = 0, y = 0;
    if (!ZToPos(XValue(index), YValue(index), x, y)) return clNone;
  }
  return TCircledSeries::GetValueColor(index);
}

int TSmithSeries::CalcXPos(int index) {
  int x = 0, y = 0;
  ZToPos(XValue(index), YValue(index), x, y);
  return x;
}

int TSmithSeries::CalcYPos(int index) {
  int x = 0, y = 0;
  ZToPos(XValue(index), YValue(index), x, y);
  return y;
}

QString TSmithSeries::GetXCircleLabel(double value) const {
  return FloatText(value) + FImagSymbol;
}

TPoint TSmithSeries::Project(int x, int y, int z) const {
  return Is3D() ? Canvas()->Calculate3DPosition(x, y, z) : TPoint{x, y};
}

// ---------------------------------------------------------------- circle and grid

const TSmithSeries* TSmithSeries::FirstOfClass() const {
  if (FParentChart == nullptr) return this;
  for (TChartSeries* s : FParentChart->SeriesList())
    if (s->Active() && s->Is<TSmithSeries>()) return static_cast<const TSmithSeries*>(s);
  return nullptr;
}

void TSmithSeries::DoBeforeDrawValues(const TChartDrawContext& context) {
  const TSmithSeries* firstOfClass = FirstOfClass();
  const bool first = firstOfClass == this;
  // The labels' room is measured in the canvas' font as drawing reaches the series, before
  // placing the circle sets the marks' font.
  if (first) {
    TCanvas3D* c = context.Canvas;
    FLabelsRoom = CLabels() ? TPoint{c->TextWidth(QStringLiteral("360")), c->GetFontHeight() + 2} : TPoint{};
  }
  const TPoint room = firstOfClass != nullptr ? firstOfClass->FLabelsRoom : TPoint{};
  // A chart area the application placed is never recomputed: taking the room off it would
  // shrink it further with every drawing, so there each Smith series takes it off its own
  // rectangle. Otherwise the first takes it off the chart rectangle, for every series after it.
  const bool placedArea = FParentChart != nullptr && FParentChart->CustomChartArea;
  TChartDrawContext own = context;
  if (room != TPoint{} && (first || placedArea)) {
    TRect& r = own.ChartRect;
    r = TRect{r.Left + room.x, r.Top + room.y, r.Right - room.x, r.Bottom - room.y};
    if (first && !placedArea && FParentChart != nullptr) {
      FParentChart->ChartArea = r;
      FParentChart->ReCalcWidthHeight();
      r = FParentChart->ChartArea;
    }
  }
  auto pass = FPass.Use(own);
  TCircledSeries::DoBeforeDrawValues(own);
  if (!first) return;
  TCanvas3D* c = Canvas();
  const int z = FPass.Context().EndZ;
  const TRect circle{CentreX - CircleSizeX / 2, CentreY - CircleSizeY / 2, CentreX + CircleSizeX / 2,
                     CentreY + CircleSizeY / 2};
  if (HasBackColor()) {
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(CalcCircleBackColor());
  } else {
    c->Brush()->SetStyle(bsClear);
  }
  c->AssignVisiblePen(FCirclePen.get());
  c->EllipseWithZ(circle, z);
  if (CircleGradient()->Visible()) DrawCircleGradient();
  if (FParentChart != nullptr && FParentChart->AxisVisible() && FParentChart->AxisBehind()) DrawGrid();
}

void TSmithSeries::DrawGrid() {
  TCanvas3D* c = Canvas();
  const int z = FPass.Context().MiddleZ;
  const TChartAxis* vert = GetVertAxis();
  const TChartAxis* horiz = GetHorizAxis();
  if (vert != nullptr && vert->Visible()) {
    const bool labels = CLabels();
    for (double x : kReactanceGrid) {
      c->Brush()->SetStyle(bsClear);
      c->SetBackMode(cbmTransparent);
      c->AssignVisiblePen(CCirclePen());
      DrawXCircle(x, z, labels);
    }
  }
  if (horiz != nullptr && horiz->Visible()) {
    const bool labels = RLabels();
    for (double r : kResistanceGrid) {
      c->Brush()->SetStyle(bsClear);
      c->SetBackMode(cbmTransparent);
      c->AssignVisiblePen(RCirclePen());
      DrawRCircle(r, z, labels);
    }
  }
}

void TSmithSeries::DrawRCircle(double value, int z, bool showLabel) {
  if (value == -1) return;
  TCanvas3D* c = Canvas();
  const double a = 1 / (value + 1);
  const int right = CentreX + RadiusX;
  const int w = 2 * RoundInt(RadiusX * a);
  const int h = RoundInt(a * RadiusY);
  c->EllipseWithZ(right - w, CentreY - h, right, CentreY + h, z);
  const TChartAxis* horiz = GetHorizAxis();
  if (!showLabel || horiz == nullptr || !horiz->Visible()) return;
  c->AssignFont(RLabelsFont());
  c->SetTextAlign(TA_CENTER);
  c->SetBackMode(cbmTransparent);
  c->TextOut3D(right - w, CentreY, FPass.Context().EndZ, FloatText(value));
}

void TSmithSeries::DrawXCircle(double value, int z, bool showLabel) {
  TCanvas3D* c = Canvas();
  const int left = CentreX - RadiusX, right = CentreX + RadiusX;
  auto label = [&](int x, int y, double v) {
    if (showLabel) DrawReactanceLabel(x, y, v);
    // The label's font and alignment must not stay with the next arc.
    c->AssignVisiblePen(CCirclePen());
  };
  if (value == 0) {
    c->LineWithZ(left, CentreY, right, CentreY, z);
    label(left, CentreY, 0);
    return;
  }
  const double a = 1 / value;
  const int rx = RoundInt(a * RadiusX), ry = RoundInt(RadiusY * a);
  int p0x = 0, p0y = 0, p100x = 0, p100y = 0, q0x = 0, q0y = 0;
  ZToPos(0, value, p0x, p0y);
  ZToPos(100, value, p100x, p100y);
  ZToPos(0, -value, q0x, q0y);
  label(p0x, p0y, value);
  // Arcs of an ellipse stay ellipses only where the view does not bend them.
  const bool flat = !Is3D() || c->OrthogonalView;
  if (flat) {
    auto arc = [&](int top, int bottom, TPoint from, TPoint to) {
      const TPoint a0 = Project(right - rx, top, z), a1 = Project(right + rx, bottom, z);
      const TPoint s = Project(from.x, from.y, z), e = Project(to.x, to.y, z);
      c->Arc(a0.x, a0.y, a1.x, a1.y, s.x, s.y, e.x, e.y);
    };
    c->Brush()->SetStyle(bsClear);
    arc(CentreY - 2 * ry, CentreY, {p0x, p0y}, {p100x, p100y});
    arc(CentreY, CentreY + 2 * ry, {p100x, p100y}, {q0x, q0y});
  }
  label(q0x, q0y, -value);
}

void TSmithSeries::DrawReactanceLabel(int x, int y, double value) {
  const TChartAxis* vert = GetVertAxis();
  if (vert == nullptr || !vert->Visible()) return;
  TCanvas3D* c = Canvas();
  c->AssignFont(CLabelsFont());
  const int h = c->GetFontHeight();
  const QString text = GetXCircleLabel(value);
  double angle = PointToAngle(x, y) * 57.29577;
  if (angle >= 360) angle -= 360;
  if (angle == 0 || angle == 180)
    y -= h / 2;
  else if (angle > 0 && angle < 180)
    y -= h;
  if (angle == 90 || angle == 270)
    c->SetTextAlign(TA_CENTER);
  else if (angle <= 90 || angle >= 270)
    c->SetTextAlign(TA_LEFT);
  else
    c->SetTextAlign(TA_RIGHT);
  const int w = c->TextWidth(QStringLiteral("0")) / 2;
  if (angle == 0) x += w;
  if (angle == 180) x -= w;
  c->SetBackMode(cbmTransparent);
  c->TextOut3D(x, y, FPass.Context().EndZ, text);
}

// ---------------------------------------------------------------- values

void TSmithSeries::DrawAllValues(const TChartDrawContext& context) {
  auto pass = FPass.Use(context);
  if (FirstValueIndex == -1) return;
  TCanvas3D* c = Canvas();
  const int z = FPass.Context().StartZ;
  bool started = false;
  TPoint last{};
  for (int i = FirstValueIndex; i <= LastValueIndex; ++i) {
    const TColor color = GetValueColor(i);
    TPoint p;
    // A point with no place (at z = -1) is skipped: the line goes on from the last point drawn.
    if (!ZToPos(XValue(i), YValue(i), p.x, p.y)) continue;
    // A point of no colour (a null one) takes its segment with no pen: nothing is drawn to it,
    // and the line goes on from it.
    if (Pen()->Visible() && color != clNone)
      c->AssignVisiblePenColor(Pen(), color);
    else
      c->Pen()->SetStyle(psClear);
    c->SetBackMode(cbmTransparent);
    if (!started) {
      c->MoveTo3D(p.x, p.y, z);
      started = true;
    } else if (p != last) {
      c->LineTo3D(p.x, p.y, z);
    }
    last = p;
  }
  if (!FPointer->Visible()) return;
  for (int i = FirstValueIndex; i <= LastValueIndex; ++i) DrawValue(context, i);
}

void TSmithSeries::DrawValue(const TChartDrawContext& context, int index) {
  auto pass = FPass.Use(context);
  const TColor color = GetValueColor(index);
  // A point of no colour (a null one) shows no symbol: one drawn in clNone would come out white.
  if (color == clNone || !FPointer->Visible()) return;
  int x = 0, y = 0;
  ZToPos(XValue(index), YValue(index), x, y);
  TCanvas3D* c = Canvas();
  FPointer->PrepareCanvas(c, color);
  const TSeriesPointerStyle style = OnGetPointerStyle ? OnGetPointerStyle(this, index) : FPointer->Style();
  FPointer->DrawPointer(c, Is3D(), x, y, FPointer->HorizSize(), FPointer->VertSize(), color, style);
}

void TSmithSeries::DrawLegendShape(int index, const TRect& rect) {
  const bool pen = Pen()->Visible(), pointer = FPointer->Visible();
  if ((!pen && !pointer) || FParentChart == nullptr) return TCircledSeries::DrawLegendShape(index, rect);
  TCanvas3D* c = FParentChart->Canvas();
  const TColor color = index == -1 ? GetSeriesColor() : GetValueColor(index);
  if (pen) {
    c->AssignVisiblePenColor(Pen(), color);
    c->DoHorizLine(rect.Left, rect.Right, (rect.Top + rect.Bottom) / 2);
  }
  if (!pointer) return;
  TColor symbolColor = color;
  const TSeriesPointerStyle style = KivLegendPointerStyle(this, FPointer.get(), OnGetPointerStyle, index, symbolColor);
  KivPointerDrawLegend(c, FPointer.get(), symbolColor, rect, pen, style);
}

int TSmithSeries::Clicked(const TChartDrawContext& context, int x, int y) {
  auto pass = FPass.Use(context);
  if (FParentChart != nullptr && FParentChart->View3D()) FParentChart->Canvas()->Calculate2DPosition(x, y, StartZ);
  const int base = TCircledSeries::Clicked(context, x, y);
  if (base != -1 || !FPointer->Visible()) return base;
  const int first = std::max(0, FirstValueIndex), last = FirstValueIndex == -1 ? Count() - 1 : LastValueIndex;
  for (int i = first; i <= last && i < Count(); ++i) {
    int px = 0, py = 0;
    // A null point still has its place and answers there; only a point with no place is passed.
    if (!ZToPos(XValue(i), YValue(i), px, py)) continue;
    if (std::abs(px - x) < FPointer->HorizSize() && std::abs(py - y) < FPointer->VertSize()) return i;
  }
  return -1;
}

int TSmithSeries::AddSampleValues(int count, bool /*onlyMandatory*/) {
  int last = -1;
  for (int i = 0; i < count; ++i)
    last = AddPoint(6.5 * i / count, double(RandomValue(int(std::ceil(i + 3.8)))) / count);
  return last;
}

void TSmithSeries::PrepareForGallery(bool enabled) {
  TCircledSeries::PrepareForGallery(enabled);
  TCustomAxisPanel* chart = FParentChart;
  if (chart == nullptr) return;
  chart->SetChart3DPercent(5);
  chart->RightAxis()->SetLabels(false);
  chart->TopAxis()->SetLabels(false);
  TView3DOptions* view = chart->View3DOptions();
  view->SetOrthogonal(false);
  view->SetElevation(360);
  view->SetZoom(90);
}

void TSmithSeries::Assign(const TPersistent* source) {
  if (auto* s = dynamic_cast<const TSmithSeries*>(source)) {
    FPointer->Assign(s->FPointer.get());
    FCirclePen->Assign(s->FCirclePen.get());
    FImagSymbol = s->FImagSymbol;
  }
  TCircledSeries::Assign(source);
}

// ---------------------------------------------------------------- registration

void RegisterKivSmithUnit() {
  RegisterKivSeries(TSmithSeries::StaticClass(), &KivMsg_GallerySmith, &KivMsg_GalleryExtended, 2);
}

void UnRegisterKivSmithUnit() {
  UnRegisterKivSeries({TSmithSeries::StaticClass()});
}
