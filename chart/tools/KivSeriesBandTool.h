// The series band: fills the area between two series, or between one series and a fixed
// value, behind the series or over them.
#pragma once

#include <memory>

#include "KivChart.h"

class TSeriesBandTool : public TKivCustomToolSeries {
  KIV_CLASS(TSeriesBandTool, TKivCustomToolSeries)

 public:
  explicit TSeriesBandTool(TComponent* owner = nullptr);
  ~TSeriesBandTool() override;

  double BoundValue() const { return FBoundValue; }
  void SetBoundValue(double v) { SetDoubleProperty(FBoundValue, v); }
  bool DrawBehindSeries() const { return FDrawBehindSeries; }
  void SetDrawBehind(bool v) { SetBooleanProperty(FDrawBehindSeries, v); }
  TKivGradient* Gradient() const { return FGradient.get(); }
  void SetGradient(const TKivGradient* v) { FGradient->Assign(v); }
  TChartSeries* Series2() const { return FSeries2; }
  virtual void SetSeries2(TChartSeries* series);
  TKivTransparency Transparency() const { return FTransparency; }
  void SetTransparency(TKivTransparency v) { SetIntegerProperty(FTransparency, v); }

  // The BeforeDrawValues and AfterDrawValues handlers the tool gives its series.
  void BeforeSeriesDraw(TComponent* sender);
  void AfterSeriesDraw(TComponent* sender);
  virtual void DrawBandTool();

  void SetSeries(TChartSeries* series) override;
  void ChartEvent(TChartToolEvent event) override;
  QString GetEditorClass() const override { return "TSeriesBandToolEdit"; }
  QString Description() const override;
  QString LongDescription() const override;

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  void HookSeries(TChartSeries* series);
  static void UnhookSeries(TChartSeries* series);
  // Lets go of the second series: no more notices from it, and its draw events cleared unless
  // it is the first series too.
  void ReleaseSeries2();
  void MarkDrawn(TComponent* sender);
  void DrawOutline(TCanvas3D* canvas, const TPointArray& points, int z);

  double FBoundValue = 0;
  bool FDrawBehindSeries = true;
  std::unique_ptr<TKivGradient> FGradient;
  TChartSeries* FSeries2 = nullptr;
  TKivTransparency FTransparency = 0;
  bool FDrawnSeries = false;
  bool FDrawnSeries2 = false;
};
