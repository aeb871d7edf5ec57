#include "KivMarginsEditor.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "KivFormTagged.h"
#include "KivProcs.h"
#include "KivEditorUnits.h"

TMarginsEditor::TMarginsEditor(QWidget* owner) : QDialog(owner) {
  setObjectName("MarginsEditor");
  setWindowTitle("Margins");
  auto* units = KivNamed(new QGroupBox("&Units:", this), "RGUnits");
  RBPercentFont = KivNamed(new QRadioButton("Percent &Font", units), "RBPercentFont");
  RBPercentSize = KivNamed(new QRadioButton("P&ercent Size", units), "RBPercentSize");
  RBPixels = KivNamed(new QRadioButton("P&ixels", units), "RBPixels");
  auto* unitsLayout = new QVBoxLayout(units);
  for (QRadioButton* b : {RBPercentFont, RBPercentSize, RBPixels}) {
    unitsLayout->addWidget(b);
    connect(b, &QRadioButton::clicked, this, [this] { UnitsClick(); });
  }

  SELeft = KivSpinEdit(this, "SELeft", -32000, 32000);
  SETop = KivSpinEdit(this, "SETop", -32000, 32000);
  SERight = KivSpinEdit(this, "SERight", -32000, 32000);
  SEBottom = KivSpinEdit(this, "SEBottom", -32000, 32000);
  auto* grid = new QGridLayout(this);
  grid->addWidget(units, 0, 0, 4, 1);
  KivAddBuddyRow(grid, 0, 1, "LLeft", "&Left:", SELeft);
  KivAddBuddyRow(grid, 1, 1, "LTop", "&Top:", SETop);
  KivAddBuddyRow(grid, 2, 1, "LRight", "&Right:", SERight);
  KivAddBuddyRow(grid, 3, 1, "LBottom", "&Bottom:", SEBottom);
  grid->setRowStretch(4, 1);
  grid->setColumnStretch(3, 1);

  connect(SELeft, &QSpinBox::valueChanged, this, [this] { LeftChange(); });
  connect(SETop, &QSpinBox::valueChanged, this, [this] { TopChange(); });
  connect(SERight, &QSpinBox::valueChanged, this, [this] { RightChange(); });
  connect(SEBottom, &QSpinBox::valueChanged, this, [this] { BottomChange(); });
}

void TMarginsEditor::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  RefreshControls(FMargins ? FMargins : KivFormTagged<TMargins>(this));
  KivTranslateControl(this);
}

void TMarginsEditor::RefreshControls(TMargins* margins) {
  FMargins = margins;
  if (!margins) return;
  FLoading = true;
  QRadioButton* const unit[] = {RBPercentFont, RBPercentSize, RBPixels};
  unit[int(margins->Units())]->setChecked(true);
  SELeft->setValue(margins->Left());
  SETop->setValue(margins->Top());
  SERight->setValue(margins->Right());
  SEBottom->setValue(margins->Bottom());
  FLoading = false;
}

void TMarginsEditor::UnitsClick() {
  if (!FMargins || FLoading) return;
  FMargins->SetUnits(RBPixels->isChecked()        ? maPixels
                     : RBPercentSize->isChecked() ? maPercentSize
                                                  : maPercentFont);
}

void TMarginsEditor::LeftChange() {
  if (Editable()) FMargins->SetLeft(SELeft->value());
}

void TMarginsEditor::TopChange() {
  if (Editable()) FMargins->SetTop(SETop->value());
}

void TMarginsEditor::RightChange() {
  if (Editable()) FMargins->SetRight(SERight->value());
}

void TMarginsEditor::BottomChange() {
  if (Editable()) FMargins->SetBottom(SEBottom->value());
}

void RegisterKivMarginsEditorUnit() {
  RegisterClass(KIV_FORM_CLASS(TMarginsEditor));
}

void UnRegisterKivMarginsEditorUnit() {
  UnRegisterClass(KIV_FORM_CLASS(TMarginsEditor));
}
