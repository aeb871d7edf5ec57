// The commodity channel index of candles: how far the typical price lies from its moving
// average, in units of the mean deviation; and its option page.
#pragma once

#include "KivFuncEdit.h"

class QLineEdit;
class QSpinBox;
class TMovingAverageFunction;

class TCCIFunction : public TKivFunction {
  KIV_CLASS(TCCIFunction, TKivFunction)

 public:
  explicit TCCIFunction(TComponent* owner);
  ~TCCIFunction() override;
  // The divisor's scale; 0 counts as 1.
  double Constant() const { return FConstant; }
  void SetConstant(double value);
  bool IsValidSource(TChartSeries* source) override;
  void AddPoints(TChartSeries* source) override;
  QString GetEditorClass() const override { return QStringLiteral("TCCIFuncEditor"); }

 private:
  double FConstant = 0.015;
  TChartSeries* FTypical;
  TChartSeries* FAverage;
  TMovingAverageFunction* FAverageFunction;
};

class TCCIFuncEditor : public TKivEditorPage<TCCIFunction, TBaseFunctionEditor> {
 public:
  explicit TCCIFuncEditor(QWidget* owner = nullptr);
  QLineEdit* EConst;   // "&Constant:"
  QSpinBox* UDPeriod;  // "&Period:" 1 .. 10000
  void SetFunction() override;
  // A constant that is no number keeps the one in force.
  void ApplyFormChanges() override;
};
