// What an axis draws, through the recording canvas.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>

#include "AxisTestChart.h"
#include "QtTestEnv.h"

namespace {
// A chart with only the left axis drawn, range 0..100 over the rectangle.
struct LeftAxisChart {
  LeftAxisChart() {
    canvas = chart.Record();
    for (TChartAxis* a : {chart.BottomAxis(), chart.TopAxis(), chart.RightAxis()}) a->SetVisible(false);
    left()->SetMinMax(0, 100);
    left()->Grid()->SetVisible(false);
  }
  TChartAxis* left() { return chart.LeftAxis(); }
  void Draw() {
    chart.LayoutAxes();
    canvas->Log.clear();
    left()->Draw(true);
  }
  TAxisTestChart chart;
  TAxisRecordingCanvas* canvas;
};
}  // namespace

TEST(AxisDraw, VerticalLabelsFromTopToBottom) {
  LeftAxisChart f;
  f.left()->SetDesiredIncrement(20);
  f.Draw();
  EXPECT_EQ(f.canvas->Texts(), QStringList({"100", "80", "60", "40", "20", "0"}));
  // The ticks are the label pixels in that order.
  std::vector<int> expected;
  for (double v : {100, 80, 60, 40, 20, 0}) expected.push_back(f.left()->CalcPosValue(v));
  EXPECT_EQ(f.left()->TickPositions, expected);
  // Right-aligned just left of the ticks, each vertically centred on its pixel.
  const int h = f.canvas->GetFontHeight();
  const std::vector<TPoint> at = f.canvas->TextPoints();
  for (size_t i = 0; i < at.size(); ++i) {
    EXPECT_EQ(at[i].x, f.left()->LabelsPos);
    EXPECT_EQ(at[i].y, expected[i] - h / 2);
  }
  EXPECT_TRUE(f.canvas->Log.contains(QString("Align(%1)").arg(TA_RIGHT)));
  // Labels are recorded as automatic items.
  EXPECT_TRUE(f.left()->Items()->Auto);
  ASSERT_EQ(f.left()->Items()->Count(), 6);
  EXPECT_EQ(f.left()->Items()->Item(1)->Text(), "80");
  EXPECT_EQ(f.left()->Items()->Item(1)->Value(), 80);
}

// The labels a paint drew are its items until the next paint: each with its value, text and
// the frame it took, as tall as a fresh item's font (the labels' own font is taller here) and as
// wide as the text in the labels' font plus half a "W" at each end.
TEST(AxisDraw, DrawnLabelsAreItemsWithTheirFrames) {
  LeftAxisChart f;
  f.left()->SetDesiredIncrement(20);
  f.left()->LabelsFont()->SetSize(20);
  f.Draw();
  TAxisItems* items = f.left()->Items();
  TKivCanvas3D* c = f.canvas;
  TAxisItem fresh(nullptr);
  c->AssignFont(fresh.Font());
  const int itemHeight = c->GetFontHeight();
  c->AssignFont(f.left()->LabelsFont());
  ASSERT_LT(itemHeight, c->GetFontHeight());
  const int half = c->TextWidth("W") / 2;
  const QStringList texts{"100", "80", "60", "40", "20", "0"};
  ASSERT_EQ(items->Count(), texts.size());
  int above = INT_MIN;
  for (int i = 0; i < items->Count(); ++i) {
    SCOPED_TRACE(texts[i].toStdString());
    const TAxisItem* item = items->Item(i);
    EXPECT_EQ(item->Text(), texts[i]);
    EXPECT_EQ(item->Value(), 100 - 20 * i);
    EXPECT_TRUE(item->Transparent());
    const TRect& b = item->ShapeBounds;
    EXPECT_EQ(b.Bottom - b.Top, itemHeight);
    EXPECT_EQ(b.Right, f.left()->LabelsPos + half);
    EXPECT_EQ(b.Left, f.left()->LabelsPos - c->TextWidth(texts[i]) - half);
    EXPECT_GT(b.Top, above);
    above = b.Top;
  }
  EXPECT_EQ(items->Item(2), items->Item(2));

  // The next paint's labels replace them; an item added then comes after them.
  f.left()->SetMinMax(0, 40);
  f.Draw();
  ASSERT_EQ(items->Count(), 3);
  EXPECT_EQ(items->Item(0)->Text(), "40");
  EXPECT_EQ(items->Item(2)->Value(), 0);
  TAxisItem* added = items->Add(10, "ten");
  ASSERT_EQ(items->Count(), 4);
  EXPECT_EQ(items->Item(3), added);
  EXPECT_EQ(items->Item(1)->Text(), "20");
  EXPECT_FALSE(items->Auto);
}

TEST(AxisDraw, AxisLineTicksAndGrid) {
  LeftAxisChart f;
  f.left()->SetDesiredIncrement(50);
  f.left()->Grid()->SetVisible(true);
  f.Draw();
  TChartAxis* a = f.left();
  const TRect r = f.chart.Rect;
  const int x = a->AxisLinePos;
  const QStringList& log = f.canvas->Log;
  // The axis line runs along the rectangle's left edge.
  EXPECT_TRUE(log.contains(QString("MoveTo(%1,%2)").arg(x).arg(a->StartPixel())));
  EXPECT_TRUE(log.contains(QString("LineTo(%1,%2)").arg(x).arg(a->EndPixel())));
  // One tick per label, outward from the line, 4 pixels long.
  for (int p : a->TickPositions) {
    EXPECT_TRUE(log.contains(QString("MoveTo(%1,%2)").arg(x - 1).arg(p))) << p;
    EXPECT_TRUE(log.contains(QString("LineTo(%1,%2)").arg(x - 5).arg(p))) << p;
  }
  // Grid lines only strictly inside the axis span: 50 is inside, 100 and 0 are the ends.
  const int mid = a->CalcPosValue(50);
  EXPECT_TRUE(log.contains(QString("MoveTo(%1,%2)").arg(r.Left + 1).arg(mid)));
  EXPECT_TRUE(log.contains(QString("LineTo(%1,%2)").arg(r.Right).arg(mid)));
  EXPECT_FALSE(log.contains(QString("MoveTo(%1,%2)").arg(r.Left + 1).arg(a->StartPixel()))) << log.join("\n").toStdString();
  // Minor ticks: 3 per gap, 2 pixels long.
  a->MinorTicks()->SetVisible(true);
  f.canvas->Log.clear();
  a->Draw(true);
  const double step = (a->TickPositions[1] - a->TickPositions[0]) / 4.0;
  const int minor = a->TickPositions[0] + int(std::nearbyint(step));
  EXPECT_TRUE(log.contains(QString("MoveTo(%1,%2)").arg(x - 1).arg(minor)));
  EXPECT_TRUE(log.contains(QString("LineTo(%1,%2)").arg(x - 3).arg(minor)));
}

TEST(AxisDraw, LabelsOnAxisOffDropsTheEnds) {
  LeftAxisChart f;
  f.left()->SetDesiredIncrement(50);
  f.left()->SetLabelsOnAxis(false);
  f.Draw();
  EXPECT_EQ(f.canvas->Texts(), QStringList({"50"}));
  EXPECT_EQ(f.left()->TickPositions.size(), 1u);
}

TEST(AxisDraw, HorizontalLabelsCentredBelowTheLine) {
  TAxisTestChart chart;
  auto* canvas = chart.Record();
  for (TChartAxis* a : {chart.LeftAxis(), chart.TopAxis(), chart.RightAxis()}) a->SetVisible(false);
  TChartAxis* b = chart.BottomAxis();
  b->SetMinMax(-1, 1);
  b->SetDesiredIncrement(0.5);
  chart.LayoutAxes();
  canvas->Log.clear();
  b->Draw(true);
  // The label at the (negative) minimum is kept.
  EXPECT_EQ(canvas->Texts(), QStringList({"1", "0.5", "0", "-0.5", "-1"}));
  EXPECT_TRUE(canvas->Log.contains(QString("Align(%1)").arg(TA_CENTER)));
  for (const TPoint& p : canvas->TextPoints()) EXPECT_EQ(p.y, b->LabelsPos);
  EXPECT_EQ(canvas->TextPoints().back().x, b->StartPixel());
}

TEST(AxisDraw, DateTimeLabels) {
  TAxisTestChart chart;
  auto* canvas = chart.Record();
  chart.DateTime = true;
  for (TChartAxis* a : {chart.LeftAxis(), chart.TopAxis(), chart.RightAxis()}) a->SetVisible(false);
  TChartAxis* b = chart.BottomAxis();
  b->SetMinMax(45000.5, 45000.75);
  b->SetDesiredIncrement(DateTimeStep[dtOneHour]);
  chart.LayoutAxes();
  canvas->Log.clear();
  b->Draw(true);
  EXPECT_EQ(canvas->Texts(), QStringList({"18:00", "17:00", "16:00", "15:00", "14:00", "13:00", "12:00"}));
  // Over more than a day the default format shows dates; negative dates print nothing.
  b->SetMinMax(45000, 45003);
  b->SetDesiredIncrement(1);
  chart.LayoutAxes();
  canvas->Log.clear();
  b->Draw(true);
  EXPECT_EQ(canvas->Texts().first(),
            QString::fromStdString(FormatDateTime(FormatSettings.ShortDateFormat, 45003)));
  b->IsDateTimeAxis = true;
  EXPECT_EQ(b->LabelValue(-1), "");
  b->SetDateTimeFormat("hh:nn:ss");
  EXPECT_EQ(b->LabelValue(45000.541666666664), "13:00:00");
}

TEST(AxisDraw, LogarithmicLabelsAndMinorGrid) {
  LeftAxisChart f;
  f.chart.SeriesMin = 1;
  f.left()->SetAutomatic(true);
  f.chart.SeriesMax = 1000;
  f.left()->SetLogarithmic(true);
  f.left()->MinorGrid()->SetVisible(true);
  f.Draw();
  EXPECT_EQ(f.canvas->Texts(), QStringList({"1", "10", "100", "1,000"}));
  EXPECT_EQ(f.left()->WorkMinimum, 1);
  const int p10 = f.left()->CalcPosValue(10), p100 = f.left()->CalcPosValue(100);
  EXPECT_EQ(p10 - p100, f.left()->CalcPosValue(1) - p10);  // decades are equally spaced
  // Minor grid at 20 .. 90 between the labels 10 and 100 (3 minor lines: 32.5, 55, 77.5).
  const int m = f.left()->CalcPosValue(55);
  EXPECT_TRUE(f.canvas->Log.contains(QString("MoveTo(%1,%2)").arg(f.chart.Rect.Left + 1).arg(m)));

  // A minimum of 0 has no logarithm: the labels start at 0.1 and the axis works from there.
  f.chart.SeriesMin = 0;
  f.Draw();
  EXPECT_EQ(f.canvas->Texts().first(), "0.1");
  EXPECT_EQ(f.left()->WorkMinimum, 0.1);
}

// A base below 1 is accepted; its powers fall, so the logarithmic loop draws no labels, and
// the increment still comes to an end.
TEST(AxisDraw, LogarithmicBaseBelowOne) {
  LeftAxisChart f;
  f.chart.SeriesMin = 1;
  f.chart.SeriesMax = 1000;
  f.left()->SetAutomatic(true);
  f.left()->SetLogarithmic(true);
  f.left()->SetLogarithmicBase(0.5);
  f.Draw();
  EXPECT_TRUE(f.canvas->Texts().isEmpty());
  EXPECT_TRUE(f.left()->TickPositions.empty());
  const double i = f.left()->CalcIncrement();
  EXPECT_TRUE(std::isfinite(i) && i > 0) << i;
}

// Ranges whose ends lie far from zero, where a step of 1 is below the values' precision: the
// axis draws a label and finishes.
TEST(AxisDraw, RangesFarFromZeroFinishDrawing) {
  for (double v : {1e15, 1e16, 1e17, -1e17, 1e300, -1e300, DBL_MAX, -DBL_MAX}) {
    SCOPED_TRACE(v);
    LeftAxisChart f;
    f.left()->SetAutomatic(true);
    f.chart.SeriesMin = f.chart.SeriesMax = v;
    f.Draw();
    EXPECT_FALSE(f.canvas->Texts().isEmpty());
  }
}

TEST(AxisDraw, UserSuppliedLabels) {
  LeftAxisChart f;
  f.left()->SetDesiredIncrement(50);
  // Stop at once: the normal labels.
  f.chart.NextLabel = [](TChartAxis*, int, double&, bool&) {};
  f.Draw();
  EXPECT_EQ(f.canvas->Texts(), QStringList({"100", "50", "0"}));
  // Given values until one lies outside.
  f.chart.NextLabel = [](TChartAxis*, int k, double& v, bool& stop) {
    stop = false;
    v = k * 30;
  };
  f.Draw();
  EXPECT_EQ(f.canvas->Texts(), QStringList({"0", "30", "60", "90"}));
  // One that never stops ends after 2001 labels.
  f.chart.NextLabel = [](TChartAxis*, int, double& v, bool& stop) {
    stop = false;
    v = 50;
  };
  f.Draw();
  EXPECT_EQ(f.canvas->Texts().size(), 2001);
}

TEST(AxisDraw, LabelEventsChangeTexts) {
  LeftAxisChart f;
  f.left()->SetDesiredIncrement(50);
  f.chart.GetLabel = [](TChartAxis*, QString& text) { text = "<" + text + ">"; };
  f.left()->OnDrawLabel = [](TChartAxis*, int&, int&, int&, QString& text, bool& draw) {
    draw = text != "<50>";
  };
  f.Draw();
  EXPECT_EQ(f.canvas->Texts(), QStringList({"<100>", "<0>"}));
}

// A label without text has no lines: on a vertical axis it is placed half a line above its
// pixel's centre line (y - h - Round(lh * 0.5 * (0 + 1))), where one line would move it a
// whole line; a shape frame around it has no height.
TEST(AxisDraw, EmptyLabelHasNoLines) {
  LeftAxisChart f;
  f.left()->SetDesiredIncrement(50);
  f.chart.GetLabel = [](TChartAxis*, QString& text) {
    if (text == "100") text.clear();
  };
  std::vector<int> ys;
  f.left()->OnDrawLabel = [&](TChartAxis*, int&, int& y, int&, QString& text, bool&) {
    ys.push_back(y);
    if (text.isEmpty()) text = "x";  // drawn where the empty one was placed
  };
  f.Draw();
  f.chart.Canvas()->AssignFont(f.left()->LabelsFont());
  const int lh = f.chart.Canvas()->GetFontHeight(), h = lh / 2;
  ASSERT_EQ(ys.size(), 3u);
  EXPECT_EQ(ys[0], f.left()->CalcPosValue(100) - h - int(std::nearbyint(lh * 0.5)));
  EXPECT_EQ(ys[1], f.left()->CalcPosValue(50) - h - lh);  // "50": one line
  EXPECT_EQ(f.canvas->Texts(), QStringList({"x", "50", "0"}));
  EXPECT_EQ(f.canvas->TextPoints()[0].y, ys[0] + lh);

  // An item without text takes its value's label, here empty: its frame has no height.
  TAxisItem* item = f.left()->Items()->Add(100);
  f.left()->OnDrawLabel = nullptr;
  f.Draw();
  EXPECT_EQ(item->ShapeBounds.Bottom - item->ShapeBounds.Top, 0);
}

TEST(AxisDraw, CustomItemsMultiLineAndExponent) {
  LeftAxisChart f;
  TChartAxis* a = f.left();
  a->Items()->Add(25, "1.5E3");
  a->Items()->Add(75);
  a->Items()->Add(250, "outside");
  EXPECT_FALSE(a->Items()->Auto);
  a->SetLabelsExponent(true);
  f.Draw();
  const QStringList& log = f.canvas->Log;
  const QStringList texts = f.canvas->Texts();
  EXPECT_EQ(texts, QStringList({"3", "1.5", "75"}));
  // The exponent is smaller and raised.
  QString big, small;
  for (const QString& l : log)
    if (l.startsWith("TextOut(")) (l.section(',', 2, 2) == "3" ? small : big) = l;
  const int bigSize = big.section("size=", 1).section(',', 0, 0).toInt();
  const int smallSize = small.section("size=", 1).section(',', 0, 0).toInt();
  EXPECT_EQ(smallSize, bigSize - bigSize / 4);
  EXPECT_LT(f.canvas->TextPoints()[0].y, f.canvas->TextPoints()[1].y);

  // Centred under a bottom axis: the exponent half its width (plus one) right of the label's
  // pixel, the mantissa, right-aligned by the canvas, its width (plus one) left of it.
  {
    TAxisTestChart chart;
    auto* canvas = chart.Record();
    for (TChartAxis* other : {chart.LeftAxis(), chart.TopAxis(), chart.RightAxis()}) other->SetVisible(false);
    TChartAxis* b = chart.BottomAxis();
    b->SetMinMax(0, 100);
    b->Items()->Add(50, "1.5E3");
    b->SetLabelsExponent(true);
    chart.LayoutAxes();
    canvas->AssignFont(b->LabelsFont());
    canvas->Font()->SetSize(canvas->Font()->Size() - canvas->Font()->Size() / 4);
    const int ew = canvas->TextWidth("3");
    canvas->Log.clear();
    b->Draw(true);
    ASSERT_EQ(canvas->Texts(), QStringList({"3", "1.5"}));
    const int p = b->CalcPosValue(50);
    EXPECT_EQ(canvas->TextPoints()[0].x, p + (ew + 1) / 2);
    EXPECT_EQ(canvas->TextPoints()[1].x, p - (ew + 1));
  }

  // Multi-line labels: a space starts a second line.
  a->Items()->Clear();
  a->Items()->Add(50, "");
  a->SetLabelsExponent(false);
  a->SetLabelsMultiLine(true);
  a->SetAxisValuesFormat("0 'V'");
  f.Draw();
  EXPECT_EQ(f.canvas->Texts(), QStringList({"50", "V"}));
  const std::vector<TPoint> at = f.canvas->TextPoints();
  EXPECT_EQ(at[1].y - at[0].y, f.canvas->GetFontHeight());
}

TEST(AxisDraw, SeriesTextLabelsSkipOverlaps) {
  LeftAxisChart f;
  TChartAxis* a = f.chart.BottomAxis();
  f.left()->SetVisible(false);
  a->SetVisible(true);
  a->SetMinMax(0, 1000);
  f.chart.LayoutAxes();
  auto* c = f.canvas;
  c->AssignFont(a->LabelsFont());
  const QString text = "1111";  // digits are all as wide
  const int w = c->TextWidth(text);
  const int d = (w + int(w * 10 * 0.02)) / 2;
  const int half = w / 2;
  // Values placed so that the second label is one pixel too close and the third just fits.
  const double perPixel = 1000.0 / a->LengthPixels();
  const int p0 = a->StartPixel() + 50;
  auto valueAt = [&](int p) { return (p - a->StartPixel()) * perPixel; };
  f.chart.SeriesLabels = {{0, valueAt(p0), text},
                          {1, valueAt(p0 + half + d - 1), "2222"},
                          {2, valueAt(p0 + half + d), "3333"}};
  ASSERT_EQ(a->CalcPosValue(f.chart.SeriesLabels[1].Value), p0 + half + d - 1);
  c->Log.clear();
  a->Draw(true);
  EXPECT_EQ(c->Texts(), QStringList({text, "3333"}));
}

TEST(AxisDraw, CustomDrawKeepsTheAxisSettings) {
  LeftAxisChart f;
  TChartAxis* a = f.left();
  f.Draw();
  f.chart.Invalidations = 0;
  f.canvas->Log.clear();
  a->CustomDrawMinMaxStartEnd(30, 10, 40, true, 0, 1, 0.5, 100, 200);
  EXPECT_EQ(f.canvas->Texts(), QStringList({"1", "0.5", "0"}));
  EXPECT_EQ(a->Minimum(), 0);
  EXPECT_EQ(a->Maximum(), 100);
  EXPECT_EQ(a->Increment(), 0);
  EXPECT_FALSE(a->Grid()->Visible());
  // The working range comes back; the pixel span stays where the drawing put it.
  EXPECT_EQ(a->WorkMinimum, 0);
  EXPECT_EQ(a->WorkMaximum, 100);
  EXPECT_EQ(a->WorkRange(), 100);
  EXPECT_EQ(a->StartPixel(), 100);
  EXPECT_EQ(a->EndPixel(), 200);
  EXPECT_EQ(a->CalcPosValue(50), 150);
  EXPECT_EQ(f.chart.Invalidations, 0);
}

// The depth axis labels its slots with the titles of the series shown in the legend, as long
// as the chart has any active series; a range typed in far beyond the series draws no label.
TEST(AxisDraw, DepthAxisSeriesTitles) {
  TAxisTestChart chart;
  auto* canvas = chart.Record();
  for (TChartAxis* a : {chart.LeftAxis(), chart.TopAxis(), chart.RightAxis(), chart.BottomAxis()})
    a->SetVisible(false);
  TChartAxis* depth = chart.DepthAxis();
  depth->SetVisible(true);
  chart.SeriesLabels = {{0, 0, "x"}};  // no Z values: titles on the depth axis
  depth->SetMinMax(0, 2);
  chart.LayoutAxes();
  const struct {
    const char* name;
    bool active;
    QStringList titles;
    QStringList texts;
  } cases[] = {
      {"titles of the legend's series", true, {"A", "B"}, {"A", "B", "?"}},
      {"no series in the legend", true, {}, {"?", "?", "?"}},
      {"no active series", false, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    chart.ActiveSeries = c.active;
    chart.Titles = c.titles;
    chart.GetLabel = [](TChartAxis*, QString& text) {
      if (text.isEmpty()) text = "?";
    };
    canvas->Log.clear();
    depth->Draw(true);
    EXPECT_EQ(canvas->Texts(), c.texts);
  }
  chart.ActiveSeries = true;
  depth->SetMinMax(0, 2e9);
  chart.LayoutAxes();
  canvas->Log.clear();
  depth->Draw(true);
  EXPECT_TRUE(canvas->Texts().isEmpty());
}

TEST(AxisDraw, TitleRotatedBesideTheLabels) {
  LeftAxisChart f;
  f.left()->Title()->SetCaption("Volts");
  f.Draw();
  const QString rotated = f.canvas->Log.filter("RotateLabel(").value(0);
  EXPECT_TRUE(rotated.contains(",Volts,90)")) << rotated.toStdString();
  EXPECT_LT(f.left()->TitlePos, f.left()->LabelsPos);
  // The title is hit where it was drawn (just before TitlePos), not beside it.
  TChartAxisTitle* t = f.left()->Title();
  const int cy = f.left()->CenterPixel();
  EXPECT_TRUE(t->Clicked(f.left()->TitlePos - 6, cy));
  EXPECT_FALSE(t->Clicked(f.left()->LabelsPos + 5, cy));
  EXPECT_FALSE(t->Clicked(f.left()->TitlePos - 6, f.left()->StartPixel()));
  t->SetCaption("");
  EXPECT_FALSE(t->Clicked(f.left()->TitlePos - 6, cy));
}

TEST(AxisDraw, WidestLabelIgnoresTheLabelEvent) {
  LeftAxisChart f;
  f.left()->SetDesiredIncrement(50);
  f.Draw();
  const int plain = f.left()->MaxLabelsWidth();
  f.chart.GetLabel = [](TChartAxis*, QString& text) { text = "a much longer text"; };
  EXPECT_EQ(f.left()->MaxLabelsWidth(), plain);
}

// Every label is measured, also on an axis of a hundred thousand of them: 99.999 is wider than
// both ends (0 and 100).
TEST(AxisDraw, WidestLabelOfManyIsMeasured) {
  ScopedFormatSettings pin(TFormatSettings::Invariant());
  LeftAxisChart f;
  TChartAxis* a = f.left();
  a->SetMinMax(0, 100);
  a->SetAxisValuesFormat("0.###");
  a->SetLabelsSeparation(0);
  a->SetDesiredIncrement(0.001);
  f.Draw();
  ASSERT_DOUBLE_EQ(a->CalcIncrement(), 0.001);
  const int space = f.chart.Canvas()->TextWidth(" ");
  EXPECT_GE(a->MaxLabelsWidth(), a->LabelWidth(99.999) + space);
  EXPECT_GT(a->LabelWidth(99.999), a->LabelWidth(100));
}

// Label texts are kept from paint to paint: a new picture, the other kind of axis or other
// number settings give new texts, never the ones kept.
TEST(AxisDraw, KeptLabelTextsFollowPictureKindAndSettings) {
  ScopedFormatSettings pin(TFormatSettings::Invariant());
  LeftAxisChart f;
  TChartAxis* a = f.left();
  a->IsDateTimeAxis = false;
  a->SetAxisValuesFormat("#,##0.###");
  EXPECT_EQ(a->LabelValue(1234.5), "1,234.5");
  EXPECT_EQ(a->LabelValue(1234.5), "1,234.5");
  a->SetAxisValuesFormat("0.00");
  EXPECT_EQ(a->LabelValue(1234.5), "1234.50");
  {
    ScopedFormatSettings comma([](TFormatSettings& fs) { fs.DecimalSeparator = ","; });
    EXPECT_EQ(a->LabelValue(1234.5), "1234,50");
  }
  EXPECT_EQ(a->LabelValue(1234.5), "1234.50");
  a->IsDateTimeAxis = true;
  a->SetDateTimeFormat("hh:nn");
  EXPECT_EQ(a->LabelValue(1234.5), "12:00");
  a->IsDateTimeAxis = false;
  EXPECT_EQ(a->LabelValue(1234.5), "1234.50");
  EXPECT_EQ(a->LabelValue(1234.25), "1234.25");
  // Far more values than are kept: each still gets its own text.
  for (int i = 0; i < 2000; ++i) ASSERT_EQ(a->LabelValue(i), QString("%1.00").arg(i));
}
