// The OHLC series: its five value lists and their order in chart files, adding whole candles,
// the vertical range over every price, the sources it accepts and its random sample candles.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "DateTime.h"
#include "KivOHLC.h"
#include "KivStore.h"
#include "OhlcTestEnv.h"
#include "Streams.h"

namespace {

struct Candle {
  double Date, Open, High, Low, Close;
};

Candle CandleAt(const TOHLCSeries* s, int i) {
  return {s->DateValues()->GetValue(i), s->OpenValues()->GetValue(i), s->HighValues()->GetValue(i),
          s->LowValues()->GetValue(i), s->CloseValues()->GetValue(i)};
}

void ExpectCandle(const TOHLCSeries* s, int i, const Candle& want) {
  const Candle got = CandleAt(s, i);
  EXPECT_EQ(got.Date, want.Date) << "point " << i;
  EXPECT_EQ(got.Open, want.Open) << "point " << i;
  EXPECT_EQ(got.High, want.High) << "point " << i;
  EXPECT_EQ(got.Low, want.Low) << "point " << i;
  EXPECT_EQ(got.Close, want.Close) << "point " << i;
}

}  // namespace

TEST(OHLCSeries, ListsRunDateCloseHighLowOpenAndTravelTogether) {
  TChartOnForm f;
  auto* s = f.Add<TOHLCSeries>("Prices");
  const TChartValueLists& lists = s->ValuesLists();
  ASSERT_EQ(lists.Count(), 5);
  const std::vector<TChartValueList*> roles{s->DateValues(), s->CloseValues(), s->HighValues(),
                                            s->LowValues(), s->OpenValues()};
  const QStringList names{"Date", "Close", "High", "Low", "Open"};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(lists[i], roles[size_t(i)]) << i;
    EXPECT_EQ(lists[i]->Name(), names[i]);
  }
  EXPECT_EQ(s->DateValues(), s->XValues());
  EXPECT_EQ(s->CloseValues(), s->MandatoryValueList());
  EXPECT_TRUE(s->DateValues()->DateTime());
  // The functions find the wicks by name, whatever the case.
  EXPECT_EQ(s->GetYValueList("HIGH"), s->HighValues());
  EXPECT_EQ(s->GetYValueList("low"), s->LowValues());

  // Dates arriving out of order take their place with all their prices.
  EXPECT_EQ(s->AddOHLC(45000, 10, 14, 9, 12), 0);
  EXPECT_EQ(s->AddOHLC(44990, 20, 25, 18, 19), 0);
  ASSERT_EQ(s->Count(), 2);
  ExpectCandle(s, 0, {44990, 20, 25, 18, 19});
  ExpectCandle(s, 1, {45000, 10, 14, 9, 12});
  EXPECT_TRUE(s->DateValues()->DateTime());
}

TEST(OHLCSeries, CandlesWithoutDatesAreNumbered) {
  TChartOnForm f;
  auto* s = f.Add<TOHLCSeries>("Prices");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(s->AddOHLC(10 + i, 15 + i, 5 + i, 11 + i), i);
  EXPECT_FALSE(s->DateValues()->DateTime());
  for (int i = 0; i < 3; ++i) ExpectCandle(s, i, {double(i), 10.0 + i, 15.0 + i, 5.0 + i, 11.0 + i});
}

TEST(OHLCSeries, RefusedCandleLeavesEveryListAlone) {
  TChartOnForm f;
  auto* s = f.Add<TOHLCSeries>("Prices");
  bool allow = false;
  s->OnBeforeAdd = [&](TChartSeries*) { return allow; };
  EXPECT_EQ(s->AddOHLC(45000, 1, 2, 3, 4), -1);
  EXPECT_EQ(s->AddOHLC(1, 2, 3, 4), -1);
  for (TChartValueList* l : s->ValuesLists()) EXPECT_EQ(l->Count(), 0) << l->Name().toStdString();
  allow = true;
  EXPECT_EQ(s->AddOHLC(45001, 5, 9, 4, 6), 0);
  ExpectCandle(s, 0, {45001, 5, 9, 4, 6});
}

TEST(OHLCSeries, VerticalRangeSpansEveryPrice) {
  struct Case {
    const char* What;
    std::vector<Candle> Candles;
    double Max, Min;
  };
  const std::vector<Case> cases{
      {"one candle", {{1, 9, 12, 8, 11}}, 12, 8},
      // Lists are searched separately: an open or close outside the wicks still counts.
      {"open above the high", {{1, 20, 12, 8, 11}}, 20, 8},
      {"close below the low", {{1, 9, 12, 8, 3}}, 12, 3},
      {"extremes in different candles", {{1, 9, 12, 8, 11}, {2, 30, 31, 29, 30}, {3, -2, 0, -5, -1}}, 31, -5},
  };
  for (const Case& c : cases) {
    TChartOnForm f;
    auto* s = f.Add<TOHLCSeries>("Prices");
    for (const Candle& k : c.Candles) s->AddOHLC(k.Date, k.Open, k.High, k.Low, k.Close);
    EXPECT_EQ(s->MaxYValue(), c.Max) << c.What;
    EXPECT_EQ(s->MinYValue(), c.Min) << c.What;
    // The automatic vertical axis asks the series.
    EXPECT_EQ(f.Chart->MaxYValue(f.Chart->LeftAxis()), c.Max) << c.What;
    EXPECT_EQ(f.Chart->MinYValue(f.Chart->LeftAxis()), c.Min) << c.What;
  }
}

TEST(OHLCSeries, TakesItsPointsOnlyFromOHLCSeries) {
  TChartOnForm f;
  auto* source = f.Add<TOHLCSeries>("Source");
  auto* copy = f.Add<TOHLCSeries>("Copy");
  auto* line = f.Add<TLineSeries>("Line");
  line->AddXY(1, 2);
  EXPECT_FALSE(copy->IsValidSourceOf(line));
  EXPECT_FALSE(copy->IsValidSourceOf(copy));
  EXPECT_THROW(copy->SetDataSource(line), ChartException);
  EXPECT_EQ(copy->DataSource(), nullptr);

  source->AddOHLC(45000, 10, 14, 9, 12);
  source->AddOHLC(45001, 12, 13, 7, 8);
  ASSERT_TRUE(copy->IsValidSourceOf(source));
  copy->SetDataSource(source);
  copy->CheckDataSource();
  ASSERT_EQ(copy->Count(), 2);
  ExpectCandle(copy, 0, {45000, 10, 14, 9, 12});
  ExpectCandle(copy, 1, {45001, 12, 13, 7, 8});
}

// The point data a chart file carries: per point the date (when X values are stored), the close,
// the colour and the label when any point has one, then High, Low and Open.
TEST(OHLCSeries, PointDataPutsThePricesAfterColourAndLabel) {
  TChartOnForm f;
  auto* s = f.Add<TOHLCSeries>("Prices");
  s->AddOHLC(45000, 10, 14, 9, 12);
  s->AddOHLC(45002, 12, 13, 7, 8);
  s->SetXLabel(1, "Fri");
  s->SetValueColor(0, TColor(0x123456));

  TMemoryStream out;
  s->WriteData(out);
  const uint8_t* p = out.Memory();
  const uint8_t flags = *p++;
  ASSERT_EQ(flags, 0x7) << "X values, colours and labels";
  int32_t count;
  std::memcpy(&count, p, 4);
  p += 4;
  ASSERT_EQ(count, 2);
  auto number = [&p] {
    double d;
    std::memcpy(&d, p, 8);
    p += 8;
    return d;
  };
  const std::vector<std::vector<double>> want{{45000, 12, 14, 9, 10}, {45002, 8, 13, 7, 12}};
  const std::vector<TColor> colors{TColor(0x123456), clDefault};
  const std::vector<std::string> labels{"", "Fri"};
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(number(), want[size_t(i)][0]) << "date " << i;
    EXPECT_EQ(number(), want[size_t(i)][1]) << "close " << i;
    int32_t color;
    std::memcpy(&color, p, 4);
    p += 4;
    EXPECT_EQ(TColor(color), colors[size_t(i)]);
    const std::string label(reinterpret_cast<const char*>(p + 1), *p);
    p += 1 + *p;
    EXPECT_EQ(label, labels[size_t(i)]);
    for (int k = 2; k < 5; ++k)
      EXPECT_EQ(number(), want[size_t(i)][size_t(k)]) << "price " << k << " of " << i;
  }
  EXPECT_EQ(p - out.Memory(), out.Size());
}

TEST(OHLCSeries, ChartFileBringsBackEveryPriceAndTheDateFlag) {
  for (const bool asText : {false, true}) {
    TChartOnForm f;
    f.Chart->SetName("Chart1");
    auto* dated = f.Add<TOHLCSeries>("Dated");
    dated->AddOHLC(45000, 10, 14, 9, 12);
    dated->AddOHLC(45001, 12, 13, 7, 8);
    auto* numbered = f.Add<TOHLCSeries>("Numbered");
    numbered->AddOHLC(1, 4, 0.5, 3);

    TMemoryStream stream;
    SaveChartToStream(f.Chart, stream, true, asText);
    if (asText) {
      // The lists travel once, under their financial names.
      const std::string text(reinterpret_cast<const char*>(stream.Memory()), size_t(stream.Size()));
      EXPECT_EQ(text.find("XValues"), std::string::npos);
      EXPECT_EQ(text.find("YValues"), std::string::npos);
      EXPECT_NE(text.find("DateValues.DateTime = False"), std::string::npos);
      EXPECT_NE(text.find("OpenValues.Name = 'Open'"), std::string::npos);
    }
    stream.Seek(0, soBeginning);
    TCustomAxisPanel* loaded = nullptr;
    LoadChartFromStream(loaded, stream);
    ASSERT_NE(loaded, nullptr);
    std::unique_ptr<TCustomAxisPanel> owned(loaded);
    ASSERT_EQ(loaded->SeriesCount(), 2);
    auto* d = dynamic_cast<TOHLCSeries*>(loaded->Series(0));
    auto* n = dynamic_cast<TOHLCSeries*>(loaded->Series(1));
    ASSERT_TRUE(d && n) << "text form: " << asText;
    ASSERT_EQ(d->Count(), 2);
    ExpectCandle(d, 0, {45000, 10, 14, 9, 12});
    ExpectCandle(d, 1, {45001, 12, 13, 7, 8});
    EXPECT_TRUE(d->DateValues()->DateTime());
    ASSERT_EQ(n->Count(), 1);
    ExpectCandle(n, 0, {0, 1, 4, 0.5, 3});
    EXPECT_FALSE(n->DateValues()->DateTime());
  }
}

TEST(OHLCSeries, RandomCandleKeepsItsWicksOutsideTheBody) {
  for (const double range : {0.0, 10.0, 1000.0, 1e6, 2147483647.0}) {
    for (int i = 0; i < 200; ++i) {
      const double open = 500;
      double close = -1, high = -1, low = -1;
      TOHLCSeries::GetRandomOHLC(open, close, high, low, range);
      // close = open + random(round(R / 25)) - R / 50
      const double step = std::nearbyint(range / 25);
      EXPECT_GE(close, open - range / 50) << range;
      EXPECT_LE(close, open + std::max(step - 1, 0.0) - range / 50) << range;
      const double wick = 3 * std::nearbyint(std::abs(close - open) / 10);
      const double spread = std::nearbyint(range / 400);
      EXPECT_GE(high, std::max(open, close) + wick) << range;
      EXPECT_LE(high, std::max(open, close) + wick + std::max(spread - 1, 0.0)) << range;
      EXPECT_LE(low, std::min(open, close) - wick) << range;
      EXPECT_GE(low, std::min(open, close) - wick - std::max(spread - 1, 0.0)) << range;
    }
  }
}

TEST(OHLCSeries, SampleCandlesRunDayByDayFromToday) {
  TChartOnForm f;
  auto* s = f.Add<TOHLCSeries>("Prices");
  s->FillSampleValues(0);
  ASSERT_EQ(s->Count(), 40);
  const double today = std::floor(double(Now()));
  for (int i = 0; i < s->Count(); ++i) {
    const Candle c = CandleAt(s, i);
    EXPECT_EQ(c.Date, today + i) << i;
    EXPECT_GE(c.High, std::max(c.Open, c.Close)) << i;
    EXPECT_LE(c.Low, std::min(c.Open, c.Close)) << i;
    // Each candle opens near the previous close.
    if (i > 0) {
      const double previousClose = s->CloseValues()->GetValue(i - 1);
      EXPECT_GE(c.Open, previousClose - 5) << i;
      EXPECT_LE(c.Open, previousClose + 4) << i;
    }
  }
}

TEST(OHLCSeries, DrawnChartShowsTheWholePriceRange) {
  TChartOnForm f;
  f.Chart->SetView3D(false);
  auto* s = f.Add<TOHLCSeries>("Prices");
  s->Pointer()->SetVisible(true);
  s->SetDrawLine(true);
  s->AddOHLC(45000, 100, 180, 20, 120);
  s->AddOHLC(45001, 120, 130, 110, 115);
  s->AddOHLC(45002, 115, 125, 105, 110);
  const QImage image = f.Render();
  TChartOnForm::Keep(image, "ohlc");
  EXPECT_LE(f.Chart->LeftAxis()->Minimum(), 20);
  EXPECT_GE(f.Chart->LeftAxis()->Maximum(), 180);
  // The closes lie well inside the axis: the vertical span of the series' pixels is a fraction
  // of the plot's height.
  int top = image.height(), bottom = -1;
  const QRgb color =
      qRgb(GetRValue(s->GetSeriesColor()), GetGValue(s->GetSeriesColor()), GetBValue(s->GetSeriesColor()));
  const TRect plot = f.Chart->ChartRect();
  for (int y = plot.Top; y < plot.Bottom; ++y)
    for (int x = plot.Left; x < plot.Right; ++x)
      if (image.pixel(x, y) == color) {
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  ASSERT_GE(bottom, top);
  EXPECT_LT(bottom - top, plot.Height() / 2);
}
