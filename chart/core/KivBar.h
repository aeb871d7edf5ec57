// The bar series: vertical and horizontal bars from an origin to each point's value, laid out
// side by side or stacked with the other bar series of their class, in 13 shapes (2D and 3D).
// A bar series draws from the draw context the chart sets (canvas, both axes' maps, the chart
// rectangle and the series' depth), so tests drive it without a chart's draw pipeline.
#pragma once

#include <functional>
#include <memory>

#include "KiEngine.h"
#include "KiEngineAxis.h"

enum TBarStyle {
  bsRectangle,
  bsPyramid,
  bsInvPyramid,
  bsCilinder,
  bsEllipse,
  bsArrow,
  bsRectGradient,
  bsCone,
  bsBevel,
  bsSlantCube,
  bsDiamond,
  bsInvArrow,
  bsInvCone
};
extern const TEnumInfo BarStyleInfo;
enum TMultiBar { mbNone, mbSide, mbStacked, mbStacked100, mbSideAll, mbSelfStack };
extern const TEnumInfo MultiBarInfo;

class TCustomBarSeries;
using TGetBarStyleEvent = std::function<void(TCustomBarSeries* sender, int valueIndex, TBarStyle& style)>;

// A bar's gradient ends in the point's colour: it has no end colour of its own.
class TBarSeriesGradient : public TCustomKivGradient {
  KIV_CLASS(TBarSeriesGradient, TCustomKivGradient)

 public:
  explicit TBarSeriesGradient(TNotifyCallback onChange = {});
  bool Relative() const { return FRelative; }
  void SetRelative(bool v);
  // The direction a bar series of this orientation starts with (and does not store).
  TGradientDirection DirectionDefault = gdTopBottom;
  bool IsDirectionStored() const { return Direction() != DirectionDefault; }
  void Assign(const TPersistent* source) override;

 private:
  bool FRelative = false;
};

class TCustomBarSeries : public TChartSeries {
  KIV_CLASS(TCustomBarSeries, TChartSeries)

 public:
  explicit TCustomBarSeries(TComponent* owner);
  ~TCustomBarSeries() override;

  // Published.
  bool AutoBarSize() const { return FAutoBarSize; }
  void SetAutoBarSize(bool v) { SetBooleanProperty(FAutoBarSize, v); }
  bool AutoMarkPosition() const { return FAutoMarkPosition; }
  void SetAutoMarkPosition(bool v) { SetBooleanProperty(FAutoMarkPosition, v); }
  TChartBrush* BarBrush() const { return Brush(); }
  void SetBarBrush(const TChartBrush* v) { SetBrush(v); }
  TChartPen* BarPen() const { return Pen(); }
  void SetBarPen(const TChartPen* v) { SetPen(v); }
  TBarStyle BarStyle() const { return FBarStyle; }
  void SetBarStyle(TBarStyle v);
  int BarWidthPercent() const { return FBarWidthPercent; }
  void SetBarWidthPercent(int v) { SetIntegerProperty(FBarWidthPercent, v); }
  int BevelSize() const { return FBevelSize; }
  void SetBevelSize(int v) { SetIntegerProperty(FBevelSize, v); }
  bool Dark3D() const { return FDark3D; }
  void SetDark3D(bool v) { SetBooleanProperty(FDark3D, v); }
  int DarkPen() const { return FDarkPen; }
  void SetDarkPen(int v) { SetIntegerProperty(FDarkPen, v); }
  int DepthPercent() const { return FDepthPercent; }
  void SetDepthPercent(int v) { SetIntegerProperty(FDepthPercent, v); }
  TBarSeriesGradient* Gradient() const { return FGradient.get(); }
  void SetGradient(const TBarSeriesGradient* v) { FGradient->Assign(v); }
  // Shared by every bar series of the class in the chart.
  TMultiBar MultiBar() const { return FMultiBar; }
  void SetMultiBar(TMultiBar v);
  int OffsetPercent() const { return FOffsetPercent; }
  void SetOffsetPercent(int v) { SetIntegerProperty(FOffsetPercent, v); }
  TKivShadow* Shadow() const { return FShadow.get(); }
  void SetShadow(const TKivShadow* v) { FShadow->Assign(v); }
  bool SideMargins() const { return FSideMargins; }
  void SetSideMargins(bool v);
  int StackGroup() const { return FStackGroup; }
  void SetStackGroup(int v) { SetIntegerProperty(FStackGroup, v); }
  TChartHiddenPen* TickLines() const { return FTickLines.get(); }
  void SetTickLines(const TChartHiddenPen* v) { FTickLines->Assign(v); }
  int Transparency() const { return FTransparency; }
  void SetTransparency(int v) { SetIntegerProperty(FTransparency, std::clamp(v, 0, 100)); }
  bool UseYOrigin() const { return FUseYOrigin; }
  void SetUseYOrigin(bool v) { SetBooleanProperty(FUseYOrigin, v); }
  double YOrigin() const { return FYOrigin; }
  void SetYOrigin(double v) { SetDoubleProperty(FYOrigin, v); }
  int CustomBarSize() const { return FCustomBarSize; }
  void SetCustomBarSize(int v) { SetIntegerProperty(FCustomBarSize, v); }
  int ConePercent = 0;
  TNamedHandler<TGetBarStyleEvent> OnGetBarStyle;

  // Layout state of the last pass.
  TRect BarRect{};
  int SlotCount = 0, PointSlots = 0, SlotIndex = 1, PointsBefore = 0, BarPixelSize = 0;
  TColor PointColor = clDefault;

  int AddBar(double value, const QString& label = QString(), TColor color = clDefault) {
    return Add(value, label, color);
  }
  TBarStyle GetBarStyle(int index);
  // The layout pass over the bar series of the class in the chart (this one alone without).
  void DoBeforeDrawChart() override;
  // Bar thickness from the category axis' map; automatic: the axis' own range decides.
  void CalcBarPixelSize(const TAxisMap& categoryMap, bool automatic);
  int BarMargin() const;
  int ApplyBarOffset(int pos) const;
  // The bar thickness, then the room of the bars added to both margins of the category axis.
  void InternalApplyBarMargin(int& margin1, int& margin2);
  // The value the bar at index starts from (series with origins of their own override it).
  virtual double PointOrigin(int index, bool sumAll);
  // Where the bar at index starts along the value axis; defaultPos without an origin of its own.
  int InternalGetOriginPos(int index, int defaultPos);
  int GetOriginPos(int index);

  // Drawing.
  void CalcFirstLastVisibleIndex(const TChartDrawContext& context) override;
  using TChartSeries::CalcFirstLastVisibleIndex;
  void DoBeforeDrawValues(const TChartDrawContext& context) override;
  void DrawValue(const TChartDrawContext& context, int index) override;
  void CalcZOrder() override;
  void CalcDepthPositions() override;
  int Clicked(const TChartDrawContext& context, int x, int y) override;
  using TChartSeries::Clicked;
  void CalcSelectionPos(int index, int& x, int& y) override;
  void DrawMark(int index, const QString& text, TSeriesMarkPosition& position) override;
  // Room of the marks beside the bars' value ends: 0 without points or visible marks.
  int CalcMarkLength(int index);
  // A bar series of its own kind measures its marks and hits its points; the base has neither.
  virtual int InternalCalcMarkLength(int index) {
    (void)index;
    return 0;
  }
  virtual bool InternalClicked(int index, const TPoint& p) {
    (void)index;
    (void)p;
    return false;
  }
  // The legend symbol stands on the bar brush's back colour, in the bar brush's style.
  void PrepareLegendCanvas(int index, TColor& backColor, TBrushStyle& brushStyle) override;
  void DrawLegendShape(int index, const TRect& rect) override;
  virtual void DrawLegendShape(TCanvas3D* canvas, int index, const TRect& rect);
  void PrepareLegendCanvas(TCanvas3D* canvas, int index, TColor& backColor);
  // Gradient end colour of a point.
  TColor CalcGradientColor(int index);

  // Samples and gallery.
  int NumSampleValues() const override;
  int AddSampleValues(int count, bool onlyMandatory = false) override;
  virtual bool SubGalleryStack() const { return true; }
  QStringList CreateSubGallery() const override;
  void SetSubGallery(int index) override;
  void PrepareForGallery(bool enabled) override;

  void SetParentChart(TCustomAxisPanel* chart) override;
  QString GetEditorClass() const override { return QStringLiteral("TBarSeriesEditor"); }
  void Assign(const TPersistent* source) override;

  // Drawing helpers, open to the series families built on the bars.
  void SetPenBrushBar(TColor color, int index);
  void PrepareBarPen(int index);
  void BarRectangle(TColor color, int left, int top, int right, int bottom);
  void BarGradient(int index, const TRect& r);
  // Begins the blend of the bar's transparency over what the bar covers; null at 0.
  TKivBlend* CreateBlend(int transparency);
  void DrawBevel();
  void DrawTickLines(int startPos, int endPos, TBarStyle style);
  // One tick line across the bar at pos along the value axis.
  virtual void DrawTickLine(int pos, TBarStyle style) {
    (void)pos;
    (void)style;
  }
  double MaxMandatoryValue(double value);
  double MinMandatoryValue(double value);
  void SetOtherBars(bool copyToOthers);

 protected:
  // Vertical bars: category on the horizontal axis; horizontal bars the other way.
  virtual bool IsHorizontalBar() const = 0;
  const TAxisMap& CategoryMap() const;
  const TAxisMap& ValueMap() const;
  double CategoryValue(int index) const {
    return IsHorizontalBar() ? YValues()->GetValue(index) : XValues()->GetValue(index);
  }
  double BarValue(int index) const { return MandatoryValueList()->GetValue(index); }
  // Leading edge of the bar across the category axis; value end along the value axis.
  int CategoryPos(int index);
  int ValueEndPos(int index);
  // False for a stacked-100 point whose stack totals 0: there is no bar to draw.
  bool HasStackTotal(int index);
  double MaxCategoryValue(double value);
  double MinCategoryValue(double value);
  virtual void CalcBarBounds(int index) = 0;
  // One bar between two positions along the value axis; series that add to each bar override.
  virtual void DrawBar(int index, int startPos, int endPos) = 0;
  // The shape of the bar being drawn, for either orientation: what the vertical and horizontal
  // bars draw as a bar, and where they are hit.
  void DrawBarShape(int index, int startPos, int endPos);
  bool BarShapeContains(int index, const TPoint& p);
  TCanvas3D* Canvas() const;
  // The chart's canvas (the marks' room is measured with it before drawing), or null.
  TCanvas3D* Canvas3DOfChart() const { return FParentChart != nullptr ? FParentChart->Canvas() : nullptr; }
  // Adds the marks' room on the side of negative bars (low) and of positive ones (high).
  void ReserveMarkRoom(int& low, int& high, bool inverted);
  bool Is3D() const { return FPass.IsOpen() && FPass.Context().View3D; }
  int SeriesIndexInChart() const;
  // The bar series of this class in the chart, in list order, or this one alone.
  std::vector<TCustomBarSeries*> Siblings() const;
  // Which side faces of the bar being drawn the viewer sees (the tick lines along the depth).
  bool FRightSeen = true, FBottomSeen = false;
  // The margins pass of the paint in progress has sized the bars.
  bool FSizedByMargins = false;

 private:
  TBarStyle FBarStyle = bsRectangle;
  bool FAutoBarSize = false, FAutoMarkPosition = true, FDark3D = true, FSideMargins = true, FUseYOrigin = true;
  int FBarWidthPercent = 70, FBevelSize = 1, FDarkPen = 0, FDepthPercent = 100, FOffsetPercent = 0;
  int FStackGroup = 0, FTransparency = 0, FCustomBarSize = 0;
  double FYOrigin = 0;
  TMultiBar FMultiBar = mbSide;
  std::unique_ptr<TBarSeriesGradient> FGradient;
  std::unique_ptr<TKivShadow> FShadow;
  std::unique_ptr<TChartHiddenPen> FTickLines;
};

class TBarSeries : public TCustomBarSeries {
  KIV_CLASS(TBarSeries, TCustomBarSeries)

 public:
  explicit TBarSeries(TComponent* owner);
  int CustomBarWidth() const { return CustomBarSize(); }
  void SetCustomBarWidth(int v) { SetCustomBarSize(v); }
  int CalcXPos(int index) override { return CategoryPos(index); }
  int CalcYPos(int index) override { return ValueEndPos(index); }
  double MaxYValue() override { return MaxMandatoryValue(TChartSeries::MaxYValue()); }
  double MinYValue() override { return MinMandatoryValue(TChartSeries::MinYValue()); }
  double MaxXValue() override { return MaxCategoryValue(TChartSeries::MaxXValue()); }
  double MinXValue() override { return MinCategoryValue(TChartSeries::MinXValue()); }
  void CalcHorizMargins(int& left, int& right) override;
  void CalcVerticalMargins(int& top, int& bottom) override;
  // Bars side by side across all series each keep their own slot.
  bool MoreSameZOrder() const override { return MultiBar() != mbSideAll && TCustomBarSeries::MoreSameZOrder(); }
  // Series sharing a depth slot: stacked bars are drawn from the origin outwards.
  bool DrawSeriesForward(int index) const override;
  void DrawTickLine(int pos, TBarStyle style) override;
  // Marks stand above or below the bars: their room is one line of the marks' font.
  int InternalCalcMarkLength(int index) override;
  bool InternalClicked(int index, const TPoint& p) override { return BarShapeContains(index, p); }

 protected:
  bool IsHorizontalBar() const override { return false; }
  void CalcBarBounds(int index) override;
  void DrawBar(int index, int startPos, int endPos) override { DrawBarShape(index, startPos, endPos); }
};

class THorizBarSeries : public TCustomBarSeries {
  KIV_CLASS(THorizBarSeries, TCustomBarSeries)

 public:
  explicit THorizBarSeries(TComponent* owner);
  int CustomBarHeight() const { return CustomBarSize(); }
  void SetCustomBarHeight(int v) { SetCustomBarSize(v); }
  int CalcXPos(int index) override { return ValueEndPos(index); }
  int CalcYPos(int index) override { return CategoryPos(index); }
  double MaxXValue() override { return MaxMandatoryValue(TChartSeries::MaxXValue()); }
  double MinXValue() override { return MinMandatoryValue(TChartSeries::MinXValue()); }
  double MaxYValue() override { return MaxCategoryValue(TChartSeries::MaxYValue()); }
  double MinYValue() override { return MinCategoryValue(TChartSeries::MinYValue()); }
  void CalcVerticalMargins(int& top, int& bottom) override;
  void CalcHorizMargins(int& left, int& right) override;
  int InternalCalcMarkLength(int index) override;
  bool InternalClicked(int index, const TPoint& p) override { return BarShapeContains(index, p); }
  bool DrawSeriesForward(int index) const override;
  void DrawTickLine(int pos, TBarStyle style) override;

 protected:
  bool IsHorizontalBar() const override { return true; }
  void CalcBarBounds(int index) override;
  void DrawBar(int index, int startPos, int endPos) override { DrawBarShape(index, startPos, endPos); }
};
