// The gauge base: stacking of several gauges in one chart, the value and its change event, the
// palette by role, the three-ring frame and the face inside it, hit testing, copies, chart files.
#include <gtest/gtest.h>

#include <QStringList>
#include <cmath>
#include <vector>

#include "ComponentText.h"
#include "GaugeTestEnv.h"
#include "KivRecCanvas.h"
#include "KivSeries.h"

namespace {

TRect Inset(const TRect& r, int by) {
  return TRect{r.Left + by, r.Top + by, r.Right - by, r.Bottom - by};
}

bool SameRect(const TRect& a, const TRect& b) {
  return a.Left == b.Left && a.Top == b.Top && a.Right == b.Right && a.Bottom == b.Bottom;
}

QStringList Lines(const TKivRecordingCanvas& c, const QString& prefix) {
  QStringList out;
  for (const QString& l : c.Log)
    if (l.startsWith(prefix)) out << l;
  return out;
}

}  // namespace

TEST(GaugeBase, NewGaugeHoldsOneRandomValueAndStaysOutOfTheLegend) {
  TGaugeChart g;
  auto* s = g.Add<TTestGauge>("Gauge");
  ASSERT_EQ(s->Count(), 1);
  EXPECT_GE(s->GetValue(), 0);
  EXPECT_LT(s->GetValue(), 100);
  EXPECT_EQ(s->GetXLabel(0), "");
  EXPECT_FALSE(s->ShowInLegend());
  EXPECT_FALSE(s->ComputesShownRange);
  // The face: white with a bottom-to-top gradient, no shadow (and none stored).
  EXPECT_EQ(s->Face()->Color(), clWhite);
  ASSERT_NE(s->Face()->GradientIfAny(), nullptr);
  EXPECT_TRUE(s->Face()->GradientIfAny()->Visible());
  EXPECT_EQ(s->Face()->GradientIfAny()->Direction(), gdBottomTop);
  EXPECT_FALSE(s->Face()->Shadow()->Visible());
  EXPECT_FALSE(s->Face()->Shadow()->IsVisibleStored());
  EXPECT_EQ(s->Face()->Parent(), g.Chart);
  EXPECT_TRUE(s->Frame()->Visible());
  EXPECT_EQ(s->Frame()->Width(), 10);
  EXPECT_FALSE(s->Frame()->Circled());
}

TEST(GaugeBase, ActiveGaugesStackInEqualBands) {
  TGaugeChart g(400, 300);
  auto* line = g.Add<TLineSeries>("Line");
  line->Add(1);
  std::vector<TTestGauge*> gauges;
  for (const char* name : {"G1", "Off", "G2", "G3"}) gauges.push_back(g.Add<TTestGauge>(name));
  gauges[1]->SetActive(false);
  g.Render();
  const TRect chart = g.Chart->ChartRect();
  const int band = (chart.Bottom - chart.Top) / 3;
  int k = 0;
  for (TTestGauge* s : {gauges[0], gauges[2], gauges[3]}) {
    const TRect want{chart.Left, chart.Top + band * k, chart.Right, chart.Top + band * k + band - 3};
    EXPECT_TRUE(SameRect(s->OrigRect(), want)) << k;
    ++k;
  }

  // One gauge alone takes the whole rectangle less 3 pixels; the frame's shadow gives room on
  // the side it falls to.
  TGaugeChart one(400, 300);
  auto* s = one.Add<TTestGauge>("Gauge");
  one.Render();
  const TRect r = one.Chart->ChartRect();
  EXPECT_TRUE(SameRect(s->OrigRect(), TRect{r.Left, r.Top, r.Right, r.Bottom - 3}));
  s->Frame()->Shadow()->SetHorizSize(6);
  s->Frame()->Shadow()->SetVertSize(-4);
  one.Render();
  EXPECT_TRUE(SameRect(s->OrigRect(), TRect{r.Left, r.Top - 4, r.Right - 6, r.Bottom - 3}));
}

TEST(GaugeBase, SetValueFiresOnChangeOnlyForANewValue) {
  TGaugeChart g;
  auto* s = g.Add<TTestGauge>("Gauge");
  int changes = 0;
  s->OnChange = [&](TComponent*) { ++changes; };
  s->SetValue(42);
  EXPECT_EQ(s->GetValue(), 42);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(s->Count(), 1);

  const int repaints = g.Counting()->Invalidations;
  s->SetValue(42);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(g.Counting()->Invalidations, repaints);

  // Cleared, the gauge takes its point back with the next value.
  s->Clear();
  EXPECT_EQ(s->Count(), 0);
  EXPECT_EQ(s->GetValue(), 0);
  s->SetValue(42);
  EXPECT_EQ(s->Count(), 1);
  EXPECT_EQ(s->GetValue(), 42);
  EXPECT_EQ(changes, 2);
}

TEST(GaugeBase, PaletteColoursByRole) {
  // No palette, no chart: black.
  TTestGauge alone(nullptr);
  EXPECT_EQ(alone.GetPaletteColor(0), TColor(0));
  EXPECT_EQ(alone.GetPaletteColor(20), TColor(0));

  // No palette in a chart: the chart's colours by index.
  TGaugeChart g;
  auto* s = g.Add<TTestGauge>("Gauge");
  for (int i : {0, 3, 20, 40}) EXPECT_EQ(s->GetPaletteColor(i), g.Chart->GetDefaultColor(i)) << i;

  // Beyond the end of a palette: its last entry.
  const TColor five[] = {0x000001, 0x000002, 0x000003, 0x000004, 0x000005};
  s->SetGaugePalette(five, 4);
  EXPECT_EQ(s->GaugePalette().size(), 5u);
  EXPECT_EQ(s->GetPaletteColor(2), TColor(0x000003));
  EXPECT_EQ(s->GetPaletteColor(20), TColor(0x000005));

  // The face gradient takes entries 3, 4, 5; the rings (inner, middle, outer) 2, 1, 0.
  const TKivGradient* face = s->Face()->GradientIfAny();
  EXPECT_EQ(face->StartColor(), TColor(0x000004));
  EXPECT_EQ(face->GetMidColor(), TColor(0x000005));
  EXPECT_EQ(face->EndColor(), TColor(0x000005));
  const TFramedBorder* f = s->Frame();
  EXPECT_EQ(f->InnerBrush()->BackColor(), TColor(0x000003));
  EXPECT_EQ(f->MiddleBrush()->BackColor(), TColor(0x000002));
  EXPECT_EQ(f->OuterBrush()->BackColor(), TColor(0x000001));
  EXPECT_EQ(f->OuterBrush()->Gradient()->EndColor(), TColor(0x000001));

  // Emptied, the gauge falls back to the chart's colours.
  s->SetGaugePalette(nullptr, -1);
  EXPECT_TRUE(s->GaugePalette().empty());
  EXPECT_EQ(s->GetPaletteColor(1), g.Chart->GetDefaultColor(1));
  EXPECT_EQ(f->MiddleBrush()->BackColor(), g.Chart->GetDefaultColor(1));
}

TEST(GaugeBase, FrameRingsAreATenthSevenTenthsAndTwoTenthsOfItsWidth) {
  TTestGauge s(nullptr);
  TFramedBorder* f = s.Frame();
  const TRect r{0, 0, 200, 100};
  EXPECT_EQ(f->CalcWidth(r), 10);
  f->SetWidth(15);
  EXPECT_EQ(f->CalcWidth(r), 15);
  f->SetWidth(10);

  TKivRecordingCanvas canvas;
  f->Draw(&canvas, r);
  EXPECT_EQ(Lines(canvas, "Rectangle("),
            (QStringList{"Rectangle(0,0,200,100)", "Rectangle(1,1,199,99)", "Rectangle(8,8,192,92)",
                         "Rectangle(10,10,190,90)"}));

  // Circled: ellipses; a ring with a visible gradient is a gradient clipped to its ellipse.
  canvas.Log.clear();
  f->SetCircled(true);
  f->MiddleBrush()->Gradient()->SetVisible(true);
  f->Draw(&canvas, r);
  EXPECT_EQ(Lines(canvas, "Ellipse("),
            (QStringList{"Ellipse(0,0,200,100)", "Ellipse(8,8,192,92)", "Ellipse(10,10,190,90)"}));
  const int clip = int(canvas.Log.indexOf("ClipEllipse(1,1,199,99)"));
  ASSERT_GE(clip, 0);
  EXPECT_TRUE(canvas.Log.value(clip + 1).startsWith("GradientFill(1,1,199,99"));
  EXPECT_EQ(canvas.Log.value(clip + 2), "UnClipRectangle()");

  // A clear brush fills nothing.
  canvas.Log.clear();
  f->InnerBrush()->SetStyle(bsClear);
  f->Draw(&canvas, r);
  EXPECT_EQ(canvas.Count("Ellipse(8,8,192,92)"), 0);
}

TEST(GaugeBase, FaceLiesInsideTheFrame) {
  struct Case {
    bool FrameVisible;
    bool Circled;
  };
  for (const Case c : {Case{true, false}, Case{false, false}, Case{true, true}}) {
    TGaugeChart g(300, 200);
    g.UseCanvas(new TKivRecordingCanvas);
    TKivRecordingCanvas* canvas = g.Canvas;
    auto* s = g.Add<TTestGauge>("Gauge");
    s->Face()->Pen()->SetVisible(false);
    s->Frame()->SetVisible(c.FrameVisible);
    s->Frame()->SetCircled(c.Circled);
    g.Chart->Draw();
    const TRect orig = s->OrigRect();
    const int w = c.FrameVisible ? s->Frame()->CalcWidth(orig) : 0;
    EXPECT_GT(orig.Right - orig.Left, 100);
    EXPECT_TRUE(SameRect(s->FaceRect(), Inset(orig, w))) << c.FrameVisible;
    // The rings show only with the frame: the middle one starts a tenth of the width inside.
    const TRect middle = Inset(orig, int(std::lround(s->Frame()->CalcWidth(orig) * 0.1)));
    const QString middleText =
        QString("%1,%2,%3,%4").arg(middle.Left).arg(middle.Top).arg(middle.Right).arg(middle.Bottom);
    EXPECT_EQ(canvas->Log.contains((c.Circled ? "Ellipse(" : "Rectangle(") + middleText + ")"), c.FrameVisible);
    const TRect fr = s->FaceRect();
    const QString faceText = QString("%1,%2,%3,%4").arg(fr.Left).arg(fr.Top).arg(fr.Right).arg(fr.Bottom);
    EXPECT_EQ(canvas->Log.contains("ClipEllipse(" + faceText + ")"), c.Circled);
    EXPECT_TRUE(canvas->Log.filter("GradientFill(" + faceText).size() == 1) << canvas->Log.join('\n').toStdString();
  }

  // A visible face pen takes its width off the face's right and bottom edges.
  TGaugeChart g(300, 200);
  auto* s = g.Add<TTestGauge>("Gauge");
  s->Face()->Pen()->SetVisible(true);
  s->Face()->Pen()->SetWidth(3);
  g.Render();
  const TRect inner = Inset(s->OrigRect(), s->Frame()->CalcWidth(s->OrigRect()));
  EXPECT_TRUE(SameRect(s->FaceRect(), TRect{inner.Left, inner.Top, inner.Right - 3, inner.Bottom - 3}));
}

TEST(GaugeBase, ClickInsideTheOriginRectangleIsPointZero) {
  TGaugeChart g(300, 200);
  auto* s = g.Add<TTestGauge>("Gauge");
  // Not drawn yet: nothing to hit.
  EXPECT_EQ(s->Clicked(150, 100), -1);
  g.Render();
  const TRect r = s->OrigRect();
  EXPECT_EQ(s->Clicked(r.Left, r.Top), 0);
  EXPECT_EQ(s->Clicked((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2), 0);
  EXPECT_EQ(s->Clicked(r.Right, r.Bottom), 0);
  EXPECT_EQ(s->Clicked(r.Right + 1, r.Top), -1);
  EXPECT_EQ(s->Clicked(r.Left, r.Bottom + 1), -1);
}

TEST(GaugeBase, AssignCopiesFaceFrameAndValueAndResetsCircled) {
  TGaugeChart g;
  auto* a = g.Add<TTestGauge>("A");
  auto* b = g.Add<TTestGauge>("B");
  a->SetValue(12.5);
  a->Face()->SetColor(clRed);
  a->Frame()->SetWidth(20);
  a->Frame()->SetCircled(true);
  a->Frame()->OuterBrush()->Gradient()->SetVisible(true);
  int changes = 0;
  b->OnChange = [&](TComponent*) { ++changes; };
  b->Assign(a);
  EXPECT_EQ(b->GetValue(), 12.5);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(b->Face()->Color(), clRed);
  EXPECT_EQ(b->Frame()->Width(), 20);
  EXPECT_TRUE(b->Frame()->OuterBrush()->Gradient()->Visible());
  // After a copy Circled is the class's default.
  EXPECT_FALSE(b->Frame()->Circled());
}

TEST(GaugeBase, RemovedFromItsChartTheFaceForgetsIt) {
  TGaugeChart g;
  auto* s = g.Add<TTestGauge>("Gauge");
  ASSERT_EQ(s->Face()->Parent(), g.Chart);
  g.Chart->RemoveSeries(s);
  EXPECT_EQ(s->Face()->Parent(), nullptr);
  // Changes after that reach no chart.
  s->Face()->SetColor(clBlue);
  TGaugeChart other;
  other.Chart->AddSeries(s);
  EXPECT_EQ(s->Face()->Parent(), other.Chart);
  other.Chart->RemoveSeries(s);
}

TEST(GaugeBase, ChartFileKeepsValueFaceAndFrame) {
  TGaugeChart g;
  auto* s = g.Add<TTestGauge>("Gauge");
  s->SetValue(33.25);
  s->Frame()->SetWidth(14);
  s->Frame()->InnerBrush()->Gradient()->SetVisible(true);
  const QStringList lines = PropertyLines(s);
  EXPECT_TRUE(lines.contains("Value = 33.250000000000000000")) << lines.join('\n').toStdString();
  EXPECT_TRUE(lines.contains("Frame.Width = 14"));
  EXPECT_TRUE(lines.contains("Frame.InnerBrush.Gradient.Visible = True"));
  // Defaults stay out: Circled equal to the class default, the face's hidden shadow.
  EXPECT_TRUE(lines.filter("Frame.Circled").isEmpty());
  EXPECT_TRUE(lines.filter("Face.Shadow.Visible").isEmpty());

  s->Frame()->SetCircled(true);
  EXPECT_TRUE(PropertyLines(s).contains("Frame.Circled = True"));

  TGaugeChart back;
  auto* t = back.Add<TTestGauge>("Gauge");
  ReadComponentText(ComponentText(s), t);
  EXPECT_EQ(t->GetValue(), 33.25);
  EXPECT_EQ(t->Count(), 1);
  EXPECT_EQ(t->Frame()->Width(), 14);
  EXPECT_TRUE(t->Frame()->Circled());
  EXPECT_TRUE(t->Frame()->InnerBrush()->Gradient()->Visible());
}
