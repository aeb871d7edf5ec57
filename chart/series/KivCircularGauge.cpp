#include "KivCircularGauge.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "FloatText.h"
#include "KiEngineAxis.h"
#include "KivPersist.h"
#include "KivPie.h"
#include "KivProCo.h"
#include "Numeric.h"
#include "KivSeriesUnits.h"
#include "KivDrawLimits.h"

namespace {
double Radians(double degrees) {
  return degrees * std::numbers::pi / 180;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TGaugeHand

KIV_PROPERTIES(TGaugeHand) {
  return {
      PropInt("Distance", &Self::Distance, &Self::SetDistance, 80),
      PropInt("Offset", &Self::Offset, &Self::SetOffset, 30),
  };
}

TGaugeHand::TGaugeHand(TChartSeries* series) : TGaugeSeriesPointer(series) {
  const auto* gauge = dynamic_cast<TCustomGauge*>(series);
  auto palette = [gauge](int index) { return gauge != nullptr ? gauge->GetPaletteColor(index) : TColor(0); };
  SetGaugeStyle(gpHand);
  SetHorizSize(5);
  SetVertSize(30);
  Brush()->SetStyle(bsSolid);
  Brush()->SetColor(clBlack);
  Pen()->SetColor(palette(GaugeColor::HandPen));
  Pen()->SetVisible(false);
  Pen()->SetWidth(1);
  TKivGradient* g = Gradient();
  g->SetVisible(true);
  g->SetEndColor(palette(GaugeColor::HandGradientEnd));
  g->SetMidColor(palette(GaugeColor::HandGradientMiddle));
  g->SetStartColor(palette(GaugeColor::HandGradientStart));
  g->SetDirection(gdLeftRight);
  Shadow()->SetColor(clBlack);
  Shadow()->SetSize(5);
  Shadow()->SetVisible(true);
}

KIV_CHANGE_SETTER(TGaugeHand, SetDistance, int, FDistance, Repaint)
KIV_CHANGE_SETTER(TGaugeHand, SetOffset, int, FOffset, Repaint)

TPointArray TGaugeHand::HandPoints(double angle, const TPoint& center, int tail, int du, int dv) const {
  const double a = Radians(angle), c = std::cos(a), s = std::sin(a);
  // Sizes from a file as drawn: the points' products stay in range, and a needle wider than
  // any picture is not filled and shadowed over its whole width.
  const int h = KivDrawnOffset(HorizSize()), len = KivDrawnPosition(VertSize());
  // Across (u) and along (v) the needle; v grows toward the value.
  const TPoint local[5] = {{-h, -tail}, {h, -tail}, {h - 2, len - 2}, {0, len}, {-h + 2, len - 2}};
  TPointArray points(5);
  for (size_t i = 0; i < 5; ++i) {
    const double u = local[i].x + du, v = local[i].y + dv;
    points[i] = TPoint{center.x - int(Round(u * c + v * s)), center.y + int(Round(-u * s + v * c))};
  }
  return points;
}

void TGaugeHand::Draw(TCanvas3D* canvas, double angle, const TPoint& center, int tail) {
  if (canvas == nullptr) return;
  TKivShadow* shadow = Shadow();
  if (shadow->Visible()) {
    // Shifted along the needle's own axes; the shadow then adds its screen offsets.
    const TPointArray points =
        HandPoints(angle, center, tail, KivDrawnOffset(shadow->HorizSize()), KivDrawnOffset(shadow->VertSize()));
    shadow->Draw(canvas, points.data(), int(points.size()) - 1);
  }
  PrepareCanvas(canvas, GetColor());
  const TPointArray points = HandPoints(angle, center, tail);
  if (Gradient()->Visible()) {
    canvas->PolygonGradient(points.data(), int(points.size()) - 1, Gradient());
    canvas->Brush()->SetStyle(bsClear);
  }
  canvas->Polygon(points);
}

void TGaugeHand::Assign(const TPersistent* source) {
  if (const auto* other = dynamic_cast<const TGaugeHand*>(source)) {
    FDistance = other->FDistance;
    FOffset = other->FOffset;
  }
  TGaugeSeriesPointer::Assign(source);
}

// ---------------------------------------------------------------------------------------------
// TCircularGauge

KIV_PROPERTIES(TCircularGauge) {
  return {
      PropObject("Center", &Self::Center, &Self::SetCenter),
      PropBool("Circled", &Self::Circled, &Self::SetCircled, true),
      PropObject("EndPoint", &Self::EndPoint, &Self::SetEndPoint),
      PropObject("Face", &Self::Face, &Self::SetFace),
      PropObject("Frame", &Self::Frame, &Self::SetFrame),
      PropObject("GreenLine", &Self::GreenLine, &Self::SetGreenLine),
      PropObject("Hand", &Self::Hand, &Self::SetHand),
      PropBool("LabelsInside", &Self::LabelsInside, &Self::SetLabelsInside, true),
      PropFloat("Maximum", &Self::Maximum, &Self::SetMaximum, 0, TFloatKind::Double).NoDefault(),
      PropFloat("Minimum", &Self::Minimum, &Self::SetMinimum, 0, TFloatKind::Double).NoDefault(),
      PropInt("MinorTickDistance", &Self::MinorTickDistance, &Self::SetMinorTickDistance, 3),
      PropObject("MinorTicks", &Self::MinorTicks, &Self::SetMinorTicks),
      PropObject("RedLine", &Self::RedLine, &Self::SetRedLine),
      PropBool("RotateLabels", &Self::RotateLabels, &Self::SetRotateLabels, true),
      PropFloat("RotationAngle", &Self::RotationAngle, &Self::SetRotAngle, 0, TFloatKind::Double).NoDefault(),
      PropObject("Ticks", &Self::Ticks, &Self::SetTicks),
      PropFloat("TotalAngle", &Self::TotalAngle, &Self::SetTotalAngle, 0, TFloatKind::Double).NoDefault(),
      PropFloat("Value", &Self::GetValue, &Self::SetValue, 0, TFloatKind::Double).NoDefault(),
      PropMethod("OnChange", &Self::OnChange),
  };
}

TCircularGauge::TCircularGauge(TComponent* owner) : TCustomGaugeMinMax(owner) {
  Face()->SetShapeStyle(fosEllipse);
  ReplaceHand(std::make_unique<TGaugeHand>(this));
  FTotalAngle = 300;
  RedLine()->SetStartValue(80);
  RedLine()->SetEndValue(100);
  GreenLine()->SetStartValue(0);
  GreenLine()->SetEndValue(70);
  FLabelsInside = true;
  FRotateLabels = true;
  SetMinorTickDistance(3);
  FCircled = true;
  Frame()->SetDefaultCircled(true);
  FCenter = std::make_unique<TGaugeSeriesPointer>(this);
  FCenter->SetGaugeStyle(gpCenter);
  FCenter->SetSize(16);
  FCenter->Gradient()->SetVisible(true);
  FCenter->Pen()->SetVisible(false);
  FCenter->SetStyle(psCircle);
  FCenter->Shadow()->SetVisible(true);
  FCenter->Shadow()->SetSize(2);
  FEndPoint = std::make_unique<TSeriesPointer>(this);
  FEndPoint->SetStyle(psCircle);
  FEndPoint->SetColor(clWhite);
}

TCircularGauge::~TCircularGauge() {
  FEndPoint.reset();
  FCenter.reset();
}

TChartAxis* TCircularGauge::Axis() const {
  return ParentChart() != nullptr ? GetHorizAxis() : nullptr;
}

void TCircularGauge::SetPartsParent(TCustomAxisPanel* chart) {
  TCustomGaugeMinMax::SetPartsParent(chart);
  if (FCenter) FCenter->SetParent(chart);
  if (FEndPoint) FEndPoint->SetParent(chart);
}

void TCircularGauge::SetParentChart(TCustomAxisPanel* chart) {
  TCustomGaugeMinMax::SetParentChart(chart);
  if (ParentChart() == nullptr || HasState(csDestroying)) return;
  if (TChartAxis* axis = Axis()) {
    axis->Title()->SetCaption(QString());
    axis->SetDesiredIncrement(10);
  }
}

void TCircularGauge::Assign(const TPersistent* source) {
  if (const auto* other = dynamic_cast<const TCircularGauge*>(source)) {
    FCenter->Assign(other->FCenter.get());
    FEndPoint->Assign(other->FEndPoint.get());
    Hand()->Assign(other->Hand());
    FCircled = other->FCircled;
    FLabelsInside = other->FLabelsInside;
    FRotateLabels = other->FRotateLabels;
    FRotationAngle = other->FRotationAngle;
    FTotalAngle = other->FTotalAngle;
  }
  TCustomGaugeMinMax::Assign(source);
  Frame()->SetDefaultCircled(true);
}

void TCircularGauge::PrepareForGallery(bool enabled) {
  TCustomGaugeMinMax::PrepareForGallery(enabled);
  if (TChartAxis* axis = Axis()) axis->SetVisible(false);
  FCenter->SetSize(3);
  Hand()->SetHorizSize(2);
  Hand()->SetDistance(100);
  RedLine()->SetVertSize(5);
  SetValue(70);
}

double TCircularGauge::CalcValue(double value) const {
  const double range = Maximum() - Minimum();
  const double step = range != 0 ? FTotalAngle / range : 0;
  return CalcStartAngle() + (value - Minimum()) * step;
}

TPoint TCircularGauge::CalcPoint(double angle, const TPoint& center, double radX, double radY) {
  // Radii and centre may be a file's, past any picture.
  return TPoint{KivDrawnPosition(int64_t(center.x) - Round(std::cos(angle) * radX)),
                KivDrawnPosition(int64_t(center.y) - Round(std::sin(angle) * radY))};
}

void TCircularGauge::CalcRadius() {
  const TRect& f = FFaceRect;
  FXRadius = (f.Right - f.Left) / 2;
  FYRadius = (f.Bottom - f.Top) / 2;
  FCenterPoint = TPoint{(f.Left + f.Right) / 2, (f.Top + f.Bottom) / 2};
}

int TCircularGauge::CalcDistance(int percent) const {
  if (percent <= 0) return 0;
  // The percentage and the tick length are a file's: the distance stays within a picture.
  int result = KivDrawnPixels(double(percent) * std::min(FXRadius, FYRadius) * 0.01);
  if (const TChartAxis* axis = Axis(); axis != nullptr && axis->Visible())
    result = KivDrawnPosition(int64_t(result) - axis->TickLength());
  return result;
}

double TCircularGauge::CalcAngleFromLength(const TPoint& p, int len) const {
  const double r = FCircled ? FXRadius : std::hypot(p.x - FCenterPoint.x, p.y - FCenterPoint.y);
  const double a = 2 * r * r;
  if (a == 0) return 0;
  // A chord longer than the diameter spans half the circle.
  return std::acos(std::clamp((a - double(len) * len) / a, -1.0, 1.0));
}

void TCircularGauge::CalcOrigRect() {
  TCustomGaugeMinMax::CalcOrigRect();
  if (!FCircled) return;
  FFaceRect = FOrigRect;
  CalcRadius();
  TCircledSeries::AdjustScreenRatio(FPass.IsOpen() ? FPass.Context().Canvas : nullptr, FXRadius, FOrigRect,
                                    FYRadius);
  FFaceRect = FOrigRect;
  CalcRadius();
}

void TCircularGauge::SetValues() {
  TCustomGaugeMinMax::SetValues();
  FStartAngle = CalcStartAngle();
  FStep = Range() != 0 ? FTotalAngle / Range() : 0;
  CalcRadius();
}

void TCircularGauge::DoBeforeDrawValues(const TChartDrawContext& context) {
  auto pass = FPass.Use(context);
  TCustomGaugeMinMax::DoBeforeDrawValues(context);
  CalcRadius();
}

void TCircularGauge::DrawFace() {
  TCustomGaugeMinMax::DrawFace();
  TCanvas3D* canvas = FPass.Context().Canvas;
  int inset = int(Round(0.25 * std::min(FXRadius, FYRadius)));
  // The ranges keep clear of the labels inside the scale.
  if (TChartAxis* axis = Axis(); axis != nullptr && axis->Labels()) {
    canvas->AssignFont(axis->LabelsFont());
    inset += FRotateLabels ? canvas->GetFontHeight()
                           : canvas->TextWidth(QString::fromStdString(
                                 FormatFloat(axis->AxisValuesFormat().toStdString(), Maximum())));
  }
  const TRect& f = FFaceRect;
  const TRect r{f.Left + inset, f.Top + inset, f.Right - inset, f.Bottom - inset};
  for (TGaugePointerRange* line : {RedLine(), GreenLine()})
    line->Draw(canvas, CalcValue(line->StartValue()), CalcValue(line->EndValue()), r);
}

namespace {
// A range and an increment from a file may ask for billions of ticks, which would hang the
// drawing. The page's largest dial, 0 to 32,767 by 1, draws every step; a span past it (only a
// damaged file asks for one) is spread over fewer steps, as each rotated label costs its glyphs
// anew and twice as many took two seconds.
constexpr int kMaxScaleSteps = 1 << 15;
constexpr int kSpreadScaleSteps = 1 << 14;

int ScaleStepsLimit(double span, double step) {
  return KivScaleStepsLimit(span, step, kMaxScaleSteps, kSpreadScaleSteps);
}

// The chart rectangle's centre: the title and the knob stand there.
TPoint ChartCentre(const TRect& r) {
  return TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
}
}  // namespace

void TCircularGauge::DrawAxis() {
  TChartAxis* axis = Axis();
  if (axis == nullptr || !axis->Visible()) return;
  TCanvas3D* canvas = FPass.Context().Canvas;
  const TRect& f = FFaceRect;
  const TPoint c = FCenterPoint;
  double rx = FXRadius, ry = FYRadius;
  const double start = CalcStartAngle();

  if (TChartPen* line = axis->Axis(); line->Visible()) {
    canvas->AssignVisiblePen(line);
    canvas->Brush()->SetStyle(bsClear);
    // The canvas measures angles from the right, the scale from the left: the arc runs over
    // the mirrored angles so that it lies under the scale whatever the rotation.
    const double first = start - 90;
    canvas->Arc(f.Left, f.Top, f.Right, f.Bottom, 180 - (first + FTotalAngle), 180 - first);
    const int shrink = line->Width() / 2 + 1;
    rx -= shrink;
    ry -= shrink;
  }
  const double step = axis->Increment();

  if (axis->Title()->Visible() && !axis->Title()->Caption().isEmpty()) {
    canvas->AssignFont(axis->Title()->Font());
    const QString caption = axis->Title()->Caption();
    const int w = canvas->TextWidth(caption), fh = canvas->GetFontHeight();
    const TPoint centre = ChartCentre(FPass.Context().ChartRect);
    canvas->SetBackMode(cbmTransparent);
    canvas->TextOut(centre.x - int(Round(rx / 2.5 + w * 0.5)), centre.y - int(Round(fh * 0.5)), caption);
  }

  const double range = Range();
  // The dial's own tick pointers shape the scale; the axis takes their length and pen, so the
  // hand keeps clear of the ticks.
  if (axis->Ticks()->Visible() || axis->Labels()) {
    axis->SetTickLength(Ticks()->VertSize());
    axis->SetTicks(Ticks()->Pen());
    canvas->AssignFont(axis->LabelsFont());
    canvas->AssignVisiblePen(Ticks()->Pen());
    const double fh = canvas->GetFontHeight();
    const double ix = rx - axis->TickLength(), iy = ry - axis->TickLength();
    if (range != 0 && step > 0) {
      const double w = Ticks()->HorizSize();
      KivForEachStep(Minimum(), Maximum(), step, true, ScaleStepsLimit(range, step), [&](double v, int) {
        const double theta = ScaleAngle(v);
        const double t = Radians(theta);
        const TPoint a = CalcPoint(t, c, ix, iy), b = CalcPoint(t, c, rx, ry);
        const TPoint ci = CalcPoint(Radians(theta + 0.1 * w), c, ix, iy);
        const TPoint di = CalcPoint(Radians(theta - 0.1 * w), c, ix, iy);
        const TPoint eo = CalcPoint(Radians(theta + 0.2 * w), c, rx, ry);
        const TPoint fo = CalcPoint(Radians(theta - 0.2 * w), c, rx, ry);
        // Wide at the rim, narrow inside.
        DrawAxisTick(canvas, a, ci, di, b, eo, fo);
        if (!axis->Labels()) return;
        canvas->AssignFont(axis->LabelsFont());
        const QString text = ValueText(v);
        const int tw = canvas->TextWidth(text);
        canvas->SetBackMode(cbmTransparent);
        if (FRotateLabels) {
          const double h = CalcAngleFromLength(b, tw) * 0.5;
          const TPoint p = FLabelsInside ? CalcPoint(t - h, c, ix - 0.25 * fh, iy - 0.25 * fh)
                                         : CalcPoint(t - h, c, rx + fh, ry + fh);
          canvas->RotateLabel(p.x, p.y, text, 90 - theta);
          return;
        }
        TPoint p;
        if (FLabelsInside) {
          p = CalcPoint(t, c, ix - 0.5 * fh, iy - 0.5 * fh);
          p.y -= int(Round(std::abs(theta - 90) / 180 * fh));
        } else {
          p = CalcPoint(t, c, rx + fh, ry + fh);
        }
        double bend = theta;
        if (bend > 180) bend = 360 - bend;
        if (bend < 0) bend = -bend;
        p.x -= int(Round(bend / 180 * tw));
        canvas->TextOut(p.x, p.y, text);
      });
    }
  }

  const int count = axis->MinorTickCount();
  if (range != 0 && axis->MinorTicks()->Visible() && count > 0) {
    axis->SetMinorTickLength(MinorTicks()->VertSize());
    axis->SetMinorTicks(MinorTicks()->Pen());
    canvas->AssignVisiblePen(MinorTicks()->Pen());
    const double distance = MinorTickDistance(), length = axis->MinorTickLength();
    const double mx = rx - length - distance, my = ry - length - distance;
    if (step > 0) {
      // The minor ticks of all steps stay within the same bound.
      const double steps = range / step;
      const int limit = ScaleStepsLimit(range, step);
      const int majors = steps >= 1 ? int(std::min(steps, double(limit))) : 1;
      const int minor = std::min(count, std::max(1, limit / majors));
      const double m = step / (minor + 1);
      KivForEachStep(Minimum(), Maximum() - step, step, true, limit, [&](double v, int) {
        for (int k = 1; k <= minor; ++k) {
          const double t = Radians(ScaleAngle(v + k * m));
          const TPoint q = CalcPoint(t, c, rx - distance, ry - distance);
          const TPoint p = CalcPoint(t, c, mx, my);
          MinorTicks()->Draw(canvas, p, p, p, q, p, p);
        }
      });
    }
  }
}

void TCircularGauge::DrawHand() {
  TCanvas3D* canvas = FPass.Context().Canvas;
  const double phi = CalcValue(GetValue());
  const TPoint c = FCenterPoint;
  if (TGaugeHand* hand = Hand(); hand->Visible()) {
    // The needle reaches its Distance short of the rim, whatever the dial's size.
    hand->ChangeVertSize(std::max(1, CalcDistance(KivDrawnPosition(100 - int64_t(hand->Distance())))));
    hand->Draw(canvas, phi, c, CalcDistance(hand->Offset()));
  }
  if (FEndPoint->Visible()) {
    const int along = CalcDistance(95);
    const double a = Radians(phi);
    const TPoint p{c.x - int(Round(along * std::sin(a))), c.y + int(Round(along * std::cos(a)))};
    const TColor color = FEndPoint->GetColor();
    FEndPoint->PrepareCanvas(canvas, color);
    FEndPoint->DrawPointer(canvas, false, p.x, p.y, FEndPoint->HorizSize(), FEndPoint->VertSize(), color,
                           FEndPoint->Style());
  }
  if (FCenter->Visible()) {
    const TColor color = FCenter->GetColor();
    FCenter->PrepareCanvas(canvas, color);
    // The knob's shine turns with the hand.
    FCenter->Gradient()->SetAngle(int(Round(phi) + 90));
    const TPoint centre = ChartCentre(FPass.Context().ChartRect);
    FCenter->DrawPointer(canvas, false, centre.x, centre.y, FCenter->HorizSize(), FCenter->VertSize(), color,
                         FCenter->Style());
  }
}

void RegisterKivCircularGaugeUnit() {
  RegisterKivSeries(TCircularGauge::StaticClass(), &KivMsg_CircularGauge, &KivMsg_GalleryGauges, 1);
}

void UnRegisterKivCircularGaugeUnit() {
  UnRegisterKivSeries({TCircularGauge::StaticClass()});
}
