// The point values a damaged or hostile chart file holds (no number, infinities, the largest
// doubles, the smallest, 2^31, dates outside the calendar), on every point or on every other
// one, in every value list of every series of each registered class's sample chart: the file
// the chart saves loads again, draws twice at full-screen size, draws again after its functions
// recalculate, exports its series and saves again, within bounded time and memory. A loop that
// steps a double by a step too small for it, a count taken from a value or an index read past
// a list shows up here as a hang, a heap that keeps growing or a sanitizer report.
#include <gtest/gtest.h>

#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "DateTime.h"
#include "DrawWatch.h"
#include "KivChart.h"
#include "KivConst.h"
#include "KivProCo.h"
#include "KivStore.h"
#include "KivStoreXLS.h"
#include "QtTestEnv.h"
#include "SampleCharts.h"

// Named: the unity build puts this file beside the property sweep.
namespace point_values {
const QtTestSetUp kTexts([] {
  KivSetConstants();
  KivSetExtensionConstants();
});

constexpr int kWidth = 1920, kHeight = 1080, kSamples = 8;
constexpr size_t kMemoryBound = size_t(2) << 30;
#ifdef KIV_ASAN
// Instrumented code runs several times slower.
constexpr std::chrono::milliseconds kTimeBound{80000};
#else
constexpr std::chrono::milliseconds kTimeBound{20000};
#endif

struct TPointValue {
  const char* Name;  // fit for a test name
  double Value;
};
const TPointValue kPointValues[] = {
    {"NaN", std::numeric_limits<double>::quiet_NaN()},
    {"Inf", std::numeric_limits<double>::infinity()},
    {"MinusInf", -std::numeric_limits<double>::infinity()},
    {"1E300", 1e300},
    {"Minus1E300", -1e300},
    {"DBL_MAX", DBL_MAX},
    {"1Eminus300", 1e-300},
    {"2p31", 2147483648.0},
    {"Year0", MinDateTime - 1},
    {"Year10000", MaxDateTime + 10},
};

enum TPattern { ptEveryPoint, ptEveryOther };
const char* PatternName(TPattern p) { return p == ptEveryPoint ? "EveryPoint" : "EveryOther"; }

// Faults that the sweep finds in code mended elsewhere: each case is named, reported as skipped
// and not run. Delete a row when its fault is mended; an empty value or pattern matches every
// one.
struct TKnownFault {
  const char* SampleSuffix;  // the end of the sample's name: "_TPieSeries"
  const char* Value;         // a TPointValue name, or "" for any
  const char* Pattern;       // "EveryPoint", "EveryOther" or "" for any
  const char* Why;
};
// Cases that still run away, one row each while they are being mended (none now).
const std::vector<TKnownFault> kKnownFaults = {};

const TKnownFault* KnownFault(const std::string& sample, const TPointValue& value, TPattern pattern) {
  for (const TKnownFault& k : kKnownFaults) {
    const std::string suffix = k.SampleSuffix;
    if (sample.size() < suffix.size() || sample.compare(sample.size() - suffix.size(), suffix.size(), suffix) != 0)
      continue;
    if (*k.Value && std::string(k.Value) != value.Name) continue;
    if (*k.Pattern && std::string(k.Pattern) != PatternName(pattern)) continue;
    return &k;
  }
  return nullptr;
}

// Every value of every list of every series, or every other one from the first.
void SetPointValues(TCustomAxisPanel* chart, double value, TPattern pattern) {
  for (int s = 0; s < chart->SeriesCount(); ++s) {
    TChartSeries* series = chart->Series(s);
    TChartValueLists& lists = series->ValuesLists();
    for (int l = 0; l < lists.Count(); ++l) {
      const std::span<double> v = lists[l]->EditValues();
      for (size_t i = 0; i < v.size(); i += pattern == ptEveryPoint ? 1 : 2) v[i] = value;
    }
  }
}

std::unique_ptr<TBitmap> Draw(TCustomAxisPanel* chart) {
  return std::unique_ptr<TBitmap>(chart->KivCreateBitmap());
}

using TCase = std::tuple<TSampleChart, int, TPattern>;

class PointValues : public ::testing::TestWithParam<TCase> {};

TEST_P(PointValues, TheSavedChartLoadsDrawsExportsAndSavesInBoundedTimeAndMemory) {
  // Not a structured binding: clang 14 (the sanitizer build's) cannot capture one in the lambda.
  const TSampleChart& sample = std::get<0>(GetParam());
  const TPointValue& value = kPointValues[std::get<1>(GetParam())];
  const TPattern pattern = std::get<2>(GetParam());
  const std::string what = sample.Name + " " + value.Name + " " + PatternName(pattern);
  if (const TKnownFault* known = KnownFault(sample.Name, value, pattern))
    GTEST_SKIP() << "known fault, not run: " << what << ": " << known->Why;
  OnPoolThread([&] {
    TDrawWatch watch(kTimeBound, kMemoryBound);
    // The file as a damaged one would hold it: the values are written, not set through the
    // series, so nothing is recalculated or sorted before it is saved.
    TMemoryStream file;
    {
      const std::unique_ptr<TChart> built = NewSampleChart(sample, kSamples, kWidth, kHeight);
      SetPointValues(built.get(), value.Value, pattern);
      ASSERT_NO_THROW(SaveChartToStream(built.get(), file)) << what;
    }
    watch.Start(what);
    auto chart = std::make_unique<TChart>(nullptr);
    file.SetPosition(0);
    TCustomAxisPanel* target = chart.get();
    ASSERT_NO_THROW(LoadChartFromStream(target, file)) << what << ": a file the chart wrote does not load";
    EXPECT_EQ(chart->Width(), kWidth);
    std::unique_ptr<TBitmap> picture;
    for (int pass = 0; pass < 2; ++pass) {
      EXPECT_NO_THROW(picture = Draw(chart.get())) << what << ", draw " << pass + 1;
      if (picture) {
        EXPECT_EQ(picture->Image().size(), QSize(kWidth, kHeight));
      }
    }
    // As a source edited through the program would: the functions compute from the values.
    for (int s = 0; s < chart->SeriesCount(); ++s) {
      TKivFunction* f = chart->Series(s)->FunctionType();
      if (!f) continue;
      try {
        f->ReCalculate();
      } catch (const ChartException& e) {
        // A function that cannot compute says so, and leaves its series empty.
        EXPECT_EQ(f->CalculationError(), e.Message()) << what;
        EXPECT_EQ(chart->Series(s)->Count(), 0) << what;
      }
    }
    EXPECT_NO_THROW(picture = Draw(chart.get())) << what << ", after recalculating";
    for (const auto& exporter : {std::unique_ptr<TSeriesData>(new TSeriesDataText(chart.get())),
                                 std::unique_ptr<TSeriesData>(new TSeriesDataXML(chart.get())),
                                 std::unique_ptr<TSeriesData>(new TSeriesDataHTML(chart.get())),
                                 std::unique_ptr<TSeriesData>(new TSeriesDataXLS(chart.get()))}) {
      TMemoryStream exported;
      try {
        exporter->SaveToStream(exported);
      } catch (const ChartException&) {
        // Refused as a whole before anything is written (a workbook wider than a sheet).
      }
    }
    TMemoryStream again;
    EXPECT_NO_THROW(SaveChartToStream(chart.get(), again)) << what;
    EXPECT_GT(again.Size(), 0) << what;
    const auto [memory, took] = watch.Stop();
    EXPECT_LE(memory, kMemoryBound) << what << ": " << (memory >> 20) << " MB";
    EXPECT_LE(took, kTimeBound) << what << ": " << took.count() << " ms";
  });
}

std::string CaseName(const ::testing::TestParamInfo<TCase>& info) {
  const auto& [sample, valueIndex, pattern] = info.param;
  return sample.Name + "_" + kPointValues[valueIndex].Name + "_" + PatternName(pattern);
}

INSTANTIATE_TEST_SUITE_P(Registered, PointValues,
                         ::testing::Combine(::testing::ValuesIn(RegisteredSampleCharts()),
                                            ::testing::Range(0, int(std::size(kPointValues))),
                                            ::testing::Values(ptEveryPoint, ptEveryOther)),
                         CaseName);
}  // namespace point_values
