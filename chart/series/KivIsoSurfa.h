// A surface whose cells are cut into iso-bands: inside each cell the regions between
// consecutive palette values are filled in the colour of the entry above them, with optional
// level lines between the bands. The surface lies at its heights or flat at YPosition, and
// its sides are cut into the same bands.
#pragma once

#include <memory>
#include <vector>

#include "KivSurfa.h"

class TIsoSurfaceSeries;

// How the sides of an iso-surface are banded.
class TSurfaceSides : public TPersistent {
  KIV_CLASS(TSurfaceSides, TPersistent)

 public:
  explicit TSurfaceSides(TIsoSurfaceSeries* series = nullptr);
  ~TSurfaceSides() override;

  // The series' SideBrush.
  TChartBrush* Brush() const;
  void SetBrush(const TChartBrush* value);
  bool Levels() const { return FLevels; }
  void SetLevels(bool value);
  TChartHiddenPen* Pen() const { return FPen.get(); }
  void SetPen(const TChartPen* value) { FPen->Assign(value); }
  void Assign(const TPersistent* source) override;

 private:
  void Changed();
  TIsoSurfaceSeries* FSeries;
  bool FLevels = true;
  std::unique_ptr<TChartHiddenPen> FPen;
};

class TIsoSurfaceSeries : public TSurfaceSeries {
  KIV_CLASS(TIsoSurfaceSeries, TSurfaceSeries)

 public:
  explicit TIsoSurfaceSeries(TComponent* owner);
  ~TIsoSurfaceSeries() override;

  TChartPen* BandPen() const { return FBandPen.get(); }
  void SetBandPen(const TChartPen* value) { FBandPen->Assign(value); }
  TSurfaceSides* Sides() const { return FSides.get(); }
  void SetSides(const TSurfaceSides* value) { FSides->Assign(value); }
  bool UseYPosition() const { return FUseYPosition; }
  void SetUseYPosition(bool value) { SetBooleanProperty(FUseYPosition, value); }
  double YPosition() const { return FYPosition; }
  void SetYPosition(double value) { SetDoubleProperty(FYPosition, value); }

  QString GetEditorClass() const override { return QStringLiteral("TIsoSurfaceEditor"); }
  void DrawAllValues(const TChartDrawContext& context) override;
  void DrawCell(int x, int z) override;
  void DrawSidePortion(TFourPoints& points, int z0, int z1) override;
  bool ShouldDrawFast() override { return false; }
  bool ShouldDrawSides() const override;
  void PrepareForGallery(bool enabled) override;
  void Assign(const TPersistent* source) override;

  // One point of a band's outline: a cell corner or where a level crosses a cell edge.
  struct TBandPoint {
    int Edge = 0;    // the corner the edge starts at (corner i: edge i, at 0)
    double At = 0;   // 0..1 along the edge
    int Level = -1;  // -1 for a corner, else 0 (the lower level) or 1 (the upper one)
  };
  // The band between lower and upper (lower excluded; without a lower level, everything at
  // or below upper) of a cell whose corners, in corner order, have the heights y: one
  // outline per piece.
  static std::vector<std::vector<TBandPoint>> BandOutlines(const double y[4], const double* lower,
                                                           double upper);
  // The pieces of a level's line inside the cell: pairs of crossing points.
  static std::vector<std::pair<TBandPoint, TBandPoint>> LevelLines(const double y[4], double level);

 private:
  TPoint3D CornerPoint(int valueIndex) const;
  TPoint3D PointOf(const TBandPoint& p, const double* levels) const;
  void FillOutline(const std::vector<TBandPoint>& outline, const double* levels);
  void FillCorners();
  void DrawLevelLine(double level);
  void PaintPolygon(const std::vector<TPoint3D>& points);

  std::unique_ptr<TChartPen> FBandPen;
  std::unique_ptr<TSurfaceSides> FSides;
  bool FUseYPosition = false;
  double FYPosition = 0;
  // Working state of one drawing.
  TAxisMap FHMap, FVMap;
  int FYPositionHeight = 0;
  bool FBlendCells = false;
  std::unique_ptr<TKivBlend> FCellBlend;
  int FCell[4] = {-1, -1, -1, -1};
  double FCellY[4] = {0, 0, 0, 0};
  TPoint3D FCellPoints[4];
  double FHighestY = 0;
};
