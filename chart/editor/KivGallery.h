// The series gallery dialogs, in which the user picks a series type (with a function, a
// variant and a colour palette), and the free functions that add series or change their type
// through them. The "GalleryMode" option chooses the standard gallery (tabs of pages over the
// gallery panel) or the alternate one (a list of types and the variants of the chosen type).
#pragma once

#include <QDialog>

#include "KivGalleryPanel.h"

class QCheckBox;
class QComboBox;
class QPushButton;
class QTabBar;

// The standard gallery.
class TKivGallery : public QDialog {
 public:
  explicit TKivGallery(QWidget* owner = nullptr);
  ~TKivGallery() override;

  QTabBar* TabTypes;  // "Series", "Functions"
  QTabBar* TabPages;  // one tab per gallery page
  TChartGalleryPanel* ChartGalleryPanel1;
  QWidget* GalleryWindow;  // the panel's window
  QWidget* P1;             // the bottom bar
  QCheckBox* CB3D;
  QCheckBox* CBSmooth;
  QComboBox* CBPalette;
  QPushButton* BOk;
  QPushButton* BCancel;
  // Only functions are listed.
  bool FunctionsOnly = false;

  void HideButtons();
  void HideFunctions();
  void SetPalette(int index);
  // The palette index of the selected item, -1 when none.
  int SelectedPaletteIndex() const;

  // What showing the form does (filling the pages); done once, also without showing.
  void FormShow();
  // Handlers (public so that tests drive them).
  void TabTypesChange();
  void TabPagesChange();
  void CBPaletteChange();
  void CB3DClick();
  void CBSmoothClick();

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  bool FFunctionsRemoved = false;
  bool FShown = false;
};

// ---------------------------------------------------------------- functions

// Shows the gallery chosen by "GalleryMode"; true when a type was chosen. The standard gallery
// starts from view3D and paletteIndex and greys the types that do not fit series (when
// checkValidSeries); the alternate one ignores series, showFunctions, checkValidSeries and the
// palette.
bool GetChartGalleryClass(QWidget* owner, TChartSeries* series, bool showFunctions, const TClassInfo*& seriesClass,
                          bool& view3D, const TClassInfo*& functionClass, bool checkValidSeries, int& variant,
                          int& paletteIndex);

// A new series of the type the user picks, owned by the series' owner (or the chart's owner
// without a series); null when cancelled, or when a series was given and the same plain type
// was picked.
TChartSeries* CreateNewSeriesGallery(QWidget* owner, TChartSeries* series, TCustomAxisPanel* chart,
                                     bool showFunctions, bool checkValidSeries, int& variant);
TChartSeries* CreateNewSeriesGallery(QWidget* owner, TCustomAxisPanel* chart);
// Changes series to the type the user picks, keeping its settings and points; series then
// points at the new series. Returns the new series, or null.
TChartSeries* ChangeSeriesTypeGallery(QWidget* owner, TChartSeries*& series);
// Changes every series of the chart to the type picked for its first series.
void ChangeAllSeriesGallery(QWidget* owner, TCustomAxisPanel* chart);
// The function class the user picks from the functions gallery, or null.
const TClassInfo* GetChartGalleryFunction(QWidget* owner);

// The window a gallery opened for a chart belongs to: the running modal window, else the
// chart's, else the active one.
QWidget* KivGalleryOwner(TCustomAxisPanel* chart);
