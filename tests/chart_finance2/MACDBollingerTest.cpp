// MACD and Bollinger bands: hand-worked tables, the periods and their limits, the function's
// own series beside the output (placed, internal, never in the file, freed in any order), and
// the two option pages.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QSpinBox>
#include <cmath>
#include <memory>

#include "CandleCh.h"
#include "FormatSettings.h"
#include "FunctionTestEnv.h"
#include "KivBollingerEditor.h"
#include "KivMACDFuncEdit.h"
#include "KivStore.h"
#include "StatCharMACD.h"
#include "Streams.h"

namespace {

std::vector<double> Values(const TChartSeries* s, bool x) {
  std::vector<double> v;
  for (int i = 0; i < s->Count(); ++i) v.push_back(x ? s->XValue(i) : s->YValue(i));
  return v;
}

// Short average (period 2, a = 2/3) of 2, 4, 6, 8: 2, 10/3, 46/9, 190/27; long (period 3,
// a = 1/2): 2, 3, 4.5, 6.25. MACD 0, 1/3, 11/18, 85/108; its signal (period 2) 0, 2/9, 13/27,
// 37/54; the histogram 0, 1/9, 7/54, 11/108.
TEST(MACDFunction, HandWorkedLines) {
  TFunctionChart c;
  c.SetValues({2, 4, 6, 8});
  auto* f = c.Use<TMACDFunction>();
  EXPECT_EQ(f->Period(), 26);
  EXPECT_EQ(f->Period2(), 12);
  EXPECT_EQ(f->Period3(), 9);
  f->BeginUpdate();
  f->SetPeriod(3);
  f->SetPeriod2(2);
  f->SetPeriod3(2);
  f->EndUpdate();
  ExpectValues(c.Xs(), {0, 1, 2, 3}, "macd x");
  ExpectValues(c.Ys(), {0, 1.0 / 3, 11.0 / 18, 85.0 / 108}, "macd");
  ASSERT_NE(f->SignalLine(), nullptr);
  ExpectValues(Values(f->SignalLine(), false), {0, 2.0 / 9, 13.0 / 27, 37.0 / 54}, "signal");
  ExpectValues(Values(f->Histogram(), true), {0, 1, 2, 3}, "histogram x");
  ExpectValues(Values(f->Histogram(), false), {0, 1.0 / 9, 7.0 / 54, 11.0 / 108}, "histogram");

  // The output follows its source, and the signal and histogram follow the output.
  c.SetValues({2, 4});
  c.Output->CheckDataSource();
  ExpectValues(c.Ys(), {0, 1.0 / 3}, "macd of two");
  ExpectValues(Values(f->Histogram(), false), {0, 1.0 / 9}, "histogram of two");
}

// The averages read the source's main list (the close of candles), whatever list the output
// names for itself.
TEST(MACDFunction, AveragesReadTheSourcesMainList) {
  TFunctionChart c;
  TOHLCSeries* candles = AddCandles(c, {{2, 10, 1, 2}, {4, 30, 2, 4}, {6, 20, 3, 6}, {8, 50, 4, 8}});
  auto* f = c.Use<TMACDFunction>(candles);
  f->BeginUpdate();
  f->SetPeriod(3);
  f->SetPeriod2(2);
  f->SetPeriod3(2);
  f->EndUpdate();
  const std::vector<double> macdOfClose{0, 1.0 / 3, 11.0 / 18, 85.0 / 108};
  ExpectValues(c.Ys(), macdOfClose, "macd");
  c.Output->MandatoryValueList()->SetValueSource("High");
  c.Output->CheckDataSource();
  ExpectValues(c.Ys(), macdOfClose, "macd with the output naming High");
}

TEST(MACDFunction, PeriodLimitsAndShortSources) {
  TFunctionChart c;
  c.SetValues({5});
  auto* f = c.Use<TMACDFunction>();
  EXPECT_EQ(c.Output->Count(), 0);
  EXPECT_EQ(f->SignalLine()->Count(), 0);
  EXPECT_EQ(f->Histogram()->Count(), 0);
  f->SetPeriod2(0);
  EXPECT_EQ(f->Period2(), 1);
  f->SetPeriod2(-3);
  EXPECT_EQ(f->Period2(), 1);
  // A long period of 0 has no average: no MACD, nothing read out of range.
  c.SetValues({1, 2, 3});
  f->SetPeriod(0);
  EXPECT_EQ(c.Output->Count(), 0);
  EXPECT_THROW(f->SetPeriod3(-1), ChartException);
}

TEST(MACDFunction, OwnSeriesBesideTheOutputButNotInTheFile) {
  ScopedFormatSettings pin{TFormatSettings::Invariant()};
  RegisterClasses({TMACDFunction::StaticClass()});
  TFunctionChart c;
  c.SetValues({2, 4, 6, 8, 7, 9});
  c.Output->SetVertAxis(aRightAxis);
  c.Output->SetSeriesColor(clWhite);
  auto* f = c.Use<TMACDFunction>();
  for (TChartSeries* s : {static_cast<TChartSeries*>(f->SignalLine()), static_cast<TChartSeries*>(f->Histogram())}) {
    EXPECT_EQ(s->ParentChart(), c.Chart);
    EXPECT_EQ(s->VertAxis(), aRightAxis);
    EXPECT_FALSE(s->ShowInLegend());
    EXPECT_FALSE(s->ShowInEditor());
  }
  EXPECT_EQ(f->SignalLine()->SeriesColor(), TColor(32768));
  EXPECT_EQ(f->Histogram()->SeriesColor(), TColor(255));
  EXPECT_TRUE(f->Histogram()->UseYOrigin());
  // A white MACD line would not show on the white chart.
  EXPECT_EQ(c.Output->SeriesColor(), TColor(16711680));

  f->MACDExpPen()->SetWidth(3);
  f->HistogramPen()->SetWidth(2);
  TStringStream text;
  SaveChartToStream(c.Chart, text, true, true);
  const std::string& form = text.DataString();
  EXPECT_NE(form.find("MACDExpPen.Width = 3"), std::string::npos) << form;
  EXPECT_NE(form.find("HistogramPen.Width = 2"), std::string::npos) << form;
  EXPECT_EQ(form.find("TFastLineSeries"), std::string::npos) << form;
  EXPECT_EQ(form.find("TVolumeSeries"), std::string::npos) << form;
  text.Seek(0, soBeginning);
  auto loaded = std::make_unique<TChart>(nullptr);
  TCustomAxisPanel* target = loaded.get();
  LoadChartFromStream(target, text);
  auto* f2 = dynamic_cast<TMACDFunction*>(loaded->Series(1)->FunctionType());
  ASSERT_NE(f2, nullptr);
  EXPECT_EQ(f2->MACDExpPen()->Width(), 3);
  EXPECT_EQ(f2->SignalLine()->Count(), 6);
  EXPECT_EQ(f2->Histogram()->Count(), 6);

  // Freeing the function takes its series out of the chart.
  const int before = c.Chart->SeriesCount();
  c.Output->SetFunction(nullptr);
  EXPECT_EQ(c.Chart->SeriesCount(), before - 2);
}

// The chart frees every series it lists, the function's own among them, in any order.
TEST(MACDFunction, ChartFreesEverythingInAnyOrder) {
  for (bool ownFirst : {true, false}) {
    auto c = std::make_unique<TFunctionChart>();
    c->SetValues({2, 4, 6, 8});
    auto* f = c->Use<TMACDFunction>();
    if (ownFirst) {
      c->Chart->FreeAllSeries(TFastLineSeries::StaticClass());
      c->Chart->FreeAllSeries(TVolumeSeries::StaticClass());
      EXPECT_EQ(f->SignalLine(), nullptr);
      EXPECT_EQ(f->Histogram(), nullptr);
      c->Output->CheckDataSource();
      EXPECT_EQ(c->Output->Count(), 4);
    }
    c.reset();
  }
}

TEST(MACDFunction, Page) {
  TFunctionChart c;
  c.SetValues({2, 4, 6, 8});
  auto* f = c.Use<TMACDFunction>();
  TMACDFuncEditor page;
  // Each edit and its up-down are one spin box, found by the edit's name.
  EXPECT_EQ(page.findChild<QSpinBox*>("UpDown1"), page.UpDown1);
  ASSERT_NE(page.findChild<QLineEdit*>("ENum"), nullptr);
  EXPECT_EQ(page.findChild<QLineEdit*>("ENum")->parent(), page.UpDown1);
  EXPECT_EQ(page.findChild<QSpinBox*>("UpDown2"), page.UpDown2);
  ASSERT_NE(page.findChild<QLineEdit*>("Edit1"), nullptr);
  EXPECT_EQ(page.findChild<QLineEdit*>("Edit1")->parent(), page.UpDown2);
  EXPECT_EQ(page.findChild<QSpinBox*>("UpDown3"), page.UpDown3);
  ASSERT_NE(page.findChild<QLineEdit*>("Edit2"), nullptr);
  EXPECT_EQ(page.findChild<QLineEdit*>("Edit2")->parent(), page.UpDown3);
  page.IFunction = f;
  page.SetFunction();
  EXPECT_EQ(page.UpDown1->value(), 26);
  EXPECT_EQ(page.UpDown2->value(), 12);
  EXPECT_EQ(page.UpDown3->value(), 9);
  page.UpDown1->setValue(3);
  page.UpDown2->setValue(2);
  page.UpDown3->setValue(2);
  page.ApplyFormChanges();
  ExpectValues(c.Ys(), {0, 1.0 / 3, 11.0 / 18, 85.0 / 108}, "macd");
  EXPECT_EQ(f->Period3(), 2);
}

// Period 3 over 1 .. 5: windows (1 2 3), (2 3 4), (3 4 5), each of population deviation
// sqrt(2/3); plain averages 2, 3, 4; exponential averages (a = 1/2) at points 2, 3, 4: 2.25,
// 3.125, 4.0625.
TEST(BollingerFunction, HandWorkedBands) {
  TFunctionChart c;
  c.SetValues({1, 2, 3, 4, 5});
  auto* f = c.Use<TBollingerFunction>();
  EXPECT_EQ(f->Period(), 10);
  EXPECT_EQ(f->Deviation(), 2);
  EXPECT_TRUE(f->Exponential());
  EXPECT_EQ(c.Output->Count(), 0) << "fewer points than the period";
  f->SetPeriod(3);
  const double s = 2 * std::sqrt(2.0 / 3);
  ExpectValues(c.Xs(), {2, 3, 4}, "upper x");
  ExpectValues(c.Ys(), {2.25 + s, 3.125 + s, 4.0625 + s}, "upper exponential");
  ASSERT_NE(f->LowBand(), nullptr);
  ExpectValues(Values(f->LowBand(), true), {2, 3, 4}, "lower x");
  ExpectValues(Values(f->LowBand(), false), {2.25 - s, 3.125 - s, 4.0625 - s}, "lower exponential");
  f->SetExponential(false);
  ExpectValues(c.Ys(), {2 + s, 3 + s, 4 + s}, "upper plain");
  ExpectValues(Values(f->LowBand(), false), {2 - s, 3 - s, 4 - s}, "lower plain");
  f->SetDeviation(0);
  ExpectValues(c.Ys(), {2, 3, 4}, "no deviation");
  ExpectValues(Values(f->LowBand(), false), {2, 3, 4}, "no deviation");
}

TEST(BollingerFunction, OnePointPerBandWhenThePeriodFillsTheSource) {
  TFunctionChart c;
  // Mean 5, population deviation 2.
  c.SetValues({2, 4, 4, 4, 5, 5, 7, 9, 3, 7});
  auto* f = c.Use<TBollingerFunction>();
  ExpectValues(c.Xs(), {9}, "at the tenth point");
  f->SetExponential(false);
  f->SetPeriod(8);
  c.SetValues({2, 4, 4, 4, 5, 5, 7, 9});
  c.Output->CheckDataSource();
  ExpectValues(c.Xs(), {7}, "upper x");
  ExpectValues(c.Ys(), {9}, "upper");
  ExpectValues(Values(f->LowBand(), false), {1}, "lower");
  EXPECT_EQ(f->LowBand()->GetSeriesColor(), c.Output->GetSeriesColor());
  EXPECT_FALSE(f->LowBand()->ShowInLegend());
}

TEST(BollingerFunction, FileAndPage) {
  ScopedFormatSettings pin{TFormatSettings::Invariant()};
  RegisterClasses({TBollingerFunction::StaticClass()});
  TFunctionChart c;
  c.SetValues({1, 2, 3, 4, 5});
  auto* f = c.Use<TBollingerFunction>();
  f->SetPeriod(3);
  f->LowBandPen()->SetWidth(4);
  TStringStream text;
  SaveChartToStream(c.Chart, text, true, true);
  const std::string& form = text.DataString();
  // No declared default: the deviation always travels.
  EXPECT_NE(form.find("Deviation = 2.0"), std::string::npos) << form;
  EXPECT_EQ(form.find("Exponential"), std::string::npos) << form;
  EXPECT_NE(form.find("LowBandPen.Width = 4"), std::string::npos) << form;
  EXPECT_EQ(form.find("TFastLineSeries"), std::string::npos) << form;

  TBollingerFuncEditor page;
  EXPECT_EQ(page.findChild<QSpinBox*>("UpDown1"), page.UpDown1);
  ASSERT_NE(page.findChild<QLineEdit*>("ENum"), nullptr);
  EXPECT_EQ(page.findChild<QLineEdit*>("ENum")->parent(), page.UpDown1);
  page.IFunction = f;
  page.SetFunction();
  EXPECT_EQ(page.UpDown1->value(), 3);
  EXPECT_TRUE(page.CheckBox1->isChecked());
  EXPECT_EQ(page.Edit1->text(), "2");
  page.Edit1->setText("x");
  page.CheckBox1->setChecked(false);
  page.ApplyFormChanges();
  EXPECT_EQ(f->Deviation(), 2) << "no number keeps the deviation";
  EXPECT_FALSE(f->Exponential());
  page.Edit1->setText("0");
  page.ApplyFormChanges();
  ExpectValues(c.Ys(), {2, 3, 4}, "middle line");
}

TEST(FinancePictures, MACDAndBollinger) {
  TFunctionChart c;
  std::vector<double> ys;
  for (int i = 0; i < 60; ++i) ys.push_back(50 + 10 * std::sin(i / 6.0) + (i % 7) - 3);
  c.SetValues(ys);
  auto* f = c.Use<TBollingerFunction>();
  f->SetExponential(false);
  const QImage image = c.Render(500, 300);
  EXPECT_FALSE(image.isNull());
  TFunctionChart::Keep(image, "bollinger");
  TFunctionChart m;
  m.SetValues(ys);
  auto* macd = m.Use<TMACDFunction>();
  macd->SetPeriod(12);
  macd->SetPeriod2(5);
  m.Source->SetActive(false);
  TFunctionChart::Keep(m.Render(500, 300), "macd");
}

}  // namespace
