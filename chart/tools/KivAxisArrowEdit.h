// The editor page of the axis arrow tool: the axis-tool page with the arrows' own controls
// below it.
#pragma once

#include "KivAxisToolEdit.h"

class QCheckBox;
class QPushButton;
class QSpinBox;
class TAxisArrowTool;

class TAxisArrowToolEditor : public TKivEditorPage<TAxisArrowTool, TAxisToolEditor> {
 public:
  explicit TAxisArrowToolEditor(QWidget* parent = nullptr);
  QPushButton* Button1;
  QSpinBox* UDLength;
  TComboFlat* CBPos;
  QSpinBox* UDScroll;
  QCheckBox* CBInv;
  QSpinBox* UDSize;
  QSpinBox* UDWidth;

  void FormShow() override;
  TAxisArrowTool* ArrowTool() const { return FArrow; }

 private:
  TAxisArrowTool* FArrow = nullptr;
  bool FLoading = false;
};
