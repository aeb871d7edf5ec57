// The standard line-type series: the line series base with its pen and null treatment, the
// series that draws a line, an area and a pointer per point (line, point and area series), and
// the fast line series for very large point counts. Every series draws from a draw context
// (canvas, both axes' value-to-pixel maps, the chart rectangle), so it is driven the same way
// by the chart's draw pipeline and directly by tests and benchmarks.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "KiEngine.h"
#include "KiEngineAxis.h"
#include "KivConst.h"
#include "ScopeGuard.h"

enum TTreatNullsStyle { tnDontPaint, tnSkip, tnIgnore };
extern const TEnumInfo TreatNullsStyleInfo;
enum TCustomSeriesStack { cssNone, cssOverlap, cssStack, cssStack100 };
extern const TEnumInfo CustomSeriesStackInfo;
enum TMultiArea { maNone, maStacked, maStacked100 };
extern const TEnumInfo MultiAreaInfo;
// The brush's own style names, so that the style shortcuts of series stream as brushes do.
const TEnumInfo& BrushStyleNames();

// Value to pixel of one axis without a call per value: the linear map inlined with the same
// arithmetic as TAxisMap (so the pixels are the same), anything else through the map.
class TKivPixelMap {
 public:
  TKivPixelMap() = default;
  explicit TKivPixelMap(const TAxisMap& map);
  int operator()(double value) const { return FLinear ? LinearPos(value) : FMap.CalcPosValue(value); }
  bool IsLinear() const { return FLinear; }
  // Only for linear maps. Without a branch, so that a loop of it vectorises.
  int LinearPos(double value) const {
    // The sign folded into the scale: negating is exact, so the sum is the map's own.
    double p = FBase + (value - FMin) * FStep;
    p = p != p ? FBase : p;  // not a number: the minimum's pixel
    p = std::min(std::max(p, -FClampD), FClampD);
    // Round half to even: exact for |p| < 2^51, which the clamp guarantees.
    return int((p + kRound) - kRound);
  }
  // LinearPos of n values into out.
  void LinearPositions(const double* values, int n, int* out) const {
    for (int i = 0; i < n; ++i) out[i] = LinearPos(values[i]);
  }
  // Two values at once (linear maps only), the same pixels as LinearPos.
  void LinearPos2(double a, double b, int& pa, int& pb) const {
#if defined(__SSE2__)
    // LinearPos in both lanes: not a number to the base, clamped, rounded half to even.
    __m128d p = _mm_add_pd(_mm_set1_pd(FBase),
                           _mm_mul_pd(_mm_sub_pd(_mm_set_pd(b, a), _mm_set1_pd(FMin)), _mm_set1_pd(FStep)));
    const __m128d nan = _mm_cmpunord_pd(p, p);
    p = _mm_or_pd(_mm_and_pd(nan, _mm_set1_pd(FBase)), _mm_andnot_pd(nan, p));
    p = _mm_min_pd(_mm_max_pd(p, _mm_set1_pd(-FClampD)), _mm_set1_pd(FClampD));
    const __m128d magic = _mm_set1_pd(kRound);
    const __m128i r = _mm_cvttpd_epi32(_mm_sub_pd(_mm_add_pd(p, magic), magic));
    pa = _mm_cvtsi128_si32(r);
    pb = _mm_cvtsi128_si32(_mm_srli_si128(r, 4));
#else
    pa = LinearPos(a);
    pb = LinearPos(b);
#endif
  }
  // Values strictly inside [low, high) map to the pixel for sure (linear maps; an empty range
  // when that cannot be told): a caller walking ascending values converts only near the edges
  // of a pixel.
  void PixelRange(int pixel, double& low, double& high) const;
  // Whether both are linear and put every value on the same pixel.
  bool SameLinearMap(const TKivPixelMap& other) const {
    return FLinear && other.FLinear && FMin == other.FMin && FScale == other.FScale && FBase == other.FBase &&
           FSign == other.FSign && FClamp == other.FClamp;
  }

 private:
  TAxisMap FMap;
  bool FLinear = false;
  // Added to a double and taken away again, it leaves the nearest integer.
  static constexpr double kRound = 6755399441055744.0;
  double FMin = 0, FScale = 0, FBase = 0, FSign = 1, FStep = 0, FClampD = 0;
  int FClamp = 0;
};

// ---------------------------------------------------------------- line series base

class TCustomLineSeries : public TChartSeries {
  KIV_CLASS(TCustomLineSeries, TChartSeries)

 public:
  explicit TCustomLineSeries(TComponent* owner);

  TChartPen* LinePen() const { return Pen(); }
  virtual void SetLinePen(const TChartPen* pen) { SetPen(pen); }
  TTreatNullsStyle TreatNulls() const { return FTreatNulls; }
  void SetTreatNulls(TTreatNullsStyle value);

  // Draws the visible points through a context of the caller's (what the chart's pipeline
  // does with the context it builds): the visible range, then DrawAllValues.
  void Draw(const TChartDrawContext& context) override;
  // The point index at a pixel, -1 when none.
  int Clicked(const TChartDrawContext& context, int x, int y) override = 0;
  using TChartSeries::Clicked;
  // The marks at the pixels of the context the points were drawn in.
  void DrawMarks(const TChartDrawContext& context) override;
  using TChartSeries::DrawMarks;
  virtual void DrawLegendShape(TCanvas3D* canvas, int index, const TRect& rect) = 0;
  // The legend's symbol on the chart's canvas.
  void DrawLegendShape(int index, const TRect& rect) override;
  // Gallery variants: their names (the first is "Normal"), and applying one by index.
  QStringList CreateSubGallery() const override { return {KivMsg_Normal}; }
  void SetSubGallery(int /*index*/) override {}

  void Assign(const TPersistent* source) override;

 protected:
  // The context of the pass in progress (a drawing or a hit test): the family's helpers read it
  // and the maps made from it, so each entry point opens a pass with the context it was given.
  const TChartDrawContext& Context() const { return *FLinePass; }
  TCanvas3D* Canvas() const { return FLinePass->Canvas; }
  bool PointIsNull(int index) const {
    const std::vector<TColor>* c = PointColors();
    return c != nullptr && size_t(index) < c->size() && (*c)[size_t(index)] == clNone;
  }
  // The maps of the pass' context, made once per pass.
  TKivPixelMap FXMap, FYMap;
  void PrepareMaps();
  // Opens a pass on context until the guard ends (nothing when it is the open pass already).
  [[nodiscard]] auto Pass(const TChartDrawContext& context) {
    const TChartDrawContext* outer = FLinePass;
    if (outer != &context) {
      FLinePass = &context;
      PrepareMaps();
    }
    return sysutils::ScopeGuard([this, outer] {
      if (FLinePass == outer) return;
      FLinePass = outer;
      if (outer != nullptr) PrepareMaps();
    });
  }
  bool InPassNow() const { return FLinePass != nullptr; }
  // f inside the open pass, else inside a pass on the chart's current context (marks and
  // positions asked for outside a drawing).
  template <class F>
  auto InPass(F f) {
    if (FLinePass != nullptr) return f();
    const TChartDrawContext context = CurrentContext();
    auto pass = Pass(context);
    return f();
  }

 private:
  const TChartDrawContext* FLinePass = nullptr;
  TTreatNullsStyle FTreatNulls = tnDontPaint;
};

// ---------------------------------------------------------------- line, point and area

class TCustomSeries;
using TSeriesClickPointerEvent = std::function<void(TCustomSeries* sender, int valueIndex, int x, int y)>;
using TOnGetPointerStyle = std::function<TSeriesPointerStyle(TChartSeries* sender, int valueIndex)>;

class TCustomSeries : public TCustomLineSeries {
  KIV_CLASS(TCustomSeries, TCustomLineSeries)

 public:
  explicit TCustomSeries(TComponent* owner);
  ~TCustomSeries() override;

  TSeriesPointer* Pointer() const { return FPointer.get(); }
  void SetPointer(const TSeriesPointer* v) { FPointer->Assign(v); }
  bool ClickableLine() const { return FClickableLine; }
  void SetClickableLine(bool v) { SetBooleanProperty(FClickableLine, v); }
  bool ColorEachLine() const { return FColorEachLine; }
  void SetColorEachLine(bool v) { SetBooleanProperty(FColorEachLine, v); }
  bool Dark3D() const { return FDark3D; }
  void SetDark3D(bool v) { SetBooleanProperty(FDark3D, v); }
  bool DrawArea() const { return FDrawArea; }
  void SetDrawArea(bool v) { SetBooleanProperty(FDrawArea, v); }
  bool DrawLine() const { return FDrawLine; }
  void SetDrawLine(bool v) { SetBooleanProperty(FDrawLine, v); }
  bool InvertedStairs() const { return FInvertedStairs; }
  void SetInvertedStairs(bool v) { SetBooleanProperty(FInvertedStairs, v); }
  TBrushStyle LineBrush() const { return Brush()->Style(); }
  void SetLineBrush(TBrushStyle v) { Brush()->SetStyle(v); }
  int LineHeight() const { return FLineHeight; }
  void SetLineHeight(int v) { SetIntegerProperty(FLineHeight, v); }
  TChartBrush* AreaChartBrush() const { return FAreaBrush.get(); }
  void SetAreaChartBrush(const TChartBrush* v) { FAreaBrush->Assign(v); }
  TBrushStyle AreaBrush() const { return FAreaBrush->Style(); }
  void SetAreaBrush(TBrushStyle v) { FAreaBrush->SetStyle(v); }
  TColor AreaColor() const { return FAreaColor; }
  void SetAreaColor(TColor v) { SetColorProperty(FAreaColor, v); }
  TChartPen* AreaLinesPen() const { return FAreaLinesPen.get(); }
  void SetAreaLinesPen(const TChartPen* v) { FAreaLinesPen->Assign(v); }
  TChartHiddenPen* OutLine() const { return FOutLine.get(); }
  void SetOutLine(const TChartHiddenPen* v) { FOutLine->Assign(v); }
  TKivShadow* Shadow() const { return FShadow.get(); }
  void SetShadow(const TKivShadow* v) { FShadow->Assign(v); }
  TCustomSeriesStack Stacked() const { return FStacked; }
  // Every series of the chart of this class takes the value.
  void SetStacked(TCustomSeriesStack v);
  bool Stairs() const { return FStairs; }
  void SetStairs(bool v) { SetBooleanProperty(FStairs, v); }
  TKivGradient* Gradient() const { return FGradient.get(); }
  void SetGradient(const TKivGradient* v) { FGradient->Assign(v); }
  int Transparency() const { return GetTransparency(); }
  // The gradient and transparency the drawing uses (a series may take another object's).
  virtual TKivGradient* GetGradient() const { return FGradient.get(); }
  virtual int GetTransparency() const { return FTransparency; }
  virtual void SetTransparency(int v);
  // Readies the pointer for point index before it is drawn or hit (nothing here).
  virtual void PreparePointer(int index) { (void)index; }
  TNamedHandler<TSeriesClickPointerEvent> OnClickPointer;
  // A visible pointer with its own click handler makes the series clickable too.
  bool RaiseClicked() const override {
    return TChartSeries::RaiseClicked() || (Pointer()->Visible() && bool(OnClickPointer));
  }
  TOnGetPointerStyle OnGetPointerStyle;

  void DrawAllValues(const TChartDrawContext& context) override;
  void DrawValue(const TChartDrawContext& context, int index) override;
  int Clicked(const TChartDrawContext& context, int x, int y) override;
  using TChartSeries::Clicked;
  virtual bool ClickedPointer(int index, int px, int py, int x, int y);
  void DrawLegendShape(TCanvas3D* canvas, int index, const TRect& rect) override;
  void CalcHorizMargins(int& left, int& right) override;
  void CalcVerticalMargins(int& top, int& bottom) override;
  double MaxYValue() override;
  double MinYValue() override;
  double MaxXValue() override;
  double MinXValue() override;
  int CalcXPos(int index) override;
  int CalcYPos(int index) override;
  // Pixels the marks need beyond the points: the callout's length and distance.
  virtual int CalcMarkLength();
  void DrawMark(int index, const QString& text, TSeriesMarkPosition& position) override;
  void SetParentChart(TCustomAxisPanel* chart) override;
  void SetSeriesColor(TColor color) override;
  // Stacked series share one depth slot: the highest taken so far.
  void CalcZOrder() override;

  // Sum of the origin values of the series stacked below this one at index.
  double PointOrigin(int index, bool sumAll);
  virtual bool SameClassOrigin(TCustomSeries* other);
  // Pixel of the area's origin at a point.
  virtual int GetOriginPos(int index);
  // The pointer symbol in the colour at a pixel.
  virtual void DrawPointer(int x, int y, TColor color, int index);
  // The same in context, outside a drawing of the series (tools marking a point).
  void DrawPointer(const TChartDrawContext& context, int x, int y, TColor color, int index) {
    auto pass = Pass(context);
    DrawPointer(x, y, color, index);
  }

  void Assign(const TPersistent* source) override;

 protected:
  // X is the plotted value (the horizontal line and area series).
  bool IsHorizontal() const { return !YMandatory(); }
  // The map of the axis of the plotted value: the context's while drawing, else the axis'.
  const TAxisMap& ValueAxisMap() const;
  // The plotted pixel of the value at index (stacked when stacking).
  int StackedPos(int index, double value);
  // The value a point is plotted at: its own, or on top of the same-class series before it.
  double StackedValue(int index, double value);
  // The pixel of a point in the current context (its plotted value stacked when stacking).
  TPoint PointPixel(int index);
  // Lowest or highest plotted value (stacked when stacking, nulls left out unless drawn).
  virtual double PlottedExtreme(bool maximum);
  // The area between the segment from last to p and the origins.
  std::array<TPoint, 4> AreaPiece(TPoint last, int lastOrigin, TPoint p, int origin) const;
  TColor AreaColorOf(TColor c) const;
  bool HasShownPointer() const;
  // The colour a point is drawn in by the pass under way: the shadow and outline passes stand
  // in for the series colour only, points with a colour of their own keep it.
  TColor DrawnColor(int index) const;

 private:
  void DrawPass();
  void DrawSegment(int index, int x, int y, TColor c, bool isNull, bool pointers);
  void DrawEnteringSegment(int index, int x, int y);
  // What the segment into (x, y) covers, widened by the pen: for the blend of a transparency.
  TRect SegmentBounds(int x, int y, int penWidth) const;
  // The 3D ribbon of the segment (with its front face) and the area piece under it.
  void DrawRibbon(int index, int x, int y, TColor c, TColor seriesColor, TChartPen* linePen);
  void DrawAreaPiece(int index, int x, int y, TColor c);
  // The area's side face at x, from y to the origin.
  void DrawAreaSide(int x, int y, TColor c);
  void SelectAreaPen(TColor c);
  std::unique_ptr<TSeriesPointer> FPointer;
  bool FClickableLine = true, FColorEachLine = true, FDark3D = true;
  bool FDrawArea = false, FDrawLine = false, FInvertedStairs = false, FStairs = false;
  int FLineHeight = 0;
  std::unique_ptr<TChartBrush> FAreaBrush;
  TColor FAreaColor = clDefault;
  std::unique_ptr<TChartPen> FAreaLinesPen;
  std::unique_ptr<TChartHiddenPen> FOutLine;
  std::unique_ptr<TKivShadow> FShadow;
  TCustomSeriesStack FStacked = cssNone;
  std::unique_ptr<TKivGradient> FGradient;
  int FTransparency = 0;
  // Drawing state.
  int FLastX = 0, FLastY = 0, FLastOrigin = 0, FOrigin = 0;
  TColor FLastColor = clDefault;
  bool FLastNull = false;
  double FSlope = 1;
  int FGradientEnd = 0;  // pixel of the highest value, for a 2D area gradient
  // Set for the shadow and outline passes: colour (clNone: the series'), pen, no pointers.
  TColor FPassColor = clNone;
  TChartPen* FPassPen = nullptr;
  bool FPassNoPointer = false;
};

class TLineSeries : public TCustomSeries {
  KIV_CLASS(TLineSeries, TCustomSeries)

 public:
  explicit TLineSeries(TComponent* owner);
  QString GetEditorClass() const override { return QStringLiteral("TCustomSeriesEditor"); }
  QStringList CreateSubGallery() const override;
  void SetSubGallery(int index) override;
  void Assign(const TPersistent* source) override;
};

// The line series turned: X is the plotted value, the points follow ascending Y.
class THorizLineSeries : public TLineSeries {
  KIV_CLASS(THorizLineSeries, TLineSeries)

 public:
  explicit THorizLineSeries(TComponent* owner);
  // The widest mark: marks stand beside their points.
  int CalcMarkLength() override;
};

class TPointSeries : public TCustomSeries {
  KIV_CLASS(TPointSeries, TCustomSeries)

 public:
  explicit TPointSeries(TComponent* owner);
  QString GetEditorClass() const override { return QStringLiteral("TSeriesPointerEditor"); }
  void SetColorEachPoint(bool value) override;
  // The series' transparency is its pointer's.
  int GetTransparency() const override;
  void SetTransparency(int v) override;
  virtual bool CanDoExtra() const { return true; }
  QStringList CreateSubGallery() const override;
  void SetSubGallery(int index) override;
  void PrepareForGallery(bool enabled) override;
  void Assign(const TPersistent* source) override;
};

class TAreaSeries : public TCustomSeries {
  KIV_CLASS(TAreaSeries, TCustomSeries)

 public:
  explicit TAreaSeries(TComponent* owner);
  QString GetEditorClass() const override { return QStringLiteral("TAreaSeriesEditor"); }
  double YOrigin() const { return FYOrigin; }
  void SetYOrigin(double v) { SetDoubleProperty(FYOrigin, v); }
  bool UseYOrigin() const { return FUseYOrigin; }
  void SetUseYOrigin(bool v) { SetBooleanProperty(FUseYOrigin, v); }
  int StackGroup() const { return FStackGroup; }
  void SetStackGroup(int v) { SetIntegerProperty(FStackGroup, v); }
  TMultiArea MultiArea() const;
  void SetMultiArea(TMultiArea v);

  int GetOriginPos(int index) override;
  bool SameClassOrigin(TCustomSeries* other) override;
  double PlottedExtreme(bool maximum) override;
  // A stacked area takes the slot of the first area it stacks on.
  void CalcZOrder() override;
  bool DrawSeriesForward(int index) const override;
  QStringList CreateSubGallery() const override;
  void SetSubGallery(int index) override;
  void PrepareForGallery(bool enabled) override;
  void GalleryChanged3D(bool is3D) override;
  void Assign(const TPersistent* source) override;

 private:
  void GalleryLook();
  double FYOrigin = 0;
  bool FUseYOrigin = false;
  int FStackGroup = 0;
};

// The area series turned: X is the plotted value, the area reaches to the left.
class THorizAreaSeries : public TAreaSeries {
  KIV_CLASS(THorizAreaSeries, TAreaSeries)

 public:
  explicit THorizAreaSeries(TComponent* owner);
  int NumSampleValues() const override { return 10; }
};

// ---------------------------------------------------------------- fast line

class TFastLineSeries : public TCustomLineSeries {
  KIV_CLASS(TFastLineSeries, TCustomLineSeries)

 public:
  explicit TFastLineSeries(TComponent* owner);
  QString GetEditorClass() const override { return QStringLiteral("TFastLineSeriesEditor"); }

  bool AutoRepaint() const { return FAutoRepaint; }
  void SetAutoRepaint(bool v) { FAutoRepaint = v; }
  bool DrawAllPoints() const { return FDrawAllPoints; }
  void SetDrawAllPoints(bool v) { SetBooleanProperty(FDrawAllPoints, v); }
  bool IgnoreNulls() const { return FIgnoreNulls; }
  void SetIgnoreNulls(bool v) { SetBooleanProperty(FIgnoreNulls, v); }
  bool InvertedStairs() const { return FInvertedStairs; }
  void SetInvertedStairs(bool v) { SetBooleanProperty(FInvertedStairs, v); }
  bool Stairs() const { return FStairs; }
  void SetStairs(bool v) { SetBooleanProperty(FStairs, v); }
  bool FastPen() const { return FFastPen; }
  // Points added without repainting are drawn with the canvas' own pen, its colour set in
  // place (KivSetDCPenColor); where the platform has no such call the switch stays as it is.
  void SetFastPen(bool v);

  void SetLinePen(const TChartPen* pen) override;
  void SetSeriesColor(TColor color) override;

  void DrawAllValues(const TChartDrawContext& context) override;
  void DrawValue(const TChartDrawContext& context, int index) override;
  // With AutoRepaint off, draws the segment into the new point onto the canvas of the context
  // set by SetIncrementalContext (or the chart's) instead of repainting.
  void NotifyNewValue(TChartSeries* sender, int index) override;
  // Where incremental drawing goes when the series is driven without a chart.
  void SetIncrementalContext(const TChartDrawContext* context) { FIncremental = context; }
  int Clicked(const TChartDrawContext& context, int x, int y) override;
  using TChartSeries::Clicked;
  void DrawLegendShape(TCanvas3D* canvas, int index, const TRect& rect) override;
  void PrepareLegendCanvas(TCanvas3D* canvas);
  using TChartSeries::PrepareLegendCanvas;
  void CalcHorizMargins(int& left, int& right) override;
  void CalcVerticalMargins(int& top, int& bottom) override;
  void DrawMark(int index, const QString& text, TSeriesMarkPosition& position) override;

  QStringList CreateSubGallery() const override;
  void SetSubGallery(int index) override;
  void Assign(const TPersistent* source) override;

 private:
  void PrepareCanvas();
  void MoveToPixel(int x, int y);
  void LineToPixel(int x, int y);
  // Plain 2D drawing of points from..to after the last pixel, by the pixel tests of DrawValue:
  // every point, the first point of each pixel column (X ascending), or every column cut to
  // the points that decide its pixels (X ascending, on a canvas that may cut).
  void DrawDistinctPixels(int from, int to);
  void DrawFirstOfColumns(int from, int to);
  void DrawReducedColumns(int from, int to);
  // The pixel columns of ascending X values from..to (and the point before), with the X values
  // at each column's ends: a drawing over the same map and range (this series' next paint, or
  // another fast line over the same X values) takes the cut after checking those ends only.
  struct TColumnCut {
    struct TColumn {
      int Start, X;
      double First, Last;
    };
    TKivPixelMap Map;
    int From = -1, To = -1;
    std::vector<TColumn> Columns;
  };
  // Whether the cut was made over this range and map, and some of its columns still hold their
  // values; the drawing checks the rest.
  bool CutMayFit(const TColumnCut& cut, int from, int to) const;
  // This series' own cut or another fast line's that may fit; null when none may.
  const TColumnCut* SharedCut(int from, int to) const;
  const TColumnCut& MakeCut(int from, int to);
  TColumnCut FCut;
  std::vector<QPoint> FKept;  // the points a reduced drawing hands the canvas
  bool FAutoRepaint = true, FDrawAllPoints = true, FFastPen = false, FIgnoreNulls = true;
  bool FInvertedStairs = false, FStairs = false;
  int FLastX = 0, FLastY = 0;
  const TChartDrawContext* FIncremental = nullptr;
};

// Draws a pointer symbol as a legend symbol.
void KivPointerDrawLegend(TCanvas3D* canvas, TSeriesPointer* pointer, TColor color, const TRect& rect,
                          bool drawPen, TSeriesPointerStyle style);

// The style of a legend symbol drawn with the pointer: the pointer's own, or what the series'
// pointer-style event answers. The event sees the pointer in the symbol's colour and may recolour it
// (color takes that colour); the pointer keeps its own colour afterwards.
TSeriesPointerStyle KivLegendPointerStyle(TChartSeries* series, TSeriesPointer* pointer,
                                          const TOnGetPointerStyle& event, int index, TColor& color);
