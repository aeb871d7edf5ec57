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
  // Percent of the picture's size cut from each side before it is stretched back (50: the
  // centre half at twice its size; 0 the picture as it is; 100 the centre pixel; past 100 the
  // cuts cross and the pixel shown moves towards the bottom right).
  double Percent() const { return FPercent; }
  void SetPercent(double v);
  // The wheel never zooms out below WheelMinPercent; 0 (no enlargement) is set only in code.
  static constexpr double WheelMinPercent = 0.001, MaxPercent = 100;
  // Far below 0 the zoomed-out picture would grow past any size.
  static constexpr double MinDrawnPercent = -1000;
  // The percent the loupe draws a picture of that size with: at most the one whose cut still
  // leaves a pixel.
  double DrawnPercent(int width, int height) const;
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
