// The chart editor's "Panel" tab: the panel's colour, borders and bevels,
// margins, gradient, shadow and back image.
#pragma once

#include <QDialog>

#include "KivPanelExt.h"

class QCheckBox;
class QSpinBox;
class QTabWidget;
class TBackImageEditor;
class TButtonColor;
class TButtonPen;
class TComboFlat;
class TKivGradientEditor;
class TKivShadowEditor;

class TFormKivPanel : public QDialog {
 public:
  TFormKivPanel(QWidget* owner, TCustomKivPanelExtended* panel);

  // Makes the page for a panel and embeds it, translated, in a tab sheet.
  static TFormKivPanel* InsertAt(QWidget* owner, QWidget* tabSheet, TCustomKivPanelExtended* panel);
  // The sheet owns the page.
  static TFormKivPanel* InsertAt(QWidget* tabSheet, TCustomKivPanelExtended* panel) {
    return InsertAt(tabSheet, tabSheet, panel);
  }

  TCustomKivPanelExtended* Panel() const { return FPanel; }
  // Set while the controls load; the handlers then write nothing.
  bool Loading = true;

  QTabWidget* PageControl1;
  QWidget* TabColor;
  QWidget* TabBorders;
  QWidget* TabMargins;
  QWidget* TabGradient;
  QWidget* TabShadow;
  QWidget* TabImage;
  TButtonColor* BPanelColor;
  QCheckBox* CBDefault;
  QCheckBox* CBImageInside;
  QSpinBox* SEPanelBor;  // "&Separation:"
  QSpinBox* SEPanelWi;   // "Widt&h:"
  QSpinBox* SERound;
  TComboFlat* CBBevelIn;
  TComboFlat* CBBevelOut;
  TButtonPen* BBorder;
  QSpinBox* SETopMa;
  QSpinBox* SELeftMa;
  QSpinBox* SEBotMa;
  QSpinBox* SERightMa;
  TComboFlat* CBUnits;
  TKivGradientEditor* GradientEditor = nullptr;
  TKivShadowEditor* ShadowEditor = nullptr;
  TBackImageEditor* ImageEditor = nullptr;

  void FormShow();
  void PageChange();
  void ColorClick();
  void DefaultClick();
  void ImageInsideClick();
  void SeparationChange();
  void BevelWidthChange();
  void RoundChange();
  void BevelInChange();
  void BevelOutChange();
  void TopMarginChange();
  void LeftMarginChange();
  void BottomMarginChange();
  void RightMarginChange();
  void UnitsChange();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // Edit boxes write only while the page is shown and not loading.
  bool EditBoxWrites() const { return FPanel && !Loading && isVisible(); }
  void LoadMargins();
  void CheckDefault();
  // Takes a margin typed into edit, or puts the edit back to the current one.
  void MarginChange(QSpinBox* edit, int current, int opposite, void (TCustomKivPanel::*set)(int));
  TCustomKivPanelExtended* FPanel;
};
