#include "KivEdiPage.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <memory>

#include "KivChart.h"
#include "KivConst.h"
#include "KivEdiGene.h"
#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "ModalDialog.h"

TFormKivPage::TFormKivPage(QWidget* owner, TCustomChart* chart) : QDialog(owner) {
  setObjectName("FormKivPage");
  SEPointsPerPage = KivSpinEdit(this, "SEPointsPerPage", 0, 32000);
  CBNoPages = KivCheckBox(this, "CBNoPages", "&No pages");
  CBScaleLast = KivCheckBox(this, "CBScaleLast", "&Scale Last Page");
  CBPageLegend = KivCheckBox(this, "CBPageLegend", "&Current page Legend");
  CBPageAutoScale = KivCheckBox(this, "CBPageAutoScale", "&Auto scale axis");
  PageNavigator = KivNamed(new TChartPageNavigator(this), "PageNavigator");
  PageNavigator->SetChart(chart);
  LPageOf = KivNamed(new QLabel(this), "LPageOf");
  CBPageNum = KivCheckBox(this, "CBPageNum", "Show &Page Number");
  BEditPageNum = KivNamed(new QPushButton("&Edit...", this), "BEditPageNum");

  auto* grid = new QGridLayout(this);
  KivAddBuddyRow(grid, 0, 0, "LPointsPerPage", "P&oints per Page:", SEPointsPerPage);
  grid->addWidget(CBNoPages, 0, 2);
  grid->addWidget(CBScaleLast, 1, 0, 1, 2);
  grid->addWidget(CBPageLegend, 2, 0, 1, 2);
  grid->addWidget(CBPageAutoScale, 3, 0, 1, 2);
  grid->addWidget(PageNavigator, 4, 0, 1, 2);
  grid->addWidget(LPageOf, 4, 2);
  grid->addWidget(CBPageNum, 5, 0, 1, 2);
  grid->addWidget(BEditPageNum, 5, 2);
  grid->setRowStretch(6, 1);
  grid->setColumnStretch(3, 1);
  resize(420, 220);

  // An emptied edit counts as no paging; the spin box reports no change for text that is
  // not a number, so its edit is heard too.
  connect(SEPointsPerPage, &QSpinBox::valueChanged, this, [this] { PointsPerPageChange(); });
  connect(SEPointsPerPage->findChild<QLineEdit*>(), &QLineEdit::textChanged, this,
          [this] { PointsPerPageChange(); });
  connect(CBNoPages, &QCheckBox::clicked, this, [this] { NoPagesClick(); });
  connect(CBScaleLast, &QCheckBox::clicked, this, [this] { ScaleLastClick(); });
  connect(CBPageLegend, &QCheckBox::clicked, this, [this] { PageLegendClick(); });
  connect(CBPageAutoScale, &QCheckBox::clicked, this, [this] { AutoScaleClick(); });
  connect(CBPageNum, &QCheckBox::clicked, this, [this] { PageNumClick(); });
  connect(BEditPageNum, &QPushButton::clicked, this, [this] { EditPageNumClick(); });
  PageNavigator->OnButtonClicked = [this](TCustomKivNavigator*, TKivNavigateBtn) { ShowPageNumber(); };
}

TCustomChart* TFormKivPage::Chart() const {
  return dynamic_cast<TCustomChart*>(PageNavigator->Chart());
}

TKivCustomTool* TFormKivPage::PageNumTool() const {
  TCustomChart* chart = Chart();
  if (!chart || !KivPageNumToolClass) return nullptr;
  for (TKivCustomTool* tool : *chart->Tools())
    if (tool->InheritsFrom(KivPageNumToolClass)) return tool;
  return nullptr;
}

void TFormKivPage::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

void TFormKivPage::FormShow() {
  TCustomChart* chart = Chart();
  if (!chart) return;
  FLoading = true;
  SEPointsPerPage->setValue(chart->MaxPointsPerPage());
  CBScaleLast->setChecked(chart->ScaleLastPage());
  CBPageLegend->setChecked(chart->Legend()->CurrentPage());
  CBPageAutoScale->setChecked(chart->Pages()->AutoScale());
  CheckNoPages();
  CheckPageNumTool();
  PageNavigator->EnableButtons();
  ShowPageNumber();
  FLoading = false;
}

void TFormKivPage::CheckNoPages() {
  const bool none = Chart() && Chart()->MaxPointsPerPage() == 0;
  CBNoPages->setChecked(none);
  CBNoPages->setEnabled(!none);
}

void TFormKivPage::CheckPageNumTool() {
  const bool registered = KivPageNumToolClass != nullptr;
  CBPageNum->setVisible(registered);
  BEditPageNum->setVisible(registered);
  TKivCustomTool* tool = PageNumTool();
  CBPageNum->setChecked(tool && tool->Active());
  BEditPageNum->setEnabled(tool != nullptr);
}

void TFormKivPage::ShowPageNumber() {
  if (TCustomChart* chart = Chart())
    LPageOf->setText(
        QString::asprintf(KivMsg_PageOfPages.toUtf8().constData(), chart->Page(), chart->NumPages()));
}

void TFormKivPage::PointsPerPageChange() {
  if (!Editable() || !isVisible()) return;
  const int points = SEPointsPerPage->cleanText().isEmpty() ? 0 : SEPointsPerPage->value();
  Chart()->SetMaxPointsPerPage(points);
  CheckNoPages();
  PageNavigator->EnableButtons();
  ShowPageNumber();
}

void TFormKivPage::NoPagesClick() {
  if (!Editable() || !CBNoPages->isChecked()) return;
  SEPointsPerPage->setValue(0);
  Chart()->SetMaxPointsPerPage(0);
  CheckNoPages();
  PageNavigator->EnableButtons();
  ShowPageNumber();
}

void TFormKivPage::ScaleLastClick() {
  if (Editable()) Chart()->SetScaleLastPage(CBScaleLast->isChecked());
}

void TFormKivPage::PageLegendClick() {
  if (Editable()) Chart()->Legend()->SetCurrentPage(CBPageLegend->isChecked());
}

void TFormKivPage::AutoScaleClick() {
  if (Editable()) Chart()->Pages()->SetAutoScale(CBPageAutoScale->isChecked());
}

void TFormKivPage::PageNumClick() {
  TCustomChart* chart = Chart();
  if (!chart || !KivPageNumToolClass || !KivPageNumToolClass->NewComponent) return;
  TKivCustomTool* tool = PageNumTool();
  if (!tool) {
    TComponent* owner = chart->Owner() ? chart->Owner() : chart;
    tool = dynamic_cast<TKivCustomTool*>(KivPageNumToolClass->NewComponent(owner));
    if (!tool) return;
    tool->SetName(KivGetUniqueName(owner, QStringLiteral("ChartTool")).toStdString());
    chart->Tools()->Add(tool);
  }
  tool->SetActive(CBPageNum->isChecked());
  BEditPageNum->setEnabled(true);
}

void TFormKivPage::EditPageNumClick() {
  TKivCustomTool* tool = PageNumTool();
  if (!tool) return;
  const TKivFormClass* page = KivGetFormClass(tool->EditorClass());
  std::unique_ptr<QWidget> form(page ? page->CreateForm(this) : nullptr);
  auto* dialog = dynamic_cast<QDialog*>(form.get());
  if (!dialog) return;
  dialog->setWindowFlags(Qt::Dialog);
  KivSetDialogForm(dialog);
  KivSetFormTag(dialog, tool);
  KivTranslateControl(dialog);
  ui::ShowModal(dialog);
}
