// Curve fitting, trends and correlation: exact fits of small point sets, the drawn point
// counts, the solver's refusals, the correlation's signs, and the fitting option page.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QSpinBox>
#include <cmath>

#include "CurvFitt.h"
#include "FunctionTestEnv.h"
#include "KivCurveFittingEditor.h"
#include "KivEditorForms.h"
#include "KivPoly.h"
#include "KivProCo.h"

namespace {

TEST(PolyFitting, SolvesExactPolynomials) {
  // y = 1 + 2x + 3x^2 through four points: three terms give it back exactly.
  TVector x, y, a;
  for (int i = 1; i <= 4; ++i) {
    SetVectorValue(x, i, i - 2);
    SetVectorValue(y, i, 1 + 2 * (i - 2) + 3 * (i - 2) * (i - 2));
  }
  PolyFitting(4, 3, x, y, a);
  ASSERT_EQ(a.size(), 3u);
  EXPECT_NEAR(double(GetVectorValue(a, 1)), 1, 1e-12);
  EXPECT_NEAR(double(GetVectorValue(a, 2)), 2, 1e-12);
  EXPECT_NEAR(double(GetVectorValue(a, 3)), 3, 1e-12);
  EXPECT_NEAR(double(CalcFitting(3, a, 5)), 86, 1e-9);
  // Least squares: the line through (0, 0), (1, 1), (2, 1) is 1/6 + x/2.
  TVector lx{0, 1, 2}, ly{0, 1, 1}, la;
  PolyFitting(3, 2, lx, ly, la);
  EXPECT_NEAR(double(GetVectorValue(la, 1)), 1.0 / 6, 1e-12);
  EXPECT_NEAR(double(GetVectorValue(la, 2)), 0.5, 1e-12);
  // Two points at one X cannot fix a line.
  TVector sx{3, 3}, sy{1, 2};
  try {
    PolyFitting(2, 2, sx, sy, la);
    ADD_FAILURE() << "singular system solved";
  } catch (const ChartException& e) {
    EXPECT_EQ(e.Message(), "Cannot process fitting");
  }
}

TEST(CurveFitting, FitsAndDrawsThroughTheSource) {
  TFunctionChart c;
  // y = x^2 - 4x + 10 at X 1 .. 4: the parabola comes back exactly.
  c.Source->Clear();
  for (double x : {1.0, 2.0, 3.0, 4.0}) c.Source->AddXY(x, x * x - 4 * x + 10);
  auto* f = c.Use<TCurveFittingFunction>();
  EXPECT_EQ(f->PolyDegree(), 5);
  EXPECT_EQ(c.Output->Count(), 0);  // fewer points than terms
  f->SetPolyDegree(3);
  ExpectValues(c.Xs(), {1, 2, 3, 4}, "x");
  ExpectValues(c.Ys(), {7, 6, 7, 10}, "parabola");
  // Coefficients are taken from X - smallest X and Y - smallest Y: (x - 1)^2 - 2(x - 1) + 1.
  EXPECT_NEAR(f->GetAnswerVector(1), 1, 1e-9);
  EXPECT_NEAR(f->GetAnswerVector(2), -2, 1e-9);
  EXPECT_NEAR(f->GetAnswerVector(3), 1, 1e-9);
  EXPECT_NEAR(f->GetCurveYValue(c.Source, 5), 15, 1e-9);
  // Factor 3 over four points: three extra points in each of the three gaps, 10 in all.
  f->SetFactor(3);
  ASSERT_EQ(c.Output->Count(), 10);
  EXPECT_NEAR(c.Output->XValue(1), 1 + 1.0 / 3, 1e-12);
  EXPECT_NEAR(c.Output->YValue(1), std::pow(4.0 / 3, 2) - 16.0 / 3 + 10, 1e-9);
  f->SetFactor(0);
  EXPECT_EQ(f->Factor(), 1);
  // Two terms: a straight line, whatever the curve.
  f->SetPolyDegree(2);
  const std::vector<double> ys = c.Ys();
  ASSERT_EQ(ys.size(), 4u);
  EXPECT_NEAR(ys[1] - ys[0], ys[3] - ys[2], 1e-9);
  // Fitted over the first three points only, drawn over points 1 .. 2.
  f->SetPolyDegree(3);
  f->SetLastCalcPoint(2);
  f->SetFirstPoint(1);
  f->SetLastPoint(2);
  ExpectValues(c.Xs(), {2, 3}, "part x");
  ExpectValues(c.Ys(), {6, 7}, "part");
}

TEST(CurveFitting, Errors) {
  TCurveFittingFunction f(nullptr);
  for (int bad : {0, 21}) {
    try {
      f.SetPolyDegree(bad);
      ADD_FAILURE() << bad;
    } catch (const ChartException& e) {
      EXPECT_EQ(e.Message(), "Polynomial degree must be between 1 and 20");
    }
  }
  EXPECT_EQ(f.PolyDegree(), 5);
  try {
    f.GetAnswerVector(6);
    ADD_FAILURE();
  } catch (const ChartException& e) {
    EXPECT_EQ(e.Message(), "Answer Vector index must be between 1 and 5");
  }
  EXPECT_EQ(f.GetAnswerVector(5), 0);  // no fit yet

  // Identical X values: the recalculation raises and the output stays empty.
  TFunctionChart c;
  c.Source->Clear();
  for (double y : {1.0, 2.0, 3.0}) c.Source->AddXY(4, y);
  auto* fit = new TCurveFittingFunction(c.Chart);
  fit->InternalSetPeriod(1);
  c.Output->SetFunction(fit);
  c.Output->SetDataSource(c.Source);
  try {
    fit->SetPolyDegree(2);
    ADD_FAILURE() << "fitted a vertical line";
  } catch (const ChartException& e) {
    EXPECT_EQ(e.Message(), "Cannot process fitting");
  }
  EXPECT_EQ(c.Output->Count(), 0);
}

TEST(Trend, LinesAndCurves) {
  TFunctionChart c;
  // Least squares through (0, 1), (1, 3), (2, 2), (3, 5): m = 1.1, b = 1.1.
  c.SetValues({1, 3, 2, 5});
  auto* trend = c.Use<TTrendFunction>();
  double m = 0, b = 0;
  ASSERT_TRUE(trend->CalculateTrend(m, b, c.Source, -1, -1));
  EXPECT_NEAR(m, 1.1, 1e-12);
  EXPECT_NEAR(b, 1.1, 1e-12);
  ExpectValues(c.Xs(), {0, 3}, "trend x");
  ExpectValues(c.Ys(), {1.1, 4.4}, "trend");
  // One point has no trend.
  EXPECT_FALSE(trend->CalculateTrend(m, b, c.Source, 2, 2));
  // Every point at one X: m = 1, b = 0.
  c.Source->Clear();
  for (double y : {1.0, 5.0, 2.0}) c.Source->AddXY(2, y);
  ASSERT_TRUE(trend->CalculateTrend(m, b, c.Source, -1, -1));
  EXPECT_EQ(m, 1);
  EXPECT_EQ(b, 0);

  // Through (0, 1) and (1, e): y = 1 e^(1 x).
  c.Source->Clear();
  c.Source->AddXY(0, 1);
  c.Source->AddXY(1, std::exp(1.0));
  c.Source->AddXY(2, std::exp(2.0));
  auto* exp = c.Use<TExpTrendFunction>();
  ASSERT_TRUE(exp->CalculateTrend(m, b, c.Source, 0, 1));
  EXPECT_NEAR(m, 1, 1e-12);
  EXPECT_NEAR(b, 1, 1e-12);
  ExpectValues(c.Ys(), {1, std::exp(2.0)}, "exponential trend");
  // Periods: one trend segment per group.
  c.SetValues({1, 2, 3, 10, 20, 30});
  trend = c.Use<TTrendFunction>();
  trend->SetPeriod(3);
  ExpectValues(c.Xs(), {0, 2, 3, 5}, "segments x");
  ExpectValues(c.Ys(), {1, 3, 10, 30}, "segments");
}

// The trend line goes to the output as its own orientation reads it: a vertical output of a
// horizontal source gets the positions as X and the trend's values as Y.
TEST(Trend, FollowsTheOutputsOrientation) {
  TFunctionChart c;
  auto* source = new THorizLineSeries(c.Chart);
  c.Chart->AddSeries(source);
  const double values[] = {1, 3, 2, 5};
  for (int i = 0; i < 4; ++i) source->AddXY(values[i], i);
  c.Use<TTrendFunction>(source);
  ExpectValues(c.Xs(), {0, 3}, "positions");
  ExpectValues(c.Ys(), {1.1, 4.4}, "trend");
}

TEST(Correlation, SignsAndLevels) {
  TFunctionChart c;
  TCorrelationFunction r(nullptr);
  c.SetValues({1, 3, 5, 7});
  EXPECT_NEAR(r.Calculate(c.Source, -1, -1), 1, 1e-12);
  c.SetValues({9, 6, 3, 0});
  EXPECT_NEAR(r.Calculate(c.Source, -1, -1), -1, 1e-12);
  c.SetValues({4});
  EXPECT_EQ(r.Calculate(c.Source, -1, -1), 1);
  // (0, 1), (1, 3), (2, 2), (3, 5): Sxy - SxSy/n = 5.5 over the root of 5 * 8.75.
  c.SetValues({1, 3, 2, 5});
  EXPECT_NEAR(r.Calculate(c.Source, -1, -1), 5.5 / std::sqrt(43.75), 1e-12);
  c.Use<TCorrelationFunction>();
  ExpectValues(c.Ys(), {5.5 / std::sqrt(43.75)}, "single point");
  c.Output->SinglePointResult = false;
  c.Output->CheckDataSource();
  ExpectValues(c.Xs(), {0, 3}, "level x");
  ExpectValues(c.Ys(), {5.5 / std::sqrt(43.75), 5.5 / std::sqrt(43.75)}, "level");
}

TEST(FittingFunctions, GalleryEntries) {
  const std::vector<std::pair<const TClassInfo*, QString>> want = {
      {TCurveFittingFunction::StaticClass(), "Curve Fitting"},
      {TTrendFunction::StaticClass(), "Trend"},
      {TExpTrendFunction::StaticClass(), "Exponential\rTrend"},
      {TCorrelationFunction::StaticClass(), "Correlation"},
  };
  for (const auto& [cls, caption] : want) {
    const TKivSeriesType* found = nullptr;
    for (int i = 0; i < KivSeriesTypes().Count(); ++i)
      if (KivSeriesTypes().Get(i)->FunctionKind == cls) found = KivSeriesTypes().Get(i);
    ASSERT_NE(found, nullptr) << cls->Name;
    EXPECT_EQ(found->Caption(), caption);
    EXPECT_EQ(found->Tab(), "Extended");
    EXPECT_EQ(found->SampleSeriesCount, 1);
  }
}

TEST(CurveFittingEditor, LoadsAppliesAndTheAllBoxes) {
  TCurveFittingFunction f(nullptr);
  f.SetPolyDegree(4);
  f.SetFactor(2);
  f.SetFirstPoint(1);
  EXPECT_EQ(QString(f.GetEditorClass()), "TCurveFittingEditor");
  TCurveFittingEditor page;
  KivSetFormTag(&page, &f);
  page.FormShow();
  EXPECT_EQ(page.UDDegree->value(), 4);
  EXPECT_EQ(page.UDFactor->value(), 2);
  EXPECT_TRUE(page.CBAllCalc->isChecked());
  EXPECT_FALSE(page.CBAllDisp->isChecked());
  EXPECT_EQ(page.UDFirst->value(), 1);
  // "All" puts both ends back to -1; a changed end clears it.
  page.CBAllDisp->click();
  EXPECT_EQ(page.UDFirst->value(), -1);
  EXPECT_EQ(page.UDLast->value(), -1);
  page.UDLastCalc->setValue(7);
  EXPECT_FALSE(page.CBAllCalc->isChecked());
  page.UDDegree->setValue(20);
  page.ApplyFormChanges();
  EXPECT_EQ(f.PolyDegree(), 20);
  EXPECT_EQ(f.FirstPoint(), -1);
  EXPECT_EQ(f.LastCalcPoint(), 7);
  EXPECT_EQ(f.FirstCalcPoint(), -1);
}

}  // namespace
