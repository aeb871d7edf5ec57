// The pen dialog ("Border Editor") and the button that shows a pen on its face
// and opens the dialog.
#pragma once

#include <QDialog>
#include <QPointer>
#include <memory>

#include "KivButtons.h"
#include "KivFormat.h"

class QCheckBox;
class QListWidget;
class QPushButton;
class QSpinBox;

class TPenDialog : public QDialog {
 public:
  explicit TPenDialog(QWidget* owner = nullptr);
  ~TPenDialog() override;

  // The edited pen: a chart pen or a plain one. Set before showing.
  TPen* ThePen = nullptr;
  // Loads the controls from the pen and takes the backup (showing does it too).
  void FormShow();
  bool Modified() const { return FModified; }
  const TChartPen* Backup() const { return FBackup.get(); }
  // The index of the "Small Dots" item, or -1 when it is not offered.
  int SmallDotsIndex() const { return FSmallDotsIndex; }

  QCheckBox* CBVisible;
  QSpinBox* SEWidth;
  QListWidget* LBStyle;
  QSpinBox* SESpacing;
  TComboFlat* CBEndStyle;
  TButtonColor* BColor;
  QPushButton* BOK;
  QPushButton* BCancel;

  void WidthChange();
  void EndStyleChange();
  void VisibleClick();
  void SpacingChange();
  void StyleClick();
  void BColorClick();
  // Cancel: the pen takes the backup back when something changed.
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  TChartPen* ChartPen() const { return dynamic_cast<TChartPen*>(ThePen); }
  void EnableSmallDots(bool on);
  std::unique_ptr<TChartPen> FBackup;
  bool FModified = false;
  bool FShowing = false;
  int FSmallDotsIndex = -1;
};

// The colour a style sample is drawn in: the pen's colour, unless it would
// vanish on the item's background (then white turns black, anything else white).
TColor KivPenSampleColor(TColor penColor, TColor background);

// Modal pen dialog; true on OK. hideColor hides the colour button.
bool EditChartPen(QWidget* owner, TPen* pen, bool hideColor = false);

// Shows the linked pen on its face; a click edits it in the pen dialog.
class TButtonPen : public TKivButton {
 public:
  explicit TButtonPen(QWidget* parent = nullptr);
  void LinkPen(TPen* pen);
  TPen* GetPen() const { return FPen; }
  bool HideColor = false;
  void DrawSymbol(TCanvas3D* canvas) override;
  void Click() override;
  // The dialog while it is open (forgotten when it is destroyed).
  TPenDialog* Dialog() const { return FDialog; }

 private:
  TPen* FPen = nullptr;
  QPointer<TPenDialog> FDialog;
};
