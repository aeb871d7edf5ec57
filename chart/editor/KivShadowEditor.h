// The shadow editor, modal (with OK) or as a page of another editor.
#pragma once

#include <QDialog>

#include "KivButtons.h"
#include "KivFormat.h"

class QCheckBox;
class QPushButton;
class QSlider;
class QSpinBox;

class TKivShadowEditor : public QDialog {
 public:
  explicit TKivShadowEditor(QWidget* owner = nullptr);

  TKivShadow* Shadow() const { return FShadow; }
  // Binds the form to a shadow and loads the controls.
  void RefreshControls(TKivShadow* shadow);

  QSpinBox* SEHoriz;
  QSpinBox* SEVert;
  QSpinBox* ETransp;
  QCheckBox* CBVisible;
  QCheckBox* CBSmooth;
  QSpinBox* SEBlur;
  QCheckBox* CBClip;
  TButtonColor* BColor;
  QSlider* TBLight;  // the colour's lightness, 0..240
  QPushButton* BOK;

  void HorizChange();
  void VertChange();
  void TranspChange();
  void VisibleClick();
  void SmoothClick();
  void BlurChange();
  void ClipClick();
  void ColorClick();
  void LightChange();

 private:
  bool Editable() const { return FShadow && !FLoading; }
  void CheckControls();
  void SplitColor();
  TKivShadow* FShadow = nullptr;
  bool FLoading = false;
  int FHue = 0, FSaturation = 0;
};

// Modal, with an OK button that only closes (no backup).
void EditKivShadow(QWidget* owner, TKivShadow* shadow);
// The editor as a page filling tabSheet, without the button; bind it with RefreshControls.
TKivShadowEditor* InsertKivShadowEditor(QWidget* tabSheet);
