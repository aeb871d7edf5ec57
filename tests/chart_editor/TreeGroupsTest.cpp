// The editor's tree of chart parts and its series groups.
#include <QApplication>
#include <algorithm>
#include <QInputDialog>
#include <QTest>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>

#include "EditorChart.h"
#include "KivConst.h"
#include "KivEdiAxis.h"
#include "KivEdiSeri.h"
#include "KivEditTools.h"
#include "KivFuncEdit.h"
#include "KivLisB.h"
#include "KivTools.h"
#include "ScopeGuard.h"

namespace {
using Form = std::unique_ptr<TChartEditForm>;

Form TreeOn(TCustomChart* chart, TChartEditorOptions options = KivDefaultEditorOptions) {
  Form f = std::make_unique<TChartEditForm>();
  f->SetTreeMode(true);
  f->EditorOptions = options;
  f->SetChart(chart);
  f->FormShow();
  return f;
}

QTreeWidgetItem* Root(QTreeWidget* tree, const QString& text) {
  for (int i = 0; i < tree->topLevelItemCount(); ++i)
    if (tree->topLevelItem(i)->text(0) == text) return tree->topLevelItem(i);
  return nullptr;
}

QTreeWidgetItem* Child(QTreeWidgetItem* node, const QString& text) {
  for (int i = 0; node && i < node->childCount(); ++i)
    if (node->child(i)->text(0) == text) return node->child(i);
  return nullptr;
}

QStringList Texts(QTreeWidgetItem* node) {
  QStringList texts;
  for (int i = 0; node && i < node->childCount(); ++i) texts << node->child(i)->text(0);
  return texts;
}
}  // namespace

TEST_F(EditorTest, TreeListsTheChartsParts) {
  TEditorChart c(2);
  c.Chart->CustomAxes()->Add();
  c.Chart->CustomAxes()->Add();
  auto* shown = c.Chart->Tools()->Add<TRotateTool>();
  auto* hidden = c.Chart->Tools()->Add<TAnnotationTool>();
  hidden->SetShowInEditor(false);
  Form f = TreeOn(c.Chart);
  EXPECT_TRUE(f->MainPage->tabBar()->isHidden());
  ASSERT_NE(f->SeriesNode, nullptr);
  EXPECT_EQ(f->Tree->currentItem(), f->SeriesNode);
  EXPECT_EQ(Texts(f->SeriesNode), QStringList({"Series1", "Series2"}));
  QTreeWidgetItem* chart = Root(f->Tree, "Chart");
  ASSERT_NE(chart, nullptr);
  EXPECT_TRUE(chart->isExpanded());
  EXPECT_EQ(Texts(chart), QStringList({"General", "Axis", "Titles", "Legend", "Panel", "Paging", "Walls", "3D"}));
  EXPECT_EQ(Texts(Child(chart, "Axis")), QStringList({"Left Axis", "Right Axis", "Top Axis", "Bottom Axis",
                                                      "Depth Right", "Depth Top", "Custom 0", "Custom 1"}));
  EXPECT_EQ(Texts(Child(chart, "Titles")), QStringList({"Title", "SubTitle", "SubFoot", "Footer"}));
  EXPECT_EQ(Texts(Child(chart, "Walls")), QStringList({"Left", "Right", "Bottom", "Back"}));
  ASSERT_NE(f->ToolsNode, nullptr);
  EXPECT_EQ(Texts(f->ToolsNode), QStringList({shown->Description()}));
  for (const char* main : {"Data", "Export", "Print"}) EXPECT_NE(Root(f->Tree, main), nullptr) << main;
}

TEST_F(EditorTest, SeriesNodeOpensForFewerThanElevenSeries) {
  for (const auto& [count, expanded] : {std::pair{10, true}, std::pair{11, false}}) {
    TEditorChart c(count);
    Form f = TreeOn(c.Chart);
    ASSERT_NE(f->SeriesNode, nullptr);
    EXPECT_EQ(f->SeriesNode->childCount(), count);
    EXPECT_EQ(f->SeriesNode->isExpanded(), expanded) << count;
  }
}

TEST_F(EditorTest, ChoosingANodeShowsItsPart) {
  TEditorChart c(3);
  auto* tool = c.Chart->Tools()->Add<TRotateTool>();
  Form f = TreeOn(c.Chart);
  QTreeWidgetItem* chart = Root(f->Tree, "Chart");

  f->Tree->setCurrentItem(f->SeriesNode->child(2));
  EXPECT_EQ(f->MainPage->currentWidget(), f->TabSeries);
  EXPECT_EQ(f->LBSeries->GetSelectedSeries(), c.Series[2]);
  EXPECT_EQ(f->TreeNodeCurrentSeries(), f->SeriesNode->child(2));

  f->Tree->setCurrentItem(Child(Child(chart, "Axis"), "Right Axis"));
  EXPECT_EQ(f->MainPage->currentWidget(), f->TabChart);
  EXPECT_EQ(f->SubPage->currentWidget(), f->TabAxis);
  EXPECT_EQ(f->EditedAxis, c.Chart->RightAxis());
  // The axis page's tabs alone, for the right axis.
  auto* axisPage = dynamic_cast<TFormKivAxis*>(f->PageOf(f->TabAxis));
  ASSERT_NE(axisPage, nullptr);
  EXPECT_EQ(axisPage->PageAxis->parentWidget(), f->TreePanel);
  EXPECT_EQ(axisPage->EditedAxis, c.Chart->RightAxis());
  EXPECT_TRUE(f->MainPage->isHidden());

  f->Tree->setCurrentItem(Child(Child(chart, "Walls"), "Back"));
  EXPECT_NE(axisPage->PageAxis->parentWidget(), f->TreePanel);
  EXPECT_FALSE(f->MainPage->isHidden());
  EXPECT_TRUE(f->SubPage->tabBar()->isHidden());
  EXPECT_EQ(f->SubPage->currentWidget(), f->TabWalls);
  EXPECT_EQ(f->EditedWall, c.Chart->BackWall());

  // The "Chart" node: its tabs, without the series list.
  f->Tree->setCurrentItem(chart);
  EXPECT_FALSE(f->SubPage->tabBar()->isHidden());
  EXPECT_FALSE(f->SubPage->isTabVisible(0));
  EXPECT_NE(f->SubPage->currentWidget(), f->TabSeriesList);

  f->Tree->setCurrentItem(f->ToolsNode->child(0));
  EXPECT_EQ(f->MainPage->currentWidget(), f->TabTools);
  ASSERT_NE(f->ToolsPage, nullptr);
  EXPECT_EQ(f->ToolsPage->CurrentTool(), tool);
  EXPECT_EQ(f->ToolsPage->PanelToolEditor->parentWidget(), f->TreePanel);

  f->Tree->setCurrentItem(f->SeriesNode);
  EXPECT_EQ(f->ToolsPage->PanelToolEditor->parentWidget(), f->ToolsPage);
  EXPECT_EQ(f->SubPage->currentWidget(), f->TabSeriesList);
  EXPECT_TRUE(f->SubPage->isTabVisible(0));

  // Tabs shown by other means select their node.
  f->MainPage->setCurrentWidget(f->TabData);
  EXPECT_EQ(f->Tree->currentItem(), Root(f->Tree, "Data"));
}

// A node showing a part of the "Chart" tab is not the tab being shown: the extensions told of
// the "Chart" tab hear nothing from it. The chosen sheet shows all the same.
TEST_F(EditorTest, ChartNodesShowTheirSheetWithoutTheChartTabsHandling) {
  TEditorChart c(2);
  std::vector<QWidget*> told;
  KivOnShowEditor().push_back([&told](TChartEditForm*, QWidget* tab) { told.push_back(tab); });
  const sysutils::ScopeGuard drop([] { KivOnShowEditor().pop_back(); });
  Form f = TreeOn(c.Chart);
  f->show();
  QApplication::processEvents();
  QTreeWidgetItem* chart = Root(f->Tree, "Chart");
  ASSERT_NE(chart, nullptr);
  struct Case {
    QTreeWidgetItem* node;
    QWidget* sheet;
  };
  const Case cases[] = {
      {chart, nullptr},  // the tabs of "Chart" without the series list
      {Child(chart, "General"), f->TabGeneral},
      {Child(chart, "Axis"), f->TabAxis},
      {Child(chart, "Legend"), f->TabLegend},
      {f->SeriesNode, f->TabSeriesList},
      {Child(Child(chart, "Titles"), "SubTitle"), f->TabTitle},
      {Child(Child(chart, "Walls"), "Bottom"), f->TabWalls},
  };
  for (const Case& k : cases) {
    ASSERT_NE(k.node, nullptr);
    SCOPED_TRACE(k.node->text(0).toStdString());
    // From another main tab, so that "Chart" becomes the current one again.
    f->Tree->setCurrentItem(Root(f->Tree, "Data"));
    ASSERT_EQ(f->MainPage->currentWidget(), f->TabData);
    told.clear();
    f->Tree->setCurrentItem(k.node);
    QApplication::processEvents();
    EXPECT_EQ(std::count(told.begin(), told.end(), f->TabChart), 0);
    EXPECT_EQ(f->Tree->currentItem(), k.node);
    EXPECT_EQ(f->MainPage->currentWidget(), f->TabChart);
    QWidget* shown = f->SubPage->currentWidget();
    if (k.sheet)
      EXPECT_EQ(shown, k.sheet);
    else
      EXPECT_NE(shown, f->TabSeriesList);
    if (k.node->parent() && k.node->parent() != chart) continue;  // a part of the page shows alone
    EXPECT_TRUE(shown->isVisible());
  }
  // The "Chart" tab itself, without the tree, still tells them.
  f.reset();
  told.clear();
  Form tabs = std::make_unique<TChartEditForm>();
  tabs->SetChart(c.Chart);
  tabs->FormShow();
  tabs->MainPage->setCurrentWidget(tabs->TabData);
  tabs->MainPage->setCurrentWidget(tabs->TabChart);
  EXPECT_EQ(std::count(told.begin(), told.end(), tabs->TabChart), 1);
}

TEST_F(EditorTest, InTheTreeOnlyASeriesNodeAsksTheSeriesPageToClose) {
  TEditorChart c(2);
  Form f = TreeOn(c.Chart);
  // Shown, so that the pages read their series as they do for the user.
  f->show();
  QApplication::processEvents();
  f->Tree->setCurrentItem(f->SeriesNode->child(0));
  ASSERT_NE(f->SeriesPage, nullptr);
  // A function chosen on the data source page and not applied: closing that page asks.
  f->ShowSeriesPage(f->SeriesPage->TabDataSource);
  f->SeriesPage->CBDataSourceStyle->setCurrentIndex(3);
  f->SeriesPage->DataSourceStyleChange();
  auto* editor = dynamic_cast<TKivFuncEditor*>(f->SeriesPage->SourceEditor());
  ASSERT_NE(editor, nullptr);
  ASSERT_TRUE(editor->BApply->isEnabled());

  int asked = 0;
  int answer = QMessageBox::Cancel;
  ui::ModalHook = [&](QDialog* box) {
    ++asked;
    EXPECT_EQ(dynamic_cast<QMessageBox*>(box) ? static_cast<QMessageBox*>(box)->text() : QString(),
              KivMsg_SureToApply);
    return answer;
  };
  const auto pageKeepsItsChange = [&] {
    EXPECT_EQ(f->SeriesPage->CurrentSeries(), c.Series[0]);
    EXPECT_EQ(f->SeriesPage->SourceEditor(), editor);
    EXPECT_TRUE(editor->BApply->isEnabled());
  };

  // Other parts of the chart ask nothing and are shown; the series page keeps its change.
  QTreeWidgetItem* axisNode = Child(Child(Root(f->Tree, "Chart"), "Axis"), "Left Axis");
  ASSERT_NE(axisNode, nullptr);
  f->Tree->setCurrentItem(axisNode);
  EXPECT_EQ(asked, 0);
  auto* axisPage = dynamic_cast<TFormKivAxis*>(f->PageOf(f->TabAxis));
  ASSERT_NE(axisPage, nullptr);
  EXPECT_EQ(axisPage->PageAxis->parentWidget(), f->TreePanel);
  f->Tree->setCurrentItem(Root(f->Tree, "Data"));
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(f->MainPage->currentWidget(), f->TabData);
  EXPECT_FALSE(f->MainPage->isHidden());
  pageKeepsItsChange();

  // A series node asks, its own one too; refused, nothing is shown and the list keeps its series.
  for (QTreeWidgetItem* node : {f->SeriesNode->child(1), f->SeriesNode->child(0)}) {
    SCOPED_TRACE(node->text(0).toStdString());
    const int before = asked;
    f->Tree->setCurrentItem(node);
    EXPECT_EQ(asked, before + 1);
    EXPECT_EQ(f->Tree->currentItem(), node);
    EXPECT_TRUE(f->MainPage->isHidden());
    EXPECT_EQ(f->LBSeries->GetSelectedSeries(), c.Series[0]);
    pageKeepsItsChange();
  }
  // Nor is the change dropped unseen when the window closes.
  EXPECT_FALSE(f->CanClose());
  EXPECT_EQ(asked, 3);
  pageKeepsItsChange();

  // No: the change is dropped and the other series is shown.
  answer = QMessageBox::No;
  f->Tree->setCurrentItem(f->SeriesNode->child(1));
  EXPECT_EQ(asked, 4);
  EXPECT_FALSE(f->MainPage->isHidden());
  EXPECT_EQ(f->MainPage->currentWidget(), f->TabSeries);
  EXPECT_EQ(f->LBSeries->GetSelectedSeries(), c.Series[1]);
  EXPECT_EQ(f->SeriesPage->CurrentSeries(), c.Series[1]);
}

TEST_F(EditorTest, SeriesNodesFollowTheList) {
  TEditorChart c(2);
  Form f = TreeOn(c.Chart);
  c.Add();
  f->LBSeriesRefreshButtons();
  EXPECT_EQ(Texts(f->SeriesNode), QStringList({"Series1", "Series2", "Series3"}));
  c.Series[0]->SetShowInEditor(false);
  TKivSeriesEvent event;
  event.Event = seSwap;
  f->FormSeriesEvent(nullptr, &event);
  EXPECT_EQ(Texts(f->SeriesNode), QStringList({"Series2", "Series3"}));
}

TEST_F(EditorTest, TreeWindowStoresItsWidthWithoutTheTree) {
  TEditorChart c;
  {
    Form f = TreeOn(c.Chart);
    EXPECT_GT(f->width(), KivMsg_DefaultEditorSize.toInt());
  }
  // Back at its width without the tree, which is the default width.
  EXPECT_FALSE(EditorOptionStored("Width"));
  EXPECT_TRUE(EditorOptionStored("TreeWidth"));
}

// Shown, the window is the default width plus the tree's; opening and closing it again and again
// leaves it that wide, and a width the user gives it, or to its tree, is stored without the tree.
TEST_F(EditorTest, AShownTreeWindowKeepsItsWidthFromOneOpeningToTheNext) {
  TEditorChart c;
  const int ppi = TChartEditForm().logicalDpiY();
  const int designed = KivMsg_DefaultEditorSize.toInt() * (ppi > 0 ? ppi : 96) / 96;
  auto open = [&] {
    Form f = TreeOn(c.Chart);
    f->show();
    QCoreApplication::processEvents();
    return f;
  };
  for (int round = 1; round <= 3; ++round) {
    SCOPED_TRACE(round);
    Form f = open();
    EXPECT_EQ(f->Tree->width(), 126);
    EXPECT_EQ(f->width(), designed + 126 + f->Splitter->handleWidth());
    f->hide();
    f.reset();
    EXPECT_FALSE(EditorOptionStored("Width"));
  }
  {
    Form f = open();
    f->resize(f->width() + 60, f->height());
    f->Splitter->setSizes({180, f->width() - 180 - f->Splitter->handleWidth()});
    QCoreApplication::processEvents();
    f->hide();
  }
  EXPECT_EQ(KivReadIntegerOption("TreeWidth", -1), 180);
  EXPECT_EQ(KivReadIntegerOption("Width", -1), designed + 60 + 126 - 180);
  Form f = open();
  EXPECT_EQ(f->Tree->width(), 180);
  EXPECT_EQ(f->width(), designed + 60 + f->Splitter->handleWidth() + 126);
  f->hide();
}

// ---------------------------------------------------------------- groups

namespace {
struct GroupsChart {
  TEditorChart C{3};
  TSeriesGroup* A;
  TSeriesGroup* B;
  GroupsChart() {
    A = C.Chart->SeriesList().AddGroup("A");
    B = C.Chart->SeriesList().AddGroup("B");
    A->Add(C.Series[0]);
  }
};

const TChartEditorOptions kGroups = KivDefaultEditorOptions | (1u << ceGroups);
}  // namespace

TEST_F(EditorTest, GroupListStartsWithAllAndLimitsTheSeriesList) {
  GroupsChart g;
  Form f = TreeOn(g.C.Chart, kGroups);
  EXPECT_TRUE(f->PanelGroups->isVisibleTo(f.get()));
  ASSERT_EQ(f->Groups->count(), 3);
  EXPECT_EQ(f->Groups->item(0)->text(), "(all)");
  EXPECT_FALSE(f->BRemoveGroup->isEnabled());
  f->Groups->setCurrentRow(1);
  EXPECT_EQ(f->CurrentGroup(), g.A);
  EXPECT_EQ(f->LBSeries->count(), 1);
  EXPECT_TRUE(f->BRemoveGroup->isEnabled());
  // Unchecking a group switches its series off; the "all" item follows.
  f->Groups->item(1)->setCheckState(Qt::Unchecked);
  EXPECT_FALSE(g.C.Series[0]->Active());
  EXPECT_EQ(f->Groups->item(0)->checkState(), Qt::Unchecked);
  f->Groups->item(0)->setCheckState(Qt::Checked);
  EXPECT_TRUE(g.C.Series[0]->Active());
  EXPECT_EQ(f->Groups->item(1)->checkState(), Qt::Checked);
}

TEST_F(EditorTest, WithoutTheAllItemTheFirstGroupIsItemZero) {
  GroupsChart g;
  Form f = TreeOn(g.C.Chart, kGroups & ~(1u << ceGroupAll));
  ASSERT_EQ(f->Groups->count(), 2);
  EXPECT_EQ(f->Groups->item(0)->text(), "A");
  f->Groups->setCurrentRow(0);
  EXPECT_EQ(f->CurrentGroup(), g.A);
  EXPECT_TRUE(f->BRemoveGroup->isEnabled());
  EXPECT_TRUE(f->BRenameGroup->isEnabled());
}

TEST_F(EditorTest, DroppingASeriesOnAGroupMovesOrCopiesIt) {
  GroupsChart g;
  Form f = TreeOn(g.C.Chart, kGroups);
  // From group A (current) onto B: moved.
  f->Groups->setCurrentRow(1);
  f->LBSeries->setCurrentRow(0);
  ASSERT_EQ(f->LBSeries->GetSelectedSeries(), g.C.Series[0]);
  EXPECT_FALSE(f->CanDropOnGroup(1));  // A holds it already
  ASSERT_TRUE(f->CanDropOnGroup(2));
  f->DropOnGroup(2);
  EXPECT_EQ(g.B->Series()->IndexOf(g.C.Series[0]), 0);
  EXPECT_EQ(g.A->Series()->IndexOf(g.C.Series[0]), -1);
  EXPECT_EQ(f->Groups->currentRow(), 2);
  // With "(all)" current: copied.
  f->Groups->setCurrentRow(0);
  f->LBSeries->clearSelection();
  f->LBSeries->SetSelectedSeries(g.C.Series[0]);
  f->DropOnGroup(1);
  EXPECT_EQ(g.A->Series()->IndexOf(g.C.Series[0]), 0);
  EXPECT_EQ(g.B->Series()->IndexOf(g.C.Series[0]), 0);
}

TEST_F(EditorTest, AddingAGroupAsksAgainForAnEmptyNameAndCancelAddsNothing) {
  GroupsChart g;
  Form f = TreeOn(g.C.Chart, kGroups);
  std::vector<QString> answers{"", "", "Third"};
  int asked = 0;
  ui::ModalHook = [&](QDialog* d) {
    auto* input = dynamic_cast<QInputDialog*>(d);
    EXPECT_NE(input, nullptr);
    EXPECT_EQ(input->windowTitle(), "Add new group");
    EXPECT_EQ(input->labelText(), "Group name:");
    input->setTextValue(answers[size_t(asked++)]);
    return int(QDialog::Accepted);
  };
  ASSERT_EQ(f->LBSeries->count(), 3);
  f->BAddGroupClick();
  EXPECT_EQ(asked, 3);
  ASSERT_EQ(g.C.Chart->SeriesList().Groups()->Count(), 3);
  EXPECT_EQ(g.C.Chart->SeriesList().Groups()->Get(2)->Name(), "Third");
  // The new group is selected, not opened: the list still shows every series and "-" stays off.
  EXPECT_EQ(f->Groups->currentRow(), 3);
  EXPECT_EQ(f->LBSeries->Group(), nullptr);
  EXPECT_EQ(f->LBSeries->count(), 3);
  EXPECT_FALSE(f->BRemoveGroup->isEnabled());
  EXPECT_FALSE(f->BRenameGroup->isEnabled());

  ui::ModalHook = [](QDialog*) { return int(QDialog::Rejected); };
  f->BAddGroupClick();
  EXPECT_EQ(g.C.Chart->SeriesList().Groups()->Count(), 3);
}

TEST_F(EditorTest, RenamingAndRemovingTheCurrentGroup) {
  GroupsChart g;
  Form f = TreeOn(g.C.Chart, kGroups);
  f->Groups->setCurrentRow(2);
  ui::ModalHook = [](QDialog* d) {
    auto* input = static_cast<QInputDialog*>(d);
    EXPECT_EQ(input->textValue(), "B");
    input->setTextValue("Bee");
    return int(QDialog::Accepted);
  };
  f->BRenameGroupClick();
  EXPECT_EQ(g.B->Name(), "Bee");
  EXPECT_EQ(f->Groups->item(2)->text(), "Bee");
  // Refused: the group stays.
  f->BRemoveGroupClick();
  EXPECT_EQ(g.C.Chart->SeriesList().Groups()->Count(), 2);
  AnswerYes();
  f->BRemoveGroupClick();
  EXPECT_EQ(g.C.Chart->SeriesList().Groups()->Count(), 1);
  EXPECT_EQ(f->Groups->count(), 2);
}

TEST_F(EditorTest, ViewMenuSwitchesNamesAndGroups) {
  TEditorChart c(1);
  c.Series[0]->SetTitle("Temperature");
  Form f = TreeOn(c.Chart);
  EXPECT_FALSE(f->BView->isVisibleTo(f.get()));
  EXPECT_EQ(f->LBSeries->item(0)->text(), "Temperature");
  f->ViewSeriesNames->trigger();
  EXPECT_EQ(f->LBSeries->item(0)->text(), "Series1");
  EXPECT_EQ(f->BRenameSeries->text(), "&Name...");
  f->ViewSeriesNames->trigger();
  EXPECT_EQ(f->BRenameSeries->text(), "&Title...");
  f->ViewSeriesGroups->trigger();
  EXPECT_TRUE(f->EditorOptions & (1u << ceGroups));
  EXPECT_TRUE(f->PanelGroups->isVisibleTo(f.get()));
}

TEST_F(EditorTest, ASeriesDraggedFromTheListLandsOnTheGroupUnderTheMouse) {
  GroupsChart g;
  Form f = TreeOn(g.C.Chart, kGroups);
  f->show();
  QApplication::processEvents();
  QWidget* list = f->LBSeries->viewport();
  const QPoint from(f->LBSeries->SectionLeft(TChartListBox::sTitle) + 20,
                    f->LBSeries->visualItemRect(f->LBSeries->item(1)).center().y());
  const QPoint onB = f->Groups->visualItemRect(f->Groups->item(2)).center();
  const QPoint to = list->mapFromGlobal(f->Groups->viewport()->mapToGlobal(onB));
  QTest::mousePress(list, Qt::LeftButton, {}, from);
  ASSERT_EQ(f->LBSeries->GetSelectedSeries(), g.C.Series[1]);
  QTest::mouseRelease(list, Qt::LeftButton, {}, to);
  QApplication::processEvents();
  EXPECT_EQ(g.B->Series()->IndexOf(g.C.Series[1]), 0);
  EXPECT_EQ(f->Groups->currentRow(), 2);
}

// The group panel sits beside the series list behind a splitter whose handle shows and hides
// with the panel; the panel starts 100 wide, keeps that width when the window widens, and the
// handle gives it another.
TEST_F(EditorTest, TheGroupPanelAndItsSplitterShowTogether) {
  GroupsChart g;
  Form f = std::make_unique<TChartEditForm>();
  f->SetTreeMode(false);
  f->EditorOptions = kGroups;
  f->SetChart(g.C.Chart);
  f->FormShow();
  f->show();
  QApplication::processEvents();
  auto* splitter = f->findChild<QSplitter*>("GroupsSplitter");
  ASSERT_NE(splitter, nullptr);
  ASSERT_EQ(splitter->indexOf(f->PanelGroups), 0);
  ASSERT_EQ(splitter->indexOf(f->LBSeries), 1);
  QSplitterHandle* handle = splitter->handle(1);
  EXPECT_TRUE(f->PanelGroups->isVisible());
  EXPECT_TRUE(handle->isVisible());
  EXPECT_EQ(f->PanelGroups->width(), 100);

  const int listWidth = f->LBSeries->width();
  f->resize(f->width() + 80, f->height());
  QApplication::processEvents();
  EXPECT_EQ(f->PanelGroups->width(), 100);
  EXPECT_EQ(f->LBSeries->width(), listWidth + 80);

  const QPoint grip = handle->rect().center();
  QTest::mousePress(handle, Qt::LeftButton, {}, grip);
  QTest::mouseMove(handle, grip + QPoint(40, 0));
  QTest::mouseRelease(handle, Qt::LeftButton, {}, grip + QPoint(40, 0));
  QApplication::processEvents();
  EXPECT_EQ(f->PanelGroups->width(), 140);
  EXPECT_EQ(f->LBSeries->width(), listWidth + 40);

  for (const bool on : {false, true}) {
    f->ViewSeriesGroups->trigger();
    QApplication::processEvents();
    EXPECT_EQ(f->PanelGroups->isVisible(), on);
    EXPECT_EQ(handle->isVisible(), on);
  }
  f->hide();
}

// With the groups shown, "View" stands over the series list's left edge, level with the group
// buttons, wherever the splitter and the window put the list; without them it is back in its row.
TEST_F(EditorTest, TheViewButtonFollowsTheSeriesListsLeftEdge) {
  for (const bool tree : {false, true}) {
    SCOPED_TRACE(tree);
    GroupsChart g;
    Form f = std::make_unique<TChartEditForm>();
    f->RememberPosition = f->RememberSize = false;
    f->SetTreeMode(tree);
    f->EditorOptions = kGroups;
    f->SetChart(g.C.Chart);
    f->FormShow();
    f->show();
    QApplication::processEvents();
    const auto left = [&f](QWidget* w) { return w->mapTo(f.get(), QPoint(0, 0)).x(); };
    const auto top = [&f](QWidget* w) { return w->mapTo(f.get(), QPoint(0, 0)).y(); };
    const auto atTheList = [&](const char* when) {
      SCOPED_TRACE(when);
      ASSERT_TRUE(f->BView->isVisible());
      EXPECT_EQ(left(f->BView), left(f->LBSeries));
      if (f->BAddGroup->isVisible()) {
        EXPECT_EQ(top(f->BView), top(f->BAddGroup));
        EXPECT_GT(left(f->BView), left(f->BRenameGroup) + f->BRenameGroup->width() - 1);
      }
    };
    atTheList("shown");
    const int shownLeft = left(f->BView);

    QSplitterHandle* handle = f->GroupsSplitter->handle(1);
    const QPoint grip = handle->rect().center();
    QTest::mousePress(handle, Qt::LeftButton, {}, grip);
    QTest::mouseMove(handle, grip + QPoint(60, 0));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, grip + QPoint(60, 0));
    QApplication::processEvents();
    EXPECT_EQ(left(f->BView), shownLeft + 60);
    atTheList("splitter moved");

    f->resize(f->width() + 90, f->height() + 20);
    QApplication::processEvents();
    atTheList("window resized");

    f->ViewSeriesGroups->trigger();
    QApplication::processEvents();
    ASSERT_FALSE(f->PanelGroups->isVisible());
    EXPECT_LT(left(f->BView), shownLeft);
    atTheList("groups hidden");

    f->ViewSeriesGroups->trigger();
    QApplication::processEvents();
    EXPECT_EQ(left(f->BView), shownLeft + 60);
    atTheList("groups shown again");
    f->hide();
  }
}

// "&Help..." stands 16 from the window's left edge in tree mode, 8 without the tree.
TEST_F(EditorTest, TheHelpButtonMovesRightInTreeMode) {
  for (const auto& [tree, left] : {std::pair{false, 8}, std::pair{true, 16}}) {
    SCOPED_TRACE(tree);
    TEditorChart c;
    Form f = std::make_unique<TChartEditForm>();
    f->RememberPosition = f->RememberSize = false;
    f->SetTreeMode(tree);
    f->SetChart(c.Chart);
    f->FormShow();
    f->show();
    QApplication::processEvents();
    ASSERT_TRUE(f->BHelp->isVisible());
    EXPECT_EQ(f->BHelp->mapTo(f.get(), QPoint(0, 0)).x(), left);
    f->hide();
  }
}

// Opened as the program opens it (tree mode by default, through EditChart), shown and closed
// without a change, again and again: the window opens at its width beside a tree of its own
// width and keeps both stored as they were. A stored width narrower than the pages' minimum
// beside the tree must not come back as that minimum.
TEST_F(EditorTest, ATreeWindowOpenedAndClosedUnchangedKeepsItsSize) {
  TEditorChart c(3);
  const int ppi = TChartEditForm().logicalDpiY();
  const int designed = KivMsg_DefaultEditorSize.toInt() * (ppi > 0 ? ppi : 96) / 96;
  for (const int stored : {0, 250}) {
    SCOPED_TRACE(stored);
    {
      QSettings settings(QStringLiteral("Orvane Software"), QStringLiteral("Kivgraf Pro"));
      settings.beginGroup(QStringLiteral("Editor"));
      settings.remove(QString());
    }
    if (stored) KivSaveIntegerOption("Width", stored);
    const int width = stored ? stored : designed;
    for (int round = 1; round <= 2; ++round) {
      SCOPED_TRACE(round);
      int shownWidth = 0, treeWidth = 0, handle = 0;
      ui::ModalHook = [&](QDialog* d) {
        auto* f = static_cast<TChartEditForm*>(d);
        EXPECT_TRUE(f->TreeMode());
        f->show();
        QCoreApplication::processEvents();
        shownWidth = f->width();
        treeWidth = f->Tree->width();
        handle = f->Splitter->handleWidth();
        f->hide();
        return int(QDialog::Rejected);
      };
      EditChart(nullptr, c.Chart);
      EXPECT_EQ(treeWidth, 126);
      EXPECT_EQ(shownWidth, width + 126 + handle);
      EXPECT_EQ(KivReadIntegerOption("Width", -1), stored ? stored : -1);
      EXPECT_FALSE(EditorOptionStored("Height"));
      EXPECT_EQ(KivReadIntegerOption("TreeWidth", -1), 126);
      EXPECT_TRUE(EditorOptionStored("Left"));
    }
  }
}
