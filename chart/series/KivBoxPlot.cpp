#include "KivBoxPlot.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "KiEngineAxis.h"
#include "KivDrawLimits.h"
#include "KiEngineMarks.h"
#include "KivChart.h"
#include "KivProCo.h"
#include "KivSeriesUnits.h"

KIV_PROPERTIES(TCustomBoxSeries) {
  auto stat = [](const char* name, double (Self::*get)() const, void (Self::*set)(double)) {
    return PropFloat(name, get, set).Stored(&Self::UseCustomValues);
  };
  return {
      PropObject("ExtrOut", &Self::ExtrOut, &Self::SetExtrOut),
      PropObject("MedianPen", &Self::MedianPen, &Self::SetMedianPen),
      PropObject("MildOut", &Self::MildOut, &Self::SetMildOut),
      PropFloat("Position", &Self::Position, &Self::SetPosition),
      PropObject("SampleValues", &Self::SampleValues, &Self::SetSampleValues),
      PropFloat("WhiskerLength", &Self::WhiskerLength, &Self::SetWhiskerLength).NoDefault(),
      PropObject("WhiskerPen", &Self::WhiskerPen, &Self::SetWhiskerPen),
      PropBool("UseCustomValues", &Self::UseCustomValues, &Self::SetUseCustomValues, false),
      stat("Median", &Self::Median, &Self::SetMedian),
      stat("Quartile1", &Self::Quartile1, &Self::SetQuartile1),
      stat("Quartile3", &Self::Quartile3, &Self::SetQuartile3),
      stat("InnerFence1", &Self::InnerFence1, &Self::SetInnerFence1),
      stat("InnerFence3", &Self::InnerFence3, &Self::SetInnerFence3),
      stat("OuterFence1", &Self::OuterFence1, &Self::SetOuterFence1),
      stat("OuterFence3", &Self::OuterFence3, &Self::SetOuterFence3),
      stat("AdjacentPoint1", &Self::AdjacentPoint1, &Self::SetAdjacentPoint1),
      stat("AdjacentPoint3", &Self::AdjacentPoint3, &Self::SetAdjacentPoint3),
  };
}
// The samples travel once, under their own name.
KIV_PROPERTIES(TBoxSeries) {
  return {PropRedeclare("YValues").NotStored()};
}
KIV_PROPERTIES(THorizBoxSeries) {
  return {PropRedeclare("XValues").NotStored()};
}

TCustomBoxSeries::TCustomBoxSeries(TComponent* owner) : TPointSeries(owner) {
  ComputesShownRange = false;
  TSeriesPointer* box = Pointer();
  box->SetDraw3D(false);
  box->Pen()->SetWidth(1);
  box->SetHorizSize(15);
  box->SetVertSize(15);
  box->Brush()->SetColor(clWhite);
  Marks()->SetVisible(false);
  Marks()->GetCallout()->SetLength(0);
  FWhiskerPen = CreateChartPen();
  FMedianPen = CreateChartPen();
  FMedianPen->SetWidth(1);
  FMedianPen->SetStyle(psDot);
  FMildOut = std::make_unique<TSeriesPointer>(this);
  FMildOut->SetStyle(psCircle);
  FExtrOut = std::make_unique<TSeriesPointer>(this);
  FExtrOut->SetStyle(psStar);
}

TCustomBoxSeries::~TCustomBoxSeries() = default;

TBoxSeries::TBoxSeries(TComponent* owner) : TCustomBoxSeries(owner) {
  YValues()->SetName("Samples");
  XValues()->SetName(QString());
}

THorizBoxSeries::THorizBoxSeries(TComponent* owner) : TCustomBoxSeries(owner) {
  SetHorizontal();
}

void TCustomBoxSeries::SetParentChart(TCustomAxisPanel* chart) {
  TPointSeries::SetParentChart(chart);
  FMildOut->SetParent(chart);
  FExtrOut->SetParent(chart);
}

void TCustomBoxSeries::Assign(const TPersistent* source) {
  if (auto* s = dynamic_cast<const TCustomBoxSeries*>(source)) {
    FExtrOut->Assign(s->FExtrOut.get());
    FMedianPen->Assign(s->FMedianPen.get());
    FMildOut->Assign(s->FMildOut.get());
    FWhiskerPen->Assign(s->FWhiskerPen.get());
    FPosition = s->FPosition;
    FWhiskerLength = s->FWhiskerLength;
    FUseCustomValues = s->FUseCustomValues;
    FMedian = s->FMedian;
    FQuartile1 = s->FQuartile1;
    FQuartile3 = s->FQuartile3;
    FInnerFence1 = s->FInnerFence1;
    FInnerFence3 = s->FInnerFence3;
    FOuterFence1 = s->FOuterFence1;
    FOuterFence3 = s->FOuterFence3;
    FAdjacentPoint1 = s->FAdjacentPoint1;
    FAdjacentPoint3 = s->FAdjacentPoint3;
  }
  TPointSeries::Assign(source);
}

// ---------------------------------------------------------------- statistics

void TCustomBoxSeries::RecalcStats() {
  const TChartValueList* list = SampleValues();
  // The statistics need the samples in ascending order; the series keeps its own. A sample
  // that is not a number has no place in that order.
  std::vector<double> sorted;
  sorted.reserve(size_t(list->Count()));
  for (int i = 0; i < list->Count(); ++i)
    if (!std::isnan(list->GetValue(i))) sorted.push_back(list->GetValue(i));
  const int n = int(sorted.size());
  if (n == 0) return;
  std::sort(sorted.begin(), sorted.end());
  auto s = [&sorted](int i) { return sorted[size_t(i)]; };
  FMedian = n % 2 == 1 ? s(n / 2) : (s(n / 2 - 1) + s(n / 2)) * 0.5;
  // Linear interpolation between the samples around the fraction q, each sample sitting at
  // (k + 0.5) / n; below the first or past the last sample the end sample is taken.
  auto quartile = [&](double q) {
    int k = 0;
    while (k < n && (k + 0.5) / n < q) ++k;
    if (k == 0) return s(0);
    if (k == n) return s(n - 1);
    const double p = (k - 0.5) / n;
    return s(k - 1) + (s(k) - s(k - 1)) * (q - p) / ((k + 0.5) / n - p);
  };
  FQuartile1 = quartile(0.25);
  FQuartile3 = quartile(0.75);
  const double iqr = FQuartile3 - FQuartile1;
  FInnerFence1 = FQuartile1 - FWhiskerLength * iqr;
  FInnerFence3 = FQuartile3 + FWhiskerLength * iqr;
  FOuterFence1 = FQuartile1 - 2 * FWhiskerLength * iqr;
  FOuterFence3 = FQuartile3 + 2 * FWhiskerLength * iqr;
  FAdjacentPoint1 = s(std::min(n / 2 + 1, n - 1));
  for (int i = 0; i <= n / 2 && i < n; ++i)
    if (s(i) > FInnerFence1) {
      FAdjacentPoint1 = s(i);
      break;
    }
  FAdjacentPoint3 = s(n - 1);
  for (int i = n / 2; i < n; ++i)
    if (s(i) > FInnerFence3) {
      FAdjacentPoint3 = s(std::max(i - 1, 0));
      break;
    }
}

void TCustomBoxSeries::StatsIfNeeded() {
  if (!FUseCustomValues && Count() > 0) RecalcStats();
}

void TCustomBoxSeries::DoBeforeDrawValues(const TChartDrawContext& context) {
  TPointSeries::DoBeforeDrawValues(context);
  StatsIfNeeded();
}

double TCustomBoxSeries::SampleMaximum(double listMaximum) {
  // The axes are scaled before the series draws: the statistics must be current by then.
  StatsIfNeeded();
  double m = std::max({listMaximum, FAdjacentPoint1, FAdjacentPoint3});
  if (FUseCustomValues) m = std::max({m, FOuterFence1, FOuterFence3});
  return m;
}

double TCustomBoxSeries::SampleMinimum(double listMinimum) {
  StatsIfNeeded();
  double m = std::min({listMinimum, FAdjacentPoint1, FAdjacentPoint3});
  if (FUseCustomValues) m = std::min({m, FOuterFence1, FOuterFence3});
  return m;
}

// ---------------------------------------------------------------- geometry

const TAxisMap& TCustomBoxSeries::HMap() const {
  if (InPassNow()) return Context().HorizMap;
  static const TAxisMap none;
  const TChartAxis* a = GetHorizAxis();
  return a ? a->Map() : none;
}

const TAxisMap& TCustomBoxSeries::VMap() const {
  if (InPassNow()) return Context().VertMap;
  static const TAxisMap none;
  const TChartAxis* a = GetVertAxis();
  return a ? a->Map() : none;
}

int TCustomBoxSeries::PositionPixel() const {
  return IsVertical() ? HMap().CalcPosValue(FPosition) : VMap().CalcPosValue(FPosition);
}

int TCustomBoxSeries::SamplePixel(double value) const {
  return IsVertical() ? VMap().CalcPosValue(value) : HMap().CalcPosValue(value);
}

TCustomBoxSeries::TBoxGeometry TCustomBoxSeries::CalcValues() const {
  TBoxGeometry g;
  TRect& r = g.Box;
  const int pos = PositionPixel();
  const bool hInverted = HMap().Inverted, vInverted = VMap().Inverted;
  if (IsVertical()) {
    const int w = KivDrawnPosition(Pointer()->HorizSize());
    r = TRect{pos - w, SamplePixel(FQuartile3), pos + w, SamplePixel(FQuartile1)};
    if (hInverted) std::swap(r.Left, r.Right);
    if (vInverted) std::swap(r.Top, r.Bottom);
    g.Centre = TPoint{hInverted ? r.Left - w : r.Left + w, r.Top + (r.Bottom - r.Top) / 2};
    g.HalfWidth = w - 1;
    g.HalfHeight = (r.Bottom - r.Top) / 2 - 1;
  } else {
    const int h = KivDrawnPosition(Pointer()->VertSize());
    r = TRect{SamplePixel(FQuartile1), pos - h, SamplePixel(FQuartile3), pos + h};
    if (hInverted) std::swap(r.Left, r.Right);
    if (vInverted) std::swap(r.Top, r.Bottom);
    g.Centre = TPoint{r.Left + (r.Right - r.Left) / 2, vInverted ? r.Top - h : r.Top + h};
    g.HalfWidth = (r.Right - r.Left) / 2 - 1;
    g.HalfHeight = h - 1;
  }
  return g;
}

TSeriesPointer* TCustomBoxSeries::OutlierPointer(double v) const {
  if (v >= FInnerFence1 && v <= FInnerFence3) return nullptr;
  const bool mild = (v >= FInnerFence3 && v <= FOuterFence3) || (v >= FOuterFence1 && v <= FInnerFence1);
  return mild ? FMildOut.get() : FExtrOut.get();
}

// ---------------------------------------------------------------- drawing

void TCustomBoxSeries::DrawValue(const TChartDrawContext& context, int index) {
  auto pass = Pass(context);
  if (IsNull(index)) return;
  TSeriesPointer* p = OutlierPointer(SampleValues()->GetValue(index));
  if (p == nullptr || !p->Visible()) return;
  const int pos = PositionPixel(), v = SamplePixel(SampleValues()->GetValue(index));
  const TColor c = GetValueColor(index);
  p->PrepareCanvas(Canvas(), c);
  if (IsVertical())
    p->Draw(pos, v, c, p->Style());
  else
    p->Draw(v, pos, c, p->Style());
}

void TCustomBoxSeries::DrawAllValues(const TChartDrawContext& context) {
  auto pass = Pass(context);
  // The outliers, point by point.
  TChartSeries::DrawAllValues(context);
  TCanvas3D* c = Canvas();
  const TBoxGeometry g = CalcValues();
  const TRect& r = g.Box;
  TSeriesPointer* box = Pointer();
  const bool box3D = box->Visible() && box->Draw3D() && Context().View3D;
  if (box->Visible()) {
    const TColor color = box->Brush()->Color();
    box->PrepareCanvas(c, color);
    // In a 3D chart the box stands at the series' depth, as the median and whiskers do, solid
    // or not.
    box->DrawPointer(c, Context().View3D, g.Centre.x, g.Centre.y, g.HalfWidth, g.HalfHeight, color, box->Style());
  }
  if (FMedianPen->Visible()) {
    c->Brush()->SetStyle(bsClear);
    c->AssignVisiblePen(FMedianPen.get());
    const int m = SamplePixel(FMedian);
    if (IsVertical())
      c->HorizLine3D(r.Left, r.Right, m, StartZ);
    else
      c->VertLine3D(m, r.Top, r.Bottom, StartZ);
  }
  if (FWhiskerPen->Visible()) {
    c->AssignVisiblePen(FWhiskerPen.get());
    const int z = box3D ? MiddleZ : StartZ;
    const int a1 = SamplePixel(FAdjacentPoint1), a3 = SamplePixel(FAdjacentPoint3);
    if (IsVertical()) {
      const int centre = (r.Left + r.Right) / 2, w = KivDrawnPosition(box->HorizSize());
      c->LineWithZ(centre, r.Bottom, centre, a1, z);
      c->HorizLine3D(centre - w, centre + w, a1, z);
      c->LineWithZ(centre, r.Top, centre, a3, z);
      c->HorizLine3D(centre - w, centre + w, a3, z);
    } else {
      const int centre = (r.Top + r.Bottom) / 2, h = KivDrawnPosition(box->VertSize());
      c->LineWithZ(r.Left, centre, a1, centre, z);
      c->VertLine3D(a1, centre - h, centre + h, z);
      c->LineWithZ(r.Right, centre, a3, centre, z);
      c->VertLine3D(a3, centre - h, centre + h, z);
    }
  }
}

void TCustomBoxSeries::DrawMark(int index, const QString& text, TSeriesMarkPosition& position) {
  const int pos = PositionPixel();
  if (IsVertical()) {
    position.BoxTopLeft.x = pos - position.BoxWidth / 2;
    position.ArrowStart.x = position.ArrowEnd.x = pos;
  } else {
    position.BoxTopLeft.y = pos - position.BoxHeight / 2;
    position.ArrowStart.y = position.ArrowEnd.y = pos;
  }
  TPointSeries::DrawMark(index, text, position);
}

int TCustomBoxSeries::Clicked(const TChartDrawContext& context, int x, int y) {
  auto pass = Pass(context);
  // The outlier symbols first.
  const int pos = PositionPixel();
  for (int i = 0; i < Count(); ++i) {
    const double v = SampleValues()->GetValue(i);
    TSeriesPointer* p = OutlierPointer(v);
    if (p == nullptr || !p->Visible() || IsNull(i)) continue;
    const int px = IsVertical() ? pos : SamplePixel(v), py = IsVertical() ? SamplePixel(v) : pos;
    if (std::abs(x - px) <= p->HorizSize() && std::abs(y - py) <= p->VertSize()) return i;
  }
  if (!Pointer()->Visible() || Count() == 0) return -1;
  const TBoxGeometry g = CalcValues();
  return std::abs(x - g.Centre.x) <= g.HalfWidth && std::abs(y - g.Centre.y) <= g.HalfHeight ? 0 : -1;
}

// ---------------------------------------------------------------- samples and gallery

int TCustomBoxSeries::AddSampleValues(int count, bool /*onlyMandatory*/) {
  const double c = (FParentChart ? FParentChart->SeriesCount() + 1 : 1) * (RandomValue(10) + 3);
  BeginUpdate();
  int last = Add(-c);
  for (int b = 2; b <= count - 2; ++b) last = Add(c * b / count);
  last = Add(2 * c);
  EndUpdate();
  return last;
}

void TCustomBoxSeries::PrepareForGallery(bool enabled) {
  // As every point series' thumbnail, the second series' symbol (here its box) is a triangle.
  TPointSeries::PrepareForGallery(enabled);
  if (FParentChart == nullptr) return;
  const int n = FParentChart->SeriesCount();
  for (int i = 0; i < n; ++i) {
    auto* s = dynamic_cast<TCustomBoxSeries*>(FParentChart->Series(i));
    if (s == nullptr) continue;
    s->SetPosition(i + 1);
    s->GetBox()->SetHorizSize(12);
    s->MildOut()->SetHorizSize(3);
    s->ExtrOut()->SetVertSize(3);
    s->Clear();
    s->FillSampleValues((i + 1) * 10);
  }
}

void RegisterKivBoxPlotUnit() {
  RegisterKivSeries(TBoxSeries::StaticClass(), &KivMsg_GalleryBoxPlot, &KivMsg_GalleryStats, 2);
  RegisterKivSeries(THorizBoxSeries::StaticClass(), &KivMsg_GalleryHorizBoxPlot, &KivMsg_GalleryStats, 2);
}

void UnRegisterKivBoxPlotUnit() {
  UnRegisterKivSeries({TBoxSeries::StaticClass(), THorizBoxSeries::StaticClass()});
}
