// The surface nearest-cell tool: follows the mouse over a surface series and highlights the
// cell under it, with the points of its row and column, by recolouring the surface's points;
// and its page, which edits the three colours.
#pragma once

#include "KivChart.h"
#include "KivToolSeriesEdit.h"
#include "NamedHandler.h"

class QCheckBox;
class TSurfaceSeries;

class TSurfaceNearestTool : public TKivCustomToolSeries {
  KIV_CLASS(TSurfaceNearestTool, TKivCustomToolSeries)

 public:
  explicit TSurfaceNearestTool(TComponent* owner = nullptr) : TKivCustomToolSeries(owner) {}

  TColor CellColor() const { return FCellColor; }
  void SetCellColor(TColor v) { SetColorProperty(FCellColor, v); }
  TColor ColumnColor() const { return FColumnColor; }
  void SetColumnColor(TColor v) { SetColorProperty(FColumnColor, v); }
  TColor RowColor() const { return FRowColor; }
  void SetRowColor(TColor v) { SetColorProperty(FRowColor, v); }
  // Fires whenever the mouse enters another cell or leaves the surface.
  TNamedHandler<TNotifyEvent> OnSelectCell;

  // The point answered by the surface's hit test for the cell under the mouse (-1 none).
  int Cell() const { return FCell; }
  TSurfaceSeries* Surface() const;
  // The current cell's column and row values: its point's X and Z, stepped by the cells'
  // orientation; both -1 without a cell.
  void GetRowCol(double& column, double& row) const;

  // Only surface series (and derived) are taken; any other series leaves the tool without.
  void SetSeries(TChartSeries* series) override;
  void ChartMouseEvent(TChartMouseEvent event, TMouseButton button, TShiftState shift, int x, int y) override;
  QString Description() const override;
  QString LongDescription() const override;
  QString GetEditorClass() const override { return QStringLiteral("TSurfaceNearest"); }

 private:
  // Paints the cell, its row and its column, or gives every point its palette colour back.
  void Recolor();
  TColor FCellColor = clRed;
  TColor FColumnColor = clGreen;
  TColor FRowColor = clBlue;
  int FCell = -1;
};

class TSurfaceNearest : public TKivEditorPage<TSurfaceNearestTool, TSeriesToolEditor> {
 public:
  explicit TSurfaceNearest(QWidget* parent = nullptr);
  TButtonColor* ButtonColor1;
  TButtonColor* ButtonColor2;
  TButtonColor* ButtonColor3;
  QCheckBox* CheckBox1;
  QCheckBox* CheckBox2;
  QCheckBox* CheckBox3;
  QCheckBox* CheckBox4;
  QCheckBox* CheckBox5;
  QCheckBox* CheckBox6;

  void FormShow() override;

 private:
  // Sets one of the tool's colours and shows it on its button.
  void SetColor(void (TSurfaceNearestTool::*set)(TColor), TButtonColor* button, TColor color);
  TSurfaceNearestTool* FSurfaceTool = nullptr;
  bool FLoading = false;
};

// The tool, registered for the gallery and for chart files.
void RegisterKivSurfaceTool();
