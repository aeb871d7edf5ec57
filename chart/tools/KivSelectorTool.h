// The selector tool: a press picks one part of the chart (the chart itself, legend, axis,
// series, title, back wall, marks, axis title or an annotation) and four small handles show
// the pick; a picked text box can be dragged elsewhere, and the chart control can be resized
// from its bottom-right corner. Programs read the pick through Selection.
#pragma once

#include <QDialog>
#include <memory>

#include "KivChart.h"
#include "NamedHandler.h"
#include "KivFormTagged.h"

class QCheckBox;
class QSpinBox;
class TAnnotationTool;
class TButtonColor;
class TButtonPen;
class TComboFlat;

class TSelectorTool : public TKivCustomTool, public IKivEventListener {
  KIV_CLASS(TSelectorTool, TKivCustomTool)

 public:
  explicit TSelectorTool(TComponent* owner = nullptr);
  ~TSelectorTool() override;

  bool AllowDrag() const { return FAllowDrag; }
  void SetAllowDrag(bool v) { FAllowDrag = v; }
  bool AllowResizeChart() const { return FAllowResizeChart; }
  void SetAllowResizeChart(bool v) { FAllowResizeChart = v; }
  TCursor Cursor() const { return FCursor; }
  void SetCursor(TCursor v) { FCursor = v; }
  int HandleSize() const { return FHandleSize; }
  void SetHandleSize(int v) { SetIntegerProperty(FHandleSize, v); }

  TNamedHandler<TNotifyEvent> OnDragged;
  TNamedHandler<TNotifyEvent> OnDragging;
  TNamedHandler<TNotifyEvent> OnResized;
  TNamedHandler<TNotifyEvent> OnResizing;
  TNamedHandler<TNotifyEvent> OnSelected;

  // What is picked: the annotation, else by part the chart, axis, series, wall, marks, axis
  // title or text box.
  TPersistent* GetSelection() const;
  const TChartClickedPart& Part() const { return FPart; }
  TChartSeries* Series() const { return FPart.ASeries; }
  void SetSeries(TChartSeries* series);
  TAnnotationTool* Annotation() const { return FAnnotation; }
  void SetAnnotation(TAnnotationTool* annotation);
  TCustomChartWall* Wall() const { return FWall; }
  void SetWall(TCustomChartWall* wall);
  TKivCustomShapePosition* SelectedBox() const { return FBox; }
  TChartTitle* SelectedTitle() const;

  void ClearSelection();
  void EmptySelection();
  void StopDragging();
  bool ClickedCorner(int x, int y) const;
  bool Dragging() const { return FDragging; }
  bool Resizing() const { return FResizing; }
  virtual void DoSelected();

  void KivEvent(TKivEvent* event) override;
  void ChartEvent(TChartToolEvent event) override;
  void ChartMouseEvent(TChartMouseEvent event, TMouseButton button, TShiftState shift, int x, int y) override;
  void SetParentChart(TCustomAxisPanel* chart) override;
  QString Description() const override;
  QString LongDescription() const override;
  QString GetEditorClass() const override { return "TSelectorToolEditor"; }
  void Assign(const TPersistent* source) override;

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  bool Selected() const;
  TAnnotationTool* AnnotationAt(int x, int y) const;
  TChartClickedPart HitTest(int x, int y) const;
  void MouseDown(int x, int y);
  void MouseMove(int x, int y);
  void DrawHandles();
  void Handle(TCanvas3D* canvas, int x, int y, int z = 0, bool withZ = false);
  void Corners(TCanvas3D* canvas, const TRect& r, int z = 0, bool withZ = false);
  void SampleRange(TChartSeries* series, int& first, int& last, int& step) const;

  bool FAllowDrag = true;
  bool FAllowResizeChart = false;
  TCursor FCursor = crHandPoint;
  int FHandleSize = 3;

  TChartClickedPart FPart;
  TAnnotationTool* FAnnotation = nullptr;
  TKivCustomShapePosition* FBox = nullptr;
  TCustomChartWall* FWall = nullptr;
  bool FDragging = false, FMoved = false;
  int FOffsetX = 0, FOffsetY = 0;
  bool FResizing = false, FResized = false;
  TCustomAxisPanel* FListening = nullptr;
  // Cleared by the destructor: a drag-end handler may free the tool.
  std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};

class TSelectorToolEditor : public TKivEditorPage<TSelectorTool, QDialog> {
 public:
  explicit TSelectorToolEditor(QWidget* parent = nullptr);
  TButtonPen* ButtonPen1;
  TButtonColor* ButtonColor1;
  QSpinBox* UDSize;
  QCheckBox* CBAllowDrag;
  QCheckBox* CBResizeChart;
  TComboFlat* CBCursor;

  void FormShow();
  TSelectorTool* Tool() const { return FTool; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  TSelectorTool* FTool = nullptr;
  bool FLoading = false;
};
