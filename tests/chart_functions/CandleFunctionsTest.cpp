// The ADX and RSI indicators over candles: hand-worked tables, the sizes the period asks for,
// the DI lines the ADX keeps in the output's chart, and the ADX option page.
#include <gtest/gtest.h>

#include <QSpinBox>
#include <cmath>
#include <memory>

#include "CandleChFunctions.h"
#include "FormatSettings.h"
#include "FunctionTestEnv.h"
#include "KivADXFuncEditor.h"
#include "KivEditorForms.h"
#include "KivPenDialog.h"
#include "KivProCo.h"
#include "KivStore.h"
#include "Streams.h"

namespace {

std::vector<double> Values(const TChartSeries* s, bool x) {
  std::vector<double> v;
  for (int i = 0; i < s->Count(); ++i) v.push_back(x ? s->XValue(i) : s->YValue(i));
  return v;
}

// True ranges 3, 4, 5, 2; +DM 2, 0, 2, 1; -DM 0, 2, 0, 0 (points 1 .. 4).
const std::vector<TCandleRow> kFive = {
    {9, 10, 8, 9}, {10, 12, 9, 11}, {11, 11, 7, 8}, {9, 13, 10, 12}, {12, 14, 12, 13},
};

TEST(ADXFunction, HandWorkedPeriodTwo) {
  TFunctionChart c;
  TOHLCSeries* candles = AddCandles(c, kFive);
  auto* adx = c.Use<TADXFunction>(candles);
  EXPECT_EQ(adx->Period(), 14);
  adx->SetPeriod(2);
  // Wilder sums at points 2, 3, 4: TR 7, 8.5, 6.25; +DM 2, 3, 2.5; -DM 2, 1, 0.5.
  ASSERT_NE(adx->UpLine(), nullptr);
  ExpectValues(Values(adx->UpLine(), true), {2, 3, 4}, "+DI x");
  ExpectValues(Values(adx->UpLine(), false), {200.0 / 7, 300 / 8.5, 40}, "+DI");
  ExpectValues(Values(adx->DownLine(), false), {200.0 / 7, 100 / 8.5, 8}, "-DI");
  // DX 0, 50, 66.67; ADX starts at point 2 with DX(2) / 1, then Wilder's average.
  ExpectValues(c.Xs(), {2, 3, 4}, "ADX x");
  ExpectValues(c.Ys(), {0, 25, (200.0 / 3 + 25) / 2}, "ADX");
}

TEST(ADXFunction, PeriodDecidesTheSizes) {
  for (int n : {27, 28}) {
    TFunctionChart c;
    std::vector<TCandleRow> rows;
    for (int i = 0; i < n; ++i) rows.push_back({10.0 + i % 3, 12.0 + i % 5, 8.0 - i % 2, 11.0 + i % 4});
    auto* adx = c.Use<TADXFunction>(AddCandles(c, rows));
    if (n == 27) {
      EXPECT_EQ(c.Output->Count(), 0);
      EXPECT_EQ(adx->UpLine()->Count(), 0);
      EXPECT_EQ(adx->DownLine()->Count(), 0);
    } else {
      ASSERT_EQ(adx->UpLine()->Count(), 14);
      EXPECT_EQ(adx->UpLine()->XValue(0), 14);
      EXPECT_EQ(adx->DownLine()->Count(), 14);
      ExpectValues(c.Xs(), {26, 27}, "ADX x");
    }
  }
  // Below 2 the function does nothing at all.
  TFunctionChart c;
  auto* adx = c.Use<TADXFunction>(AddCandles(c, kFive));
  adx->SetPeriod(2);
  adx->SetPeriod(1);
  EXPECT_EQ(adx->UpLine()->Count(), 3);
}

TEST(ADXFunction, FlatPricesGiveNoDirection) {
  TFunctionChart c;
  auto* adx = c.Use<TADXFunction>(AddCandles(c, std::vector<TCandleRow>(6, {5, 5, 5, 5})));
  adx->SetPeriod(2);
  ExpectValues(Values(adx->UpLine(), false), {0, 0, 0, 0}, "+DI");
  ExpectValues(c.Ys(), {0, 0, 0, 0}, "ADX");
}

TEST(ADXFunction, LinesFollowTheOutputButStayInternal) {
  ScopedFormatSettings pin{TFormatSettings::Invariant()};
  TFunctionChart c;
  TOHLCSeries* candles = AddCandles(c, kFive);
  c.Output->SetVertAxis(aRightAxis);
  auto* adx = c.Use<TADXFunction>(candles);
  adx->SetPeriod(2);
  for (TFastLineSeries* line : {adx->UpLine(), adx->DownLine()}) {
    EXPECT_EQ(line->ParentChart(), c.Chart);
    EXPECT_GE(c.Chart->SeriesIndexOf(line), 0);
    EXPECT_EQ(line->VertAxis(), aRightAxis);
    EXPECT_FALSE(line->ShowInLegend());
    EXPECT_FALSE(line->ShowInEditor());
  }
  EXPECT_EQ(adx->UpLine()->SeriesColor(), TColor(32768));
  EXPECT_EQ(adx->DownLine()->SeriesColor(), TColor(255));
  EXPECT_FALSE(adx->IsValidSource(c.Source));
  EXPECT_TRUE(adx->IsValidSource(candles));
  EXPECT_FALSE(c.Output->IsValidDataSource(c.Source));

  // Pens are published; the lines themselves never reach the chart file.
  adx->UpLinePen()->SetWidth(3);
  TStringStream text;
  SaveChartToStream(c.Chart, text, true, true);
  const std::string& form = text.DataString();
  EXPECT_NE(form.find("UpLinePen.Width = 3"), std::string::npos) << form;
  EXPECT_EQ(form.find("TFastLineSeries"), std::string::npos) << form;
  text.Seek(0, soBeginning);
  auto loaded = std::make_unique<TChart>(nullptr);
  TCustomAxisPanel* target = loaded.get();
  LoadChartFromStream(target, text);
  auto* adx2 = dynamic_cast<TADXFunction*>(loaded->Series(1)->FunctionType());
  ASSERT_NE(adx2, nullptr);
  EXPECT_EQ(adx2->Period(), 2);
  EXPECT_EQ(adx2->UpLinePen()->Width(), 3);
  // Output, candles and the two lines placed again by the recalculation.
  EXPECT_EQ(loaded->SeriesCount(), 5);
  EXPECT_EQ(adx2->UpLine()->Count(), 3);

  // Freeing the function takes its lines out of the chart.
  const int before = c.Chart->SeriesCount();
  delete adx;
  EXPECT_EQ(c.Chart->SeriesCount(), before - 2);
}

// The chart frees every series it lists, the function's lines among them, in any order.
TEST(ADXFunction, ChartFreesLinesAndOutputInAnyOrder) {
  for (bool outputFirst : {true, false}) {
    auto form = std::make_unique<TComponent>(nullptr);
    auto* chart = new TChart(form.get());
    auto* candles = new TOHLCSeries(chart);
    for (const TCandleRow& r : kFive) candles->AddOHLC(r.Open, r.High, r.Low, r.Close);
    auto* output = new TLineSeries(chart);
    auto* adx = new TADXFunction(chart);
    adx->InternalSetPeriod(2);
    if (outputFirst) chart->AddSeries(output);
    chart->AddSeries(candles);
    if (!outputFirst) chart->AddSeries(output);
    output->SetFunction(adx);
    output->SetDataSource(candles);
    output->CheckDataSource();
    ASSERT_EQ(chart->SeriesCount(), 4);
    if (!outputFirst) {
      // The lines go first: the function forgets them.
      chart->FreeAllSeries(TFastLineSeries::StaticClass());
      EXPECT_EQ(adx->UpLine(), nullptr);
      output->CheckDataSource();
      EXPECT_EQ(output->Count(), 3);
    }
    form.reset();
  }
}

// Drawn, the +DI line shows in green and the -DI line in red beside the output.
TEST(ADXFunction, DrawsItsLines) {
  TFunctionChart c;
  std::vector<TCandleRow> rows;
  for (int i = 0; i < 60; ++i) {
    const double mid = 50 + 20 * std::sin(i / 8.0);
    rows.push_back({mid - 1, mid + 3, mid - 3, mid + 1});
  }
  TOHLCSeries* candles = AddCandles(c, rows);
  candles->SetActive(false);
  auto* adx = c.Use<TADXFunction>(candles);
  c.Output->SetSeriesColor(clBlue);
  adx->UpLinePen()->SetWidth(2);
  adx->DownLinePen()->SetWidth(2);
  const QImage image = c.Render();
  TFunctionChart::Keep(image, "adx");
  int green = 0, red = 0, blue = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb p = image.pixel(x, y);
      green += p == qRgb(0, 128, 0);
      red += p == qRgb(255, 0, 0);
      blue += p == qRgb(0, 0, 255);
    }
  EXPECT_GT(green, 100);
  EXPECT_GT(red, 100);
  EXPECT_GT(blue, 50);
}

TEST(RSIFunction, HandWorkedTables) {
  // Closes 10, 12, 11, 14 with opens 9, 12, 12, 11: up, up (equal), down, up.
  const std::vector<TCandleRow> rows = {{9, 10, 9, 10}, {12, 12, 11, 12}, {12, 12, 11, 11}, {11, 14, 11, 14}};
  TFunctionChart c;
  auto* rsi = c.Use<TRSIFunction>(AddCandles(c, rows));
  EXPECT_EQ(rsi->Style(), rsiOpenClose);
  // Window 0..1: ups (10 + 12) / 2, no downs: 100. Window 1..2: ups 12 / 2, downs 11 / 2.
  rsi->SetPeriod(2);
  ExpectValues(c.Xs(), {1, 2, 3}, "open-close x");
  ExpectValues(c.Ys(), {100, 100 - 100 / (1 + 12.0 / 11), 100 - 100 / (1 + 14.0 / 11)}, "open-close");
  // Changes +2, -1, +3: window 0..2 ups 2, downs 1; window 1..3 ups 3, downs 1 (each / 3).
  rsi->SetPeriod(3);
  rsi->SetStyle(rsiClose);
  ExpectValues(c.Ys(), {100 - 100 / 3.0, 75}, "close");
}

TEST(RSIFunction, ConstantClosesAndSources) {
  TFunctionChart c;
  auto* rsi = c.Use<TRSIFunction>(AddCandles(c, std::vector<TCandleRow>(5, {4, 6, 3, 5})));
  rsi->SetStyle(rsiClose);
  rsi->SetPeriod(3);
  ExpectValues(c.Ys(), {100, 100, 100}, "constant closes");
  EXPECT_FALSE(rsi->IsValidSource(c.Source));
  EXPECT_FALSE(c.Output->IsValidDataSource(c.Source));
}

TEST(CandleFunctions, GalleryEntries) {
  for (const auto& [cls, caption] : {std::pair{TADXFunction::StaticClass(), QString("ADX")},
                                     std::pair{TRSIFunction::StaticClass(), QString("R.S.I.")}}) {
    const TKivSeriesType* found = nullptr;
    for (int i = 0; i < KivSeriesTypes().Count(); ++i)
      if (KivSeriesTypes().Get(i)->FunctionKind == cls) found = KivSeriesTypes().Get(i);
    ASSERT_NE(found, nullptr) << cls->Name;
    EXPECT_EQ(found->Caption(), caption);
    EXPECT_EQ(found->Tab(), "Financial");
    EXPECT_EQ(found->SampleSeriesCount, 1);
  }
}

TEST(ADXFuncEditor, LoadsAppliesAndLinksThePens) {
  TFunctionChart c;
  auto* adx = c.Use<TADXFunction>(AddCandles(c, kFive));
  EXPECT_EQ(QString(adx->GetEditorClass()), "TADXFuncEditor");
  TADXFuncEditor page;
  EXPECT_EQ(page.UDPeriod->minimum(), 2);
  EXPECT_EQ(page.UDPeriod->value(), 2);
  KivSetFormTag(&page, adx);
  page.FormShow();
  EXPECT_EQ(page.UDPeriod->value(), 14);
  EXPECT_EQ(page.BUp->GetPen(), adx->UpLinePen());
  EXPECT_EQ(page.BDown->GetPen(), adx->DownLinePen());
  EXPECT_EQ(page.BUp->text(), "&Up...");
  page.UDPeriod->setValue(2);
  EXPECT_EQ(adx->Period(), 14);  // only on apply
  page.DoClose();
  EXPECT_EQ(adx->Period(), 2);
  EXPECT_EQ(c.Output->Count(), 3);
}

}  // namespace
