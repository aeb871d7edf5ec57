// The colour line: where it stands, how it limits itself to the axis, dragging with the mouse,
// what it draws and how it streams.
#include <gtest/gtest.h>

#include "ToolsChart.h"
#include "ComponentText.h"
#include "KivColorTools.h"
#include "KivStore.h"
#include "QtTestEnv.h"

TEST(ColorLineLimit, VisibleRangeFollowsTheAxisDirection) {
  struct Case {
    bool horizontal, inverted;
    double value, limited;
  };
  // Values 0..100 over the pixels 10..110, whichever way the axis runs.
  const Case cases[] = {
      {true, false, -5, 0},   {true, false, 50, 50},   {true, false, 130, 100}, {true, true, -5, 0},
      {true, true, 130, 100}, {false, false, -5, 0},   {false, false, 42, 42},  {false, false, 101, 100},
      {false, true, -1, 0},   {false, true, 250, 100},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << k.horizontal << k.inverted << " " << k.value);
    const TAxisMap map = TAxisMap::Make(0, 100, 10, 110, k.horizontal, k.inverted);
    EXPECT_DOUBLE_EQ(KivLimitToVisibleRange(map, k.value), k.limited);
  }
}

namespace {
struct ColorLine : ::testing::Test {
  TToolsChart c;
  TColorLineTool* tool = nullptr;
  void SetUp() override {
    c.Chart->SetView3D(false);
    tool = c.Chart->Tools()->Add<TColorLineTool>();
    tool->SetAxis(c.Chart->BottomAxis());
    tool->Pen()->SetColor(clBlue);
    tool->SetValue(40);
    c.Paint();
  }
  int Pixel() const { return c.Chart->BottomAxis()->CalcPosValue(tool->CalcValue()); }
  int MidY() const { return (c.Chart->PlotRect.Top + c.Chart->PlotRect.Bottom) / 2; }
};
}  // namespace

TEST_F(ColorLine, StyleDecidesThePositionAndTypingAValueMakesItCustom) {
  TChartAxis* axis = c.Chart->BottomAxis();
  const std::pair<TColorLineStyle, double> cases[] = {{clMaximum, axis->Maximum()},
                                                      {clCenter, (axis->Maximum() + axis->Minimum()) / 2},
                                                      {clMinimum, axis->Minimum()},
                                                      {clCustom, 40}};
  for (const auto& [style, value] : cases) {
    tool->SetStyle(style);
    EXPECT_DOUBLE_EQ(tool->CalcValue(), value) << style;
  }
  tool->SetStyle(clMaximum);
  tool->SetValue(12);
  EXPECT_EQ(tool->Style(), clCustom);
  EXPECT_DOUBLE_EQ(tool->CalcValue(), 12);
}

TEST_F(ColorLine, DrawsAcrossThePlotAndPullsAStrayValueIntoRange) {
  const QImage image = c.Paint();
  EXPECT_EQ(image.pixelColor(Pixel(), MidY()), QColor(Qt::blue));
  EXPECT_NE(image.pixelColor(Pixel() + 3, MidY()), QColor(Qt::blue));

  tool->SetValue(500);
  c.Paint();
  EXPECT_DOUBLE_EQ(tool->Value(), c.Chart->BottomAxis()->Maximum());
  // A line that cannot be dragged keeps whatever it was given.
  tool->SetAllowDrag(false);
  tool->SetValue(500);
  c.Paint();
  EXPECT_DOUBLE_EQ(tool->Value(), 500);
}

TEST_F(ColorLine, VerticalAxisLineIsHorizontal) {
  tool->SetAxis(c.Chart->LeftAxis());
  tool->SetValue(50);
  const QImage image = c.Paint();
  const int y = c.Chart->LeftAxis()->CalcPosValue(50);
  const int midX = (c.Chart->PlotRect.Left + c.Chart->PlotRect.Right) / 2;
  EXPECT_EQ(image.pixelColor(midX, y), QColor(Qt::blue));
  EXPECT_TRUE(tool->Clicked(midX, y + 2));
  EXPECT_FALSE(tool->Clicked(midX, y + 3));
  EXPECT_FALSE(tool->Clicked(c.Chart->PlotRect.Right + 5, y));
}

TEST_F(ColorLine, DragStopsAtTheAxisEndUnlessUnlimited) {
  std::vector<std::string> events;
  tool->OnBeginDragLine = [&](TColorLineTool*) { events.push_back("begin"); };
  tool->OnDragLine = [&](TColorLineTool*) { events.push_back("drag"); };
  tool->OnEndDragLine = [&](TColorLineTool*) { events.push_back("end"); };
  TChartAxis* axis = c.Chart->BottomAxis();
  const int beyond = c.Chart->PlotRect.Right + 40;
  for (bool noLimit : {false, true}) {
    SCOPED_TRACE(noLimit);
    events.clear();
    tool->SetValue(40);
    tool->SetNoLimitDrag(noLimit);
    c.Chart->MouseHandled = false;
    tool->ChartMouseEvent(cmeDown, mbLeft, 0, Pixel() + 1, MidY());
    EXPECT_TRUE(tool->Dragging());
    EXPECT_TRUE(c.Chart->MouseHandled);
    tool->ChartMouseEvent(cmeMove, mbLeft, 0, beyond, MidY());
    tool->ChartMouseEvent(cmeUp, mbLeft, 0, beyond, MidY());
    EXPECT_FALSE(tool->Dragging());
    if (noLimit)
      EXPECT_NEAR(tool->Value(), axis->CalcPosPoint(beyond), 1e-9);
    else
      EXPECT_DOUBLE_EQ(tool->Value(), axis->Maximum());
    EXPECT_EQ(events, (std::vector<std::string>{"begin", "drag", "end"}));
  }
}

TEST_F(ColorLine, OnlyTheLeftButtonOnTheLineStartsADrag) {
  tool->ChartMouseEvent(cmeDown, mbRight, 0, Pixel(), MidY());
  EXPECT_FALSE(tool->Dragging());
  tool->ChartMouseEvent(cmeDown, mbLeft, 0, Pixel() + 10, MidY());
  EXPECT_FALSE(tool->Dragging());
  EXPECT_FALSE(c.Chart->MouseHandled);
  // Hovering over the line shows the splitter cursor.
  tool->ChartMouseEvent(cmeMove, mbLeft, 0, Pixel(), MidY());
  EXPECT_EQ(c.Chart->Cursor(), crHSplit);
  EXPECT_TRUE(c.Chart->MouseHandled);
  tool->SetAllowDrag(false);
  tool->ChartMouseEvent(cmeDown, mbLeft, 0, Pixel(), MidY());
  EXPECT_FALSE(tool->Dragging());
}

TEST_F(ColorLine, DragInXorModeMovesTheLineOnTheKeptImage) {
  ASSERT_FALSE(tool->DragRepaint());
  QWidget* host = c.Show();
  ASSERT_NE(host, nullptr);
  c.Paint();
  const int from = Pixel();
  tool->ChartMouseEvent(cmeDown, mbLeft, 0, from, MidY());
  tool->ChartMouseEvent(cmeMove, mbLeft, 0, from + 30, MidY());
  EXPECT_NEAR(tool->Value(), c.Chart->BottomAxis()->CalcPosPoint(from + 30), 1e-9);
  EXPECT_EQ(tool->Style(), clCustom);
  tool->ChartMouseEvent(cmeUp, mbLeft, 0, from + 30, MidY());
  const QImage image = c.Paint();
  EXPECT_EQ(image.pixelColor(from + 30, MidY()), QColor(Qt::blue));
  EXPECT_NE(image.pixelColor(from, MidY()), QColor(Qt::blue));
}

TEST_F(ColorLine, StreamsWithItsAxisAndKeepsAStoredStyle) {
  tool->SetName("Line1");
  tool->SetValue(30);
  tool->SetStyle(clMaximum);
  tool->SetDrawBehind(true);
  tool->SetNoLimitDrag(true);
  const QString text = ComponentText(c.Chart.get());
  for (const char* expected :
       {"object Line1: TColorLineTool", "Style = clMaximum", "DrawBehind = True", "AxisID = 0"})
    EXPECT_TRUE(text.contains(expected)) << expected << "\n" << text.toStdString();
  for (bool textForm : {false, true}) {
    TStringStream stream;
    SaveChartToStream(c.Chart.get(), stream, true, textForm);
    stream.SetPosition(0);
    TChart loaded(nullptr);
    TCustomAxisPanel* target = &loaded;
    LoadChartFromStream(target, stream);
    ASSERT_EQ(loaded.Tools()->Count(), 1);
    auto* back = dynamic_cast<TColorLineTool*>(loaded.Tools()->Get(0));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Style(), clMaximum);
    EXPECT_DOUBLE_EQ(back->Value(), 30);
    EXPECT_TRUE(back->DrawBehind());
    EXPECT_TRUE(back->NoLimitDrag());
    EXPECT_EQ(back->Axis(), loaded.BottomAxis());
    EXPECT_EQ(back->Pen()->Color(), clBlue);
  }
}

TEST_F(ColorLine, AssignCopiesTheLineSettings) {
  tool->SetStyle(clCenter);
  tool->SetDragRepaint(true);
  tool->SetDraw3D(false);
  TColorLineTool copy;
  copy.Assign(tool);
  EXPECT_EQ(copy.Style(), clCenter);
  EXPECT_DOUBLE_EQ(copy.Value(), 40);
  EXPECT_TRUE(copy.DragRepaint());
  EXPECT_FALSE(copy.Draw3D());
  EXPECT_EQ(copy.Axis(), c.Chart->BottomAxis());
}
