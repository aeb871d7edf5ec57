// The editor page of the series region tool: bounds and origin, the fill and outline, and the
// gradient.
#pragma once

#include "KivToolSeriesEdit.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class TButtonColor;
class TButtonPen;
class TKivGradientEditor;
class TSeriesRegionTool;

class TSeriesRegionEditor : public TKivEditorPage<TSeriesRegionTool, TSeriesToolEditor> {
 public:
  explicit TSeriesRegionEditor(QWidget* parent = nullptr);
  QTabWidget* PageControl1;
  QCheckBox* CBAutoBounds;
  QLineEdit* ELower;
  QLineEdit* EUpper;
  QCheckBox* CBUseOrigin;
  QLineEdit* EOrigin;
  TButtonPen* ButtonPen1;
  TButtonColor* ButtonColor1;
  QPushButton* Button1;
  QCheckBox* CBBehind;
  QSpinBox* UDTransp;
  QWidget* TabGradient;
  TKivGradientEditor* GradientEditor = nullptr;

  void FormShow() override;

 private:
  void EnableBounds();
  TSeriesRegionTool* FRegion = nullptr;
  // Set from creation to the end of showing: the handlers wait while the page fills.
  bool FFilling = true;
};
