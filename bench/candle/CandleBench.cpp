// 300,000 candles drawn by a chart into a 1920x1080 image: every close equal to its open and to
// the close before (each candle's colour is a tie that the candle before decides) against
// varied opens and closes, with the same highs and lows. A chart of 1,000 varied candles shows what one candle costs
// when the candles do not overlap. The colours asked candle by candle outside a draw (as the
// legend and the data table ask them) are timed the same way, equal closes against varied.
// Every time is the median of several runs; the sides alternate in one process.
// CANDLE_PICTURES=dir keeps the pictures.
#include <QApplication>
#include <QImage>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "BenchRatio.h"
#include "CandleCh.h"
#include "KivChart.h"
#include "KivConst.h"
#include "KivProCo.h"

namespace {

constexpr int kCandles = 300000, kFew = 1000, kW = 1920, kH = 1080, kRuns = 3;

using bench::Median;
using bench::Seconds;

class CandleChart {
 public:
  CandleChart(int count, bool equal) {
    FChart->SetBounds(0, 0, kW, kH);
    FChart->SetColor(clWhite);
    FChart->SetView3D(false);
    auto* s = FSeries = new TCandleSeries(FChart);
    FChart->AddSeries(s);
    // Both sides span the same prices, every wick from 99 to 101, so that they differ in their
    // bodies and colours only.
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> price(99.2, 100.8);
    s->BeginUpdate();
    for (int i = 0; i < count; ++i) {
      const double open = equal ? 100 : price(rng), close = equal ? 100 : price(rng);
      s->AddOHLC(i, open, 101, 99, close);
    }
    s->EndUpdate();
  }
  void Paint() {
    std::unique_ptr<TBitmap> bitmap(FChart->KivCreateBitmap(clWhite, FChart->GetRectangle(), pfDevice));
    FImage = bitmap->Image();
  }
  const QImage& Image() const { return FImage; }
  // Every candle's colour, asked one after the other; the sum keeps the calls.
  int64_t AskColors() const {
    int64_t sum = 0;
    for (int i = 0; i < FSeries->Count(); ++i) sum += FSeries->CalculateColor(i);
    return sum;
  }
  // A value changes, as it does between two reads: what was decided before no longer holds.
  void Touch() { FSeries->CloseValues()->SetValue(0, FSeries->CloseValues()->GetValue(0)); }

 private:
  std::unique_ptr<TComponent> FForm = std::make_unique<TComponent>(nullptr);
  TChart* FChart = new TChart(FForm.get());
  TCandleSeries* FSeries = nullptr;
  QImage FImage;
};

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  KivSetConstants();
  KivSetExtensionConstants();
  CandleChart equal(kCandles, true), varied(kCandles, false), few(kFew, false);
  const char* pictures = std::getenv("CANDLE_PICTURES");
  std::vector<double> tEqual, tVaried, tFew;
  for (int r = 0; r < kRuns; ++r) {
    tEqual.push_back(Seconds([&] { equal.Paint(); }));
    tVaried.push_back(Seconds([&] { varied.Paint(); }));
    tFew.push_back(Seconds([&] { few.Paint(); }));
    if (r == 0 && pictures) {
      equal.Image().save(QString("%1/candle_equal.png").arg(pictures));
      varied.Image().save(QString("%1/candle_varied.png").arg(pictures));
      few.Image().save(QString("%1/candle_few.png").arg(pictures));
    }
  }
  std::vector<double> cEqual, cVaried;
  int64_t keep = 0;
  for (int r = 0; r < kRuns; ++r) {
    equal.Touch();
    varied.Touch();
    cEqual.push_back(Seconds([&] { keep += equal.AskColors(); }));
    cVaried.push_back(Seconds([&] { keep += varied.AskColors(); }));
  }
  const double ce = Median(cEqual), cv = Median(cVaried);
  const double e = Median(tEqual), v = Median(tVaried), f = Median(tFew);
  std::printf("%d candles into %dx%d, median of %d runs\n", kCandles, kW, kH, kRuns);
  std::printf("equal closes : %9.2f ms\n", e * 1e3);
  std::printf("varied       : %9.2f ms (%.3f us a candle)\n", v * 1e3, v * 1e6 / kCandles);
  std::printf("%d varied : %9.2f ms (%.3f us a candle)\n", kFew, f * 1e3, f * 1e6 / kFew);
  std::printf("colours asked one by one: equal closes %9.2f ms, varied %9.2f ms (%lld)\n", ce * 1e3, cv * 1e3,
              static_cast<long long>(keep % 7));
  const bool drawn = bench::PrintRatio("candle_equal_vs_varied", e / v, 1.5);
  // Linear both: one walk over the candles against one answer per candle.
  const bool asked = bench::PrintRatio("candle_colors_equal_vs_varied", ce / cv, 4);
  return drawn && asked ? 0 : 1;
}
