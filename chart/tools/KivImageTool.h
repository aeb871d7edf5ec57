// The chart image tool: a picture on the back plane of the chart, stretched over the value
// extent of its series (or the range of the axes without one), so that it follows zooming and
// scrolling.
#pragma once

#include <memory>

#include "KivChart.h"

class TChartImageTool : public TKivCustomToolSeries {
  KIV_CLASS(TChartImageTool, TKivCustomToolSeries)

 public:
  explicit TChartImageTool(TComponent* owner = nullptr);
  ~TChartImageTool() override;

  TKivPicture* Picture() const { return FPicture.get(); }
  void SetPicture(const TKivPicture* v);
  void SetSeries(TChartSeries* series) override;

  // Where the picture goes, in chart pixels before the 3D projection.
  TRect PictureRect();

  void ChartEvent(TChartToolEvent event) override;
  QString GetEditorClass() const override { return "TChartImageToolEditor"; }
  QString Description() const override;
  QString LongDescription() const override;
  void Assign(const TPersistent* source) override;

 private:
  void DrawPicture();
  std::unique_ptr<TKivPicture> FPicture;
};

