// The chart editor window's two optional faces: the tree of chart parts that replaces the
// tabs, and the series groups beside the series list.
#include <QAction>
#include <algorithm>
#include <QInputDialog>
#include <QListWidget>
#include <QLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "KivConst.h"
#include "KivEditChar.h"
#include "KivEdiAxis.h"
#include "KivEdiSeri.h"
#include "KivEdiTitl.h"
#include "KivEditTools.h"
#include "KivEditorForms.h"
#include "KivLisB.h"
#include "Kivtranslate.h"
#include "ModalDialog.h"
#include "ScopeGuard.h"

namespace {
constexpr int kSheetRole = Qt::UserRole;
constexpr int kObjectRole = Qt::UserRole + 1;
// The "Series" node opens when the chart has fewer series than this.
constexpr int kExpandSeriesBelow = 11;
// Where "&Help..." stands in tree mode.
constexpr int kTreeHelpLeft = 16;

QTreeWidgetItem* AddNode(QTreeWidget* tree, QTreeWidgetItem* parent, const QString& text, QObject* sheet,
                         TPersistent* object = nullptr) {
  auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
  node->setText(0, text);
  node->setData(0, kSheetRole, QVariant::fromValue(sheet));
  node->setData(0, kObjectRole, QVariant::fromValue(static_cast<void*>(object)));
  return node;
}

QString TabText(QTabWidget* pages, QWidget* sheet) {
  return pages->tabText(pages->indexOf(sheet)).remove(u'&');
}
}  // namespace

// ================================================================ tree mode

bool TChartEditForm::TreeMode() const {
  return !Tree->isHidden();
}

void TChartEditForm::SetTreeMode(bool on) {
  Tree->setVisible(on);
}

QObject* TChartEditForm::NodeSheet(const QTreeWidgetItem* node) {
  return node ? node->data(0, kSheetRole).value<QObject*>() : nullptr;
}

TPersistent* TChartEditForm::NodeObject(const QTreeWidgetItem* node) {
  return node ? static_cast<TPersistent*>(node->data(0, kObjectRole).value<void*>()) : nullptr;
}

void TChartEditForm::PrepareTree() {
  NonTreeWidth = width();
  resize(width() + Tree->width() + Splitter->handleWidth(), height());
  // "&Help..." sits further in, under the tree.
  QMargins bar = PanBottom->layout()->contentsMargins();
  bar.setLeft(kTreeHelpLeft);
  PanBottom->layout()->setContentsMargins(bar);
  // The tabs stay where they are; the tree chooses them, so the tab bars go.
  if (!TreePanel) {
    TreePanel = KivNamed(new QWidget(Splitter), "TreePanel");
    auto* layout = new QVBoxLayout(TreePanel);
    layout->setContentsMargins(0, 0, 0, 0);
    Splitter->insertWidget(1, TreePanel);
    layout->addWidget(MainPage);
    Splitter->setStretchFactor(1, 1);
  }
  MainPage->tabBar()->hide();
  // The tree keeps its width and the pages beside it take the rest: the window stays as wide as
  // it opened, the tree's width added.
  const int treeWidth = FTreeWidth = Tree->width();
  Splitter->setCollapsible(0, false);
  Splitter->setSizes({treeWidth, std::max(1, width() - treeWidth - Splitter->handleWidth())});
  QSignalBlocker block(Tree);
  Tree->clear();
  SeriesNode = nullptr;
  ToolsNode = nullptr;
  TCustomChart* chart = Chart();
  if (!chart) return;

  if (TabShown(TabSeriesList) || TabShown(TabSeries)) {
    SeriesNode = AddNode(Tree, nullptr, TabText(SubPage, TabSeriesList), TabSeriesList);
    AddSeriesNodes();
    SeriesNode->setExpanded(chart->SeriesCount() < kExpandSeriesBelow);
  }

  bool anySub = false;
  for (int i = 1; i < SubPage->count(); ++i) anySub = anySub || SubPage->isTabVisible(i);
  if (anySub) {
    QTreeWidgetItem* chartNode = AddNode(Tree, nullptr, TabText(MainPage, TabChart), SubPage);
    for (int i = 1; i < SubPage->count(); ++i) {
      if (!SubPage->isTabVisible(i)) continue;
      QWidget* sheet = SubPage->widget(i);
      QTreeWidgetItem* node = AddNode(Tree, chartNode, TabText(SubPage, sheet), sheet);
      if (sheet == TabAxis) {
        const std::pair<const TKivMsgId*, TChartAxis*> axes[] = {
            {&KivMsg_LeftAxis, chart->LeftAxis()},   {&KivMsg_RightAxis, chart->RightAxis()},
            {&KivMsg_TopAxis, chart->TopAxis()},     {&KivMsg_BottomAxis, chart->BottomAxis()},
            {&KivMsg_DepthAxis, chart->DepthAxis()}, {&KivMsg_DepthTopAxis, chart->DepthTopAxis()}};
        for (const auto& [text, axis] : axes) AddNode(Tree, node, *text, sheet, axis);
        for (int a = 6; a < chart->Axes()->Count(); ++a)
          AddNode(Tree, node, KivMsg_CustomAxesEditor + QString::number(a - 6), sheet, chart->Axes()->Get(a));
      } else if (sheet == TabTitle) {
        AddNode(Tree, node, KivMsg_Title, sheet, chart->Title());
        AddNode(Tree, node, KivMsg_SubTitle, sheet, chart->SubTitle());
        AddNode(Tree, node, KivMsg_SubFoot, sheet, chart->SubFoot());
        AddNode(Tree, node, KivMsg_Foot, sheet, chart->Foot());
      } else if (sheet == TabWalls) {
        AddNode(Tree, node, "Left", sheet, chart->LeftWall());
        AddNode(Tree, node, "Right", sheet, chart->RightWall());
        AddNode(Tree, node, "Bottom", sheet, chart->BottomWall());
        AddNode(Tree, node, "Back", sheet, chart->BackWall());
      }
    }
    chartNode->setExpanded(true);
  }

  for (QWidget* sheet : {TabData, TabTools, TabExport, TabPrint}) {
    if (!TabShown(sheet)) continue;
    QTreeWidgetItem* node = AddNode(Tree, nullptr, TabText(MainPage, sheet), sheet);
    if (sheet != TabTools) continue;
    ToolsNode = node;
    for (TKivCustomTool* tool : *chart->Tools())
      if (tool->ShowInEditor()) AddNode(Tree, node, tool->Description(), TabTools, tool);
  }
  block.unblock();
  if (SeriesNode) Tree->setCurrentItem(SeriesNode);
  Tree->setFocus();
}

void TChartEditForm::AddSeriesNodes() {
  if (!TreeMode() || !SeriesNode) return;
  const QSignalBlocker block(Tree);
  qDeleteAll(SeriesNode->takeChildren());
  for (int i = 0; i < LBSeries->count(); ++i) {
    TChartSeries* series = LBSeries->GetSeries(i);
    if (series && (series->HasState(csDesigning) || series->ShowInEditor()))
      AddNode(Tree, SeriesNode, LBSeries->item(i)->text(), TabSeries, series);
  }
}

void TChartEditForm::AddedTool(TKivCustomTool* tool) {
  if (ToolsNode && tool) AddNode(Tree, ToolsNode, tool->Description(), TabTools, tool);
}

void TChartEditForm::DeletedTool(TKivCustomTool* tool) {
  if (!ToolsNode) return;
  for (int i = 0; i < ToolsNode->childCount(); ++i)
    if (NodeObject(ToolsNode->child(i)) == tool) {
      delete ToolsNode->takeChild(i);
      return;
    }
}

QTreeWidgetItem* TChartEditForm::TreeNodeCurrentSeries() const {
  if (!SeriesNode) return nullptr;
  TChartSeries* series = LBSeries->GetSelectedSeries();
  for (int i = 0; i < SeriesNode->childCount(); ++i)
    if (series && NodeObject(SeriesNode->child(i)) == series) return SeriesNode->child(i);
  return nullptr;
}

void TChartEditForm::SelectTreeNodeData(QObject* sheet) {
  if (NodeSheet(Tree->currentItem()) == sheet && NodeObject(Tree->currentItem()) == nullptr) return;
  for (QTreeWidgetItemIterator it(Tree); *it; ++it)
    if (NodeSheet(*it) == sheet && NodeObject(*it) == nullptr) {
      const QSignalBlocker block(Tree);
      Tree->setCurrentItem(*it);
      return;
    }
}

void TChartEditForm::TreeSelectSheet(QWidget* sheet, bool sync) {
  if (MainPage->indexOf(sheet) >= 0) {
    auto syncing = sysutils::ScopedAssign(FTreeSync, false);
    ShowMainTab(sheet);
    return;
  }
  auto syncing = sysutils::ScopedAssign(FTreeSync, sync);
  // A sheet of the "Chart" page, alone: no tab bar over it.
  SubPage->tabBar()->hide();
  SubPage->setTabVisible(0, !(HiddenTabs & (1u << cetMain)));
  ShowChartSheetOnly();
  ActivateSubSheet(sheet);
  if (sheet == TabSeriesList) FocusSeriesList();
}

void TChartEditForm::ShowChartSheetOnly() {
  const QSignalBlocker block(MainPage);
  MainPage->setCurrentWidget(TabChart);
}

void TChartEditForm::TreeSelectSeries(TChartSeries* series) {
  auto sync = sysutils::ScopedAssign(FTreeSync, false);
  // Nothing shows until the page holds the chosen series. A data-source page with changes not
  // applied may refuse: then nothing is shown, rather than one series' page under another
  // series' node. Nor is the page left shown again on the way: showing re-arms its changes,
  // and re-pointing the page would ask a second time.
  MainPage->hide();
  if (SeriesPage && !SeriesPage->CheckCanClose()) return;
  SelectSeriesInList(series);
  ShowMainTab(TabSeries);
  SetTabSeries();
  MainPage->show();
}

void TChartEditForm::TreeSelectTool(TKivCustomTool* tool) {
  // Only the tools page's editor panel is shown: the tab's own handling (a reload that would
  // rebuild the editor of the tool chosen before) has no part in it.
  {
    const QSignalBlocker block(MainPage);
    MainPage->setCurrentWidget(TabTools);
  }
  FLastMain = TabTools;
  if (!ToolsPage) CreateToolsForm();
  if (ToolsPage->LBTools->count() == 0) ToolsPage->FormShow();
  ToolsPage->SelectTool(tool);
  ShowPartInTree(ToolsPage->PanelToolEditor);
}

void TChartEditForm::ResetTreeParts() {
  if (auto* axis = dynamic_cast<TFormKivAxis*>(PageOf(TabAxis))) axis->ReparentPageAxis();
  if (auto* title = dynamic_cast<TFormKivTitle*>(PageOf(TabTitle))) title->ReparentPageControl();
  if (ToolsPage) ToolsPage->ReparentEditorPanel();
  MainPage->show();
}

void TChartEditForm::ShowPartInTree(QWidget* part) {
  MainPage->hide();
  part->setParent(TreePanel);
  TreePanel->layout()->addWidget(part);
  part->show();
}

void TChartEditForm::TreeChange() {
  ResetTreeParts();
  QTreeWidgetItem* node = Tree->currentItem();
  auto* sheet = qobject_cast<QWidget*>(NodeSheet(node));
  if (!sheet) return;
  TPersistent* object = NodeObject(node);
  if (!object) {
    if (sheet == SubPage) {
      // The whole "Chart" page with its tabs, the series list apart.
      auto sync = sysutils::ScopedAssign(FTreeSync, false);
      SubPage->tabBar()->show();
      SubPage->setTabVisible(0, false);
      ShowChartSheetOnly();
      if (SubPage->currentIndex() <= 0) SubPage->setCurrentIndex(1);
      SubPageChange();
    } else {
      // The node stays the selected one: the sheet's own node.
      TreeSelectSheet(sheet, true);
    }
    return;
  }
  if (auto* series = dynamic_cast<TChartSeries*>(object)) {
    TreeSelectSeries(series);
  } else if (auto* tool = dynamic_cast<TKivCustomTool*>(object)) {
    TreeSelectTool(tool);
  } else if (auto* axis = dynamic_cast<TChartAxis*>(object)) {
    EditedAxis = axis;
    TreeSelectSheet(TabAxis, false);
    ShowEditedParts();
    if (auto* page = dynamic_cast<TFormKivAxis*>(PageOf(TabAxis))) ShowPartInTree(page->PageAxis);
  } else if (auto* title = dynamic_cast<TChartTitle*>(object)) {
    EditedTitle = title;
    TreeSelectSheet(TabTitle, false);
    ShowEditedParts();
    if (auto* page = dynamic_cast<TFormKivTitle*>(PageOf(TabTitle))) ShowPartInTree(page->PageControlTitle);
  } else if (auto* wall = dynamic_cast<TCustomChartWall*>(object)) {
    EditedWall = wall;
    TreeSelectSheet(TabWalls, false);
    ShowEditedParts();
  }
}

// ================================================================ series groups

int TChartEditForm::DeltaGroup() const {
  return (EditorOptions & (1u << ceGroupAll)) ? 1 : 0;
}

void TChartEditForm::ShowHideGroups() {
  const bool on = (EditorOptions & (1u << ceGroups)) != 0;
  ShowControls(on, {BAddGroup, BRemoveGroup, BRenameGroup, PanelGroups});
  // Beside the groups the list starts further right, and "View" with it; the row only places it
  // while the list starts where the row does.
  if (on)
    FGroupRow->removeWidget(BView);
  else if (FGroupRow->indexOf(BView) < 0)
    FGroupRow->insertWidget(FGroupRow->indexOf(BRenameGroup) + 1, BView);
  PlaceViewButton();
  if (on) FillGroups();
}

// At the list's left edge, but never over the group buttons: a group panel narrowed by the user
// would otherwise put "View" on top of "Rename" and hide it.
void TChartEditForm::PlaceViewButton() {
  if (FGroupRow->indexOf(BView) >= 0) return;
  const int listLeft = LBSeries->mapTo(TabSeriesList, QPoint(0, 0)).x();
  const int afterButtons = BRenameGroup->geometry().right() + 1 + FGroupRow->spacing();
  BView->setGeometry(std::max(listLeft, afterButtons), BAddGroup->y(), BView->sizeHint().width(),
                     BAddGroup->height());
}

TSeriesGroup* TChartEditForm::CurrentGroup() const {
  if (!Chart() || !PanelGroups->isVisibleTo(const_cast<TChartEditForm*>(this))) return nullptr;
  const int index = Groups->currentRow() - DeltaGroup();
  TSeriesGroups* groups = Chart()->SeriesList().Groups();
  return index >= 0 && index < groups->Count() ? groups->Get(index) : nullptr;
}

void TChartEditForm::FillGroups() {
  if (!Chart()) return;
  int remembered = std::max(0, Groups->currentRow());
  {
    const QSignalBlocker block(Groups);
    Groups->clear();
    auto add = [this](const QString& text, Qt::CheckState state) {
      auto* item = new QListWidgetItem(text, Groups);
      item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
      item->setCheckState(state);
    };
    TChartSeriesList& list = Chart()->SeriesList();
    if (DeltaGroup()) add(KivMsg_All, list.AllActive() ? Qt::Checked : Qt::Unchecked);
    for (int i = 0; i < list.Groups()->Count(); ++i) {
      TSeriesGroup* group = list.Groups()->Get(i);
      const TSeriesGroupActive active = group->Active();
      add(group->Name(), active == gaYes ? Qt::Checked : active == gaNo ? Qt::Unchecked : Qt::PartiallyChecked);
    }
    if (remembered >= Groups->count()) remembered = Groups->count() - 1;
    Groups->setCurrentRow(remembered);
  }
  GroupsClick();
}

void TChartEditForm::GroupsClick() {
  LBSeries->SetGroup(CurrentGroup());
  const bool onGroup = Groups->currentRow() >= DeltaGroup() && Groups->currentRow() >= 0;
  BRemoveGroup->setEnabled(onGroup);
  BRenameGroup->setEnabled(onGroup);
  LBSeriesRefreshButtons();
}

void TChartEditForm::GroupsClickCheck(int item) {
  if (!Chart() || item < 0) return;
  QListWidgetItem* entry = Groups->item(item);
  TChartSeriesList& list = Chart()->SeriesList();
  if (DeltaGroup() && item == 0) {
    list.SetAllActive(entry->checkState() == Qt::Checked);
    FillGroups();
    return;
  }
  TSeriesGroup* group = list.Groups()->Get(item - DeltaGroup());
  switch (entry->checkState()) {
    case Qt::Unchecked: group->SetActive(gaNo); break;
    case Qt::Checked: group->SetActive(gaYes); break;
    default: group->SetActive(gaSome); break;
  }
  if (DeltaGroup()) {
    const QSignalBlocker block(Groups);
    Groups->item(0)->setCheckState(list.AllActive() ? Qt::Checked : Qt::Unchecked);
  }
}

void TChartEditForm::AskGroupName(const QString& title, QString& name, bool& ok) {
  QInputDialog dialog(this);
  dialog.setObjectName("GroupNameDialog");
  dialog.setWindowTitle(title);
  dialog.setLabelText(KivMsg_GroupName);
  dialog.setTextValue(name);
  ok = ui::ShowModal(&dialog) == QDialog::Accepted;
  if (ok) name = dialog.textValue();
}

void TChartEditForm::BAddGroupClick() {
  if (!Chart()) return;
  QString name;
  bool ok = true;
  // Asked again until a name is given or the user cancels.
  do {
    name.clear();
    AskGroupName(KivMsg_AddNewGroup, name, ok);
  } while (ok && name.isEmpty());
  if (!ok) return;
  Chart()->SeriesList().AddGroup(name);
  FillGroups();
  // Only selected: the series list keeps what the refill showed until the user picks the group.
  const QSignalBlocker block(Groups);
  Groups->setCurrentRow(Groups->count() - 1);
}

void TChartEditForm::BRenameGroupClick() {
  TSeriesGroup* group = CurrentGroup();
  if (!group) return;
  QString name = Groups->currentItem()->text();
  bool ok = false;
  AskGroupName(KivMsg_ChangeGroupName, name, ok);
  if (!ok) return;
  group->SetName(name);
  FillGroups();
}

void TChartEditForm::BRemoveGroupClick() {
  TSeriesGroup* group = CurrentGroup();
  if (!group || !KivYesNoDelete(Groups->currentItem()->text(), this)) return;
  delete group;
  FillGroups();
}

bool TChartEditForm::CanDropOnGroup(int item) const {
  if (!Chart() || item < 0 || item >= Groups->count()) return false;
  if (DeltaGroup() && item == 0) return true;
  TSeriesGroup* group = Chart()->SeriesList().Groups()->Get(item - DeltaGroup());
  TChartSeries* series = LBSeries->GetSelectedSeries();
  return series && group->Series()->IndexOf(series) < 0;
}

void TChartEditForm::DropOnGroup(int item) {
  TChartSeries* series = LBSeries->GetSelectedSeries();
  if (!Chart() || !series || item < 0 || item >= Groups->count()) return;
  const bool onAll = DeltaGroup() && item == 0;
  if (!onAll) {
    TSeriesGroup* target = Chart()->SeriesList().Groups()->Get(item - DeltaGroup());
    if (target->Series()->IndexOf(series) < 0) target->Add(series);
  }
  // Dropped from a group: it leaves that group (a move, or back to no group).
  if (TSeriesGroup* current = CurrentGroup(); current && (onAll || current != Chart()->SeriesList().Groups()->Get(item - DeltaGroup())))
    current->Series()->Remove(series);
  FillGroups();
  Groups->setCurrentRow(item);
  GroupsClick();
}

bool TChartEditForm::eventFilter(QObject* watched, QEvent* event) {
  if ((watched == LBSeries || watched == BRenameGroup) &&
      (event->type() == QEvent::Move || event->type() == QEvent::Resize))
    PlaceViewButton();
  if (watched == LBSeries->viewport() && event->type() == QEvent::MouseButtonRelease &&
      PanelGroups->isVisible()) {
    const QPoint at = Groups->viewport()->mapFromGlobal(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
    const QModelIndex index = Groups->viewport()->rect().contains(at) ? Groups->indexAt(at) : QModelIndex();
    // Dropped once the list has finished with its own mouse handling.
    if (index.isValid() && CanDropOnGroup(index.row()))
      QMetaObject::invokeMethod(this, [this, row = index.row()] { DropOnGroup(row); }, Qt::QueuedConnection);
  }
  return QDialog::eventFilter(watched, event);
}

void TChartEditForm::ViewNamesClick() {
  const bool names = ViewSeriesNames->isChecked();
  LBSeries->SetNames(names);
  BRenameSeries->setText(names ? KivTranslateText("&Name...") : KivTranslateText("&Title..."));
  BView->setDown(false);
}

void TChartEditForm::ViewGroupsClick() {
  EditorOptions ^= 1u << ceGroups;
  ViewSeriesGroups->setChecked((EditorOptions & (1u << ceGroups)) != 0);
  ShowHideGroups();
  BView->setDown(false);
}
