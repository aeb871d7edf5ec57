// The draw line tool: the user draws lines and simple figures over a chart with the mouse,
// selects one, moves it or drags its end points. Every figure is kept in axis values, so it
// follows zooming and scrolling, and the figures travel in chart files with the tool.
#pragma once

#include <functional>
#include <memory>

#include "KivChart.h"
#include "NamedHandler.h"

enum TDrawLineStyle { dlLine, dlHorizParallel, dlVertParallel, dlRectangle, dlEllipse };
extern const TEnumInfo DrawLineStyleInfo;

// A point in axis values.
struct TDrawLinePoint {
  double x = 0, y = 0;
};

// What a mouse press holds: the figure itself, one of its end handles, or the whole figure
// being moved.
enum TDrawLineHandle { chNone, chStart, chEnd, chSeries };

class TDrawLineTool;
// Sender is the tool, or the new line for OnNewLine fired by a line made with coordinates.
using TDrawLineEvent = std::function<void(TPersistent* sender)>;

class TDrawLine : public TCollectionItem {
  KIV_CLASS(TDrawLine, TCollectionItem)

 public:
  explicit TDrawLine(TCollection* collection);
  // Sets both points, tells the tool's OnNewLine and repaints.
  TDrawLine(TCollection* collection, double x0, double y0, double x1, double y1);
  ~TDrawLine() override;

  // The line's own pen, made on first use as a copy of the tool's pen.
  TChartPen* Pen() const;
  // Null drops the own pen; a pen is copied.
  void SetPen(const TChartPen* v);
  bool HasOwnPen() const { return FPen != nullptr; }
  // The pen the line is drawn with: its own, else the tool's.
  TChartPen* DrawPen() const;
  TDrawLineStyle Style() const { return FStyle; }
  void SetStyle(TDrawLineStyle v);
  double X0() const { return FX0; }
  double Y0() const { return FY0; }
  double X1() const { return FX1; }
  double Y1() const { return FY1; }
  void SetX0(double v) { SetCoordinate(FX0, v); }
  void SetY0(double v) { SetCoordinate(FY0, v); }
  void SetX1(double v) { SetCoordinate(FX1, v); }
  void SetY1(double v) { SetCoordinate(FY1, v); }
  // Plain stores, without repaint.
  void StoreStart(double x, double y);
  void StoreEnd(double x, double y);

  TDrawLineTool* Parent() const;
  // Pixel positions of the two points through the tool's axes.
  TPoint StartPixel() const;
  TPoint EndPixel() const;
  // The handle rectangle around a point.
  static TRect HandleRect(const TPoint& p);
  // Whether a pixel hits the figure (chNone) or one of its end handles.
  bool Clicked(int x, int y, TDrawLineHandle handle, int tolerance) const;
  void Assign(const TPersistent* source) override;

 private:
  void SetCoordinate(double& field, double v);
  void Repaint() const;
  mutable std::unique_ptr<TChartPen> FPen;
  TDrawLineStyle FStyle = dlLine;
  double FX0 = 0, FY0 = 0, FX1 = 0, FY1 = 0;
};

class TDrawLines : public TOwnedCollection {
  KIV_CLASS(TDrawLines, TOwnedCollection)

 public:
  explicit TDrawLines(TPersistent* owner) : TOwnedCollection(owner, TDrawLine::StaticClass()) {}
  TDrawLine* Get(int index) const { return static_cast<TDrawLine*>(Items(index)); }
  TDrawLine* operator[](int index) const { return Get(index); }
  // Assigns the line into item index.
  void Put(int index, const TDrawLine* line) { Get(index)->Assign(line); }
  // A new item with the four coordinates set through their setters.
  TDrawLine* AddLine(double x0, double y0, double x1, double y1);
  TDrawLine* Last() const { return Count() ? Get(Count() - 1) : nullptr; }
};

// The class of the lines drawn with the mouse (a descendant of TDrawLine).
extern const TClassInfo* KivDrawLineClass;

using TDrawLineSelecting = std::function<void(TDrawLineTool* sender, TDrawLine* line, bool& allowSelect)>;

class TDrawLineTool : public TKivCustomToolSeries {
  KIV_CLASS(TDrawLineTool, TKivCustomToolSeries)

 public:
  explicit TDrawLineTool(TComponent* owner = nullptr);
  ~TDrawLineTool() override;

  TMouseButton Button() const { return FButton; }
  void SetButton(TMouseButton v) { FButton = v; }
  int ClickTolerance() const { return FClickTolerance; }
  void SetClickTolerance(int v) { FClickTolerance = v; }
  bool EnableDraw() const { return FEnableDraw; }
  void SetEnableDraw(bool v) { FEnableDraw = v; }
  bool EnableSelect() const { return FEnableSelect; }
  // Turning it off drops the selection.
  void SetEnableSelect(bool v);
  TDrawLines* Lines() const { return FLines.get(); }
  void SetLines(const TDrawLines* v) { FLines->Assign(v); }
  bool SelectNewLines() const { return FSelectNewLines; }
  void SetSelectNewLines(bool v) { FSelectNewLines = v; }
  TDrawLineStyle Style() const { return FStyle; }
  void SetStyle(TDrawLineStyle v) { FStyle = v; }

  TNamedHandler<TDrawLineEvent> OnDraggedLine;
  TNamedHandler<TDrawLineEvent> OnDragLine;
  TNamedHandler<TDrawLineEvent> OnNewLine;
  TNamedHandler<TDrawLineEvent> OnSelect;
  TNamedHandler<TDrawLineSelecting> OnSelecting;

  TDrawLine* Selected() const { return FSelected; }
  void SetSelected(TDrawLine* line);
  // Frees the selected line, if any, and repaints.
  void DeleteSelected();
  // The figure under a pixel: the selected one first, then in order; null when none.
  TDrawLine* Clicked(int x, int y);
  // Axis values to pixels and back, through the series' axes (or the default ones).
  TPoint AxisPoint(double x, double y) const;
  TDrawLinePoint ScreenPoint(const TPoint& p) const;
  void DrawLine(const TPoint& p0, const TPoint& p1, TDrawLineStyle style);
  // The rubber band between the working points, drawn in not-xor mode: twice erases it.
  void RedrawLine(TDrawLine* line);
  virtual void ClipDrawingRegion();

  // Run-time state.
  bool Drawing() const { return FDrawing; }
  TDrawLineHandle Handle() const { return FHandle; }
  TPoint FromPoint() const { return FFrom; }
  TPoint ToPoint() const { return FTo; }

  void ChartEvent(TChartToolEvent event) override;
  void ChartMouseEvent(TChartMouseEvent event, TMouseButton button, TShiftState shift, int x, int y) override;
  QString GetEditorClass() const override { return "TDrawLineEdit"; }
  QString Description() const override;
  QString LongDescription() const override;
  void Assign(const TPersistent* source) override;

 private:
  friend class TDrawLine;
  // A mouse pixel on the chart's front plane (depth 0), where the figures and handles lie.
  TPoint PlanePoint(int x, int y) const;
  bool OnSelectedHandle(int x, int y, TDrawLineHandle handle) const;
  TDrawLine* InternalClicked(int x, int y, int tolerance, TDrawLineHandle handle);
  void DrawHandles();
  void MouseDown(int x, int y);
  void MouseMove(int x, int y);
  void MouseUp();
  void ShowKeptImage();

  TMouseButton FButton = mbLeft;
  int FClickTolerance = 0;
  bool FEnableDraw = true;
  bool FEnableSelect = true;
  std::unique_ptr<TDrawLines> FLines;
  bool FSelectNewLines = true;
  TDrawLineStyle FStyle = dlLine;

  TDrawLine* FSelected = nullptr;
  bool FDrawing = false;
  bool FDragged = false;
  TDrawLineHandle FHandle = chNone;
  TPoint FFrom{}, FTo{}, FLast{};
};

// The draw line tool, registered for the gallery and for chart files.
void RegisterKivDrawLineTool();
