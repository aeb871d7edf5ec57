// The Bezier series: its points joined in order by a smooth curve of quadratic or cubic Bezier
// segments, the points serving in turn as end and control points, with the pointers drawn at
// the points themselves.
#pragma once

#include <vector>

#include "KivSeries.h"

enum TBezierStyle { bsWindows, bsBezier3, bsBezier4 };
extern const TEnumInfo BezierStyleInfo;

class TBezierSeries : public TCustomSeries {
  KIV_CLASS(TBezierSeries, TCustomSeries)

 public:
  explicit TBezierSeries(TComponent* owner);

  TBezierStyle BezierStyle() const { return FBezierStyle; }
  void SetBezierStyle(TBezierStyle value);
  int NumBezierPoints() const { return FNumBezierPoints; }
  // ChartException below 2; the old value stays.
  void SetBezierPoints(int value);

  void SetSeriesColor(TColor color) override;
  void PrepareForGallery(bool enabled) override;
  // The whole curve in one pass, then the pointers.
  void DrawAllValues(const TChartDrawContext& context) override;
  QString GetEditorClass() const override { return QStringLiteral("TCustomSeriesEditor"); }
  void Assign(const TPersistent* source) override;

 private:
  enum TSegmentKind { skQuadratic, skCubic };
  // The segment ending at point index last, from the current position.
  void DrawSegment(TSegmentKind kind, int last);
  // The cubic from the current position through the controls a and b to c.
  void DrawCubic(const TPoint& a, const TPoint& b, const TPoint& c);
  void DrawSteps(const std::vector<TPoint>& steps);

  TBezierStyle FBezierStyle = bsWindows;
  int FNumBezierPoints = 32;
  // Screen points of the drawing in progress.
  std::vector<TPoint> FPoints;
  TPoint FCurrent{};
};
