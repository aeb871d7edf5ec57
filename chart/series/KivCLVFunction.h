// The close location value of candles: where the close lies between low and high, -1 .. 1,
// optionally times a volume series and accumulated; and its option page.
#pragma once

#include "KivOBVFunction.h"

class QCheckBox;

class TCLVFunction : public TKivVolumeFunction {
  KIV_CLASS(TCLVFunction, TKivVolumeFunction)

 public:
  using TKivVolumeFunction::TKivVolumeFunction;
  bool Accumulate() const { return FAccumulate; }
  void SetAccumulate(bool value);
  void AddPoints(TChartSeries* source) override;
  QString GetEditorClass() const override { return QStringLiteral("TCLVFuncEditor"); }

 private:
  bool FAccumulate = true;
};

class TCLVFuncEditor : public TKivEditorPage<TCLVFunction, TBaseFunctionEditor> {
 public:
  explicit TCLVFuncEditor(QWidget* owner = nullptr);
  QComboBox* CBVolume;       // "&Volume series:"
  QCheckBox* CBAccumulate;   // "&Accumulate"
  void SetFunction() override;
  void ApplyFormChanges() override;
};
