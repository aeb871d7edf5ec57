// The Gantt drag tool: the user moves a bar of a Gantt series along the time axis by
// dragging it, or moves its start or end by dragging near that end.
#pragma once

#include <functional>

#include "KivChart.h"
#include "NamedHandler.h"

class TGanttSeries;

enum TGanttToolBarPart { pbStart, pbAll, pbEnd };
extern const TEnumInfo GanttToolBarPartInfo;

class TGanttTool;
using TGanttDragEvent = std::function<void(TGanttTool* sender, int ganttBar)>;
using TGanttResizeEvent = std::function<void(TGanttTool* sender, int ganttBar, TGanttToolBarPart barPart)>;

class TGanttTool : public TKivCustomToolSeries {
  KIV_CLASS(TGanttTool, TKivCustomToolSeries)

 public:
  explicit TGanttTool(TComponent* owner = nullptr);

  bool AllowDrag() const { return FAllowDrag; }
  void SetAllowDrag(bool v) { SetBooleanProperty(FAllowDrag, v); }
  bool AllowResize() const { return FAllowResize; }
  void SetAllowResize(bool v) { SetBooleanProperty(FAllowResize, v); }
  TCursor CursorDrag() const { return FCursorDrag; }
  void SetCursorDrag(TCursor v) { SetIntegerProperty(FCursorDrag, v); }
  TCursor CursorResize() const { return FCursorResize; }
  void SetCursorResize(TCursor v) { SetIntegerProperty(FCursorResize, v); }
  int MinPixels() const { return FMinPixels; }
  void SetMinPixels(int v) { SetIntegerProperty(FMinPixels, v); }

  TNamedHandler<TGanttDragEvent> OnDragBar;
  TNamedHandler<TGanttResizeEvent> OnResizeBar;

  // The series when it is a Gantt series, else null: the tool then does nothing.
  TGanttSeries* Gantt() const;
  // The bar held by the mouse (-1 none) and which part of it.
  int DragBar() const { return FBar; }
  TGanttToolBarPart DragPart() const { return FPart; }
  // The first bar on whose row (x, y) lies within MinPixels of an end, and which end; -1 none.
  int BarEndAt(int x, int y, TGanttToolBarPart& part) const;

  void ChartMouseEvent(TChartMouseEvent event, TMouseButton button, TShiftState shift, int x, int y) override;
  QString GetEditorClass() const override { return "TGanttToolEditor"; }
  QString Description() const override;
  QString LongDescription() const override;
  void Assign(const TPersistent* source) override;

 private:
  double AxisValue(int x) const;
  void MoveBar(int x);
  bool FAllowDrag = true;
  bool FAllowResize = true;
  TCursor FCursorDrag = crHandPoint;
  TCursor FCursorResize = crSizeWE;
  int FMinPixels = 5;
  int FBar = -1;
  TGanttToolBarPart FPart = pbAll;
  double FLastValue = 0;
};

// The tool, registered for the gallery and for chart files.
void RegisterKivGanttTool();
