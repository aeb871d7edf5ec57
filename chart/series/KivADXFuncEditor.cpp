#include "KivADXFuncEditor.h"

#include <QGridLayout>
#include <QSpinBox>
#include <cmath>

#include "CandleChFunctions.h"
#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "KivPenDialog.h"
#include "KivSeriesUnits.h"

TADXFuncEditor::TADXFuncEditor(QWidget* owner) : TKivEditorPage(owner) {
  setObjectName("ADXFuncEditor");
  UDPeriod = KivSpinEdit(this, "EPeriod", "UDPeriod", 2, 32767);
  UDPeriod->setValue(2);
  BUp = KivNamed(new TButtonPen(this), "BUp");
  BUp->setText(QStringLiteral("&Up..."));
  BDown = KivNamed(new TButtonPen(this), "BDown");
  BDown->setText(QStringLiteral("&Down..."));
  auto* grid = new QGridLayout(this);
  KivAddBuddyRow(grid, 0, 0, "Label1", "&Period:", UDPeriod);
  grid->addWidget(BUp, 1, 0);
  grid->addWidget(BDown, 1, 1);
  grid->setRowStretch(2, 1);
  // Only the user's changes count, not the page filling itself.
  connect(UDPeriod, &QSpinBox::valueChanged, this, [this] {
    if (isVisible()) EnableApply();
  });
}

void TADXFuncEditor::SetFunction() {
  auto* f = dynamic_cast<TADXFunction*>(IFunction);
  if (!f) return;
  UDPeriod->setValue(int(std::nearbyint(f->Period())));
  BUp->LinkPen(f->UpLinePen());
  BDown->LinkPen(f->DownLinePen());
}

void TADXFuncEditor::ApplyFormChanges() {
  if (auto* f = dynamic_cast<TADXFunction*>(IFunction)) f->SetPeriod(UDPeriod->value());
}

void RegisterKivADXFuncEditorUnit() {
  RegisterClass(KIV_FORM_CLASS(TADXFuncEditor));
  RegisterEditorPage<TADXFunction>(KIV_FORM_CLASS(TADXFuncEditor));
}

void UnRegisterKivADXFuncEditorUnit() {
  UnRegisterEditorPage<TADXFunction>(KIV_FORM_CLASS(TADXFuncEditor));
  UnRegisterClass(KIV_FORM_CLASS(TADXFuncEditor));
}
