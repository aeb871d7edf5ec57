// The option page of the Bollinger bands: period, kind of middle line, deviation and the pens
// of both bands.
#pragma once

#include "KivFuncEdit.h"

class QCheckBox;
class QLineEdit;
class QSpinBox;
class TButtonPen;
class TBollingerFunction;

class TBollingerFuncEditor : public TKivEditorPage<TBollingerFunction, TBaseFunctionEditor> {
 public:
  explicit TBollingerFuncEditor(QWidget* owner = nullptr);
  // The edit and its up-down are one spin box named UpDown1, its edit named ENum.
  QSpinBox* ENum;           // "&Period:"
  QSpinBox* UpDown1;
  QCheckBox* CheckBox1;     // "&Exponential"
  QLineEdit* Edit1;         // "&Deviation:"
  TButtonPen* ButtonPen1;   // "&Upper..."
  TButtonPen* ButtonPen2;   // "&Lower..."
  void SetFunction() override;
  // A deviation text that is no number keeps the deviation in force.
  void ApplyFormChanges() override;
};
