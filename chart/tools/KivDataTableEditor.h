// The editor page of the data table tool: pens, order and position, the legend cells' format,
// symbol and font, and the value font.
#pragma once

#include <QDialog>
#include "KivFormTagged.h"

class QCheckBox;
class QSpinBox;
class QTabWidget;
class TButtonPen;
class TDataTableTool;
class TKivFontEditor;
class TSymbolEditor;

class TDataTableEditor : public TKivEditorPage<TDataTableTool, QDialog> {
 public:
  explicit TDataTableEditor(QWidget* parent = nullptr);
  QTabWidget* PageControl1;
  QWidget* TabFormat;
  TButtonPen* ButtonPen1;
  TButtonPen* ButtonPen2;
  QCheckBox* CBInverted;
  QCheckBox* CBAutoPos;
  QSpinBox* UDLeft;
  QSpinBox* UDTop;
  QWidget* TabLegend;
  QTabWidget* PageControl2;
  QWidget* TabLegendFormat;
  QCheckBox* CBLegVisible;
  QCheckBox* CBFontColor;
  QCheckBox* CBOtherSide;
  QWidget* TabSymbol;
  TSymbolEditor* SymbolEditor;
  QWidget* TabLegendText;
  TKivFontEditor* LegendFontEditor;
  QWidget* TabText;
  TKivFontEditor* FontEditor;

  void FormShow();
  TDataTableTool* Tool() const { return FTool; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void EnablePosition();
  TDataTableTool* FTool = nullptr;
  // Set from creation to the end of the first fill: the position edits wait.
  bool FFilling = true;
};
