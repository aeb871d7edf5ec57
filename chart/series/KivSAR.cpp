#include "KivSAR.h"

#include <QGridLayout>
#include <QLineEdit>
#include <algorithm>
#include <vector>

#include "FloatText.h"
#include "KivChart.h"
#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "KivOHLC.h"
#include "KivProCo.h"
#include "KivSeriesUnits.h"

KIV_PROPERTIES(TSARFunction) {
  return {
      PropFloat("AccelerationFactor", &Self::AccelerationFactor, &Self::SetAccelerationFactor, 0,
                TFloatKind::Double)
          .NoDefault()
          .AlwaysStored(),
      PropFloat("MaxStep", &Self::MaxStep, &Self::SetMaxStep, 0, TFloatKind::Double).NoDefault().AlwaysStored(),
  };
}

TSARFunction::TSARFunction(TComponent* owner) : TKivFunction(owner) {
  OneSourceOnly = true;
}

void TSARFunction::SetAccelerationFactor(double value) {
  if (value == FAccelerationFactor) return;
  FAccelerationFactor = value;
  ReCalculate();
}

void TSARFunction::SetMaxStep(double value) {
  if (value == FMaxStep) return;
  FMaxStep = value;
  ReCalculate();
}

bool TSARFunction::IsValidSource(TChartSeries* source) {
  return dynamic_cast<TOHLCSeries*>(source) != nullptr;
}

void TSARFunction::AddPoints(TChartSeries* source) {
  if (FParent == nullptr) return;
  FParent->Clear();
  auto* candles = dynamic_cast<TOHLCSeries*>(source);
  if (candles == nullptr) return;
  const int n = candles->Count();
  if (n <= 2) return;
  const TChartValueList& H = *candles->HighValues();
  const TChartValueList& L = *candles->LowValues();
  const TChartValueList& C = *candles->CloseValues();
  std::vector<double> sar(size_t(n), 0);
  sar[0] = C[0];
  sar[1] = H[1];
  bool up = true;
  double af = FAccelerationFactor, high = H[0], low = L[0];
  for (int i = 2; i < n; ++i) {
    double& s = sar[size_t(i)];
    const double previous = sar[size_t(i - 1)];
    s = previous + af * ((up ? high : low) - previous);
    if (up && L[i] < s) {
      // Crossed from above: the level jumps to the extreme of the trend that ended.
      up = false;
      s = high;
      low = L[i];
      af = FAccelerationFactor;
    } else if (!up && H[i] > s) {
      up = true;
      s = low;
      high = H[i];
      af = FAccelerationFactor;
    } else if (up) {
      if (H[i] > high) {
        high = H[i];
        af = std::min(af + FAccelerationFactor, FMaxStep);
      }
      s = std::min({s, L[i - 1], L[i - 2]});
    } else {
      if (L[i] < low) {
        low = L[i];
        af = std::min(af + FAccelerationFactor, FMaxStep);
      }
      s = std::max({s, H[i - 1], H[i - 2]});
    }
  }
  const TChartValueList* x = candles->NotMandatoryValueList();
  for (int i = 2; i < n; ++i) AddFunctionXY(candles->YIsMandatory(), sar[size_t(i)], x->GetValue(i));
}

// ---------------------------------------------------------------------------------------------
// The page

TSARFuncEditor::TSARFuncEditor(QWidget* owner) : TKivEditorPage(owner) {
  setObjectName("SARFuncEditor");
  EAccel = KivNamed(new QLineEdit(this), "EAccel");
  EMaxStep = KivNamed(new QLineEdit(this), "EMaxStep");
  auto* grid = new QGridLayout(this);
  KivAddBuddyRow(grid, 0, 0, "Label1", "&Acceleration:", EAccel);
  KivAddBuddyRow(grid, 1, 0, "Label2", "&Max. Step:", EMaxStep);
  grid->setRowStretch(2, 1);
  for (QLineEdit* e : {EAccel, EMaxStep}) connect(e, &QLineEdit::textEdited, this, [this] { EnableApply(); });
}

void TSARFuncEditor::SetFunction() {
  auto* f = dynamic_cast<TSARFunction*>(IFunction);
  if (!f) return;
  EAccel->setText(QString::fromStdString(FloatToStr(f->AccelerationFactor())));
  EMaxStep->setText(QString::fromStdString(FloatToStr(f->MaxStep())));
}

void TSARFuncEditor::ApplyFormChanges() {
  auto* f = dynamic_cast<TSARFunction*>(IFunction);
  if (!f) return;
  double value = 0;
  if (TryStrToFloat(EAccel->text().trimmed().toStdString(), value)) f->SetAccelerationFactor(value);
  if (TryStrToFloat(EMaxStep->text().trimmed().toStdString(), value)) f->SetMaxStep(value);
}

namespace {
// The gallery's caption of this unit's own.
const QString kGallerySAR = QStringLiteral("SAR");

}  // namespace

void RegisterKivSARUnit() {
  RegisterClass(KIV_FORM_CLASS(TSARFuncEditor));
  RegisterEditorPage<TSARFunction>(KIV_FORM_CLASS(TSARFuncEditor));
  RegisterKivFunction(TSARFunction::StaticClass(), &kGallerySAR, &KivMsg_GalleryFinancial, 1);
}

void UnRegisterKivSARUnit() {
  UnRegisterKivFunctions({TSARFunction::StaticClass()});
  UnRegisterEditorPage<TSARFunction>(KIV_FORM_CLASS(TSARFuncEditor));
  UnRegisterClass(KIV_FORM_CLASS(TSARFuncEditor));
}
