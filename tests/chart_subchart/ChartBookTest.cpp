// The chart book: pages that get a chart and a caption, deleting with its confirmation and
// veto, and the toolbar of the active page.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QFrame>
#include <algorithm>

#include "KivChartBook.h"
#include "KivComma.h"
#include "MessageDialog.h"
#include "QtTestEnv.h"
#include "ScopeGuard.h"

namespace {
struct Book : ::testing::Test {
  TComponent owner{nullptr};
  std::unique_ptr<TChartBook> book;
  ui::TMessageBoxProc saved;
  int asked = 0;
  void SetUp() override {
    saved = ui::SetMessageBoxProc([this](const ui::TMessageBox&) {
      ++asked;
      return int(ui::mrYes);
    });
    book = std::make_unique<TChartBook>(&owner);
  }
  void TearDown() override {
    book.reset();
    ui::SetMessageBoxProc(saved);
  }
};
}  // namespace

TEST_F(Book, NewPagesGetAChartAndACaption) {
  EXPECT_EQ(book->count(), 0);
  EXPECT_EQ(book->tabPosition(), QTabWidget::South);
  book->NewClick();
  ASSERT_EQ(book->count(), 1);
  EXPECT_EQ(book->tabText(0), "Chart1");
  ASSERT_NE(book->ActiveChart(), nullptr);
  EXPECT_EQ(book->ActiveChart()->Name(), "Chart1");
  EXPECT_EQ(book->ActiveChart()->Owner(), &owner);
  // The next free name, whatever else the owner holds.
  TChart other(&owner);
  other.SetName("Chart2");
  book->NewClick();
  EXPECT_EQ(book->currentIndex(), 1);
  EXPECT_EQ(book->tabText(1), "Chart2");
  EXPECT_EQ(book->ActiveChart()->Name(), "Chart3");
  // A page added in code gets a chart too.
  auto* page = new QWidget;
  int announced = 0;
  book->OnNewChart = [&](TChartBook*, TCustomChart* chart) {
    ++announced;
    EXPECT_NE(chart, nullptr);
  };
  book->addTab(page, QString());
  EXPECT_NE(book->HasChart(page), nullptr);
  EXPECT_EQ(book->tabText(2), "Chart3");
  EXPECT_EQ(announced, 1);
}

TEST_F(Book, DeletingAsksMayBeVetoedAndActivatesThePageInItsPlace) {
  for (int i = 0; i < 3; ++i) book->NewClick();
  book->setCurrentIndex(1);
  TCustomChart* middle = book->ActiveChart();
  bool allow = false;
  book->OnDeleteChart = [&](TChartBook*, TCustomChart* chart, bool& ok) {
    EXPECT_EQ(chart, middle);
    ok = allow;
  };
  book->DeleteClick();
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(book->count(), 3);
  allow = true;
  book->DeleteClick();
  ASSERT_EQ(book->count(), 2);
  EXPECT_EQ(book->currentIndex(), 1);
  EXPECT_EQ(book->tabText(1), "Chart3");
  EXPECT_EQ(owner.FindComponent("Chart2"), nullptr);
  book->OnDeleteChart = nullptr;
  book->DeleteClick();
  book->DeleteClick();
  EXPECT_EQ(book->count(), 0);
  EXPECT_EQ(book->currentIndex(), -1);
  book->PopupMenuPopup();
  EXPECT_FALSE(book->DeleteItem->isEnabled());
}

TEST_F(Book, ToolbarShowsOnTheActivePageOnly) {
  book->NewClick();
  book->NewClick();
  book->setCurrentIndex(0);
  book->SetToolbar(true);
  TKivCommander* bar = book->ActiveToolbar();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->Panel(), book->ActiveChart());
  for (QObject* child : book->widget(1)->children()) EXPECT_EQ(dynamic_cast<TKivCommander*>(child), nullptr);
  book->PopupMenuPopup();
  EXPECT_TRUE(book->ViewToolbarItem->isChecked());
  // Hidden through the menu, then a new page comes with a toolbar of its own.
  book->ViewToolbarItem->trigger();
  EXPECT_TRUE(bar->isHidden());
  book->NewClick();
  ASSERT_NE(book->ActiveToolbar(), nullptr);
  EXPECT_EQ(book->ActiveToolbar()->Panel(), book->ActiveChart());
}

// The bar is the book's owner's, like the charts, flat and at the top; it leaves the owner with
// its page.
TEST_F(Book, ToolbarBelongsToTheBooksOwnerFlatAtTheTop) {
  book->SetToolbar(true);
  book->NewClick();
  book->NewClick();
  for (int i = 0; i < 2; ++i) {
    book->setCurrentIndex(i);
    TKivCommander* bar = book->ActiveToolbar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->Owner(), &owner);
    EXPECT_EQ(bar->Align(), alTop);
    EXPECT_EQ(bar->BevelOuter(), bvNone);
    EXPECT_EQ(bar->parentWidget(), book->widget(i));
  }
  const TComponent* gone = book->ActiveToolbar();
  book->DeleteClick();
  const std::vector<TComponent*>& owned = owner.ComponentList();
  EXPECT_EQ(std::find(owned.begin(), owned.end(), gone), owned.end());
  EXPECT_EQ(owner.ComponentCount(), 2);  // the other page's chart and bar
}

TEST_F(Book, ToolbarLineRunsAlongTheBottomOfTheBar) {
  book->resize(500, 300);
  book->SetToolbar(true);
  book->NewClick();
  book->show();
  QCoreApplication::processEvents();
  TKivCommander* bar = book->ActiveToolbar();
  ASSERT_NE(bar, nullptr);
  EXPECT_GT(bar->width(), 400);
  // The bar's own separators stand upright; the line under it lies flat.
  QFrame* line = nullptr;
  for (QFrame* f : bar->findChildren<QFrame*>(Qt::FindDirectChildrenOnly))
    if (f->frameShape() == QFrame::HLine) line = f;
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->geometry(), QRect(0, bar->height() - 1, bar->width(), 1));
  // And again when the book is resized.
  book->resize(700, 300);
  QCoreApplication::processEvents();
  EXPECT_EQ(line->geometry(), QRect(0, bar->height() - 1, bar->width(), 1));
}
