// The linear gauge: the scale band and its labels in both orientations, the value bar, the
// largest-value indicator, the colour strips, gallery variants and copies; and a picture of a
// horizontal and a vertical gauge.
#include <gtest/gtest.h>

#include "ComponentText.h"
#include "GaugeTestEnv.h"
#include "KiEngineAxis.h"
#include "KivCircularGauge.h"
#include "KivRecCanvas.h"

namespace {

// The texts written by a drawing, in order.
QStringList Texts(const TKivRecordingCanvas& canvas) {
  QStringList out;
  for (const QString& l : canvas.Log)
    if (l.startsWith("TextOut(")) out << l.section(',', 2).section(",size=", 0, 0);
  return out;
}

void DrawValuesOn(TChartSeries* s, TKivRecordingCanvas& canvas, TCustomAxisPanel* chart) {
  TChartDrawContext context;
  context.Canvas = &canvas;
  context.ChartRect = chart->ChartRect();
  s->DrawAllValues(context);
}

}  // namespace

TEST(LinearGauge, Defaults) {
  TGaugeChart g;
  auto* s = g.Add<TLinearGauge>("Linear");
  EXPECT_TRUE(s->Horizontal());
  EXPECT_EQ(s->Axis(), g.Chart->BottomAxis());
  EXPECT_EQ(s->LargestValue(), 100);
  EXPECT_EQ(s->RedLine()->StartValue(), 80);
  EXPECT_EQ(s->GreenLine()->EndValue(), 40);
  EXPECT_EQ(s->MaxValueIndicator()->Style(), psTriangle);
  EXPECT_TRUE(s->ValueArea()->Transparent());
  EXPECT_EQ(s->GetEditorClass(), "TLinearGaugeEditor");
  EXPECT_EQ(s->CreateSubGallery().size(), 2);
  s->SetSubGallery(1);
  EXPECT_FALSE(s->Horizontal());
  EXPECT_EQ(s->Axis(), g.Chart->LeftAxis());
  s->SetSubGallery(0);
  EXPECT_TRUE(s->Horizontal());
}

TEST(LinearGauge, LargestValueOnlyGrows) {
  TGaugeChart g;
  auto* s = g.Add<TLinearGauge>("Linear");
  s->SetValue(150);
  EXPECT_EQ(s->LargestValue(), 150);
  s->SetValue(20);
  EXPECT_EQ(s->LargestValue(), 150);
  EXPECT_EQ(s->GetValue(), 20);
}

TEST(LinearGauge, ScaleLabelsRunByOrientation) {
  TGaugeChart g(400, 300);
  auto* s = g.Add<TLinearGauge>("Linear");
  s->SetMinimum(-50);
  s->SetMaximum(50);
  s->SetValueFormat("0");
  g.Render();
  TKivRecordingCanvas canvas;
  DrawValuesOn(s, canvas, g.Chart);
  // The band: 80 percent of the face wide, as thick as the ticks are long, centred.
  const TRect f = s->FaceRect(), b = s->ScaleRect();
  EXPECT_EQ(b.Right - b.Left, int(std::lround((f.Right - f.Left) * 0.8)));
  EXPECT_EQ(b.Bottom - b.Top, s->Ticks()->VertSize());
  EXPECT_NEAR((b.Left + b.Right) / 2, (f.Left + f.Right) / 2, 1);
  const QStringList labels{"-50", "-40", "-30", "-20", "-10", "0", "10", "20", "30", "40", "50"};
  EXPECT_EQ(Texts(canvas).mid(1), labels);  // after the axis title

  s->SetHorizontal(false);
  g.Render();
  canvas.Log.clear();
  DrawValuesOn(s, canvas, g.Chart);
  QStringList down = labels;
  std::reverse(down.begin(), down.end());
  const QStringList vertical = Texts(canvas);
  EXPECT_EQ(vertical.mid(vertical.size() - 11), down);

  // With the axis hidden only frame, face, bar, indicator and strips are drawn.
  s->Axis()->SetVisible(false);
  canvas.Log.clear();
  DrawValuesOn(s, canvas, g.Chart);
  EXPECT_TRUE(Texts(canvas).isEmpty());
  EXPECT_EQ(canvas.Count("Polygon("), 1);  // the indicator's triangle, no tick
}

// A band shorter than its ten steps still gets its eleven ticks and labels.
TEST(LinearGauge, ATinyBandKeepsEveryTick) {
  TGaugeChart g(16, 40);
  auto* s = g.Add<TLinearGauge>("Linear");
  s->SetValueFormat("0");
  g.Render();
  TKivRecordingCanvas canvas;
  DrawValuesOn(s, canvas, g.Chart);
  const TRect b = s->ScaleRect();
  ASSERT_GT(b.Right - b.Left, 0);
  ASSERT_LT(b.Right - b.Left, 10);
  const QStringList labels{"0", "10", "20", "30", "40", "50", "60", "70", "80", "90", "100"};
  const QStringList texts = Texts(canvas);
  EXPECT_EQ(texts.mid(texts.size() - 11), labels);
}

TEST(LinearGauge, BarStripsAndIndicatorFollowTheValues) {
  TGaugeChart g(400, 300);
  auto* s = g.Add<TLinearGauge>("Linear");
  s->Axis()->SetVisible(false);
  s->GreenLine()->Gradient()->SetVisible(false);
  s->RedLine()->Gradient()->SetVisible(false);
  s->SetValue(25);
  const int handWidth = s->Hand()->HorizSize(), handHeight = s->Hand()->VertSize();
  g.Render();
  TKivRecordingCanvas canvas;
  DrawValuesOn(s, canvas, g.Chart);
  const TRect b = s->ScaleRect();
  const int len = b.Right - b.Left;
  // The strips below the band and its line: red 80..100, then green 0..40.
  const int w = s->Axis()->Axis()->Width();
  const QStringList rects = canvas.Log.filter("Rectangle(");
  const QString red = QString("Rectangle(%1,%2,%3,%4)")
                          .arg(b.Left + std::lround(0.8 * len))
                          .arg(b.Bottom + w)
                          .arg(b.Left + len)
                          .arg(b.Bottom + w + 5);
  EXPECT_TRUE(rects.contains(red)) << red.toStdString() << " band " << b.Left << "," << b.Top << ","
                                   << b.Right << "," << b.Bottom << "\n"
                                   << rects.join('\n').toStdString();
  // The hand: a bar from the band's start to a quarter of it, as thick as the band; the hand's
  // own size stays the user's.
  const int half = int(std::lround(0.25 * len * 0.5)), thick = (b.Bottom - b.Top) / 2;
  bool bar = false;
  for (const QString& r : rects) {
    const QStringList c = r.mid(10).chopped(1).split(',');
    if (c.size() == 4 && c[0].toInt() == b.Left && c[1].toInt() == b.Top &&
        std::abs(c[2].toInt() - (b.Left + 2 * half)) <= 1 && std::abs(c[3].toInt() - (b.Top + 2 * thick)) <= 1)
      bar = true;
  }
  EXPECT_TRUE(bar) << rects.join('\n').toStdString();
  // The hand takes the bar's half sizes.
  ASSERT_NE(half, handWidth);
  EXPECT_EQ(s->Hand()->HorizSize(), half);
  EXPECT_EQ(s->Hand()->VertSize(), thick);
  (void)handHeight;

  // A value at Minimum draws no bar and leaves the hand's size as the last bar made it.
  s->SetValue(0);
  canvas.Log.clear();
  DrawValuesOn(s, canvas, g.Chart);
  EXPECT_EQ(s->Hand()->HorizSize(), half);
  for (const QString& r : canvas.Log.filter("Rectangle("))
    EXPECT_FALSE(r.startsWith(QString("Rectangle(%1,%2,").arg(b.Left).arg(b.Top))) << r.toStdString();

  // A hidden axis line keeps its width between the band and the strips.
  s->Axis()->Axis()->SetWidth(3);
  s->Axis()->Axis()->SetVisible(false);
  canvas.Log.clear();
  DrawValuesOn(s, canvas, g.Chart);
  const QString offRed = QString("Rectangle(%1,%2,%3,%4)")
                             .arg(b.Left + std::lround(0.8 * len))
                             .arg(b.Bottom + 3)
                             .arg(b.Left + len)
                             .arg(b.Bottom + 3 + 5);
  EXPECT_TRUE(canvas.Log.contains(offRed)) << offRed.toStdString() << "\n"
                                           << canvas.Log.filter("Rectangle(").join('\n').toStdString();
}

// Drawing sets the axis, the hand, the strips, and on a vertical gauge the marker and the face
// to what the gauge draws with, and they stay so (in a saved chart as well).
TEST(LinearGauge, DrawingKeepsWhatItSetsInTheSettings) {
  for (bool horizontal : {true, false}) {
    SCOPED_TRACE(horizontal);
    TGaugeChart g(400, 300);
    auto* s = g.Add<TLinearGauge>("Linear");
    s->SetHorizontal(horizontal);
    s->SetMinimum(0);
    s->SetMaximum(200);
    s->SetValue(50);
    s->SetUseValueColorPalette(true);
    s->Ticks()->SetVertSize(12);
    s->Ticks()->Pen()->SetColor(clRed);
    s->MinorTicks()->SetHorizSize(3);
    s->MinorTicks()->SetVertSize(5);
    s->MinorTicks()->Pen()->SetColor(clBlue);
    s->GreenLine()->Gradient()->SetVisible(true);
    s->GreenLine()->Gradient()->SetDirection(gdTopBottom);
    s->Hand()->SetDraw3D(true);
    s->Hand()->Gradient()->SetDirection(gdTopBottom);
    s->Face()->GetGradient()->SetDirection(gdTopBottom);
    const TSeriesPointerStyle marker = s->MaxValueIndicator()->Style();
    g.Render();

    TChartAxis* axis = s->Axis();
    EXPECT_EQ(axis->Increment(), 20);
    EXPECT_EQ(axis->TickLength(), 12);
    EXPECT_EQ(axis->Ticks()->Color(), clRed);
    EXPECT_EQ(axis->MinorTickLength(), horizontal ? 5 : 3);
    EXPECT_EQ(axis->MinorTicks()->Color(), clBlue);
    EXPECT_EQ(s->GreenLine()->Gradient()->Direction(), horizontal ? gdLeftRight : gdBottomTop);
    const TRect b = s->ScaleRect();
    const int len = horizontal ? b.Right - b.Left : b.Bottom - b.Top;
    const int half = int(std::lround(50.0 * len / 200 * 0.5)), thick = 12 / 2;
    EXPECT_EQ(s->Hand()->HorizSize(), horizontal ? half : thick);
    EXPECT_EQ(s->Hand()->VertSize(), horizontal ? thick : half);
    EXPECT_FALSE(s->Hand()->Draw3D());
    EXPECT_TRUE(s->Hand()->Gradient()->Visible());
    EXPECT_EQ(s->Hand()->Gradient()->Direction(), horizontal ? gdLeftRight : gdBottomTop);
    EXPECT_EQ(s->MaxValueIndicator()->Style(), horizontal ? marker : psLeftTriangle);
    EXPECT_EQ(s->Face()->GetGradient()->Direction(), horizontal ? gdTopBottom : gdRightLeft);

    // Without the palette the hand's gradient is switched off, and stays off.
    s->SetUseValueColorPalette(false);
    g.Render();
    EXPECT_FALSE(s->Hand()->Gradient()->Visible());

    // A band one pixel thick draws no bar, but the hand still takes the bar's half length
    // first; its other size stays.
    s->Ticks()->SetVertSize(1);
    s->SetValue(100);
    g.Render();
    const TRect thin = s->ScaleRect();
    ASSERT_EQ(horizontal ? thin.Bottom - thin.Top : thin.Right - thin.Left, 1);
    const int thinHalf = int(std::lround(100.0 * (horizontal ? thin.Right - thin.Left : thin.Bottom - thin.Top) / 200 * 0.5));
    ASSERT_NE(thinHalf, half);
    EXPECT_EQ(horizontal ? s->Hand()->HorizSize() : s->Hand()->VertSize(), thinHalf);
    EXPECT_EQ(horizontal ? s->Hand()->VertSize() : s->Hand()->HorizSize(), thick);

    const QStringList lines = PropertyLines(s);
    EXPECT_TRUE(lines.contains("Hand.Draw3D = False")) << lines.join('\n').toStdString();
    if (!horizontal) {
      EXPECT_TRUE(lines.contains("MaxValueIndicator.Style = psLeftTriangle")) << lines.join('\n').toStdString();
      // Turned horizontal, the gauge keeps the marker and face the vertical one gave them.
      s->SetHorizontal(true);
      g.Render();
      EXPECT_EQ(s->MaxValueIndicator()->Style(), psLeftTriangle);
      EXPECT_EQ(s->Face()->GetGradient()->Direction(), gdRightLeft);
    }
  }
}

TEST(LinearGauge, CopiesAndChartFiles) {
  TGaugeChart g;
  auto* s = g.Add<TLinearGauge>("Linear");
  s->SetHorizontal(false);
  s->SetUseValueColorPalette(true);
  s->MaxValueIndicator()->SetVertSize(9);
  s->ValueArea()->SetTransparent(false);
  TGaugeChart other;
  auto* copy = other.Add<TLinearGauge>("Copy");
  copy->Assign(s);
  EXPECT_FALSE(copy->Horizontal());
  EXPECT_TRUE(copy->UseValueColorPalette());
  EXPECT_EQ(copy->MaxValueIndicator()->VertSize(), 9);
  EXPECT_FALSE(copy->ValueArea()->Transparent());

  const QStringList lines = PropertyLines(s);
  for (const char* want :
       {"Horizontal = False", "UseValueColorPalette = True", "MaxValueIndicator.VertSize = 9"})
    EXPECT_TRUE(lines.contains(want)) << want << "\n" << lines.join('\n').toStdString();
  TGaugeChart back;
  auto* t = back.Add<TLinearGauge>("Linear");
  ReadComponentText(ComponentText(s), t);
  EXPECT_FALSE(t->Horizontal());
  EXPECT_TRUE(t->UseValueColorPalette());
}

TEST(LinearGauge, PictureOfHorizontalAndVerticalGauges) {
  TGaugeChart g(420, 420);
  auto* h = g.Add<TLinearGauge>("Horizontal");
  h->SetValue(64);
  h->SetValue(45);
  auto* v = g.Add<TLinearGauge>("Vertical");
  v->SetHorizontal(false);
  v->SetValue(70);
  const QImage image = g.Render();
  TGaugeChart::Keep(image, "linear");
  // The hand bar is red (70 percent transparent over the face) somewhere inside the band.
  const TRect b = h->ScaleRect();
  const QColor mid(image.pixel(b.Left + (b.Right - b.Left) / 5, (b.Top + b.Bottom) / 2));
  EXPECT_GT(mid.red(), mid.green() + 20);
  const TRect vb = v->ScaleRect();
  const QColor low(image.pixel((vb.Left + vb.Right) / 2, vb.Bottom - (vb.Bottom - vb.Top) / 5));
  EXPECT_GT(low.red(), low.green() + 20);
}

TEST(LinearGauge, EmptyAndReversedScalesDrawWithoutTicks) {
  // Maximum equal to Minimum, and Maximum below Minimum: no tick, label or strip, and no
  // fault (a negative axis increment would be refused).
  struct Case {
    double Minimum, Maximum;
  } cases[] = {{50, 50}, {100, 0}};
  for (const Case& c : cases) {
    TGaugeChart g;
    auto* linear = g.Add<TLinearGauge>("Linear");
    auto* dial = g.Add<TCircularGauge>("Dial");
    for (TCustomGaugeMinMax* s :
         {static_cast<TCustomGaugeMinMax*>(linear), static_cast<TCustomGaugeMinMax*>(dial)}) {
      s->SetMinimum(c.Minimum);
      s->SetMaximum(c.Maximum);
      s->SetValue(60);
    }
    ASSERT_NO_THROW(g.Render()) << c.Minimum << ".." << c.Maximum;
    TKivRecordingCanvas canvas;
    DrawValuesOn(linear, canvas, g.Chart);
    EXPECT_TRUE(Texts(canvas).isEmpty());  // the dial emptied the shared axis title
    canvas.Log.clear();
    DrawValuesOn(dial, canvas, g.Chart);
    EXPECT_TRUE(canvas.Log.filter("RotateLabel(").isEmpty());
  }
}
