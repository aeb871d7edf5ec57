// The rotate tool: its angle rules, drags through the chart's window, speed, buttons, the
// outline mode and inertia.
#include <gtest/gtest.h>

#include <QTest>
#include <QTimer>

#include <QGuiApplication>

#include "CursorFiles.h"
#include "KivTools.h"
#include "QtTestEnv.h"
#include "ToolsChart.h"

TEST(RotateRules, RotationAndElevationChanges) {
  struct Case {
    bool full;
    double current, delta, rotation, elevation;
  };
  const Case cases[] = {
      {false, 350, 0, 350, 350},   {false, 350, 20, 10, 360},  {false, 10, -20, 350, 270},
      {true, 10, -20, 0, 0},       {false, 300, -40, 260, 270}, {true, 300, -40, 260, 260},
      {false, 355, 10, 5, 360},    {true, 100, 300, 40, 360},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << k.full << " " << k.current << " " << k.delta);
    EXPECT_DOUBLE_EQ(TRotateTool::RotationChange(k.full, k.current, k.delta), k.rotation);
    EXPECT_DOUBLE_EQ(TRotateTool::ElevationChange(k.full, k.current, k.delta), k.elevation);
  }
}

namespace {
struct Rotate : ::testing::Test {
  TToolsChart c;
  TRotateTool* tool = nullptr;
  TView3DOptions* view = nullptr;
  void SetUp() override {
    tool = c.Chart->Tools()->Add<TRotateTool>();
    view = c.Chart->View3DOptions();
    view->SetRotation(345);
    view->SetElevation(345);
    c.Chart->SetView3D(false);
  }
  // Press, move in steps, release, through the window as a user drags.
  void Drag(QPoint from, QPoint to, Qt::MouseButton button = Qt::LeftButton, int steps = 4) {
    QWidget* w = c.Show();
    QTest::mousePress(w, button, Qt::NoModifier, from);
    for (int i = 1; i <= steps; ++i) QTest::mouseMove(w, from + (to - from) * i / steps);
    QTest::mouseRelease(w, button, Qt::NoModifier, to);
  }
};
}  // namespace

TEST_F(Rotate, DraggingRightTurnsAndDraggingUpTilts) {
  Drag({100, 150}, {140, 150});
  EXPECT_TRUE(c.Chart->View3D());
  EXPECT_FALSE(view->Orthogonal());
  // 40 pixels of 400 is 9 degrees.
  EXPECT_NEAR(view->GetRotation(), 354, 1e-9);
  EXPECT_NEAR(view->GetElevation(), 345, 1e-9);
  Drag({100, 150}, {100, 120});  // 30 of 300 pixels up: +9, but not beyond 360
  EXPECT_NEAR(view->GetElevation(), 354, 1e-9);
  Drag({100, 150}, {100, 50});
  EXPECT_NEAR(view->GetElevation(), 360, 1e-9);
  Drag({100, 50}, {100, 290});  // down stops at 270 without full rotation
  EXPECT_NEAR(view->GetElevation(), 288, 1e-9);
  Drag({100, 10}, {100, 290});
  EXPECT_NEAR(view->GetElevation(), 270, 1e-9);
}

TEST_F(Rotate, SpeedScalesTheTurn) {
  struct Case {
    int speed;
    double turned;
  };
  for (const Case& k : {Case{0, 4.5}, Case{50, 9}, Case{100, 13.5}}) {
    view->SetRotation(100);
    tool->SetSpeed(k.speed);
    Drag({100, 150}, {140, 150});
    EXPECT_NEAR(view->GetRotation() - 100, k.turned, 1e-9) << k.speed;
  }
  tool->SetInverted(true);
  tool->SetSpeed(50);
  view->SetRotation(100);
  Drag({100, 150}, {140, 150});
  EXPECT_NEAR(view->GetRotation(), 91, 1e-9);
}

TEST_F(Rotate, StylesLimitWhichAnglesChange) {
  tool->SetStyle(rsRotation);
  Drag({100, 150}, {140, 120});
  EXPECT_NEAR(view->GetRotation(), 354, 1e-9);
  EXPECT_NEAR(view->GetElevation(), 345, 1e-9);
  tool->SetStyle(rsElevation);
  Drag({100, 150}, {140, 120});
  EXPECT_NEAR(view->GetRotation(), 354, 1e-9);
  EXPECT_NEAR(view->GetElevation(), 354, 1e-9);
}

TEST_F(Rotate, OnlyItsButtonStartsButAnyReleaseEnds) {
  tool->SetButton(mbRight);
  tool->ChartMouseEvent(cmeDown, mbLeft, 0, 100, 100);
  EXPECT_FALSE(tool->Dragging());
  tool->ChartMouseEvent(cmeDown, mbRight, 0, 100, 100);
  EXPECT_TRUE(tool->Dragging());
  EXPECT_TRUE(c.Chart->MouseHandled);
  tool->ChartMouseEvent(cmeUp, mbLeft, 0, 100, 100);
  EXPECT_FALSE(tool->Dragging());
}

// The drag cursor is the screen's: the chart's own cursor (what a save stores) stays as it was.
TEST_F(Rotate, DragShowsItsCursorOnTheScreen) {
  c.Chart->SetCursor(crCross);
  tool->ChartMouseEvent(cmeDown, mbLeft, 0, 100, 100);
  ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), ScreenCursor(crKivHand).shape());
  EXPECT_EQ(c.Chart->Cursor(), crCross);
  tool->ChartMouseEvent(cmeUp, mbLeft, 0, 100, 100);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(c.Chart->Cursor(), crCross);

  // Cursor 0 leaves the screen alone.
  tool->SetCursor(crDefault);
  tool->ChartMouseEvent(cmeDown, mbLeft, 0, 100, 100);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  tool->ChartMouseEvent(cmeUp, mbLeft, 0, 100, 100);

  // A tool freed in the middle of a drag gives the screen its cursor back.
  tool->SetCursor(crKivHand);
  tool->ChartMouseEvent(cmeDown, mbLeft, 0, 100, 100);
  ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
  delete tool;
  tool = nullptr;
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(Rotate, AssignCopiesTheOutlinePenButNotTheCursor) {
  tool->Pen()->Show();
  tool->Pen()->SetColor(clRed);
  tool->Pen()->SetWidth(3);
  tool->SetCursor(crCross);
  tool->SetSpeed(80);
  TRotateTool copy;
  copy.Assign(tool);
  EXPECT_TRUE(copy.Pen()->Visible());
  EXPECT_EQ(copy.Pen()->Color(), clRed);
  EXPECT_EQ(copy.Pen()->Width(), 3);
  EXPECT_EQ(copy.Pen()->Mode(), pmXor);
  EXPECT_EQ(copy.Speed(), 80);
  EXPECT_EQ(copy.Cursor(), crKivHand);
}

TEST_F(Rotate, OutlineModeHoldsRepaintsUntilRelease) {
  tool->Pen()->Show();
  ASSERT_TRUE(c.Chart->RepaintOnChange);
  tool->ChartMouseEvent(cmeDown, mbLeft, 0, 100, 100);
  tool->ChartMouseEvent(cmeMove, mbLeft, 0, 120, 100);
  EXPECT_FALSE(c.Chart->RepaintOnChange);
  tool->ChartMouseEvent(cmeMove, mbLeft, 0, 140, 100);
  EXPECT_FALSE(c.Chart->RepaintOnChange);
  tool->ChartMouseEvent(cmeUp, mbLeft, 0, 140, 100);
  EXPECT_TRUE(c.Chart->RepaintOnChange);
  EXPECT_NEAR(view->GetRotation(), 354, 1e-9);
}

TEST_F(Rotate, InertiaDecaysAndStops) {
  // Inertia 0 never starts the timer.
  tool->ChartMouseEvent(cmeDown, mbLeft, 0, 100, 100);
  tool->ChartMouseEvent(cmeMove, mbLeft, 0, 140, 100);
  tool->ChartMouseEvent(cmeUp, mbLeft, 0, 140, 100);
  EXPECT_EQ(tool->InertiaTimer(), nullptr);

  tool->SetInertia(50);
  tool->ChartMouseEvent(cmeDown, mbLeft, 0, 100, 100);
  tool->ChartMouseEvent(cmeMove, mbLeft, 0, 140, 100);
  tool->ChartMouseEvent(cmeUp, mbLeft, 0, 140, 100);
  ASSERT_NE(tool->InertiaTimer(), nullptr);
  EXPECT_TRUE(tool->InertiaTimer()->isActive());
  const double before = view->GetRotation();
  tool->DoTimer();
  EXPECT_NEAR(view->GetRotation(), before + 9 > 360 ? before + 9 - 360 : before + 9, 1e-9);
  // Each tool event shrinks the step by (100 - Inertia) per mille.
  tool->ChartEvent(cteAfterDraw);
  EXPECT_NEAR(tool->RotationDelta(), 9 * 0.95, 1e-9);
  EXPECT_EQ(tool->ElevationDelta(), 0);
  for (int i = 0; i < 200; ++i) tool->ChartEvent(cteAfterDraw);
  EXPECT_FALSE(tool->InertiaTimer()->isActive());

  // 100 never decays while the step is above 0.01.
  tool->SetInertia(100);
  tool->ChartMouseEvent(cmeDown, mbLeft, 0, 100, 100);
  tool->ChartMouseEvent(cmeMove, mbLeft, 0, 140, 100);
  tool->ChartMouseEvent(cmeUp, mbLeft, 0, 140, 100);
  for (int i = 0; i < 10; ++i) tool->ChartEvent(cteAfterDraw);
  EXPECT_NEAR(tool->RotationDelta(), 9, 1e-9);
}

namespace {
struct PaintCount : QObject {
  int Paints = 0;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++Paints;
    return false;
  }
};

// The pixels inverted from a to b; others counts those changed in any other way.
int InvertedPixels(const QImage& a, const QImage& b, int* others) {
  int inverted = 0;
  *others = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QRgb d = (a.pixel(x, y) ^ b.pixel(x, y)) & 0xFFFFFF;
      if (d == 0xFFFFFF)
        ++inverted;
      else if (d != 0)
        ++*others;
    }
  return inverted;
}
}  // namespace

// The outline moves on the screen over the picture of the chart as it was, and the chart is
// drawn once, at the new angles, on release.
TEST_F(Rotate, OutlineFollowsTheDragInTheWindow) {
  tool->Pen()->Show();
  c.Chart->SetView3D(true);
  int draws = 0;
  c.Chart->OnAfterDraw = [&](TComponent*) { ++draws; };
  QWidget* w = c.Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
  QTest::qWait(50);
  PaintCount paints;
  w->installEventFilter(&paints);
  const QImage before = w->grab().toImage();
  ASSERT_EQ(before.size(), QSize(400, 300));
  const int drawn = draws;
  ASSERT_GE(drawn, 1);

  paints.Paints = 0;
  QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, {100, 150});
  QTest::mouseMove(w, {120, 150});
  // The window is asked to show it, without a grab forcing a paint.
  for (int i = 0; i < 100 && paints.Paints == 0; ++i) QTest::qWait(10);
  EXPECT_GT(paints.Paints, 0) << "the window was not told to show the outline";
  const QImage first = w->grab().toImage();
  int others = 0;
  const int outline = InvertedPixels(before, first, &others);
  EXPECT_GT(outline, 400) << "no outline over the chart";
  EXPECT_EQ(others, 0) << "the chart itself changed during the drag";

  QTest::mouseMove(w, {140, 150});
  const QImage second = w->grab().toImage();
  EXPECT_GT(InvertedPixels(before, second, &others), 400);
  EXPECT_EQ(others, 0);
  EXPECT_NE(second, first) << "the outline did not follow the mouse";
  // Back where the first outline stood: the second one is erased and the first one drawn again.
  QTest::mouseMove(w, {120, 150});
  EXPECT_EQ(w->grab().toImage(), first);
  EXPECT_EQ(draws, drawn) << "the chart was drawn again during the drag";
  QTest::mouseMove(w, {140, 150});

  QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, {140, 150});
  EXPECT_NEAR(view->GetRotation(), 354, 1e-9);
  const QImage after = w->grab().toImage();
  EXPECT_EQ(draws, drawn + 1);
  EXPECT_NE(after, before);
  EXPECT_NE(after, second);
  // What the window shows is the chart drawn afresh at the new angles, without an outline.
  c.Chart->Invalidate();
  EXPECT_EQ(w->grab().toImage(), after);
  EXPECT_EQ(draws, drawn + 2);
}
