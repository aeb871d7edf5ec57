// A chart stream naming the standard series classes loads in a process where nobody
// registered them by hand.
#include <gtest/gtest.h>

#include "KivChart.h"
#include "KivSeries.h"
#include "KivStore.h"
#include "QtTestEnv.h"

namespace {

TEST(StandardClasses, StreamCreatesThemByName) {
  const std::string text =
      "object Chart1: TChart\n"
      "  object Series1: TFastLineSeries\n"
      "    Title = 'Channel 1'\n"
      "  end\n"
      "  object Series2: TLineSeries\n"
      "  end\n"
      "  object Series3: TPointSeries\n"
      "  end\n"
      "  object Series4: TAreaSeries\n"
      "  end\n"
      "end\n";
  TComponent form(nullptr);
  TCustomAxisPanel* chart = new TChart(&form);
  TStringStream in(text);
  LoadChartFromStream(chart, in);
  ASSERT_EQ(chart->SeriesCount(), 4);
  EXPECT_NE(dynamic_cast<TFastLineSeries*>(chart->Series(0)), nullptr);
  EXPECT_EQ(chart->Series(0)->Title(), QStringLiteral("Channel 1"));
  EXPECT_NE(dynamic_cast<TLineSeries*>(chart->Series(1)), nullptr);
  EXPECT_NE(dynamic_cast<TPointSeries*>(chart->Series(2)), nullptr);
  EXPECT_NE(dynamic_cast<TAreaSeries*>(chart->Series(3)), nullptr);
}

}  // namespace
