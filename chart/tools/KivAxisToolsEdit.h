// The editor pages of the axis arrow and axis scroll tools: the axis-tool page with the
// tool's own controls below it.
#pragma once

#include "KivAxisToolEdit.h"

class QCheckBox;
class QPushButton;
class QSpinBox;
class TAxisArrowTool;
class TAxisScrollTool;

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

class TAxisScrollEditor : public TKivEditorPage<TAxisScrollTool, TAxisToolEditor> {
 public:
  explicit TAxisScrollEditor(QWidget* parent = nullptr);
  QCheckBox* CBInverted;

  void FormShow() override;

 private:
  TAxisScrollTool* FScroll = nullptr;
};
