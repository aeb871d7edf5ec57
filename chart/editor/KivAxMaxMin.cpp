#include "KivAxMaxMin.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <memory>

#include "KiEngineAxis.h"
#include "KivAxisIncr.h"
#include "KivChart.h"
#include "KivConst.h"
#include "KivEditorForms.h"
#include "ModalDialog.h"
#include "SysUtils.h"

TAxisMaxMin::TAxisMaxMin(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("AxisMaxMin"));
  setFixedSize(220, 104);
  LDate = KivNamed(new QLabel(QStringLiteral("&Date:"), this), "LDate");
  LDate->setGeometry(8, 10, 60, 18);
  EMaximum = KivNamed(new QLineEdit(this), "EMaximum");
  EMaximum->setGeometry(70, 8, 142, 22);
  EMaximum->setToolTip(QStringLiteral("Enter Date"));
  LDate->setBuddy(EMaximum);
  LTime = KivNamed(new QLabel(QStringLiteral("&Time:"), this), "LTime");
  LTime->setGeometry(8, 42, 60, 18);
  EMinimum = KivNamed(new QLineEdit(this), "EMinimum");
  EMinimum->setGeometry(70, 40, 142, 22);
  EMinimum->setToolTip(QStringLiteral("Enter Time"));
  LTime->setBuddy(EMinimum);
  BOK = KivNamed(new QPushButton(QStringLiteral("OK"), this), "BOK");
  BOK->setGeometry(56, 74, 75, 25);
  BOK->setDefault(true);
  BCancel = KivNamed(new QPushButton(QStringLiteral("Cancel"), this), "BCancel");
  BCancel->setGeometry(137, 74, 75, 25);
  connect(BOK, &QPushButton::clicked, this, [this] { BOKClick(); });
  connect(BCancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool TAxisMaxMin::AskValue(QWidget* owner, TChartAxis* axis, bool minimum, double& value) {
  std::unique_ptr<TAxisMaxMin> dialog(new TAxisMaxMin(owner));
  QString name;
  if (auto* chart = dynamic_cast<TCustomChart*>(axis->ParentChart())) name = chart->AxisTitleOrName(axis);
  dialog->setWindowTitle((minimum ? KivMsg_Minimum : KivMsg_Maximum) + u' ' + name);
  dialog->IsDateTime = axis->IsDateTime();
  dialog->AxisValue = minimum ? axis->Minimum() : axis->Maximum();
  KivSetDialogForm(dialog.get());
  dialog->FormShow();
  if (ui::ShowModal(dialog.get()) != QDialog::Accepted) return false;
  value = dialog->AxisValue;
  return true;
}

void TAxisMaxMin::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!event->spontaneous() && !FShown) FormShow();
}

void TAxisMaxMin::FormShow() {
  FShown = true;
  if (IsDateTime) {
    EMaximum->setText(AxisValue >= 1 ? QString::fromStdString(DateToStr(AxisValue)) : QString());
    EMinimum->setText(QString::fromStdString(TimeToStr(AxisValue)));
  } else {
    EMaximum->setToolTip(QString());
    EMinimum->setToolTip(QString());
    LDate->setText(QStringLiteral("Value:"));
    EMaximum->setText(QString::fromStdString(FloatToStr(AxisValue)));
    LTime->hide();
    EMinimum->hide();
  }
  KivTranslateControl(this);
}

void TAxisMaxMin::BOKClick() {
  try {
    if (!IsDateTime)
      AxisValue = StrToFloat(EMaximum->text().toStdString());
    else if (!EMaximum->text().isEmpty())  // blanks are a date text, and not a valid one
      AxisValue = KivStrToDateTime(EMaximum->text() + u' ' + EMinimum->text());
    else
      AxisValue = KivStrToTime(EMinimum->text());
  } catch (const EConvertError& e) {
    KivShowIncorrect(QString::fromStdString(e.what()));
    return;
  }
  accept();
}
