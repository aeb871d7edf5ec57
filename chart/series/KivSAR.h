// The parabolic stop-and-reverse indicator of candles, and its option page.
#pragma once

#include "KivFuncEdit.h"

class QLineEdit;

// A trailing level below the prices in an up trend and above them in a down trend; it closes
// in on the extreme price faster with each new extreme, and flips sides when crossed.
class TSARFunction : public TKivFunction {
  KIV_CLASS(TSARFunction, TKivFunction)

 public:
  explicit TSARFunction(TComponent* owner);
  // The start value and the step of the acceleration.
  double AccelerationFactor() const { return FAccelerationFactor; }
  void SetAccelerationFactor(double value);
  // The acceleration's upper limit.
  double MaxStep() const { return FMaxStep; }
  void SetMaxStep(double value);
  // Candles only.
  bool IsValidSource(TChartSeries* source) override;
  // One point per candle from the third on.
  void AddPoints(TChartSeries* source) override;
  QString GetEditorClass() const override { return QStringLiteral("TSARFuncEditor"); }

 private:
  double FAccelerationFactor = 0.02;
  double FMaxStep = 0.2;
};

class TSARFuncEditor : public TKivEditorPage<TSARFunction, TBaseFunctionEditor> {
 public:
  explicit TSARFuncEditor(QWidget* owner = nullptr);
  QLineEdit* EAccel;    // "&Acceleration:"
  QLineEdit* EMaxStep;  // "&Max. Step:"
  void SetFunction() override;
  // Text that is no number keeps the value in force.
  void ApplyFormChanges() override;
};
