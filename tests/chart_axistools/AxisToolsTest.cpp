// The axis arrows (drawing, hit test, scrolling by click with the chart's veto and the
// opposite axis) and the axis scroll (dragging axes and the axes that share their series).
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include "ToolsChart.h"
#include "KivAxisTools.h"
#include "KivStore.h"
#include "QtTestEnv.h"

namespace {
struct AxisArrow : ::testing::Test {
  TToolsChart c;
  TAxisArrowTool* tool = nullptr;
  TChartAxis* bottom = nullptr;
  void SetUp() override {
    c.Chart->SetView3D(false);
    bottom = c.Chart->BottomAxis();
    bottom->SetMinMax(0, 100);
    tool = c.Chart->Tools()->Add<TAxisArrowTool>();
    tool->SetAxis(bottom);
    c.Paint();
  }
  int Line() const { return bottom->AxisPixel(); }
  int Start() const { return bottom->StartPixel(); }
  int End() const { return bottom->EndPixel(); }
};

// Pixels of one colour in a rectangle.
int CountColour(const QImage& image, const QRect& area, QColor colour) {
  int n = 0;
  for (int x = area.left(); x <= area.right(); ++x)
    for (int y = area.top(); y <= area.bottom(); ++y)
      if (image.valid(x, y) && image.pixelColor(x, y) == colour) ++n;
  return n;
}
}  // namespace

TEST_F(AxisArrow, DrawsFilledArrowsAtTheEndsItIsAskedFor) {
  tool->Brush()->SetColor(clRed);
  tool->Pen()->SetColor(clRed);
  const QImage image = c.Paint();
  image.save(QDir::temp().filePath("axistools_arrows.png"));
  const QRect startZone(Start(), Line() - 5, 17, 11), endZone(End() - 16, Line() - 5, 17, 11);
  const QRect middle((Start() + End()) / 2 - 8, Line() - 5, 17, 11);
  EXPECT_GT(CountColour(image, startZone, Qt::red), 20);
  EXPECT_GT(CountColour(image, endZone, Qt::red), 20);
  EXPECT_EQ(CountColour(image, middle, Qt::red), 0);
  // The heads are at the axis ends: the arrows point outwards.
  auto height = [&](int x) { return CountColour(image, QRect(x, Line() - 6, 1, 13), Qt::red); };
  EXPECT_GT(height(Start() + 7), height(Start() + 13));
  EXPECT_GT(height(End() - 7), height(End() - 13));

  tool->SetPosition(aaEnd);
  const QImage endOnly = c.Paint();
  EXPECT_EQ(CountColour(endOnly, startZone, Qt::red), 0);
  EXPECT_GT(CountColour(endOnly, endZone, Qt::red), 20);

  // A vertical axis gets its arrows along its line.
  tool->SetPosition(aaBoth);
  tool->SetAxis(c.Chart->LeftAxis());
  const QImage left = c.Paint();
  TChartAxis* l = c.Chart->LeftAxis();
  EXPECT_GT(CountColour(left, QRect(l->AxisPixel() - 5, l->StartPixel(), 11, 17), Qt::red), 20);
  EXPECT_GT(CountColour(left, QRect(l->AxisPixel() - 5, l->EndPixel() - 16, 11, 17), Qt::red), 20);
}

TEST_F(AxisArrow, ClickedArrowZones) {
  struct Case {
    TAxisArrowToolPosition position;
    int dx, dy;  // from the start (dx >= 0) or the end (dx < 0) pixel, across the line
    TAxisArrowTool::THit hit;
  };
  const Case cases[] = {
      {aaBoth, 5, 0, TAxisArrowTool::hitStart},  {aaBoth, 15, 2, TAxisArrowTool::hitStart},
      {aaBoth, 5, 3, TAxisArrowTool::hitNone},   {aaBoth, 16, 0, TAxisArrowTool::hitNone},
      {aaBoth, 0, 0, TAxisArrowTool::hitNone},   {aaBoth, -5, -2, TAxisArrowTool::hitEnd},
      {aaStart, -5, 0, TAxisArrowTool::hitNone}, {aaEnd, 5, 0, TAxisArrowTool::hitNone},
      {aaEnd, -15, 0, TAxisArrowTool::hitEnd},   {aaBoth, 40, 0, TAxisArrowTool::hitNone},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << k.position << " " << k.dx << " " << k.dy);
    tool->SetPosition(k.position);
    const int x = k.dx >= 0 ? Start() + k.dx : End() + k.dx;
    EXPECT_EQ(tool->ClickedArrow(x, Line() + k.dy), k.hit);
  }
}

TEST_F(AxisArrow, ClickScrollsByAShareOfTheRangeAndReports) {
  std::vector<bool> clicks;
  tool->OnClick = [&](TAxisArrowTool* sender, bool atStart) {
    EXPECT_EQ(sender, tool);
    clicks.push_back(atStart);
  };
  tool->ChartMouseEvent(cmeDown, mbLeft, 0, Start() + 5, Line());
  EXPECT_DOUBLE_EQ(bottom->Minimum(), 10);
  EXPECT_DOUBLE_EQ(bottom->Maximum(), 110);
  EXPECT_TRUE(c.Chart->MouseHandled);
  c.Chart->MouseHandled = false;
  tool->ChartMouseEvent(cmeDown, mbRight, 0, End() - 5, Line());  // any button
  EXPECT_DOUBLE_EQ(bottom->Minimum(), 0);
  tool->SetScrollInverted(true);
  tool->SetScrollPercent(25);
  tool->ChartMouseEvent(cmeDown, mbLeft, 0, Start() + 5, Line());
  EXPECT_DOUBLE_EQ(bottom->Minimum(), -25);
  EXPECT_EQ(clicks, (std::vector<bool>{true, false, true}));
  // Off the arrows: nothing.
  c.Chart->MouseHandled = false;
  tool->ChartMouseEvent(cmeDown, mbLeft, 0, (Start() + End()) / 2, Line());
  EXPECT_DOUBLE_EQ(bottom->Minimum(), -25);
  EXPECT_FALSE(c.Chart->MouseHandled);
  EXPECT_EQ(clicks.size(), 3u);
  // A hidden axis takes no clicks.
  bottom->SetVisible(false);
  tool->ChartMouseEvent(cmeDown, mbLeft, 0, Start() + 5, Line());
  EXPECT_DOUBLE_EQ(bottom->Minimum(), -25);
}

TEST_F(AxisArrow, ZeroPercentShowsTheHandButScrollsNothing) {
  tool->SetScrollPercent(0);
  int clicks = 0;
  tool->OnClick = [&](TAxisArrowTool*, bool) { ++clicks; };
  tool->ChartMouseEvent(cmeMove, mbLeft, 0, Start() + 5, Line());
  EXPECT_EQ(c.Chart->Cursor(), crHandPoint);
  EXPECT_TRUE(c.Chart->MouseHandled);
  c.Chart->MouseHandled = false;
  tool->ChartMouseEvent(cmeDown, mbLeft, 0, Start() + 5, Line());
  EXPECT_DOUBLE_EQ(bottom->Minimum(), 0);
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(c.Chart->MouseHandled);
}

TEST_F(AxisArrow, VetoKeepsBothAxesAndOtherwiseTheOppositeAxisFollows) {
  c.Series->SetHorizAxis(aBothHorizAxis);
  TChartAxis* top = c.Chart->TopAxis();
  top->SetMinMax(0, 100);
  int scrolls = 0;
  c.Chart->OnScroll = [&](TComponent*) { ++scrolls; };
  double proposedMin = 0, proposedMax = 0;
  bool allow = false;
  c.Chart->OnAllowScroll = [&](TChartAxis* axis, double& min, double& max, bool& allowScroll) {
    EXPECT_EQ(axis, bottom);
    proposedMin = min;
    proposedMax = max;
    allowScroll = allow;
  };
  tool->ChartMouseEvent(cmeDown, mbLeft, 0, Start() + 5, Line());
  EXPECT_DOUBLE_EQ(proposedMin, 10);
  EXPECT_DOUBLE_EQ(proposedMax, 110);
  EXPECT_DOUBLE_EQ(bottom->Minimum(), 0);
  EXPECT_DOUBLE_EQ(top->Minimum(), 0);
  EXPECT_EQ(scrolls, 0);

  allow = true;
  tool->ChartMouseEvent(cmeDown, mbLeft, 0, Start() + 5, Line());
  EXPECT_DOUBLE_EQ(bottom->Minimum(), 10);
  EXPECT_DOUBLE_EQ(top->Minimum(), 10);
  EXPECT_EQ(scrolls, 1);

  // A series on the bottom axis alone leaves the top axis where it is.
  c.Series->SetHorizAxis(aBottomAxis);
  tool->ChartMouseEvent(cmeDown, mbLeft, 0, Start() + 5, Line());
  EXPECT_DOUBLE_EQ(bottom->Minimum(), 20);
  EXPECT_DOUBLE_EQ(top->Minimum(), 10);
}

TEST_F(AxisArrow, StreamsItsSettingsAndAxis) {
  tool->SetName("Arrows1");
  tool->SetAxis(c.Chart->LeftAxis());
  tool->SetPosition(aaStart);
  tool->SetLength(20);
  tool->SetHeadWidth(6);
  tool->SetScrollPercent(5);
  tool->SetScrollInverted(true);
  tool->SetSizePercent(70);
  TStringStream stream;
  SaveChartToStream(c.Chart.get(), stream, false, true);
  for (const char* expected : {"TAxisArrowTool", "Position = aaStart", "ScrollPercent = 5", "Length = 20"})
    EXPECT_NE(stream.DataString().find(expected), std::string::npos) << expected;
  stream.SetPosition(0);
  TChart loaded(nullptr);
  TCustomAxisPanel* target = &loaded;
  LoadChartFromStream(target, stream);
  ASSERT_EQ(loaded.Tools()->Count(), 1);
  auto* back = dynamic_cast<TAxisArrowTool*>(loaded.Tools()->Get(0));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->Axis(), loaded.LeftAxis());
  EXPECT_EQ(back->Position(), aaStart);
  EXPECT_EQ(back->Length(), 20);
  EXPECT_EQ(back->HeadWidth(), 6);
  EXPECT_EQ(back->ScrollPercent(), 5);
  EXPECT_TRUE(back->ScrollInverted());
  EXPECT_EQ(back->SizePercent(), 70);
  EXPECT_EQ(back->Description(), "Axis Arrows");
  EXPECT_EQ(back->GetEditorClass(), "TAxisArrowToolEditor");
}

// ---------------------------------------------------------------- axis scroll

namespace {
struct AxisScroll : ::testing::Test {
  TToolsChart c;
  TAxisScrollTool* tool = nullptr;
  TChartAxis* left = nullptr;
  TChartAxis* bottom = nullptr;
  void SetUp() override {
    c.Chart->SetView3D(false);
    left = c.Chart->LeftAxis();
    bottom = c.Chart->BottomAxis();
    left->SetMinMax(0, 100);
    bottom->SetMinMax(0, 100);
    tool = c.Chart->Tools()->Add<TAxisScrollTool>();
    c.Paint();
  }
  // One pixel's worth of values of an axis.
  static double Pixel(TChartAxis* axis) { return 100.0 / axis->LengthPixels(); }
  TPoint OnLeft() const { return TPoint{left->AxisPixel() - 2, (left->StartPixel() + left->EndPixel()) / 2}; }
  void Drag(TPoint from, int dx, int dy) {
    tool->ChartMouseEvent(cmeDown, mbLeft, 0, from.x, from.y);
    tool->ChartMouseEvent(cmeMove, mbLeft, 0, from.x + dx, from.y + dy);
    tool->ChartMouseEvent(cmeUp, mbLeft, 0, from.x + dx, from.y + dy);
  }
};
}  // namespace

TEST_F(AxisScroll, DraggingAVerticalAxisDownMovesItsRangeUpUnlessInverted) {
  ASSERT_EQ(tool->AxisUnderMouse(OnLeft().x, OnLeft().y), left);
  Drag(OnLeft(), 0, 10);
  EXPECT_NEAR(left->Minimum(), 10 * Pixel(left), 1e-9);
  EXPECT_NEAR(left->Maximum(), 100 + 10 * Pixel(left), 1e-9);
  EXPECT_EQ(tool->ScrolledAxis(), nullptr);
  left->SetMinMax(0, 100);
  tool->SetScrollInverted(true);
  Drag(OnLeft(), 0, 10);
  EXPECT_NEAR(left->Minimum(), -10 * Pixel(left), 1e-9);
  // An inverted axis turns the direction round once more.
  left->SetMinMax(0, 100);
  left->SetInverted(true);
  c.Paint();
  Drag(OnLeft(), 0, 10);
  EXPECT_NEAR(left->Minimum(), 10 * Pixel(left), 1e-9);
  EXPECT_DOUBLE_EQ(bottom->Minimum(), 0);
}

TEST_F(AxisScroll, DraggingAHorizontalAxisFollowsTheMouse) {
  const TPoint on{(bottom->StartPixel() + bottom->EndPixel()) / 2, bottom->AxisPixel() + 2};
  ASSERT_EQ(tool->AxisUnderMouse(on.x, on.y), bottom);
  tool->ChartMouseEvent(cmeDown, mbLeft, 0, on.x, on.y);
  EXPECT_FALSE(c.Chart->MouseHandled);  // the press itself is left to others
  tool->ChartMouseEvent(cmeMove, mbLeft, 0, on.x + 20, on.y + 30);
  EXPECT_TRUE(c.Chart->MouseHandled);
  EXPECT_NEAR(bottom->Minimum(), -20 * Pixel(bottom), 1e-9);
  // The last position moved on: a second step adds only its own distance.
  tool->ChartMouseEvent(cmeMove, mbLeft, 0, on.x + 25, on.y);
  EXPECT_NEAR(bottom->Minimum(), -25 * Pixel(bottom), 1e-9);
  tool->ChartMouseEvent(cmeUp, mbLeft, 0, on.x + 25, on.y);
  tool->ChartMouseEvent(cmeMove, mbLeft, 0, on.x + 60, on.y);
  EXPECT_NEAR(bottom->Minimum(), -25 * Pixel(bottom), 1e-9);
  EXPECT_DOUBLE_EQ(left->Minimum(), 0);
}

TEST_F(AxisScroll, AxesSharingASeriesScrollTogether) {
  TChartAxis* right = c.Chart->RightAxis();
  right->SetMinMax(0, 50);
  right->SetVisible(true);
  // The series on both vertical axes ties the right axis to the left one.
  c.Series->SetVertAxis(aBothVertAxis);
  c.Paint();
  Drag(OnLeft(), 0, 10);
  EXPECT_NEAR(left->Minimum(), 10 * Pixel(left), 1e-9);
  EXPECT_NEAR(right->Minimum(), 10 * 50.0 / right->LengthPixels(), 1e-9);
  // Without a shared series the right axis stays.
  c.Series->SetVertAxis(aLeftAxis);
  right->SetMinMax(0, 50);
  c.Paint();
  Drag(OnLeft(), 0, 10);
  EXPECT_DOUBLE_EQ(right->Minimum(), 0);
}

TEST_F(AxisScroll, ABoundToolTakesOnlyItsAxisAndShowsTheHandOverIt) {
  tool->SetAxis(bottom);
  EXPECT_EQ(tool->AxisUnderMouse(OnLeft().x, OnLeft().y), nullptr);
  tool->ChartMouseEvent(cmeMove, mbLeft, 0, OnLeft().x, OnLeft().y);
  EXPECT_FALSE(c.Chart->MouseHandled);
  const TPoint on{(bottom->StartPixel() + bottom->EndPixel()) / 2, bottom->AxisPixel() + 2};
  tool->ChartMouseEvent(cmeMove, mbLeft, 0, on.x, on.y);
  EXPECT_EQ(c.Chart->Cursor(), crHandPoint);
  EXPECT_TRUE(c.Chart->MouseHandled);
  // An inactive tool does nothing.
  c.Chart->MouseHandled = false;
  tool->SetActive(false);
  Drag(on, 30, 0);
  EXPECT_DOUBLE_EQ(bottom->Minimum(), 0);
}

TEST_F(AxisScroll, CopyingLeavesScrollInvertedBehind) {
  tool->SetAxis(left);
  tool->SetScrollInverted(true);
  TAxisScrollTool copy;
  copy.Assign(tool);
  EXPECT_EQ(copy.Axis(), left);
  EXPECT_FALSE(copy.ScrollInverted());
  EXPECT_EQ(copy.Description(), "Axis Scroll");
  EXPECT_EQ(copy.GetEditorClass(), "TAxisScrollEditor");
}
