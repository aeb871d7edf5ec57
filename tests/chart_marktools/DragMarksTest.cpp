// The drag marks tool: dragging a mark through the chart's mouse dispatch, which series'
// mark is taken, missing positions, the hover cursor and resetting the positions.
#include <gtest/gtest.h>

#include "KiEngineMarks.h"
#include "KivDragMarksTool.h"
#include "QtTestEnv.h"
#include "ToolsChart.h"

namespace {
struct DragMarks : ::testing::Test {
  TToolsChart c;
  TPointSeries* a = nullptr;
  TPointSeries* b = nullptr;
  TDragMarksTool* tool = nullptr;
  TPointSeries* AddPoints(const char* name, double shift) {
    auto* s = new TPointSeries(c.Chart.get());
    s->SetName(name);
    c.Chart->AddSeries(s);
    for (int i = 0; i < 4; ++i) s->AddXY(i * 30, 20 + i * 15 + shift, "mark");
    s->Marks()->SetVisible(true);
    return s;
  }
  void SetUp() override {
    c.Chart->SetView3D(false);
    c.Series->SetActive(false);
    a = AddPoints("A", 0);
    b = AddPoints("B", 0);  // its marks lie over A's
    tool = c.Chart->Tools()->Add<TDragMarksTool>();
    c.Paint();
  }
  // The mark's box on screen as it was last drawn.
  TRect Box(TPointSeries* s, int i) const {
    const TSeriesMarkPosition* p = s->Marks()->Positions().Get(i);
    if (p == nullptr) return TRect{0, 0, 0, 0};
    TRect r = p->Bounds();
    if (p->IsCustom) {
      const TRect chart = c.Chart->ChartRect();
      r = TRect{r.Left + chart.Left, r.Top + chart.Top, r.Right + chart.Left, r.Bottom + chart.Top};
    }
    return r;
  }
  static TPoint Middle(const TRect& r) { return TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}; }
};
}  // namespace

TEST_F(DragMarks, DraggingMovesTheMarkByTheMouseAndReportsIt) {
  const TRect before = Box(b, 2);
  ASSERT_GT(before.Right, before.Left);
  const TPoint arrowBefore = b->Marks()->Positions().Get(2)->ArrowEnd;
  std::vector<int> dragging, dragged;
  tool->OnDraggingMark = [&](TDragMarksTool*, int i, TMouseButton, TShiftState, int, int) { dragging.push_back(i); };
  tool->OnDraggedMark = [&](TDragMarksTool*, int i, TMouseButton, TShiftState, int, int) { dragged.push_back(i); };
  const TPoint m = Middle(before);
  c.Chart->MouseDown(mbLeft, 0, m.x, m.y);
  // Overlapping marks: the later series' mark is taken.
  EXPECT_EQ(tool->DragSeries(), b);
  EXPECT_EQ(tool->DragIndex(), 2);
  c.Chart->MouseMove(ssLeft, m.x + 4, m.y + 2);
  c.Chart->MouseMove(ssLeft, m.x + 10, m.y + 6);
  c.Chart->MouseUp(mbLeft, 0, m.x + 10, m.y + 6);
  EXPECT_EQ(tool->DragIndex(), -1);
  EXPECT_EQ(dragging, (std::vector<int>{2, 2}));
  EXPECT_EQ(dragged, (std::vector<int>{2}));
  const TSeriesMarkPosition* p = b->Marks()->Positions().Get(2);
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->IsCustom);
  EXPECT_EQ(p->ArrowEnd.x, arrowBefore.x + 10);
  EXPECT_EQ(p->ArrowEnd.y, arrowBefore.y + 6);
  // Drawn again, the box stands exactly where the mouse took it.
  c.Paint();
  const TRect after = Box(b, 2);
  EXPECT_EQ(after.Left, before.Left + 10);
  EXPECT_EQ(after.Top, before.Top + 6);
  EXPECT_EQ(b->Marks()->Clicked(m.x + 10, m.y + 6), 2);
  // The other series' mark stayed.
  EXPECT_EQ(Box(a, 2), before);
}

TEST_F(DragMarks, InactiveSeriesAndOtherSeriesMarksAreNotGrabbed) {
  const TPoint m = Middle(Box(b, 1));
  b->SetActive(false);
  c.Paint();
  c.Chart->MouseDown(mbLeft, 0, m.x, m.y);
  EXPECT_EQ(tool->DragSeries(), a);
  c.Chart->MouseUp(mbLeft, 0, m.x, m.y);
  a->SetActive(false);
  c.Chart->MouseDown(mbLeft, 0, m.x, m.y);
  EXPECT_EQ(tool->DragIndex(), -1);
  c.Chart->MouseUp(mbLeft, 0, m.x, m.y);
  // Bound to a series: only its marks.
  a->SetActive(true);
  b->SetActive(true);
  c.Paint();
  tool->SetSeries(a);
  c.Chart->MouseDown(mbLeft, 0, m.x, m.y);
  EXPECT_EQ(tool->DragSeries(), a);
  c.Chart->MouseUp(mbLeft, 0, m.x, m.y);
}

TEST_F(DragMarks, HoverShowsTheHandAndAMissingPositionMovesNothing) {
  const TPoint m = Middle(Box(a, 0));
  c.Chart->SetCursor(crDefault);
  c.Chart->MouseMove(0, m.x, m.y);
  EXPECT_EQ(c.Chart->Cursor(), crHandPoint);
  int dragging = 0;
  tool->OnDraggingMark = [&](TDragMarksTool*, int, TMouseButton, TShiftState, int, int) { ++dragging; };
  c.Chart->MouseDown(mbLeft, 0, m.x, m.y);
  ASSERT_EQ(tool->DragIndex(), 0);
  b->Marks()->Positions().Clear();
  a->Marks()->Positions().Clear();
  c.Chart->MouseMove(ssLeft, m.x + 5, m.y + 5);
  EXPECT_EQ(dragging, 1);
  EXPECT_EQ(a->Marks()->Positions().Get(0), nullptr);
  c.Chart->MouseUp(mbLeft, 0, m.x + 5, m.y + 5);
}

TEST_F(DragMarks, ResetWithoutSeriesPutsEveryMarkBack) {
  const TRect a1 = Box(a, 1), b3 = Box(b, 3);
  for (auto [s, i] : {std::pair{a, 1}, std::pair{b, 3}}) {
    tool->SetSeries(s);
    const TPoint m = Middle(Box(s, i));
    c.Chart->MouseDown(mbLeft, 0, m.x, m.y);
    c.Chart->MouseMove(ssLeft, m.x + 20, m.y - 15);
    c.Chart->MouseUp(mbLeft, 0, m.x + 20, m.y - 15);
  }
  c.Paint();
  EXPECT_NE(Box(a, 1), a1);
  EXPECT_NE(Box(b, 3), b3);
  tool->SetSeries(nullptr);
  tool->ResetPositions();
  c.Paint();
  EXPECT_EQ(Box(a, 1), a1);
  EXPECT_EQ(Box(b, 3), b3);
  EXPECT_FALSE(a->Marks()->Positions().ExistCustom());
}

TEST(DragMarksTool, TextsAndRegistration) {
  TDragMarksTool tool;
  EXPECT_EQ(tool.Description(), "Drag Marks");
  EXPECT_EQ(tool.LongDescription(), "Moves Series marks when dragging them with mouse.");
  EXPECT_EQ(tool.GetEditorClass(), "TDragMarksToolEditor");
  EXPECT_EQ(tool.DragIndex(), -1);
  EXPECT_GE(KivToolTypes().IndexOf(TDragMarksTool::StaticClass()), 0);
}
