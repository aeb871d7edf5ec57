// The option pages of the moving average, the exponential average and the root mean square
// (also the standard deviation's), embedded by the function editor.
#pragma once

#include "KivFuncEdit.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;
class TExpAverageFunction;
class TMovingAverageFunction;

// Period, kind of average and alignment of a moving average.
class TMovAveFuncEditor : public TKivEditorPage<TMovingAverageFunction, TBaseFunctionEditor> {
 public:
  explicit TMovAveFuncEditor(QWidget* owner = nullptr);
  QSpinBox* UpDown1;   // "&Period:" 1 .. 32767
  QComboBox* CBStyle;  // "&Average:" normal, weighted, weighted by index
  QComboBox* CBAlign;  // "Alig&nment:"
  void SetFunction() override;
  void ApplyFormChanges() override;
};

// Weight and alignment of an exponential average.
class TExpAveFuncEditor : public TKivEditorPage<TExpAverageFunction, TBaseFunctionEditor> {
 public:
  explicit TExpAveFuncEditor(QWidget* owner = nullptr);
  QLineEdit* Edit1;    // "&Weight:"
  QComboBox* CBAlign;  // "Alig&nment:"
  void SetFunction() override;
  // A weight text that is no number raises the conversion error before anything changes.
  void ApplyFormChanges() override;
};

// The period page plus "C&omplete R.M.S." of a root mean square or a standard deviation.
class TRMSFuncEditor : public TKivFunctionEditor {
 public:
  explicit TRMSFuncEditor(QWidget* owner = nullptr);
  QCheckBox* CBComplete;
  void SetFunction() override;
  void ApplyFormChanges() override;
};
