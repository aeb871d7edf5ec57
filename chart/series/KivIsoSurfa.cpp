#include "KivIsoSurfa.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "KiEngineList.h"
#include "KivChart.h"
#include "KivFormat.h"
#include "KivProCo.h"
#include "Numeric.h"
#include "ScopeGuard.h"
#include "KivSeriesUnits.h"

namespace {

bool SameCrossing(const TIsoSurfaceSeries::TBandPoint& a, const TIsoSurfaceSeries::TBandPoint& b) {
  return a.Level >= 0 && a.Edge == b.Edge && a.Level == b.Level;
}

int Lerp(int a, int b, double t) {
  return a - int(Round((a - b) * t));
}
}  // namespace

// ================================================================ sides

KIV_PROPERTIES(TSurfaceSides) {
  return {
      PropObject("Brush", &Self::Brush, &Self::SetBrush),
      PropBool("Levels", &Self::Levels, &Self::SetLevels, true),
      PropObject("Pen", &Self::Pen, &Self::SetPen),
  };
}

TSurfaceSides::TSurfaceSides(TIsoSurfaceSeries* series)
    : FSeries(series), FPen(std::make_unique<TChartHiddenPen>([this] { Changed(); })) {}

TSurfaceSides::~TSurfaceSides() = default;

TChartBrush* TSurfaceSides::Brush() const {
  return FSeries ? FSeries->SideBrush() : nullptr;
}

void TSurfaceSides::SetBrush(const TChartBrush* value) {
  if (FSeries) FSeries->SetSideBrush(value);
}

void TSurfaceSides::SetLevels(bool value) {
  if (value == FLevels) return;
  FLevels = value;
  Changed();
}

void TSurfaceSides::Changed() {
  if (FSeries) FSeries->Repaint();
}

void TSurfaceSides::Assign(const TPersistent* source) {
  if (auto* s = dynamic_cast<const TSurfaceSides*>(source)) {
    FLevels = s->FLevels;
    FPen->Assign(s->FPen.get());
    Changed();
    return;
  }
  TPersistent::Assign(source);
}

// ================================================================ series

KIV_PROPERTIES(TIsoSurfaceSeries) {
  return {
      PropObject("BandPen", &Self::BandPen, &Self::SetBandPen),
      PropObject("Sides", &Self::Sides, &Self::SetSides),
      PropRedeclare("UseColorRange").Default(int64_t{false}),
      PropRedeclare("UsePalette").Default(int64_t{true}),
      PropBool("UseYPosition", &Self::UseYPosition, &Self::SetUseYPosition, false),
      PropFloat("YPosition", &Self::YPosition, &Self::SetYPosition, 0),
  };
}

TIsoSurfaceSeries::TIsoSurfaceSeries(TComponent* owner)
    : TSurfaceSeries(owner),
      FBandPen(std::make_unique<TChartPen>([this] { Repaint(); })),
      FSides(std::make_unique<TSurfaceSides>(this)) {
  SetUseColorRange(false);
  SetUsePalette(true);
  // A series read from a chart file keeps the pen the file describes: a visible pen is the
  // stored default there and would not be read back.
  const bool loading = HasState(csLoading) || (owner != nullptr && owner->HasState(csLoading));
  if (!loading) Pen()->SetVisible(false);
}

TIsoSurfaceSeries::~TIsoSurfaceSeries() = default;

bool TIsoSurfaceSeries::ShouldDrawSides() const {
  return TSurfaceSeries::ShouldDrawSides() || FSides->Pen()->Visible();
}

// ---------------------------------------------------------------- band geometry

TIsoSurfaceSeries::TLevelLines TIsoSurfaceSeries::LevelLines(const double y[4], double level) {
  TShortList<TBandPoint, 4> crossings;
  for (int i = 0; i < 4; ++i) {
    const int j = (i + 1) % 4;
    if ((y[i] <= level) != (y[j] <= level)) crossings.push_back({i, (level - y[i]) / (y[j] - y[i]), 0});
  }
  TLevelLines lines;
  if (crossings.size() == 2) {
    lines.push_back({crossings[0], crossings[1]});
  } else if (crossings.size() == 4) {
    // A saddle: the two low corners stay joined across the diagonal, and each high corner
    // is cut off by the line between the crossings on its two edges.
    for (int h = 0; h < 4; ++h)
      if (y[h] > level) lines.push_back({crossings[size_t((h + 3) % 4)], crossings[size_t(h)]});
  }
  return lines;
}

TIsoSurfaceSeries::TBandOutlines TIsoSurfaceSeries::BandOutlines(const double y[4], const double* lower,
                                                                 double upper) {
  // The cell's border, corner by corner, with the crossings of both levels in between.
  TBandOutline border;
  for (int i = 0; i < 4; ++i) {
    const int j = (i + 1) % 4;
    border.push_back({i, 0, -1});
    TShortList<TBandPoint, 2> onEdge;
    const double levels[2] = {lower ? *lower : 0, upper};
    for (int l = lower ? 0 : 1; l < 2; ++l)
      if ((y[i] <= levels[l]) != (y[j] <= levels[l]))
        onEdge.push_back({i, (levels[l] - y[i]) / (y[j] - y[i]), l});
    if (onEdge.size() == 2 && onEdge[1].At < onEdge[0].At) std::swap(onEdge[0], onEdge[1]);
    for (const TBandPoint& p : onEdge) border.push_back(p);
  }
  const size_t n = border.size();
  auto inside = [&](size_t k) {
    // The stretch of border from item k to the next one lies in the band.
    const TBandPoint& a = border[k];
    const TBandPoint& b = border[(k + 1) % n];
    const double end = b.Level < 0 ? 1 : b.At;
    const double t = (a.At + end) / 2;
    const double v = y[a.Edge] + (y[(a.Edge + 1) % 4] - y[a.Edge]) * t;
    return (lower == nullptr || v > *lower) && v <= upper;
  };
  bool in[12] = {};
  bool any = false, all = true;
  for (size_t k = 0; k < n; ++k) {
    in[k] = inside(k);
    any = any || in[k];
    all = all && in[k];
  }
  if (!any) return {};
  TBandOutlines outlines;
  if (all) {
    TBandOutline cell;
    for (int i = 0; i < 4; ++i) cell.push_back({i, 0, -1});
    outlines.push_back(cell);
    return outlines;
  }
  // Runs of border inside the band, each from the crossing where it enters to the one where
  // it leaves.
  struct TRun {
    TBandOutline Points;
    bool Used = false;
  };
  TShortList<TRun, 6> runs;
  for (size_t k = 0; k < n; ++k) {
    if (!in[k] || in[(k + n - 1) % n]) continue;
    TRun run;
    size_t m = k;
    run.Points.push_back(border[m]);
    while (in[m]) {
      m = (m + 1) % n;
      run.Points.push_back(border[m]);
    }
    runs.push_back(run);
  }
  // Each run goes on across its level line to the run that starts at the line's other end.
  auto partner = [&](const TBandPoint& p) -> TBandPoint {
    const double level = p.Level == 0 ? *lower : upper;
    for (auto [a, b] : LevelLines(y, level)) {
      a.Level = b.Level = p.Level;
      if (SameCrossing(a, p)) return b;
      if (SameCrossing(b, p)) return a;
    }
    return p;
  };
  for (size_t r = 0; r < runs.size(); ++r) {
    if (runs[r].Used) continue;
    TBandOutline outline;
    size_t current = r;
    while (!runs[current].Used) {
      runs[current].Used = true;
      for (const TBandPoint& p : runs[current].Points) outline.push_back(p);
      const TBandPoint next = partner(runs[current].Points.back());
      auto found = std::find_if(runs.begin(), runs.end(),
                                [&](const TRun& run) { return SameCrossing(run.Points.front(), next); });
      if (found == runs.end()) break;
      current = size_t(found - runs.begin());
    }
    outlines.push_back(outline);
  }
  return outlines;
}

// ---------------------------------------------------------------- points

TPoint3D TIsoSurfaceSeries::CornerPoint(int valueIndex) const {
  const int x = FHMap.CalcPosValue(XValue(valueIndex));
  if (!FPass.Context().View3D) return TPoint3D{x, FVMap.CalcPosValue(ZValue(valueIndex)), MiddleZ};
  const int height = FUseYPosition ? FYPositionHeight : FVMap.CalcPosValue(YValue(valueIndex));
  return TPoint3D{x, height, CalcZPos(valueIndex)};
}

TPoint3D TIsoSurfaceSeries::PointOf(const TBandPoint& p, const double* levels) const {
  if (p.Level < 0) return FCellPoints[p.Edge];
  const int a = p.Edge, b = (p.Edge + 1) % 4;
  const double v = levels[p.Level];
  const double t = FCellY[b] != FCellY[a] ? (v - FCellY[a]) / (FCellY[b] - FCellY[a]) : v - FCellY[a];
  const TPoint3D& pa = FCellPoints[a];
  const TPoint3D& pb = FCellPoints[b];
  TPoint3D q = pa;
  if (XValue(FCell[a]) != XValue(FCell[b])) q.x = Lerp(pa.x, pb.x, t);
  const bool zDiffers = ZValue(FCell[a]) != ZValue(FCell[b]);
  if (FPass.Context().View3D) {
    if (zDiffers) q.z = Lerp(pa.z, pb.z, t);
    q.y = FUseYPosition ? FYPositionHeight : FVMap.CalcPosValue(std::min(v, FHighestY));
  } else if (zDiffers) {
    q.y = Lerp(pa.y, pb.y, t);
  }
  return q;
}

void TIsoSurfaceSeries::PaintPolygon() {
  TCanvas3D* canvas = PassCanvas();
  if (FPoints.size() < 3) return;
  if (FPass.Context().View3D) {
    canvas->Polygon3D(FPoints);
    return;
  }
  FFlatPoints.clear();
  for (const TPoint3D& p : FPoints) FFlatPoints.push_back(TPoint{p.x, p.y});
  canvas->Polygon(FFlatPoints.data(), int(FFlatPoints.size()) - 1);
}

void TIsoSurfaceSeries::FillOutline(const TBandOutline& outline, const double* levels) {
  FPoints.clear();
  for (const TBandPoint& p : outline) FPoints.push_back(PointOf(p, levels));
  PaintPolygon();
}

void TIsoSurfaceSeries::FillCorners() {
  FPoints.assign(FCellPoints, FCellPoints + 4);
  PaintPolygon();
}

void TIsoSurfaceSeries::DrawLevelLine(double level) {
  TCanvas3D* canvas = PassCanvas();
  const double levels[2] = {level, level};
  for (auto [a, b] : LevelLines(FCellY, level)) {
    const TPoint3D p = PointOf(a, levels), q = PointOf(b, levels);
    if (FPass.Context().View3D) {
      canvas->MoveTo3D(p);
      canvas->LineTo3D(q);
    } else {
      canvas->MoveTo(p.x, p.y);
      canvas->LineTo(q.x, q.y);
    }
  }
}

// ---------------------------------------------------------------- drawing

void TIsoSurfaceSeries::DrawAllValues(const TChartDrawContext& context) {
  auto pass = FPass.Use(context);
  TCanvas3D* canvas = PassCanvas();
  if (Count() == 0 || canvas == nullptr) return;
  FHMap = PassMap(true);
  FVMap = PassMap(false);
  if (UseColorRange()) GeneratePalette();
  FBlendCells = Transparency() != 0 && !canvas->GetSupportsFullRotation();
  FYPositionHeight = FVMap.CalcPosValue(FYPosition);
  // A canvas that turns whole scenes fills with brushes of its own, not the platform's.
  auto fastBrush = sysutils::ScopedAssign(FFastBrush, FFastBrush && !canvas->GetSupportsFullRotation());
  sysutils::ScopeGuard done([this] {
    FCellBlend.reset();
    FPoints = {};
    FFlatPoints = {};
  });
  TSurfaceSeries::DrawAllValues(context);
}

void TIsoSurfaceSeries::DrawCell(int x, int z) {
  if (!ExistFourGridIndex(x, z)) return;
  TCanvas3D* canvas = PassCanvas();
  FCell[0] = ValueIndex0;
  FCell[1] = ValueIndex1;
  FCell[2] = ValueIndex2;
  FCell[3] = ValueIndex3;
  for (int i = 0; i < 4; ++i) {
    FCellY[i] = YValue(FCell[i]);
    FCellPoints[i] = CornerPoint(FCell[i]);
  }
  TBrush* brush = canvas->Brush();
  // A point with a colour of its own paints its whole cell.
  const bool ownColor = InternalColor(FCell[0]) != clDefault;
  const TColor own = ownColor ? GetValueColor(FCell[0]) : clNone;
  if (ownColor && own == clNone) return;
  const double lowest = *std::min_element(FCellY, FCellY + 4);
  FHighestY = *std::max_element(FCellY, FCellY + 4);
  const TCustom3DPalette& palette = Palette();
  const auto first = std::upper_bound(palette.begin(), palette.end(), lowest,
                                      [](double v, const TGridPalette& e) { return v < e.UpToValue; });
  if (!ownColor && first == palette.end()) return;

  if (FBlendCells) {
    if (!FCellBlend) FCellBlend = std::make_unique<TKivBlend>(canvas, TRect{});
    TFourPoints projected{};
    const int count = FPass.Context().View3D ? 4 : 2;
    for (int i = 0; i < 4; ++i) {
      const TPoint3D& p = FCellPoints[count == 4 ? i : (i < 2 ? 0 : 2)];
      projected[size_t(i)] = FPass.Context().View3D ? canvas->Calculate3DPosition(p) : TPoint{p.x, p.y};
    }
    TRect r{projected[0].x, projected[0].y, projected[0].x, projected[0].y};
    for (const TPoint& q : projected) {
      r.Left = std::min(r.Left, q.x);
      r.Top = std::min(r.Top, q.y);
      r.Right = std::max(r.Right, q.x);
      r.Bottom = std::max(r.Bottom, q.y);
    }
    FCellBlend->SetRectangle(r);
  }

  if (ownColor) {
    // Drawn like any plain cell: with the cell pen, and see-through like the others.
    if (brush->Style() == bsClear) brush->SetStyle(Brush()->Style());
    brush->SetColor(own);
    FillCorners();
    if (FBlendCells) FCellBlend->DoBlend(Transparency());
    return;
  }

  TPen* pen = canvas->Pen();
  const TPenStyle penStyle = pen->Style();
  pen->SetStyle(psClear);
  const TBrushStyle fillStyle = Brush()->Style();
  const TPicture* picture = Brush()->ImageIfAny();
  const bool pictureBrush = picture != nullptr && picture->HasGraphic();

  for (auto entry = first; entry != palette.end(); ++entry) {
    const double v = entry->UpToValue;
    const bool firstBand = entry == first;
    if (entry->Color == clNone) {
      brush->SetStyle(bsClear);
    } else if (pictureBrush) {
      canvas->AssignBrush(Brush(), entry->Color);
    } else {
      brush->SetStyle(fillStyle);
      SetCellBrushColor(entry->Color);
    }
    if (firstBand && FHighestY <= v) {
      if (brush->Style() != bsClear) FillCorners();
      break;
    }
    const double previous = firstBand ? 0 : std::prev(entry)->UpToValue;
    const double levels[2] = {previous, v};
    if (brush->Style() != bsClear)
      for (const auto& outline : BandOutlines(FCellY, firstBand ? nullptr : &previous, v))
        FillOutline(outline, levels);
    if (!firstBand && FBandPen->Visible()) {
      canvas->AssignVisiblePen(FBandPen.get());
      DrawLevelLine(previous);
      pen->SetStyle(psClear);
    }
    if (FHighestY <= v) break;
  }

  if (Pen()->Visible()) {
    // The outline over the bands: in 3D the surface's own cell, at the points' heights; the
    // flat map of 2D has no heights, its cells lie where the bands do.
    brush->SetStyle(bsClear);
    canvas->AssignVisiblePen(Pen());
    if (FPass.Context().View3D)
      TSurfaceSeries::DrawCell(x, z);
    else
      FillCorners();
  }
  pen->SetStyle(penStyle);
  if (FBlendCells && FCellBlend) FCellBlend->DoBlend(Transparency());
}

void TIsoSurfaceSeries::DrawSidePortion(TFourPoints& points, int z0, int z1) {
  // A surface laid flat at YPosition has its sides flat there as well, top and floor alike.
  if (FUseYPosition)
    for (TPoint& p : points) p.y = FYPositionHeight;
  TCanvas3D* canvas = PassCanvas();
  const TAxisMap& v = FVMap;
  // Heights grow with the value whichever way the axis runs.
  const double sign = v.Inverted ? 1 : -1;
  const double topA = sign * points[0].y, topB = sign * points[3].y, floorA = sign * points[1].y,
               floorB = sign * points[2].y;
  const TPen* pen = canvas->Pen();
  const TPenStyle sideStyle = pen->Style();
  TBrush* brush = canvas->Brush();
  const TBrushStyle sideBrush = brush->Style();
  const TColor sideColor = brush->Color();
  // The portion between two heights: the trapezoid's slice at s in 0..1 from point a to b.
  auto slice = [&](double lo, double hi) {
    std::vector<std::pair<double, double>> poly{{0, floorA}, {1, floorB}, {1, topB}, {0, topA}};
    auto clip = [&](double level, bool keepBelow) {
      std::vector<std::pair<double, double>> out;
      const size_t n = poly.size();
      for (size_t i = 0; i < n; ++i) {
        const auto p = poly[i], q = poly[(i + 1) % n];
        const bool pin = keepBelow ? p.second <= level : p.second >= level;
        const bool qin = keepBelow ? q.second <= level : q.second >= level;
        if (pin) out.push_back(p);
        if (pin != qin) {
          const double t = (level - p.second) / (q.second - p.second);
          out.emplace_back(p.first + (q.first - p.first) * t, level);
        }
      }
      poly = std::move(out);
    };
    clip(lo, false);
    clip(hi, true);
    std::vector<TPoint3D> result;
    for (const auto& [s, height] : poly)
      result.push_back(
          TPoint3D{Lerp(points[0].x, points[3].x, s), int(Round(sign * height)), Lerp(z0, z1, s)});
    return result;
  };
  std::vector<double> cuts;
  for (const TGridPalette& entry : Palette()) cuts.push_back(sign * v.CalcPosValue(entry.UpToValue));
  double lower = std::min(floorA, floorB);
  const double top = std::max(topA, topB), topLow = std::min(topA, topB);
  // A flat portion is one strip of no height, in the band that holds it.
  const bool flat = top <= lower;
  // Strips run between cuts only: above the last palette value the side stays unfilled, as
  // the cells do.
  for (size_t k = 0; k < cuts.size(); ++k) {
    const double upper = cuts[k];
    if (upper < lower || (upper == lower && !flat)) continue;
    const TColor color = Palette()[k].Color;
    const bool levels = FSides->Levels() && sideBrush != bsClear;
    if (!(levels && color == clNone)) {
      brush->SetStyle(sideBrush);
      brush->SetColor(levels ? color : sideColor);
      // A strip below the top edge keeps the side lines (a level top edge included); one that
      // meets a slanted top does not.
      const bool below = std::min(upper, top) <= topLow;
      if (!below) canvas->Pen()->SetStyle(psClear);
      const std::vector<TPoint3D> strip = slice(lower, std::min(upper, top));
      if (strip.size() >= 3) canvas->Polygon3D(strip);
      canvas->Pen()->SetStyle(sideStyle);
    }
    lower = upper;
    if (lower >= top) break;
  }
  if (FSides->Pen()->Visible()) {
    canvas->AssignVisiblePen(FSides->Pen());
    for (const double cut : cuts) {
      const std::vector<TPoint3D> line = slice(cut, cut);
      if (line.size() < 2) continue;
      const auto [lo, hi] = std::minmax_element(
          line.begin(), line.end(), [](const TPoint3D& a, const TPoint3D& b) { return a.x < b.x; });
      const int lift = v.Inverted ? 1 : -1;
      canvas->MoveTo3D(lo->x, lo->y + lift, lo->z);
      canvas->LineTo3D(hi->x, hi->y + lift, hi->z);
    }
    canvas->Pen()->SetStyle(sideStyle);
  }
  brush->SetStyle(sideBrush);
  brush->SetColor(sideColor);
}

// ---------------------------------------------------------------- gallery and copies

void TIsoSurfaceSeries::PrepareForGallery(bool enabled) {
  TSurfaceSeries::PrepareForGallery(enabled);
  if (TCustomAxisPanel* chart = ParentChart()) chart->Axes()->SetFastCalc(true);
  SetFastBrush(true);
  FBandPen->SetVisible(false);
}

void TIsoSurfaceSeries::Assign(const TPersistent* source) {
  if (auto* s = dynamic_cast<const TIsoSurfaceSeries*>(source)) {
    FBandPen->Assign(s->FBandPen.get());
    FSides->Assign(s->FSides.get());
    FUseYPosition = s->FUseYPosition;
    FYPosition = s->FYPosition;
  }
  TSurfaceSeries::Assign(source);
}

void RegisterKivIsoSurfaUnit() {
  RegisterKivSeries(TIsoSurfaceSeries::StaticClass(), &KivMsg_IsoSurfaceSeries, &KivMsg_Gallery3D, 1);
}

void UnRegisterKivIsoSurfaUnit() {
  UnRegisterKivSeries({TIsoSurfaceSeries::StaticClass()});
}
