// The rectangle tool: an annotation shown as a semi-transparent box at a position of its own,
// which the user moves with the mouse and resizes by its edges and corners. It also hands
// out a picture of the chart under the box.
#pragma once

#include <QRect>

#include "KivTools.h"
#include "NamedHandler.h"

class TBitmap;

class TRectangleTool : public TAnnotationTool {
  KIV_CLASS(TRectangleTool, TAnnotationTool)

 public:
  // What ClickedEdge answers: an edge, a corner, or none.
  enum TEdge {
    reNone = -1,
    reLeft = 0,
    reTop = 1,
    reRight = 2,
    reBottom = 3,
    reLeftTop = 4,
    reLeftBottom = 5,
    reRightTop = 6,
    reRightBottom = 7
  };

  explicit TRectangleTool(TComponent* owner = nullptr);

  bool AllowDrag() const { return FAllowDrag; }
  void SetAllowDrag(bool v) { FAllowDrag = v; }
  bool AllowResize() const { return FAllowResize; }
  void SetAllowResize(bool v) { FAllowResize = v; }

  TNamedHandler<TNotifyEvent> OnDragged;
  TNamedHandler<TNotifyEvent> OnDragging;
  TNamedHandler<TNotifyEvent> OnResized;
  TNamedHandler<TNotifyEvent> OnResizing;

  // The edge or corner within 3 pixels of a point inside the box, else reNone.
  int ClickedEdge(int x, int y);
  // A new bitmap (the caller owns it) of the box's size with the chart under the box:
  // whole, without the box, or as last drawn, box included, from the off-screen image.
  TBitmap* Bitmap(bool whole);

  // Run-time state.
  bool Dragging() const { return FDragging; }
  int Edge() const { return FEdge; }
  // True exactly when no edge is held.
  bool Resizing() const { return FEdge == reNone; }

  void ChartMouseEvent(TChartMouseEvent event, TMouseButton button, TShiftState shift, int x, int y) override;
  QString Description() const override;
  QString LongDescription() const override;
  void Assign(const TPersistent* source) override;

 protected:
  // The picture of the box: the box's size, and the part of the chart it shows, pixel for pixel
  // (past the chart's edges too). A file may give the box any size, even one of hundreds of
  // gigabytes: a side is cut far above any screen, and the picture shows the box from its top
  // left corner.
  struct TBoxPicture {
    int Width, Height;
    QRect Source;
  };
  TBoxPicture BoxPicture(const TRect& bounds) const;

 private:
  void MoveTo(int left, int top);
  void Resize(int x, int y);
  bool Hover(int x, int y);

  bool FAllowDrag = true;
  bool FAllowResize = true;
  bool FDragging = false;
  int FEdge = reNone;
  int FOffsetX = 0, FOffsetY = 0;
};

