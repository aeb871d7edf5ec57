// The editor page of the marks tip tool: the series chooser ("(all)" first) with the tip's
// mark style, the mouse action and the program's two hint pauses.
#pragma once

#include "KivToolSeriesEdit.h"

class QButtonGroup;
class QGroupBox;
class QSpinBox;
class TMarksTipTool;

class TMarksTipToolEdit : public TKivEditorPage<TMarksTipTool, TSeriesToolEditor> {
 public:
  explicit TMarksTipToolEdit(QWidget* parent = nullptr);
  TComboFlat* CBMarkStyle;
  QGroupBox* RGMouseAction;
  QButtonGroup* MouseActions;
  QSpinBox* UDDelay;
  QSpinBox* UDHideDelay;

  void FormShow() override;

 private:
  TMarksTipTool* FTips = nullptr;
  bool FLoading = false;
};
