// A scroll bar that the chart draws itself (no window control): the generic bar with its
// arrows, track, thumb, clicking, dragging and auto-repeat, and the bar that scrolls the
// chart's legend (its first shown item, or the page in a paged chart).
#pragma once

#include <memory>

#include "Controls.h"
#include "KivChart.h"
#include "NamedHandler.h"

class QTimer;
class TKivGradient;
class TKivPicture;
class TKivScrollBar;

enum TScrollThumbStyle { stsCustom, stsThumb1, stsThumb2, stsThumb3, stsThumb4 };
enum TKivScrollBarDrawStyle { dsAlways, dsWhenNeeded };
extern const TEnumInfo ScrollThumbStyleInfo;
extern const TEnumInfo KivScrollBarDrawStyleInfo;

// The program's thumb pictures "KivThumb1" .. "KivThumb4" (index 1..4).
QImage KivThumbImage(int index);

// The look of the thumb; every change repaints its tool.
class TScrollBarThumb : public TPersistent {
  KIV_CLASS(TScrollBarThumb, TPersistent)

 public:
  explicit TScrollBarThumb(TKivScrollBar* tool = nullptr);
  ~TScrollBarThumb() override;

  TChartBrush* Brush() const { return FBrush.get(); }
  void SetBrush(const TChartBrush* v);
  TKivGradient* Gradient() const { return FGradient.get(); }
  void SetGradient(const TKivGradient* v);
  TKivPicture* Image() const { return FImage.get(); }
  void SetImage(const TKivPicture* v);
  // Thumb length in pixels; 0 = proportional.
  int Size() const { return FSize; }
  void SetSize(int v);
  TScrollThumbStyle Style() const { return FStyle; }
  // The four styles load their picture, which then gives the thumb's length and the bar's size.
  void SetStyle(TScrollThumbStyle v);
  void Assign(const TPersistent* source) override;

 private:
  void Changed();
  TKivScrollBar* FTool;
  std::unique_ptr<TChartBrush> FBrush;
  std::unique_ptr<TKivGradient> FGradient;
  std::unique_ptr<TKivPicture> FImage;
  int FSize = 0;
  TScrollThumbStyle FStyle = stsCustom;
};

using TSetPositionEvent = std::function<void(TKivScrollBar* sender, int value)>;

class TKivScrollBar : public TKivCustomTool {
  KIV_CLASS(TKivScrollBar, TKivCustomTool)

 public:
  explicit TKivScrollBar(TComponent* owner = nullptr);
  ~TKivScrollBar() override;

  TChartBrush* ArrowBrush() const { return FArrowBrush.get(); }
  void SetArrowBrush(const TChartBrush* v);
  bool AutoRepeat() const { return FAutoRepeat; }
  void SetAutoRepeat(bool v) { FAutoRepeat = v; }
  TColor BackColor() const;
  void SetBackColor(TColor v);
  TBevelCut Bevel() const { return FBevel; }
  void SetBevel(TBevelCut v);
  TKivScrollBarDrawStyle DrawStyle() const { return FDrawStyle; }
  void SetDrawStyle(TKivScrollBarDrawStyle v);
  TKivGradient* Gradient() const { return FGradient.get(); }
  void SetGradient(const TKivGradient* v);
  int InitialDelay() const { return FInitialDelay; }
  void SetInitialDelay(int v) { FInitialDelay = v; }
  int MinThumbSize() const { return FMinThumbSize; }
  void SetMinThumbSize(int v) { SetIntegerProperty(FMinThumbSize, v); }
  int Size() const { return FSize; }
  void SetSize(int v);
  TScrollBarThumb* Thumb() const { return FThumb.get(); }
  void SetThumb(const TScrollBarThumb* v) { FThumb->Assign(v); }
  TChartBrush* ThumbBrush() const { return FThumb->Brush(); }
  void SetThumbBrush(const TChartBrush* v) { FThumb->SetBrush(v); }
  int ThumbSize() const { return FThumb->Size(); }
  void SetThumbSize(int v) { FThumb->SetSize(v); }
  bool Horizontal() const { return FHorizontal; }
  void SetHorizontal(bool v) { SetBooleanProperty(FHorizontal, v); }

  TNamedHandler<TNotifyEvent> OnChangeSize;
  TNamedHandler<TNotifyEvent> OnScrolled;
  TNamedHandler<TSetPositionEvent> OnSetPosition;

  // What a derived bar answers.
  virtual double CalcDelta(int a, int b);
  virtual int CurrentCount() { return 0; }
  virtual int DeltaMain() { return CurrentCount() / 4; }
  virtual int GetPosition() { return FPosition; }
  virtual void SetPosition(int value);
  virtual bool ShouldDraw(TRect& rect);
  virtual int TotalCount() { return 0; }

  // The geometry of the last drawing, from the reference rectangle.
  TRect Reference() const { return FRect; }
  TRect MainRect() const;
  TRect TrackRect() const;
  TRect DecrementRect() const;
  TRect IncrementRect() const;
  TRect ThumbRect() const;
  // Moves by d (clamped to the ends, a fraction rounded), then, when allowed, starts the
  // auto-repeat timer.
  void ApplyScroll(double d, bool allowRepeat);
  QTimer* RepeatTimer() const { return FTimer; }
  bool DraggingThumb() const { return FDragging; }
  bool DecrementOutlined() const { return FDecOutlined; }
  bool IncrementOutlined() const { return FIncOutlined; }

  void ChartEvent(TChartToolEvent event) override;
  void ChartMouseEvent(TChartMouseEvent event, TMouseButton button, TShiftState shift, int x, int y) override;
  void SetParentChart(TCustomAxisPanel* chart) override;
  QString GetEditorClass() const override { return QStringLiteral("TScrollBarEditor"); }
  QString Description() const override;
  void Assign(const TPersistent* source) override;

 protected:
  // Set by the derived bar while it decides whether to draw: no repaint.
  void SetHorizontalQuiet(bool v) { FHorizontal = v; }
  TRect FRect{0, 0, 0, 0};

 private:
  void Draw();
  void DrawArrow(const TRect& box, bool decrement);
  std::vector<TPoint> ArrowPoints(const TRect& box, bool decrement) const;
  void OutlineArrow(bool decrement);
  void ProcessClick(TPoint p);
  void ProcessMove(TPoint p);
  void Release();
  int Along(TPoint p) const { return FHorizontal ? p.x : p.y; }
  // The bar's size as laid out and drawn: a file's size reaches no further than a picture shows.
  int DrawnSize() const;

  std::unique_ptr<TChartBrush> FArrowBrush;
  bool FAutoRepeat = true;
  TBevelCut FBevel = bvRaised;
  TKivScrollBarDrawStyle FDrawStyle = dsAlways;
  std::unique_ptr<TKivGradient> FGradient;
  int FInitialDelay = 250;
  int FMinThumbSize = 4;
  int FSize = 18;
  std::unique_ptr<TScrollBarThumb> FThumb;
  bool FHorizontal = false;
  int FPosition = 0;
  int FThumbStart = 0, FThumbEnd = 0;
  TPoint FLast{0, 0};
  bool FDragging = false, FDecPressed = false, FIncPressed = false;
  bool FDecOutlined = false, FIncOutlined = false;
  QTimer* FTimer = nullptr;
};

// The scroll bar of the chart's legend: scrolls the legend's first shown item, or the page of
// a paged chart, and makes room for itself inside the legend.
class TLegendScrollBar : public TKivScrollBar {
  KIV_CLASS(TLegendScrollBar, TKivScrollBar)

 public:
  explicit TLegendScrollBar(TComponent* owner = nullptr);
  ~TLegendScrollBar() override;

  int CurrentCount() override;
  int DeltaMain() override;
  int GetPosition() override;
  void SetPosition(int value) override;
  bool ShouldDraw(TRect& rect) override;
  int TotalCount() override;
  void SetParentChart(TCustomAxisPanel* chart) override;
  QString Description() const override;
  QString LongDescription() const override;

 private:
  bool Paging() const;
  void Hook(TCustomAxisPanel* chart, bool install);
};

// The legend bar, registered for the gallery and for chart files.
void RegisterKivLegendScrollBar();
