// The annotation tool and its text shape, and the page-number tool built on it: placing the
// box, measuring lines, the callout, clicks and cursors, the page text and the triangles.
#include <gtest/gtest.h>

#include "ComponentText.h"
#include "KivConst.h"
#include "KivPageNumTool.h"
#include "KivRecCanvas.h"
#include "QtTestEnv.h"
#include "ScopeGuard.h"
#include "ToolsChart.h"

namespace {

// Log lines that start with prefix and hold part.
int CountWith(const TKivRecordingCanvas* rec, const QString& prefix, const QString& part = QString()) {
  int n = 0;
  for (const QString& line : rec->Log)
    if (line.startsWith(prefix) && line.contains(part)) ++n;
  return n;
}

TKivRecordingCanvas* Record(TChart* chart) {
  auto canvas = std::make_unique<TKivRecordingCanvas>();
  TKivRecordingCanvas* rec = canvas.get();
  chart->SetInternalCanvas(canvas.release());
  return rec;
}

struct Annotation : ::testing::Test {
  TToolsChart c;
  TAnnotationTool* tool = nullptr;
  void SetUp() override {
    tool = c.Chart->Tools()->Add<TAnnotationTool>();
    c.Chart->DrawBounds = TRect{0, 0, 400, 300};
  }
  TRect Bounds() {
    int n = 0, x = 0, y = 0;
    return tool->GetTextBounds(n, x, y);
  }
  int Lines() {
    int n = 0, x = 0, y = 0;
    tool->GetTextBounds(n, x, y);
    return n;
  }
};

}  // namespace

TEST_F(Annotation, PresetPositionsSitInsideTheDrawingBounds) {
  tool->SetText("Hello");
  struct Case {
    TAnnotationPosition position;
    bool left, top;
  };
  const Case cases[] = {{ppLeftTop, true, true},
                        {ppLeftBottom, true, false},
                        {ppRightTop, false, true},
                        {ppRightBottom, false, false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(int(k.position));
    tool->SetPosition(k.position);
    const TRect r = Bounds();
    EXPECT_GT(r.Right, r.Left);
    if (k.left)
      EXPECT_EQ(r.Left, 10);
    else
      EXPECT_LE(r.Right, 400);
    if (k.top)
      EXPECT_EQ(r.Top, 10);
    else
      EXPECT_LE(r.Bottom, 300);
    if (!k.left) {
      EXPECT_GT(r.Left, 200);
    }
    if (!k.top) {
      EXPECT_GT(r.Top, 150);
    }
  }
  tool->SetPosition(ppCenter);
  const TRect r = Bounds();
  EXPECT_NEAR((r.Left + r.Right) / 2, 200, 15);
  EXPECT_NEAR((r.Top + r.Bottom) / 2, 150, 10);
}

TEST_F(Annotation, CustomPositionInPixelsAndPercent) {
  tool->SetText("X");
  tool->SetLeft(37);
  tool->SetTop(21);
  EXPECT_TRUE(tool->Shape()->CustomPosition());
  TRect r = Bounds();
  EXPECT_EQ(r.Left, 37);
  EXPECT_EQ(r.Top, 21);
  // 50 % of 401 pixels (0..400 inclusive) is 200.5, rounded to the even 200.
  tool->SetPositionUnits(muPercent);
  tool->SetLeft(50);
  tool->SetTop(10);
  r = Bounds();
  EXPECT_EQ(r.Left, 200);
  EXPECT_EQ(r.Top, 30);  // 10 % of 301 = 30.1
  // Choosing a preset leaves the custom position.
  tool->SetPosition(ppRightTop);
  EXPECT_FALSE(tool->Shape()->CustomPosition());
}

TEST_F(Annotation, LinesBreakAtCarriageReturnsOnly) {
  struct Case {
    QString text;
    int lines;
  };
  const Case cases[] = {{"", 1}, {"A", 1}, {"A\r\nB", 2}, {"A\nB", 1}, {"A\rB\rC", 3}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.text.toStdString());
    tool->SetText(k.text);
    EXPECT_EQ(Lines(), k.lines);
  }
  // An empty text still gives a box one blank wide.
  tool->SetText("");
  const TRect empty = Bounds();
  EXPECT_GT(empty.Right - empty.Left, 0);
  EXPECT_GT(empty.Bottom - empty.Top, 0);
}

TEST_F(Annotation, DrawsTwoLinesAndTheCalloutForAnEmptyText) {
  c.Chart->SetView3D(false);
  TKivRecordingCanvas* rec = Record(c.Chart.get());
  tool->SetText("A\r\nB");
  tool->Callout()->SetVisible(true);
  tool->Callout()->Arrow()->Show();
  tool->Callout()->SetXPosition(300);
  tool->Callout()->SetYPosition(200);
  c.Chart->DrawBounds = TRect{0, 0, 400, 300};
  rec->Log.clear();
  tool->DrawText();
  EXPECT_EQ(CountWith(rec, "TextOut("), 2);
  EXPECT_EQ(CountWith(rec, "TextOut(", ",A,"), 1);
  EXPECT_EQ(CountWith(rec, "TextOut(", ",B,"), 1);
  EXPECT_GE(CountWith(rec, "LineTo("), 1) << rec->Log.join('\n').toStdString();
  rec->Log.clear();
  tool->SetText("");
  tool->DrawText();
  EXPECT_GE(CountWith(rec, "LineTo("), 1);
}

TEST_F(Annotation, SizeSettersAndAutoSize) {
  tool->SetText("Some text");
  Bounds();
  const int w = tool->Width();
  tool->SetWidth(w);
  EXPECT_TRUE(tool->AutoSize());
  tool->SetWidth(w + 30);
  EXPECT_FALSE(tool->AutoSize());
  EXPECT_EQ(Bounds().Right - Bounds().Left + 1, w + 30);
  // Moving keeps the size.
  tool->SetLeft(100);
  EXPECT_EQ(tool->Width(), w + 30);
}

TEST_F(Annotation, ClickThenDoubleClickOnTheSameDown) {
  tool->SetText("Click me");
  const TRect r = Bounds();
  std::vector<std::string> calls;
  tool->OnClick = [&](TAnnotationTool*, TMouseButton, TShiftState, int, int) { calls.push_back("click"); };
  tool->OnDblClick = [&](TAnnotationTool*, TMouseButton, TShiftState, int, int) { calls.push_back("dbl"); };
  tool->ChartMouseEvent(cmeDown, mbLeft, ssDouble, r.Left, r.Top);  // edges count
  EXPECT_EQ(calls, (std::vector<std::string>{"click", "dbl"}));
  calls.clear();
  tool->ChartMouseEvent(cmeDown, mbLeft, 0, r.Right + 1, r.Top);
  EXPECT_TRUE(calls.empty());
  // A cursor over the box claims the move.
  tool->SetCursor(crHandPoint);
  c.Chart->MouseHandled = false;
  tool->ChartMouseEvent(cmeMove, mbLeft, 0, r.Left + 2, r.Top + 2);
  EXPECT_TRUE(c.Chart->MouseHandled);
  EXPECT_EQ(c.Chart->Cursor(), crHandPoint);
}

TEST_F(Annotation, CalloutLeavesTheBoxOnTheSideOfItsTarget) {
  const TRect r{10, 10, 50, 30};
  struct Case {
    TPoint target, expected;
  };
  const Case cases[] = {{{100, 20}, {50, 20}}, {{0, 20}, {10, 20}}, {{30, 0}, {30, 10}}, {{30, 99}, {30, 30}},
                        {{30, 20}, {30, 20}},  {{99, 99}, {50, 30}}};
  for (const Case& k : cases) {
    const TPoint p = TAnnotationCallout::CloserPoint(r, k.target);
    EXPECT_EQ(p.x, k.expected.x);
    EXPECT_EQ(p.y, k.expected.y);
  }
}

// ---------------------------------------------------------------- page number

TEST(PageNumberFormat, OnlyNumbersAndPercentSignsAreSubstituted) {
  struct Case {
    const char* format;
    const char* text;
  };
  const Case cases[] = {{"Page %d of %d", "Page 2 of 7"},
                        {"%d/%d", "2/7"},
                        {"100%% %d", "100% 2"},
                        {"%s %n %x", "%s %n %x"},
                        {"%d %d %d", "2 7 "},
                        {"end %", "end %"},
                        {"", ""}};
  for (const Case& k : cases) EXPECT_EQ(KivFormatPageNumber(k.format, 2, 7), QString(k.text)) << k.format;
}

// Integer conversions take the numbers with printf's flags, width and precision; the width
// is bounded, since a file could ask for any.
TEST(PageNumberFormat, IntegerConversionsFollowPrintf) {
  struct Case {
    const char* format;
    int current, count;
    const char* text;
  };
  const Case cases[] = {{"Page %3d of %d", 1, 3, "Page   1 of 3"},
                        {"%02d/%02d", 1, 3, "01/03"},
                        {"%u of %i", 1, 3, "1 of 3"},
                        {"[%-4d|%+d]", 5, 6, "[5   |+6]"},
                        {"[% d|%+u]", 5, 6, "[ 5|6]"},
                        {"[%05d|%-05d]", -42, 7, "[-0042|7    ]"},
                        {"[%.3d|%6.3d]", 7, -7, "[007|  -007]"},
                        {"[%.0d|%.d]", 0, 0, "[|]"},
                        {"[%#d|%0+4d]", 12, 3, "[12|+003]"},
                        {"%u", -1, 0, "4294967295"},
                        {"%5s %ld %*d %d", 1, 2, "%5s %ld %*d 1"},
                        {"%3d%%", 9, 0, "  9%"},
                        {"%-3", 1, 2, "%-3"}};
  for (const Case& k : cases)
    EXPECT_EQ(KivFormatPageNumber(k.format, k.current, k.count), QString(k.text)) << k.format;
  EXPECT_EQ(KivFormatPageNumber("%99999999999d|", 4, 5).size(), 1001);
  EXPECT_EQ(KivFormatPageNumber("%.99999999999d|", 4, 5), QString(999, u'0') + "4|");
}

namespace {
struct PageNumber : ::testing::Test {
  TToolsChart c{30};
  TPageNumTool* tool = nullptr;
  void SetUp() override {
    tool = c.Chart->Tools()->Add<TPageNumTool>();
    c.Chart->DrawBounds = TRect{0, 0, 400, 300};
  }
  TRect Bounds() {
    int n = 0, x = 0, y = 0;
    return tool->GetTextBounds(n, x, y);
  }
  TPoint Centre(const TPageNumTool::TTriangle& t) {
    return TPoint{(t[0].x + t[1].x + t[2].x) / 3, (t[0].y + t[1].y + t[2].y) / 3};
  }
};
}  // namespace

TEST_F(PageNumber, TrianglesStepThePages) {
  c.Chart->Pages()->SetMaxPointsPerPage(10);
  ASSERT_EQ(c.Chart->Pages()->Count(), 3);
  EXPECT_EQ(tool->GetText(), "Page 1 of 3");
  Bounds();
  const TPoint left = Centre(tool->LeftTriangle());
  const TPoint right = Centre(tool->RightTriangle());
  tool->ChartMouseEvent(cmeDown, mbLeft, 0, left.x, left.y);
  EXPECT_EQ(c.Chart->Pages()->Current(), 1);
  // A move over the unusable left triangle does not claim the mouse; over the right one it does.
  c.Chart->MouseHandled = false;
  tool->ChartMouseEvent(cmeMove, mbLeft, 0, left.x, left.y);
  EXPECT_FALSE(c.Chart->MouseHandled);
  tool->ChartMouseEvent(cmeMove, mbLeft, 0, right.x, right.y);
  EXPECT_TRUE(c.Chart->MouseHandled);
  EXPECT_EQ(c.Chart->Cursor(), crHandPoint);
  // Through the chart's own mouse dispatch, as a click arrives.
  c.Chart->MouseDown(mbLeft, 0, right.x, right.y);
  c.Chart->MouseUp(mbLeft, 0, right.x, right.y);
  EXPECT_EQ(c.Chart->Pages()->Current(), 2);
  EXPECT_EQ(tool->GetText(), "Page 2 of 3");
  tool->ChartMouseEvent(cmeDown, mbRight, 0, right.x, right.y);
  EXPECT_EQ(c.Chart->Pages()->Current(), 2);
}

TEST_F(PageNumber, WithoutPagingNeitherTriangleIsUsable) {
  ASSERT_EQ(c.Chart->Pages()->Count(), 1);
  TKivRecordingCanvas* rec = Record(c.Chart.get());
  c.Chart->DrawBounds = TRect{0, 0, 400, 300};
  tool->DisabledButton()->SetStartColor(0x123456);
  tool->EnabledButton()->SetStartColor(0x654321);
  rec->Log.clear();
  tool->DrawText();
  EXPECT_EQ(CountWith(rec, "ClipPolygon("), 2);
  EXPECT_EQ(CountWith(rec, "GradientFill(", "654321"), 0) << rec->Log.join('\n').toStdString();
  EXPECT_GE(CountWith(rec, "GradientFill(", "123456"), 2);
  Bounds();
  for (const TPoint p : {Centre(tool->LeftTriangle()), Centre(tool->RightTriangle())}) {
    c.Chart->MouseHandled = false;
    tool->ChartMouseEvent(cmeMove, mbLeft, 0, p.x, p.y);
    EXPECT_FALSE(c.Chart->MouseHandled);
  }
}

TEST_F(PageNumber, ButtonsWidenTheBoxAndShiftTheText) {
  tool->SetShowButtons(false);
  const TRect plain = Bounds();
  tool->SetShowButtons(true);
  struct Case {
    TAlignment align;
    int offset;
  };
  for (const Case& k : {Case{taLeftJustify, 16}, Case{taRightJustify, -16}, Case{taCenter, 0}}) {
    tool->SetTextAlignment(k.align);
    const TRect r = Bounds();
    EXPECT_EQ(r.Right - r.Left, plain.Right - plain.Left + 2 * 12 + 8);
    EXPECT_EQ(r.Left, plain.Left);  // left presets grow to the right
    EXPECT_EQ(tool->GetXOffset(), k.offset);
  }
  tool->SetPosition(ppRightTop);
  tool->SetShowButtons(false);
  const TRect rightPlain = Bounds();
  tool->SetShowButtons(true);
  EXPECT_EQ(Bounds().Left, rightPlain.Left - (2 * 12 + 8));
}

TEST_F(PageNumber, FormatIsStoredOnlyWhenItDiffersFromTheCurrentText) {
  EXPECT_FALSE(PropertyLines(tool).join('\n').contains("Format"));
  tool->SetFormat("Стр. %d из %d");
  EXPECT_TRUE(PropertyLines(tool).join('\n').contains("Format"));
  // After a language switch the same text is the default again.
  TKivTextTable russian = KivCurrentTexts();
  russian[KivMsg_PageOfPages.Index()] = QStringLiteral("Стр. %d из %d");
  sysutils::ScopeGuard back([was = KivSetTextTable(&russian)] { KivSetTextTable(was); });
  EXPECT_FALSE(PropertyLines(tool).join('\n').contains("Format"));
}

// The page text is what the tool shows and what its file holds: the shape keeps the text last
// drawn, and a file read back shows the page of the chart it is read into.
TEST_F(PageNumber, TheDrawnPageTextStaysTheShapesAndGoesToTheFile) {
  c.Chart->Pages()->SetMaxPointsPerPage(10);
  c.Chart->Pages()->NextPage();
  c.Paint();
  EXPECT_EQ(tool->Shape()->Text(), "Page 2 of 3");
  const QString lines = PropertyLines(tool).join('\n');
  EXPECT_TRUE(lines.contains("Text = 'Page 2 of 3'")) << lines.toStdString();
  EXPECT_TRUE(lines.contains("Shape.Text = 'Page 2 of 3'")) << lines.toStdString();
  c.Chart->Pages()->NextPage();
  c.Paint();
  EXPECT_EQ(tool->Shape()->Text(), "Page 3 of 3");
}

TEST(PageNumberUnit, IsTheEditorsPageNumberClass) {
  EXPECT_EQ(KivPageNumToolClass, TPageNumTool::StaticClass());
  EXPECT_GE(KivToolTypes().IndexOf(TPageNumTool::StaticClass()), 0);
  EXPECT_GE(KivToolTypes().IndexOf(TAnnotationTool::StaticClass()), 0);
}
