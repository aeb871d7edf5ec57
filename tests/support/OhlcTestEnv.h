// What the OHLC and 3D series tests share: texts and stream classes set up once, a chart on a
// form, and a 3D series that draws a small cube per point at its depth, as the 3D point types
// built on the base do.
#pragma once

#include <QImage>
#include <QString>
#include <memory>
#include <ostream>

#include "KivChart.h"
#include "KivSeries3D.h"
#include "QStringPrint.h"
#include "RecordedChart.h"

class TTestCube3DSeries : public TCustom3DSeries {
  KIV_CLASS(TTestCube3DSeries, TCustom3DSeries)

 public:
  using TCustom3DSeries::TCustom3DSeries;
  void DrawValue(const TChartDrawContext& context, int index) override;
};

// The recorded chart as a chart's user sees it: drawing pixels, its legend shown, in 3D.
struct TChartOnForm : TRecordedChart {
  explicit TChartOnForm(int width = 400, int height = 300)
      : TRecordedChart(width, height, TRecordedChartLook{.Recording = false, .Legend = true, .View3D = true}) {}
  // Saves the picture under $OHLC_PICTURES/<name>.png when the variable is set.
  static void Keep(const QImage& image, const char* name);
};

