// The Gantt drag tool: moving bars and bar ends through the chart's mouse dispatch, the hover
// cursors, presses that grab nothing, a series of another kind, and its editor page.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QSpinBox>
#include <functional>
#include <memory>

#include "CountingChart.h"
#include "KiEngineAxis.h"
#include "KiEnginePointer.h"
#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "KivGanttBubble.h"
#include "KivGanttTool.h"
#include "KivGanttToolEdit.h"
#include "QtTestEnv.h"
#include "ToolsChart.h"

namespace {
struct GanttDrag : ::testing::Test {
  TToolsChart c;
  TGanttSeries* gantt = nullptr;
  TGanttTool* tool = nullptr;
  std::vector<std::pair<int, int>> resized;  // bar, part
  std::vector<int> dragged;
  void SetUp() override {
    c.Chart->SetView3D(false);
    c.Series->SetActive(false);
    gantt = new TGanttSeries(c.Chart.get());
    gantt->SetName("Gantt1");
    c.Chart->AddSeries(gantt);
    gantt->AddGantt(10, 40, 0, "A");
    gantt->AddGantt(20, 60, 1, "B");
    gantt->AddGantt(50, 90, 2, "C");
    c.Chart->BottomAxis()->SetMinMax(0, 100);
    c.Chart->LeftAxis()->SetMinMax(-1, 3);
    tool = c.Chart->Tools()->Add<TGanttTool>();
    tool->SetSeries(gantt);
    tool->OnResizeBar = [this](TGanttTool*, int bar, TGanttToolBarPart part) { resized.emplace_back(bar, part); };
    tool->OnDragBar = [this](TGanttTool*, int bar) { dragged.push_back(bar); };
    c.Paint();
  }
  int X(double v) const { return c.Chart->BottomAxis()->CalcPosValue(v); }
  int Row(int bar) const { return gantt->CalcYPosValue(gantt->YValues()->GetValue(bar)); }
  double Start(int bar) const { return gantt->StartValues()->GetValue(bar); }
  double End(int bar) const { return gantt->EndValues()->GetValue(bar); }
  // Value of a pixel step along the bottom axis, the unit every move is made of.
  double Delta(int fromX, int toX) const {
    return c.Chart->BottomAxis()->CalcPosPoint(toX) - c.Chart->BottomAxis()->CalcPosPoint(fromX);
  }
};
}  // namespace

TEST_F(GanttDrag, DraggingInsideABarMovesBothEndsAndDoesNotZoom) {
  const int x = X(30), y = Row(0);
  c.Chart->MouseDown(mbLeft, 0, x, y);
  ASSERT_EQ(tool->DragBar(), 0);
  EXPECT_EQ(tool->DragPart(), pbAll);
  const double d = Delta(x, x + 20);
  c.Chart->MouseMove(ssLeft, x + 20, y);
  c.Chart->MouseMove(ssLeft, x + 20, y + 30);  // off the row: still the same bar
  c.Chart->MouseUp(mbLeft, 0, x + 20, y + 30);
  EXPECT_EQ(tool->DragBar(), -1);
  EXPECT_NEAR(Start(0), 10 + d, 1e-9);
  EXPECT_NEAR(End(0), 40 + d, 1e-9);
  EXPECT_EQ(dragged, (std::vector<int>{0, 0}));
  EXPECT_TRUE(resized.empty());
  // The other bars stayed, and the chart neither zoomed nor scrolled.
  EXPECT_EQ(Start(1), 20);
  EXPECT_EQ(End(2), 90);
  EXPECT_EQ(c.Chart->BottomAxis()->Minimum(), 0);
  EXPECT_EQ(c.Chart->BottomAxis()->Maximum(), 100);
  EXPECT_FALSE(c.Chart->Zoom()->Active);
}

TEST_F(GanttDrag, EndsAreGrabbedWithinTheToleranceAndStopAtTheOtherEnd) {
  struct Case {
    const char* name;
    int bar;
    double grabValue;
    int offset;    // pixels from the end's pixel
    int moveBy;    // pixels
    TGanttToolBarPart part;
    double start, end;  // afterwards; NAN = moved by the mouse
  };
  const Case cases[] = {
      // Inside the bar too, but near its start: the start is taken.
      {"start inside", 1, 20, 3, -10, pbStart, NAN, 60},
      {"end outside", 1, 60, 4, 15, pbEnd, 20, NAN},
      // Dragged past the other end: a bar of zero length.
      {"start past end", 0, 10, 0, 400, pbStart, 40, 40},
      {"end past start", 2, 90, -2, -400, pbEnd, 50, 50},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    gantt->StartValues()->SetValue(0, 10), gantt->EndValues()->SetValue(0, 40);
    gantt->StartValues()->SetValue(1, 20), gantt->EndValues()->SetValue(1, 60);
    gantt->StartValues()->SetValue(2, 50), gantt->EndValues()->SetValue(2, 90);
    resized.clear();
    const int x = X(k.grabValue) + k.offset, y = Row(k.bar);
    c.Chart->MouseDown(mbLeft, 0, x, y);
    ASSERT_EQ(tool->DragBar(), k.bar);
    EXPECT_EQ(tool->DragPart(), k.part);
    c.Chart->MouseMove(ssLeft, x + k.moveBy, y);
    c.Chart->MouseUp(mbLeft, 0, x + k.moveBy, y);
    const double moved = k.grabValue + Delta(x, x + k.moveBy);
    EXPECT_NEAR(Start(k.bar), std::isnan(k.start) ? moved : k.start, 1e-9);
    EXPECT_NEAR(End(k.bar), std::isnan(k.end) ? moved : k.end, 1e-9);
    ASSERT_EQ(resized.size(), 1u);
    EXPECT_EQ(resized[0], std::make_pair(k.bar, int(k.part)));
  }
  EXPECT_TRUE(dragged.empty());
}

TEST_F(GanttDrag, SwitchesAndTolerance) {
  const int y = Row(1);
  // Resizing off: a press near the start inside the bar drags the whole bar.
  tool->SetAllowResize(false);
  c.Chart->MouseDown(mbLeft, 0, X(20) + 2, y);
  EXPECT_EQ(tool->DragPart(), pbAll);
  c.Chart->MouseUp(mbLeft, 0, X(20) + 2, y);
  // Dragging off too: nothing is taken.
  tool->SetAllowDrag(false);
  c.Chart->MouseDown(mbLeft, 0, X(40), y);
  EXPECT_EQ(tool->DragBar(), -1);
  c.Chart->MouseUp(mbLeft, 0, X(40), y);
  // A wider tolerance reaches an end further away.
  tool->SetAllowResize(true);
  tool->SetMinPixels(12);
  c.Chart->MouseDown(mbLeft, 0, X(60) + 10, y);
  EXPECT_EQ(tool->DragBar(), 1);
  EXPECT_EQ(tool->DragPart(), pbEnd);
  c.Chart->MouseUp(mbLeft, 0, X(60) + 10, y);
}

// A changed setting repaints the chart, as every tool's settings do; the same value does not.
TEST_F(GanttDrag, AChangedSettingRepaintsTheChart) {
  struct Case {
    const char* name;
    std::function<void(TGanttTool*)> set;
  } cases[] = {
      {"AllowDrag", [](TGanttTool* t) { t->SetAllowDrag(!t->AllowDrag()); }},
      {"AllowResize", [](TGanttTool* t) { t->SetAllowResize(!t->AllowResize()); }},
      {"CursorDrag", [](TGanttTool* t) { t->SetCursorDrag(t->CursorDrag() + 1); }},
      {"CursorResize", [](TGanttTool* t) { t->SetCursorResize(t->CursorResize() + 1); }},
      {"MinPixels", [](TGanttTool* t) { t->SetMinPixels(t->MinPixels() + 1); }},
  };
  for (const Case& k : cases) {
    TCountingChart chart(nullptr);
    auto* t = chart.Tools()->Add<TGanttTool>();
    chart.Invalidations = 0;
    k.set(t);
    EXPECT_GT(chart.Invalidations, 0) << k.name;
  }
  TCountingChart chart(nullptr);
  auto* t = chart.Tools()->Add<TGanttTool>();
  chart.Invalidations = 0;
  t->SetAllowDrag(t->AllowDrag());
  t->SetAllowResize(t->AllowResize());
  t->SetCursorDrag(t->CursorDrag());
  t->SetCursorResize(t->CursorResize());
  t->SetMinPixels(t->MinPixels());
  EXPECT_EQ(chart.Invalidations, 0);
}

TEST_F(GanttDrag, PressBetweenRowsGrabsNothingAndMovesOnlyShowCursors) {
  const int between = (Row(0) + Row(1)) / 2;
  ASSERT_GT(std::abs(Row(0) - Row(1)) / 2, gantt->Pointer()->VertSize() / 2);
  c.Chart->MouseDown(mbLeft, 0, X(30), between);
  EXPECT_EQ(tool->DragBar(), -1);
  c.Chart->MouseMove(ssLeft, X(35), between);
  c.Chart->MouseUp(mbLeft, 0, X(35), between);
  EXPECT_EQ(Start(0), 10);
  EXPECT_EQ(End(0), 40);
  EXPECT_TRUE(dragged.empty());
  EXPECT_TRUE(resized.empty());

  // Hover: near an end outside the bar the resize cursor, inside the bar the drag cursor.
  c.Chart->MouseMove(0, X(90) + 3, Row(2));
  EXPECT_EQ(c.Chart->Cursor(), crSizeWE);
  c.Chart->MouseMove(0, X(70), Row(2));
  EXPECT_EQ(c.Chart->Cursor(), crHandPoint);
  tool->SetCursorDrag(crCross);
  c.Chart->MouseMove(0, X(50) + 1, Row(2));  // near the start and inside: drag wins
  EXPECT_EQ(c.Chart->Cursor(), crCross);
}

TEST_F(GanttDrag, AnotherKindOfSeriesMakesTheToolInert) {
  tool->SetSeries(c.Series);
  c.Series->SetActive(true);
  EXPECT_EQ(tool->Gantt(), nullptr);
  c.Chart->MouseDown(mbLeft, 0, X(30), Row(0));
  EXPECT_EQ(tool->DragBar(), -1);
  c.Chart->MouseMove(ssLeft, X(60), Row(0));
  c.Chart->MouseUp(mbLeft, 0, X(60), Row(0));
  EXPECT_EQ(Start(0), 10);
  EXPECT_EQ(End(0), 40);
  EXPECT_TRUE(dragged.empty());
}

TEST_F(GanttDrag, PageListsOnlyGanttSeriesAndEditsTheTool) {
  tool->SetMinPixels(9);
  tool->SetAllowDrag(false);
  std::unique_ptr<QWidget> w(KivCreateFormByName(tool->GetEditorClass(), nullptr));
  auto* page = dynamic_cast<TGanttToolEditor*>(w.get());
  ASSERT_NE(page, nullptr);
  KivSetFormTag(page, tool);
  page->show();
  ASSERT_EQ(page->CBSeries->count(), 1);
  EXPECT_EQ(page->CBSeries->currentText(), "Gantt1");
  EXPECT_EQ(page->UpDown1->value(), 9);
  EXPECT_FALSE(page->CBAllowDrag->isChecked());
  EXPECT_TRUE(page->CBAllowResize->isChecked());
  EXPECT_EQ(page->CBCursorDrag->currentText(), "HandPoint");
  EXPECT_EQ(page->CBCursorResize->currentText(), "SizeWE");
  // Both cursor lists are in alphabetical order.
  for (QComboBox* combo : {page->CBCursorDrag, page->CBCursorResize}) {
    QStringList names;
    for (int i = 0; i < combo->count(); ++i) names << combo->itemText(i);
    QStringList sorted = names;
    sorted.sort(Qt::CaseInsensitive);
    EXPECT_GT(names.size(), 1);
    EXPECT_EQ(names, sorted);
  }
  page->UpDown1->setValue(11);
  EXPECT_EQ(tool->MinPixels(), 11);
  page->CBAllowDrag->click();
  EXPECT_TRUE(tool->AllowDrag());
  page->CBCursorResize->setCurrentIndex(page->CBCursorResize->findText("Cross"));
  emit page->CBCursorResize->activated(page->CBCursorResize->currentIndex());
  EXPECT_EQ(tool->CursorResize(), crCross);
}
