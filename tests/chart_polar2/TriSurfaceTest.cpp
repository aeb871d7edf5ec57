// The triangulated surface: the triangulation of scattered points (counts, orientation,
// coverage of the hull, the max-min angle rule, coincident and collinear points, caching),
// the sorted and numbered drawing, hit tests, the gallery, copies and chart files, its page,
// and pictures.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QRegularExpression>
#include <QSpinBox>
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>

#include "Grid3DTestEnv.h"
#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "KivPenDialog.h"
#include "KivProCo.h"
#include "KivRecCanvas.h"
#include "KivStore.h"
#include "KivTriSurfEdit.h"
#include "KivTriSurface.h"
#include "Streams.h"
#include "ChartReload.h"

namespace {

using TXZ = std::pair<double, double>;

// Twice the signed area of (a, b, c) in the X-Z plane: positive counter-clockwise.
double Side(const TCustomTriSurfaceSeries* s, int a, int b, int c) {
  return (s->ZValue(c) - s->ZValue(a)) * (s->XValue(b) - s->XValue(a)) -
         (s->XValue(c) - s->XValue(a)) * (s->ZValue(b) - s->ZValue(a));
}

// Twice the area of the convex hull of the points.
double HullArea2(std::vector<TXZ> p, int& hullPoints) {
  std::sort(p.begin(), p.end());
  p.erase(std::unique(p.begin(), p.end()), p.end());
  auto cross = [](const TXZ& o, const TXZ& a, const TXZ& b) {
    return (a.first - o.first) * (b.second - o.second) - (a.second - o.second) * (b.first - o.first);
  };
  std::vector<TXZ> h(2 * p.size());
  size_t k = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    while (k >= 2 && cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
    h[k++] = p[i];
  }
  for (size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
    while (k >= t && cross(h[k - 2], h[k - 1], p[i - 1]) <= 0) --k;
    h[k++] = p[i - 1];
  }
  h.resize(k - 1);
  hullPoints = int(h.size());
  double area = 0;
  for (size_t i = 0; i < h.size(); ++i) {
    const TXZ& a = h[i];
    const TXZ& b = h[(i + 1) % h.size()];
    area += a.first * b.second - b.first * a.second;
  }
  return std::abs(area);
}

// A surface on a 2D chart, triangulated by a drawing.
struct TTriChart {
  TChartOnForm Form{420, 320};
  TTriSurfaceSeries* Series = Form.Add<TTriSurfaceSeries>("TriSurface");
  TTriChart() { Form.Chart->SetView3D(false); }
  void Add(const std::vector<TXZ>& points) {
    int i = 0;
    for (const auto& [x, z] : points) Series->AddXYZ(x, ++i, z);
  }
  void Draw() { Form.Render(); }
};

// Deterministic scattered points.
std::vector<TXZ> Scattered(int n) {
  std::vector<TXZ> p;
  uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return double((seed >> 8) % 10000) / 100.0;
  };
  for (int i = 0; i < n; ++i) {
    const double x = next();
    p.emplace_back(x, next());
  }
  return p;
}

}  // namespace

TEST(TriSurface, TooFewPointsDrawNothingAndThreeMakeOneTriangle) {
  for (int n : {0, 1, 2}) {
    TTriChart c;
    c.Add(std::vector<TXZ>(Scattered(n)));
    c.Draw();
    EXPECT_EQ(c.Series->NumTriangles(), 0) << n;
  }
  TTriChart c;
  c.Add({{0, 0}, {0, 1}, {1, 0}});
  c.Draw();
  ASSERT_EQ(c.Series->NumTriangles(), 1);
  ASSERT_EQ(c.Series->NumLines(), 3);
  std::set<int> corners;
  for (int k = 0; k < 3; ++k) corners.insert(c.Series->TriangleVertex(1, k));
  EXPECT_EQ(corners, std::set<int>({0, 1, 2}));
  EXPECT_GT(Side(c.Series, c.Series->TriangleVertex(1, 0), c.Series->TriangleVertex(1, 1),
                 c.Series->TriangleVertex(1, 2)),
            0)
      << "counter-clockwise in the X-Z plane";
  for (int l = 1; l <= 3; ++l) EXPECT_EQ(c.Series->BorderLine(l, 2), 1);
}

TEST(TriSurface, TrianglesTileTheHullAndKeepTheLargestSmallestAngle) {
  for (bool improve : {true, false}) {
    SCOPED_TRACE(improve);
    TTriChart c;
    c.Series->ImproveTriangles = improve;
    const std::vector<TXZ> points = Scattered(60);
    c.Add(points);
    c.Draw();
    TCustomTriSurfaceSeries* s = c.Series;
    int hull = 0;
    const double hullArea = HullArea2(points, hull);
    // Euler: 2n - 2 - h triangles, h border lines.
    EXPECT_EQ(s->NumTriangles(), 2 * 60 - 2 - hull);
    EXPECT_EQ(s->NumLines(), hull);
    double area = 0;
    std::map<std::pair<int, int>, int> edges;
    for (int t = 1; t <= s->NumTriangles(); ++t) {
      const int a = s->TriangleVertex(t, 0), b = s->TriangleVertex(t, 1), d = s->TriangleVertex(t, 2);
      // Inserting keeps every triangle counter-clockwise; an exchange may turn one round.
      const double side = Side(s, a, b, d);
      if (improve)
        EXPECT_NE(side, 0) << "triangle " << t;
      else
        EXPECT_GT(side, 0) << "triangle " << t;
      area += std::abs(side);
      for (auto [p, q] : {std::pair{a, b}, std::pair{b, d}, std::pair{d, a}})
        ++edges[{std::min(p, q), std::max(p, q)}];
    }
    EXPECT_NEAR(area, hullArea, 1e-6 * hullArea);
    // Every border line is an edge of the triangle that owns it, and of no other.
    for (int l = 1; l <= s->NumLines(); ++l) {
      const int p = s->BorderLine(l, 0), q = s->BorderLine(l, 1), owner = s->BorderLine(l, 2);
      EXPECT_EQ(edges[std::pair(std::min(p, q), std::max(p, q))], 1);
      std::set<int> v{s->TriangleVertex(owner, 0), s->TriangleVertex(owner, 1), s->TriangleVertex(owner, 2)};
      EXPECT_TRUE(v.count(p) && v.count(q)) << "line " << l;
    }
    if (!improve) continue;
    // Max-min angle: no inner diagonal would be exchanged for the other one.
    for (const auto& [edge, count] : edges) {
      if (count != 2) continue;
      std::vector<int> opposite;
      for (int t = 1; t <= s->NumTriangles(); ++t) {
        std::set<int> v{s->TriangleVertex(t, 0), s->TriangleVertex(t, 1), s->TriangleVertex(t, 2)};
        if (v.count(edge.first) && v.count(edge.second)) {
          v.erase(edge.first);
          v.erase(edge.second);
          opposite.push_back(*v.begin());
        }
      }
      ASSERT_EQ(opposite.size(), 2u);
      EXPECT_FALSE(s->IDxchg(opposite[0], opposite[1], edge.first, edge.second))
          << edge.first << "-" << edge.second;
    }
  }
}

TEST(TriSurface, AGridSplitsIntoHalfCells) {
  TTriChart c;
  std::vector<TXZ> points;
  for (int z = 0; z < 3; ++z)
    for (int x = 0; x < 3; ++x) points.emplace_back(x, z);
  c.Add(points);
  c.Draw();
  TCustomTriSurfaceSeries* s = c.Series;
  ASSERT_EQ(s->NumTriangles(), 8);
  EXPECT_EQ(s->NumLines(), 8);
  for (int t = 1; t <= 8; ++t)
    EXPECT_DOUBLE_EQ(Side(s, s->TriangleVertex(t, 0), s->TriangleVertex(t, 1), s->TriangleVertex(t, 2)), 1)
        << t;
}

TEST(TriSurface, CoincidentAndCollinearPointsDoNotStopIt) {
  TTriChart c;
  c.Add({{0, 0}, {1, 0}, {0, 1}, {1, 1}, {1, 0}, {0, 0}});
  c.Draw();
  TCustomTriSurfaceSeries* s = c.Series;
  // The copies are left out; the series' data stays as it was.
  EXPECT_EQ(s->NumTriangles(), 2);
  ASSERT_EQ(s->Count(), 6);
  EXPECT_EQ(GridPoints(s)[4], (TGridPoint{1, 5, 0}));
  EXPECT_EQ(GridPoints(s)[5], (TGridPoint{0, 6, 0}));
  for (int t = 1; t <= 2; ++t)
    for (int k = 0; k < 3; ++k) {
      EXPECT_GE(s->TriangleVertex(t, k), 0);
      EXPECT_LT(s->TriangleVertex(t, k), 6);
    }

  TTriChart line;
  line.Add({{0, 0}, {1, 1}, {2, 2}, {3, 3}});
  line.Draw();
  EXPECT_TRUE(line.Series->TrianglesValid());
  for (int t = 1; t <= line.Series->NumTriangles(); ++t)
    for (int k = 0; k < 3; ++k) EXPECT_LT(line.Series->TriangleVertex(t, k), 4);
}

TEST(TriSurface, ACopyAmongTheFirstPointsStillTilesTheHull) {
  // The first two points the procedure sees (series points 1 and 2) coincide: the closest pair
  // must still be a pair of distinct points, or the first triangle may cover later points.
  // A pair of the copy's twin and the last point would put (2, 0.1) inside the first triangle.
  const std::vector<TXZ> points{{10, 0}, {0, 0}, {0, 0}, {5, 0.5}, {2, 0.1}};
  TTriChart c;
  c.Add(points);
  c.Draw();
  TCustomTriSurfaceSeries* s = c.Series;
  int hull = 0;
  const double hullArea = HullArea2(points, hull);
  ASSERT_EQ(hull, 3);
  EXPECT_EQ(s->NumTriangles(), 2 * 4 - 2 - hull);
  double area = 0;
  for (int t = 1; t <= s->NumTriangles(); ++t)
    area += std::abs(Side(s, s->TriangleVertex(t, 0), s->TriangleVertex(t, 1), s->TriangleVertex(t, 2)));
  EXPECT_NEAR(area, hullArea, 1e-6 * hullArea);
}

TEST(TriSurface, CachedTrianglesLastUntilCleared) {
  TTriChart c;
  c.Series->CacheTriangles = true;
  c.Add({{0, 0}, {1, 0}, {0, 1}});
  c.Draw();
  EXPECT_EQ(c.Series->NumTriangles(), 1);
  c.Series->AddXYZ(1, 1, 1);
  c.Draw();
  EXPECT_EQ(c.Series->NumTriangles(), 1) << "cached";
  c.Series->Clear();
  EXPECT_FALSE(c.Series->TrianglesValid());
  c.Add({{0, 0}, {1, 0}, {0, 1}, {1, 1}});
  c.Draw();
  EXPECT_EQ(c.Series->NumTriangles(), 2);
  // Deleting a point leaves cached triangles naming a point that is gone: they are made anew.
  c.Series->Delete(3);
  c.Draw();
  ASSERT_EQ(c.Series->NumTriangles(), 1);
  for (int k = 0; k < 3; ++k) EXPECT_LT(c.Series->TriangleVertex(1, k), c.Series->Count());
  for (int l = 1; l <= c.Series->NumLines(); ++l)
    for (int k = 0; k < 2; ++k) EXPECT_LT(c.Series->BorderLine(l, k), c.Series->Count());
}

TEST(TriSurface, SortedDrawingGoesBackToFrontAndClicksFindTheFrontTriangle) {
  // Two triangles apart in depth, numbered front first.
  TChartOnForm f(420, 320);
  f.Chart->SetView3D(true);
  auto* s = f.Add<TTriSurfaceSeries>("TriSurface");
  s->Pen()->SetVisible(false);
  for (const auto& [x, z] : std::vector<TXZ>{{0, 0}, {2, 0}, {1, 1}, {0, 5}, {2, 5}, {1, 6}})
    s->AddXYZ(x, z, z);  // a slope: the triangles have room on the screen
  f.Render();
  auto* canvas = new TKivRecordingCanvas;
  f.Chart->SetInternalCanvas(canvas);
  canvas->Log.clear();
  s->Triangulate();
  s->DrawAllValues(s->CurrentContext());
  ASSERT_GE(s->NumTriangles(), 2);
  const QStringList polygons = [&] {
    QStringList out;
    for (const QString& l : canvas->Log)
      if (l.startsWith("Polygon(")) out << l;
    return out;
  }();
  ASSERT_EQ(polygons.size(), s->NumTriangles());
  // The first triangle drawn reaches deepest, the last lies in front.
  TPoint first[3], last[3];
  double deepest = -1, nearest = 1e9;
  int deep = 0, front = 0;
  for (int t = 1; t <= s->NumTriangles(); ++t) {
    const double key = std::max({s->ZValue(s->TriangleVertex(t, 0)), s->ZValue(s->TriangleVertex(t, 1)),
                                 s->ZValue(s->TriangleVertex(t, 2))});
    if (key > deepest) deepest = key, deep = t;
    if (key < nearest) nearest = key, front = t;
  }
  s->TrianglePointsTo2D(deep, first);
  s->TrianglePointsTo2D(front, last);
  EXPECT_EQ(polygons.first(), "Polygon(" + TKivRecordingCanvas::Points(first, 2) + ")");
  EXPECT_EQ(polygons.last(), "Polygon(" + TKivRecordingCanvas::Points(last, 2) + ")");
  // A click inside the front triangle answers that triangle, and its corner nearest to the click
  // as a point; outside every triangle -1.
  const TPoint m{(3 * last[0].x + last[1].x + last[2].x) / 5, (3 * last[0].y + last[1].y + last[2].y) / 5};
  int nearestCorner = 0;
  auto distance = [&m](const TPoint& p) { return (p.x - m.x) * (p.x - m.x) + (p.y - m.y) * (p.y - m.y); };
  for (int c = 1; c < 3; ++c)
    if (distance(last[c]) < distance(last[nearestCorner])) nearestCorner = c;
  const int corner = s->TriangleVertex(front, nearestCorner);
  EXPECT_EQ(s->Clicked(m.x, m.y), front);
  EXPECT_EQ(s->ClickedPoint(m.x, m.y), corner);
  EXPECT_EQ(s->Clicked(1, 1), -1);

  // Unsorted: the triangles go in number order as 3D triangles.
  s->SetHideTriangles(false);
  canvas->Log.clear();
  s->DrawAllValues(s->CurrentContext());
  s->TrianglePointsTo2D(1, first);
  EXPECT_EQ(canvas->Log.indexOf("Polygon(" + TKivRecordingCanvas::Points(first, 2) + ")"),
            canvas->Log.indexOf(QRegularExpression("Polygon\\(.*")));
  EXPECT_EQ(s->Clicked(m.x, m.y), front) << "found by projecting the triangles in order";
  EXPECT_EQ(s->ClickedPoint(m.x, m.y), corner);

  // The border outlines the hull.
  s->Border()->SetVisible(true);
  canvas->Log.clear();
  s->DrawAllValues(s->CurrentContext());
  EXPECT_EQ(canvas->Count("LineTo("), s->NumLines());
}

TEST(TriSurface, GalleryCopiesAndChartFiles) {
  TChartOnForm f;
  f.Chart->SetName("Chart1");
  auto* s = f.Add<TTriSurfaceSeries>("TriSurface");
  EXPECT_FALSE(s->Border()->Visible());
  EXPECT_EQ(s->Border()->Color(), clWhite);
  EXPECT_TRUE(s->HideTriangles());
  // No device-context brush here: the fast brush stays off.
  s->SetFastBrush(true);
  EXPECT_FALSE(s->FastBrush());
  EXPECT_EQ(s->GetEditorClass(), "TTriSurfaceSeriesEditor");

  EXPECT_EQ(s->CreateSubGallery(),
            QStringList({KivMsg_Normal, KivMsg_ColorRange, KivMsg_WireFrame, KivMsg_NoLine, KivMsg_Border}));
  s->SetSubGallery(2);
  EXPECT_EQ(s->Brush()->Style(), bsClear);
  s->SetSubGallery(3);
  EXPECT_FALSE(s->Pen()->Visible());
  s->SetSubGallery(4);
  EXPECT_TRUE(s->Border()->Visible());
  const TKivSeriesType* t = KivSeriesTypes().Find(TTriSurfaceSeries::StaticClass());
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->Caption(), "Triangle Surf.");
  EXPECT_EQ(t->Tab(), KivMsg_Gallery3D);

  s->FillSampleValues(0);
  ASSERT_EQ(s->Count(), 15);
  for (int i = 0; i < s->Count(); ++i) {
    const double a = s->XValue(i), b = s->ZValue(i);
    EXPECT_TRUE(a >= 0 && a < 1 && b >= 0 && b < 1);
    EXPECT_DOUBLE_EQ(s->YValue(i), std::exp(2 * b) * std::cos(a * b));
  }
  s->Clear();
  s->FillSampleValues(2);
  EXPECT_EQ(s->Count(), 3) << "never fewer than a triangle";

  s->SetHideTriangles(false);
  s->SetTransparency(40);
  s->Border()->SetColor(clRed);
  auto* copy = f.Add<TTriSurfaceSeries>("Copy");
  copy->ImproveTriangles = true;
  s->ImproveTriangles = false;
  copy->Assign(s);
  EXPECT_FALSE(copy->HideTriangles());
  EXPECT_EQ(copy->Transparency(), 40);
  EXPECT_EQ(copy->Border()->Color(), clRed);
  EXPECT_FALSE(copy->ImproveTriangles);

  const std::unique_ptr<TCustomAxisPanel> loaded = ReloadedChart(f.Chart, true, false);
  ASSERT_NE(loaded, nullptr);
  auto* back = dynamic_cast<TTriSurfaceSeries*>(loaded->Series(0));
  ASSERT_NE(back, nullptr);
  EXPECT_FALSE(back->HideTriangles());
  EXPECT_EQ(back->Transparency(), 40);
  EXPECT_TRUE(back->Border()->Visible());
  EXPECT_EQ(back->Border()->Color(), clRed);
  EXPECT_EQ(GridPoints(back), GridPoints(s));
}

TEST(TriSurfacePage, FillsFromTheSeriesAndEmbedsThePalettePage) {
  TChartOnForm f;
  auto* s = f.Add<TTriSurfaceSeries>("TriSurface");
  s->SetHideTriangles(false);
  s->SetTransparency(20);
  TFormKivSeries form;
  std::unique_ptr<QWidget> w(KivCreateFormByName(s->GetEditorClass(), &form));
  auto* page = dynamic_cast<TTriSurfaceSeriesEditor*>(w.get());
  ASSERT_NE(page, nullptr);
  KivSetFormTag(page, s);
  page->show();
  EXPECT_FALSE(page->CBHide->isChecked());
  EXPECT_EQ(page->UDTransp->value(), 20);
  EXPECT_EQ(page->Button1->GetPen(), s->Border());
  EXPECT_EQ(page->Button2->GetPen(), s->Pen());
  ASSERT_NE(page->Grid3DForm(), nullptr);
  EXPECT_EQ(KivFormTag(page->Grid3DForm()), s);

  page->CBHide->click();
  EXPECT_TRUE(s->HideTriangles());
  page->UDTransp->setValue(55);
  EXPECT_EQ(s->Transparency(), 55);
  page->CBFastBrush->click();
  EXPECT_FALSE(page->CBFastBrush->isChecked());
  EXPECT_FALSE(s->FastBrush());
  TChartOnForm::Keep(page->grab().toImage(), "trisurface_page");
  TGrid3DSeriesEditor* grid = page->Grid3DForm();
  page->hide();
  page->show();
  EXPECT_EQ(page->Grid3DForm(), grid);
  w.reset();
}

TEST(TriSurface, Pictures) {
  struct Case {
    const char* Name;
    bool Hide, Border, Palette;
    TKivTransparency Transparency;
    int Rotation, Elevation;
  } cases[] = {{"trisurface", true, true, false, 0, 335, 340},
               {"trisurface_palette", true, false, true, 0, 335, 340},
               {"trisurface_unsorted_transparent", false, false, false, 40, 335, 340},
               {"trisurface_from_above", true, true, false, 0, 0, 270}};
  for (const Case& k : cases) {
    TChartOnForm f(480, 360);
    f.Chart->SetView3D(true);
    f.Chart->SetChart3DPercent(70);
    f.Chart->View3DOptions()->SetOrthogonal(false);
    f.Chart->View3DOptions()->SetRotation(k.Rotation);
    f.Chart->View3DOptions()->SetElevation(k.Elevation);
    f.Chart->View3DOptions()->SetPerspective(30);
    auto* s = f.Add<TTriSurfaceSeries>("TriSurface");
    s->SetHideTriangles(k.Hide);
    s->Border()->SetVisible(k.Border);
    s->Border()->SetColor(clBlack);
    s->SetTransparency(k.Transparency);
    if (k.Palette) {
      s->SetUseColorRange(false);
      s->SetPaletteStyle(psRainbow);
      s->SetUsePalette(true);
    } else {
      s->SetStartColor(clRed);
      s->SetMidColor(clYellow);
      s->SetEndColor(clBlue);
    }
    for (const auto& [x, z] : Scattered(150)) s->AddXYZ(x, std::sin(x / 15) * std::cos(z / 20) * 10, z);
    const QImage image = f.Render();
    TChartOnForm::Keep(image, k.Name);
    EXPECT_GT(s->NumTriangles(), 250) << k.Name;
  }
}
