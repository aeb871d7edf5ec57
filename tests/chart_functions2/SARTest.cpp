// The parabolic SAR: a hand-worked table through two flips, the acceleration growing to its
// cap on new highs, short sources, the options in files and on the page.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <algorithm>
#include <memory>

#include "FormatSettings.h"
#include "FunctionTestEnv.h"
#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "KivSAR.h"
#include "KivStore.h"
#include "Streams.h"

namespace {

TEST(SAR, HandWorkedFlips) {
  TFunctionChart c;
  // SAR 9, 11; then 11 + 0.02 (10 - 11) = 10.98 is above the low of 10: down, at the high of 10;
  // 10 + 0.02 (10 - 10) = 10 is below the high of 13: up, at the low of 10; 10 + 0.02 (13 - 10)
  // = 10.06 is above the low of 7: down, at the highest high of the up trend, 13.
  TOHLCSeries* candles = AddCandles(c, {{9, 10, 8, 9}, {10, 11, 9, 10.5}, {11, 12, 10, 11.5},
                                        {12, 13, 11, 12.5}, {12, 11, 7, 8}});
  c.Use<TSARFunction>(candles);
  ExpectValues(c.Xs(), {2, 3, 4}, "x");
  ExpectValues(c.Ys(), {10, 10, 13}, "sar");
}

TEST(SAR, AccelerationGrowsOnNewHighsUpToTheCap) {
  TFunctionChart c;
  std::vector<TCandleRow> rows;
  for (int i = 0; i < 16; ++i) rows.push_back({10.0 + 2 * i, 10.0 + 2 * i, 9.0 + 2 * i, 9.5 + 2 * i});
  TOHLCSeries* candles = AddCandles(c, rows);
  c.Use<TSARFunction>(candles);
  const std::vector<double> sar = c.Ys();
  ASSERT_EQ(sar.size(), 14u);
  // The third level is held under the lows two candles back.
  EXPECT_NEAR(sar[0], 9, 1e-12);
  // Every candle from the third makes a new high, so the acceleration used at candle i is
  // 0.02 (i - 1): ten new highs reach the cap of 0.2 and it grows no further. The step
  // towards the last high tells it.
  for (int i = 3; i < 16; ++i) {
    const double previous = sar[size_t(i - 3)], step = sar[size_t(i - 2)] - previous;
    EXPECT_NEAR(step / (rows[size_t(i - 1)].High - previous), std::min(0.02 * (i - 1), 0.2), 1e-9) << i;
  }
}

TEST(SAR, ShortSourcesAndValidity) {
  TFunctionChart c;
  TOHLCSeries* candles = AddCandles(c, {{9, 10, 8, 9}, {10, 11, 9, 10.5}});
  auto* f = c.Use<TSARFunction>(candles);
  EXPECT_EQ(c.Output->Count(), 0);
  candles->AddOHLC(11, 12, 10, 11.5);
  c.Output->CheckDataSource();
  EXPECT_EQ(c.Output->Count(), 1) << "three candles, one point at the third";
  EXPECT_EQ(c.Xs()[0], 2);
  EXPECT_TRUE(f->IsValidSource(candles));
  EXPECT_FALSE(f->IsValidSource(c.Source));
  EXPECT_EQ(f->AccelerationFactor(), 0.02);
  EXPECT_EQ(f->MaxStep(), 0.2);
}

TEST(SAR, FileGalleryAndPage) {
  ScopedFormatSettings pin{TFormatSettings::Invariant()};
  RegisterClasses({TSARFunction::StaticClass()});
  TFunctionChart c;
  TOHLCSeries* candles = AddCandles(c, {{9, 10, 8, 9}, {10, 11, 9, 10.5}, {11, 12, 10, 11.5}});
  auto* f = c.Use<TSARFunction>(candles);
  TStringStream text;
  SaveChartToStream(c.Chart, text, true, true);
  const std::string& form = text.DataString();
  // No declared defaults: both travel even unchanged.
  EXPECT_NE(form.find("AccelerationFactor = 2.0000000000000000416E-2"), std::string::npos) << form;
  EXPECT_NE(form.find("MaxStep = 2.000000000000000111E-1"), std::string::npos) << form;

  int found = -1;
  for (int i = 0; i < KivSeriesTypes().Count(); ++i)
    if (KivSeriesTypes().Get(i)->FunctionKind == TSARFunction::StaticClass()) found = i;
  ASSERT_GE(found, 0);
  EXPECT_EQ(KivSeriesTypes().Get(found)->Caption(), "SAR");
  EXPECT_EQ(KivSeriesTypes().Get(found)->Tab(), "Financial");

  EXPECT_EQ(KivGetFormClass(f->GetEditorClass())->Name, std::string("TSARFuncEditor"));
  auto page = std::make_unique<TSARFuncEditor>();
  KivSetFormTag(page.get(), f);
  page->FormShow();
  EXPECT_EQ(page->EAccel->text(), "0.02");
  EXPECT_EQ(page->EMaxStep->text(), "0.2");
  page->EAccel->setText("0.05");
  page->EMaxStep->setText("lots");
  page->ApplyFormChanges();
  EXPECT_EQ(f->AccelerationFactor(), 0.05);
  EXPECT_EQ(f->MaxStep(), 0.2) << "a text that is no number keeps the value";
}

TEST(SAR, Picture) {
  TFunctionChart c;
  std::vector<TCandleRow> rows;
  double close = 50;
  for (int i = 0; i < 60; ++i) {
    const double open = close;
    close = 50 + 15 * std::sin(i / 6.0) + (i % 3);
    rows.push_back({open, std::max(open, close) + 1.5, std::min(open, close) - 1.5, close});
  }
  TOHLCSeries* candles = AddCandles(c, rows);
  c.Source->SetActive(false);
  c.Use<TSARFunction>(candles);
  c.Output->SetSeriesColor(clRed);
  c.Output->SetDrawLine(false);
  c.Output->Pointer()->SetVisible(true);
  EXPECT_EQ(c.Output->Count(), 58);
  TFunctionChart::Keep(c.Render(), "sar");
}

}  // namespace
