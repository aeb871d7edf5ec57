// The editor page of the pie slices tool: the pie series, the style and the outline pen.
#pragma once

#include <QDialog>

#include "KivButtons.h"
#include "KivFormTagged.h"

class QButtonGroup;
class QGroupBox;
class QLabel;
class TButtonPen;
class TPieTool;

class TPieToolEditor : public TKivEditorPage<TPieTool, QDialog> {
 public:
  explicit TPieToolEditor(QWidget* parent = nullptr);
  QLabel* Label1;
  TComboFlat* CBPieSeries;
  QGroupBox* RGStyle;
  QButtonGroup* Styles;
  TButtonPen* BPen;

  void FormShow();
  TPieTool* Tool() const { return FTool; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  TPieTool* FTool = nullptr;
};
