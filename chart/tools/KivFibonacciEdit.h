// The editor page of the Fibonacci tool: style, trend line, levels and labels.
#pragma once

#include "KivToolSeriesEdit.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class TButtonPen;
class TFibonacciTool;

class TFibonacciEditor : public TKivEditorPage<TFibonacciTool, TSeriesToolEditor> {
 public:
  explicit TFibonacciEditor(QWidget* parent = nullptr);
  QGroupBox* RGStyle;
  QButtonGroup* RGStyleButtons;
  QTabWidget* PageControl1;
  TButtonPen* BTrendPen;
  QLineEdit* EXStart;
  QLineEdit* EYStart;
  QLineEdit* EXEnd;
  QLineEdit* EYEnd;
  QPushButton* Button1;       // "Add"
  QPushButton* BRemoveLevel;  // "Remove"
  QPushButton* Button3;       // "Reset"
  QGroupBox* GBLevels;
  QSpinBox* UDLevel;
  QLineEdit* ELevelValue;
  TButtonPen* BLevelPen;
  QCheckBox* CBLabels;
  QPushButton* Button2;  // "&Font..."
  QSpinBox* UDAngle;

  void FormShow() override;
  // Makes level index the one the level controls show (clamped to the levels there are).
  void SelectLevel(int index);
  TFibonacciTool* Fibonacci() const { return FFibonacci; }

 private:
  void ShowLevel(int index);
  void EditValue(QLineEdit* edit, void (TFibonacciTool::*set)(double));
  TFibonacciTool* FFibonacci = nullptr;
  bool FLoading = false;
};
