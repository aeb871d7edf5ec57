// The editor page of the map series: global pen, brush, transparency and point size, the
// polygon list in which one polygon at a time is edited (text, Z, format, vertices), and the
// map's shadow.
#pragma once

#include <QDialog>
#include <memory>

#include "KivFormTagged.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class TButtonColor;
class TButtonGradient;
class TButtonPen;
class TChartGrid;
class TChartGridNavigator;
class TChartListBox;
class TCustomChart;
class TGrid3DSeriesEditor;
class TKivPolygon;
class TKivShadowEditor;
class TMapSeries;

class TMapSeriesEditor : public TKivEditorPage<TMapSeries, QDialog> {
 public:
  explicit TMapSeriesEditor(QWidget* parent = nullptr);
  ~TMapSeriesEditor() override;

  QTabWidget* PageControl1;
  QWidget* TabGlobal;
  TButtonPen* ButtonPen1;
  QPushButton* BMapBrush;
  QSpinBox* UDMapTransp;
  QCheckBox* CBTransp;
  QSpinBox* UDPointSize;
  QWidget* TabShapes;
  TChartListBox* ChartListBox1;
  QPushButton* SBAdd;
  QPushButton* SBDelete;
  QTabWidget* PageControl2;
  QWidget* TabValues;
  QLabel* ShapeIndex;
  QLineEdit* EText;
  QLineEdit* EditZ;
  QWidget* TabFormat;
  TButtonPen* ButtonPen2;
  QCheckBox* CBGlobalPen;
  QPushButton* BBrush;
  QCheckBox* CBGlobalBrush;
  TButtonGradient* BGradient;
  TButtonColor* ButtonColor1;
  QCheckBox* CBDefaultColor;
  QCheckBox* CBClosed;
  QCheckBox* CBVisible;
  QSpinBox* UDTransp;
  QWidget* TabPoints;
  TChartGrid* ChartGrid1;
  TChartGridNavigator* ChartGridNavigator1;
  QWidget* TabShadow;
  TKivShadowEditor* ShadowEditor = nullptr;
  TGrid3DSeriesEditor* Grid3DForm = nullptr;

  void FormShow();
  // The polygon made current the next time the page is shown.
  void SetPolygonToSelect(TKivPolygon* polygon) { FSelectPolygon = polygon; }
  // The polygon of the selected list item, null when none.
  TKivPolygon* Selected() const;
  TMapSeries* Series() const { return FMap; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FillList();
  void LoadSelection();
  void EnableTabs();
  void RefreshDefaultColor(TKivPolygon* polygon);
  void AddClick();
  void DeleteClick();
  void ZChanged();

  TMapSeries* FMap = nullptr;
  // Draws the polygons' colour symbols in the list: they belong to no chart.
  std::unique_ptr<TCustomChart> FSymbolChart;
  TKivPolygon* FSelectPolygon = nullptr;
  bool FBusy = false;
  bool FShowing = false;
};
