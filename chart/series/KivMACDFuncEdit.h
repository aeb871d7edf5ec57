// The option page of the MACD function: its three periods and the pens of its three lines.
#pragma once

#include "KivFuncEdit.h"

class QSpinBox;
class TButtonPen;
class TMACDFunction;

class TMACDFuncEditor : public TKivEditorPage<TMACDFunction, TBaseFunctionEditor> {
 public:
  explicit TMACDFuncEditor(QWidget* owner = nullptr);
  // An edit and its up-down are one spin box named by the up-down, its edit named by the edit.
  QSpinBox* ENum;           // "Period &1:" the long average
  QSpinBox* UpDown1;
  QSpinBox* Edit1;          // "Period &2:" the short average
  QSpinBox* UpDown2;
  QSpinBox* Edit2;          // "Period &3:" the signal line
  QSpinBox* UpDown3;
  TButtonPen* BHistogram;   // "&Histogram..."
  TButtonPen* BMACD;        // "&MACD..."
  TButtonPen* BMACDExp;     // "&Exp. Line..."
  void SetFunction() override;
  void ApplyFormChanges() override;
};
