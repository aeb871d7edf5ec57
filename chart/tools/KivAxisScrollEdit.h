// The editor page of the axis scroll tool: the axis-tool page with the scroll direction below it.
#pragma once

#include "KivAxisToolEdit.h"

class QCheckBox;
class TAxisScrollTool;

class TAxisScrollEditor : public TKivEditorPage<TAxisScrollTool, TAxisToolEditor> {
 public:
  explicit TAxisScrollEditor(QWidget* parent = nullptr);
  QCheckBox* CBInverted;

  void FormShow() override;

 private:
  TAxisScrollTool* FScroll = nullptr;
};
