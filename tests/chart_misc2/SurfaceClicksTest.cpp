// A triangulated surface answers a click with a triangle number, which runs past its points:
// the chart's click dispatch, the nearest-point tool and the marks tips take only point
// indexes from it.
#include <gtest/gtest.h>

#include "Controls.h"
#include "KivMarksTipTool.h"
#include "KivNearestTool.h"
#include "KivTriSurface.h"
#include "QtTestEnv.h"
#include "RecordedChart.h"

namespace {
// 16 points on a 4 x 4 grid make 18 triangles; a pixel over triangle 17 or 18 is searched.
struct TriClicks : ::testing::Test {
  TRecordedChart f{420, 320, false};
  TTriSurfaceSeries* s = nullptr;
  TPoint far{-1, -1};
  int triangle = -1;
  void SetUp() override {
    CancelHint();
    f.Chart->SetView3D(false);
    s = f.Add<TTriSurfaceSeries>("Tri");
    for (int i = 0; i < 4; ++i)
      for (int k = 0; k < 4; ++k) s->AddXYZ(i, i + k, k, QString("p%1").arg(i * 4 + k), clDefault);
    RenderChart(f.Chart);
    ASSERT_GT(s->NumTriangles(), s->Count());
    for (int y = 0; y < 320 && triangle == -1; y += 2)
      for (int x = 0; x < 420; x += 2)
        if (const int t = s->Clicked(x, y); t >= s->Count()) {
          far = {x, y};
          triangle = t;
          break;
        }
  }
  void TearDown() override { CancelHint(); }
};
}  // namespace

TEST_F(TriClicks, TriangleNumbersPastThePointsAreNoPoints) {
  ASSERT_NE(triangle, -1) << "no pixel over a triangle numbered past the points";
  EXPECT_EQ(s->ClickedPoint(far.x, far.y), -1);

  // The chart still knows the series was hit, without a point.
  const TChartClickedPart part = f.Chart->CalcClickedPart(far);
  EXPECT_EQ(part.Part, cpSeries);
  EXPECT_EQ(part.ASeries, s);
  EXPECT_EQ(part.PointIndex, -1);
  int clickedIndex = -2;
  s->OnClick = [&](TChartSeries*, int index, TMouseButton, TShiftState, int, int) { clickedIndex = index; };
  f.Chart->MouseDown(mbLeft, {}, far.x, far.y);
  f.Chart->MouseUp(mbLeft, {}, far.x, far.y);
  EXPECT_EQ(clickedIndex, -1);

  // The nearest-point tool measures to the real points instead.
  const int nearest = TNearestTool::GetNearestPoint(s, far.x, far.y);
  ASSERT_GE(nearest, 0);
  EXPECT_LT(nearest, s->Count());

  // The marks tips show nothing for a triangle.
  auto* tool = f.Chart->Tools()->Add<TMarksTipTool>();
  tool->SetSeries(s);
  f.Chart->MouseMove({}, far.x, far.y);
  EXPECT_EQ(ActiveHintText(), "");
}
