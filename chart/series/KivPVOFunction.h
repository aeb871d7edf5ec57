// The percentage volume (or price) oscillator: the difference of a short and a long exponential
// average, in percent of the short one or plain; and its option page.
#pragma once

#include "KivFuncEdit.h"

class QCheckBox;
class QSpinBox;
class TExpMovAveFunction;

// Period is the short average's, Period2 the long one's.
class TPVOFunction : public TKivFunction {
  KIV_CLASS(TPVOFunction, TKivFunction)

 public:
  explicit TPVOFunction(TComponent* owner);
  ~TPVOFunction() override;
  int Period2() const;
  void SetPeriod2(int value);
  bool Percentage() const { return FPercentage; }
  void SetPercentage(bool value);
  void AddPoints(TChartSeries* source) override;
  QString GetEditorClass() const override { return QStringLiteral("TPVOFuncEditor"); }

 private:
  TChartSeries* FShortHolder;
  TChartSeries* FLongHolder;
  TExpMovAveFunction* FShort;
  TExpMovAveFunction* FLong;
  bool FPercentage = true;
};

class TPVOFuncEditor : public TKivEditorPage<TPVOFunction, TBaseFunctionEditor> {
 public:
  explicit TPVOFuncEditor(QWidget* owner = nullptr);
  QSpinBox* UDPeriod;   // "&Period 1:" 1 .. 10000
  QSpinBox* UDPeriod2;  // "P&eriod 2:" 1 .. 10000
  QCheckBox* CBPercent; // "Pe&rcentage"
  void SetFunction() override;
  void ApplyFormChanges() override;
};
