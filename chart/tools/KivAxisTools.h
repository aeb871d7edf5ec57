// Tools that scroll an axis with the mouse: the axis arrows (clickable arrows at one or both
// ends of the axis, each click moving the range by a share of it) and the axis scroll (dragging
// on the axis itself moves its range and that of the axes sharing its series).
#pragma once

#include <functional>

#include "KivChart.h"
#include "NamedHandler.h"

enum TAxisArrowToolPosition { aaStart, aaEnd, aaBoth };
extern const TEnumInfo AxisArrowToolPositionInfo;

class TAxisArrowTool;
using TAxisArrowClickEvent = std::function<void(TAxisArrowTool* sender, bool atStart)>;

class TAxisArrowTool : public TKivCustomToolAxis {
  KIV_CLASS(TAxisArrowTool, TKivCustomToolAxis)

 public:
  // Which arrow a point hits.
  enum THit { hitNone = -1, hitStart = 0, hitEnd = 1 };

  explicit TAxisArrowTool(TComponent* owner = nullptr);

  int HeadWidth() const { return FHeadWidth; }
  void SetHeadWidth(int v) { SetIntegerProperty(FHeadWidth, v); }
  int Length() const { return FLength; }
  void SetLength(int v) { SetIntegerProperty(FLength, v); }
  TAxisArrowToolPosition Position() const { return FPosition; }
  void SetPosition(TAxisArrowToolPosition v);
  bool ScrollInverted() const { return FScrollInverted; }
  void SetScrollInverted(bool v) { FScrollInverted = v; }
  // Percent of the axis range per click; 0 leaves clicks alone.
  int ScrollPercent() const { return FScrollPercent; }
  void SetScrollPercent(int v) { FScrollPercent = v; }
  int SizePercent() const { return FSizePercent; }
  void SetSizePercent(int v) { SetIntegerProperty(FSizePercent, v); }
  TNamedHandler<TAxisArrowClickEvent> OnClick;

  THit ClickedArrow(int x, int y) const;
  // Moves the axis (and its opposite axis where a series spans both) by delta values, unless
  // the chart's OnAllowScroll vetoes it.
  void ScrollAxis(double delta);

  void ChartEvent(TChartToolEvent event) override;
  void ChartMouseEvent(TChartMouseEvent event, TMouseButton button, TShiftState shift, int x, int y) override;
  QString GetEditorClass() const override { return "TAxisArrowToolEditor"; }
  QString Description() const override;
  QString LongDescription() const override;
  void Assign(const TPersistent* source) override;

 private:
  void DrawArrow(int position, int length, int z);
  int FHeadWidth = 8;
  int FLength = 16;
  TAxisArrowToolPosition FPosition = aaBoth;
  bool FScrollInverted = false;
  int FScrollPercent = 10;
  int FSizePercent = 50;
};

// Without an axis it scrolls whichever visible axis is under the mouse.
class TAxisScrollTool : public TKivCustomToolAxis {
  KIV_CLASS(TAxisScrollTool, TKivCustomToolAxis)

 public:
  using TKivCustomToolAxis::TKivCustomToolAxis;

  bool ScrollInverted() const { return FScrollInverted; }
  void SetScrollInverted(bool v) { FScrollInverted = v; }
  // The axis a drag holds; null while idle.
  TChartAxis* ScrolledAxis() const { return FScrolled; }

  TChartAxis* AxisUnderMouse(int x, int y) const;

  void ChartMouseEvent(TChartMouseEvent event, TMouseButton button, TShiftState shift, int x, int y) override;
  QString GetEditorClass() const override { return "TAxisScrollEditor"; }
  QString Description() const override;
  QString LongDescription() const override;

 private:
  void ScrollBy(int pixels);
  bool FScrollInverted = false;
  TChartAxis* FScrolled = nullptr;
  int FOldX = 0, FOldY = 0;
};

