// The clip series tool: its series draws only inside the rectangle of the series' own axes,
// which matters for series on custom axes that cover part of the chart.
#pragma once

#include "KivChart.h"

class TClipSeriesTool : public TKivCustomToolSeries {
  KIV_CLASS(TClipSeriesTool, TKivCustomToolSeries)

 public:
  using TKivCustomToolSeries::TKivCustomToolSeries;

  // The rectangle of the series' axes, in chart pixels.
  TRect ClipRect() const;

  void SeriesEvent(TChartToolEvent event) override;
  // No page of its own.
  QString GetEditorClass() const override { return QString(); }
  QString Description() const override;
  QString LongDescription() const override;
};

