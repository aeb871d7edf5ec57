// The base of the gauges that show their value on a scale between a minimum and a maximum
// (linear and circular gauges): the scale range, major and minor tick marks, the hand, and two
// coloured value ranges (green and red line). One chart axis lends the scale its label, tick
// and title settings.
#pragma once

#include <memory>

#include "KivNumericGauge.h"

class TChartAxis;

enum TGaugePointerStyles { gpHand, gpCenter, gpTick, gpMinorTick, gpColorLine };
extern const TEnumInfo GaugePointerStylesInfo;

// A point symbol with a gauge role.
class TGaugeSeriesPointer : public TSeriesPointer {
  KIV_CLASS(TGaugeSeriesPointer, TSeriesPointer)

 public:
  explicit TGaugeSeriesPointer(TChartSeries* series);
  TGaugeSeriesPointer() : TGaugeSeriesPointer(nullptr) {}

  TGaugePointerStyles GaugeStyle() const { return FGaugeStyle; }
  void SetGaugeStyle(TGaugePointerStyles v);

  // A tick is the polygon p4, p5, p2, p1; any other style is the symbol at p3 (a circle for
  // minor ticks). p0 is not used.
  void Draw(TCanvas3D* canvas, const TPoint& p0, const TPoint& p1, const TPoint& p2, const TPoint& p3,
            const TPoint& p4, const TPoint& p5);
  using TSeriesPointer::Draw;

  void Assign(const TPersistent* source) override;

 private:
  TGaugePointerStyles FGaugeStyle = gpHand;
};

// A coloured band over a value range. VertSize is its thickness: pixels on a linear gauge,
// the taper factor of the ring segment on a circular one.
class TGaugePointerRange : public TGaugeSeriesPointer {
  KIV_CLASS(TGaugePointerRange, TGaugeSeriesPointer)

 public:
  explicit TGaugePointerRange(TChartSeries* series);
  TGaugePointerRange() : TGaugePointerRange(nullptr) {}

  double StartValue() const { return FStartValue; }
  void SetStartValue(double v);
  double EndValue() const { return FEndValue; }
  void SetEndValue(double v);

  // The outline of the tapered ring segment from startAngle over the angle between the two
  // (degrees, in the circular gauge's hand convention) inside rect; empty when it spans less
  // than 2 degrees.
  TPointArray RingPoints(double startAngle, double endAngle, const TRect& rect) const;
  // Fills that segment with the range's gradient or brush.
  void Draw(TCanvas3D* canvas, double startAngle, double endAngle, const TRect& rect);
  using TGaugeSeriesPointer::Draw;

  void Assign(const TPersistent* source) override;

 private:
  double FStartValue = 0;
  double FEndValue = 0;
};

class TCustomGaugeMinMax : public TCustomGauge {
  KIV_CLASS(TCustomGaugeMinMax, TCustomGauge)

 public:
  explicit TCustomGaugeMinMax(TComponent* owner);
  ~TCustomGaugeMinMax() override;

  double Maximum() const { return FMaximum; }
  void SetMaximum(double v) { SetDoubleProperty(FMaximum, v); }
  double Minimum() const { return FMinimum; }
  void SetMinimum(double v) { SetDoubleProperty(FMinimum, v); }
  // Offset in pixels of the minor tick marks from the scale edge.
  int MinorTickDistance() const { return FMinorTickDistance; }
  void SetMinorTickDistance(int v) { SetIntegerProperty(FMinorTickDistance, v); }
  bool Horizontal() const { return FHorizontal; }
  void SetHorizontal(bool v);

  TGaugeSeriesPointer* Ticks() const { return FTicks.get(); }
  void SetTicks(const TGaugeSeriesPointer* v) { FTicks->Assign(v); }
  TGaugeSeriesPointer* MinorTicks() const { return FMinorTicks.get(); }
  void SetMinorTicks(const TGaugeSeriesPointer* v) { FMinorTicks->Assign(v); }
  TGaugeSeriesPointer* Hand() const { return FHand.get(); }
  void SetHand(const TGaugeSeriesPointer* v) { FHand->Assign(v); }
  TGaugePointerRange* GreenLine() const { return FGreenLine.get(); }
  void SetGreenLine(const TGaugePointerRange* v) { FGreenLine->Assign(v); }
  TGaugePointerRange* RedLine() const { return FRedLine.get(); }
  void SetRedLine(const TGaugePointerRange* v) { FRedLine->Assign(v); }

  // Maximum - Minimum, as refreshed before the last drawing.
  double Range() const { return FRange; }
  // Whether the borrowed axis has been given the gauge look.
  bool AxisPrepared() const { return FAxisPrepared; }

  // The chart axis that holds the scale's settings (none without chart).
  virtual TChartAxis* Axis() const = 0;

  // A major tick through the six points of TGaugeSeriesPointer::Draw.
  void DrawAxisTick(TCanvas3D* canvas, const TPoint& p0, const TPoint& p1, const TPoint& p2, const TPoint& p3,
                    const TPoint& p4, const TPoint& p5);
  // A minor tick at p: a tick-styled pointer is a rectangle HorizSize wide hanging VertSize
  // below p, any other style its symbol at q.
  void DrawAxisMinorTick(TCanvas3D* canvas, const TPoint& p, const TPoint& q);

  void DrawAllValues(const TChartDrawContext& context) override;
  int AddSampleValues(int count, bool onlyMandatory = false) override;
  void SetParentChart(TCustomAxisPanel* chart) override;
  void Assign(const TPersistent* source) override;

 protected:
  virtual void DrawAxis() = 0;
  virtual void DrawHand() {}
  void SetValues() override;
  void SetPartsParent(TCustomAxisPanel* chart) override;
  // Gives the borrowed axis the gauge look the first time there is one.
  void SetAxisOnce();
  // A descendant's own kind of hand takes the place of the base's.
  void ReplaceHand(std::unique_ptr<TGaugeSeriesPointer> hand) { FHand = std::move(hand); }

 private:
  double FMaximum = 100;
  double FMinimum = 0;
  int FMinorTickDistance = 0;
  bool FHorizontal = true;
  double FRange = 0;
  bool FAxisPrepared = false;
  std::unique_ptr<TGaugePointerRange> FGreenLine;
  std::unique_ptr<TGaugePointerRange> FRedLine;
  std::unique_ptr<TGaugeSeriesPointer> FMinorTicks;
  std::unique_ptr<TGaugeSeriesPointer> FTicks;
  std::unique_ptr<TGaugeSeriesPointer> FHand;
};

// A bar along a straight scale, horizontal or vertical, with a marker at the largest value
// seen and the two ranges as strips beside the scale.
class TLinearGauge : public TCustomGaugeMinMax {
  KIV_CLASS(TLinearGauge, TCustomGaugeMinMax)

 public:
  explicit TLinearGauge(TComponent* owner);
  ~TLinearGauge() override;

  TGaugeSeriesPointer* MaxValueIndicator() const { return FMaxValueIndicator.get(); }
  void SetMaxValueIndicator(const TGaugeSeriesPointer* v) { FMaxValueIndicator->Assign(v); }
  bool UseValueColorPalette() const { return FUseValueColorPalette; }
  void SetUseValueColorPalette(bool v);
  TKivShape* ValueArea() const { return FValueArea.get(); }
  void SetValueArea(const TKivShape* v) { FValueArea->Assign(v); }
  // The largest value ever set.
  double LargestValue() const { return FLargestValue; }
  // The scale band as last drawn.
  const TRect& ScaleRect() const { return FScaleRect; }

  TChartAxis* Axis() const override;
  void SetValue(double value) override;
  void DrawAllValues(const TChartDrawContext& context) override;
  void Assign(const TPersistent* source) override;
  QString GetEditorClass() const override { return "TLinearGaugeEditor"; }
  bool UseAxis() const override { return false; }
  QStringList CreateSubGallery() const override;
  void SetSubGallery(int index) override;
  void PrepareForGallery(bool enabled) override;

 protected:
  void SetValues() override;
  void SetPartsParent(TCustomAxisPanel* chart) override;
  void DrawAxis() override;
  void DrawHand() override;

 private:
  // Pixel offset of value along the band of length len.
  int ValueOffset(double value, int len) const;
  void CalcScaleRect(int tickLength);
  void DrawColorLines(TCanvas3D* canvas);
  int Length() const;
  double FLargestValue = 100;
  bool FUseValueColorPalette = false;
  TRect FScaleRect{};
  std::unique_ptr<TGaugeSeriesPointer> FMaxValueIndicator;
  std::unique_ptr<TKivShape> FValueArea;
};
