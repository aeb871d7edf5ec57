// The editor page of the annotation tool (and the base of the pages of the tools built on it):
// text, position, size, callout and margins, with the shape editor's tabs beside them.
#pragma once

#include <QDialog>

#include "KivTools.h"
#include "KivFormTagged.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class TButtonPen;
class TFormKivShape;
class TMarginsEditor;
class TAnnotationTool;

class TAnnotationToolEdit : public TKivEditorPage<TAnnotationTool, QDialog> {
 public:
  explicit TAnnotationToolEdit(QWidget* parent = nullptr);

  QTabWidget* PageControl1;
  QWidget* TabText;
  QPlainTextEdit* MemoText;
  QPushButton* Button1;
  QComboBox* CBTextAlign;
  QComboBox* CBCursor;
  QCheckBox* CBVisible;
  QCheckBox* CBClip;
  QWidget* TabPosition;
  QComboBox* CBPos;
  QCheckBox* CBCustPos;
  QSpinBox* UDLeft;
  QSpinBox* UDTop;
  QComboBox* CBUnits;
  QWidget* TabSize;
  QCheckBox* CBAutoSize;
  QSpinBox* UDWidth;
  QSpinBox* UDHeight;
  QWidget* TabCallout;
  TButtonPen* BCalloutPen;
  QPushButton* BCalloutPointer;  // "&Pointer...": the callout's pointer dialog
  QLineEdit* EX;
  QLineEdit* EY;
  QLineEdit* EZ;
  QSpinBox* UDArrowDist;
  QComboBox* CBHead;
  QSpinBox* UDHeadSize;
  QWidget* TabMargins;
  // The shape's own tabs, inserted beside these at creation; tab changes reach it.
  TFormKivShape* ShapeEditor = nullptr;
  TMarginsEditor* MarginsEditor = nullptr;

  virtual void FormShow();
  void RefreshControls(TAnnotationTool* tool);
  TAnnotationTool* Tool() const { return FTool; }

 protected:
  void showEvent(QShowEvent* event) override;
  // While the controls are being filled their change handlers do not write back.
  bool FLoading = true;

 private:
  void EnableCustomPosition();
  void EnableCustomSize();
  void CalloutEdited(QLineEdit* edit, void (TAnnotationCallout::*set)(int), int (TAnnotationCallout::*get)() const);
  // The up-down edits write only while the page shows, and not while it is being filled.
  bool EditBoxWrites() const { return FTool && !FLoading && isVisible(); }
  TAnnotationTool* FTool = nullptr;
};
