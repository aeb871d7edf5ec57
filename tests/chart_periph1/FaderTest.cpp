// The fader tool: frames from the plain colour to the chart (or back), the frame count for a
// speed, the timer's intervals, OnStop, a resized chart, and its page.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include <QDir>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QLabel>
#include <QTimer>

#include "CountingChart.h"
#include "TestPaths.h"
#include "ToolsChart.h"
#include "KivEditorForms.h"
#include "KivFaderEditor.h"
#include "KivFaderTool.h"
#include "QtTestEnv.h"

namespace {
struct Fader : ::testing::Test {
  TToolsChart c;
  TFaderTool* fader = nullptr;
  int stops = 0;
  void SetUp() override {
    fader = c.Chart->Tools()->Add<TFaderTool>();
    fader->OnStop = [this](TComponent*) { ++stops; };
  }
  // Runs the frames the timer would run; returns how many were drawn.
  int RunFrames() {
    int frames = 0;
    while (fader->Running() && frames < 5000) {
      fader->DoFrame();
      ++frames;
    }
    return frames;
  }
  static QImage Rgb(const QImage& i) { return i.convertToFormat(QImage::Format_RGB888); }
};
}  // namespace

TEST_F(Fader, FadeInRunsFromThePlainColourToTheChart) {
  const QImage chart = Rgb(c.Paint());
  fader->SetColor(clBlue);
  fader->Start();
  EXPECT_TRUE(fader->Running());
  EXPECT_EQ(fader->Timer()->interval(), 1);
  fader->DoFrame();
  QImage plain(chart.size(), QImage::Format_RGB888);
  plain.fill(Qt::blue);
  EXPECT_EQ(fader->Frame(), plain);
  // The second frame waits for the initial delay, the rest come as fast as possible.
  EXPECT_EQ(fader->Timer()->interval(), 100);
  fader->DoFrame();
  EXPECT_EQ(fader->Timer()->interval(), 1);
  EXPECT_EQ(RunFrames(), 33);
  EXPECT_EQ(fader->Progress(), 100);
  EXPECT_EQ(fader->Frame(), chart);
  EXPECT_EQ(stops, 1);
  EXPECT_FALSE(fader->Running());
}

TEST_F(Fader, FadeOutEndsOnTheColourAndSpeedSetsTheFrameCount) {
  const QImage chart = Rgb(c.Paint());
  struct Case {
    double speed;
    int frames;
  };
  for (const Case& k : {Case{3.0, 35}, Case{100, 2}, Case{50, 3}}) {
    SCOPED_TRACE(k.speed);
    fader->SetSpeed(k.speed);
    fader->SetStyle(fsFadeOut);
    fader->Start();
    fader->DoFrame();
    EXPECT_EQ(fader->Frame(), chart);
    EXPECT_EQ(1 + RunFrames(), k.frames);
    QImage black(chart.size(), QImage::Format_RGB888);
    black.fill(Qt::black);
    EXPECT_EQ(fader->Frame(), black);
  }
  EXPECT_EQ(stops, 3);
}

TEST_F(Fader, ZeroSpeedStillEndsAndZeroDelayActsAsOneMillisecond) {
  fader->SetSpeed(0);
  fader->SetInitialDelay(0);
  fader->Start();
  fader->DoFrame();
  EXPECT_EQ(fader->Timer()->interval(), 1);
  EXPECT_LE(RunFrames(), 1001);
  EXPECT_EQ(stops, 1);
}

// Each frame adds the speed to the progress, however small; only a speed that would never
// end the fade (0 or less) takes the least step the page offers.
TEST_F(Fader, ProgressGrowsByTheSpeedAndOnlyAStandStillSpeedIsReplaced) {
  c.Paint();
  struct Case {
    double speed;
    double step;
  };
  for (const Case& k : {Case{0.05, 0.05}, Case{0.01, 0.01}, Case{2.5, 2.5}, Case{0, 0.1}, Case{-3, 0.1},
                        Case{std::nan(""), 0.1}}) {
    SCOPED_TRACE(k.speed);
    fader->SetSpeed(k.speed);
    fader->Start();
    fader->DoFrame();
    EXPECT_DOUBLE_EQ(fader->Progress(), k.step);
    fader->DoFrame();
    EXPECT_DOUBLE_EQ(fader->Progress(), 2 * k.step);
    fader->Stop();
  }
  // A slow fade runs its full count of frames and then ends.
  fader->SetSpeed(0.05);
  fader->Start();
  // 2000 steps of 0.05 and the last frame; the sum of steps may fall short of 100 by a rounding.
  EXPECT_NEAR(RunFrames(), 2001, 1);
  EXPECT_FALSE(fader->Running());
}

TEST_F(Fader, ResizedChartGetsAFrameOfItsNewSize) {
  c.Paint();
  fader->SetSpeed(100);
  fader->Start();
  RunFrames();
  EXPECT_EQ(fader->Frame().size(), QSize(400, 300));
  c.Chart->SetBounds(0, 0, 320, 200);
  c.Paint();
  fader->Start();
  RunFrames();
  EXPECT_EQ(fader->Frame().size(), QSize(320, 200));
}

// Each frame blends the chart's picture as it stands: a chart drawn anew during the fade shows
// its new look in the next frame.
TEST_F(Fader, AChartDrawnAnewDuringTheFadeIsWhatTheNextFrameBlends) {
  const QImage before = Rgb(c.Paint());
  QWidget* host = c.Show();
  host->grab();
  fader->SetSpeed(100);
  fader->Start();
  fader->DoFrame();  // progress 0: the plain colour
  QImage black(c.Chart->Width(), c.Chart->Height(), QImage::Format_RGB888);
  black.fill(Qt::black);
  EXPECT_EQ(fader->Frame(), black);
  c.Chart->SetColor(clYellow);
  const QImage after = Rgb(c.Paint());
  ASSERT_NE(before, after);
  host->grab();  // the window draws the chart anew
  fader->DoFrame();  // progress 100: the chart itself
  EXPECT_EQ(fader->Frame(), after);
  EXPECT_EQ(stops, 1);

  // Without a new drawing the frames keep blending the picture taken before, not the frame
  // they left in the chart's buffer.
  fader->SetStyle(fsFadeOut);
  fader->SetSpeed(50);
  fader->Start();
  fader->DoFrame();
  EXPECT_EQ(fader->Frame(), after);
  fader->DoFrame();
  fader->DoFrame();
  EXPECT_EQ(fader->Frame(), black);
}

TEST_F(Fader, PageRunsAFadeAndGivesTheStopHandlerBack) {
  fader->SetSpeed(4.5);
  {
    TFaderEditor page;
    KivSetFormTag(&page, fader);
    page.show();
    EXPECT_EQ(page.SBSpeed->value(), 45);
    EXPECT_EQ(page.Label2->text(), "4.5");
    EXPECT_EQ(page.UDDelay->value(), 100);
    page.SBSpeed->setValue(100);
    EXPECT_DOUBLE_EQ(fader->Speed(), 10.0);
    page.BStart->click();
    EXPECT_FALSE(page.BStart->isEnabled());
    EXPECT_FALSE(page.BReset->isEnabled());
    EXPECT_TRUE(fader->Running());
    RunFrames();
    EXPECT_TRUE(page.BStart->isEnabled());
    EXPECT_TRUE(page.BReset->isEnabled());
    EXPECT_EQ(stops, 0);  // the page holds the tool's handler while it is open
  }
  fader->Start();
  RunFrames();
  EXPECT_EQ(stops, 1);  // and gives it back when it goes
}

// A fade-in a third of the way, for a person to look at. Not run by default:
// --gtest_also_run_disabled_tests --gtest_filter='*Pictures*'.
// A changed setting repaints the chart, so the page's edits show at once; the same value does not.
TEST_F(Fader, ChangedSettingsRepaintTheChart) {
  struct Case {
    const char* name;
    std::function<void(TFaderTool*)> set;
  } cases[] = {
      {"Color", [](TFaderTool* f) { f->SetColor(clRed); }},
      {"InitialDelay", [](TFaderTool* f) { f->SetInitialDelay(f->InitialDelay() + 50); }},
      {"Speed", [](TFaderTool* f) { f->SetSpeed(f->Speed() + 1); }},
      {"Style", [](TFaderTool* f) { f->SetStyle(f->Style() == fsFadeIn ? fsFadeOut : fsFadeIn); }},
  };
  for (const Case& k : cases) {
    TCountingChart chart(nullptr);
    auto* f = chart.Tools()->Add<TFaderTool>();
    chart.Invalidations = 0;
    k.set(f);
    EXPECT_GT(chart.Invalidations, 0) << k.name;
  }
  TCountingChart chart(nullptr);
  auto* f = chart.Tools()->Add<TFaderTool>();
  chart.Invalidations = 0;
  f->SetColor(f->Color());
  f->SetSpeed(f->Speed());
  f->SetInitialDelay(f->InitialDelay());
  f->SetStyle(f->Style());
  EXPECT_EQ(chart.Invalidations, 0);
}

TEST_F(Fader, DISABLED_Pictures) {
  const QString dir = QStringLiteral(OSTRILO_BINARY_DIR) + "/chart_periph1_shots";
  QDir().mkpath(dir);
  fader->SetColor(clNavy);
  fader->Start();
  for (int i = 0; i < 12; ++i) fader->DoFrame();
  EXPECT_TRUE(fader->Frame().save(dir + "/fader-third.png"));
}

// The label shows the tool's speed, also where the bar cannot hold it.
TEST_F(Fader, PageLabelShowsTheToolsSpeed) {
  struct Case {
    double speed;
    int position;
    const char* label;
  };
  const Case cases[] = {{4.5, 45, "4.5"}, {0.04, 1, ".0"}, {15, 100, "15.0"}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.speed);
    fader->SetSpeed(k.speed);
    TFaderEditor page;
    KivSetFormTag(&page, fader);
    page.show();
    EXPECT_EQ(page.SBSpeed->value(), k.position);
    EXPECT_EQ(page.Label2->text(), k.label);
    EXPECT_DOUBLE_EQ(fader->Speed(), k.speed);
  }
}
