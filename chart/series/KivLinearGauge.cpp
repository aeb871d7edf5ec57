#include "KivLinearGauge.h"

#include <cmath>
#include <numbers>

#include "KiEngineAxis.h"
#include "KivConst.h"
#include "Numeric.h"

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
}  // namespace

// ---------------------------------------------------------------------------------------------
// TGaugeSeriesPointer

KIV_PROPERTIES(TGaugeSeriesPointer) {
  return {
      PropEnum("GaugeStyle", &Self::GaugeStyle, &Self::SetGaugeStyle, GaugePointerStylesInfo, gpHand).NoDefault(),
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
  // A range whose end lies below its start runs forward by the difference all the same.
  const double span = std::abs(double(Round(endAngle - startAngle)));
  const double a0 = startAngle + 90, a1 = a0 + span;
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
    points[size_t(i)] = TPoint{cx + int(Round(std::cos(a) * radius)), cy + int(Round(std::sin(a) * radius))};
  }
  const double k = -VertSize() * 0.01;
  for (int i = 0; i < n; ++i) {
    const int degree = last - 1 - i;
    const double a = Radians(degree);
    const double r = radius * std::exp(k * a);
    points[size_t(n + i)] = TPoint{cx + int(Round(std::cos(a) * r)), cy + int(Round(std::sin(a) * r))};
  }
  return points;
}

void TGaugePointerRange::Draw(TCanvas3D* canvas, double startAngle, double endAngle, const TRect& rect) {
  if (!Visible() || canvas == nullptr) return;
  PrepareCanvas(canvas, GetColor());
  TPointArray points = RingPoints(startAngle, endAngle, rect);
  if (points.empty()) return;
  if (Gradient()->Visible()) {
    Gradient()->SetAngle(int(Round(startAngle - 90)));
    canvas->PolygonGradient(points.data(), int(points.size()) - 1, Gradient());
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
  for (TSeriesPointer* part : {static_cast<TSeriesPointer*>(FGreenLine.get()), static_cast<TSeriesPointer*>(FHand.get()),
                               static_cast<TSeriesPointer*>(FRedLine.get()),
                               static_cast<TSeriesPointer*>(FMinorTicks.get()),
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

void TCustomGaugeMinMax::DrawAllValues() {
  if (ParentChart() == nullptr || GaugeCanvas() == nullptr) return;
  TCustomGauge::DrawAllValues();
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
  const int h = FMinorTicks->HorizSize() / 2, v = FMinorTicks->VertSize();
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
