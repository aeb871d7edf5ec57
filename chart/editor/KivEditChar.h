// The chart editor window: one window of tabs that edits every part of a live chart in place
// (series list, general, axes, titles, legend, panel, paging, walls, 3D, data, tools, export,
// print), with its remembered placement, the optional tree of chart parts and the series
// groups; and the functions that open it on a chart, preselecting the part to edit.
#pragma once

#include <QAbstractScrollArea>
#include <QDialog>
#include <QString>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "KivChart.h"

class QAction;
class QHBoxLayout;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QPushButton;
class QSplitter;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TChartListBox;
class TChartGrid;
class TChartGridNavigator;
class TChartPreview;
class TFormKivSeries;
class TFormKivTools;
class TFreeLink;

enum TChartEditorTab {
  cetMain, cetGeneral, cetAxis, cetTitles, cetLegend, cetPanel, cetPaging, cetWalls, cet3D,
  cetSeriesGeneral, cetSeriesMarks, cetAllSeries, cetSeriesData, cetExport, cetExportNative, cetTools,
  cetPrintPreview
};
enum TChartEditorOption {
  ceAdd, ceDelete, ceChange, ceClone, ceDataSource, ceTitle, ceHelp, ceGroups, ceGroupAll, ceOrderSeries,
  ceAskDelete
};
using TChartEditorOptions = unsigned;     // bit (1 << option)
using TChartEditorHiddenTabs = unsigned;  // bit (1 << tab)
constexpr TChartEditorOptions KivDefaultEditorOptions = 0x7FFu & ~(1u << ceGroups);

class TChartEditForm;
// Called with the window and the tab being shown (null when the window itself is shown).
using TKivOnCreateEditor = std::function<void(TChartEditForm* editor, QWidget* tab)>;
// Every entry is called, in list order, when the window or its "Chart" tab is shown.
std::vector<TKivOnCreateEditor>& KivOnShowEditor();
// Shows the "View" button outside design time too.
extern bool KivSeriesNamesRuntime;
// The developer help file.
QString GetKivgrafHelpFile();

class TChartEditForm : public QDialog {
 public:
  explicit TChartEditForm(QWidget* parent = nullptr);
  ~TChartEditForm() override;

  TCustomChart* Chart() const { return FChart; }
  // Also restores the remembered placement.
  void SetChart(TCustomChart* chart);
  void CheckHelpFile();
  const QString& HelpFile() const { return FHelpFile; }
  void SetTabSeries();
  // Opens a page of the series page (its General, Marks or Data Source page).
  void ShowSeriesPage(QWidget* page);
  void BroadCastShowEditor(QWidget* tab);
  void CreateToolsForm();
  void AxisNotifyCustom();
  void FormSeriesEvent(QWidget* page, TKivSeriesEvent* event);
  void AddedTool(TKivCustomTool* tool);
  // The grid's pop-up menu shows the entries that fit the current cell.
  void PopupGridPopup();
  // A right click with Alt switches the grid's 3D mode (series with Z values).
  void GridMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
  void DeletedTool(TKivCustomTool* tool);

  // Everything the show of the window does (run from showEvent, or by a caller that drives
  // the window without showing it).
  void FormShow();
  // Whether the show has run since the window was made.
  bool Shown() const { return FShown; }
  void SubPageChange();
  void MainPageChange();
  // Opens StartTab: a "Chart" sub-tab (the nearest visible one) or a main tab.
  void OpenStartTab();
  // Activates a tab; its page handling runs also when it is the active one already.
  void ShowMainTab(QWidget* sheet);
  void ShowSubTab(QWidget* sheet);
  // The tab sheet a TChartEditorTab hides.
  QWidget* TabOf(TChartEditorTab tab) const;
  bool TabShown(QWidget* sheet) const;
  // The page a tab holds (null until its tab was first shown, or when the tab's page is not
  // there).
  QWidget* PageOf(QWidget* sheet) const;
  // Closes unless the series page keeps the window open.
  bool CanClose();

  // Series list commands.
  void LBSeriesRefreshButtons();
  void LBSeriesEditSeries();
  // Makes series the list's current and only selected item.
  void SelectSeriesInList(TChartSeries* series);
  void BAddSeriesClick();
  void BDeleteSeriesClick();
  void BRenameSeriesClick();
  void BCloneSeriesClick();
  void BChangeTypeSeriesClick();

  // Tree mode and series groups.
  bool TreeMode() const;
  void SetTreeMode(bool on);
  void PrepareTree();
  void AddSeriesNodes();
  void TreeChange();
  void SelectTreeNodeData(QObject* sheet);
  QTreeWidgetItem* TreeNodeCurrentSeries() const;
  // The object a node carries.
  static QObject* NodeSheet(const QTreeWidgetItem* node);
  static TPersistent* NodeObject(const QTreeWidgetItem* node);
  void ShowHideGroups();
  void FillGroups();
  void GroupsClick();
  void GroupsClickCheck(int item);
  void BAddGroupClick();
  void BRenameGroupClick();
  void BRemoveGroupClick();
  int DeltaGroup() const;
  TSeriesGroup* CurrentGroup() const;
  // A series dropped from the list on a group item; false when the item refuses it.
  bool CanDropOnGroup(int item) const;
  void DropOnGroup(int item);
  void ViewNamesClick();
  void ViewGroupsClick();

  // State (set before showing).
  TChartEditorOptions EditorOptions = KivDefaultEditorOptions;
  TChartEditorHiddenTabs HiddenTabs = 0;
  int StartTab = -1;
  TChartSeries* EditedSeries = nullptr;
  TChartAxis* EditedAxis = nullptr;
  TChartTitle* EditedTitle = nullptr;
  TCustomChartWall* EditedWall = nullptr;
  TKivCustomTool* EditedTool = nullptr;
  bool DSSMode = false;
  bool HighLightTabs = false;
  bool RememberPosition = true;
  bool RememberSize = true;
  // The series page of the "Series" tab (built on first use).
  TFormKivSeries* SeriesPage = nullptr;
  TChartPreview* PreviewPage = nullptr;
  TFormKivTools* ToolsPage = nullptr;
  QWidget* ExportPage = nullptr;

  // Controls.
  QTabWidget* MainPage;
  QTabWidget* SubPage;
  QWidget* TabChart;
  QWidget* TabSeries;
  QWidget* TabData;
  QWidget* TabTools;
  QWidget* TabExport;
  QWidget* TabPrint;
  QWidget* TabSeriesList;
  QWidget* TabGeneral;
  QWidget* TabAxis;
  QWidget* TabTitle;
  QWidget* TabLegend;
  QWidget* TabPanel;
  QWidget* TabPaging;
  QWidget* TabWalls;
  QWidget* Tab3D;
  TChartListBox* LBSeries;
  QToolButton* BMoveUP;
  QToolButton* BMoveDown;
  QPushButton* BAddSeries;
  QPushButton* BDeleteSeries;
  QPushButton* BRenameSeries;
  QPushButton* BCloneSeries;
  QPushButton* BChangeTypeSeries;
  QPushButton* BAddGroup;
  QPushButton* BRemoveGroup;
  QPushButton* BRenameGroup;
  QPushButton* BView;
  QMenu* PopupView;
  QAction* ViewSeriesNames;
  QAction* ViewSeriesGroups;
  QSplitter* GroupsSplitter;
  QWidget* PanelGroups;
  QListWidget* Groups;
  // The data tab.
  TChartGrid* ChartGrid1;
  TChartGridNavigator* ChartGridNavigator1;
  QMenu* PopupGrid;
  QAction* EditColor;
  QAction* DefaultColor;
  QAction* NullPoint;
  QAction* ColorSeparator;  // under the colour items, shown with them
  QAction* AppendRow;
  QAction* DeleteRow;
  QAction* TextFont;
  QToolButton* SBLabels;
  QToolButton* SBColors;
  QToolButton* SB3D;
  QToolButton* SBXValues;
  QToolButton* SBCopy;
  QWidget* PanBottom;
  QPushButton* BHelp;
  QPushButton* BClose;
  QSplitter* Splitter;
  QTreeWidget* Tree;
  QWidget* TreePanel = nullptr;
  QTreeWidgetItem* SeriesNode = nullptr;
  QTreeWidgetItem* ToolsNode = nullptr;
  int NonTreeWidth = 0;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override;
  // A series dragged from the list and let go over the group list lands on that group.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildSeriesListTab();
  void BuildDataTab();
  void BuildBottomBar();
  void RestorePlacement();
  // savedWidth: the window's width to store (without the tree in tree mode).
  void SavePlacement(int savedWidth);
  void ChartGone();
  // Creates the page of a "Chart" sub-tab the first time it is shown; one maker per tab.
  void CreateSubPage(int index);
  // Points the Axis, Titles and Walls pages, where they exist, at the edited axis, title and wall.
  void ShowEditedParts();
  QWidget* CreateGeneralPage();
  QWidget* CreateAxisPage();
  QWidget* CreateTitlePage();
  QWidget* CreateLegendPage();
  QWidget* CreatePanelPage();
  QWidget* CreatePagingPage();
  QWidget* CreateWallsPage();
  QWidget* Create3DPage();
  TFormKivSeries* CreateSeriesPage();
  // The series page's series combo holds the list's series, by name.
  void FillSeriesCombo();
  // The series page drops its series and takes the list's (after a delete or a type change).
  void ResetSeriesPage();
  QWidget* CreateExportPage();
  void EmbedPage(QWidget* page, QWidget* sheet, std::span<QWidget* const> untranslated = {});
  void RefreshDataTab();
  void ApplyHiddenTabs();
  void HighLight(QTabWidget* pages, QWidget* sheet, bool on);
  bool SeriesIsCurrent() const;
  // The series list takes the focus when it can (enabled and shown in the window).
  void FocusSeriesList();
  void TreeSelectSeries(TChartSeries* series);
  void TreeSelectTool(TKivCustomTool* tool);
  // sync: a "Chart" sheet's handling may select the sheet's node (not when a child node chose
  // it). A main sheet never asks the series page: only a series node does.
  void TreeSelectSheet(QWidget* sheet, bool sync);
  // The tree shows one part of a page alone (the axis tabs, the title tabs, a tool's page);
  // ResetTreeParts puts every such part back into its page.
  void ShowPartInTree(QWidget* part);
  void ResetTreeParts();
  void AskGroupName(const QString& title, QString& name, bool& ok);
  // With the groups shown, "View" stands over the series list's left edge (never over the group
  // buttons); without them it is back in its row.
  void PlaceViewButton();
  // The "Chart" tab becomes the current main tab without its own handling: a tree node shows
  // one of its parts, not the tab.
  void ShowChartSheetOnly();
  // The sheet of the "Chart" page becomes current, its handling run even when it already was.
  void ActivateSubSheet(QWidget* sheet);

  TCustomChart* FChart = nullptr;
  std::unique_ptr<TFreeLink> FLink;
  QString FHelpFile;
  bool FShown = false;
  bool FPlaced = false;        // shown once: its position is the window manager's or the user's
  bool FTreeSync = true;  // off while a tree node drives the tabs
  QWidget* FLastMain = nullptr;
  QWidget* FLastSub = nullptr;
  QHBoxLayout* FGroupRow = nullptr;  // the row of "+", "-", "..." and "View"
  int FTreeWidth = 0;  // the tree's width when the tree was prepared
  // The window's and the tree's widths as the first show laid them out (0: never shown).
  int FShownWidth = 0;
  int FShownTreeWidth = 0;
};

// ---------------------------------------------------------------- entry points

// Each opens the editor window modally on the chart (the owner argument is not used: the
// window belongs to the application) and frees it when its modal loop ends.
void EditChart(QWidget* owner, TCustomChart* chart);
void EditChartPage(QWidget* owner, TCustomChart* chart, int pageIndex);
void EditChartLegend(QWidget* owner, TCustomChart* chart);
void EditChartAxis(QWidget* owner, TChartAxis* axis);
void EditChartTitle(QWidget* owner, TChartTitle* title);
void EditChartWall(QWidget* owner, TCustomChartWall* wall);
void EditChartTool(QWidget* owner, TKivCustomTool* tool);
void EditSeries(QWidget* owner, TChartSeries* series);
void EditSeriesMarks(QWidget* owner, TChartSeries* series, bool showSymbol);
void EditSeriesDataSource(QWidget* owner, TChartSeries* series);
void EditDSSChart(QWidget* owner, TCustomChart* chart);
// Opens the editor on the part of the chart that was clicked.
void EditChartPart(QWidget* owner, TCustomChart* chart, const TChartClickedPart& part);
