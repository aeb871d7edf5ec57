// The option page of the MACD function: its three periods and the pens of its three lines.
#pragma once

#include "KivFuncEdit.h"

class QSpinBox;
class TButtonPen;
class TMACDFunction;

class TMACDFuncEditor : public TKivEditorPage<TMACDFunction, TBaseFunctionEditor> {
 public:
  explicit TMACDFuncEditor(QWidget* owner = nullptr);
  QSpinBox* UpDown1;        // "Period &1:" the long average
  QSpinBox* UpDown2;        // "Period &2:" the short average
  QSpinBox* UpDown3;        // "Period &3:" the signal line
  TButtonPen* BHistogram;   // "&Histogram..."
  TButtonPen* BMACD;        // "&MACD..."
  TButtonPen* BMACDExp;     // "&Exp. Line..."
  void SetFunction() override;
  void ApplyFormChanges() override;
};
