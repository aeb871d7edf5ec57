// The point-symbol page (the point series' page, and the "Point" tab of the other line-type
// pages), the bubble series' page built on it, and the modal pointer dialog.
#pragma once

#include "KivEdiSeri.h"
#include "KivSeries.h"

class QSlider;
class TCustomSeries;

class TSeriesPointerEditor : public TKivEditorPage<TCustomSeries, TSeriesEditorPage> {
 public:
  explicit TSeriesPointerEditor(QWidget* owner = nullptr);

  // The edited pointer: the tag itself, or the pointer of the tagged series.
  TSeriesPointer* Pointer() const { return FPointer; }
  // Pages that edit the size themselves hide the width and height.
  bool HideSize = false;

  QGroupBox* GPPoint;
  QCheckBox* CBDrawPoint;
  QCheckBox* CB3DPoint;
  QCheckBox* CBDark3D;
  QCheckBox* CBInflate;
  QLabel* LWidth;
  QSpinBox* SEPointHorizSize;
  QLabel* LHeight;
  QSpinBox* SEPointVertSize;
  TComboFlat* CBStyle;
  QPushButton* BPattern;
  QCheckBox* CBDefBrushColor;
  TButtonPen* BPointerPen;
  QPushButton* BGradient;
  QPushButton* BShadow;
  QSlider* TBTransparency;
  QCheckBox* CBColorEach;
  QCheckBox* CBIgnoreNulls;
  QWidget* PanBottom;
  QPushButton* BClose;

  void DrawPointClick();
  void Point3DClick();
  void Dark3DClick();
  void InflateClick();
  void HorizSizeChange();
  void VertSizeChange();
  void StyleChange();
  void PatternClick();
  void DefBrushColorClick();
  void PointerPenClick();
  void GradientClick();
  void ShadowClick();
  void TransparencyChange();
  void ColorEachClick();
  void IgnoreNullsClick();

 protected:
  void Load() override;

 private:
  bool Editable() const { return FPointer && !FLoading; }
  void CheckControls();
  TSeriesPointer* FPointer = nullptr;
  TCustomSeries* FSeries = nullptr;
};

// The bubble series' pointer: the point-symbol page without "Visible".
class TBubbleSeriesEditor : public TSeriesPointerEditor {
 public:
  explicit TBubbleSeriesEditor(QWidget* owner = nullptr);

 protected:
  void Load() override;
};

// The pointer page as a modal "Pointer" dialog with a Close button. Returns true.
bool EditSeriesPointer(QWidget* owner, TSeriesPointer* pointer);
// Adds the pointer page for pointer as a tab named caption to the series form that holds parent.
TSeriesPointerEditor* KivInsertPointerForm(QWidget* parent, TSeriesPointer* pointer, const QString& caption);
