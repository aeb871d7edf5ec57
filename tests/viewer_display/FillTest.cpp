// Filling chart series from decoded channels through the value lists' bulk path.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "ChartdisplayFill.h"
#include "DevsimArchive.h"
#include "Warning.h"

namespace {

struct Series {
  explicit Series(int n) {
    for (int i = 0; i < n; ++i) {
      owned.push_back(std::make_unique<TChartSeries>(nullptr));
      list.push_back(owned.back().get());
    }
  }
  std::vector<std::unique_ptr<TChartSeries>> owned;
  std::vector<TChartSeries*> list;
};

TDecodedArchive DecodeGenerated(uint8_t type, uint8_t mask) {
  devsim::ArchiveOptions o;
  o.seed = 17;
  o.deviceType = type;
  o.channelMask = mask;
  const devsim::Archive a = devsim::GenerateArchive(o);
  auto pages = std::make_unique<TDFPageRecord[]>(8192);
  std::memcpy(static_cast<void*>(pages.get()), a.flash.data(), a.flash.size());
  THWTime time(nullptr);
  return TArchiveDecoder(time, true).Decode(pages.get(), RingOrder(pages.get()), FamilyOfDevice(type));
}

TEST(FillTest, ChannelsGoToTheirSeriesWithCountsStatisticsAndPresence) {
  const TDecodedArchive decoded = DecodeGenerated(10, 0x35);  // channels 0, 2, 4, 5
  Series s(7);
  s.list[1]->SetActive(true);
  s.list[2]->SetActive(false);
  EXPECT_EQ(FillChartSeries(s.list, TDecodedArchive(decoded), true), 7);
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    const TChannelValues& ch = decoded.Channels[i];
    TChartSeries* series = s.list[i];
    EXPECT_EQ(series->Active(), ((0x35 >> i) & 1) != 0);
    ASSERT_EQ(series->Count(), static_cast<int>(ch.Count()));
    EXPECT_EQ(series->YValues()->Count(), series->Count());
    if (ch.Count() == 0) continue;
    EXPECT_EQ(series->XValues()->GetValue(0), ch.X.front());
    EXPECT_EQ(series->YValues()->Last(), ch.Y.back());
    // The lists were marked changed: their extremes follow the new values.
    EXPECT_EQ(series->MinXValue(), ch.X.front());
    EXPECT_EQ(series->MaxXValue(), ch.X.back());
    EXPECT_EQ(series->MaxYValue(), *std::max_element(ch.Y.begin(), ch.Y.end()));
  }
}

TEST(FillTest, OnlyTheSeriesTheChartHoldsAreFilled) {
  TDecodedArchive decoded = DecodeGenerated(10, 0x7F);
  const size_t first = decoded.Channels[0].Count();
  ASSERT_GT(first, 0u);
  Series s(3);
  EXPECT_EQ(FillChartSeries(s.list, std::move(decoded), true), 3);
  for (TChartSeries* series : s.list) EXPECT_EQ(series->Count(), static_cast<int>(first));

  Series none(0);
  EXPECT_EQ(FillChartSeries(none.list, DecodeGenerated(5, 0), false), 0);

  // Two channels into a chart of seven: the other five keep what they had.
  Series seven(7);
  seven.list[4]->AddXY(1, 2);
  EXPECT_EQ(FillChartSeries(seven.list, DecodeGenerated(5, 0), false), 2);
  EXPECT_GT(seven.list[1]->Count(), 0);
  EXPECT_EQ(seven.list[4]->Count(), 1);
  EXPECT_TRUE(seven.list[4]->Active());
}

TEST(FillTest, ExtraValueListsGetTheSameCount) {
  Series s(1);
  TChartSeries* series = s.list[0];
  auto* radius = new TChartValueList(series, "Radius");  // owned by the series' lists
  series->AddXY(1, 1);
  TChannelValues values;
  values.X = {10, 11, 12};
  values.Y = {5, 6, 7};
  FillSeriesValues(series, std::move(values));
  EXPECT_EQ(series->Count(), 3);
  EXPECT_EQ(radius->Count(), 3);
  EXPECT_EQ(radius->GetValue(2), 0.0);
  EXPECT_EQ(series->YValues()->GetValue(1), 6.0);
}

}  // namespace
