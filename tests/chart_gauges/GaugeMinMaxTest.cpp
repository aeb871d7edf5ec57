// The min-max gauge base and its pointers: the default look from the min-max palette, the
// borrowed axis prepared once, tick and minor tick drawing, the tapered ring segment of a
// range, copies and chart files; and a picture of scale gauges stacked in one chart.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "ComponentText.h"
#include "GaugeTestEnv.h"
#include "KiEngineAxis.h"
#include "KivDrawLimits.h"
#include "KivRecCanvas.h"
#include "ScopeGuard.h"

namespace {

double Distance(const TPoint& p, int cx, int cy) {
  return std::hypot(p.x - cx, p.y - cy);
}

}  // namespace

TEST(GaugeMinMax, DefaultLookComesFromTheMinMaxPalette) {
  TGaugeChart g;
  auto* s = g.Add<TTestScaleGauge>("Scale");
  EXPECT_EQ(s->Minimum(), 0);
  EXPECT_EQ(s->Maximum(), 100);
  EXPECT_EQ(s->MinorTickDistance(), 0);
  EXPECT_TRUE(s->Horizontal());
  EXPECT_FALSE(s->ShowInLegend());
  ASSERT_EQ(s->GaugePalette().size(), 24u);
  EXPECT_EQ(s->GetPaletteColor(GaugeColor::GreenEnd), TColor(0x1EC81E));
  EXPECT_EQ(s->GetPaletteColor(GaugeColor::RedMiddle), clNone);

  struct Pointer {
    const char* Name;
    TGaugeSeriesPointer* P;
    TGaugePointerStyles Style;
    int VertSize;
    TColor PenColor;
  } pointers[] = {
      {"GreenLine", s->GreenLine(), gpColorLine, 5, TColor(0x3C73C8)},
      {"RedLine", s->RedLine(), gpColorLine, 5, TColor(0x3C73C8)},
      {"MinorTicks", s->MinorTicks(), gpMinorTick, 1, TColor(0x646464)},
      {"Ticks", s->Ticks(), gpTick, 10, TColor(0x646464)},
      {"Hand", s->Hand(), gpHand, 4, TColor(0x3C73C8)},
  };
  for (const Pointer& p : pointers) {
    EXPECT_EQ(p.P->GaugeStyle(), p.Style) << p.Name;
    EXPECT_EQ(p.P->VertSize(), p.VertSize) << p.Name;
    if (p.Style != gpColorLine) {
      EXPECT_EQ(p.P->Pen()->Color(), p.PenColor) << p.Name;
    }
    EXPECT_EQ(p.P->Parent(), g.Chart) << p.Name;
  }
  // The ranges: solid brushes in their end colour under a bottom-to-top gradient, the red
  // one without a middle colour (its palette entry is none).
  EXPECT_EQ(s->GreenLine()->Brush()->Color(), TColor(0x1EC81E));
  EXPECT_EQ(s->GreenLine()->Brush()->Style(), bsSolid);
  EXPECT_TRUE(s->GreenLine()->Gradient()->Visible());
  EXPECT_EQ(s->GreenLine()->Gradient()->Direction(), gdBottomTop);
  EXPECT_EQ(s->GreenLine()->Gradient()->StartColor(), TColor(0x646464));
  EXPECT_EQ(s->RedLine()->Gradient()->StartColor(), TColor(0x282864));
  EXPECT_FALSE(s->RedLine()->Gradient()->MiddleColorOn());
  EXPECT_EQ(s->RedLine()->Brush()->Color(), TColor(0x646464));
  EXPECT_EQ(s->MinorTicks()->HorizSize(), 1);
  EXPECT_EQ(s->MinorTicks()->GetColor(), clNone);
  EXPECT_EQ(s->Ticks()->Brush()->Style(), bsClear);
  EXPECT_EQ(s->Hand()->GetColor(), clRed);
  EXPECT_EQ(s->Hand()->Transparency(), 70);
}

TEST(GaugeMinMax, BorrowedAxisGetsTheGaugeLookOnceThereIsAChart) {
  TTestScaleGauge s(nullptr);
  // No chart, no axis: nothing prepared, and changing the orientation prepares nothing.
  s.SetHorizontal(false);
  EXPECT_FALSE(s.AxisPrepared());

  TGaugeChart g;
  TChartAxis* left = g.Chart->LeftAxis();
  left->SetLabels(false);
  g.Chart->AddSeries(&s);
  EXPECT_TRUE(s.AxisPrepared());
  EXPECT_TRUE(left->Axis()->Visible());
  EXPECT_TRUE(left->Title()->Visible());
  EXPECT_EQ(left->Title()->Caption(), "Axis Title %");
  EXPECT_EQ(left->Title()->Font()->Color(), TColor(0x646464));
  EXPECT_TRUE(left->Labels());
  EXPECT_EQ(left->LabelsFont()->Color(), TColor(0x646464));
  EXPECT_EQ(left->LabelsFont()->Name(), "Arial");
  EXPECT_EQ(left->LabelsFont()->Size(), 10);
  EXPECT_EQ(left->LabelsFont()->Style(), FontStyleBit(fsBold));

  // Prepared once: the user's later settings stay.
  left->Title()->SetCaption("Pressure");
  s.SetHorizontal(true);
  g.Chart->RemoveSeries(&s);
  g.Chart->AddSeries(&s);
  EXPECT_EQ(left->Title()->Caption(), "Pressure");
  EXPECT_EQ(g.Chart->BottomAxis()->Title()->Caption(), "");
  g.Chart->RemoveSeries(&s);
}

TEST(GaugeMinMax, TicksAndMinorTicks) {
  TTestScaleGauge s(nullptr);
  TKivRecordingCanvas canvas;
  // A tick: the polygon p4, p5, p2, p1.
  s.DrawAxisTick(&canvas, {0, 0}, {11, 20}, {9, 20}, {10, 20}, {11, 10}, {9, 10});
  EXPECT_EQ(canvas.Log.filter("Polygon("), QStringList{"Polygon(11,10 9,10 9,20 11,20)"});

  // Minor ticks: a circle at q by default, a rectangle hanging below p when tick-styled.
  canvas.Log.clear();
  s.MinorTicks()->SetHorizSize(3);
  s.MinorTicks()->SetVertSize(2);
  s.DrawAxisMinorTick(&canvas, {50, 40}, {60, 70});
  EXPECT_EQ(canvas.Log.filter("Ellipse("), QStringList{"Ellipse(57,68,63,72)"});
  canvas.Log.clear();
  s.MinorTicks()->SetGaugeStyle(gpTick);
  s.DrawAxisMinorTick(&canvas, {50, 40}, {60, 70});
  EXPECT_EQ(canvas.Log.filter("Polygon("), QStringList{"Polygon(51,42 49,42 49,40 51,40)"});

  // A hidden pointer draws nothing.
  canvas.Log.clear();
  s.Ticks()->SetVisible(false);
  s.DrawAxisTick(&canvas, {0, 0}, {11, 20}, {9, 20}, {10, 20}, {11, 10}, {9, 10});
  EXPECT_TRUE(canvas.Log.isEmpty());
}

TEST(GaugeMinMax, RangeRingSegmentTapersWithTheAngle) {
  TTestScaleGauge s(nullptr);
  TGaugePointerRange* range = s.GreenLine();
  const TRect rect{0, 0, 200, 300};  // the smaller side makes the radius: 100
  const int cx = 100, cy = 150;

  struct Case {
    double Start, End;
    int Points;
  } cases[] = {
      {30, 120, 180},   // 90 degrees: 90 outer and 90 inner points
      {120, 30, 180},   // end below start: forward from the start by the difference
      {10, 11.6, 4},    // 2 degrees after rounding: still drawn
      {10, 11.4, 0},    // 1 degree: not drawn
      {45, 45, 0},
      {300, 360, 120},  // past the first turn (a turned dial): the taper goes on growing
      {-250, -200, 100},
      {0, 400, 800},    // more than a turn: the band goes round again
      {0, 1e12, 2 * (1 << 14)},  // a file's span: bounded
  };
  for (const Case& c : cases) {
    const TPointArray p = range->RingPoints(c.Start, c.End, rect);
    ASSERT_EQ(int(p.size()), c.Points) << c.Start << ".." << c.End;
    if (p.empty()) continue;
    const int n = c.Points / 2;
    // Outer edge from start + 90 degrees at the full radius.
    const double a0 = (c.Start + 90) * std::numbers::pi / 180;
    EXPECT_EQ(p[0].x, cx + int(std::lround(std::cos(a0) * 100)));
    EXPECT_EQ(p[0].y, cy + int(std::lround(std::sin(a0) * 100)));
    EXPECT_NEAR(Distance(p[size_t(n - 1)], cx, cy), 100, 1);
    // The inner edge comes back to the start angle, at R e^(-VertSize/100 * angle).
    EXPECT_NEAR(Distance(p.back(), cx, cy), 100 * std::exp(-0.05 * a0), 1);
  }
  // VertSize 5: about 0.9 R at 120 degrees and 0.69 R at 420 degrees.
  const TPointArray wide = range->RingPoints(30, 360, rect);
  ASSERT_EQ(wide.size(), 660u);
  EXPECT_NEAR(Distance(wide.back(), cx, cy), 90, 1);
  EXPECT_NEAR(Distance(wide[330], cx, cy), 69, 1.5);

  // A thickness or an angle from a file far past any dial still gives points within a picture.
  {
    TTestScaleGauge far(nullptr);
    TGaugePointerRange* wild = far.GreenLine();
    wild->SetVertSize(2000000000);
    for (const double start : {300.0, -300.0, 1e12, -1e12}) {
      const TPointArray p = wild->RingPoints(start, start + 90, rect);
      ASSERT_EQ(p.size(), 180u) << start;
      for (const TPoint& q : p) EXPECT_TRUE(std::abs(q.x) <= KivMaxDrawnPosition && std::abs(q.y) <= KivMaxDrawnPosition);
    }
  }

  // Drawn with the gradient turned to the start angle, where it stays, or with the brush.
  TKivRecordingCanvas canvas;
  std::vector<int> turned;
  {
    auto watch = sysutils::ScopedAssign(range->Gradient()->OnChange,
                                        TNotifyCallback([&] { turned.push_back(range->Gradient()->Angle()); }));
    range->Draw(&canvas, 30, 120, rect);
  }
  EXPECT_EQ(turned, (std::vector<int>{-60}));
  EXPECT_EQ(range->Gradient()->Angle(), -60);
  EXPECT_EQ(canvas.Count("ClipPolygon("), 1);
  // The angle keeps its whole turns (a saved chart holds it as set).
  struct Turn {
    double Start;
    int Angle;
  } turns[] = {{500, 410}, {-300, -390}, {1000, 910}, {90.4, 0}, {30, -60}};
  for (const Turn& t : turns) {
    range->Draw(&canvas, t.Start, t.Start + 90, rect);
    EXPECT_EQ(range->Gradient()->Angle(), t.Angle) << t.Start;
  }
  // One too far out to count in whole degrees loses whole turns rather than overflowing.
  for (const double far : {1e12, -1e12}) {
    range->Draw(&canvas, far, far + 90, rect);
    const int angle = range->Gradient()->Angle();
    EXPECT_LE(std::abs(angle), 360) << far;
    EXPECT_EQ(std::fmod(far - 90 - angle, 360.0), 0) << far;
  }
  canvas.Log.clear();
  range->Gradient()->SetVisible(false);
  range->Draw(&canvas, 30, 120, rect);
  EXPECT_EQ(canvas.Count("Polygon("), 1);
  canvas.Log.clear();
  range->Draw(&canvas, 30, 31, rect);
  EXPECT_TRUE(canvas.Log.filter("Polygon(").isEmpty());
}

TEST(GaugeMinMax, SampleValueIsAWholeNumberInTheScale) {
  TGaugeChart g;
  auto* s = g.Add<TTestScaleGauge>("Scale");
  s->SetMinimum(-20);
  s->SetMaximum(-10);
  for (int i = 0; i < 20; ++i) {
    s->FillSampleValues();
    ASSERT_EQ(s->Count(), 1);
    EXPECT_GE(s->GetValue(), -20);
    EXPECT_LT(s->GetValue(), -10);
    EXPECT_EQ(s->GetValue(), std::floor(s->GetValue()));
  }
}

TEST(GaugeMinMax, AssignCopiesScaleAndPointers) {
  TGaugeChart g;
  auto* a = g.Add<TTestScaleGauge>("A");
  a->SetMinimum(-5);
  a->SetMaximum(55);
  a->SetMinorTickDistance(3);
  a->GreenLine()->SetStartValue(10);
  a->GreenLine()->SetEndValue(20);
  a->RedLine()->SetEndValue(90);
  a->Ticks()->SetVertSize(7);
  a->MinorTicks()->SetGaugeStyle(gpTick);
  a->Hand()->SetStyle(psTriangle);

  TTestScaleGauge c(nullptr);
  c.Assign(a);
  EXPECT_EQ(c.Minimum(), -5);
  EXPECT_EQ(c.Maximum(), 55);
  EXPECT_EQ(c.MinorTickDistance(), 3);
  EXPECT_EQ(c.GreenLine()->StartValue(), 10);
  EXPECT_EQ(c.GreenLine()->EndValue(), 20);
  EXPECT_EQ(c.RedLine()->EndValue(), 90);
  EXPECT_EQ(c.Ticks()->VertSize(), 7);
  EXPECT_EQ(c.MinorTicks()->GaugeStyle(), gpTick);
  EXPECT_EQ(c.Hand()->Style(), psTriangle);
}

TEST(GaugeMinMax, ChartFileAlwaysStoresGaugeStylesAndRanges) {
  TGaugeChart g;
  auto* s = g.Add<TTestScaleGauge>("Scale");
  s->SetValue(40);
  s->RedLine()->SetStartValue(80);
  s->RedLine()->SetEndValue(100);
  const QStringList lines = PropertyLines(s);
  for (const char* want : {"Hand.GaugeStyle = gpHand", "Ticks.GaugeStyle = gpTick", "MinorTicks.GaugeStyle = gpMinorTick",
                           "GreenLine.GaugeStyle = gpColorLine", "GreenLine.StartValue = 0.000000000000000000",
                           "GreenLine.EndValue = 0.000000000000000000", "RedLine.StartValue = 80.000000000000000000",
                           "RedLine.EndValue = 100.000000000000000000"})
    EXPECT_TRUE(lines.contains(want)) << want << "\n" << lines.join('\n').toStdString();
  EXPECT_TRUE(lines.filter("ShowInLegend").isEmpty());

  TGaugeChart back;
  auto* t = back.Add<TTestScaleGauge>("Scale");
  t->Hand()->SetGaugeStyle(gpCenter);
  ReadComponentText(ComponentText(s), t);
  EXPECT_EQ(t->GetValue(), 40);
  EXPECT_EQ(t->RedLine()->StartValue(), 80);
  EXPECT_EQ(t->RedLine()->EndValue(), 100);
  EXPECT_EQ(t->Hand()->GaugeStyle(), gpHand);
}

TEST(GaugeMinMax, PictureOfStackedGauges) {
  TGaugeChart g(420, 360);
  auto* flat = g.Add<TTestScaleGauge>("Flat");
  flat->SetValue(62);
  flat->GreenLine()->SetStartValue(0);
  flat->GreenLine()->SetEndValue(60);
  flat->RedLine()->SetStartValue(80);
  flat->RedLine()->SetEndValue(100);
  auto* round = g.Add<TTestScaleGauge>("Round");
  round->SetValue(25);
  round->Frame()->SetCircled(true);
  round->Frame()->Shadow()->SetSize(4);
  round->GreenLine()->SetEndValue(50);
  round->RedLine()->SetStartValue(70);
  round->RedLine()->SetEndValue(100);
  const QImage image = g.Render();
  TGaugeChart::Keep(image, "stacked");

  // The rings of the first gauge in their palette colours from the band's left edge inwards
  // (a tenth, seven tenths, two tenths of the frame width), the face inside them darker than
  // white, and the green range's colour somewhere on the face.
  const TRect o = flat->OrigRect();
  const double step = flat->Frame()->CalcWidth(o) * 0.1;
  const int outer = int(std::lround(step)), middle = outer + int(std::lround(step * 7));
  const int y = (o.Top + o.Bottom) / 2;
  EXPECT_EQ(QColor(image.pixel(o.Left, y)), QColor(0x28, 0x28, 0x28));
  EXPECT_EQ(QColor(image.pixel(o.Left + outer, y)), QColor(0x32, 0x32, 0x32));
  EXPECT_EQ(QColor(image.pixel(o.Left + middle - 1, y)), QColor(0x32, 0x32, 0x32));
  EXPECT_EQ(QColor(image.pixel(o.Left + middle, y)), QColor(0x64, 0x64, 0x64));
  const TRect f = flat->FaceRect();
  EXPECT_NE(QColor(image.pixel((f.Left + f.Right) / 2, f.Top + 3)), QColor(Qt::white));
  EXPECT_LT(o.Bottom, round->OrigRect().Top);
  bool green = false;
  for (int y = f.Top; y < f.Bottom && !green; ++y)
    for (int x = f.Left; x < f.Right && !green; ++x) {
      const QColor c(image.pixel(x, y));
      green = c.green() > 150 && c.red() < 80 && c.blue() < 80;
    }
  EXPECT_TRUE(green);
}
