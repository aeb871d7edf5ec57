#include "KivMACDFuncEdit.h"

#include <QGridLayout>
#include <QSpinBox>
#include <cmath>

#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "KivPenDialog.h"
#include "StatCharMACD.h"
#include "KivSeriesUnits.h"

TMACDFuncEditor::TMACDFuncEditor(QWidget* owner) : TKivEditorPage(owner) {
  setObjectName("MACDFuncEditor");
  ENum = UpDown1 = KivSpinEdit(this, "ENum", "UpDown1", 0, 30000);
  Edit1 = UpDown2 = KivSpinEdit(this, "Edit1", "UpDown2", 0, 30000);
  Edit2 = UpDown3 = KivSpinEdit(this, "Edit2", "UpDown3", 0, 30000);
  BHistogram = KivNamed(new TButtonPen(this), "BHistogram");
  BHistogram->setText(QStringLiteral("&Histogram..."));
  BMACD = KivNamed(new TButtonPen(this), "BMACD");
  BMACD->setText(QStringLiteral("&MACD..."));
  BMACDExp = KivNamed(new TButtonPen(this), "BMACDExp");
  BMACDExp->setText(QStringLiteral("&Exp. Line..."));
  auto* grid = new QGridLayout(this);
  KivAddBuddyRow(grid, 0, 0, "Label1", "Period &1:", ENum);
  KivAddBuddyRow(grid, 1, 0, "Label2", "Period &2:", Edit1);
  KivAddBuddyRow(grid, 2, 0, "Label3", "Period &3:", Edit2);
  grid->addWidget(BMACD, 0, 2);
  grid->addWidget(BMACDExp, 1, 2);
  grid->addWidget(BHistogram, 2, 2);
  grid->setRowStretch(3, 1);
  for (QSpinBox* s : {UpDown1, UpDown2, UpDown3})
    connect(s, &QSpinBox::valueChanged, this, [this] { EnableApply(); });
}

void TMACDFuncEditor::SetFunction() {
  auto* f = dynamic_cast<TMACDFunction*>(IFunction);
  if (!f) return;
  UpDown1->setValue(int(std::nearbyint(f->Period())));
  UpDown2->setValue(int(std::nearbyint(f->Period2())));
  UpDown3->setValue(f->Period3());
  if (f->HistogramPen()) BHistogram->LinkPen(f->HistogramPen());
  if (f->MACDPen()) BMACD->LinkPen(f->MACDPen());
  if (f->MACDExpPen()) BMACDExp->LinkPen(f->MACDExpPen());
}

void TMACDFuncEditor::ApplyFormChanges() {
  auto* f = dynamic_cast<TMACDFunction*>(IFunction);
  if (!f) return;
  f->SetPeriod(UpDown1->value());
  f->SetPeriod2(UpDown2->value());
  f->SetPeriod3(UpDown3->value());
}

void RegisterKivMACDFuncEditUnit() {
  RegisterClass(KIV_FORM_CLASS(TMACDFuncEditor));
  RegisterEditorPage<TMACDFunction>(KIV_FORM_CLASS(TMACDFuncEditor));
}

void UnRegisterKivMACDFuncEditUnit() {
  UnRegisterEditorPage<TMACDFunction>(KIV_FORM_CLASS(TMACDFuncEditor));
  UnRegisterClass(KIV_FORM_CLASS(TMACDFuncEditor));
}
