// The chart editor's "Legend" tab: style, position, symbol and title of a
// legend, with the frames of the legend and of its title.
#pragma once

#include <QDialog>

#include "KivChart.h"

class QCheckBox;
class QGroupBox;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class TButtonPen;
class TComboFlat;
class TFormKivShape;
class TSymbolEditor;

class TFormKivLegend : public QDialog {
 public:
  TFormKivLegend(QWidget* owner, TCustomChartLegend* legend);

  TCustomChartLegend* Legend() const { return FLegend; }
  // Binds the page to any legend (the chart's or a tool's) and reloads it.
  void SetLegend(TCustomChartLegend* legend);
  // Set while the controls load; the handlers then write nothing.
  bool Loading = true;

  QTabWidget* PageControl1;
  QWidget* TabStyle;
  QWidget* TabPosition;
  QWidget* TabSymbol;
  QWidget* TabTitle;
  // "Style"
  QCheckBox* CBShow;
  QCheckBox* CBInverted;
  TComboFlat* CBLegStyle;
  TComboFlat* CBLegendStyle;  // text style
  QSpinBox* SEVertSpacing;
  TButtonPen* BDivLines;
  QCheckBox* CBFontColor;
  TComboFlat* CBBoxes;
  // "Position"
  QGroupBox* RGPosition;
  QRadioButton* RBLeft;
  QRadioButton* RBRight;
  QRadioButton* RBTop;
  QRadioButton* RBBottom;
  QSpinBox* SETopPos;
  QSpinBox* SEMargin;
  QCheckBox* CBResize;
  QCheckBox* CBCustPos;
  QSpinBox* SELeft;
  QSpinBox* SETop;
  QCheckBox* CBPercent;
  // "Symbols": made anew on every show.
  TSymbolEditor* SymbolEditor = nullptr;
  // "Title"
  QTabWidget* PageControlTitle;
  QWidget* TabTitleOptions;
  QPlainTextEdit* MemoTitle;
  QPushButton* BEditTitle;
  TComboFlat* CBTitleAlign;
  QCheckBox* CBTitleVisible;
  TFormKivShape* LegendShape = nullptr;
  TFormKivShape* TitleShape = nullptr;

  void FormShow();
  void ShowClick();
  void InvertedClick();
  void LegStyleChange();
  void TextStyleChange();
  void VertSpacingChange();
  void FontColorClick();
  void BoxesChange();
  void PositionClick();
  void TopPosChange();
  void MarginChange();
  void ResizeClick();
  void CustPosClick();
  void LeftChange();
  void TopChange();
  void PercentClick();
  void TitleTextChange();
  void EditTitleClick();
  void TitleAlignChange();
  void TitleVisibleClick();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  bool Editable() const { return FLegend && !Loading; }
  void LoadStyle();
  void LoadPosition();
  void LoadCustomPosition();
  void EnableCustomPosition();
  void LoadSymbol();
  void LoadTitle();
  TCustomChartLegend* FLegend;
};
