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
  // A list of at most N entries kept in place: a cell's outlines and lines are small and of
  // known size, and a cell is cut into one band per palette entry it spans.
  template <typename T, size_t N>
  struct TShortList {
    T Items[N];
    size_t Count = 0;
    void push_back(const T& v) {
      if (Count < N) Items[Count++] = v;
    }
    size_t size() const { return Count; }
    bool empty() const { return Count == 0; }
    const T& operator[](size_t i) const { return Items[i]; }
    T& operator[](size_t i) { return Items[i]; }
    const T& front() const { return Items[0]; }
    const T& back() const { return Items[Count - 1]; }
    const T* begin() const { return Items; }
    const T* end() const { return Items + Count; }
    T* begin() { return Items; }
    T* end() { return Items + Count; }
  };
  // The cell's four corners and at most two crossings on each edge.
  using TBandOutline = TShortList<TBandPoint, 12>;
  using TBandOutlines = TShortList<TBandOutline, 4>;
  using TLevelLines = TShortList<std::pair<TBandPoint, TBandPoint>, 2>;
  // The band between lower and upper (lower excluded; without a lower level, everything at
  // or below upper) of a cell whose corners, in corner order, have the heights y: one
  // outline per piece.
  static TBandOutlines BandOutlines(const double y[4], const double* lower, double upper);
  // The pieces of a level's line inside the cell: pairs of crossing points.
  static TLevelLines LevelLines(const double y[4], double level);

 private:
  TPoint3D CornerPoint(int valueIndex) const;
  TPoint3D PointOf(const TBandPoint& p, const double* levels) const;
  void FillOutline(const TBandOutline& outline, const double* levels);
  void FillCorners();
  void DrawLevelLine(double level);
  // Fills FPoints.
  void PaintPolygon();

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
  // The polygon being drawn, kept from cell to cell and released after the drawing.
  std::vector<TPoint3D> FPoints;
  std::vector<TPoint> FFlatPoints;
};
