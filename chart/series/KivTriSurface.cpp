#include "KivTriSurface.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "KiEngineAxis.h"
#include "KiEngineMarks.h"
#include "KivChart.h"
#include "KivProCo.h"
#include "KivProcs.h"
#include "ScopeGuard.h"
#include "KivSeriesUnits.h"

namespace {

constexpr double kRatio = 1e-6;
constexpr int kMaxPasses = 100;

double Sq(double v) {
  return v * v;
}

// Whether every point named in the list (three per entry, the third an owner, not a point,
// when ownerField) is one of count points.
bool NamesOnly(const std::vector<int>& list, int count, bool ownerField) {
  for (size_t i = 0; i < list.size(); ++i)
    if (!(ownerField && i % 3 == 2) && list[i] >= count) return false;
  return true;
}

// Akima's exchange test: whether the quadrilateral's diagonal p1-p2 gives triangles with a
// larger smallest angle than its current diagonal p3-p4.
bool ExchangeTest(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4) {
  const double u3 = (y2 - y3) * (x1 - x3) - (x2 - x3) * (y1 - y3);
  const double u4 = (y1 - y4) * (x2 - x4) - (x1 - x4) * (y2 - y4);
  if (u3 * u4 <= 0) return false;
  const double u1 = (y3 - y1) * (x4 - x1) - (x3 - x1) * (y4 - y1);
  const double u2 = (y4 - y2) * (x3 - x2) - (x4 - x2) * (y3 - y2);
  const double a1 = Sq(x1 - x3) + Sq(y1 - y3);
  const double b1 = Sq(x4 - x1) + Sq(y4 - y1);
  const double c1 = Sq(x3 - x4) + Sq(y3 - y4);
  const double a2 = Sq(x2 - x4) + Sq(y2 - y4);
  const double b2 = Sq(x3 - x2) + Sq(y3 - y2);
  const double c3 = Sq(x2 - x1) + Sq(y2 - y1);
  const double s1 = u1 * u1 / (c1 * std::max(a1, b1));
  const double s2 = u2 * u2 / (c1 * std::max(a2, b2));
  const double s3 = u3 * u3 / (c3 * std::max(b2, a1));
  const double s4 = u4 * u4 / (c3 * std::max(b1, a2));
  return std::min(s3, s4) > std::min(s1, s2);
}

// The triangulation of points 1..N of a working copy of the coordinates (x = X value,
// y = Z value), numbered from 1 as the procedure counts them. Coincident points are dropped
// from the copy, never from the series; Series[k] names the series point behind point k.
class TAkimaTriangulation {
 public:
  std::vector<double> X{0}, Y{0};
  std::vector<int> Series{-1};
  // Three entries per triangle and per border line, from index 1.
  std::vector<int> Ipt{0}, Ipl{0};
  int NumTriangles = 0, NumLines = 0;
  bool Improve = true;

  void Run();

 private:
  bool Exchange(int i1, int i2, int i3, int i4) const {
    return ExchangeTest(X[i1], Y[i1], X[i2], Y[i2], X[i3], Y[i3], X[i4], Y[i4]);
  }
  double DistanceSq(int i, int j) const { return Sq(X[j] - X[i]) + Sq(Y[j] - Y[i]); }
  int& Pt(int i) { return Ipt[size_t(i)]; }
  int& Pl(int i) {
    if (size_t(i) >= Ipl.size()) Ipl.resize(size_t(i) + 1, 0);
    return Ipl[size_t(i)];
  }
  // The vertex of triangle t that is neither a nor b.
  int Opposite(int t, int a, int b) {
    const int t3 = 3 * t;
    int v = Pt(t3 - 2);
    if (v != a && v != b) return v;
    v = Pt(t3 - 1);
    if (v != a && v != b) return v;
    return Pt(t3);
  }
  void InsertPoint(int p, std::vector<int>& lines);
  void ImprovePasses(std::vector<int>& lines);
};

void TAkimaTriangulation::Run() {
  int n = int(X.size()) - 1;
  // Closest pair; a point that coincides with an earlier one takes the last point's place.
  double dmin = std::numeric_limits<double>::infinity();
  int pmin1 = 1, pmin2 = 2;
  for (int i = 1; i < n; ++i)
    for (int j = i + 1; j <= n;) {
      const double d = DistanceSq(i, j);
      if (d == 0) {
        X[size_t(j)] = X[size_t(n)];
        Y[size_t(j)] = Y[size_t(n)];
        Series[size_t(j)] = Series[size_t(n)];
        // The closest pair found so far may be the point that moved: it keeps its new place.
        if (pmin1 == n) pmin1 = j;
        if (pmin2 == n) pmin2 = j;
        --n;
        continue;
      }
      if (d < dmin) {
        dmin = d;
        pmin1 = i;
        pmin2 = j;
      }
      ++j;
    }
  X.resize(size_t(n) + 1);
  Y.resize(size_t(n) + 1);
  Series.resize(size_t(n) + 1);
  NumTriangles = NumLines = 0;
  if (n < 3) return;

  // The others by their distance from the closest pair's midpoint.
  const double mx = (X[size_t(pmin1)] + X[size_t(pmin2)]) / 2, my = (Y[size_t(pmin1)] + Y[size_t(pmin2)]) / 2;
  std::vector<int> order(size_t(n) + 1, 0);
  std::vector<double> dist(size_t(n) + 1, 0);
  for (int p = 1, k = 2; p <= n; ++p) {
    if (p == pmin1 || p == pmin2) continue;
    ++k;
    order[size_t(k)] = p;
    dist[size_t(k)] = Sq(X[size_t(p)] - mx) + Sq(Y[size_t(p)] - my);
  }
  for (int k = 3; k < n; ++k) {
    int best = k;
    for (int m = k; m <= n; ++m)
      if (dist[size_t(m)] < dist[size_t(best)]) best = m;
    std::swap(order[size_t(k)], order[size_t(best)]);
    dist[size_t(best)] = dist[size_t(k)];
  }

  // The third point: the nearest one off the line through the pair (else the farthest).
  const double x1 = X[size_t(pmin1)], y1 = Y[size_t(pmin1)];
  const double dx21 = X[size_t(pmin2)] - x1, dy21 = Y[size_t(pmin2)] - y1;
  const double tolerance = dmin * kRatio;
  int third = n;
  for (int k = 3; k <= n; ++k) {
    const int p = order[size_t(k)];
    if (std::abs((Y[size_t(p)] - y1) * dx21 - (X[size_t(p)] - x1) * dy21) > tolerance) {
      third = k;
      break;
    }
  }
  if (third != 3) {
    const int p = order[size_t(third)];
    for (int k = third; k > 3; --k) order[size_t(k)] = order[size_t(k - 1)];
    order[3] = p;
  }

  // The first triangle, counter-clockwise.
  int p1 = pmin1, p2 = pmin2;
  const int p3 = order[3];
  const double side = (Y[size_t(p3)] - Y[size_t(p1)]) * (X[size_t(p2)] - X[size_t(p1)]) -
                      (X[size_t(p3)] - X[size_t(p1)]) * (Y[size_t(p2)] - Y[size_t(p1)]);
  if (side < 0) std::swap(p1, p2);
  Ipt.assign(size_t(std::max(6 * (n + 1) - 15, 3)) + 1, 0);
  Ipl.assign(size_t(6 * (n + 1)) + 1, 0);
  NumTriangles = 1;
  Pt(1) = p1;
  Pt(2) = p2;
  Pt(3) = p3;
  NumLines = 3;
  const int first[9] = {p1, p2, 1, p2, p3, 1, p3, p1, 1};
  for (int i = 0; i < 9; ++i) Pl(i + 1) = first[i];

  std::vector<int> lines;
  for (int k = 4; k <= n; ++k) {
    lines.clear();
    InsertPoint(order[size_t(k)], lines);
    if (Improve && !lines.empty()) ImprovePasses(lines);
  }
}

void TAkimaTriangulation::InsertPoint(int p, std::vector<int>& lines) {
  const double px = X[size_t(p)], py = Y[size_t(p)];
  // The extreme border points seen from p: the visible border runs between them.
  int ip = Pl(1);
  int jmin = 1;
  double dxmin = X[size_t(ip)] - px, dymin = Y[size_t(ip)] - py;
  double smin = dxmin * dxmin + dymin * dymin, tmin = smin * kRatio;
  int jmax = 1;
  double dxmax = dxmin, dymax = dymin, smax = smin, tmax = tmin;
  for (int j = 2; j <= NumLines; ++j) {
    ip = Pl(3 * j - 2);
    const double dx = X[size_t(ip)] - px, dy = Y[size_t(ip)] - py;
    const double s = dx * dx + dy * dy;
    double a = dy * dxmin - dx * dymin;
    if (!(a > tmin) && (a < -tmin || s < smin)) {
      jmin = j;
      dxmin = dx;
      dymin = dy;
      smin = s;
      tmin = smin * kRatio;
    }
    a = dy * dxmax - dx * dymax;
    if (!(a < -tmax) && (a > tmax || s < smax)) {
      jmax = j;
      dxmax = dx;
      dymax = dy;
      smax = s;
      tmax = smax * kRatio;
    }
  }
  if (jmax < jmin) jmax += NumLines;

  // The invisible lines go first.
  const int shift = jmin - 1;
  if (shift > 0) {
    std::vector<int> rotated(size_t(3 * NumLines));
    for (int j = 0; j < NumLines; ++j)
      for (int f = 0; f < 3; ++f) rotated[size_t(3 * j + f)] = Pl(3 * ((j + shift) % NumLines) + f + 1);
    for (int i = 0; i < 3 * NumLines; ++i) Pl(i + 1) = rotated[size_t(i)];
    jmax -= shift;
  }

  // One new triangle per visible line.
  int newLines = NumLines;
  for (int j = jmax; j <= NumLines; ++j) {
    const int j3 = 3 * j;
    const int end1 = Pl(j3 - 2), end2 = Pl(j3 - 1), owner = Pl(j3);
    ++NumTriangles;
    const int nt3 = 3 * NumTriangles;
    if (size_t(nt3) >= Ipt.size()) Ipt.resize(size_t(nt3) + 1, 0);
    Pt(nt3 - 2) = end2;
    Pt(nt3 - 1) = end1;
    Pt(nt3) = p;
    if (j == jmax) {
      Pl(j3 - 1) = p;
      Pl(j3) = NumTriangles;
    }
    if (j == NumLines) {
      newLines = jmax + 1;
      const int n3 = 3 * newLines;
      Pl(n3 - 2) = p;
      Pl(n3 - 1) = Pl(1);
      Pl(n3) = NumTriangles;
    }
    const int opposite = Opposite(owner, end1, end2);
    if (!Exchange(p, opposite, end1, end2)) continue;
    const int o3 = 3 * owner;
    Pt(o3 - 2) = opposite;
    Pt(o3 - 1) = end1;
    Pt(o3) = p;
    Pt(nt3 - 1) = opposite;
    if (j == jmax) Pl(j3) = owner;
    if (j == NumLines && Pl(3) == owner) Pl(3) = NumTriangles;
    lines.insert(lines.end(), {end1, opposite, opposite, end2});
  }
  NumLines = newLines;
}

void TAkimaTriangulation::ImprovePasses(std::vector<int>& lines) {
  for (int pass = 0; pass < kMaxPasses; ++pass) {
    const size_t checked = lines.size();
    for (size_t l = 0; l + 1 < checked; l += 2) {
      const int a = lines[l], b = lines[l + 1];
      // The two triangles on both sides, the most recent first.
      int found[2] = {0, 0}, count = 0;
      for (int t = NumTriangles; t >= 1 && count < 2; --t) {
        const int t3 = 3 * t;
        const int v1 = Pt(t3 - 2), v2 = Pt(t3 - 1), v3 = Pt(t3);
        if ((a == v1 || a == v2 || a == v3) && (b == v1 || b == v2 || b == v3)) found[count++] = t;
      }
      if (count < 2) continue;
      const int o1 = Opposite(found[0], a, b), o2 = Opposite(found[1], a, b);
      if (!Exchange(o1, o2, a, b)) continue;
      const int t1 = 3 * found[0], t2 = 3 * found[1];
      Pt(t1 - 2) = o1;
      Pt(t1 - 1) = o2;
      Pt(t1) = a;
      Pt(t2 - 2) = o2;
      Pt(t2 - 1) = o1;
      Pt(t2) = b;
      lines.insert(lines.end(), {a, o1, o1, b, b, o2, o2, a});
      for (int j = 1; j <= NumLines; ++j) {
        const int j3 = 3 * j;
        const int e1 = Pl(j3 - 2), e2 = Pl(j3 - 1);
        if ((e1 == a && e2 == o2) || (e2 == a && e1 == o2)) Pl(j3) = found[0];
        if ((e1 == b && e2 == o1) || (e2 == b && e1 == o1)) Pl(j3) = found[1];
      }
    }
    if (lines.size() == checked) return;
    // The lines registered in this pass are the next pass' list.
    lines.erase(lines.begin(), lines.begin() + std::ptrdiff_t(checked));
  }
}

}  // namespace

// ================================================================ the series

ETriSurfaceException::ETriSurfaceException() : ChartException(KivMsg_TriSurfaceSimilar) {}

KIV_IMPLEMENT(TCustomTriSurfaceSeries)

KIV_PROPERTIES(TTriSurfaceSeries) {
  std::vector<TPropInfo> p{
      PropObject("Border", &Self::Border, &Self::SetBorder),
      PropRedeclare("Brush"),
      PropBool("FastBrush", &Self::FastBrush, &Self::SetFastBrush, false),
      PropBool("HideTriangles", &Self::HideTriangles, &Self::SetHideTriangles, true),
      PropRedeclare("Pen"),
      PropInt("Transparency", &Self::Transparency, &Self::SetTransparency, 0),
  };
  const std::vector<TPropInfo> palette = PaletteProperties();
  p.insert(p.end(), palette.begin(), palette.end());
  p.push_back(PropInt("TimesZOrder", &Self::TimesZOrder, &Self::SetTimesZOrder, 3));
  p.push_back(PropObject("ZValues", &Self::ZValues, &Self::SetZValues));
  // Colours come from the palette and the depth from the Z values: neither setting goes into the
  // files, and older files that hold them still load.
  p.push_back(PropRedeclare("ColorEachPoint").Unpublished());
  p.push_back(PropRedeclare("Depth").Unpublished());
  p.push_back(PropRedeclare("ParentChart").Unpublished());
  return p;
}

TCustomTriSurfaceSeries::TCustomTriSurfaceSeries(TComponent* owner)
    : TCustom3DPaletteSeries(owner), FBorder(std::make_unique<TChartHiddenPen>([this] { Repaint(); })) {
  FBorder->SetColor(clWhite);
}

TCustomTriSurfaceSeries::~TCustomTriSurfaceSeries() = default;

void TCustomTriSurfaceSeries::SetFastBrush(bool v) {
  // Without the canvas' own brush colour call every triangle takes its own brush.
  if (KivSetDCBrushColor != nullptr) FFastBrush = v;
}

void TCustomTriSurfaceSeries::Clear() {
  TCustom3DPaletteSeries::Clear();
  FTrianglesOK = false;
}

void TCustomTriSurfaceSeries::ClearTriangles() {
  FDrawList.clear();
  FLastDrawn = -1;
}

// ---------------------------------------------------------------- triangulation

void TCustomTriSurfaceSeries::Triangulate() {
  const int n = Count();
  FTrianglesOK = false;
  FNumTriangles = FNumLines = 0;
  FTriangles.clear();
  FBorderLines.clear();
  if (n < 3) return;
  // Points 1 .. n - 1 are the series' own, point n stands for point 0.
  TAkimaTriangulation t;
  t.Improve = ImproveTriangles;
  for (int k = 1; k <= n; ++k) {
    const int index = k == n ? 0 : k;
    t.X.push_back(XValue(index));
    t.Y.push_back(ZValue(index));
    t.Series.push_back(index);
  }
  t.Run();
  FNumTriangles = t.NumTriangles;
  FNumLines = t.NumLines;
  FTriangles.resize(size_t(3 * FNumTriangles));
  for (int i = 0; i < 3 * FNumTriangles; ++i) FTriangles[size_t(i)] = t.Series[size_t(t.Ipt[size_t(i + 1)])];
  FBorderLines.resize(size_t(3 * FNumLines));
  for (int l = 0; l < FNumLines; ++l) {
    FBorderLines[size_t(3 * l)] = t.Series[size_t(t.Ipl[size_t(3 * l + 1)])];
    FBorderLines[size_t(3 * l + 1)] = t.Series[size_t(t.Ipl[size_t(3 * l + 2)])];
    FBorderLines[size_t(3 * l + 2)] = t.Ipl[size_t(3 * l + 3)];
  }
  FTrianglesOK = true;
}

bool TCustomTriSurfaceSeries::IDxchg(int i1, int i2, int i3, int i4) const {
  return ExchangeTest(XValue(i1), ZValue(i1), XValue(i2), ZValue(i2), XValue(i3), ZValue(i3), XValue(i4),
                      ZValue(i4));
}

void TCustomTriSurfaceSeries::DoBeforeDrawValues(const TChartDrawContext& context) {
  auto pass = FPass.Use(context);
  TCustom3DPaletteSeries::DoBeforeDrawValues(context);
  if (Count() < 3) {
    FNumTriangles = 0;
    return;
  }
  // Points deleted since leave cached triangles naming points that are gone.
  const bool cached = CacheTriangles && FTrianglesOK && NamesOnly(FTriangles, Count(), false) &&
                      NamesOnly(FBorderLines, Count(), true);
  if (!cached) Triangulate();
}

// ---------------------------------------------------------------- geometry

TPoint3D TCustomTriSurfaceSeries::CalcPointResult(int index) {
  return TPoint3D{CalcXPos(index), CalcYPos(index), CalcZPos(index)};
}

void TCustomTriSurfaceSeries::TrianglePoints(int t, TPoint3D (&points)[3]) {
  for (int c = 0; c < 3; ++c) points[c] = CalcPointResult(TriangleVertex(t, c));
}

void TCustomTriSurfaceSeries::TrianglePointsTo2D(int t, TPoint (&points)[3]) {
  TPoint3D p[3];
  TrianglePoints(t, p);
  TCanvas3D* canvas = ParentChart()->Canvas();
  for (int c = 0; c < 3; ++c) points[c] = canvas->Calculate3DPosition(p[c]);
}

// ---------------------------------------------------------------- drawing

void TCustomTriSurfaceSeries::DrawAllValues(const TChartDrawContext& context) {
  auto pass = FPass.Use(context);
  FLastDrawn = -1;
  TCanvas3D* canvas = context.Canvas;
  if (canvas == nullptr) return;
  if (Pen()->Visible() || Brush()->Style() != bsClear) {
    canvas->AssignBrush(Brush(), GetSeriesColor());
    if (Pen()->Visible())
      canvas->AssignVisiblePen(Pen());
    else
      canvas->Pen()->SetStyle(psClear);
    std::unique_ptr<TKivBlend> blend;
    // One blending object, moved over each triangle in turn.
    if (FTransparency > 0) blend.reset(canvas->BeginBlending(TRect{}, FTransparency));
    if (!FHideTriangles || canvas->GetSupportsFullRotation() || Brush()->Style() != bsSolid)
      DrawTrianglesInOrder(canvas, blend.get());
    else
      DrawTrianglesSorted(canvas, blend.get());
  }
  if (FBorder->Visible()) DrawBorder(canvas);
}

void TCustomTriSurfaceSeries::DrawTrianglesInOrder(TCanvas3D* canvas, TKivBlend* blend) {
  const bool full = canvas->GetSupportsFullRotation();
  for (int t = 1; t <= FNumTriangles; ++t) {
    TPoint3D p[3];
    TrianglePoints(t, p);
    const TColor c0 = GetValueColor(TriangleVertex(t, 0));
    const TColor c1 = full ? GetValueColor(TriangleVertex(t, 1)) : c0;
    const TColor c2 = full ? GetValueColor(TriangleVertex(t, 2)) : c0;
    if (blend != nullptr) {
      const TPoint q[3] = {canvas->Calculate3DPosition(p[0]), canvas->Calculate3DPosition(p[1]),
                           canvas->Calculate3DPosition(p[2])};
      blend->SetRectangle(RectFromPolygon(q, 2, 3));
    }
    canvas->Triangle3D(p[0], p[1], p[2], c0, c1, c2);
    if (blend != nullptr) blend->DoBlend(FTransparency);
  }
}

void TCustomTriSurfaceSeries::DrawTrianglesSorted(TCanvas3D* canvas, TKivBlend* blend) {
  ClearTriangles();
  FDrawList.reserve(size_t(FNumTriangles));
  for (int t = 1; t <= FNumTriangles; ++t) {
    TTriangleRecord r{t, GetValueColor(TriangleVertex(t, 0)), {}, 0};
    TrianglePointsTo2D(t, r.Corners);
    r.Key =
        std::max({ZValue(TriangleVertex(t, 0)), ZValue(TriangleVertex(t, 1)), ZValue(TriangleVertex(t, 2))});
    FDrawList.push_back(r);
  }
  // Back to front: the far end of the depth axis first; equal depths keep their numbers' order.
  TCustomAxisPanel* chart = ParentChart();
  bool farFirst = !(chart->DepthAxis() != nullptr && chart->DepthAxis()->Inverted());
  const TView3DOptions* view = chart->View3DOptions();
  if (chart->View3D() && !view->Orthogonal() && view->GetRotation() > 90 && view->GetRotation() < 270)
    farFirst = !farFirst;
  std::stable_sort(FDrawList.begin(), FDrawList.end(),
                   [farFirst](const TTriangleRecord& a, const TTriangleRecord& b) {
                     return farFirst ? a.Key > b.Key : a.Key < b.Key;
                   });
  for (size_t i = 0; i < FDrawList.size(); ++i) {
    const TTriangleRecord& r = FDrawList[i];
    canvas->Brush()->SetColor(r.Color);
    if (blend != nullptr) blend->SetRectangle(RectFromPolygon(r.Corners, 2, 3));
    canvas->Polygon(r.Corners, 2);
    if (blend != nullptr) blend->DoBlend(FTransparency);
    FLastDrawn = int(i);
  }
}

void TCustomTriSurfaceSeries::DrawBorder(TCanvas3D* canvas) {
  canvas->AssignVisiblePen(FBorder.get());
  canvas->SetBackMode(cbmTransparent);
  for (int l = 1; l <= FNumLines; ++l) {
    const TPoint3D a = CalcPointResult(BorderLine(l, 0)), b = CalcPointResult(BorderLine(l, 1));
    canvas->MoveTo3D(a.x, a.y, a.z);
    canvas->LineTo3D(b.x, b.y, b.z);
  }
}

void TCustomTriSurfaceSeries::DrawMark(int index, const QString& text, TSeriesMarkPosition& position) {
  Marks()->ZPosition = CalcZPos(index);
  Marks()->ApplyArrowLength(position);
  TCustom3DPaletteSeries::DrawMark(index, text, position);
}

// ---------------------------------------------------------------- hit test

int TCustomTriSurfaceSeries::HitTriangle(int x, int y, TPoint (&corners)[3]) {
  if (ParentChart() == nullptr || ParentChart()->Canvas() == nullptr) return -1;
  const TPoint p{x, y};
  // After a sorted drawing the front-most triangle wins: walk back from the one drawn last.
  if (FLastDrawn >= 0 && FLastDrawn < int(FDrawList.size())) {
    for (int i = FLastDrawn; i >= 0; --i) {
      const TTriangleRecord& r = FDrawList[size_t(i)];
      if (PointInTriangle(p, r.Corners[0], r.Corners[1], r.Corners[2])) {
        std::copy(std::begin(r.Corners), std::end(r.Corners), corners);
        return r.Triangle;
      }
    }
    return -1;
  }
  for (int t = 1; t <= FNumTriangles && size_t(3 * t) <= FTriangles.size(); ++t) {
    TrianglePointsTo2D(t, corners);
    if (PointInTriangle(p, corners[0], corners[1], corners[2])) return t;
  }
  return -1;
}

int TCustomTriSurfaceSeries::Clicked(const TChartDrawContext& context, int x, int y) {
  auto pass = FPass.Use(context);
  TPoint corners[3];
  return HitTriangle(x, y, corners);
}

int TCustomTriSurfaceSeries::ClickedPoint(int x, int y) {
  TPoint corners[3];
  const int t = InPass([&] { return HitTriangle(x, y, corners); });
  // Triangles drawn before the points changed name no point any more.
  if (t < 1 || size_t(3 * t) > FTriangles.size()) return -1;
  int best = 0;
  int64_t bestDistance = -1;
  for (int c = 0; c < 3; ++c) {
    const int64_t dx = int64_t(corners[c].x) - x, dy = int64_t(corners[c].y) - y, d = dx * dx + dy * dy;
    if (bestDistance < 0 || d < bestDistance) best = c, bestDistance = d;
  }
  const int index = TriangleVertex(t, best);
  return index >= 0 && index < Count() ? index : -1;
}

// ---------------------------------------------------------------- gallery and copies

int TCustomTriSurfaceSeries::AddSampleValues(int count, bool /*onlyMandatory*/) {
  const int n = std::max(count, 3);
  int last = -1;
  for (int i = 0; i < n; ++i) {
    const double a = RandomValue(1000) * 0.001, b = RandomValue(1000) * 0.001;
    last = AddXYZ(a, std::exp(2 * b) * std::cos(a * b), b);
  }
  return last;
}

void TCustomTriSurfaceSeries::PrepareForGallery(bool enabled) {
  TCustom3DPaletteSeries::PrepareForGallery(enabled);
  FillSampleValues(NumSampleValues());
}

QStringList TCustomTriSurfaceSeries::CreateSubGallery() const {
  return TCustom3DPaletteSeries::CreateSubGallery() << KivMsg_WireFrame << KivMsg_NoLine << KivMsg_Border;
}

void TCustomTriSurfaceSeries::SetSubGallery(int index) {
  switch (index) {
    case 2:
      Brush()->SetStyle(bsClear);
      break;
    case 3:
      Pen()->SetVisible(false);
      break;
    case 4:
      FBorder->SetVisible(true);
      break;
    default:
      TCustom3DPaletteSeries::SetSubGallery(index);
  }
}

void TCustomTriSurfaceSeries::Assign(const TPersistent* source) {
  if (auto* s = dynamic_cast<const TCustomTriSurfaceSeries*>(source)) {
    FBorder->Assign(s->FBorder.get());
    ImproveTriangles = s->ImproveTriangles;
    FHideTriangles = s->FHideTriangles;
    FTransparency = s->FTransparency;
  }
  TCustom3DPaletteSeries::Assign(source);
}

// ---------------------------------------------------------------- registration

void RegisterKivTriSurface() {
  RegisterKivSeries(TTriSurfaceSeries::StaticClass(), &KivMsg_GalleryTriSurface, &KivMsg_Gallery3D, 1);
}

void RegisterKivTriSurfaceUnit() {
  RegisterKivTriSurface();
}

void UnRegisterKivTriSurfaceUnit() {
  UnRegisterKivSeries({TTriSurfaceSeries::StaticClass()});
}
