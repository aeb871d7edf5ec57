// The down-sampling function: Douglas-Peucker and the grouping methods on hand-worked tables,
// a straight line keeping only its ends, one-point sources, the function's options and files.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "FormatSettings.h"
#include "FunctionTestEnv.h"
#include "KivDownSampling.h"
#include "KivPoin3.h"
#include "KivStore.h"
#include "Streams.h"

namespace {

struct TReduced {
  std::vector<double> X, Y;
};

TReduced Reduce(double tolerance, const std::vector<double>& x, const std::vector<double>& y, TDownSampleMethod m) {
  // Min-max may give two points for every source point.
  TReduced r{std::vector<double>(2 * x.size()), std::vector<double>(2 * x.size())};
  const int n = GroupDownSample(tolerance, x.data(), y.data(), int(x.size()), m, r.X.data(), r.Y.data());
  r.X.resize(size_t(n));
  r.Y.resize(size_t(n));
  return r;
}

TEST(DownSampling, HandWorkedTables) {
  struct Case {
    const char* Name;
    TDownSampleMethod Method;
    double Tolerance;
    std::vector<double> X, Y, WantX, WantY;
  };
  const std::vector<Case> cases = {
      {"average by 2", dsAverage, 2, {0, 1, 2, 3}, {1, 2, 3, 4}, {0.5, 2.5}, {1.5, 3.5}},
      {"max by 2", dsMax, 2, {0, 1, 2, 3}, {4, 2, 3, 5}, {0.5, 2.5}, {4, 5}},
      {"min by 2", dsMin, 2, {0, 1, 2, 3}, {4, 2, 3, 5}, {0.5, 2.5}, {2, 3}},
      // Groups reach less than the tolerance from their first X: 0, 1, 2.5 | 3, 4.
      {"average by 3", dsAverage, 3, {0, 1, 2.5, 3, 4}, {3, 6, 9, 1, 1}, {1.25, 3.5}, {6, 1}},
      // Every group gives its minimum at its first X and its maximum at its last, the last
      // group too; a group of one point gives that point twice.
      {"min and max", dsMinMax, 2, {0, 1, 2, 3, 4, 5, 6, 7}, {5, 1, 2, 8, 3, 3, 9, 0},
       {0, 1, 2, 3, 4, 5, 6, 7}, {1, 5, 2, 8, 3, 3, 0, 9}},
      {"min and max, odd tail", dsMinMax, 2, {0, 1, 2, 3, 4}, {5, 1, 2, 8, 7}, {0, 1, 2, 3, 4, 4},
       {1, 5, 2, 8, 7, 7}},
      {"min and max, two points", dsMinMax, 0, {0, 1}, {4, 2}, {0, 0, 1, 1}, {4, 4, 2, 2}},
      {"min and max, one group", dsMinMax, 10, {0, 1, 2}, {4, 2, 6}, {0, 2}, {2, 6}},
      // The peak at X 2 is 4 off the first chord; the dip at X 4 is 0.92 off the chord from the
      // peak to the end (squared 0.846), the point at X 3 0.4.
      {"douglas", dsDouglas, 1, {0, 1, 2, 3, 4, 5}, {0, 2, 4, 2, -0.2, 0}, {0, 2, 5}, {0, 4, 0}},
      {"douglas, fine", dsDouglas, 0.5, {0, 1, 2, 3, 4, 5}, {0, 2, 4, 2, -0.2, 0}, {0, 2, 4, 5}, {0, 4, -0.2, 0}},
      // Tolerance 0: every point off its neighbours' chord stays, points on it go.
      {"douglas, zero", dsDouglas, 0, {0, 1, 2, 3, 4}, {0, 1, 2, 0, 0}, {0, 2, 3, 4}, {0, 2, 0, 0}},
  };
  for (const Case& c : cases) {
    const TReduced r = Reduce(c.Tolerance, c.X, c.Y, c.Method);
    ExpectValues(r.X, c.WantX, c.Name);
    ExpectValues(r.Y, c.WantY, c.Name);
  }
}

TEST(DownSampling, StraightLineKeepsItsTwoEnds) {
  std::vector<double> x, y;
  for (int i = 0; i <= 1000; ++i) {
    x.push_back(i * 0.5);
    y.push_back(3 - i * 0.25);
  }
  const TReduced r = Reduce(0.01, x, y, dsDouglas);
  ExpectValues(r.X, {0, 500}, "x");
  ExpectValues(r.Y, {3, -247}, "y");
}

TEST(DownSampling, EdgeCases) {
  for (TDownSampleMethod m : {dsDouglas, dsMax, dsMin, dsMinMax, dsAverage}) {
    const TReduced r = Reduce(1, {7}, {3}, m);
    ExpectValues(r.X, {7}, "one point x");
    ExpectValues(r.Y, {3}, "one point y");
  }
  // Tolerance 0 makes every group one point: every method keeps the source, to its last point,
  // min-max each point twice.
  std::vector<double> x, y, twiceX, twiceY;
  for (int i = 0; i < 10; ++i) {
    x.push_back(i);
    y.push_back(i * i % 7);
    twiceX.insert(twiceX.end(), 2, x.back());
    twiceY.insert(twiceY.end(), 2, y.back());
  }
  for (TDownSampleMethod m : {dsAverage, dsMax, dsMin, dsMinMax}) {
    const TReduced r = Reduce(0, x, y, m);
    ExpectValues(r.X, m == dsMinMax ? twiceX : x, "every group x");
    ExpectValues(r.Y, m == dsMinMax ? twiceY : y, "every group y");
  }
  // A widening zigzag splits one point off at a time: deep halving without running out of stack.
  std::vector<double> zx, zy;
  for (int i = 0; i < 20000; ++i) {
    zx.push_back(i);
    zy.push_back(i % 2 ? 1000.0 + i : -1000.0 - i);
  }
  EXPECT_EQ(Reduce(1, zx, zy, dsDouglas).X.size(), zx.size());
}

TEST(DownSamplingFunction, OptionsAndOutput) {
  TFunctionChart c;
  c.SetValues({1, 2, 3, 4});
  auto* f = c.Use<TDownSamplingFunction>();
  EXPECT_EQ(f->DownSampleMethod(), dsDouglas);
  EXPECT_EQ(f->Tolerance(), 1);
  EXPECT_EQ(f->Period(), 1);
  ExpectValues(c.Xs(), {0, 3}, "a line keeps its ends");
  EXPECT_EQ(f->ReducedSize(), 2);
  f->SetDownSampleMethod(dsAverage);
  f->SetTolerance(2);
  ExpectValues(c.Xs(), {0.5, 2.5}, "average x");
  ExpectValues(c.Ys(), {1.5, 3.5}, "average y");
  f->SetTolerance(-3);
  EXPECT_EQ(f->Tolerance(), 0);
  EXPECT_EQ(c.Output->Count(), 4);
  EXPECT_EQ(c.Output->XValues()->Order(), loAscending);
  // One-point groups: min-max gives twice the source's points.
  f->SetDownSampleMethod(dsMinMax);
  ExpectValues(c.Xs(), {0, 0, 1, 1, 2, 2, 3, 3}, "min-max x");
  ExpectValues(c.Ys(), {1, 1, 2, 2, 3, 3, 4, 4}, "min-max y");
  EXPECT_EQ(f->ReducedSize(), 8);

  ScopedFormatSettings pin{TFormatSettings::Invariant()};
  f->SetDownSampleMethod(dsMinMax);
  f->SetTolerance(1.5);
  TStringStream text;
  SaveChartToStream(c.Chart, text, true, true);
  const std::string& form = text.DataString();
  EXPECT_NE(form.find("DownSampleMethod = dsMinMax"), std::string::npos) << form;
  EXPECT_NE(form.find("Tolerance = 1.5"), std::string::npos) << form;
  text.Seek(0, soBeginning);
  auto loaded = std::make_unique<TChart>(nullptr);
  TCustomAxisPanel* target = loaded.get();
  LoadChartFromStream(target, text);
  auto* f2 = dynamic_cast<TDownSamplingFunction*>(loaded->Series(1)->FunctionType());
  ASSERT_NE(f2, nullptr);
  EXPECT_EQ(f2->DownSampleMethod(), dsMinMax);
  EXPECT_EQ(f2->Tolerance(), 1.5);

  int found = -1;
  for (int i = 0; i < KivSeriesTypes().Count(); ++i)
    if (KivSeriesTypes().Get(i)->FunctionKind == TDownSamplingFunction::StaticClass()) found = i;
  ASSERT_GE(found, 0);
  EXPECT_EQ(KivSeriesTypes().Get(found)->Tab(), "Extended");
}

// A 3D output starts with X unordered and every point drawn; the reduced curve still orders it
// like any other output.
TEST(DownSamplingFunction, OutputWithZValuesIsOrderedToo) {
  TFunctionChart c;
  c.SetValues({1, 2, 3, 4});
  auto* out = new TPoint3DSeries(c.Chart);
  c.Chart->AddSeries(out);
  ASSERT_TRUE(out->HasZValues);
  ASSERT_EQ(out->XValues()->Order(), loNone);
  ASSERT_FALSE(out->ComputesShownRange);
  auto* f = new TDownSamplingFunction(c.Chart);
  f->SetDownSampleMethod(dsAverage);
  f->SetTolerance(2);
  out->SetFunction(f);
  out->SetDataSource(c.Source);
  out->CheckDataSource();
  ASSERT_EQ(out->Count(), 2);
  EXPECT_DOUBLE_EQ(out->XValue(1), 2.5);
  EXPECT_DOUBLE_EQ(out->YValue(1), 3.5);
  EXPECT_EQ(out->XValues()->Order(), loAscending);
  EXPECT_EQ(out->YValues()->Order(), loNone);
  EXPECT_TRUE(out->ComputesShownRange);
}

TEST(DownSamplingFunction, Picture) {
  TFunctionChart c;
  std::vector<double> ys;
  for (int i = 0; i < 2000; ++i) ys.push_back(std::sin(i / 150.0) * 50 + std::sin(i / 7.0) * 3);
  c.SetValues(ys);
  auto* f = c.Use<TDownSamplingFunction>();
  f->SetTolerance(4);
  c.Output->SetSeriesColor(clRed);
  EXPECT_LT(c.Output->Count(), 200);
  EXPECT_GT(c.Output->Count(), 5);
  TFunctionChart::Keep(c.Render(), "downsampling");
}

}  // namespace
