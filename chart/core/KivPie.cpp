#include "KivPie.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <QPaintDevice>

#include "KivChart.h"
#include "KivConst.h"
#include "KivDrawLimits.h"
#include "KivProcs.h"
#include "ScopeGuard.h"
#include "KivCoreUnits.h"

const TEnumInfo MultiPieInfo("TMultiPie", {"mpAutomatic", "mpDisabled"});
const TEnumInfo PieOtherStyleInfo("TPieOtherStyle", {"poNone", "poBelowPercent", "poBelowValue"});

// ---------------------------------------------------------------- circled base

KIV_PROPERTIES(TCircledShadow) {
  return {PropRedeclare("Color").Default(int64_t{0xA0A0A0}), PropRedeclare("HorizSize").Default(int64_t{3}),
          PropRedeclare("VertSize").Default(int64_t{3})};
}

TCircledShadow::TCircledShadow(TNotifyCallback onChange) : TKivShadow(std::move(onChange)) {
  ColorDefault = 0xA0A0A0;
  SizeDefault = 3;
  SetColor(0xA0A0A0);
  SetSize(3);
}

KIV_PROPERTIES(TCircledSeries) {
  return {
      PropBool("Circled", &Self::Circled, &Self::SetCircled, false),
      PropInt("CustomXRadius", &Self::CustomXRadius, &Self::SetCustomXRadius, 0),
      PropInt("CustomYRadius", &Self::CustomYRadius, &Self::SetCustomYRadius, 0),
      PropObject("Shadow", &Self::Shadow, &Self::SetShadow),
      // Held here, published by the descendants.
      PropColor("CircleBackColor", &Self::CircleBackColor, &Self::SetCircleBackColor, clDefault).Unpublished(),
      PropObject("Gradient", &Self::Gradient, &Self::SetGradient).Unpublished(),
      PropInt("RotationAngle", &Self::RotationAngle, &Self::SetRotationAngle, 0).Unpublished(),
  };
}

TCircledSeries::TCircledSeries(TComponent* owner) : TChartSeries(owner) {
  ComputesShownRange = false;
  XValues()->SetName(KivMsg_ValuesAngle);
  FShadow = std::make_unique<TCircledShadow>([this] { Repaint(); });
  FGradient = std::make_unique<TKivGradient>([this] { Repaint(); });
}

TCircledSeries::~TCircledSeries() {
  SetParentProperties(true);
}

void TCircledSeries::SetParentProperties(bool restore) {
  if (FParentChart == nullptr || FParentChart->Canvas() == nullptr) return;
  TView3DOptions* options = FParentChart->View3DOptions();
  if (options == nullptr) return;
  if (!restore && Active() && !FParentChart->Canvas()->GetSupportsFullRotation()) {
    if (FSavedView3D == nullptr) {
      FSavedView3D = std::make_unique<TView3DOptions>();
      FSavedView3D->Assign(options);
    }
    InitCustom3DOptions(*options);
  } else if (FSavedView3D != nullptr) {
    options->Assign(FSavedView3D.get());
    FSavedView3D.reset();
  }
}

void TCircledSeries::SetParentChart(TCustomAxisPanel* chart) {
  if (chart == FParentChart) return TChartSeries::SetParentChart(chart);
  SetParentProperties(true);
  TChartSeries::SetParentChart(chart);
  SetParentProperties(false);
}

void TCircledSeries::Removed() {
  // Taken out of the chart by the chart itself: the chart gets its own 3D view back.
  SetParentProperties(true);
  TChartSeries::Removed();
}

void TCircledSeries::SetActive(bool value) {
  TChartSeries::SetActive(value);
  SetParentProperties(!value);
}

void TCircledSeries::SetRotationAngle(int degrees) {
  // The remainder keeps the sign of the angle.
  SetIntegerProperty(FRotationAngle, degrees % 360);
  RotationRad = FRotationAngle * M_PI / 180;
}

void TCircledSeries::SetCircled(bool v) {
  SetBooleanProperty(FCircled, v);
  if (FParentChart == nullptr) return;
  for (TChartSeries* s : FParentChart->SeriesList())
    if (auto* c = dynamic_cast<TCircledSeries*>(s); c != nullptr && InheritsFrom(c->ClassType())) {
      c->FCircled = v;
      if (!(c->ComponentState() & csLoading)) c->FCustomXRadius = c->FCustomYRadius = 0;
    }
}

void TCircledSeries::SetCustomXRadius(int v) {
  SetIntegerProperty(FCustomXRadius, v);
  if (FParentChart != nullptr)
    for (TChartSeries* s : FParentChart->SeriesList())
      if (auto* c = dynamic_cast<TCircledSeries*>(s); c != nullptr && InheritsFrom(c->ClassType())) c->FCustomXRadius = v;
}

void TCircledSeries::SetCustomYRadius(int v) {
  SetIntegerProperty(FCustomYRadius, v);
  if (FParentChart != nullptr)
    for (TChartSeries* s : FParentChart->SeriesList())
      if (auto* c = dynamic_cast<TCircledSeries*>(s); c != nullptr && InheritsFrom(c->ClassType())) c->FCustomYRadius = v;
}

void TCircledSeries::AngleToPos(double angle, double xRadius, double yRadius, int& x, int& y) const {
  const double dx = xRadius * std::cos(angle + RotationRad), dy = yRadius * std::sin(angle + RotationRad);
  // A NaN or endless angle or radius (from a file) is a null point: it sits at the centre.
  if (!std::isfinite(dx) || !std::isfinite(dy)) {
    x = CentreX;
    y = CentreY;
    return;
  }
  // Far outside any canvas, yet still an int after the centre is added.
  constexpr double kFar = 1 << 28;
  x = CentreX + RoundInt(std::clamp(dx, -kFar, kFar));
  y = CentreY - RoundInt(std::clamp(dy, -kFar, kFar));
}

double TCircledSeries::PointToAngle(int x, int y) const {
  double a;
  if (x == CentreX)
    a = y > CentreY ? -M_PI / 2 : M_PI / 2;
  else if (RadiusX == 0 || RadiusY == 0)
    a = 0;
  else
    a = std::atan2(double(CentreY - y) / RadiusY, double(x - CentreX) / RadiusX);
  if (a < 0) a += 2 * M_PI;
  a -= RotationRad;
  if (a < 0) a += 2 * M_PI;
  return a;
}

double TCircledSeries::PointToRadius(int x, int y) const {
  const TChartAxis* axis = GetVertAxis();
  if (axis == nullptr) return 0;
  const double r = axis->Maximum() - axis->Minimum();
  if (r == 0) return 0;
  const double dx = RadiusX != 0 ? r * (x - CentreX) / RadiusX : 0;
  const double dy = RadiusY != 0 ? r * (y - CentreY) / RadiusY : 0;
  return axis->Minimum() + std::sqrt(dx * dx + dy * dy);
}

TColor TCircledSeries::CalcCircleBackColor() const {
  TColor c = FCircleBackColor;
  if (c != clDefault || FParentChart == nullptr) return c;
  if (FParentChart->IsPrinting) return clWhite;
  if (const auto* chart = dynamic_cast<const TCustomChart*>(FParentChart); chart && !chart->BackWall()->Transparent())
    c = chart->BackWall()->Color();
  if (c == clDefault) c = FParentChart->Color();
  return c;
}

void TCircledSeries::PrepareLegendCanvas(int index, TColor& backColor, TBrushStyle& brushStyle) {
  TChartSeries::PrepareLegendCanvas(index, backColor, brushStyle);
  backColor = CalcCircleBackColor();
}

void TCircledSeries::AdjustCircleRect() {
  TRect& r = CircleBox;
  if ((r.Right - r.Left) % 2 != 0) --r.Right;
  if ((r.Bottom - r.Top) % 2 != 0) --r.Bottom;
  if (r.Right - r.Left < 4) r.Right = r.Left + 4;
  if (r.Bottom - r.Top < 4) r.Bottom = r.Top + 4;
  CircleSizeX = r.Right - r.Left;
  CircleSizeY = r.Bottom - r.Top;
  CentreX = r.Left + CircleSizeX / 2;
  CentreY = r.Top + CircleSizeY / 2;
}

void TCircledSeries::CalcRadius() {
  // A radius from a file may be any integer: it is drawn at most as far as a position reaches.
  if (FCustomXRadius != 0) {
    RadiusX = KivDrawnPosition(FCustomXRadius);
    CircleSizeX = 2 * RadiusX;
  } else {
    RadiusX = CircleSizeX / 2;
  }
  if (FCustomYRadius != 0) {
    RadiusY = KivDrawnPosition(FCustomYRadius);
    CircleSizeY = 2 * RadiusY;
  } else {
    RadiusY = CircleSizeY / 2;
  }
  CircleBox = TRect{CentreX - RadiusX, CentreY - RadiusY, CentreX + RadiusX, CentreY + RadiusY};
}

namespace {
// Horizontal over vertical resolution of the device drawn on: 1 for square pixels, and when
// the device tells nothing.
double PixelAspect(TCanvas3D* canvas) {
  TCanvas* c = canvas != nullptr ? canvas->ReferenceCanvas() : nullptr;
  const QPaintDevice* device = c != nullptr ? c->Device() : nullptr;
  if (device == nullptr) return 1;
  const int x = device->logicalDpiX(), y = device->logicalDpiY();
  return x > 0 && y > 0 ? double(x) / y : 1;
}
}  // namespace

void TCircledSeries::AdjustScreenRatio() {
  AdjustScreenRatio(FPass.IsOpen() ? FPass.Context().Canvas : nullptr, RadiusX, CircleBox, RadiusY);
}

void TCircledSeries::AdjustScreenRatio(TCanvas3D* canvas, int xRadius, TRect& r, int yRadius) {
  const double a = PixelAspect(canvas);
  const int b = RoundInt(yRadius * a);
  if (b < xRadius) {
    r.Left += xRadius - b;
    r.Right -= xRadius - b;
  } else {
    const int d = yRadius - RoundInt(xRadius / a);
    r.Top += d;
    r.Bottom -= d;
  }
}

void TCircledSeries::CheckOtherSeriesMarks() {
  if (FParentChart == nullptr) return;
  const std::vector<TChartSeries*>& list = FParentChart->SeriesList().Items();
  bool later = false;
  for (TChartSeries* s : list) {
    if (s == this) later = true;
    auto* other = dynamic_cast<TCircledSeries*>(s);
    if (other == nullptr || other == this || !other->Active() || other->ClassType() != ClassType() ||
        !other->Marks()->Visible())
      continue;
    // A lender later in the list has no circle of this paint yet: it lays its own out first.
    // So does one without points, which the chart skips (its circle would be stale or empty).
    if (FPass.IsOpen() && (later || other->Count() == 0)) {
      const TChartDrawContext& mine = FPass.Context();
      // Its own context when this is the chart's paint; else it lays out where this one draws.
      const TChartDrawContext own =
          mine.Canvas == FParentChart->Canvas() ? MakeChartDrawContext(other) : mine;
      other->DoBeforeDrawValues(own);
    }
    CircleBox = other->CircleBox;
    AdjustCircleRect();
    CalcRadius();
    return;
  }
}

void TCircledSeries::SetCircleRect(const TRect& rect) {
  CircleBox = rect;
  AdjustCircleRect();
  if (Marks()->Visible()) {
    if (FPass.IsOpen() && Canvas() != nullptr) {
      TCanvas3D* c = Canvas();
      c->AssignFont(Marks()->Font());
      int64_t room = Marks()->ArrowLength();
      if (Marks()->Pen()->Visible()) room += 2 * int64_t(Marks()->Pen()->Width());
      const int l = KivDrawnPosition(room);
      const int h = c->GetFontHeight();
      // Room for the widest mark of the whole chart, so that circles of one chart match.
      const int widest = FParentChart != nullptr ? FParentChart->MaxMarkWidth() : MaxMarkWidth();
      const int w = KivDrawnPosition(int64_t(c->TextWidth(QStringLiteral("W"))) + widest + l);
      CircleBox = TRect{CircleBox.Left + w, CircleBox.Top + l + h, CircleBox.Right - w, CircleBox.Bottom - l - h};
      AdjustCircleRect();
    }
  } else {
    CheckOtherSeriesMarks();
  }
  if (FCircled) {
    CalcRadius();
    AdjustScreenRatio();
    AdjustCircleRect();
  }
  CalcRadius();
}

void TCircledSeries::DoBeforeDrawValues(const TChartDrawContext& context) {
  auto pass = FPass.Use(context);
  TChartSeries::DoBeforeDrawValues(context);
  SetCircleRect(context.ChartRect);
}

void TCircledSeries::DrawCircleGradient() {
  if (!FPass.IsOpen()) return;
  TCanvas3D* c = Canvas();
  if (Is3D() && !c->OrthogonalView) return;
  TRect r{CentreX - CircleSizeX / 2, CentreY - CircleSizeY / 2, CentreX + CircleSizeX / 2, CentreY + CircleSizeY / 2};
  if (FShadow->Visible() && FShadow->GetSize() != 0) FShadow->DrawEllipse(c, r, FPass.Context().EndZ);
  if (Is3D()) r = c->CalcRect3D(r, FPass.Context().EndZ);
  c->ClipEllipse(TRect{r.Left, r.Top, r.Right + 2, r.Bottom + 2});
  FGradient->Draw(c, r);
  c->UnClipRectangle();
}

void TCircledSeries::Assign(const TPersistent* source) {
  if (auto* s = dynamic_cast<const TCircledSeries*>(source)) {
    FCircled = s->FCircled;
    SetRotationAngle(s->FRotationAngle);
    FCustomXRadius = s->FCustomXRadius;
    FCustomYRadius = s->FCustomYRadius;
    FCircleBackColor = s->FCircleBackColor;
    FGradient->Assign(s->FGradient.get());
    FShadow->Assign(s->FShadow.get());
  }
  TChartSeries::Assign(source);
}

// ---------------------------------------------------------------- pie parts

void TSliceValueList::Put(int index, int value) {
  if (index < 0) return;
  // Even a 0 grows the list: a list that is not empty draws the slices' side faces.
  if (index >= Count()) FItems.resize(size_t(index) + 1, 0);
  if (FItems[size_t(index)] == value) return;
  FItems[size_t(index)] = value;
  if (FOwner != nullptr) FOwner->Repaint();
}

void TSliceValueList::Delete(int index) {
  if (index >= 0 && index < Count()) FItems.erase(FItems.begin() + index);
}

void TSliceValueList::Exchange(int a, int b, int count) {
  if (FItems.empty()) return;
  if (Count() < count) FItems.resize(size_t(count), 0);
  if (a < Count() && b < Count()) std::swap(FItems[size_t(a)], FItems[size_t(b)]);
}

KIV_PROPERTIES(TPieOtherSlice) {
  return {
      PropColor("Color", &Self::Color, &Self::SetColor, clDefault),
      PropEnum("Style", &Self::Style, &Self::SetStyle, PieOtherStyleInfo, poNone),
      PropStr("Text", &Self::Text, &Self::SetText).NoDefault().Stored(&Self::IsTextStored),
      PropFloat("Value", &Self::Value, &Self::SetValue, 0.0),
      PropObject("Legend", &Self::Legend, &Self::SetLegend).Stored(&Self::HasLegend),
  };
}

TPieOtherSlice::TPieOtherSlice(TPieSeries* owner) : FOwner(owner), FText(KivMsg_PieOther) {}
TPieOtherSlice::~TPieOtherSlice() = default;

TChartLegend* TPieOtherSlice::Legend() {
  if (!FLegend) {
    FLegend = std::make_unique<TChartLegend>(FOwner ? FOwner->ParentChart() : nullptr);
    FLegend->SetVisible(false);
    FLegend->Series = FOwner;
    BindLegend(FOwner ? FOwner->ParentChart() : nullptr);
  }
  return FLegend.get();
}

void TPieOtherSlice::SetLegend(const TChartLegend* v) {
  if (v == nullptr)
    FLegend.reset();
  else
    Legend()->Assign(v);
}

void TPieOtherSlice::BindLegend(TCustomAxisPanel* chart) {
  if (!FLegend) return;
  FLegend->SetParent(chart);
  FLegend->Title()->SetParent(chart);
  FLegend->DividingLines()->OnChange = chart ? TNotifyCallback([chart] { chart->Invalidate(); }) : nullptr;
}

void TPieOtherSlice::Changed() {
  if (FOwner != nullptr) FOwner->Repaint();
}
void TPieOtherSlice::SetColor(TColor v) {
  if (v != FColor) FColor = v, Changed();
}
void TPieOtherSlice::SetStyle(TPieOtherStyle v) {
  if (v != FStyle) FStyle = v, Changed();
}
void TPieOtherSlice::SetText(const QString& v) {
  if (v != FText) FText = v, Changed();
}
void TPieOtherSlice::SetValue(double v) {
  if (v != FValue) FValue = v, Changed();
}
bool TPieOtherSlice::IsTextStored() const {
  return FText != QString(KivMsg_PieOther);
}
void TPieOtherSlice::Assign(const TPersistent* source) {
  auto* s = dynamic_cast<const TPieOtherSlice*>(source);
  if (s == nullptr) return TPersistent::Assign(source);
  FColor = s->FColor;
  FStyle = s->FStyle;
  FText = s->FText;
  FValue = s->FValue;
  SetLegend(s->FLegend.get());
}

KIV_PROPERTIES(TPieMarks) {
  return {
      PropInt("LegSize", &Self::LegSize, &Self::SetLegSize, 0),
      PropBool("VertCenter", &Self::VertCenter, &Self::SetVertCenter, false),
  };
}
void TPieMarks::SetLegSize(int v) {
  if (v == FLegSize) return;
  FLegSize = v;
  if (FOwner != nullptr) FOwner->Repaint();
}
void TPieMarks::SetVertCenter(bool v) {
  if (v == FVertCenter) return;
  FVertCenter = v;
  if (FOwner != nullptr) FOwner->Repaint();
}
void TPieMarks::Assign(const TPersistent* source) {
  auto* s = dynamic_cast<const TPieMarks*>(source);
  if (s == nullptr) return TPersistent::Assign(source);
  FLegSize = s->FLegSize;
  FVertCenter = s->FVertCenter;
}

// ---------------------------------------------------------------- pie series

KIV_PROPERTIES(TPieSeries) {
  return {
      PropInt("AngleSize", &Self::AngleSize, &Self::SetAngleSize, 360),
      PropBool("AutoMarkPosition", &Self::AutoMarkPosition, &Self::SetAutoMarkPosition, true),
      PropColor("CircleBackColor", &Self::CircleBackColor, &Self::SetCircleBackColor, clDefault),
      PropBool("ColorEachPoint", &Self::ColorEachPoint, &Self::SetColorEachPoint, true),
      PropBool("Dark3D", &Self::Dark3D, &Self::SetDark3D, true),
      PropInt("DarkPen", &Self::DarkPen, &Self::SetDarkPen, 0),
      PropInt("ExplodeBiggest", &Self::ExplodeBiggest, &Self::SetExplodeBiggest, 0),
      PropObject("Gradient", &Self::Gradient, &Self::SetGradient),
      PropInt("GradientBright", &Self::GradientBright, &Self::SetGradientBright, 0),
      PropEnum("MultiPie", &Self::MultiPie, &Self::SetMultiPie, MultiPieInfo, mpAutomatic),
      PropObject("OtherSlice", &Self::OtherSlice, &Self::SetOtherSlice),
      PropObject("PieMarks", &Self::PieMarks, &Self::SetPieMarks),
      PropObject("PiePen", &Self::PiePen, &Self::SetPiePen),
      PropObject("PieValues", &Self::PieValues, &Self::SetPieValues),
      PropInt("RotationAngle", &Self::RotationAngle, &Self::SetRotationAngle, 0),
      PropBool("UsePatterns", &Self::UsePatterns, &Self::SetUsePatterns, false),
  };
}

TPieSeries::TPieSeries(TComponent* owner)
    : TCircledSeries(owner), FExplodePercents(this), FHeightPercents(this) {
  FOtherSlice = std::make_unique<TPieOtherSlice>(this);
  FPieMarks = std::make_unique<TPieMarks>(this);
  XValues()->SetName(QString());
  YValues()->SetName(KivMsg_ValuesPie);
  Marks()->SetVisible(true);
  Marks()->SetArrowLength(8);
  SetColorEachPoint(true);
  ColorEditable = false;
  // Slices are placed by their index; the X list only marks grouped points while drawing, and
  // neither a chart file nor an export should carry it.
  UseNotMandatory = false;
  Gradient()->SetStartColor(clWhite);
  Gradient()->SetDirection(gdRadial);
}

TPieSeries::~TPieSeries() {
  // Left armed only by a drawing that failed: its chart may be going too.
  if (FRestoreChartRect) FRestoreChartRect->Dismiss();
}

void TPieSeries::InitCustom3DOptions(TView3DOptions& options) {
  options.SetOrthogonal(false);
  options.SetRotation(360);
  options.SetElevation(315);
  options.SetPerspective(0);
  options.SetTilt(0);
}

void TPieSeries::SetMultiPie(TMultiPie v) {
  if (v == FMultiPie) return;
  FMultiPie = v;
  Repaint();
}

int TPieSeries::PieCount() const {
  if (FParentChart == nullptr) return 1;
  int n = 0;
  for (TChartSeries* s : FParentChart->SeriesList())
    if (s->Active() && s->ClassType() == ClassType()) ++n;
  return n;
}

void TPieSeries::RemoveOtherSlice() {
  for (int i = Count() - 1; i >= 0; --i)
    if (IsOtherSlice(i)) {
      auto quiet = sysutils::ScopedAssign(FUpdateDepth, FUpdateDepth + 1);
      TChartSeries::Delete(i);
    }
}

void TPieSeries::DoBeforeDrawChart() {
  TCircledSeries::DoBeforeDrawChart();
  auto quiet = sysutils::ScopedAssign(FUpdateDepth, FUpdateDepth + 1);
  // The grouped slice is made anew for every paint: a mark the user placed stays with it.
  std::optional<TSeriesMarkPosition> placed;
  for (int i = 0; i < Count(); ++i)
    if (const TSeriesMarkPosition* p = Marks()->Positions().Get(i); p != nullptr && p->IsCustom && IsOtherSlice(i))
      placed = *p;
  if (PieValues()->Order() != loNone) PieValues()->Sort();
  RemoveOtherSlice();
  SliceAngles.clear();
  const std::span<double> xs = XValues()->EditValues();
  for (size_t i = 0; i < xs.size(); ++i) xs[i] = double(i);
  const double total = PieValues()->GetTotalABS();
  if (FOtherSlice->Style() == poNone || total <= 0) return;
  double sum = 0;
  bool any = false;
  for (int i = 0; i < Count(); ++i) {
    double v = std::abs(PieValues()->GetValue(i));
    const double measure = FOtherSlice->Style() == poBelowPercent ? v * 100 / total : v;
    if (measure < FOtherSlice->Value()) {
      xs[size_t(i)] = kGroupedX;
      sum += v;
      any = true;
    }
  }
  if (!any) return;
  // Added last (ascending X); angles and percentages stay proportional to the points' own total.
  const int index = AddXY(kOtherSliceX, sum, FOtherSlice->Text(), FOtherSlice->Color());
  PieValues()->SetTotalABS(total);
  if (placed && index >= 0) Marks()->Positions().Put(index, *placed);
}

void TPieSeries::CalcAngles() {
  const int n = Count();
  SliceAngles.assign(size_t(n), TPieAngle{});
  const bool grouping = FOtherSlice->Style() != poNone;
  double total = 0;
  for (int i = 0; i < n; ++i)
    if (!IsOtherSlice(i)) total += std::abs(PieValues()->GetValue(i));
  if (!grouping && FirstValueIndex >= 0 && !(FirstValueIndex == 0 && LastValueIndex == n - 1)) {
    total = 0;
    for (int i = FirstValueIndex; i <= LastValueIndex; ++i) total += std::abs(PieValues()->GetValue(i));
  }
  const double full = FAngleSize * M_PI / 180;
  const double factor = total != 0 ? full / total : 0;
  const int first = FirstValueIndex >= 0 ? FirstValueIndex : 0;
  const int last = FirstValueIndex >= 0 ? LastValueIndex : n - 1;
  double sum = 0, previous = 0;
  for (int i = first; i <= last && i < n; ++i) {
    TPieAngle& a = SliceAngles[size_t(i)];
    // Without a total every slice spans the whole sweep.
    a.StartAngle = i == first || total == 0 ? 0 : previous;
    if (BelongsToOtherSlice(i)) {
      a.EndAngle = a.StartAngle;
    } else if (total == 0) {
      a.EndAngle = full;
    } else {
      sum += std::abs(PieValues()->GetValue(i));
      a.EndAngle = sum == total ? full : sum * factor;
      a.EndAngle = std::min(a.EndAngle, a.StartAngle + full);
    }
    a.MiddleAngle = (a.StartAngle + a.EndAngle) / 2;
    previous = a.EndAngle;
  }
}

void TPieSeries::CalcFirstLastVisibleIndex(const TChartDrawContext& /*context*/) {
  FirstValueIndex = Count() > 0 ? 0 : -1;
  LastValueIndex = Count() - 1;
  if (FOtherSlice->Style() != poNone || FParentChart == nullptr || FParentChart->MaxPointsPerPage() <= 0) return;
  int first = 0, last = 0;
  CalcFirstLastPage(first, last);
  FirstValueIndex = first < Count() ? first : -1;
  LastValueIndex = std::min(last, Count() - 1);
}

void TPieSeries::CalcExplodedRadius(int index, int& xr, int& yr) const {
  const double e = FExplodePercents[index] / 100.0;
  xr = RoundInt(RadiusX * (1 + e));
  yr = RoundInt(RadiusY * (1 + e));
}

void TPieSeries::CalcExplodedOffset(int index, int& dx, int& dy) const {
  dx = dy = 0;
  const int e = FExplodePercents[index];
  if (!ExplodedDraw || e <= 0 || size_t(index) >= SliceAngles.size()) return;
  const double angle = SliceAngles[size_t(index)].MiddleAngle + RotationRad;
  // A file's explode percent may be any integer: the offset stays within a picture's reach.
  dx = KivDrawnPixels(std::cos(angle) * RadiusX * e / 100.0);
  dy = KivDrawnPixels(std::sin(angle) * e / 100.0 * RadiusY);
}

void TPieSeries::CalcExplodeBiggest() {
  int best = -1;
  const bool paged = FParentChart != nullptr && FParentChart->MaxPointsPerPage() > 0;
  const int from = paged ? FirstValueIndex : 0, to = paged ? LastValueIndex : Count() - 1;
  for (int i = std::max(0, from); i <= to; ++i)
    if (best == -1 || PieValues()->GetValue(i) > PieValues()->GetValue(best)) best = i;
  if (best >= 0) FExplodePercents.Put(best, FExplodeBiggest);
}

int TPieSeries::SliceEndZ(int index) const {
  const int h = FHeightPercents[index];
  const TChartDrawContext& c = FPass.Context();
  if (h == 0) return c.EndZ;
  return c.StartZ + RoundInt(h * (c.EndZ - c.StartZ) * 0.01);
}

TBrushStyle TPieSeries::SliceBrushStyle(int index) const {
  static const TBrushStyle patterns[] = {bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross};
  const bool mono = FParentChart != nullptr && FParentChart->Monochrome();
  if ((FUsePatterns || mono) && index >= 0) return patterns[index % 6];
  return bsSolid;
}

TColor TPieSeries::GradientStartFor(TColor color) const {
  if (FGradientBright > 0) return ApplyBright(color, uint8_t(std::min(FGradientBright, 255)));
  if (FGradientBright < 0) return ApplyDark(color, uint8_t(std::min(-FGradientBright, 255)));
  return Gradient()->StartColor();
}

void TPieSeries::PreparePiePen(int index) {
  PreparePiePen(Canvas(), index);
}

void TPieSeries::PreparePiePen(TCanvas3D* c, int index) {
  if (FDarkPen > 0 && index >= 0)
    c->AssignVisiblePenColor(PiePen(), ApplyDark(GetValueColor(index), uint8_t(255 - std::min(FDarkPen, 255))));
  else
    c->AssignVisiblePen(PiePen());
}

void TPieSeries::DoBeforeDrawValues(const TChartDrawContext& context) {
  FCellContext.reset();
  // Left armed by a drawing that failed half-way: the rectangle it kept is no longer the chart's.
  if (FRestoreChartRect) FRestoreChartRect->Dismiss();
  FRestoreChartRect.reset();
  const int pies = PieCount();
  if (FMultiPie == mpAutomatic && pies >= 2 && FParentChart != nullptr) {
    const int columns = RoundInt(std::sqrt(double(pies)));
    const int rows = RoundInt(std::sqrt(double(pies)) + 0.5);
    int k = 0;
    for (TChartSeries* s : FParentChart->SeriesList()) {
      if (s == this) break;
      if (s->Active() && s->ClassType() == ClassType()) ++k;
    }
    const TRect& r = context.ChartRect;
    const int w = (r.Right - r.Left) / columns, h = (r.Bottom - r.Top) / rows;
    const int col = k % columns, row = k / columns;
    TRect cell{r.Left + col * w, r.Top + row * h, r.Left + (col + 1) * w, r.Top + (row + 1) * h};
    if (context.View3D) cell = context.Canvas->CalcRect3D(cell, 0);
    FCellContext = std::make_unique<TChartDrawContext>(context);
    FCellContext->ChartRect = cell;
    // The cell is the chart rectangle while this pie draws: its marks clip to it.
    SavedChartRect = FParentChart->ChartArea;
    FParentChart->ChartArea = cell;
    FRestoreChartRect = std::make_unique<sysutils::ScopeGuard<std::function<void()>>>([this] {
      if (FParentChart != nullptr) FParentChart->ChartArea = SavedChartRect;
    });
  }
  TCircledSeries::DoBeforeDrawValues(CellOr(context));
}

void TPieSeries::DoAfterDrawValues() {
  FCellContext.reset();
  FRestoreChartRect.reset();
  TCircledSeries::DoAfterDrawValues();
}

void TPieSeries::DrawOtherLegend() {
  if (!FOtherSlice->HasLegend() || !FOtherSlice->Legend()->Visible()) return;
  auto drawing = sysutils::ScopedAssign(FOtherLegendDrawing, true);
  FOtherSlice->Legend()->Series = this;
  FOtherSlice->Legend()->DrawLegend();
}

void TPieSeries::SetParentChart(TCustomAxisPanel* chart) {
  // The kept rectangle is the old chart's.
  if (FRestoreChartRect && chart != FParentChart) FRestoreChartRect->Dismiss();
  TCircledSeries::SetParentChart(chart);
  if (FOtherSlice) FOtherSlice->BindLegend(chart);
}

void TPieSeries::DrawAllValues(const TChartDrawContext& context) {
  if (FirstValueIndex < 0) return;
  auto pass = FPass.Use(CellOr(context));
  if (FExplodeBiggest > 0) CalcExplodeBiggest();
  CalcAngles();
  int biggest = -1;
  for (int i = FirstValueIndex; i <= LastValueIndex; ++i)
    if (FExplodePercents[i] > 0 && (biggest == -1 || FExplodePercents[i] > FExplodePercents[biggest])) biggest = i;
  ExplodedDraw = biggest != -1 || !FHeightPercents.Empty();
  if (biggest != -1) {
    int dx = 0, dy = 0;
    CalcExplodedOffset(biggest, dx, dy);
    CircleBox = TRect{CircleBox.Left + std::abs(dx) / 2, CircleBox.Top + std::abs(dy) / 2,
                      CircleBox.Right - std::abs(dx) / 2, CircleBox.Bottom - std::abs(dy) / 2};
    AdjustCircleRect();
    CalcRadius();
  }
  TCanvas3D* c = Canvas();
  if (Shadow()->Visible() && Shadow()->GetSize() != 0)
    Shadow()->DrawEllipse(c, CircleBox, FPass.Context().EndZ - 10);
  const bool partial = FAngleSize != 360 || FDonutPercent != 0;
  if (!Is3D() || (!ExplodedDraw && !partial) || c->GetSupportsFullRotation()) {
    for (int i = FirstValueIndex; i <= LastValueIndex; ++i) DrawValue(FPass.Context(), i);
  } else {
    DrawSlicesSorted(partial);
  }
  // With the slices, so that the marks come over it.
  DrawOtherLegend();
}

// Painter's order for 3D slices that show their sides.
void TPieSeries::DrawSlicesSorted(bool partial) {
  const double full = FAngleSize * M_PI / 180, q = full / 4;
  std::vector<std::pair<double, int>> keys;
  for (int i = FirstValueIndex; i <= LastValueIndex; ++i) {
    double a = SliceAngles[size_t(i)].MiddleAngle + RotationRad;
    if (a > full) a -= full;
    const double key = a <= q ? q - a : (a - q <= M_PI ? a - q : full - (a - q));
    keys.emplace_back(key, i);
  }
  std::stable_sort(keys.begin(), keys.end(), [](auto& a, auto& b) { return a.first < b.first; });
  SliceOrder.clear();
  for (auto& k : keys) SliceOrder.push_back(k.second);
  for (int i : SliceOrder) {
    auto sides = sysutils::ScopedAssign(ExplodedDraw,
                                        ExplodedDraw || (partial && (i == FirstValueIndex || i == LastValueIndex)));
    DrawValue(FPass.Context(), i);
  }
}

void TPieSeries::DrawValue(const TChartDrawContext& context, int index) {
  auto pass = FPass.Use(context);
  if (CircleSizeX < 5 || CircleSizeY < 5 || BelongsToOtherSlice(index)) return;
  TCanvas3D* c = Canvas();
  CheckAngles();
  const bool mono = FParentChart != nullptr && FParentChart->Monochrome();
  const TColor color = mono ? clBlack : GetValueColor(index);
  // The gradient follows the slice while it draws; its own colours are the user's and go back.
  TKivGradient* gradient = Gradient();
  const sysutils::ScopeGuard keepGradient([gradient, end = gradient->EndColor(), start = gradient->StartColor()] {
    auto quiet = sysutils::ScopedAssign(gradient->OnChange, TNotifyCallback{});
    gradient->SetEndColor(end);
    gradient->SetStartColor(start);
  });
  if (color == clNone) {
    c->Brush()->SetStyle(bsClear);
  } else {
    c->Brush()->SetStyle(SliceBrushStyle(index));
    c->Brush()->SetColor(color);
    c->SetBackColor(CalcCircleBackColor());
    if (gradient->Visible()) {
      auto quiet = sysutils::ScopedAssign(gradient->OnChange, TNotifyCallback{});
      gradient->SetEndColor(color);
      gradient->SetStartColor(GradientStartFor(color));
    }
  }
  PreparePiePen(index);
  DrawPie(index);
}

void TPieSeries::DrawPie(int index) {
  TCanvas3D* c = Canvas();
  const TPieAngle& a = SliceAngles[size_t(index)];
  int dx = 0, dy = 0;
  CalcExplodedOffset(index, dx, dy);
  if (Is3D()) {
    c->Pie3D(CentreX + dx, CentreY - dy, RadiusX, RadiusY, FPass.Context().StartZ, SliceEndZ(index),
             a.StartAngle + RotationRad, a.EndAngle + RotationRad, FDark3D, ExplodedDraw, FDonutPercent,
             Gradient()->Visible() ? Gradient() : nullptr);
    return;
  }
  if (FDonutPercent == 0) {
    int x1, y1, x2, y2;
    AngleToPos(a.StartAngle, RadiusX, RadiusY, x1, y1);
    AngleToPos(a.EndAngle, RadiusX, RadiusY, x2, y2);
    if (x1 != x2 || y1 != y2 || Count() == 1 || a.EndAngle - a.StartAngle > 1)
      c->Pie(CircleBox.Left + dx, CircleBox.Top - dy, CircleBox.Right + dx, CircleBox.Bottom - dy, x1 + dx, y1 - dy,
             x2 + dx, y2 - dy);
  } else if (PieValues()->GetValue(index) != 0) {
    c->Donut(CentreX + dx, CentreY - dy, RadiusX, RadiusY, a.StartAngle + RotationRad, a.EndAngle + RotationRad,
             FDonutPercent);
  }
}

int TPieSeries::CalcClickedPie(int x, int y, bool withExplode) {
  CheckAngles();
  // Asked outside a paint (the pie slices tool asks on a mouse move), the slices are projected
  // as the chart's last paint drew them.
  return InPass([&] {
    TCanvas3D* c = Canvas();
    for (int i = 0; i < Count() && size_t(i) < SliceAngles.size(); ++i) {
      if (BelongsToOtherSlice(i)) continue;
      const TPieAngle& a = SliceAngles[size_t(i)];
      int dx = 0, dy = 0;
      if (withExplode) CalcExplodedOffset(i, dx, dy);
      TPoint p[32];
      AngleToPos(a.StartAngle, RadiusX, RadiusY, p[0].x, p[0].y);
      p[1] = TPoint{CentreX, CentreY};
      const double step = (a.EndAngle - a.StartAngle) / 30;
      for (int k = 0; k < 30; ++k) AngleToPos(a.EndAngle - k * step, RadiusX, RadiusY, p[k + 2].x, p[k + 2].y);
      for (TPoint& q : p) {
        q.x += dx;
        q.y -= dy;
        if (c != nullptr && Is3D()) q = c->Calculate3DPosition(q, FPass.Context().EndZ);
      }
      if (PointInPolygon(TPoint{x, y}, p, 31)) return i;
    }
    return -1;
  });
}

int TPieSeries::Clicked(const TChartDrawContext& context, int x, int y) {
  auto pass = FPass.Use(context);
  return CalcClickedPie(x, y, true);
}

void TPieSeries::CalcSelectionPos(int index, int& x, int& y) {
  CheckAngles();
  int xr, yr;
  CalcExplodedRadius(index, xr, yr);
  AngleToPos(SliceAngles[size_t(index)].MiddleAngle, xr, yr, x, y);
}

void TPieSeries::DrawMark(int index, const QString& text, TSeriesMarkPosition& position) {
  if (BelongsToOtherSlice(index) || size_t(index) >= SliceAngles.size()) return;
  int xr, yr;
  CalcExplodedRadius(index, xr, yr);
  const double angle = SliceAngles[size_t(index)].MiddleAngle;
  if (FParentChart != nullptr) {
    // Marks are drawn after the slices, in the chart's current context.
    const TChartDrawContext context = CurrentContext();
    auto pass = FPass.Use(context);
    Marks()->ZPosition = SliceEndZ(index);
  }
  const int length = Marks()->ArrowLength(), distance = Marks()->GetCallout()->Distance();
  TPoint& end = position.ArrowEnd;
  TPoint& start = position.ArrowStart;
  // Lengths from the file: the radii are summed wide.
  AngleToPos(angle, double(xr) + length + distance, double(yr) + length + distance, end.x, end.y);
  AngleToPos(angle, double(xr) + distance, double(yr) + distance, start.x, start.y);
  const bool right = end.x > CentreX, below = end.y > CentreY;
  TPoint& box = position.BoxTopLeft;
  box.x = right ? end.x : end.x - position.BoxWidth;
  box.y = below ? end.y : end.y - position.BoxHeight;
  if (FPieMarks->VertCenter()) end.y += below ? position.BoxHeight / 2 : -position.BoxHeight / 2;
  position.HasBendPoint = false;
  // The callout stays fixed to its slice: a mark the user placed keeps its box, not its start.
  position.KeepArrowStart = true;
  if (const int leg = KivDrawnPosition(FPieMarks->LegSize()); leg > 0) {
    // A horizontal leg between the callout and the box, never pointing back at the pie.
    position.HasBendPoint = true;
    if (right ? end.x - leg < start.x : end.x + leg > start.x) {
      position.BendPoint.x = start.x;
      end.x += right ? leg : -leg;
      box.x += right ? leg : -leg;
    } else {
      position.BendPoint.x = right ? end.x - leg : end.x + leg;
    }
    position.BendPoint.y = end.y;
  }
  if (FAutoMarkPosition) Marks()->AntiOverlap(std::max(FirstValueIndex, 0), index, position);
  TCircledSeries::DrawMark(index, text, position);
}

int TPieSeries::CalcXPos(int index) {
  return IsOtherSlice(index) ? 0 : TCircledSeries::CalcXPos(index);
}

// A pie never widens an axis: the axes' own extremes.
double TPieSeries::MaxXValue() {
  TChartAxis* a = GetHorizAxis();
  return a != nullptr ? a->Maximum() : 0;
}
double TPieSeries::MinXValue() {
  TChartAxis* a = GetHorizAxis();
  return a != nullptr ? a->Minimum() : 0;
}
double TPieSeries::MaxYValue() {
  TChartAxis* a = GetVertAxis();
  return a != nullptr ? a->Maximum() : 0;
}
double TPieSeries::MinYValue() {
  TChartAxis* a = GetVertAxis();
  return a != nullptr ? a->Minimum() : 0;
}

int TPieSeries::CountLegendItems() {
  int n = 0;
  for (int i = 0; i < Count(); ++i)
    if (BelongsToOtherSlice(i) == FOtherLegendDrawing) ++n;
  return n;
}

int TPieSeries::LegendToValueIndex(int index) const {
  int n = -1;
  for (int i = 0; i < Count(); ++i)
    if (BelongsToOtherSlice(i) == FOtherLegendDrawing && ++n == index) return i;
  return index;
}

void TPieSeries::PrepareLegendCanvas(int index, TColor& backColor, TBrushStyle& brushStyle) {
  TCircledSeries::PrepareLegendCanvas(index, backColor, brushStyle);
  backColor = CalcCircleBackColor();
  if (FParentChart != nullptr && FParentChart->Canvas() != nullptr) PreparePiePen(FParentChart->Canvas(), index);
  brushStyle = SliceBrushStyle(index);
}

void TPieSeries::DrawLegendShape(int index, const TRect& rect) {
  TCircledSeries::DrawLegendShape(index, rect);
  const TColor color = index == -1 ? GetSeriesColor() : GetValueColor(index);
  if (!Gradient()->Visible() || color == clNone || FParentChart == nullptr) return;
  TCanvas3D* canvas = FParentChart->Canvas();
  TKivGradient g;
  g.Assign(Gradient());
  g.SetEndColor(color);
  g.SetStartColor(GradientStartFor(color));
  g.Draw(canvas, rect);
  canvas->Brush()->SetStyle(bsClear);
  canvas->Rectangle(rect);
}

void TPieSeries::DrawLegendShape(TCanvas3D* canvas, int index, const TRect& rect) {
  const TColor color = GetValueColor(index);
  canvas->Brush()->SetStyle(SliceBrushStyle(index));
  canvas->Brush()->SetColor(color);
  canvas->SetBackColor(CalcCircleBackColor());
  canvas->AssignVisiblePen(PiePen());
  canvas->Rectangle(rect);
  if (Gradient()->Visible() && color != clNone) {
    TKivGradient g;
    g.Assign(Gradient());
    g.SetEndColor(color);
    g.Draw(canvas, rect);
    canvas->Brush()->SetStyle(bsClear);
    canvas->Rectangle(rect);
  }
}

void TPieSeries::Delete(int index) {
  FExplodePercents.Delete(index);
  FHeightPercents.Delete(index);
  SliceAngles.clear();
  TCircledSeries::Delete(index);
}

void TPieSeries::Clear() {
  SliceAngles.clear();
  TCircledSeries::Clear();
}

void TPieSeries::ClearLists() {
  FExplodePercents.Clear();
  FHeightPercents.Clear();
  TCircledSeries::ClearLists();
}

void TPieSeries::SwapValueIndex(int a, int b) {
  FExplodePercents.Exchange(a, b, Count());
  FHeightPercents.Exchange(a, b, Count());
  TCircledSeries::SwapValueIndex(a, b);
}

void TPieSeries::CheckOrder() {
  XValues()->SetOrder(loAscending);
}

void TPieSeries::WriteData(TStream& stream) {
  // The other slice is made at paint time: the file keeps the points as the user gave them.
  RemoveOtherSlice();
  TCircledSeries::WriteData(stream);
}

int TPieSeries::AddSampleValues(int count, bool) {
  static const TKivMsgId* labels[] = {&KivMsg_PieSample1, &KivMsg_PieSample2, &KivMsg_PieSample3, &KivMsg_PieSample4,
                                    &KivMsg_PieSample5, &KivMsg_PieSample6, &KivMsg_PieSample7, &KivMsg_PieSample8};
  int last = -1;
  for (int i = 0; i < count; ++i) last = Add(1 + RandomValue(1000), *labels[i % 8]);
  return last;
}

QStringList TPieSeries::CreateSubGallery() const {
  return {KivMsg_Normal, KivMsg_Patterns, KivMsg_Exploded, KivMsg_Shadow,
          KivMsg_Marks,  KivMsg_SemiPie,  KivMsg_NoBorder, KivMsg_DarkPen};
}

void TPieSeries::SetSubGallery(int index) {
  switch (index) {
    case 1:
      SetUsePatterns(true);
      Gradient()->SetVisible(false);
      break;
    case 2:
      SetExplodeBiggest(30);
      break;
    case 3:
      Shadow()->SetHorizSize(10);
      Shadow()->SetVertSize(10);
      break;
    case 4:
      Marks()->SetVisible(true);
      Clear();
      Add(30, QStringLiteral("A"));
      Add(70, QStringLiteral("B"));
      break;
    case 5:
      SetAngleSize(180);
      break;
    case 6:
      PiePen()->SetVisible(false);
      break;
    case 7:
      SetDarkPen(32);
      break;
    default:
      break;
  }
}

void TPieSeries::PrepareForGallery(bool enabled) {
  TCircledSeries::PrepareForGallery(enabled);
  FillSampleValues(8);
  if (FParentChart != nullptr) FParentChart->SetChart3DPercent(75);
  Marks()->SetArrowLength(0);
  Marks()->SetDrawEvery(1);
  Gradient()->SetVisible(true);
  DisableRotation();
}

void TPieSeries::DisableRotation() {
  if (FParentChart == nullptr) return;
  TView3DOptions* view = FParentChart->View3DOptions();
  view->SetOrthogonal(false);
  view->SetRotation(0);
  view->SetElevation(305);
}

void TPieSeries::GalleryChanged3D(bool is3D) {
  TCircledSeries::GalleryChanged3D(is3D);
  DisableRotation();
  SetCircled(!is3D);
}

void TPieSeries::Assign(const TPersistent* source) {
  if (auto* s = dynamic_cast<const TPieSeries*>(source)) {
    FAngleSize = s->FAngleSize;
    FAutoMarkPosition = s->FAutoMarkPosition;
    FDark3D = s->FDark3D;
    FDarkPen = s->FDarkPen;
    FExplodeBiggest = s->FExplodeBiggest;
    FExplodePercents.Assign(s->FExplodePercents);
    FHeightPercents.Assign(s->FHeightPercents);
    FMultiPie = s->FMultiPie;
    FUsePatterns = s->FUsePatterns;
    FOtherSlice->Assign(s->FOtherSlice.get());
    FPieMarks->Assign(s->FPieMarks.get());
  }
  TCircledSeries::Assign(source);
  SetColorEachPoint(true);
}

void RegisterKivPieUnit() {
  RegisterClasses({TCircledShadow::StaticClass(), TPieOtherSlice::StaticClass(), TPieMarks::StaticClass(),
                   TPieSeries::StaticClass()});
}

void UnRegisterKivPieUnit() {
}
