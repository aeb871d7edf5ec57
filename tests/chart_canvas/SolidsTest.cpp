// Faces and points of the solids, recorded.
#include <gtest/gtest.h>

#include <QMap>
#include <functional>

#include "CanvasTestUtil.h"

namespace {
// Oblique view at 45 degrees around (100, 100).
void Oblique(TRecordingCanvas& c, TView3DOptions& o) {
  c.InitWindow(c.ReferenceCanvas(), &o, clWhite, true, TRect{0, 0, 200, 200});
  c.Projection(100, TRect{0, 0, 200, 200}, TRect{0, 0, 200, 200});
}
}  // namespace

TEST(Solids, CubeFaces) {
  TView3DOptions o;
  {
    TRecordingCanvas c;
    Oblique(c, o);
    c.Brush()->SetStyle(bsClear);
    c.Cube(50, 100, 60, 120, 0, 20, true);
    EXPECT_EQ(c.Count("Polygon"), 5);  // every face outlined
  }
  {
    TRecordingCanvas c;
    Oblique(c, o);
    c.Brush()->SetColor(RGBColor(200, 200, 200));
    c.Cube(50, 100, 60, 120, 0, 20, true);
    EXPECT_LE(c.Count("Polygon"), 3);
    ASSERT_GE(c.Log.size(), 1);
    // The front face comes first, at depth 0: the corners shifted by nothing.
    EXPECT_EQ(c.Log[0], "Polygon(50,60 100,60 100,120 50,120)");
    // Looking from the front right and above: right side and top are seen.
    EXPECT_EQ(c.Count("Polygon"), 3);
    EXPECT_EQ(c.Log[1], "Polygon(100,60 120,40 120,100 100,120)");
    EXPECT_EQ(c.Log[2], "Polygon(50,60 100,60 120,40 70,40)");
    // Shading leaves the top's darkening in force.
    EXPECT_EQ(c.Brush()->Color(), RGBColor(136, 136, 136));
  }
}

// Which faces of a pyramid are drawn, seen from above on the right (oblique
// angle 45) and above on the left (135). A face is named by its corners; the
// drawn polygons must be exactly the faces that look at the viewer.
TEST(Solids, PyramidFaces) {
  const int L = 50, R = 100, T = 60, B = 120, Z0 = 0, Z1 = 20, MZ = 10;
  struct Case {
    const char* name;
    bool vertical;
    int top, bottom;
    int angle;
    QStringList faces;
  } cases[] = {
      {"upright from the right", true, T, B, 45, {"front", "right"}},
      {"upright from the left", true, T, B, 135, {"front", "left"}},
      {"upside down from the right", true, B, T, 45, {"front", "right", "base"}},
      {"horizontal from the right", false, T, B, 45, {"front", "top"}},
      {"horizontal from the left", false, T, B, 135, {"front", "top", "base"}},
  };
  for (const auto& cs : cases) {
    TView3DOptions o;
    o.SetOrthoAngle(cs.angle);
    TRecordingCanvas c;
    Oblique(c, o);
    c.Brush()->SetColor(RGBColor(200, 200, 200));
    c.Pyramid(cs.vertical, L, cs.top, R, cs.bottom, Z0, Z1, true);
    auto poly = [&](std::initializer_list<TPoint3D> pts) {
      TPointArray p;
      for (const auto& q : pts) p.push_back(c.Calculate3DPosition(q));
      return "Polygon(" + TRecordingCanvas::Points(p.data(), int(p.size()) - 1) + ")";
    };
    QMap<QString, QString> faces;
    if (cs.vertical) {
      const int T_ = cs.top, B_ = cs.bottom;
      const TPoint3D apex{(L + R) / 2, T_, MZ};
      faces["front"] = poly({{L, B_, Z0}, apex, {R, B_, Z0}});
      faces["left"] = poly({{L, B_, Z1}, apex, {L, B_, Z0}});
      faces["right"] = poly({{R, B_, Z0}, apex, {R, B_, Z1}});
      faces["back"] = poly({{R, B_, Z1}, apex, {L, B_, Z1}});
      faces["base"] = poly({{L, B_, Z0}, {R, B_, Z0}, {R, B_, Z1}, {L, B_, Z1}});
    } else {
      const TPoint3D apex{R, (T + B) / 2, MZ};
      faces["front"] = poly({{L, T, Z0}, apex, {L, B, Z0}});
      faces["top"] = poly({{L, T, Z1}, apex, {L, T, Z0}});
      faces["bottom"] = poly({{L, B, Z0}, apex, {L, B, Z1}});
      faces["base"] = poly({{L, T, Z0}, {L, T, Z1}, {L, B, Z1}, {L, B, Z0}});
    }
    QStringList drawn;
    for (const QString& l : c.Log)
      if (l.startsWith("Polygon")) drawn << faces.key(l, "?" + l);
    EXPECT_EQ(drawn, cs.faces) << cs.name;
  }
}

// A clear brush outlines every face of a solid, also those turned away from the viewer.
TEST(Solids, ClearBrushOutlinesEveryFace) {
  const int sides = std::max(3, KivNumCylinderSides);
  struct Case {
    const char* name;
    std::function<void(TRecordingCanvas&)> draw;
    int faces;
  } cases[] = {
      {"upright pyramid", [](TRecordingCanvas& c) { c.Pyramid(true, 50, 60, 100, 120, 0, 20, true); }, 5},
      {"horizontal pyramid", [](TRecordingCanvas& c) { c.Pyramid(false, 50, 60, 100, 120, 0, 20, true); }, 4},
      {"cone", [](TRecordingCanvas& c) { c.Cone(true, 50, 60, 100, 120, 0, 20, false, 30); }, sides + 1},
      {"cube", [](TRecordingCanvas& c) { c.Cube(50, 100, 60, 120, 0, 20, true); }, 5},
  };
  for (const Case& cs : cases) {
    TView3DOptions o;
    TRecordingCanvas c;
    Oblique(c, o);
    c.Brush()->SetStyle(bsClear);
    cs.draw(c);
    EXPECT_EQ(c.Count("Polygon"), cs.faces) << cs.name;
  }
}

TEST(Solids, Pie3DPointCounts) {
  struct Case {
    double span;
    int points;
  } cases[] = {{2 * M_PI, 96}, {10 * M_PI / 180, 7}};
  for (const auto& cs : cases) {
    TRecordingCanvas c;
    c.Pie3D(100, 100, 50, 30, 0, 10, 0, cs.span, false, false);
    // The top face is the centre followed by the arc.
    ASSERT_GE(c.Count("Polygon"), 1);
    const QString top = c.Log[0];
    const int n = top.count(' ') + 1 - 1;  // minus the centre
    EXPECT_EQ(n, cs.points) << cs.span;
  }
}

TEST(Solids, ArrowEdgeCases) {
  TRecordingCanvas c;
  c.Arrow(true, TPoint{10, 10}, TPoint{10, 10}, 8, 6, 0, 50);
  EXPECT_TRUE(c.Log.isEmpty());
  c.Arrow(true, TPoint{10, 10}, TPoint{30, 10}, 8, 50, 0, 50);
  ASSERT_EQ(c.Count("Polygon"), 1);
  // The head is longer than the arrow: its base sits at From.
  EXPECT_EQ(c.Log[0], "Polygon(10,12 10,8 10,8 10,6 30,10 10,14 10,12)");
  c.Log.clear();
  c.Arrow(false, TPoint{0, 0}, TPoint{20, 0}, 6, 5, 0, 50);
  EXPECT_EQ(c.Log.join(";"), "MoveTo(0,0);LineTo(20,0);LineTo(15,3);MoveTo(20,0);LineTo(15,-3)");
}

TEST(Solids, ConeWithZeroPercentEndsInAPoint) {
  TRecordingCanvas c;
  c.Cone(true, 0, 0, 40, 100, 0, 40, false, 0);
  // The cap at Top collapses onto the axis.
  const QString cap = c.Log.last();
  ASSERT_TRUE(cap.startsWith("Polygon("));
  const QStringList pts = cap.mid(8, cap.size() - 9).split(' ');
  EXPECT_EQ(pts.size(), 16);
  for (const QString& p : pts) EXPECT_EQ(p, "20,0");
  EXPECT_GT(c.Count("Polygon"), 1);
}

TEST(Solids, EllipseWithZ) {
  TRecordingCanvas c;
  c.EllipseWithZ(10, 20, 30, 40, 5);
  EXPECT_EQ(c.Log.join(";"), "Ellipse(10,20,31,41)");  // one larger without projection
  TView3DOptions o;
  o.SetOrthogonal(false);
  TRecordingCanvas r;
  r.InitWindow(r.ReferenceCanvas(), &o, clWhite, true, TRect{0, 0, 200, 200});
  r.Projection(100, TRect{0, 0, 200, 200}, TRect{0, 0, 200, 200});
  r.EllipseWithZ(50, 50, 150, 150, 10);
  EXPECT_EQ(r.Count("Polygon"), 63);  // fan of triangles
  EXPECT_EQ(r.Count("Polyline"), 1);  // and the outline of 64 points
  EXPECT_EQ(r.Log.last().count(' '), 63);
}

TEST(Solids, PlanesProjectTheirCorners) {
  TView3DOptions o;
  TRecordingCanvas c;
  Oblique(c, o);
  c.RectangleY(0, 50, 100, 0, 10);
  c.RectangleZ(20, 0, 100, 0, 10);
  EXPECT_EQ(c.Log[0], "Polygon(0,50 100,50 110,40 10,40)");
  EXPECT_EQ(c.Log[1], "Polygon(20,0 30,-10 30,90 20,100)");
}
