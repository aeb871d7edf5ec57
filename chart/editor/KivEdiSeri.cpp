#include "KivEdiSeri.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "FreeLink.h"
#include "KiEngineSource.h"
#include "KivConst.h"
#include "KivEditorForms.h"
#include "KivFormatEditor.h"
#include "KivFuncEdit.h"
#include "KivLisB.h"
#include "KivMarginsEditor.h"
#include "KivChartGrid.h"
#include "KivPenDialog.h"
#include "KivPoEdi.h"
#include "KivProcs.h"
#include "KivShapeEditor.h"
#include "Kivtranslate.h"
#include "ModalDialog.h"
#include "ScopeGuard.h"

std::function<void(TFormKivSeries* form, TCustomAxisPanel* chart)> InternalOnCreateEditSeries;

namespace {

// Style combo entries before the registered data sources.
enum { dsManual, dsRandom, dsSeries, dsFunction, dsFirstRegistered };

// Marks the tab sheets that InsertSeriesForm added.
const char kInsertedSheet[] = "KivInsertedSheet";

void SetTabShown(QTabWidget* pages, QWidget* page, bool visible) {
  const int index = pages->indexOf(page);
  if (index >= 0) pages->setTabVisible(index, visible);
}

bool TabShown(QTabWidget* pages, QWidget* page) {
  const int index = pages->indexOf(page);
  return index >= 0 && pages->isTabVisible(index);
}

TChartSeries* SeriesOfItem(const QComboBox* combo, int index) {
  if (index < 0 || index >= combo->count()) return nullptr;
  return static_cast<TChartSeries*>(combo->itemData(index).value<void*>());
}

// A temporary instance of a data-source class, to ask it what its class answers.
std::unique_ptr<TKivSeriesSource> SourceProbe(const TClassInfo* cls) {
  if (!cls || !cls->NewComponent) return nullptr;
  TComponent* made = cls->NewComponent(nullptr);
  auto* source = dynamic_cast<TKivSeriesSource*>(made);
  if (!source) delete made;
  return std::unique_ptr<TKivSeriesSource>(source);
}

// Embeds form client-aligned in tab as a page editing object, translated but for skip.
void AddToTab(QWidget* form, QWidget* tab, TPersistent* object, std::span<QWidget* const> skip = {}) {
  KivPlaceOnPage(form, tab);
  KivTranslateControl(form, skip);
  AddFormTo(form, tab, object);
}

// The form whose page control holds control, if any.
TFormKivSeries* SeriesFormOf(QWidget* control) {
  for (QWidget* w = control; w; w = w->parentWidget())
    if (auto* form = dynamic_cast<TFormKivSeries*>(w)) return form;
  return nullptr;
}

// The series' legend symbol; a click changes the series colour.
class TSeriesSwatch : public QWidget {
 public:
  explicit TSeriesSwatch(TFormKivSeries* form) : QWidget(form), FForm(form) {
    setFixedSize(20, 20);
    setCursor(KivHandCursor());
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    TChartSeries* series = FForm->CurrentSeries();
    if (!series) return;
    QPainter painter(this);
    TCanvas device(&painter);
    TKivCanvas3D canvas;
    canvas.SetCanvas(&device);
    PaintSeriesLegend(series, &canvas, TRect{0, 4, width(), height() - 4}, nullptr);
    canvas.SetCanvas(nullptr);
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) FForm->PaintBoxClick();
  }

 private:
  TFormKivSeries* FForm;
};

}  // namespace

// ---------------------------------------------------------------- registry

void TSeriesEditorPage::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!event->spontaneous()) FormShow();
}

void TSeriesEditorPage::FormShow() {
  FLoading = true;
  Load();
  FLoading = false;
}

const TKivFormClass* SeriesEditorForm(const TChartSeries* series) {
  return series ? KivGetFormClass(series->EditorClass()) : nullptr;
}

// ---------------------------------------------------------------- construction

TFormKivSeries::TFormKivSeries(QWidget* owner)
    : QDialog(owner), FLink(std::make_unique<TFreeLink>([this](TComponent* gone) { PanelDestroyed(gone); })) {
  setObjectName("FormKivSeries");
  setWindowTitle("Series");

  PanTop = KivNamed(new QWidget(this), "PanTop");
  PanTop->setFixedHeight(25);
  CBSeries = KivNamed(new QComboBox(PanTop), "CBSeries");
  CBSeries->setMinimumWidth(150);
  ImageSeries = KivNamed(new QLabel(PanTop), "ImageSeries");
  ImageSeries->setFixedSize(24, 24);
  LabelSeriesClass = KivNamed(new QLabel(PanTop), "LabelSeriesClass");
  // A label reads "&&" as one "&" only while it has a buddy.
  LabelSeriesClass->setBuddy(CBSeries);
  PaintBox1 = KivNamed(new TSeriesSwatch(this), "PaintBox1");
  CBPersistent = KivCheckBox(PanTop, "CBPersistent", "Persistent");
  CBPersistent->hide();
  auto* top = new QHBoxLayout(PanTop);
  top->setContentsMargins(0, 0, 0, 0);
  top->addWidget(CBSeries);
  top->addWidget(ImageSeries);
  top->addWidget(LabelSeriesClass, 1);
  top->addWidget(CBPersistent);
  top->addWidget(PaintBox1);
  Timer1 = KivNamed(new QTimer(this), "Timer1");
  Timer1->setInterval(1);
  Timer1->setSingleShot(true);

  PageSeries = KivNamed(new QTabWidget(this), "PageSeries");
  KivShowAllTabs(PageSeries);
  TheTabSheet = KivAddSheet(PageSeries, "TheTabSheet", "Format");
  TabGeneral = KivAddSheet(PageSeries, "TabGeneral", "General");
  TabMarks = KivAddSheet(PageSeries, "TabMarks", "Marks");
  TabDataSource = KivAddSheet(PageSeries, "TabDataSource", "Data Source");
  new QVBoxLayout(TheTabSheet);

  // General.
  GBGeneral = KivNamed(new QGroupBox("General:", TabGeneral), "GBGeneral");
  CBShowInLegend = KivCheckBox(GBGeneral, "CBShowInLegend", "&Show In Legend");
  CBCursor = KivNamed(new QComboBox(GBGeneral), "CBCursor");
  LCursor = KivBuddyLabel(GBGeneral, "LCursor", "&Cursor:", CBCursor);
  SEDepth = KivSpinEdit(GBGeneral, "SEDepth", 0, 1200);
  LDepth = KivBuddyLabel(GBGeneral, "LDepth", "&Depth:", SEDepth);
  CBDepthAuto = KivCheckBox(GBGeneral, "CBDepthAuto", "Auto");
  auto* general = new QGridLayout(GBGeneral);
  general->addWidget(CBShowInLegend, 0, 0, 1, 3);
  general->addWidget(LCursor, 1, 0);
  general->addWidget(CBCursor, 1, 1, 1, 2);
  general->addWidget(LDepth, 2, 0);
  general->addWidget(SEDepth, 2, 1);
  general->addWidget(CBDepthAuto, 2, 2);

  GBFormats = KivNamed(new QGroupBox("Formats:", TabGeneral), "GBFormats");
  CBFormat = KivNamed(new QComboBox(GBFormats), "CBFormat");
  CBFormat->setEditable(true);
  BFormat = KivNamed(new QPushButton("...", GBFormats), "BFormat");
  EPercentFormat = KivNamed(new QLineEdit(GBFormats), "EPercentFormat");
  BPercentFormat = KivNamed(new QPushButton("...", GBFormats), "BPercentFormat");
  for (QPushButton* b : {BFormat, BPercentFormat}) b->setFixedWidth(24);
  auto* formats = new QGridLayout(GBFormats);
  KivAddBuddyRow(formats, 0, 0, "LValues", "&Values:", CBFormat);
  formats->addWidget(BFormat, 0, 2);
  KivAddBuddyRow(formats, 1, 0, "LPercents", "&Percents:", EPercentFormat);
  formats->addWidget(BPercentFormat, 1, 2);

  GBHorizAxis = KivNamed(new QGroupBox("Horizontal Axis:", TabGeneral), "GBHorizAxis");
  CBHorizAxis = KivComboFlat(GBHorizAxis, "CBHorizAxis", {"Top", "Bottom", "Top and Bottom"});
  CBXDateTime = KivCheckBox(GBHorizAxis, "CBXDateTime", "Dat&eTime");
  auto* horiz = new QVBoxLayout(GBHorizAxis);
  horiz->addWidget(CBHorizAxis);
  horiz->addWidget(CBXDateTime);
  GBVertAxis = KivNamed(new QGroupBox("Vertical Axis:", TabGeneral), "GBVertAxis");
  CBVertAxis = KivComboFlat(GBVertAxis, "CBVertAxis", {"Left", "Right", "Left and Right"});
  CBYDateTime = KivCheckBox(GBVertAxis, "CBYDateTime", "D&ateTime");
  auto* vert = new QVBoxLayout(GBVertAxis);
  vert->addWidget(CBVertAxis);
  vert->addWidget(CBYDateTime);

  CBSort = KivComboFlat(TabGeneral, "CBSort", {"Ascending", "Descending", "None"});
  LSort = KivBuddyLabel(TabGeneral, "LSort", "S&ort:", CBSort);
  CBZDateTime = KivCheckBox(TabGeneral, "CBZDateTime", "&Z DateTime");
  CBShowInEditor = KivCheckBox(TabGeneral, "CBShowInEditor", "Show in this editor");
  CBShowInEditor->hide();
  auto* sort = new QHBoxLayout;
  sort->addWidget(LSort);
  sort->addWidget(CBSort, 1);
  auto* generalPage = new QGridLayout(TabGeneral);
  generalPage->addWidget(GBGeneral, 0, 0);
  generalPage->addWidget(GBFormats, 0, 1);
  generalPage->addWidget(GBHorizAxis, 1, 0);
  generalPage->addWidget(GBVertAxis, 1, 1);
  generalPage->addLayout(sort, 2, 0);
  generalPage->addWidget(CBZDateTime, 2, 1);
  generalPage->addWidget(CBShowInEditor, 3, 0);
  generalPage->setRowStretch(4, 1);

  // Marks.
  PageMarks = KivNamed(new QTabWidget(TabMarks), "PageMarks");
  KivShowAllTabs(PageMarks);
  TabStyle = KivAddSheet(PageMarks, "TabStyle", "Style");
  TabArrows = KivAddSheet(PageMarks, "TabArrows", "Arrows");
  TabSymbol = KivAddSheet(PageMarks, "TabSymbol", "Symbol");
  TabMargins = KivAddSheet(PageMarks, "TabMargins", "Margins");
  (new QVBoxLayout(TabMarks))->addWidget(PageMarks);
  new QVBoxLayout(TabSymbol);
  new QVBoxLayout(TabMargins);

  CBMarksVisible = KivCheckBox(TabStyle, "CBMarksVisible", "&Visible");
  CBMarksClip = KivCheckBox(TabStyle, "CBMarksClip", "Cl&ipped");
  SEMarksAngle = KivSpinEdit(TabStyle, "SEMarksAngle", 0, 360, 5);
  SEDrawEvery = KivSpinEdit(TabStyle, "SEDrawEvery", 1, 5000);
  CBMultiLine = KivCheckBox(TabStyle, "CBMultiLine", "&Multi line");
  CBAllVisible = KivCheckBox(TabStyle, "CBAllVisible", "All Series Visi&ble");
  CBMarkStyle = KivComboFlat(TabStyle, "CBMarkStyle",
                      {"Value", "Percent", "Label", "Label and Percent", "Label and Value", "Legend", "Percent Total",
                       "Label and Percent Total", "X value", "X and Y values", "Series Title", "Point Index",
                       "Percent Relative"});
  CBTextAlign = KivComboFlat(TabStyle, "CBTextAlign", {"Left", "Right", "Center"});
  auto* style = new QGridLayout(TabStyle);
  style->addWidget(CBMarksVisible, 0, 0);
  style->addWidget(CBMarksClip, 1, 0);
  KivAddBuddyRow(style, 2, 0, "LAngle", "&Angle:", SEMarksAngle);
  KivAddBuddyRow(style, 3, 0, "LDrawEvery", "Draw &every:", SEDrawEvery);
  style->addWidget(CBMultiLine, 4, 0);
  style->addWidget(CBAllVisible, 5, 0);
  KivAddBuddyRow(style, 0, 2, "LMarkStyle", "&Style:", CBMarkStyle);
  KivAddBuddyRow(style, 1, 2, "LTextAlign", "&Text Align:", CBTextAlign);
  style->setRowStretch(6, 1);

  BArrow = KivNamed(new TButtonPen(TabArrows), "BArrow");
  BArrow->setText("&Border...");
  SEArrowLength = KivSpinEdit(TabArrows, "SEArrowLength", -1000, 1000);
  SEArrowDistance = KivSpinEdit(TabArrows, "SEArrowDistance", -1000, 1000);
  BPointer = KivNamed(new QPushButton("&Pointer...", TabArrows), "BPointer");
  CBArrowHead = KivComboFlat(TabArrows, "CBArrowHead", {"None", "Line", "Solid"});
  SEArrowHeadSize = KivSpinEdit(TabArrows, "SEArrowHeadSize", -1000, 1000);
  auto* arrows = new QGridLayout(TabArrows);
  arrows->addWidget(BArrow, 0, 0);
  arrows->addWidget(BPointer, 0, 1);
  KivAddBuddyRow(arrows, 1, 0, "LLength", "&Length:", SEArrowLength);
  KivAddBuddyRow(arrows, 2, 0, "LDistance", "&Distance:", SEArrowDistance);
  KivAddBuddyRow(arrows, 3, 0, "LArrowHead", "&Arrow head:", CBArrowHead);
  KivAddBuddyRow(arrows, 4, 0, "LArrowHeadSize", "&Size:", SEArrowHeadSize);
  arrows->setRowStretch(5, 1);

  // Data Source.
  CBDataSourceStyle = KivComboFlat(TabDataSource, "CBDataSourceStyle", {"Manual", "Random", "Series", "Function"});
  CBDataSourceStyle->setMaxVisibleItems(12);
  BNew = KivNamed(new QPushButton("&New...", TabDataSource), "BNew");
  BEdit = KivNamed(new QPushButton("&Edit...", TabDataSource), "BEdit");
  BDelete = KivNamed(new QPushButton("&Delete", TabDataSource), "BDelete");
  PanGrid = KivNamed(new QWidget(TabDataSource), "PanGrid");
  Grid = KivNamed(new TChartGrid(PanGrid), "ChartGrid1");
  GridNavigator = KivNamed(new TChartGridNavigator(PanGrid), "ChartGridNavigator1");
  GridNavigator->SetGrid(Grid);
  // Series that take their points from this one follow every edited cell.
  Grid->OnSetEditText = [this](TCustomChartGrid*, int, const QString&, int) {
    if (Grid->Series()) Grid->Series()->RefreshSeries();
  };
  auto* gridPanel = new QVBoxLayout(PanGrid);
  gridPanel->setContentsMargins(0, 0, 0, 0);
  gridPanel->addWidget(GridNavigator);
  gridPanel->addWidget(Grid, 1);
  PanData = KivNamed(new QWidget(TabDataSource), "PanData");
  new QVBoxLayout(PanData);

  PanRandom = KivNamed(new QWidget(TabDataSource), "PanRandom");
  SENumValues = KivSpinEdit(PanRandom, "SENumValues", 0, 2000000000);
  CBDefault = KivCheckBox(PanRandom, "CBDefault", "&Default");
  BApplyRandom = KivNamed(new QPushButton("&Apply", PanRandom), "BApplyRandom");
  BClearRandom = KivNamed(new QPushButton("&Clear", PanRandom), "BClearRandom");
  auto* random = new QGridLayout(PanRandom);
  KivAddBuddyRow(random, 0, 0, "LNumValues", "&Number of sample values:", SENumValues);
  random->addWidget(CBDefault, 0, 2);
  random->addWidget(BApplyRandom, 1, 1);
  random->addWidget(BClearRandom, 1, 2);
  random->setRowStretch(2, 1);

  PanSeries = KivNamed(new QWidget(TabDataSource), "PanSeries");
  CBSources = KivNamed(new QComboBox(PanSeries), "CBSources");
  BApplySeries = KivNamed(new QPushButton("&Apply", PanSeries), "BApplySeries");
  BClearSeries = KivNamed(new QPushButton("&Clear", PanSeries), "BClearSeries");
  auto* seriesPanel = new QGridLayout(PanSeries);
  KivAddBuddyRow(seriesPanel, 0, 0, "LSources", "&Series:", CBSources);
  seriesPanel->addWidget(BApplySeries, 1, 0);
  seriesPanel->addWidget(BClearSeries, 1, 1);
  seriesPanel->setRowStretch(2, 1);

  auto* sourceTop = new QHBoxLayout;
  sourceTop->addWidget(CBDataSourceStyle, 1);
  sourceTop->addWidget(BNew);
  sourceTop->addWidget(BEdit);
  sourceTop->addWidget(BDelete);
  auto* sourcePage = new QVBoxLayout(TabDataSource);
  sourcePage->addLayout(sourceTop);
  for (QWidget* panel : {PanGrid, PanData, PanRandom, PanSeries}) {
    sourcePage->addWidget(panel, 1);
    panel->hide();
  }
  ShowControls(false, {BNew, BEdit, BDelete});

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(PanTop);
  layout->addWidget(PageSeries, 1);
  resize(470, 320);

  connect(CBSeries, &QComboBox::activated, this, [this] { CBSeriesChange(); });
  connect(PageSeries, &QTabWidget::currentChanged, this, [this] { PageSeriesChange(); });
  connect(CBPersistent, &QCheckBox::clicked, this, [this] { PersistentClick(); });
  connect(Timer1, &QTimer::timeout, this, [this] { PageSeries->setCurrentWidget(TabDataSource); });
  connect(CBShowInLegend, &QCheckBox::clicked, this, [this] { ShowInLegendClick(); });
  connect(CBCursor, &QComboBox::activated, this, [this] { CursorChange(); });
  connect(SEDepth, &QSpinBox::valueChanged, this, [this] { DepthChange(); });
  connect(CBDepthAuto, &QCheckBox::clicked, this, [this] { DepthAutoClick(); });
  connect(CBFormat, &QComboBox::currentTextChanged, this, [this] { FormatChange(); });
  connect(BFormat, &QPushButton::clicked, this, [this] { FormatClick(); });
  connect(EPercentFormat, &QLineEdit::textEdited, this, [this] { PercentFormatChange(); });
  connect(BPercentFormat, &QPushButton::clicked, this, [this] { PercentFormatClick(); });
  connect(CBHorizAxis, &QComboBox::activated, this, [this] { HorizAxisChange(); });
  connect(CBVertAxis, &QComboBox::activated, this, [this] { VertAxisChange(); });
  connect(CBXDateTime, &QCheckBox::clicked, this, [this] { XDateTimeClick(); });
  connect(CBYDateTime, &QCheckBox::clicked, this, [this] { YDateTimeClick(); });
  connect(CBZDateTime, &QCheckBox::clicked, this, [this] { ZDateTimeClick(); });
  connect(CBSort, &QComboBox::activated, this, [this] { SortChange(); });
  connect(CBShowInEditor, &QCheckBox::clicked, this, [this] { ShowInEditorClick(); });
  connect(CBMarksVisible, &QCheckBox::clicked, this, [this] { MarksVisibleClick(); });
  connect(CBMarksClip, &QCheckBox::clicked, this, [this] { MarksClipClick(); });
  connect(SEMarksAngle, &QSpinBox::valueChanged, this, [this] { MarksAngleChange(); });
  connect(SEDrawEvery, &QSpinBox::valueChanged, this, [this] { DrawEveryChange(); });
  connect(CBMultiLine, &QCheckBox::clicked, this, [this] { MultiLineClick(); });
  connect(CBAllVisible, &QCheckBox::clicked, this, [this] { AllVisibleClick(); });
  connect(CBMarkStyle, &QComboBox::activated, this, [this] { MarkStyleChange(); });
  connect(CBTextAlign, &QComboBox::activated, this, [this] { TextAlignChange(); });
  connect(SEArrowLength, &QSpinBox::valueChanged, this, [this] { ArrowLengthChange(); });
  connect(SEArrowDistance, &QSpinBox::valueChanged, this, [this] { ArrowDistanceChange(); });
  connect(BPointer, &QPushButton::clicked, this, [this] { PointerClick(); });
  connect(CBArrowHead, &QComboBox::activated, this, [this] { ArrowHeadChange(); });
  connect(SEArrowHeadSize, &QSpinBox::valueChanged, this, [this] { ArrowHeadSizeChange(); });
  connect(PageMarks, &QTabWidget::currentChanged, this, [this] { PageMarksChange(); });
  connect(CBDataSourceStyle, &QComboBox::activated, this, [this] { DataSourceStyleChange(); });
  connect(SENumValues, &QSpinBox::valueChanged, this, [this] { NumValuesChange(); });
  connect(CBDefault, &QCheckBox::clicked, this, [this] { DefaultClick(); });
  connect(BApplyRandom, &QPushButton::clicked, this, [this] { ApplyRandomClick(); });
  connect(BClearRandom, &QPushButton::clicked, this, [this] { ClearRandomClick(); });
  connect(CBSources, &QComboBox::activated, this, [this] { SourcesChange(); });
  connect(BApplySeries, &QPushButton::clicked, this, [this] { ApplySeriesClick(); });
  connect(BClearSeries, &QPushButton::clicked, this, [this] { ClearSeriesClick(); });

  PageSeries->setCurrentWidget(TheTabSheet);
  PageMarks->setCurrentWidget(TabStyle);
}

TFormKivSeries::~TFormKivSeries() {
  // The pages may ask the series form while they go: take them down first, quietly.
  FUpdating = true;
  PageSeries->blockSignals(true);
  DestroySeriesForms();
  ListenTo(nullptr);
}

// ---------------------------------------------------------------- pages of the series types

QWidget* TFormKivSeries::InsertSeriesForm(QWidget* control, TKivFormClass::TMaker maker, int position,
                                          const QString& caption, TPersistent* object) {
  TFormKivSeries* form = SeriesFormOf(control);
  if (!form) {
    QWidget* page = maker(control);
    page->setWindowTitle(caption);
    KivSetFormTag(page, object);
    return page;
  }
  auto* sheet = new QWidget;
  sheet->setProperty(kInsertedSheet, true);
  new QVBoxLayout(sheet);
  // The form was translated when it was made; the tab added now is translated as it comes.
  form->PageSeries->insertTab(position, sheet, KivTranslateText(caption));
  QWidget* page = maker(form);
  AddToTab(page, sheet, object);
  return page;
}

void TFormKivSeries::FreeSeriesForm(QWidget* page) {
  if (!page) return;
  QWidget* sheet = page->parentWidget();
  if (sheet && sheet->property(kInsertedSheet).toBool())
    delete sheet;
  else
    delete page;
}

void TFormKivSeries::DestroySeriesForms() {
  // The pages were built for that series: choosing it again builds them anew.
  FLastSeries = nullptr;
  for (QWidget* child : TheTabSheet->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) delete child;
  for (int i = PageSeries->count() - 1; i >= 0; --i) {
    QWidget* page = PageSeries->widget(i);
    if (page == TheTabSheet || page == TabGeneral || page == TabMarks || page == TabDataSource) continue;
    if (i == 0) {
      for (QWidget* child : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) delete child;
      continue;
    }
    delete page;
  }
  DropSourceEditor();
}

// ---------------------------------------------------------------- listening

void TFormKivSeries::ListenTo(TCustomAxisPanel* chart) {
  if (chart == FListenedPanel) return;
  if (FListenedPanel) FListenedPanel->RemoveListener(this);
  FLink->Follow(FListenedPanel, chart);
  FListenedPanel = chart;
  if (chart && chart->Listeners()->IndexOf(this) < 0) chart->Listeners()->Add(this);
}

void TFormKivSeries::PanelDestroyed(TComponent* gone) {
  if (gone != FListenedPanel) return;
  // The chart's listener list goes with it; so do its series.
  FListenedPanel = nullptr;
  FUpdating = true;
  DestroySeriesForms();
  FUpdating = false;
  FCurrentSeries = nullptr;
  FLastSeries = nullptr;
  CBSeries->clear();
  CBSeriesChange();
}

void TFormKivSeries::KivEvent(TKivEvent* event) {
  if (auto* e = dynamic_cast<TKivSeriesEvent*>(event)) {
    if (e->Event == seChangeColor) PaintBox1->update();
    if (e->Event == seRemove && e->Series && e->Series == FCurrentSeries) {
      DestroySeriesForms();
      FCurrentSeries = nullptr;
      FLastSeries = nullptr;
      // The combo must not offer the series that goes.
      for (int i = CBSeries->count() - 1; i >= 0; --i)
        if (SeriesOfItem(CBSeries, i) == e->Series) CBSeries->removeItem(i);
      CBSeries->setCurrentIndex(-1);
      CBSeriesChange();
    }
  }
  if (OnSeriesEvent) OnSeriesEvent(event);
}

// ---------------------------------------------------------------- showing and switching series

void TFormKivSeries::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!event->spontaneous()) FormShow();
}

void TFormKivSeries::FormShow() {
  FFilling = false;
  if (InternalOnCreateEditSeries) InternalOnCreateEditSeries(this, FListenedPanel);
  ShowDesignControls();
}

void TFormKivSeries::ShowDesignControls() {
  CBShowInEditor->setVisible(FCurrentSeries && FCurrentSeries->HasState(csDesigning));
}

void TFormKivSeries::closeEvent(QCloseEvent* event) {
  if (CheckCanClose())
    QDialog::closeEvent(event);
  else
    event->ignore();
}

bool TFormKivSeries::CheckCanClose() {
  return KivFormCanClose(FSourceEditor);
}

void TFormKivSeries::SetCBSeries() {
  int index = -1;
  for (int i = 0; i < CBSeries->count(); ++i)
    if (SeriesOfItem(CBSeries, i) == FCurrentSeries) index = i;
  CBSeries->setCurrentIndex(index);
  if (FCurrentSeries)
    CBSeriesChange();
  else
    PageSeries->hide();
}

void TFormKivSeries::CBSeriesChange() {
  const auto filling = sysutils::ScopedAssign(FFilling, true);
  const QString reopen = PageSeries->tabText(PageSeries->currentIndex());
  TChartSeries* series = SeriesOfItem(CBSeries, CBSeries->currentIndex());
  if (!series) {
    ImageSeries->hide();
    LabelSeriesClass->clear();
    PageSeries->hide();
    return;
  }
  FCurrentSeries = series;
  if (SeriesListBox) {
    SeriesListBox->clearSelection();
    SeriesListBox->SetSelectedSeries(series);
  }
  if (series != FLastSeries) {
    RebuildForSeries(series, reopen);
    FLastSeries = series;
  }
}

void TFormKivSeries::RebuildForSeries(TChartSeries* series, const QString& reopenCaption) {
  ListenTo(series->ParentChart());
  FillSourceStyles();
  ShowSeriesHeader();

  ImageSeries->show();
  PageSeries->show();
  // Tabs come and go while the pages are rebuilt: the page to open is chosen at the end.
  const QSignalBlocker quietPages(PageSeries);
  SetTabShown(PageSeries, TabGeneral, ShowGeneralTab);
  SetTabShown(PageSeries, TabMarks, ShowMarksTab);
  const TChartSeriesStyle style = series->Style();
  const bool sourceShown =
      AllowDataSource && !(style & (1u << tssIsTemplate)) && !(style & (1u << tssHideDataSource));
  SetTabShown(PageSeries, TabDataSource, sourceShown);
  QString reopen = reopenCaption;
  if (reopen.isEmpty() || (reopen == PageSeries->tabText(PageSeries->indexOf(TabDataSource)) && !sourceShown))
    reopen = PageSeries->tabText(PageSeries->indexOf(TheTabSheet));

  const bool axes = series->UseAxis();
  GBHorizAxis->setVisible(axes);
  GBVertAxis->setVisible(axes);
  ShowDesignControls();
  CBPersistent->setVisible(DSSMode && !(style & (1u << tssIsTemplate)));
  CBPersistent->setChecked(style & (1u << tssIsPersistent));

  AddTypePage();

  QWidget* active = TheTabSheet;
  for (int i = 0; i < PageSeries->count(); ++i)
    if (PageSeries->tabText(i) == reopen) {
      active = PageSeries->widget(i);
      break;
    }
  if (!TabShown(PageSeries, active)) active = TabGeneral;
  PageSeries->setCurrentWidget(active);
  CBDataSourceStyle->setCurrentIndex(-1);
  FSourceStyle = -1;
  PageSeriesChange();
  PaintBox1->update();
}

void TFormKivSeries::FillSourceStyles() {
  while (CBDataSourceStyle->count() > dsFirstRegistered) CBDataSourceStyle->removeItem(dsFirstRegistered);
  for (const TClassInfo* cls : KivSources()) {
    bool listed = false;
    for (int i = dsFirstRegistered; i < CBDataSourceStyle->count(); ++i)
      if (CBDataSourceStyle->itemData(i).value<void*>() == cls) listed = true;
    if (listed) continue;
    const std::unique_ptr<TKivSeriesSource> probe = SourceProbe(cls);
    if (probe && probe->Available(FCurrentSeries->ParentChart()))
      CBDataSourceStyle->AddObject(probe->Description(), const_cast<TClassInfo*>(cls));
  }
}

void TFormKivSeries::ShowSeriesHeader() {
  TBitmap icon;
  if (KivGetBitmapEditor(FCurrentSeries, &icon) && !icon.Image().isNull())
    ImageSeries->setPixmap(QPixmap::fromImage(icon.Image()));
  else
    ImageSeries->clear();
  PaintBox1->setVisible(FCurrentSeries->ColorEditable);
  QString name = GetGallerySeriesName(FCurrentSeries);
  name.replace(QLatin1Char('&'), QLatin1String("&&"));
  LabelSeriesClass->setText(name + QStringLiteral(": ") + SeriesTitleOrName(FCurrentSeries));
}

void TFormKivSeries::AddTypePage() {
  DestroySeriesForms();
  const TKivFormClass* cls = SeriesEditorForm(FCurrentSeries);
  QWidget* page = cls ? cls->CreateForm(this) : nullptr;
  if (page) {
    AddToTab(page, TheTabSheet, FCurrentSeries);
    SetTabShown(PageSeries, TheTabSheet, true);
  } else {
    DestroySeriesForms();
    SetTabShown(PageSeries, TheTabSheet, false);
  }
}

// ---------------------------------------------------------------- page changes

void TFormKivSeries::PageSeriesChange() {
  QWidget* page = PageSeries->currentWidget();
  if (page != TabDataSource && FSourceEditor && !FUpdating) {
    // Leaving the Data Source page: its editor may keep the user there.
    const auto updating = sysutils::ScopedAssign(FUpdating, true);
    if (!CheckCanClose()) {
      const QSignalBlocker quiet(PageSeries);
      PageSeries->setCurrentWidget(TabDataSource);
      return;
    }
  }
  RunPageFill(page);
}

void TFormKivSeries::RunPageFill(QWidget* page) {
  if (!FCurrentSeries) return;
  {
    const auto updating = sysutils::ScopedAssign(FUpdating, true);
    if (page == TabGeneral)
      FillGeneral();
    else if (page == TabMarks)
      FillMarks();
  }
  // The Data Source page builds editors that must see the page as settled.
  if (page == TabDataSource) FillDataSource();
  FUpdating = false;
}

// ---------------------------------------------------------------- General

void TFormKivSeries::FillGeneral() {
  TChartSeries* s = FCurrentSeries;
  CBShowInLegend->setChecked(s->ShowInLegend());
  CBShowInEditor->setChecked(s->ShowInEditor());
  CBDepthAuto->setChecked(s->Depth() == -1);
  SEDepth->setValue(s->Depth() == -1 ? 0 : s->Depth());

  QStringList formats;
  AddDefaultValueFormats(formats);
  if (!s->ValueFormat().isEmpty() && !formats.contains(s->ValueFormat())) formats << s->ValueFormat();
  CBFormat->clear();
  for (const QString& f : formats) CBFormat->addItem(FixedToLocalFormat(f));
  CBFormat->setCurrentText(FixedToLocalFormat(s->ValueFormat()));
  EPercentFormat->setText(FixedToLocalFormat(s->PercentFormat()));

  FillAxes();
  CBXDateTime->setChecked(DateTimeOf(s->XValues()));
  CBYDateTime->setChecked(DateTimeOf(s->YValues()));

  TChartValueList* z = nullptr;
  if (TCustomAxisPanel* chart = s->ParentChart()) {
    z = s->ValueListOfAxis(chart->DepthAxis());
    if (!z) z = s->ValueListOfAxis(chart->DepthTopAxis());
  }
  CBZDateTime->setVisible(z != nullptr);
  if (z) CBZDateTime->setChecked(z->DateTime());

  switch (s->MandatoryValueList()->Order()) {
    case loAscending: CBSort->setCurrentIndex(0); break;
    case loDescending: CBSort->setCurrentIndex(1); break;
    default: CBSort->setCurrentIndex(2); break;
  }
  ShowControls(s->ValuesLists().Count() < 3, {LSort, CBSort, LDepth, SEDepth, CBDepthAuto});
  KivFillCursors(CBCursor, s->Cursor());
}

void TFormKivSeries::FillAxes() {
  FillAxis(CBHorizAxis, true);
  FillAxis(CBVertAxis, false);
  SelectAxisItems();
}

void TFormKivSeries::FillAxis(QComboBox* combo, bool horizontal) {
  while (combo->count() > 3) combo->removeItem(3);
  TCustomAxisPanel* chart = FCurrentSeries ? FCurrentSeries->ParentChart() : nullptr;
  if (!chart) return;
  for (int i = 6; i < chart->Axes()->Count(); ++i) {
    TChartAxis* axis = chart->Axes()->Get(i);
    if (axis->Horizontal() != horizontal) continue;
    combo->addItem(KivMsg_CustomAxesEditor + QLatin1Char(' ') + QString::number(chart->CustomAxisIndex(axis)),
                   QVariant::fromValue(static_cast<void*>(axis)));
  }
}

void TFormKivSeries::SelectAxisItems() {
  const auto select = [](QComboBox* combo, int standard, bool custom, TChartAxis* axis) {
    int index = standard;
    if (custom) {
      index = -1;
      for (int i = 3; i < combo->count(); ++i)
        if (combo->itemData(i).value<void*>() == axis) index = i;
    }
    combo->setCurrentIndex(index);
  };
  TChartSeries* s = FCurrentSeries;
  select(CBHorizAxis, s->HorizAxis(), s->HorizAxis() == aCustomHorizAxis, s->CustomHorizAxis());
  select(CBVertAxis, s->VertAxis(), s->VertAxis() == aCustomVertAxis, s->CustomVertAxis());
}

void TFormKivSeries::ShowInLegendClick() {
  if (FCurrentSeries) FCurrentSeries->SetShowInLegend(CBShowInLegend->isChecked());
}

void TFormKivSeries::CursorChange() {
  if (FCurrentSeries) FCurrentSeries->SetCursor(KivSetCursor(FCurrentSeries->Cursor(), CBCursor->currentText()));
}

void TFormKivSeries::DepthChange() {
  if (!CanModifySeries()) return;
  FCurrentSeries->SetDepth(SEDepth->value());
  // A depth typed is no longer automatic: the box would say Auto over a fixed depth.
  const QSignalBlocker quiet(CBDepthAuto);
  CBDepthAuto->setChecked(false);
}

void TFormKivSeries::DepthAutoClick() {
  if (!CanModifySeries()) return;
  FCurrentSeries->SetDepth(CBDepthAuto->isChecked() ? -1 : SEDepth->value());
}

void TFormKivSeries::FormatChange() {
  if (CanModifySeries()) FCurrentSeries->SetValueFormat(LocalToFixedFormat(CBFormat->currentText()));
}

void TFormKivSeries::FormatClick() {
  QString result;
  if (!TFormatEditor::Change(this, LocalToFixedFormat(CBFormat->currentText()), result)) return;
  if (FCurrentSeries) FCurrentSeries->SetValueFormat(result);
  const QSignalBlocker quiet(CBFormat);
  CBFormat->setCurrentText(FixedToLocalFormat(result));
}

void TFormKivSeries::PercentFormatChange() {
  if (CanModifySeries()) FCurrentSeries->SetPercentFormat(LocalToFixedFormat(EPercentFormat->text()));
}

void TFormKivSeries::PercentFormatClick() {
  QString result;
  if (!TFormatEditor::Change(this, LocalToFixedFormat(EPercentFormat->text()), result)) return;
  if (FCurrentSeries) FCurrentSeries->SetPercentFormat(result);
  EPercentFormat->setText(FixedToLocalFormat(result));
}

void TFormKivSeries::HorizAxisChange() {
  if (!FCurrentSeries) return;
  const int index = CBHorizAxis->currentIndex();
  if (index >= 3)
    FCurrentSeries->SetCustomHorizAxis(static_cast<TChartAxis*>(CBHorizAxis->itemData(index).value<void*>()));
  else if (index >= 0)
    FCurrentSeries->SetHorizAxis(THorizAxis(index));
}

void TFormKivSeries::VertAxisChange() {
  if (!FCurrentSeries) return;
  const int index = CBVertAxis->currentIndex();
  if (index >= 3)
    FCurrentSeries->SetCustomVertAxis(static_cast<TChartAxis*>(CBVertAxis->itemData(index).value<void*>()));
  else if (index >= 0)
    FCurrentSeries->SetVertAxis(TVertAxis(index));
}

void TFormKivSeries::XDateTimeClick() {
  if (FCurrentSeries) FCurrentSeries->XValues()->SetDateTime(CBXDateTime->isChecked());
}

void TFormKivSeries::YDateTimeClick() {
  if (FCurrentSeries) FCurrentSeries->YValues()->SetDateTime(CBYDateTime->isChecked());
}

void TFormKivSeries::ZDateTimeClick() {
  TCustomAxisPanel* chart = FCurrentSeries ? FCurrentSeries->ParentChart() : nullptr;
  if (!chart) return;
  TChartValueList* z = FCurrentSeries->ValueListOfAxis(chart->DepthAxis());
  if (!z) z = FCurrentSeries->ValueListOfAxis(chart->DepthTopAxis());
  if (z) z->SetDateTime(CBZDateTime->isChecked());
}

void TFormKivSeries::SortChange() {
  if (!FCurrentSeries) return;
  if (TChartValueList* other = FCurrentSeries->NotMandatoryValueList()) other->SetOrder(loNone);
  TChartValueList* mandatory = FCurrentSeries->MandatoryValueList();
  switch (CBSort->currentIndex()) {
    case 0: mandatory->SetOrder(loAscending); break;
    case 1: mandatory->SetOrder(loDescending); break;
    default: mandatory->SetOrder(loNone); return;
  }
  FCurrentSeries->CheckOrder();
}

void TFormKivSeries::ShowInEditorClick() {
  if (FCurrentSeries) FCurrentSeries->SetShowInEditor(CBShowInEditor->isChecked());
}

void TFormKivSeries::PaintBoxClick() {
  if (!FCurrentSeries) return;
  TColor color = FCurrentSeries->GetSeriesColor();
  if (!EditColorDialog(this, color)) return;
  FCurrentSeries->SetSeriesColor(color);
  PaintBox1->update();
}

void TFormKivSeries::PersistentClick() {
  if (!FCurrentSeries) return;
  const TChartSeriesStyle bit = 1u << tssIsPersistent;
  const TChartSeriesStyle style = FCurrentSeries->Style();
  FCurrentSeries->SetStyle(CBPersistent->isChecked() ? style | bit : style & ~bit);
}

// ---------------------------------------------------------------- Marks

void TFormKivSeries::BuildMarksPages() {
  if (MarksFormat) return;
  TSeriesMarks* marks = FCurrentSeries->Marks();
  MarksFormat = InsertKivObjectForm(PageMarks, marks);
  MarksSymbol = TFormKivShape::CreateForm(this, marks->GetSymbol(), TabSymbol);
  // The symbol takes its colour from the point: a visibility box stands where the colour was.
  CBSymbolVisible = KivCheckBox(MarksSymbol->TabFormat, "CBSymbolVisible", "&Visible");
  // The layout hands back the colour button's old item: ours to free.
  delete MarksSymbol->TabFormat->layout()->replaceWidget(MarksSymbol->BColor, CBSymbolVisible);
  MarksSymbol->BColor->hide();
  SetTabShown(MarksSymbol->PageControl1, MarksSymbol->TabText, false);
  MarksSymbol->BindVisibleBox(CBSymbolVisible);
  KivTranslateControl(CBSymbolVisible);
  MarginsEditor = new TMarginsEditor(this);
  AddToTab(MarginsEditor, TabMargins, marks->Margins());
  PageMarks->setCurrentWidget(TabStyle);
}

void TFormKivSeries::FillMarks() {
  BuildMarksPages();
  TSeriesMarks* m = FCurrentSeries->Marks();
  CBMarksVisible->setChecked(m->Visible());
  CBMarksClip->setChecked(m->Clip());
  SEMarksAngle->setValue(m->Angle());
  SEDrawEvery->setValue(m->DrawEvery());
  CBMultiLine->setChecked(m->MultiLine());
  CBMarkStyle->setCurrentIndex(m->Style());
  CBTextAlign->setCurrentIndex(m->TextAlign());
  TMarksCallout* callout = m->GetCallout();
  BArrow->LinkPen(callout->Arrow());
  SEArrowLength->setValue(callout->Length());
  SEArrowDistance->setValue(callout->Distance());
  CBArrowHead->setCurrentIndex(callout->ArrowHead());
  SEArrowHeadSize->setValue(callout->ArrowHeadSize());
  bool all = true;
  if (TCustomAxisPanel* chart = FCurrentSeries->ParentChart())
    for (int i = 0; i < chart->SeriesCount(); ++i) all = all && chart->Series(i)->Marks()->Visible();
  CBAllVisible->setChecked(all);
  CheckMultiLine();
  MarksFormat->RefreshControls(m);
  MarksSymbol->RefreshControls(m->GetSymbol());
  CBSymbolVisible->setChecked(m->GetSymbol()->Visible());
  MarginsEditor->RefreshControls(m->Margins());
}

void TFormKivSeries::CheckMultiLine() {
  switch (TSeriesMarksStyle(CBMarkStyle->currentIndex())) {
    case smsLabelPercent:
    case smsLabelValue:
    case smsPercentTotal:
    case smsLabelPercentTotal:
    case smsXY: CBMultiLine->setEnabled(true); break;
    default: CBMultiLine->setEnabled(false); break;
  }
}

void TFormKivSeries::MarksVisibleClick() {
  if (!FCurrentSeries) return;
  FCurrentSeries->Marks()->SetVisible(CBMarksVisible->isChecked());
  bool all = true;
  if (TCustomAxisPanel* chart = FCurrentSeries->ParentChart())
    for (int i = 0; i < chart->SeriesCount(); ++i) all = all && chart->Series(i)->Marks()->Visible();
  CBAllVisible->setChecked(all);
}

void TFormKivSeries::MarksClipClick() {
  if (FCurrentSeries) FCurrentSeries->Marks()->SetClip(CBMarksClip->isChecked());
}

void TFormKivSeries::MarksAngleChange() {
  if (CanModifySeries()) FCurrentSeries->Marks()->SetAngle(SEMarksAngle->value());
}

void TFormKivSeries::DrawEveryChange() {
  if (CanModifySeries()) FCurrentSeries->Marks()->SetDrawEvery(SEDrawEvery->value());
}

void TFormKivSeries::MultiLineClick() {
  if (FCurrentSeries) FCurrentSeries->Marks()->SetMultiLine(CBMultiLine->isChecked());
}

void TFormKivSeries::AllVisibleClick() {
  if (!CanModifySeries()) return;
  const bool visible = CBAllVisible->isChecked();
  if (TCustomAxisPanel* chart = FCurrentSeries->ParentChart())
    for (int i = 0; i < chart->SeriesCount(); ++i) chart->Series(i)->Marks()->SetVisible(visible);
  CBMarksVisible->setChecked(visible);
}

void TFormKivSeries::MarkStyleChange() {
  if (FCurrentSeries) FCurrentSeries->Marks()->SetStyle(TSeriesMarksStyle(CBMarkStyle->currentIndex()));
  CheckMultiLine();
}

void TFormKivSeries::TextAlignChange() {
  if (CanModifySeries()) FCurrentSeries->Marks()->SetTextAlign(TAlignment(CBTextAlign->currentIndex()));
}

void TFormKivSeries::ArrowLengthChange() {
  if (CanModifySeries()) FCurrentSeries->Marks()->GetCallout()->SetLength(SEArrowLength->value());
}

void TFormKivSeries::ArrowDistanceChange() {
  if (CanModifySeries()) FCurrentSeries->Marks()->GetCallout()->SetDistance(SEArrowDistance->value());
}

void TFormKivSeries::PointerClick() {
  if (FCurrentSeries) EditSeriesPointer(this, FCurrentSeries->Marks()->GetCallout());
}

void TFormKivSeries::ArrowHeadChange() {
  if (CanModifySeries())
    FCurrentSeries->Marks()->GetCallout()->SetArrowHead(TArrowHeadStyle(CBArrowHead->currentIndex()));
}

void TFormKivSeries::ArrowHeadSizeChange() {
  if (CanModifySeries()) FCurrentSeries->Marks()->GetCallout()->SetArrowHeadSize(SEArrowHeadSize->value());
}

void TFormKivSeries::PageMarksChange() {
  if (MarksFormat) MarksFormat->PC1Change(PageMarks);
}

// ---------------------------------------------------------------- Data Source

int TFormKivSeries::CurrentSourceStyle() const {
  TChartSeries* s = FCurrentSeries;
  if (s->FunctionType()) return dsFunction;
  TComponent* source = s->DataSource();
  if (!source) return s->Count() > 0 && !s->ManualData() ? dsRandom : dsManual;
  if (dynamic_cast<TChartSeries*>(source)) return dsSeries;
  for (int i = dsFirstRegistered; i < CBDataSourceStyle->count(); ++i) {
    const auto* cls = static_cast<const TClassInfo*>(CBDataSourceStyle->itemData(i).value<void*>());
    const std::unique_ptr<TKivSeriesSource> probe = SourceProbe(cls);
    if (probe && probe->HasSeries(s)) return i;
  }
  return dsManual;
}

void TFormKivSeries::FillDataSource() {
  const int style = CurrentSourceStyle();
  CBDataSourceStyle->setCurrentIndex(style);
  if (style != FSourceStyle) {
    FSourceStyle = style;
    BuildSourcePage();
  }
}

void TFormKivSeries::DataSourceStyleChange() {
  if (!FCurrentSeries) return;
  if (FSourceEditor)
    if (auto* apply = FSourceEditor->findChild<QPushButton*>(QStringLiteral("BApply"))) apply->setEnabled(false);
  const int style = CBDataSourceStyle->currentIndex();
  if (style == dsManual || style == dsRandom) DropSeriesSource(style == dsManual);
  FSourceStyle = style;
  BuildSourcePage();
}

void TFormKivSeries::DropSeriesSource(bool manual) {
  TChartSeries* s = FCurrentSeries;
  // Only a source component of the series' own goes; another series feeding it stays.
  if (TComponent* source = s->DataSource(); source && source->Owner() == s) {
    s->RemoveDataSource(source);
    delete source;
    s->SetDataSource(nullptr);
    s->Clear();
  }
  s->SetFunction(nullptr);
  if (manual) s->SetManualData(true);
}

void TFormKivSeries::DropSourceEditor() {
  if (!FSourceEditor) return;
  if (!CheckCanClose()) return;
  delete FSourceEditor.data();
}

void TFormKivSeries::BuildSourcePage() {
  DropSourceEditor();
  ShowControls(false, {BNew, BEdit, BDelete, PanGrid, PanRandom, PanSeries, PanData});
  TChartSeries* s = FCurrentSeries;
  const int style = FSourceStyle;
  if (style == dsManual) {
    PanGrid->show();
    Grid->SetSeries(s);
  } else if (style == dsRandom) {
    PanRandom->show();
    const int count = s->SampleCount == 0 ? s->NumSampleValues() : s->SampleCount;
    {
      const auto updating = sysutils::ScopedAssign(FUpdating, true);
      SENumValues->setValue(count);
    }
    const bool isDefault = s->SampleCount == 0 || s->SampleCount == s->NumSampleValues();
    CBDefault->setChecked(isDefault);
    CBDefault->setEnabled(!isDefault);
  } else if (style == dsSeries) {
    PanSeries->show();
    CBSources->clear();
    FillSeriesSources(nullptr, CBSources, s, false);
    CBSources->setCurrentIndex(CBSources->findData(QVariant::fromValue(static_cast<void*>(s->DataSource()))));
    BClearSeries->setEnabled(CBSources->currentIndex() >= 0);
    BApplySeries->setEnabled(false);
  } else if (style >= dsFunction) {
    bool hasNew = false;
    const TKivFormClass* page = nullptr;
    if (style == dsFunction) {
      // Points from other series, through a function or not.
      page = KIV_FORM_CLASS(TKivFuncEditor);
    } else {
      const auto* cls = static_cast<const TClassInfo*>(CBDataSourceStyle->itemData(style).value<void*>());
      if (const std::unique_ptr<TKivSeriesSource> probe = SourceProbe(cls)) hasNew = probe->HasNew();
      page = EditorPageFor(cls);
    }
    ShowControls(hasNew, {BNew, BEdit, BDelete});
    PanData->show();
    FSourceEditor = page ? page->CreateForm(this) : nullptr;
    if (FSourceEditor) {
      // The source series' names are no words to translate.
      QWidget* const skip[] = {FSourceEditor->findChild<QWidget*>(QStringLiteral("CBSingle"))};
      AddToTab(FSourceEditor, PanData, s, skip[0] ? std::span<QWidget* const>(skip) : std::span<QWidget* const>());
      Timer1->start();
    }
  }
}

void TFormKivSeries::NumValuesChange() {
  if (!CanModifySeries()) return;
  FCurrentSeries->SampleCount = SENumValues->value();
  BApplyRandom->setEnabled(true);
}

void TFormKivSeries::DefaultClick() {
  if (!FCurrentSeries) return;
  if (CBDefault->isChecked()) SENumValues->setValue(FCurrentSeries->NumSampleValues());
  CBDefault->setEnabled(!CBDefault->isChecked());
}

void TFormKivSeries::ApplyRandomClick() {
  if (!FCurrentSeries) return;
  FCurrentSeries->DataSources().Clear();
  FCurrentSeries->FillSampleValues(SENumValues->value());
}

void TFormKivSeries::ClearRandomClick() {
  if (!FCurrentSeries) return;
  FCurrentSeries->Clear();
  CBDataSourceStyle->setCurrentIndex(dsManual);
  DataSourceStyleChange();
}

void TFormKivSeries::SourcesChange() {
  BApplySeries->setEnabled(true);
  BClearSeries->setEnabled(CBSources->currentIndex() >= 0);
}

void TFormKivSeries::ApplySeriesClick() {
  if (!FCurrentSeries) return;
  // The items carry the candidate series as components.
  auto* source = static_cast<TComponent*>(CBSources->currentData().value<void*>());
  FCurrentSeries->SetDataSource(source);
  BApplySeries->setEnabled(false);
}

void TFormKivSeries::ClearSeriesClick() {
  CBSources->setCurrentIndex(-1);
  ApplySeriesClick();
  BClearSeries->setEnabled(false);
}

// ---------------------------------------------------------------- the dialog

void EditSeriesDialog(QWidget* owner, TChartSeries* series) {
  std::unique_ptr<TFormKivSeries> form(KivCreateForm<TFormKivSeries>(owner));
  KivTranslateControl(form.get());
  form->setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  form->setSizeGripEnabled(true);
  form->setWindowTitle(KivFormatMessage(KivMsg_Editing, {QString::fromStdString(series->Name())}));
  KivSetFormTag(form.get(), series);
  form->PanTop->hide();
  form->AllowDataSource = false;
  form->CBSeries->addItem(SeriesTitleOrName(series), QVariant::fromValue(static_cast<void*>(series)));
  form->CBSeries->setCurrentIndex(0);
  form->CBSeriesChange();
  ui::ShowModal(form.get());
}
