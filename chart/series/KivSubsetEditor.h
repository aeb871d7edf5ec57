// The subset function: the source points whose X lies within a start and an end value; and
// its option page.
#pragma once

#include "KivFuncEdit.h"

class QComboBox;
class QLineEdit;

class TSubsetKivFunction : public TKivFunction {
  KIV_CLASS(TSubsetKivFunction, TKivFunction)

 public:
  using TKivFunction::TKivFunction;
  double StartValue() const { return FStartValue; }
  void SetStartValue(double value);
  double EndValue() const { return FEndValue; }
  void SetEndValue(double value);
  // The values come from the source's list named by the output's value source (exactly), else
  // from its mandatory list.
  void AddPoints(TChartSeries* source) override;
  QString GetEditorClass() const override { return QStringLiteral("TSubsetFuncEditor"); }

 private:
  double FStartValue = 0;
  double FEndValue = 0;
};

class TSubsetFuncEditor : public TKivEditorPage<TSubsetKivFunction, TBaseFunctionEditor> {
 public:
  explicit TSubsetFuncEditor(QWidget* owner = nullptr);
  QLineEdit* EStart;    // "&Start:"
  QLineEdit* EEnd;      // "&End:"
  QComboBox* CBValues;  // "&Values:" the output's value lists
  void SetFunction() override;
  // A start or end text that is no number raises the conversion error before anything changes.
  void ApplyFormChanges() override;
  void CBValuesChange();

 private:
  // The output series of the embedding function editor, or null.
  TChartSeries* Series() const;
};
