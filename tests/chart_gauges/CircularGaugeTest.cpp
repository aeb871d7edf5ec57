// The circular gauge: angles of the scale and the hand, the needle's outline, the dial's
// ticks and labels, the ranges as ring segments, copies and chart files; and a picture.
#include <gtest/gtest.h>

#include <cmath>

#include "ComponentText.h"
#include "GaugeTestEnv.h"
#include "KiEngineAxis.h"
#include "KivCircularGauge.h"
#include "KivRecCanvas.h"
#include "Numeric.h"

namespace {

void DrawOn(TChartSeries* s, TKivRecordingCanvas& canvas, TCustomAxisPanel* chart) {
  TChartDrawContext context;
  context.Canvas = &canvas;
  context.ChartRect = chart->ChartRect();
  s->DoBeforeDrawValues(context);
  s->DrawAllValues(context);
}

}  // namespace

TEST(CircularGauge, Defaults) {
  TGaugeChart g;
  auto* s = g.Add<TCircularGauge>("Dial");
  EXPECT_EQ(s->TotalAngle(), 300);
  EXPECT_TRUE(s->Frame()->Circled());
  EXPECT_EQ(s->Face()->ShapeStyle(), fosEllipse);
  EXPECT_EQ(s->MinorTickDistance(), 3);
  EXPECT_EQ(s->RedLine()->StartValue(), 80);
  EXPECT_EQ(s->GreenLine()->EndValue(), 70);
  EXPECT_EQ(s->Hand()->Distance(), 30);
  EXPECT_EQ(s->Hand()->Offset(), 80);
  EXPECT_EQ(s->Axis(), g.Chart->BottomAxis());
  EXPECT_TRUE(s->Axis()->Title()->Caption().isEmpty());
  EXPECT_EQ(s->Axis()->Increment(), 10);
  EXPECT_EQ(s->GetEditorClass(), "TCircularGaugeEditor");
  // Both hand defaults differ from the declared ones: a chart file stores them.
  const QStringList lines = PropertyLines(s);
  EXPECT_TRUE(lines.contains("Hand.Distance = 30"));
  EXPECT_TRUE(lines.contains("Hand.Offset = 80"));
  EXPECT_TRUE(lines.contains("TotalAngle = 300.000000000000000000"));
}

TEST(CircularGauge, AnglesOfScaleAndHand) {
  TCircularGauge s(nullptr);
  // Default: from the lower left (hand angle 30) over the top to the lower right.
  EXPECT_DOUBLE_EQ(s.CalcStartAngle(), 30);
  EXPECT_DOUBLE_EQ(s.CalcValue(0), 30);
  EXPECT_DOUBLE_EQ(s.CalcValue(50), 180);
  EXPECT_DOUBLE_EQ(s.CalcValue(100), 330);
  s.SetMinimum(-50);
  s.SetMaximum(50);
  EXPECT_DOUBLE_EQ(s.CalcValue(-50), s.CalcStartAngle());
  EXPECT_DOUBLE_EQ(s.CalcValue(50), s.CalcStartAngle() + s.TotalAngle());
  s.SetRotAngle(90);
  EXPECT_DOUBLE_EQ(s.CalcValue(-50), 120);
  // 0 lies left of the centre, 90 degrees above it.
  const TPoint c{100, 100};
  const TPoint left = TCircularGauge::CalcPoint(0, c, 50, 50),
               top = TCircularGauge::CalcPoint(M_PI / 2, c, 50, 50);
  EXPECT_EQ(left.x, 50);
  EXPECT_EQ(left.y, 100);
  EXPECT_EQ(top.x, 100);
  EXPECT_EQ(top.y, 50);
}

TEST(CircularGauge, NeedlePointsAtTheValue) {
  TCircularGauge s(nullptr);
  TGaugeHand* hand = s.Hand();
  hand->SetVertSize(40);
  // Hand angle 180 is value 50 on the default dial: straight up.
  const TPointArray up = hand->HandPoints(180, {100, 100}, 10);
  ASSERT_EQ(up.size(), 5u);
  EXPECT_EQ(up[3].x, 100);
  EXPECT_EQ(up[3].y, 60);   // the tip, 40 above the centre
  EXPECT_EQ(up[0].y, 110);  // the tail, 10 below
  EXPECT_EQ(std::abs(up[0].x - up[1].x), 2 * hand->HorizSize());
  // Hand angle 90 points left.
  const TPointArray left = hand->HandPoints(90, {100, 100}, 0);
  EXPECT_EQ(left[3].x, 60);
  EXPECT_EQ(left[3].y, 100);
}

TEST(CircularGauge, DialTicksLabelsAndHand) {
  TGaugeChart g(360, 360);
  auto* s = g.Add<TCircularGauge>("Dial");
  s->SetValue(50);
  s->Axis()->SetMinorTickCount(2);
  g.Render();
  TKivRecordingCanvas canvas;
  DrawOn(s, canvas, g.Chart);
  // Eleven trapezoid ticks, rotated labels 0..100, two minor circles between each pair.
  EXPECT_EQ(canvas.Log.filter("RotateLabel(").size(), 11);
  EXPECT_TRUE(canvas.Log.filter("RotateLabel(").first().contains(",0,"));
  const int withMinor = canvas.Count("Ellipse(");
  s->Axis()->SetMinorTickCount(0);
  canvas.Log.clear();
  DrawOn(s, canvas, g.Chart);
  EXPECT_EQ(withMinor - canvas.Count("Ellipse("), 20);  // two circles in each of ten steps
  // The dial stays round and centred in its band (an odd side keeps its odd pixel).
  const TRect o = s->OrigRect();
  EXPECT_LE(std::abs((o.Right - o.Left) - (o.Bottom - o.Top)), 1);
  EXPECT_EQ(s->XRadius(), s->YRadius());

  // No increment: no ticks, labels or minor ticks.
  const int withTicks = canvas.Count("Polygon(");
  s->Axis()->SetDesiredIncrement(0);
  canvas.Log.clear();
  DrawOn(s, canvas, g.Chart);
  EXPECT_TRUE(canvas.Log.filter("RotateLabel(").isEmpty());
  EXPECT_EQ(withTicks - canvas.Count("Polygon("), 11);  // the eleven trapezoids

  // Hand distance 100: a one-pixel needle in front of the centre.
  s->Hand()->SetDistance(100);
  DrawOn(s, canvas, g.Chart);
  EXPECT_EQ(s->Hand()->VertSize(), 1);
}

// The dial's tick pointers shape its scale: drawing gives the axis their lengths and pens, so
// the needle, sized to the dial as it is drawn, keeps clear of the ticks; the knob's shine turns
// with the hand. All of it stays, as the chart file and the editor show it.
TEST(CircularGauge, DrawingSetsTheAxisTicksTheNeedleAndTheKnob) {
  TGaugeChart g(360, 360);
  auto* s = g.Add<TCircularGauge>("Dial");
  TChartAxis* axis = s->Axis();
  axis->SetTickLength(4);
  axis->SetMinorTickLength(2);
  axis->SetMinorTickCount(2);
  s->Ticks()->SetVertSize(12);
  s->Ticks()->Pen()->SetColor(clBlue);
  s->Ticks()->Pen()->SetWidth(3);
  s->MinorTicks()->SetVertSize(7);
  s->MinorTicks()->Pen()->SetColor(clRed);
  s->Hand()->SetVertSize(30);
  s->Hand()->SetDistance(20);
  s->Center()->Gradient()->SetAngle(0);
  s->SetValue(50);  // hand angle 180: straight up
  g.Render();

  EXPECT_EQ(axis->TickLength(), 12);
  EXPECT_EQ(axis->MinorTickLength(), 7);
  EXPECT_EQ(axis->Ticks()->Color(), clBlue);
  EXPECT_EQ(axis->Ticks()->Width(), 3);
  EXPECT_EQ(axis->MinorTicks()->Color(), clRed);
  const int m = std::min(s->XRadius(), s->YRadius());
  ASSERT_GT(m, 50);
  EXPECT_EQ(s->Hand()->VertSize(), int(Round(80 * m * 0.01)) - 12);
  EXPECT_EQ(s->Center()->Gradient()->Angle(), 270);
  s->SetValue(20);
  g.Render();
  EXPECT_EQ(s->Center()->Gradient()->Angle(), int(Round(s->CalcValue(20))) + 90);

  // Distances along the radius give way to the axis' own tick length, while the axis shows.
  axis->SetTickLength(20);
  EXPECT_EQ(s->CalcDistance(80), int(Round(80 * m * 0.01)) - 20);
  axis->SetVisible(false);
  EXPECT_EQ(s->CalcDistance(80), int(Round(80 * m * 0.01)));
}

// Ticks and labels are drawn while the axis' tick pen shows or its labels are on, minor ticks
// while its minor tick pen shows; a drawn scale hands the dial's pens to the axis.
TEST(CircularGauge, TheAxisPensDecideWhichTicksAreDrawn) {
  struct Case {
    const char* What;
    bool AxisTicks, DialTicks, Labels;
    int First, Second;  // trapezoids in two drawings
  };
  const Case cases[] = {
      {"the axis' tick pen hidden, the dial's shown", false, true, false, 0, 0},
      {"the dial's tick pen hidden: drawn once, then the axis has the hidden pen", true, false, false, 11, 0},
      {"both pens hidden, labels on", false, false, true, 11, 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    TGaugeChart g(360, 360);
    auto* s = g.Add<TCircularGauge>("Dial");
    s->Axis()->SetLabels(c.Labels);
    g.Render();
    TKivRecordingCanvas canvas;
    s->Axis()->SetDesiredIncrement(0);
    DrawOn(s, canvas, g.Chart);
    const int others = canvas.Count("Polygon(");
    s->Axis()->SetDesiredIncrement(10);
    s->Axis()->Ticks()->SetVisible(c.AxisTicks);
    s->Ticks()->Pen()->SetVisible(c.DialTicks);
    for (const int want : {c.First, c.Second}) {
      canvas.Log.clear();
      DrawOn(s, canvas, g.Chart);
      EXPECT_EQ(canvas.Count("Polygon(") - others, want);
      EXPECT_EQ(canvas.Count("RotateLabel("), c.Labels ? 11 : 0);
    }
  }

  TGaugeChart g(360, 360);
  auto* s = g.Add<TCircularGauge>("Dial");
  s->Axis()->SetMinorTickCount(2);
  g.Render();
  TKivRecordingCanvas canvas;
  DrawOn(s, canvas, g.Chart);
  const int withMinor = canvas.Count("Ellipse(");
  s->Axis()->MinorTicks()->SetVisible(false);
  ASSERT_TRUE(s->MinorTicks()->Pen()->Visible());
  canvas.Log.clear();
  DrawOn(s, canvas, g.Chart);
  EXPECT_EQ(withMinor - canvas.Count("Ellipse("), 20);  // two circles in each of ten steps
}

// Circled, the dial's band narrows on its longer side by the difference of its half sides, so
// that the two radii match; on a band of odd width or height the dial keeps that pixel.
TEST(CircularGauge, CircledNarrowsTheBandByTheDifferenceOfItsRadii) {
  for (const auto& size : {std::pair{401, 200}, std::pair{400, 200}, std::pair{300, 401}, std::pair{300, 400}}) {
    SCOPED_TRACE(testing::Message() << size.first << "x" << size.second);
    TGaugeChart g(size.first, size.second);
    auto* s = g.Add<TCircularGauge>("Dial");
    s->SetCircled(false);
    g.Render();
    const TRect band = s->OrigRect();
    s->SetCircled(true);
    g.Render();
    const TRect o = s->OrigRect();
    const int rx = (band.Right - band.Left) / 2, ry = (band.Bottom - band.Top) / 2;
    TRect want = band;
    if (ry < rx) {
      want.Left += rx - ry;
      want.Right -= rx - ry;
    } else {
      want.Top += ry - rx;
      want.Bottom -= ry - rx;
    }
    EXPECT_EQ(o.Left, want.Left);
    EXPECT_EQ(o.Top, want.Top);
    EXPECT_EQ(o.Right, want.Right);
    EXPECT_EQ(o.Bottom, want.Bottom);
  }
}

// The knob and the axis title stand at the chart rectangle's centre, which lies a pixel or two
// off the dial's own centre here.
TEST(CircularGauge, KnobAndTitleAtTheChartRectanglesCentre) {
  TGaugeChart g(400, 400);
  auto* s = g.Add<TCircularGauge>("Dial");
  s->Axis()->Title()->SetCaption("Speed");
  g.Render();
  TKivRecordingCanvas canvas;
  DrawOn(s, canvas, g.Chart);
  const TRect r = g.Chart->ChartRect();
  const TPoint centre{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  ASSERT_NE(centre, s->CenterPoint()) << "the two centres must differ for this test";
  const int knob = s->Center()->HorizSize();
  EXPECT_TRUE(canvas.Log.contains(QString("Ellipse(%1,%2,%3,%4)").arg(centre.x - knob).arg(centre.y - knob)
                                      .arg(centre.x + knob).arg(centre.y + knob)))
      << canvas.Log.filter("Ellipse(").join('\n').toStdString();
  const QStringList title = canvas.Log.filter("Speed");
  ASSERT_EQ(title.size(), 1);
  canvas.AssignFont(s->Axis()->Title()->Font());
  // rx is the radius less the axis line's half width.
  const TChartPen* line = s->Axis()->Axis();
  const double rx = s->XRadius() - (line->Visible() ? line->Width() / 2 + 1 : 0);
  const int x = centre.x - int(Round(rx / 2.5 + canvas.TextWidth("Speed") * 0.5));
  const int y = centre.y - int(Round(canvas.GetFontHeight() * 0.5));
  EXPECT_TRUE(title.first().startsWith(QString("TextOut(%1,%2,").arg(x).arg(y))) << title.first().toStdString();
}

// The needle's shadow: the outline shifted along the needle by the shadow's sizes, then moved
// on the screen by the same sizes.
TEST(CircularGauge, NeedleShadowFallsAlongTheNeedleAndOnTheScreen) {
  TCircularGauge s(nullptr);
  TGaugeHand* hand = s.Hand();
  hand->SetVertSize(40);
  hand->Shadow()->SetSmooth(false);
  hand->Shadow()->SetHorizSize(5);
  hand->Shadow()->SetVertSize(3);
  TKivRecordingCanvas canvas;
  hand->Draw(&canvas, 180, {200, 200}, 10);
  TPointArray shadow = hand->HandPoints(180, {200, 200}, 10, 5, 3);
  for (TPoint& p : shadow) p = TPoint{p.x + 5, p.y + 3};
  const QStringList polygons = canvas.Log.filter("Polygon(");
  ASSERT_FALSE(polygons.isEmpty());
  EXPECT_EQ(polygons.first(), "Polygon(" + TKivRecordingCanvas::Points(shadow.data(), 4) + ")");
}

// One tick and one label per increment, however many, up to the page's largest dial (0 to 32,767
// by 1, whose last label went missing at 16,384 steps); only a file asking for more, up to
// billions, which would hang the drawing, is spread over fewer steps.
TEST(CircularGauge, EveryIncrementHasItsTickAndLabel) {
  TGaugeChart g(400, 400);
  auto* s = g.Add<TCircularGauge>("Dial");
  s->Axis()->SetDesiredIncrement(1);
  s->SetValueFormat("0");
  for (const int most : {10000, 32767}) {
    SCOPED_TRACE(most);
    s->SetMaximum(most);
    g.Render();
    TKivRecordingCanvas canvas;
    DrawOn(s, canvas, g.Chart);
    const QStringList labels = canvas.Log.filter("RotateLabel(");
    ASSERT_EQ(labels.size(), most + 1);
    EXPECT_TRUE(labels[1].contains(",1,")) << labels[1].toStdString();
    EXPECT_TRUE(labels[most].contains(QString(",%1,").arg(most))) << labels[most].toStdString();
  }

  s->SetMaximum(1e12);
  TKivRecordingCanvas canvas;
  DrawOn(s, canvas, g.Chart);
  const int drawn = int(canvas.Log.filter("RotateLabel(").size());
  EXPECT_GE(drawn, 1 << 14);
  EXPECT_LE(drawn, (1 << 14) + 1);
}

TEST(CircularGauge, FlatLabelsOutsideShiftLeftByTheirAngle) {
  TGaugeChart g(360, 360);
  auto* s = g.Add<TCircularGauge>("Dial");
  s->SetRotateLabels(false);
  s->SetLabelsInside(false);
  s->SetTotalAngle(180);  // from the left (scale angle 0) over the top to the right (180)
  s->SetValueFormat("0");
  g.Render();
  TKivRecordingCanvas canvas;
  DrawOn(s, canvas, g.Chart);
  const QStringList texts = canvas.Log.filter("TextOut(");
  ASSERT_EQ(texts.size(), 11);
  auto x = [](const QString& l) { return l.section('(', 1).section(',', 0, 0).toInt(); };
  // At scale angle 0 the label starts at the point outside the rim; at 180 it ends there.
  const int first = x(texts.first()), last = x(texts.last());
  const TPoint c = s->CenterPoint();
  EXPECT_LT(first, c.x - s->XRadius());
  EXPECT_LT(last, c.x + s->XRadius() + 40);
  EXPECT_GT(last, c.x + s->XRadius() - 40);
}

TEST(CircularGauge, CopiesAndChartFiles) {
  TGaugeChart g;
  auto* s = g.Add<TCircularGauge>("Dial");
  s->SetTotalAngle(270);
  s->SetRotAngle(45);
  s->SetLabelsInside(false);
  s->Hand()->SetDistance(10);
  s->Center()->SetSize(9);
  TGaugeChart other;
  auto* copy = other.Add<TCircularGauge>("Copy");
  copy->Assign(s);
  EXPECT_EQ(copy->TotalAngle(), 270);
  EXPECT_EQ(copy->RotationAngle(), 45);
  EXPECT_FALSE(copy->LabelsInside());
  EXPECT_EQ(copy->Hand()->Distance(), 10);
  EXPECT_EQ(copy->Center()->HorizSize(), 9);
  EXPECT_TRUE(copy->Frame()->Circled());

  TGaugeChart back;
  auto* t = back.Add<TCircularGauge>("Dial");
  ReadComponentText(ComponentText(s), t);
  EXPECT_EQ(t->TotalAngle(), 270);
  EXPECT_EQ(t->RotationAngle(), 45);
  EXPECT_EQ(t->Hand()->Distance(), 10);
  EXPECT_FALSE(t->LabelsInside());
}

TEST(CircularGauge, PictureOfDials) {
  TGaugeChart g(300, 600);
  auto* a = g.Add<TCircularGauge>("Dial");
  a->SetValue(62);
  auto* b = g.Add<TCircularGauge>("Turned");
  b->SetRotateLabels(false);
  b->SetRotAngle(90);
  b->SetValue(20);
  const QImage image = g.Render();
  TGaugeChart::Keep(image, "circular");
  // The green ring segment shows on the first dial.
  const TRect f = a->FaceRect();
  bool green = false;
  for (int y = f.Top; y < f.Bottom && !green; ++y)
    for (int x = f.Left; x < f.Right && !green; ++x) {
      const QColor c(image.pixel(x, y));
      green = c.green() > 150 && c.red() < 80 && c.blue() < 80;
    }
  EXPECT_TRUE(green);
}
