#include "KivBollingerEditor.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QSpinBox>
#include <cmath>

#include "FloatText.h"
#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "KivPenDialog.h"
#include "StatCharMACD.h"
#include "KivSeriesUnits.h"

TBollingerFuncEditor::TBollingerFuncEditor(QWidget* owner) : TKivEditorPage(owner) {
  setObjectName("BollingerFuncEditor");
  ENum = UpDown1 = KivSpinEdit(this, "ENum", "UpDown1", 0, 30000);
  CheckBox1 = KivCheckBox(this, "CheckBox1", "&Exponential");
  Edit1 = KivNamed(new QLineEdit(this), "Edit1");
  ButtonPen1 = KivNamed(new TButtonPen(this), "ButtonPen1");
  ButtonPen1->setText(QStringLiteral("&Upper..."));
  ButtonPen2 = KivNamed(new TButtonPen(this), "ButtonPen2");
  ButtonPen2->setText(QStringLiteral("&Lower..."));
  auto* grid = new QGridLayout(this);
  KivAddBuddyRow(grid, 0, 0, "Label1", "&Period:", ENum);
  grid->addWidget(CheckBox1, 1, 1);
  KivAddBuddyRow(grid, 2, 0, "Label2", "&Deviation:", Edit1);
  grid->addWidget(ButtonPen1, 0, 2);
  grid->addWidget(ButtonPen2, 1, 2);
  grid->setRowStretch(3, 1);
  connect(UpDown1, &QSpinBox::valueChanged, this, [this] { EnableApply(); });
  connect(CheckBox1, &QCheckBox::clicked, this, [this] { EnableApply(); });
  connect(Edit1, &QLineEdit::textEdited, this, [this] { EnableApply(); });
}

void TBollingerFuncEditor::SetFunction() {
  auto* f = dynamic_cast<TBollingerFunction*>(IFunction);
  if (!f) return;
  UpDown1->setValue(int(std::nearbyint(f->Period())));
  CheckBox1->setChecked(f->Exponential());
  Edit1->setText(QString::fromStdString(FloatToStr(f->Deviation())));
  if (f->UpperBandPen()) ButtonPen1->LinkPen(f->UpperBandPen());
  if (f->LowBandPen()) ButtonPen2->LinkPen(f->LowBandPen());
}

void TBollingerFuncEditor::ApplyFormChanges() {
  auto* f = dynamic_cast<TBollingerFunction*>(IFunction);
  if (!f) return;
  f->SetPeriod(UpDown1->value());
  f->SetExponential(CheckBox1->isChecked());
  double value = 0;
  if (TryStrToFloat(Edit1->text().trimmed().toStdString(), value)) f->SetDeviation(value);
}

void RegisterKivBollingerEditorUnit() {
  RegisterClass(KIV_FORM_CLASS(TBollingerFuncEditor));
  RegisterEditorPage<TBollingerFunction>(KIV_FORM_CLASS(TBollingerFuncEditor));
}

void UnRegisterKivBollingerEditorUnit() {
  UnRegisterEditorPage<TBollingerFunction>(KIV_FORM_CLASS(TBollingerFuncEditor));
  UnRegisterClass(KIV_FORM_CLASS(TBollingerFuncEditor));
}
