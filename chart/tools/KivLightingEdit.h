// The editor page of the lighting tool: following the mouse, the light point, the style
// and the strength.
#pragma once

#include <QDialog>
#include "KivFormTagged.h"

class QCheckBox;
class QSlider;
class TComboFlat;
class TLightTool;

class TLightToolEditor : public TKivEditorPage<TLightTool, QDialog> {
 public:
  explicit TLightToolEditor(QWidget* parent = nullptr);
  QCheckBox* CheckBox2;
  QSlider* TBLeft;
  QSlider* TBTop;
  TComboFlat* CBStyle;
  QSlider* TBFactor;
  void FormShow();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  TLightTool* FTool = nullptr;
  // Set from creation to the end of showing: the position sliders do not write meanwhile.
  bool FFilling = true;
};
