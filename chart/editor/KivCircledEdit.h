// The page of the round series' common options (circled, 3D, rotation, back colour and
// gradient, radii, shadow), added as the "Circled" tab by the pages of those series.
#pragma once

#include "KivEdiSeri.h"
#include "KivPie.h"

class TButtonGradient;
class TKivShadowEditor;
class TCircledSeries;

class TCircledSeriesEditor : public TKivEditorPage<TCircledSeries, TSeriesEditorPage> {
 public:
  explicit TCircledSeriesEditor(QWidget* owner = nullptr);

  // Adds the page for series as a tab of the series form that holds owner.
  static TCircledSeriesEditor* CreateForm(QWidget* owner, TCircledSeries* series);

  QTabWidget* PageControl1;
  QWidget* TabOptions;
  QWidget* TabRadius;
  QWidget* TabShadow;
  QCheckBox* CBCircled;
  QCheckBox* CB3D;
  QSpinBox* SERotation;
  TButtonColor* BBack;
  QCheckBox* CBTransp;
  TButtonGradient* BGradient;
  QSpinBox* SEXRadius;
  QCheckBox* CBAutoXR;
  QSpinBox* SEYRadius;
  QCheckBox* CBAutoYR;
  TKivShadowEditor* ShadowEditor;

  void CircledClick();
  void View3DClick();
  void RotationChange();
  void BackColorClick();
  void TranspClick();
  void GradientClick();
  void XRadiusChange();
  void AutoXRClick();
  void YRadiusChange();
  void AutoYRClick();

 protected:
  void Load() override;

 private:
  bool Editable() const { return FSeries && !FLoading; }
  void SetTransparentBox(bool checked);
  TCircledSeries* FSeries = nullptr;
};
