// The gallery panel: a grid of small live charts, one per registered series type (or per
// variant of one type), from which the user picks a type by its look. Cells are selected by
// mouse and keyboard, drawn smooth on request, greyed when they do not fit the series the
// gallery was opened for, and a focused cell opens a pop-up gallery of its type's variants.
#pragma once

#include <QString>
#include <memory>
#include <span>
#include <vector>

#include "KivChart.h"
#include "KivPanel.h"

class QDialog;
class QWidget;
class TChartGalleryPanel;

// The end colour of a selected cell's gradient.
extern TColor clKivGallery;

// One cell: a chart holding sample series of one type.
class TGalleryChart : public TCustomChart {
  KIV_CLASS(TGalleryChart, TCustomChart)

 public:
  explicit TGalleryChart(TComponent* owner);
  ~TGalleryChart() override;

  // The variant index (0 = the plain type).
  int Tag = 0;
  bool Enabled() const { return FEnabled; }
  // Disabled cells show the "no" cursor, take no clicks and are drawn grey.
  void SetEnabled(bool v);
  bool Focused() const { return FFocused; }
  // The selected look; Focus also takes the keyboard focus when the cell has a window.
  void Focus();
  void UnFocus();
  // The mouse is over the cell: a thin 3D frame around it (in the cell's colour once it left).
  bool Hot() const { return FHot; }

  TChartGalleryPanel* Gallery() const;
  void MouseEnter() override;
  void MouseLeave() override;
  void Paint() override;

 private:
  friend class TChartGalleryPanel;
  void AfterDraw();
  void DrawSmooth();
  bool FEnabled = true;
  bool FFocused = false;
  bool FHot = false;
  // The mouse has been over the cell: once left, the frame stays in the cell's colour.
  bool FEntered = false;
  bool FSmoothDrawing = false;
};

// The cells of a panel, in grid order; the list frees the cells it holds.
class TChartList {
 public:
  ~TChartList() { Clear(); }
  int Count() const { return int(FItems.size()); }
  TGalleryChart* Get(int index) const { return FItems.at(size_t(index)); }
  TGalleryChart* operator[](int index) const { return Get(index); }
  int IndexOf(const TGalleryChart* chart) const;
  void Add(TGalleryChart* chart) { FItems.push_back(chart); }
  void Clear();
  auto begin() const { return FItems.begin(); }
  auto end() const { return FItems.end(); }

 private:
  std::vector<TGalleryChart*> FItems;
};

class TChartGalleryPanel : public TCustomPanelNoCaption {
  KIV_CLASS(TChartGalleryPanel, TCustomPanelNoCaption)

 public:
  explicit TChartGalleryPanel(TComponent* owner = nullptr);
  ~TChartGalleryPanel() override;

  // Published.
  bool DisplaySub() const { return FDisplaySub; }
  void SetDisplaySub(bool v) { FDisplaySub = v; }
  bool FocusRotation() const { return FFocusRotation; }
  void SetFocusRotation(bool v) { FFocusRotation = v; }
  int NumRows() const { return FNumRows; }
  int NumCols() const { return FNumCols; }
  void SetNumRows(int v);
  void SetNumCols(int v);
  bool Smooth() const { return FSmooth; }
  void SetSmooth(bool v);
  bool View3D() const { return FView3D; }
  void SetView3D(bool v);
  TColor Color() const { return FColor; }
  void SetColor(TColor v);
  int BevelWidth() const { return FBevelWidth; }
  void SetBevelWidth(int v);
  int BorderWidth() const { return FBorderWidth; }
  void SetBorderWidth(int v);
  TNamedHandler<TNotifyEvent> OnSelectedChart;
  TNamedHandler<TNotifyEvent> OnChangeChart;
  TNamedHandler<TNotifyEvent> OnSubSelected;

  // State.
  TChartList Charts;
  int ChartWidth = 0;
  int ChartHeight = 0;
  TGalleryChart* SelectedChart = nullptr;
  // The series the gallery was opened for; not owned.
  TChartSeries* ReferenceSeries = nullptr;
  bool CheckValidSeries = false;
  bool FunctionsOnly = false;
  bool IsSubGallery = false;
  bool InitialSmooth = false;

  // Fills the panel with the registered types of one gallery page.
  void CreateGalleryPage(const QString& page);
  // Cells for the registered (non-function) types of the classes, in the given order.
  void CreateChartList(std::span<const TClassInfo* const> seriesClasses);
  TGalleryChart* CreateChart(const TKivSeriesType& type);
  // Frees every cell.
  void ClearCharts();
  bool ValidSeries(const TKivSeriesType& type, const QString& page) const;
  // False when no cell is selected; else the class of the selected cell's first series, that
  // series' function class (or null) and the cell's variant index.
  bool GetSeriesClass(const TClassInfo*& seriesClass, const TClassInfo*& functionClass, int& variant) const;
  virtual void SelectChart(TGalleryChart* chart);
  TGalleryChart* GetChart(int index) const;
  void ShowSelectedChart();
  void FindSelectedChart();
  // The sub-gallery of the selected cell's variants, shown modally.
  void ShowSubGallery();
  // Fills subPanel with one cell per variant of the class.
  static void CreateSubGallery(TChartGalleryPanel* subPanel, const TClassInfo* seriesClass);
  // Applies a theme to every cell and prepares the cells' series again.
  void UseTheme(const TClassInfo* themeClass);
  // Recomputes the cell size and places every cell.
  void ResizeCharts();

  static bool DefaultSmooth();
  static void SaveSmooth(bool value);
  static int DefaultMode();
  static void SaveMode(int value);

  // The arrow of the sub-gallery, with the cell's smooth halving: its origin in the cell.
  TPoint SubArrowOrigin(const TGalleryChart* chart) const;
  // Set while the sub-gallery is shown (its form and panel).
  QDialog* SubGalleryForm() const { return FSubForm; }
  TChartGalleryPanel* SubGalleryPanel() const { return FSubPanel; }

  // A window for the panel (and its cells) inside parent.
  QWidget* CreateWindow(QWidget* parent);

  void KeyDown(int& key, TShiftState shift) override;
  void Resize() override;
  void Paint() override;
  void Loaded() override;

 private:
  friend class TGalleryChart;
  TGalleryChart* CreateCell(const TKivSeriesType& type, bool giveVariant);
  // The cell's window inside the panel's, selecting the cell when it takes the focus.
  void AddCellWindow(TGalleryChart* chart, QWidget* parent);
  void PlaceChart(TGalleryChart* chart, int index);
  void SetCellMargins(TGalleryChart* chart);
  void PrepareSeries(TGalleryChart* chart, const TClassInfo* functionClass);
  void CellChosen(TGalleryChart* chart);
  void SubSelected();
  void FinishFill();
  bool FDisplaySub = true;
  bool FFocusRotation = true;
  int FNumRows = 3;
  int FNumCols = 4;
  bool FSmooth = false;
  bool FView3D = true;
  TColor FColor = clBtnFace;
  int FBevelWidth = 1;
  int FBorderWidth = 0;
  // The sub-gallery while it is shown.
  QDialog* FSubForm = nullptr;
  TChartGalleryPanel* FSubPanel = nullptr;
};
