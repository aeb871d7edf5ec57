#include "KivGauges.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "KiEngineAxis.h"
#include "KivChart.h"
#include "FloatText.h"
#include "KivFormat.h"
#include "KivPanelHost.h"
#include "KivProCo.h"
#include "KivSeriesUnits.h"
#include "ScopeGuard.h"
#include "KivDrawLimits.h"
#include "Random.h"

const TEnumInfo HandStyleInfo("THandStyle", {"hsLine", "hsTriangle"});

namespace {
constexpr double kDegree = std::numbers::pi / 180;

// A range and an increment from a file may ask for billions of ticks and labels, which would
// hang the drawing. The page's widest dial, -32,767 to 32,767 by 1, draws every step; a scale of
// more steps (only a file asks for one) is spread over 32,768, as its labels may be hundreds of
// digits long and 65,536 of those take seconds.
constexpr int kMaxScaleSteps = 1 << 16;
constexpr int kSpreadScaleSteps = 1 << 15;

int ScaleStepsLimit(double span, double step) {
  return KivScaleStepsLimit(span, step, kMaxScaleSteps, kSpreadScaleSteps);
}
constexpr int64_t kMaxMinorTicks = 1000000;

// The scale's values: `from` first, whatever the range, so a minimum set above the maximum still
// shows its tick and label; then on by `step` while below `to` (up to it when `closed`), widened
// as KivForEachStep widens it past the bound.
template <class Visit>
void ForEachScaleValue(double from, double to, double step, bool closed, Visit visit) {
  visit(from, 0);
  if (!(step > 0)) return;
  const int limit = ScaleStepsLimit(to - from, step);
  if ((to - from) / step > limit) step = (to - from) / limit;
  if (from + step == from) return;
  KivForEachStep(from + step, to, step, closed, limit - 1,
                 [&](double v, int index) { visit(v, index + 1); });
}

// p moved by distance pixels toward (positive) or away from (negative) target.
TPoint MoveToward(const TPoint& p, const TPoint& target, double distance) {
  const double dx = double(target.x) - p.x, dy = double(target.y) - p.y, length = std::hypot(dx, dy);
  if (length == 0) return p;
  return TPoint{KivDrawnPosition(int64_t(p.x) + RoundInt(dx / length * distance)),
                KivDrawnPosition(int64_t(p.y) + RoundInt(dy / length * distance))};
}

double SegmentDistance(const TPoint& p, const TPoint& a, const TPoint& b) {
  const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
  double t = len2 == 0 ? 0 : ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}
}  // namespace

KIV_PROPERTIES(TGaugeSeries) {
  return {
      PropRedeclare("RotationAngle").Default(int64_t{135}),
      PropRedeclare("Circled").Default(int64_t{1}),
      PropRedeclare("ShowInLegend").Default(int64_t{0}),
      PropObject("Center", &Self::Center, &Self::SetCenter),
      PropObject("CircleGradient", &Self::CircleGradient, &Self::SetCircleGradient),
      PropObject("EndPoint", &Self::EndPoint, &Self::SetEndPoint),
      PropBool("FullRepaint", &Self::FullRepaint, &Self::SetFullRepaint, false),
      PropInt("HandDistance", &Self::HandDistance, &Self::SetHandDistance, 30),
      PropEnum("HandStyle", &Self::HandStyle, &Self::SetHandStyle, HandStyleInfo, hsLine),
      PropBool("LabelsInside", &Self::LabelsInside, &Self::SetLabelsInside, true),
      PropFloat("Maximum", &Self::Maximum, &Self::SetMaximum).NoDefault(),
      PropFloat("Minimum", &Self::Minimum, &Self::SetMinimum).NoDefault(),
      PropInt("MinorTickDistance", &Self::MinorTickDistance, &Self::SetMinorTickDistance, 0),
      PropFloat("TotalAngle", &Self::TotalAngle, &Self::SetTotalAngle).NoDefault(),
      PropFloat("Value", &Self::Value, &Self::SetValue).NoDefault(),
      PropMethod("OnChange", &Self::OnChange),
      PropRedeclare("Pen"),
  };
}

TGaugeSeries::TGaugeSeries(TComponent* owner) : TCircledSeries(owner) {
  FCenter = std::make_unique<TSeriesPointer>(this);
  FEndPoint = std::make_unique<TSeriesPointer>(this);
  SetCircled(true);
  SetShowInLegend(false);
  FCenter->Brush()->SetStyle(bsSolid);
  FCenter->SetColor(clBlack);
  FCenter->SetStyle(psCircle);
  FCenter->SetHorizSize(8);
  FCenter->SetVertSize(8);
  FCenter->Gradient()->SetVisible(true);
  FEndPoint->Brush()->SetStyle(bsSolid);
  FEndPoint->SetColor(clWhite);
  FEndPoint->SetStyle(psCircle);
  FEndPoint->SetHorizSize(3);
  FEndPoint->SetVertSize(3);
  FEndPoint->SetVisible(false);
  Add(0);
  SetMaximum(100);
  FTotalAngle = 90;
  SetRotationAngle(135);
}

TGaugeSeries::~TGaugeSeries() = default;

TChartAxis* TGaugeSeries::Axis() const {
  return FParentChart ? GetVertAxis() : nullptr;
}

void TGaugeSeries::SetParentChart(TCustomAxisPanel* chart) {
  TCircledSeries::SetParentChart(chart);
  FCenter->SetParent(chart);
  FEndPoint->SetParent(chart);
  if (chart == nullptr) return;
  if (auto* c = chart->AsChart()) {
    c->Walls()->SetVisible(false);
    if (TChartPen* frame = c->Frame()) frame->SetVisible(false);
  }
  chart->SetView3D(false);
  if (TChartAxis* axis = Axis()) {
    axis->SetTickLength(14);
    axis->SetMinorTickLength(6);
  }
}

// ---------------------------------------------------------------- value and range

double TGaugeSeries::Value() const {
  if (Count() == 0) const_cast<TGaugeSeries*>(this)->Add(0);
  return YValue(0);
}

void TGaugeSeries::SetValue(double value) {
  if (value == Value()) return;
  const bool handOnly = !FFullRepaint && FParentChart != nullptr && RadiusX > 0;
  if (handOnly) {
    DrawOverChart([&] {
      DrawValueLine();  // erases the old hand
      YValues()->EditValues()[0] = value;
      DrawValueLine();
    });
  } else {
    YValues()->EditValues()[0] = value;
    Repaint();
  }
  if (OnChange) OnChange(this);
}

void TGaugeSeries::SetMaximum(double v) {
  if (v != FMaximum) {
    FMaximum = v;
    Repaint();
  }
  SetValue(std::min(Value(), FMaximum));
}

void TGaugeSeries::SetMinimum(double v) {
  if (v != FMinimum) {
    FMinimum = v;
    Repaint();
  }
  SetValue(std::max(Value(), FMinimum));
}

void TGaugeSeries::SetHandStyle(THandStyle v) {
  if (v == FHandStyle) return;
  FHandStyle = v;
  Repaint();
}

void TGaugeSeries::NotifyNewValue(TChartSeries* sender, int index) {
  if (index >= 0 && index < Count()) SetValue(YValue(index));
  TCircledSeries::NotifyNewValue(sender, index);
}

int TGaugeSeries::AddSampleValues(int /*count*/, bool /*onlyMandatory*/) {
  if (Count() == 0) Add(0);
  SetValue(FMinimum + sysutils::Random() * (FMaximum - FMinimum));
  return 0;
}

void TGaugeSeries::PrepareForGallery(bool enabled) {
  TCircledSeries::PrepareForGallery(enabled);
  if (TChartAxis* axis = Axis()) {
    axis->SetMinorTickCount(1);
    axis->SetTickLength(4);
    axis->SetMinorTickLength(2);
    axis->SetDesiredIncrement(25);
  }
  SetHandDistance(3);
  FCenter->SetHorizSize(2);
  FCenter->SetVertSize(2);
  SetFullRepaint(true);
  Pen()->SetColor(enabled ? TColor(0xFF0000) : TColor(0x808080));
}

void TGaugeSeries::GalleryChanged3D(bool is3D) {
  TCircledSeries::GalleryChanged3D(is3D);
  if (FParentChart) FParentChart->SetView3D(false);
  SetCircled(true);
}

// ---------------------------------------------------------------- geometry

double TGaugeSeries::ValueAngle(double value) const {
  const double range = FMaximum - FMinimum;
  const double a = FTotalAngle - FTotalAngle * (value - FMinimum) / range;
  return 360 - a + RotationAngle();
}

TPoint TGaugeSeries::CalcPoint(double angle, const TPoint& centre, double radX, double radY) {
  // The radii may come from sizes in the file: the point stays within what a picture shows.
  return TPoint{KivDrawnPosition(int64_t(centre.x) - RoundInt(std::cos(angle) * radX)),
                KivDrawnPosition(int64_t(centre.y) - RoundInt(std::sin(angle) * radY))};
}

int TGaugeSeries::SizePointer(const TSeriesPointer* p) {
  if (!p->Visible()) return 0;
  return KivDrawnPosition(2 * int64_t(p->VertSize()) + (p->Pen()->Visible() ? p->Pen()->Width() : 0));
}

void TGaugeSeries::CalcLinePoints(TPoint& base, TPoint& tip) const {
  const double angle = FMaximum - FMinimum == 0 ? 90 * kDegree : ValueAngle(Value()) * kDegree;
  const TPoint c = Centre();
  tip = CalcPoint(angle, c, RadiusX, RadiusY);
  const int s = SizePointer(FEndPoint.get());
  if (const int64_t d = int64_t(s) + FHandDistance; d > 0) tip = MoveToward(tip, c, double(d));
  base = c;
  if (FCenter->Visible() && FCenter->Style() == psCircle) base = MoveToward(c, tip, SizePointer(FCenter.get()) / 2.0);
}

int TGaugeSeries::Clicked(const TChartDrawContext& context, int x, int y) {
  auto pass = FPass.Use(context);
  if (FParentChart == nullptr) return -1;
  TPoint base, tip;
  CalcLinePoints(base, tip);
  if (FParentChart->View3D()) FParentChart->Canvas()->Calculate2DPosition(x, y, MiddleZ);
  return SegmentDistance(TPoint{x, y}, base, tip) <= 2 ? 0 : -1;
}

// ---------------------------------------------------------------- drawing

// Between paints a window shows the picture kept from the last drawing, not the canvas' current
// target: drawn anywhere else, the hand would not move on the screen.
void TGaugeSeries::DrawOverChart(const std::function<void()>& draw) {
  const auto inPass = [&] { InPass(draw); };
  if (FPass.IsOpen())
    inPass();
  else
    FParentChart->DrawOverPictureOrRepaint(inPass);
}

void TGaugeSeries::DrawValueLine() {
  if (FParentChart == nullptr) return;
  if (!FPass.IsOpen()) {
    DrawOverChart([this] { DrawValueLine(); });
    return;
  }
  TCanvas3D* c = FPass.Context().Canvas;
  if (c == nullptr) return;
  TPoint base, tip;
  CalcLinePoints(base, tip);
  const TPenMode mode = FFullRepaint ? pmCopy : pmNotXor;
  // The hand's pens keep the mode they are drawn in; writing it asks for no further paint.
  const auto quiet = sysutils::ScopedAssign(FParentChart->AutoInvalidate, false);
  Pen()->SetMode(mode);
  c->AssignVisiblePen(Pen());
  c->Pen()->SetMode(mode);
  if (FHandStyle == hsLine) {
    c->Line(base, tip);
  } else {
    // The base corners lie across the hand, 4 pixels to each side of the base point.
    const double dx = tip.x - base.x, dy = tip.y - base.y, length = std::hypot(dx, dy);
    const double nx = length == 0 ? 1 : -dy / length, ny = length == 0 ? 0 : dx / length;
    const TPoint p[3] = {tip, TPoint{base.x + RoundInt(4 * nx), base.y + RoundInt(4 * ny)},
                         TPoint{base.x - RoundInt(4 * nx), base.y - RoundInt(4 * ny)}};
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(Pen()->Color());
    c->Polygon(p, 2);
  }
  if (FEndPoint->Visible()) {
    const TColor color = FEndPoint->GetColor();
    FEndPoint->Pen()->SetMode(mode);
    FEndPoint->PrepareCanvas(c, color);
    c->Pen()->SetMode(mode);
    if (!FFullRepaint) c->Brush()->SetStyle(bsClear);
    const TPoint at = MoveToward(tip, Centre(), -SizePointer(FEndPoint.get()) / 2.0);
    FEndPoint->DrawPointer(c, false, at.x, at.y, FEndPoint->HorizSize(), FEndPoint->VertSize(), color,
                           FEndPoint->Style());
  }
  c->Pen()->SetMode(pmCopy);
}

void TGaugeSeries::DrawTicksAndLabels(TCanvas3D* c, double step) {
  TChartAxis* axis = Axis();
  const double range = FMaximum - FMinimum;
  if (range == 0) return;
  c->AssignFont(axis->LabelsFont());
  c->SetBackMode(cbmTransparent);
  c->SetTextAlign(TA_LEFT);
  const TPoint centre = Centre();
  const double innerX = double(RadiusX) - axis->TickLength(), innerY = double(RadiusY) - axis->TickLength();
  const int fontHeight = c->GetFontHeight();
  const bool fullCircle = FTotalAngle >= 360;
  int n = 0;
  ForEachScaleValue(FMinimum, FMaximum, step, !fullCircle, [&](double v, int) {
    const double angle = ValueAngle(v) * kDegree;
    TPoint p = CalcPoint(angle, centre, innerX, innerY);
    if (axis->Ticks()->Visible()) {
      // Again for every tick: a label drawn with an outline or a fill leaves its own pen.
      c->AssignVisiblePen(axis->Ticks());
      c->Line(p, CalcPoint(angle, centre, RadiusX, RadiusY));
    }
    if (axis->Labels()) {
      QString text = QString::fromStdString(FormatFloat(ValueFormat().toStdString(), v));
      if (FParentChart->OnGetAxisLabel) FParentChart->OnGetAxisLabel(axis, nullptr, n, text);
      if (!FLabelsInside) p = CalcPoint(angle, centre, RadiusX + fontHeight, RadiusY + fontHeight);
      const int width = c->TextWidth(text);
      p.x -= RoundInt(width * 0.5);
      double d = ValueAngle(v);
      if (FLabelsInside) {
        if (d > 360) d -= 360;
        if (d < 0) d += 360;
        p.x += RoundInt(width * 0.5 * std::cos(d * kDegree));
      }
      if (d > 180 && d < 360) p.y += RoundInt(fontHeight * std::sin(d * kDegree));
      c->TextOut(p.x, p.y, text);
      ++n;
    }
  });
}

void TGaugeSeries::DrawMinorTicks(TCanvas3D* c, double step) {
  TChartAxis* axis = Axis();
  const int k = axis->MinorTickCount();
  if (!axis->MinorTicks()->Visible() || k <= 0) return;
  c->AssignVisiblePen(axis->MinorTicks());
  const TPoint centre = Centre();
  const double outerX = double(RadiusX) - FMinorTickDistance, outerY = double(RadiusY) - FMinorTickDistance;
  const double innerX = outerX - axis->MinorTickLength(), innerY = outerY - axis->MinorTickLength();
  // A count from a file may ask for billions of lines, which would hang the paint: past a
  // million in all, fewer per step.
  const double steps = (FMaximum - FMinimum) / step;
  const int64_t majors = steps >= 1 ? int64_t(std::min(steps, double(ScaleStepsLimit(FMaximum - FMinimum, step)))) + 1 : 1;
  const int count = int(std::min<int64_t>(k, std::max<int64_t>(1, kMaxMinorTicks / majors)));
  ForEachScaleValue(FMinimum, FMaximum, step, false, [&](double v, int) {
    const double m = step / (count + 1);
    for (int i = 1; i <= count; ++i) {
      const double w = v + i * m;
      if (w > FMaximum) break;
      const double angle = ValueAngle(w) * kDegree;
      c->Line(CalcPoint(angle, centre, outerX, outerY), CalcPoint(angle, centre, innerX, innerY));
    }
  });
}

void TGaugeSeries::DrawAxisLine(TCanvas3D* c) {
  TChartAxis* axis = Axis();
  if (!axis->Axis()->Visible()) return;
  c->AssignVisiblePen(axis->Axis());
  c->Brush()->SetStyle(bsClear);
  const TPoint centre = Centre();
  const TPoint from = CalcPoint(RotationAngle() * kDegree, centre, RadiusX, RadiusY);
  const TPoint to = CalcPoint((RotationAngle() + 360 - FTotalAngle) * kDegree, centre, RadiusX, RadiusY);
  // The chart rectangle, its wider side narrowed about its centre when Circled, less a pixel at
  // left and top.
  TRect r = FPass.Context().ChartRect;
  if (Circled()) {
    const int64_t w = int64_t(r.Right) - r.Left, h = int64_t(r.Bottom) - r.Top;
    if (w > h) {
      r.Left = KivDrawnPosition((int64_t(r.Left) + r.Right) / 2 - h / 2);
      r.Right = KivDrawnPosition(int64_t(r.Left) + h);
    } else if (h > w) {
      r.Top = KivDrawnPosition((int64_t(r.Top) + r.Bottom) / 2 - w / 2);
      r.Bottom = KivDrawnPosition(int64_t(r.Top) + w);
    }
  }
  c->Arc(r.Left + 1, r.Top + 1, r.Right, r.Bottom, from.x, from.y, to.x, to.y);
}

void TGaugeSeries::DrawAllValues(const TChartDrawContext& context) {
  auto pass = FPass.Use(context);
  TCanvas3D* c = Canvas();
  TChartAxis* axis = Axis();
  if (axis == nullptr) return;
  const double step = axis->Increment() != 0 ? axis->Increment() : 10;
  if (CircleGradient()->Visible()) DrawCircleGradient();
  if (FCenter->Visible()) {
    FCenter->PrepareCanvas(c, FCenter->GetColor());
    FCenter->Draw(CentreX, CentreY);
  }
  if (axis->Ticks()->Visible() || axis->Labels()) DrawTicksAndLabels(c, step);
  DrawMinorTicks(c, step);
  DrawAxisLine(c);
  if (Pen()->Visible()) DrawValueLine();
}

void RegisterKivGaugesUnit() {
  RegisterKivSeries(TGaugeSeries::StaticClass(), &KivMsg_GalleryGauge, &KivMsg_GalleryGauges, 1);
}

void UnRegisterKivGaugesUnit() {
  UnRegisterKivSeries({TGaugeSeries::StaticClass()});
}
