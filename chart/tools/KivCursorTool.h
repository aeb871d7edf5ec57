// The cursor tool: a crosshair over the chart (a horizontal line, a vertical line, both, or a
// scope figure with arms) that the user drags or that follows the mouse. It keeps its place as
// a pair of axis values, may snap to the nearest point of its series and reports every move.
#pragma once

#include <functional>

#include "KivChart.h"
#include "NamedHandler.h"

enum TCursorToolStyle { cssHorizontal, cssVertical, cssBoth, cssScope, cssScopeOnly };
enum TScopeCursorStyle { scsRectangle, scsCircle, scsDiamond, scsEmpty, scsCamera };
enum TSnapStyle { ssDefault, ssHorizontal, ssVertical };
extern const TEnumInfo CursorToolStyleInfo;
extern const TEnumInfo ScopeCursorStyleInfo;
extern const TEnumInfo SnapStyleInfo;

class TCursorTool;
using TCursorToolChangeEvent = std::function<void(TCursorTool* sender, int x, int y, double xValue,
                                                  double yValue, TChartSeries* series, int valueIndex)>;
using TCursorGetAxisRect = std::function<void(TCursorTool* sender, TRect& rect)>;

class TCursorTool : public TKivCustomToolSeries {
  KIV_CLASS(TCursorTool, TKivCustomToolSeries)

 public:
  // What a mouse position hits (Clicked) and what a drag holds.
  enum THit { hitNone = 0, hitHorizontal = 1, hitVertical = 2, hitBoth = 3 };

  explicit TCursorTool(TComponent* owner = nullptr);

  int ClickTolerance() const { return FClickTolerance; }
  void SetClickTolerance(int v) { FClickTolerance = v; }
  bool FollowMouse() const { return FFollowMouse; }
  void SetFollowMouse(bool v) { FFollowMouse = v; }
  int HorizSize() const { return FHorizSize; }
  void SetHorizSize(int v) { SetIntegerProperty(FHorizSize, v); }
  int VertSize() const { return FVertSize; }
  void SetVertSize(int v) { SetIntegerProperty(FVertSize, v); }
  int ScopeSize() const { return FScopeSize; }
  void SetScopeSize(int v) { SetIntegerProperty(FScopeSize, v); }
  TScopeCursorStyle ScopeStyle() const { return FScopeStyle; }
  void SetScopeStyle(TScopeCursorStyle v);
  bool Snap() const { return FSnap; }
  void SetSnap(bool v) { FSnap = v; }
  TSnapStyle SnapStyle() const { return FSnapStyle; }
  void SetSnapStyle(TSnapStyle v) { FSnapStyle = v; }
  TCursorToolStyle Style() const { return FStyle; }
  void SetStyle(TCursorToolStyle v);
  bool UseSeriesZ() const { return FUseSeriesZ; }
  void SetUseSeriesZ(bool v) { SetBooleanProperty(FUseSeriesZ, v); }
  // Limits the cursor to the chart's plotting rectangle instead of its axes' rectangle.
  bool UseChartRect() const { return FUseChartRect; }
  void SetUseChartRect(bool v) { SetBooleanProperty(FUseChartRect, v); }

  double XValue() const { return FXValue; }
  double YValue() const { return FYValue; }
  void SetXValue(double v);
  void SetYValue(double v);

  TNamedHandler<TCursorToolChangeEvent> OnChange;
  TNamedHandler<TCursorToolChangeEvent> OnSnapChange;
  TCursorGetAxisRect OnGetAxisRect;

  // The cursor's pixel position (-1, -1 until it is first placed).
  TPoint Position() const { return TPoint{FX, FY}; }
  int Dragging() const { return FDragging; }
  int LastSnap() const { return FLastSnap; }

  TRect GetAxisRect();
  // The axes' rectangle, narrowed round (x, y) by HorizSize and VertSize when useSize is set.
  TRect MouseRectangle(int x, int y, bool useSize);
  bool InMouseRectangle(int x, int y, bool useSize);
  THit Clicked(int x, int y);
  // The nearest visible point of the series to the cursor's values by the distance that
  // style and SnapStyle choose; -1 (and difference -1) when there is none.
  int NearestPoint(TCursorToolStyle style, double& difference);
  // Moves the values onto the nearest point when snapping; the index or -1.
  int SnapToPoint();
  void CalcValuePositions(int x, int y);
  void CalcScreenPositions();
  // Draws the cursor in exclusive-or mode: drawing it twice erases it.
  void RedrawCursor();
  virtual void Changed(int valueIndex);

  void SetSeries(TChartSeries* series) override;
  void SetParentChart(TCustomAxisPanel* chart) override;
  void ChartEvent(TChartToolEvent event) override;
  void ChartMouseEvent(TChartMouseEvent event, TMouseButton button, TShiftState shift, int x, int y) override;
  QString GetEditorClass() const override { return "TCursorToolEditor"; }
  QString Description() const override;
  QString LongDescription() const override;
  void Assign(const TPersistent* source) override;

 private:
  int Z() const;
  TPoint To2D(int x, int y);
  void DoChange();
  void MoveCursor(int x, int y);
  void DrawScope(TCanvas3D* canvas, int z);
  void SetCursorValue(double& field, double v);

  int FClickTolerance = 3;
  bool FFollowMouse = false;
  int FHorizSize = 0;
  int FVertSize = 0;
  int FScopeSize = 4;
  TScopeCursorStyle FScopeStyle = scsRectangle;
  bool FSnap = false;
  TSnapStyle FSnapStyle = ssDefault;
  TCursorToolStyle FStyle = cssBoth;
  bool FUseSeriesZ = false;
  bool FUseChartRect = false;
  double FXValue = 0, FYValue = 0;
  bool FHasValues = false;
  int FX = -1, FY = -1;
  int FDragging = hitNone;
  int FLastSnap = -1;
};

