// The print preview form: printer choice and setup, orientation, print
// margins (numbers or dragging in the preview), proportional printing, print
// detail, smooth rendering, page navigation and printing.
#pragma once

#include <QDialog>
#include <functional>
#include <memory>

#include "KivNavigator.h"
#include "KivPreviewPanel.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;
class QWidget;
class TKivPanelHost;

// When true, showing the preview form switches the printer to landscape.
extern bool KivChangePaperOrientation;

// Makes the page navigator of a preview form (the form becomes its parent).
using TKivNavigatorClass = std::function<TCustomKivNavigator*(QWidget* parent)>;

class TChartPreview : public QDialog {
 public:
  explicit TChartPreview(QWidget* parent = nullptr);
  ~TChartPreview() override;

  TKivPreviewPanel* PreviewPanel() const { return FPreview.get(); }
  // Hides the "Close" button's panel, for a form embedded in another.
  void HideCloseButton();

  // Set by the creator before showing; none by default.
  TKivNavigatorClass PageNavigatorClass;
  TCustomKivNavigator* PageNavigator() const { return FNavigator; }

  QWidget* PanelTop;
  QLabel* LPrinter;
  QComboBox* CBPrinters;
  QPushButton* BSetupPrinter;
  QPushButton* BPrint;
  QWidget* PanelClose;
  QPushButton* BClose;
  QWidget* PanelLeft;
  QGroupBox* Orientation;
  QRadioButton* RBPortrait;
  QRadioButton* RBLandscape;
  QGroupBox* GBMargins;
  QSpinBox* SETopMa;
  QSpinBox* SELeftMa;
  QSpinBox* SEBotMa;
  QSpinBox* SERightMa;
  QGroupBox* ChangeDetailGroup;
  QLabel* LMore;
  QLabel* LNormal;
  QSlider* TBDetail;
  QPushButton* BReset;
  QCheckBox* CBMargins;
  QCheckBox* CBProp;
  QCheckBox* CBSmooth;
  TKivPanelHost* PreviewHost;

  // What showing the form does; runs from the show event.
  void FormShow();
  // Margins of the panel when the form was shown.
  const TRect& OldMargins() const { return FOldMargins; }
  // "&Print": the navigator prints when it has more than one page.
  void PrintClick();

 protected:
  void showEvent(QShowEvent* event) override;
  // Escape is "Close": the form closes with OK.
  void reject() override;

 private:
  TCustomKivPanel* Panel() const { return FPreview->Panel(); }
  void FillPrinters();
  void EnablePrinting();
  void ShowOrientation();
  void RefreshMargins();
  void SetUpDowns(const TRect& m);
  void MarginChanged(QSpinBox* edit, int side);
  void ChangeMargins(TKivPreviewPanel* sender, bool disableProportional, const TRect& margins);
  void PrinterChosen(int index);
  void OrientationClick();
  void SetupClick();
  void PropClick();
  void ResetClick();

  std::unique_ptr<TKivPreviewPanel> FPreview;
  TCustomKivNavigator* FNavigator = nullptr;
  TRect FOldMargins{0, 0, 0, 0};
  bool FUpdating = true;
  bool FChangingProp = false;
  bool FFilling = false;
};

// Shows the preview of panel modally, with a page navigator when one is given; the panel is
// repainted afterwards.
void KivPreview(QWidget* owner, TCustomKivPanel* panel, const TKivNavigatorClass& navigator = {});
