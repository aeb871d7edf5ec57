// The simple gauge: a round or elliptic dial drawn with the pens of the series' vertical axis
// (an arc for the axis line, ticks, minor ticks, value labels), a hand from the centre toward
// the value, a centre symbol and a symbol at the hand's tip. Without FullRepaint a new value
// redraws only the hand, erasing the old one by drawing it again in not-xor mode.
#pragma once

#include <functional>
#include <memory>

#include "KivPie.h"
#include "NamedHandler.h"

enum THandStyle { hsLine, hsTriangle };
extern const TEnumInfo HandStyleInfo;

class TGaugeSeries : public TCircledSeries {
  KIV_CLASS(TGaugeSeries, TCircledSeries)

 public:
  explicit TGaugeSeries(TComponent* owner);
  ~TGaugeSeries() override;

  // Point 0's value (a point of value 0 is added first when there is none).
  double Value() const;
  void SetValue(double value);
  double Minimum() const { return FMinimum; }
  void SetMinimum(double v);
  double Maximum() const { return FMaximum; }
  void SetMaximum(double v);
  double TotalAngle() const { return FTotalAngle; }
  void SetTotalAngle(double v) { SetDoubleProperty(FTotalAngle, v); }
  int HandDistance() const { return FHandDistance; }
  void SetHandDistance(int v) { SetIntegerProperty(FHandDistance, v); }
  THandStyle HandStyle() const { return FHandStyle; }
  void SetHandStyle(THandStyle v);
  bool LabelsInside() const { return FLabelsInside; }
  void SetLabelsInside(bool v) { SetBooleanProperty(FLabelsInside, v); }
  int MinorTickDistance() const { return FMinorTickDistance; }
  void SetMinorTickDistance(int v) { SetIntegerProperty(FMinorTickDistance, v); }
  bool FullRepaint() const { return FFullRepaint; }
  void SetFullRepaint(bool v) { SetBooleanProperty(FFullRepaint, v); }
  TSeriesPointer* Center() const { return FCenter.get(); }
  void SetCenter(const TSeriesPointer* v) { FCenter->Assign(v); }
  TSeriesPointer* EndPoint() const { return FEndPoint.get(); }
  void SetEndPoint(const TSeriesPointer* v) { FEndPoint->Assign(v); }
  TKivGradient* CircleGradient() const { return Gradient(); }
  void SetCircleGradient(const TKivGradient* v) { SetGradient(v); }
  TNamedHandler<TNotifyEvent> OnChange;

  // The vertical axis, whose pens, lengths, increment and labels shape the scale.
  TChartAxis* Axis() const;
  // The angle in degrees at which a value lies on the dial.
  double ValueAngle(double value) const;
  // (centre.X - Round(cos a × radX), centre.Y - Round(sin a × radY)), a in radians: 0 lies left
  // of the centre, 90° above it.
  static TPoint CalcPoint(double angle, const TPoint& centre, double radX, double radY);
  static int SizePointer(const TSeriesPointer* pointer);
  // The hand's base and tip from the circle of the last drawing.
  void CalcLinePoints(TPoint& base, TPoint& tip) const;
  // The hand on the canvas (between paints, over the picture the window shows).
  void DrawValueLine();

  double MaxYValue() override { return FMaximum; }
  double MinYValue() override { return FMinimum; }
  void DrawAllValues(const TChartDrawContext& context) override;
  void NotifyNewValue(TChartSeries* sender, int index) override;
  int Clicked(const TChartDrawContext& context, int x, int y) override;
  using TChartSeries::Clicked;
  int AddSampleValues(int count, bool onlyMandatory = false) override;
  int NumSampleValues() const override { return 1; }
  void PrepareForGallery(bool enabled) override;
  void GalleryChanged3D(bool is3D) override;
  void SetParentChart(TCustomAxisPanel* chart) override;
  QString GetEditorClass() const override { return QStringLiteral("TGaugeSeriesEditor"); }

 private:
  TPoint Centre() const { return TPoint{CentreX, CentreY}; }
  void DrawTicksAndLabels(TCanvas3D* c, double step);
  void DrawMinorTicks(TCanvas3D* c, double step);
  void DrawAxisLine(TCanvas3D* c);
  // draw inside a pass, over what the window shows when no drawing is in progress.
  void DrawOverChart(const std::function<void()>& draw);
  double FMinimum = 0, FMaximum = 100, FTotalAngle = 90;
  int FHandDistance = 30;
  THandStyle FHandStyle = hsLine;
  bool FLabelsInside = true;
  int FMinorTickDistance = 0;
  bool FFullRepaint = false;
  std::unique_ptr<TSeriesPointer> FCenter, FEndPoint;
};
