// The selector tool through the chart's own mouse dispatch: picking parts, dragging a text box
// past the 3-pixel threshold, resizing the chart from its corner, the handles it draws and the
// selection cleared when the series is hidden.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QSpinBox>
#include <QVBoxLayout>

#include "KivEditorForms.h"
#include "KivPanelHost.h"
#include "KivSelectorTool.h"
#include "KivSeries.h"
#include "KivStore.h"
#include "KivTools.h"
#include "MiscChart.h"
#include "Streams.h"
#include "ChartReload.h"

namespace {
struct Selector : ::testing::Test {
  TMiscChart c;
  TLineSeries* line = nullptr;
  TSelectorTool* tool = nullptr;
  int selected = 0, dragging = 0, dragged = 0, resized = 0;
  void SetUp() override {
    line = c.AddSeries<TLineSeries>();
    for (int i = 0; i < 100; ++i) line->AddXY(i, (i * 37) % 101);
    tool = c.Chart->Tools()->Add<TSelectorTool>();
    tool->OnSelected = [this](TComponent*) { ++selected; };
    tool->OnDragging = [this](TComponent*) { ++dragging; };
    tool->OnDragged = [this](TComponent*) { ++dragged; };
    tool->OnResized = [this](TComponent*) { ++resized; };
    c.Paint();
  }
  void Down(int x, int y, TMouseButton b = mbLeft, TShiftState shift = 0) { c.Chart->MouseDown(b, shift, x, y); }
  void Move(int x, int y) { c.Chart->MouseMove(0, x, y); }
  void Up(int x, int y) { c.Chart->MouseUp(mbLeft, 0, x, y); }
  TPoint LegendMiddle() const {
    const TRect& r = c.Chart->Legend()->ShapeBounds;
    return TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  }
  // A press and release.
  void Click(int x, int y) {
    Down(x, y);
    Up(x, y);
  }
  // Handle rectangles the tool adds to a drawing (flat, or polygons at a depth).
  static int Shapes(TKivRecordingCanvas* rec) { return rec->Count("Rectangle(") + rec->Count("Polygon("); }
  int Handles() {
    const int with = Shapes(c.Record());
    tool->SetActive(false);
    const int without = Shapes(c.Record());
    tool->SetActive(true);
    return with - without;
  }
};
}  // namespace

TEST_F(Selector, APressPicksThePartUnderTheMouse) {
  const TPoint legend = LegendMiddle();
  Down(legend.x, legend.y);
  Up(legend.x, legend.y);
  EXPECT_EQ(tool->Part().Part, cpLegend);
  EXPECT_EQ(tool->GetSelection(), c.Chart->Legend());
  EXPECT_EQ(selected, 1);

  const TRect& plot = c.Chart->PlotRect;
  Click(line->CalcXPos(50), line->CalcYPos(50));
  EXPECT_EQ(tool->GetSelection(), line);
  TMiscChart::Keep(c.Paint(), "selector-series");
  Click((plot.Left + plot.Right) / 2 + 1, plot.Top + 2);
  EXPECT_EQ(tool->Part().Part, cpChartRect);
  EXPECT_EQ(tool->GetSelection(), c.Chart->BackWall());

  // An empty spot picks the chart itself.
  Click(2, c.Chart->Height() - 2);
  EXPECT_EQ(tool->Part().Part, cpNone);
  EXPECT_EQ(tool->GetSelection(), c.Chart);

  // An annotation wins over the part below it.
  auto* note = c.Chart->Tools()->Add<TAnnotationTool>();
  note->SetText("Note");
  c.Paint();
  const TRect n = note->GetBounds();
  Click(n.Left + 2, n.Top + 2);
  EXPECT_EQ(tool->GetSelection(), note);

  // Right presses and double clicks change nothing.
  const int before = selected;
  Down(legend.x, legend.y, mbRight);
  Up(legend.x, legend.y);
  Down(legend.x, legend.y, mbLeft, ssDouble);
  Up(legend.x, legend.y);
  EXPECT_EQ(tool->GetSelection(), note);
  EXPECT_EQ(selected, before);
}

TEST_F(Selector, DraggingATextBoxWaitsForThreePixelsThenFollowsEveryPixel) {
  const TPoint p = LegendMiddle();
  TChartLegend* legend = c.Chart->Legend();
  const int left = legend->Left(), top = legend->Top(), width = legend->Width();
  Down(p.x, p.y);
  EXPECT_TRUE(tool->Dragging());
  Move(p.x - 2, p.y + 2);
  EXPECT_EQ(legend->Left(), left);
  EXPECT_EQ(legend->Top(), top);
  Up(p.x - 2, p.y + 2);
  EXPECT_EQ(dragged, 0);
  EXPECT_EQ(dragging, 1);

  Down(p.x, p.y);
  Move(p.x - 30, p.y + 1);  // past the threshold sideways; then every pixel counts
  EXPECT_EQ(legend->Left(), left - 30);
  EXPECT_EQ(legend->Width(), width);
  Move(p.x - 30, p.y + 2);
  EXPECT_EQ(legend->Top(), top + 2);
  EXPECT_TRUE(legend->CustomPosition());
  // The drag-end handler still sees the drag.
  bool draggingInHandler = false;
  tool->OnDragged = [&](TComponent*) {
    ++dragged;
    draggingInHandler = tool->Dragging();
  };
  Up(p.x - 30, p.y + 2);
  EXPECT_EQ(dragged, 1);
  EXPECT_TRUE(draggingInHandler);
  EXPECT_FALSE(tool->Dragging());
  TMiscChart::Keep(c.Paint(), "selector-legend");

  tool->SetAllowDrag(false);
  Down(p.x - 30, p.y + 2);
  EXPECT_FALSE(tool->Dragging());
}

// A chart its window's layout places keeps the size it is dragged to when the layout runs again;
// the layout keeps the rest of the window.
TEST_F(Selector, AResizedChartLeavesItsWindowsLayout) {
  QWidget window;
  auto* rows = new QVBoxLayout(&window);
  auto* inner = new QHBoxLayout;
  rows->addLayout(inner);
  auto* host = new TKivPanelHost(c.Chart, &window);
  inner->addWidget(host);
  auto* other = new QWidget(&window);
  rows->addWidget(other);
  window.resize(500, 400);
  window.show();
  rows->activate();
  QApplication::processEvents();
  ASSERT_EQ(c.Chart->Width(), host->width());
  ASSERT_GT(c.Chart->Width(), 300);

  tool->SetAllowResizeChart(true);
  Down(c.Chart->Width() - 2, c.Chart->Height() - 2);
  ASSERT_TRUE(tool->Resizing());
  Move(240, 150);
  Up(240, 150);
  window.resize(520, 420);
  rows->activate();
  QApplication::processEvents();
  EXPECT_EQ(c.Chart->Width(), 240);
  EXPECT_EQ(c.Chart->Height(), 150);
  EXPECT_EQ(host->size(), QSize(240, 150));
  EXPECT_EQ(inner->indexOf(host), -1);
  EXPECT_GE(rows->indexOf(other), 0);
  window.hide();
}

TEST_F(Selector, TheCornerResizesTheChartWithoutChangingTheSelection) {
  tool->SetAllowResizeChart(true);
  const TPoint p = LegendMiddle();
  Down(p.x, p.y);
  Up(p.x, p.y);
  const int picks = selected;
  Down(c.Chart->Width() - 6, c.Chart->Height() - 8);
  EXPECT_TRUE(tool->Resizing());
  EXPECT_EQ(tool->GetSelection(), c.Chart->Legend());
  Move(320, 240);
  EXPECT_EQ(c.Chart->Width(), 320);
  EXPECT_EQ(c.Chart->Height(), 240);
  Up(320, 240);
  EXPECT_EQ(resized, 1);
  EXPECT_EQ(selected, picks);
  // Without the permission the corner is just another press.
  tool->SetAllowResizeChart(false);
  Down(c.Chart->Width() - 2, c.Chart->Height() - 2);
  EXPECT_FALSE(tool->Resizing());
}

TEST_F(Selector, HandlesStandAtTheCornersOrOnSampledPoints) {
  // The chart itself: the client rectangle inset by the handle size.
  Click(2, c.Chart->Height() - 2);
  const QStringList log = c.Record()->Log;
  const int w = c.Chart->Width(), h = c.Chart->Height();
  EXPECT_TRUE(log.contains("Rectangle(0,0,6,6)")) << log.join("\n").toStdString();
  EXPECT_TRUE(log.contains(QString("Rectangle(%1,%2,%3,%4)").arg(w - 6).arg(h - 6).arg(w).arg(h)));
  EXPECT_EQ(Handles(), 4);

  struct Case {
    int points, handles;
  };
  for (const Case k : {Case{100, 25}, Case{41, 21}, Case{40, 40}}) {
    line->Clear();
    for (int i = 0; i < k.points; ++i) line->AddXY(i, i % 7);
    c.Paint();
    tool->SetSeries(line);
    EXPECT_EQ(Handles(), k.handles) << k.points;
    tool->ClearSelection();
  }
  tool->SetHandleSize(5);
  const TPoint p = LegendMiddle();
  Click(p.x, p.y);
  const TRect& r = c.Chart->Legend()->ShapeBounds;
  const QStringList legendLog = c.Record()->Log;
  for (const TPoint q : {TPoint{r.Left, r.Top}, TPoint{r.Right, r.Bottom}})
    EXPECT_TRUE(legendLog.contains(QString("Rectangle(%1,%2,%3,%4)").arg(q.x - 5).arg(q.y - 5).arg(q.x + 5).arg(q.y + 5)));

}

TEST_F(Selector, HidingTheSelectedSeriesClearsTheSelection) {
  tool->SetSeries(line);
  EXPECT_EQ(selected, 1);
  tool->SetSeries(line);  // the same series again: nothing
  EXPECT_EQ(selected, 1);
  line->SetActive(false);
  EXPECT_EQ(tool->Part().Part, cpNone);
  EXPECT_EQ(tool->Series(), nullptr);
  EXPECT_EQ(selected, 2);
  tool->SetSeries(line);
  EXPECT_EQ(selected, 3);
  // Freeing the selected series is a change of the selection like any other.
  delete line;
  EXPECT_EQ(tool->Series(), nullptr);
  EXPECT_EQ(tool->Part().Part, cpSeries);
  EXPECT_EQ(selected, 4);
}

// A series picked with the mouse and then freed leaves the selection: the tool keeps no pointer
// to it (the sanitizer build saw the tool's destructor reach into the freed series).
TEST_F(Selector, AClickedSeriesThatIsFreedLeavesTheSelection) {
  Click(line->CalcXPos(50), line->CalcYPos(50));
  ASSERT_EQ(tool->GetSelection(), line);
  delete line;
  line = nullptr;
  EXPECT_EQ(tool->Part().ASeries, nullptr);
  EXPECT_EQ(tool->GetSelection(), nullptr);
}

// Going away drops the selection without telling the program: its handlers may already be
// gone with the form that set them.
TEST_F(Selector, DestroyingTheToolFiresNoSelection) {
  for (bool withSeries : {false, true}) {
    SCOPED_TRACE(withSeries);
    auto* t = c.Chart->Tools()->Add<TSelectorTool>();
    if (withSeries) t->SetSeries(line);
    int fired = 0;
    t->OnSelected = [&](TComponent*) { ++fired; };
    delete t;
    EXPECT_EQ(fired, 0);
  }
  EXPECT_EQ(c.Chart->Tools()->Count(), 1);
}

TEST_F(Selector, SettingsTravelAndThePageEditsThem) {
  tool->SetAllowResizeChart(true);
  tool->SetHandleSize(6);
  tool->SetCursor(crCross);
  TMiscChart copy;
  TCustomAxisPanel* target = copy.Chart;
  ReloadChartInto(c.Chart, target, false, false);
  ASSERT_EQ(target->Tools()->Count(), 1);
  auto* loaded = dynamic_cast<TSelectorTool*>(target->Tools()->Get(0));
  ASSERT_NE(loaded, nullptr);
  EXPECT_TRUE(loaded->AllowResizeChart());
  EXPECT_EQ(loaded->HandleSize(), 6);
  EXPECT_EQ(loaded->Cursor(), crCross);
  EXPECT_EQ(loaded->Description(), "Selector");

  TSelectorToolEditor page;
  EXPECT_EQ(page.UDSize->value(), 3);
  KivSetFormTag(&page, tool);
  page.FormShow();
  EXPECT_EQ(page.UDSize->value(), 6);
  EXPECT_TRUE(page.CBResizeChart->isChecked());
  page.CBAllowDrag->click();
  EXPECT_FALSE(tool->AllowDrag());
}
