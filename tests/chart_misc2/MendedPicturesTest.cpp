// Pictures of series whose results once went wrong (logarithmic polar radius from 0, Smith
// points without a position, unsorted box plot samples, negative errors, min-max
// down-sampling to the last group, map values written into the Z list), to look at: run with
// --gtest_also_run_disabled_tests and KIVGRAF_PICTURES naming a folder.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "ErrorBar.h"
#include "KivBoxPlot.h"
#include "KivDownSampling.h"
#include "KivMapSeries.h"
#include "KivPolar.h"
#include "KivSeries.h"
#include "KivSmith.h"
#include "RecordedChart.h"

TEST(MendedSeriesPictures, DISABLED_Pictures) {
  {
    // Logarithmic radius from 0: measured from a logarithm of 0, values below 1 land across
    // the centre, the rest inside the circle.
    TRecordedChart f(400, 400, false);
    f.Chart->LeftAxis()->SetMinMax(0, 100);
    f.Chart->LeftAxis()->SetLogarithmic(true);
    auto* s = f.Add<TPolarSeries>("Polar");
    for (int a = 0; a < 360; a += 15) s->AddPolar(a, std::pow(10, (a % 120) / 60.0) - 0.5);
    RenderChart(f.Chart, "mended_polar_log");
  }
  {
    TRecordedChart f(400, 400, false);
    auto* s = f.Add<TSmithSeries>("Smith");
    s->Pointer()->SetVisible(true);
    for (double r : {0.0, 0.2, 0.5, -1.0, 1.0, 2.0, 5.0}) s->AddPoint(r, r == -1 ? 0 : 0.5);
    RenderChart(f.Chart, "mended_smith_null");
  }
  {
    TRecordedChart f(400, 300, false);
    auto* s = f.Add<TBoxSeries>("Box");
    for (double v : {9, 1, 4, 30, 2, 3, 5, 7, 6, 8}) s->Add(v);
    RenderChart(f.Chart, "mended_boxplot_unsorted");
  }
  {
    TRecordedChart f(400, 300, false);
    auto* e = f.Add<TErrorSeries>("Error");
    e->AddErrorBar(0, 10, -3);
    e->AddErrorBar(1, 5, 2);
    auto* b = f.Add<TErrorBarSeries>("Bars");
    b->AddErrorBar(0, 10, -3);
    b->AddErrorBar(1, -6, -2);
    RenderChart(f.Chart, "mended_error_negative");
  }
  {
    TRecordedChart f(400, 300, false);
    auto* src = f.Add<TLineSeries>("Source");
    for (int i = 0; i < 10; ++i) src->AddXY(i, (i * 37) % 11);
    auto* out = f.Add<TLineSeries>("MinMax");
    auto* fn = new TDownSamplingFunction(f.Form.get());
    out->SetFunction(fn);
    fn->SetDownSampleMethod(dsMinMax);
    fn->SetTolerance(2);
    out->SetDataSource(src);
    RenderChart(f.Chart, "mended_downsampling_minmax");
  }
  {
    TRecordedChart f(400, 300, false);
    auto* m = f.Add<TMapSeries>("Map");
    for (int i = 0; i < 4; ++i) {
      TKivPolygon* p = m->Shapes()->Add();
      for (const auto& [x, y] : std::vector<std::pair<double, double>>{{0, 0}, {1, 0}, {1, 1}, {0, 1}})
        p->AddXY(x + i * 1.2, y);
      p->SetZ(i);
    }
    m->ZValues()->SetValue(0, 10);  // the first square now holds the highest value
    RenderChart(f.Chart, "mended_map_zlist");
  }
}
