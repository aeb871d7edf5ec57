// The option page of the ADX function: its period and the pens of its +DI and -DI lines.
#pragma once

#include "KivFuncEdit.h"

class QSpinBox;
class TButtonPen;
class TADXFunction;

class TADXFuncEditor : public TKivEditorPage<TADXFunction, TBaseFunctionEditor> {
 public:
  explicit TADXFuncEditor(QWidget* owner = nullptr);
  QSpinBox* UDPeriod;  // "&Period:" 2 .. 32767
  TButtonPen* BUp;     // "&Up..." edits the +DI line's pen at once
  TButtonPen* BDown;   // "&Down..." edits the -DI line's pen at once
  void SetFunction() override;
  void ApplyFormChanges() override;
};
