// The pyramid: the series' values stacked as the sections of one pyramid whose apex is their
// total. Each section is a truncated pyramid whose width and depth shrink with the share of
// the total left above it. The pyramid stands at the series' index among the chart's series.
#pragma once

#include "KiEngineAxis.h"
#include "KiEngineSeries.h"

class TPyramidSeries : public TChartSeries {
  KIV_CLASS(TPyramidSeries, TChartSeries)

 public:
  explicit TPyramidSeries(TComponent* owner);

  int SizePercent() const { return FSizePercent; }
  void SetSizePercent(int v) { SetIntegerProperty(FSizePercent, v); }

  // The sum of the values 0 .. index (0 for -1).
  double AcumUpTo(int index) const;
  struct TSector {
    TRect Rect;
    int BottomInset = 0;
    int TopHalfWidth = 0;
    int TopHalfDepth = 0;
  };
  TSector CalcSector(int index) const;

  double MinYValue() override { return 0; }
  double MaxYValue() override { return YValues()->GetTotalABS(); }
  double MinXValue() override { return SeriesIndex(); }
  double MaxXValue() override { return SeriesIndex(); }
  void CalcHorizMargins(int& left, int& right) override;
  bool DrawValuesForward() const override;
  void DrawValue(const TChartDrawContext& context, int index) override;
  void DrawMark(int index, const QString& text, TSeriesMarkPosition& position) override;
  int Clicked(const TChartDrawContext& context, int x, int y) override;
  using TChartSeries::Clicked;
  QString GetEditorClass() const override { return QStringLiteral("TPyramidSeriesEditor"); }
  void Assign(const TPersistent* source) override;

 private:
  int SeriesIndex() const;
  const TAxisMap& HMap() const;
  const TAxisMap& VMap() const;
  int FSizePercent = 50;

 protected:
};
