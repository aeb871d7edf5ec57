// The B-spline and the smoothing function: end points and control points hit, knuckles,
// output counts, horizontal outputs, the gallery entry, chart files and the page.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QSpinBox>
#include <cmath>
#include <memory>

#include "FormatSettings.h"
#include "FunctionTestEnv.h"
#include "KivEditorForms.h"
#include "KivPoin3.h"
#include "KivFormClasses.h"
#include "KivProCo.h"
#include "KivSmoothFuncEdit.h"
#include "KivSpline.h"
#include "KivStore.h"
#include "Streams.h"

namespace {

void ExpectPoint(const TBSplinePoint& p, double x, double y, const char* what) {
  EXPECT_NEAR(p.X, x, 1e-9) << what;
  EXPECT_NEAR(p.Y, y, 1e-9) << what;
}

TEST(BSpline, FewerThanTwoPointsGiveTheOrigin) {
  TBSpline s;
  ExpectPoint(s.Value(0.5), 0, 0, "empty");
  s.AddPoint(3, 4);
  for (double t : {0.0, 0.5, 1.0}) ExpectPoint(s.Value(t), 0, 0, "one point");
}

TEST(BSpline, TwoPointsRunFromTheFirstToTheSecondInBothModes) {
  for (bool interpolated : {false, true}) {
    TBSpline s;
    s.AddPoint(1, 2);
    s.AddPoint(5, 10);
    s.FSetInterpolated(interpolated);
    ExpectPoint(s.Value(0), 1, 2, "start");
    ExpectPoint(s.Value(1), 5, 10, "end");
    // A straight segment stays straight and is run through evenly.
    ExpectPoint(s.Value(0.25), 2, 4, "quarter");
  }
}

TEST(BSpline, InterpolationPassesThroughEveryControlPoint) {
  const std::vector<TBSplinePoint> pts = {{0, 0}, {1, 3}, {2, -1}, {4, 2}, {5, 5}, {7, 0}};
  TBSpline s;
  for (const auto& p : pts) s.AddPoint(p.X, p.Y);
  s.FSetInterpolated(true);
  const int n = int(pts.size());
  for (int k = 1; k <= n; ++k) {
    const TBSplinePoint p = s.Value(double(k - 1) / (n - 1));
    EXPECT_NEAR(p.X, pts[size_t(k - 1)].X, 1e-9) << k;
    EXPECT_NEAR(p.Y, pts[size_t(k - 1)].Y, 1e-9) << k;
  }
  EXPECT_EQ(s.FGetNumberOfVertices(), n);
  // Approximating pulls the curve towards an inner point without reaching it:
  // (1/6) 0 + (2/3) 3 + (1/6) (-1) at point 2.
  s.FSetInterpolated(false);
  ExpectPoint(s.Value(1.0 / (n - 1)), 1, 3 * 2.0 / 3 - 1.0 / 6, "approximated");
}

TEST(BSpline, KnucklesTripleTheirVertexAndMakeACorner) {
  TBSpline s;
  for (int i = 0; i < 7; ++i) s.AddPoint(i, i == 3 ? 6 : 0);
  s.FSetKnuckle(4, true);
  // The first and the last point are never knuckles.
  s.FSetKnuckle(1, true);
  s.FSetKnuckle(7, true);
  EXPECT_FALSE(s.FGetKnuckle(1));
  EXPECT_FALSE(s.FGetKnuckle(7));
  EXPECT_TRUE(s.FGetKnuckle(4));
  EXPECT_EQ(s.FGetNumberOfVertices(), 9);
  // The curve goes through the corner: at a = 5 the three equal vertices 4, 5, 6 weigh 1.
  ExpectPoint(s.Value(4.0 / 8), 3, 6, "corner, approximated");
  s.FSetInterpolated(true);
  ExpectPoint(s.Value(4.0 / 8), 3, 6, "corner, interpolated");
  // Adding past the capacity (10) clears every flag set so far.
  for (int i = 0; i < 3; ++i) s.AddPoint(7 + i, 0);
  EXPECT_TRUE(s.FGetKnuckle(4)) << "within the capacity";
  EXPECT_TRUE(s.FGetKnuckle(7)) << "an inner point now";
  s.AddPoint(10, 0);
  s.AddPoint(11, 0);
  EXPECT_FALSE(s.FGetKnuckle(4));
  EXPECT_FALSE(s.FGetKnuckle(7));
  EXPECT_EQ(s.FGetNumberOfVertices(), 12);
}

TEST(BSpline, FragmentsAndClear) {
  TBSpline s;
  EXPECT_EQ(s.Fragments(), 100);
  s.FSetFragments(1000);
  EXPECT_EQ(s.Fragments(), 600);
  s.FSetFragments(250);
  EXPECT_EQ(s.Fragments(), 250);
  s.AddPoint(0, 0);
  s.AddPoint(1, 1);
  s.FSetInterpolated(true);
  s.Clear();
  EXPECT_EQ(s.NumberOfPoints(), 0);
  EXPECT_FALSE(s.Interpolated());
  EXPECT_EQ(s.Fragments(), 100);
}

// ---------------------------------------------------------------- smoothing function

TEST(Smoothing, OutputCountsAndEnds) {
  struct Case {
    int Points, Factor, Want;
  };
  // Fragments = points x factor, capped at 600; one more output point than fragments.
  for (const Case& k : {Case{3, 4, 13}, Case{200, 4, 601}, Case{10, 1, 11}}) {
    TFunctionChart c;
    std::vector<double> ys;
    for (int i = 0; i < k.Points; ++i) ys.push_back(std::sin(i * 0.7) * 10);
    c.SetValues(ys, 2);
    auto* f = c.Use<TSmoothingFunction>();
    f->SetFactor(k.Factor);
    ASSERT_EQ(c.Output->Count(), k.Want) << k.Points;
    // The interpolated curve starts and ends on the source's ends.
    EXPECT_NEAR(c.Xs().front(), 2, 1e-9);
    EXPECT_NEAR(c.Ys().front(), ys.front(), 1e-9);
    EXPECT_NEAR(c.Xs().back(), 2 + k.Points - 1, 1e-9);
    EXPECT_NEAR(c.Ys().back(), ys.back(), 1e-9);
  }
}

TEST(Smoothing, InterpolatedCurvePassesTheSourcePoints) {
  TFunctionChart c;
  const std::vector<double> ys = {4, 1, 7, 3, 5};
  c.SetValues(ys);
  auto* f = c.Use<TSmoothingFunction>();
  ASSERT_EQ(c.Output->Count(), 21);
  // 20 fragments over 4 source steps: every fifth output point is a source point.
  for (size_t i = 0; i < ys.size(); ++i) {
    EXPECT_NEAR(c.Xs()[i * 5], double(i), 1e-9) << i;
    EXPECT_NEAR(c.Ys()[i * 5], ys[i], 1e-9) << i;
  }
  f->SetInterpolate(false);
  EXPECT_GT(c.Ys()[10], 3.0) << "approximated: the peak of 7 is cut";
  EXPECT_LT(c.Ys()[10], 7.0);
}

TEST(Smoothing, EdgeCases) {
  TFunctionChart c;
  c.SetValues({});
  auto* f = c.Use<TSmoothingFunction>();
  EXPECT_EQ(c.Output->Count(), 0);
  f->SetFactor(0);
  EXPECT_EQ(f->Factor(), 1);
  f->SetFactor(-5);
  EXPECT_EQ(f->Factor(), 1);
  // One point makes no curve: the point itself, not points at the origin.
  c.SetValues({7}, 3);
  c.Output->CheckDataSource();
  ExpectValues(c.Xs(), {3}, "x of one point");
  ExpectValues(c.Ys(), {7}, "y of one point");
  EXPECT_EQ(f->Period(), 1);
  EXPECT_TRUE(f->OneSourceOnly);
}

TEST(Smoothing, HorizontalOutputKeepsValuesOnItsValueAxis) {
  TFunctionChart c;
  c.SetValues({1, 5, 2});
  auto* h = new THorizLineSeries(c.Chart);
  c.Chart->AddSeries(h);
  h->SetFunction(new TSmoothingFunction(c.Chart));
  h->SetDataSource(c.Source);
  h->CheckDataSource();
  ASSERT_EQ(h->Count(), 13);
  // The source's values go to the X (value) list; Y is ordered, X is not.
  // 12 fragments over 2 source steps: output point 6 is source point 1.
  EXPECT_NEAR(h->XValue(6), 5, 1e-9);
  EXPECT_NEAR(h->YValue(6), 1, 1e-9);
  EXPECT_EQ(h->YValues()->Order(), loAscending);
  EXPECT_EQ(h->XValues()->Order(), loNone);
  EXPECT_FALSE(h->ComputesShownRange);
  EXPECT_EQ(c.Output->XValues()->Order(), loAscending);
}

// A 3D output keeps the orders its points are laid out by: X unordered, every point drawn.
TEST(Smoothing, OutputWithZValuesKeepsItsOrders) {
  TFunctionChart c;
  c.SetValues({1, 5, 2});
  auto* out = new TPoint3DSeries(c.Chart);
  c.Chart->AddSeries(out);
  out->SetFunction(new TSmoothingFunction(c.Chart));
  out->SetDataSource(c.Source);
  out->CheckDataSource();
  ASSERT_EQ(out->Count(), 13);
  EXPECT_EQ(out->XValues()->Order(), loNone);
  EXPECT_FALSE(out->ComputesShownRange);
}

TEST(Smoothing, GalleryEntryAndChartFile) {
  ScopedFormatSettings pin{TFormatSettings::Invariant()};
  int found = -1;
  for (int i = 0; i < KivSeriesTypes().Count(); ++i)
    if (KivSeriesTypes().Get(i)->FunctionKind == TSmoothingFunction::StaticClass()) found = i;
  ASSERT_GE(found, 0);
  EXPECT_EQ(KivSeriesTypes().Get(found)->Caption(), "Smoothing");
  EXPECT_EQ(KivSeriesTypes().Get(found)->Tab(), "Extended");
  EXPECT_EQ(KivSeriesTypes().Get(found)->SampleSeriesCount, 1);

  TFunctionChart c;
  c.SetValues({1, 3, 2, 5});
  auto* f = c.Use<TSmoothingFunction>();
  f->SetFactor(3);
  f->SetInterpolate(false);
  TStringStream text;
  SaveChartToStream(c.Chart, text, true, true);
  const std::string& form = text.DataString();
  EXPECT_NE(form.find("Factor = 3"), std::string::npos) << form;
  EXPECT_NE(form.find("Interpolate = False"), std::string::npos) << form;
  text.Seek(0, soBeginning);
  auto loaded = std::make_unique<TChart>(nullptr);
  TCustomAxisPanel* target = loaded.get();
  LoadChartFromStream(target, text);
  auto* f2 = dynamic_cast<TSmoothingFunction*>(loaded->Series(1)->FunctionType());
  ASSERT_NE(f2, nullptr);
  EXPECT_EQ(f2->Factor(), 3);
  EXPECT_FALSE(f2->Interpolate());
  EXPECT_EQ(loaded->Series(1)->Count(), 13);
}

TEST(Smoothing, PageLoadsAndApplies) {
  TFunctionChart c;
  c.SetValues({1, 3, 2});
  auto* f = c.Use<TSmoothingFunction>();
  EXPECT_EQ(KivGetFormClass(f->GetEditorClass())->Name, std::string("TSmoothFuncEditor"));
  auto page = std::make_unique<TSmoothFuncEditor>();
  KivSetFormTag(page.get(), f);
  page->FormShow();
  EXPECT_TRUE(page->CBInterp->isChecked());
  EXPECT_EQ(page->UpDown1->value(), 4);
  EXPECT_EQ(page->UpDown1->maximum(), 1000);
  page->CBInterp->setChecked(false);
  page->UpDown1->setValue(2);
  page->ApplyFormChanges();
  EXPECT_FALSE(f->Interpolate());
  EXPECT_EQ(f->Factor(), 2);
  EXPECT_EQ(c.Output->Count(), 7);
}

TEST(Smoothing, Picture) {
  TFunctionChart c;
  c.SetValues({3, 8, 2, 9, 4, 6, 1, 7});
  c.Source->Pointer()->SetVisible(true);
  c.Use<TSmoothingFunction>()->SetFactor(8);
  c.Output->SetSeriesColor(clRed);
  auto* approx = new TLineSeries(c.Chart);
  c.Chart->AddSeries(approx);
  approx->SetSeriesColor(clBlue);
  auto* f = new TSmoothingFunction(c.Chart);
  f->SetInterpolate(false);
  approx->SetFunction(f);
  approx->SetDataSource(c.Source);
  approx->CheckDataSource();
  TFunctionChart::Keep(c.Render(), "smoothing");
  EXPECT_EQ(approx->Count(), 33);
}

}  // namespace
