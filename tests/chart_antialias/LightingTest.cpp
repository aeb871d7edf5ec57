// The lighting filter's darkening by distance, and the lighting tool over a chart.
#include <gtest/gtest.h>

#include <QSlider>

#include "EditorPage.h"
#include "ToolsChart.h"
#include "KivLighting.h"
#include "KivLightingEdit.h"
#include "QtTestEnv.h"

namespace {
TBitmap White(int w, int h) {
  QImage img(w, h, QImage::Format_BGR888);
  img.fill(Qt::white);
  return TBitmap(img);
}
int Red(TBitmap& b, int x, int y) {
  return qRed(b.Image().pixel(x, y));
}
}  // namespace

TEST(LightFilter, DarkensByDistanceFromTheLightPoint) {
  struct Case {
    const char* name;
    TLightStyle style;
    int factor, left, top;
    int w, h, x, y;
    int expected;  // what is left of 255
  };
  // 300 x 400: the diagonal is 500, so s = 0.2; (0, 0) lies 250 from the centre.
  const Case cases[] = {
      {"linear half diagonal", lsLinear, 10, -1, -1, 300, 400, 0, 0, 155},
      {"spotlight half diagonal", lsSpotLight, 10, -1, -1, 300, 400, 0, 0, 255 - 252},
      {"linear at the light", lsLinear, 10, -1, -1, 300, 400, 150, 200, 255},
      // 3 x 4: s = 20; at the light round(0.1 * 20^2) = 40.
      {"spotlight at the light", lsSpotLight, 10, -1, -1, 3, 4, 1, 2, 215},
      {"given light point", lsLinear, 10, 0, 0, 300, 400, 0, 0, 255},
      {"past black", lsLinear, 100, 0, 0, 300, 400, 299, 399, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    TLightFilter f;
    f.Style = k.style;
    f.Factor = k.factor;
    f.Left = k.left;
    f.Top = k.top;
    TBitmap b = White(k.w, k.h);
    f.Apply(&b);
    EXPECT_EQ(Red(b, k.x, k.y), k.expected);
  }
}

TEST(LightFilter, OnlyTheGivenRectangleChanges) {
  TLightFilter f;
  TBitmap b = White(50, 50);
  f.Apply(&b, TRect{0, 0, 9, 9});
  EXPECT_LT(Red(b, 0, 0), 255);
  EXPECT_LT(Red(b, 9, 9), 255);
  EXPECT_EQ(Red(b, 10, 0), 255);
  EXPECT_EQ(Red(b, 0, 49), 255);
}

TEST(LightFilter, IsRegisteredAsABitmapFilter) {
  ASSERT_NE(FilterClasses, nullptr);
  EXPECT_NE(std::find(FilterClasses->begin(), FilterClasses->end(), TLightFilter::StaticClass()),
            FilterClasses->end());
  EXPECT_NE(dynamic_cast<TLightFilter*>(KivCreateFilter("TLightFilter").get()), nullptr);
}

TEST(LightTool, DarkensTheChartAwayFromTheLightAndFollowsTheMouse) {
  TToolsChart c;
  c.Chart->SetView3D(false);
  const QImage plain = c.Paint();
  auto* tool = c.Chart->Tools()->Add<TLightTool>();
  const QImage lit = c.Paint();
  ASSERT_EQ(plain.size(), lit.size());
  const QPoint corner(1, 1), centre(plain.width() / 2, plain.height() / 2);
  EXPECT_LT(qGray(lit.pixel(corner)), qGray(plain.pixel(corner)) - 80);
  EXPECT_GE(qGray(lit.pixel(centre)), qGray(plain.pixel(centre)) - 2);

  // Following the mouse moves the brightest point to the pointer.
  tool->SetFollowMouse(true);
  tool->ChartMouseEvent(cmeMove, mbLeft, {}, 5, 5);
  EXPECT_EQ(tool->Left(), 5);
  EXPECT_EQ(tool->Top(), 5);
  const QImage moved = c.Paint();
  EXPECT_GE(qGray(moved.pixel(5, 5)), qGray(plain.pixel(5, 5)) - 2);
  EXPECT_LT(qGray(moved.pixel(centre)), qGray(plain.pixel(centre)));

  // Inactive, the chart draws as without the tool.
  tool->SetActive(false);
  EXPECT_EQ(c.Paint(), plain);
}

// The page holds the light point back only while it first fills; the strength slider always
// writes, so a strength beyond its range becomes the slider's maximum.
TEST(LightTool, PageWritesThePositionOnlyAfterItFirstFilled) {
  TToolsChart c;  // 400 x 300 at (0, 0)
  auto* tool = c.Chart->Tools()->Add<TLightTool>();
  tool->SetFactor(150);
  auto page = OpenEditorPage<TLightToolEditor>(tool);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->TBFactor->value(), 100);
  EXPECT_EQ(tool->Factor(), 100);
  EXPECT_EQ(page->TBLeft->maximum(), 400);
  EXPECT_EQ(page->TBLeft->value(), 200);
  EXPECT_EQ(page->TBTop->maximum(), 300);
  EXPECT_EQ(page->TBTop->value(), 150);
  EXPECT_EQ(tool->Left(), -1);
  EXPECT_EQ(tool->Top(), -1);

  // Shown again on a wider chart, the moved slider writes the light point.
  page->hide();
  c.Chart->SetBounds(0, 0, 500, 300);
  page->show();
  EXPECT_EQ(page->TBLeft->maximum(), 500);
  EXPECT_EQ(page->TBLeft->value(), 250);
  EXPECT_EQ(tool->Left(), 250);

  page->TBTop->setValue(80);
  EXPECT_EQ(tool->Top(), 80);
  page->TBFactor->setValue(40);
  EXPECT_EQ(tool->Factor(), 40);
}
