// The editor page of the banner tool: the annotation page with a "Banner" tab in front for
// scrolling and blinking.
#pragma once

#include "KivAnnToolEdit.h"

class TBannerTool;

class TBannerEditor : public TKivEditorPage<TBannerTool, TAnnotationToolEdit> {
 public:
  explicit TBannerEditor(QWidget* parent = nullptr);
  QWidget* TabBanner;
  QCheckBox* CBScroll;
  QSpinBox* UDDelay;
  QCheckBox* CBBlink;
  QSpinBox* UDBlinkOn;
  QSpinBox* UDBlinkOff;
  QComboBox* CBDirection;

  void FormShow() override;

 private:
  TBannerTool* FBanner = nullptr;
};
