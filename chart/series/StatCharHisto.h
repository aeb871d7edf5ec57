// The histogram series: adjacent bars without gaps, each from the axis end up to its point's
// value, with a stepped outline and optional separator lines; and its horizontal twin.
#pragma once

#include <memory>

#include "KivSeries.h"

class THistogramSeries : public TCustomLineSeries {
  KIV_CLASS(THistogramSeries, TCustomLineSeries)

 public:
  explicit THistogramSeries(TComponent* owner);

  // The separators between bins; hidden at first.
  TChartPen* LinesPen() const { return FLinesPen.get(); }
  void SetLinesPen(const TChartPen* pen);
  TKivTransparency Transparency() const { return FTransparency; }
  void SetTransparency(TKivTransparency value);

  // The chart's points per page, or every point when paging is off.
  int VisiblePoints() const;
  // The bar of a point in the current draw context. Bars are laid out in drawing order: each
  // starts at the edge where the bar before it ended.
  TRect CalcRect(int index);
  void DrawValue(const TChartDrawContext& context, int index) override;
  int Clicked(const TChartDrawContext& context, int x, int y) override;
  using TCustomLineSeries::Clicked;
  void CalcFirstLastVisibleIndex(const TChartDrawContext& context) override;
  using TChartSeries::CalcFirstLastVisibleIndex;
  void CalcHorizMargins(int& left, int& right) override;
  void CalcVerticalMargins(int& top, int& bottom) override;
  void DrawLegendShape(TCanvas3D* canvas, int index, const TRect& rect) override;
  using TCustomLineSeries::DrawLegendShape;
  QStringList CreateSubGallery() const override;
  void SetSubGallery(int index) override;
  QString GetEditorClass() const override { return QStringLiteral("THistogramSeriesEditor"); }
  void Assign(const TPersistent* source) override;

 protected:
  bool IsHorizontal() const { return !YMandatory(); }

 private:
  // Half a bar in pixels along the position axis, from the spacing of the visible points.
  int HalfBar();
  int LastDrawnIndex() const { return DrawValuesForward() ? LastValueIndex : FirstValueIndex; }
  void DrawOutline(int index, const TRect& r);
  void DrawSeparator(int index, const TRect& r);
  std::unique_ptr<TChartPen> FLinesPen;
  TKivTransparency FTransparency = 0;
  // The far edge of the bar computed last.
  int FPrevious = 0;
};

// Bars along the vertical axis, ordered by Y.
class THorizHistogramSeries : public THistogramSeries {
  KIV_CLASS(THorizHistogramSeries, THistogramSeries)

 public:
  explicit THorizHistogramSeries(TComponent* owner);
};
