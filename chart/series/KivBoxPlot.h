// The box plot: one box-and-whisker plot per series from its sample values. The box runs from
// the first to the third quartile with a line at the median; whiskers reach the adjacent
// points; samples beyond the inner fences are drawn as mild or (beyond the outer fences)
// extreme outliers. The statistics are computed before each drawing unless the user sets them.
#pragma once

#include <memory>

#include "KivSeries.h"

class TCustomBoxSeries : public TPointSeries {
  KIV_CLASS(TCustomBoxSeries, TPointSeries)

 public:
  explicit TCustomBoxSeries(TComponent* owner);
  ~TCustomBoxSeries() override;

  // The samples: Y values of a vertical box, X values of a horizontal one. They must be in
  // ascending order (an ascending list keeps them so).
  TChartValueList* SampleValues() const { return MandatoryValueList(); }
  void SetSampleValues(const TChartValueList* v) { SetChartValueList(MandatoryValueList(), v); }
  double Position() const { return FPosition; }
  void SetPosition(double v) { SetDoubleProperty(FPosition, v); }
  double WhiskerLength() const { return FWhiskerLength; }
  void SetWhiskerLength(double v) { SetDoubleProperty(FWhiskerLength, v); }
  TChartPen* WhiskerPen() const { return FWhiskerPen.get(); }
  void SetWhiskerPen(const TChartPen* v) { FWhiskerPen->Assign(v); }
  TChartPen* MedianPen() const { return FMedianPen.get(); }
  void SetMedianPen(const TChartPen* v) { FMedianPen->Assign(v); }
  TSeriesPointer* MildOut() const { return FMildOut.get(); }
  void SetMildOut(const TSeriesPointer* v) { FMildOut->Assign(v); }
  TSeriesPointer* ExtrOut() const { return FExtrOut.get(); }
  void SetExtrOut(const TSeriesPointer* v) { FExtrOut->Assign(v); }
  bool UseCustomValues() const { return FUseCustomValues; }
  void SetUseCustomValues(bool v) { SetBooleanProperty(FUseCustomValues, v); }
  // The box itself.
  TSeriesPointer* GetBox() const { return Pointer(); }

  // The statistics.
  double Median() const { return FMedian; }
  void SetMedian(double v) { SetDoubleProperty(FMedian, v); }
  double Quartile1() const { return FQuartile1; }
  void SetQuartile1(double v) { SetDoubleProperty(FQuartile1, v); }
  double Quartile3() const { return FQuartile3; }
  void SetQuartile3(double v) { SetDoubleProperty(FQuartile3, v); }
  double InnerFence1() const { return FInnerFence1; }
  void SetInnerFence1(double v) { SetDoubleProperty(FInnerFence1, v); }
  double InnerFence3() const { return FInnerFence3; }
  void SetInnerFence3(double v) { SetDoubleProperty(FInnerFence3, v); }
  double OuterFence1() const { return FOuterFence1; }
  void SetOuterFence1(double v) { SetDoubleProperty(FOuterFence1, v); }
  double OuterFence3() const { return FOuterFence3; }
  void SetOuterFence3(double v) { SetDoubleProperty(FOuterFence3, v); }
  double AdjacentPoint1() const { return FAdjacentPoint1; }
  void SetAdjacentPoint1(double v) { SetDoubleProperty(FAdjacentPoint1, v); }
  double AdjacentPoint3() const { return FAdjacentPoint3; }
  void SetAdjacentPoint3(double v) { SetDoubleProperty(FAdjacentPoint3, v); }

  void RecalcStats();
  bool IsVertical() const { return YMandatory(); }
  // The box symbol's centre and half sizes in pixels, from the current axes.
  struct TBoxGeometry {
    TRect Box;
    TPoint Centre;
    int HalfWidth = 0, HalfHeight = 0;
  };
  TBoxGeometry CalcValues() const;

  void DoBeforeDrawValues(const TChartDrawContext& context) override;
  void DrawAllValues(const TChartDrawContext& context) override;
  void DrawValue(const TChartDrawContext& context, int index) override;
  void DrawMark(int index, const QString& text, TSeriesMarkPosition& position) override;
  int Clicked(const TChartDrawContext& context, int x, int y) override;
  using TChartSeries::Clicked;
  using TPointSeries::Clicked;
  int AddSampleValues(int count, bool onlyMandatory = false) override;
  void PrepareForGallery(bool enabled) override;
  void SetParentChart(TCustomAxisPanel* chart) override;
  QString GetEditorClass() const override { return QStringLiteral("TBoxSeriesEditor"); }
  void Assign(const TPersistent* source) override;

 protected:
  // The extremes along the sample axis: the samples, the whiskers and, with custom values,
  // the outer fences.
  double SampleMaximum(double listMaximum);
  double SampleMinimum(double listMinimum);

 private:
  const TAxisMap& HMap() const;
  const TAxisMap& VMap() const;
  int PositionPixel() const;
  int SamplePixel(double value) const;
  // The outlier pointer a sample takes, null when it lies within the inner fences.
  TSeriesPointer* OutlierPointer(double value) const;
  void StatsIfNeeded();
  double FPosition = 0;
  double FWhiskerLength = 1.5;
  std::unique_ptr<TChartPen> FWhiskerPen, FMedianPen;
  std::unique_ptr<TSeriesPointer> FMildOut, FExtrOut;
  bool FUseCustomValues = false;
  double FMedian = 0, FQuartile1 = 0, FQuartile3 = 0, FInnerFence1 = 0, FInnerFence3 = 0, FOuterFence1 = 0,
         FOuterFence3 = 0, FAdjacentPoint1 = 0, FAdjacentPoint3 = 0;
};

// Stands vertically at the X value Position.
class TBoxSeries : public TCustomBoxSeries {
  KIV_CLASS(TBoxSeries, TCustomBoxSeries)

 public:
  explicit TBoxSeries(TComponent* owner);
  double MaxXValue() override { return Position(); }
  double MinXValue() override { return Position(); }
  double MaxYValue() override { return SampleMaximum(TPointSeries::MaxYValue()); }
  double MinYValue() override { return SampleMinimum(TPointSeries::MinYValue()); }
};

// Lies horizontally at the Y value Position; its samples are X values.
class THorizBoxSeries : public TCustomBoxSeries {
  KIV_CLASS(THorizBoxSeries, TCustomBoxSeries)

 public:
  explicit THorizBoxSeries(TComponent* owner);
  double MaxYValue() override { return Position(); }
  double MinYValue() override { return Position(); }
  double MaxXValue() override { return SampleMaximum(TPointSeries::MaxXValue()); }
  double MinXValue() override { return SampleMinimum(TPointSeries::MinXValue()); }
};
