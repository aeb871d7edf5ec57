// The volume and price oscillators: PVO, CCI, OBV and CLV over hand-worked tables, their
// limits, the volume series they follow, files and option pages.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <memory>

#include "FormatSettings.h"
#include "FunctionTestEnv.h"
#include "KivCCIFunction.h"
#include "KivCLVFunction.h"
#include "KivOBVFunction.h"
#include "KivPVOFunction.h"
#include "KivProCo.h"
#include "KivStore.h"
#include "Streams.h"

namespace {

// Short average (period 2) of 2, 4, 6, 8: 2, 10/3, 46/9, 190/27; long (period 3): 2, 3, 4.5,
// 6.25.
TEST(PVOFunction, HandWorkedPlainAndPercent) {
  TFunctionChart c;
  c.SetValues({2, 4, 6, 8});
  auto* f = c.Use<TPVOFunction>();
  EXPECT_EQ(f->Period(), 12);
  EXPECT_EQ(f->Period2(), 26);
  EXPECT_TRUE(f->Percentage());
  f->BeginUpdate();
  f->SetPeriod(2);
  f->SetPeriod2(3);
  f->EndUpdate();
  ExpectValues(c.Xs(), {0, 1, 2, 3}, "x");
  ExpectValues(c.Ys(), {0, 100 * (1.0 / 3) / (10.0 / 3), 100 * (46.0 / 9 - 4.5) / (46.0 / 9),
                        100 * (190.0 / 27 - 6.25) / (190.0 / 27)},
               "percent");
  f->SetPercentage(false);
  ExpectValues(c.Ys(), {0, 100.0 / 3, 100 * (46.0 / 9 - 4.5), 100 * (190.0 / 27 - 6.25)}, "plain");
}

// A horizontal source's values are its X values: falling 8, 6, 4, 2 average (period 2) to 8,
// 20/3, 44/9, 80/27 and (period 3) to 8, 7, 5.5, 3.75; each point goes out at the source's X.
TEST(PVOFunction, HorizontalSourceAveragesItsValues) {
  TFunctionChart c;
  c.Output->XValues()->SetOrder(loNone);
  auto* source = new THorizLineSeries(c.Chart);
  c.Chart->AddSeries(source);
  const double values[] = {8, 6, 4, 2};
  for (int i = 0; i < 4; ++i) source->AddXY(values[i], i);
  auto* f = c.Use<TPVOFunction>(source);
  f->BeginUpdate();
  f->SetPeriod(2);
  f->SetPeriod2(3);
  f->SetPercentage(false);
  f->EndUpdate();
  ExpectValues(c.Xs(), {8, 6, 4, 2}, "x");
  ExpectValues(c.Ys(), {0, 100 * (20.0 / 3 - 7), 100 * (44.0 / 9 - 5.5), 100 * (80.0 / 27 - 3.75)}, "plain");
}

// The averages read the source's main list (the close of candles), whatever list the output
// names for itself: closes 2, 4, 6, 8 give the table above, highs 10, 30, 20, 50 would not.
TEST(PVOFunction, AveragesReadTheSourcesMainList) {
  TFunctionChart c;
  TOHLCSeries* candles = AddCandles(c, {{2, 10, 1, 2}, {4, 30, 2, 4}, {6, 20, 3, 6}, {8, 50, 4, 8}});
  auto* f = c.Use<TPVOFunction>(candles);
  f->BeginUpdate();
  f->SetPeriod(2);
  f->SetPeriod2(3);
  f->SetPercentage(false);
  f->EndUpdate();
  const std::vector<double> ofClose{0, 100.0 / 3, 100 * (46.0 / 9 - 4.5), 100 * (190.0 / 27 - 6.25)};
  ExpectValues(c.Ys(), ofClose, "pvo of close");
  c.Output->MandatoryValueList()->SetValueSource("High");
  c.Output->CheckDataSource();
  ExpectValues(c.Ys(), ofClose, "pvo with the output naming High");
}

TEST(PVOFunction, ConstantSourceZeroShortAverageAndNoPeriod) {
  TFunctionChart c;
  c.SetValues({7, 7, 7, 7, 7});
  auto* f = c.Use<TPVOFunction>();
  f->SetPercentage(false);
  ExpectValues(c.Ys(), {0, 0, 0, 0, 0}, "constant");
  // A short average of 0 gives the long one, times 100.
  c.SetValues({0, 0});
  c.Output->CheckDataSource();
  ExpectValues(c.Ys(), {0, 0}, "zero");
  f->SetPercentage(true);
  ExpectValues(c.Ys(), {0, 0}, "zero percent");
  f->SetPeriod(0);
  EXPECT_EQ(c.Output->Count(), 0);
}

// Candles whose four prices are one: typical prices 1, 2, 3, 6, 6, 6. Period 3: at point 2 the
// average is 2, the mean deviation 2/3: (3 - 2) / (2/3 x 0.015) = 100; at point 3 the average
// 11/3, the deviation 14/9: 100; at point 4 the average 5, the deviation 4/3: 50; point 5 has
// no deviation and is left out.
TEST(CCIFunction, HandWorkedTable) {
  TFunctionChart c;
  std::vector<TCandleRow> rows;
  for (double t : {1, 2, 3, 6, 6, 6}) rows.push_back({t, t, t, t});
  TOHLCSeries* candles = AddCandles(c, rows);
  auto* f = c.Use<TCCIFunction>(candles);
  EXPECT_EQ(f->Period(), 20);
  EXPECT_EQ(c.Output->Count(), 0) << "fewer points than the period";
  f->SetPeriod(3);
  ExpectValues(c.Xs(), {2, 3, 4}, "x");
  ExpectValues(c.Ys(), {100, 100, 50}, "cci");
  f->SetConstant(0);
  ExpectValues(c.Ys(), {1.5, 1.5, 0.75}, "constant 0 counts as 1");
  // The typical price takes close, high and low.
  TFunctionChart d;
  TOHLCSeries* three = AddCandles(d, {{0, 3, 0, 0}, {0, 6, 0, 0}, {0, 9, 0, 9}});
  auto* g = d.Use<TCCIFunction>(three);
  g->SetPeriod(3);
  // Typical 1, 2, 6: average 3, deviation (2 + 1 + 3) / 3 = 2.
  ExpectValues(d.Ys(), {3 / (2 * 0.015)}, "typical");
  EXPECT_FALSE(g->IsValidSource(d.Source));
  EXPECT_TRUE(g->IsValidSource(three));
}

TEST(CCIFunction, NineteenPointsForTwenty) {
  TFunctionChart c;
  std::vector<TCandleRow> rows;
  for (int i = 0; i < 19; ++i) rows.push_back({10.0 + i, 12.0 + i, 9.0 + i, 11.0 + i});
  TOHLCSeries* candles = AddCandles(c, rows);
  c.Use<TCCIFunction>(candles);
  EXPECT_EQ(c.Output->Count(), 0);
  candles->AddOHLC(30, 32, 29, 31);
  c.Output->CheckDataSource();
  EXPECT_EQ(c.Output->Count(), 1);
}

TEST(CCIFunction, FileAndPage) {
  ScopedFormatSettings pin{TFormatSettings::Invariant()};
  RegisterClasses({TCCIFunction::StaticClass()});
  TFunctionChart c;
  TOHLCSeries* candles = AddCandles(c, {{1, 1, 1, 1}, {2, 2, 2, 2}, {3, 3, 3, 3}});
  auto* f = c.Use<TCCIFunction>(candles);
  TStringStream text;
  SaveChartToStream(c.Chart, text, true, true);
  EXPECT_EQ(text.DataString().find("Constant"), std::string::npos) << "the default stays out";
  f->SetConstant(0.02);
  TStringStream text2;
  SaveChartToStream(c.Chart, text2, true, true);
  EXPECT_NE(text2.DataString().find("Constant = 2.0"), std::string::npos) << text2.DataString();

  TCCIFuncEditor page;
  page.IFunction = f;
  page.SetFunction();
  EXPECT_EQ(page.EConst->text(), "0.02");
  EXPECT_EQ(page.UDPeriod->value(), 20);
  page.EConst->setText("abc");
  page.UDPeriod->setValue(3);
  page.ApplyFormChanges();
  EXPECT_EQ(f->Constant(), 0.02);
  EXPECT_EQ(f->Period(), 3);
  ExpectValues(c.Ys(), {1 / (2.0 / 3 * 0.02)}, "cci");
}

// Opens and closes: any, up, down, flat; volumes 10, 5, 3, 2: 10, 15, 12, 10.
const std::vector<TCandleRow> kFour = {{5, 6, 4, 5}, {5, 7, 4, 6}, {6, 7, 4, 5}, {5, 6, 4, 5}};

TEST(OBVFunction, RunningTotalUpAndDown) {
  TFunctionChart c;
  TOHLCSeries* candles = AddCandles(c, kFour);
  auto* f = c.Use<TOBVFunction>(candles);
  EXPECT_EQ(c.Output->Count(), 0) << "no volume series";
  c.SetValues({10, 5, 3, 2});
  f->SetVolume(c.Source);
  ExpectValues(c.Xs(), {0, 1, 2, 3}, "x");
  ExpectValues(c.Ys(), {10, 15, 12, 10}, "obv");
  // A shorter volume series ends it early.
  c.SetValues({10, 5});
  c.Output->CheckDataSource();
  ExpectValues(c.Ys(), {10, 15}, "short volume");
  // Freeing the volume series empties the output.
  delete c.Source;
  c.Source = nullptr;
  EXPECT_EQ(f->Volume(), nullptr);
  EXPECT_EQ(c.Output->Count(), 0);
}

// High 10, low 0, close 7: (7 - 3) / 10 = 0.4; a flat candle 1; close 2: (2 - 8) / 10 = -0.6.
TEST(CLVFunction, HandWorkedAccumulatedAndWeighted) {
  TFunctionChart c;
  TOHLCSeries* candles = AddCandles(c, {{5, 10, 0, 7}, {4, 4, 4, 4}, {5, 10, 0, 2}});
  auto* f = c.Use<TCLVFunction>(candles);
  EXPECT_TRUE(f->Accumulate());
  ExpectValues(c.Ys(), {0.4, 1.4, 0.8}, "accumulated");
  f->SetAccumulate(false);
  ExpectValues(c.Ys(), {0.4, 1, -0.6}, "plain");
  c.SetValues({10, 20});
  f->SetVolume(c.Source);
  // The third candle has no volume point: its value stays unweighted.
  ExpectValues(c.Ys(), {4, 20, -0.6}, "weighted");
  f->SetAccumulate(true);
  ExpectValues(c.Ys(), {4, 24, 23.4}, "weighted and accumulated");
}

TEST(VolumeFunctions, FileAndPages) {
  ScopedFormatSettings pin{TFormatSettings::Invariant()};
  RegisterClasses({TOBVFunction::StaticClass(), TCLVFunction::StaticClass()});
  TFunctionChart c;
  c.Source->SetTitle("Vol");
  c.SetValues({10, 5, 3, 2});
  TOHLCSeries* candles = AddCandles(c, kFour);
  auto* f = c.Use<TOBVFunction>(candles);
  f->SetVolume(c.Source);
  TStringStream text;
  SaveChartToStream(c.Chart, text, true, true);
  EXPECT_NE(text.DataString().find("Volume = Source"), std::string::npos) << text.DataString();
  text.Seek(0, soBeginning);
  auto loaded = std::make_unique<TChart>(nullptr);
  TCustomAxisPanel* target = loaded.get();
  LoadChartFromStream(target, text);
  auto* f2 = dynamic_cast<TOBVFunction*>(loaded->Series(1)->FunctionType());
  ASSERT_NE(f2, nullptr);
  ASSERT_NE(f2->Volume(), nullptr);
  EXPECT_EQ(f2->Volume()->Name(), "Source");

  TOBVFuncEditor page;
  page.IFunction = f;
  page.SetFunction();
  ASSERT_GE(page.CBVolume->count(), 3);
  EXPECT_EQ(page.CBVolume->itemText(0), KivMsg_None);
  EXPECT_EQ(page.CBVolume->currentText(), "Vol");
  EXPECT_EQ(page.CBVolume->findData(QVariant::fromValue(static_cast<void*>(c.Output))), -1)
      << "the output is no choice";
  page.CBVolume->setCurrentIndex(0);
  page.ApplyFormChanges();
  EXPECT_EQ(f->Volume(), nullptr);
  EXPECT_EQ(c.Output->Count(), 0);

  auto* clv = new TCLVFunction(c.Chart);
  c.Attach(clv, candles);
  TCLVFuncEditor clvPage;
  clvPage.IFunction = clv;
  clvPage.SetFunction();
  EXPECT_EQ(clvPage.CBVolume->currentIndex(), 0);
  EXPECT_TRUE(clvPage.CBAccumulate->isChecked());
  clvPage.CBVolume->setCurrentIndex(clvPage.CBVolume->findText("Vol"));
  clvPage.CBAccumulate->setChecked(false);
  clvPage.ApplyFormChanges();
  EXPECT_EQ(clv->Volume(), c.Source);
  EXPECT_FALSE(clv->Accumulate());
}

TEST(PVOFunction, Page) {
  TFunctionChart c;
  c.SetValues({2, 4, 6, 8});
  auto* f = c.Use<TPVOFunction>();
  TPVOFuncEditor page;
  page.IFunction = f;
  page.SetFunction();
  EXPECT_EQ(page.UDPeriod->value(), 12);
  EXPECT_EQ(page.UDPeriod2->value(), 26);
  EXPECT_TRUE(page.CBPercent->isChecked());
  page.UDPeriod->setValue(2);
  page.UDPeriod2->setValue(3);
  page.CBPercent->setChecked(false);
  page.ApplyFormChanges();
  ExpectValues(c.Ys(), {0, 100.0 / 3, 100 * (46.0 / 9 - 4.5), 100 * (190.0 / 27 - 6.25)}, "plain");
}

}  // namespace
