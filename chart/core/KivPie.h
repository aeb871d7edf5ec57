// Series drawn around a centre instead of along axes: the circled base (the circle's
// rectangle, radii, rotation and angle conversions) and the pie series with exploded and
// grouped slices, several pies in a grid, and slice order in 3D.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "KiEngine.h"
#include "KiEngineAxis.h"
#include "ScopeGuard.h"

class TCircledShadow : public TKivShadow {
  KIV_CLASS(TCircledShadow, TKivShadow)

 public:
  explicit TCircledShadow(TNotifyCallback onChange = {});
};

class TCircledSeries : public TChartSeries {
  KIV_CLASS(TCircledSeries, TChartSeries)

 public:
  explicit TCircledSeries(TComponent* owner);
  ~TCircledSeries() override;

  bool Circled() const { return FCircled; }
  void SetCircled(bool v);
  int CustomXRadius() const { return FCustomXRadius; }
  void SetCustomXRadius(int v);
  int CustomYRadius() const { return FCustomYRadius; }
  void SetCustomYRadius(int v);
  TCircledShadow* Shadow() const { return FShadow.get(); }
  void SetShadow(const TCircledShadow* v) { FShadow->Assign(v); }
  TColor CircleBackColor() const { return FCircleBackColor; }
  void SetCircleBackColor(TColor v) { SetColorProperty(FCircleBackColor, v); }
  int RotationAngle() const { return FRotationAngle; }
  void SetRotationAngle(int degrees);
  void Rotate(int degrees) { SetRotationAngle((degrees + FRotationAngle) % 360); }
  TKivGradient* Gradient() const { return FGradient.get(); }
  void SetGradient(const TKivGradient* v) { FGradient->Assign(v); }

  // Geometry of the last paint.
  TRect CircleBox{};
  int CircleSizeX = 0, CircleSizeY = 0, CentreX = 0, CentreY = 0, RadiusX = 0, RadiusY = 0;
  double RotationRad = 0;

  void AngleToPos(double angle, double xRadius, double yRadius, int& x, int& y) const;
  double PointToAngle(int x, int y) const;
  // The vertical axis value whose radius passes through a pixel; 0 for an empty axis range.
  double PointToRadius(int x, int y) const;
  // The circle's own back colour, else white on paper, the back wall's when it is not
  // transparent, or the chart's.
  TColor CalcCircleBackColor() const;
  // The legend symbols stand on the circle's back colour.
  void PrepareLegendCanvas(int index, TColor& backColor, TBrushStyle& brushStyle) override;
  bool HasBackColor() const { return FCircleBackColor != clDefault && FCircleBackColor != clNone; }
  // Sets the circle inside a rectangle: adjusted, kept round when Circled, radii computed.
  void SetCircleRect(const TRect& r);
  void AdjustCircleRect();
  void CalcRadius();
  // Narrows the circle so that it is round on a device whose pixels are not square.
  void AdjustScreenRatio();
  // Narrows rect, whose radii are xRadius and yRadius, so that a circle in it is round on the
  // canvas' device.
  static void AdjustScreenRatio(TCanvas3D* canvas, int xRadius, TRect& rect, int yRadius);
  // A series without marks of its own takes the circle of the first active series of its
  // class that has visible marks, so that the circles match; the lender's circle stays its own.
  virtual void CheckOtherSeriesMarks();
  virtual void DrawCircleGradient();

  bool UseAxis() const override { return false; }
  bool AssociatedToAxis(const TChartAxis*) const override { return true; }
  void DoBeforeDrawValues(const TChartDrawContext& context) override;
  void Assign(const TPersistent* source) override;
  void SetParentChart(TCustomAxisPanel* chart) override;
  void Removed() override;
  void SetActive(bool value) override;
  // Puts this series' own 3D view on the chart (a copy of the chart's is kept), or gives the
  // chart its own view back.
  virtual void SetParentProperties(bool restore);
  // The chart's view as it was before this series put its own, or null.
  const TView3DOptions* SavedView3D() const { return FSavedView3D.get(); }

 protected:
  virtual void InitCustom3DOptions(TView3DOptions& options) { (void)options; }
  TCanvas3D* Canvas() const { return FPass.Context().Canvas; }
  bool Is3D() const { return FPass.IsOpen() && FPass.Context().View3D; }

 private:
  bool FCircled = false;
  int FCustomXRadius = 0, FCustomYRadius = 0, FRotationAngle = 0;
  TColor FCircleBackColor = clDefault;
  std::unique_ptr<TCircledShadow> FShadow;
  std::unique_ptr<TKivGradient> FGradient;
  std::unique_ptr<TView3DOptions> FSavedView3D;
};

enum TMultiPie { mpAutomatic, mpDisabled };
extern const TEnumInfo MultiPieInfo;
enum TPieOtherStyle { poNone, poBelowPercent, poBelowValue };
extern const TEnumInfo PieOtherStyleInfo;

class TPieSeries;

// One integer per slice; 0 beyond the end.
class TSliceValueList {
 public:
  explicit TSliceValueList(TPieSeries* owner) : FOwner(owner) {}
  int Count() const { return int(FItems.size()); }
  bool Empty() const { return FItems.empty(); }
  int Get(int index) const { return index >= 0 && index < Count() ? FItems[size_t(index)] : 0; }
  int operator[](int index) const { return Get(index); }
  void Put(int index, int value);
  void Delete(int index);
  void Exchange(int a, int b, int count);
  void Clear() { FItems.clear(); }
  void Assign(const TSliceValueList& other) { FItems = other.FItems; }

 private:
  TPieSeries* FOwner;
  std::vector<int> FItems;
};

class TChartLegend;

class TPieOtherSlice : public TPersistent {
  KIV_CLASS(TPieOtherSlice, TPersistent)

 public:
  explicit TPieOtherSlice(TPieSeries* owner = nullptr);
  ~TPieOtherSlice() override;
  TColor Color() const { return FColor; }
  void SetColor(TColor v);
  TPieOtherStyle Style() const { return FStyle; }
  void SetStyle(TPieOtherStyle v);
  const QString& Text() const { return FText; }
  void SetText(const QString& v);
  // The library's text (in the language of the day) is not written.
  bool IsTextStored() const;
  double Value() const { return FValue; }
  void SetValue(double v);
  // The legend of the grouped points, made hidden on first read; none frees it.
  TChartLegend* Legend();
  void SetLegend(const TChartLegend* v);
  bool HasLegend() const { return FLegend != nullptr; }
  // Binds the legend (when there is one) to the pie's chart.
  void BindLegend(TCustomAxisPanel* chart);
  void Assign(const TPersistent* source) override;

 private:
  void Changed();
  TPieSeries* FOwner;
  std::unique_ptr<TChartLegend> FLegend;
  TColor FColor = clDefault;
  TPieOtherStyle FStyle = poNone;
  QString FText;
  double FValue = 0;
};

class TPieMarks : public TPersistent {
  KIV_CLASS(TPieMarks, TPersistent)

 public:
  explicit TPieMarks(TPieSeries* owner = nullptr) : FOwner(owner) {}
  int LegSize() const { return FLegSize; }
  void SetLegSize(int v);
  bool VertCenter() const { return FVertCenter; }
  void SetVertCenter(bool v);
  void Assign(const TPersistent* source) override;

 private:
  TPieSeries* FOwner;
  int FLegSize = 0;
  bool FVertCenter = false;
};

struct TPieAngle {
  double StartAngle = 0, MiddleAngle = 0, EndAngle = 0;
};

class TPieSeries : public TCircledSeries {
  KIV_CLASS(TPieSeries, TCircledSeries)

 public:
  // X value of the point that holds the grouped slices, and of the grouped points.
  static constexpr double kOtherSliceX = 2147483647.0;
  static constexpr double kGroupedX = -1.0;

  explicit TPieSeries(TComponent* owner);
  ~TPieSeries() override;
  // Each pie keeps its own circle.
  void CheckOtherSeriesMarks() override {}

  int AngleSize() const { return FAngleSize; }
  void SetAngleSize(int v) { SetIntegerProperty(FAngleSize, v); }
  bool AutoMarkPosition() const { return FAutoMarkPosition; }
  void SetAutoMarkPosition(bool v) { SetBooleanProperty(FAutoMarkPosition, v); }
  bool Dark3D() const { return FDark3D; }
  void SetDark3D(bool v) { SetBooleanProperty(FDark3D, v); }
  int DarkPen() const { return FDarkPen; }
  void SetDarkPen(int v) { SetIntegerProperty(FDarkPen, v); }
  int ExplodeBiggest() const { return FExplodeBiggest; }
  void SetExplodeBiggest(int v) { SetIntegerProperty(FExplodeBiggest, v); }
  int GradientBright() const { return FGradientBright; }
  void SetGradientBright(int v) { SetIntegerProperty(FGradientBright, v); }
  TMultiPie MultiPie() const { return FMultiPie; }
  void SetMultiPie(TMultiPie v);
  TPieOtherSlice* OtherSlice() const { return FOtherSlice.get(); }
  void SetOtherSlice(const TPieOtherSlice* v) { FOtherSlice->Assign(v); }
  TPieMarks* PieMarks() const { return FPieMarks.get(); }
  void SetPieMarks(const TPieMarks* v) { FPieMarks->Assign(v); }
  TChartPen* PiePen() const { return Pen(); }
  void SetPiePen(const TChartPen* v) { SetPen(v); }
  TChartValueList* PieValues() const { return YValues(); }
  void SetPieValues(const TChartValueList* v) { SetYValues(v); }
  bool UsePatterns() const { return FUsePatterns; }
  void SetUsePatterns(bool v) { SetBooleanProperty(FUsePatterns, v); }
  int DonutPercent() const { return FDonutPercent; }
  void SetDonutPercent(int v) { SetIntegerProperty(FDonutPercent, v); }
  TSliceValueList& ExplodePercents() { return FExplodePercents; }
  TSliceValueList& HeightPercents() { return FHeightPercents; }

  std::vector<TPieAngle> SliceAngles;
  std::vector<int> SliceOrder;
  bool ExplodedDraw = false;
  // The chart's whole rectangle, kept while this pie (one of several) draws in its cell of it.
  TRect SavedChartRect{};

  int AddPie(double value, const QString& label = QString(), TColor color = clDefault) {
    return Add(value, label, color);
  }
  int PieCount() const;
  bool BelongsToOtherSlice(int index) const { return XValues()->GetValue(index) == kGroupedX; }
  bool IsOtherSlice(int index) const { return XValues()->GetValue(index) == kOtherSliceX; }
  void CalcAngles();
  void CheckAngles() {
    if (SliceAngles.empty()) CalcAngles();
  }
  void CalcExplodedRadius(int index, int& xr, int& yr) const;
  void CalcExplodedOffset(int index, int& dx, int& dy) const;
  void CalcExplodeBiggest();
  int SliceEndZ(int index) const;
  TBrushStyle SliceBrushStyle(int index) const;
  void PreparePiePen(int index);
  void PreparePiePen(TCanvas3D* canvas, int index);
  // The start colour of a slice's gradient: the slice colour brightened or darkened by
  // GradientBright, or the gradient's own start colour.
  TColor GradientStartFor(TColor color) const;
  int CalcClickedPie(int x, int y, bool withExplode);
  void RemoveOtherSlice();
  // Groups the small slices into the other slice and refills the X values (before painting).
  void DoBeforeDrawChart() override;

  void CalcFirstLastVisibleIndex(const TChartDrawContext& context) override;
  using TChartSeries::CalcFirstLastVisibleIndex;
  void DoBeforeDrawValues(const TChartDrawContext& context) override;
  void DoAfterDrawValues() override;
  void DrawAllValues(const TChartDrawContext& context) override;
  void DrawValue(const TChartDrawContext& context, int index) override;
  virtual void DrawPie(int index);
  // One slice in context, outside a drawing of the series (tools outlining a slice).
  void DrawSlice(const TChartDrawContext& context, int index) {
    auto pass = FPass.Use(context);
    DrawPie(index);
  }
  int Clicked(const TChartDrawContext& context, int x, int y) override;
  using TChartSeries::Clicked;
  void CalcSelectionPos(int index, int& x, int& y) override;
  void DrawMark(int index, const QString& text, TSeriesMarkPosition& position) override;
  int CalcXPos(int index) override;
  void CalcZOrder() override { ZOrderPosition = -1; }
  // A pie draws whole, with its exploded slices, never point by point with others.
  bool MoreSameZOrder() const override { return false; }
  double MaxXValue() override;
  double MinXValue() override;
  double MaxYValue() override;
  double MinYValue() override;
  // While the grouped slice's legend draws, its lines are the grouped points.
  int CountLegendItems() override;
  int LegendToValueIndex(int index) const override;
  // The legend symbol: circle back colour, slice pen and pattern; with a gradient, the slice's.
  void PrepareLegendCanvas(int index, TColor& backColor, TBrushStyle& brushStyle) override;
  void DrawLegendShape(int index, const TRect& rect) override;
  void SetParentChart(TCustomAxisPanel* chart) override;
  void DrawLegendShape(TCanvas3D* canvas, int index, const TRect& rect);
  void Delete(int index) override;
  using TChartSeries::Delete;
  void Clear() override;
  void ClearLists() override;
  void SwapValueIndex(int a, int b) override;
  void WriteData(TStream& stream) override;
  // A pie sorts its slices itself before each paint: this only keeps X ascending.
  void CheckOrder() override;

  int NumSampleValues() const override { return 8; }
  int AddSampleValues(int count, bool onlyMandatory = false) override;
  QStringList CreateSubGallery() const override;
  void SetSubGallery(int index) override;
  void PrepareForGallery(bool enabled) override;
  void GalleryChanged3D(bool is3D) override;
  // Unrotated, not orthogonal, tilted towards the viewer: how gallery thumbnails show a pie.
  void DisableRotation();
  QString GetEditorClass() const override { return QStringLiteral("TPieSeriesEditor"); }
  void Assign(const TPersistent* source) override;

 protected:
  void InitCustom3DOptions(TView3DOptions& options) override;

 private:
  void DrawSlicesSorted(bool partial);
  // The other slice's own legend, listing the grouped points, when it is shown.
  void DrawOtherLegend();

  int FAngleSize = 360, FDarkPen = 0, FExplodeBiggest = 0, FGradientBright = 0, FDonutPercent = 0;
  bool FAutoMarkPosition = true, FDark3D = true, FUsePatterns = false;
  TMultiPie FMultiPie = mpAutomatic;
  std::unique_ptr<TPieOtherSlice> FOtherSlice;
  bool FOtherLegendDrawing = false;
  std::unique_ptr<TPieMarks> FPieMarks;
  TSliceValueList FExplodePercents, FHeightPercents;
  std::unique_ptr<TChartDrawContext> FCellContext;
  // Puts the chart rectangle back when the pie's values and marks are drawn.
  std::unique_ptr<sysutils::ScopeGuard<std::function<void()>>> FRestoreChartRect;
  // The context in the pie's own cell of the chart rectangle (several pies), or the given one.
  const TChartDrawContext& CellOr(const TChartDrawContext& context) const {
    return FCellContext ? *FCellContext : context;
  }
};
