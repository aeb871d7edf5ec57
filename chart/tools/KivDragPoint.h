// The drag point tool: a press on a point of its series grabs it, and while the button is held
// the point's X value, Y value or both follow the mouse through the series' axes.
#pragma once

#include <functional>

#include "KivChart.h"
#include "KivToolSeriesEdit.h"
#include "NamedHandler.h"

class QButtonGroup;
class QGroupBox;

enum TDragPointStyle { dsX, dsY, dsBoth };
extern const TEnumInfo DragPointStyleInfo;

class TDragPointTool;
using TDragPointToolEvent = std::function<void(TDragPointTool* sender, int index)>;

class TDragPointTool : public TKivCustomToolSeries {
  KIV_CLASS(TDragPointTool, TKivCustomToolSeries)

 public:
  explicit TDragPointTool(TComponent* owner = nullptr);

  TDragPointStyle DragStyle() const { return FDragStyle; }
  void SetDragStyle(TDragPointStyle v) {
    if (FDragStyle == v) return;
    FDragStyle = v;
    Repaint();
  }
  TNamedHandler<TDragPointToolEvent> OnDragPoint;
  // The point being dragged, -1 when none.
  int DragIndex() const { return FIndex; }

  // The value of a pixel on axis; an axis without range first gets a tiny one.
  static double AxisValue(TChartAxis* axis, int pixel);

  void ChartMouseEvent(TChartMouseEvent event, TMouseButton button, TShiftState shift, int x, int y) override;
  QString Description() const override;
  QString LongDescription() const override;
  QString GetEditorClass() const override { return "TDragPointToolEdit"; }
  void Assign(const TPersistent* source) override;

 private:
  TDragPointStyle FDragStyle = dsBoth;
  int FIndex = -1;
};

class TDragPointToolEdit : public TKivEditorPage<TDragPointTool, TSeriesToolEditor> {
 public:
  explicit TDragPointToolEdit(QWidget* parent = nullptr);
  QGroupBox* RGStyle;
  QButtonGroup* RGStyleButtons;
  TComboFlat* CBCursor;

  void FormShow() override;

 private:
  TDragPointTool* DragTool() const { return Edited(); }
  bool FLoading = false;
};
