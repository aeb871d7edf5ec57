// The series region: fills the area between a series' line and a horizontal origin, over the
// whole series or between two bounds of its X values.
#pragma once

#include <memory>

#include "KivChart.h"

class TSeriesRegionTool : public TKivCustomToolSeries {
  KIV_CLASS(TSeriesRegionTool, TKivCustomToolSeries)

 public:
  explicit TSeriesRegionTool(TComponent* owner = nullptr);

  bool AutoBounds() const { return FAutoBounds; }
  void SetAutoBounds(bool v) { SetBooleanProperty(FAutoBounds, v); }
  // The back colour of Brush.
  TColor Color() const { return Brush()->BackColor(); }
  void SetColor(TColor v);
  bool DrawBehindSeries() const { return FDrawBehindSeries; }
  void SetDrawBehind(bool v) { SetBooleanProperty(FDrawBehindSeries, v); }
  TKivGradient* Gradient() const { return FGradient.get(); }
  void SetGradient(const TKivGradient* v) { FGradient->Assign(v); }
  double LowerBound() const { return FLowerBound; }
  void SetLowerBound(double v) { SetDoubleProperty(FLowerBound, v); }
  double Origin() const { return FOrigin; }
  void SetOrigin(double v) { SetDoubleProperty(FOrigin, v); }
  TKivTransparency Transparency() const { return FTransparency; }
  void SetTransparency(TKivTransparency v) { SetIntegerProperty(FTransparency, v); }
  double UpperBound() const { return FUpperBound; }
  void SetUpperBound(double v) { SetDoubleProperty(FUpperBound, v); }
  bool UseOrigin() const { return FUseOrigin; }
  void SetUseOrigin(bool v) { SetBooleanProperty(FUseOrigin, v); }

  // The first point whose X is >= value (the point count when none) and the line's height
  // at value.
  int IntersectionPoint(double& y, double value) const;
  virtual void DrawRegion();

  void SetSeries(TChartSeries* series) override;
  void SeriesEvent(TChartToolEvent event) override;
  QString GetEditorClass() const override { return "TSeriesRegionEditor"; }
  QString Description() const override;
  QString LongDescription() const override;
  void Assign(const TPersistent* source) override;

 private:
  bool FAutoBounds = true;
  bool FDrawBehindSeries = true;
  std::unique_ptr<TKivGradient> FGradient;
  double FLowerBound = 0;
  double FOrigin = 0;
  TKivTransparency FTransparency = 0;
  double FUpperBound = 0;
  bool FUseOrigin = true;
};
