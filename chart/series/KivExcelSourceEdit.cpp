#include "KivExcelSourceEdit.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "KivButtons.h"
#include "KivEditorForms.h"
#include "KivExportFormat.h"
#include "KivExcelSource.h"
#include "KivFormClasses.h"
#include "KivProCo.h"
#include "ModalDialog.h"
#include "ScopeGuard.h"
#include "KivSeriesUnits.h"

namespace {
// The hourglass while a workbook is read, back to the old cursor however it ends.
auto HourGlass() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  return sysutils::ScopeGuard([] { QApplication::restoreOverrideCursor(); });
}

QLineEdit* RangeEdit(QGridLayout* grid, int column, const char* name, const char* caption) {
  auto* edit = KivNamed(new QLineEdit(grid->parentWidget()), name);
  KivAddBuddyRow(grid, 0, column, (std::string("L") + name).c_str(), caption, edit);
  edit->setEnabled(false);
  return edit;
}
}  // namespace

TExcelSourceForm::TExcelSourceForm(QWidget* owner) : TBaseSourceEditor(owner) {
  setObjectName("ExcelSourceForm");
  LLabel->hide();
  CBSources->hide();
  auto* body = new QWidget(this);
  auto* grid = new QGridLayout(body);
  EFileName = KivNamed(new QLineEdit(body), "EFileName");
  KivAddBuddyRow(grid, 0, 0, "Label1", "&Excel file:", EFileName);
  Button1 = KivNamed(new QPushButton("&Browse...", body), "Button1");
  grid->addWidget(Button1, 0, 2);
  CBWorkSheet = KivNamed(new TComboFlat(body), "CBWorkSheet");
  KivAddBuddyRow(grid, 1, 0, "Label2", "&Worksheet:", CBWorkSheet);
  CBWorkSheet->setEnabled(false);

  GroupBox1 = KivNamed(new QGroupBox("&Values Range:", body), "GroupBox1");
  auto* g1 = new QGridLayout(GroupBox1);
  EValFrom = RangeEdit(g1, 0, "EValFrom", "&From:");
  EValTo = RangeEdit(g1, 2, "EValTo", "&To:");
  GroupBox2 = KivNamed(new QGroupBox("&Labels Range:", body), "GroupBox2");
  auto* g2 = new QGridLayout(GroupBox2);
  ELabFrom = RangeEdit(g2, 0, "ELabFrom", "F&rom:");
  ELabTo = RangeEdit(g2, 2, "ELabTo", "T&o:");
  grid->addWidget(GroupBox1, 2, 0, 1, 3);
  grid->addWidget(GroupBox2, 3, 0, 1, 3);
  grid->setRowStretch(4, 1);
  layout()->addWidget(body);

  auto enableApply = [this] {
    if (!FFilling) BApply->setEnabled(true);
  };
  for (QLineEdit* e : {EFileName, EValFrom, EValTo, ELabFrom, ELabTo})
    connect(e, &QLineEdit::textChanged, this, enableApply);
  connect(CBWorkSheet, &QComboBox::currentIndexChanged, this, [this, enableApply](int index) {
    if (FFilling || index < 0) return;
    EnableRanges(true);
    enableApply();
  });
  connect(Button1, &QPushButton::clicked, this, [this] { Browse(); });
}

void TExcelSourceForm::EnableRanges(bool enable) {
  for (QLineEdit* e : {EValFrom, EValTo, ELabFrom, ELabTo}) e->setEnabled(enable);
}

void TExcelSourceForm::FormShow() {
  TBaseSourceEditor::FormShow();
  if (!TheSeries) return;
  if (auto* current = dynamic_cast<TKivExcelSource*>(TheSeries->DataSource()))
    FSource = current;
  else if (!FSource || FSource->Owner() != TheSeries)
    FSource = new TKivExcelSource(TheSeries);
  {
    auto filling = sysutils::ScopedAssign(FFilling, true);
    EFileName->setText(FSource->FileName());
    EValFrom->setText(FSource->RangeFrom());
    EValTo->setText(FSource->RangeTo());
    ELabFrom->setText(FSource->LabelsFrom());
    ELabTo->setText(FSource->LabelsTo());
    if (!FSource->FileName().isEmpty()) {
      FillWorkSheets();
      if (!FSource->WorkSheet().isEmpty()) {
        CBWorkSheet->setCurrentIndex(CBWorkSheet->findText(FSource->WorkSheet(), Qt::MatchFixedString));
        EnableRanges(true);
      }
    }
  }
  BApply->setEnabled(TheSeries->DataSource() != FSource);
}

void TExcelSourceForm::FillWorkSheets() {
  auto filling = sysutils::ScopedAssign(FFilling, true);
  CBWorkSheet->clear();
  {
    auto cursor = HourGlass();
    TKivExcelSource reader(nullptr);
    reader.SetFileName(EFileName->text());
    reader.OpenWorkBook();
    CBWorkSheet->addItems(reader.WorkSheetNames());
  }
  CBWorkSheet->setCurrentIndex(-1);
  CBWorkSheet->setEnabled(CBWorkSheet->count() > 0);
}

void TExcelSourceForm::CheckControls() {
  const QString name = EFileName->text();
  CBWorkSheet->setEnabled(!name.isEmpty() && QFileInfo::exists(name));
}

void TExcelSourceForm::Browse() {
  QFileDialog dialog(this, QString(), QFileInfo(EFileName->text()).path());
  dialog.setObjectName("OpenDialog1");
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  // The entry reads as its name; the pattern filters without being shown.
  dialog.setNameFilters(KivFilterToNameFilters(QStringLiteral("Microsoft Excel files|*.xls")));
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setDefaultSuffix("xls");
  if (ui::ShowModal(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  EFileName->setText(dialog.selectedFiles().constFirst());
  if (QFileInfo::exists(EFileName->text())) FillWorkSheets();
}

void TExcelSourceForm::ApplyClick() {
  if (EFileName->text().isEmpty()) {
    EFileName->setFocus();
    throw ChartException(KivMsg_ExcelEmptyFile);
  }
  if (CBWorkSheet->currentIndex() < 0) throw ChartException(KivMsg_ExcelSheetEmpty);
  if (EValFrom->text().isEmpty() || EValTo->text().isEmpty()) throw ChartException(KivMsg_ExcelRangeMissing);
  auto cursor = HourGlass();
  FSource->Close();
  FSource->SetFileName(EFileName->text());
  FSource->SetWorkSheet(CBWorkSheet->currentText());
  FSource->SetRangeFrom(EValFrom->text());
  FSource->SetRangeTo(EValTo->text());
  FSource->SetLabelsFrom(ELabFrom->text());
  FSource->SetLabelsTo(ELabTo->text());
  CheckReplaceSource(FSource);
  FSource->Open();
  BApply->setEnabled(false);
}

void RegisterKivExcelSourceEditUnit() {
  RegisterClass(KIV_FORM_CLASS(TExcelSourceForm));
  // A source's page edits the series that takes its points from the source.
  RegisterEditorPage(TKivExcelSource::StaticClass(), KIV_FORM_CLASS(TExcelSourceForm));
}

void UnRegisterKivExcelSourceEditUnit() {
  UnRegisterEditorPage(TKivExcelSource::StaticClass(), KIV_FORM_CLASS(TExcelSourceForm));
  UnRegisterClass(KIV_FORM_CLASS(TExcelSourceForm));
}
