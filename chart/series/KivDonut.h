// The donut series: a pie with a hole, its radius a percentage of the pie's.
#pragma once

#include "KivPie.h"

class TDonutSeries : public TPieSeries {
  KIV_CLASS(TDonutSeries, TPieSeries)

 public:
  explicit TDonutSeries(TComponent* owner);
  QString GetEditorClass() const override { return QStringLiteral("TDonutSeriesEditor"); }
  // A donut never loses its hole to a copy: 0 or less becomes 50.
  void Assign(const TPersistent* source) override;
};
