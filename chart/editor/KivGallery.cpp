#include "KivGallery.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>
#include <optional>

#include "KivConst.h"
#include "KivEditorForms.h"
#include "KivEditorUnits.h"
#include "KivGalleryForm.h"
#include "KivLisB.h"
#include "KivPanelHost.h"
#include "KivProcs.h"
#include "ModalDialog.h"
#include "StringList.h"

namespace {
const QString kRememberGallerySize = QStringLiteral("RememberGallerySize");
const QString kGalleryWidth = QStringLiteral("GalleryWidth");
const QString kGalleryHeight = QStringLiteral("GalleryHeight");
constexpr int kMinGallerySize = 100;
constexpr int kPaletteDropDownCount = 25;
constexpr int kHelpContextTypes = 1850;

// The stored size when the option holds a number, whatever its sign.
std::optional<int> StoredGallerySize(const QString& name) {
  const int low = KivReadIntegerOption(name, std::numeric_limits<int>::min());
  const int high = KivReadIntegerOption(name, std::numeric_limits<int>::max());
  if (low != high) return std::nullopt;
  return std::max(kMinGallerySize, low);
}
}  // namespace

TKivGallery::TKivGallery(QWidget* owner) : QDialog(owner) {
  setObjectName("KivGallery");
  setWindowTitle("Kivgraf Gallery");
  // Modal before it runs, so that the window that opened it stays under it and waits.
  setWindowModality(Qt::ApplicationModal);
  resize(470, 427);
  TabTypes = KivNamed(new QTabBar(this), "TabTypes");
  TabTypes->setProperty("HelpContext", kHelpContextTypes);
  TabTypes->addTab(KivMsg_Series);
  TabTypes->addTab(KivMsg_GalleryFunctions);
  TabPages = KivNamed(new QTabBar(this), "TabPages");
  ChartGalleryPanel1 = new TChartGalleryPanel(nullptr);
  ChartGalleryPanel1->SetName("ChartGalleryPanel1");
  GalleryWindow = ChartGalleryPanel1->CreateWindow(this);
  GalleryWindow->setObjectName("GalleryWindow");
  GalleryWindow->setMinimumSize(100, 100);

  P1 = KivNamed(new QWidget(this), "P1");
  P1->setFixedHeight(43);
  CB3D = KivCheckBox(P1, "CB3D", "&3D");
  CB3D->setChecked(true);
  CBSmooth = KivCheckBox(P1, "CBSmooth", "&Smooth");
  CBPalette = KivNamed(new QComboBox(P1), "CBPalette");
  CBPalette->setMaxVisibleItems(kPaletteDropDownCount);
  BOk = KivNamed(new QPushButton("OK", P1), "BOk");
  BCancel = KivNamed(new QPushButton("Cancel", P1), "BCancel");
  // No default button: Enter elsewhere than on the cells or a focused button does nothing.
  for (QPushButton* b : {BOk, BCancel}) b->setAutoDefault(false);
  auto* bottom = new QHBoxLayout(P1);
  bottom->addWidget(CB3D);
  bottom->addWidget(CBSmooth);
  bottom->addWidget(CBPalette);
  bottom->addStretch(1);
  bottom->addWidget(BOk);
  bottom->addWidget(BCancel);

  auto* layout = new QVBoxLayout(this);
  // The remembered size holds even below what the controls would ask for.
  layout->setSizeConstraint(QLayout::SetNoConstraint);
  layout->setContentsMargins(4, 4, 4, 0);
  layout->setSpacing(0);
  layout->addWidget(TabTypes);
  layout->addWidget(TabPages);
  layout->addWidget(GalleryWindow, 1);
  layout->addWidget(P1);

  // The built-in palettes, sorted by name, each with its index.
  TStringList names;
  TColorPalettes::AddTo(&names, false);
  for (int i = 0; i < names.Count(); ++i)
    CBPalette->addItem(QString::fromStdString(names.Get(i)), int(reinterpret_cast<intptr_t>(names.GetObject(i))));
  CBPalette->model()->sort(0);

  ChartGalleryPanel1->OnSelectedChart = [this](TComponent*) { accept(); };
  connect(TabTypes, &QTabBar::currentChanged, this, [this] { TabTypesChange(); });
  connect(TabPages, &QTabBar::currentChanged, this, [this] { TabPagesChange(); });
  connect(CBPalette, &QComboBox::currentIndexChanged, this, [this] { CBPaletteChange(); });
  connect(CB3D, &QCheckBox::clicked, this, [this] { CB3DClick(); });
  connect(CBSmooth, &QCheckBox::clicked, this, [this] { CBSmoothClick(); });
  connect(BOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(BCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TKivGallery::~TKivGallery() {
  if (KivReadBoolOption(kRememberGallerySize, true)) {
    KivSaveIntegerOption(kGalleryWidth, width());
    KivSaveIntegerOption(kGalleryHeight, height());
  }
  // The panel's window first: it refers to the panel.
  delete GalleryWindow;
  delete ChartGalleryPanel1;
}

void TKivGallery::FormShow() {
  if (FShown) return;
  FShown = true;
  CBSmooth->setChecked(ChartGalleryPanel1->Smooth());
  if (KivReadBoolOption(kRememberGallerySize, true)) {
    resize(StoredGallerySize(kGalleryWidth).value_or(width()), StoredGallerySize(kGalleryHeight).value_or(height()));
  }
  // The panel gets its size before the cells are made.
  if (layout()) layout()->activate();
  {
    const QSignalBlocker quiet(TabTypes);
    TabTypes->setCurrentIndex(0);
  }
  TabTypesChange();
  KivTranslateControl(this);
}

void TKivGallery::showEvent(QShowEvent* event) {
  FormShow();
  QDialog::showEvent(event);
}

void TKivGallery::keyPressEvent(QKeyEvent* event) {
  // A focused button still takes Enter, as without a default button it would not by itself.
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
    if (auto* button = qobject_cast<QPushButton*>(focusWidget()); button && button->isEnabled()) {
      button->click();
      return;
    }
  }
  QDialog::keyPressEvent(event);
}

void TKivGallery::TabTypesChange() {
  const bool functionsTab = TabTypes->currentIndex() == 1;
  QStringList pages;
  TKivSeriesTypes& types = KivSeriesTypes();
  for (int i = 0; i < types.Count(); ++i) {
    const TKivSeriesType* t = types.Get(i);
    if (t->SampleSeriesCount <= 0) continue;
    const bool hasFunction = t->FunctionKind != nullptr;
    if (FunctionsOnly ? !hasFunction : hasFunction != functionsTab) continue;
    if (!pages.contains(t->Tab())) pages << t->Tab();
  }
  if (const int standard = pages.indexOf(KivMsg_GalleryStandard); standard > 0) pages.swapItemsAt(0, standard);
  {
    const QSignalBlocker quiet(TabPages);
    while (TabPages->count() > 0) TabPages->removeTab(0);
    for (const QString& page : pages) TabPages->addTab(page);
    TabPages->setCurrentIndex(pages.isEmpty() ? -1 : 0);
  }
  TabPagesChange();
}

void TKivGallery::TabPagesChange() {
  TChartGalleryPanel* panel = ChartGalleryPanel1;
  panel->FunctionsOnly = FunctionsOnly || TabTypes->currentIndex() == 1;
  panel->SetView3D(CB3D->isChecked());
  if (TabPages->currentIndex() < 0)
    panel->ClearCharts();
  else
    panel->CreateGalleryPage(TabPages->tabText(TabPages->currentIndex()));
  CBPaletteChange();
}

void TKivGallery::CBPaletteChange() {
  const int index = SelectedPaletteIndex();
  if (index < 0) return;
  for (TGalleryChart* c : ChartGalleryPanel1->Charts) {
    c->SetColorPaletteIndex(index);
    if (c->SeriesCount() > 0) c->Series(0)->GalleryChanged3D(ChartGalleryPanel1->View3D());
  }
}

void TKivGallery::CB3DClick() {
  ChartGalleryPanel1->SetView3D(CB3D->isChecked());
}

void TKivGallery::CBSmoothClick() {
  ChartGalleryPanel1->SetSmooth(CBSmooth->isChecked());
  TChartGalleryPanel::SaveSmooth(CBSmooth->isChecked());
}

void TKivGallery::HideButtons() {
  P1->hide();
}

void TKivGallery::HideFunctions() {
  if (FFunctionsRemoved) return;
  FFunctionsRemoved = true;
  const QSignalBlocker quiet(TabTypes);
  TabTypes->removeTab(1);
  ChartGalleryPanel1->FunctionsOnly = false;
}

void TKivGallery::SetPalette(int index) {
  CBPalette->setCurrentIndex(CBPalette->findData(index));
}

int TKivGallery::SelectedPaletteIndex() const {
  return CBPalette->currentIndex() < 0 ? -1 : CBPalette->currentData().toInt();
}

// ---------------------------------------------------------------- functions

QWidget* KivGalleryOwner(TCustomAxisPanel* chart) {
  // While a modal window (the chart editor) runs, only it takes input, so it opened the gallery:
  // a gallery owned by the chart's window would open under that modal window.
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  if (chart && chart->Host()) return chart->Host()->window();
  return QApplication::activeWindow();
}

namespace {
bool StandardGallery(QWidget* owner, TChartSeries* series, bool showFunctions, const TClassInfo*& seriesClass,
                     bool& view3D, const TClassInfo*& functionClass, bool checkValidSeries, int& variant,
                     int& paletteIndex) {
  TKivGallery gallery(owner);
  PositionToCenter(&gallery);
  gallery.CB3D->setChecked(view3D);
  gallery.ChartGalleryPanel1->ReferenceSeries = series;
  if (!showFunctions) gallery.HideFunctions();
  gallery.ChartGalleryPanel1->CheckValidSeries = checkValidSeries;
  gallery.SetPalette(paletteIndex);
  gallery.FormShow();
  if (ui::ShowModal(&gallery) != QDialog::Accepted) return false;
  paletteIndex = gallery.SelectedPaletteIndex();
  if (!gallery.ChartGalleryPanel1->GetSeriesClass(seriesClass, functionClass, variant)) return false;
  view3D = gallery.CB3D->isChecked();
  if (TGalleryChart* chosen = gallery.ChartGalleryPanel1->SelectedChart) chosen->SetView3D(view3D);
  return true;
}
}  // namespace

bool GetChartGalleryClass(QWidget* owner, TChartSeries* series, bool showFunctions, const TClassInfo*& seriesClass,
                          bool& view3D, const TClassInfo*& functionClass, bool checkValidSeries, int& variant,
                          int& paletteIndex) {
  if (TChartGalleryPanel::DefaultMode() == 0)
    return StandardGallery(owner, series, showFunctions, seriesClass, view3D, functionClass, checkValidSeries,
                           variant, paletteIndex);
  TKivGalleryForm gallery(owner);
  PositionToCenter(&gallery);
  gallery.CB3D->setChecked(view3D);
  gallery.FormShow();
  if (ui::ShowModal(&gallery) != QDialog::Accepted) return false;
  if (!gallery.ChartGalleryPanel1->GetSeriesClass(seriesClass, functionClass, variant)) return false;
  view3D = gallery.CB3D->isChecked();
  if (TGalleryChart* chosen = gallery.ChartGalleryPanel1->SelectedChart) chosen->SetView3D(view3D);
  return true;
}

TChartSeries* CreateNewSeriesGallery(QWidget* owner, TChartSeries* series, TCustomAxisPanel* chart,
                                     bool showFunctions, bool checkValidSeries, int& variant) {
  if (!chart) return nullptr;
  auto* component = dynamic_cast<TCustomChart*>(chart);
  int palette = component ? component->ColorPaletteIndex() : 0;
  bool view3D = chart->View3D();
  const TClassInfo* seriesClass = nullptr;
  const TClassInfo* functionClass = nullptr;
  variant = -1;
  if (!GetChartGalleryClass(owner, series, showFunctions, seriesClass, view3D, functionClass, checkValidSeries,
                            variant, palette))
    return nullptr;
  chart->SetView3D(view3D);
  if (component) component->SetColorPaletteIndex(palette);
  // A plain cell answers variant 0: the same type without a variant is no change.
  if (series && !showFunctions && seriesClass == series->ClassType() && variant <= 0) return nullptr;
  TComponent* seriesOwner = series ? series->Owner() : chart->Owner();
  TChartSeries* created = CreateNewSeries(seriesOwner, chart, seriesClass, functionClass);
  if (created && variant != -1) created->SetSubGallery(variant);
  return created;
}

TChartSeries* CreateNewSeriesGallery(QWidget* owner, TCustomAxisPanel* chart) {
  int variant = -1;
  return CreateNewSeriesGallery(owner, nullptr, chart, true, false, variant);
}

TChartSeries* ChangeSeriesTypeGallery(QWidget* owner, TChartSeries*& series) {
  if (!series) return nullptr;
  int variant = -1;
  TChartSeries* created = CreateNewSeriesGallery(owner, series, series->ParentChart(), false, true, variant);
  if (!created) return nullptr;
  AssignSeries(series, created);
  series = created;
  if (variant != -1) created->SetSubGallery(variant);
  return created;
}

void ChangeAllSeriesGallery(QWidget* owner, TCustomAxisPanel* chart) {
  if (!chart || chart->SeriesCount() == 0) return;
  TChartSeries* first = chart->Series(0);
  int variant = -1;
  TChartSeries* created = CreateNewSeriesGallery(owner, first, chart, false, true, variant);
  if (!created) return;
  AssignSeries(first, created);
  ChangeAllSeriesType(chart, created->ClassType());
}

const TClassInfo* GetChartGalleryFunction(QWidget* owner) {
  TKivGallery gallery(owner);
  PositionToCenter(&gallery);
  gallery.FunctionsOnly = true;
  {
    const QSignalBlocker quiet(gallery.TabTypes);
    gallery.TabTypes->removeTab(0);
  }
  gallery.FormShow();
  if (ui::ShowModal(&gallery) != QDialog::Accepted) return nullptr;
  const TClassInfo* seriesClass = nullptr;
  const TClassInfo* functionClass = nullptr;
  int variant = 0;
  if (!gallery.ChartGalleryPanel1->GetSeriesClass(seriesClass, functionClass, variant)) return nullptr;
  return functionClass;
}

// ---------------------------------------------------------------- hooks of the series list box

// The series list box's add and change-type commands open these galleries without knowing them.
void RegisterKivGalleryUnit() {
  KivAddGalleryProc = [](TComponent*, TCustomAxisPanel* chart, TChartSeries* series) -> TChartSeries* {
    if (!chart) return nullptr;
    int variant = -1;
    return CreateNewSeriesGallery(KivGalleryOwner(chart), series, chart, true, false, variant);
  };
  KivChangeGalleryProc = [](TComponent*, TChartSeries*& series) -> const TClassInfo* {
    if (!series) return nullptr;
    // The series' own type chosen again creates nothing, yet it is still the type the other
    // selected series take; only a cancel may answer none, or it would change them all.
    // The gallery leaves the variant at -1 only when it is cancelled.
    int variant = -1;
    TChartSeries* created =
        CreateNewSeriesGallery(KivGalleryOwner(series->ParentChart()), series, series->ParentChart(), false, true,
                               variant);
    if (!created) return variant == -1 ? nullptr : series->ClassType();
    AssignSeries(series, created);
    series = created;
    if (variant != -1) created->SetSubGallery(variant);
    return created->ClassType();
  };
}

void UnRegisterKivGalleryUnit() {
  KivAddGalleryProc = nullptr;
  KivChangeGalleryProc = nullptr;
}
