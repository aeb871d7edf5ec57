// The banner tool: scroll steps and their wrap, blink phases, the hidden phase and the plain
// annotation position when scrolling is off, and its page.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QComboBox>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>

#include "TestPaths.h"
#include "ToolsChart.h"
#include "KivBannerEditor.h"
#include "KivBannerTool.h"
#include "KivEditorForms.h"
#include "QtTestEnv.h"

namespace {
struct Banner : ::testing::Test {
  TToolsChart c;
  TBannerTool* banner = nullptr;
  void SetUp() override {
    banner = c.Chart->Tools()->Add<TBannerTool>();
    banner->SetText("Breaking news");
    c.Paint();
  }
};
}  // namespace

TEST_F(Banner, NewBannerScrollsRightToLeftByFiveEveryFiftyMillisecondsWithoutBlinking) {
  EXPECT_TRUE(banner->Scroll());
  EXPECT_FALSE(banner->Blink());
  EXPECT_EQ(banner->ScrollDirection(), sdRightLeft);
  EXPECT_EQ(banner->ScrollTimer()->interval(), 50);
  EXPECT_TRUE(banner->ScrollTimer()->isActive());
  const int w = banner->Width();
  ASSERT_GT(w, 20);
  EXPECT_EQ(banner->GetXOffset(), w);
  banner->DoScroll();
  banner->DoScroll();
  EXPECT_EQ(banner->ScrollOffset(), -10);
  EXPECT_EQ(banner->GetXOffset(), w - 10);
  EXPECT_TRUE(banner->ScrollTimer()->isActive());
  // Past twice the width the text starts again from the right edge.
  while (banner->ScrollOffset() >= -2 * w + 5) banner->DoScroll();
  banner->DoScroll();
  EXPECT_EQ(banner->ScrollOffset(), 0);
}

TEST_F(Banner, LeftToRightGrowsAndDirectionChangeRestartsFromZero) {
  banner->DoScroll();
  banner->SetScrollDirection(sdLeftRight);
  EXPECT_EQ(banner->ScrollOffset(), 0);
  banner->DoScroll();
  EXPECT_EQ(banner->ScrollOffset(), 5);
  EXPECT_EQ(banner->GetXOffset(), 5 - banner->Width());
}

TEST_F(Banner, BlinkPhasesFollowTheirDelaysAndTheHiddenPhaseDrawsNothing) {
  banner->SetScroll(false);
  banner->SetActive(false);
  const QImage without = c.Paint();
  banner->SetActive(true);
  const QImage shown = c.Paint();
  ASSERT_NE(shown, without);

  banner->SetBlinkDelayOn(1000);
  banner->SetBlinkDelayOff(500);
  banner->SetBlink(true);
  EXPECT_TRUE(banner->BlinkTimer()->isActive());
  banner->DoBlink();
  EXPECT_FALSE(banner->Shown());
  EXPECT_EQ(banner->BlinkTimer()->interval(), 500);
  EXPECT_EQ(c.Paint(), without);
  banner->DoBlink();
  EXPECT_TRUE(banner->Shown());
  EXPECT_EQ(banner->BlinkTimer()->interval(), 1000);
  EXPECT_EQ(c.Paint(), shown);

  // Switched off while hidden, it stays hidden.
  banner->DoBlink();
  banner->SetBlink(false);
  EXPECT_FALSE(banner->BlinkTimer()->isActive());
  EXPECT_EQ(c.Paint(), without);
}

TEST_F(Banner, WithoutScrollingTheTextSitsWhereAnAnnotationPutsIt) {
  banner->DoScroll();
  banner->SetScroll(false);
  EXPECT_EQ(banner->GetXOffset(), 0);
  const QImage still = c.Paint();
  banner->SetActive(false);
  auto* note = c.Chart->Tools()->Add<TAnnotationTool>();
  note->Assign(banner);
  note->SetActive(true);
  EXPECT_EQ(c.Paint(), still);
}

TEST_F(Banner, AssignCopiesTheBannerSettings) {
  banner->SetBlink(true);
  banner->SetScroll(false);
  banner->SetScrollDelay(80);
  banner->SetBlinkDelayOff(300);
  banner->SetScrollDirection(sdLeftRight);
  TBannerTool copy;
  copy.Assign(banner);
  EXPECT_TRUE(copy.Blink());
  EXPECT_FALSE(copy.Scroll());
  EXPECT_EQ(copy.ScrollDelay(), 80);
  EXPECT_EQ(copy.BlinkDelayOff(), 300);
  EXPECT_EQ(copy.ScrollDirection(), sdLeftRight);
  EXPECT_EQ(copy.Text(), "Breaking news");
}

TEST_F(Banner, PageOpensOnItsBannerTabAndEditsTheTool) {
  banner->SetScrollDelay(70);
  banner->SetBlinkDelayOn(400);
  TBannerEditor page;
  KivSetFormTag(&page, banner);
  page.show();
  EXPECT_EQ(page.PageControl1->indexOf(page.TabBanner), 0);
  EXPECT_EQ(page.PageControl1->currentWidget(), page.TabBanner);
  EXPECT_TRUE(page.CBScroll->isChecked());
  EXPECT_EQ(page.UDDelay->value(), 70);
  EXPECT_EQ(page.UDBlinkOn->value(), 400);
  EXPECT_EQ(page.CBDirection->currentIndex(), 0);
  page.CBBlink->click();
  EXPECT_TRUE(banner->Blink());
  page.UDBlinkOff->setValue(250);
  EXPECT_EQ(banner->BlinkDelayOff(), 250);
  page.CBDirection->setCurrentIndex(1);
  emit page.CBDirection->activated(1);
  EXPECT_EQ(banner->ScrollDirection(), sdLeftRight);
  page.CBScroll->click();
  EXPECT_FALSE(banner->Scroll());
}

// The banner at rest and part-way through its scroll, for a person to look at. Not run by
// default: --gtest_also_run_disabled_tests --gtest_filter='*Pictures*'.
TEST_F(Banner, DISABLED_Pictures) {
  const QString dir = QStringLiteral(OSTRILO_BINARY_DIR) + "/chart_periph1_shots";
  QDir().mkpath(dir);
  banner->SetPosition(ppCenter);
  banner->Shape()->Font()->SetSize(16);
  banner->SetScroll(false);
  EXPECT_TRUE(c.Paint().save(dir + "/banner-still.png"));
  banner->SetScroll(true);
  for (int i = 0; i < 30; ++i) banner->DoScroll();
  EXPECT_TRUE(c.Paint().save(dir + "/banner-scrolled.png"));
}
