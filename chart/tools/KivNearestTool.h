// The nearest point tool: follows the mouse and marks the point of its series nearest to it
// with a figure and a line from the mouse, repainting the chart or drawing in XOR mode.
#pragma once

#include <memory>

#include "KivChart.h"
#include "NamedHandler.h"

enum TNearestToolStyle { hsNone, hsCircle, hsRectangle, hsDiamond, hsSeries };
extern const TEnumInfo NearestToolStyleInfo;

class TNearestTool : public TKivCustomToolSeries {
  KIV_CLASS(TNearestTool, TKivCustomToolSeries)

 public:
  explicit TNearestTool(TComponent* owner = nullptr);
  ~TNearestTool() override;

  bool DrawLine() const { return FLinePen->Visible(); }
  void SetDrawLine(bool v) { FLinePen->SetVisible(v); }
  bool FullRepaint() const { return FFullRepaint; }
  void SetFullRepaint(bool v) { FFullRepaint = v; }
  TChartPen* LinePen() const { return FLinePen.get(); }
  void SetLinePen(const TChartPen* v) { FLinePen->Assign(v); }
  // Half size of the figure in pixels.
  int Size() const { return FSize; }
  void SetSize(int v) { SetIntegerProperty(FSize, v); }
  TNearestToolStyle Style() const { return FStyle; }
  void SetStyle(TNearestToolStyle v);

  // Fires after every mouse move that looks for the point again.
  TNamedHandler<TNotifyEvent> OnChange;

  // The marked point (-1 none) and where the mouse was last.
  int Point = -1;
  TPoint MousePos() const { return FMouse; }

  // The series' point under (x, y) by its own hit test, else the visible point nearest in
  // pixels (nulls skipped unless includeNulls); -1 when none is nearer than 10000 pixels.
  static int GetNearestPoint(TChartSeries* series, int x, int y, bool includeNulls = false);
  // Draws the marker (in XOR mode without FullRepaint, so that drawing it again erases it).
  void PaintHint();

  void ChartEvent(TChartToolEvent event) override;
  void ChartMouseEvent(TChartMouseEvent event, TMouseButton button, TShiftState shift, int x, int y) override;
  QString GetEditorClass() const override { return "TNearestToolEdit"; }
  QString Description() const override;
  QString LongDescription() const override;
  void Assign(const TPersistent* source) override;

 private:
  // The series draws its own symbol at the point, with the tool's pen.
  void DrawSeriesPoint(TChartSeries* series);
  // An XOR marker drawn outside a paint shows in the window without a redraw.
  void ShowXorDrawing();
  bool FFullRepaint = true;
  std::unique_ptr<TChartPen> FLinePen;
  int FSize = 20;
  TNearestToolStyle FStyle = hsCircle;
  TPoint FMouse{0, 0};
};

