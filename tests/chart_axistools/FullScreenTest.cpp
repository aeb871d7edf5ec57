// The full screen tool: the chart moves into a borderless window over the desktop and comes
// back to its place on the release key, on deactivation, when the window is closed, and
// without a parent when its old parent went away meanwhile.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTest>

#include "ToolsChart.h"
#include "KivFullScreenTool.h"
#include "KivStore.h"
#include "QtTestEnv.h"

namespace {
void FlushDeletes() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A window whose layout holds a label and, after it, the chart.
struct FullScreen : ::testing::Test {
  TToolsChart c{100, 300, 200};
  std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
  QHBoxLayout* row = new QHBoxLayout(window.get());
  TKivPanelHost* host = nullptr;
  TFullScreenTool* tool = nullptr;
  void SetUp() override {
    row->addWidget(new QLabel("side", window.get()));
    host = new TKivPanelHost(c.Chart.get(), window.get());
    row->addWidget(host);
    window->resize(500, 250);
    window->show();
    tool = c.Chart->Tools()->Add<TFullScreenTool>();
  }
  void TearDown() override {
    tool->SetActive(false);
    FlushDeletes();
    if (c.Chart->Host()) static_cast<TKivPanelHost*>(c.Chart->Host())->Detach();
  }
  QRect Desktop() const { return host->screen()->virtualGeometry(); }
};
}  // namespace

TEST_F(FullScreen, StartsInactiveWithEscapeAsItsKey) {
  TFullScreenTool fresh;
  EXPECT_FALSE(fresh.Active());
  EXPECT_EQ(fresh.ReleaseKey(), 27);
  EXPECT_EQ(fresh.GetEditorClass(), "");
  EXPECT_EQ(fresh.Description(), "Full Screen");
  EXPECT_FALSE(tool->InFullScreen());
  EXPECT_EQ(host->parentWidget(), window.get());
}

TEST_F(FullScreen, EscapeBringsTheChartBackToItsPlaceInTheLayout) {
  const QRect before = host->geometry();
  tool->SetActive(true);
  TFullScreenForm* form = tool->Form();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(host->parentWidget(), form);
  EXPECT_EQ(form->geometry(), Desktop());
  EXPECT_EQ(c.Chart->Width(), Desktop().width());
  EXPECT_EQ(c.Chart->Height(), Desktop().height());
  EXPECT_TRUE(form->windowFlags() & Qt::FramelessWindowHint);
  // The chart's place in the layout is kept for it.
  EXPECT_EQ(row->count(), 2);
  EXPECT_EQ(row->indexOf(host), -1);

  QPointer<QWidget> watch(form);
  QTest::keyClick(host, Qt::Key_A);  // another key does nothing
  EXPECT_TRUE(tool->InFullScreen());
  QTest::keyClick(host, Qt::Key_Escape);
  EXPECT_FALSE(tool->Active());
  EXPECT_FALSE(tool->InFullScreen());
  EXPECT_EQ(host->parentWidget(), window.get());
  EXPECT_EQ(row->indexOf(host), 1);
  EXPECT_EQ(row->count(), 2);
  FlushDeletes();
  EXPECT_TRUE(watch.isNull());
  window->layout()->activate();
  EXPECT_EQ(host->geometry(), before);
  EXPECT_EQ(c.Chart->Width(), before.width());
}

TEST_F(FullScreen, ClosingTheWindowReturnsTheChart) {
  tool->SetReleaseKey(VK_RETURN);
  tool->SetActive(true);
  QPointer<TFullScreenForm> form = tool->Form();
  ASSERT_FALSE(form.isNull());
  QTest::keyClick(host, Qt::Key_Escape);
  EXPECT_TRUE(tool->InFullScreen());
  EXPECT_TRUE(form->close());
  EXPECT_FALSE(tool->Active());
  EXPECT_EQ(host->parentWidget(), window.get());
  FlushDeletes();
  EXPECT_TRUE(form.isNull());
  // The tool can go full screen again.
  tool->SetActive(true);
  EXPECT_TRUE(tool->InFullScreen());
  QTest::keyClick(host, Qt::Key_Return);
  EXPECT_FALSE(tool->InFullScreen());
}

TEST_F(FullScreen, AParentGoneMeanwhileLeavesTheChartWithoutOne) {
  tool->SetActive(true);
  ASSERT_TRUE(tool->InFullScreen());
  window.reset();
  tool->SetActive(false);
  EXPECT_EQ(host->parentWidget(), nullptr);
  EXPECT_EQ(c.Chart->Host(), host);
  FlushDeletes();
  delete host;
}

TEST(FullScreenWithoutWindow, AChartWithoutWindowGetsOneForTheTime) {
  TToolsChart c{100, 300, 200};
  auto* tool = c.Chart->Tools()->Add<TFullScreenTool>();
  tool->SetActive(true);
  ASSERT_TRUE(tool->InFullScreen());
  ASSERT_NE(c.Chart->Host(), nullptr);
  // A stream keeps the key but not the passing state's window.
  tool->SetName("Full1");
  tool->SetReleaseKey(VK_RETURN);
  TStringStream stream;
  SaveChartToStream(c.Chart.get(), stream, false, true);
  EXPECT_NE(stream.DataString().find("ReleaseKey = 13"), std::string::npos);
  tool->SetActive(false);
  FlushDeletes();
  EXPECT_EQ(c.Chart->Host(), nullptr);
  EXPECT_EQ(c.Chart->Width(), 300);
  EXPECT_EQ(c.Chart->Height(), 200);
  // Destroying an active tool leaves full screen first.
  tool->SetActive(true);
  delete tool;
  FlushDeletes();
  EXPECT_EQ(c.Chart->Host(), nullptr);
  EXPECT_EQ(c.Chart->Tools()->Count(), 0);
}

TEST(FullScreenWithoutWindow, AChartFileReadInActiveTakesTheScreen) {
  TToolsChart c{10, 300, 200};
  auto* tool = c.Chart->Tools()->Add<TFullScreenTool>();
  tool->SetName("Full1");
  tool->SetActive(true);
  TStringStream stream;
  SaveChartToStream(c.Chart.get(), stream, false, false);
  tool->SetActive(false);
  FlushDeletes();
  stream.SetPosition(0);
  TChart loaded(nullptr);
  TCustomAxisPanel* target = &loaded;
  LoadChartFromStream(target, stream);
  ASSERT_EQ(loaded.Tools()->Count(), 1);
  auto* back = dynamic_cast<TFullScreenTool*>(loaded.Tools()->Get(0));
  ASSERT_NE(back, nullptr);
  EXPECT_TRUE(back->Active());
  EXPECT_TRUE(back->InFullScreen());
  ASSERT_NE(loaded.Host(), nullptr);
  const QRect desktop = loaded.Host()->screen()->virtualGeometry();
  EXPECT_EQ(loaded.Width(), desktop.width());
  EXPECT_EQ(loaded.Height(), desktop.height());
  back->SetActive(false);
  FlushDeletes();
  EXPECT_FALSE(back->InFullScreen());
  EXPECT_EQ(loaded.Host(), nullptr);
}
