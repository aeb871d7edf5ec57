// The marks tip tool: hints over points through the chart's mouse dispatch, several tools on
// one chart, the click action, the shared pauses, and tips handed to a collecting canvas.
#include <gtest/gtest.h>

#include <QTest>

#include "Controls.h"
#include "KivMarksTipTool.h"
#include "KivRecCanvas.h"
#include "QtTestEnv.h"
#include "ScopeGuard.h"
#include "ShownHint.h"
#include "ToolsChart.h"

namespace {
// A canvas that collects the tool tips of a drawing.
class TTipsCanvas : public TKivRecordingCanvas, public ICanvasToolTips {
 public:
  ICanvasToolTips* ToolTips() override { return this; }
  void AddToolTip(const QString& id, const QString& text) override { Tips << id + "=" + text; }
  QStringList Tips;
};

struct MarksTip : ::testing::Test {
  TToolsChart c;
  TPointSeries* points = nullptr;
  TMarksTipTool* tool = nullptr;
  void SetUp() override {
    CancelHint();
    c.Chart->SetView3D(false);
    c.Series->SetActive(false);
    points = new TPointSeries(c.Chart.get());
    points->SetName("Points");
    c.Chart->AddSeries(points);
    points->AddXY(0, 10, "alpha");
    points->AddXY(50, 40, "beta");
    points->AddXY(100, 20, "gamma");
    tool = c.Chart->Tools()->Add<TMarksTipTool>();
    c.Paint();
  }
  void TearDown() override { CancelHint(); }
  void MoveTo(int i, int dx = 0) { c.Chart->MouseMove(0, points->CalcXPos(i) + dx, points->CalcYPos(i)); }
  void MoveOff() { c.Chart->MouseMove(0, points->CalcXPos(0) + 60, points->CalcYPos(0) + 50); }
};
}  // namespace

TEST_F(MarksTip, HintFollowsThePointsAndStaysWhileTheTextIsTheSame) {
  MoveTo(1);
  EXPECT_EQ(ShownHint(), "beta");
  EXPECT_EQ(c.Chart->Hint(), "beta");
  EXPECT_TRUE(c.Chart->ShowHint());
  const int shown = HintActivations();
  MoveTo(1, 1);
  EXPECT_EQ(ShownHint(), "beta");
  EXPECT_EQ(HintActivations(), shown);
  MoveTo(2);
  EXPECT_EQ(ShownHint(), "gamma");
  EXPECT_EQ(HintActivations(), shown + 1);
  MoveOff();
  EXPECT_EQ(ShownHint(), "");
  EXPECT_EQ(c.Chart->Hint(), "");
}

TEST_F(MarksTip, StyleAndOnGetTextMakeTheTextAndTheSeriesKeepsItsStyle) {
  tool->SetStyle(smsValue);
  tool->OnGetText = [](TMarksTipTool*, QString& text) { text = "<" + text + ">"; };
  MoveTo(1);
  EXPECT_EQ(ShownHint(), "<40>");
  EXPECT_EQ(points->Marks()->Style(), smsLabel);
  // Bound to another series, points of this one give no hint.
  tool->SetSeries(c.Series);
  MoveTo(2);
  EXPECT_EQ(ShownHint(), "");
}

TEST_F(MarksTip, SeveralToolsDoNotCancelEachOthersHints) {
  auto* second = c.Chart->Tools()->Add<TMarksTipTool>();
  second->SetStyle(smsLabel);
  MoveTo(0);
  EXPECT_EQ(ShownHint(), "alpha");
  MoveOff();
  EXPECT_EQ(ShownHint(), "alpha");
  // Alone again, moving off cancels.
  delete second;
  MoveOff();
  EXPECT_EQ(ShownHint(), "");
}

TEST_F(MarksTip, ClickActionShowsOnPressOnly) {
  tool->SetMouseAction(mtmClick);
  MoveTo(1);
  EXPECT_EQ(ShownHint(), "");
  c.Chart->MouseDown(mbLeft, 0, points->CalcXPos(1), points->CalcYPos(1));
  c.Chart->MouseUp(mbLeft, 0, points->CalcXPos(1), points->CalcYPos(1));
  EXPECT_EQ(ShownHint(), "beta");
  // Switching the action or the tool off cancels the hint.
  tool->SetMouseAction(mtmMove);
  EXPECT_EQ(ShownHint(), "");
  MoveTo(0);
  EXPECT_EQ(ShownHint(), "alpha");
  int cancels = 0;
  tool->OnCancelHint = [&](TComponent*) { ++cancels; };
  tool->SetActive(false);
  EXPECT_EQ(ShownHint(), "");
  EXPECT_EQ(cancels, 1);
}

TEST_F(MarksTip, PausesAreTheProgramsAndEveryHintWaitsForThePause) {
  auto restore = sysutils::ScopeGuard([] {
    SetHintPause(500);
    SetHintHidePause(2500);
  });
  TMarksTipTool other;
  other.SetHideDelay(4000);
  EXPECT_EQ(tool->HideDelay(), 4000);
  EXPECT_EQ(HintHidePause(), 4000);

  // The delay is set on a tool that is in no chart; the chart's own tool waits for it.
  struct {
    int delay;
    QString atOnce;
    int serveMs;  // how long events are served before looking again; -1: until the hint shows
    QString later;
  } cases[] = {{0, "beta", 0, "beta"}, {150, "", -1, "beta"}, {60000, "", 1000, ""}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.delay);
    MoveOff();
    other.SetMouseDelay(k.delay);
    EXPECT_EQ(tool->MouseDelay(), k.delay);
    EXPECT_EQ(HintPause(), k.delay);
    MoveTo(1);
    EXPECT_EQ(ActiveHintText(), k.atOnce);
    EXPECT_EQ(c.Chart->Hint(), "beta");
    if (k.serveMs < 0) {
      EXPECT_EQ(ShownHint(), k.later);
    } else {
      QTest::qWait(k.serveMs);
      EXPECT_EQ(ActiveHintText(), k.later);
    }
  }
}

TEST_F(MarksTip, CollectingCanvasGetsOneTipPerVisiblePointAndNoHints) {
  auto* canvas = new TTipsCanvas;
  c.Chart->SetInternalCanvas(canvas);
  c.Chart->Draw();
  EXPECT_EQ(canvas->Tips, (QStringList{"Points_0=alpha", "Points_1=beta", "Points_2=gamma"}));
  MoveTo(1);
  EXPECT_EQ(ShownHint(), "");
  // Bound to one series: only its tips; a series without a name goes by its index.
  points->SetName("");
  tool->SetSeries(points);
  canvas->Tips.clear();
  c.Chart->Draw();
  EXPECT_EQ(canvas->Tips, (QStringList{"1_0=alpha", "1_1=beta", "1_2=gamma"}));
}

TEST(MarksTipTool, DefaultsTextsAndCopy) {
  TMarksTipTool tool;
  EXPECT_EQ(tool.Style(), smsLabel);
  EXPECT_EQ(tool.MouseAction(), mtmMove);
  EXPECT_EQ(tool.Description(), "Mark Tips");
  EXPECT_EQ(tool.GetEditorClass(), "TMarksTipToolEdit");
  EXPECT_GE(KivToolTypes().IndexOf(TMarksTipTool::StaticClass()), 0);
  tool.SetStyle(smsXY);
  tool.SetMouseAction(mtmClick);
  TMarksTipTool copy;
  copy.Assign(&tool);
  EXPECT_EQ(copy.Style(), smsXY);
  EXPECT_EQ(copy.MouseAction(), mtmClick);
}
