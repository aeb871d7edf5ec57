// The rectangle tool: edges and corners under the mouse, resizing with its minimum size,
// dragging, the hover cursors, the chart picture under the box and its life in chart files.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <memory>
#include <vector>

#include "KivRecCanvas.h"
#include "KivRectangleTool.h"
#include "KivStore.h"
#include "QtTestEnv.h"
#include "ToolsChart.h"

namespace {
struct Rectangle : ::testing::Test {
  TToolsChart c{10};
  TRectangleTool* tool = nullptr;
  std::vector<std::string> events;

  void SetUp() override {
    tool = c.Chart->Tools()->Add<TRectangleTool>();
    tool->Shape()->ShapeBounds = TRect{100, 80, 199, 159};  // 100 x 80 at (100, 80)
    tool->OnDragging = [this](TComponent*) { events.push_back("dragging"); };
    tool->OnDragged = [this](TComponent*) { events.push_back("dragged"); };
    tool->OnResizing = [this](TComponent*) { events.push_back("resizing"); };
    tool->OnResized = [this](TComponent*) { events.push_back("resized"); };
    c.Paint();
  }
  void Drag(int x0, int y0, int x1, int y1) {
    c.Chart->MouseDown(mbLeft, 0, x0, y0);
    c.Chart->MouseMove(ssLeft, x1, y1);
    c.Chart->MouseUp(mbLeft, 0, x1, y1);
  }
};
}  // namespace

TEST_F(Rectangle, NewToolsAreSmallTransparentBoxesAtTheirOwnPlace) {
  TRectangleTool fresh(nullptr);
  EXPECT_FALSE(fresh.AutoSize());
  EXPECT_TRUE(fresh.Shape()->CustomPosition());
  EXPECT_EQ(fresh.Shape()->Transparency(), 75);
  EXPECT_EQ(fresh.Shape()->Shadow()->GetSize(), 0);
  EXPECT_EQ(fresh.Left(), 10);
  EXPECT_EQ(fresh.Top(), 10);
  EXPECT_EQ(fresh.Width(), 50);
  EXPECT_EQ(fresh.Height(), 50);
  EXPECT_EQ(fresh.Cursor(), crHandPoint);
  EXPECT_EQ(fresh.PositionUnits(), muPixels);
  EXPECT_TRUE(fresh.AllowDrag());
  EXPECT_TRUE(fresh.AllowResize());
  EXPECT_EQ(fresh.Description(), "Rectangle");
  EXPECT_EQ(fresh.LongDescription(), "Displays custom text at any location inside Chart within a resizable box.");
  EXPECT_EQ(fresh.GetEditorClass(), "TAnnotationToolEdit");
}

TEST_F(Rectangle, ClickedEdgeFindsEdgesAndCornersWithinThreePixels) {
  ASSERT_EQ(tool->GetBounds(), (TRect{100, 80, 199, 159}));
  struct Case {
    int x, y, edge;
  };
  const Case cases[] = {
      {103, 83, TRectangleTool::reLeftTop},     {101, 158, TRectangleTool::reLeftBottom},
      {198, 80, TRectangleTool::reRightTop},    {199, 159, TRectangleTool::reRightBottom},
      {100, 120, TRectangleTool::reLeft},       {150, 83, TRectangleTool::reTop},
      {196, 120, TRectangleTool::reRight},      {150, 156, TRectangleTool::reBottom},
      {104, 120, TRectangleTool::reNone},       {150, 120, TRectangleTool::reNone},
      {98, 120, TRectangleTool::reNone},  // outside the box: nothing
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << k.x << "," << k.y);
    EXPECT_EQ(tool->ClickedEdge(k.x, k.y), k.edge);
  }
}

TEST_F(Rectangle, ResizingFollowsTheMouseDownToThreePixels) {
  // The right edge, grabbed 2 pixels inside, keeps that offset.
  Drag(197, 120, 227, 300);
  EXPECT_EQ(tool->GetBounds(), (TRect{100, 80, 229, 159}));
  EXPECT_EQ(events, (std::vector<std::string>{"resizing", "resized"}));
  EXPECT_EQ(tool->Edge(), TRectangleTool::reNone);
  // Pulled past the left edge it stops 3 pixels from it.
  Drag(229, 120, 20, 120);
  EXPECT_EQ(tool->GetBounds(), (TRect{100, 80, 103, 159}));
  // A corner moves both its edges.
  Drag(100, 80, 60, 50);
  EXPECT_EQ(tool->GetBounds(), (TRect{60, 50, 103, 159}));
  EXPECT_FALSE(tool->AutoSize());
}

TEST_F(Rectangle, DraggingMovesTheBoxAndStillClicks) {
  int clicks = 0;
  tool->OnClick = [&](TAnnotationTool*, TMouseButton, TShiftState, int, int) { ++clicks; };
  Drag(150, 120, 170, 100);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(tool->GetBounds(), (TRect{120, 60, 219, 139}));
  EXPECT_EQ(events, (std::vector<std::string>{"dragging", "dragged"}));
  EXPECT_FALSE(tool->Dragging());
  // The press belonged to the tool: the chart did not start zooming.
  EXPECT_FALSE(c.Chart->Zoom()->Active);

  // In percent the left-top corner is kept as a share of the chart's size.
  tool->SetPositionUnits(muPercent);
  tool->SetLeft(25);
  tool->SetTop(50);
  const TRect b = tool->GetBounds();
  ASSERT_EQ(b.Left, 100);  // 25 % of 400
  ASSERT_EQ(b.Top, 150);   // 50 % of 300
  Drag(b.Left + 20, b.Top + 20, b.Left + 60, b.Top + 20);
  EXPECT_EQ(tool->Left(), 35);
  EXPECT_EQ(tool->Top(), 50);
  EXPECT_EQ(tool->Width(), 100);
}

TEST_F(Rectangle, WithoutResizingAnEdgeDragsAndShowsNoResizeCursor) {
  c.Chart->MouseMove(0, 100, 120);
  EXPECT_EQ(c.Chart->Cursor(), crSizeWE);
  c.Chart->MouseMove(0, 150, 82);
  EXPECT_EQ(c.Chart->Cursor(), crSizeNS);
  c.Chart->MouseMove(0, 198, 158);
  EXPECT_EQ(c.Chart->Cursor(), crSizeNWSE);
  c.Chart->MouseMove(0, 150, 120);
  EXPECT_EQ(c.Chart->Cursor(), crHandPoint);

  tool->SetAllowResize(false);
  c.Chart->SetCursor(crDefault);
  c.Chart->MouseMove(0, 100, 120);
  EXPECT_NE(c.Chart->Cursor(), crSizeWE);
  Drag(100, 120, 110, 130);
  EXPECT_EQ(tool->GetBounds(), (TRect{110, 90, 209, 169}));
  EXPECT_EQ(events, (std::vector<std::string>{"dragging", "dragged"}));

  // Neither dragging nor resizing: the press is left to the chart.
  tool->SetAllowDrag(false);
  c.Chart->MouseDown(mbLeft, 0, 150, 120);
  EXPECT_FALSE(tool->Dragging());
  c.Chart->MouseUp(mbLeft, 0, 150, 120);
}

TEST_F(Rectangle, BitmapCopiesTheChartUnderTheBox) {
  tool->Shape()->SetColor(clRed);
  tool->Shape()->SetTransparency(0);
  const QImage chart = c.Paint();
  if (const char* dir = std::getenv("DRAWTOOLS_PNG_DIR")) chart.save(QString(dir) + "/rectangle.png");
  const TRect b = tool->GetBounds();

  tool->SetActive(false);
  const QImage bare = c.Paint();
  std::unique_ptr<TBitmap> whole(tool->Bitmap(true));
  EXPECT_FALSE(tool->Active());  // left as it was
  ASSERT_EQ(whole->Width(), 100);
  ASSERT_EQ(whole->Height(), 80);
  const QImage expected = bare.copy(b.Left, b.Top, 100, 80).convertToFormat(whole->Image().format());
  EXPECT_EQ(whole->Image(), expected);

  // Active, the whole chart is still drawn without the box, and the tool stays active.
  tool->SetActive(true);
  std::unique_ptr<TBitmap> again(tool->Bitmap(true));
  EXPECT_TRUE(tool->Active());
  EXPECT_EQ(again->Image(), expected);

  // From the off-screen image the box itself is there.
  c.Chart->Draw();
  std::unique_ptr<TBitmap> shown(tool->Bitmap(false));
  ASSERT_EQ(shown->Width(), 100);
  EXPECT_EQ(shown->Image().pixel(50, 40) & 0xFFFFFF, 0xFF0000u);

  // A canvas that keeps no pixels gives a blank picture of the box's size.
  c.Chart->SetInternalCanvas(new TKivRecordingCanvas);
  std::unique_ptr<TBitmap> blank(tool->Bitmap(false));
  ASSERT_EQ(blank->Width(), 100);
  QImage white(blank->Image().size(), blank->Image().format());
  white.fill(Qt::white);
  EXPECT_EQ(blank->Image(), white);
}

// The picture is of the box's size, past the chart's edge too (left blank there); only a box of
// a size no screen shows, as a damaged file may give it, is cut: its picture once asked for
// hundreds of gigabytes.
TEST_F(Rectangle, ThePictureHasTheBoxsSizeEvenPastTheChart) {
  tool->Shape()->SetColor(clRed);
  tool->Shape()->SetTransparency(0);
  ASSERT_EQ(c.Chart->Width(), 400);
  tool->SetWidth(500);
  tool->SetHeight(200);
  c.Chart->Draw();
  for (bool whole : {false, true}) {
    SCOPED_TRACE(whole);
    std::unique_ptr<TBitmap> picture(tool->Bitmap(whole));
    ASSERT_EQ(picture->Width(), 500);
    ASSERT_EQ(picture->Height(), 200);
    // Past the chart's right edge (300 pixels into the box) nothing was drawn.
    EXPECT_EQ(picture->Image().pixel(450, 40) & 0xFFFFFF, 0xFFFFFFu);
    if (!whole) {
      EXPECT_EQ(picture->Image().pixel(50, 40) & 0xFFFFFF, 0xFF0000u);
    }
  }

  tool->SetWidth(2147483647);
  std::unique_ptr<TBitmap> shown(tool->Bitmap(false));
  ASSERT_FALSE(shown->Empty());
  EXPECT_GT(shown->Width(), 4000);
  EXPECT_LT(shown->Width(), 100000);
  EXPECT_EQ(shown->Height(), 200);
  EXPECT_EQ(shown->Image().pixel(50, 40) & 0xFFFFFF, 0xFF0000u);
  // Without a chart too.
  tool->SetParentChart(nullptr);
  std::unique_ptr<TBitmap> alone(tool->Bitmap(true));
  EXPECT_LT(alone->Width(), 100000);
  EXPECT_EQ(alone->Height(), 200);
}

TEST(RectangleFile, PlaceSizeAndSwitchesTravelInChartFiles) {
  TToolsChart c{10};
  auto* tool = c.Chart->Tools()->Add<TRectangleTool>();
  tool->SetName("Rect1");
  tool->SetLeft(30);
  tool->SetTop(40);
  tool->SetWidth(70);
  tool->SetAllowResize(false);
  tool->SetText("Box");
  for (bool textForm : {false, true}) {
    SCOPED_TRACE(textForm);
    TStringStream stream;
    SaveChartToStream(c.Chart.get(), stream, true, textForm);
    if (textForm) {
      const std::string& all = stream.DataString();
      const size_t at = all.find("object Rect1: TRectangleTool");
      ASSERT_NE(at, std::string::npos) << all;
      const std::string text = all.substr(at);
      EXPECT_NE(text.find("AllowResize = False"), std::string::npos) << text;
      // The tool's own defaults stay out (its shape writes what differs from a text shape's).
      EXPECT_EQ(text.find("\n    AutoSize"), std::string::npos) << text;
      EXPECT_EQ(text.find("\n    Cursor"), std::string::npos) << text;
      EXPECT_EQ(text.find("CustomPosition"), std::string::npos) << text;
      EXPECT_NE(text.find("Shape.Left = 30"), std::string::npos) << text;
    }
    stream.SetPosition(0);
    TChart loaded(nullptr);
    TCustomAxisPanel* target = &loaded;
    LoadChartFromStream(target, stream);
    ASSERT_EQ(loaded.Tools()->Count(), 1);
    auto* back = dynamic_cast<TRectangleTool*>(loaded.Tools()->Get(0));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Left(), 30);
    EXPECT_EQ(back->Top(), 40);
    EXPECT_EQ(back->Width(), 70);
    EXPECT_EQ(back->Height(), 50);
    EXPECT_FALSE(back->AllowResize());
    EXPECT_TRUE(back->AllowDrag());
    EXPECT_FALSE(back->AutoSize());
    EXPECT_EQ(back->Text(), "Box");
  }
  auto* copy = dynamic_cast<TRectangleTool*>(CloneChartTool(tool, c.Chart.get()));
  ASSERT_NE(copy, nullptr);
  EXPECT_FALSE(copy->AllowResize());
  EXPECT_EQ(copy->Width(), 70);
  EXPECT_GE(KivToolTypes().IndexOf(TRectangleTool::StaticClass()), 0);
}
