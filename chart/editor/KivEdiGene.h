// The chart editor's "General" page (zoom, scrolling, the chart's cursor and
// every font of the chart under one font editor), the navigator that pages a
// chart's points and prints its pages, and the print preview with it.
#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "Controls.h"
#include "KivNavigator.h"

class TPicture;

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class TButtonPen;
class TCustomAxisPanel;
class TCustomChart;
class TKivFont;
class TKivFontEditor;

// Pages the points of a chart (the chart's TChartPage) and prints its pages.
class TChartPageNavigator : public TCustomKivNavigator {
 public:
  explicit TChartPageNavigator(QWidget* parent = nullptr);

  // Only panels with axes page: any other panel leaves the navigator without one.
  void SetPanel(TCustomKivPanel* panel) override;
  void SetChart(TCustomAxisPanel* chart);
  TCustomAxisPanel* Chart() const;
  int PageCount() override;
  // One page prints at once; more pages ask which ones first.
  void Print() override;
  void EnableButtons() override;
  void BtnClick(TKivNavigateBtn button) override;
  void DoKivEvent(TKivEvent* event) override;
};

// The cursor's picture at the system cursor size becomes the picture's graphic; a value the
// screen does not know clears the picture.
void KivPreviewCursor(TCursor cursor, TPicture* picture);
// A "Preview:" image shows the cursor's picture; pointing at it shows the cursor itself.
void KivShowCursorPreview(QLabel* image, TCursor cursor, const QString& name = QString());

// The print preview of panel with a page navigator; the panel is repainted afterwards.
void ChartPreview(QWidget* owner, TCustomKivPanel* panel);

class TFormKivGeneral : public QDialog {
 public:
  TFormKivGeneral(QWidget* owner, TCustomChart* chart);
  ~TFormKivGeneral() override;

  TCustomChart* Chart() const { return FChart; }

  QTabWidget* PageControl1;
  QWidget* TabZoom;
  QWidget* TabScroll;
  QWidget* TabCursor;
  QWidget* TabFonts;

  // Zoom.
  QCheckBox* CBAllowZoom;
  QCheckBox* CBAnimatedZoom;
  QLabel* LSteps;
  QSpinBox* SEAniZoomSteps;
  QLabel* LMinPixels;
  QSpinBox* SEZoomMinPixels;
  QLabel* LZoomDir;
  QComboBox* CBZoomDir;
  QLabel* LZoomMouse;
  QComboBox* CBZoomMouse;
  QCheckBox* CBUpLeft;
  TButtonPen* BZoomPen;
  QPushButton* BZoomPattern;

  // Scroll.
  QGroupBox* RGPanning;
  QRadioButton* RBNone;
  QRadioButton* RBHorizontal;
  QRadioButton* RBVertical;
  QRadioButton* RBBoth;
  QLabel* LScrollMouse;
  QComboBox* CBScrollMouse;

  // Cursor.
  QLabel* LCursor;
  QComboBox* CBCursor;
  QLabel* LPreview;
  QLabel* ImageCursor;
  QPushButton* BLoad;

  // Fonts: the entries' texts, several selectable, and one editor.
  QListWidget* LBFonts;
  QWidget* PanelFont;
  TKivFontEditor* FontEditor = nullptr;

  // The font of each entry of LBFonts.
  TKivFont* EntryFont(int index) const;
  // The font being edited (null between edits).
  TKivFont* EditedFont() const { return FEditedFont; }

  void FormShow();
  void CBAllowZoomClick();
  void RGPanningClick();
  void CBCursorChange();
  void BZoomPatternClick();
  // Fills the font list; the chart title's font is then edited.
  void FillFonts();
  // The entry now current is edited.
  void LBFontsClick();
  // Ends the edit of the current font: it gets back its own change handler.
  void EndFontEdit();

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void AddFont(const QString& text, TKivFont* font);
  void FontChanged();
  void EnableZoomControls();
  void ShowCursorPreview();
  // "&Load...": a cursor file becomes the chart's cursor.
  void BLoadClick();

  TCustomChart* FChart;
  std::vector<TKivFont*> FFonts;  // parallel to LBFonts
  TKivFont* FEditedFont = nullptr;
  std::unique_ptr<TKivFont> FSavedFont;
  std::function<void()> FFontOwnChange;
  bool FLoading = true;
};
