// The stochastic oscillator: its calculation over candles and plain series, and loading it from a
// chart stream as a series' function.
#include <gtest/gtest.h>

#include <memory>

#include "FormatSettings.h"
#include "KivChart.h"
#include "KivProCo.h"
#include "KivSeries.h"
#include "KivStore.h"
#include "StatChar.h"

namespace {

// Close as the mandatory list, plus "High" and "Low" as an OHLC series has them.
class TCandleLike : public TChartSeries {
 public:
  explicit TCandleLike(TComponent* owner) : TChartSeries(owner) {
    FHigh = new TChartValueList(this, QStringLiteral("High"));
    FLow = new TChartValueList(this, QStringLiteral("Low"));
  }
  void AddCandle(double x, double close, double high, double low) {
    FHigh->StageValue(high);
    FLow->StageValue(low);
    AddXY(x, close);
  }

 private:
  TChartValueList* FHigh;
  TChartValueList* FLow;
};

struct Stochastic : ::testing::Test {
  std::unique_ptr<TChart> chart = std::make_unique<TChart>(nullptr);
  TCandleLike* source = new TCandleLike(chart.get());
  TLineSeries* output = new TLineSeries(chart.get());
  TStochasticFunction* f = new TStochasticFunction(chart.get());

  Stochastic() {
    chart->AddSeries(source);
    chart->AddSeries(output);
  }
  void Run(double period) {
    f->InternalSetPeriod(period);
    output->SetFunction(f);
    output->SetDataSource(source);
    output->CheckDataSource();
  }
  std::vector<double> Ys() const {
    std::vector<double> ys;
    for (int i = 0; i < output->Count(); ++i) ys.push_back(output->YValue(i));
    return ys;
  }
};

TEST_F(Stochastic, PeriodOneIsEachCandleOnItsOwn) {
  source->AddCandle(0, 15, 20, 10);   // halfway: 50
  source->AddCandle(1, 20, 20, 10);   // at the high: 100
  source->AddCandle(2, 7, 7, 7);      // high equals low: 0
  source->AddCandle(3, 11, 14, 10);   // 25
  Run(1);
  EXPECT_EQ(Ys(), (std::vector<double>{50, 100, 0, 25}));
  ASSERT_EQ(output->Count(), 4);
  EXPECT_EQ(output->XValue(3), 3);
  EXPECT_EQ(f->Numerator(), (std::vector<double>{5, 10, 0, 1}));
  EXPECT_EQ(f->Denominator(), (std::vector<double>{10, 10, 0, 4}));
}

TEST_F(Stochastic, WindowTakesLowestLowAndHighestHigh) {
  source->AddCandle(0, 5, 6, 4);
  source->AddCandle(1, 8, 10, 3);
  source->AddCandle(2, 6, 7, 5);
  source->AddCandle(3, 2, 3, 1);
  Run(3);
  // Windows 0..2: L 3, H 10, close 6; 1..3: L 1, H 10, close 2. X of the window's last point.
  ASSERT_EQ(output->Count(), 2);
  EXPECT_DOUBLE_EQ(output->YValue(0), 100.0 * 3 / 7);
  EXPECT_DOUBLE_EQ(output->YValue(1), 100.0 * 1 / 9);
  EXPECT_EQ(output->XValue(0), 2);
  EXPECT_EQ(output->XValue(1), 3);
  // Entries before the first full window stay empty; the arrays follow the source's count.
  EXPECT_EQ(f->Numerator(), (std::vector<double>{0, 0, 3, 1}));
  EXPECT_EQ(f->Denominator(), (std::vector<double>{0, 0, 7, 9}));
}

TEST_F(Stochastic, FewerPointsThanThePeriodGiveNothing) {
  source->AddCandle(0, 5, 6, 4);
  source->AddCandle(1, 5, 6, 4);
  Run(3);
  EXPECT_EQ(output->Count(), 0);
  EXPECT_EQ(f->Numerator().size(), 2u);
}

// A series without High and Low lists reads its own values for both.
TEST(StochasticPlain, UsesTheMandatoryListForHighAndLow) {
  TChart chart(nullptr);
  auto* source = new TLineSeries(&chart);
  auto* output = new TLineSeries(&chart);
  chart.AddSeries(source);
  chart.AddSeries(output);
  for (double y : {4.0, 8.0, 6.0, 7.0}) source->Add(y);
  auto* f = new TStochasticFunction(&chart);
  f->InternalSetPeriod(3);
  output->SetFunction(f);
  output->SetDataSource(source);
  output->CheckDataSource();
  ASSERT_EQ(output->Count(), 2);
  EXPECT_DOUBLE_EQ(output->YValue(0), 50);  // 6 within 4..8
  EXPECT_DOUBLE_EQ(output->YValue(1), 50);  // 7 within 6..8
}

TEST(StochasticRegistration, OnTheFinancialPageAndLoadableFromAChartStream) {
  bool listed = false;
  for (int i = 0; i < KivSeriesTypes().Count(); ++i) {
    const TKivSeriesType* t = KivSeriesTypes().Get(i);
    if (t->FunctionKind == TStochasticFunction::StaticClass()) {
      listed = true;
      EXPECT_EQ(t->Caption(), KivMsg_FunctionStochastic);
      EXPECT_EQ(t->Tab(), KivMsg_GalleryFinancial);
    }
  }
  EXPECT_TRUE(listed);

  RegisterClasses({TChart::StaticClass(), TFastLineSeries::StaticClass()});
  ScopedFormatSettings pin{TFormatSettings::Invariant()};
  const std::string text =
      "object TChart\n"
      "  object Series1: TFastLineSeries\n"
      "    object Function1: TStochasticFunction\n"
      "    end\n"
      "  end\n"
      "end\n";
  TStringStream in(text);
  auto chart = std::make_unique<TChart>(nullptr);
  TCustomAxisPanel* target = chart.get();
  LoadChartFromStream(target, in);
  ASSERT_EQ(chart->SeriesCount(), 1);
  auto* f = dynamic_cast<TStochasticFunction*>(chart->Series(0)->FunctionType());
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->Period(), 1);
  EXPECT_EQ(f->PeriodAlign(), paLast);
}

}  // namespace
