#include "KivEditChar.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSettings>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>

#include "FreeLink.h"
#include "KivBrushDialog.h"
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
#include "KivEditTools.h"
#include "KivExport.h"
#include "KivExportFormat.h"
#include "KivHelp.h"
#include "KivEditorForms.h"
#include "KivLisB.h"
#include "KivPrevi.h"
#include "KivPreviewPanel.h"
#include "KivProcs.h"
#include "KivStore.h"
#include "Kivtranslate.h"
#include "ModalDialog.h"
#include "ScopeGuard.h"

bool KivSeriesNamesRuntime = false;

std::vector<TKivOnCreateEditor>& KivOnShowEditor() {
  static std::vector<TKivOnCreateEditor> list;
  return list;
}

QString GetKivgrafHelpFile() {
  return GetRegistryHelpPath(QStringLiteral("Kivgraf8.hlp"));
}

namespace {
// Help contexts of the window and its controls.
constexpr int kHelpWindow = 726, kHelpAdd = 33, kHelpDelete = 405, kHelpTitle = 651, kHelpClone = 780,
              kHelpChange = 32, kHelpTitles = 527, kHelpPanel = 371, kHelpPaging = 364, kHelpWalls = 347,
              kHelpData = 1473, kHelpGridNavigator = 1924;
constexpr int kMinRememberedSize = 100, kMinTreeWidth = 10;
// The group panel's width when it first shows.
constexpr int kGroupsWidth = 100;
const char* const kHelpContext = "HelpContext";
// Stored option values that are not there read as this.
constexpr int kAbsent = INT_MIN;

void SetHelpContext(QWidget* w, int context) {
  w->setProperty(kHelpContext, context);
}

int DefaultEditorWidth() {
  return KivMsg_DefaultEditorSize.toInt();
}

int DefaultEditorHeight() {
  return KivMsg_DefaultEditorHeight.toInt();
}

bool Has(TChartEditorOptions options, TChartEditorOption option) {
  return (options & (1u << option)) != 0;
}

// A page that needs more room than its tab has scrolls there, so the window keeps the size the
// user gave it whichever tab is open. The room follows the page's needs as they change (texts
// translated, parts shown or hidden).
class TPageScroller : public QScrollArea {
 public:
  TPageScroller(QWidget* page, QWidget* sheet) : QScrollArea(sheet) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    viewport()->setAutoFillBackground(false);
    setWidget(page);
    page->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Seen before the page lays itself out: the scroll area measures it after that.
    if (watched == widget() && event->type() == QEvent::LayoutRequest)
      QCoreApplication::postEvent(this, new QEvent(QEvent::LayoutRequest));
    return QScrollArea::eventFilter(watched, event);
  }
};

// The grid's X by Z table as the "XYZ series" button says; the table drops labels and colours,
// so the two buttons are applied again and bring them back once the table is left.
void ApplyGridXYZ(TChartEditForm* f) {
  f->ChartGrid1->SetGrid3DMode(f->SB3D->isChecked());
  f->ChartGrid1->SetShowLabels(f->SBLabels->isChecked());
  f->ChartGrid1->SetShowColors(f->SBColors->isChecked());
}

}  // namespace

// ================================================================ creation

TChartEditForm::TChartEditForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("ChartEditForm"));
  SetHelpContext(this, kHelpWindow);
  FLink = std::make_unique<TFreeLink>([this](TComponent* gone) {
    if (gone == FChart) ChartGone();
  });

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  Splitter = KivNamed(new QSplitter(Qt::Horizontal, this), "Splitter1");
  Tree = KivNamed(new QTreeWidget(Splitter), "Tree");
  Tree->setHeaderHidden(true);
  Tree->setEditTriggers(QAbstractItemView::NoEditTriggers);  // node texts are not edited
  Tree->resize(126, Tree->height());
  Tree->hide();
  MainPage = KivNamed(new QTabWidget(Splitter), "MainPage");
  Splitter->addWidget(Tree);
  Splitter->addWidget(MainPage);
  Splitter->setStretchFactor(1, 1);
  outer->addWidget(Splitter, 1);

  TabChart = KivAddSheet(MainPage, "TabChart", "Chart");
  TabSeries = KivAddSheet(MainPage, "TabSeries", "Series");
  TabData = KivAddSheet(MainPage, "TabData", "Data");
  TabTools = KivAddSheet(MainPage, "TabTools", "Tools");
  TabExport = KivAddSheet(MainPage, "TabExport", "Export");
  TabPrint = KivAddSheet(MainPage, "TabPrint", "Print");
  SetHelpContext(TabData, kHelpData);

  auto* chartLayout = new QVBoxLayout(TabChart);
  chartLayout->setContentsMargins(0, 0, 0, 0);
  SubPage = KivNamed(new QTabWidget(TabChart), "SubPage");
  chartLayout->addWidget(SubPage);
  TabSeriesList = KivAddSheet(SubPage, "TabSeriesList", "Series");
  TabGeneral = KivAddSheet(SubPage, "TabGeneral", "General");
  TabAxis = KivAddSheet(SubPage, "TabAxis", "Axis");
  TabTitle = KivAddSheet(SubPage, "TabTitle", "Titles");
  TabLegend = KivAddSheet(SubPage, "TabLegend", "Legend");
  TabPanel = KivAddSheet(SubPage, "TabPanel", "Panel");
  TabPaging = KivAddSheet(SubPage, "TabPaging", "Paging");
  TabWalls = KivAddSheet(SubPage, "TabWalls", "Walls");
  Tab3D = KivAddSheet(SubPage, "Tab3D", "3D");
  SetHelpContext(TabTitle, kHelpTitles);
  SetHelpContext(TabPanel, kHelpPanel);
  SetHelpContext(TabPaging, kHelpPaging);
  SetHelpContext(TabWalls, kHelpWalls);
  for (QTabWidget* pages : {MainPage, SubPage}) {
    // The window keeps its size: tabs that do not fit scroll into view.
    pages->setUsesScrollButtons(true);
    for (int i = 0; i < pages->count(); ++i)
      if (!pages->widget(i)->layout()) new QVBoxLayout(pages->widget(i));
  }

  BuildSeriesListTab();
  BuildDataTab();
  BuildBottomBar();
  outer->addWidget(PanBottom);

  connect(SubPage, &QTabWidget::currentChanged, this, [this] { SubPageChange(); });
  connect(MainPage, &QTabWidget::currentChanged, this, [this] { MainPageChange(); });
  connect(Tree, &QTreeWidget::currentItemChanged, this, [this] { TreeChange(); });

  // Sized from the default texts, at the screen's resolution. (The height was designed for
  // caption buttons 18 pixels high; the window frame is the platform's here.)
  const int ppi = logicalDpiY() > 0 ? logicalDpiY() : 96;
  resize(DefaultEditorWidth() * ppi / 96, DefaultEditorHeight() * ppi / 96);

  SetChart(nullptr);
  RememberPosition = KivReadBoolOption("RememberPosition", true);
  RememberSize = KivReadBoolOption("RememberSize", true);
  SetTreeMode(KivReadBoolOption("TreeMode", true));
  Tree->resize(KivReadIntegerOption("TreeWidth", Tree->width()), Tree->height());
  if (KivReadBoolOption("SeriesGroups", false)) EditorOptions |= 1u << ceGroups;
  MainPage->setCurrentWidget(TabChart);
  SubPage->setCurrentWidget(TabSeriesList);
  FLastMain = TabChart;
  FLastSub = TabSeriesList;
}

void TChartEditForm::BuildSeriesListTab() {
  auto* layout = static_cast<QVBoxLayout*>(TabSeriesList->layout());
  auto* top = new QHBoxLayout;
  BView = KivNamed(new QPushButton("View", TabSeriesList), "BView");
  BAddGroup = KivNamed(new QPushButton("+", TabSeriesList), "BAddGroup");
  BRemoveGroup = KivNamed(new QPushButton("-", TabSeriesList), "BRemoveGroup");
  BRenameGroup = KivNamed(new QPushButton("...", TabSeriesList), "BRenameGroup");
  for (QPushButton* b : {BAddGroup, BRemoveGroup, BRenameGroup}) b->setFixedWidth(24);
  top->addWidget(BAddGroup);
  top->addWidget(BRemoveGroup);
  top->addWidget(BRenameGroup);
  top->addWidget(BView);
  top->addStretch(1);
  layout->addLayout(top);
  FGroupRow = top;

  PopupView = KivNamed(new QMenu(this), "PopupView");
  ViewSeriesNames = PopupView->addAction("View Series &Names");
  ViewSeriesNames->setObjectName("ViewSeriesNames");
  ViewSeriesGroups = PopupView->addAction("View Series &Groups");
  ViewSeriesGroups->setObjectName("ViewSeriesGroups");
  for (QAction* a : {ViewSeriesNames, ViewSeriesGroups}) a->setCheckable(true);
  connect(ViewSeriesNames, &QAction::triggered, this, [this] { ViewNamesClick(); });
  connect(ViewSeriesGroups, &QAction::triggered, this, [this] { ViewGroupsClick(); });
  connect(BView, &QPushButton::clicked, this, [this] {
    PopupView->popup(BView->mapToGlobal(QPoint(0, BView->height())));
  });

  auto* middle = new QHBoxLayout;
  // The group panel and the series list share their width through a splitter; the splitter's
  // handle shows and hides with the panel.
  GroupsSplitter = KivNamed(new QSplitter(Qt::Horizontal, TabSeriesList), "GroupsSplitter");
  GroupsSplitter->setChildrenCollapsible(false);
  PanelGroups = KivNamed(new QWidget(GroupsSplitter), "PanelGroups");
  auto* groupsLayout = new QVBoxLayout(PanelGroups);
  groupsLayout->setContentsMargins(0, 0, 0, 0);
  Groups = KivNamed(new QListWidget(PanelGroups), "Groups");
  groupsLayout->addWidget(Groups);
  LBSeries = KivNamed(new TChartListBox(GroupsSplitter), "LBSeries");
  GroupsSplitter->addWidget(PanelGroups);
  GroupsSplitter->addWidget(LBSeries);
  // A wider window widens the series list; the panel keeps the width it was given.
  GroupsSplitter->setStretchFactor(0, 0);
  GroupsSplitter->setStretchFactor(1, 1);
  GroupsSplitter->setSizes({kGroupsWidth, LBSeries->sizeHint().width()});
  PanelGroups->hide();
  middle->addWidget(GroupsSplitter, 1);

  auto* buttons = new QVBoxLayout;
  auto* arrows = new QHBoxLayout;
  BMoveUP = KivNamed(new QToolButton(TabSeriesList), "BMoveUP");
  BMoveDown = KivNamed(new QToolButton(TabSeriesList), "BMoveDown");
  KivSetArrowGlyphs(BMoveUP, BMoveDown);
  arrows->addWidget(BMoveUP);
  arrows->addWidget(BMoveDown);
  buttons->addLayout(arrows);
  BAddSeries = KivNamed(new QPushButton("&Add...", TabSeriesList), "BAddSeries");
  BDeleteSeries = KivNamed(new QPushButton("&Delete", TabSeriesList), "BDeleteSeries");
  BRenameSeries = KivNamed(new QPushButton("&Title...", TabSeriesList), "BRenameSeries");
  BCloneSeries = KivNamed(new QPushButton("C&lone", TabSeriesList), "BCloneSeries");
  BChangeTypeSeries = KivNamed(new QPushButton("&Change...", TabSeriesList), "BChangeTypeSeries");
  SetHelpContext(BAddSeries, kHelpAdd);
  SetHelpContext(BDeleteSeries, kHelpDelete);
  SetHelpContext(BRenameSeries, kHelpTitle);
  SetHelpContext(BCloneSeries, kHelpClone);
  SetHelpContext(BChangeTypeSeries, kHelpChange);
  for (QPushButton* b : {BAddSeries, BDeleteSeries, BRenameSeries, BCloneSeries, BChangeTypeSeries})
    buttons->addWidget(b);
  buttons->addStretch(1);
  middle->addLayout(buttons);
  layout->addLayout(middle, 1);

  connect(BAddSeries, &QPushButton::clicked, this, [this] { BAddSeriesClick(); });
  connect(BDeleteSeries, &QPushButton::clicked, this, [this] { BDeleteSeriesClick(); });
  connect(BRenameSeries, &QPushButton::clicked, this, [this] { BRenameSeriesClick(); });
  connect(BCloneSeries, &QPushButton::clicked, this, [this] { BCloneSeriesClick(); });
  connect(BChangeTypeSeries, &QPushButton::clicked, this, [this] { BChangeTypeSeriesClick(); });
  connect(BMoveUP, &QToolButton::clicked, this, [this] {
    LBSeries->MoveCurrentUp();
    LBSeriesRefreshButtons();
  });
  connect(BMoveDown, &QToolButton::clicked, this, [this] {
    LBSeries->MoveCurrentDown();
    LBSeriesRefreshButtons();
  });
  connect(LBSeries, &QListWidget::currentRowChanged, this, [this] { LBSeriesRefreshButtons(); });
  LBSeries->OnDblClickSeries = [this](int) { LBSeriesEditSeries(); };
  LBSeries->viewport()->installEventFilter(this);
  // "View" follows the series list's left edge while the groups show (PlaceViewButton).
  for (QWidget* w : {static_cast<QWidget*>(LBSeries), static_cast<QWidget*>(BRenameGroup)}) w->installEventFilter(this);
  LBSeries->OnRefresh = [this] { LBSeriesRefreshButtons(); };
  LBSeries->OnOtherItemsChange = [this] { FillSeriesCombo(); };
  LBSeries->OnRemovedSeries = [this](TCustomChartSeries*) { AddSeriesNodes(); };

  connect(Groups, &QListWidget::currentRowChanged, this, [this] { GroupsClick(); });
  connect(Groups, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    GroupsClickCheck(Groups->row(item));
  });
  connect(BAddGroup, &QPushButton::clicked, this, [this] { BAddGroupClick(); });
  connect(BRemoveGroup, &QPushButton::clicked, this, [this] { BRemoveGroupClick(); });
  connect(BRenameGroup, &QPushButton::clicked, this, [this] { BRenameGroupClick(); });
}

void TChartEditForm::BuildDataTab() {
  // The grid and its button bar scroll together when the tab is narrower than the bar.
  auto* panel = new QWidget;
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  TabData->layout()->addWidget(new TPageScroller(panel, TabData));
  ChartGrid1 = KivNamed(new TChartGrid(TabData), "ChartGrid1");
  SetHelpContext(ChartGrid1, kHelpData);
  ChartGrid1->AllowAppendRows = true;
  layout->addWidget(ChartGrid1, 1);
  auto* bar = new QHBoxLayout;
  ChartGridNavigator1 = KivNamed(new TChartGridNavigator(TabData), "ChartGridNavigator1");
  SetHelpContext(ChartGridNavigator1, kHelpGridNavigator);
  ChartGridNavigator1->SetGrid(ChartGrid1);
  // The navigator places its buttons itself: the bar keeps room for all of them.
  ChartGridNavigator1->setMinimumSize(ChartGridNavigator1->size());
  bar->addWidget(ChartGridNavigator1);
  auto makeButton = [this, bar](const char* name, const char* text, const char* hint, bool toggle) {
    auto* b = KivNamed(new QToolButton(TabData), name);
    b->setText(QString::fromUtf8(text));
    b->setToolTip(QString::fromUtf8(hint));
    b->setCheckable(toggle);
    b->setAutoRaise(true);
    bar->addWidget(b);
    return b;
  };
  SBLabels = makeButton("SBLabels", "Abc", "Show labels", true);
  SBColors = makeButton("SBColors", "Clr", "Show colors", true);
  SB3D = makeButton("SB3D", "XYZ", "XYZ series", true);
  SBXValues = makeButton("SBXValues", "X", "Show X values", true);
  SBCopy = makeButton("SBCopy", "Copy", "Copy", false);
  bar->addStretch(1);
  layout->addLayout(bar);
  connect(SBLabels, &QToolButton::clicked, this, [this] { ChartGrid1->SetShowLabels(SBLabels->isChecked()); });
  connect(SBColors, &QToolButton::clicked, this, [this] { ChartGrid1->SetShowColors(SBColors->isChecked()); });
  connect(SB3D, &QToolButton::clicked, this, [this] { ApplyGridXYZ(this); });
  connect(SBXValues, &QToolButton::clicked, this,
          [this] { ChartGrid1->SetShowXValues(SBXValues->isChecked() ? cgsYes : cgsNo); });
  connect(SBCopy, &QToolButton::clicked, this, [this] {
    if (!FChart) return;
    TSeriesDataText data(FChart, nullptr);
    data.SetIncludeHeader(true);
    data.SetShowIndexColumn(true);
    data.SetShowLabelColumn(SBLabels->isChecked());
    data.SetShowColorColumn(SBColors->isChecked());
    data.CopyToClipboard();
  });

  PopupGrid = KivNamed(new QMenu(this), "PopupGrid");
  EditColor = PopupGrid->addAction("&Edit Color...");
  DefaultColor = PopupGrid->addAction("Default &Color");
  NullPoint = PopupGrid->addAction("Make &null point");
  ColorSeparator = PopupGrid->addSeparator();
  AppendRow = PopupGrid->addAction("&Append row");
  DeleteRow = PopupGrid->addAction("&Delete row");
  PopupGrid->addSeparator();
  TextFont = PopupGrid->addAction("&Text font...");
  connect(PopupGrid, &QMenu::aboutToShow, this, [this] { PopupGridPopup(); });
  connect(EditColor, &QAction::triggered, this, [this] { ChartGrid1->ChangeColor(); });
  connect(DefaultColor, &QAction::triggered, this, [this] { ChartGrid1->ChangeColor(clDefault); });
  connect(NullPoint, &QAction::triggered, this, [this] { ChartGrid1->ChangeColor(clNone); });
  connect(AppendRow, &QAction::triggered, this, [this] { ChartGrid1->Insert(); });
  connect(DeleteRow, &QAction::triggered, this, [this] { ChartGrid1->Delete(); });
  connect(TextFont, &QAction::triggered, this, [this] {
    // The dialog starts from the font the grid shows.
    const QFont shown = ChartGrid1->font();
    TFont font;
    font.SetName(shown.family());
    if (shown.pixelSize() > 0)
      font.SetHeight(-shown.pixelSize());
    else
      font.SetSize(qRound(shown.pointSizeF()));
    TFontStyles style = 0;
    if (shown.bold()) style |= FontStyleBit(fsBold);
    if (shown.italic()) style |= FontStyleBit(fsItalic);
    if (shown.underline()) style |= FontStyleBit(fsUnderline);
    if (shown.strikeOut()) style |= FontStyleBit(fsStrikeOut);
    font.SetStyle(style);
    if (!EditKivFont(this, &font)) return;
    ChartGrid1->setFont(font.ToQFont());
    ChartGrid1->verticalHeader()->setDefaultSectionSize(QFontMetrics(ChartGrid1->font()).height() + 2);
  });
  ChartGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(ChartGrid1, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    if (QApplication::keyboardModifiers() & Qt::AltModifier) {
      GridMouseDown(Qt::RightButton, Qt::AltModifier);
      return;
    }
    PopupGrid->popup(ChartGrid1->viewport()->mapToGlobal(at));
  });
}

void TChartEditForm::PopupGridPopup() {
  TChartSeries* series = ChartGrid1->SeriesOfColumn(ChartGrid1->Col());
  const int index = ChartGrid1->Row() - ChartGrid1->FirstRowNum();
  const TColor color = series && index >= 0 && index < series->Count() ? series->InternalColor(index) : clDefault;
  EditColor->setVisible(series != nullptr);
  DefaultColor->setVisible(series && color != clDefault);
  NullPoint->setVisible(series && color != clNone);
  ColorSeparator->setVisible(series != nullptr);
}

void TChartEditForm::GridMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
  if (button != Qt::RightButton || !(modifiers & Qt::AltModifier) || !FChart || FChart->SeriesCount() == 0) return;
  if (KivGridHasZValues(FChart->Series(0))) {
    SB3D->setChecked(!SB3D->isChecked());
    ApplyGridXYZ(this);
  }
}

void TChartEditForm::BuildBottomBar() {
  PanBottom = KivNamed(new QWidget(this), "PanBottom");
  PanBottom->setFixedHeight(34);
  auto* bar = new QHBoxLayout(PanBottom);
  bar->setContentsMargins(8, 4, 8, 4);
  BHelp = KivNamed(new QPushButton("&Help...", PanBottom), "BHelp");
  BClose = KivNamed(new QPushButton("Close", PanBottom), "BClose");
  BClose->setDefault(true);
  bar->addWidget(BHelp);
  bar->addStretch(1);
  bar->addWidget(BClose);
  connect(BClose, &QPushButton::clicked, this, [this] { reject(); });
  connect(BHelp, &QPushButton::clicked, this, [this] { KivShowHelp(FHelpFile, kHelpWindow, this); });
}

TChartEditForm::~TChartEditForm() {
  ResetTreeParts();
  // What the user did to the window's and the tree's widths since the window was shown; the
  // widths the layout gave them on showing (a window widened to its pages' minimum, a tree
  // squeezed beside them) are nobody's choice and are not stored: stored, the width the user
  // chose was lost to the layout's at the first close.
  const bool measured = FShownWidth > 0;
  const int userTree = measured ? Tree->width() - FShownTreeWidth : 0;
  const int userWidth = measured ? width() - FShownWidth : 0;
  if (Tree->isVisibleTo(this))
    KivSaveIntegerOption("TreeWidth", measured ? FTreeWidth + userTree : Tree->width());
  // Stored at its width without the tree. (Not by resizing the window back: it cannot get
  // narrower than its pages, and would be stored at their width.)
  int savedWidth = width();
  if (TreeMode() && TreePanel) {
    NonTreeWidth += userWidth - userTree;
    savedWidth = NonTreeWidth > 0 ? NonTreeWidth : width();
  }
  KivSaveBoolOption("SeriesGroups", Has(EditorOptions, ceGroups));
  SavePlacement(savedWidth);
  if (FChart) FLink->RemoveFreeNotification(FChart);
  // Pages may refer to the list box and to each other: they go before the window's own parts.
  delete SeriesPage;
  delete ToolsPage;
}

// ================================================================ chart and placement

void TChartEditForm::SetChart(TCustomChart* chart) {
  FLink->Follow(FChart, chart);
  FChart = chart;
  LBSeries->SetChart(chart);
  MainPage->setEnabled(chart != nullptr);
  SubPage->setEnabled(chart != nullptr);
  if (chart && (RememberPosition || RememberSize)) RestorePlacement();
}

void TChartEditForm::ChartGone() {
  FChart = nullptr;
  EditedSeries = nullptr;
  EditedAxis = nullptr;
  EditedTitle = nullptr;
  EditedWall = nullptr;
  EditedTool = nullptr;
}

void TChartEditForm::RestorePlacement() {
  QSettings probe(QStringLiteral("Orvane Software"), QStringLiteral("Kivgraf Pro"));
  probe.beginGroup(QStringLiteral("Editor"));
  if (probe.status() != QSettings::NoError || probe.childKeys().isEmpty()) return;
  int left = x(), top = y();
  bool placed = false;
  if (RememberPosition) {
    const int storedLeft = KivReadIntegerOption("Left", kAbsent);
    if (storedLeft != kAbsent) {
      left = std::max(0, storedLeft);
      top = std::max(0, KivReadIntegerOption("Top", top));
      placed = true;
    }
  }
  int w = width(), h = height();
  if (RememberSize) {
    if (const int v = KivReadIntegerOption("Width", kAbsent); v != kAbsent) w = std::max(kMinRememberedSize, v);
    if (const int v = KivReadIntegerOption("Height", kAbsent); v != kAbsent) h = std::max(kMinRememberedSize, v);
    if (const int v = KivReadIntegerOption("TreeWidth", kAbsent); v != kAbsent)
      Tree->resize(std::max(kMinTreeWidth, v), Tree->height());
  }
  resize(w, h);
  // Without a stored position the window is not moved: a move marks it as placed, and it
  // would open at the screen's corner instead of over the window it was opened from.
  if (!placed) return;
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->geometry();
    if (left > area.width()) left = area.width() - width();
    if (top > area.height()) top = area.height() - height();
  }
  move(left, top);
}

void TChartEditForm::SavePlacement(int savedWidth) {
  if (!FChart || !(RememberPosition || RememberSize)) return;
  // A window never shown nor moved has no position of its own yet: storing its 0,0 would open
  // it at the screen's corner next time.
  if (RememberPosition && (FPlaced || testAttribute(Qt::WA_Moved))) {
    KivSaveIntegerOption("Left", x());
    KivSaveIntegerOption("Top", y());
  }
  if (!RememberSize) return;
  if (savedWidth != DefaultEditorWidth()) KivSaveIntegerOption("Width", savedWidth);
  if (height() != DefaultEditorHeight()) KivSaveIntegerOption("Height", height());
}

void TChartEditForm::CheckHelpFile() {
  const bool help = Has(EditorOptions, ceHelp);
  if (help) {
    const bool designing = FChart && FChart->HasState(csDesigning);
    FHelpFile = designing ? GetKivgrafHelpFile() : GetRegistryHelpPath(QStringLiteral("KivUser8.hlp"));
    if (!FHelpFile.isEmpty()) {
      setWindowFlag(Qt::WindowContextHelpButtonHint, true);
      KivWalkHelpRequests(this, [this] { return FHelpFile; });
    }
  } else {
    FHelpFile.clear();
  }
  BHelp->setVisible(help);
}

// ================================================================ show

void TChartEditForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FPlaced = true;
  if (!FShown) FormShow();
  // Laid out now: the tree gets back its width, the pages beside it the rest.
  if (TreeMode() && TreePanel && FTreeWidth > 0)
    Splitter->setSizes({FTreeWidth, std::max(1, width() - FTreeWidth - Splitter->handleWidth())});
  // Laid out (and widened to its pages' minimum, when it had to be) before the show: from
  // here on a change of width is the user's.
  if (FShownWidth == 0) {
    FShownWidth = width();
    FShownTreeWidth = Tree->width();
  }
}

bool TChartEditForm::TabShown(QWidget* sheet) const {
  for (QTabWidget* pages : {MainPage, SubPage}) {
    const int i = pages->indexOf(sheet);
    if (i >= 0) return pages->isTabVisible(i);
  }
  return false;
}

QWidget* TChartEditForm::TabOf(TChartEditorTab tab) const {
  switch (tab) {
    case cetMain: return TabSeriesList;
    case cetGeneral: return TabGeneral;
    case cetAxis: return TabAxis;
    case cetTitles: return TabTitle;
    case cetLegend: return TabLegend;
    case cetPanel: return TabPanel;
    case cetPaging: return TabPaging;
    case cetWalls: return TabWalls;
    case cet3D: return Tab3D;
    case cetAllSeries: return TabSeries;
    case cetSeriesData: return TabData;
    case cetExport: return TabExport;
    case cetTools: return TabTools;
    case cetPrintPreview: return TabPrint;
    default: return nullptr;  // pages inside other pages
  }
}

void TChartEditForm::ApplyHiddenTabs() {
  for (int t = cetMain; t <= cetPrintPreview; ++t) {
    if (!(HiddenTabs & (1u << t))) continue;
    if (QWidget* sheet = TabOf(TChartEditorTab(t))) {
      QTabWidget* pages = MainPage->indexOf(sheet) >= 0 ? MainPage : SubPage;
      pages->setTabVisible(pages->indexOf(sheet), false);
    }
  }
  bool anySub = false;
  for (int i = 0; i < SubPage->count(); ++i) anySub = anySub || SubPage->isTabVisible(i);
  if (!anySub) MainPage->setTabVisible(MainPage->indexOf(TabChart), false);
}

void TChartEditForm::FormShow() {
  FShown = true;
  if (!FChart) return;
  const bool designing = FChart->HasState(csDesigning);
  BView->setVisible(designing || KivSeriesNamesRuntime || Has(EditorOptions, ceGroups));
  ViewSeriesGroups->setChecked(Has(EditorOptions, ceGroups));
  if (KivToolTypes().Count() == 0) MainPage->setTabVisible(MainPage->indexOf(TabTools), false);
  LBSeries->SetChart(FChart);
  if (windowTitle().isEmpty())
    setWindowTitle(KivFormatMessage(KivMsg_Editing, {QString::fromStdString(FChart->Name())}));
  ApplyHiddenTabs();
  BroadCastShowEditor(nullptr);
  if (TreeMode()) PrepareTree();
  ShowHideGroups();
  if (StartTab != -1) OpenStartTab();

  if (EditedSeries) {
    SelectSeriesInList(EditedSeries);
    LBSeriesEditSeries();
  } else if (EditedTool && TabShown(TabTools)) {
    ShowMainTab(TabTools);
  } else if (StartTab == -1) {
    if (LBSeries->count() > 0) LBSeries->setCurrentRow(0);
    FocusSeriesList();
    LBSeriesRefreshButtons();
  }

  const bool listShowing = MainPage->currentWidget() == TabChart && SubPage->currentWidget() == TabSeriesList;
  if (listShowing) {
    if (LBSeries->count() == 0) {
      LBSeriesRefreshButtons();
    } else if (StartTab != cetSeriesGeneral && StartTab != cetSeriesMarks) {
      if (!EditedSeries) LBSeries->setCurrentRow(std::max(0, LBSeries->currentRow()));
      FocusSeriesList();
      LBSeriesRefreshButtons();
    } else {
      // The series list's current series (the first when none is), on its General or Marks page.
      if (LBSeries->currentRow() < 0) LBSeries->setCurrentRow(0);
      LBSeriesEditSeries();
      if (SeriesPage)
        ShowSeriesPage(StartTab == cetSeriesGeneral ? SeriesPage->TabGeneral : SeriesPage->TabMarks);
    }
  } else {
    LBSeriesRefreshButtons();
  }
  // Typing into the grid of a chart without series adds one.
  ChartGrid1->AllowAppendSeries = true;
  ChartGrid1->SetShowColors(true);
}

void TChartEditForm::OpenStartTab() {
  if (StartTab == cetSeriesData || StartTab == cetExport || StartTab == cetTools || StartTab == cetPrintPreview) {
    ShowMainTab(TabOf(TChartEditorTab(StartTab)));
    return;
  }
  if (StartTab > cet3D || StartTab < 0) return;
  const int last = SubPage->count() - 1;
  int found = -1;
  for (int i = StartTab; i <= last && found < 0; ++i)
    if (SubPage->isTabVisible(i)) found = i;
  for (int i = StartTab; i >= 0 && found < 0; --i)
    if (SubPage->isTabVisible(i)) found = i;
  if (found >= 0) {
    ShowSubTab(SubPage->widget(found));
    return;
  }
  for (QWidget* sheet : {TabData, TabTools, TabExport, TabPrint})
    if (TabShown(sheet)) {
      ShowMainTab(sheet);
      return;
    }
}

void TChartEditForm::ShowMainTab(QWidget* sheet) {
  if (MainPage->currentWidget() == sheet)
    MainPageChange();
  else
    MainPage->setCurrentWidget(sheet);
}

void TChartEditForm::ShowSubTab(QWidget* sheet) {
  ShowMainTab(TabChart);
  ActivateSubSheet(sheet);
}

void TChartEditForm::ActivateSubSheet(QWidget* sheet) {
  if (SubPage->currentWidget() == sheet)
    SubPageChange();
  else
    SubPage->setCurrentWidget(sheet);
}

void TChartEditForm::BroadCastShowEditor(QWidget* tab) {
  for (const TKivOnCreateEditor& proc : KivOnShowEditor())
    if (proc) proc(this, tab);
}

void TChartEditForm::HighLight(QTabWidget* pages, QWidget* sheet, bool on) {
  const int i = pages->indexOf(sheet);
  if (i < 0) return;
  pages->tabBar()->setTabTextColor(i, on ? palette().color(QPalette::Highlight) : QColor());
}

// ================================================================ tab pages


QWidget* TChartEditForm::PageOf(QWidget* sheet) const {
  for (QObject* child : sheet->children())
    if (auto* scroller = qobject_cast<QScrollArea*>(child))
      if (QWidget* w = scroller->widget(); w && w->property("KivPage").toBool()) return w;
  return nullptr;
}

void TChartEditForm::EmbedPage(QWidget* page, QWidget* sheet, std::span<QWidget* const> untranslated) {
  page->setProperty("KivPage", true);
  auto* scroller = new TPageScroller(page, sheet);
  page->setWindowFlags(Qt::Widget);
  page->setAutoFillBackground(false);
  sheet->layout()->addWidget(scroller);
  // Shown now, not when the layout gets round to it: the page's show handling runs before a
  // caller sets its controls.
  scroller->show();
  KivScaleForm(page);
  KivGuardEscape(page);
  page->show();
  KivTranslateControl(page, untranslated);
}

QWidget* TChartEditForm::CreateGeneralPage() {
  return new TFormKivGeneral(this, FChart);
}
QWidget* TChartEditForm::CreateAxisPage() {
  if (!EditedAxis) EditedAxis = FChart->LeftAxis();
  auto* page = new TFormKivAxis(this, EditedAxis);
  page->OnCustomAxisChanged = [this] { AxisNotifyCustom(); };
  return page;
}
QWidget* TChartEditForm::CreateTitlePage() {
  return new TFormKivTitle(this, EditedTitle ? EditedTitle : FChart->Title(), FChart);
}
QWidget* TChartEditForm::CreateLegendPage() {
  return new TFormKivLegend(this, FChart->Legend());
}
QWidget* TChartEditForm::CreatePanelPage() {
  return new TFormKivPanel(this, FChart);
}
QWidget* TChartEditForm::CreatePagingPage() {
  return new TFormKivPage(this, FChart);
}
QWidget* TChartEditForm::CreateWallsPage() {
  return new TFormKivWall(this, EditedWall ? EditedWall : FChart->LeftWall());
}
QWidget* TChartEditForm::Create3DPage() {
  return new TFormKiv3D(this, FChart);
}
TFormKivSeries* TChartEditForm::CreateSeriesPage() {
  auto* page = new TFormKivSeries(this);
  page->SeriesListBox = LBSeries;
  page->AllowDataSource = Has(EditorOptions, ceDataSource);
  page->ShowGeneralTab = !(HiddenTabs & (1u << cetSeriesGeneral));
  page->ShowMarksTab = !(HiddenTabs & (1u << cetSeriesMarks));
  page->DSSMode = DSSMode;
  page->OnSeriesEvent = [this, page](TKivEvent* event) {
    if (auto* seriesEvent = dynamic_cast<TKivSeriesEvent*>(event)) FormSeriesEvent(page, seriesEvent);
  };
  return page;
}

void TChartEditForm::FillSeriesCombo() {
  if (!SeriesPage) return;
  const QSignalBlocker block(SeriesPage->CBSeries);
  SeriesPage->CBSeries->clear();
  // The list's series in its order, by name whatever the list shows.
  for (int i = 0; i < LBSeries->count(); ++i) {
    TChartSeries* series = LBSeries->GetSeries(i);
    SeriesPage->CBSeries->addItem(QString::fromStdString(series->Name()),
                                  QVariant::fromValue(static_cast<void*>(series)));
  }
  SeriesPage->CBSeries->setCurrentIndex(LBSeries->currentRow());
}

void TChartEditForm::ResetSeriesPage() {
  if (!SeriesPage) return;
  SeriesPage->DestroySeriesForms();
  SeriesPage->SetCurrentSeries(nullptr);
  FillSeriesCombo();
  SeriesPage->SetCurrentSeries(LBSeries->GetSelectedSeries());
  SeriesPage->SetCBSeries();
}

void TChartEditForm::ShowSeriesPage(QWidget* page) {
  ShowMainTab(TabSeries);
  if (!SeriesPage || !SeriesPage->CheckCanClose()) return;
  if (SeriesPage->PageSeries->currentWidget() != page) SeriesPage->PageSeries->setCurrentWidget(page);
  SeriesPage->PageSeriesChange();
}
QWidget* TChartEditForm::CreateExportPage() {
  auto* page = new TKivExportForm(this);
  page->SetPanel(FChart);
  KivSetFormTag(page, FChart);
  page->BClose->hide();
  return page;
}

void TChartEditForm::CreateSubPage(int index) {
  QWidget* sheet = SubPage->widget(index);
  if (!FChart || index == 0 || PageOf(sheet) || sheet->property("KivTried").toBool()) return;
  sheet->setProperty("KivTried", true);
  QWidget* page = nullptr;
  switch (index) {
    case cetGeneral: page = CreateGeneralPage(); break;
    case cetAxis: page = CreateAxisPage(); break;
    case cetTitles: page = CreateTitlePage(); break;
    case cetLegend: page = CreateLegendPage(); break;
    case cetPanel: page = CreatePanelPage(); break;
    case cetPaging: page = CreatePagingPage(); break;
    case cetWalls: page = CreateWallsPage(); break;
    default: page = Create3DPage(); break;
  }
  if (!page) return;
  // The cursor names, the fixed font entries and the title's own text are not the library's
  // to translate.
  std::vector<QWidget*> keep;
  if (auto* general = dynamic_cast<TFormKivGeneral*>(page)) keep = {general->CBCursor, general->LBFonts};
  if (auto* title = dynamic_cast<TFormKivTitle*>(page)) keep = {title->MemoText};
  EmbedPage(page, sheet, keep);
}

void TChartEditForm::SubPageChange() {
  QWidget* sheet = SubPage->currentWidget();
  if (HighLightTabs) {
    HighLight(SubPage, FLastSub, false);
    HighLight(SubPage, sheet, true);
  }
  FLastSub = sheet;
  if (FTreeSync && TreeMode()) SelectTreeNodeData(sheet);
  CreateSubPage(SubPage->currentIndex());
  QWidget* page = PageOf(sheet);
  if (auto* view3D = dynamic_cast<TFormKiv3D*>(page)) view3D->CheckControls();
  // The pages keep the axis, title and wall the user chose there: the edited parts are where
  // they start (or where the tree points them), not where they go back to on every showing.
  if (auto* axis = dynamic_cast<TFormKivAxis*>(page)) axis->PageAxisChange();
}

void TChartEditForm::ShowEditedParts() {
  if (auto* axis = dynamic_cast<TFormKivAxis*>(PageOf(TabAxis)); axis && EditedAxis) {
    if (axis->EditedAxis != EditedAxis) {
      axis->EditedAxis = EditedAxis;
      axis->LBAxes->setCurrentRow(KivItemOfAxis(FChart, EditedAxis));
    }
    axis->PageAxisChange();
  }
  if (auto* title = dynamic_cast<TFormKivTitle*>(PageOf(TabTitle)); title && EditedTitle)
    title->SelectTitle(title->TitleIndex(EditedTitle));
  if (auto* wall = dynamic_cast<TFormKivWall*>(PageOf(TabWalls)); wall && EditedWall && wall->Wall() != EditedWall)
    wall->RefreshControls(EditedWall);
}

void TChartEditForm::SetTabSeries() {
  if (!SeriesPage && FChart) {
    SeriesPage = CreateSeriesPage();
    EmbedPage(SeriesPage, TabSeries);
    SeriesPage->FormShow();
  }
  if (!SeriesPage) return;
  FillSeriesCombo();
  SeriesPage->SetCurrentSeries(LBSeries->GetSelectedSeries());
  SeriesPage->SetCBSeries();
}

void TChartEditForm::CreateToolsForm() {
  ToolsPage = new TFormKivTools(this);
  ToolsPage->SetTools(FChart ? FChart->Tools() : nullptr);
  ToolsPage->OnAddedTool = [this](TKivCustomTool* tool) { AddedTool(tool); };
  ToolsPage->OnDeletedTool = [this](TKivCustomTool* tool) { DeletedTool(tool); };
  EmbedPage(ToolsPage, TabTools);
  ToolsPage->FormShow();
  if (EditedTool) {
    ToolsPage->SelectTool(EditedTool);
    EditedTool = nullptr;
  }
}

void TChartEditForm::RefreshDataTab() {
  ChartGrid1->SetChart(FChart);
  TChartSeries* first = FChart && FChart->SeriesCount() > 0 ? FChart->Series(0) : nullptr;
  if (first && HasColors(first)) ChartGrid1->SetShowColors(true);
  ChartGrid1->RecalcDimensions();
  SBColors->setChecked(ChartGrid1->ShowColors());
  SBLabels->setChecked(ChartGrid1->ShowLabels());
  SB3D->setChecked(ChartGrid1->Grid3DMode());
  SB3D->setEnabled(KivGridHasZValues(first));
  SBXValues->setChecked(first && HasNoMandatoryValues(first));
  if (!TreeMode()) ChartGrid1->setFocus();
}

void TChartEditForm::MainPageChange() {
  QWidget* sheet = MainPage->currentWidget();
  // Leaving the series page needs its consent (a data-source page that cannot close). A node of
  // the tree asks only when it is a series: the page keeps its changes, and closing asks again.
  if (FTreeSync && FLastMain == TabSeries && sheet != TabSeries && SeriesPage &&
      !SeriesPage->CheckCanClose()) {
    const QSignalBlocker block(MainPage);
    MainPage->setCurrentWidget(TabSeries);
    return;
  }
  if (HighLightTabs) {
    HighLight(MainPage, FLastMain, false);
    HighLight(MainPage, sheet, true);
  }
  FLastMain = sheet;
  if (FTreeSync && TreeMode()) SelectTreeNodeData(sheet);
  if (sheet == TabSeries) {
    SetTabSeries();
  } else if (sheet == TabData) {
    RefreshDataTab();
  } else if (sheet == TabTools) {
    if (!ToolsPage)
      CreateToolsForm();
    else
      ToolsPage->Reload();
  } else if (sheet == TabExport) {
    if (!ExportPage && FChart) {
      ExportPage = CreateExportPage();
      if (ExportPage) EmbedPage(ExportPage, TabExport);
    }
    if (auto* exportPage = dynamic_cast<TKivExportForm*>(ExportPage)) {
      exportPage->CBNativeSize->setChecked(false);
      const int native = exportPage->PageControl->indexOf(exportPage->TabNative);
      if (native >= 0) exportPage->PageControl->setTabVisible(native, !(HiddenTabs & (1u << cetExportNative)));
      exportPage->EnableButtons();
    }
  } else if (sheet == TabPrint) {
    if (!PreviewPage && FChart) {
      QApplication::setOverrideCursor(Qt::WaitCursor);
      sysutils::ScopeGuard cursor([] { QApplication::restoreOverrideCursor(); });
      PreviewPage = new TChartPreview(this);
      PreviewPage->HideCloseButton();
      PreviewPage->PreviewPanel()->SetPanel(FChart);
      EmbedPage(PreviewPage, TabPrint);
    } else if (PreviewPage) {
      PreviewPage->PreviewPanel()->Invalidate();
    }
  } else if (sheet == TabChart) {
    BroadCastShowEditor(TabChart);
  }
}

void TChartEditForm::AxisNotifyCustom() {
  if (SeriesPage) SeriesPage->FillAxes();
}

void TChartEditForm::FormSeriesEvent(QWidget* /*page*/, TKivSeriesEvent* event) {
  if (event && (event->Event == seAdd || event->Event == seRemove || event->Event == seSwap)) AddSeriesNodes();
}

// ================================================================ series list

void TChartEditForm::FocusSeriesList() {
  if (LBSeries->isEnabled() && LBSeries->isVisibleTo(this)) LBSeries->setFocus();
}

// A list on a tab not showing still counts when enabled: the buttons are refreshed on show, not
// when the tab comes up, and a window opened on another tab showed a selected series beside
// Delete, Title, Clone and Change greyed until the next click.
bool TChartEditForm::SeriesIsCurrent() const {
  return FChart && FChart->SeriesCount() > 0 && LBSeries->isEnabled() && LBSeries->GetSelectedSeries() != nullptr;
}

void TChartEditForm::LBSeriesRefreshButtons() {
  TChartSeries* series = SeriesIsCurrent() ? LBSeries->GetSelectedSeries() : nullptr;
  const int selected = int(LBSeries->selectedItems().size());
  const bool single = series && selected <= 1;
  const TChartSeriesStyle style = series ? series->Style() : 0;
  auto holds = [style](TChartSeriesStyleItem item) { return (style & (1u << item)) != 0; };
  const bool inherited = false;  // no forms inherit at run time

  BAddSeries->setEnabled(Has(EditorOptions, ceAdd));
  LBSeries->AllowAddSeries = BAddSeries->isEnabled();
  BDeleteSeries->setEnabled(series && !inherited && Has(EditorOptions, ceDelete) && !holds(tssIsTemplate) &&
                            !holds(tssDenyDelete));
  LBSeries->AllowDeleteSeries = BDeleteSeries->isEnabled();
  LBSeries->AskDelete = Has(EditorOptions, ceAskDelete);
  BRenameSeries->setEnabled(single && Has(EditorOptions, ceTitle));
  BChangeTypeSeries->setEnabled(series && !inherited && Has(EditorOptions, ceChange) && !holds(tssDenyChangeType));
  if (!BChangeTypeSeries->isEnabled() && LBSeries->ShowSeriesIcon()) LBSeries->EnableChangeType = false;
  BCloneSeries->setEnabled(single && Has(EditorOptions, ceClone) && !holds(tssIsTemplate) && !holds(tssDenyClone));
  const int row = LBSeries->currentRow();
  BMoveDown->setEnabled(single && row < LBSeries->count() - 1);
  BMoveUP->setEnabled(single && row > 0);
  LBSeries->EnableDragSeries = Has(EditorOptions, ceOrderSeries);
  BMoveUP->setVisible(Has(EditorOptions, ceOrderSeries));
  BMoveDown->setVisible(Has(EditorOptions, ceOrderSeries));
  if (TreeMode() && SeriesNode && SeriesNode->childCount() != LBSeries->count()) AddSeriesNodes();
}

void TChartEditForm::SelectSeriesInList(TChartSeries* series) {
  for (int i = 0; i < LBSeries->count(); ++i)
    if (LBSeries->GetSeries(i) == series) LBSeries->setCurrentRow(i);
}

void TChartEditForm::LBSeriesEditSeries() {
  TChartSeries* series = LBSeries->GetSelectedSeries();
  if (!series) return;
  if (TreeMode() && SeriesNode) {
    for (int i = 0; i < SeriesNode->childCount(); ++i)
      if (NodeObject(SeriesNode->child(i)) == series) Tree->setCurrentItem(SeriesNode->child(i));
    return;
  }
  ShowMainTab(TabSeries);
}

void TChartEditForm::BAddSeriesClick() {
  TChartSeries* series = LBSeries->AddSeriesGallery();
  if (series) {
    if (TSeriesGroup* group = CurrentGroup()) {
      group->Add(series);
      LBSeries->UpdateSeries();
    }
    // The new series becomes the list's current one: the series page follows the current
    // item, and a list that selects several items only marks the new one as selected.
    SelectSeriesInList(series);
    // A function's series opens on its own data source page, where the function's editor is
    // (not on the page of whichever series the series page showed before).
    if (series->FunctionType()) {
      ShowMainTab(TabSeries);
      if (SeriesPage) {
        ShowSeriesPage(SeriesPage->TabDataSource);
        SeriesPage->DataSourceStyleChange();
      }
    }
  }
  FocusSeriesList();
  LBSeriesRefreshButtons();
}

void TChartEditForm::BDeleteSeriesClick() {
  if (LBSeries->DeleteSeries()) ResetSeriesPage();
  LBSeriesRefreshButtons();
}

void TChartEditForm::BRenameSeriesClick() {
  if (LBSeries->RenameSeries() && TreeMode()) {
    if (QTreeWidgetItem* node = TreeNodeCurrentSeries())
      node->setText(0, LBSeries->item(LBSeries->currentRow())->text());
  }
  if (!parentWidget()) FocusSeriesList();
}

void TChartEditForm::BCloneSeriesClick() {
  LBSeries->CloneSeries();
  LBSeriesRefreshButtons();
}

void TChartEditForm::BChangeTypeSeriesClick() {
  LBSeries->ChangeTypeSeries();
  ResetSeriesPage();
  LBSeriesRefreshButtons();
}

// ================================================================ closing

bool TChartEditForm::CanClose() {
  // The series page's data-source page may keep the window open.
  return !SeriesPage || SeriesPage->CheckCanClose();
}

void TChartEditForm::reject() {
  if (CanClose()) QDialog::reject();
}

void TChartEditForm::closeEvent(QCloseEvent* event) {
  if (!CanClose()) event->ignore();
}

// ================================================================ entry points

namespace {
// Creates the window for a chart, lets prepare preselect, shows it modally and frees it.
void RunEditor(TCustomChart* chart, const std::function<void(TChartEditForm*)>& prepare) {
  std::unique_ptr<TChartEditForm> form(new TChartEditForm(nullptr));
  form->SetChart(chart);
  form->CheckHelpFile();
  KivTranslateControl(form.get());
  if (prepare) prepare(form.get());
  form->FormShow();
  ui::ShowModal(form.get());
}

TCustomChart* ChartOf(const TCustomChartElement* element) {
  return element ? dynamic_cast<TCustomChart*>(element->ParentChart()) : nullptr;
}
}  // namespace

void EditChartPage(QWidget*, TCustomChart* chart, int pageIndex) {
  RunEditor(chart, [pageIndex](TChartEditForm* f) { f->StartTab = pageIndex; });
}

void EditChart(QWidget* owner, TCustomChart* chart) {
  EditChartPage(owner, chart, cetMain);
}

void EditChartLegend(QWidget* owner, TCustomChart* chart) {
  EditChartPage(owner, chart, cetLegend);
}

void EditChartAxis(QWidget*, TChartAxis* axis) {
  RunEditor(axis ? dynamic_cast<TCustomChart*>(axis->ParentChart()) : nullptr, [axis](TChartEditForm* f) {
    f->EditedAxis = axis;
    f->StartTab = cetAxis;
  });
}

void EditChartTitle(QWidget*, TChartTitle* title) {
  RunEditor(title ? dynamic_cast<TCustomChart*>(title->Parent()) : nullptr, [title](TChartEditForm* f) {
    f->EditedTitle = title;
    f->StartTab = cetTitles;
  });
}

void EditChartWall(QWidget*, TCustomChartWall* wall) {
  RunEditor(wall ? dynamic_cast<TCustomChart*>(wall->Parent()) : nullptr, [wall](TChartEditForm* f) {
    f->EditedWall = wall;
    f->StartTab = cetWalls;
  });
}

void EditChartTool(QWidget*, TKivCustomTool* tool) {
  RunEditor(ChartOf(tool), [tool](TChartEditForm* f) { f->EditedTool = tool; });
}

void EditSeries(QWidget*, TChartSeries* series) {
  RunEditor(ChartOf(series), [series](TChartEditForm* f) { f->EditedSeries = series; });
}

void EditSeriesMarks(QWidget*, TChartSeries* series, bool showSymbol) {
  RunEditor(ChartOf(series), [series, showSymbol](TChartEditForm* f) {
    f->EditedSeries = series;
    f->SelectSeriesInList(series);
    f->ShowMainTab(f->TabSeries);
    if (!f->SeriesPage) return;
    f->ShowSeriesPage(f->SeriesPage->TabMarks);
    if (showSymbol) f->SeriesPage->PageMarks->setCurrentWidget(f->SeriesPage->TabSymbol);
  });
}

void EditSeriesDataSource(QWidget*, TChartSeries* series) {
  RunEditor(ChartOf(series), [series](TChartEditForm* f) {
    f->EditedSeries = series;
    f->SelectSeriesInList(series);
    f->ShowMainTab(f->TabSeries);
    if (f->SeriesPage) f->ShowSeriesPage(f->SeriesPage->TabDataSource);
  });
}

void EditDSSChart(QWidget*, TCustomChart* chart) {
  RunEditor(chart, [](TChartEditForm* f) { f->DSSMode = true; });
}

void EditChartPart(QWidget* owner, TCustomChart* chart, const TChartClickedPart& part) {
  switch (part.Part) {
    case cpLegend: EditChartLegend(owner, chart); break;
    case cpAxis: EditChartAxis(owner, part.AAxis); break;
    case cpSeries: EditSeries(owner, part.ASeries); break;
    case cpTitle: EditChartTitle(owner, chart->Title()); break;
    case cpFoot: EditChartTitle(owner, chart->Foot()); break;
    case cpSeriesMarks: EditSeriesMarks(owner, part.ASeries, false); break;
    case cpSubTitle: EditChartTitle(owner, chart->SubTitle()); break;
    case cpSubFoot: EditChartTitle(owner, chart->SubFoot()); break;
    default: EditChart(owner, chart); break;
  }
}
