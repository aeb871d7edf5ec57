// The editor page of the rotate tool.
#pragma once

#include <QDialog>
#include "KivFormTagged.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QScrollBar;
class QSpinBox;
class QTabWidget;
class TButtonPen;
class TRotateTool;

class TRotateToolEditor : public TKivEditorPage<TRotateTool, QDialog> {
 public:
  explicit TRotateToolEditor(QWidget* parent = nullptr);
  QTabWidget* PageControl1;
  QCheckBox* CBInverted;
  QComboBox* CBStyle;
  QComboBox* CBButton;
  QSpinBox* UDSpeed;
  QScrollBar* SBInertia;
  QLabel* LabelInertia;
  TButtonPen* BOutline;
  QComboBox* CBCursor;
  QLabel* ImageCursor;
  void FormShow();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  TRotateTool* FTool = nullptr;
  bool FLoading = false;
};
