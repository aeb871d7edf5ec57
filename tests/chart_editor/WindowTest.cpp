// The chart editor window: the tab it opens on, the tabs it hides, the series list's buttons,
// and its remembered placement.
#include <QGuiApplication>
#include <functional>
#include <QComboBox>
#include <QFontDialog>
#include <QMenu>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTabBar>
#include <QToolButton>
#include <QWindow>

#include "EditorChart.h"
#include "KivChartGrid.h"
#include "KivConst.h"
#include "KivEdi3D.h"
#include "KivEdiAxis.h"
#include "KivEdiGene.h"
#include "KivEdiLege.h"
#include "KivEdiPage.h"
#include "KivEdiPane.h"
#include "KivEdiSeri.h"
#include "KivEdiTitl.h"
#include "KivEdiWall.h"
#include "KivExport.h"
#include "KivGanttBubble.h"
#include "KivStore.h"
#include "KivEditTools.h"
#include "KivLisB.h"
#include "KivFunci.h"
#include "KivFuncEdit.h"
#include "KivPanelHost.h"
#include "KivPrevi.h"
#include "Kivrussian.h"
#include "ScopeGuard.h"

namespace {
using Form = std::unique_ptr<TChartEditForm>;

Form OpenOn(TCustomChart* chart, int startTab = -1, TChartEditorHiddenTabs hidden = 0) {
  Form f = std::make_unique<TChartEditForm>();
  f->SetChart(chart);
  f->StartTab = startTab;
  f->HiddenTabs = hidden;
  f->FormShow();
  return f;
}

// The body once in English and once in Russian; English again afterwards, also on failure.
template <class Body>
void InBothLanguages(Body body) {
  for (const bool russian : {false, true}) {
    SCOPED_TRACE(russian ? "Russian" : "English");
    if (russian) KivSetRussian();
    const sysutils::ScopeGuard english([] { KivSetEnglish(); });
    body();
  }
}

constexpr unsigned Bit(int n) {
  return 1u << n;
}
}  // namespace

TEST_F(EditorTest, StartTabOpensItsPage) {
  TEditorChart c;
  struct Case {
    int StartTab;
    const char* Main;
    int Sub;  // the "Chart" sub-tab, or -1 when the main tab is another
  };
  const Case cases[] = {
      {-1, "TabChart", 0},       {cetMain, "TabChart", 0},   {cetGeneral, "TabChart", 1},
      {cetAxis, "TabChart", 2},  {cetTitles, "TabChart", 3}, {cetLegend, "TabChart", 4},
      {cetPanel, "TabChart", 5}, {cetPaging, "TabChart", 6}, {cetWalls, "TabChart", 7},
      {cet3D, "TabChart", 8},    {cetAllSeries, "TabChart", 0}, {cetSeriesData, "TabData", -1},
      {cetExport, "TabExport", -1}, {cetTools, "TabTools", -1},  {cetPrintPreview, "TabPrint", -1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.StartTab);
    Form f = OpenOn(c.Chart, k.StartTab);
    EXPECT_EQ(f->MainPage->currentWidget()->objectName(), k.Main);
    if (k.Sub >= 0) { EXPECT_EQ(f->SubPage->currentIndex(), k.Sub); }
  }
}

TEST_F(EditorTest, TheToolsAndPrintTabsBuildTheirPagesWhenOpened) {
  TEditorChart c;
  Form tools = OpenOn(c.Chart, cetTools);
  ASSERT_NE(tools->ToolsPage, nullptr);
  EXPECT_EQ(tools->ToolsPage->Tools(), c.Chart->Tools());
  EXPECT_TRUE(tools->TabTools->isAncestorOf(tools->ToolsPage));
  EXPECT_EQ(tools->PageOf(tools->TabTools), tools->ToolsPage);
  Form print = OpenOn(c.Chart, cetPrintPreview);
  ASSERT_NE(print->PreviewPage, nullptr);
  EXPECT_FALSE(print->PreviewPage->isWindow());
}

// Opened on the series list (with no start tab, or on it as EditChart opens the window), the
// list has its first series selected and the focus, with the tree and without.
TEST_F(EditorTest, OpenedOnTheSeriesListTheListHasTheFocus) {
  for (const bool tree : {false, true})
    for (const int start : {-1, int(cetMain)}) {
      SCOPED_TRACE(testing::Message() << "tree " << tree << ", start tab " << start);
      TEditorChart c(2);
      Form f = std::make_unique<TChartEditForm>();
      f->RememberPosition = f->RememberSize = false;
      f->SetTreeMode(tree);
      f->SetChart(c.Chart);
      f->StartTab = start;
      f->FormShow();
      f->show();
      QCoreApplication::processEvents();
      EXPECT_EQ(f->LBSeries->currentRow(), 0);
      QWidget* focus = f->focusWidget();
      EXPECT_EQ(focus, f->LBSeries) << (focus ? focus->objectName().toStdString() : "none");
      f->hide();
    }
}

TEST_F(EditorTest, HiddenTabsAndTheStartTabWalk) {
  TEditorChart c;
  unsigned allChart = 0;
  for (int t = cetMain; t <= cet3D; ++t) allChart |= Bit(t);
  const unsigned generalTo3D = allChart & ~Bit(cetMain);

  Form none = OpenOn(c.Chart, -1, allChart);
  EXPECT_FALSE(none->MainPage->isTabVisible(none->MainPage->indexOf(none->TabChart)));

  Form axis = OpenOn(c.Chart, cetGeneral, Bit(cetGeneral));
  EXPECT_EQ(axis->SubPage->currentWidget(), axis->TabAxis);

  // Right from 5 finds nothing: left again, down to the series list.
  Form list = OpenOn(c.Chart, cetPanel, generalTo3D);
  EXPECT_EQ(list->MainPage->currentWidget(), list->TabChart);
  EXPECT_EQ(list->SubPage->currentWidget(), list->TabSeriesList);

  // The export page's "Native" tab is the export page's business: no tab of the window goes.
  Form native = OpenOn(c.Chart, -1, Bit(cetExportNative));
  for (int i = 0; i < native->MainPage->count(); ++i) EXPECT_TRUE(native->MainPage->isTabVisible(i)) << i;

  Form series = OpenOn(c.Chart, -1, Bit(cetAllSeries) | Bit(cetSeriesData));
  EXPECT_FALSE(series->TabShown(series->TabSeries));
  EXPECT_FALSE(series->TabShown(series->TabData));
  EXPECT_TRUE(series->TabShown(series->TabExport));
}

TEST_F(EditorTest, SeriesButtonsFollowTheOptionsAndTheSeriesStyle) {
  TEditorChart c(3);
  c.Series[1]->SetStyle(1u << tssDenyClone);
  Form f = OpenOn(c.Chart);
  f->LBSeries->setCurrentRow(1);
  EXPECT_FALSE(f->BCloneSeries->isEnabled());
  EXPECT_TRUE(f->BDeleteSeries->isEnabled());
  EXPECT_TRUE(f->BMoveUP->isEnabled());
  EXPECT_TRUE(f->BMoveDown->isEnabled());
  f->LBSeries->setCurrentRow(0);
  EXPECT_TRUE(f->BCloneSeries->isEnabled());
  EXPECT_FALSE(f->BMoveUP->isEnabled());

  Form noDelete = std::make_unique<TChartEditForm>();
  noDelete->EditorOptions = KivDefaultEditorOptions & ~Bit(ceDelete) & ~Bit(ceOrderSeries);
  noDelete->SetChart(c.Chart);
  noDelete->FormShow();
  for (int row = 0; row < 3; ++row) {
    noDelete->LBSeries->setCurrentRow(row);
    EXPECT_FALSE(noDelete->BDeleteSeries->isEnabled()) << row;
    EXPECT_FALSE(noDelete->LBSeries->AllowDeleteSeries) << row;
  }
  EXPECT_FALSE(noDelete->BMoveUP->isVisibleTo(noDelete.get()));
  EXPECT_FALSE(noDelete->LBSeries->EnableDragSeries);
}

TEST_F(EditorTest, DeleteRemovesTheSelectedSeriesAndTheButtonsFollow) {
  TEditorChart c(2);
  Form f = std::make_unique<TChartEditForm>();
  f->EditorOptions = KivDefaultEditorOptions & ~Bit(ceAskDelete);
  f->SetChart(c.Chart);
  f->FormShow();
  f->LBSeries->setCurrentRow(1);
  f->BDeleteSeriesClick();
  EXPECT_EQ(c.Chart->SeriesCount(), 1);
  EXPECT_EQ(c.Chart->Series(0), c.Series[0]);
  EXPECT_EQ(f->LBSeries->count(), 1);
  f->LBSeries->setCurrentRow(0);
  f->BDeleteSeriesClick();
  EXPECT_EQ(f->LBSeries->count(), 0);
  EXPECT_FALSE(f->BDeleteSeries->isEnabled());
  EXPECT_FALSE(f->BRenameSeries->isEnabled());
}

TEST_F(EditorTest, HelpButtonFollowsTheHelpOption) {
  TEditorChart c;
  for (const bool help : {true, false}) {
    TChartEditForm f;
    f.EditorOptions = help ? KivDefaultEditorOptions : KivDefaultEditorOptions & ~Bit(ceHelp);
    f.SetChart(c.Chart);
    f.CheckHelpFile();
    EXPECT_EQ(f.BHelp->isVisibleTo(&f), help);
    // No help file is installed here: the path stays empty either way (the window then has no
    // help button in its title bar, and "&Help..." says so when pressed).
    EXPECT_TRUE(f.HelpFile().isEmpty());
  }
}

TEST_F(EditorTest, CaptionNamesTheChartUnlessACallerGaveOne) {
  TEditorChart c;
  Form f = OpenOn(c.Chart);
  EXPECT_EQ(f->windowTitle(), "Editing Chart1");
  Form given = std::make_unique<TChartEditForm>();
  given->setWindowTitle("Mine");
  given->SetChart(c.Chart);
  given->FormShow();
  EXPECT_EQ(given->windowTitle(), "Mine");
}

TEST_F(EditorTest, NoToolClassesNoToolsTab) {
  TKivToolTypes& types = KivToolTypes();
  std::vector<const TClassInfo*> saved;
  while (types.Count() > 0) {
    saved.push_back(types.Get(0));
    types.Remove(types.Get(0));
  }
  TEditorChart c;
  Form f = OpenOn(c.Chart);
  for (const TClassInfo* cls : saved) types.Add(cls);
  EXPECT_FALSE(f->TabShown(f->TabTools));
  Form again = OpenOn(c.Chart);
  EXPECT_EQ(again->TabShown(again->TabTools), !saved.empty());
}

TEST_F(EditorTest, AChartFreedWhileTheWindowIsOpenIsForgotten) {
  auto c = std::make_unique<TEditorChart>();
  Form f = OpenOn(c->Chart, cetTools);
  f->EditedSeries = c->Series[0];
  c.reset();
  EXPECT_EQ(f->Chart(), nullptr);
  EXPECT_EQ(f->EditedSeries, nullptr);
  EXPECT_EQ(f->LBSeries->count(), 0);
  f.reset();  // and saving the placement needs no chart
  EXPECT_FALSE(EditorOptionStored("Left"));
}

// ---------------------------------------------------------------- placement

TEST_F(EditorTest, StoredPlacementIsKeptOnTheScreenAndAboveTheMinimum) {
  TEditorChart c;
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  struct Case {
    int Left, Top, Width, Height;
    int WantLeft, WantTop, WantWidth, WantHeight;
  };
  const Case cases[] = {
      {screen.width() + 50, 20, 300, 250, screen.width() - 300, 20, 300, 250},
      {-30, -5, 50, 99, 0, 0, 100, 100},
      {10, screen.height() + 1, 500, 400, 10, screen.height() - 400, 500, 400},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Left);
    KivSaveIntegerOption("Left", k.Left);
    KivSaveIntegerOption("Top", k.Top);
    KivSaveIntegerOption("Width", k.Width);
    KivSaveIntegerOption("Height", k.Height);
    TChartEditForm f;
    f.SetChart(c.Chart);
    EXPECT_EQ(f.width(), k.WantWidth);
    EXPECT_EQ(f.height(), k.WantHeight);
    EXPECT_EQ(f.x(), k.WantLeft);
    EXPECT_EQ(f.y(), k.WantTop);
  }
}

TEST_F(EditorTest, PlacementIsRestoredOnlyWhenRemembered) {
  TEditorChart c;
  KivSaveIntegerOption("Left", 33);
  KivSaveIntegerOption("Top", 44);
  KivSaveIntegerOption("Width", 555);
  TChartEditForm f;
  const QSize designed = f.size();
  f.RememberSize = false;
  f.SetChart(c.Chart);
  EXPECT_EQ(f.size(), designed);
  EXPECT_EQ(f.pos(), QPoint(33, 44));
  f.RememberPosition = false;
}

TEST_F(EditorTest, MovingOnlyStoresThePositionAndNoSize) {
  TEditorChart c;
  {
    TChartEditForm f;
    f.SetChart(c.Chart);
    EXPECT_EQ(f.size(), QSize(KivMsg_DefaultEditorSize.toInt(), KivMsg_DefaultEditorHeight.toInt()));
    f.move(61, 72);
  }
  EXPECT_EQ(KivReadIntegerOption("Left", -1), 61);
  EXPECT_EQ(KivReadIntegerOption("Top", -1), 72);
  EXPECT_FALSE(EditorOptionStored("Width"));
  EXPECT_FALSE(EditorOptionStored("Height"));
}

// A shown window stores its width and its height each only when it differs from the default
// numbers, whatever the window did by itself while it was open.
TEST_F(EditorTest, AShownWindowStoresOnlyASizeOtherThanTheDefault) {
  const QSize designed(KivMsg_DefaultEditorSize.toInt(), KivMsg_DefaultEditorHeight.toInt());
  struct Case {
    QSize Chosen;
    bool WidthStored, HeightStored;
  };
  const Case cases[] = {
      {designed, false, false},
      {designed + QSize(94, 0), true, false},
      {designed + QSize(0, 60), false, true},
      {designed + QSize(40, 30), true, true},
  };
  TEditorChart c;
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.Chosen.width() << "x" << k.Chosen.height());
    QSettings settings(QStringLiteral("Orvane Software"), QStringLiteral("Kivgraf Pro"));
    settings.beginGroup(QStringLiteral("Editor"));
    settings.remove(QString());
    settings.sync();
    {
      TChartEditForm f;
      f.SetTreeMode(false);
      f.SetChart(c.Chart);
      KivTranslateControl(&f);
      f.FormShow();
      f.show();
      QCoreApplication::processEvents();
      f.resize(k.Chosen);
      QCoreApplication::processEvents();
      f.hide();
    }
    EXPECT_EQ(EditorOptionStored("Width"), k.WidthStored);
    EXPECT_EQ(EditorOptionStored("Height"), k.HeightStored);
    if (k.WidthStored) {
      EXPECT_EQ(KivReadIntegerOption("Width", -1), k.Chosen.width());
    }
    if (k.HeightStored) {
      EXPECT_EQ(KivReadIntegerOption("Height", -1), k.Chosen.height());
    }
    EXPECT_TRUE(EditorOptionStored("Left"));
  }
}


// Only a size other than the default is written: closing at the default size writes no size,
// and the one stored before stays.
TEST_F(EditorTest, ADefaultSizeIsNotStoredAndLeavesAnOlderSize) {
  TEditorChart c;
  {
    TChartEditForm f;
    f.SetChart(c.Chart);
    f.resize(600, 450);
  }
  EXPECT_EQ(KivReadIntegerOption("Width", -1), 600);
  EXPECT_EQ(KivReadIntegerOption("Height", -1), 450);
  {
    TChartEditForm f;
    f.SetChart(c.Chart);
    ASSERT_EQ(f.size(), QSize(600, 450));
    f.resize(KivMsg_DefaultEditorSize.toInt(), 500);
  }
  EXPECT_EQ(KivReadIntegerOption("Width", -1), 600);
  EXPECT_EQ(KivReadIntegerOption("Height", -1), 500);
  {
    TChartEditForm f;
    f.SetChart(c.Chart);
    f.resize(KivMsg_DefaultEditorSize.toInt(), KivMsg_DefaultEditorHeight.toInt());
  }
  TChartEditForm f;
  f.SetChart(c.Chart);
  EXPECT_EQ(f.size(), QSize(600, 500));
}

TEST_F(EditorTest, WithoutAStoredPositionTheWindowOpensOverTheWindowThatOpenedIt) {
  TEditorChart c;
  QWidget main;
  main.setGeometry(120, 90, 640, 480);
  main.show();
  // A size stored by an earlier window, as after its first close.
  KivSaveIntegerOption("Width", 600);
  KivSaveIntegerOption("Height", 400);
  struct Case {
    bool RememberPosition;
    bool PositionStored;
  };
  for (const Case k : {Case{false, false}, Case{false, true}, Case{true, false}}) {
    SCOPED_TRACE(testing::Message() << k.RememberPosition << k.PositionStored);
    if (k.PositionStored) {
      KivSaveIntegerOption("Left", 7);
      KivSaveIntegerOption("Top", 9);
    }
    {
      TChartEditForm f(&main);
      f.RememberPosition = k.RememberPosition;
      f.SetChart(c.Chart);
      EXPECT_EQ(f.size(), QSize(600, 400));
      f.show();
      QCoreApplication::processEvents();
      EXPECT_LE((f.geometry().center() - main.geometry().center()).manhattanLength(), 4)
          << f.geometry().x() << "," << f.geometry().y();
      f.hide();
    }
    QSettings settings(QStringLiteral("Orvane Software"), QStringLiteral("Kivgraf Pro"));
    settings.beginGroup(QStringLiteral("Editor"));
    settings.remove(QStringLiteral("Left"));
    settings.remove(QStringLiteral("Top"));
  }
}

TEST_F(EditorTest, AWindowNeverShownNorMovedStoresNoPosition) {
  TEditorChart c;
  {
    TChartEditForm f;
    f.SetChart(c.Chart);
  }
  // Its 0,0 is nobody's choice: stored, it would open the next window in the screen's corner.
  EXPECT_FALSE(EditorOptionStored("Left"));
  EXPECT_FALSE(EditorOptionStored("Top"));
}

// The window opens at its default size and keeps it (or the user's) whichever page is shown; a
// page bigger than its tab is not squeezed but scrolls, so every part of it can be reached.
TEST_F(EditorTest, TheWindowKeepsItsSizeAndEveryPageScrollsIntoReach) {
  InBothLanguages([&] {
    TEditorChart c;
    TChartEditForm f;
    // The size chosen below is the user's: not to be stored for the next language's window.
    f.RememberPosition = f.RememberSize = false;
    f.SetTreeMode(false);
    f.SetChart(c.Chart);
    KivTranslateControl(&f);
    f.FormShow();
    f.show();
    QCoreApplication::processEvents();
    const int ppi = f.logicalDpiY() > 0 ? f.logicalDpiY() : 96;
    const QSize designed(KivMsg_DefaultEditorSize.toInt() * ppi / 96, KivMsg_DefaultEditorHeight.toInt() * ppi / 96);
    EXPECT_EQ(f.size(), designed);
    auto visitAll = [&](const QSize& want) {
      auto visit = [&](QWidget* sheet, QTabWidget* pages) {
        SCOPED_TRACE(pages->tabText(pages->indexOf(sheet)).toStdString());
        if (pages == f.SubPage)
          f.ShowSubTab(sheet);
        else
          f.ShowMainTab(sheet);
        // Twice: a page lays itself out before its scroll area measures it.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        EXPECT_EQ(f.size(), want);
        EXPECT_LE(f.MainPage->mapTo(&f, QPoint(0, f.MainPage->height())).y(), f.height());
        QWidget* page = f.PageOf(sheet);
        if (!page) return;
        auto* scroller = qobject_cast<QScrollArea*>(page->parentWidget()->parentWidget());
        ASSERT_NE(scroller, nullptr);
        EXPECT_GE(page->width(), page->minimumSizeHint().width());
        EXPECT_GE(page->height(), page->minimumSizeHint().height());
        // Scrolled to its far corner, the page's bottom right shows in the view.
        scroller->horizontalScrollBar()->setValue(scroller->horizontalScrollBar()->maximum());
        scroller->verticalScrollBar()->setValue(scroller->verticalScrollBar()->maximum());
        const QPoint corner = page->mapTo(scroller->viewport(), QPoint(page->width(), page->height()));
        EXPECT_LE(corner.x(), scroller->viewport()->width());
        EXPECT_LE(corner.y(), scroller->viewport()->height());
        scroller->horizontalScrollBar()->setValue(0);
        scroller->verticalScrollBar()->setValue(0);
      };
      for (int i = 1; i < f.SubPage->count(); ++i)
        if (f.SubPage->isTabVisible(i)) visit(f.SubPage->widget(i), f.SubPage);
      for (int i = 1; i < f.MainPage->count(); ++i)
        if (f.MainPage->isTabVisible(i)) visit(f.MainPage->widget(i), f.MainPage);
    };
    visitAll(designed);
    // A size of the user's stays, smaller or bigger.
    for (const QSize chosen : {designed - QSize(60, 40), designed + QSize(150, 100)}) {
      f.resize(chosen);
      QCoreApplication::processEvents();
      visitAll(chosen);
    }
    f.hide();
  });
}

TEST_F(EditorTest, TheSeriesGalleryIsAModalChildOfTheEditorThatOpenedIt) {
  TEditorChart c;
  QWidget main;
  main.resize(640, 480);
  new TKivPanelHost(c.Chart, &main);  // the chart lives in the program's window
  main.show();
  TChartEditForm f(&main);
  f.setWindowModality(Qt::ApplicationModal);  // as when it runs modally
  f.SetChart(c.Chart);
  f.FormShow();
  f.show();
  QCoreApplication::processEvents();
  int opened = 0;
  ui::ModalHook = [&](QDialog* dialog) {
    ++opened;
    EXPECT_EQ(dialog->parentWidget(), &f);
    EXPECT_TRUE(dialog->isModal());
    dialog->show();
    EXPECT_EQ(dialog->windowHandle()->transientParent(), f.windowHandle());
    dialog->hide();
    return int(QDialog::Rejected);
  };
  const int before = c.Chart->SeriesCount();
  f.BAddSeries->click();
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(c.Chart->SeriesCount(), before);
  f.hide();
}

TEST_F(EditorTest, TreeModeAndGroupsAreRemembered) {
  TEditorChart c;
  KivSaveBoolOption("TreeMode", true);
  {
    TChartEditForm f;
    EXPECT_TRUE(f.TreeMode());
    EXPECT_FALSE(f.EditorOptions & Bit(ceGroups));
    f.SetChart(c.Chart);
    f.FormShow();
    f.ViewGroupsClick();
  }
  EXPECT_TRUE(KivReadBoolOption("SeriesGroups", false));
  EXPECT_TRUE(EditorOptionStored("TreeWidth"));
  TChartEditForm f;
  EXPECT_TRUE(f.EditorOptions & Bit(ceGroups));
}

TEST_F(EditorTest, ShowingTheWindowAndItsChartTabTellsTheExtensions) {
  TEditorChart c;
  std::vector<QWidget*> tabs;
  KivOnShowEditor().push_back([&tabs](TChartEditForm*, QWidget* tab) { tabs.push_back(tab); });
  sysutils::ScopeGuard drop([] { KivOnShowEditor().pop_back(); });
  Form f = OpenOn(c.Chart, cetSeriesData);
  ASSERT_EQ(tabs.size(), 1u);
  EXPECT_EQ(tabs[0], nullptr);
  f->MainPage->setCurrentWidget(f->TabChart);
  ASSERT_EQ(tabs.size(), 2u);
  EXPECT_EQ(tabs[1], f->TabChart);
}

TEST_F(EditorTest, HighlightFollowsTheShownTab) {
  TEditorChart c;
  Form f = std::make_unique<TChartEditForm>();
  f->HighLightTabs = true;
  f->SetChart(c.Chart);
  f->FormShow();
  const QColor highlight = f->palette().color(QPalette::Highlight);
  f->ShowSubTab(f->TabLegend);
  EXPECT_EQ(f->SubPage->tabBar()->tabTextColor(f->SubPage->indexOf(f->TabLegend)), highlight);
  f->ShowSubTab(f->TabWalls);
  EXPECT_NE(f->SubPage->tabBar()->tabTextColor(f->SubPage->indexOf(f->TabLegend)), highlight);
  EXPECT_EQ(f->SubPage->tabBar()->tabTextColor(f->SubPage->indexOf(f->TabWalls)), highlight);
}

TEST_F(EditorTest, EachTabBuildsItsPageOnceForTheEditedPart) {
  TEditorChart c(2);
  Form f = std::make_unique<TChartEditForm>();
  f->EditedWall = c.Chart->BackWall();
  f->EditedTitle = c.Chart->Foot();
  f->SetChart(c.Chart);
  f->FormShow();
  for (int round = 0; round < 2; ++round)
    for (int i = 1; i < f->SubPage->count(); ++i) f->ShowSubTab(f->SubPage->widget(i));
  auto page = [&f](QWidget* sheet) { return f->PageOf(sheet); };
  EXPECT_NE(dynamic_cast<TFormKivGeneral*>(page(f->TabGeneral)), nullptr);
  auto* axis = dynamic_cast<TFormKivAxis*>(page(f->TabAxis));
  ASSERT_NE(axis, nullptr);
  EXPECT_EQ(axis->EditedAxis, c.Chart->LeftAxis());
  auto* title = dynamic_cast<TFormKivTitle*>(page(f->TabTitle));
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->TheTitle(), c.Chart->Foot());
  EXPECT_NE(dynamic_cast<TFormKivLegend*>(page(f->TabLegend)), nullptr);
  EXPECT_NE(dynamic_cast<TFormKivPanel*>(page(f->TabPanel)), nullptr);
  EXPECT_NE(dynamic_cast<TFormKivPage*>(page(f->TabPaging)), nullptr);
  auto* wall = dynamic_cast<TFormKivWall*>(page(f->TabWalls));
  ASSERT_NE(wall, nullptr);
  EXPECT_EQ(wall->Wall(), c.Chart->BackWall());
  EXPECT_NE(dynamic_cast<TFormKiv3D*>(page(f->Tab3D)), nullptr);
  for (int i = 1; i < f->SubPage->count(); ++i) {
    int pages = 0;
    for (QWidget* w : f->SubPage->widget(i)->findChildren<QWidget*>()) pages += w->property("KivPage").toBool();
    EXPECT_EQ(pages, 1) << i;
  }
  // The series tab shows the list's series.
  f->LBSeries->setCurrentRow(1);
  f->LBSeriesEditSeries();
  ASSERT_NE(f->SeriesPage, nullptr);
  EXPECT_EQ(f->MainPage->currentWidget(), f->TabSeries);
  EXPECT_EQ(f->SeriesPage->CurrentSeries(), c.Series[1]);
  EXPECT_EQ(f->SeriesPage->CBSeries->count(), 2);
  // The export page is the window's: no Close button of its own.
  f->ShowMainTab(f->TabExport);
  auto* exportPage = dynamic_cast<TKivExportForm*>(f->ExportPage);
  ASSERT_NE(exportPage, nullptr);
  EXPECT_FALSE(exportPage->BClose->isVisibleTo(exportPage));
  // Each visit unchecks the native stream's size (measuring it again at every change would
  // stream the whole chart), never the picture's.
  exportPage->CBNativeSize->setChecked(true);
  exportPage->CBFileSize->setChecked(true);
  f->ShowMainTab(f->TabSeries);
  f->ShowMainTab(f->TabExport);
  EXPECT_FALSE(exportPage->CBNativeSize->isChecked());
  EXPECT_TRUE(exportPage->CBFileSize->isChecked());
}

// The axis or title the user picks on a page stays picked when the tab is left and shown again;
// the edited axis and title are only where the pages start.
TEST_F(EditorTest, APagesChosenPartSurvivesLeavingItsTab) {
  TEditorChart c;
  Form f = std::make_unique<TChartEditForm>();
  f->EditedTitle = c.Chart->Foot();
  f->RememberPosition = f->RememberSize = false;
  f->SetChart(c.Chart);
  f->show();  // the pages fill their lists when shown
  QCoreApplication::processEvents();
  f->ShowSubTab(f->TabAxis);
  f->ShowSubTab(f->TabTitle);
  auto* axis = dynamic_cast<TFormKivAxis*>(f->PageOf(f->TabAxis));
  auto* title = dynamic_cast<TFormKivTitle*>(f->PageOf(f->TabTitle));
  ASSERT_NE(axis, nullptr);
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(axis->EditedAxis, c.Chart->LeftAxis());
  EXPECT_EQ(title->TheTitle(), c.Chart->Foot());

  f->ShowSubTab(f->TabAxis);
  const int bottom = KivItemOfAxis(c.Chart, c.Chart->BottomAxis());
  axis->LBAxes->setCurrentRow(bottom);
  ASSERT_EQ(axis->EditedAxis, c.Chart->BottomAxis());
  f->ShowSubTab(f->TabTitle);
  title->SelectTitle(title->TitleIndex(c.Chart->SubTitle()));
  ASSERT_EQ(title->TheTitle(), c.Chart->SubTitle());
  for (QWidget* sheet : {f->TabGeneral, f->TabAxis, f->TabTitle, f->TabGeneral}) f->ShowSubTab(sheet);
  f->ShowMainTab(f->TabData);
  f->ShowSubTab(f->TabAxis);
  EXPECT_EQ(axis->EditedAxis, c.Chart->BottomAxis());
  EXPECT_EQ(axis->LBAxes->currentRow(), bottom);
  f->ShowSubTab(f->TabTitle);
  EXPECT_EQ(title->TheTitle(), c.Chart->SubTitle());
  f->hide();
}

// The grid's pop-up menu: away from a series no colour items and no separator under them, so
// it does not open on a bare line.
TEST_F(EditorTest, TheGridMenuHidesTheColourItemsWithTheirSeparator) {
  TEditorChart c(1);
  Form f = OpenOn(c.Chart, cetSeriesData);
  TChartGrid* grid = f->ChartGrid1;
  auto firstVisible = [&] {
    for (QAction* a : f->PopupGrid->actions())
      if (a->isVisible()) return a;
    return static_cast<QAction*>(nullptr);
  };
  struct Case {
    const char* Where;
    int Col;
    bool Colours;
  };
  ASSERT_GE(grid->LabelsColumn(), 0);
  ASSERT_GE(grid->ColorsColumn(), 0);
  const Case cases[] = {{"labels", grid->LabelsColumn(), false},
                        {"colours", grid->ColorsColumn(), true},
                        {"values", grid->ColCount() - 1, true}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Where);
    grid->SetCurrent(k.Col, grid->FirstRowNum());
    f->PopupGridPopup();
    QAction* first = firstVisible();
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->isSeparator());
    EXPECT_EQ(first == f->EditColor, k.Colours);
    EXPECT_EQ(f->PopupGrid->actions().at(3)->isVisible(), k.Colours);
  }
}

// "Text font..." opens on the font the grid shows: OK without a change leaves it as it was.
TEST_F(EditorTest, TheGridFontDialogStartsFromTheGridsFont) {
  TEditorChart c(1);
  Form f = OpenOn(c.Chart, cetSeriesData);
  // The system's own family (compared as resolved: the dialog may name an alias's font).
  QFont shown = f->ChartGrid1->font();
  shown.setPixelSize(17);
  shown.setItalic(true);
  f->ChartGrid1->setFont(shown);
  QFont offered;
  ui::ModalHook = [&](QDialog* d) {
    if (auto* dialog = qobject_cast<QFontDialog*>(d)) offered = dialog->currentFont();
    return int(QDialog::Accepted);
  };
  f->TextFont->trigger();
  EXPECT_EQ(QFontInfo(offered).family(), QFontInfo(shown).family());
  EXPECT_EQ(QFontInfo(offered).pixelSize(), 17);
  EXPECT_TRUE(offered.italic());
  const QFont after = f->ChartGrid1->font();
  EXPECT_EQ(QFontInfo(after).family(), QFontInfo(shown).family());
  EXPECT_EQ(after.pixelSize(), 17);
  EXPECT_TRUE(after.italic());
  EXPECT_FALSE(after.bold());
}

TEST_F(EditorTest, HiddenNativeTabHidesTheExportPagesNativeTab) {
  TEditorChart c;
  Form f = OpenOn(c.Chart, cetExport, 1u << cetExportNative);
  auto* exportPage = dynamic_cast<TKivExportForm*>(f->ExportPage);
  ASSERT_NE(exportPage, nullptr);
  EXPECT_FALSE(exportPage->PageControl->isTabVisible(exportPage->PageControl->indexOf(exportPage->TabNative)));
  Form shown = OpenOn(c.Chart, cetExport);
  auto* other = dynamic_cast<TKivExportForm*>(shown->ExportPage);
  ASSERT_NE(other, nullptr);
  EXPECT_TRUE(other->PageControl->isTabVisible(other->PageControl->indexOf(other->TabNative)));
}

TEST_F(EditorTest, DataTabButtonsDriveTheGrid) {
  TEditorChart c(2);
  Form f = OpenOn(c.Chart, cetSeriesData);
  EXPECT_EQ(f->ChartGrid1->Chart(), c.Chart);
  EXPECT_FALSE(f->SB3D->isEnabled());  // line series have no Z values
  // X values 0, 1, 2, ... are positions nobody gave: "Show X values" is up, as the grid shows no
  // X column; real X values put it down.
  EXPECT_FALSE(f->SBXValues->isChecked());
  EXPECT_FALSE(f->ChartGrid1->ShowsXColumn(c.Series[0]));
  c.Series[0]->XValues()->SetValue(0, 0.5);
  f->ShowMainTab(f->TabSeries);
  f->ShowMainTab(f->TabData);
  EXPECT_TRUE(f->SBXValues->isChecked());
  EXPECT_TRUE(f->ChartGrid1->ShowsXColumn(c.Series[0]));
  EXPECT_EQ(f->SBLabels->isChecked(), f->ChartGrid1->ShowLabels());
  // The pop-up menu offers colour entries only over a series' cell, and only those that would
  // change the point's colour.
  ASSERT_GE(f->ChartGrid1->LabelsColumn(), 0);
  f->ChartGrid1->SetCurrent(f->ChartGrid1->LabelsColumn(), f->ChartGrid1->FirstRowNum());
  f->PopupGridPopup();
  EXPECT_FALSE(f->EditColor->isVisible());
  EXPECT_FALSE(f->NullPoint->isVisible());
  ASSERT_GE(f->ChartGrid1->ColorsColumn(), 0);
  f->ChartGrid1->SetCurrent(f->ChartGrid1->ColorsColumn(), f->ChartGrid1->FirstRowNum());
  f->PopupGridPopup();
  EXPECT_TRUE(f->EditColor->isVisible());
  EXPECT_FALSE(f->DefaultColor->isVisible());
  EXPECT_TRUE(f->NullPoint->isVisible());
  f->NullPoint->trigger();
  EXPECT_TRUE(c.Series[0]->IsNull(0));
  f->PopupGridPopup();
  EXPECT_TRUE(f->DefaultColor->isVisible());
  EXPECT_FALSE(f->NullPoint->isVisible());
  const bool labels = f->ChartGrid1->ShowLabels();
  f->SBLabels->click();
  EXPECT_EQ(f->ChartGrid1->ShowLabels(), !labels);
  f->SBXValues->click();
  EXPECT_EQ(f->ChartGrid1->ShowXValues(), cgsNo);
  f->SBXValues->click();
  EXPECT_EQ(f->ChartGrid1->ShowXValues(), cgsYes);
}

namespace {
// A point series that carries Z values, as the 3D series do.
struct TZPointSeries : TPointSeries {
  explicit TZPointSeries(TComponent* owner) : TPointSeries(owner) {
    HasZValues = true;
    new TChartValueList(this, QStringLiteral("Z"));
  }
};
}  // namespace

TEST_F(EditorTest, OnlyASeriesWithZValuesOffersTheXYZTable) {
  struct Case {
    const char* Kind;
    std::function<TChartSeries*(TEditorChart&)> Make;
    bool Offered;
  };
  const Case cases[] = {
      {"line", [](TEditorChart& c) -> TChartSeries* { return c.Add(); }, false},
      // A third value list that is not Z (the bubbles' radius) is no XYZ table.
      {"bubble",
       [](TEditorChart& c) -> TChartSeries* {
         auto* s = c.Add<TBubbleSeries>("Bubbles");
         for (int i = 0; i < 4; ++i) s->AddBubble(i, i * 2, 1 + i);
         return s;
       },
       false},
      {"z", [](TEditorChart& c) -> TChartSeries* { return c.Add<TZPointSeries>("Points"); }, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Kind);
    TEditorChart c(0);
    ASSERT_GT(k.Make(c)->ValuesLists().Count(), k.Kind == std::string("line") ? 1 : 2);
    Form f = OpenOn(c.Chart, cetSeriesData);
    EXPECT_EQ(f->SB3D->isEnabled(), k.Offered);
    // A right click with Alt held switches the table only where it is offered.
    f->GridMouseDown(Qt::RightButton, Qt::AltModifier);
    EXPECT_EQ(f->ChartGrid1->Grid3DMode(), k.Offered);
    EXPECT_EQ(f->SB3D->isChecked(), k.Offered);
  }
}

// The X by Z table has no labels or colours; leaving it, by the button or by Alt and a right
// click, brings back what "Show labels" and "Show colors" say.
TEST_F(EditorTest, LeavingTheXYZTableBringsBackLabelsAndColours) {
  const std::pair<const char*, std::function<void(TChartEditForm*)>> toggles[] = {
      {"button", [](TChartEditForm* f) { f->SB3D->click(); }},
      {"alt right click", [](TChartEditForm* f) { f->GridMouseDown(Qt::RightButton, Qt::AltModifier); }},
  };
  for (const auto& [how, toggle] : toggles) {
    SCOPED_TRACE(how);
    TEditorChart c(0);
    TChartSeries* s = c.Add<TZPointSeries>("Points");
    s->FillSampleValues(4);
    Form f = OpenOn(c.Chart, cetSeriesData);
    if (!f->SBColors->isChecked()) f->SBColors->click();
    if (!f->SBLabels->isChecked()) f->SBLabels->click();
    ASSERT_GE(f->ChartGrid1->LabelsColumn(), 0);
    ASSERT_GE(f->ChartGrid1->ColorsColumn(), 0);
    toggle(f.get());
    ASSERT_TRUE(f->ChartGrid1->Grid3DMode());
    EXPECT_EQ(f->ChartGrid1->LabelsColumn(), -1);
    EXPECT_EQ(f->ChartGrid1->ColorsColumn(), -1);
    EXPECT_TRUE(f->SBLabels->isChecked());
    EXPECT_TRUE(f->SBColors->isChecked());
    toggle(f.get());
    ASSERT_FALSE(f->ChartGrid1->Grid3DMode());
    EXPECT_GE(f->ChartGrid1->LabelsColumn(), 0);
    EXPECT_GE(f->ChartGrid1->ColorsColumn(), 0);
  }
}

// ---------------------------------------------------------------- adding a series with a function

TEST_F(EditorTest, AddedFunctionSeriesOpensOnItsOwnDataSourcePage) {
  // The gallery's choice: a line series computed by the add function.
  const TKivAddGalleryProc savedProc = KivAddGalleryProc;
  const sysutils::ScopeGuard restore([&] { KivAddGalleryProc = savedProc; });
  KivAddGalleryProc = [](TComponent*, TCustomAxisPanel* chart, TChartSeries*) {
    return CreateNewSeries(chart, chart, TLineSeries::StaticClass(), TAddKivFunction::StaticClass());
  };
  // Closing the window asks whether to apply the function's new settings: no.
  ui::ModalHook = [](QDialog* d) {
    return dynamic_cast<QMessageBox*>(d) ? int(QMessageBox::No) : int(QDialog::Rejected);
  };
  // Whether the series page was built before, for the first series, must not matter.
  for (const bool pageBuilt : {false, true}) {
    SCOPED_TRACE(pageBuilt ? "series page built" : "no series page yet");
    TEditorChart c(2);
    const std::span<const double> shown = c.Series[0]->YValues()->Values();
    const std::vector<double> firstValues(shown.begin(), shown.end());
    Form f = OpenOn(c.Chart);
    if (pageBuilt) {
      f->ShowMainTab(f->TabSeries);
      ASSERT_NE(f->SeriesPage, nullptr);
      f->ShowSeriesPage(f->SeriesPage->TabDataSource);
      ASSERT_EQ(f->SeriesPage->CurrentSeries(), c.Series[0]);
      f->ShowMainTab(f->TabChart);
    }
    f->BAddSeries->click();
    ASSERT_EQ(c.Chart->SeriesCount(), 3);
    TChartSeries* added = c.Chart->Series(2);
    ASSERT_NE(added->FunctionType(), nullptr);
    EXPECT_EQ(f->MainPage->currentWidget(), f->TabSeries);
    ASSERT_NE(f->SeriesPage, nullptr);
    EXPECT_EQ(f->SeriesPage->CurrentSeries(), added);
    EXPECT_EQ(f->SeriesPage->PageSeries->currentWidget(), f->SeriesPage->TabDataSource);
    // The function's editor is there, not the first series' random values.
    EXPECT_NE(dynamic_cast<TKivFuncEditor*>(f->SeriesPage->SourceEditor()), nullptr);
    EXPECT_FALSE(f->SeriesPage->PanRandom->isVisibleTo(f->SeriesPage));
    const std::span<const double> now = c.Series[0]->YValues()->Values();
    EXPECT_EQ(std::vector<double>(now.begin(), now.end()), firstValues);
  }
}

// ---------------------------------------------------------------- size

// The tab bars do not widen the window: tabs that do not fit scroll into view when chosen, and
// closing at the size the window opened at stores no size.
TEST_F(EditorTest, EveryTabIsReachableInBothLanguages) {
  InBothLanguages([&] {
    TEditorChart c;
    {
      TChartEditForm f;
      f.SetTreeMode(false);
      f.SetChart(c.Chart);
      KivTranslateControl(&f);
      f.show();
      QCoreApplication::processEvents();
      const QSize opened = f.size();
      for (QTabWidget* pages : {f.MainPage, f.SubPage}) {
        if (pages == f.SubPage) f.ShowMainTab(f.TabChart);
        QTabBar* bar = pages->tabBar();
        for (int i = 0; i < pages->count(); ++i) {
          if (!pages->isTabVisible(i)) continue;
          SCOPED_TRACE(bar->tabText(i).toStdString());
          pages->setCurrentIndex(i);
          QCoreApplication::processEvents();
          const QRect tab = bar->tabRect(i);
          EXPECT_GE(tab.left(), 0);
          EXPECT_LE(tab.right(), bar->width() - 1);
          // Inside the window as well, not under its right edge.
          EXPECT_LE(bar->mapTo(&f, tab.topRight()).x(), f.width() - 1);
          EXPECT_EQ(f.size(), opened);
        }
      }
      f.hide();
    }
    EXPECT_FALSE(EditorOptionStored("Width"));
    EXPECT_FALSE(EditorOptionStored("Height"));
  });
}
