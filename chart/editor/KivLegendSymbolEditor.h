// The page that edits a legend's symbol: its width and units, side, look
// (continuous, squared), visibility, border, gradient and shadow.
#pragma once

#include <QDialog>

#include "KivChart.h"

class QCheckBox;
class QPushButton;
class QSpinBox;
class TButtonGradient;
class TButtonPen;
class TComboFlat;

class TSymbolEditor : public QDialog {
 public:
  explicit TSymbolEditor(QWidget* owner = nullptr);

  TLegendSymbol* Symbol() const { return FSymbol; }
  // Binds the page to another symbol and loads the controls.
  void RefreshSymbol(TLegendSymbol* symbol);

  QSpinBox* SEWidth;
  TComboFlat* CBWidthUnits;
  TComboFlat* CBPosition;
  QCheckBox* CBContinuous;
  QCheckBox* CBSquared;
  QCheckBox* CBVisible;
  QCheckBox* CBDefaultPen;
  TButtonPen* BBorder;
  TButtonGradient* BGradient;
  QPushButton* BShadow;

  void WidthChange();
  void WidthUnitsChange();
  void PositionChange();
  void ContinuousClick();
  void SquaredClick();
  void VisibleClick();
  void DefaultPenClick();
  void ShadowClick();

 protected:
  // Loads the symbol of the form's tag when none is bound, and loads the controls again.
  void showEvent(QShowEvent* event) override;

 private:
  bool Editable() const { return FSymbol && !FLoading; }
  void CheckControls();
  TLegendSymbol* FSymbol = nullptr;
  bool FLoading = false;
};
