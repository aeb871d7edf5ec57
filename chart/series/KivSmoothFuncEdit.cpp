#include "KivSmoothFuncEdit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QSpinBox>

#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "KivSpline.h"
#include "KivSeriesUnits.h"

TSmoothFuncEditor::TSmoothFuncEditor(QWidget* owner) : TKivEditorPage(owner) {
  setObjectName("SmoothFuncEditor");
  CBInterp = KivCheckBox(this, "CBInterp", "&Interpolate");
  UpDown1 = KivSpinEdit(this, "Edit1", "UpDown1", 1, 1000);
  auto* grid = new QGridLayout(this);
  grid->addWidget(CBInterp, 0, 0, 1, 2);
  KivAddBuddyRow(grid, 1, 0, "Label1", "&Factor:", UpDown1);
  grid->setRowStretch(2, 1);
  connect(CBInterp, &QCheckBox::clicked, this, [this] { EnableApply(); });
  connect(UpDown1, &QSpinBox::valueChanged, this, [this] { EnableApply(); });
}

void TSmoothFuncEditor::SetFunction() {
  auto* f = dynamic_cast<TSmoothingFunction*>(IFunction);
  if (!f) return;
  CBInterp->setChecked(f->Interpolate());
  UpDown1->setValue(f->Factor());
}

void TSmoothFuncEditor::ApplyFormChanges() {
  auto* f = dynamic_cast<TSmoothingFunction*>(IFunction);
  if (!f) return;
  f->SetInterpolate(CBInterp->isChecked());
  f->SetFactor(UpDown1->value());
}

void RegisterKivSmoothFuncEditUnit() {
  RegisterClass(KIV_FORM_CLASS(TSmoothFuncEditor));
  RegisterEditorPage<TSmoothingFunction>(KIV_FORM_CLASS(TSmoothFuncEditor));
}

void UnRegisterKivSmoothFuncEditUnit() {
  UnRegisterEditorPage<TSmoothingFunction>(KIV_FORM_CLASS(TSmoothFuncEditor));
  UnRegisterClass(KIV_FORM_CLASS(TSmoothFuncEditor));
}
