// The chart editor's "Walls" tab: the look of the left, right, bottom and
// back walls, one at a time, and the switches that act on all four.
#pragma once

#include <QDialog>

#include "KivChart.h"

class QCheckBox;
class QPushButton;
class QSpinBox;
class QTabBar;
class TButtonColor;
class TButtonGradient;
class TButtonPen;

class TFormKivWall : public QDialog {
 public:
  TFormKivWall(QWidget* owner, TCustomChartWall* wall);

  TCustomChartWall* Wall() const { return FWall; }
  TCustomChart* Chart() const;
  // Binds the page to a wall of the chart, selects its tab and loads every control.
  void RefreshControls(TCustomChartWall* wall);
  // Set while the controls load; the handlers then write nothing.
  bool Loading = true;

  QTabBar* TabControl1;  // "Left", "Right", "Bottom", "Back"
  QCheckBox* CBVisible;
  TButtonColor* BWallColor;
  TButtonPen* BWallPen;
  QPushButton* BPattern;
  TButtonGradient* BGradient;
  QPushButton* BImage;
  QPushButton* BShadow;
  QSpinBox* SESize;
  QCheckBox* CBTransparent;
  QSpinBox* SETransp;
  QCheckBox* CBDark3D;
  QCheckBox* CBAutoHide;
  QSpinBox* SEStart;
  QSpinBox* SEEnd;
  // Bottom bar: all walls.
  QCheckBox* CBView3DWalls;
  QSpinBox* SEAllSize;

  void TabChange();
  void View3DWallsClick();
  void AllSizeChange();
  void VisibleClick();
  void PatternClick();
  void GradientClick();
  void ImageClick();
  void ShadowClick();
  void SizeChange();
  void TransparentClick();
  void TransparencyChange();
  void Dark3DClick();
  void AutoHideClick();
  void StartChange();
  void EndChange();

 private:
  bool Editable() const { return FWall && !Loading; }
  // Edit boxes write only while the page is shown.
  bool EditBoxWrites() const { return Editable() && isVisible(); }
  void CheckDark3D();
  TCustomChartWall* FWall;
};
