// The simple gauge: the dial's angles, ticks and labels, the hand and its not-xor redrawing,
// the range clamping the value, clicks on the hand, what it does to its chart, and the page.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QSpinBox>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>

#include "KiEngineAxis.h"
#include "KivCircledEdit.h"
#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "KivGaugeEditor.h"
#include "KivGauges.h"
#include "KivPanelHost.h"
#include "KivStore.h"
#include "RecordedChart.h"
#include "Streams.h"
#include "ChartReload.h"

namespace {
// Logs lines with the pen mode they are drawn in.
class TModeCanvas : public TKivRecordingCanvas {
 public:
  void Line(int x0, int y0, int x1, int y1) override {
    Log << QString("Line(%1,%2,%3,%4,%5)").arg(x0).arg(y0).arg(x1).arg(y1).arg(Pen()->Mode() == pmNotXor ? "notxor" : "copy");
  }
  using TKivRecordingCanvas::Line;
};

// Counts lines only: a scale may draw a million of them.
class TCountingCanvas : public TKivRecordingCanvas {
 public:
  void Line(int, int, int, int) override { ++Lines; }
  using TKivRecordingCanvas::Line;
  int64_t Lines = 0;
};

struct TGaugeChart : TRecordedChart {
  TGaugeSeries* Series;
  TGaugeChart() : TRecordedChart(300, 300) {
    UseCanvas(new TModeCanvas);
    Series = Add<TGaugeSeries>("Gauge");
  }
  // The hand's line as logged: from its base to its tip.
  QString HandLine(const char* mode) const {
    TPoint base, tip;
    Series->CalcLinePoints(base, tip);
    return QString("Line(%1,%2,%3,%4,%5)").arg(base.x).arg(base.y).arg(tip.x).arg(tip.y).arg(mode);
  }
};
}  // namespace

TEST(GaugeSeries, DefaultsAndWhatItDoesToItsChart) {
  TRecordedChart f;
  f.Chart->SetView3D(true);
  auto* s = f.Add<TGaugeSeries>("Gauge");
  EXPECT_EQ(s->Count(), 1);
  EXPECT_EQ(s->Value(), 0);
  EXPECT_EQ(s->Minimum(), 0);
  EXPECT_EQ(s->Maximum(), 100);
  EXPECT_EQ(s->TotalAngle(), 90);
  EXPECT_EQ(s->RotationAngle(), 135);
  EXPECT_EQ(s->HandDistance(), 30);
  EXPECT_TRUE(s->Circled());
  EXPECT_FALSE(s->ShowInLegend());
  EXPECT_TRUE(s->LabelsInside());
  EXPECT_EQ(s->Center()->HorizSize(), 8);
  EXPECT_FALSE(s->EndPoint()->Visible());
  EXPECT_FALSE(f.Chart->View3D());
  EXPECT_FALSE(f.Chart->Walls()->Visible());
  EXPECT_FALSE(f.Chart->Frame()->Visible());
  EXPECT_EQ(s->Axis()->TickLength(), 14);
  EXPECT_EQ(s->Axis()->MinorTickLength(), 6);
  EXPECT_EQ(s->MaxYValue(), 100);
  EXPECT_EQ(s->GetEditorClass(), "TGaugeSeriesEditor");
  // No point: the value getter adds one.
  s->Clear();
  EXPECT_EQ(s->Value(), 0);
  EXPECT_EQ(s->Count(), 1);
}

TEST(GaugeSeries, AnglesRunClockwiseFromMinimumToMaximum) {
  TGaugeChart f;
  TGaugeSeries* s = f.Series;
  // Minimum at the upper left (45°), half way straight up (90°), maximum at the upper right.
  EXPECT_DOUBLE_EQ(std::fmod(s->ValueAngle(0), 360), 45);
  EXPECT_DOUBLE_EQ(std::fmod(s->ValueAngle(50), 360), 90);
  EXPECT_DOUBLE_EQ(std::fmod(s->ValueAngle(100), 360), 135);
  const TPoint c{100, 100};
  EXPECT_EQ(TGaugeSeries::CalcPoint(0, c, 10, 10), (TPoint{90, 100}));
  EXPECT_EQ(TGaugeSeries::CalcPoint(std::numbers::pi / 2, c, 10, 10), (TPoint{100, 90}));
  // The hand: from the centre symbol's edge to HandDistance inside the circle.
  s->SetValue(50);
  f.Draw();
  TPoint base, tip;
  s->CalcLinePoints(base, tip);
  EXPECT_EQ(tip.x, s->CentreX);
  EXPECT_EQ(tip.y, s->CentreY - s->RadiusY + 30);
  EXPECT_EQ(base.y, s->CentreY - TGaugeSeries::SizePointer(s->Center()) / 2);
  // A click within 2 pixels of the hand hits it.
  EXPECT_EQ(s->Clicked(tip.x + 2, (base.y + tip.y) / 2), 0);
  EXPECT_EQ(s->Clicked(tip.x + 4, (base.y + tip.y) / 2), -1);
  // With no range the hand points straight up.
  s->SetMaximum(0);
  s->CalcLinePoints(base, tip);
  EXPECT_EQ(tip.x, s->CentreX);
}

TEST(GaugeSeries, TicksAndLabels) {
  struct Case {
    double Total;
    double Increment;
    QStringList First, Absent;
    int Count;
    double Maximum = 100;
    double Minimum = 0;
  };
  const Case cases[] = {
      {90, 0, {"0", "10", "100"}, {}, 11},      // an increment of 0 labels every 10
      {90, 25, {"0", "25", "100"}, {"10"}, 5},
      {360, 0, {"0", "90"}, {"100"}, 10},       // a full circle leaves out the last label
      {90, 1, {"0", "1", "2", "999"}, {}, 2001, 2000},  // closer than pixels: every one
      // The minimum is labelled before the range is looked at, even above the maximum.
      {90, 25, {"150"}, {"100", "175"}, 1, 100, 150},
      {360, 25, {"150"}, {"100", "175"}, 1, 100, 150},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Total << " " << c.Increment << " " << c.Minimum);
    TGaugeChart f;
    f.Series->SetMaximum(c.Maximum);
    f.Series->SetMinimum(c.Minimum);
    f.Series->SetTotalAngle(c.Total);
    f.Series->Axis()->SetDesiredIncrement(c.Increment);
    f.Series->Axis()->MinorTicks()->SetVisible(false);
    f.Draw();
    const QStringList texts = f.Texts();
    EXPECT_EQ(texts.size(), c.Count);
    for (const QString& t : c.First) EXPECT_TRUE(texts.contains(t)) << t.toStdString();
    for (const QString& t : c.Absent) EXPECT_FALSE(texts.contains(t)) << t.toStdString();
    // One tick a label, and the hand.
    EXPECT_EQ(f.Lines("Line(").size(), c.Count + 1);
  }
  // Ticks run from the inner radius to the circle; the axis line is one arc, in the chart
  // rectangle narrowed to a square about its centre (Circled) less a pixel at left and top.
  TGaugeChart f;
  f.Draw();
  const QStringList arcs = f.Lines("Arc(");
  ASSERT_EQ(arcs.size(), 1);
  TRect r = f.Chart->ChartArea;
  const int side = std::min(r.Right - r.Left, r.Bottom - r.Top);
  const int left = (r.Left + r.Right) / 2 - side / 2, top = (r.Top + r.Bottom) / 2 - side / 2;
  EXPECT_TRUE(arcs[0].startsWith(QString("Arc(%1,%2,%3,%4,").arg(left + 1).arg(top + 1).arg(left + side).arg(top + side)))
      << arcs[0].toStdString();
  const int ticks = f.Lines("Line(").size();
  // 11 ticks, minor ticks (none by default count), and the hand.
  EXPECT_EQ(ticks, 11 + f.Series->Axis()->MinorTickCount() * 10 + 1);
  // A label handler of the chart may change the texts.
  f.Chart->OnGetAxisLabel = [](TChartAxis*, TChartSeries* series, int index, QString& text) {
    EXPECT_EQ(series, nullptr);
    if (index == 0) text = "zero";
  };
  f.Draw();
  EXPECT_TRUE(f.Texts().contains("zero"));
}

TEST(GaugeSeries, ValueChangesRedrawOnlyTheHand) {
  TGaugeChart f;
  TGaugeSeries* s = f.Series;
  int changes = 0;
  s->OnChange = [&](TComponent*) { ++changes; };
  s->SetValue(20);
  f.Draw();
  const QString first = f.HandLine("copy").replace("copy", "notxor");
  EXPECT_TRUE(f.Canvas->Log.contains(first)) << f.Canvas->Log.join('\n').toStdString();
  // The same value: nothing drawn, no event.
  f.Canvas->Log.clear();
  s->SetValue(20);
  EXPECT_TRUE(f.Canvas->Log.isEmpty());
  EXPECT_EQ(changes, 1);
  // A new value: the old hand once more (erasing it) and the new one, both in not-xor.
  s->SetValue(70);
  const QStringList lines = f.Lines("Line(");
  ASSERT_EQ(lines.size(), 2);
  EXPECT_EQ(lines[0], first);
  EXPECT_EQ(lines[1], f.HandLine("notxor"));
  EXPECT_EQ(changes, 2);
  // A full repaint draws the hand in copy mode.
  s->SetFullRepaint(true);
  f.Draw();
  EXPECT_TRUE(f.Canvas->Log.contains(f.HandLine("copy")));
}

// In a window the hand moves over the picture kept from the last drawing: each change erases the
// old hand and shows the new one, so the window shows what a fresh drawing at that value shows.
TEST(GaugeSeries, ValueChangesMoveTheOneHandInAWindow) {
  for (THandStyle style : {hsLine, hsTriangle}) {
    SCOPED_TRACE(style);
    TRecordedChart f(300, 300, false);
    auto* s = f.Add<TGaugeSeries>("Gauge");
    s->SetHandStyle(style);
    s->SetValue(20);
    TKivPanelHost host(f.Chart);
    host.resize(300, 300);
    host.show();
    int draws = 0;
    f.Chart->OnAfterDraw = [&](TComponent*) { ++draws; };
    const QImage at20 = host.grab().toImage();
    ASSERT_EQ(draws, 1);
    // Two changes over the kept picture, then the chart drawn afresh.
    s->SetValue(80);
    const QImage moved80 = host.grab().toImage();
    s->SetValue(50);
    const QImage moved50 = host.grab().toImage();
    EXPECT_EQ(draws, 1) << "a value change drew the whole chart again";
    f.Chart->Invalidate();
    const QImage fresh50 = host.grab().toImage();
    s->SetValue(80);
    f.Chart->Invalidate();
    const QImage fresh80 = host.grab().toImage();
    ASSERT_EQ(draws, 3);
    EXPECT_TRUE(fresh80 != at20 && fresh50 != fresh80) << "the hand's place shows in no picture";
    // Exactly the one hand a fresh drawing has: the old one erased, the new one shown.
    EXPECT_TRUE(moved80 == fresh80) << "after one change";
    EXPECT_TRUE(moved50 == fresh50) << "after two changes";
  }
}

// The hand's pen and the end point's keep the mode the hand is drawn in, so the chart file
// holds it: not-xor while only the hand is redrawn, copy with full repaints.
TEST(GaugeSeries, TheHandsPensKeepTheModeTheyAreDrawnIn) {
  TGaugeChart f;
  TGaugeSeries* s = f.Series;
  s->SetName("Gauge1");
  s->EndPoint()->SetVisible(true);
  ASSERT_EQ(s->Pen()->Mode(), pmCopy);
  f.Draw();
  EXPECT_EQ(s->Pen()->Mode(), pmNotXor);
  EXPECT_EQ(s->EndPoint()->Pen()->Mode(), pmNotXor);
  s->SetFullRepaint(true);
  f.Draw();
  EXPECT_EQ(s->Pen()->Mode(), pmCopy);
  EXPECT_EQ(s->EndPoint()->Pen()->Mode(), pmCopy);
  s->SetFullRepaint(false);
  s->SetValue(40);
  EXPECT_EQ(s->Pen()->Mode(), pmNotXor);
  // Saved and loaded, the mode comes back, and the loaded gauge draws its hand as before.
  TRecordedChart g(300, 300);
  TCustomAxisPanel* target = g.Chart;
  ReloadChartInto(f.Chart, target, true, true);
  auto* t = dynamic_cast<TGaugeSeries*>(g.Chart->Series(0));
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->Pen()->Mode(), pmNotXor);
  EXPECT_EQ(t->EndPoint()->Pen()->Mode(), pmNotXor);
}

// The end point is drawn in its own colour, none included: its shine ends in that colour (a
// colour of none shows as white).
TEST(GaugeSeries, TheEndPointIsDrawnInItsOwnColour) {
  for (const TColor colour : {clRed, clNone}) {
    SCOPED_TRACE(colour);
    TRecordedChart f(300, 300);
    auto* s = f.Add<TGaugeSeries>("Gauge");
    s->SetFullRepaint(true);
    s->Center()->SetVisible(false);
    s->EndPoint()->SetVisible(true);
    s->EndPoint()->SetColor(colour);
    s->EndPoint()->Gradient()->SetVisible(true);
    f.Draw();
    const QStringList fills = f.Lines("GradientFill(");
    ASSERT_EQ(fills.size(), 1) << f.Canvas->Log.join('\n').toStdString();
    EXPECT_TRUE(fills[0].contains(QString(",%1,dir=").arg(uint32_t(colour), 6, 16, QChar('0'))))
        << fills[0].toStdString();
  }
}

// Each step holds MinorTickCount ticks a step / (count + 1) apart; only a count that would
// draw more than a million lines in all is lowered, so that the paint ends.
TEST(GaugeSeries, MinorTicksKeepTheirCountUpToAMillionLines) {
  struct Case {
    double Increment;
    int Count;
    int64_t Least, Most;  // minor tick lines
  };
  const Case cases[] = {
      {10, 4, 40, 40},
      {1, 200, 20000, 20000},  // 200 to every one of 100 steps
      {1, 9000, 900000, 900000},
      {1, 20000, 100, 1000000},  // two million asked: at least one a step, at most a million
      {1, std::numeric_limits<int>::max(), 100, 1000000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Increment << " " << c.Count);
    TRecordedChart f(300, 300);
    auto* canvas = new TCountingCanvas;
    f.UseCanvas(canvas);
    auto* s = f.Add<TGaugeSeries>("Gauge");
    s->Axis()->SetDesiredIncrement(c.Increment);
    s->Axis()->SetLabels(false);
    s->Axis()->MinorTicks()->SetVisible(true);
    s->Axis()->SetMinorTickCount(c.Count);
    f.Draw();
    const int64_t ticks = int64_t(100 / c.Increment) + 1, hand = 1;
    EXPECT_GE(canvas->Lines - ticks - hand, c.Least);
    EXPECT_LE(canvas->Lines - ticks - hand, c.Most);
  }
  // The ticks of one step lie step / (count + 1) apart: with 4 to a step of 10, at 2, 4, 6, 8.
  TGaugeChart f;
  f.Series->Axis()->SetDesiredIncrement(10);
  f.Series->Axis()->SetLabels(false);
  f.Series->Axis()->Ticks()->SetVisible(false);
  f.Series->Axis()->MinorTicks()->SetVisible(true);
  f.Series->Axis()->SetMinorTickCount(4);
  f.Draw();
  const QStringList lines = f.Lines("Line(");
  ASSERT_EQ(lines.size(), 41);
  TGaugeSeries* s = f.Series;
  const TPoint c{s->CentreX, s->CentreY};
  for (int k = 1; k <= 4; ++k) {
    const TPoint p = TGaugeSeries::CalcPoint(s->ValueAngle(2.0 * k) * std::numbers::pi / 180, c, s->RadiusX, s->RadiusY);
    EXPECT_TRUE(lines[k - 1].startsWith(QString("Line(%1,%2,").arg(p.x).arg(p.y))) << lines[k - 1].toStdString();
  }
}

// A dial the page can set up (up to 32,767 with an increment of 1) draws every tick and label,
// the last too (before, they stopped at 16,384 steps and spread over the range). Only a step that
// does not move the value, or a span of more steps than that dial, is cut short; the minimum is
// drawn whatever the step.
TEST(GaugeSeries, EveryStepOfThePagesLargestDialIsDrawn) {
  struct Case {
    const char* what;
    double Minimum, Maximum, Increment;
    int64_t Least, Most;  // tick lines
    bool Labelled;       // labels are counted and the first and last ones looked for
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Case cases[] = {
      {"the page's largest dial", 0, 32767, 1, 32768, 32768, true},
      {"the page's widest dial", -32767, 32767, 1, 65535, 65535, true},
      {"a step lost in the value's precision", 1e17, 1e17 + 1e4, 1, 1, 1, false},
      {"a step of no number", 0, 100, nan, 1, 1, false},
      {"a file's span", 0, 1e12, 1, 30000, (1 << 15) + 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TRecordedChart f(300, 300);
    auto* canvas = new TCountingCanvas;
    f.UseCanvas(canvas);
    auto* s = f.Add<TGaugeSeries>("Gauge");
    s->SetMaximum(c.Maximum);
    s->SetMinimum(c.Minimum);
    s->Axis()->SetDesiredIncrement(c.Increment);
    s->Axis()->SetLabels(c.Labelled);
    s->Axis()->MinorTicks()->SetVisible(false);
    s->Pen()->SetVisible(false);  // no hand among the lines
    f.Draw();
    EXPECT_GE(canvas->Lines, c.Least);
    EXPECT_LE(canvas->Lines, c.Most);
    if (!c.Labelled) continue;
    const QStringList texts = f.Texts();
    EXPECT_EQ(texts.size(), c.Least);
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_EQ(texts.front(), c.Minimum < 0 ? "-32,767" : "0");
    EXPECT_EQ(texts.back(), "32,767");
  }
}

TEST(GaugeSeries, RangeClampsTheValue) {
  TGaugeChart f;
  TGaugeSeries* s = f.Series;
  s->SetValue(80);
  int changes = 0;
  s->OnChange = [&](TComponent*) { ++changes; };
  s->SetMaximum(50);
  EXPECT_EQ(s->Value(), 50);
  EXPECT_EQ(changes, 1);
  s->SetMinimum(60);
  EXPECT_EQ(s->Value(), 60);
  s->SetMinimum(0);
  s->SetMaximum(100);
  EXPECT_EQ(s->Value(), 60);
  // Samples stay within the range.
  for (int i = 0; i < 20; ++i) {
    s->AddSampleValues(1);
    EXPECT_GE(s->Value(), 0);
    EXPECT_LE(s->Value(), 100);
  }
}

TEST(GaugeSeries, ChartFile) {
  TGaugeChart f;
  f.Series->SetValue(33);
  f.Series->SetHandStyle(hsTriangle);
  f.Series->SetTotalAngle(270);
  TRecordedChart g;
  TCustomAxisPanel* target = g.Chart;
  ReloadChartInto(f.Chart, target, true, true);
  auto* t = dynamic_cast<TGaugeSeries*>(g.Chart->Series(0));
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->Value(), 33);
  EXPECT_EQ(t->HandStyle(), hsTriangle);
  EXPECT_EQ(t->TotalAngle(), 270);
  EXPECT_EQ(t->RotationAngle(), 135);
}

TEST(GaugeSeries, Picture) {
  TRecordedChart f(300, 300, false);
  auto* s = f.Add<TGaugeSeries>("Gauge");
  s->SetTotalAngle(270);
  s->SetRotationAngle(225);
  s->Axis()->SetMinorTickCount(4);
  s->SetValue(70);
  s->SetHandStyle(hsTriangle);
  s->EndPoint()->SetVisible(true);
  const QImage image = RenderChart(f.Chart, "gauge");
  ASSERT_FALSE(image.isNull());
  // The hand crosses the half way point between its base and its tip.
  TPoint base, tip;
  s->CalcLinePoints(base, tip);
  bool inked = false;
  const TPoint m{(base.x + tip.x) / 2, (base.y + tip.y) / 2};
  for (int dx = -1; dx <= 1; ++dx)
    for (int dy = -1; dy <= 1; ++dy) inked = inked || (image.pixel(m.x + dx, m.y + dy) & 0xFFFFFF) != 0xFFFFFF;
  EXPECT_TRUE(inked);
}

// A label drawn with an outline or a gradient leaves the canvas another pen: the ticks after it
// keep the ticks' pen all the same, with every pixel the plain labels let them have.
TEST(GaugeSeries, TicksStayWhateverTheLabelsAreDrawnWith) {
  TRecordedChart f(300, 300, false);
  auto* s = f.Add<TGaugeSeries>("Gauge");
  s->Axis()->Ticks()->SetColor(TColor(0x00FF00FF));  // magenta, nowhere else
  s->Axis()->MinorTicks()->SetVisible(false);
  TKivFont* font = s->Axis()->LabelsFont();
  auto tickPixels = [&] {
    const QImage image = f.Render();
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) n += (image.pixel(x, y) & 0xFFFFFF) == 0xFF00FF;
    return n;
  };
  const int plain = tickPixels();
  ASSERT_GT(plain, 20);
  struct Case {
    const char* name;
    bool outline, gradient;
  } cases[] = {{"outlined", true, false}, {"gradient", false, true}, {"outlined gradient", true, true}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    font->GetOutLine()->SetVisible(k.outline);
    font->GetOutLine()->SetColor(clBlue);
    font->GetGradient()->SetVisible(k.gradient);
    EXPECT_EQ(tickPixels(), plain);
  }
}

TEST(GaugeSeriesPage, FillsAndEdits) {
  TGaugeChart f;
  TGaugeSeries* s = f.Series;
  s->SetValue(40);
  std::unique_ptr<QWidget> w(KivCreateFormByName(s->GetEditorClass(), nullptr));
  auto* page = dynamic_cast<TGaugeSeriesEditor*>(w.get());
  ASSERT_NE(page, nullptr);
  KivSetFormTag(page, s);
  page->show();
  KeepWidgetPicture(page, "gauge_page");
  EXPECT_EQ(page->PageControl1->currentIndex(), 0);
  EXPECT_EQ(page->UDAngle->value(), 90);
  EXPECT_EQ(page->UDValue->value(), 40);
  EXPECT_EQ(page->UpDown3->value(), 14);
  EXPECT_EQ(page->ComboBox1->currentIndex(), 0);
  EXPECT_EQ(s->Value(), 40);  // showing wrote nothing back
  page->UDValue->setValue(55);
  EXPECT_EQ(s->Value(), 55);
  // A minimum past the maximum bounds the maximum's box; the maximum itself stays.
  const double maximum = s->Maximum();
  page->UDMin->setValue(int(maximum) + 50);
  EXPECT_EQ(s->Minimum(), maximum + 50);
  EXPECT_EQ(s->Maximum(), maximum);
  page->UDMin->setValue(0);
  page->UDMax->setValue(90);
  EXPECT_EQ(s->Maximum(), 90);
  EXPECT_EQ(page->UDMin->maximum(), 90);
  page->UDIncrement->setValue(15);
  EXPECT_EQ(s->Axis()->Increment(), 15);
  page->ComboBox1->setCurrentIndex(1);
  emit page->ComboBox1->activated(1);
  EXPECT_EQ(s->HandStyle(), hsTriangle);
  page->CBInside->click();
  EXPECT_FALSE(s->LabelsInside());
  // The round series page came along, without back colour and transparency.
  auto* circled = dynamic_cast<TCircledSeriesEditor*>(page->CircledForm());
  ASSERT_NE(circled, nullptr);
  EXPECT_TRUE(circled->BBack->isHidden());
  EXPECT_TRUE(circled->CBTransp->isHidden());
}
