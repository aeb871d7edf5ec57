// The axis panel's draw pipeline, the automatic axis ranges from the series (paging aware),
// what the panel answers its axes, and the panel operations around series, tools and pages.
#include <QPrinter>
#include <algorithm>
#include <cmath>

#include "KiEngine.h"
#include "KiEngineAxis.h"
#include "KivConst.h"
#include "KivProcs.h"
#include "Printers.h"
#include "ScopeGuard.h"

// ---------------------------------------------------------------- the draw pipeline

void TCustomAxisPanel::InternalDraw(const TRect& rect) {
  // Nothing drawn repaints; whatever happens, repainting comes back.
  auto repaint = sysutils::ScopedAssign(AutoInvalidate, false);
  CalcInvertedRotation();
  DrawBackground(rect);
  BeginChartDrawing();
  if (!Canvas()->GetSupportsFullRotation()) DrawTitlesAndLegend(true);
  CalcSeriesZOrders();
  CalcWallsRect();
  CalcAxisScalesAndChartRect();
  CalcSeriesDepths();
  CalcAxisMargins();
  CalcProjection(rect);
  DrawFullRotationBackground(rect);
  DrawWalls();
  if (FAxisBehind) DrawAxesStep();
  DrawAllSeries();
  if (!FAxisBehind) DrawAxesStep();
  DrawTitlesAndLegend(false);
  DrawZoom();
  EndChartDrawing();
}

void TCustomAxisPanel::DrawBackground(const TRect& rect) {
  if (!Canvas()->GetSupportsFullRotation()) PanelPaint(rect);
}

void TCustomAxisPanel::BeginChartDrawing() {
  BroadcastToolEvent(cteBeforeDraw);
  DoOnBeforeDrawChart();
  for (TChartSeries* s : std::vector<TChartSeries*>(FSeriesList->Items()))
    if (s->Active()) {
      // A function computed in pixels before the chart had a size (a file just loaded) gets
      // to compute again now: its points would otherwise all stand on one pixel.
      if (TKivFunction* f = s->FunctionType()) f->BeforeDrawChart();
      s->DoBeforeDrawChart();
    }
}

void TCustomAxisPanel::CalcSeriesZOrders() {
  MaxZOrder = 0;
  const bool useSlots = SeriesZOrdering && View3D();
  if (useSlots) {
    MaxZOrder = -1;
    for (TChartSeries* s : *FSeriesList)
      if (s->Active()) s->CalcZOrder();
  }
  if (FDepthAxis->Inverted()) return;
  for (TChartSeries* s : *FSeriesList)
    if (s->Active()) s->DrawingSlot = useSlots ? MaxZOrder - s->GetZOrder() : 0;
}

void TCustomAxisPanel::CalcAxisScalesAndChartRect() {
  for (TChartAxis* a : *FAxes) {
    a->VisibleNow = CalcIsAxisVisible(a);
    a->AdjustMaxMin();
  }
  for (TChartAxis* a : *FAxes) a->InternalCalcPositions();
  TRect r = ChartArea;
  for (int i = 0; i < FAxes->Count(); ++i) {
    TChartAxis* a = FAxes->Get(i);
    if (a->VisibleNow) {
      TRect copy = r;
      a->CalcRect(copy, i < 5);
      if (copy.Left < copy.Right && copy.Top < copy.Bottom && copy.Left < r.Right && r.Left < copy.Right &&
          copy.Top < r.Bottom && r.Top < copy.Bottom)
        r = copy;
    } else if (FAxes->CalcPosLabelsHook) {
      a->InflateAxisRect(r, FAxes->CalcPosLabelsHook(a, 0));
    }
  }
  if (!CustomChartArea) {
    ChartArea = r;
    ReCalcWidthHeight();
  }
  for (TChartAxis* a : *FAxes) a->InternalCalcPositions();
}

void TCustomAxisPanel::CalcAxisPositionsUnpainted(TChartAxis* axis) {
  auto empty = [](const TRect& r) { return r.Right <= r.Left || r.Bottom <= r.Top; };
  const TRect saved = ChartArea;
  auto restore = sysutils::ScopeGuard([&] { ChartArea = saved; });
  if (!CustomChartArea && empty(ChartArea)) {
    ChartArea = ChartAreaWithin(GetRectangle());
    // A chart of no size yet: the axis keeps no pixels rather than a span turned inside out.
    if (empty(ChartArea)) return;
  }
  axis->InternalCalcPositions();
}

void TCustomAxisPanel::CalcSeriesDepths() {
  for (TChartSeries* s : *FSeriesList)
    if (s->Active()) s->CalcDepthPositions();
}

void TCustomAxisPanel::CalcAxisMargins() {
  for (TChartAxis* a : *FAxes) {
    TRect m{0, 0, 0, 0};
    for (TChartSeries* s : *FSeriesList) {
      if (!s->Active() || !s->AssociatedToAxis(a)) continue;
      int lo = 0, hi = 0;
      if (a->Horizontal()) {
        s->CalcHorizMargins(lo, hi);
        if (a->AutomaticMinimum()) m.Left = std::max(m.Left, lo);
        if (a->AutomaticMaximum()) m.Right = std::max(m.Right, hi);
      } else {
        s->CalcVerticalMargins(hi, lo);
        if (a->AutomaticMaximum()) m.Top = std::max(m.Top, hi);
        if (a->AutomaticMinimum()) m.Bottom = std::max(m.Bottom, lo);
      }
    }
    const bool offsets = a->MinimumOffset() != 0 || a->MaximumOffset() != 0;
    if (offsets) {
      const int atMin = a->Inverted() ? a->MaximumOffset() : a->MinimumOffset();
      const int atMax = a->Inverted() ? a->MinimumOffset() : a->MaximumOffset();
      if (a->Horizontal()) {
        m.Left += atMin;
        m.Right += atMax;
      } else {
        m.Bottom += atMin;
        m.Top += atMax;
      }
    }
    a->AdjustMaxMinRect(m);
    a->CalcRoundScales();
    if (offsets) a->TitlePos = a->InflateAxisPos(a->LabelsPos, a->SizeLabels());
  }
}

void TCustomAxisPanel::CalcProjection(const TRect& rect) {
  Canvas()->Projection(Depth3D, rect, ChartArea);
}

void TCustomAxisPanel::DrawFullRotationBackground(const TRect& rect) {
  if (!Canvas()->GetSupportsFullRotation()) return;
  const TRect saved = ChartArea;
  auto restore = sysutils::ScopeGuard([&] { ChartArea = saved; });
  ChartArea = rect;
  PanelPaint(rect);
  DrawTitlesAndLegend(true);
}

void TCustomAxisPanel::DrawAxesStep() {
  BroadcastToolEvent(cteBeforeDrawAxes);
  DrawAxes();
}

void TCustomAxisPanel::DrawAxes() {
  if (!FAxisVisible) return;
  TCanvas3D* c = Canvas();
  c->BeginEntity("axes");
  auto end = sysutils::ScopeGuard([c] { c->EndEntity(); });
  DoOnBeforeDrawAxes();
  const bool bottomLater = DrawBackWallAfter(0);
  for (TChartAxis* a : std::vector<TChartAxis*>(FAxes->Items()))
    if (a->VisibleNow && !(a == FBottomAxis && bottomLater)) a->Draw(true);
}

void TCustomAxisPanel::DrawAllSeries() {
  BroadcastToolEvent(cteBeforeDrawSeries);
  DoOnBeforeDrawSeries();
  const std::vector<TChartSeries*> list = FSeriesList->Items();
  const bool backwards = FDepthAxis->Inverted() != DrawBackWallAfter(Depth3D);
  const int n = int(list.size());
  for (int k = 0; k < n; ++k) {
    TChartSeries* s = list[size_t(backwards ? n - 1 - k : k)];
    if (s->Active()) DrawOneSeries(s);
  }
  BroadcastToolEvent(cteAfterDrawSeries);
}

void TCustomAxisPanel::DrawZoom() {
  if (Zoom()->Active) DrawZoomRectangle();
}

void TCustomAxisPanel::EndChartDrawing() {
  BroadcastToolEvent(cteAfterDraw);
  Canvas()->ResetState();
  DoOnAfterDraw();
}

// ---------------------------------------------------------------- one series

namespace {
TChartDrawContext MakeContext(TCustomAxisPanel* chart, const TChartSeries* s) {
  TChartDrawContext c;
  c.Canvas = chart->Canvas();
  if (TChartAxis* h = s->GetHorizAxis()) c.HorizMap = h->Map();
  if (TChartAxis* v = s->GetVertAxis()) c.VertMap = v->Map();
  c.ChartRect = chart->ChartArea;
  c.View3D = chart->View3D();
  c.StartZ = s->StartZ;
  c.MiddleZ = s->MiddleZ;
  c.EndZ = s->EndZ;
  c.SeriesDepth3D = chart->SeriesDepth3D;
  c.SeriesRise3D = chart->SeriesRise3D;
  return c;
}
}  // namespace

TChartDrawContext MakeChartDrawContext(const TChartSeries* series) {
  TCustomAxisPanel* chart = series->ParentChart();
  return chart ? MakeContext(chart, series) : TChartDrawContext{};
}

void TCustomAxisPanel::ClipSeries() {
  if (CanClip()) Canvas()->ClipCube(TRect{ChartArea.Left, ChartArea.Top - 1, ChartArea.Right, ChartArea.Bottom + 1}, 0, Depth3D);
}

void TCustomAxisPanel::DrawSeriesMarks(TChartSeries* series, const TChartDrawContext& context) {
  if (series->Count() == 0 || !series->Marks()->Visible()) return;
  const bool clip = series->Marks()->Clip();
  if (clip) ClipSeries();
  auto unclip = sysutils::ScopeGuard([this, clip] {
    if (clip) Canvas()->UnClipRectangle();
  });
  series->DrawMarks(context);
}

void TCustomAxisPanel::DrawOneSeries(TChartSeries* series) {
  if (View3D() && series->MoreSameZOrder()) {
    if (series->FirstInZOrder()) DrawSeriesOfZOrder(FSeriesList->IndexOf(series));
    return;
  }
  const TChartDrawContext context = MakeContext(this, series);
  series->CalcFirstLastVisibleIndex(context);
  if (series->FirstValueIndex == -1) return;
  TCanvas3D* c = Canvas();
  const bool entity = c->RecordsEntities;
  if (entity) c->BeginEntity(SeriesNameOrIndex(series));
  auto endEntity = sysutils::ScopeGuard([c, entity] {
    if (entity) c->EndEntity();
  });
  series->DoBeforeDrawValues(context);
  {
    const bool clip = series->UseAxis() && FClipPoints;
    if (clip) ClipSeries();
    auto unclip = sysutils::ScopeGuard([c, clip] {
      if (clip) c->UnClipRectangle();
    });
    series->DrawAllValues(context);
  }
  DrawSeriesMarks(series, context);
  series->DoAfterDrawValues();
}

// In 3D, series sharing one Z order draw point by point, interleaved.
void TCustomAxisPanel::DrawSeriesOfZOrder(int first) {
  const std::vector<TChartSeries*> list = FSeriesList->Items();
  TChartSeries* head = list[size_t(first)];
  const int z = head->GetZOrder();
  std::vector<TChartSeries*> group;
  for (size_t i = size_t(first); i < list.size(); ++i)
    if (list[i]->Active() && list[i]->GetZOrder() == z) group.push_back(list[i]);
  std::vector<TChartDrawContext> contexts;
  contexts.reserve(group.size());
  for (TChartSeries* s : group) contexts.push_back(MakeContext(this, s));
  int lo = -1, hi = -1;
  for (size_t i = 0; i < group.size(); ++i) {
    TChartSeries* s = group[i];
    s->CalcFirstLastVisibleIndex(contexts[i]);
    s->DoBeforeDrawValues(contexts[i]);
    if (s->FirstValueIndex != -1 && (lo == -1 || s->FirstValueIndex < lo)) lo = s->FirstValueIndex;
    hi = std::max(hi, s->LastValueIndex);
  }
  {
    const bool clip = FClipPoints;
    if (clip) ClipSeries();
    auto unclip = sysutils::ScopeGuard([this, clip] {
      if (clip) Canvas()->UnClipRectangle();
    });
    const bool forward = head->DrawValuesForward();
    for (int k = 0; lo != -1 && k <= hi - lo; ++k) {
      const int index = forward ? lo + k : hi - k;
      const bool reverse = index < head->Count() && !head->DrawSeriesForward(index);
      for (size_t j = 0; j < group.size(); ++j) {
        const size_t at = reverse ? group.size() - 1 - j : j;
        TChartSeries* s = group[at];
        if (index >= s->FirstValueIndex && index <= s->LastValueIndex && s->FirstValueIndex != -1)
          s->DrawValue(contexts[at], index);
      }
    }
  }
  for (size_t i = 0; i < group.size(); ++i) {
    TChartSeries* s = group[i];
    if (s->FirstValueIndex == -1) continue;
    DrawSeriesMarks(s, contexts[i]);
    s->DoAfterDrawValues();
  }
}

// ---------------------------------------------------------------- events and 3D

void TCustomAxisPanel::DoOnAfterDraw() {
  if (OnAfterDraw) OnAfterDraw(this);
}
void TCustomAxisPanel::DoOnBeforeDrawAxes() {
  if (OnBeforeDrawAxes) OnBeforeDrawAxes(this);
}
void TCustomAxisPanel::DoOnBeforeDrawChart() {
  if (OnBeforeDrawChart) OnBeforeDrawChart(this);
}
void TCustomAxisPanel::DoOnBeforeDrawSeries() {
  if (OnBeforeDrawSeries) OnBeforeDrawSeries(this);
}

void TCustomAxisPanel::BroadcastToolEvent(TChartToolEvent event) {
  for (TKivCustomTool* t : std::vector<TKivCustomTool*>(FTools->begin(), FTools->end()))
    if (t->Active()) t->ChartEvent(event);
}

void TCustomAxisPanel::MouseLeave() {
  TCustomKivPanelExtended::MouseLeave();
  CMMouseLeave();
}

void TCustomAxisPanel::CMMouseLeave() {
  BroadcastToolEvent(cteMouseLeave);
}

bool TCustomAxisPanel::DrawBackWallAfter(int z) {
  TCanvas3D* c = Canvas();
  if (c->GetSupportsFullRotation()) return false;
  const TRect& r = ChartArea;
  const TPoint p0 = c->Calculate3DPosition(r.Left, r.Top, z);
  const TPoint p1 = c->Calculate3DPosition(r.Right, r.Top, z);
  const TPoint p2 = c->Calculate3DPosition(r.Right, r.Bottom, z);
  return !KivCull(p0, p1, p2);
}

void TCustomAxisPanel::DrawLegendShape(const TRect& rect) {
  TCanvas3D* c = Canvas();
  c->Rectangle(rect);
  if (c->Brush()->Color() != LegendColor) return;
  // The symbol would vanish into the legend's background: outline it.
  c->Brush()->SetStyle(bsClear);
  if (LegendColor == clBlack) c->Pen()->SetColor(clWhite);
  c->Rectangle(rect);
}

void TCustomAxisPanel::CalcSize3DWalls() {
  if (!View3D()) {
    SeriesDepth3D = SeriesRise3D = Rise3D = Depth3D = 0;
    return;
  }
  const TView3DOptions* o = View3DOptions();
  const double p = FChart3DPercent * 0.001 * (o->Orthogonal() ? 1 : 2);
  SeriesDepth3D = int(Round(ChartAreaWidth() * p));
  const double r = o->CalcOrthoRatio();
  if (r > 1) SeriesDepth3D = int(SeriesDepth3D / r);
  SeriesRise3D = int(Round(SeriesDepth3D * r));
  // A z order from a file may be any integer: the walls' depth is taken wide and kept within
  // a depth no picture reaches, as the series' depth positions are.
  static constexpr int64_t kMaxZ = int64_t(1) << 20;
  const int64_t k = SeriesZOrdering ? std::max<int64_t>(1, int64_t(MaxZOrder) + 1) : 1;
  Rise3D = static_cast<int>(std::clamp(k * SeriesRise3D, -kMaxZ, kMaxZ));
  Depth3D = static_cast<int>(std::clamp(k * SeriesDepth3D, -kMaxZ, kMaxZ));
}

void TCustomAxisPanel::CalcInvertedRotation() {
  const TView3DOptions* o = View3DOptions();
  RotationInverted = View3D() && ((!o->Orthogonal() && o->Rotation() <= 179) ||
                                  (o->Orthogonal() && o->OrthoAngle() > 90));
}

void TCustomAxisPanel::Set3DPercent(int v) {
  if (v < 1 || v > 100) throw std::runtime_error(KivFormatMessage(KivMsg_3dPercent, {"1", "100"}).toStdString());
  SetIntegerProperty(FChart3DPercent, v);
}

// ---------------------------------------------------------------- series questions

int TCustomAxisPanel::CountActiveSeries() const {
  return int(std::count_if(FSeriesList->begin(), FSeriesList->end(), [](TChartSeries* s) { return s->Active(); }));
}

TChartSeries* TCustomAxisPanel::GetAxisSeries(const TChartAxis* axis) const {
  TChartSeries* any = nullptr;
  for (TChartSeries* s : *FSeriesList)
    if (s->AssociatedToAxis(axis)) {
      if (s->Active()) return s;
      if (!any) any = s;
    }
  return any;
}

TChartSeries* TCustomAxisPanel::GetAxisSeriesMaxPoints(const TChartAxis* axis) const {
  const bool active = !NoActiveSeries(axis);
  TChartSeries* best = nullptr;
  for (TChartSeries* s : *FSeriesList)
    if ((!active || s->Active()) && s->AssociatedToAxis(axis) && (!best || s->Count() > best->Count())) best = s;
  return best;
}

bool TCustomAxisPanel::NoActiveSeries(const TChartAxis* axis) const {
  return std::none_of(FSeriesList->begin(), FSeriesList->end(),
                      [axis](TChartSeries* s) { return s->Active() && s->AssociatedToAxis(axis); });
}

bool TCustomAxisPanel::HasActiveSeries(const TChartAxis* axis, bool defaultValue) const {
  bool any = false;
  for (TChartSeries* s : *FSeriesList) {
    if (!s->Active()) continue;
    any = true;
    if (!s->UseAxis()) return false;
    if (s->AssociatedToAxis(axis)) return true;
  }
  return any ? false : defaultValue;
}

bool TCustomAxisPanel::CalcIsAxisVisible(const TChartAxis* axis) const {
  if (!FAxisVisible || !axis->Visible()) return false;
  if (axis->IsDepth) return View3D();
  return HasActiveSeries(axis, true);
}

bool TCustomAxisPanel::IsAxisVisible(const TChartAxis* axis) const {
  return axis->VisibleNow;
}

TChartSeries* TCustomAxisPanel::SeriesLegend(int index, bool onlyActive) const {
  int n = 0;
  for (TChartSeries* s : *FSeriesList)
    if (s->ShowInLegend() && (!onlyActive || s->Active()) && n++ == index) return s;
  return nullptr;
}

QString TCustomAxisPanel::SeriesTitleLegend(int index, bool onlyActive) const {
  const TChartSeries* s = SeriesLegend(index, onlyActive);
  return s ? SeriesTitleOrName(s) : QString();
}

int TCustomAxisPanel::MaxTextWidth() {
  int w = 0, lines = 0;
  for (TChartSeries* s : *FSeriesList)
    for (int i = 0; i < s->PointLabels().Count(); ++i) w = std::max(w, MultiLineTextWidth(s->GetXLabel(i), lines));
  return w;
}

int TCustomAxisPanel::MaxMarkWidth() {
  int w = 0;
  for (TChartSeries* s : *FSeriesList)
    if (s->Active()) w = std::max(w, s->MaxMarkWidth());
  return w;
}

bool TCustomAxisPanel::CheckMouseSeries(int x, int y) {
  bool hit = false;
  const std::vector<TChartSeries*> list = FSeriesList->Items();
  for (auto it = list.rbegin(); it != list.rend(); ++it)
    if ((*it)->Active() && (*it)->CheckMouse(x, y)) hit = true;
  return hit;
}

void TCustomAxisPanel::ColorPaletteChanged() {
  // Each series of automatic colour takes the first colour no other series shows: every colour
  // set by hand counts, and of the automatic ones those already given their new colour. The old
  // colours of the automatic series still to come do not count: they are about to change, and
  // counting them would hand out the colours in another order than loading the file does, and a
  // chart saved after a palette change would reopen in other colours than it showed.
  const std::vector<TChartSeries*> list = FSeriesList->Items();
  for (TChartSeries* s : list)
    if (s->SeriesColor() == clDefault) CountSeriesColor(s->GetSeriesColor(), -1);
  for (TChartSeries* s : list)
    if (s->SeriesColor() == clDefault) {
      CountSeriesColor(s->GetSeriesColor(), 1);
      s->ChangeInternalColor(GetFreeSeriesColor(true, s));
    }
}

void TCustomAxisPanel::ExchangeSeries(int index1, int index2) {
  TChartSeries* s1 = Series(index1);
  TChartSeries* s2 = Series(index2);
  FSeriesList->Exchange(index1, index2);
  // Their order among the owner's components too.
  if (const int c1 = s1->ComponentIndex(), c2 = s2->ComponentIndex(); c1 >= 0 && c2 >= 0) {
    s1->SetComponentIndex(c2);
    s2->SetComponentIndex(c1);
  }
  if (const int g = SeriesGroups()->Contains(s1); g >= 0) {
    TCustomSeriesList* members = SeriesGroups()->Get(g)->Series();
    const int m1 = members->IndexOf(s1), m2 = members->IndexOf(s2);
    if (m2 >= 0) members->Exchange(m1, m2);
  }
  BroadcastSeriesEvent(nullptr, seSwap);
  Invalidate();
}

void TCustomAxisPanel::ExchangeSeries(TCustomChartSeries* series1, TCustomChartSeries* series2) {
  const int i1 = SeriesIndexOf(series1), i2 = SeriesIndexOf(series2);
  if (i1 >= 0 && i2 >= 0) ExchangeSeries(i1, i2);
}

// ---------------------------------------------------------------- automatic ranges

double TCustomAxisPanel::InternalMinMax(TChartAxis* axis, bool minimum, bool horizontal) {
  if (axis->IsDepth) {
    if (axis->CalcLabelStyle() != talValue) return minimum ? -0.5 : MaxZOrder + 0.5;
    bool first = true;
    double result = 0;
    for (TChartSeries* s : *FSeriesList) {
      if (!s->Active()) continue;
      const double v = minimum ? s->MinZValue() : s->MaxZValue();
      if (first || (minimum ? v < result : v > result)) result = v;
      first = false;
    }
    return result;
  }
  if (FPages->MaxPointsPerPage() >= 1) {
    const TChartSeries* s = GetAxisSeries(axis);
    const bool carriesOrder =
        !s || (s->YMandatory() && axis->Horizontal()) || (!s->YMandatory() && !axis->Horizontal());
    if (carriesOrder) return PageMinMax(axis, minimum, horizontal);
  }
  if (FPages->MaxPointsPerPage() < 1 || !FPages->AutoScale()) return AxisSeriesRangeEnd(this, axis, minimum, horizontal);
  return PageValuesMinMax(axis, minimum, horizontal);
}

// With AutoScale the values of the current page's indices only.
double TCustomAxisPanel::PageValuesMinMax(TChartAxis* axis, bool minimum, bool horizontal) {
  const bool activeOnly = !NoActiveSeries(axis);
  bool first = true;
  double result = 0;
  for (TChartSeries* s : *FSeriesList) {
    if ((activeOnly && !s->Active()) || s->Count() == 0) continue;
    const bool bound = horizontal ? (s->HorizAxis() == aBothHorizAxis || s->GetHorizAxis() == axis)
                                  : (s->VertAxis() == aBothVertAxis || s->GetVertAxis() == axis);
    if (!bound) continue;
    const TChartValueList* list = horizontal ? s->XValues() : s->YValues();
    const int from = FPages->FirstValueIndex();
    const int to = std::min(s->Count() - 1, from + FPages->MaxPointsPerPage() - 1);
    for (int i = from; i <= to; ++i) {
      const double v = list->GetValue(i);
      if (first || (minimum ? v < result : v > result)) result = v;
      first = false;
    }
  }
  return result;
}

// The axis carrying the points' order shows one page.
double TCustomAxisPanel::PageMinMax(TChartAxis* axis, bool minimum, bool horizontal) {
  TChartSeries* s = GetAxisSeriesMaxPoints(axis);
  if (!s) return 0;
  int first = 0, last = 0;
  s->CalcFirstLastPage(first, last);
  if (first < 0 || last < first) return 0;
  const TChartValueList* list = horizontal ? s->XValues() : s->YValues();
  const double x0 = list->GetValue(first);
  if (minimum) return x0;
  double max = list->GetValue(last);
  const int perPage = FPages->MaxPointsPerPage();
  const int d = last - first + 1;
  if (!FPages->ScaleLastPage() && d < perPage) max = max != x0 ? x0 + (max - x0) * perPage / d : x0 + double(perPage) / d;
  return max;
}

// ---------------------------------------------------------------- what the axes ask

void TCustomAxisPanel::AxisRemoved(TChartAxis* axis) {
  if (!FAxes) return;
  FAxes->Remove(axis);
  if (FSeriesList)
    for (TChartSeries* s : *FSeriesList) {
      if (s->CustomHorizAxis() == axis) {
        s->SetCustomHorizAxis(nullptr);
        s->SetHorizAxis(aBottomAxis);
      }
      if (s->CustomVertAxis() == axis) {
        s->SetCustomVertAxis(nullptr);
        s->SetVertAxis(aLeftAxis);
      }
    }
  if (FTools)
    for (TKivCustomTool* t : std::vector<TKivCustomTool*>(FTools->begin(), FTools->end()))
      if (auto* at = dynamic_cast<TKivCustomToolAxis*>(t); at && at->Axis() == axis) at->SetAxis(nullptr);
}

void TCustomAxisPanel::AxisInvalidate() {
  if (AutoInvalidate) Invalidate();
}

double TCustomAxisPanel::AxisSeriesMinMax(TChartAxis* axis, bool minimum) {
  return InternalMinMax(axis, minimum, axis->Horizontal());
}

bool TCustomAxisPanel::AxisSeriesDateTime(const TChartAxis* axis) {
  return AxisSeriesIsDateTime(this, axis);
}

TAxisLabelStyle TCustomAxisPanel::AxisSeriesLabelStyle(const TChartAxis* axis) {
  return ::AxisSeriesLabelStyle(this, axis);
}

int TCustomAxisPanel::AxisSeriesFewestPoints(const TChartAxis* axis) {
  return ::AxisSeriesFewestPoints(this, axis);
}

std::vector<TAxisSeriesLabel> TCustomAxisPanel::AxisSeriesLabels(TChartAxis* axis, TAxisLabelStyle style) {
  for (TChartSeries* s : *FSeriesList)
    if (s->Active() && s->AssociatedToAxis(axis)) {
      s->CalcFirstLastVisibleIndex(MakeContext(this, s));
    }
  return AxisSeriesPointLabels(this, axis, style, [this, axis](TChartSeries* s, int index, QString& text) {
    AxisGetLabel(axis, s, index, text);
  });
}

QStringList TCustomAxisPanel::AxisSeriesTitles() {
  QStringList out;
  for (TChartSeries* s : *FSeriesList)
    if (s->Active() && s->ShowInLegend()) out << SeriesTitleOrName(s);
  return out;
}

int TCustomAxisPanel::AxisCalcPosLabels(TChartAxis* axis, int size) {
  return FAxes->CalcPosLabelsHook ? FAxes->CalcPosLabelsHook(axis, size) : size;
}

void TCustomAxisPanel::AxisGetLabel(TChartAxis* axis, TChartSeries* series, int index, QString& text) {
  if (OnGetAxisLabel) OnGetAxisLabel(axis, series, index, text);
}

void TCustomAxisPanel::AxisGetNextLabel(TChartAxis* axis, int index, double& value, bool& stop) {
  if (OnGetNextAxisLabel) OnGetNextAxisLabel(axis, index, value, stop);
}

// ---------------------------------------------------------------- printing pages, streaming

void TCustomAxisPanel::PrintPages(int from, int to) {
  QPrinter* printer = Printer();
  if (!Name().empty()) printer->setDocName(QString::fromStdString(Name()));
  PrinterBeginDoc();
  auto abort = sysutils::ScopeGuard([] {
    if (PrinterPrinting()) PrinterAbort();
  });
  if (to == 0) to = NumPages();
  if (from == 0) from = 1;
  const int current = Page();
  const TRect r = ChartPrintRect();
  {
    auto back = sysutils::ScopeGuard([this, current] { FPages->SetCurrent(current); });
    for (int page = from; page <= to; ++page) {
      FPages->SetCurrent(page);
      PrintPartial(r);
      if (page < to) PrinterNewPage();
    }
  }
  PrinterEndDoc();
  abort.Dismiss();
}

void TCustomAxisPanel::Assign(const TPersistent* source) {
  if (auto* c = dynamic_cast<const TCustomAxisPanel*>(source)) {
    FChart3DPercent = c->FChart3DPercent;
    FAxisBehind = c->FAxisBehind;
    FAxisVisible = c->FAxisVisible;
    FBottomAxis->Assign(c->FBottomAxis);
    FClipPoints = c->FClipPoints;
    ChartPalette = c->ChartPalette;
    FCustomAxes->Assign(c->FCustomAxes.get());
    FLeftAxis->Assign(c->FLeftAxis);
    FDepthAxis->Assign(c->FDepthAxis);
    FDepthTopAxis->Assign(c->FDepthTopAxis);
    FPages->Assign(c->FPages.get());
    FRightAxis->Assign(c->FRightAxis);
    FTopAxis->Assign(c->FTopAxis);
    FView3DWalls = c->FView3DWalls;
  }
  TCustomKivPanelExtended::Assign(source);
}

void TCustomAxisPanel::Loaded() {
  TCustomKivPanelExtended::Loaded();
  SeriesGroups()->ResolveLoadedSeries();
}

void TCustomAxisPanel::DefineProperties(TFiler& filer) {
  TCustomKivPanelExtended::DefineProperties(filer);
  filer.DefineProperty(
      "MaxPointsPerPage", [this](TReader& r) { FPages->SetMaxPointsPerPage(int(r.ReadInt64())); }, nullptr, false);
  filer.DefineProperty(
      "Page", [this](TReader& r) { FPages->SetCurrent(int(r.ReadInt64())); }, nullptr, false);
  filer.DefineProperty(
      "ScaleLastPage", [this](TReader& r) { FPages->SetScaleLastPage(r.ReadBoolean()); }, nullptr, false);
}
