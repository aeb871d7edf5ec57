// The chart editor's "Titles" tab: text, look and place of one of the
// chart's four titles, chosen in a combo.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QTabWidget>

#include "KivChart.h"

class QCheckBox;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class TComboFlat;
class TFormKivShape;

// The items of a title's alignment combo: left, centre, right.
int KivAlignmentIndex(TAlignment alignment);
TAlignment KivAlignmentOfIndex(int index);

class TFormKivTitle : public QDialog {
 public:
  TFormKivTitle(QWidget* owner, TChartTitle* title, TCustomChart* chart);
  ~TFormKivTitle() override;

  // The edited title.
  TChartTitle* TheTitle() const { return FTitle; }
  TCustomChart* Chart() const { return FChart; }
  // The chart's title at a combo index: 0 Title, 1 SubTitle, 2 SubFoot, 3 Foot.
  TChartTitle* TitleAt(int index) const;
  int TitleIndex(const TChartTitle* title) const;
  // Set while the controls load; the handlers then write nothing.
  bool Loading = true;

  TComboFlat* CBTitles;
  QTabWidget* PageControlTitle;
  QWidget* TabStyle;
  QWidget* TabPosition;
  QPlainTextEdit* MemoText;
  QPushButton* BEdit;
  QCheckBox* CBVisible;
  QCheckBox* CBAdjust;
  TComboFlat* CBAlign;
  QCheckBox* CBCustom;
  QSpinBox* SELeft;
  QSpinBox* SETop;
  QSpinBox* SEVertMargin;
  TFormKivShape* ShapeEditor = nullptr;

  void FormShow();
  // Makes the combo's title the edited one and reloads every control.
  void CBTitlesChange();
  // Selects a title by its combo index (tree mode) and loads it.
  void SelectTitle(int index);
  // Puts the page control back into the page after the tree mode showed it elsewhere.
  void ReparentPageControl();
  void TextChange();
  void EditClick();
  void VisibleClick();
  void AdjustClick();
  void AlignChange();
  void CustomClick();
  void LeftChange();
  void TopChange();
  void VertMarginChange();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  bool Editable() const { return FTitle && !Loading; }
  void LoadControls();
  void EnableCustom();
  TChartTitle* FTitle;
  TCustomChart* FChart;
  QPointer<QTabWidget> FPageControl;
};
