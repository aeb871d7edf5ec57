// The axis object: settings and their errors, what streams, the automatic range and the
// layout around the chart rectangle.
#include <gtest/gtest.h>

#include <cmath>

#include "AxisTestChart.h"
#include "ComponentText.h"
#include "KivChart.h"
#include "QtTestEnv.h"

namespace {
const QtTestSetUp kTexts([] {
  KivSetConstants();
  RegisterClass<TChartAxis>();
  RegisterClass<TChartDepthAxis>();
  RegisterClass<TAxisTestChart>();
});

QString ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const AxisException& e) {
    return e.Message();
  }
  return QString();
}

QStringList LinesStartingWith(TComponent* c, const QString& prefix) {
  QStringList out;
  // The fixture sets the test font on every axis.
  for (const QString& l : PropertyLines(c))
    if (l.startsWith(prefix) && !l.contains("Font.Name")) out << l;
  return out;
}
}  // namespace

TEST(Axis, InvalidSettingsRaiseAndKeepTheValue) {
  TAxisTestChart chart;
  TChartAxis* a = chart.LeftAxis();
  a->SetMinMax(0, 10);
  const struct {
    const char* name;
    std::function<void()> set;
    QString message;
  } cases[] = {
      {"minimum above maximum", [&] { a->SetMinimum(20); }, "Axis Minimum Value must be <= Maximum"},
      {"maximum below minimum", [&] { a->SetMaximum(-1); }, "Axis Maximum Value must be >= Minimum"},
      {"negative increment", [&] { a->SetDesiredIncrement(-1); }, "Axis increment must be >= 0"},
      {"negative separation", [&] { a->SetLabelsSeparation(-1); }, "Labels Separation % must be greater than 0"},
      {"base 1", [&] { a->SetLogarithmicBase(1); }, "Axis Logarithmic Base should be <> 1 and > 0"},
      {"base 0", [&] { a->SetLogarithmicBase(0); }, "Axis Logarithmic Base should be <> 1 and > 0"},
      {"base -2", [&] { a->SetLogarithmicBase(-2); }, "Axis Logarithmic Base should be <> 1 and > 0"},
  };
  for (const auto& c : cases) EXPECT_EQ(ErrorOf(c.set), c.message) << c.name;
  EXPECT_EQ(a->Minimum(), 0);
  EXPECT_EQ(a->Maximum(), 10);
  EXPECT_EQ(a->Increment(), 0);
  EXPECT_EQ(a->LabelsSeparation(), 10);
  EXPECT_EQ(a->LogarithmicBase(), 10);
  // Accepted edges.
  a->SetLabelsSeparation(0);
  EXPECT_EQ(a->LabelsSeparation(), 0);
  a->SetLogarithmicBase(2);
  EXPECT_EQ(a->LogarithmicBase(), 2);
  a->SetLogarithmicBase(0.5);
  EXPECT_EQ(a->LogarithmicBase(), 0.5);
  // While the chart is read, the ends may pass each other.
  chart.Reading = true;
  a->SetMinimum(20);
  EXPECT_EQ(a->Minimum(), 20);
}

TEST(Axis, LogarithmicNeedsPositiveNumbers) {
  TAxisTestChart chart;
  chart.DateTime = true;
  EXPECT_EQ(ErrorOf([&] { chart.BottomAxis()->SetLogarithmic(true); }), "DateTime Axis cannot be Logarithmic");
  EXPECT_FALSE(chart.BottomAxis()->Logarithmic());
  chart.SeriesMin = -5;
  EXPECT_EQ(ErrorOf([&] { chart.LeftAxis()->SetLogarithmic(true); }),
            "Logarithmic Axis Min and Max values should be >= 0");
  EXPECT_FALSE(chart.LeftAxis()->Logarithmic());
  chart.SeriesMin = 1;
  chart.LeftAxis()->SetLogarithmic(true);
  EXPECT_TRUE(chart.LeftAxis()->Logarithmic());
  EXPECT_EQ(chart.LeftAxis()->Map().Kind, TAxisMap::mkLogarithmic);
}

TEST(Axis, RangeSetters) {
  TAxisTestChart chart;
  TChartAxis* a = chart.LeftAxis();
  a->SetMinMax(10, 5);
  EXPECT_EQ(a->Minimum(), 5);
  EXPECT_EQ(a->Maximum(), 10);
  EXPECT_FALSE(a->Automatic() || a->AutomaticMinimum() || a->AutomaticMaximum());
  a->SetMinMax(3, 3);
  EXPECT_EQ(a->Maximum(), 3 + 1e-10);
  // Automatic ends.
  a->SetAutomatic(true);
  EXPECT_TRUE(a->AutomaticMinimum() && a->AutomaticMaximum());
  a->SetAutomaticMinimum(false);
  EXPECT_FALSE(a->Automatic());
  a->SetAutomaticMinimum(true);
  EXPECT_TRUE(a->Automatic());
  // A custom axis whose master is the left axis follows its range, and one following it too.
  auto* c1 = new TChartAxis(chart.CustomAxes());
  auto* c2 = new TChartAxis(chart.CustomAxes());
  EXPECT_EQ(chart.CustomAxes()->Count(), 2);
  EXPECT_TRUE(c1->IsCustom());
  EXPECT_FALSE(a->IsCustom());
  c1->MasterAxis = a;
  c2->MasterAxis = c1;
  a->SetMinMax(-4, 40);
  EXPECT_EQ(c2->Minimum(), -4);
  EXPECT_EQ(c2->Maximum(), 40);
  EXPECT_FALSE(c2->Automatic());
  // Axes that follow each other in a ring take the range once each.
  c1->MasterAxis = c2;
  c2->SetMinMax(1, 2);
  EXPECT_EQ(c1->Minimum(), 1);
  EXPECT_EQ(c1->Maximum(), 2);
  EXPECT_EQ(c2->Maximum(), 2);
}

TEST(Axis, AnglesAndDepthAreNormalised) {
  TAxisTestChart chart;
  TChartAxis* a = chart.BottomAxis();
  const struct {
    int in, out;
  } angles[] = {{450, 90}, {-90, -90}, {360, 0}, {45, 45}, {-450, -90}};
  for (const auto& c : angles) {
    a->SetLabelsAngle(c.in);
    EXPECT_EQ(a->LabelsAngle(), c.out) << c.in;
    a->Title()->SetAngle(c.in);
    EXPECT_EQ(a->Title()->Angle(), c.out) << c.in;
  }
  a->SetZPosition(0);
  EXPECT_EQ(a->ZPosition(), 0.01);
}

TEST(Axis, ChangesRepaintOnce) {
  TAxisTestChart chart;
  chart.Invalidations = 0;
  chart.LeftAxis()->SetTickLength(7);
  chart.LeftAxis()->SetTickLength(7);
  chart.LeftAxis()->Grid()->SetColor(clRed);
  chart.LeftAxis()->Title()->SetCaption("Volts");
  EXPECT_EQ(chart.Invalidations, 3);
}

TEST(AxisStream, WritesOnlyWhatDiffers) {
  TAxisTestChart chart;
  // The standard axes at their defaults write nothing but what their side implies.
  EXPECT_EQ(LinesStartingWith(&chart, "BottomAxis."), QStringList());
  EXPECT_EQ(LinesStartingWith(&chart, "LeftAxis."), QStringList());
  EXPECT_EQ(LinesStartingWith(&chart, "TopAxis."), QStringList());
  EXPECT_EQ(LinesStartingWith(&chart, "RightAxis."), QStringList());

  TChartAxis* a = chart.LeftAxis();
  a->SetLogarithmicBase(2);
  a->SetAxisValuesFormat("0.00");
  a->SetMinMax(1, 50);
  a->Title()->SetAngle(0);
  chart.BottomAxis()->SetAutomaticMaximum(false);
  chart.BottomAxis()->SetMaximum(7);
  chart.RightAxis()->Title()->SetAngle(90);
  chart.TopAxis()->Grid()->SetZPosition(0);
  chart.TopAxis()->SetZPosition(0);
  const QStringList left = LinesStartingWith(&chart, "LeftAxis.");
  EXPECT_TRUE(left.contains("LeftAxis.Automatic = False")) << left.join('|').toStdString();
  EXPECT_TRUE(left.contains("LeftAxis.AxisValuesFormat = '0.00'"));
  EXPECT_TRUE(left.filter("LeftAxis.LogarithmicBase = 2.0").size() == 1);
  EXPECT_TRUE(left.filter("LeftAxis.Maximum = 50.0").size() == 1);
  EXPECT_TRUE(left.filter("LeftAxis.Minimum = 1.0").size() == 1);
  EXPECT_TRUE(left.contains("LeftAxis.Title.Angle = 0"));
  const QStringList bottom = LinesStartingWith(&chart, "BottomAxis.");
  // Only the end that is not automatic.
  EXPECT_TRUE(bottom.filter("BottomAxis.Maximum").size() == 1);
  EXPECT_TRUE(bottom.filter("BottomAxis.Minimum").isEmpty());
  const QStringList top = LinesStartingWith(&chart, "TopAxis.");
  EXPECT_TRUE(top.filter("TopAxis.Grid.ZPosition = 0.0").size() == 1) << top.join('|').toStdString();
  // ZPosition 0 is kept as 0.01.
  const QStringList z = top.filter("TopAxis.ZPosition = ");
  ASSERT_EQ(z.size(), 1) << top.join('|').toStdString();
  EXPECT_DOUBLE_EQ(z[0].section(" = ", 1).toDouble(), 0.01);
  EXPECT_TRUE(LinesStartingWith(&chart, "RightAxis.").contains("RightAxis.Title.Angle = 90"));
}

// The depth axes' ZPosition is never written; the other axes write theirs when it is not at
// their side's default.
TEST(AxisStream, DepthAxesWriteNoZPosition) {
  TChart chart(nullptr);
  chart.DepthAxis()->SetZPosition(50);
  chart.DepthTopAxis()->SetZPosition(50);
  chart.LeftAxis()->SetZPosition(50);
  const QStringList lines = PropertyLines(&chart);
  EXPECT_TRUE(lines.filter("DepthAxis.ZPosition").isEmpty()) << lines.join('|').toStdString();
  EXPECT_TRUE(lines.filter("DepthTopAxis.ZPosition").isEmpty());
  EXPECT_EQ(lines.filter("LeftAxis.ZPosition").size(), 1);
}

TEST(AxisStream, CustomAxesReadBack) {
  TAxisTestChart chart;
  auto* c = new TChartAxis(chart.CustomAxes());
  c->SetHorizontal(true);
  c->SetOtherSide(true);
  c->SetStartPosition(20);
  c->SetInverted(true);
  const QString text = ComponentText(&chart);
  EXPECT_TRUE(text.contains("Horizontal = True"));

  TAxisTestChart back;
  ReadComponentText(text, &back);
  ASSERT_EQ(back.CustomAxes()->Count(), 1);
  auto* r = static_cast<TChartAxis*>(back.CustomAxes()->Items(0));
  EXPECT_EQ(r->ParentChart(), &back);
  EXPECT_TRUE(r->Horizontal());
  EXPECT_TRUE(r->OtherSide());
  EXPECT_TRUE(r->Inverted());
  EXPECT_EQ(r->StartPosition(), 20);
  EXPECT_EQ(back.AxisCount(), 7);
}

TEST(AxisLayout, RangesAndRectangles) {
  TAxisTestChart chart;
  chart.Record();
  chart.SeriesMin = 0;
  chart.SeriesMax = 100;
  chart.Rect = TRect{60, 20, 460, 320};
  chart.LayoutAxes();
  TChartAxis* left = chart.LeftAxis();
  TChartAxis* bottom = chart.BottomAxis();
  EXPECT_EQ(left->WorkMinimum, 0);
  EXPECT_EQ(left->WorkMaximum, 100);
  // The rectangle lost the labels and the ticks of the four axes.
  const TRect r = chart.Rect;
  const int leftRoom = left->SizeLabels() + left->SizeTickAxis();
  EXPECT_EQ(r.Left, 60 + leftRoom);
  EXPECT_EQ(r.Bottom, 320 - bottom->SizeLabels() - bottom->SizeTickAxis());
  EXPECT_EQ(left->SizeTickAxis(), 2 + 1 + 4);
  EXPECT_EQ(left->StartPixel(), r.Top);
  EXPECT_EQ(left->EndPixel(), r.Bottom);
  EXPECT_EQ(left->LabelsPos, 60 + left->SizeLabels());
  EXPECT_EQ(bottom->StartPixel(), r.Left);
  EXPECT_EQ(left->CalcPosValue(0), r.Bottom);
  EXPECT_EQ(left->CalcPosValue(100), r.Top);
  // Start and end positions in percent of the rectangle.
  auto* custom = new TChartAxis(chart.CustomAxes());
  custom->SetStartPosition(50);
  custom->InternalCalcPositions();
  EXPECT_EQ(custom->StartPixel(), r.Top + (r.Bottom - r.Top) / 2);
  // A position percent moves the axis into the chart.
  custom->SetPositionPercent(10);
  EXPECT_EQ(custom->ApplyPosition(r.Left, r), r.Left + int(std::nearbyint((r.Right - r.Left) / 10.0)));
  custom->SetPosUnits(muPixels);
  EXPECT_EQ(custom->ApplyPosition(r.Left, r), r.Left + 10);
}

TEST(AxisLayout, RoundedEndsAndMargins) {
  TAxisTestChart chart;
  chart.Record();
  chart.SeriesMin = 3;
  chart.SeriesMax = 97;
  TChartAxis* a = chart.LeftAxis();
  a->SetMinimumRound(true);
  a->SetMaximumRound(true);
  a->SetDesiredIncrement(20);
  chart.LayoutAxes();
  a->AdjustMaxMin();
  EXPECT_EQ(a->WorkMinimum, 0);
  EXPECT_EQ(a->WorkMaximum, 100);
  // Margins keep pixels free of data: 10 pixels at each end of 0..100 over 300 pixels.
  a->SetMinimumRound(false);
  a->SetMaximumRound(false);
  chart.SeriesMin = 0;
  chart.SeriesMax = 100;
  a->AdjustMaxMin();
  const int start = a->StartPixel(), end = a->EndPixel();
  a->AdjustMaxMinRect(TRect{0, 10, 0, 10});
  EXPECT_EQ(a->StartPixel(), start);
  EXPECT_EQ(a->EndPixel(), end);
  EXPECT_EQ(a->CalcPosValue(100), start + 10);
  EXPECT_EQ(a->CalcPosValue(0), end - 10);
}

TEST(AxisLayout, IncrementFromTheLabelSize) {
  TAxisTestChart chart;
  chart.Record();
  TChartAxis* a = chart.LeftAxis();
  chart.Canvas()->AssignFont(a->LabelsFont());
  const int h = chart.Canvas()->GetFontHeight();
  const int room = h + int(std::nearbyint(h * 0.1));  // 10 % separation
  const struct {
    double mn, mx;
    int labels;  // that fit
    double expected;
  } cases[] = {
      {0, 100, 21, 5},    // 100 / 22 grows to 5: 20 labels
      {0, 100, 9, 20},    // 10 would give 10 labels
      {0, 1, 21, 0.05},   // fractional steps stay on the 1-2-5 series
      {0, 1000, 2, 500},
      {0, 7, 5, 2},       // 7 / 6 is 1.17: from 2 on the steps are whole
  };
  for (const auto& c : cases) {
    chart.Rect = TRect{60, 20, 460, 20 + c.labels * room};
    a->SetMinMax(c.mn, c.mx);
    a->AdjustMaxMin();
    a->InternalCalcPositions();
    EXPECT_DOUBLE_EQ(a->CalcIncrement(), c.expected) << c.mx << " " << c.labels;
  }
}

// The X and Y routines are those the axis selected: logarithmic on a logarithmic axis, the
// depth routine on a depth axis.
TEST(AxisLayout, PositionRoutinesFollowTheScale) {
  TAxisTestChart chart;
  chart.Rect = TRect{0, 0, 300, 300};
  TChartAxis* bottom = chart.BottomAxis();
  TChartAxis* left = chart.LeftAxis();
  for (TChartAxis* a : {bottom, left}) {
    a->SetMinMax(1, 1000);
    a->SetLogarithmic(true);
    a->AdjustMaxMin();
    a->InternalCalcPositions();
  }
  EXPECT_EQ(bottom->CalcXPosValue(10), 100);  // one decade of three
  EXPECT_EQ(bottom->CalcXPosValue(10), bottom->CalcPosValue(10));
  EXPECT_EQ(left->CalcYPosValue(10), 200);
  EXPECT_EQ(left->CalcYPosValue(10), left->CalcPosValue(10));
  EXPECT_EQ(bottom->CalcXPosValue(0), bottom->StartPixel());
  // Linear again: the plain routines.
  bottom->SetLogarithmic(false);
  bottom->AdjustMaxMin();
  EXPECT_EQ(bottom->CalcXPosValue(10), int(std::nearbyint(9 * 300 / 999.0)));
  // The depth axis counts from depth 0 in both directions.
  TChartAxis* depth = chart.DepthAxis();
  chart.Depth3D = 100;
  depth->SetMinMax(0, 10);
  depth->AdjustMaxMin();
  depth->InternalCalcPositions();
  EXPECT_EQ(depth->CalcXPosValue(2), 20);
  EXPECT_EQ(depth->CalcYPosValue(2), 20);
}

// Label items publish their text and value with the frame's properties.
TEST(Axis, LabelItemsPublishTextAndValue) {
  TAxisTestChart chart;
  TAxisItem* item = chart.LeftAxis()->Items()->Add(2.5, "two and a half");
  for (const char* name : {"Text", "Value", "Font", "Transparent"})
    EXPECT_NE(GetPropInfo(item, name), nullptr) << name;
  EXPECT_EQ(GetStrProp(item, "Text"), "two and a half");
  EXPECT_EQ(GetFloatProp(item, "Value"), 2.5);
}

TEST(AxisHit, ClickedNearTheLineOrOnTheLabels) {
  TAxisTestChart chart;
  chart.Record();
  chart.LayoutAxes();
  chart.DrawAxes();  // places the axis lines
  TChartAxis* left = chart.LeftAxis();
  const int mid = left->CenterPixel();
  EXPECT_TRUE(left->Clicked(left->AxisLinePos, mid));
  EXPECT_TRUE(left->Clicked(left->AxisLinePos + KivAxisClickGap, mid));
  EXPECT_FALSE(left->Clicked(left->AxisLinePos + KivAxisClickGap + 1, mid));
  EXPECT_TRUE(left->Clicked(left->LabelsPos, mid));
  EXPECT_FALSE(left->Clicked(left->AxisLinePos, left->EndPixel() + 1));
  left->VisibleNow = false;
  EXPECT_FALSE(left->Clicked(left->AxisLinePos, mid));
}
