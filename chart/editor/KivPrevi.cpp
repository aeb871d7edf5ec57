#include "KivPrevi.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include "KivConst.h"
#include "KivEditorForms.h"
#include "KivExportFormat.h"
#include "KivFormTagged.h"
#include "KivPanelHost.h"
#include "KivProcs.h"
#include "Kivtranslate.h"
#include "ModalDialog.h"
#include "ScopeGuard.h"

bool KivChangePaperOrientation = false;

namespace {
enum TSide { sLeft, sTop, sRight, sBottom };

int& SideOf(TRect& r, int side) {
  switch (side) {
    case sLeft:
      return r.Left;
    case sTop:
      return r.Top;
    case sRight:
      return r.Right;
    default:
      return r.Bottom;
  }
}

int Opposite(int side) {
  return (side + 2) % 4;
}

bool SameRect(const TRect& a, const TRect& b) {
  return a.Left == b.Left && a.Top == b.Top && a.Right == b.Right && a.Bottom == b.Bottom;
}

template <class W>
W* Named(W* w, const char* name) {
  w->setObjectName(QLatin1String(name));
  return w;
}
}  // namespace

TChartPreview::TChartPreview(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("ChartPreview"));
  setWindowTitle(QStringLiteral("Kivgraf Print Preview"));
  resize(600, 420);

  FPreview = std::make_unique<TKivPreviewPanel>(nullptr);
  FPreview->SetName("KivPreviewPanel1");
  FPreview->Shadow()->InitValues(clGray, 4);
  TKivGradient* gradient = FPreview->GetGradient();
  gradient->SetDirection(gdFromTopLeft);
  gradient->SetEndColor(clGray);
  gradient->SetVisible(true);
  FPreview->OnChangeMargins = [this](TKivPreviewPanel* sender, bool disable, const TRect& m) {
    ChangeMargins(sender, disable, m);
  };

  // Top: printer choice, setup, print and close.
  PanelTop = Named(new QWidget(this), "PanelTop");
  LPrinter = Named(new QLabel(QStringLiteral("P&rinter:"), PanelTop), "LPrinter");
  CBPrinters = Named(new QComboBox(PanelTop), "CBPrinters");
  CBPrinters->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  LPrinter->setBuddy(CBPrinters);
  BSetupPrinter = Named(new QPushButton(QStringLiteral("&Setup..."), PanelTop), "BSetupPrinter");
  BPrint = Named(new QPushButton(QStringLiteral("&Print"), PanelTop), "BPrint");
  PanelClose = Named(new QWidget(PanelTop), "PanelClose");
  BClose = Named(new QPushButton(QStringLiteral("Close"), PanelClose), "BClose");
  BClose->setDefault(true);
  auto* closeLayout = new QHBoxLayout(PanelClose);
  closeLayout->setContentsMargins(0, 0, 0, 0);
  closeLayout->addWidget(BClose);
  auto* top = new QHBoxLayout(PanelTop);
  top->addWidget(LPrinter);
  top->addWidget(CBPrinters, 1);
  top->addWidget(BSetupPrinter);
  top->addWidget(BPrint);
  top->addWidget(PanelClose);

  // Left column.
  PanelLeft = Named(new QWidget(this), "PanelLeft");
  Orientation = Named(new QGroupBox(QStringLiteral("Orien&tation:"), PanelLeft), "Orientation");
  RBPortrait = Named(new QRadioButton(QStringLiteral("P&ortrait"), Orientation), "RBPortrait");
  RBLandscape = Named(new QRadioButton(QStringLiteral("&Landscape"), Orientation), "RBLandscape");
  auto* orient = new QVBoxLayout(Orientation);
  orient->addWidget(RBPortrait);
  orient->addWidget(RBLandscape);

  GBMargins = Named(new QGroupBox(QStringLiteral("Margins (%)"), PanelLeft), "GBMargins");
  auto spin = [this](const char* name) {
    auto* s = Named(new QSpinBox(GBMargins), name);
    s->setRange(0, 100);
    s->setSingleStep(5);
    return s;
  };
  SETopMa = spin("SETopMa");
  SELeftMa = spin("SELeftMa");
  SEBotMa = spin("SEBotMa");
  SERightMa = spin("SERightMa");
  auto* grid = new QGridLayout(GBMargins);
  grid->addWidget(SETopMa, 0, 0, 1, 2, Qt::AlignHCenter);
  grid->addWidget(SELeftMa, 1, 0);
  grid->addWidget(SERightMa, 1, 1);
  grid->addWidget(SEBotMa, 2, 0, 1, 2, Qt::AlignHCenter);

  ChangeDetailGroup = Named(new QGroupBox(QStringLiteral("Detail:"), PanelLeft), "ChangeDetailGroup");
  LMore = Named(new QLabel(QStringLiteral("More"), ChangeDetailGroup), "LMore");
  LNormal = Named(new QLabel(QStringLiteral("Normal"), ChangeDetailGroup), "LNormal");
  TBDetail = Named(new QSlider(Qt::Horizontal, ChangeDetailGroup), "TBDetail");
  TBDetail->setRange(0, 100);
  TBDetail->setSingleStep(2);
  TBDetail->setTickInterval(10);
  TBDetail->setTickPosition(QSlider::TicksBelow);
  TBDetail->setValue(100);
  auto* detail = new QHBoxLayout(ChangeDetailGroup);
  detail->addWidget(LMore);
  detail->addWidget(TBDetail, 1);
  detail->addWidget(LNormal);

  BReset = Named(new QPushButton(QStringLiteral("Reset &Margins"), PanelLeft), "BReset");
  BReset->setEnabled(false);
  CBMargins = Named(new QCheckBox(QStringLiteral("&View Margins"), PanelLeft), "CBMargins");
  CBMargins->setChecked(true);
  CBProp = Named(new QCheckBox(QStringLiteral("Proport&ional"), PanelLeft), "CBProp");
  CBProp->setChecked(true);
  CBSmooth = Named(new QCheckBox(QStringLiteral("S&mooth"), PanelLeft), "CBSmooth");
  auto* left = new QVBoxLayout(PanelLeft);
  left->setContentsMargins(0, 0, 0, 0);
  left->addWidget(Orientation);
  left->addWidget(GBMargins);
  left->addWidget(ChangeDetailGroup);
  left->addWidget(BReset);
  left->addWidget(CBMargins);
  left->addWidget(CBProp);
  left->addWidget(CBSmooth);
  left->addStretch(1);

  PreviewHost = new TKivPanelHost(FPreview.get(), this);
  PreviewHost->setObjectName(QStringLiteral("PreviewHost"));
  PreviewHost->setMinimumSize(200, 150);

  auto* body = new QHBoxLayout;
  body->addWidget(PanelLeft);
  body->addWidget(PreviewHost, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(PanelTop);
  layout->addLayout(body, 1);

  connect(BClose, &QPushButton::clicked, this, &QDialog::accept);
  connect(BSetupPrinter, &QPushButton::clicked, this, [this] { SetupClick(); });
  connect(BPrint, &QPushButton::clicked, this, [this] { PrintClick(); });
  connect(CBPrinters, &QComboBox::currentIndexChanged, this, [this](int i) { PrinterChosen(i); });
  connect(RBPortrait, &QRadioButton::clicked, this, [this] { OrientationClick(); });
  connect(RBLandscape, &QRadioButton::clicked, this, [this] { OrientationClick(); });
  connect(SELeftMa, &QSpinBox::valueChanged, this, [this] { MarginChanged(SELeftMa, sLeft); });
  connect(SETopMa, &QSpinBox::valueChanged, this, [this] { MarginChanged(SETopMa, sTop); });
  connect(SERightMa, &QSpinBox::valueChanged, this, [this] { MarginChanged(SERightMa, sRight); });
  connect(SEBotMa, &QSpinBox::valueChanged, this, [this] { MarginChanged(SEBotMa, sBottom); });
  connect(TBDetail, &QSlider::valueChanged, this, [this](int pos) {
    if (!Panel()) return;
    Panel()->SetPrintShrinkPercent(pos - 100);
    FPreview->Invalidate();
  });
  connect(CBMargins, &QCheckBox::toggled, this, [this](bool on) { FPreview->Margins()->SetVisible(on); });
  connect(CBSmooth, &QCheckBox::toggled, this, [this](bool on) { FPreview->SetAsBitmap(on); });
  connect(CBProp, &QCheckBox::toggled, this, [this] { PropClick(); });
  connect(BReset, &QPushButton::clicked, this, [this] { ResetClick(); });
}

TChartPreview::~TChartPreview() {
  // The host goes with the form's widgets; it must let go of the panel first.
  PreviewHost->Detach();
  if (FNavigator) FNavigator->SetPanel(nullptr);
}

void TChartPreview::HideCloseButton() {
  PanelClose->hide();
}

void TChartPreview::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!event->spontaneous()) FormShow();
}

void TChartPreview::reject() {
  if (PanelClose->isVisibleTo(this))
    accept();
  else
    QDialog::reject();
}

void TChartPreview::FormShow() {
  if (PageNavigatorClass && !FNavigator) {
    FNavigator = PageNavigatorClass(PanelLeft);
    FNavigator->setProperty("HelpContext", 1488);
    static_cast<QVBoxLayout*>(PanelLeft->layout())->addWidget(FNavigator);
    FNavigator->OnButtonClicked = [this](TCustomKivNavigator*, TKivNavigateBtn) { FPreview->Invalidate(); };
  }
  KivDefaultCursor();
  if (auto* tagged = KivFormTagged<TCustomKivPanel>(this)) FPreview->SetPanel(tagged);
  FillPrinters();
  EnablePrinting();
  if (KivPrinterExists()) {
    if (KivChangePaperOrientation) Printer()->setPageOrientation(QPageLayout::Landscape);
    ShowOrientation();
  }
  if (TCustomKivPanel* panel = Panel()) {
    FChangingProp = true;
    CBProp->setChecked(panel->PrintProportional());
    FChangingProp = false;
    TBDetail->setValue(panel->PrintShrinkPercent() + 100);
    FOldMargins = panel->PrintMargins();
    RefreshMargins();
    if (FNavigator) FNavigator->SetPanel(panel);
  } else {
    CBProp->setEnabled(false);
    TBDetail->setEnabled(false);
    GBMargins->setEnabled(false);
    BPrint->setEnabled(false);
  }
  BReset->setEnabled(false);
  CBSmooth->setChecked(FPreview->AsBitmap());
  KivTranslateControl(this);
}

void TChartPreview::FillPrinters() {
  FFilling = true;
  CBPrinters->clear();
  QPrinter* printer = Printer();
  // A file printer put in place by the program is listed first.
  if (printer->outputFormat() == QPrinter::PdfFormat && !printer->outputFileName().isEmpty())
    CBPrinters->addItem(printer->outputFileName(), QString());
  const QStringList names = QPrinterInfo::availablePrinterNames();
  for (const QString& name : names) CBPrinters->addItem(name, name);
  int current = 0;
  if (printer->outputFormat() == QPrinter::NativeFormat) {
    const int i = CBPrinters->findData(printer->printerName());
    if (i >= 0) current = i;
  }
  CBPrinters->setCurrentIndex(CBPrinters->count() > 0 ? current : -1);
  FFilling = false;
}

void TChartPreview::EnablePrinting() {
  const bool printers = KivPrinterExists();
  BSetupPrinter->setEnabled(printers);
  Orientation->setEnabled(printers);
  BPrint->setEnabled(printers && Panel() != nullptr);
}

void TChartPreview::ShowOrientation() {
  const bool landscape = Printer()->pageLayout().orientation() == QPageLayout::Landscape;
  RBLandscape->setChecked(landscape);
  RBPortrait->setChecked(!landscape);
}

void TChartPreview::SetUpDowns(const TRect& m) {
  FUpdating = true;
  SELeftMa->setValue(m.Left);
  SERightMa->setValue(m.Right);
  SETopMa->setValue(m.Top);
  SEBotMa->setValue(m.Bottom);
  FUpdating = false;
}

void TChartPreview::RefreshMargins() {
  TCustomKivPanel* panel = Panel();
  if (!panel) return;
  if (panel->PrintProportional() && KivPrinterExists()) panel->CalcProportionalMargins();
  SetUpDowns(panel->PrintMargins());
  FPreview->Invalidate();
}

void TChartPreview::MarginChanged(QSpinBox* edit, int side) {
  TCustomKivPanel* panel = Panel();
  if (!isVisible() || !panel) return;
  TRect m = panel->PrintMargins();
  if (edit->value() + SideOf(m, Opposite(side)) >= 100) {
    // The image would vanish: the edit goes back.
    const bool old = FUpdating;
    FUpdating = true;
    edit->setValue(SideOf(m, side));
    FUpdating = old;
  } else {
    SideOf(m, side) = edit->value();
    panel->SetPrintMargins(m);
    if (!FUpdating) {
      FPreview->Invalidate();
      CBProp->setChecked(false);
    }
  }
  BReset->setEnabled(!SameRect(panel->PrintMargins(), FOldMargins));
}

void TChartPreview::ChangeMargins(TKivPreviewPanel* /*sender*/, bool disableProportional,
                                  const TRect& margins) {
  SetUpDowns(margins);
  if (disableProportional) {
    if (TCustomKivPanel* panel = Panel()) panel->SetPrintProportional(false);
    FChangingProp = true;
    CBProp->setChecked(false);
    FChangingProp = false;
  }
}

void TChartPreview::PropClick() {
  if (FChangingProp) return;
  TCustomKivPanel* panel = Panel();
  if (!panel) return;
  panel->SetPrintProportional(CBProp->isChecked());
  RefreshMargins();
  if (!CBProp->isChecked()) BReset->setEnabled(true);
}

void TChartPreview::ResetClick() {
  TCustomKivPanel* panel = Panel();
  if (!panel) return;
  panel->SetPrintMargins(FOldMargins);
  SetUpDowns(FOldMargins);
  FPreview->Invalidate();
  BReset->setEnabled(false);
}

void TChartPreview::PrinterChosen(int index) {
  if (FFilling || index < 0) return;
  const QString name = CBPrinters->itemData(index).toString();
  if (!name.isEmpty()) {
    Printer()->setOutputFormat(QPrinter::NativeFormat);
    Printer()->setPrinterName(name);
  }
  EnablePrinting();
  ShowOrientation();
  OrientationClick();
}

void TChartPreview::OrientationClick() {
  if (KivPrinterExists())
    Printer()->setPageOrientation(RBLandscape->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait);
  RefreshMargins();
  FPreview->Invalidate();
}

void TChartPreview::SetupClick() {
  QPageSetupDialog setup(Printer(), this);
  ui::ShowModal(&setup);
  FillPrinters();
  ShowOrientation();
  FPreview->Invalidate();
}

void TChartPreview::PrintClick() {
  if (!KivPrinterExists()) return;
  TKivHourGlass wait;
  if (FNavigator && FNavigator->PageCount() > 1)
    FNavigator->Print();
  else
    FPreview->Print();
}

void KivPreview(QWidget* owner, TCustomKivPanel* panel, const TKivNavigatorClass& navigator) {
  std::unique_ptr<TChartPreview> form(KivCreateForm<TChartPreview>(owner));
  form->PageNavigatorClass = navigator;
  form->PreviewPanel()->SetPanel(panel);
  // However the preview ends, the chart is drawn again for the screen once the form is gone.
  sysutils::ScopeGuard redraw([&form, panel] {
    form.reset();
    if (panel) panel->Invalidate();
  });
  ui::ShowModal(form.get());
}
