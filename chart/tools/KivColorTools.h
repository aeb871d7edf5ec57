// The colour line (a draggable line across the plotting area at one value of its axis) and
// the colour band (a filled range of an axis, with optional draggable edges).
#pragma once

#include <functional>
#include <memory>

#include "KivChart.h"

enum TColorLineStyle { clCustom, clMaximum, clCenter, clMinimum };
extern const TEnumInfo ColorLineStyleInfo;

// The axis' visible range in values, ordered as the axis runs on screen: v limited to it.
double KivLimitToVisibleRange(const TAxisMap& map, double v);

class TColorLineTool;
using TColorLineToolOnDrag = std::function<void(TColorLineTool* sender)>;

class TColorLineTool : public TKivCustomToolAxis {
  KIV_CLASS(TColorLineTool, TKivCustomToolAxis)

 public:
  explicit TColorLineTool(TComponent* owner = nullptr);

  bool AllowDrag() const { return FAllowDrag; }
  void SetAllowDrag(bool v) { FAllowDrag = v; }
  bool DragRepaint() const { return FDragRepaint; }
  void SetDragRepaint(bool v) { FDragRepaint = v; }
  bool Draw3D() const { return FDraw3D; }
  void SetDraw3D(bool v);
  bool DrawBehind() const { return FDrawBehind; }
  void SetDrawBehind(bool v);
  bool NoLimitDrag() const { return FNoLimitDrag; }
  void SetNoLimitDrag(bool v) { FNoLimitDrag = v; }
  TColorLineStyle Style() const { return FStyle; }
  void SetStyle(TColorLineStyle v);
  double Value() const { return FValue; }
  // Moves the line to a custom position (a stream keeps the stored style).
  void SetValue(double v);

  TNamedHandler<TColorLineToolOnDrag> OnBeginDragLine;
  TNamedHandler<TColorLineToolOnDrag> OnDragLine;
  TNamedHandler<TColorLineToolOnDrag> OnEndDragLine;
  // The owner's hook, called before OnEndDragLine.
  TColorLineToolOnDrag EndDragHook;

  // The chart drawn on: the one given by SetParent, else the parent chart.
  TCustomAxisPanel* Chart() const { return FDrawChart ? FDrawChart : ParentChart(); }
  virtual void SetParent(TCustomAxisPanel* panel) { FDrawChart = panel; }
  virtual void DoEndDragLine();

  bool Dragging() const { return FDragging; }
  // Where the line stands, by its style.
  double CalcValue() const;
  double LimitValue(double v) const;
  // Within two pixels of the line and inside the plotting rectangle.
  bool Clicked(int x, int y) const;
  // The parts drawn before the series (isBehind) or after everything.
  void DrawColorLine(bool isBehind);
  void InternalDrawLine(bool isBehind);

  void CanvasChanged() override;
  void ChartEvent(TChartToolEvent event) override;
  void ChartMouseEvent(TChartMouseEvent event, TMouseButton button, TShiftState shift, int x, int y) override;
  QString GetEditorClass() const override { return "TColorLineToolEditor"; }
  QString Description() const override;
  QString LongDescription() const override;
  void Assign(const TPersistent* source) override;

 private:
  void RepaintChart();
  // One pen stroke over the line, behind and in front (XOR: drawn twice it vanishes).
  void DrawXorLine(TCanvas3D* canvas);
  bool FAllowDrag = true;
  bool FDragRepaint = false;
  bool FDraw3D = true;
  bool FDrawBehind = false;
  bool FNoLimitDrag = false;
  TColorLineStyle FStyle = clCustom;
  double FValue = 0;
  bool FDragging = false;
  TCustomAxisPanel* FDrawChart = nullptr;
};

class TColorBandTool;
using TColorBandClick =
    std::function<void(TColorBandTool* sender, TMouseButton button, TShiftState shift, int x, int y)>;

class TColorBandTool : public TKivCustomToolAxis {
  KIV_CLASS(TColorBandTool, TKivCustomToolAxis)

 public:
  explicit TColorBandTool(TComponent* owner = nullptr);
  ~TColorBandTool() override;

  TColor Color() const { return FColor; }
  void SetColor(TColor v) { SetColorProperty(FColor, v); }
  // Shown over the band; 0 shows none.
  TCursor Cursor() const { return FCursor; }
  void SetCursor(TCursor v) { FCursor = v; }
  bool DrawBehind() const { return FDrawBehind; }
  void SetDrawBehind(bool v) { SetBooleanProperty(FDrawBehind, v); }
  bool DrawBehindAxes() const { return FDrawBehindAxes; }
  void SetDrawBehindAxes(bool v) { SetBooleanProperty(FDrawBehindAxes, v); }
  TChartPen* EndLinePen() const { return FEndLine->Pen(); }
  void SetEndLinePen(const TChartPen* v) { FEndLine->SetPen(v); }
  TChartPen* StartLinePen() const { return FStartLine->Pen(); }
  void SetStartLinePen(const TChartPen* v) { FStartLine->SetPen(v); }
  double EndValue() const { return FEndValue; }
  void SetEndValue(double v);
  double StartValue() const { return FStartValue; }
  void SetStartValue(double v);
  TKivGradient* Gradient() const { return FGradient.get(); }
  void SetGradient(const TKivGradient* v) { FGradient->Assign(v); }
  // Made on first use; setting null frees it.
  TKivPicture* GetPicture();
  TKivPicture* PictureIfAny() const { return FPicture.get(); }
  void SetPicture(const TKivPicture* v);
  bool ResizeEnd() const { return FEndLine->Active(); }
  void SetResizeEnd(bool v);
  bool ResizeStart() const { return FStartLine->Active(); }
  void SetResizeStart(bool v);
  TKivTransparency Transparency() const { return FTransparency; }
  void SetTransparency(TKivTransparency v) { SetIntegerProperty(FTransparency, v); }

  TNamedHandler<TColorBandClick> OnClick;
  TNamedHandler<TNotifyEvent> OnResized;

  // The private edges: in no tool list, drawn and fed mouse events by the band.
  TColorLineTool* StartLine() const { return FStartLine.get(); }
  TColorLineTool* EndLine() const { return FEndLine.get(); }

  // The band in chart pixels; empty without an axis or outside the axis range.
  TRect BoundsRect() const;
  int ZPosition() const;
  bool Clicked(int x, int y) const;
  void PaintBand();

  void SetAxis(TChartAxis* axis) override;
  void SetParentChart(TCustomAxisPanel* chart) override;
  void Loaded() override;
  void ChartEvent(TChartToolEvent event) override;
  void ChartMouseEvent(TChartMouseEvent event, TMouseButton button, TShiftState shift, int x, int y) override;
  QString GetEditorClass() const override { return "TColorBandToolEditor"; }
  QString Description() const override;
  QString LongDescription() const override;
  void Assign(const TPersistent* source) override;

 private:
  std::unique_ptr<TColorLineTool> MakeEdge();
  void SetLines();
  void DragLine(TColorLineTool* line);
  void EndDragLine(TColorLineTool* line);
  void FillBand(TCanvas3D* canvas, const TRect& r, int z);
  TColor FColor = clWhite;
  TCursor FCursor = crDefault;
  bool FDrawBehind = true;
  bool FDrawBehindAxes = false;
  double FStartValue = 0;
  double FEndValue = 0;
  TKivTransparency FTransparency = 0;
  std::unique_ptr<TKivGradient> FGradient;
  std::unique_ptr<TKivPicture> FPicture;
  std::unique_ptr<TColorLineTool> FStartLine;
  std::unique_ptr<TColorLineTool> FEndLine;
};

