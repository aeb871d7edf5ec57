#include "KivSubsetEditor.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>

#include "FloatText.h"
#include "KivChart.h"
#include "KivConst.h"
#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "KivSeriesUnits.h"

KIV_PROPERTIES(TSubsetKivFunction) {
  return {
      PropFloat("StartValue", &Self::StartValue, &Self::SetStartValue, 0, TFloatKind::Double).NoDefault(),
      PropFloat("EndValue", &Self::EndValue, &Self::SetEndValue, 0, TFloatKind::Double).NoDefault(),
  };
}

void TSubsetKivFunction::SetStartValue(double value) {
  if (value == FStartValue) return;
  FStartValue = value;
  ReCalculate();
}

void TSubsetKivFunction::SetEndValue(double value) {
  if (value == FEndValue) return;
  FEndValue = value;
  ReCalculate();
}

void TSubsetKivFunction::AddPoints(TChartSeries* source) {
  if (FParent == nullptr) return;
  TChartSeries* output = FParent;
  output->Clear();
  if (source == nullptr) return;
  const TChartValueList* values = source->MandatoryValueList();
  const QString& name = output->MandatoryValueList()->ValueSource();
  if (!name.isEmpty()) {
    const TChartValueLists& lists = source->ValuesLists();
    for (int i = 0; i < lists.Count(); ++i)
      if (lists[i]->Name() == name) values = lists[i];
  }
  const TChartValueList* x = source->XValues();
  for (int i = 0; i < source->Count(); ++i) {
    const double xi = x->GetValue(i);
    if (xi < FStartValue || xi > FEndValue) continue;
    if (output->YMandatory())
      output->AddXY(xi, values->GetValue(i));
    else
      output->AddXY(values->GetValue(i), xi);
  }
}

// ---------------------------------------------------------------------------------------------
// The page

TSubsetFuncEditor::TSubsetFuncEditor(QWidget* owner) : TKivEditorPage(owner) {
  setObjectName("SubsetFuncEditor");
  EStart = KivNamed(new QLineEdit(this), "EStart");
  EEnd = KivNamed(new QLineEdit(this), "EEnd");
  CBValues = KivNamed(new QComboBox(this), "CBValues");
  auto* grid = new QGridLayout(this);
  KivAddBuddyRow(grid, 0, 0, "Label1", "&Start:", EStart);
  KivAddBuddyRow(grid, 1, 0, "Label2", "&End:", EEnd);
  KivAddBuddyRow(grid, 2, 0, "Label3", "&Values:", CBValues);
  grid->setRowStretch(3, 1);
  for (QLineEdit* e : {EStart, EEnd}) connect(e, &QLineEdit::textEdited, this, [this] { EnableApply(); });
  connect(CBValues, &QComboBox::activated, this, [this] { CBValuesChange(); });
}

TChartSeries* TSubsetFuncEditor::Series() const {
  TKivFuncEditor* editor = OwnerEditor();
  return editor != nullptr ? editor->TheSeries : nullptr;
}

void TSubsetFuncEditor::SetFunction() {
  auto* f = dynamic_cast<TSubsetKivFunction*>(IFunction);
  if (!f) return;
  EStart->setText(QString::fromStdString(FloatToStr(f->StartValue())));
  EEnd->setText(QString::fromStdString(FloatToStr(f->EndValue())));
  CBValues->clear();
  if (TChartSeries* series = Series()) {
    // The source's lists as the function editor offers them, then the output's own.
    TKivFuncEditor::FillValueLists(dynamic_cast<const TChartSeries*>(series->DataSource()), CBValues);
    const TChartValueLists& lists = series->ValuesLists();
    for (int i = 0; i < lists.Count(); ++i)
      CBValues->addItem(lists[i]->Name(), QVariant::fromValue(static_cast<void*>(lists[i])));
  }
  CBValues->setCurrentIndex(CBValues->count() > 0 ? 0 : -1);
  CBValuesChange();
}

void TSubsetFuncEditor::CBValuesChange() {
  TChartSeries* series = Series();
  auto* list = static_cast<TChartValueList*>(CBValues->currentData().value<void*>());
  if (series != nullptr && list != nullptr && series->MandatoryValueList()->ValueSource().isEmpty()) {
    EStart->setText(QString::fromStdString(FloatToStr(list->GetMinValue())));
    EEnd->setText(QString::fromStdString(FloatToStr(list->GetMaxValue())));
  }
  EnableApply();
}

void TSubsetFuncEditor::ApplyFormChanges() {
  auto* f = dynamic_cast<TSubsetKivFunction*>(IFunction);
  if (!f) return;
  const double start = StrToFloat(EStart->text().trimmed().toStdString());
  const double end = StrToFloat(EEnd->text().trimmed().toStdString());
  f->BeginUpdate();
  f->SetStartValue(start);
  f->SetEndValue(end);
  if (TChartSeries* series = Series(); series != nullptr && CBValues->currentIndex() >= 0)
    series->MandatoryValueList()->SetValueSource(CBValues->currentText());
  f->EndUpdate();
}

void RegisterKivSubsetEditorUnit() {
  RegisterClass(KIV_FORM_CLASS(TSubsetFuncEditor));
  RegisterEditorPage<TSubsetKivFunction>(KIV_FORM_CLASS(TSubsetFuncEditor));
  RegisterKivBasicFunction(TSubsetKivFunction::StaticClass(), &KivMsg_FunctionSubset);
}

void UnRegisterKivSubsetEditorUnit() {
  UnRegisterKivFunctions({TSubsetKivFunction::StaticClass()});
  UnRegisterEditorPage<TSubsetKivFunction>(KIV_FORM_CLASS(TSubsetFuncEditor));
  UnRegisterClass(KIV_FORM_CLASS(TSubsetFuncEditor));
}
