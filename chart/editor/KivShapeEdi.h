// The shape series' page: style, text, position and font of the shape.
#pragma once

#include "KivEdiSeri.h"
#include "KivShapeSeries.h"

class QButtonGroup;
class QPlainTextEdit;
class TButtonGradient;
class TKivFontEditor;
class TChartShape;

class TChartShapeEditor : public TKivEditorPage<TChartShape, TSeriesEditorPage> {
 public:
  explicit TChartShapeEditor(QWidget* owner = nullptr);

  QTabWidget* PageControl1;
  QWidget* TabStyle;
  QWidget* TabText;
  QWidget* TabPosition;
  QWidget* TabFont;
  TComboFlat* CBStyle;
  TButtonColor* BShapeColor;
  TButtonPen* BShapePen;
  QCheckBox* CBTransparent;
  QPushButton* BBrush;
  QCheckBox* CBRound;
  TButtonGradient* BGradient;
  QSpinBox* ETransparency;
  QPlainTextEdit* MemoText;
  QPushButton* BEditText;
  QGroupBox* RGVertAlign;
  QButtonGroup* VertAlignButtons;
  QGroupBox* RGHorizAlign;
  QButtonGroup* HorizAlignButtons;
  QLineEdit* EX0;
  QLineEdit* EY0;
  QLineEdit* EX1;
  QLineEdit* EY1;
  TComboFlat* CBXYStyle;
  TKivFontEditor* FontEditor;

  void StyleChange();
  void TransparentClick();
  void BrushClick();
  void RoundClick();
  void TransparencyChange();
  void TextChange();
  void EditTextClick();
  void VertAlignClick();
  void HorizAlignClick();
  void PositionChange(QLineEdit* edit);
  void XYStyleChange();

 protected:
  void Load() override;

 private:
  bool Editable() const { return FSeries && !FLoading; }
  void CheckRound();
  TChartShape* FSeries = nullptr;
};
