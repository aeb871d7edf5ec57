// The histogram routine and function (hand-worked bins, counts summing to the point count,
// cumulative counts) and the histogram series (bars meeting without gaps, hit test, horizontal
// twin, gallery, page).
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QSpinBox>
#include <cmath>
#include <memory>

#include "FormatSettings.h"
#include "FunctionTestEnv.h"
#include "KivDrawContext.h"
#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "KivHistoEdit.h"
#include "KivHistogram.h"
#include "KivProCo.h"
#include "KivStore.h"
#include "StatCharHisto.h"
#include "RecordedChart.h"
#include "Streams.h"


namespace {

TEST(Histogram, HandWorkedBins) {
  struct Case {
    const char* Name;
    std::vector<double> Values;
    double Min, Max;
    int Bins;
    std::vector<double> Centres, Counts;
  };
  const std::vector<Case> cases = {
      // k = round(v / 3): 0, 0, 1, 1, 1, 2, 2, 2, 3, 3; the two of k = 3 overflow into the last bin.
      {"0..9 in three", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 0, 9, 3, {1.5, 4.5, 7.5}, {2, 3, 5}},
      // Halves go to the even index: 2.5 -> 2, 3.5 -> 4 (overflow, into the last bin).
      {"halves", {0, 1.4, 1.6, 2.5, 3.5}, 0, 4, 4, {0.5, 1.5, 2.5, 3.5}, {1, 1, 2, 1}},
      // One value: the range becomes -5.5 .. 15.5 (width 1.05) and the value sits in bin 10.
      {"all 5", {5, 5, 5}, 5, 5, 20, {}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      // Values below the range are dropped, values above count into the last bin.
      {"outside", {-1, 0.5, 1.5, 7}, 0, 2, 2, {0.5, 1.5}, {1, 2}},
      {"one bin", {1, 2, 3}, 1, 3, 1, {2}, {3}},
      // Far outside the range and not a number: never an index past the bins.
      {"far outside", {1e300, -1e300, HUGE_VAL, -HUGE_VAL, NAN, 1}, 0, 2, 2, {0.5, 1.5}, {0, 3}},
  };
  for (const Case& c : cases) {
    std::vector<double> centres, counts;
    Histogram(c.Values, c.Min, c.Max, c.Bins, centres, counts);
    if (!c.Centres.empty()) ExpectValues(centres, c.Centres, c.Name);
    ExpectValues(counts, c.Counts, c.Name);
  }
  std::vector<double> centres, counts;
  Histogram(std::vector<double>{5}, 5, 5, 20, centres, counts);
  EXPECT_NEAR(centres[0], -5.5 + 0.525, 1e-12);
  // The lone value is near the centre of bin 10.
  EXPECT_NEAR(centres[10] - 0.525, 5.0, 1e-12);
}

TEST(Histogram, CountsSumToThePointCount) {
  std::vector<double> values;
  for (int i = 0; i < 500; ++i) values.push_back(std::sin(i * 1.3) * 40 + (i % 7));
  const double lo = *std::min_element(values.begin(), values.end());
  const double hi = *std::max_element(values.begin(), values.end());
  for (int bins : {1, 7, 20, 333}) {
    std::vector<double> centres, counts;
    Histogram(values, lo, hi, bins, centres, counts);
    ASSERT_EQ(int(counts.size()), bins);
    double sum = 0;
    for (double n : counts) sum += n;
    EXPECT_EQ(sum, 500) << bins;
    // The first bin takes the values within half a bin width of the minimum.
    const double w = (hi - lo) / bins;
    int inFirst = 0;
    for (double v : values)
      if (v < lo + w / 2) ++inFirst;
    if (bins > 1) { EXPECT_EQ(counts[0], inFirst) << bins; }
  }
}

TEST(HistogramFunction, FillsTheOutputWithBins) {
  TFunctionChart c;
  c.SetValues({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
  auto* f = c.Use<THistogramFunction>();
  EXPECT_EQ(f->NumBins(), 20);
  EXPECT_EQ(f->Period(), 1);
  EXPECT_TRUE(f->OneSourceOnly);
  f->SetNumBins(3);
  ExpectValues(c.Xs(), {1.5, 4.5, 7.5}, "centres");
  ExpectValues(c.Ys(), {2, 3, 5}, "counts");
  f->SetCumulative(true);
  ExpectValues(c.Ys(), {2, 5, 10}, "cumulative");
  EXPECT_EQ(c.Ys().back(), 10) << "the last cumulative count is the point count";
  f->SetNumBins(0);
  EXPECT_EQ(f->NumBins(), 1);
  ExpectValues(c.Ys(), {10}, "one bin");
  EXPECT_EQ(c.Output->XValues()->Count(), c.Output->YValues()->Count());
}

TEST(HistogramFunction, GalleryAndChartFile) {
  ScopedFormatSettings pin{TFormatSettings::Invariant()};
  struct Entry {
    const TClassInfo* Series;
    const TClassInfo* Function;
    QString Caption, Page;
  };
  for (const Entry& e : {Entry{nullptr, THistogramFunction::StaticClass(), "Histogram", "Extended"},
                         Entry{THistogramSeries::StaticClass(), nullptr, "Histogram", "Stats"},
                         Entry{THorizHistogramSeries::StaticClass(), nullptr, "Horizontal\rHistogram", "Stats"}}) {
    int found = -1;
    for (int i = 0; i < KivSeriesTypes().Count(); ++i) {
      const TKivSeriesType* t = KivSeriesTypes().Get(i);
      if (e.Function ? t->FunctionKind == e.Function : (t->SeriesKind == e.Series && !t->FunctionKind)) found = i;
    }
    ASSERT_GE(found, 0) << e.Caption.toStdString();
    EXPECT_EQ(KivSeriesTypes().Get(found)->Caption(), e.Caption);
    EXPECT_EQ(KivSeriesTypes().Get(found)->Tab(), e.Page);
  }

  TFunctionChart c;
  c.SetValues({1, 2, 2, 3, 3, 3});
  auto* f = c.Use<THistogramFunction>();
  f->SetNumBins(3);
  f->SetCumulative(true);
  TStringStream text;
  SaveChartToStream(c.Chart, text, true, true);
  const std::string& form = text.DataString();
  EXPECT_NE(form.find("NumBins = 3"), std::string::npos) << form;
  EXPECT_NE(form.find("Cumulative = True"), std::string::npos) << form;
  text.Seek(0, soBeginning);
  auto loaded = std::make_unique<TChart>(nullptr);
  TCustomAxisPanel* target = loaded.get();
  LoadChartFromStream(target, text);
  auto* f2 = dynamic_cast<THistogramFunction*>(loaded->Series(1)->FunctionType());
  ASSERT_NE(f2, nullptr);
  EXPECT_EQ(f2->NumBins(), 3);
  EXPECT_TRUE(f2->Cumulative());
  EXPECT_EQ(loaded->Series(1)->YValue(2), 6);
}

// ---------------------------------------------------------------- series

struct THistogramChart : TFunctionChart {
  THistogramSeries* Bars;
  explicit THistogramChart(THistogramSeries* bars) : Bars(bars) {
    Chart->RemoveSeries(Source);
    Chart->RemoveSeries(Output);
    Chart->SetView3D(false);
    Chart->Legend()->SetVisible(false);
    Chart->AddSeries(Bars);
    Bars->SetSeriesColor(clRed);
    // Every bar shows above the axis' start.
    (Bars->YMandatory() ? Chart->LeftAxis() : Chart->BottomAxis())->SetMinMax(0, 6);
  }
};

bool IsRed(QRgb p) {
  return qRed(p) > 200 && qGreen(p) < 80 && qBlue(p) < 80;
}

TEST(HistogramSeries, BarsMeetWithoutGapsAndAnswerClicks) {
  THistogramChart c(new THistogramSeries(nullptr));
  c.Bars->Pen()->SetVisible(false);
  for (double y : {3, 5, 2, 4, 1}) c.Bars->Add(y);
  const QImage img = c.Render(400, 300);
  TFunctionChart::Keep(img, "histogram");
  TChartDrawContext ctx = MakeChartDrawContext(c.Bars);
  // Along a row low enough to cross every bar, red runs unbroken from the first bar to the last.
  const int row = ctx.VertMap.EndPixel - 3;
  int first = -1, last = -1, gaps = 0;
  for (int x = ctx.ChartRect.Left; x < ctx.ChartRect.Right; ++x) {
    const bool red = IsRed(img.pixel(x, row));
    if (red && first < 0) first = x;
    if (red) {
      if (last >= 0 && x != last + 1) ++gaps;
      last = x;
    }
  }
  ASSERT_GE(first, 0);
  EXPECT_EQ(gaps, 0);
  EXPECT_GT(last - first, (ctx.ChartRect.Right - ctx.ChartRect.Left) * 3 / 4);
  // Each bar's middle answers its index; above the lowest bar, nothing.
  for (int i = 0; i < 5; ++i) {
    const int x = ctx.HorizMap.CalcPosValue(i);
    const int y = ctx.VertMap.CalcPosValue(c.Bars->YValue(i) / 2);
    EXPECT_EQ(c.Bars->Clicked(ctx, x, y), i) << i;
  }
  EXPECT_EQ(c.Bars->Clicked(ctx, ctx.HorizMap.CalcPosValue(4), ctx.VertMap.CalcPosValue(3)), -1);
  EXPECT_EQ(c.Bars->Clicked(ctx, ctx.HorizMap.CalcPosValue(2), ctx.VertMap.CalcPosValue(2.5)), -1);
}

// The bar width is the axis' room for one of the shown points counted from the first one's
// value: points 10 apart on an axis of 0..40 make bars of 1/5 of the room up to 5, and each
// later bar reaches from the one before up to its own point.
TEST(HistogramSeries, BarWidthCountsThePointsFromTheFirstValue) {
  THistogramChart c(new THistogramSeries(nullptr));
  c.Bars->Pen()->SetVisible(false);
  for (double x : {0, 10, 20, 30, 40}) c.Bars->AddXY(x, 3);
  const QImage img = c.Render(400, 300);
  TChartDrawContext ctx = MakeChartDrawContext(c.Bars);
  const int row = ctx.VertMap.EndPixel - 3;
  int first = -1, last = -1;
  for (int x = ctx.ChartRect.Left; x < ctx.ChartRect.Right; ++x)
    if (IsRed(img.pixel(x, row))) {
      if (first < 0) first = x;
      last = x;
    }
  const int half = (ctx.HorizMap.CalcPosValue(5) - ctx.HorizMap.CalcPosValue(0)) / 5 / 2;
  ASSERT_GT(half, 0);
  EXPECT_NEAR(first, ctx.HorizMap.CalcPosValue(0) - half - 1, 1);
  EXPECT_NEAR(last, ctx.HorizMap.CalcPosValue(40) + half, 1);
}

// On an inverted bottom axis the bars are laid out from the right: the width is counted from
// the first point drawn (the last one) and keeps its sign, so every bar still stands over its own
// point and the bars meet; the run of red spans from the last point's bar to the first one's.
TEST(HistogramSeries, BarsOnAnInvertedAxisStandOverTheirPoints) {
  for (const bool inverted : {false, true}) {
    SCOPED_TRACE(inverted ? "inverted" : "normal");
    THistogramChart c(new THistogramSeries(nullptr));
    c.Bars->Pen()->SetVisible(false);
    for (double x : {0, 1, 2, 3}) c.Bars->AddXY(x, 3);
    c.Chart->BottomAxis()->SetInverted(inverted);
    const QImage img = c.Render(400, 300);
    TFunctionChart::Keep(img, inverted ? "histogram_inverted" : "histogram_normal");
    TChartDrawContext ctx = MakeChartDrawContext(c.Bars);
    const auto pos = [&](double x) { return ctx.HorizMap.CalcPosValue(x); };
    const int row = ctx.VertMap.EndPixel - 3;
    int first = -1, last = -1, gaps = 0;
    for (int x = ctx.ChartRect.Left; x < ctx.ChartRect.Right; ++x)
      if (IsRed(img.pixel(x, row))) {
        if (last >= 0 && x != last + 1) ++gaps;
        if (first < 0) first = x;
        last = x;
      }
    EXPECT_EQ(gaps, 0);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(IsRed(img.pixel(pos(i), row))) << "bar " << i << " over its point";
    // Drawn backwards from the point 3, the width is pos(4) - pos(3) over four points: negative.
    const int half = inverted ? (pos(4) - pos(3)) / 4 / 2 : (pos(4) - pos(0)) / 4 / 2;
    EXPECT_EQ(half < 0, inverted);
    // Forwards, the first bar reaches under the left axis, which cuts it.
    if (inverted) {
      EXPECT_NEAR(first, pos(3) + half + 1, 1);
    }
    EXPECT_NEAR(last, inverted ? pos(0) - half - 2 : pos(3) + half, 1);
  }
}

// Without the border a separator runs from the axis one pixel past the lower of the two bars it
// parts: up for upright bars, to the right for the horizontal twin's.
TEST(HistogramSeries, SeparatorsWithoutTheBorderReachOnePixelPastTheLowerBar) {
  for (const bool horizontal : {false, true}) {
    SCOPED_TRACE(horizontal ? "horizontal" : "vertical");
    TRecordedChart g(400, 300);
    g.Chart->Axes()->SetVisible(false);
    THistogramSeries* s = horizontal ? g.Add<THorizHistogramSeries>("H") : g.Add<THistogramSeries>("V");
    // The lower of each pair is the earlier bar, then the later one, then the earlier again.
    const double values[] = {5, 7, 6, 8};
    for (int i = 0; i < 4; ++i) horizontal ? s->AddXY(values[i], i) : s->AddXY(i, values[i]);
    s->Brush()->SetStyle(bsClear);
    s->Pen()->SetVisible(false);
    s->LinesPen()->SetVisible(true);
    g.Draw();
    // Nothing else draws lines: each separator's far end, along the bars.
    std::vector<int> ends, want;
    for (const QString& l : g.Lines("LineTo(")) {
      const QStringList xy = l.mid(7).chopped(1).split(',');
      ends.push_back((horizontal ? xy[0] : xy[1]).toInt());
    }
    for (int i = 1; i < 4; ++i)
      want.push_back(horizontal ? std::min(s->CalcXPos(i) + 1, s->CalcXPos(i - 1)) + 1
                                : std::max(s->CalcYPos(i), s->CalcYPos(i - 1)) - 1);
    EXPECT_EQ(ends, want);
  }
}

TEST(HistogramSeries, OutlineSeparatorsAndTransparency) {
  THistogramChart c(new THistogramSeries(nullptr));
  for (double y : {3, 5, 2, 4, 1}) c.Bars->Add(y);
  c.Bars->Pen()->SetColor(clBlack);
  c.Bars->LinesPen()->SetColor(clBlue);
  EXPECT_FALSE(c.Bars->LinesPen()->Visible()) << "separators start hidden";
  c.Bars->SetSubGallery(3);
  EXPECT_TRUE(c.Bars->LinesPen()->Visible());
  QImage img = c.Render(400, 300);
  TFunctionChart::Keep(img, "histogram_lines");
  TChartDrawContext ctx = MakeChartDrawContext(c.Bars);
  // A blue separator between bars 0 and 1, a black step on top of bar 1.
  const int row = ctx.VertMap.EndPixel - 5;
  int blue = 0;
  for (int x = ctx.ChartRect.Left; x < ctx.ChartRect.Right; ++x)
    if (qBlue(img.pixel(x, row)) > 200 && qRed(img.pixel(x, row)) < 80) ++blue;
  EXPECT_EQ(blue, 4) << "one separator between each pair of bars";
  const int top1 = ctx.VertMap.CalcPosValue(5), mid1 = ctx.HorizMap.CalcPosValue(1);
  EXPECT_EQ(QColor(img.pixel(mid1, top1)).rgb() & 0xFFFFFF, 0u) << "the border runs along the top";
  // Transparency lets the white back show through the fill.
  c.Bars->SetSubGallery(4);
  EXPECT_EQ(c.Bars->Transparency(), 30);
  img = c.Render(400, 300);
  const QRgb fill = img.pixel(mid1, ctx.VertMap.CalcPosValue(2));
  EXPECT_GT(qGreen(fill), 20);
  EXPECT_LT(qGreen(fill), 200);
  EXPECT_GT(qRed(fill), 200);
  c.Bars->SetSubGallery(1);
  EXPECT_EQ(c.Bars->Brush()->Style(), bsClear);
  c.Bars->SetSubGallery(2);
  EXPECT_FALSE(c.Bars->Pen()->Visible());
  EXPECT_EQ(c.Bars->CreateSubGallery().size(), 5);
}

// The legend shows the chart's own symbol: the legend's symbol pen, when it has one, outlines
// it, as for any series.
TEST(HistogramSeries, LegendSymbolIsTheChartsOwn) {
  THistogramChart c(new THistogramSeries(nullptr));
  for (double y : {3, 5, 2}) c.Bars->Add(y);
  c.Chart->Legend()->SetVisible(true);
  c.Chart->Legend()->SetLegendStyle(lsSeries);
  TLegendSymbol* symbol = c.Chart->Legend()->Symbol();
  symbol->SetDefaultPen(false);
  symbol->Pen()->SetColor(clBlue);
  symbol->Pen()->SetWidth(2);
  c.Bars->Pen()->SetColor(clBlack);
  const QImage img = c.Render(400, 300);
  TFunctionChart::Keep(img, "histogram_legend");
  TChartDrawContext ctx = MakeChartDrawContext(c.Bars);
  int blue = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = ctx.ChartRect.Right; x < img.width(); ++x) {
      const QRgb p = img.pixel(x, y);
      if (qBlue(p) > 200 && qRed(p) < 60 && qGreen(p) < 60) ++blue;
    }
  EXPECT_GT(blue, 8) << "the symbol is outlined in the legend's symbol pen";
}

// A point without a colour (a null) leaves its bar unfilled: the back wall shows through.
TEST(HistogramSeries, NullPointsAreNotFilled) {
  THistogramChart c(new THistogramSeries(nullptr));
  c.Bars->Pen()->SetVisible(false);
  for (double y : {3, 4, 2}) c.Bars->Add(y);
  c.Bars->SetValueColor(1, clNone);
  TChartBackWall* wall = c.Chart->BackWall();
  wall->SetTransparent(false);
  wall->GetGradient()->SetVisible(false);
  wall->SetColor(clYellow);
  const QImage img = c.Render(400, 300);
  TChartDrawContext ctx = MakeChartDrawContext(c.Bars);
  // Off the grid lines, which run through the bar's middle and every half unit.
  const int x = ctx.HorizMap.CalcPosValue(1) + 5;
  const QRgb inside = img.pixel(x, ctx.VertMap.CalcPosValue(2.25));
  EXPECT_EQ(QColor(inside).name(), QColor(Qt::yellow).name()) << "the null bar shows the wall";
  EXPECT_TRUE(IsRed(img.pixel(ctx.HorizMap.CalcPosValue(0), ctx.VertMap.CalcPosValue(1.5))));
}

TEST(HistogramSeries, HorizontalTwinOrdersByYAndLaysBarsAlongIt) {
  auto* bars = new THorizHistogramSeries(nullptr);
  THistogramChart c(bars);
  EXPECT_FALSE(bars->YMandatory());
  EXPECT_EQ(bars->XValues()->Order(), loNone);
  EXPECT_EQ(bars->YValues()->Order(), loAscending);
  bars->AddXY(1, 0);
  bars->AddXY(3, 1);
  bars->AddXY(4, 2);
  const QImage img = c.Render(400, 300);
  TFunctionChart::Keep(img, "histogram_horizontal");
  TChartDrawContext ctx = MakeChartDrawContext(bars);
  // A column near the left axis is red from the lowest bar to the highest.
  const int column = ctx.HorizMap.StartPixel + 3;
  int reds = 0;
  for (int y = ctx.ChartRect.Top; y < ctx.ChartRect.Bottom; ++y)
    if (IsRed(img.pixel(column, y))) ++reds;
  EXPECT_GT(reds, (ctx.ChartRect.Bottom - ctx.ChartRect.Top) * 3 / 4);
  EXPECT_EQ(bars->Clicked(ctx, ctx.HorizMap.CalcPosValue(2), ctx.VertMap.CalcPosValue(1)), 1);
}

TEST(HistogramSeries, PageActsOnTheSeries) {
  auto* bars = new THistogramSeries(nullptr);
  THistogramChart c(bars);
  bars->Add(1);
  EXPECT_EQ(KivGetFormClass(bars->GetEditorClass())->Name, std::string("THistogramSeriesEditor"));
  THistogramSeriesEditor page;
  KivSetFormTag(&page, bars);
  page.show();
  EXPECT_FALSE(page.CBColorEach->isChecked());
  EXPECT_TRUE(page.BAreaColor->isEnabled());
  page.CBColorEach->click();
  EXPECT_TRUE(bars->ColorEachPoint());
  EXPECT_FALSE(page.BAreaColor->isEnabled());
  page.UDTransp->setValue(45);
  EXPECT_EQ(bars->Transparency(), 45);

  auto* copy = new THistogramSeries(nullptr);
  c.Chart->AddSeries(copy);
  bars->LinesPen()->SetVisible(true);
  bars->Brush()->SetStyle(bsClear);
  copy->Assign(bars);
  EXPECT_TRUE(copy->LinesPen()->Visible());
  EXPECT_EQ(copy->Brush()->Style(), bsClear);
  EXPECT_EQ(copy->Transparency(), 45);
}

TEST(HistogramSeries, Picture) {
  TFunctionChart c;
  std::vector<double> ys;
  for (int i = 0; i < 400; ++i) ys.push_back(std::sin(i * 1.7) * std::cos(i * 0.31) * 30 + (i % 13));
  c.SetValues(ys);
  c.Source->SetActive(false);
  auto* bars = new THistogramSeries(c.Chart);
  c.Chart->AddSeries(bars);
  bars->LinesPen()->SetVisible(true);
  bars->SetFunction(new THistogramFunction(c.Chart));
  bars->SetDataSource(c.Source);
  bars->CheckDataSource();
  EXPECT_EQ(bars->Count(), 20);
  TFunctionChart::Keep(c.Render(), "histogram_function");
}

}  // namespace
