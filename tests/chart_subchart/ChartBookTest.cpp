// The chart book: pages that get a chart and a caption, deleting with its confirmation and
// veto, and the toolbar of the active page.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QFrame>
#include <algorithm>

#include "ComponentText.h"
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
  EXPECT_EQ(owner.ComponentCount(), 3);  // the book, the other page's chart and bar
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

// A book on a form: found by name, its settings written and read back, the handlers bound by
// name, and a toolbar for the active page once the form has loaded.
TEST(BookInAForm, SettingsComeBackFromAFormFile) {
  const TClassInfo* cls = GetClass("TChartBook");
  ASSERT_EQ(cls, TChartBook::StaticClass());
  TComponent form(nullptr);
  form.SetName("Form1");
  auto* book = dynamic_cast<TChartBook*>(cls->NewComponent(&form));
  ASSERT_NE(book, nullptr);
  book->SetName("ChartBook1");
  EXPECT_EQ(book->TabPosition(), tpBottom);
  QStringList lines = PropertyLines(&form);
  lines.removeIf([](const QString& l) { return l.startsWith("Left =") || l.startsWith("Top =") ||
                                               l.startsWith("Width =") || l.startsWith("Height ="); });
  EXPECT_EQ(lines, QStringList());  // every default is the declared one

  int made = 0;
  RegisterHandler<TNewChartEvent>("BookNewChart", [&](TChartBook*, TCustomChart*) { ++made; });
  sysutils::ScopeGuard forget([] { UnregisterHandler("BookNewChart"); });
  TComponent copy(nullptr);
  ReadComponentText("object Form1: TComponent\n  object ChartBook1: TChartBook\n    Width = 400\n"
                    "    Height = 300\n    ShowToolbar = True\n    TabPosition = tpTop\n"
                    "    OnDeleteChart = BookDeleteChart\n    OnNewChart = BookNewChart\n  end\nend\n",
                    &copy);
  auto* back = dynamic_cast<TChartBook*>(copy.FindComponent("ChartBook1"));
  ASSERT_NE(back, nullptr);
  EXPECT_FALSE(back->Loading());
  EXPECT_TRUE(back->ShowToolbar());
  EXPECT_EQ(back->TabPosition(), tpTop);
  EXPECT_EQ(back->tabPosition(), QTabWidget::North);
  EXPECT_EQ(back->OnDeleteChart.Name(), "BookDeleteChart");
  EXPECT_EQ(back->objectName(), "ChartBook1");
  // Loaded: pages get their chart, from the form's owner, with the toolbar the setting asks for.
  back->NewClick();
  EXPECT_EQ(made, 1);
  ASSERT_NE(back->ActiveChart(), nullptr);
  EXPECT_EQ(back->ActiveChart()->Owner(), &copy);
  EXPECT_NE(back->ActiveToolbar(), nullptr);
  QStringList written = PropertyLines(&copy);
  for (const char* line : {"ShowToolbar = True", "TabPosition = tpTop", "OnDeleteChart = BookDeleteChart",
                           "OnNewChart = BookNewChart"})
    EXPECT_TRUE(written.contains(line)) << line;
}

// A True ShowToolbar read from a form gives the active page its toolbar, linked to its chart.
TEST(BookInAForm, AShownToolbarReadFromAFormIsOnTheActivePage) {
  TComponent form(nullptr);
  TChartBook book(&form);
  book.SetName("ChartBook1");
  book.NewClick();
  book.NewClick();
  EXPECT_EQ(book.ActiveToolbar(), nullptr);
  ReadComponentText("object ChartBook1: TChartBook\n  ShowToolbar = True\nend\n", &book);
  EXPECT_FALSE(book.Loading());
  ASSERT_NE(book.ActiveToolbar(), nullptr);
  EXPECT_FALSE(book.ActiveToolbar()->isHidden());
  EXPECT_EQ(book.ActiveToolbar()->Panel(), book.ActiveChart());
  for (QObject* child : book.widget(0)->children()) EXPECT_EQ(dynamic_cast<TKivCommander*>(child), nullptr);
}
