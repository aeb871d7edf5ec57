// The statistical and moving functions: hand-worked tables, what each gives for a constant
// source, several sources at once, their errors, the gallery entries, chart files and the
// three option pages.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <cmath>
#include <memory>

#include "FormatSettings.h"
#include "FunctionTestEnv.h"
#include "KivConst.h"
#include "KivCount.h"
#include "KivCumu.h"
#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "KivProCo.h"
#include "KivStatFuncEdit.h"
#include "KivStore.h"
#include "StatChar.h"
#include "StatCharGeometry.h"
#include "StatCharHisto.h"
#include "StatCharMACD.h"
#include "Streams.h"
#include "SysErrors.h"

namespace {

template <class F>
TKivFunction* Make(TFunctionChart& c) {
  return c.Use<F>();
}

struct Case {
  const char* Name;
  TKivFunction* (*Create)(TFunctionChart&);
  double Period;
  std::vector<double> Xs, Ys;
};

// Source 1, 2, 3, 4, 5 at X 0 .. 4.
TEST(StatFunctions, HandWorkedTables) {
  const std::vector<Case> cases = {
      {"moving average, last", Make<TMovingAverageFunction>, 3, {2, 3, 4}, {2, 3, 4}},
      {"moving average, first",
       [](TFunctionChart& c) {
         TKivFunction* f = c.Use<TMovingAverageFunction>();
         f->SetPeriodAlign(paFirst);
         return f;
       },
       3,
       {0, 1, 2},
       {2, 3, 4}},
      {"moving average, centre",
       [](TFunctionChart& c) {
         TKivFunction* f = c.Use<TMovingAverageFunction>();
         f->SetPeriodAlign(paCenter);
         return f;
       },
       3,
       {1, 2, 3},
       {2, 3, 4}},
      // (1*1 + 2*2 + 3*3) / 6 and on.
      {"moving average by index",
       [](TFunctionChart& c) -> TKivFunction* {
         auto* f = c.Use<TMovingAverageFunction>();
         f->SetWeightedIndex(true);
         return f;
       },
       3,
       {2, 3, 4},
       {14.0 / 6, 20.0 / 6, 26.0 / 6}},
      // X is the weight: (1*0 + 2*1 + 3*2) / (0 + 1 + 2) and on; it wins over the index.
      {"moving average by X",
       [](TFunctionChart& c) -> TKivFunction* {
         auto* f = c.Use<TMovingAverageFunction>();
         f->SetWeightedIndex(true);
         f->SetWeighted(true);
         return f;
       },
       3,
       {2, 3, 4},
       {8.0 / 3, 20.0 / 6, 38.0 / 9}},
      {"momentum", Make<TMomentumFunction>, 3, {2, 3, 4}, {2, 2, 2}},
      {"momentum division", Make<TMomentumDivFunction>, 3, {2, 3, 4}, {300, 200, 500.0 / 3}},
      // 0.2 v[i] + 0.8 v[i - 1]: the previous source value, not the previous result.
      {"exponential average", Make<TExpAverageFunction>, 1, {0, 1, 2, 3, 4}, {1, 1.2, 2.2, 3.2, 4.2}},
      {"performance", Make<TPerformanceFunction>, 1, {0, 1, 2, 3, 4}, {0, 100, 200, 300, 400}},
      // Performance keeps the source's first value as its base whatever the window.
      {"performance, period 2", Make<TPerformanceFunction>, 2, {1, 2, 3, 4}, {100, 200, 300, 400}},
      {"cumulative", Make<TCumulative>, 1, {0, 1, 2, 3, 4}, {1, 3, 6, 10, 15}},
      // Groups of two: each group adds its first value to the total so far (1, 1 + 3, 4 + 5).
      {"cumulative, period 2", Make<TCumulative>, 2, {0.5, 2.5, 4}, {1, 4, 9}},
      // The whole series at once has no total before it.
      {"cumulative, all points", Make<TCumulative>, 0, {2}, {0}},
      {"count, period 2", Make<TCountKivFunction>, 2, {0.5, 2.5, 4}, {2, 2, 1}},
      // 1 .. 5 around 3: squares 4 1 0 1 4.
      {"variance, all points", Make<TVarianceFunction>, 0, {2}, {2}},
      {"std. deviation, period 2",
       Make<TStdDeviationFunction>,
       2,
       {0.5, 2.5, 4},
       {std::sqrt(0.5), std::sqrt(0.5), 0}},
      // sqrt((1 + 4) / 1), sqrt((9 + 16) / 1), one point gives 0.
      {"root mean square, period 2", Make<TRMSFunction>, 2, {0.5, 2.5, 4}, {std::sqrt(5.0), 5, 0}},
  };
  for (const Case& c : cases) {
    TFunctionChart chart;
    chart.SetValues({1, 2, 3, 4, 5});
    c.Create(chart)->SetPeriod(c.Period);
    ExpectValues(chart.Xs(), c.Xs, c.Name);
    ExpectValues(chart.Ys(), c.Ys, c.Name);
  }
}

TEST(StatFunctions, DeviationsOverAllPoints) {
  TFunctionChart c;
  c.SetValues({2, 4, 4, 4, 5, 5, 7, 9});
  TStdDeviationFunction dev(nullptr);
  EXPECT_NEAR(dev.Calculate(c.Source, -1, -1), std::sqrt(32.0 / 7), 1e-12);  // about 2.138
  dev.SetComplete(true);
  EXPECT_DOUBLE_EQ(dev.Calculate(c.Source, -1, -1), 2);
  TVarianceFunction var(nullptr);
  EXPECT_DOUBLE_EQ(var.Calculate(c.Source, -1, -1), 4);
  // A part of the source: 4, 4, 5 around 13 / 3.
  EXPECT_NEAR(var.Calculate(c.Source, 2, 4), (1.0 / 9 + 1.0 / 9 + 4.0 / 9) / 3, 1e-12);
  TRMSFunction rms(nullptr);
  EXPECT_NEAR(rms.Calculate(c.Source, 0, 1), std::sqrt(20.0), 1e-12);
  rms.SetComplete(true);
  EXPECT_NEAR(rms.Calculate(c.Source, 0, 1), std::sqrt(10.0), 1e-12);
  // Fewer than two points.
  EXPECT_EQ(rms.Calculate(c.Source, 3, 3), 0);
  EXPECT_EQ(dev.Calculate(c.Source, 3, 3), 0);
  TCountKivFunction count(nullptr);
  EXPECT_EQ(count.Calculate(c.Source, -1, -1), 8);

  // Over the whole source the output is one point at the middle of the X range.
  c.Use<TStdDeviationFunction>();
  ExpectValues(c.Xs(), {3.5}, "std. deviation x");
  ExpectValues(c.Ys(), {std::sqrt(32.0 / 7)}, "std. deviation y");
  // An output that takes no single point gets a level line over the X range.
  c.Output->SinglePointResult = false;
  c.Output->CheckDataSource();
  ExpectValues(c.Xs(), {0, 7}, "level line x");
}

// Whatever the period or the weighting, the averages of a constant are the constant, its
// changes are nothing and its spread is zero.
TEST(StatFunctions, ConstantSource) {
  for (double period : {1.0, 2.0, 4.0, 7.0}) {
    for (int weighting = 0; weighting < 3; ++weighting) {
      TFunctionChart c;
      // Weighted by X: the X values must not add up to 0.
      c.SetValues(std::vector<double>(7, 7.5), 1);
      auto* f = c.Use<TMovingAverageFunction>();
      f->SetWeighted(weighting == 1);
      f->SetWeightedIndex(weighting == 2);
      f->SetPeriod(period);
      ExpectValues(c.Ys(), std::vector<double>(size_t(8 - period), 7.5), "moving average");
    }
    TFunctionChart c;
    c.SetValues(std::vector<double>(7, 7.5));
    c.Use<TExpMovAveFunction>()->SetPeriod(period);
    ExpectValues(c.Ys(), std::vector<double>(7, 7.5), "exp. moving average");
    c.Use<TMomentumFunction>()->SetPeriod(period);
    ExpectValues(c.Ys(), std::vector<double>(size_t(8 - period), 0), "momentum");
    c.Use<TMomentumDivFunction>()->SetPeriod(period);
    ExpectValues(c.Ys(), std::vector<double>(size_t(8 - period), 100), "momentum division");
    c.Use<TExpAverageFunction>()->SetPeriod(period);
    ExpectValues(c.Ys(), std::vector<double>(size_t(8 - period), 7.5), "exp. average");
    c.Use<TStdDeviationFunction>()->SetPeriod(period);
    for (double y : c.Ys()) EXPECT_NEAR(y, 0, 1e-6) << "std. deviation, period " << period;
    c.Use<TVarianceFunction>()->SetPeriod(period);
    for (double y : c.Ys()) EXPECT_NEAR(y, 0, 1e-12) << "variance, period " << period;
  }
}

TEST(StatFunctions, ExponentialMovingAverage) {
  TFunctionChart c;
  c.SetValues({2, 4, 8, 0});
  auto* f = c.Use<TExpMovAveFunction>();
  EXPECT_EQ(f->Period(), 10);
  // a = 2 / (3 + 1) = 0.5.
  f->SetPeriod(3);
  ExpectValues(c.Xs(), {0, 1, 2, 3}, "period 3 x");
  ExpectValues(c.Ys(), {2, 3, 5.5, 2.75}, "period 3");
  // a = 1 reproduces the source.
  f->SetPeriod(1);
  ExpectValues(c.Ys(), {2, 4, 8, 0}, "period 1");
  // One point is not enough.
  c.SetValues({5});
  c.Output->CheckDataSource();
  EXPECT_EQ(c.Output->Count(), 0);

  // Null points: values like any other, or skipped without touching the average.
  c.Source->Clear();
  c.Source->AddNullXY(0, 0);
  c.Source->AddXY(1, 2);
  c.Source->AddNullXY(2, 0);
  c.Source->AddXY(3, 6);
  f->SetPeriod(3);
  c.Output->CheckDataSource();
  ExpectValues(c.Ys(), {0, 1, 0.5, 3.25}, "nulls as values");
  f->SetIgnoreNulls(false);
  ExpectValues(c.Xs(), {1, 3}, "nulls skipped x");
  ExpectValues(c.Ys(), {2, 4}, "nulls skipped");
  // Only nulls: the last point as it is.
  c.Source->Clear();
  c.Source->AddNullXY(0, 3);
  c.Source->AddNullXY(1, 7);
  c.Output->CheckDataSource();
  ExpectValues(c.Xs(), {1}, "all nulls x");
  ExpectValues(c.Ys(), {7}, "all nulls");
}

TEST(StatFunctions, EdgeCases) {
  TFunctionChart c;
  // Fewer points than the period.
  c.SetValues({1, 2});
  c.Use<TMovingAverageFunction>()->SetPeriod(3);
  EXPECT_EQ(c.Output->Count(), 0);
  // Performance from a first value of 0.
  c.SetValues({0, 5, 10});
  c.Use<TPerformanceFunction>();
  ExpectValues(c.Ys(), {0, 0, 0}, "performance from 0");
  // Momentum division from 0.
  c.Use<TMomentumDivFunction>()->SetPeriod(2);
  ExpectValues(c.Ys(), {0, 200}, "momentum division from 0");
  // Windows outside the source read nothing.
  TMomentumFunction m(nullptr);
  EXPECT_EQ(m.Calculate(c.Source, 2, 1), 0);
  EXPECT_EQ(m.Calculate(c.Source, 1, 5), 0);
  TCumulative cumulative(nullptr);
  EXPECT_EQ(cumulative.Calculate(c.Source, -1, -1), 0);
}

// Several sources at one index: those too short to have a point there are left out.
TEST(StatFunctions, SeveralSources) {
  TFunctionChart c;
  c.SetValues({1, 10, 3});
  auto* b = new TLineSeries(c.Chart);
  auto* d = new TLineSeries(c.Chart);
  c.Chart->AddSeries(b);
  c.Chart->AddSeries(d);
  for (double y : {2.0, 20.0}) b->Add(y);
  for (double y : {3.0}) d->Add(y);
  const TFunctionSourceList sources{c.Source, b, d};
  TStdDeviationFunction dev(nullptr);
  EXPECT_DOUBLE_EQ(dev.CalculateMany(sources, 0), 1);                  // 1, 2, 3
  EXPECT_NEAR(dev.CalculateMany(sources, 1), std::sqrt(50.0), 1e-12);  // 10, 20
  EXPECT_EQ(dev.CalculateMany(sources, 2), 0);                         // one value
  EXPECT_EQ(dev.CalculateMany({}, 0), 0);
  dev.SetComplete(true);
  EXPECT_NEAR(dev.CalculateMany(sources, 0), std::sqrt(2.0 / 3), 1e-12);
  TRMSFunction rms(nullptr);
  EXPECT_NEAR(rms.CalculateMany(sources, 1), std::sqrt(500.0), 1e-12);
  TVarianceFunction var(nullptr);
  EXPECT_NEAR(var.CalculateMany(sources, 0), 2.0 / 3, 1e-12);
  EXPECT_EQ(var.CalculateMany(sources, 3), 0);
  TCountKivFunction count(nullptr);
  EXPECT_EQ(count.CalculateMany(sources, 0), 3);
  EXPECT_EQ(count.CalculateMany(sources, 2), 1);

  // Through the chart: the running total of the sum of the sources.
  c.Output->SetFunction(new TCumulative(c.Chart));
  c.Output->SetDataSource(c.Source);
  c.Output->InternalAddDataSource(b);
  c.Output->InternalAddDataSource(d);
  c.Output->CheckDataSource();
  ExpectValues(c.Ys(), {6, 36, 39}, "cumulative of three sources");
}

TEST(StatFunctions, Errors) {
  TExpAverageFunction exp(nullptr);
  for (double bad : {-0.1, 1.5}) {
    try {
      exp.SetWeight(bad);
      ADD_FAILURE() << "weight " << bad << " taken";
    } catch (const ChartException& e) {
      EXPECT_EQ(e.Message(), "ExpAverage Weight must be between 0 and 1");
    }
    EXPECT_EQ(exp.Weight(), 0.2);
  }
  exp.SetWeight(1);
  EXPECT_EQ(exp.Weight(), 1);

  // A moving average with no period stops the recalculation that asked for it.
  TFunctionChart c;
  c.SetValues({1, 2, 3});
  auto* f = c.Use<TMovingAverageFunction>();
  try {
    f->SetPeriod(0);
    ADD_FAILURE() << "period 0 calculated";
  } catch (const EAssertionFailed& e) {
    EXPECT_EQ(QString(e.what()).left(41), "Period must be bigger than zero. (StatCha");
  }
  EXPECT_THROW(f->SetPeriod(-1), ChartException);
}

TEST(StatFunctions, GalleryEntries) {
  struct Entry {
    const TClassInfo* Class;
    QString Caption, Page;
    int Samples;
  };
  const std::vector<Entry> want = {
      {TMovingAverageFunction::StaticClass(), "Moving\rAverage", "Financial", 1},
      {TExpMovAveFunction::StaticClass(), "Exp.Moving\rAverage", "Financial", 1},
      {TExpAverageFunction::StaticClass(), "Exponential\rAverage", "Extended", 1},
      {TMomentumFunction::StaticClass(), "Momentum", "Financial", 1},
      {TMomentumDivFunction::StaticClass(), "Momentum\rDivision", "Financial", 1},
      {TStdDeviationFunction::StaticClass(), "Standard\rDeviation", "Extended", 1},
      {TRMSFunction::StaticClass(), "Root Mean\rSquare", "Extended", 1},
      {TMACDFunction::StaticClass(), "MACD", "Financial", 1},
      {TStochasticFunction::StaticClass(), "Stochastic", "Financial", 1},
      {TBollingerFunction::StaticClass(), "Bollinger\rbands", "Financial", 1},
      {TCrossPointsFunction::StaticClass(), "Cross Points", "Extended", 1},
      {TPerformanceFunction::StaticClass(), "Performance", "Extended", 1},
      {TVarianceFunction::StaticClass(), "Variance", "Extended", 1},
      {TPerimeterFunction::StaticClass(), "Perimeter", "Extended", 1},
      {THistogramSeries::StaticClass(), "Histogram", "Stats", 1},
      {THorizHistogramSeries::StaticClass(), "Horizontal\rHistogram", "Stats", 1},
      {TCountKivFunction::StaticClass(), "Count", KivMsg_GalleryStandard, 2},
      {TCumulative::StaticClass(), "Cumulative", "Extended", 2},
  };
  int previous = -1;
  for (const Entry& e : want) {
    int found = -1;
    for (int i = 0; i < KivSeriesTypes().Count(); ++i)
      if (KivSeriesTypes().Get(i)->FunctionKind == e.Class || KivSeriesTypes().Get(i)->SeriesKind == e.Class)
        found = i;
    ASSERT_GE(found, 0) << e.Class->Name;
    const TKivSeriesType* t = KivSeriesTypes().Get(found);
    EXPECT_EQ(t->Caption(), e.Caption) << e.Class->Name;
    EXPECT_EQ(t->Tab(), e.Page) << e.Class->Name;
    EXPECT_EQ(t->SampleSeriesCount, e.Samples) << e.Class->Name;
    // The unit registers its own functions in the order of the table.
    if (e.Class != TCountKivFunction::StaticClass() && e.Class != TCumulative::StaticClass()) {
      EXPECT_GT(found, previous) << e.Class->Name;
      previous = found;
    }
  }
}

TEST(StatFunctions, ChartFilesKeepTheOptions) {
  ScopedFormatSettings pin{TFormatSettings::Invariant()};
  RegisterClasses({TMovingAverageFunction::StaticClass()});
  TFunctionChart c;
  c.SetValues({1, 2, 3, 4, 5});
  auto* ma = c.Use<TMovingAverageFunction>();
  ma->SetPeriod(3);
  ma->SetWeightedIndex(true);
  auto* third = new TLineSeries(c.Chart);
  third->SetName("Third");
  c.Chart->AddSeries(third);
  auto* exp = new TExpAverageFunction(c.Chart);
  exp->SetWeight(0.5);
  third->SetFunction(exp);
  third->SetDataSource(c.Source);
  auto* fourth = new TLineSeries(c.Chart);
  fourth->SetName("Fourth");
  c.Chart->AddSeries(fourth);
  fourth->SetFunction(new TCumulative(c.Chart));
  fourth->SetDataSource(c.Source);

  TStringStream text;
  SaveChartToStream(c.Chart, text, true, true);
  const std::string& form = text.DataString();
  EXPECT_NE(form.find("WeightedIndex = True"), std::string::npos) << form;
  EXPECT_EQ(form.find("Weighted = "), std::string::npos) << form;
  EXPECT_NE(form.find("Weight = 0.5"), std::string::npos) << form;

  text.Seek(0, soBeginning);
  auto loaded = std::make_unique<TChart>(nullptr);
  TCustomAxisPanel* target = loaded.get();
  LoadChartFromStream(target, text);
  ASSERT_EQ(loaded->SeriesCount(), 4);
  auto* ma2 = dynamic_cast<TMovingAverageFunction*>(loaded->Series(1)->FunctionType());
  ASSERT_NE(ma2, nullptr);
  EXPECT_EQ(ma2->Period(), 3);
  EXPECT_TRUE(ma2->WeightedIndex());
  EXPECT_FALSE(ma2->Weighted());
  auto* exp2 = dynamic_cast<TExpAverageFunction*>(loaded->Series(2)->FunctionType());
  ASSERT_NE(exp2, nullptr);
  EXPECT_EQ(exp2->Weight(), 0.5);
  auto* cumu = dynamic_cast<TCumulative*>(loaded->Series(3)->FunctionType());
  ASSERT_NE(cumu, nullptr);
  EXPECT_EQ(cumu->Period(), 1);
  EXPECT_EQ(loaded->Series(3)->Count(), 5);
}

// A picture for the eye: a noisy line with its moving and exponential moving averages.
TEST(StatFunctions, Picture) {
  TFunctionChart c;
  std::vector<double> ys;
  for (int i = 0; i < 80; ++i) ys.push_back(50 + 20 * std::sin(i / 10.0) + ((i * 37) % 11 - 5));
  c.SetValues(ys);
  c.Use<TMovingAverageFunction>()->SetPeriod(10);
  c.Output->SetSeriesColor(clRed);
  auto* ema = new TLineSeries(c.Chart);
  c.Chart->AddSeries(ema);
  ema->SetSeriesColor(clBlue);
  ema->SetFunction(new TExpMovAveFunction(c.Chart));
  ema->SetDataSource(c.Source);
  ema->CheckDataSource();
  EXPECT_EQ(ema->Count(), 80);
  EXPECT_EQ(c.Output->Count(), 71);
  TFunctionChart::Keep(c.Render(), "averages");
}

// ---------------------------------------------------------------- option pages

template <class Page>
std::unique_ptr<Page> ShowPage(TKivFunction* f) {
  auto page = std::make_unique<Page>();
  KivSetFormTag(page.get(), f);
  page->FormShow();
  return page;
}

TEST(StatFunctionPages, MovingAveragePageLoadsAndApplies) {
  TFunctionChart c;
  c.SetValues({1, 2, 3, 4, 5});
  auto* f = c.Use<TMovingAverageFunction>();
  f->SetPeriod(2.6);
  f->SetWeightedIndex(true);
  f->SetPeriodAlign(paCenter);
  EXPECT_EQ(KivGetFormClass(f->GetEditorClass())->Name, std::string("TMovAveFuncEditor"));
  auto page = ShowPage<TMovAveFuncEditor>(f);
  EXPECT_EQ(page->UpDown1->value(), 3);
  EXPECT_EQ(page->CBStyle->currentIndex(), 2);
  EXPECT_EQ(page->CBAlign->currentIndex(), 1);
  // Weighted wins over weighted by index.
  f->SetWeighted(true);
  page->FormShow();
  EXPECT_EQ(page->CBStyle->currentIndex(), 1);

  page->UpDown1->setValue(4);
  page->CBStyle->setCurrentIndex(0);
  page->CBAlign->setCurrentIndex(0);
  page->DoClose();
  EXPECT_EQ(f->Period(), 4);
  EXPECT_FALSE(f->Weighted());
  EXPECT_FALSE(f->WeightedIndex());
  EXPECT_EQ(f->PeriodAlign(), paFirst);
  ExpectValues(c.Ys(), {2.5, 3.5}, "after apply");
}

TEST(StatFunctionPages, ExpAveragePageRefusesANonNumber) {
  ScopedFormatSettings pin{TFormatSettings::Invariant()};
  TExpAverageFunction f(nullptr);
  f.SetWeight(0.25);
  EXPECT_EQ(QString(f.GetEditorClass()), "TExpAveFuncEditor");
  auto page = ShowPage<TExpAveFuncEditor>(&f);
  EXPECT_EQ(page->Edit1->text(), "0.25");
  page->Edit1->setText("heavy");
  page->CBAlign->setCurrentIndex(0);
  EXPECT_THROW(page->ApplyFormChanges(), EConvertError);
  EXPECT_EQ(f.Weight(), 0.25);
  EXPECT_EQ(f.PeriodAlign(), paLast);
  page->Edit1->setText("0.75");
  page->ApplyFormChanges();
  EXPECT_EQ(f.Weight(), 0.75);
  EXPECT_EQ(f.PeriodAlign(), paFirst);
}

TEST(StatFunctionPages, CompleteBoxServesBothDeviations) {
  TRMSFunction rms(nullptr);
  TStdDeviationFunction dev(nullptr);
  for (TKivFunction* f : std::vector<TKivFunction*>{&rms, &dev}) {
    EXPECT_EQ(QString(f->GetEditorClass()), "TRMSFuncEditor");
    auto page = ShowPage<TRMSFuncEditor>(f);
    EXPECT_FALSE(page->CBComplete->isChecked());
    EXPECT_EQ(page->CBComplete->text(), "C&omplete R.M.S.");
    page->CBComplete->setChecked(true);
    page->ApplyFormChanges();
  }
  EXPECT_TRUE(rms.Complete());
  EXPECT_TRUE(dev.Complete());
}

}  // namespace
