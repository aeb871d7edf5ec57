#include "KivFunnel.h"

#include "FloatText.h"
#include "KiEngineAxis.h"
#include "KiEngineMarks.h"
#include "KivChart.h"
#include "KivProCo.h"
#include "KivProcs.h"
#include "KivSeriesUnits.h"

KIV_PROPERTIES(TFunnelSeries) {
  return {
      // The quotes travel once, under their own name.
      PropRedeclare("YValues").NotStored(),
      PropRedeclare("Brush"),
      PropRedeclare("Pen"),
      PropColor("AboveColor", &Self::AboveColor, &Self::SetAboveColor, 32768),
      PropBool("AutoUpdate", &Self::AutoUpdate, &Self::SetAutoUpdate, true),
      PropColor("BelowColor", &Self::BelowColor, &Self::SetBelowColor, 255),
      PropFloat("DifferenceLimit", &Self::DifferenceLimit, &Self::SetDifferenceLimit).NoDefault(),
      PropObject("LinesPen", &Self::LinesPen, &Self::SetLinesPen),
      PropObject("OpportunityValues", &Self::OpportunityValues, &Self::SetOpportunityValues),
      PropObject("QuoteValues", &Self::QuoteValues, &Self::SetQuoteValues),
      PropBool("QuotesSorted", &Self::QuotesSorted, &Self::SetQuotesSorted, false),
      PropColor("WithinColor", &Self::WithinColor, &Self::SetWithinColor, 65535),
  };
}

TFunnelSeries::TFunnelSeries(TComponent* owner) : TChartSeries(owner) {
  XValues()->SetName(QString());
  XValues()->SetOrder(loNone);
  YValues()->SetName(KivMsg_QuoteValues);
  YValues()->SetOrder(loDescending);
  FOpportunityValues = new TChartValueList(this, KivMsg_OpportunityValues);
  FOpportunityValues->SetOrder(loNone);
  FLinesPen = CreateChartPen();
  SetPercentFormat(KivMsg_FunnelPercent);
  OnGetMarkText = [](TChartSeries* sender, int index, QString& text) {
    auto* s = static_cast<TFunnelSeries*>(sender);
    const double quote = s->QuoteValues()->GetValue(index);
    // A zero quote reads 0 rather than dividing by zero.
    const double percent = quote == 0 ? 0 : s->OpportunityValues()->GetValue(index) * 100 / quote;
    text = QString::fromStdString(FormatFloat(s->PercentFormat().toStdString(), percent));
  };
  ColorEditable = false;
}

TFunnelSeries::~TFunnelSeries() = default;

void TFunnelSeries::Assign(const TPersistent* source) {
  if (auto* s = dynamic_cast<const TFunnelSeries*>(source)) {
    FAboveColor = s->FAboveColor;
    FWithinColor = s->FWithinColor;
    FBelowColor = s->FBelowColor;
    FDifferenceLimit = s->FDifferenceLimit;
    FAutoUpdate = s->FAutoUpdate;
    FQuotesSorted = s->FQuotesSorted;
    FLinesPen->Assign(s->FLinesPen.get());
  }
  TChartSeries::Assign(source);
}

// The outline is not stored: a funnel read from a file computes it from its points, which
// the settings read before them could not.
void TFunnelSeries::Loaded() {
  TChartSeries::Loaded();
  Recalc();
}

// ---------------------------------------------------------------- properties

void TFunnelSeries::SetDifferenceLimit(double v) {
  if (v == FDifferenceLimit) return;
  FDifferenceLimit = v;
  if (FAutoUpdate) Recalc();
  Repaint();
}

void TFunnelSeries::SetAutoUpdate(bool v) {
  if (v == FAutoUpdate) return;
  FAutoUpdate = v;
  if (v) Recalc();
  Repaint();
}

void TFunnelSeries::SetQuotesSorted(bool v) {
  FQuotesSorted = v;
  FSorted = v;
}

// ---------------------------------------------------------------- points

void TFunnelSeries::SortByQuote() {
  YValues()->Sort();
  XValues()->FillSequence();
  FSorted = true;
}

int TFunnelSeries::AddSegment(double quote, double opportunity, const QString& label, TColor color) {
  FOpportunityValues->StageValue(opportunity);
  // In the order added; the quotes are sorted below, unless they come sorted already.
  const int index = AddXY(Count(), quote, label, color);
  if (FQuotesSorted) return index;
  SortByQuote();
  return YValues()->Locate(quote);
}

void TFunnelSeries::Recalc() {
  if (!FSorted) SortByQuote();
  const int n = Count();
  if (n == 0) return;
  FQ0 = YValues()->First();
  FQL = YValues()->Last();
  FStep = (FQ0 - FQL) * 0.5 / n;
}

int TFunnelSeries::AddSampleValues(int count, bool /*onlyMandatory*/) {
  BeginUpdate();
  for (int k = 0; k < count; ++k)
    AddSegment(count * 2.3 * (k + 1), (2.3 - RandomValue(2)) * count * (k + 2), KivMsg_FunnelSegment + QString::number(k + 1));
  EndUpdate();
  Recalc();
  return Count() - 1;
}

// ---------------------------------------------------------------- geometry

double TFunnelSeries::Ratio(int index) const {
  const double quote = YValues()->GetValue(index);
  return quote == 0 ? 0 : FOpportunityValues->GetValue(index) / quote;
}

TColor TFunnelSeries::SegmentColor(int index) const {
  const double r = Ratio(index);
  if (r >= 1) return FAboveColor;
  return (1 - r) * 100 > FDifferenceLimit ? FBelowColor : FWithinColor;
}

TPoint TFunnelSeries::Pixel(double x, double y) const {
  if (FPass.IsOpen()) return TPoint{FPass.Context().HorizMap.CalcPosValue(x), FPass.Context().VertMap.CalcPosValue(y)};
  const TChartAxis* h = GetHorizAxis();
  const TChartAxis* v = GetVertAxis();
  return TPoint{h ? h->CalcPosValue(x) : 0, v ? v->CalcPosValue(y) : 0};
}

std::vector<TPoint> TFunnelSeries::DefineFunnelRegion(int i) const {
  const double r = Ratio(i), s = FStep;
  const TPoint p0 = Pixel(i - 0.5, FQ0 - i * s), p1 = Pixel(i + 0.5, FQ0 - (i + 1) * s);
  const TPoint p2 = Pixel(i + 0.5, (i + 1) * s), p3 = Pixel(i - 0.5, i * s);
  const double height = FQ0 - 2 * i * s;  // the segment's left height
  const int level = Pixel(0, height * r + i * s).y;
  if (level <= p0.y) return {p0, p1, p2, p3};
  // The level cuts the top edge, then the right edge, then the bottom edge.
  if (level < p1.y) return {TPoint{p0.x, level}, TPoint{Pixel(i - 0.5 + height * (1 - r) / s, 0).x, level}, p1, p2, p3};
  if (level > p2.y) return {TPoint{p0.x, level}, TPoint{Pixel(i - 0.5 + height * r / s, 0).x, level}, p3};
  return {TPoint{p0.x, level}, TPoint{p1.x, level}, p2, p3};
}

// ---------------------------------------------------------------- drawing

void TFunnelSeries::DoBeforeDrawChart() {
  TChartSeries::DoBeforeDrawChart();
  if (!Active()) return;
  if (TChartAxis* axis = GetVertAxis()) axis->SetVisible(false);
}

void TFunnelSeries::DrawValue(const TChartDrawContext& context, int index) {
  auto pass = FPass.Use(context);
  TCanvas3D* c = FPass.Context().Canvas;
  const std::vector<TPoint> p = DefineFunnelRegion(index);
  c->AssignBrush(Brush(), SegmentColor(index));
  c->Pen()->SetStyle(psClear);
  if (FPass.Context().View3D)
    c->PolygonWithZ(p.data(), int(p.size()) - 1, StartZ);
  else
    c->Polygon(p.data(), int(p.size()) - 1);
}

void TFunnelSeries::DrawAllValues(const TChartDrawContext& context) {
  auto pass = FPass.Use(context);
  if (Count() == 0) return;
  TChartSeries::DrawAllValues(context);
  TCanvas3D* c = FPass.Context().Canvas;
  const int n = Count();
  if (Pen()->Visible()) {
    c->AssignVisiblePen(Pen());
    c->Brush()->SetStyle(bsClear);
    const TPoint outline[4] = {Pixel(-0.5, FQ0), Pixel(n - 0.5, (FQ0 + FQL) / 2), Pixel(n - 0.5, (FQ0 - FQL) / 2),
                               Pixel(-0.5, 0)};
    if (FPass.Context().View3D)
      c->PolygonWithZ(outline, 3, StartZ);
    else
      c->Polygon(outline, 3);
  }
  if (FLinesPen->Visible()) {
    c->AssignVisiblePen(FLinesPen.get());
    for (int r = FirstValueIndex; r >= 0 && r < LastValueIndex; ++r) {
      const TPoint a = Pixel(r + 0.5, (r + 1) * FStep), b = Pixel(r + 0.5, FQ0 - (r + 1) * FStep);
      c->LineWithZ(a, b, StartZ);
    }
  }
}

void TFunnelSeries::DrawMark(int index, const QString& text, TSeriesMarkPosition& position) {
  const TPoint centre = Pixel(index, FQ0 * 0.5);
  position.BoxTopLeft = TPoint{centre.x - position.BoxWidth / 2, centre.y - position.BoxHeight / 2};
  position.ArrowStart = position.ArrowEnd = centre;
  TChartSeries::DrawMark(index, text, position);
}

int TFunnelSeries::Clicked(const TChartDrawContext& context, int x, int y) {
  auto pass = FPass.Use(context);
  const int hit = TChartSeries::Clicked(context, x, y);
  if (hit != -1) return hit;
  for (int i = std::max(FirstValueIndex, 0); i < Count() && (LastValueIndex < 0 || i <= LastValueIndex); ++i)
    if (PointInPolygon(TPoint{x, y}, DefineFunnelRegion(i))) return i;
  return -1;
}

// ---------------------------------------------------------------- legend

QString TFunnelSeries::LegendString(int index, TLegendTextStyle /*style*/) {
  if (index == 0) return KivMsg_FunnelExceed;
  const QString limit = QString::fromStdString(FormatFloat(PercentFormat().toStdString(), FDifferenceLimit));
  return limit + (index == 1 ? KivMsg_FunnelWithin : KivMsg_FunnelBelow);
}

TColor TFunnelSeries::LegendItemColor(int index) const {
  return index == 0 ? FAboveColor : index == 1 ? FWithinColor : FBelowColor;
}

void RegisterKivFunnelUnit() {
  RegisterKivSeries(TFunnelSeries::StaticClass(), &KivMsg_FunnelSeries, &KivMsg_GalleryStats, 1);
}

void UnRegisterKivFunnelUnit() {
  UnRegisterKivSeries({TFunnelSeries::StaticClass()});
}
