#include "KivRose.h"

#include <QTimer>
#include <array>
#include <cmath>

#include "DateText.h"
#include "KivChart.h"
#include "KivConst.h"
#include "KivProCo.h"
#include "ScopeGuard.h"
#include "KivSeriesUnits.h"

const TEnumInfo ClockSeriesStyleInfo("TClockSeriesStyle", {"cssDecimal", "cssRoman"});

namespace {

// Compass labels of the spokes every 15 degrees, counter-clockwise from north on the left.
const std::array<const char*, 25> kCompass{"N",   "NNNW", "NNW", "NW",  "NWW", "NWWW", "W",    "SWWW", "SWW",
                                           "SW",  "SSW",  "SSSW", "S",  "SSSE", "SSE", "SE",   "SEE",  "SEEE",
                                           "E",   "NEEE", "NEE", "NE",  "NNE", "NNNE", "N"};

const std::array<const char*, 12> kRoman{"I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X", "XI", "XII"};
}  // namespace

// ---------------------------------------------------------------- flat polar base

KIV_IMPLEMENT(TCustom2DPolarSeries)

void TCustom2DPolarSeries::PrepareForGallery(bool enabled) {
  TCustomPolarSeries::PrepareForGallery(enabled);
  CircleLabelsFont()->SetSize(6);
  Pointer()->SetHorizSize(2);
  Pointer()->SetVertSize(2);
}

void TCustom2DPolarSeries::GalleryChanged3D(bool is3D) {
  TCustomPolarSeries::GalleryChanged3D(is3D);
  if (FParentChart != nullptr) FParentChart->SetView3D(false);
}

// ---------------------------------------------------------------- wind rose

KIV_PROPERTIES(TWindRoseSeries) {
  std::vector<TPropInfo> p =
      KivPolarProperties({.ClockWise = false, .LabelsMargin = false, .CircleLabels = true, .RotationAngle = 90});
  p.push_back(PropBool("MirrorAngles", &Self::MirrorAngles, &Self::SetMirrorAngles, false));
  p.push_back(PropBool("MirrorLabels", &Self::MirrorLabels, &Self::SetMirrorLabels, false));
  return p;
}

TWindRoseSeries::TWindRoseSeries(TComponent* owner) : TCustom2DPolarSeries(owner) {
  SetCircleLabels(true);
  SetRotationAngle(90);
}

double TWindRoseSeries::GetxValue(int index) const {
  const double angle = TCustom2DPolarSeries::GetxValue(index);
  return FMirrorAngles ? 360 - angle : angle;
}

QString TWindRoseSeries::GetCircleLabel(double angle, int /*index*/) {
  const double a = FMirrorLabels ? 360 - angle : angle;
  const int whole = RoundInt(a);
  if (whole >= 0 && whole <= 360 && whole % 15 == 0) return QString::fromLatin1(kCompass[size_t(whole / 15)]);
  // The half-way directions are named only at their exact angles.
  static const std::pair<double, const char*> halves[] = {{22.5, "NNW"},  {67.5, "WNW"},  {112.5, "WSW"},
                                                           {157.5, "SSW"}, {202.5, "SSE"}, {247.5, "ESE"},
                                                           {292.5, "ENE"}, {337.5, "NNE"}};
  for (const auto& [at, text] : halves)
    if (a == at) return QString::fromLatin1(text);
  return QString();
}

void TWindRoseSeries::PrepareForGallery(bool enabled) {
  TCustom2DPolarSeries::PrepareForGallery(enabled);
  SetAngleIncrement(45);
}

QStringList TWindRoseSeries::CreateSubGallery() const {
  return TCustom2DPolarSeries::CreateSubGallery() << KivMsg_Mirrored;
}

void TWindRoseSeries::SetSubGallery(int index) {
  if (index == TCustom2DPolarSeries::CreateSubGallery().size())
    SetMirrorAngles(true);
  else
    TCustom2DPolarSeries::SetSubGallery(index);
}

void TWindRoseSeries::Assign(const TPersistent* source) {
  if (auto* s = dynamic_cast<const TWindRoseSeries*>(source)) {
    FMirrorAngles = s->FMirrorAngles;
    FMirrorLabels = s->FMirrorLabels;
  }
  TCustom2DPolarSeries::Assign(source);
}

// ---------------------------------------------------------------- clock

KIV_PROPERTIES(TClockSeries) {
  return {
      // The clock draws no values: their lists, colours, sources, depth and axes stay out of its
      // files, and so do the circled base's radii and shadow; older files that hold them still
      // load. Its title, marks and events stay, and so does its colour: the hands are filled in
      // it, and a colour set in the series list would be lost at the next save.
      PropRedeclare("XValues").Unpublished(),
      PropRedeclare("YValues").Unpublished(),
      PropRedeclare("ColorEachPoint").Unpublished(),
      PropRedeclare("ColorSource").Unpublished(),
      PropRedeclare("Cursor").Unpublished(),
      PropRedeclare("Depth").Unpublished(),
      PropRedeclare("ParentChart").Unpublished(),
      PropRedeclare("DataSource").Unpublished(),
      PropRedeclare("XLabelsSource").Unpublished(),
      PropRedeclare("HorizAxis").Unpublished(),
      PropRedeclare("VertAxis").Unpublished(),
      PropRedeclare("CustomXRadius").Unpublished(),
      PropRedeclare("CustomYRadius").Unpublished(),
      PropRedeclare("Shadow").Unpublished(),
      PropObject("Brush", &Self::GetBrush, &Self::SetBrush),
      PropColor("CircleBackColor", &Self::CircleBackColor, &Self::SetCircleBackColor, clDefault),
      PropObject("CircleGradient", &Self::CircleGradient, &Self::SetCircleGradient),
      PropRedeclare("Circled").Default(int64_t{1}),
      PropBool("CircleLabels", &Self::CircleLabels, &Self::SetCircleLabels, true),
      PropObject("CircleLabelsFont", &Self::CircleLabelsFont, &Self::SetCircleLabelsFont),
      PropBool("CircleLabelsInside", &Self::CircleLabelsInside, &Self::SetCircleLabelsInside, false),
      PropBool("CircleLabelsRotated", &Self::CircleLabelsRotated, &Self::SetCircleLabelsRotated, false),
      PropObject("CirclePen", &Self::CirclePen, &Self::SetCirclePen),
      PropObject("PenHours", &Self::PenHours, &Self::SetPenHours),
      PropObject("PenMinutes", &Self::PenMinutes, &Self::SetPenMinutes),
      PropObject("PenSeconds", &Self::PenSeconds, &Self::SetPenSeconds),
      PropInt("RotationAngle", &Self::RotationAngle, &Self::SetRotationAngle, 90),
      // Declared off by default while the series shows in the legend: files keep the switch.
      PropRedeclare("ShowInLegend").Default(int64_t{0}),
      PropEnum("Style", &Self::Style, &Self::SetStyle, ClockSeriesStyleInfo, cssRoman),
      PropInt("Transparency", &Self::Transparency, &Self::SetTransparency, 0),
      PropMethod("OnGetTime", &Self::OnGetTime),
  };
}

TClockSeries::TClockSeries(TComponent* owner) : TCustom2DPolarSeries(owner) {
  Pointer()->InitVisible(false);
  Brush()->SetStyle(bsSolid);
  SetCircleLabels(true);
  SetRotationAngle(90);
  SetCircled(true);
  Add(0);
  FPenHours = CreateChartPen();
  FPenMinutes = CreateChartPen();
  FPenSeconds = CreateChartPen();
  FTimer = std::make_unique<QTimer>();
  FTimer->setInterval(1000);
  QObject::connect(FTimer.get(), &QTimer::timeout, FTimer.get(), [this] { Tick(); });
  FTimer->start();
}

TClockSeries::~TClockSeries() {
  // The chart forgets the series later, when only the base is left to do it.
  if (FParentChart != nullptr) FParentChart->SetAxisVisible(FOldAxesVisible);
}

void TClockSeries::SetStyle(TClockSeriesStyle v) {
  if (v == FStyle) return;
  FStyle = v;
  Repaint();
}

void TClockSeries::Tick() {
  FTimer->stop();
  Repaint();
  FTimer->start();
}

TDateTime TClockSeries::ClockTime() {
  TDateTime t = Now();
  if (OnGetTime) OnGetTime(this, t);
  return t;
}

QString TClockSeries::GetCircleLabel(double angle, int /*index*/) {
  int n = RoundInt((360 - angle) / 30);
  if (FStyle == cssDecimal) return QString::number(n);
  if (n == 0) n = 12;
  return n >= 1 && n <= 12 ? QString::fromLatin1(kRoman[size_t(n - 1)]) : QString::number(n);
}

void TClockSeries::SetParentChart(TCustomAxisPanel* chart) {
  TCustomAxisPanel* old = FParentChart;
  TCustom2DPolarSeries::SetParentChart(chart);
  SetAngleIncrement(30);
  if (chart != nullptr && chart != old) {
    // The clock face needs no axes; they come back when the clock leaves (Removed).
    FOldAxesVisible = chart->AxisVisible();
    chart->SetAxisVisible(false);
  }
}

void TClockSeries::Removed() {
  if (FParentChart != nullptr) FParentChart->SetAxisVisible(FOldAxesVisible);
  TCustom2DPolarSeries::Removed();
}

void TClockSeries::DoBeforeDrawValues(const TChartDrawContext& context) {
  auto pass = FPass.Use(context);
  if (Transparency() <= 0) return TCustom2DPolarSeries::DoBeforeDrawValues(context);
  TCanvas3D* c = FPass.Context().Canvas;
  TKivBlend* blend = c->BeginBlending(FPass.Context().ChartRect, Transparency());
  auto end = sysutils::ScopeGuard([c, blend] { c->EndBlending(blend); });
  TCustom2DPolarSeries::DoBeforeDrawValues(context);
}

TPoint TClockSeries::HandTip(double angle, double length) const {
  TPoint p;
  AngleToPos(angle * KivPiStep, RadiusX * length / 2, RadiusY * length / 2, p.x, p.y);
  return p;
}

void TClockSeries::DrawAllValues(const TChartDrawContext& context) {
  auto pass = FPass.Use(context);
  int hour = 0, minute = 0, second = 0, msec = 0;
  DecodeTime(ClockTime(), hour, minute, second, msec);
  TCanvas3D* c = FPass.Context().Canvas;
  c->AssignBrush(Brush(), GetSeriesColor());
  const TPoint centre{CentreX, CentreY};
  const int z = FPass.Context().EndZ;
  if (FPenHours->Visible()) {
    c->AssignVisiblePen(FPenHours.get());
    c->Arrow(true, centre, HandTip(360 - (hour * 60 + minute) * 360.0 / 720, 1.3), 14, 20, z);
  }
  if (FPenMinutes->Visible()) {
    c->AssignVisiblePen(FPenMinutes.get());
    c->Arrow(true, centre, HandTip(360 - minute * 360.0 / 60, 1.7), 10, 16, z);
  }
  const TPoint tip = HandTip(360 - (second + msec / 1000.0) * 360 / 60, 1.8);
  if (FPenSeconds->Visible()) {
    c->AssignVisiblePen(FPenSeconds.get());
    c->LineWithZ(centre.x, centre.y, tip.x, tip.y, z);
  }
  if (Pointer()->Visible()) {
    Pointer()->PrepareCanvas(c, Pointer()->GetColor());
    Pointer()->Draw(tip.x, tip.y, Pointer()->GetColor(), Pointer()->Style());
  }
}

QString TClockSeries::LegendString(int /*index*/, TLegendTextStyle /*style*/) {
  return QString::fromStdString(TimeToStr(ClockTime()));
}

void TClockSeries::Assign(const TPersistent* source) {
  if (auto* s = dynamic_cast<const TClockSeries*>(source)) {
    FPenHours->Assign(s->FPenHours.get());
    FPenMinutes->Assign(s->FPenMinutes.get());
    FPenSeconds->Assign(s->FPenSeconds.get());
    FStyle = s->FStyle;
  }
  TCustom2DPolarSeries::Assign(source);
}

// ---------------------------------------------------------------- registration

void RegisterKivRose() {
  RegisterKivSeries(TWindRoseSeries::StaticClass(), &KivMsg_GalleryWindRose, &KivMsg_GallerySamples, 1);
  RegisterKivSeries(TClockSeries::StaticClass(), &KivMsg_GalleryClock, &KivMsg_GallerySamples, 1);
}

void RegisterKivRoseUnit() {
  RegisterKivRose();
}

void UnRegisterKivRoseUnit() {
  UnRegisterKivSeries({TWindRoseSeries::StaticClass(), TClockSeries::StaticClass()});
}
