#include "KivOBVFunction.h"

#include <QComboBox>
#include <QGridLayout>
#include <algorithm>

#include "KivChart.h"
#include "KivConst.h"
#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "KivOHLC.h"
#include "KivProCo.h"
#include "KivSeriesUnits.h"

// ---------------------------------------------------------------------------------------------
// The volume series of a function

KIV_PROPERTIES(TKivVolumeFunction) {
  return {PropComponent("Volume", &Self::Volume, &Self::SetVolume)};
}

TKivVolumeFunction::TKivVolumeFunction(TComponent* owner) : TKivFunction(owner) {
  InternalSetPeriod(1);
  OneSourceOnly = true;
  ValueListHidden = true;
}

void TKivVolumeFunction::SetVolume(TChartSeries* value) {
  if (value == FVolume) return;
  if (FVolume != nullptr) FVolume->RemoveFreeNotification(this);
  FVolume = value;
  if (FVolume != nullptr) FVolume->FreeNotification(this);
  ReCalculate();
}

bool TKivVolumeFunction::IsValidSource(TChartSeries* source) {
  return source != nullptr && source->Is<TOHLCSeries>();
}

void TKivVolumeFunction::Notification(TComponent* component, TOperation operation) {
  TKivFunction::Notification(component, operation);
  if (operation != opRemove || component != FVolume) return;
  FVolume = nullptr;
  // While the whole chart goes there is nothing left to recalculate.
  const TCustomAxisPanel* chart = FParent != nullptr ? FParent->ParentChart() : nullptr;
  if (chart != nullptr && !chart->HasState(csDestroying) && !FParent->HasState(csDestroying)) ReCalculate();
}

// ---------------------------------------------------------------------------------------------
// On-balance volume

KIV_IMPLEMENT(TOBVFunction)

void TOBVFunction::AddPoints(TChartSeries* source) {
  if (FParent == nullptr || Updating()) return;
  FParent->Clear();
  if (Volume() == nullptr || source == nullptr) return;
  const TChartValueList* open = source->GetYValueList(KivMsg_ValuesOpen);
  const TChartValueList* close = source->GetYValueList(KivMsg_ValuesClose);
  const TChartValueList* volume = Volume()->MandatoryValueList();
  const TChartValueList* date = source->NotMandatoryValueList();
  const int n = std::min(source->Count(), Volume()->Count());
  double y = 0;
  for (int i = 0; i < n; ++i) {
    const double v = volume->GetValue(i);
    if (i == 0)
      y = v;
    else
      y = close->GetValue(i) > open->GetValue(i) ? y + v : y - v;
    FParent->AddXY(date->GetValue(i), y);
  }
}

// ---------------------------------------------------------------------------------------------
// The volume combo and the page

void KivFillVolumeCombo(TBaseFunctionEditor* page, QComboBox* combo) {
  page->FillSeries(combo);
  auto* f = dynamic_cast<TKivVolumeFunction*>(page->IFunction);
  TChartSeries* output = f != nullptr ? f->ParentSeries() : nullptr;
  const int own = combo->findData(QVariant::fromValue(static_cast<void*>(output)));
  if (output != nullptr && own >= 0) combo->removeItem(own);
  combo->insertItem(0, KivMsg_None, QVariant::fromValue(static_cast<void*>(nullptr)));
  const int current = f != nullptr && f->Volume() != nullptr
                          ? combo->findData(QVariant::fromValue(static_cast<void*>(f->Volume())))
                          : 0;
  combo->setCurrentIndex(std::max(0, current));
}

TChartSeries* KivSelectedVolume(const QComboBox* combo) {
  return static_cast<TChartSeries*>(combo->currentData().value<void*>());
}

TOBVFuncEditor::TOBVFuncEditor(QWidget* owner) : TKivEditorPage(owner) {
  setObjectName("OBVFuncEditor");
  CBVolume = KivNamed(new QComboBox(this), "CBVolume");
  auto* grid = new QGridLayout(this);
  KivAddBuddyRow(grid, 0, 0, "Label1", "&Volume series:", CBVolume);
  grid->setRowStretch(1, 1);
  connect(CBVolume, &QComboBox::activated, this, [this] { EnableApply(); });
}

void TOBVFuncEditor::SetFunction() {
  KivFillVolumeCombo(this, CBVolume);
}

void TOBVFuncEditor::ApplyFormChanges() {
  if (auto* f = dynamic_cast<TOBVFunction*>(IFunction)) f->SetVolume(KivSelectedVolume(CBVolume));
}

void RegisterKivOBVFunctionUnit() {
  RegisterClass(KIV_FORM_CLASS(TOBVFuncEditor));
  RegisterEditorPage<TOBVFunction>(KIV_FORM_CLASS(TOBVFuncEditor));
  RegisterKivFunction(TOBVFunction::StaticClass(), &KivMsg_FunctionOBV, &KivMsg_GalleryFinancial, 1);
}

void UnRegisterKivOBVFunctionUnit() {
  UnRegisterKivFunctions({TOBVFunction::StaticClass()});
  UnRegisterEditorPage<TOBVFunction>(KIV_FORM_CLASS(TOBVFuncEditor));
  UnRegisterClass(KIV_FORM_CLASS(TOBVFuncEditor));
}
