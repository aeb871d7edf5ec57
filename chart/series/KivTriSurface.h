// The triangulated surface: a surface through scattered points (X, Y, Z; Y the height) that
// need not lie on a grid. Before drawing, the points are triangulated in the X-Z plane by
// Akima's procedure with Lawson's max-min angle exchange test; the triangles are coloured by
// the palette and drawn back to front as flat polygons, or as 3D triangles, with an optional
// outline of the triangulation's outer border.
#pragma once

#include <memory>
#include <vector>

#include "KivSurfa.h"

// Declared for callers that report degenerate data; the triangulation itself never raises it.
class ETriSurfaceException : public ChartException {
 public:
  ETriSurfaceException();
  using ChartException::ChartException;
};

class TCustomTriSurfaceSeries : public TCustom3DPaletteSeries {
  KIV_CLASS(TCustomTriSurfaceSeries, TCustom3DPaletteSeries)

 public:
  explicit TCustomTriSurfaceSeries(TComponent* owner);
  ~TCustomTriSurfaceSeries() override;

  TChartHiddenPen* Border() const { return FBorder.get(); }
  void SetBorder(const TChartPen* v) { FBorder->Assign(v); }
  // Kept off where the platform offers no device-context brush whose colour could change.
  bool FastBrush() const { return FFastBrush; }
  void SetFastBrush(bool v);
  bool HideTriangles() const { return FHideTriangles; }
  void SetHideTriangles(bool v) { SetBooleanProperty(FHideTriangles, v); }
  TKivTransparency Transparency() const { return FTransparency; }
  void SetTransparency(TKivTransparency v) { SetIntegerProperty(FTransparency, v); }

  // Exchanges run again after each inserted point until no diagonal improves.
  bool ImproveTriangles = true;
  // Valid triangles are reused instead of triangulating before every drawing.
  bool CacheTriangles = false;

  int NumTriangles() const { return FNumTriangles; }
  int NumLines() const { return FNumLines; }
  bool TrianglesValid() const { return FTrianglesOK; }
  // The series point index of corner (0..2) of triangle t (from 1).
  int TriangleVertex(int t, int corner) const { return FTriangles[size_t(3 * (t - 1) + corner)]; }
  // Border line l (from 1): its two end points (series indexes) and the owning triangle.
  int BorderLine(int l, int field) const { return FBorderLines[size_t(3 * (l - 1) + field)]; }
  // Triangulates the points now (done before every drawing unless cached).
  void Triangulate();

  // The screen points of triangle t's corners, with their depth pixels.
  void TrianglePoints(int t, TPoint3D (&points)[3]);
  // The same projected by the canvas.
  void TrianglePointsTo2D(int t, TPoint (&points)[3]);
  TPoint3D CalcPointResult(int index);
  // The exchange test on series points: whether diagonal I1-I2 beats the current I3-I4.
  bool IDxchg(int i1, int i2, int i3, int i4) const;
  // Forgets the sorted drawing's order.
  void ClearTriangles();

  QString GetEditorClass() const override { return QStringLiteral("TTriSurfaceSeriesEditor"); }
  void DoBeforeDrawValues(const TChartDrawContext& context) override;
  void DrawAllValues(const TChartDrawContext& context) override;
  void DrawMark(int index, const QString& text, TSeriesMarkPosition& position) override;
  void Clear() override;
  // A triangle number (from 1) under the pixel, the front-most first; -1 none.
  int Clicked(const TChartDrawContext& context, int x, int y) override;
  using TChartSeries::Clicked;
  // The corner of the triangle under the pixel nearest to it: the point that the nearest-point
  // and marks-tip tools show.
  int ClickedPoint(int x, int y) override;
  QStringList CreateSubGallery() const override;
  void SetSubGallery(int index) override;
  int NumSampleValues() const override { return 15; }
  int AddSampleValues(int count, bool onlyMandatory = false) override;
  void PrepareForGallery(bool enabled) override;
  void Assign(const TPersistent* source) override;

 private:
  struct TTriangleRecord {
    int Triangle;
    TColor Color;
    TPoint Corners[3];
    double Key;
  };
  void DrawTrianglesInOrder(TCanvas3D* canvas, TKivBlend* blend);
  void DrawTrianglesSorted(TCanvas3D* canvas, TKivBlend* blend);
  void DrawBorder(TCanvas3D* canvas);
  // The triangle under the pixel and its projected corners; -1 none.
  int HitTriangle(int x, int y, TPoint (&corners)[3]);

  std::unique_ptr<TChartHiddenPen> FBorder;
  bool FFastBrush = false;
  bool FHideTriangles = true;
  TKivTransparency FTransparency = 0;
  int FNumLines = 0;
  bool FTrianglesOK = false;
  std::vector<int> FTriangles;
  std::vector<int> FBorderLines;
  // The sorted drawing, back to front, and the position of the one drawn last (-1 none).
  std::vector<TTriangleRecord> FDrawList;
  int FLastDrawn = -1;
  int FNumTriangles = 0;
};

class TTriSurfaceSeries : public TCustomTriSurfaceSeries {
  KIV_CLASS(TTriSurfaceSeries, TCustomTriSurfaceSeries)

 public:
  using TCustomTriSurfaceSeries::TCustomTriSurfaceSeries;
};

// Registers the triangulated surface in the gallery (done at start-up).
void RegisterKivTriSurface();
