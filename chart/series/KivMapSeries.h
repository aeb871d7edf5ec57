// The map series: a set of polygons ("shapes"), each coloured through the palette by one value
// and carrying its own text, outline and fill. Point i of the map belongs to polygon i: its Z
// drives the colour, its label is the polygon's text, its colour may be set per polygon. Each
// polygon keeps its vertices, in axis units, in a private series of its own.
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "Collection.h"
#include "KivSurfa.h"

class TMapSeries;
class TKivPolygon;

// The vertex holder of one polygon: its X and Y lists are the vertices.
class TPolygonSeries : public TChartSeries {
  KIV_CLASS(TPolygonSeries, TChartSeries)

 public:
  explicit TPolygonSeries(TComponent* owner);
  TKivPolygon* Polygon() const { return FPolygon; }

  void NotifyValue(TValueEvent event, int index) override;
  void SetActive(bool value) override;
  // The colour lives in the map's point at the polygon's index.
  void SetSeriesColor(TColor color) override;
  void CanvasChanged() override;
  void PrepareLegendCanvas(int index, TColor& backColor, TBrushStyle& brushStyle) override;
  void DrawLegendShape(int index, const TRect& rect) override;
  void FillSampleValues(int /*count*/ = 0) override {}

 private:
  friend class TKivPolygon;
  TMapSeries* Map() const;
  TKivPolygon* FPolygon = nullptr;
};

struct TMapFloatPoint {
  float X = 0, Y = 0;
};

class TKivPolygon : public TCollectionItem {
  KIV_CLASS(TKivPolygon, TCollectionItem)

 public:
  explicit TKivPolygon(TCollection* collection);
  ~TKivPolygon() override;

  TMapSeries* ParentSeries() const;
  TPolygonSeries* Points() const { return FPoints.get(); }
  int AddXY(double x, double y);
  int AddXY(const TMapFloatPoint& p) { return AddXY(p.X, p.Y); }

  bool Closed() const { return FClosed; }
  void SetClosed(bool v);
  TColor Color() const;
  // The colour the user gave the polygon, clDefault when it takes the palette's: what a chart
  // file holds, however the palette coloured it while drawing.
  TColor OwnColor() const;
  void SetColor(TColor v);
  // Made on first use; null frees it.
  TKivGradient* Gradient() const;
  void SetGradient(const TKivGradient* v);
  bool HasGradient() const { return FGradient != nullptr; }
  bool ParentBrush() const { return FParentBrush; }
  void SetParentBrush(bool v);
  bool ParentPen() const { return FParentPen; }
  void SetParentPen(bool v);
  TChartBrush* Brush() const { return FPoints->Brush(); }
  void SetBrush(const TChartBrush* v) { FPoints->SetBrush(v); }
  TChartPen* Pen() const { return FPoints->Pen(); }
  void SetPen(const TChartPen* v) { FPoints->SetPen(v); }
  QString Text() const;
  void SetText(const QString& v);
  TKivTransparency Transparency() const { return FTransparency; }
  void SetTransparency(TKivTransparency v);
  bool Transparent() const;
  void SetTransparent(bool v);
  double Z() const;
  void SetZ(double v);

  // The vertices in screen pixels, kept as the last conversion.
  const TPointArray& GetPoints();
  const TPointArray& ScreenPoints() const { return FScreen; }
  TRect Bounds() const { return PolygonBounds(FScreen); }
  // The square of a one-vertex polygon around its screen point.
  TRect PointRect() const;
  bool Visible() const;
  void Draw(TCanvas3D* canvas, int valueIndex);
  void DoDraw(TCanvas3D* canvas, int valueIndex, bool allowGradient, TKivTransparency transparency, TColor color);

  void Assign(const TPersistent* source) override;
  void DefineProperties(TFiler& filer) override;

 private:
  void Repaint() const;
  TPoint Pixel(double x, double y) const;
  // The pixel box of the vertices' extremes.
  TRect ExtremesRect() const;

  std::unique_ptr<TPolygonSeries> FPoints;
  mutable std::unique_ptr<TKivGradient> FGradient;
  bool FClosed = true;
  bool FParentBrush = true;
  bool FParentPen = true;
  TKivTransparency FTransparency = 0;
  TPointArray FScreen;
  friend class TMapSeries;
};

class TKivPolygonList : public TOwnedCollection {
  KIV_CLASS(TKivPolygonList, TOwnedCollection)

 public:
  explicit TKivPolygonList(TMapSeries* owner);
  TKivPolygon* Add();
  void Delete(int index, int count);
  TKivPolygon* Get(int index) const { return static_cast<TKivPolygon*>(Items(index)); }
  void Put(int index, const TKivPolygon* polygon) { Get(index)->Assign(polygon); }
  // The first polygon whose text equals name ignoring case, else null.
  TKivPolygon* GetByName(const QString& name) const;
  TMapSeries* Owner() const;
};

class TMapSeries : public TCustom3DPaletteSeries {
  KIV_CLASS(TMapSeries, TCustom3DPaletteSeries)

 public:
  explicit TMapSeries(TComponent* owner);
  ~TMapSeries() override;

  TKivPolygonList* Shapes() const { return FShapes.get(); }
  void SetShapes(const TKivPolygonList* v) { FShapes->Assign(v); }
  TKivPolygon* GetPolygon(int index) const { return FShapes->Get(index); }
  int PointSize() const { return FPointSize; }
  void SetPointSize(int v) { SetIntegerProperty(FPointSize, v); }
  TKivShadow* Shadow() const { return FShadow.get(); }
  void SetShadow(const TKivShadow* v) { FShadow->Assign(v); }
  TKivTransparency Transparency() const { return FTransparency; }
  void SetTransparency(TKivTransparency v);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool v);
  // Whether the polygons' vertices go into chart files (the series' own points never do).
  // Entered vertices go even into a save without data: they are the shapes themselves, and
  // a map without them reloads empty.
  bool WritesVertices() const { return SaveDataAlways || HasManualData; }

  void Delete(int index) override;
  void Delete(int start, int count, bool removeGap = false) override;
  void Clear() override;
  void SwapValueIndex(int a, int b) override;
  double MaxXValue() override;
  double MinXValue() override;
  double MaxYValue() override;
  double MinYValue() override;
  double GetMarkValue(int index) override { return ZValue(index); }
  // A polygon's value is its Z, however it was written: the colours follow it.
  TChartValueList* PaletteValues() const override { return ZValues(); }
  void CalcHorizMargins(int& left, int& right) override;
  void CalcVerticalMargins(int& top, int& bottom) override;
  void DefineProperties(TFiler& filer) override;
  void Assign(const TPersistent* source) override;
  void CalcSelectionPos(int index, int& x, int& y) override;
  void DrawMark(int index, const QString& text, TSeriesMarkPosition& position) override;
  void DrawAllValues(const TChartDrawContext& context) override;
  int Clicked(const TChartDrawContext& context, int x, int y) override;
  using TChartSeries::Clicked;
  int NumSampleValues() const override { return 12; }
  int AddSampleValues(int count, bool onlyMandatory = false) override;
  QStringList CreateSubGallery() const override;
  void SetSubGallery(int index) override;
  void GalleryChanged3D(bool is3D) override;
  void PrepareForGallery(bool enabled) override;
  QString GetEditorClass() const override { return QStringLiteral("TMapSeriesEditor"); }

  // Whether the polygons draw in depth: the drawing's view, else the chart's.
  bool InView3D() const;
  TPoint ValuePixel(double x, double y) const;
  // Builds the palette when it is still empty (legend symbols of the polygons).
  void PreparePalette() { CheckPaletteEmpty(); }

 private:
  friend class TKivPolygon;
  std::unique_ptr<TKivPolygonList> FShapes;
  std::unique_ptr<TKivShadow> FShadow;
  int FPointSize = 1;
  TKivTransparency FTransparency = 0;
  bool FTransparent = false;
};

// Shoelace area of integer points.
double PolygonArea(std::span<const TPoint> points);
// The centroid; with no points, result is left as it is.
TMapFloatPoint PolygonCentroid(std::span<const TPoint> points, TMapFloatPoint result = {});
