#include "KivStatFuncEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QSpinBox>
#include <cmath>

#include "FloatText.h"
#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "StatChar.h"
#include "KivSeriesUnits.h"

namespace {

QComboBox* AlignCombo(QWidget* parent) {
  auto* combo = KivNamed(new QComboBox(parent), "CBAlign");
  combo->addItems({"First", "Center", "Last"});
  return combo;
}

}  // namespace

// ---------------------------------------------------------------- moving average

TMovAveFuncEditor::TMovAveFuncEditor(QWidget* owner) : TKivEditorPage(owner) {
  setObjectName("MovAveFuncEditor");
  UpDown1 = KivSpinEdit(this, "Edit1", "UpDown1", 1, 32767);
  CBStyle = KivNamed(new QComboBox(this), "CBStyle");
  CBStyle->addItems({"Normal", "Weighted", "Weighted by Index"});
  CBAlign = AlignCombo(this);
  auto* grid = new QGridLayout(this);
  KivAddBuddyRow(grid, 0, 0, "Label1", "&Period:", UpDown1);
  KivAddBuddyRow(grid, 1, 0, "Label2", "&Average:", CBStyle);
  KivAddBuddyRow(grid, 2, 0, "Label3", "Alig&nment:", CBAlign);
  grid->setRowStretch(3, 1);
  connect(UpDown1, &QSpinBox::valueChanged, this, [this] { EnableApply(); });
  connect(CBStyle, &QComboBox::activated, this, [this] { EnableApply(); });
  connect(CBAlign, &QComboBox::activated, this, [this] { EnableApply(); });
}

void TMovAveFuncEditor::SetFunction() {
  auto* f = dynamic_cast<TMovingAverageFunction*>(IFunction);
  if (!f) return;
  UpDown1->setValue(int(std::nearbyint(f->Period())));
  CBStyle->setCurrentIndex(f->Weighted() ? 1 : f->WeightedIndex() ? 2 : 0);
  CBAlign->setCurrentIndex(int(f->PeriodAlign()));
}

void TMovAveFuncEditor::ApplyFormChanges() {
  auto* f = dynamic_cast<TMovingAverageFunction*>(IFunction);
  if (!f) return;
  f->SetPeriod(UpDown1->value());
  f->SetWeighted(CBStyle->currentIndex() == 1);
  f->SetWeightedIndex(CBStyle->currentIndex() == 2);
  f->SetPeriodAlign(TFunctionPeriodAlign(std::max(0, CBAlign->currentIndex())));
}

// ---------------------------------------------------------------- exponential average

TExpAveFuncEditor::TExpAveFuncEditor(QWidget* owner) : TKivEditorPage(owner) {
  setObjectName("ExpAveFuncEditor");
  Edit1 = KivNamed(new QLineEdit(QStringLiteral("0.2"), this), "Edit1");
  CBAlign = AlignCombo(this);
  auto* grid = new QGridLayout(this);
  KivAddBuddyRow(grid, 0, 0, "Label1", "&Weight:", Edit1);
  KivAddBuddyRow(grid, 1, 0, "Label3", "Alig&nment:", CBAlign);
  grid->setRowStretch(2, 1);
  connect(Edit1, &QLineEdit::textEdited, this, [this] { EnableApply(); });
  connect(CBAlign, &QComboBox::activated, this, [this] { EnableApply(); });
}

void TExpAveFuncEditor::SetFunction() {
  auto* f = dynamic_cast<TExpAverageFunction*>(IFunction);
  if (!f) return;
  Edit1->setText(QString::fromStdString(FloatToStr(f->Weight())));
  CBAlign->setCurrentIndex(int(f->PeriodAlign()));
}

void TExpAveFuncEditor::ApplyFormChanges() {
  auto* f = dynamic_cast<TExpAverageFunction*>(IFunction);
  if (!f) return;
  const double weight = StrToFloat(Edit1->text().toStdString());
  f->SetWeight(weight);
  f->SetPeriodAlign(TFunctionPeriodAlign(std::max(0, CBAlign->currentIndex())));
}

// ---------------------------------------------------------------- root mean square

TRMSFuncEditor::TRMSFuncEditor(QWidget* owner) : TKivFunctionEditor(owner) {
  setObjectName("RMSFuncEditor");
  CBComplete = KivCheckBox(this, "CBComplete", "C&omplete R.M.S.");
  auto* grid = static_cast<QGridLayout*>(layout());
  grid->addWidget(CBComplete, 3, 0, 1, 3);
  grid->setRowStretch(3, 0);
  grid->setRowStretch(4, 1);
  connect(CBComplete, &QCheckBox::clicked, this, [this] { EnableApply(); });
}

void TRMSFuncEditor::SetFunction() {
  TKivFunctionEditor::SetFunction();
  if (auto* rms = dynamic_cast<TRMSFunction*>(IFunction))
    CBComplete->setChecked(rms->Complete());
  else if (auto* dev = dynamic_cast<TStdDeviationFunction*>(IFunction))
    CBComplete->setChecked(dev->Complete());
}

void TRMSFuncEditor::ApplyFormChanges() {
  TKivFunctionEditor::ApplyFormChanges();
  if (auto* rms = dynamic_cast<TRMSFunction*>(IFunction))
    rms->SetComplete(CBComplete->isChecked());
  else if (auto* dev = dynamic_cast<TStdDeviationFunction*>(IFunction))
    dev->SetComplete(CBComplete->isChecked());
}

void RegisterKivStatFuncEditUnit() {
  RegisterClass(KIV_FORM_CLASS(TMovAveFuncEditor));
  RegisterEditorPage<TMovingAverageFunction>(KIV_FORM_CLASS(TMovAveFuncEditor));
  RegisterClass(KIV_FORM_CLASS(TExpAveFuncEditor));
  RegisterEditorPage<TExpAverageFunction>(KIV_FORM_CLASS(TExpAveFuncEditor));
  RegisterClass(KIV_FORM_CLASS(TRMSFuncEditor));
  RegisterEditorPage<TRMSFunction>(KIV_FORM_CLASS(TRMSFuncEditor));
  RegisterEditorPage<TStdDeviationFunction>(KIV_FORM_CLASS(TRMSFuncEditor));
}

void UnRegisterKivStatFuncEditUnit() {
  UnRegisterEditorPage<TStdDeviationFunction>(KIV_FORM_CLASS(TRMSFuncEditor));
  UnRegisterEditorPage<TRMSFunction>(KIV_FORM_CLASS(TRMSFuncEditor));
  UnRegisterClass(KIV_FORM_CLASS(TRMSFuncEditor));
  UnRegisterEditorPage<TExpAverageFunction>(KIV_FORM_CLASS(TExpAveFuncEditor));
  UnRegisterClass(KIV_FORM_CLASS(TExpAveFuncEditor));
  UnRegisterEditorPage<TMovingAverageFunction>(KIV_FORM_CLASS(TMovAveFuncEditor));
  UnRegisterClass(KIV_FORM_CLASS(TMovAveFuncEditor));
}
