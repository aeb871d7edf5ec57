// The base of the series whose points carry a depth value besides X and Y (palette, grid,
// surface, 3D point, map series...): a Z value list bound to the chart's depth axis, points
// added by X, Y and Z, and the depth handling of a series that spreads over the chart's depth.
#pragma once

#include <vector>

#include "KiEngine.h"
#include "KiEngineAxis.h"

class TCustom3DSeries : public TChartSeries {
  KIV_CLASS(TCustom3DSeries, TChartSeries)

 public:
  explicit TCustom3DSeries(TComponent* owner);

  // Descendants publish these two as "ZValues" and "TimesZOrder" (default 3).
  TChartValueList* ZValues() const { return FZValues; }
  void SetZValues(const TChartValueList* list) { SetChartValueList(FZValues, list); }
  int TimesZOrder() const { return FTimesZOrder; }
  void SetTimesZOrder(int value) { SetIntegerProperty(FTimesZOrder, value); }

  // Direct access to a point's Z: no range check, nobody is told.
  double ZValue(int index) const { return FZValues->GetValue(index); }
  void SetZValue(int index, double value) { FZValues->EditValues()[size_t(index)] = value; }

  // The new point's index (-1 when an OnBeforeAdd handler refuses it).
  int AddXYZ(double x, double y, double z) { return AddXYZ(x, y, z, QString(), clDefault); }
  virtual int AddXYZ(double x, double y, double z, const QString& text, TColor color);
  // Row i, entry j becomes the point (i, values[i][j], j), rows and entries in order.
  using TChartSeries::AddArray;
  void AddArray(const std::vector<std::vector<double>>& values);

  // The depth pixel of a point on the chart's depth axis (0 without chart).
  int CalcZPos(int index) const;
  // Whether the depth runs towards the viewer: the depth axis' inversion, turned over when
  // the chart is rotated to look at its back (strictly between 90 and 270 degrees).
  bool BackFaced() const;

  double MaxZValue() override { return FZValues->GetMaxValue(); }
  double MinZValue() override { return FZValues->GetMinValue(); }
  bool AssociatedToAxis(const TChartAxis* axis) const override;
  TChartValueList* ValueListOfAxis(const TChartAxis* axis) const override;
  void CalcZOrder() override;
  void DrawMark(int index, const QString& text, TSeriesMarkPosition& position) override;
  void PrepareLegendCanvas(int index, TColor& backColor, TBrushStyle& brushStyle) override;
  // Only series with Z values of their own feed this one.
  bool IsValidSourceOf(TChartSeries* series) override;
  bool IsValidSeriesSource(TChartSeries* series) override;
  void Assign(const TPersistent* source) override;

 protected:
  TCanvas3D* PassCanvas() const { return FPass.Context().Canvas; }
  // Whether the chart shows depth (for ranges worked out outside a drawing).
  bool ChartIs3D() const { return ParentChart() != nullptr && ParentChart()->View3D(); }
  const TAxisMap& PassMap(bool horizontal) const {
    return horizontal ? FPass.Context().HorizMap : FPass.Context().VertMap;
  }

 private:
  TChartValueList* FZValues;
  int FTimesZOrder = 3;
};
