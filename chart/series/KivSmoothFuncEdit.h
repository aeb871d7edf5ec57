// The smoothing function's page: interpolate or approximate, and output points per source point.
#pragma once

#include "KivFuncEdit.h"

class QCheckBox;
class QSpinBox;
class TSmoothingFunction;

class TSmoothFuncEditor : public TKivEditorPage<TSmoothingFunction, TBaseFunctionEditor> {
 public:
  explicit TSmoothFuncEditor(QWidget* owner = nullptr);
  QCheckBox* CBInterp;  // "&Interpolate"
  QSpinBox* UpDown1;    // "&Factor:" 1 .. 1000
  void SetFunction() override;
  void ApplyFormChanges() override;
};
