// The palette-coloured 3D series and the grid series built on them. A palette series colours
// each point by its value, either on a straight colour range between EndColor (lowest),
// MidColor and StartColor (highest) or through a palette of value thresholds; its legend
// lists the palette. A grid series holds samples of Y(X, Z) and keeps an index from grid
// position to point so that its descendants can walk the grid cell by cell.
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "KiEngineAxis.h"
#include "KivSeries3D.h"

class TStream;

enum TKivPaletteStyle { psPale, psStrong, psGrayScale, psInvGray, psRainbow, psCustom };
extern const TEnumInfo KivPaletteStyleInfo;

// One palette entry: values below UpToValue (and above the previous entry's) take Color.
struct TGridPalette {
  double UpToValue = 0;
  TColor Color = clBlack;
  bool operator==(const TGridPalette&) const = default;
};
using TCustom3DPalette = std::vector<TGridPalette>;

using TChartSurfaceGetColor = std::function<void(TChartSeries* sender, int valueIndex, TColor& color)>;
using TChartSurfaceGetY = std::function<double(TChartSeries* sender, int x, int z)>;

// ================================================================ palette series

class TCustom3DPaletteSeries : public TCustom3DSeries {
  KIV_CLASS(TCustom3DPaletteSeries, TCustom3DSeries)

 public:
  explicit TCustom3DPaletteSeries(TComponent* owner);

  // The published properties of the palette, for the property tables of the descendants.
  static std::vector<TPropInfo> PaletteProperties();

  bool UseColorRange() const { return FUseColorRange; }
  void SetUseColorRange(bool value);
  bool UsePalette() const { return FUsePalette; }
  void SetUsePalette(bool value);
  TColor StartColor() const { return FStartColor; }
  void SetStartColor(TColor value);
  TColor MidColor() const { return FMidColor; }
  void SetMidColor(TColor value);
  TColor EndColor() const { return FEndColor; }
  void SetEndColor(TColor value);
  int PaletteSteps() const { return FPaletteSteps; }
  void SetPaletteSteps(int value);
  TKivPaletteStyle PaletteStyle() const { return FPaletteStyle; }
  void SetPaletteStyle(TKivPaletteStyle value);
  double PaletteMin() const { return FPaletteMin; }
  void SetPaletteMin(double value);
  double PaletteStep() const { return FPaletteStep; }
  void SetPaletteStep(double value);
  bool UsePaletteMin() const { return FUsePaletteMin; }
  void SetUsePaletteMin(bool value);
  int LegendEvery() const { return FLegendEvery; }
  void SetLegendEvery(int value);
  // May change any point's colour.
  TNamedHandler<TChartSurfaceGetColor> OnGetColor;

  // Kept in ascending UpToValue order by AddPalette; writing takes the entries as given.
  const TCustom3DPalette& Palette() const { return FPalette; }
  void SetPalette(const TCustom3DPalette& palette) {
    FPalette = palette;
    FPaletteAscending = -1;
  }

  // Builds the palette in the current style (0 steps: PaletteSteps) and repaints.
  void CreateDefaultPalette(int steps = 0);
  // Inserts after the entries of equal value; the entry's index.
  int AddPalette(double value, TColor color);
  // Rebuilds the palette, then colours its entries with the colours in turn.
  void AddPalette(std::span<const TColor> colors);
  void ClearPalette() {
    FPalette.clear();
    FPaletteAscending = -1;
  }
  // A palette of PaletteSteps entries spread over the Y range, coloured by the colour range.
  void CreateRangePalette();
  // Recolours every entry from the colour range at its value.
  void GeneratePalette();
  // Reverses the colours, the values staying in place.
  void InvertPalette();
  // The chart's chosen colour palette as a custom palette, else the rainbow style.
  void SetGalleryPalette();
  // Legend item index names this palette entry (the highest first).
  int LegendPaletteIndex(int index) const;

  // The values that pick the colours: the height, unless a series keeps its value elsewhere.
  virtual TChartValueList* PaletteValues() const { return YValues(); }
  void CalcColorRange();
  TColor GetValueColorValue(double value) const;
  // 0 gives EndColor, 0.5 MidColor (when there is one), 1 StartColor.
  TColor RangePercent(double percent) const;
  // The first entry above value, else the last; the palette must not be empty.
  TColor GetSurfacePaletteColor(double value) const;

  QString GetEditorClass() const override { return QStringLiteral("TGrid3DSeriesEditor"); }
  TColor GetValueColor(int index) const override;
  void DoBeforeDrawChart() override;
  void AddValues(TChartSeries* source) override;
  void Clear() override;
  int CountLegendItems() override;
  QString LegendString(int index, TLegendTextStyle style) override;
  TColor LegendItemColor(int index) const override;
  void DrawLegendShape(int index, const TRect& rect) override;
  QStringList CreateSubGallery() const override;
  void SetSubGallery(int index) override;
  void PrepareForGallery(bool enabled) override;
  void GalleryChanged3D(bool is3D) override;
  void Assign(const TPersistent* source) override;
  // "CustomPalette", written only for the custom style.
  void DefineProperties(TFiler& filer) override;

  // The "CustomPalette" layout: a 32-bit count, then per entry an 8-byte value and a
  // 32-bit colour, little-endian.
  void WriteCustomPalette(TStream& stream) const;
  void ReadCustomPalette(TStream& stream);

 protected:
  // Builds the palette when the series has points and the palette is empty.
  void CheckPaletteEmpty();

 private:
  // The colour-range channels follow every colour change.
  void CalcColorComponents();
  TColor PaletteStyleColor(int index, int steps) const;
  bool ColorsFromScheme() const { return FUseColorRange || FUsePalette; }

  bool FUseColorRange = true;
  bool FUsePalette = false;
  TColor FStartColor = clNavy;
  TColor FMidColor = clNone;
  TColor FEndColor = clWhite;
  int FPaletteSteps = 32;
  TKivPaletteStyle FPaletteStyle = psPale;
  double FPaletteMin = 0;
  double FPaletteStep = 0;
  bool FUsePaletteMin = false;
  int FLegendEvery = 1;
  TCustom3DPalette FPalette;
  // Whether the entries stand in ascending value order (-1: not known since the last change):
  // only then may the colour of a value be searched by halving.
  mutable int FPaletteAscending = -1;

  // Colour-range channels: the end colour, the middle one, and the two halves' spans.
  int FEndRed = 0, FEndGreen = 0, FEndBlue = 0;
  int FMidRed = 0, FMidGreen = 0, FMidBlue = 0;
  int FLowRed = 0, FLowGreen = 0, FLowBlue = 0;
  int FHighRed = 0, FHighGreen = 0, FHighBlue = 0;
  double FInverseRange = 0;
};

// ================================================================ grid series

class TCustom3DGridSeries : public TCustom3DPaletteSeries {
  KIV_CLASS(TCustom3DGridSeries, TCustom3DPaletteSeries)

 public:
  explicit TCustom3DGridSeries(TComponent* owner);

  // The published properties of the grid (the palette's included), for the descendants.
  static std::vector<TPropInfo> GridProperties();

  // At most this many distinct X and Z values make an irregular grid.
  static constexpr int MaxIrregularValues = 20000;

  bool IrregularGrid() const { return FIrregularGrid; }
  void SetIrregularGrid(bool value) { SetBooleanProperty(FIrregularGrid, value); }
  int NumXValues() const { return FNumXValues; }
  void SetNumXValues(int value);
  int NumZValues() const { return FNumZValues; }
  void SetNumZValues(int value);
  TNamedHandler<TChartSurfaceGetY> OnGetYValue;

  // The grid index: positions 1..NX by 1..NZ, -1 where there is no point.
  void InitGridIndex(int nx, int nz);
  // Rebuilds the index from the points from start on and takes the grid size found.
  void FillGridIndex(int start = 0);
  // The point index at a grid position (-1: none); outside the index -1 as well.
  int GridIndex(int x, int z) const;
  // Reads the four corners of the cell at (x, z) in the directions DX, DZ; false as soon as
  // one is missing.
  bool ExistFourGridIndex(int x, int z);
  // Cell directions, set by the drawing code before it walks the grid.
  int DX = 1, DZ = 1;
  // The current cell's corners: (x, z), (x + DX, z), (x + DX, z + DZ), (x, z + DZ).
  int ValueIndex0 = -1, ValueIndex1 = -1, ValueIndex2 = -1, ValueIndex3 = -1;

  // ChartException "No value found at XZ: %d %d" where there is no point.
  double GetValue(int x, int z) const;
  void SetValue(int x, int z, double value);

  // The Y of a generated point: OnGetYValue, else the sample function while samples are
  // made (or at design time), else 0.
  virtual double GetXZValue(int x, int z);
  bool CanCreateValues() const;
  virtual void CreateValues(int numX, int numZ);
  void ReCreateValues() { CreateValues(FNumXValues, FNumZValues); }
  // Set while sample values are made; gallery thumbnails keep it for good.
  bool SampleData = false;

  int AddSampleValues(int count, bool onlyMandatory = false) override;
  int NumSampleValues() const override { return FNumXValues; }
  bool IsValidSeriesSource(TChartSeries* series) override;
  void AddValues(TChartSeries* source) override;
  void Clear() override;
  void DoBeforeDrawChart() override;
  void Assign(const TPersistent* source) override;

 private:
  void FillRegularIndex(int start);
  void FillIrregularIndex(int start);

  bool FIrregularGrid = false;
  int FNumXValues = 10;
  int FNumZValues = 10;
  // (NX + 1) x (NZ + 1) cells, row-major by X.
  std::vector<int> FGridIndex;
  int FIndexRows = 0, FIndexCols = 0;
};

// ================================================================ surface and water-fall

// The fill of a surface's sides: clear unless asked for, and stored whenever it is not clear
// (a brush defaulting to solid would lose a solid side fill in chart files).
class TSurfaceSideBrush : public TChartBrush {
  KIV_CLASS(TSurfaceSideBrush, TChartBrush)

 public:
  explicit TSurfaceSideBrush(TNotifyCallback onChange = {});
};

// A grid drawn as a surface: each cell a quadrilateral between its four corners, solid, as a
// wire frame or as dots, optionally transparent, with optional sides down to the floor.
// In water-fall mode each row of constant Z is a profile line with a curtain below it.
class TSurfaceSeries : public TCustom3DGridSeries {
  KIV_CLASS(TSurfaceSeries, TCustom3DGridSeries)

 public:
  explicit TSurfaceSeries(TComponent* owner);
  ~TSurfaceSeries() override;

  bool DotFrame() const { return FDotFrame; }
  void SetDotFrame(bool value);
  bool WireFrame() const { return FWireFrame; }
  void SetWireFrame(bool value);
  // Cells change only the colour of the canvas' own brush (KivSetDCBrushColor) instead of
  // taking a brush each; stays off where no program has bound that call.
  bool FastBrush() const { return FFastBrush; }
  void SetFastBrush(bool value);
  bool HideCells() const { return FHideCells; }
  void SetHideCells(bool value) { SetBooleanProperty(FHideCells, value); }
  bool SmoothPalette() const { return FSmoothPalette; }
  void SetSmoothPalette(bool value) { SetBooleanProperty(FSmoothPalette, value); }
  TKivTransparency Transparency() const { return FTransparency; }
  void SetTransparency(TKivTransparency value) { SetIntegerProperty(FTransparency, value); }
  TChartBrush* SideBrush() const { return FSideBrush.get(); }
  void SetSideBrush(const TChartBrush* value) { FSideBrush->Assign(value); }
  TChartHiddenPen* SideLines() const { return FSideLines.get(); }
  void SetSideLines(const TChartPen* value) { FSideLines->Assign(value); }
  bool WaterFall() const { return FWaterFall; }
  void SetWaterFall(bool value) { SetBooleanProperty(FWaterFall, value); }
  TChartPen* WaterLines() const { return FWaterLines.get(); }
  void SetWaterLines(const TChartPen* value) { FWaterLines->Assign(value); }

  // The walking order of the cells; sets DX and DZ.
  void CellsOrientation(int& xStart, int& xEnd, int& xStep, int& zStart, int& zEnd, int& zStep);
  // Caches the axes' maps for a drawing or a hit test.
  void PrepareCalcPos();
  TPoint CalcPointPos(int index) const;
  // ExistFourGridIndex and the screen points of the four corners.
  bool FourGridIndex(int x, int z);
  // The four corners projected: 0 and 1 at z0, 2 and 3 at z1.
  void PointsTo2D(int z0, int z1, TFourPoints& points);
  // The points at (x - 1, z) and (x, z) for a canvas that draws whole surfaces.
  bool FastCalcPoints(int x, int z, TPoint3D& p0, TPoint3D& p1, TColor& color0, TColor& color1);

  virtual void DrawCell(int x, int z);
  virtual void DrawSidePortion(TFourPoints& points, int z0, int z1);
  virtual bool ShouldDrawFast();
  virtual bool ShouldDrawSides() const;

  QString GetEditorClass() const override { return QStringLiteral("TSurfaceSeriesEditor"); }
  void DrawAllValues(const TChartDrawContext& context) override;
  void DrawValue(const TChartDrawContext& context, int index) override;
  // Corner 0 of the nearest cell under the pixel, -1 for none.
  int Clicked(const TChartDrawContext& context, int x, int y) override;
  using TChartSeries::Clicked;
  QStringList CreateSubGallery() const override;
  void SetSubGallery(int index) override;
  void PrepareForGallery(bool enabled) override;
  void Assign(const TPersistent* source) override;

 protected:
  // The cell's screen corners, in corner order.
  TFourPoints FCorners{};
  bool FFastBrush = false;
  // Fills the next cell in color: through the canvas' own brush while the fast brush is in
  // use, else through the canvas brush.
  void SetCellBrushColor(TColor color);

 private:
  void Orientation(bool backFaced, int& xStart, int& xEnd, int& xStep, int& zStart, int& zEnd, int& zStep);
  void PreparePenAndBrush();
  void DrawOrderedCells();
  void DrawSortedCells();
  // The sides that the cells cover (after = false) or that cover the cells (after = true).
  void DrawSides(bool after);
  void DrawSide(bool alongZ, int fixed);
  int FloorPosition();
  TColor CellColor() const;
  void FillPolygon(const TPoint* points, int high, int z, bool clearPen);

  bool FDotFrame = false;
  bool FWireFrame = false;
  bool FHideCells = false;
  bool FSmoothPalette = false;
  TKivTransparency FTransparency = 0;
  bool FWaterFall = false;
  std::unique_ptr<TSurfaceSideBrush> FSideBrush;
  std::unique_ptr<TChartHiddenPen> FSideLines;
  std::unique_ptr<TChartPen> FWaterLines;
  // Working state of one drawing.
  bool FSameBrush = false;
  bool FFastBrushActive = false;
  std::unique_ptr<TKivBlend> FBlend;
  TAxisMap FHorizMap, FVertMap;
};

class TWaterFallSeries : public TSurfaceSeries {
  KIV_CLASS(TWaterFallSeries, TSurfaceSeries)

 public:
  explicit TWaterFallSeries(TComponent* owner);
  QString GetEditorClass() const override { return QStringLiteral("TWaterFallEditor"); }
  QStringList CreateSubGallery() const override;
  void SetSubGallery(int index) override;
  void GalleryChanged3D(bool is3D) override;
  void Assign(const TPersistent* source) override;
};
