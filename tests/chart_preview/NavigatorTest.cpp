// The navigator base: button layout, hints, attaching to a panel and paging
// through it with a navigator of the test, focus and keys, auto-repeat.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <vector>

#include "KivNavigator.h"
#include "PreviewTestUtil.h"

namespace {

// Pages through a TMarkPanel the way a chart's page navigator pages a chart.
class TPagesNavigator : public TCustomKivNavigator {
 public:
  using TCustomKivNavigator::TCustomKivNavigator;
  TMarkPanel* Paged() const { return dynamic_cast<TMarkPanel*>(Panel()); }
  int Events = 0;
  int Enables = 0;
  void EnableButtons() override {
    ++Enables;
    TMarkPanel* p = Paged();
    const bool on = p && isEnabled();
    Button(nbFirst)->setEnabled(on && p->Page > 1);
    Button(nbPrior)->setEnabled(on && p->Page > 1);
    Button(nbNext)->setEnabled(on && p->Page < p->Pages);
    Button(nbLast)->setEnabled(on && p->Page < p->Pages);
  }
  void DoKivEvent(TKivEvent* /*event*/) override {
    ++Events;
    EnableButtons();
  }
  int PageCount() override { return Paged() ? Paged()->Pages : 1; }
  void BtnClick(TKivNavigateBtn b) override {
    if (TMarkPanel* p = Paged()) {
      switch (b) {
        case nbFirst:
          p->Page = 1;
          break;
        case nbPrior:
          if (p->Page > 1) --p->Page;
          break;
        case nbNext:
          if (p->Page < p->Pages) ++p->Page;
          break;
        case nbLast:
          p->Page = p->Pages;
          break;
        default:
          break;
      }
    }
    TCustomKivNavigator::BtnClick(b);
  }
};

std::vector<int> VisibleWidths(const TCustomKivNavigator& nav) {
  std::vector<int> w;
  for (int i = 0; i < KivNavButtonCount; ++i)
    if (!nav.Button(TKivNavigateBtn(i))->isHidden()) w.push_back(nav.Button(TKivNavigateBtn(i))->width());
  return w;
}

struct LayoutCase {
  const char* name;
  bool aligned;
  int width;
  TKivButtonSet visible;
  int expectWidth;
  std::vector<int> expectButtons;
};

TEST(Navigator, NewNavigatorShowsFourDisabledButtons) {
  TCustomKivNavigator nav;
  EXPECT_EQ(nav.VisibleButtons(), KivNavButtons({nbFirst, nbPrior, nbNext, nbLast}));
  for (int i = 0; i < KivNavButtonCount; ++i) EXPECT_FALSE(nav.Button(TKivNavigateBtn(i))->isEnabled()) << i;
  EXPECT_EQ(nav.height(), 25);
  EXPECT_EQ(nav.width(), 241);
  EXPECT_EQ(nav.ButtonWidth(), 60);
  // 241 is not a multiple of four buttons: laid out, an unaligned navigator shrinks to whole
  // buttons.
  nav.show();
  EXPECT_EQ(nav.width(), 240);
  EXPECT_EQ(nav.ButtonWidth(), 60);
}

TEST(Navigator, LayoutSpreadsLeftoverPixelsAndGrowsToMinimum) {
  const TKivButtonSet four = KivNavButtons({nbFirst, nbPrior, nbNext, nbLast});
  const TKivButtonSet all = (1u << KivNavButtonCount) - 1;
  const LayoutCase cases[] = {
      {"aligned 83, four", true, 83, four, 83, {21, 20, 21, 21}},
      {"unaligned 50 grows", false, 50, four, 80, {20, 20, 20, 20}},
      {"unaligned 83 shrinks", false, 83, four, 80, {20, 20, 20, 20}},
      {"aligned 50 grows", true, 50, four, 80, {20, 20, 20, 20}},
      {"aligned 190, nine", true, 190, all, 190, {21, 21, 21, 21, 22, 21, 21, 21, 21}},
      {"two buttons, 41", true, 41, KivNavButtons({nbPost, nbCancel}), 41, {20, 21}},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    TCustomKivNavigator nav;
    nav.SetAligned(c.aligned);
    nav.SetVisibleButtons(c.visible);
    nav.resize(c.width, 25);
    nav.AdjustButtons();
    EXPECT_EQ(nav.width(), c.expectWidth);
    EXPECT_EQ(VisibleWidths(nav), c.expectButtons);
    // Visible buttons touch each other from x = 0; hidden ones lie outside.
    int x = 0;
    for (int i = 0; i < KivNavButtonCount; ++i) {
      const QWidget* b = nav.Button(TKivNavigateBtn(i));
      if (b->isHidden()) {
        EXPECT_EQ(b->x(), nav.width() + 1) << i;
      } else {
        EXPECT_EQ(b->x(), x) << i;
        EXPECT_EQ(b->height(), 25) << i;
        x += b->width();
      }
    }
    EXPECT_EQ(x, c.expectWidth);
  }
}

TEST(Navigator, LayoutFollowsResizeOfShownNavigator) {
  TCustomKivNavigator nav;
  nav.SetAligned(true);
  nav.show();
  nav.resize(83, 30);
  QCoreApplication::processEvents();
  EXPECT_EQ(VisibleWidths(nav), (std::vector<int>{21, 20, 21, 21}));
  nav.SetSingleBorder(true);
  EXPECT_EQ(nav.Button(nbFirst)->height(), 26);
}

TEST(Navigator, CustomHintsReplaceOnlyNonEmptyLines) {
  TCustomKivNavigator nav;
  EXPECT_EQ(nav.HintOf(nbFirst), "First");
  EXPECT_EQ(nav.HintOf(nbCancel), "Cancel");
  nav.SetHints({"Go to start", "", "Onwards", "", "", "", "", "", "", "tenth line ignored"});
  EXPECT_EQ(nav.HintOf(nbFirst), "Go to start");
  EXPECT_EQ(nav.HintOf(nbPrior), "Prior");
  EXPECT_EQ(nav.HintOf(nbNext), "Onwards");
  EXPECT_EQ(nav.HintOf(nbLast), "Last");
  EXPECT_EQ(nav.HintOf(nbCancel), "Cancel");
  nav.SetHints({});
  EXPECT_EQ(nav.HintOf(nbFirst), "First");
}

TEST(Navigator, PagesThroughAttachedPanelAndReportsClicks) {
  TMarkPanel panel;
  panel.Pages = 3;
  TPagesNavigator nav;
  std::vector<TKivNavigateBtn> clicked;
  nav.OnButtonClicked = [&](TCustomKivNavigator* sender, TKivNavigateBtn b) {
    EXPECT_EQ(sender, &nav);
    clicked.push_back(b);
  };
  nav.SetPanel(&panel);
  EXPECT_EQ(panel.Listeners()->IndexOf(&nav), 0);
  auto enabled = [&nav] {
    return std::vector<bool>{nav.Button(nbFirst)->isEnabled(), nav.Button(nbPrior)->isEnabled(),
                             nav.Button(nbNext)->isEnabled(), nav.Button(nbLast)->isEnabled()};
  };
  EXPECT_EQ(enabled(), (std::vector<bool>{false, false, true, true}));

  nav.Button(nbNext)->click();
  EXPECT_EQ(panel.Page, 2);
  EXPECT_EQ(enabled(), (std::vector<bool>{true, true, true, true}));
  nav.Button(nbLast)->click();
  EXPECT_EQ(panel.Page, 3);
  EXPECT_EQ(enabled(), (std::vector<bool>{true, true, false, false}));
  nav.Button(nbNext)->click();  // disabled: no click
  nav.Button(nbFirst)->click();
  EXPECT_EQ(panel.Page, 1);
  EXPECT_EQ(clicked, (std::vector<TKivNavigateBtn>{nbNext, nbLast, nbFirst}));

  // The panel's chart events reach the navigator.
  panel.Page = 3;
  TKivEvent event;
  panel.BroadcastKivEvent(&event);
  EXPECT_EQ(nav.Events, 1);
  EXPECT_EQ(enabled(), (std::vector<bool>{true, true, false, false}));

  // A disabled navigator disables its buttons at once.
  nav.setEnabled(false);
  EXPECT_EQ(enabled(), (std::vector<bool>{false, false, false, false}));
}

TEST(Navigator, DetachesFromOldPanelAndFromDestroyedPanel) {
  TPagesNavigator nav;
  TMarkPanel first;
  first.Pages = 2;
  nav.SetPanel(&first);
  {
    TMarkPanel second;
    second.Pages = 2;
    nav.SetPanel(&second);
    EXPECT_EQ(first.Listeners()->IndexOf(&nav), -1);
    EXPECT_EQ(second.Listeners()->IndexOf(&nav), 0);
    EXPECT_TRUE(nav.Button(nbNext)->isEnabled());
  }
  EXPECT_EQ(nav.Panel(), nullptr);
  EXPECT_FALSE(nav.Button(nbNext)->isEnabled());
  // Setting the same panel again attaches once and looks at the buttons again.
  nav.SetPanel(&first);
  const int enables = nav.Enables;
  nav.SetPanel(&first);
  EXPECT_EQ(nav.Enables, enables + 1);
  EXPECT_EQ(first.Listeners()->Count(), 1);
  nav.SetPanel(nullptr);
  // Reattaching and then destroying the navigator leaves the panel without a listener.
  {
    TPagesNavigator other;
    other.SetPanel(&first);
    EXPECT_EQ(first.Listeners()->Count(), 1);
  }
  EXPECT_EQ(first.Listeners()->Count(), 0);
}

TEST(Navigator, ArrowKeysMoveFocusAndSpaceClicks) {
  TMarkPanel panel;
  panel.Pages = 5;
  TPagesNavigator nav;
  nav.SetPanel(&panel);
  nav.show();
  EXPECT_EQ(nav.FocusedButton(), nbFirst);
  QTest::keyClick(&nav, Qt::Key_Left);  // already at the first end
  EXPECT_EQ(nav.FocusedButton(), nbFirst);
  QTest::keyClick(&nav, Qt::Key_Right);
  QTest::keyClick(&nav, Qt::Key_Right);
  EXPECT_EQ(nav.FocusedButton(), nbNext);
  QTest::keyClick(&nav, Qt::Key_Space);
  QTest::keyClick(&nav, Qt::Key_Space);
  EXPECT_EQ(panel.Page, 3);
  QTest::keyClick(&nav, Qt::Key_Right);
  QTest::keyClick(&nav, Qt::Key_Right);  // insert .. cancel are hidden: stays on Last
  EXPECT_EQ(nav.FocusedButton(), nbLast);
  QTest::keyClick(&nav, Qt::Key_Space);
  EXPECT_EQ(panel.Page, 5);
  QTest::keyClick(&nav, Qt::Key_Space);  // Last is now disabled
  EXPECT_EQ(panel.Page, 5);
  // A press on a button makes it the focused one, with any mouse button.
  QTest::mousePress(nav.Button(nbFirst), Qt::RightButton);
  EXPECT_EQ(nav.FocusedButton(), nbFirst);
  QTest::mouseRelease(nav.Button(nbFirst), Qt::RightButton);
  EXPECT_EQ(panel.Page, 5);  // only the left button clicks
  QTest::mousePress(nav.Button(nbPrior), Qt::LeftButton);
  EXPECT_EQ(nav.FocusedButton(), nbPrior);
  QTest::mouseRelease(nav.Button(nbPrior), Qt::LeftButton);
  EXPECT_EQ(panel.Page, 4);
  // Hiding the focused button leaves it focused: being enabled is all Space asks of it.
  nav.SetVisibleButtons(KivNavButtons({nbFirst, nbNext, nbLast}));
  ASSERT_EQ(nav.FocusedButton(), nbPrior);
  ASSERT_TRUE(nav.Button(nbPrior)->isEnabled());
  QTest::keyClick(&nav, Qt::Key_Space);
  EXPECT_EQ(panel.Page, 3);
}

TEST(Navigator, HeldButtonRepeatsAfter400ThenEvery100Ms) {
  TMarkPanel panel;
  panel.Pages = 10;
  TPagesNavigator nav;
  nav.SetPanel(&panel);
  nav.show();
  TKivNavButton* next = nav.Button(nbNext);
  QTest::mousePress(next, Qt::LeftButton);
  ASSERT_NE(next->RepeatTimer(), nullptr);
  EXPECT_TRUE(next->RepeatTimer()->isActive());
  EXPECT_EQ(next->RepeatTimer()->interval(), 400);
  EXPECT_EQ(panel.Page, 1);  // the press alone does not click
  next->TimerExpired();
  EXPECT_EQ(panel.Page, 2);
  EXPECT_EQ(next->RepeatTimer()->interval(), 100);
  next->TimerExpired();
  EXPECT_EQ(panel.Page, 3);
  // Slid off the held button the ticks do nothing; back on it the repeating goes on.
  next->setDown(false);
  next->TimerExpired();
  EXPECT_EQ(panel.Page, 3);
  EXPECT_TRUE(next->RepeatTimer()->isActive());
  next->setDown(true);
  next->TimerExpired();
  EXPECT_EQ(panel.Page, 4);
  QTest::mouseRelease(next, Qt::LeftButton);  // the release is the ordinary click
  EXPECT_EQ(panel.Page, 5);
  EXPECT_FALSE(next->RepeatTimer()->isActive());
  next->TimerExpired();  // a late tick after the release does nothing
  EXPECT_EQ(panel.Page, 5);
  // A new press starts over at 400 ms.
  QTest::mousePress(next, Qt::LeftButton);
  EXPECT_EQ(next->RepeatTimer()->interval(), 400);
  QTest::mouseRelease(next, Qt::LeftButton);
}

TEST(Navigator, ExceptionInRepeatedClickStopsTimer) {
  struct TFailing : TCustomKivNavigator {
    void BtnClick(TKivNavigateBtn) override { throw std::runtime_error("click failed"); }
  } nav;
  nav.Button(nbNext)->setEnabled(true);
  nav.show();
  TKivNavButton* next = nav.Button(nbNext);
  QTest::mousePress(next, Qt::LeftButton);
  EXPECT_THROW(next->TimerExpired(), std::runtime_error);
  EXPECT_FALSE(next->RepeatTimer()->isActive());
  next->setDown(false);
}

}  // namespace
