// The grid band tool: alternating bands between the grid lines of one axis, painted by the
// axis itself while it draws its grid (the tool hooks into it).
#pragma once

#include <memory>

#include "KivChart.h"

// A band's fill: a chart brush with a gradient and a transparency.
class TGridBandBrush : public TChartBrush {
  KIV_CLASS(TGridBandBrush, TChartBrush)

 public:
  explicit TGridBandBrush(TNotifyCallback onChange = {});
  ~TGridBandBrush() override;
  TKivGradient* Gradient() const { return FGradient.get(); }
  void SetGradient(const TKivGradient* v) { FGradient->Assign(v); }
  TKivTransparency Transparency() const { return FTransparency; }
  void SetTransparency(TKivTransparency v);
  void Assign(const TPersistent* source) override;

 private:
  std::unique_ptr<TKivGradient> FGradient;
  TKivTransparency FTransparency = 0;
};

class TGridBandTool : public TKivCustomToolAxis {
  KIV_CLASS(TGridBandTool, TKivCustomToolAxis)

 public:
  explicit TGridBandTool(TComponent* owner = nullptr);
  ~TGridBandTool() override;

  TGridBandBrush* Band1() const { return FBand1.get(); }
  void SetBand1(const TGridBandBrush* v) { FBand1->Assign(v); }
  TGridBandBrush* Band2() const { return FBand2.get(); }
  void SetBand2(const TGridBandBrush* v) { FBand2->Assign(v); }
  // Pixels across the axis that the bands cover; both 0: the plotting rectangle.
  int BandStart = 0;
  int BandEnd = 0;

  // The band's BackColor; clNone takes the chart's back wall colour.
  TColor BandBackColor(const TGridBandBrush* band) const;
  // The axis' grid-drawing hook: paints the bands between its tick positions.
  void DrawGrids(TChartAxis* axis);

  void SetAxis(TChartAxis* axis) override;
  void SetParentChart(TCustomAxisPanel* chart) override;
  QString GetEditorClass() const override { return "TGridBandToolEdit"; }
  QString Description() const override;
  QString LongDescription() const override;
  void Assign(const TPersistent* source) override;

 private:
  bool OwnAxis(TChartAxis* axis) const;
  void Hook(TChartAxis* axis);
  void Unhook(TChartAxis* axis);
  std::unique_ptr<TGridBandBrush> FBand1;
  std::unique_ptr<TGridBandBrush> FBand2;
};

