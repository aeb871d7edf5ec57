// Chart tools of the tools unit: the annotation (a framed text box over the chart, with an
// optional callout to a target point) with its text shape, and the rotate tool (dragging
// turns the 3D view, optionally with an outline while dragging and inertia after release).
#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "KivChart.h"

class QTimer;

enum TAnnotationPosition { ppLeftTop, ppLeftBottom, ppRightTop, ppRightBottom, ppCenter };
extern const TEnumInfo AnnotationPositionInfo;

// A positioned shape with the inherited frame properties published.
class TKivShapePosition : public TKivCustomShapePosition {
  KIV_CLASS(TKivShapePosition, TKivCustomShapePosition)

 public:
  using TKivCustomShapePosition::TKivCustomShapePosition;
  TKivShapePosition() : TKivCustomShapePosition(nullptr) {}
  TChartPen* Frame() const { return Pen(); }
  void SetFrame(const TChartPen* v) { SetPen(v); }
};

// A positioned shape that owns a multi-line text, margins and an alignment, and measures
// and draws itself.
class TTextShape : public TKivShapePosition {
  KIV_CLASS(TTextShape, TKivShapePosition)

 public:
  explicit TTextShape(TCustomKivPanel* panel = nullptr);
  ~TTextShape() override;

  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool v);
  bool ClipText() const { return FClipText; }
  void SetClipText(bool v);
  // Shown over the box by the owning tool; the setter only stores.
  TCursor Cursor() const { return FCursor; }
  void SetCursor(TCursor v) { FCursor = v; }
  TMargins* Margins() const { return FMargins.get(); }
  void SetMargins(const TMargins* v);
  // Lines separated by KivLineSeparator.
  const QString& Text() const { return FText; }
  void SetText(const QString& v);
  TAlignment TextAlignment() const { return FTextAlignment; }
  void SetTextAlignment(TAlignment v);
  int Lines() const { return FLines; }

  // Measures the text into ShapeBounds at (0, 0); nothing without a panel.
  void CalcBounds(TCustomKivPanel* panel);
  // Frame, background and lines of text inside rect (relative to the panel's drawing
  // bounds); xOffset shifts every line.
  void DrawText(TCustomKivPanel* panel, const TRect& rect, int xOffset, int numLines);
  void Assign(const TPersistent* source) override;

 private:
  bool FAutoSize = true;
  bool FClipText = true;
  TCursor FCursor = crDefault;
  std::unique_ptr<TMargins> FMargins;
  QString FText;
  TAlignment FTextAlignment = taLeftJustify;
  int FLines = 0;
};

// The line or arrow from an annotation to its target point.
class TAnnotationCallout : public TCallout {
  KIV_CLASS(TAnnotationCallout, TCallout)

 public:
  TAnnotationCallout();
  int XPosition() const { return FX; }
  int YPosition() const { return FY; }
  int ZPosition() const { return FZ; }
  void SetXPosition(int v);
  void SetYPosition(int v);
  void SetZPosition(int v);
  // Where the callout leaves the box on its way to point.
  static TPoint CloserPoint(const TRect& rect, const TPoint& point);
  void Assign(const TPersistent* source) override;

 private:
  int FX = 0, FY = 0, FZ = 0;
};

class TAnnotationTool;
using TAnnotationClick = std::function<void(TAnnotationTool* sender, TMouseButton button, TShiftState shift,
                                            int x, int y)>;

class TAnnotationTool : public TKivCustomTool {
  KIV_CLASS(TAnnotationTool, TKivCustomTool)

 public:
  explicit TAnnotationTool(TComponent* owner = nullptr);
  ~TAnnotationTool() override;

  bool AutoSize() const { return FShape->AutoSize(); }
  void SetAutoSize(bool v) { FShape->SetAutoSize(v); }
  TAnnotationCallout* Callout() const { return FCallout.get(); }
  void SetCallout(const TAnnotationCallout* v) { FCallout->Assign(v); }
  bool ClipText() const { return FShape->ClipText(); }
  void SetClipText(bool v) { FShape->SetClipText(v); }
  TCursor Cursor() const { return FShape->Cursor(); }
  void SetCursor(TCursor v) { FShape->SetCursor(v); }
  TAnnotationPosition Position() const { return FPosition; }
  void SetPosition(TAnnotationPosition v);
  TKivUnits PositionUnits() const { return FPositionUnits; }
  void SetPositionUnits(TKivUnits v);
  TTextShape* Shape() const { return FShape.get(); }
  void SetShape(const TTextShape* v) { FShape->Assign(v); }
  QString Text() const { return GetText(); }
  void SetText(const QString& v) { FShape->SetText(v); }
  TAlignment TextAlignment() const { return FShape->TextAlignment(); }
  void SetTextAlignment(TAlignment v) { FShape->SetTextAlignment(v); }
  int Left() const { return FShape->Left(); }
  int Top() const { return FShape->Top(); }
  int Width() const { return FShape->Width(); }
  int Height() const { return FShape->Height(); }
  // The box moves (keeps its size) and leaves the preset positions.
  void SetLeft(int v);
  void SetTop(int v);
  // A different size switches AutoSize off.
  void SetWidth(int v);
  void SetHeight(int v);
  bool IsSizeStored() const { return !AutoSize(); }

  TNamedHandler<TNotifyEvent> OnAfterDraw;
  TNamedHandler<TNotifyEvent> OnBeforeDraw;
  TNamedHandler<TAnnotationClick> OnClick;
  TNamedHandler<TAnnotationClick> OnDblClick;

  virtual int GetXOffset() { return 0; }
  virtual void DrawText();
  virtual QString GetText() const { return FShape->Text(); }
  // The box in chart pixels; numLines and the text origin (x, y) come out too.
  virtual TRect GetTextBounds(int& numLines, int& x, int& y);

  void SetBounds(const TRect& r);
  TRect GetBounds();
  // The point lies in the box, edges included.
  bool Clicked(int x, int y);
  void Repaint();

  void ChartEvent(TChartToolEvent event) override;
  void ChartMouseEvent(TChartMouseEvent event, TMouseButton button, TShiftState shift, int x, int y) override;
  void SetParentChart(TCustomAxisPanel* chart) override;
  QString GetEditorClass() const override { return "TAnnotationToolEdit"; }
  QString Description() const override;
  QString LongDescription() const override;
  void Assign(const TPersistent* source) override;

 private:
  std::unique_ptr<TTextShape> FShape;
  std::unique_ptr<TAnnotationCallout> FCallout;
  TAnnotationPosition FPosition = ppLeftTop;
  TKivUnits FPositionUnits = muPixels;
};

// ---------------------------------------------------------------- rotate tool

enum TRotateToolStyles { rsAll, rsRotation, rsElevation };
extern const TEnumInfo RotateToolStylesInfo;


class TRotateTool : public TKivCustomTool {
  KIV_CLASS(TRotateTool, TKivCustomTool)

 public:
  explicit TRotateTool(TComponent* owner = nullptr);
  ~TRotateTool() override;

  TMouseButton Button() const { return FButton; }
  void SetButton(TMouseButton v) { FButton = v; }
  TCursor Cursor() const { return FCursor; }
  void SetCursor(TCursor v) { FCursor = v; }
  int Inertia() const { return FInertia; }
  void SetInertia(int v) { FInertia = v; }
  bool Inverted() const { return FInverted; }
  void SetInverted(bool v) { FInverted = v; }
  // The outline drawn while dragging (hidden by default: the chart repaints instead).
  TChartPen* Pen() const { return FOutlinePen.get(); }
  void SetPen(const TChartPen* v) override;
  int Speed() const { return FSpeed; }
  void SetSpeed(int v) { FSpeed = v; }
  TRotateToolStyles Style() const { return FStyle; }
  void SetStyle(TRotateToolStyles v) { FStyle = v; }
  TNamedHandler<TNotifyEvent> OnRotate;

  // Adds the deltas to the view's rotation and elevation, unwrapped.
  void Rotate(double rotationDelta, double elevationDelta);
  void DoRotation(double rotationDelta, double elevationDelta);
  static double RotationChange(bool fullRotation, double current, double delta);
  // An angle one step past a full turn either way, brought back into 0..360.
  static double WrapAngle(double degrees);
  static double ElevationChange(bool fullRotation, double current, double delta);

  bool Dragging() const { return FDragging; }
  double RotationDelta() const { return FDeltaRotation; }
  double ElevationDelta() const { return FDeltaElevation; }
  // Null until inertia first ran.
  QTimer* InertiaTimer() const { return FTimer; }
  // One inertia step (what the timer runs).
  void DoTimer();

  void ChartEvent(TChartToolEvent event) override;
  void ChartMouseEvent(TChartMouseEvent event, TMouseButton button, TShiftState shift, int x, int y) override;
  QString GetEditorClass() const override { return "TRotateToolEditor"; }
  QString Description() const override;
  QString LongDescription() const override;
  void Assign(const TPersistent* source) override;

 private:
  void DrawOutline();
  void ReleaseScreenCursor();
  std::unique_ptr<TChartHiddenPen> FOutlinePen;
  TMouseButton FButton = mbLeft;
  TCursor FCursor = crKivHand;
  int FInertia = 0;
  bool FInverted = false;
  int FSpeed = 50;
  TRotateToolStyles FStyle = rsAll;

  bool FDragging = false;
  bool FFirstMove = false;
  int FOldX = 0, FOldY = 0;
  bool FOldRepaint = true;
  bool FScreenCursorSet = false;
  double FDeltaRotation = 0, FDeltaElevation = 0;
  QTimer* FTimer = nullptr;
};

// The seventeen tools of this unit in gallery order, registered at start-up for the gallery and
// for chart files, and taken out of the tool registry at shut-down.
std::vector<const TClassInfo*> KivToolsUnitClasses();
void RegisterKivToolsUnit();
void UnRegisterKivToolsUnit();
