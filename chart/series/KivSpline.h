// A uniform cubic B-spline through 2D control points, approximating them or interpolating
// them, with knuckle points for sharp corners; and the smoothing function that replaces a
// source series by such a curve.
#pragma once

#include <vector>

#include "KiEngineFunction.h"

struct TBSplinePoint {
  double X = 0, Y = 0;
};

class TBSpline {
 public:
  TBSpline() { Clear(); }
  ~TBSpline() { Clear(); }

  // Empties points and vertices; back to approximating with 100 fragments.
  void Clear();
  void AddPoint(double x, double y);
  int NumberOfPoints() const { return FNumberOfPoints; }
  // Points are 1-based.
  TBSplinePoint FGetPoint(int index) const { return FPoints[size_t(index)]; }
  void FSetPoint(int index, const TBSplinePoint& vertex);
  // The first and the last point never are knuckles.
  bool FGetKnuckle(int index) const;
  void FSetKnuckle(int index, bool flag);
  bool Interpolated() const { return FInterpolated; }
  void FSetInterpolated(bool flag);
  int Fragments() const { return FFragments; }
  // At most 600.
  void FSetFragments(int n);
  bool Build() const { return FBuild; }
  void FSetBuild(bool flag);
  int FGetNumberOfVertices();

  void Rebuild();
  // The curve point at t (0 .. 1); (0, 0) with fewer than two points.
  TBSplinePoint Value(double t);

 private:
  void SetCapacity(int capacity);
  void ClearVertexList();
  void FillMatrix();
  void FInterpolate();
  void FPhantomPoints();

  std::vector<TBSplinePoint> FPoints;  // index 0 unused
  std::vector<bool> FKnuckles;         // index 0 unused
  int FNumberOfPoints = 0;
  int FCapacity = 0;
  std::vector<TBSplinePoint> FVertices;  // 0 .. n + 1, the ends phantoms
  int FNumberOfVertices = 0;
  bool FBuild = false;
  bool FInterpolated = false;
  int FFragments = 100;
  // The interpolation system, tridiagonal: row i holds FSub[i], FDiag[i], FSup[i] around the
  // diagonal (1-based), only while a rebuild runs.
  std::vector<double> FSub, FDiag, FSup;
};

// Orders a function's output for a curve that may turn back on itself: X ascending with the
// visible range computed when output and source are drawn the same way, else Y ascending and
// every point drawn.
void KivPrepareCurveOutput(TChartSeries* output, const TChartSeries* source);

// Factor output points per source point on a B-spline through (or near) the source points.
class TSmoothingFunction : public TKivFunction {
  KIV_CLASS(TSmoothingFunction, TKivFunction)

 public:
  explicit TSmoothingFunction(TComponent* owner);
  bool Interpolate() const { return FInterpolate; }
  void SetInterpolate(bool value);
  int Factor() const { return FFactor; }
  // At least 1.
  void SetFactor(int value);
  void AddPoints(TChartSeries* source) override;
  QString GetEditorClass() const override { return QStringLiteral("TSmoothFuncEditor"); }

 private:
  bool FInterpolate = true;
  int FFactor = 4;
};
