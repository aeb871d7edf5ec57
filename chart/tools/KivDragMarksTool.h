// The drag marks tool: the user moves the marks of a series, or of every series, with the
// mouse; a moved mark keeps its place as a user-placed position of its series.
#pragma once

#include <functional>

#include "KivChart.h"
#include "NamedHandler.h"

class TDragMarksTool;
using TDragMarkEvent =
    std::function<void(TDragMarksTool* sender, int index, TMouseButton button, TShiftState shift, int x, int y)>;

class TDragMarksTool : public TKivCustomToolSeries {
  KIV_CLASS(TDragMarksTool, TKivCustomToolSeries)

 public:
  explicit TDragMarksTool(TComponent* owner = nullptr);

  TNamedHandler<TDragMarkEvent> OnDraggedMark;
  TNamedHandler<TDragMarkEvent> OnDraggingMark;

  // The mark held (-1 none) and its series.
  int DragIndex() const { return FIndex; }
  TChartSeries* DragSeries() const { return FDragSeries; }
  // Every series whose marks were placed by hand gets its automatic placement back: the
  // tool's series, or every series of the chart without one.
  void ResetPositions();

  void ChartMouseEvent(TChartMouseEvent event, TMouseButton button, TShiftState shift, int x, int y) override;
  QString GetEditorClass() const override { return "TDragMarksToolEditor"; }
  QString Description() const override;
  QString LongDescription() const override;

 private:
  // The series to look at, the topmost drawn first.
  std::vector<TChartSeries*> Candidates() const;
  int FIndex = -1;
  TChartSeries* FDragSeries = nullptr;
  TPoint FLast{0, 0};
};

