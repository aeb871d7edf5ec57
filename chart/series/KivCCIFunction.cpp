#include "KivCCIFunction.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QSpinBox>
#include <cmath>
#include <vector>

#include "FloatText.h"
#include "KivChart.h"
#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "KivOHLC.h"
#include "KivProCo.h"
#include "StatChar.h"
#include "StatCharMACD.h"
#include "KivSeriesUnits.h"

KIV_PROPERTIES(TCCIFunction) {
  return {PropFloat("Constant", &Self::Constant, &Self::SetConstant, 0.015, TFloatKind::Double)};
}

TCCIFunction::TCCIFunction(TComponent* owner) : TKivFunction(owner) {
  InternalSetPeriod(20);
  OneSourceOnly = true;
  ValueListHidden = true;
  FTypical = new TChartSeries(nullptr);
  FAverageFunction = new TMovingAverageFunction(nullptr);
  FAverage = KivNewAverageHolder(FAverageFunction);
}

TCCIFunction::~TCCIFunction() {
  delete FTypical;
  delete FAverage;
}

void TCCIFunction::SetConstant(double value) {
  if (value == FConstant) return;
  FConstant = value;
  ReCalculate();
}

bool TCCIFunction::IsValidSource(TChartSeries* source) {
  return source != nullptr && source->Is<TOHLCSeries>();
}

void TCCIFunction::AddPoints(TChartSeries* source) {
  if (FParent == nullptr || Updating()) return;
  FParent->Clear();
  const int p = int(std::nearbyint(Period()));
  if (source == nullptr || p < 1 || source->Count() < p) return;
  const int n = source->Count();
  const TChartValueList* high = source->GetYValueList(KivMsg_ValuesHigh);
  const TChartValueList* low = source->GetYValueList(KivMsg_ValuesLow);
  const TChartValueList* close = source->GetYValueList(KivMsg_ValuesClose);

  FTypical->BeginUpdate();
  FTypical->Clear();
  for (int i = 0; i < n; ++i)
    FTypical->AddXY(i, (close->GetValue(i) + high->GetValue(i) + low->GetValue(i)) / 3);
  FTypical->EndUpdate();

  // Average point k belongs to source point k + p - 1.
  FAverageFunction->InternalSetPeriod(p);
  FAverage->Clear();
  for (int a = p - 1; a < n; ++a) FAverage->AddXY(a, FAverageFunction->Calculate(FTypical, a - p + 1, a));

  const double k = FConstant == 0 ? 1 : FConstant;
  const TChartValueList* x = source->NotMandatoryValueList();
  for (int i = p - 1; i < n; ++i) {
    const double m = FAverage->YValue(i - p + 1);
    double d = 0;
    for (int j = i - p + 1; j <= i; ++j) d += std::abs(m - FTypical->YValue(j));
    d /= p;
    // A window of equal typical prices has no deviation to measure against.
    if (d != 0) FParent->AddXY(x->GetValue(i), (FTypical->YValue(i) - m) / (d * k));
  }
  FTypical->Clear();
  FAverage->Clear();
}

// ---------------------------------------------------------------------------------------------
// The page

TCCIFuncEditor::TCCIFuncEditor(QWidget* owner) : TKivEditorPage(owner) {
  setObjectName("CCIFuncEditor");
  EConst = KivNamed(new QLineEdit(QStringLiteral("0.015"), this), "EConst");
  UDPeriod = KivSpinEdit(this, "EPeriod", "UDPeriod", 1, 10000);
  UDPeriod->setValue(20);
  auto* grid = new QGridLayout(this);
  KivAddBuddyRow(grid, 0, 0, "Label1", "&Constant:", EConst);
  KivAddBuddyRow(grid, 1, 0, "Label2", "&Period:", UDPeriod);
  grid->setRowStretch(2, 1);
  connect(EConst, &QLineEdit::textEdited, this, [this] { EnableApply(); });
  connect(UDPeriod, &QSpinBox::valueChanged, this, [this] { EnableApply(); });
}

void TCCIFuncEditor::SetFunction() {
  auto* f = dynamic_cast<TCCIFunction*>(IFunction);
  if (!f) return;
  EConst->setText(QString::fromStdString(FloatToStr(f->Constant())));
  UDPeriod->setValue(int(std::nearbyint(f->Period())));
}

void TCCIFuncEditor::ApplyFormChanges() {
  auto* f = dynamic_cast<TCCIFunction*>(IFunction);
  if (!f) return;
  double value = 0;
  if (TryStrToFloat(EConst->text().trimmed().toStdString(), value)) f->SetConstant(value);
  f->SetPeriod(UDPeriod->value());
}

void RegisterKivCCIFunctionUnit() {
  RegisterClass(KIV_FORM_CLASS(TCCIFuncEditor));
  RegisterEditorPage<TCCIFunction>(KIV_FORM_CLASS(TCCIFuncEditor));
  RegisterKivFunction(TCCIFunction::StaticClass(), &KivMsg_FunctionCCI, &KivMsg_GalleryFinancial, 1);
}

void UnRegisterKivCCIFunctionUnit() {
  UnRegisterKivFunctions({TCCIFunction::StaticClass()});
  UnRegisterEditorPage<TCCIFunction>(KIV_FORM_CLASS(TCCIFuncEditor));
  UnRegisterClass(KIV_FORM_CLASS(TCCIFuncEditor));
}
