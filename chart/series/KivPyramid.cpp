#include "KivPyramid.h"

#include "KiEngineAxis.h"
#include "KiEngineMarks.h"
#include "KivChart.h"
#include "KivDrawLimits.h"
#include "KivProCo.h"
#include "KivSeriesUnits.h"

KIV_PROPERTIES(TPyramidSeries) {
  return {
      PropRedeclare("ColorEachPoint").Default(int64_t{1}),
      PropRedeclare("Brush"),
      PropRedeclare("Pen"),
      PropInt("SizePercent", &Self::SizePercent, &Self::SetSizePercent, 50),
  };
}

TPyramidSeries::TPyramidSeries(TComponent* owner) : TChartSeries(owner) {
  ComputesShownRange = false;
  SetColorEachPoint(true);
}

void TPyramidSeries::Assign(const TPersistent* source) {
  if (auto* s = dynamic_cast<const TPyramidSeries*>(source)) FSizePercent = s->FSizePercent;
  TChartSeries::Assign(source);
}

int TPyramidSeries::SeriesIndex() const {
  return FParentChart ? std::max(FParentChart->SeriesIndexOf(this), 0) : 0;
}

const TAxisMap& TPyramidSeries::HMap() const {
  if (FPass.IsOpen()) return FPass.Context().HorizMap;
  static const TAxisMap none;
  const TChartAxis* a = GetHorizAxis();
  return a ? a->Map() : none;
}

const TAxisMap& TPyramidSeries::VMap() const {
  if (FPass.IsOpen()) return FPass.Context().VertMap;
  static const TAxisMap none;
  const TChartAxis* a = GetVertAxis();
  return a ? a->Map() : none;
}

double TPyramidSeries::AcumUpTo(int index) const {
  double sum = 0;
  for (int i = 0; i <= index && i < Count(); ++i) sum += YValues()->GetValue(i);
  return sum;
}

TPyramidSeries::TSector TPyramidSeries::CalcSector(int index) const {
  TSector s;
  const double a = AcumUpTo(index - 1), v = YValues()->GetValue(index);
  const double total = YValues()->GetTotal();
  const int depth = EndZ - StartZ;
  const int w = KivDrawnPixels(HMap().LengthPixels * double(FSizePercent) * 0.005);
  // Shares of the total at and above the section's bottom and top; a zero total leaves a
  // full-width block rather than a division by zero.
  const double pb = total != 0 ? 100 - a * 100 / total : 100;
  const double pt = total != 0 ? 100 - (a + v) * 100 / total : 100;
  const int x = HMap().CalcPosValue(SeriesIndex());
  const int hb = int(Round(w * pb * 0.01));
  s.Rect.Left = x - hb;
  s.Rect.Right = s.Rect.Left + 2 * hb;
  s.Rect.Bottom = VMap().CalcPosValue(a);
  s.Rect.Top = VMap().CalcPosValue(a + v);
  s.BottomInset = 100 - pb > 0 ? int(Round(depth * (100 - pb) * 0.005)) : 0;
  s.TopHalfDepth = pt < 100 ? int(Round(depth * pt * 0.005)) : 0;
  s.TopHalfWidth = int(Round(w * pt * 0.01));
  return s;
}

void TPyramidSeries::CalcHorizMargins(int& left, int& right) {
  left = 20;
  right = 20;
}

bool TPyramidSeries::DrawValuesForward() const {
  const TChartAxis* v = GetVertAxis();
  return v == nullptr || !v->Inverted();
}

void TPyramidSeries::DrawValue(const TChartDrawContext& context, int index) {
  auto pass = FPass.Use(context);
  if (IsNull(index)) return;
  TCanvas3D* c = FPass.Context().Canvas;
  if (FParentChart)
    FParentChart->SetBrushCanvas(GetValueColor(index), Brush(), FParentChart->GetBackColor());
  else
    c->AssignBrush(Brush(), GetValueColor(index));
  c->AssignVisiblePen(Pen());
  const TSector s = CalcSector(index);
  c->PyramidTrunc(s.Rect, StartZ + s.BottomInset, EndZ - s.BottomInset, s.TopHalfWidth, s.TopHalfDepth);
}

void TPyramidSeries::DrawMark(int index, const QString& text, TSeriesMarkPosition& position) {
  position.BoxTopLeft.y = VMap().CalcPosValue(AcumUpTo(index));
  TChartSeries::DrawMark(index, text, position);
}

int TPyramidSeries::Clicked(const TChartDrawContext& context, int x, int y) {
  auto pass = FPass.Use(context);
  for (int i = 0; i < Count(); ++i) {
    if (IsNull(i)) continue;
    TRect r = CalcSector(i).Rect;
    if (r.Top > r.Bottom) std::swap(r.Top, r.Bottom);
    if (x >= r.Left && x <= r.Right && y >= r.Top && y <= r.Bottom) return i;
  }
  return -1;
}

void RegisterKivPyramidUnit() {
  RegisterKivSeries(TPyramidSeries::StaticClass(), &KivMsg_GalleryPyramid, &KivMsg_GalleryExtended, 2);
}

void UnRegisterKivPyramidUnit() {
  UnRegisterKivSeries({TPyramidSeries::StaticClass()});
}
