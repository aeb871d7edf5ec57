#include "KivGalleryForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QVBoxLayout>
#include <algorithm>

#include "KivConst.h"
#include "KivEditorForms.h"
#include "KivLisB.h"
#include "KivPanelHost.h"
#include "KivProcs.h"

namespace {
constexpr int kListWidth = 113;
constexpr int kVariantRows = 3;
}  // namespace

TKivGalleryForm::TKivGalleryForm(QWidget* owner) : QDialog(owner), FChart(std::make_unique<TChart>(nullptr)) {
  setObjectName("KivGalleryForm");
  setWindowTitle("Kivgraf Pro Gallery");
  setWindowModality(Qt::ApplicationModal);
  resize(586, 379);
  auto* top = KivNamed(new QWidget(this), "PanelTop");
  auto* lPage = KivNamed(new QLabel("&Gallery:", top), "Label1");
  CBPage = KivNamed(new QComboBox(top), "CBPage");
  lPage->setBuddy(CBPage);
  CB3D = KivCheckBox(top, "CB3D", "&3D");
  CB3D->setChecked(true);
  CBSmooth = KivCheckBox(top, "CBSmooth", "&Smooth");
  auto* topLayout = new QHBoxLayout(top);
  topLayout->addWidget(lPage);
  topLayout->addWidget(CBPage);
  topLayout->addWidget(CB3D);
  topLayout->addWidget(CBSmooth);
  topLayout->addStretch(1);

  auto* splitter = KivNamed(new QSplitter(this), "Splitter1");
  LBSeries = KivNamed(new TChartListBox(splitter), "LBSeries");
  LBSeries->AllowAddSeries = false;
  LBSeries->AllowDeleteSeries = false;
  LBSeries->EnableChangeType = false;
  LBSeries->EnableDragSeries = false;
  LBSeries->EnableChangeColor = false;
  LBSeries->SetShowActiveCheck(false);
  LBSeries->SetShowSeriesColor(false);
  LBSeries->SetMultiSelect(false);
  ChartGalleryPanel1 = new TChartGalleryPanel(nullptr);
  ChartGalleryPanel1->SetName("ChartGalleryPanel1");
  GalleryWindow = ChartGalleryPanel1->CreateWindow(splitter);
  GalleryWindow->setObjectName("GalleryWindow");
  splitter->addWidget(LBSeries);
  splitter->addWidget(GalleryWindow);
  splitter->setSizes({kListWidth, 586 - kListWidth});
  splitter->setStretchFactor(1, 1);

  QPushButton* ok = nullptr;
  QPushButton* cancel = nullptr;
  QWidget* bottom = KivOkCancelPanel(this, "PanelBottom", ok, cancel);
  BOK = ok;
  BCancel = cancel;

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(top);
  layout->addWidget(splitter, 1);
  layout->addWidget(bottom);

  // The pages of the plain series types, "(all)" first.
  CBPage->addItem(KivMsg_All);
  TKivSeriesTypes& types = KivSeriesTypes();
  for (int i = 0; i < types.Count(); ++i) {
    const TKivSeriesType* t = types.Get(i);
    if (t->FunctionKind == nullptr && CBPage->findText(t->Tab()) < 0) CBPage->addItem(t->Tab());
  }
  CBPage->setCurrentIndex(std::max(0, CBPage->findText(KivMsg_GalleryStandard)));
  CBSmooth->setChecked(TChartGalleryPanel::DefaultSmooth());

  ChartGalleryPanel1->OnSelectedChart = [this](TComponent*) { accept(); };
  connect(CBPage, &QComboBox::currentIndexChanged, this, [this] { CBPageChange(); });
  connect(LBSeries, &QListWidget::currentRowChanged, this, [this] { LBSeriesClick(); });
  connect(CB3D, &QCheckBox::clicked, this, [this] { CB3DClick(); });
  connect(CBSmooth, &QCheckBox::clicked, this, [this] { CBSmoothClick(); });
  connect(BOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(BCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TKivGalleryForm::~TKivGalleryForm() {
  LBSeries->SetChart(nullptr);
  delete GalleryWindow;
  delete ChartGalleryPanel1;
}

void TKivGalleryForm::FormShow() {
  if (FShown) return;
  FShown = true;
  if (layout()) layout()->activate();
  ChartGalleryPanel1->SetView3D(CB3D->isChecked());
  ChartGalleryPanel1->SetSmooth(CBSmooth->isChecked());
  CBPageChange();
  KivTranslateControl(this);
}

void TKivGalleryForm::showEvent(QShowEvent* event) {
  FormShow();
  QDialog::showEvent(event);
  LBSeries->setFocus();
}

void TKivGalleryForm::CBPageChange() {
  const bool all = CBPage->currentIndex() <= 0;
  const QString page = CBPage->currentText();
  LBSeries->SetChart(nullptr);
  while (FChart->SeriesCount() > 0) delete FChart->Series(0);
  struct TEntry {
    QString title;
    const TClassInfo* cls;
  };
  std::vector<TEntry> entries;
  TKivSeriesTypes& types = KivSeriesTypes();
  for (int i = 0; i < types.Count(); ++i) {
    const TKivSeriesType* t = types.Get(i);
    if (t->FunctionKind != nullptr || t->VariantIndex != 0 || !t->SeriesKind) continue;
    if (!all && t->Tab() != page) continue;
    entries.push_back({t->Caption().replace(QChar(KivLineSeparator), QChar(' ')), t->SeriesKind});
  }
  // The list is sorted by title.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const TEntry& a, const TEntry& b) { return QString::localeAwareCompare(a.title, b.title) < 0; });
  for (const TEntry& e : entries) {
    TChartSeries* s = CreateNewSeries(FChart.get(), FChart.get(), e.cls);
    if (s) s->SetTitle(e.title);
  }
  FShownClass = nullptr;
  {
    const QSignalBlocker quiet(LBSeries);
    LBSeries->SetChart(FChart.get());
  }
  LBSeriesClick();
}

void TKivGalleryForm::LBSeriesClick() {
  TChartSeries* series = LBSeries->GetSelectedSeries();
  if (!series && FChart->SeriesCount() > 0) series = FChart->Series(0);
  const TClassInfo* cls = series ? series->ClassType() : nullptr;
  if (cls == FShownClass) return;
  FShownClass = cls;
  TChartGalleryPanel* panel = ChartGalleryPanel1;
  panel->SetDisplaySub(false);
  panel->SetNumRows(kVariantRows);
  if (!cls) {
    panel->ClearCharts();
    return;
  }
  const int cells = int(series->CreateSubGallery().size());
  const int cols = std::max(1, panel->NumCols());
  if (cells > kVariantRows * cols) panel->SetNumRows(cells / cols + 1);
  TChartGalleryPanel::CreateSubGallery(panel, cls);
  panel->SelectedChart = nullptr;
  panel->ShowSelectedChart();
  LBSeries->setFocus();
}

void TKivGalleryForm::CB3DClick() {
  ChartGalleryPanel1->SetView3D(CB3D->isChecked());
}

void TKivGalleryForm::CBSmoothClick() {
  ChartGalleryPanel1->SetSmooth(CBSmooth->isChecked());
}

void TKivGalleryForm::keyPressEvent(QKeyEvent* event) {
  int key = TKivPanelHost::VirtualKeyOf(event->key());
  if (key == VK_ESCAPE) {
    QDialog::keyPressEvent(event);
    return;
  }
  ChartGalleryPanel1->KeyDown(key, TKivPanelHost::ShiftOf(event->modifiers(), Qt::NoButton));
}
