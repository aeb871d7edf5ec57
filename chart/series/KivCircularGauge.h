// The dial gauge: a round face with a circular scale over a configurable sweep, trapezoid
// major ticks, minor tick symbols, labels inside or outside the scale (optionally along it),
// tapered ring segments for the two ranges, and a needle with a shadow, a centre knob and a
// dot at its tip.
#pragma once

#include "KivLinearGauge.h"

// The needle: its tip stays Distance percent of the scale radius short of the rim, its tail
// reaches Offset percent behind the centre.
class TGaugeHand : public TGaugeSeriesPointer {
  KIV_CLASS(TGaugeHand, TGaugeSeriesPointer)

 public:
  explicit TGaugeHand(TChartSeries* series);
  TGaugeHand() : TGaugeHand(nullptr) {}

  int Distance() const { return FDistance; }
  void SetDistance(int v);
  int Offset() const { return FOffset; }
  void SetOffset(int v);

  // The five corners of the needle pointing at angle (degrees, the dial's hand convention)
  // from center, its tail tail pixels behind the centre; shifted by (du, dv) across and along.
  TPointArray HandPoints(double angle, const TPoint& center, int tail, int du = 0, int dv = 0) const;
  // Shadow first, then the needle filled with its gradient or brush.
  void Draw(TCanvas3D* canvas, double angle, const TPoint& center, int tail);
  using TGaugeSeriesPointer::Draw;

  void Assign(const TPersistent* source) override;

 private:
  int FDistance = 30;
  int FOffset = 80;
};

class TCircularGauge : public TCustomGaugeMinMax {
  KIV_CLASS(TCircularGauge, TCustomGaugeMinMax)

 public:
  explicit TCircularGauge(TComponent* owner);
  ~TCircularGauge() override;

  double TotalAngle() const { return FTotalAngle; }
  void SetTotalAngle(double v) { SetDoubleProperty(FTotalAngle, v); }
  double RotationAngle() const { return FRotationAngle; }
  void SetRotAngle(double v) { SetDoubleProperty(FRotationAngle, v); }
  bool Circled() const { return FCircled; }
  void SetCircled(bool v) { SetBooleanProperty(FCircled, v); }
  bool LabelsInside() const { return FLabelsInside; }
  void SetLabelsInside(bool v) { SetBooleanProperty(FLabelsInside, v); }
  bool RotateLabels() const { return FRotateLabels; }
  void SetRotateLabels(bool v) { SetBooleanProperty(FRotateLabels, v); }
  // The base's hand, a needle here.
  TGaugeHand* Hand() const { return static_cast<TGaugeHand*>(TCustomGaugeMinMax::Hand()); }
  void SetHand(const TGaugeHand* v) { Hand()->Assign(v); }
  TGaugeSeriesPointer* Center() const { return FCenter.get(); }
  void SetCenter(const TGaugeSeriesPointer* v) { FCenter->Assign(v); }
  TSeriesPointer* EndPoint() const { return FEndPoint.get(); }
  void SetEndPoint(const TSeriesPointer* v) { FEndPoint->Assign(v); }

  double CalcStartAngle() const { return (360 - FTotalAngle) * 0.5 + FRotationAngle; }
  double CalcSweepAngle() const { return FTotalAngle; }
  // The hand angle of value (degrees): the start angle at Minimum.
  double CalcValue(double value) const;
  // Screen point at angle (radians; 0 left of the centre, 90 degrees above it).
  static TPoint CalcPoint(double angle, const TPoint& center, double radX, double radY);
  // Pixels for percent of the scale radius, less the tick length while the axis shows.
  int CalcDistance(int percent) const;
  // The angle (radians) of a chord of length len on the scale circle through p.
  double CalcAngleFromLength(const TPoint& p, int len) const;
  void CalcRadius();
  int XRadius() const { return FXRadius; }
  int YRadius() const { return FYRadius; }
  TPoint CenterPoint() const { return FCenterPoint; }

  TChartAxis* Axis() const override;
  void Assign(const TPersistent* source) override;
  QString GetEditorClass() const override { return "TCircularGaugeEditor"; }
  bool UseAxis() const override { return false; }
  void DoBeforeDrawValues(const TChartDrawContext& context) override;
  void SetParentChart(TCustomAxisPanel* chart) override;
  void PrepareForGallery(bool enabled) override;

 protected:
  void CalcOrigRect() override;
  void SetValues() override;
  void DrawFace() override;
  void SetPartsParent(TCustomAxisPanel* chart) override;
  void DrawAxis() override;
  void DrawHand() override;

 private:
  // The scale angle of value (degrees, CalcPoint's convention).
  double ScaleAngle(double value) const { return CalcValue(value) - 90; }
  double FTotalAngle = 300;
  double FRotationAngle = 0;
  bool FCircled = true;
  bool FLabelsInside = true;
  bool FRotateLabels = true;
  double FStartAngle = 0;
  double FStep = 0;
  int FXRadius = 0, FYRadius = 0;
  TPoint FCenterPoint{};
  std::unique_ptr<TGaugeSeriesPointer> FCenter;
  std::unique_ptr<TSeriesPointer> FEndPoint;
};
