// The magnify tool: a loupe, a rectangle (or circle) on the chart that shows the chart under it
// enlarged. It follows the mouse when asked, is dragged and resized like the rectangle tool,
// and the mouse wheel over it changes the enlargement.
#pragma once

#include "KivRectangleTool.h"

class TMagnifyTool : public TRectangleTool {
  KIV_CLASS(TMagnifyTool, TRectangleTool)

 public:
  explicit TMagnifyTool(TComponent* owner = nullptr);
  ~TMagnifyTool() override;

  bool Circled() const { return FCircled; }
  void SetCircled(bool v) { SetBooleanProperty(FCircled, v); }
  bool FollowMouse() const { return FFollowMouse; }
  void SetFollowMouse(bool v) { FFollowMouse = v; }
  // The loupe's outline.
  TChartPen* Pen() const { return FOutline.get(); }
  void SetPen(const TChartPen* v) override;
  // Percent of the picture's size cut from its sides before it is stretched back (50: the
  // centre half at twice its size; 0 the picture as it is). Kept within 0 to 100: beyond either
  // end the cut sides would cross and the loupe would show a pixel off its centre.
  double Percent() const { return FPercent; }
  void SetPercent(double v);
  // The wheel never zooms out below WheelMinPercent; 0 (no enlargement) is set only in code.
  static constexpr double WheelMinPercent = 0.001, MaxPercent = 100;
  // What the loupe draws with: past 100 the zoom's sides cross (a mirrored, off-centre picture),
  // far below 0 the zoomed-out picture grows past any size.
  static constexpr double MinDrawnPercent = -1000;
  bool Smooth() const { return FSmooth; }
  void SetSmooth(bool v) { SetBooleanProperty(FSmooth, v); }
  // Percent added or taken per wheel event over the loupe; 0 switches the wheel off.
  int WheelZoom() const { return FWheelZoom; }
  void SetWheelZoom(int v) { FWheelZoom = v; }

  void ChartEvent(TChartToolEvent event) override;
  void ChartMouseEvent(TChartMouseEvent event, TMouseButton button, TShiftState shift, int x, int y) override;
  void WheelMouseEvent(TWheelMouseEvent event, int delta, int x, int y) override;
  void SetParentChart(TCustomAxisPanel* chart) override;
  QString Description() const override;
  QString LongDescription() const override;
  QString GetEditorClass() const override { return "TMagnifyToolEditor"; }
  void Assign(const TPersistent* source) override;

 private:
  void DrawLoupe();
  // The chart under the loupe, not yet enlarged (the caller owns it).
  TBitmap* SourcePicture(const TRect& r);
  bool FCircled = false;
  bool FFollowMouse = false;
  std::unique_ptr<TChartPen> FOutline;
  double FPercent = 50;
  bool FSmooth = false;
  int FWheelZoom = 5;
};
