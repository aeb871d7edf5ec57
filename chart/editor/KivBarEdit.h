// The bar series' page: style and colours, sizes, shadow and border, with the stacking page
// added as the "Stack" tab.
#pragma once

#include "KivBar.h"
#include "KivEdiSeri.h"

class QSlider;
class TKivShadowEditor;
class TCustomBarSeries;

class TBarSeriesEditor : public TKivEditorPage<TCustomBarSeries, TSeriesEditorPage> {
 public:
  explicit TBarSeriesEditor(QWidget* owner = nullptr);
  ~TBarSeriesEditor() override;

  QTabWidget* PageControl1;
  QWidget* TabFormat;
  QWidget* TabSize;
  QWidget* TabShadow;
  QWidget* TabBorder;
  QLabel* LStyle;
  TComboFlat* CBBarStyle;
  QPushButton* BBarBrush;
  QCheckBox* CBColorEach;
  TButtonColor* BBarColor;
  QPushButton* BGradient;
  TButtonPen* BTickLines;
  QCheckBox* CBDarkBar;
  QSlider* TBTransparency;
  QSpinBox* SEBarWidth;
  QSpinBox* SEBarOffset;
  QSpinBox* SEBarDepth;
  QCheckBox* CBBarSideMargins;
  QCheckBox* CBMarksAutoPosition;
  TKivShadowEditor* ShadowEditor;
  TButtonPen* BBarPen;
  QSpinBox* SEBevel;
  QSpinBox* SEDarkPen;
  QWidget* StackForm() const { return FStackForm; }

  void BarStyleChange();
  void BarBrushClick();
  void ColorEachClick();
  void GradientClick();
  void DarkBarClick();
  void TransparencyChange();
  void BarWidthChange();
  void BarOffsetChange();
  void BarDepthChange();
  void SideMarginsClick();
  void AutoMarkPositionClick();
  void BevelChange();
  void DarkPenChange();

 protected:
  void Load() override;

 private:
  bool Editable() const { return FSeries && !FLoading; }
  void CheckStyleControls();
  TCustomBarSeries* FSeries = nullptr;
  QPointer<QWidget> FStackForm;
};
