// What the gauge tests share: texts and stream classes set up once, a chart on a form that
// counts its repaint requests, and two small gauges built on the bases as the real gauge
// classes are: one that only publishes the base's properties, and one with a scale that draws
// its ticks along the face's bottom edge (and no chart axes), the two ranges as ring segments and the hand at the
// value.
#pragma once

#include <QImage>
#include <QString>
#include <memory>

#include "CountingChart.h"
#include "KivChart.h"
#include "KivLinearGauge.h"
#include "KivNumericGauge.h"
#include "QStringPrint.h"
#include "RecordedChart.h"
#include "RectPrint.h"

class TTestGauge : public TCustomGauge {
  KIV_CLASS(TTestGauge, TCustomGauge)

 public:
  using TCustomGauge::TCustomGauge;
  using TCustomGauge::CalcOrigRect;
};

class TTestScaleGauge : public TCustomGaugeMinMax {
  KIV_CLASS(TTestScaleGauge, TCustomGaugeMinMax)

 public:
  using TCustomGaugeMinMax::TCustomGaugeMinMax;
  TChartAxis* Axis() const override;
  // It draws its own scale, as the real scale gauges do.
  bool UseAxis() const override { return false; }

 protected:
  void DrawAxis() override;
  void DrawHand() override;
};

// Series are owned by the form, as a form designer leaves them.
struct TGaugeChart : TRecordedChart {
  explicit TGaugeChart(int width = 400, int height = 300);
  TCountingChart* Counting() const { return static_cast<TCountingChart*>(Chart); }
  template <class T>
  T* Add(const char* name) {
    auto* s = new T(Form.get());
    s->SetName(name);
    Chart->AddSeries(s);
    return s;
  }
  // Saves the picture under $GAUGE_PICTURES/<name>.png when the variable is set.
  static void Keep(const QImage& image, const char* name);
};
