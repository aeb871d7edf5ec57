// The bar 3D series: a bar series whose every bar starts from an origin of its own, kept as a
// further value list of offsets, so that bars float above or below the axis.
#pragma once

#include "KivBar.h"

class TBar3DSeries : public TBarSeries {
  KIV_CLASS(TBar3DSeries, TBarSeries)

 public:
  explicit TBar3DSeries(TComponent* owner);

  TChartValueList* OffsetValues() const { return FOffsetValues; }
  void SetOffsetValues(const TChartValueList* list) { SetChartValueList(FOffsetValues, list); }

  // The new point's index (-1 when an OnBeforeAdd handler refuses it).
  int AddBar(double x, double y, double offset, const QString& label = QString(), TColor color = clDefault);
  // The point's offset, whatever the layout.
  double PointOrigin(int index, bool sumAll) override;
  double GetOriginValue(int index) override;
  double MaxYValue() override;
  double MinYValue() override;
  bool SubGalleryStack() const override { return false; }
  int AddSampleValues(int count, bool onlyMandatory = false) override;

 private:
  TChartValueList* FOffsetValues;
};
