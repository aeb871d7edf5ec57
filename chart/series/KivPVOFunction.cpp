#include "KivPVOFunction.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QSpinBox>
#include <cmath>

#include "KivChart.h"
#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "KivProCo.h"
#include "StatChar.h"
#include "StatCharMACD.h"
#include "KivSeriesUnits.h"

KIV_PROPERTIES(TPVOFunction) {
  return {
      PropBool("Percentage", &Self::Percentage, &Self::SetPercentage, true),
      PropInt("Period2", &Self::Period2, &Self::SetPeriod2, 26),
  };
}

TPVOFunction::TPVOFunction(TComponent* owner) : TKivFunction(owner) {
  InternalSetPeriod(12);
  OneSourceOnly = true;
  ValueListHidden = true;
  FShort = new TExpMovAveFunction(nullptr);
  FShort->InternalSetPeriod(12);
  FShortHolder = KivNewAverageHolder(FShort);
  FLong = new TExpMovAveFunction(nullptr);
  FLong->InternalSetPeriod(26);
  FLongHolder = KivNewAverageHolder(FLong);
  // Point i of a holder is the average at source point i: a horizontal source gives the
  // averages as X values, which must not be sorted.
  for (TChartSeries* holder : {FShortHolder, FLongHolder}) holder->XValues()->SetOrder(loNone);
}

TPVOFunction::~TPVOFunction() {
  delete FShortHolder;
  delete FLongHolder;
}

int TPVOFunction::Period2() const {
  return int(std::nearbyint(FLong->Period()));
}

void TPVOFunction::SetPeriod2(int value) {
  FLong->InternalSetPeriod(value);
  ReCalculate();
}

void TPVOFunction::SetPercentage(bool value) {
  FPercentage = value;
  ReCalculate();
}

void TPVOFunction::AddPoints(TChartSeries* source) {
  if (FParent == nullptr || Updating()) return;
  FParent->Clear();
  if (source == nullptr || Period() <= 0) return;
  FShort->InternalSetPeriod(Period());
  // The holders name no list of their own: the averages read the source's main list.
  KivComputeAverage(FShortHolder, source, QString());
  KivComputeAverage(FLongHolder, source, QString());
  const int n = source->Count();
  // An average that could not be taken (too few points, no period) gives no oscillator.
  if (FShortHolder->Count() == n && FLongHolder->Count() == n) {
    // The averages of a horizontal source lie in the holders' X lists: the averaging function
    // adds them crosswise, as it does to any output of such a source.
    const bool yMandatory = source->YIsMandatory();
    const TChartValueList* shorts = yMandatory ? FShortHolder->YValues() : FShortHolder->XValues();
    const TChartValueList* longs = yMandatory ? FLongHolder->YValues() : FLongHolder->XValues();
    for (int i = 0; i < n; ++i) {
      const double s = shorts->GetValue(i), l = longs->GetValue(i);
      const double y = !FPercentage ? s - l : s == 0 ? l : (s - l) / s;
      FParent->AddXY(source->XValue(i), 100 * y);
    }
  }
  FShortHolder->Clear();
  FLongHolder->Clear();
}

// ---------------------------------------------------------------------------------------------
// The page

TPVOFuncEditor::TPVOFuncEditor(QWidget* owner) : TKivEditorPage(owner) {
  setObjectName("PVOFuncEditor");
  UDPeriod = KivSpinEdit(this, "EPeriod", "UDPeriod", 1, 10000);
  UDPeriod->setValue(12);
  UDPeriod2 = KivSpinEdit(this, "Edit1", "UDPeriod2", 1, 10000);
  UDPeriod2->setValue(26);
  CBPercent = KivCheckBox(this, "CBPercent", "Pe&rcentage");
  auto* grid = new QGridLayout(this);
  KivAddBuddyRow(grid, 0, 0, "Label1", "&Period 1:", UDPeriod);
  KivAddBuddyRow(grid, 1, 0, "Label2", "P&eriod 2:", UDPeriod2);
  grid->addWidget(CBPercent, 2, 1);
  grid->setRowStretch(3, 1);
  for (QSpinBox* s : {UDPeriod, UDPeriod2}) connect(s, &QSpinBox::valueChanged, this, [this] { EnableApply(); });
  connect(CBPercent, &QCheckBox::clicked, this, [this] { EnableApply(); });
}

void TPVOFuncEditor::SetFunction() {
  auto* f = dynamic_cast<TPVOFunction*>(IFunction);
  if (!f) return;
  UDPeriod->setValue(int(std::nearbyint(f->Period())));
  UDPeriod2->setValue(f->Period2());
  CBPercent->setChecked(f->Percentage());
}

void TPVOFuncEditor::ApplyFormChanges() {
  auto* f = dynamic_cast<TPVOFunction*>(IFunction);
  if (!f) return;
  f->SetPeriod(UDPeriod->value());
  f->SetPeriod2(UDPeriod2->value());
  f->SetPercentage(CBPercent->isChecked());
}

void RegisterKivPVOFunctionUnit() {
  RegisterClass(KIV_FORM_CLASS(TPVOFuncEditor));
  RegisterEditorPage<TPVOFunction>(KIV_FORM_CLASS(TPVOFuncEditor));
  RegisterKivFunction(TPVOFunction::StaticClass(), &KivMsg_FunctionPVO, &KivMsg_GalleryFinancial, 1);
}

void UnRegisterKivPVOFunctionUnit() {
  UnRegisterKivFunctions({TPVOFunction::StaticClass()});
  UnRegisterEditorPage<TPVOFunction>(KIV_FORM_CLASS(TPVOFuncEditor));
  UnRegisterClass(KIV_FORM_CLASS(TPVOFuncEditor));
}
