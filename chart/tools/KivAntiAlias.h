// The anti-aliased canvas (lines, outlines and curves drawn with smoothed edges on the
// chart's off-screen image) and the anti-alias tool that puts it under a chart and runs a
// list of bitmap filters over the chart's picture after every drawing.
#pragma once

#include <QRegion>
#include <QTransform>
#include <array>
#include <memory>

#include "KivChart.h"
#include "KivFilters.h"

enum TAntiAlias { aaYes, aaNo };

class TAntiAliasTool;

class TAntiAliasCanvas : public TKivCanvas3D {
 public:
  using TKivCanvas3D::Arc;
  using TKivCanvas3D::Ellipse;
  using TKivCanvas3D::LineTo;
  using TKivCanvas3D::MoveTo;
  using TKivCanvas3D::Polygon;
  using TKivCanvas3D::Polyline;
  using TKivCanvas3D::RoundRect;

  TAntiAliasCanvas() = default;
  // The class as the chart unit's KivAntiAliasCanvas names it.
  static const TClassInfo* StaticClass();
  ~TAntiAliasCanvas() override;

  TAntiAlias AntiAlias() const { return FAntiAlias; }
  void SetAntiAlias(TAntiAlias value);
  // Smoothing is in force: drawing through the off-screen image (not a vector device, not
  // straight onto a target) with AntiAlias on.
  bool Smoothing() const { return FActive; }
  void CheckBufferLines();
  // The current pen's dash pattern by stepping coordinate modulo 8; true for a solid pen.
  bool GetPenDots(std::array<bool, 8>& pattern) const;
  // Mix the pixel with the edge colour; the old colour keeps weight w1 (BlendColor1) or w2.
  void BlendColor1(int x, int y) { Blend(x, y, FW1); }
  void BlendColor2(int x, int y) { Blend(x, y, FW2); }
  // Start and end angles in degrees (y upwards) of an arc given by two radial points.
  static void CalcArcAngles(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4, double& start,
                            double& end);

  // The tool that made the canvas, told when the canvas goes.
  TAntiAliasTool* Tool = nullptr;

  void SetUseBuffer(bool value) override;
  void AssignVisiblePenColor(TPen* pen, TColor color) override;
  void Arc(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4) override;
  void Arc(int Left, int Top, int Right, int Bottom, double StartAngle, double EndAngle) override;
  void Donut(int XCenter, int YCenter, int XRadius, int YRadius, double StartAngle, double EndAngle,
             double HolePercent) override;
  void Ellipse(int X1, int Y1, int X2, int Y2) override;
  void LineTo(int X, int Y) override;
  void MoveTo(int X, int Y) override;
  void Pie(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4) override;
  void RoundRect(int X1, int Y1, int X2, int Y2, int X3, int Y3) override;
  void GradientFill(const TRect& r, TColor StartColor, TColor EndColor, TGradientDirection direction,
                    int Balance = 50, int RadialX = 0, int RadialY = 0) override;
  void Polyline(const TPoint* points, int high) override;
  void Polygon(const TPoint* points, int high) override;
  TRect InitWindow(TCanvas* canvas, TView3DOptions* options, TColor panelColor, bool Is3D,
                   const TRect& bounds) override;
  void PolygonFour() override;
  void SetBitmap(TBitmap* bitmap) override;

 private:
  // Takes the image, the clip and the transform that the next blends work with.
  void BeginPixels();
  void Blend(int x, int y, float w);
  QImage* FImage = nullptr;
  bool FHasClip = false;
  QRegion FClip;
  QTransform FTransform;
  void SetEdgeColor(TColor color);
  void OneLine(int x, int y);
  // The edge pixels of an elliptic arc round (cx, cy), angles in degrees growing clockwise on
  // the screen, in the edge colour.
  void ArcPixels(int cx, int cy, int rx, int ry, double start, double end);
  // The same arc as the plain canvas draws it: counter-clockwise from start to end.
  void CanvasArcPixels(int X1, int Y1, int X2, int Y2, double start, double end);
  // The colour an ellipse's or a pie's smoothed outline takes, and whether it gets one at all:
  // a solid pen's own; for any other pen the fill's edge is smoothed in the brush colour, unless
  // the brush is clear.
  bool OutlineColor(TColor& color);
  TAntiAlias FAntiAlias = aaYes;
  bool FActive = false;
  int FX = 0, FY = 0;
  TColor FEdgeColor = clBlack;
  uint8_t FR = 0, FG = 0, FB = 0;
  float FW1 = 0, FW2 = 1;
  bool FSmallDots = false;
  TPenStyle FPenStyle = psSolid;
  int FWidth = 1;
};

class TAntiAliasTool : public TKivCustomTool {
  KIV_CLASS(TAntiAliasTool, TKivCustomTool)

 public:
  explicit TAntiAliasTool(TComponent* owner = nullptr);
  ~TAntiAliasTool() override;

  bool AntiAlias() const;
  void SetAntiAlias(bool value);
  TFilterItems* Filters() const { return FFilters.get(); }
  void SetFilters(const TFilterItems* value) { FFilters->Assign(value); }
  // The tool's canvas, null once the canvas is gone.
  TAntiAliasCanvas* AntiAliasCanvas() const { return FCanvas; }
  // Puts the tool's canvas under the chart when the tool is active and smoothing is on.
  void CheckParentCanvas();
  // The chart's off-screen picture, null when its canvas keeps none.
  QImage* Bitmap() const;

  void SetActive(bool value) override;
  void SetParentChart(TCustomAxisPanel* chart) override;
  void ChartEvent(TChartToolEvent event) override;
  void DefineProperties(TFiler& filer) override;
  QString GetEditorClass() const override { return "TAntiAliasEditor"; }
  QString Description() const override;
  QString LongDescription() const override;

 private:
  friend class TAntiAliasCanvas;
  TAntiAliasCanvas* FCanvas = nullptr;
  bool FOwnsCanvas = false;  // not yet handed to a chart
  std::unique_ptr<TFilterItems> FFilters;
};
