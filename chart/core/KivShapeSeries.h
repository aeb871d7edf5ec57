// The shape series: one geometric shape with text inside, between the series' first two
// points, read as pixels, as axis values, or as an axis position plus a pixel size. Charts
// use it to annotate an area of the plot with a framed text box that moves with the axes.
#pragma once

#include <memory>

#include "KiEngine.h"
#include "KiEngineAxis.h"

enum TChartShapeStyle {
  chasRectangle,
  chasCircle,
  chasVertLine,
  chasHorizLine,
  chasTriangle,
  chasInvertTriangle,
  chasLine,
  chasDiamond,
  chasCube,
  chasCross,
  chasDiagCross,
  chasStar,
  chasPyramid,
  chasInvertPyramid
};
extern const TEnumInfo ChartShapeStyleInfo;
enum TChartShapeXYStyle { xysPixels, xysAxis, xysAxisOrigin };
extern const TEnumInfo ChartShapeXYStyleInfo;
enum TKivVertAlign { vaTop, vaCenter, vaBottom };
extern const TEnumInfo KivVertAlignInfo;

class TChartShape : public TChartSeries {
  KIV_CLASS(TChartShape, TChartSeries)

 public:
  explicit TChartShape(TComponent* owner);
  ~TChartShape() override;

  // Published.
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment v);
  TKivFont* Font() const { return FFont.get(); }
  void SetFont(const TKivFont* v);
  TKivGradient* Gradient() const { return FGradient.get(); }
  void SetGradient(const TKivGradient* v) { FGradient->Assign(v); }
  TStringList* Text() const { return FText.get(); }
  virtual void SetText(const TStrings* lines);
  bool RoundRectangle() const { return FRoundRectangle; }
  void SetRoundRectangle(bool v) { SetBooleanProperty(FRoundRectangle, v); }
  TChartShapeStyle Style() const { return FStyle; }
  void SetStyle(TChartShapeStyle v);
  int Transparency() const { return FTransparency; }
  void SetTransparency(int v) { SetIntegerProperty(FTransparency, std::clamp(v, 0, 100)); }
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool v) { SetBooleanProperty(FTransparent, v); }
  TKivVertAlign VertAlign() const { return FVertAlign; }
  void SetVertAlign(TKivVertAlign v);
  TChartShapeXYStyle XYStyle() const { return FXYStyle; }
  void SetXYStyle(TChartShapeXYStyle v);
  // The corners: X and Y of points 0 and 1; reading or writing adds the missing points.
  double X0() { return Corner(0, true); }
  double Y0() { return Corner(0, false); }
  double X1() { return Corner(1, true); }
  double Y1() { return Corner(1, false); }
  void SetX0(double v) { SetCorner(0, true, v); }
  void SetY0(double v) { SetCorner(0, false, v); }
  void SetX1(double v) { SetCorner(1, true, v); }
  void SetY1(double v) { SetCorner(1, false, v); }

  // The series colour is the brush colour.
  void SetSeriesColor(TColor color) override;

  void AddDefaultPoints();
  virtual TRect GetShapeRectangle();
  void SetShapeRectangle(const TRect& r);
  // Oriented and at least one pixel wide and high.
  TRect GetAdjustedRectangle();
  bool UseAxis() const override { return FXYStyle != xysPixels; }
  void CalcZOrder() override;
  // One shape, not points: it never draws interleaved with series of its depth slot.
  bool MoreSameZOrder() const override { return false; }
  int CalcXPosValue(double value) override;
  int CalcYPosValue(double value) override;

  void DrawValue(const TChartDrawContext& context, int index) override;
  void DrawShape(TCanvas3D* canvas, bool is3D, const TRect& r);
  void DrawText(const TRect& r);
  // The legend symbol is the shape itself, flat.
  void DrawLegendShape(int index, const TRect& rect) override;
  int Clicked(const TChartDrawContext& context, int x, int y) override;
  using TChartSeries::Clicked;

  int AddSampleValues(int count, bool onlyMandatory = false) override;
  QStringList CreateSubGallery() const override;
  void SetSubGallery(int index) override;
  void PrepareForGallery(bool enabled) override;
  bool IsValidSourceOf(TChartSeries* series) override { return series->Is<TChartShape>() && series != this; }
  QString GetEditorClass() const override { return QStringLiteral("TChartShapeEditor"); }
  void Assign(const TPersistent* source) override;

 private:
  double Corner(int index, bool x);
  void SetCorner(int index, bool x, double v);
  bool Is3D() const { return FPass.IsOpen() && FPass.Context().View3D && FXYStyle != xysPixels; }

  TAlignment FAlignment = taCenter;
  TKivVertAlign FVertAlign = vaCenter;
  TChartShapeStyle FStyle = chasCircle;
  TChartShapeXYStyle FXYStyle = xysAxis;
  bool FRoundRectangle = false, FTransparent = false;
  int FTransparency = 0;
  std::unique_ptr<TKivFont> FFont;
  std::unique_ptr<TKivGradient> FGradient;
  std::unique_ptr<TStringList> FText;
};
