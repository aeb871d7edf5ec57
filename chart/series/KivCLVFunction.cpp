#include "KivCLVFunction.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>

#include "KivChart.h"
#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "KivProCo.h"
#include "KivSeriesUnits.h"

KIV_PROPERTIES(TCLVFunction) {
  return {PropBool("Accumulate", &Self::Accumulate, &Self::SetAccumulate, true)};
}

void TCLVFunction::SetAccumulate(bool value) {
  if (value == FAccumulate) return;
  FAccumulate = value;
  ReCalculate();
}

void TCLVFunction::AddPoints(TChartSeries* source) {
  if (FParent == nullptr || Updating()) return;
  FParent->Clear();
  if (source == nullptr) return;
  const TChartValueList* high = source->GetYValueList(KivMsg_ValuesHigh);
  const TChartValueList* low = source->GetYValueList(KivMsg_ValuesLow);
  const TChartValueList* close = source->GetYValueList(KivMsg_ValuesClose);
  const TChartValueList* date = source->NotMandatoryValueList();
  double last = 0;
  for (int i = 0; i < source->Count(); ++i) {
    const double h = high->GetValue(i), l = low->GetValue(i), c = close->GetValue(i);
    double y = h == l ? 1 : ((c - l) - (h - c)) / (h - l);
    if (Volume() != nullptr && i < Volume()->Count()) y *= Volume()->MandatoryValueList()->GetValue(i);
    if (FAccumulate && i > 0) y += last;
    FParent->AddXY(date->GetValue(i), y);
    last = y;
  }
}

// ---------------------------------------------------------------------------------------------
// The page

TCLVFuncEditor::TCLVFuncEditor(QWidget* owner) : TKivEditorPage(owner) {
  setObjectName("CLVFuncEditor");
  CBVolume = KivNamed(new QComboBox(this), "CBVolume");
  CBAccumulate = KivCheckBox(this, "CBAccumulate", "&Accumulate");
  auto* grid = new QGridLayout(this);
  KivAddBuddyRow(grid, 0, 0, "Label1", "&Volume series:", CBVolume);
  grid->addWidget(CBAccumulate, 1, 1);
  grid->setRowStretch(2, 1);
  connect(CBVolume, &QComboBox::activated, this, [this] { EnableApply(); });
  connect(CBAccumulate, &QCheckBox::clicked, this, [this] { EnableApply(); });
}

void TCLVFuncEditor::SetFunction() {
  KivFillVolumeCombo(this, CBVolume);
  if (auto* f = dynamic_cast<TCLVFunction*>(IFunction)) CBAccumulate->setChecked(f->Accumulate());
}

void TCLVFuncEditor::ApplyFormChanges() {
  auto* f = dynamic_cast<TCLVFunction*>(IFunction);
  if (!f) return;
  f->SetVolume(KivSelectedVolume(CBVolume));
  f->SetAccumulate(CBAccumulate->isChecked());
}

void RegisterKivCLVFunctionUnit() {
  RegisterClass(KIV_FORM_CLASS(TCLVFuncEditor));
  RegisterEditorPage<TCLVFunction>(KIV_FORM_CLASS(TCLVFuncEditor));
  RegisterKivFunction(TCLVFunction::StaticClass(), &KivMsg_FunctionCLV, &KivMsg_GalleryFinancial, 1);
}

void UnRegisterKivCLVFunctionUnit() {
  UnRegisterKivFunctions({TCLVFunction::StaticClass()});
  UnRegisterEditorPage<TCLVFunction>(KIV_FORM_CLASS(TCLVFuncEditor));
  UnRegisterClass(KIV_FORM_CLASS(TCLVFuncEditor));
}
