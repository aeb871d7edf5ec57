#include "KivClockEditor.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "KivPenDialog.h"
#include "KivFormClasses.h"
#include "KivSeriesUnits.h"

TClockEditor::TClockEditor(QWidget* owner) : TKivEditorPage(owner) {
  setObjectName("ClockEditor");
  CBColorEach->hide();
  ShowControls(false, {LAngleInc, SEAngleInc, Label8, SERadiusInc, CBClose, BPen, CBClockWise});
  auto* options = static_cast<QGridLayout*>(TabOptions->layout());
  BHour = KivNamed(new TButtonPen(TabOptions), "BHour");
  BHour->setText("&Hours...");
  BMinute = KivNamed(new TButtonPen(TabOptions), "BMinute");
  BMinute->setText("&Minutes...");
  BSecond = KivNamed(new TButtonPen(TabOptions), "BSecond");
  BSecond->setText("&Seconds...");
  BRadius = KivNamed(new TButtonPen(TabOptions), "BRadius");
  BRadius->setText("R&adius...");
  options->addWidget(BHour, 5, 0);
  options->addWidget(BMinute, 6, 0);
  options->addWidget(BSecond, 7, 0);
  options->addWidget(BRadius, 8, 0);
  options->setRowStretch(5, 0);
  options->setRowStretch(9, 1);
  CBRoman = KivCheckBox(TabLabels, "CBRoman", "&Roman");
  static_cast<QGridLayout*>(TabLabels->layout())->addWidget(CBRoman, 6, 0);
  connect(CBRoman, &QCheckBox::clicked, this, [this] { RomanClick(); });
}

void TClockEditor::Load() {
  TPolarSeriesEditor::Load();
  FClock = Edited();
  if (!FClock) return;
  BHour->LinkPen(FClock->PenHours());
  BMinute->LinkPen(FClock->PenMinutes());
  BSecond->LinkPen(FClock->PenSeconds());
  // The spokes from the centre to the numerals are the horizontal axis' grid.
  TChartAxis* axis = FClock->ParentChart() != nullptr ? FClock->GetHorizAxis() : nullptr;
  // Unlinked without one, so the button never edits the pen of a clock shown before.
  BRadius->LinkPen(axis != nullptr ? axis->Grid() : nullptr);
  CBRoman->setChecked(FClock->Style() == cssRoman);
}

void TClockEditor::RomanClick() {
  if (FClock && !FLoading) FClock->SetStyle(CBRoman->isChecked() ? cssRoman : cssDecimal);
}

void RegisterKivClockEditorUnit() {
  RegisterClass(KIV_FORM_CLASS(TClockEditor));
  RegisterEditorPage<TClockSeries>(KIV_FORM_CLASS(TClockEditor));
}

void UnRegisterKivClockEditorUnit() {
  UnRegisterEditorPage<TClockSeries>(KIV_FORM_CLASS(TClockEditor));
  UnRegisterClass(KIV_FORM_CLASS(TClockEditor));
}
