// Line, point, area and fast line series.
#include "KivSeries.h"

#include <algorithm>
#include <stdexcept>
#include <climits>
#include <cmath>
#include <cstring>

#include "KivPolyReduce.h"
#include "KivProcs.h"
#include "PropTable.h"
#include "ScopeGuard.h"
#include "KivCoreUnits.h"

using sysutils::ScopedAssign;
using sysutils::ScopeGuard;

const TEnumInfo TreatNullsStyleInfo("TTreatNullsStyle", {"tnDontPaint", "tnSkip", "tnIgnore"});
const TEnumInfo CustomSeriesStackInfo("TCustomSeriesStack",
                                      {"cssNone", "cssOverlap", "cssStack", "cssStack100"});
const TEnumInfo MultiAreaInfo("TMultiArea", {"maNone", "maStacked", "maStacked100"});

TKivPixelMap::TKivPixelMap(const TAxisMap& map) : FMap(map) {
  FLinear = map.Kind == TAxisMap::mkLinear && !map.Fast && !map.RangeIsZero;
  FMin = map.Minimum;
  FScale = map.PixelsPerUnit;
  FClamp = map.Clamp;
  FClampD = map.Clamp;
  // The same sums as the map: start + d, end - d, and so on.
  const bool down = map.Horizontal ? map.Inverted : !map.Inverted;
  FBase = map.Horizontal ? (map.Inverted ? map.EndPixel : map.StartPixel)
                         : (map.Inverted ? map.StartPixel : map.EndPixel);
  FSign = down ? -1 : 1;
  FStep = FSign * FScale;
}

void TKivPixelMap::PixelRange(int pixel, double& low, double& high) const {
  low = 1;
  high = 0;
  if (!FLinear || FScale == 0 || pixel >= FClamp || pixel <= -FClamp) return;
  // The values of the pixel's two edges, then moved inwards by far more than the rounding
  // errors of the conversion (a millionth of a pixel, a millionth of a millionth relative).
  const double a = FMin + FSign * ((pixel - 0.5) - FBase) / FScale;
  const double b = FMin + FSign * ((pixel + 0.5) - FBase) / FScale;
  const double margin = 1e-6 / std::abs(FScale) + 1e-12 * (std::abs(a) + std::abs(b));
  low = std::min(a, b) + margin;
  high = std::max(a, b) - margin;
}

// ---------------------------------------------------------------- line series base

KIV_PROPERTIES(TCustomLineSeries) {
  return {};
}

TCustomLineSeries::TCustomLineSeries(TComponent* owner) : TChartSeries(owner) {}

void TCustomLineSeries::SetTreatNulls(TTreatNullsStyle value) {
  if (value == FTreatNulls) return;
  FTreatNulls = value;
  Repaint();
}

void TCustomLineSeries::Assign(const TPersistent* source) {
  if (auto* s = dynamic_cast<const TCustomLineSeries*>(source)) FTreatNulls = s->FTreatNulls;
  TChartSeries::Assign(source);
}

void TCustomLineSeries::PrepareMaps() {
  FXMap = TKivPixelMap(FLinePass->HorizMap);
  FYMap = TKivPixelMap(FLinePass->VertMap);
}

void TCustomLineSeries::Draw(const TChartDrawContext& context) {
  CalcFirstLastVisibleIndex(context);
  if (FirstValueIndex < 0 || LastValueIndex < FirstValueIndex) return;
  DrawAllValues(context);
}

void TCustomLineSeries::DrawMarks(const TChartDrawContext& context) {
  auto pass = Pass(context);
  TChartSeries::DrawMarks(context);
}

void TCustomLineSeries::DrawLegendShape(int index, const TRect& rect) {
  if (ParentChart() != nullptr) DrawLegendShape(ParentChart()->Canvas(), index, rect);
}


// ---------------------------------------------------------------- fast line

KIV_PROPERTIES(TFastLineSeries) {
  return {
      // The pen carries the colour; per-point colours are not drawn, nor offered.
      PropRedeclare("ColorEachPoint").Unpublished(),
      PropRedeclare("ColorSource").Unpublished(),
      PropRedeclare("XValues").Unpublished(),
      PropRedeclare("YValues").Unpublished(),
      // This class writes the legend settings after the colour: what follows them is withdrawn
      // and published again in that order (files read by name, so older ones still load).
      PropRedeclare("ShowInLegend").Unpublished(),
      PropRedeclare("Title").Unpublished(),
      PropRedeclare("ValueFormat").Unpublished(),
      PropRedeclare("VertAxis").Unpublished(),
      PropRedeclare("XLabelsSource").Unpublished(),
      PropRedeclare("AfterDrawValues").Unpublished(),
      PropRedeclare("BeforeDrawValues").Unpublished(),
      PropRedeclare("OnAfterAdd").Unpublished(),
      PropRedeclare("OnBeforeAdd").Unpublished(),
      PropRedeclare("OnClearValues").Unpublished(),
      PropRedeclare("OnClick").Unpublished(),
      PropRedeclare("OnDblClick").Unpublished(),
      PropRedeclare("OnGetMarkText").Unpublished(),
      PropRedeclare("OnMouseEnter").Unpublished(),
      PropRedeclare("OnMouseLeave").Unpublished(),
      PropRedeclare("ShowInLegend"),
      PropRedeclare("Title"),
      PropRedeclare("ValueFormat"),
      PropRedeclare("VertAxis"),
      PropRedeclare("XLabelsSource"),
      PropRedeclare("AfterDrawValues"),
      PropRedeclare("BeforeDrawValues"),
      PropRedeclare("OnAfterAdd"),
      PropRedeclare("OnBeforeAdd"),
      PropRedeclare("OnClearValues"),
      PropRedeclare("OnClick"),
      PropRedeclare("OnDblClick"),
      PropRedeclare("OnGetMarkText"),
      PropRedeclare("OnMouseEnter"),
      PropRedeclare("OnMouseLeave"),
      PropBool("AutoRepaint", &Self::AutoRepaint, &Self::SetAutoRepaint, true),
      PropBool("DrawAllPoints", &Self::DrawAllPoints, &Self::SetDrawAllPoints, true),
      PropBool("IgnoreNulls", &Self::IgnoreNulls, &Self::SetIgnoreNulls, true),
      PropBool("InvertedStairs", &Self::InvertedStairs, &Self::SetInvertedStairs, false),
      PropObject("LinePen", &Self::LinePen, &Self::SetLinePen),
      PropBool("Stairs", &Self::Stairs, &Self::SetStairs, false),
      PropEnum("TreatNulls", &Self::TreatNulls, &Self::SetTreatNulls, TreatNullsStyleInfo, tnIgnore),
      // The values come last in this class' files: withdrawn above, published again here.
      PropRedeclare("XValues"),
      PropRedeclare("YValues"),
  };
}

TFastLineSeries::TFastLineSeries(TComponent* owner) : TCustomLineSeries(owner) {
  SetTreatNulls(tnIgnore);
  SinglePointResult = false;
  KeepsEdgePoint = true;
  PenFollowsSeriesColor(LinePen());
}

void TFastLineSeries::SetFastPen(bool value) {
  // Only where the platform sets the colour of the canvas' own pen in place; elsewhere nothing
  // changes.
  if (KivSetDCPenColor != nullptr) FFastPen = value;
}

void TFastLineSeries::SetLinePen(const TChartPen* pen) {
  TCustomLineSeries::SetLinePen(pen);
  TCustomLineSeries::SetSeriesColor(LinePen()->Color());
}

void TFastLineSeries::SetSeriesColor(TColor color) {
  TCustomLineSeries::SetSeriesColor(color);
  LinePen()->SetColor(color);
}

void TFastLineSeries::PrepareCanvas() {
  TCanvas3D* c = Canvas();
  c->AssignVisiblePen(LinePen());
  c->Brush()->SetStyle(bsClear);
  c->SetBackMode(cbmTransparent);
}

void TFastLineSeries::MoveToPixel(int x, int y) {
  if (Context().View3D)
    Canvas()->MoveTo3D(x, y, Context().MiddleZ);
  else
    Canvas()->MoveTo(x, y);
}

void TFastLineSeries::LineToPixel(int x, int y) {
  if (Context().View3D)
    Canvas()->LineTo3D(x, y, Context().MiddleZ);
  else
    Canvas()->LineTo(x, y);
}

namespace {

// Ascending X values walked pixel column by pixel column: X is converted at a column's first
// point and near its edges only; the rest of the column is found by search, starting where
// the column would end if it were as long as the one before (X is mostly evenly spaced).
class TColumnWalk {
 public:
  TColumnWalk(const double* xs, int end, const TKivPixelMap& map) : FXs(xs), FEnd(end), FMap(map) {}
  // The first index after k (whose X pixel is px) in another column.
  int ColumnEnd(int k, int px) {
    double low, high;
    FMap.PixelRange(px, low, high);
    int e = k + 1;
    // Every value from X(k) up to the range's high end is on the same pixel.
    if (low < high) e = FirstNotBelow(e, high, k + FLength);
    while (e < FEnd && FMap(FXs[e]) == px) ++e;
    FLength = e - k;
    return e;
  }

 private:
  // The first index from 'from' on whose X is at least v, galloping from the guess.
  int FirstNotBelow(int from, double v, int guess) const {
    guess = std::clamp(guess, from, FEnd);
    int lo, hi;
    if (guess > from && FXs[guess - 1] >= v) {
      hi = guess - 1;
      int step = 1;
      while (hi - step >= from && FXs[hi - step] >= v) {
        hi -= step;
        step *= 2;
      }
      lo = std::max(from, hi - step);
    } else {
      lo = hi = guess;
      int step = 1;
      while (hi < FEnd && FXs[hi] < v) {
        lo = hi + 1;
        hi += step;
        step *= 2;
      }
      hi = std::min(hi, FEnd);
    }
    return int(std::lower_bound(FXs + lo, FXs + hi, v) - FXs);
  }
  const double* FXs;
  int FEnd;
  const TKivPixelMap& FMap;
  int FLength = 1;
};

}  // namespace

void TFastLineSeries::DrawAllValues(const TChartDrawContext& context) {
  auto pass = Pass(context);
  PrepareCanvas();
  const int f = FirstValueIndex, l = LastValueIndex;
  const int start = f > 0 ? f - 1 : f;
  FLastX = FXMap(XValues()->GetValue(start));
  FLastY = FYMap(YValues()->GetValue(start));
  MoveToPixel(FLastX, FLastY);
  if (!FIgnoreNulls || FStairs || Context().View3D) {
    for (int i = start + 1; i <= l; ++i) DrawValue(context, i);
    return;
  }
  // Without nulls, stairs or depth DrawValue comes down to its pixel tests. On ascending X
  // with many points per pixel column, whole columns are taken at once.
  const bool columns = XValues()->Order() == loAscending && FXMap.IsLinear() && FYMap.IsLinear() &&
                       l - start >= 4 * (std::abs(FXMap(XValues()->GetValue(l)) - FLastX) + 1);
  if (columns && !FDrawAllPoints)
    DrawFirstOfColumns(start + 1, l);
  else if (columns && Canvas()->Supports(cfThinLineReduction))
    DrawReducedColumns(start + 1, l);
  else
    DrawDistinctPixels(start + 1, l);
}

void TFastLineSeries::DrawDistinctPixels(int from, int to) {
  TCanvas3D* c = Canvas();
  const double* xs = XValues()->Values().data();
  const double* ys = YValues()->Values().data();
  const TKivPixelMap xm = FXMap, ym = FYMap;
  int lastX = FLastX, lastY = FLastY;
  const bool drawAll = FDrawAllPoints;
  // While X stays inside the range of the current pixel column it needs no conversion, and
  // with DrawAllPoints off neither does Y. Where the points are not much denser than the
  // columns (a zoomed view), finding the range costs more than converting every X.
  const bool dense = to - from + 1 >= 6 * (std::abs(xm(xs[to]) - lastX) + 1);
  double low = 1, high = 0;  // an empty range: X is converted
  if (dense) xm.PixelRange(lastX, low, high);
  if (!dense && drawAll && xm.IsLinear() && ym.IsLinear()) {
    // Every point converted: a block at a time, so that the conversions vectorise and the walk
    // only compares.
    constexpr int kBlock = 256;
    int px[kBlock], py[kBlock];
    for (int b = from; b <= to; b += kBlock) {
      const int n = std::min(kBlock, to - b + 1);
      xm.LinearPositions(xs + b, n, px);
      ym.LinearPositions(ys + b, n, py);
      for (int k = 0; k < n; ++k) {
        if (px[k] == lastX && py[k] == lastY) continue;
        lastX = px[k];
        lastY = py[k];
        c->LineTo(lastX, lastY);
      }
    }
    FLastX = lastX;
    FLastY = lastY;
    return;
  }
  for (int i = from; i <= to; ++i) {
    const double xv = xs[i];
    int x = lastX;
    if (!(xv > low && xv < high)) {
      x = xm(xv);
      if (dense && x != lastX) xm.PixelRange(x, low, high);
    }
    if (x == lastX && !drawAll) continue;
    const int y = ym(ys[i]);
    if (x == lastX && y == lastY) continue;
    c->LineTo(x, y);
    lastX = x;
    lastY = y;
  }
  FLastX = lastX;
  FLastY = lastY;
}

void TFastLineSeries::DrawFirstOfColumns(int from, int to) {
  // Only the first point of a column is drawn: the others need not even be looked at.
  TCanvas3D* c = Canvas();
  const double* xs = XValues()->Values().data();
  const double* ys = YValues()->Values().data();
  TColumnWalk walk(xs, to + 1, FXMap);
  int k = walk.ColumnEnd(from - 1, FLastX);
  while (k <= to) {
    const int x = FXMap(xs[k]);
    FLastX = x;
    FLastY = FYMap(ys[k]);
    c->LineTo(FLastX, FLastY);
    k = walk.ColumnEnd(k, x);
  }
}

namespace {

// The run ys[a, e) in pixel column x cut to the points that decide its pixels, as the canvas
// would cut it (KivReducePolyline), into out (four to six points); 0 when the run goes as it
// is: fewer than seven distinct points (a point on the pixel of the one before is no point of
// the run), or a value that is not a number. The values are read front to back, once: the
// first two points from the front, the middle by KivValueExtremes, then the last two points
// from the back, which the middle's pass has just brought into the cache.
int ReduceColumn(const double* ys, int a, int e, int x, const TKivPixelMap& ym, QPoint* out) {
  TKivColumnRun run;
  run.X = x;
  // The first two points, and s where the third starts.
  if (e - a < 7) return 0;
  ym.LinearPos2(ys[a], ys[a + 1], run.First, run.Second);
  int s = a + 1;
  if (run.Second == run.First) {
    while (++s < e && ym.LinearPos(ys[s]) == run.First) {
    }
    if (s >= e - 4) return 0;
    run.Second = ym.LinearPos(ys[s]);
  }
  while (++s < e && ym.LinearPos(ys[s]) == run.Second) {
  }
  // The middle is most often all but the last two values: its extremes are taken over that.
  int m = e - 2;
  if (s >= m) return 0;
  double low, high;
  if (!KivValueExtremes(ys, s, m, low, high)) return 0;
  // The start of the run of equal pixels ending before end, not going below s.
  auto runStart = [&](int end, int pixel) {
    int i = end - 1;
    while (i > s && ym.LinearPos(ys[i - 1]) == pixel) --i;
    return i;
  };
  ym.LinearPos2(ys[e - 1], ys[e - 2], run.Last, run.BeforeLast);
  int t = e - 1;
  if (run.BeforeLast == run.Last) {
    t = runStart(e, run.Last);
    if (t <= s) return 0;
    run.BeforeLast = ym.LinearPos(ys[t - 1]);
  }
  const int u = runStart(t, run.BeforeLast);
  if (u <= s) return 0;
  // The middle ys[s, u) holds the third to the third-to-last point: seven or more points when
  // it holds three or more (most often its first three values, still in the cache).
  int runs = 1;
  for (int i = s + 1, y = ym.LinearPos(ys[s]); i < u && runs < 3; ++i) {
    const int v = ym.LinearPos(ys[i]);
    runs += v != y;
    y = v;
  }
  if (runs < 3) return 0;
  int p, q;
  ym.LinearPos2(low, high, p, q);
  const int innerLow = std::min(p, q);
  int innerHigh = std::max(p, q);
  run.Low = std::min({innerLow, run.First, run.Second, run.BeforeLast, run.Last});
  run.High = std::max({innerHigh, run.First, run.Second, run.BeforeLast, run.Last});
  // ys[u, m) lie on the last two points' pixels, which bound the run already: only whether the
  // true middle reaches the highest pixel can differ, when one of those pixels is the highest
  // and these extremes reach it too. Only then is the middle read again.
  if (u < m && innerHigh == run.High && (run.BeforeLast == run.High || run.Last == run.High)) {
    KivValueExtremes(ys, s, u, low, high);
    ym.LinearPos2(low, high, p, q);
    innerHigh = std::max(p, q);
  }
  run.TurnsAtHigh = innerHigh == run.High;
  return KivReducedRun(run, out);
}

}  // namespace

bool TFastLineSeries::CutMayFit(const TColumnCut& cut, int from, int to) const {
  if (cut.From != from || cut.To != to || cut.Columns.empty() || !cut.Map.SameLinearMap(FXMap)) return false;
  // A few columns across the range, so that X values that only look alike are told apart
  // before a drawing starts on them; the drawing checks every column as it goes.
  const double* xs = XValues()->Values().data();
  const size_t n = cut.Columns.size();
  for (size_t k = 0; k < 8; ++k) {
    const size_t c = k * (n - 1) / 7;
    const int end = c + 1 < n ? cut.Columns[c + 1].Start : to + 1;
    if (!(xs[cut.Columns[c].Start] == cut.Columns[c].First && xs[end - 1] == cut.Columns[c].Last)) return false;
  }
  return true;
}

const TFastLineSeries::TColumnCut* TFastLineSeries::SharedCut(int from, int to) const {
  if (CutMayFit(FCut, from, to)) return &FCut;
  if (TCustomAxisPanel* chart = ParentChart())
    for (int i = 0; i < chart->SeriesCount(); ++i) {
      auto* other = dynamic_cast<const TFastLineSeries*>(chart->Series(i));
      if (other != nullptr && other != this && CutMayFit(other->FCut, from, to)) return &other->FCut;
    }
  return nullptr;
}

const TFastLineSeries::TColumnCut& TFastLineSeries::MakeCut(int from, int to) {
  const double* xs = XValues()->Values().data();
  FCut.Map = FXMap;
  FCut.From = from;
  FCut.To = to;
  FCut.Columns.clear();
  TColumnWalk walk(xs, to + 1, FXMap);
  // The first column is the rest of the one of the point before from.
  int k = from - 1, x = FLastX;
  while (k <= to) {
    const int e = walk.ColumnEnd(k, x);
    FCut.Columns.push_back({k, x, xs[k], xs[e - 1]});
    k = e;
    if (k <= to) x = FXMap(xs[k]);
  }
  return FCut;
}

void TFastLineSeries::DrawReducedColumns(int from, int to) {
  // The canvas cuts every run of points within a pixel column to the few that decide its
  // pixels (KivReducePolyline). The same cut is made here from the values, so that the points
  // inside a column are neither converted nor handed to the canvas one by one. The first and
  // the last column go as they are, as the canvas keeps them.
  const double* xs = XValues()->Values().data();
  const double* ys = YValues()->Values().data();
  const TKivPixelMap ym = FYMap;
  // The kept points are gathered first and handed over in one go: no call out of the loop
  // between columns, and a cut found not to fit halfway is dropped with nothing drawn.
  std::vector<QPoint>& kept = FKept;
  int lastX = 0, lastY = 0;
  // Draws ys[a, e) in column x point by point.
  auto plain = [&](int a, int e, int x) {
    for (int i = a; i < e; ++i) {
      const int y = ym.LinearPos(ys[i]);
      if (x == lastX && y == lastY) continue;
      kept.emplace_back(x, y);
      lastX = x;
      lastY = y;
    }
  };
  // Walks the columns of the cut; when verify, first checks that each column's ends hold the
  // values they held where the cut was made (with X ascending, the column then holds exactly
  // the points between them), and gives up at the first that does not.
  auto walk = [&](const TColumnCut& cut, bool verify) {
    kept.clear();
    lastX = FLastX;
    lastY = FLastY;
    const std::vector<TColumnCut::TColumn>& columns = cut.Columns;
    const size_t n = columns.size();
    QPoint points[6];
    for (size_t k = 0; k < n; ++k) {
      const int a = k == 0 ? from : columns[k].Start, x = columns[k].X;
      const int e = k + 1 < n ? columns[k + 1].Start : to + 1;
      if (verify) {
        // The X values some columns ahead, read from memory while these columns are drawn.
        if (k + 8 < n) __builtin_prefetch(xs + columns[k + 8].Start);
        if (!(xs[columns[k].Start] == columns[k].First && xs[e - 1] == columns[k].Last)) return false;
      }
      const int count = k > 0 && k + 1 < n ? ReduceColumn(ys, a, e, x, ym, points) : 0;
      if (count == 0) {
        plain(a, e, k == 0 ? lastX : x);
        continue;
      }
      for (int j = 0; j < count; ++j) kept.push_back(points[j]);
      lastX = x;
      lastY = points[count - 1].y();
    }
    return true;
  };
  const TColumnCut* shared = SharedCut(from, to);
  if (shared == nullptr || !walk(*shared, true)) walk(MakeCut(from, to), false);
  TCanvas3D* c = Canvas();
  for (const QPoint& p : kept) c->LineTo(p.x(), p.y());
  // A few points a column are kept for the next drawing; the room a line of columns left
  // whole took is given back.
  if (kept.capacity() > 65536) std::vector<QPoint>().swap(kept);
  FLastX = lastX;
  FLastY = lastY;
}

void TFastLineSeries::DrawValue(const TChartDrawContext& context, int index) {
  auto pass = Pass(context);
  int x = FXMap(XValues()->GetValue(index));
  int y = FYMap(YValues()->GetValue(index));
  if (x == FLastX && (!FDrawAllPoints || y == FLastY)) return;
  bool draw = true;
  if (!FIgnoreNulls) {
    if (PointIsNull(index)) {
      draw = TreatNulls() == tnIgnore;
      if (TreatNulls() == tnSkip) {
        x = FLastX;
        y = FLastY;
      }
    } else {
      draw = !(TreatNulls() == tnDontPaint && index > 0 && PointIsNull(index - 1));
    }
  }
  if (draw) {
    if (FStairs) {
      if (FInvertedStairs)
        LineToPixel(FLastX, y);
      else
        LineToPixel(x, FLastY);
    }
    LineToPixel(x, y);
  } else {
    MoveToPixel(x, y);
  }
  FLastX = x;
  FLastY = y;
}

void TFastLineSeries::NotifyNewValue(TChartSeries* sender, int index) {
  if (FAutoRepaint) {
    TCustomLineSeries::NotifyNewValue(sender, index);
    return;
  }
  // What the base does besides repainting still happens: a function or series fed by this one
  // would otherwise go on showing a result of the points it had before.
  if (OnAfterAdd) OnAfterAdd(sender, index);
  NotifyValue(veAdd, index);
  if (!Active()) return;
  TChartDrawContext own;
  const TChartDrawContext* context = FIncremental;
  if (context == nullptr && ParentChart() != nullptr) {
    own = MakeChartDrawContext(this);
    context = &own;
  }
  if (context == nullptr || context->Canvas == nullptr) return;
  auto pass = Pass(*context);
  const int from = index > 0 ? index - 1 : 0;
  FLastX = FXMap(XValues()->GetValue(from));
  FLastY = FYMap(YValues()->GetValue(from));
  if (FFastPen && KivSetDCPenColor != nullptr) {
    // The canvas' own pen, solid and one pixel wide, takes the line's colour without a new pen.
    TPen* pen = Canvas()->Pen();
    pen->SetStyle(psSolid);
    pen->SetWidth(1);
    KivSetDCPenColor(Canvas()->ReferenceCanvas(), LinePen()->Color());
  } else {
    Canvas()->AssignVisiblePen(LinePen());
  }
  MoveToPixel(FLastX, FLastY);
  DrawValue(*context, index);
}

int TFastLineSeries::Clicked(const TChartDrawContext& context, int x, int y) {
  auto pass = Pass(context);
  CalcFirstLastVisibleIndex(context);
  const int f = FirstValueIndex, l = LastValueIndex;
  if (f < 0 || l < 0) return -1;
  if (context.View3D && context.Canvas != nullptr) context.Canvas->Calculate2DPosition(x, y, context.MiddleZ);
  const TPoint p{x, y};
  TPoint last{};
  for (int i = f; i <= l; ++i) {
    const TPoint q{FXMap(XValues()->GetValue(i)), FYMap(YValues()->GetValue(i))};
    if (q == p) return i;
    if (i != f && PointInLine(p, last, q, 1)) return i - 1;
    last = q;
  }
  return -1;
}

void TFastLineSeries::PrepareLegendCanvas(TCanvas3D* canvas) {
  canvas->AssignVisiblePen(LinePen());
  canvas->Brush()->SetStyle(bsClear);
  canvas->SetBackMode(cbmTransparent);
}

void TFastLineSeries::DrawLegendShape(TCanvas3D* canvas, int, const TRect& rect) {
  PrepareLegendCanvas(canvas);
  const int y = (rect.Top + rect.Bottom) / 2;
  canvas->MoveTo(rect.Left, y);
  canvas->LineTo(rect.Right, y);
}

namespace {
// Pixels a pen of width w reaches beyond the point on each side.
int PenMargin(int w) {
  return w - (w - 2) / 2;
}
}  // namespace

void TFastLineSeries::CalcHorizMargins(int& left, int& right) {
  TCustomLineSeries::CalcHorizMargins(left, right);
  const int m = PenMargin(LinePen()->Width());
  left += m;
  right += m;
}

void TFastLineSeries::CalcVerticalMargins(int& top, int& bottom) {
  TCustomLineSeries::CalcVerticalMargins(top, bottom);
  const int m = PenMargin(LinePen()->Width());
  top += m;
  bottom += m;
}

void TFastLineSeries::DrawMark(int index, const QString& text, TSeriesMarkPosition& position) {
  Marks()->ApplyArrowLength(position);
  TCustomLineSeries::DrawMark(index, text, position);
}

QStringList TFastLineSeries::CreateSubGallery() const {
  return {KivMsg_Normal, KivMsg_Marks, KivMsg_Dotted, KivMsg_Stairs};
}

void TFastLineSeries::SetSubGallery(int index) {
  switch (index) {
    case 1:
      Marks()->SetVisible(true);
      break;
    case 2:
      LinePen()->SetSmallDots(true);
      break;
    case 3:
      SetStairs(true);
      break;
    default:
      break;
  }
}

void TFastLineSeries::Assign(const TPersistent* source) {
  if (auto* s = dynamic_cast<const TFastLineSeries*>(source)) {
    FAutoRepaint = s->FAutoRepaint;
    FDrawAllPoints = s->FDrawAllPoints;
    FFastPen = s->FFastPen;
    FIgnoreNulls = s->FIgnoreNulls;
    FInvertedStairs = s->FInvertedStairs;
    FStairs = s->FStairs;
  }
  TCustomLineSeries::Assign(source);
}

// ---------------------------------------------------------------- line, point and area

KIV_PROPERTIES(TCustomSeries) {
  return {};
}

TCustomSeries::TCustomSeries(TComponent* owner) : TCustomLineSeries(owner) {
  FPointer = std::make_unique<TSeriesPointer>(this);
  FAreaBrush = std::make_unique<TChartBrush>([this] { Repaint(); });
  FAreaLinesPen = CreateChartPen();
  FOutLine = std::make_unique<TChartHiddenPen>([this] { Repaint(); });
  FShadow = std::make_unique<TKivShadow>([this] { Repaint(); });
  FShadow->VisibleDefault = false;
  FShadow->SetVisible(false);
  FGradient = std::make_unique<TKivGradient>([this] { Repaint(); });
}

TCustomSeries::~TCustomSeries() = default;

// A line height from a file may be any integer: it is drawn at most a height no picture
// reaches, so that a pixel position plus it stays an int.
static int DrawnLineHeight(int height) {
  return std::min(height, 1 << 20);
}

void TCustomSeries::SetTransparency(int v) {
  SetIntegerProperty(FTransparency, std::clamp(v, 0, 100));
}

void TCustomSeries::SetStacked(TCustomSeriesStack v) {
  // Also when unchanged: the series added since take the value too.
  FStacked = v;
  if (FParentChart != nullptr)
    for (TChartSeries* s : FParentChart->SeriesList())
      if (s != this && s->ClassType()->InheritsFrom(ClassType())) static_cast<TCustomSeries*>(s)->FStacked = v;
  Repaint();
}

void TCustomSeries::SetParentChart(TCustomAxisPanel* chart) {
  TCustomLineSeries::SetParentChart(chart);
  FPointer->SetParent(chart);
}

void TCustomSeries::SetSeriesColor(TColor color) {
  TCustomLineSeries::SetSeriesColor(color);
}

void TCustomSeries::CalcZOrder() {
  // The first stacked series of a chart takes a slot of its own; the others share the highest
  // slot taken so far, a fixed Z order of their own or not.
  if (FStacked == cssNone || FParentChart == nullptr || !FParentChart->View3D() || FParentChart->MaxZOrder < 0) {
    TCustomLineSeries::CalcZOrder();
    return;
  }
  ZOrderPosition = FParentChart->MaxZOrder;
}

bool TCustomSeries::HasShownPointer() const {
  return FPointer->Visible();
}

bool TCustomSeries::SameClassOrigin(TCustomSeries* other) {
  return other->ClassType() == ClassType();
}

double TCustomSeries::PointOrigin(int index, bool sumAll) {
  double result = 0;
  if (FParentChart == nullptr) return result;
  const TChartValueList* own = MandatoryValueList();
  const bool positive = index >= 0 && index < own->Count() && own->GetValue(index) >= 0;
  for (TChartSeries* s : FParentChart->SeriesList()) {
    if (!sumAll && s == this) break;
    auto* c = dynamic_cast<TCustomSeries*>(s);
    if (c == nullptr || !s->Active() || !SameClassOrigin(c) || s->Count() <= index) continue;
    const double v = s->GetOriginValue(index);
    if (positive ? v > 0 : v < 0) result += v;
  }
  return result;
}

const TAxisMap& TCustomSeries::ValueAxisMap() const {
  return IsHorizontal() ? Context().HorizMap : Context().VertMap;
}

int TCustomSeries::StackedPos(int index, double value) {
  const TAxisMap& m = ValueAxisMap();
  const TKivPixelMap& pm = IsHorizontal() ? FXMap : FYMap;
  switch (FStacked) {
    case cssStack:
      // Never beyond the axis' end pixel.
      return std::min(pm(PointOrigin(index, false) + value), m.EndPixel);
    case cssStack100: {
      const double t = PointOrigin(index, true);
      if (t == 0) return m.EndPixel;
      return pm((PointOrigin(index, false) + value) * 100 / t);
    }
    default:
      return pm(value);
  }
}

double TCustomSeries::StackedValue(int index, double value) {
  switch (FStacked) {
    case cssStack:
      return PointOrigin(index, false) + value;
    case cssStack100: {
      const double t = PointOrigin(index, true);
      return t == 0 ? 100 : (PointOrigin(index, false) + value) * 100 / t;
    }
    default:
      return value;
  }
}

TPoint TCustomSeries::PointPixel(int index) {
  const bool stacked = FStacked == cssStack || FStacked == cssStack100;
  if (IsHorizontal())
    return {stacked ? StackedPos(index, XValue(index)) : FXMap(XValue(index)), FYMap(YValue(index))};
  return {FXMap(XValue(index)), stacked ? StackedPos(index, YValue(index)) : FYMap(YValue(index))};
}

int TCustomSeries::CalcXPos(int index) {
  if (IsHorizontal() && (FStacked == cssStack || FStacked == cssStack100))
    return InPass([&] { return StackedPos(index, XValue(index)); });
  return TCustomLineSeries::CalcXPos(index);
}

int TCustomSeries::CalcYPos(int index) {
  if (!IsHorizontal() && (FStacked == cssStack || FStacked == cssStack100))
    return InPass([&] { return StackedPos(index, YValue(index)); });
  return TCustomLineSeries::CalcYPos(index);
}

int TCustomSeries::GetOriginPos(int index) {
  if (FStacked == cssStack || FStacked == cssStack100) return StackedPos(index, 0);
  const TAxisMap& m = ValueAxisMap();
  if (IsHorizontal()) return m.Inverted ? m.EndPixel : m.StartPixel;
  return m.Inverted ? m.StartPixel : m.EndPixel;
}

double TCustomSeries::PlottedExtreme(bool maximum) {
  if (FStacked == cssStack100) return maximum ? 100 : 0;
  const TChartValueList* own = MandatoryValueList();
  double r = 0;
  bool any = false;
  for (int i = 0; i < Count(); ++i) {
    if (IsNull(i) && TreatNulls() != tnIgnore) continue;
    double v = own->GetValue(i);
    if (FStacked == cssStack) {
      const double stacked = PointOrigin(i, false) + v;
      v = maximum ? std::max(v, stacked) : std::min(v, stacked);
    }
    r = !any ? v : maximum ? std::max(r, v) : std::min(r, v);
    any = true;
  }
  return r;
}

double TCustomSeries::MaxYValue() {
  return IsHorizontal() ? TCustomLineSeries::MaxYValue() : PlottedExtreme(true);
}

double TCustomSeries::MinYValue() {
  return IsHorizontal() ? TCustomLineSeries::MinYValue() : PlottedExtreme(false);
}

double TCustomSeries::MaxXValue() {
  return IsHorizontal() ? PlottedExtreme(true) : TCustomLineSeries::MaxXValue();
}

double TCustomSeries::MinXValue() {
  return IsHorizontal() ? PlottedExtreme(false) : TCustomLineSeries::MinXValue();
}

TColor TCustomSeries::AreaColorOf(TColor c) const {
  return ColorEachPoint() || FAreaColor == clDefault ? c : FAreaColor;
}

void TCustomSeries::DrawPointer(int x, int y, TColor color, int index) {
  TCanvas3D* c = Canvas();
  FPointer->PrepareCanvas(c, color);
  TSeriesPointerStyle style = FPointer->Style();
  if (OnGetPointerStyle) {
    style = OnGetPointerStyle(this, index);
    FPointer->PrepareCanvas(c, color);
  }
  FPointer->DrawPointer(c, Context().View3D, x, y, FPointer->HorizSize(), FPointer->VertSize(), color, style);
}

void TCustomSeries::DrawAllValues(const TChartDrawContext& context) {
  auto pass = Pass(context);
  // The shadow: the whole series again in the shadow colour, offset by the shadow's size.
  if (FShadow->Visible() && FShadow->GetSize() != 0) {
    TChartDrawContext shifted = Context();
    for (TAxisMap* m : {&shifted.HorizMap, &shifted.VertMap}) {
      const int d = m == &shifted.HorizMap ? FShadow->HorizSize() : FShadow->VertSize();
      m->StartPixel += d;
      m->EndPixel += d;
      m->Recalc();
    }
    {
      auto shadow = Pass(shifted);
      auto color = ScopedAssign(FPassColor, FShadow->Color());
      auto pointer = ScopedAssign(FPassNoPointer, true);
      DrawPass();
    }
  }
  if (FOutLine->Visible()) {
    TChartPen outline;
    outline.Assign(FOutLine.get());
    outline.SetWidth(2 * LinePen()->Width() + FOutLine->Width() + 1);
    auto pen = ScopedAssign(FPassPen, &outline);
    auto color = ScopedAssign(FPassColor, FOutLine->Color());
    DrawPass();
  }
  DrawPass();
}

void TCustomSeries::DrawPass() {
  // A 2D area gradient spans from the series' highest value to the origin.
  if (FDrawArea && GetGradient()->Visible())
    FGradientEnd = IsHorizontal() ? FXMap(MaxXValue()) : FYMap(MaxYValue());
  // The base walk: forward or backward, each point an entity where the canvas records them.
  TCustomLineSeries::DrawAllValues(Context());
}

TColor TCustomSeries::DrawnColor(int index) const {
  if (FPassColor != clNone && InternalColor(index) == clDefault && !ColorEachPoint()) return FPassColor;
  return GetValueColor(index);
}

// A null point the area is not drawn across.
static bool BreaksArea(const TCustomSeries& series, int index) {
  return series.TreatNulls() == tnDontPaint && index >= 0 && index < series.Count() && series.IsNull(index);
}

void TCustomSeries::DrawValue(const TChartDrawContext& context, int index) {
  auto pass = Pass(context);
  const TChartDrawContext& ctx = Context();
  TCanvas3D* canvas = Canvas();
  const TColor c = DrawnColor(index);
  const bool isNull = c == clNone;
  TPoint p = PointPixel(index);
  if (isNull && TreatNulls() == tnSkip) p = {FLastX, FLastY};
  const int x = p.x, y = p.y;
  if (canvas->Pen()->Color() != clBlack) canvas->Pen()->SetColor(clBlack);
  canvas->Brush()->SetColor(c);
  if (FLastNull && TreatNulls() == tnDontPaint) {
    FLastX = x;
    FLastY = y;
  }
  FOrigin = GetOriginPos(index);
  const bool forward = DrawValuesForward();
  const int firstShown = forward ? FirstValueIndex : LastValueIndex;
  const int lastShown = forward ? LastValueIndex : FirstValueIndex;
  if (index == firstShown) {
    FSlope = FDark3D && ctx.SeriesDepth3D != 0 ? std::abs(double(ctx.SeriesRise3D) / ctx.SeriesDepth3D) : 1;
    if (index == FirstValueIndex && index > 0) DrawEnteringSegment(index, x, y);
    if (index == lastShown && HasShownPointer() && !FPassNoPointer && !isNull) DrawPointer(x, y, c, index);
    // A canvas that turns all the way round shows the area's start from the side as well.
    if (FDrawArea && ctx.View3D && canvas->GetSupportsFullRotation()) DrawAreaSide(x, y, c);
  } else {
    DrawSegment(index, x, y, c, isNull, true);
  }
  // After a gap the area starts again here: a side face closes it, unless one was drawn already.
  if (FDrawArea && ctx.View3D && !isNull && BreaksArea(*this, forward ? index - 1 : index + 1) &&
      !(index == firstShown && canvas->GetSupportsFullRotation()))
    DrawAreaSide(x, y, c);
  FLastX = x;
  FLastY = y;
  FLastOrigin = FOrigin;
  FLastColor = c;
  FLastNull = isNull;
}

void TCustomSeries::DrawEnteringSegment(int index, int x, int y) {
  const TChartDrawContext& ctx = Context();
  const int prev = index - 1;
  const double x0 = XValue(prev), x1 = XValue(index);
  // Stacked, the segment runs between the plotted heights.
  const double y0 = StackedValue(prev, YValue(prev)), y1 = StackedValue(index, YValue(index));
  if (FDrawArea) {
    const TPoint last = PointPixel(prev);
    FLastX = last.x;
    FLastY = last.y;
    FLastOrigin = GetOriginPos(prev);
  } else {
    const int edge = ctx.HorizMap.Inverted ? ctx.ChartRect.Right : ctx.ChartRect.Left;
    FLastX = edge;
    if (FStairs) {
      FLastY = FYMap(y0);
    } else {
      // Where the segment from the previous point crosses the edge.
      const double xe = ctx.HorizMap.CalcPosPoint(edge);
      const double t = x1 != x0 ? (xe - x0) / (x1 - x0) : 0;
      double v;
      if (ctx.VertMap.Kind == TAxisMap::mkLogarithmic)
        v = y0 > 0 && y1 > 0 ? std::exp(std::log(y0) + t * (std::log(y1) - std::log(y0))) : 0;
      else
        v = y0 + t * (y1 - y0);
      FLastY = FYMap(v);
    }
    if (FStacked == cssStack) FLastY = std::min(FLastY, ctx.VertMap.EndPixel);
  }
  if (!IsNull(prev)) DrawSegment(index, x, y, DrawnColor(index), IsNull(index), false);
}

std::array<TPoint, 4> TCustomSeries::AreaPiece(TPoint last, int lastOrigin, TPoint p, int origin) const {
  // With stairs the piece is the rectangle under the step's part along the category axis.
  if (IsHorizontal()) {
    const int right = FStairs ? (FInvertedStairs ? last.x : p.x) : -1;
    return {TPoint{lastOrigin, last.y}, TPoint{FStairs ? right : last.x, last.y},
            TPoint{FStairs ? right : p.x, p.y}, TPoint{origin, p.y}};
  }
  const int top = FStairs ? (FInvertedStairs ? p.y : last.y) : -1;
  return {TPoint{last.x, lastOrigin}, TPoint{last.x, FStairs ? top : last.y},
          TPoint{p.x, FStairs ? top : p.y}, TPoint{p.x, origin}};
}

void TCustomSeries::DrawSegment(int index, int x, int y, TColor c, bool isNull, bool pointers) {
  const TChartDrawContext& ctx = Context();
  TCanvas3D* canvas = Canvas();
  const TColor seriesColor = FPassColor != clNone ? FPassColor : GetSeriesColor();
  TChartPen* linePen = FPassPen != nullptr ? FPassPen : LinePen();
  if ((x != FLastX || y != FLastY) && (TreatNulls() == tnIgnore || !isNull)) {
    TKivBlend* blend = nullptr;
    auto unblend = ScopeGuard([&] {
      if (blend != nullptr) canvas->EndBlending(blend);
    });
    if (GetTransparency() > 0 && (FDrawLine || FDrawArea))
      blend = canvas->BeginBlending(SegmentBounds(x, y, linePen->Width()), GetTransparency());
    if (ctx.View3D && (FDrawLine || FDrawArea)) DrawRibbon(index, x, y, c, seriesColor, linePen);
    if (FDrawArea) DrawAreaPiece(index, x, y, c);
    if (FDrawLine && (!ctx.View3D || FDrawArea) && linePen->Visible()) {
      const TColor lc = ColorEachPoint() && FColorEachLine ? c : seriesColor;
      canvas->Brush()->SetStyle(bsClear);
      canvas->AssignVisiblePenColor(linePen, canvas->GetMonochrome() ? clWhite : lc);
      const int z = ctx.StartZ;
      auto moveTo = [&](int px, int py) {
        if (ctx.View3D)
          canvas->MoveTo3D(px, py, z);
        else if (canvas->ReferenceCanvas()->PenPos != TPoint{px, py})
          canvas->MoveTo(px, py);
      };
      auto lineTo = [&](int px, int py) {
        if (ctx.View3D)
          canvas->LineTo3D(px, py, z);
        else
          canvas->LineTo(px, py);
      };
      moveTo(FLastX, FLastY);
      if (FStairs) {
        if (FInvertedStairs)
          lineTo(FLastX, y);
        else
          lineTo(x, FLastY);
      }
      lineTo(x, y);
    }
  }
  if (!pointers || !HasShownPointer() || FPassNoPointer) return;
  const bool forward = DrawValuesForward();
  // The point drawn before this one: its neighbour on the side the drawing comes from.
  const int last = forward ? index - 1 : index + 1;
  if (!FLastNull || TreatNulls() != tnDontPaint) DrawPointer(FLastX, FLastY, FLastColor, last);
  const int lastShown = forward ? LastValueIndex : FirstValueIndex;
  if (index == lastShown && !isNull) DrawPointer(x, y, c, index);
}

TRect TCustomSeries::SegmentBounds(int x, int y, int penWidth) const {
  const TChartDrawContext& ctx = Context();
  const int w = penWidth + 1;
  if (!ctx.View3D) {
    const bool area = FDrawArea;
    const int lowOrigin = IsHorizontal() ? x : std::min(FOrigin, FLastOrigin);
    const int highOrigin = IsHorizontal() ? x : std::max(FOrigin, FLastOrigin);
    TRect r{std::min(FLastX, x), std::min({FLastY, y, area ? lowOrigin : y}), std::max(FLastX, x),
            std::max({FLastY, y, area ? highOrigin : y})};
    if (area && IsHorizontal()) {
      r.Left = std::min({r.Left, FOrigin, FLastOrigin});
      r.Right = std::max({r.Right, FOrigin, FLastOrigin});
    }
    return TRect{r.Left - w, r.Top - w, r.Right + w, r.Bottom + w};
  }
  // The projected ribbon (and area), its depth widened by the pen.
  TRect r{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
  auto add = [&](int px, int py) {
    for (int z : {ctx.StartZ - w, ctx.EndZ + w}) {
      const TPoint q = Context().Canvas->Calculate3DPosition(px, py, z);
      r.Left = std::min(r.Left, q.x);
      r.Top = std::min(r.Top, q.y);
      r.Right = std::max(r.Right, q.x);
      r.Bottom = std::max(r.Bottom, q.y);
    }
  };
  add(FLastX, FLastY);
  add(x, y);
  if (FDrawArea) {
    for (const TPoint& q : AreaPiece({FLastX, FLastY}, FLastOrigin, {x, y}, FOrigin)) add(q.x, q.y);
  } else if (FLineHeight > 0) {
    add(FLastX, FLastY + DrawnLineHeight(FLineHeight));
    add(x, y + DrawnLineHeight(FLineHeight));
  }
  return TRect{r.Left - w, r.Top - w, r.Right + w, r.Bottom + w};
}

void TCustomSeries::DrawRibbon(int index, int x, int y, TColor c, TColor seriesColor, TChartPen* linePen) {
  const TChartDrawContext& ctx = Context();
  TCanvas3D* canvas = Canvas();
  const TColor q = FColorEachLine || FDrawArea ? AreaColorOf(c) : seriesColor;
  auto ribbonBrush = [&] {
    canvas->AssignBrush(Brush(), canvas->GetMonochrome() ? clWhite : q);
    canvas->Brush()->SetStyle(LineBrush());
  };
  ribbonBrush();
  canvas->AssignVisiblePen(linePen);
  if (FStairs) {
    if (FInvertedStairs) {
      // The riser is shaded either way round; the tread after it takes the plain brush again.
      if (FDark3D) canvas->InternalDark(q, DarkColorQuantity);
      canvas->RectangleZ(FLastX, FLastY, y, ctx.StartZ, ctx.EndZ);
      if (FDark3D) ribbonBrush();
      canvas->RectangleY(FLastX, y, x, ctx.StartZ, ctx.EndZ);
    } else {
      canvas->RectangleY(FLastX, FLastY, x, ctx.StartZ, ctx.EndZ);
      if (FDark3D) canvas->InternalDark(q, DarkColorQuantity);
      canvas->RectangleZ(x, FLastY, y, ctx.StartZ, ctx.EndZ);
    }
    return;
  }
  if (FDark3D && !canvas->GetSupportsFullRotation() && x != FLastX &&
      double(FLastY - y) / (x - FLastX) > FSlope)
    canvas->InternalDark(q, DarkColorQuantity);
  if (GetGradient()->Visible()) {
    // The ribbon's polygon filled by the gradient from the brush colour, then outlined.
    TKivGradient gradient;
    gradient.Assign(GetGradient());
    gradient.SetStartColor(canvas->Brush()->Color());
    TFourPoints ribbon{canvas->Calculate3DPosition(FLastX, FLastY, ctx.StartZ),
                       canvas->Calculate3DPosition(x, y, ctx.StartZ),
                       canvas->Calculate3DPosition(x, y, ctx.EndZ),
                       canvas->Calculate3DPosition(FLastX, FLastY, ctx.EndZ)};
    gradient.Draw(canvas, ribbon);
    if (linePen->Visible() && linePen->Style() != psClear) {
      canvas->AssignVisiblePen(linePen);
      canvas->Brush()->SetStyle(bsClear);
      canvas->Polygon(ribbon.data(), 3);
    }
  } else {
    canvas->Plane3D(TPoint{FLastX, FLastY}, TPoint{x, y}, ctx.StartZ, ctx.EndZ);
  }
  if (FLineHeight > 0 && !FDrawArea) {
    // The front face below the segment, closed by a side face at the last point.
    canvas->AssignBrush(Brush(), canvas->GetMonochrome() ? clWhite : q);
    canvas->Brush()->SetStyle(LineBrush());
    const int h = DrawnLineHeight(FLineHeight);
    canvas->PlaneWithZ(TPoint{FLastX, FLastY}, TPoint{x, y}, TPoint{x, y + h}, TPoint{FLastX, FLastY + h},
                       ctx.StartZ);
    const int lastShown = DrawValuesForward() ? LastValueIndex : FirstValueIndex;
    if (index == lastShown) canvas->RectangleZ(x, y, y + h, ctx.StartZ, ctx.EndZ);
  }
}

void TCustomSeries::DrawAreaPiece(int index, int x, int y, TColor c) {
  const TChartDrawContext& ctx = Context();
  TCanvas3D* canvas = Canvas();
  canvas->AssignBrush(FAreaBrush.get(), AreaColorOf(c));
  auto areaPen = [&] { SelectAreaPen(c); };
  areaPen();
  const std::array<TPoint, 4> piece = AreaPiece({FLastX, FLastY}, FLastOrigin, {x, y}, FOrigin);
  // On the front plane in 3D, or the back one when the chart is turned round.
  const int rotation = FParentChart != nullptr ? FParentChart->View3DOptions()->Rotation() : 0;
  const int z = rotation >= 91 && rotation <= 269 ? ctx.EndZ : ctx.StartZ;
  auto onScreen = [&](TPoint p) { return ctx.View3D ? canvas->Calculate3DPosition(p, z) : p; };
  if (GetGradient()->Visible()) {
    // Clipped to the piece, the gradient spans from the highest value to the origin, so that
    // the pieces join into one fill.
    std::array<TPoint, 4> shown;
    for (int k = 0; k < 4; ++k) shown[size_t(k)] = onScreen(piece[size_t(k)]);
    const TPoint a = IsHorizontal() ? onScreen({FOrigin, FLastY}) : onScreen({FLastX, FOrigin});
    const TPoint b = IsHorizontal() ? onScreen({FGradientEnd, y}) : onScreen({x, FGradientEnd});
    canvas->ClipPolygon(shown.data(), 3, 4);
    {
      auto unclip = ScopeGuard([&] { canvas->UnClipRectangle(); });
      GetGradient()->Draw(canvas,
                      TRect{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)});
    }
    areaPen();
    canvas->Brush()->SetStyle(bsClear);
    canvas->Polygon(shown.data(), 3);
  } else if (ctx.View3D) {
    canvas->PolygonWithZ(piece.data(), 3, z);
  } else {
    canvas->Polygon(piece.data(), 3);
  }
  if (!ctx.View3D) return;
  // Side faces close the area at its last point and before a gap (the side after a gap is
  // drawn where the area starts again, in DrawValue).
  const bool forward = DrawValuesForward();
  const int lastShown = forward ? LastValueIndex : FirstValueIndex;
  if (index == lastShown || BreaksArea(*this, forward ? index + 1 : index - 1)) DrawAreaSide(x, y, c);
}

void TCustomSeries::SelectAreaPen(TColor c) {
  TCanvas3D* canvas = Canvas();
  if (FAreaLinesPen->Visible() && FAreaLinesPen->Color() != clDefault)
    canvas->AssignVisiblePen(FAreaLinesPen.get());
  else
    canvas->AssignVisiblePenColor(FAreaLinesPen.get(), c);
}

void TCustomSeries::DrawAreaSide(int x, int y, TColor c) {
  const TChartDrawContext& ctx = Context();
  TCanvas3D* canvas = Canvas();
  canvas->AssignBrush(FAreaBrush.get(), AreaColorOf(c));
  SelectAreaPen(c);
  if (IsHorizontal())
    canvas->RectangleY(std::min(x, FOrigin), y, std::max(x, FOrigin), ctx.StartZ, ctx.EndZ);
  else
    canvas->RectangleZ(x, std::min(y, FOrigin), std::max(y, FOrigin), ctx.StartZ, ctx.EndZ);
}

bool TCustomSeries::ClickedPointer(int index, int px, int py, int x, int y) {
  TSeriesPointerStyle style = OnGetPointerStyle ? OnGetPointerStyle(this, index) : FPointer->Style();
  return style != psNothing && std::abs(px - x) < FPointer->HorizSize() &&
         std::abs(py - y) < FPointer->VertSize();
}

int TCustomSeries::Clicked(const TChartDrawContext& context, int x, int y) {
  auto pass = Pass(context);
  CalcFirstLastVisibleIndex(context);
  if (FirstValueIndex < 0 || LastValueIndex < 0) return -1;
  const bool view3D = context.View3D && context.Canvas != nullptr;
  if (view3D) context.Canvas->Calculate2DPosition(x, y, context.StartZ);
  const TPoint p{x, y};
  // In 3D a segment is a ribbon: its back edge, seen on the front plane, is the segment
  // shifted by the series' depth.
  auto back = [&](TPoint a) {
    const TPoint s = context.Canvas->Calculate3DPosition(a.x, a.y, context.EndZ);
    int bx = s.x, by = s.y;
    context.Canvas->Calculate2DPosition(bx, by, context.StartZ);
    return TPoint{bx, by};
  };
  // The ribbon's edges are part of it: the front edge is where the line is drawn.
  auto onRibbon = [&](TPoint a, TPoint b) {
    const std::array<TPoint, 4> ribbon{a, b, back(b), back(a)};
    if (PointInPolygon(p, ribbon.data(), 3)) return true;
    for (size_t k = 0; k < 4; ++k)
      if (PointInLine(p, ribbon[k], ribbon[(k + 1) % 4], -1)) return true;
    return false;
  };
  const int from = FClickableLine ? std::max(0, FirstValueIndex - 1) : FirstValueIndex;
  TPoint last{};
  int lastOrigin = 0;
  for (int i = from; i <= LastValueIndex && i < Count(); ++i) {
    const TPoint q = PointPixel(i);
    if (FPointer->Visible() && ClickedPointer(i, q.x, q.y, x, y)) {
      if (OnClickPointer) OnClickPointer(this, i, x, y);
      return i;
    }
    if (q == p) return i;
    const int origin = GetOriginPos(i);
    if (i > from && FClickableLine) {
      bool hit;
      if (FStairs) {
        const TPoint corner = FInvertedStairs ? TPoint{last.x, q.y} : TPoint{q.x, last.y};
        hit = view3D ? onRibbon(last, corner) || onRibbon(corner, q)
                     : PointInLine(p, last, corner, 1) || PointInLine(p, corner, q, 1);
      } else {
        hit = view3D ? onRibbon(last, q) : PointInLine(p, last, q, 1);
      }
      if (!hit && FDrawArea) hit = PointInPolygon(p, AreaPiece(last, lastOrigin, q, origin).data(), 3);
      if (hit) return i - 1;
    }
    last = q;
    lastOrigin = origin;
  }
  return -1;
}

int TCustomSeries::CalcMarkLength() {
  return Marks()->ArrowLength() + Marks()->GetCallout()->Distance();
}

void TCustomSeries::DrawMark(int index, const QString& text, TSeriesMarkPosition& position) {
  Marks()->ZPosition = StartZ;
  if (!IsHorizontal()) {
    Marks()->ApplyArrowLength(position);
  } else {
    // Beside the point, on the side away from the origin.
    const int distance = Marks()->GetCallout()->Distance();
    int gap = Marks()->ArrowLength() + distance;
    if (CalcXPos(index) < InPass([&] { return GetOriginPos(index); })) {
      gap = -gap - position.BoxWidth;
      position.ArrowStart.x -= distance;
    } else {
      position.ArrowStart.x += distance;
    }
    position.BoxTopLeft.x += gap + position.BoxWidth / 2;
    position.BoxTopLeft.y += position.BoxHeight / 2;
    position.ArrowEnd.x += gap;
  }
  TCustomLineSeries::DrawMark(index, text, position);
}

void TCustomSeries::CalcHorizMargins(int& left, int& right) {
  TCustomLineSeries::CalcHorizMargins(left, right);
  FPointer->CalcHorizMargins(left, right);
  if (FDrawLine) {
    if (FStairs) left = right = std::max(left, LinePen()->Width());
    if (FOutLine->Visible()) left = right = std::max(left, FOutLine->Width());
  }
  if (IsHorizontal() && Marks()->Visible()) right = std::max(right, CalcMarkLength());
}

void TCustomSeries::CalcVerticalMargins(int& top, int& bottom) {
  TCustomLineSeries::CalcVerticalMargins(top, bottom);
  FPointer->CalcVerticalMargins(top, bottom);
  if (FDrawLine) {
    if (FStairs) top = bottom = std::max(top, LinePen()->Width());
    if (FOutLine->Visible()) top = bottom = std::max(top, FOutLine->Width());
  }
  if (!IsHorizontal() && Marks()->Visible()) top = std::max(top, CalcMarkLength());
  if (FParentChart != nullptr && FParentChart->View3D() && !FDrawArea) bottom = std::max(bottom, FLineHeight);
}

void TCustomSeries::DrawLegendShape(TCanvas3D* canvas, int index, const TRect& rect) {
  const TColor color = index == -1 ? GetSeriesColor() : GetValueColor(index);
  const int midY = int((int64_t(rect.Top) + rect.Bottom) / 2);
  TCustomAxisPanel* chart = ParentChart();
  // A legend whose symbols have a pen of their own leaves it on the canvas for the line.
  const bool seriesPens = chart == nullptr || chart->LegendSymbolPen == nullptr;
  auto line = [&] {
    if (seriesPens) canvas->AssignVisiblePenColor(LinePen(), color);
    if (chart != nullptr && chart->View3D()) {
      // A 3D line is a ribbon: its symbol is a filled box.
      canvas->Rectangle(rect);
    } else {
      canvas->MoveTo(rect.Left, midY);
      canvas->LineTo(rect.Right, midY);
    }
  };
  if (FPointer->Visible()) {
    if (FDrawLine) line();
    // A point's symbol takes the style and the colour the event gives its pointer.
    TColor symbolColor = color;
    const TSeriesPointerStyle style =
        index == -1 ? FPointer->Style()
                    : KivLegendPointerStyle(this, FPointer.get(), OnGetPointerStyle, index, symbolColor);
    KivPointerDrawLegend(canvas, FPointer.get(), symbolColor, rect, LinePen()->Visible(), style);
  } else if (FDrawArea && GetGradient()->Visible()) {
    GetGradient()->Draw(canvas, rect);
  } else if (!FDrawLine || FDrawArea) {
    canvas->AssignBrush(FDrawArea ? FAreaBrush.get() : Brush(), FDrawArea ? AreaColorOf(color) : color);
    if (FDrawArea) canvas->AssignVisiblePen(FAreaLinesPen.get());
    // In the chart's legend the filled symbol is the legend's own, with its gradient and shadow.
    if (chart != nullptr && canvas == chart->Canvas())
      TChartSeries::DrawLegendShape(index, rect);
    else
      canvas->Rectangle(rect);
  } else {
    line();
  }
}

TSeriesPointerStyle KivLegendPointerStyle(TChartSeries* series, TSeriesPointer* pointer,
                                          const TOnGetPointerStyle& event, int index, TColor& color) {
  if (!event) return pointer->Style();
  const TColor own = pointer->GetColor();
  auto restore = ScopeGuard([pointer, own] { pointer->Brush()->SetColor(own); });
  pointer->Brush()->SetColor(color);
  const TSeriesPointerStyle style = event(series, index);
  color = pointer->GetColor();
  return style;
}

void KivPointerDrawLegend(TCanvas3D* canvas, TSeriesPointer* pointer, TColor color, const TRect& rect,
                          bool drawPen, TSeriesPointerStyle style) {
  TCustomKivPanel* panel = pointer->Parent();
  if (panel == nullptr) return;
  pointer->PrepareCanvas(canvas, color);
  if (auto* chart = dynamic_cast<TCustomAxisPanel*>(panel); chart != nullptr && chart->LegendSymbolPen != nullptr) {
    canvas->AssignVisiblePen(chart->LegendSymbolPen);
    drawPen = chart->LegendSymbolPen->Visible();
  }
  const int w = rect.Right - rect.Left, h = rect.Bottom - rect.Top;
  const int hw = drawPen ? w / 3 : w / 2 + 1, hh = drawPen ? h / 3 : h / 2 + 1;
  pointer->DrawPointer(canvas, false, (rect.Left + rect.Right) / 2, (rect.Top + rect.Bottom) / 2,
                       std::min(pointer->HorizSize(), hw), std::min(pointer->VertSize(), hh), color, style);
}

void TCustomSeries::Assign(const TPersistent* source) {
  if (auto* s = dynamic_cast<const TCustomSeries*>(source)) {
    FPointer->Assign(s->FPointer.get());
    FClickableLine = s->FClickableLine;
    FColorEachLine = s->FColorEachLine;
    FDark3D = s->FDark3D;
    FDrawArea = s->FDrawArea;
    FDrawLine = s->FDrawLine;
    FInvertedStairs = s->FInvertedStairs;
    FLineHeight = s->FLineHeight;
    FAreaBrush->Assign(s->FAreaBrush.get());
    FAreaColor = s->FAreaColor;
    FAreaLinesPen->Assign(s->FAreaLinesPen.get());
    FOutLine->Assign(s->FOutLine.get());
    FShadow->Assign(s->FShadow.get());
    FStacked = s->FStacked;
    FStairs = s->FStairs;
    FGradient->Assign(s->FGradient.get());
    FTransparency = s->FTransparency;
  }
  TCustomLineSeries::Assign(source);
}

// ---------------------------------------------------------------- published classes

const TEnumInfo& BrushStyleNames() {
  for (const TPropInfo* p : TBrush::StaticClass()->Properties())
    if (p->Name == "Style" && p->Enum != nullptr) return *p->Enum;
  throw std::logic_error("TBrush publishes no Style");
}

KIV_PROPERTIES(TLineSeries) {
  return {
      PropObject("Brush", &Self::Brush, &Self::SetBrush),
      PropBool("ClickableLine", &Self::ClickableLine, &Self::SetClickableLine, true),
      PropBool("ColorEachLine", &Self::ColorEachLine, &Self::SetColorEachLine, true),
      PropBool("Dark3D", &Self::Dark3D, &Self::SetDark3D, true),
      PropObject("Gradient", &Self::Gradient, &Self::SetGradient),
      PropBool("InvertedStairs", &Self::InvertedStairs, &Self::SetInvertedStairs, false),
      PropEnum("LineBrush", &Self::LineBrush, &Self::SetLineBrush, BrushStyleNames(), bsSolid),
      PropInt("LineHeight", &Self::LineHeight, &Self::SetLineHeight, 0),
      PropObject("LinePen", &Self::LinePen, &Self::SetLinePen),
      PropObject("OutLine", &Self::OutLine, &Self::SetOutLine),
      PropObject("Pointer", &Self::Pointer, &Self::SetPointer),
      PropObject("Shadow", &Self::Shadow, &Self::SetShadow),
      PropEnum("Stacked", &Self::Stacked, &Self::SetStacked, CustomSeriesStackInfo, cssNone),
      PropBool("Stairs", &Self::Stairs, &Self::SetStairs, false),
      PropInt("Transparency", &Self::Transparency, &Self::SetTransparency, 0),
      PropEnum("TreatNulls", &Self::TreatNulls, &Self::SetTreatNulls, TreatNullsStyleInfo, tnDontPaint),
      PropMethod("OnClickPointer", &Self::OnClickPointer),
  };
}

TLineSeries::TLineSeries(TComponent* owner) : TCustomSeries(owner) {
  SetDrawLine(true);
  Pointer()->InitVisible(false);
  SinglePointResult = false;
  KeepsEdgePoint = true;
}

void TLineSeries::Assign(const TPersistent* source) {
  TCustomSeries::Assign(source);
  auto* s = dynamic_cast<const TPersistent*>(source);
  if (s == nullptr || (s->ClassType() != ClassType() && !s->Is<TLineSeries>())) Pointer()->SetVisible(false);
  SetDrawArea(false);
  SetDrawLine(true);
}

QStringList TLineSeries::CreateSubGallery() const {
  return {KivMsg_Normal, KivMsg_Stairs, KivMsg_Points,   KivMsg_Height, KivMsg_Hollow,
          KivMsg_Colors, KivMsg_Marks,  KivMsg_NoBorder, KivMsg_Outline};
}

void TLineSeries::SetSubGallery(int index) {
  switch (index) {
    case 1:
      SetStairs(true);
      break;
    case 2:
      Pointer()->SetVisible(true);
      break;
    case 3:
      SetLineHeight(5);
      break;
    case 4:
      SetLineBrush(bsClear);
      break;
    case 5:
      SetColorEachPoint(true);
      break;
    case 6:
      Marks()->SetVisible(true);
      break;
    case 7:
      LinePen()->SetVisible(false);
      break;
    case 8:
      OutLine()->SetVisible(true);
      break;
    default:
      break;
  }
}

KIV_PROPERTIES(THorizLineSeries) {
  return {};
}

THorizLineSeries::THorizLineSeries(TComponent* owner) : TLineSeries(owner) {
  SetHorizontal();
  ComputesShownRange = false;
  XValues()->SetOrder(loNone);
  YValues()->SetOrder(loAscending);
}

int THorizLineSeries::CalcMarkLength() {
  return MaxMarkWidth();
}

KIV_PROPERTIES(TPointSeries) {
  return {
      PropBool("ClickableLine", &Self::ClickableLine, &Self::SetClickableLine, false),
      PropObject("Pointer", &Self::Pointer, &Self::SetPointer),
      PropEnum("Stacked", &Self::Stacked, &Self::SetStacked, CustomSeriesStackInfo, cssNone),
      PropInt("Transparency", &Self::Transparency, &Self::SetTransparency, 0),
      PropMethod("OnClickPointer", &Self::OnClickPointer),
  };
}

TPointSeries::TPointSeries(TComponent* owner) : TCustomSeries(owner) {
  Pointer()->SetVisible(true);
  SetDrawLine(false);
  SetDrawArea(false);
  SetClickableLine(false);
  // Marks sit on their points: no callout, and none written to a file.
  Marks()->GetCallout()->LengthDefault = 0;
  Marks()->SetArrowLength(0);
}

void TPointSeries::SetColorEachPoint(bool value) {
  TCustomSeries::SetColorEachPoint(value);
  if (value) Pointer()->SetColor(clDefault);
}

int TPointSeries::GetTransparency() const {
  return Pointer()->Transparency();
}

void TPointSeries::SetTransparency(int v) {
  TCustomSeries::SetTransparency(v);
  Pointer()->SetTransparency(std::clamp(v, 0, 100));
}

void TPointSeries::Assign(const TPersistent* source) {
  TCustomSeries::Assign(source);
  Pointer()->SetVisible(true);
  SetDrawLine(false);
  SetDrawArea(false);
  SetClickableLine(false);
}

QStringList TPointSeries::CreateSubGallery() const {
  QStringList names{KivMsg_Normal, KivMsg_Colors,   KivMsg_Marks,
                    KivMsg_Hollow, KivMsg_NoBorder, KivMsg_Gradient};
  if (CanDoExtra())
    names << KivMsg_Point2D << KivMsg_Triangle << KivMsg_Star << KivMsg_Circle << KivMsg_DownTri
          << KivMsg_Cross << KivMsg_Diamond << KivMsg_Hexagon;
  return names;
}

void TPointSeries::SetSubGallery(int index) {
  static const TSeriesPointerStyle styles[] = {psTriangle, psStar,    psCircle, psDownTriangle,
                                               psCross,    psDiamond, psHexagon};
  switch (index) {
    case 1:
      SetColorEachPoint(true);
      break;
    case 2:
      Marks()->SetVisible(true);
      break;
    case 3:
      Pointer()->Brush()->SetStyle(bsClear);
      break;
    case 4:
      Pointer()->Pen()->SetVisible(false);
      break;
    case 5:
      Pointer()->Gradient()->SetVisible(true);
      break;
    case 6:
      Pointer()->SetDraw3D(false);
      break;
    default:
      if (index >= 7 && index <= 13) {
        Pointer()->SetStyle(styles[index - 7]);
        if (styles[index - 7] == psCircle) Pointer()->SetSize(8);
      }
      break;
  }
}

void TPointSeries::PrepareForGallery(bool enabled) {
  TCustomSeries::PrepareForGallery(enabled);
  TCustomAxisPanel* chart = ParentChart();
  // A tiny thumbnail would be all symbol.
  Pointer()->SetSize(chart != nullptr && chart->Width() < 50 ? 4 : 6);
  if (chart != nullptr && chart->SeriesIndexOf(this) == 1) Pointer()->SetStyle(psTriangle);
}

KIV_PROPERTIES(TAreaSeries) {
  return {
      PropEnum("AreaBrush", &Self::AreaBrush, &Self::SetAreaBrush, BrushStyleNames(), bsSolid),
      PropObject("AreaChartBrush", &Self::AreaChartBrush, &Self::SetAreaChartBrush),
      PropColor("AreaColor", &Self::AreaColor, &Self::SetAreaColor, clDefault),
      PropObject("AreaLinesPen", &Self::AreaLinesPen, &Self::SetAreaLinesPen),
      PropBool("ClickableLine", &Self::ClickableLine, &Self::SetClickableLine, true),
      PropBool("ColorEachLine", &Self::ColorEachLine, &Self::SetColorEachLine, true),
      PropBool("Dark3D", &Self::Dark3D, &Self::SetDark3D, true),
      PropBool("DrawArea", &Self::DrawArea, &Self::SetDrawArea, true),
      PropObject("Gradient", &Self::Gradient, &Self::SetGradient),
      PropBool("InvertedStairs", &Self::InvertedStairs, &Self::SetInvertedStairs, false),
      PropObject("LinePen", &Self::LinePen, &Self::SetLinePen),
      PropEnum("MultiArea", &Self::MultiArea, &Self::SetMultiArea, MultiAreaInfo, maNone),
      PropObject("Pointer", &Self::Pointer, &Self::SetPointer),
      PropInt("StackGroup", &Self::StackGroup, &Self::SetStackGroup, 0),
      PropBool("Stairs", &Self::Stairs, &Self::SetStairs, false),
      PropInt("Transparency", &Self::Transparency, &Self::SetTransparency, 0),
      PropEnum("TreatNulls", &Self::TreatNulls, &Self::SetTreatNulls, TreatNullsStyleInfo, tnDontPaint),
      PropBool("UseYOrigin", &Self::UseYOrigin, &Self::SetUseYOrigin, false),
      PropFloat("YOrigin", &Self::YOrigin, &Self::SetYOrigin, 0),
      PropMethod("OnClickPointer", &Self::OnClickPointer),
  };
}

TAreaSeries::TAreaSeries(TComponent* owner) : TCustomSeries(owner) {
  SetDrawArea(true);
  SetDrawLine(true);
  Pointer()->InitVisible(false);
  KeepsEdgePoint = true;
}

QStringList TAreaSeries::CreateSubGallery() const {
  return {KivMsg_Normal,  KivMsg_Stairs, KivMsg_Marks,    KivMsg_Colors, KivMsg_Hollow,
          KivMsg_NoLines, KivMsg_Stack,  KivMsg_Stack100, KivMsg_Points, KivMsg_Gradient};
}

void TAreaSeries::SetSubGallery(int index) {
  switch (index) {
    case 1:
      SetStairs(true);
      break;
    case 2:
      Marks()->SetVisible(true);
      break;
    case 3:
      SetColorEachPoint(true);
      break;
    case 4:
      SetAreaBrush(bsClear);
      break;
    case 5:
      AreaLinesPen()->SetVisible(false);
      break;
    case 6:
      SetMultiArea(maStacked);
      break;
    case 7:
      SetMultiArea(maStacked100);
      break;
    case 8:
      Pointer()->SetVisible(true);
      break;
    case 9:
      Gradient()->SetVisible(true);
      break;
    default:
      break;
  }
}

void TAreaSeries::GalleryLook() {
  TCustomAxisPanel* chart = ParentChart();
  if (chart == nullptr) return;
  // Gallery thumbnails of areas: a gradient between two fixed palette entries.
  SetSeriesColor(chart->GetDefaultColor(clKivGallery1));
  Gradient()->SetStartColor(GetSeriesColor());
  Gradient()->SetEndColor(chart->GetDefaultColor(clKivGallery2));
  Gradient()->SetVisible(true);
}

void TAreaSeries::PrepareForGallery(bool enabled) {
  TCustomSeries::PrepareForGallery(enabled);
  GalleryLook();
}

void TAreaSeries::GalleryChanged3D(bool is3D) {
  TCustomSeries::GalleryChanged3D(is3D);
  GalleryLook();
}

TMultiArea TAreaSeries::MultiArea() const {
  switch (Stacked()) {
    case cssStack:
      return maStacked;
    case cssStack100:
      return maStacked100;
    default:
      return maNone;
  }
}

void TAreaSeries::SetMultiArea(TMultiArea v) {
  SetStacked(v == maStacked ? cssStack : v == maStacked100 ? cssStack100 : cssNone);
}

bool TAreaSeries::SameClassOrigin(TCustomSeries* other) {
  auto* a = dynamic_cast<TAreaSeries*>(other);
  return TCustomSeries::SameClassOrigin(other) && a != nullptr && a->FStackGroup == FStackGroup;
}

int TAreaSeries::GetOriginPos(int index) {
  if (FUseYOrigin) return IsHorizontal() ? FXMap(FYOrigin) : FYMap(FYOrigin);
  return TCustomSeries::GetOriginPos(index);
}

void TAreaSeries::CalcZOrder() {
  if (MultiArea() != maNone && FParentChart != nullptr) {
    for (TChartSeries* s : FParentChart->SeriesList()) {
      if (s == this) break;
      auto* c = dynamic_cast<TCustomSeries*>(s);
      if (c != nullptr && s->Active() && SameClassOrigin(c)) {
        ZOrderPosition = s->GetZOrder();
        return;
      }
    }
  }
  // Otherwise as if it were not stacked.
  TCustomLineSeries::CalcZOrder();
}

// Stacked areas share one depth slot: they are drawn bottom layer first, whatever the view's
// rotation, and the other way round on an inverted value axis.
bool TAreaSeries::DrawSeriesForward(int index) const {
  if (MultiArea() == maNone) return TCustomSeries::DrawSeriesForward(index);
  const TChartAxis* values = IsHorizontal() ? GetHorizAxis() : GetVertAxis();
  return !(values != nullptr && values->Inverted());
}

double TAreaSeries::PlottedExtreme(bool maximum) {
  const double v = TCustomSeries::PlottedExtreme(maximum);
  if (!FUseYOrigin) return v;
  return maximum ? std::max(v, FYOrigin) : std::min(v, FYOrigin);
}

void TAreaSeries::Assign(const TPersistent* source) {
  TCustomSeries::Assign(source);
  SetDrawArea(true);
  SetDrawLine(true);
  if (auto* s = dynamic_cast<const TAreaSeries*>(source)) {
    FYOrigin = s->FYOrigin;
    FStackGroup = s->FStackGroup;
    FUseYOrigin = s->FUseYOrigin;
  } else {
    Pointer()->SetVisible(false);
  }
}

KIV_PROPERTIES(THorizAreaSeries) {
  return {};
}

THorizAreaSeries::THorizAreaSeries(TComponent* owner) : TAreaSeries(owner) {
  SetHorizontal();
  XValues()->SetOrder(loNone);
  YValues()->SetOrder(loAscending);
  Gradient()->SetDirection(gdRightLeft);
}

void RegisterKivSeriesUnit() {
  // Chart files name these classes; they must be known before the first file is read.
  RegisterClasses({TLineSeries::StaticClass(), THorizLineSeries::StaticClass(), TPointSeries::StaticClass(),
                   TAreaSeries::StaticClass(), THorizAreaSeries::StaticClass(),
                   TFastLineSeries::StaticClass()});
}

void UnRegisterKivSeriesUnit() {
}
