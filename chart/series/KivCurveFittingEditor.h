// The option page of the curve fitting function: degree and factor of the polynomial, the
// source range it is fitted to and the range it is drawn over.
#pragma once

#include "KivFuncEdit.h"

class QCheckBox;
class QGroupBox;
class QSpinBox;
class TCustomFittingFunction;

class TCurveFittingEditor : public TKivEditorPage<TCustomFittingFunction, TBaseFunctionEditor> {
 public:
  explicit TCurveFittingEditor(QWidget* owner = nullptr);
  QGroupBox* GroupBox1;   // "&Polynomy:"
  QSpinBox* UDDegree;     // "&Degree:" 1 .. 20
  QSpinBox* UDFactor;     // "&Factor:" 1 .. 32767
  QGroupBox* GroupBox2;   // "&Calculate:"
  QSpinBox* UDFirstCalc;  // "F&irst:" -1 .. 32767
  QSpinBox* UDLastCalc;   // "&Last:"
  QCheckBox* CBAllCalc;   // "&All": both -1
  QGroupBox* GroupBox3;   // "&Display:"
  QSpinBox* UDFirst;      // "Fi&rst:"
  QSpinBox* UDLast;       // "La&st:"
  QCheckBox* CBAllDisp;   // "All": both -1
  void SetFunction() override;
  void ApplyFormChanges() override;

 private:
  void Changed();
};
