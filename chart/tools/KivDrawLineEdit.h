// The editor page of the draw line tool: the series chooser with mouse options and the pen
// and style of new figures.
#pragma once

#include "KivToolSeriesEdit.h"

class QCheckBox;
class QSpinBox;
class QTabWidget;
class TButtonPen;
class TDrawLineTool;

class TDrawLineEdit : public TKivEditorPage<TDrawLineTool, TSeriesToolEditor> {
 public:
  explicit TDrawLineEdit(QWidget* parent = nullptr);
  QTabWidget* PageControl1;
  TComboFlat* CBButton;
  QCheckBox* CBEnable;
  QCheckBox* CBSelect;
  QCheckBox* CBSelectNew;
  QSpinBox* UDClick;
  TButtonPen* BPen;
  TComboFlat* CBStyle;

  void FormShow() override;
  TDrawLineTool* DrawLineTool() const { return FTool; }

 private:
  TDrawLineTool* FTool = nullptr;
  bool FLoading = false;
};
