#include "KivLinearGauge.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "KiEngineAxis.h"
#include "KivConst.h"
#include "KivDrawLimits.h"
#include "KivPersist.h"
#include "KivProCo.h"
#include "Numeric.h"
#include "KivSeriesUnits.h"
#include "ScopeGuard.h"

const TEnumInfo GaugePointerStylesInfo("TGaugePointerStyles",
                                       {"gpHand", "gpCenter", "gpTick", "gpMinorTick", "gpColorLine"});

namespace {
// Entries 0 to 23 by the roles of GaugeColor.
constexpr TColor kMinMaxPalette[] = {
    0x282828, 0x323232, 0x646464, 0x0F0F0F, 0x484848, 0x0F0F0F, 0x282864, clNone,
    0x646464, 0x646464, clNone,   0x1EC81E, 0x3C73C8, 0x0000FF, 0x3C73C8, 0x0A3296,
    0x828282, 0x828282, clNone,   0x1E1E1E, 0x646464, 0x646464, 0x646464, 0x646464,
};

double Radians(double degrees) {
  return degrees * std::numbers::pi / 180;
}

// Beyond this many degrees a ring's angle loses whole turns before it is counted out in whole
// degrees; nearer ones keep their turns.
constexpr double kFarRingAngle = 1e6;

double CountableAngle(double degrees) {
  return std::abs(degrees) > kFarRingAngle ? KivReduceAngle(degrees) : degrees;
}
// The linear scale steps by a tenth of its range: eleven ticks. Counting them bounds the walk when
// a step is too small to move a value of a file's size (which would never reach the maximum).
constexpr int kStepsOfScale = 10;
// Minor ticks per step at most: a count from a damaged file could reach billions.
constexpr int kMostMinorTicks = 1 << 14;
// A ring spans at most this many degrees (45 turns): a span from a damaged file could reach
// billions of degrees, two points each.
constexpr double kMostRingSpan = 1 << 14;

// A point of a ring at angle a (radians) and radius r about (cx, cy). A thickness from a file
// may taper the radius to any size: the point stays within what a picture shows.
TPoint RingPoint(int cx, int cy, double a, double r) {
  return TPoint{KivDrawnPosition(int64_t(cx) + KivDrawnPixels(std::cos(a) * r)),
                KivDrawnPosition(int64_t(cy) + KivDrawnPixels(std::sin(a) * r))};
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// TGaugeSeriesPointer

KIV_PROPERTIES(TGaugeSeriesPointer) {
  return {
      PropEnum("GaugeStyle", &Self::GaugeStyle, &Self::SetGaugeStyle, GaugePointerStylesInfo, gpHand)
          .NoDefault(),
  };
}

TGaugeSeriesPointer::TGaugeSeriesPointer(TChartSeries* series) : TSeriesPointer(series) {}

KIV_CHANGE_SETTER(TGaugeSeriesPointer, SetGaugeStyle, TGaugePointerStyles, FGaugeStyle, Repaint)

void TGaugeSeriesPointer::Draw(TCanvas3D* canvas, const TPoint& /*p0*/, const TPoint& p1, const TPoint& p2,
                               const TPoint& p3, const TPoint& p4, const TPoint& p5) {
  if (!Visible() || canvas == nullptr) return;
  PrepareCanvas(canvas, GetColor());
  if (FGaugeStyle == gpTick) {
    const TPoint quad[4] = {p4, p5, p2, p1};
    canvas->Polygon(quad, 3);
    return;
  }
  // Gauges are flat: the symbol is drawn without depth whatever the chart's 3D setting.
  DrawPointer(canvas, false, p3.x, p3.y, HorizSize(), VertSize(), GetColor(),
              FGaugeStyle == gpMinorTick ? psCircle : Style());
}

void TGaugeSeriesPointer::Assign(const TPersistent* source) {
  if (const auto* other = dynamic_cast<const TGaugeSeriesPointer*>(source)) FGaugeStyle = other->FGaugeStyle;
  TSeriesPointer::Assign(source);
}

// ---------------------------------------------------------------------------------------------
// TGaugePointerRange

KIV_PROPERTIES(TGaugePointerRange) {
  return {
      PropFloat("EndValue", &Self::EndValue, &Self::SetEndValue, 0, TFloatKind::Double).NoDefault(),
      PropFloat("StartValue", &Self::StartValue, &Self::SetStartValue, 0, TFloatKind::Double).NoDefault(),
  };
}

TGaugePointerRange::TGaugePointerRange(TChartSeries* series) : TGaugeSeriesPointer(series) {}

KIV_CHANGE_SETTER(TGaugePointerRange, SetStartValue, double, FStartValue, Repaint)
KIV_CHANGE_SETTER(TGaugePointerRange, SetEndValue, double, FEndValue, Repaint)

TPointArray TGaugePointerRange::RingPoints(double startAngle, double endAngle, const TRect& rect) const {
  // A range whose end lies below its start runs forward by the difference all the same; past one
  // turn the band goes round again, tapering on.
  if (!std::isfinite(startAngle) || !std::isfinite(endAngle)) return {};
  const double turn = std::abs(endAngle - startAngle);
  const double span = turn > kMostRingSpan ? kMostRingSpan : std::abs(double(Round(endAngle - startAngle)));
  // The taper follows the angle itself, whole turns included (a turned dial's band is thinner
  // past the first turn); only an angle too far out to count in whole degrees loses turns.
  const double a0 = CountableAngle(startAngle + 90);
  const double a1 = a0 + span;
  const int first = int(Round(a0)), last = int(Round(a1));
  const int n = last - first;
  if (n <= 1) return {};
  int w = 0, h = 0, cx = 0, cy = 0;
  RectSize(rect, w, h);
  RectCenter(rect, cx, cy);
  const double radius = std::min(w, h) * 0.5;
  TPointArray points(size_t(2 * n));
  // The outer edge forward, then the inner edge back; the inner radius shrinks as the angle
  // grows, so the band widens along its way.
  for (int i = 0; i < n; ++i) {
    const double a = Radians(first + i);
    points[size_t(i)] = RingPoint(cx, cy, a, radius);
  }
  const double k = -VertSize() * 0.01;
  for (int i = 0; i < n; ++i) {
    const int degree = last - 1 - i;
    const double a = Radians(degree);
    const double r = radius * std::exp(k * a);
    points[size_t(n + i)] = RingPoint(cx, cy, a, r);
  }
  return points;
}

void TGaugePointerRange::Draw(TCanvas3D* canvas, double startAngle, double endAngle, const TRect& rect) {
  if (!Visible() || canvas == nullptr) return;
  PrepareCanvas(canvas, GetColor());
  TPointArray points = RingPoints(startAngle, endAngle, rect);
  if (points.empty()) return;
  if (Gradient()->Visible()) {
    // The shine follows the ring: the range turns its gradient to where the ring starts.
    TKivGradient* shine = Gradient();
    shine->SetAngle(int(Round(CountableAngle(startAngle - 90))));
    canvas->PolygonGradient(points.data(), int(points.size()) - 1, shine);
  } else {
    canvas->Polygon(points);
  }
}

void TGaugePointerRange::Assign(const TPersistent* source) {
  if (const auto* other = dynamic_cast<const TGaugePointerRange*>(source)) {
    FStartValue = other->FStartValue;
    FEndValue = other->FEndValue;
  }
  TGaugeSeriesPointer::Assign(source);
}

// ---------------------------------------------------------------------------------------------
// TCustomGaugeMinMax

KIV_PROPERTIES(TCustomGaugeMinMax) {
  return {
      PropRedeclare("ShowInLegend").Default(false),
      // Published by the linear gauge only.
      PropBool("Horizontal", &Self::Horizontal, &Self::SetHorizontal, true).Unpublished(),
  };
}

TCustomGaugeMinMax::TCustomGaugeMinMax(TComponent* owner) : TCustomGauge(owner) {
  SetGaugePalette(kMinMaxPalette, int(std::size(kMinMaxPalette)) - 1);

  auto colorLine = [this](TGaugePointerRange* line, int start, int middle, int end) {
    line->SetGaugeStyle(gpColorLine);
    line->SetVertSize(5);
    line->Brush()->SetStyle(bsSolid);
    line->Brush()->SetColor(GetPaletteColor(end));
    TKivGradient* g = line->Gradient();
    g->SetVisible(true);
    g->SetDirection(gdBottomTop);
    g->SetStartColor(GetPaletteColor(start));
    g->SetMidColor(GetPaletteColor(middle));
    g->SetEndColor(GetPaletteColor(end));
  };
  FGreenLine = std::make_unique<TGaugePointerRange>(this);
  colorLine(FGreenLine.get(), GaugeColor::GreenStart, GaugeColor::GreenMiddle, GaugeColor::GreenEnd);
  FRedLine = std::make_unique<TGaugePointerRange>(this);
  colorLine(FRedLine.get(), GaugeColor::RedStart, GaugeColor::RedMiddle, GaugeColor::RedEnd);

  FMinorTicks = std::make_unique<TGaugeSeriesPointer>(this);
  FMinorTicks->SetGaugeStyle(gpMinorTick);
  FMinorTicks->SetColor(clNone);
  FMinorTicks->SetVertSize(1);
  FMinorTicks->SetHorizSize(1);
  FMinorTicks->Pen()->SetColor(GetPaletteColor(GaugeColor::MinorTick));

  FTicks = std::make_unique<TGaugeSeriesPointer>(this);
  FTicks->SetGaugeStyle(gpTick);
  FTicks->Brush()->SetStyle(bsClear);
  FTicks->SetVertSize(10);
  FTicks->Pen()->SetColor(GetPaletteColor(GaugeColor::MajorTick));

  FHand = std::make_unique<TGaugeSeriesPointer>(this);
  FHand->SetGaugeStyle(gpHand);
  FHand->Brush()->SetColor(clRed);
  FHand->SetTransparency(70);
  FHand->Pen()->SetColor(GetPaletteColor(GaugeColor::HandPen));

  ComputesShownRange = false;
  SetShowInLegend(false);
  FHorizontal = true;
  FMaximum = 100;
}

TCustomGaugeMinMax::~TCustomGaugeMinMax() = default;

void TCustomGaugeMinMax::SetPartsParent(TCustomAxisPanel* chart) {
  TCustomGauge::SetPartsParent(chart);
  for (TSeriesPointer* part :
       {static_cast<TSeriesPointer*>(FGreenLine.get()), static_cast<TSeriesPointer*>(FHand.get()),
        static_cast<TSeriesPointer*>(FRedLine.get()), static_cast<TSeriesPointer*>(FMinorTicks.get()),
        static_cast<TSeriesPointer*>(FTicks.get())})
    part->SetParent(chart);
}

void TCustomGaugeMinMax::SetParentChart(TCustomAxisPanel* chart) {
  TCustomGauge::SetParentChart(chart);
  if (!HasState(csDestroying)) SetAxisOnce();
}

void TCustomGaugeMinMax::SetAxisOnce() {
  if (FAxisPrepared) return;
  TChartAxis* axis = Axis();
  if (axis == nullptr) return;
  axis->Axis()->SetVisible(true);
  axis->Title()->SetVisible(true);
  axis->Title()->SetCaption(QStringLiteral("Axis Title %"));
  axis->Title()->Font()->SetColor(GetPaletteColor(GaugeColor::AxisTitle));
  axis->SetLabels(true);
  TKivFont* font = axis->LabelsFont();
  font->SetColor(GetPaletteColor(GaugeColor::Labels));
  font->SetName(KivMsg_DefaultFontName);
  font->SetSize(10);
  font->SetStyle(FontStyleBit(fsBold));
  FAxisPrepared = true;
}

void TCustomGaugeMinMax::SetHorizontal(bool v) {
  if (v == FHorizontal) return;
  FHorizontal = v;
  Repaint();
  SetAxisOnce();
}

void TCustomGaugeMinMax::SetValues() {
  TCustomGauge::SetValues();
  FRange = FMaximum - FMinimum;
}

void TCustomGaugeMinMax::DrawAllValues(const TChartDrawContext& context) {
  auto pass = FPass.Use(context);
  if (ParentChart() == nullptr || FPass.Context().Canvas == nullptr) return;
  TCustomGauge::DrawAllValues(context);
  DrawAxis();
  DrawHand();
}

int TCustomGaugeMinMax::AddSampleValues(int /*count*/, bool /*onlyMandatory*/) {
  // A whole value from Minimum up to below Maximum.
  SetValue(RandomValue(int(Round(FMaximum - FMinimum))) + FMinimum);
  return Count() - 1;
}

void TCustomGaugeMinMax::DrawAxisTick(TCanvas3D* canvas, const TPoint& p0, const TPoint& p1, const TPoint& p2,
                                      const TPoint& p3, const TPoint& p4, const TPoint& p5) {
  FTicks->Draw(canvas, p0, p1, p2, p3, p4, p5);
}

void TCustomGaugeMinMax::DrawAxisMinorTick(TCanvas3D* canvas, const TPoint& p, const TPoint& q) {
  const int h = KivDrawnPosition(FMinorTicks->HorizSize() / 2), v = KivDrawnPosition(FMinorTicks->VertSize());
  FMinorTicks->Draw(canvas, p, TPoint{p.x + h, p.y}, TPoint{p.x - h, p.y}, q, TPoint{p.x + h, p.y + v},
                    TPoint{p.x - h, p.y + v});
}

void TCustomGaugeMinMax::Assign(const TPersistent* source) {
  if (const auto* other = dynamic_cast<const TCustomGaugeMinMax*>(source)) {
    FGreenLine->Assign(other->FGreenLine.get());
    FHand->Assign(other->FHand.get());
    FMaximum = other->FMaximum;
    FMinimum = other->FMinimum;
    FMinorTickDistance = other->FMinorTickDistance;
    FMinorTicks->Assign(other->FMinorTicks.get());
    FRedLine->Assign(other->FRedLine.get());
    FTicks->Assign(other->FTicks.get());
  }
  TCustomGauge::Assign(source);
}

// ---------------------------------------------------------------------------------------------
// TLinearGauge

KIV_PROPERTIES(TLinearGauge) {
  return {
      PropObject("Face", &Self::Face, &Self::SetFace),
      PropObject("Frame", &Self::Frame, &Self::SetFrame),
      PropObject("GreenLine", &Self::GreenLine, &Self::SetGreenLine),
      PropObject("Hand", &Self::Hand, &Self::SetHand),
      PropBool("Horizontal", &Self::Horizontal, &Self::SetHorizontal, true),
      PropObject("MaxValueIndicator", &Self::MaxValueIndicator, &Self::SetMaxValueIndicator),
      PropFloat("Maximum", &Self::Maximum, &Self::SetMaximum, 0, TFloatKind::Double).NoDefault(),
      PropFloat("Minimum", &Self::Minimum, &Self::SetMinimum, 0, TFloatKind::Double).NoDefault(),
      PropInt("MinorTickDistance", &Self::MinorTickDistance, &Self::SetMinorTickDistance, 0),
      PropObject("MinorTicks", &Self::MinorTicks, &Self::SetMinorTicks),
      PropObject("RedLine", &Self::RedLine, &Self::SetRedLine),
      PropObject("Ticks", &Self::Ticks, &Self::SetTicks),
      PropBool("UseValueColorPalette", &Self::UseValueColorPalette, &Self::SetUseValueColorPalette, false),
      PropFloat("Value", &Self::GetValue, &Self::SetValue, 0, TFloatKind::Double).NoDefault(),
      PropObject("ValueArea", &Self::ValueArea, &Self::SetValueArea),
      PropMethod("OnChange", &Self::OnChange),
  };
}

TLinearGauge::TLinearGauge(TComponent* owner) : TCustomGaugeMinMax(owner) {
  FValueArea = std::make_unique<TKivShape>(ParentChart());
  FValueArea->SetTransparent(true);
  SetValue(double(Round(RandomValue(100))));
  FLargestValue = 100;
  RedLine()->SetStartValue(80);
  RedLine()->SetEndValue(100);
  GreenLine()->SetStartValue(0);
  GreenLine()->SetEndValue(40);
  FMaxValueIndicator = std::make_unique<TGaugeSeriesPointer>(this);
  FMaxValueIndicator->SetStyle(psTriangle);
  FMaxValueIndicator->Brush()->SetColor(clRed);
  FMaxValueIndicator->SetVertSize(5);
  FMaxValueIndicator->SetDraw3D(false);
}

TLinearGauge::~TLinearGauge() {
  FMaxValueIndicator.reset();
  FValueArea.reset();
}

KIV_CHANGE_SETTER(TLinearGauge, SetUseValueColorPalette, bool, FUseValueColorPalette, Repaint)

TChartAxis* TLinearGauge::Axis() const {
  if (ParentChart() == nullptr) return nullptr;
  return Horizontal() ? GetHorizAxis() : GetVertAxis();
}

void TLinearGauge::SetValue(double value) {
  if (value > FLargestValue) FLargestValue = value;
  TCustomGaugeMinMax::SetValue(value);
}

void TLinearGauge::SetValues() {
  CalcOrigRect();
  FFaceRect = FOrigRect;
  TCustomGaugeMinMax::SetValues();
}

void TLinearGauge::SetPartsParent(TCustomAxisPanel* chart) {
  TCustomGaugeMinMax::SetPartsParent(chart);
  if (FMaxValueIndicator) FMaxValueIndicator->SetParent(chart);
  if (FValueArea) FValueArea->SetParent(chart);
}

void TLinearGauge::Assign(const TPersistent* source) {
  if (const auto* other = dynamic_cast<const TLinearGauge*>(source)) {
    SetHorizontal(other->Horizontal());
    FUseValueColorPalette = other->FUseValueColorPalette;
    FMaxValueIndicator->Assign(other->FMaxValueIndicator.get());
    FValueArea->Assign(other->FValueArea.get());
  }
  TCustomGaugeMinMax::Assign(source);
}

QStringList TLinearGauge::CreateSubGallery() const {
  return TCustomGaugeMinMax::CreateSubGallery() << KivMsg_LinearGauge;
}

void TLinearGauge::SetSubGallery(int index) {
  SetHorizontal(index == 0);
}

void TLinearGauge::PrepareForGallery(bool enabled) {
  TCustomGaugeMinMax::PrepareForGallery(enabled);
  if (TChartAxis* axis = Axis()) {
    axis->SetLabels(false);
    axis->Title()->SetVisible(false);
  }
  SetValue(RandomValue(100));
}

int TLinearGauge::Length() const {
  return Horizontal() ? FScaleRect.Right - FScaleRect.Left : FScaleRect.Bottom - FScaleRect.Top;
}

int TLinearGauge::ValueOffset(double value, int len) const {
  if (Range() == 0) return 0;
  return int(Round((value - Minimum()) * len / Range()));
}

void TLinearGauge::CalcScaleRect(int tickLength) {
  const TRect& f = FFaceRect;
  const int fw = f.Right - f.Left, fh = f.Bottom - f.Top;
  // The band is as thick as the major ticks are long, and 80 percent of the face long.
  if (Horizontal()) {
    const int len = int(Round(fw * 0.8));
    FScaleRect.Left = f.Left + fw / 2 - len / 2;
    FScaleRect.Right = FScaleRect.Left + len;
    FScaleRect.Top = f.Top + (fh - tickLength) / 2;
    FScaleRect.Bottom = FScaleRect.Top + tickLength;
  } else {
    const int len = int(Round(fh * 0.8));
    FScaleRect.Top = f.Top + fh / 2 - len / 2;
    FScaleRect.Bottom = FScaleRect.Top + len;
    FScaleRect.Left = f.Left + (fw - tickLength) / 2;
    FScaleRect.Right = FScaleRect.Left + tickLength;
  }
}

void TLinearGauge::DrawAllValues(const TChartDrawContext& context) {
  auto pass = FPass.Use(context);
  if (ParentChart() == nullptr || FPass.Context().Canvas == nullptr) return;
  // Drawing writes the gauge's own settings (marker, face, axis, hand, strips); this drawing
  // already shows them, so they ask for no further one (which would write them again).
  const auto quiet = sysutils::ScopedAssign(ParentChart()->AutoInvalidate, false);
  if (!Horizontal()) {
    FMaxValueIndicator->SetStyle(psLeftTriangle);
    Face()->GetGradient()->SetDirection(gdRightLeft);
  }
  TCustomGaugeMinMax::DrawAllValues(context);
  if (!FMaxValueIndicator->Visible()) return;
  TCanvas3D* canvas = FPass.Context().Canvas;
  const TRect& b = FScaleRect;
  const int at = ValueOffset(FLargestValue, Length());
  FMaxValueIndicator->PrepareCanvas(canvas, FMaxValueIndicator->GetColor());
  const TPoint p = Horizontal() ? TPoint{b.Left + at, b.Bottom} : TPoint{b.Right, b.Bottom - at};
  FMaxValueIndicator->DrawPointer(canvas, false, p.x, p.y, FMaxValueIndicator->HorizSize(),
                                  FMaxValueIndicator->VertSize(), FMaxValueIndicator->GetColor(),
                                  FMaxValueIndicator->Style());
}

void TLinearGauge::DrawAxis() {
  TCanvas3D* canvas = FPass.Context().Canvas;
  CalcScaleRect(Ticks()->VertSize());
  TChartAxis* axis = Axis();
  if (axis != nullptr && axis->Visible()) {
    // The scale steps by a tenth of the range. An axis takes no negative increment (a maximum
    // below the minimum draws no ticks anyway): it then keeps its own.
    if (const double tenth = Range() * 0.1; tenth >= 0 && std::isfinite(tenth)) axis->SetDesiredIncrement(tenth);
    const double step = axis->Increment();
    const bool horizontal = Horizontal();
    const int len = Length();
    TRect& b = FScaleRect;

    TChartPen* line = axis->Axis();
    canvas->AssignVisiblePen(line);
    const int lineWidth = line->Visible() ? line->Width() : 0;
    if (lineWidth >= 1) {
      const TRect band = b;
      const int half = lineWidth / 2;
      const TRect grown{b.Left - lineWidth + half, b.Top - lineWidth + half, b.Right + lineWidth + half,
                        b.Bottom + lineWidth + half};
      FValueArea->DrawRectRotated(ParentChart(), grown, 0, 0);
      b = band;
    } else {
      FValueArea->DrawRectRotated(ParentChart(), b, 0, 0);
    }

    if (axis->Title()->Visible() && !axis->Title()->Caption().isEmpty()) {
      canvas->AssignFont(axis->Title()->Font());
      const int h = canvas->GetFontHeight();
      canvas->SetBackMode(cbmTransparent);
      canvas->SetTextAlign(TA_CENTER);
      if (horizontal)
        canvas->TextOut(b.Left + len / 2, b.Bottom + h / 2, axis->Title()->Caption());
      else
        canvas->TextOut(b.Right + h + 10, b.Top + len / 2, axis->Title()->Caption());
      canvas->SetTextAlign(TA_LEFT);
    }

    // The gauge draws its ticks with its own pointers.
    if (axis->Ticks()->Visible() || axis->Labels()) {
      axis->SetTickLength(Ticks()->VertSize());
      axis->SetTicks(Ticks()->Pen());
      canvas->AssignFont(axis->LabelsFont());
      canvas->AssignVisiblePen(Ticks()->Pen());
      const int fh = canvas->GetFontHeight();
      if (Range() != 0 && step != 0) {
        const double used = step;
        const double d = len / Range() * used;
        const int w = int(Round(Ticks()->HorizSize() * 0.5));
        canvas->SetBackMode(cbmTransparent);
        int i = 0;
        if (horizontal) {
          for (double v = Minimum(); v <= Maximum() && i <= kStepsOfScale; v += used, ++i) {
            const TPoint a{b.Left + int(Round(i * d)), b.Top}, z{a.x, b.Bottom};
            DrawAxisTick(canvas, a, {a.x + w, a.y}, {a.x - w, a.y}, z, {z.x + w, z.y}, {z.x - w, z.y});
            if (!axis->Labels()) continue;
            const QString text = ValueText(v);
            canvas->TextOut(a.x - int(Round(0.6 * canvas->TextWidth(text))), a.y - fh, text);
          }
        } else {
          for (double v = Maximum(); v >= Minimum() && i <= kStepsOfScale; v -= used, ++i) {
            const TPoint a{b.Left, b.Top + int(Round(i * d))}, z{b.Right, a.y};
            DrawAxisTick(canvas, a, {a.x, a.y + w}, {a.x, a.y - w}, z, {z.x, z.y + w}, {z.x, z.y - w});
            if (!axis->Labels()) continue;
            const QString text = ValueText(v);
            canvas->TextOut(a.x - canvas->TextWidth(text) - 8, a.y - fh / 2, text);
          }
        }
      }
    }

    const int count = axis->MinorTickCount();
    if (Range() != 0 && axis->MinorTicks()->Visible() && count > 0) {
      axis->SetMinorTickLength(horizontal ? MinorTicks()->VertSize() : MinorTicks()->HorizSize());
      axis->SetMinorTicks(MinorTicks()->Pen());
      canvas->AssignVisiblePen(MinorTicks()->Pen());
      if (step != 0) {
        const double used = step;
        const int minor = std::min(count, kMostMinorTicks);
        const double d = len / Range() * used, dm = len / Range() * (used / (minor + 1));
        const int distance = KivDrawnPosition(MinorTickDistance());
        // The minor ticks stand off the band by the axis line's width, drawn or not.
        const int standOff = KivDrawnPosition(line->Width());
        int i = 0;
        for (double v = Minimum(); v <= Maximum() - used && i < kStepsOfScale; v += used, ++i)
          for (int k = 1; k <= minor; ++k) {
            const int along = KivDrawnPosition(Round(i * d) + Round(dm * k));
            if (horizontal) {
              const TPoint p{b.Left + along, b.Top + distance};
              DrawAxisMinorTick(canvas, p, {p.x, p.y + (b.Bottom - b.Top - standOff) / 2});
            } else {
              const TPoint p{b.Left + distance, b.Top + along};
              DrawAxisMinorTick(canvas, p, {p.x + (b.Right - b.Left - standOff) / 2, p.y});
            }
          }
      }
    }
  }
  DrawColorLines(canvas);
}

void TLinearGauge::DrawColorLines(TCanvas3D* canvas) {
  if (Range() == 0) return;
  TChartAxis* axis = Axis();
  // The strips stand off the band by the axis line's width, drawn or not.
  const int lineWidth = axis != nullptr ? KivDrawnPosition(axis->Axis()->Width()) : 0;
  const int len = Length();
  const TRect& b = FScaleRect;
  for (TGaugePointerRange* line : {RedLine(), GreenLine()}) {
    if (!line->Visible()) continue;
    const int s = int(Round((line->StartValue() - Minimum()) * len / Range()));
    const int e = int(Round((line->EndValue() - Minimum()) * len / Range()));
    const int size = KivDrawnPosition(line->VertSize());
    canvas->AssignVisiblePen(line->Pen());
    canvas->AssignBrush(line->Brush(), line->Brush()->Color());
    const TRect r = Horizontal()
                        ? TRect{b.Left + s, b.Bottom + lineWidth, b.Left + e, b.Bottom + lineWidth + size}
                        : TRect{b.Right + lineWidth, b.Bottom - e, b.Right + lineWidth + size, b.Bottom - s};
    if (TKivGradient* fill = line->Gradient(); fill->Visible()) {
      // The strip's fill runs along the scale.
      fill->SetDirection(Horizontal() ? gdLeftRight : gdBottomTop);
      fill->Draw(canvas, r);
      canvas->Brush()->SetStyle(bsClear);
    }
    canvas->Rectangle(r);
  }
}

void TLinearGauge::DrawHand() {
  TGaugeSeriesPointer* hand = Hand();
  if (!hand->Visible()) return;
  if (FUseValueColorPalette) {
    hand->Gradient()->SetVisible(true);
    hand->Gradient()->SetDirection(Horizontal() ? gdLeftRight : gdBottomTop);
  } else {
    hand->Gradient()->SetVisible(false);
  }
  TCanvas3D* canvas = FPass.Context().Canvas;
  hand->PrepareCanvas(canvas, hand->GetColor());
  hand->Change3D(false);
  if (Range() == 0) return;
  const TRect& b = FScaleRect;
  // A bar from the band's start to the value, as thick as the band.
  const int h = int(Round(((GetValue() - Minimum()) * Length() / Range()) * 0.5));
  if (h == 0) return;
  // The length is the hand's before the band's thickness is looked at: a band too thin for a
  // bar still leaves it there.
  if (Horizontal())
    hand->ChangeHorizSize(h);
  else
    hand->ChangeVertSize(h);
  const int t = Horizontal() ? (b.Bottom - b.Top) / 2 : (b.Right - b.Left) / 2;
  if (t == 0) return;
  if (Horizontal()) {
    hand->ChangeVertSize(t);
    hand->DrawPointer(canvas, false, b.Left + h, b.Top + t, h, t, hand->GetColor(), psRectangle);
  } else {
    hand->ChangeHorizSize(t);
    hand->DrawPointer(canvas, false, b.Left + t, b.Bottom - h, t, h, hand->GetColor(), psRectangle);
  }
}

void RegisterKivLinearGaugeUnit() {
  RegisterKivSeries(TLinearGauge::StaticClass(), &KivMsg_LinearGauge, &KivMsg_GalleryGauges, 1);
  RegisterKivSeriesFunction(TLinearGauge::StaticClass(), nullptr, &KivMsg_LinearGaugeVertical,
                            &KivMsg_GalleryGauges, 1, 1);
}

void UnRegisterKivLinearGaugeUnit() {
  UnRegisterKivSeries({TLinearGauge::StaticClass()});
}
