// Pixels: a chart of candles over a dotted grid comes out the same whether the canvas fills
// thin lines and outlined bodies as rectangles or has the painter stroke them.
#include <gtest/gtest.h>

#include <random>

#include "CandleCh.h"
#include "OhlcTestEnv.h"

namespace {

// A pixel canvas that leaves every line and outline to the painter.
class TStrokingCanvas : public TKivCanvas3D {
 public:
  bool Supports(TCanvasFeature feature) override {
    return feature != cfRasterBuffer && feature != cfThinLineReduction && TKivCanvas3D::Supports(feature);
  }
};

struct Look {
  const char* name;
  TCandleStyle style;
  int width;
  bool pen;
};

QImage RenderCandles(const Look& look, bool stroked) {
  TChartOnForm f(500, 320);
  if (stroked) f.Chart->SetInternalCanvas(new TStrokingCanvas);
  f.Chart->SetView3D(false);
  f.Chart->Legend()->SetVisible(false);
  // The dotted default grid, and one dashed one, across the candles.
  f.Chart->LeftAxis()->Grid()->SetStyle(psDash);
  auto* s = f.Add<TCandleSeries>("Candles");
  s->SetCandleStyle(look.style);
  s->SetCandleWidth(look.width);
  s->CandlePen()->SetVisible(look.pen);
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> price(20, 80);
  for (int i = 0; i < 60; ++i) {
    // Every fifth candle is flat, so that ties and one-row bodies are drawn too.
    const double open = price(rng), close = i % 5 == 0 ? open : price(rng);
    s->AddOHLC(i, open, std::max(open, close) + 5 + i % 7, std::min(open, close) - 3 - i % 4, close);
  }
  return f.Render();
}

}  // namespace

TEST(CandleFill, BodiesWicksAndGridKeepTheirPixels) {
  const Look looks[] = {
      {"sticks", csCandleStick, 6, true},      {"narrow sticks", csCandleStick, 1, true},
      {"wide sticks", csCandleStick, 17, true}, {"sticks without outline", csCandleStick, 6, false},
      {"bars", csCandleBar, 6, true},          {"open-close", csOpenClose, 9, true},
  };
  for (const Look& look : looks) {
    const QImage filled = RenderCandles(look, false), stroked = RenderCandles(look, true);
    ASSERT_EQ(filled.size(), stroked.size()) << look.name;
    int differing = 0, coloured = 0;
    for (int y = 0; y < filled.height(); ++y)
      for (int x = 0; x < filled.width(); ++x) {
        differing += filled.pixel(x, y) != stroked.pixel(x, y);
        coloured += filled.pixel(x, y) == qRgb(255, 0, 0);
      }
    EXPECT_EQ(differing, 0) << look.name;
    EXPECT_GT(coloured, 10) << look.name << ": the red down candles are drawn";
  }
}
