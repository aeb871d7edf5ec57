// The arrow series: each point an arrow from (X, Y) to (end X, end Y) in axis values, its
// head sized by the point symbol.
#pragma once

#include "KivSeries.h"

class TArrowSeries : public TPointSeries {
  KIV_CLASS(TArrowSeries, TPointSeries)

 public:
  explicit TArrowSeries(TComponent* owner);
  TChartValueList* StartXValues() const { return XValues(); }
  void SetStartXValues(const TChartValueList* v) { SetXValues(v); }
  TChartValueList* StartYValues() const { return YValues(); }
  void SetStartYValues(const TChartValueList* v) { SetYValues(v); }
  TChartValueList* EndXValues() const { return FEndX; }
  void SetEndXValues(const TChartValueList* v) { SetChartValueList(FEndX, v); }
  TChartValueList* EndYValues() const { return FEndY; }
  void SetEndYValues(const TChartValueList* v) { SetChartValueList(FEndY, v); }
  // The head is the point symbol's size.
  int ArrowWidth() const { return Pointer()->HorizSize(); }
  void SetArrowWidth(int v) { Pointer()->SetHorizSize(v); }
  int ArrowHeight() const { return Pointer()->VertSize(); }
  void SetArrowHeight(int v) { Pointer()->SetVertSize(v); }
  int ArrowPercent() const { return FArrowPercent; }
  void SetArrowPercent(int v) { SetIntegerProperty(FArrowPercent, v); }

  int AddArrow(double x0, double y0, double x1, double y1, const QString& label = QString(),
               TColor color = clDefault);
  void GetArrowPoints(int index, TPoint& from, TPoint& to);
  double MaxXValue() override;
  double MinXValue() override;
  double MaxYValue() override;
  double MinYValue() override;
  void DrawValue(const TChartDrawContext& context, int index) override;
  int Clicked(const TChartDrawContext& context, int x, int y) override;
  using TCustomLineSeries::Clicked;
  bool CanDoExtra() const override { return false; }
  void PrepareForGallery(bool enabled) override;
  int AddSampleValues(int count, bool onlyMandatory = false) override;
  bool IsValidSourceOf(TChartSeries* series) override {
    return series != nullptr && series != this && series->Is<TArrowSeries>();
  }
  QString GetEditorClass() const override { return QStringLiteral("TArrowSeriesEditor"); }

 private:
  TChartValueList* FEndX;
  TChartValueList* FEndY;
  int FArrowPercent = 50;
};
