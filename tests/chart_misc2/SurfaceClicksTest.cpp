// A triangulated surface has more triangles than points: a click answers the triangle hit
// (numbered from 1), while the nearest-point tool and the marks tips get the corner of that
// triangle nearest to the click.
#include <gtest/gtest.h>

#include "Controls.h"
#include "KivMarksTipTool.h"
#include "KivNearestTool.h"
#include "KivTriSurface.h"
#include "QtTestEnv.h"
#include "RecordedChart.h"
#include "ShownHint.h"

namespace {
// 16 points on a 4 x 4 grid make 18 triangles.
struct TriClicks : ::testing::Test {
  TRecordedChart f{420, 320, false};
  TTriSurfaceSeries* s = nullptr;
  void SetUp() override {
    CancelHint();
    f.Chart->SetView3D(false);
    s = f.Add<TTriSurfaceSeries>("Tri");
    for (int i = 0; i < 4; ++i)
      for (int k = 0; k < 4; ++k) s->AddXYZ(i, i + k, k, QString("p%1").arg(i * 4 + k), clDefault);
    RenderChart(f.Chart);
    ASSERT_GT(s->NumTriangles(), s->Count());
  }
  void TearDown() override { CancelHint(); }
  // Where point i lies on the screen, as the triangles are drawn.
  TPoint Screen(int i) {
    for (int t = 1; t <= s->NumTriangles(); ++t)
      for (int c = 0; c < 3; ++c)
        if (s->TriangleVertex(t, c) == i) {
          TPoint q[3];
          s->TrianglePointsTo2D(t, q);
          return q[c];
        }
    return {-1, -1};
  }
};
}  // namespace

TEST_F(TriClicks, AClickAnswersTheTriangleHit) {
  // The middle of each triangle answers that triangle, past the point count too.
  for (int t = 1; t <= s->NumTriangles(); ++t) {
    TPoint q[3];
    s->TrianglePointsTo2D(t, q);
    const int x = (q[0].x + q[1].x + q[2].x) / 3, y = (q[0].y + q[1].y + q[2].y) / 3;
    EXPECT_EQ(s->Clicked(x, y), t) << "triangle " << t << " at " << x << "," << y;
  }
  int hits = 0;
  for (int y = 0; y < 320; y += 2)
    for (int x = 0; x < 420; x += 2) {
      const int index = s->Clicked(x, y);
      ASSERT_NE(index, 0) << x << "," << y;
      ASSERT_GE(index, -1) << x << "," << y;
      ASSERT_LE(index, s->NumTriangles()) << x << "," << y;
      if (index > 0) ++hits;
    }
  EXPECT_GT(hits, 0);
  EXPECT_EQ(s->Clicked(1, 1), -1);
  EXPECT_EQ(s->ClickedPoint(1, 1), -1);
}

TEST_F(TriClicks, AClickNextToAPointAnswersThatPoint) {
  for (int i = 0; i < s->Count(); ++i) {
    SCOPED_TRACE(i);
    const TPoint p = Screen(i);
    ASSERT_NE(p.x, -1);
    // Beside the point, inside one of its triangles: no other corner is as near.
    int answer = -1;
    for (const TPoint d : {TPoint{1, 1}, TPoint{-1, 1}, TPoint{1, -1}, TPoint{-1, -1}})
      if (answer < 0) answer = s->ClickedPoint(p.x + d.x, p.y + d.y);
    EXPECT_EQ(answer, i);
  }
}

TEST_F(TriClicks, TheChartAndTheToolsGetThePointOfAClick) {
  const int inner = 5;  // grid (1, 1): surrounded by triangles
  TPoint p = Screen(inner);
  for (const TPoint d : {TPoint{1, 1}, TPoint{-1, 1}, TPoint{1, -1}, TPoint{-1, -1}})
    if (s->ClickedPoint(p.x + d.x, p.y + d.y) == inner) {
      p = {p.x + d.x, p.y + d.y};
      break;
    }
  ASSERT_EQ(s->ClickedPoint(p.x, p.y), inner);

  // The chart's click dispatch passes on the triangle.
  const int triangle = s->Clicked(p.x, p.y);
  ASSERT_GE(triangle, 1);
  const TChartClickedPart part = f.Chart->CalcClickedPart(p);
  EXPECT_EQ(part.Part, cpSeries);
  EXPECT_EQ(part.ASeries, s);
  EXPECT_EQ(part.PointIndex, triangle < s->Count() ? triangle : -1);
  int clickedIndex = -2;
  s->OnClick = [&](TChartSeries*, int index, TMouseButton, TShiftState, int, int) { clickedIndex = index; };
  f.Chart->MouseDown(mbLeft, {}, p.x, p.y);
  f.Chart->MouseUp(mbLeft, {}, p.x, p.y);
  EXPECT_EQ(clickedIndex, part.PointIndex);

  EXPECT_EQ(TNearestTool::GetNearestPoint(s, p.x, p.y), inner);

  // The marks tip shows the point's text.
  auto* tool = f.Chart->Tools()->Add<TMarksTipTool>();
  tool->SetSeries(s);
  f.Chart->MouseMove({}, p.x, p.y);
  EXPECT_EQ(ShownHint(), tool->MarkText(s, inner));
  EXPECT_NE(ShownHint(), "");
}
