// The error, error bar and high-low series: whisker geometry per style, cap widths, whiskers of
// negative bars, the vertical range, the band of the high-low series with its lines and their
// colours, its hit test, chart files, and the pictures a user sees.
#include <memory>

#include "ErrorBar.h"
#include "KivChart.h"
#include "KivProCo.h"
#include "KivStore.h"
#include "Numeric.h"
#include "RangeTestEnv.h"
#include "Streams.h"
#include "ChartReload.h"

namespace {

// A whisker-only series with one point at (50, 50), error 10 (10 pixels), caps 8 pixels wide.
struct ErrorDraw : RangeDraw {
  TErrorSeries s{nullptr};
  ErrorDraw() {
    s.SetMultiBar(mbNone);
    s.SetErrorWidthUnits(ewuPixels);
    s.SetErrorWidth(8);
    s.AddErrorBar(50, 50, 10);
  }
  QStringList Lines() { return Draw(s, "^(MoveTo|LineTo)"); }
};

QStringList Vertical(int x, int y, int end, int half) {
  return {QString("MoveTo(%1,%2)").arg(x).arg(y), QString("LineTo(%1,%2)").arg(x).arg(end),
          QString("MoveTo(%1,%2)").arg(x - half).arg(end), QString("LineTo(%1,%2)").arg(x + half).arg(end)};
}

QStringList Horizontal(int x, int y, int end, int half) {
  return {QString("MoveTo(%1,%2)").arg(x).arg(y), QString("LineTo(%1,%2)").arg(end).arg(y),
          QString("MoveTo(%1,%2)").arg(end).arg(y - half), QString("LineTo(%1,%2)").arg(end).arg(y + half)};
}

}  // namespace

TEST_F(ErrorDraw, EachStyleDrawsItsWhiskersAndCaps) {
  struct Case {
    TErrorSeriesStyle Style;
    QStringList Lines;
  };
  const Case cases[] = {
      {essLeft, Horizontal(50, 50, 40, 4)},
      {essRight, Horizontal(50, 50, 60, 4)},
      {essLeftRight, Horizontal(50, 50, 40, 4) + Horizontal(50, 50, 60, 4)},
      {essTop, Vertical(50, 50, 40, 4)},
      {essBottom, Vertical(50, 50, 60, 4)},
      {essTopBottom, Vertical(50, 50, 40, 4) + Vertical(50, 50, 60, 4)},
  };
  for (const Case& c : cases) {
    s.SetErrorStyle(c.Style);
    EXPECT_EQ(Lines(), c.Lines) << c.Style;
  }
  // No bar is drawn, whatever the style.
  EXPECT_TRUE(Draw(s, "^Rectangle").isEmpty());
}

TEST_F(ErrorDraw, ZeroErrorDrawsNothingAndNegativeErrorsTakeTheirSize) {
  s.SetErrorStyle(essTop);
  s.SetErrorValue(0, 0);
  EXPECT_TRUE(Lines().isEmpty());
  s.SetErrorValue(0, -10);
  EXPECT_EQ(Lines(), Vertical(50, 50, 40, 4));
  s.ErrorPen()->SetVisible(false);
  EXPECT_TRUE(Lines().isEmpty());
}

TEST_F(ErrorDraw, CapWidthFollowsTheUnits) {
  s.SetErrorStyle(essTop);
  Draw(s);
  const int bar = s.BarRect.Right - s.BarRect.Left;
  ASSERT_GT(bar, 10);
  struct Case {
    int Width;
    TErrorWidthUnits Units;
    int Cap;
  };
  const Case cases[] = {
      {0, ewuPercent, bar},  // as wide as the bar
      {0, ewuPixels, bar},
      {50, ewuPercent, int(Round(bar * 0.5))},
      {50, ewuPixels, 50},
  };
  for (const Case& c : cases) {
    s.SetErrorWidth(c.Width);
    s.SetErrorWidthUnits(c.Units);
    EXPECT_EQ(Lines(), Vertical(50, 50, 40, c.Cap / 2)) << c.Width << " " << c.Units;
  }
}

TEST_F(RangeDraw, NegativeBarsPointTheirWhiskersAwayFromTheOrigin) {
  context.VertMap = TAxisMap::Make(-50, 50, 0, 100, false);  // value v at pixel 50 - v
  TErrorBarSeries bar(nullptr);
  TErrorSeries whiskers(nullptr);
  for (TCustomErrorSeries* s : {static_cast<TCustomErrorSeries*>(&bar), static_cast<TCustomErrorSeries*>(&whiskers)}) {
    s->SetMultiBar(mbNone);
    s->SetErrorStyle(essTop);
    s->SetErrorWidthUnits(ewuPixels);
    s->SetErrorWidth(8);
    s->AddErrorBar(50, -20, 10);
  }
  EXPECT_EQ(bar.ErrorStyle(), essTop);
  EXPECT_TRUE(bar.DrawsBar());
  // The bar from the origin down to -20, then its whisker further down.
  const QStringList drawn = Draw(bar, "^(MoveTo|LineTo|Rectangle)");
  ASSERT_FALSE(drawn.isEmpty());
  EXPECT_TRUE(drawn.first().startsWith("Rectangle(")) << drawn.join(' ').toStdString();
  EXPECT_EQ(drawn.mid(1), Vertical(50, 70, 80, 4));
  // Without a bar the whisker of essTop goes up all the same.
  EXPECT_EQ(Draw(whiskers, "^(MoveTo|LineTo)"), Vertical(50, 70, 60, 4));
}

TEST_F(RangeDraw, StackedToHundredDrawsEveryWhiskerAtHundred) {
  // A stack is made of the chart's series: the series stands in a chart.
  TComponent form(nullptr);
  auto* chart = new TChart(&form);
  auto* stacked = new TErrorSeries(&form);
  chart->AddSeries(stacked);
  TErrorSeries& s = *stacked;
  s.SetMultiBar(mbStacked100);
  s.SetErrorStyle(essBottom);
  s.SetErrorWidthUnits(ewuPixels);
  s.SetErrorWidth(2);
  s.AddErrorBar(30, 40, 5);
  s.AddErrorBar(70, 20, 5);
  const QStringList lines = Draw(s, "^(MoveTo|LineTo)");
  ASSERT_EQ(lines.size(), 8);
  for (int i = 0; i < 2; ++i) {
    EXPECT_TRUE(lines[4 * i].endsWith(",0)")) << lines[4 * i].toStdString();
    EXPECT_TRUE(lines[4 * i + 1].endsWith(",5)")) << lines[4 * i + 1].toStdString();
  }
}

TEST(ErrorSeries, VerticalRangeCoversTheWhiskers) {
  TErrorSeries whiskers(nullptr);
  EXPECT_EQ(whiskers.MaxYValue(), 0);
  EXPECT_EQ(whiskers.MinYValue(), 0);
  whiskers.AddErrorBar(0, 10, 2);
  whiskers.AddErrorBar(1, -5, 3);
  EXPECT_EQ(whiskers.MaxYValue(), 12);
  EXPECT_EQ(whiskers.MinYValue(), -8);

  // With bars: the bars' own range (from the origin 0), and whiskers away from 0.
  TErrorBarSeries bars(nullptr);
  bars.AddErrorBar(0, 10, 2);
  bars.AddErrorBar(1, 4, 1);
  EXPECT_EQ(bars.MaxYValue(), 12);
  EXPECT_EQ(bars.MinYValue(), 0);
  bars.AddErrorBar(2, -6, 3);
  EXPECT_EQ(bars.MinYValue(), -9);

  // A negative error draws as its size: the whiskers' range spans the same whisker. With bars the
  // error counts with its sign, away from 0.
  struct Case {
    bool Bar;
    double Y, Error, Max, Min;
  } cases[] = {
      {false, 10, -3, 13, 7}, {false, -5, -2, -3, -7}, {true, 10, -3, 10, 0}, {true, -6, -3, 0, -6},
      {true, 10, 3, 13, 0},   {true, -6, 3, 0, -9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.Bar ? "bar " : "error ") << c.Y << " +- " << c.Error);
    std::unique_ptr<TCustomErrorSeries> e;
    if (c.Bar)
      e = std::make_unique<TErrorBarSeries>(nullptr);
    else
      e = std::make_unique<TErrorSeries>(nullptr);
    e->AddErrorBar(0, c.Y, c.Error);
    EXPECT_EQ(e->MaxYValue(), c.Max);
    EXPECT_EQ(e->MinYValue(), c.Min);
  }
}

TEST_F(ErrorDraw, WhiskerColourFollowsThePointWithoutABarOnly) {
  canvas.NoteColours = true;
  s.SetErrorStyle(essTop);
  s.SetSeriesColor(clGreen);
  EXPECT_EQ(s.ErrorPen()->Color(), clGreen);
  s.SetValueColor(0, clYellow);
  EXPECT_EQ(Lines().first(), QString("MoveTo(50,50)"));
  EXPECT_TRUE(Lines().at(1).endsWith(QString("pen=%1").arg(uint(clYellow), 0, 16)));

  TErrorBarSeries bar(nullptr);
  bar.ErrorPen()->SetColor(clRed);
  bar.SetSeriesColor(clGreen);
  EXPECT_EQ(bar.ErrorPen()->Color(), clRed);
  bar.SetMultiBar(mbNone);
  bar.AddErrorBar(50, 50, 10, QString(), clYellow);
  const QStringList lines = Draw(bar, "^LineTo");
  ASSERT_FALSE(lines.isEmpty());
  EXPECT_TRUE(lines.last().endsWith(QString("pen=%1").arg(uint(clRed), 0, 16)));

  // Setting the pen of a whisker series recolours the series.
  TChartPen pen;
  pen.SetColor(clNavy);
  s.SetErrorPen(&pen);
  EXPECT_EQ(s.SeriesColor(), clNavy);
}

TEST(ErrorSeries, LegendSymbolIsAWhiskerAcrossTheBox) {
  TChartOnForm f;
  auto* canvas = new TColourRecordingCanvas;
  f.Chart->SetInternalCanvas(canvas);
  auto* s = f.Add<TErrorSeries>("Errors");
  s->AddErrorBar(1, 10, 2);
  canvas->Log.clear();
  s->DrawLegend(-1, TRect{0, 0, 20, 10});
  // At the centre, the cap the box's width, each whisker half the height less one.
  EXPECT_EQ(canvas->Log.filter(QRegularExpression("^(MoveTo|LineTo)")),
            Vertical(10, 5, 1, 10) + Vertical(10, 5, 9, 10));
  s->SetErrorStyle(essRight);
  canvas->Log.clear();
  s->DrawLegend(0, TRect{0, 0, 20, 10});
  EXPECT_EQ(canvas->Log.filter(QRegularExpression("^(MoveTo|LineTo)")), Horizontal(10, 5, 14, 10));
}

TEST(ErrorSeries, ChartFileAndAssignKeepErrorsAndSettings) {
  for (const bool asText : {false, true}) {
    TChartOnForm f;
    f.Chart->SetName("Chart1");
    auto* s = f.Add<TErrorSeries>("Errors");
    s->AddErrorBar(1, 10, 2.5);
    s->AddErrorBar(2, 12, 0.75);
    s->SetErrorStyle(essLeftRight);
    s->SetErrorWidth(40);
    s->SetErrorWidthUnits(ewuPixels);
    s->ErrorPen()->SetWidth(3);
    const std::unique_ptr<TCustomAxisPanel> loaded = ReloadedChart(f.Chart, true, asText);
    ASSERT_NE(loaded, nullptr);
    auto* l = dynamic_cast<TErrorSeries*>(loaded->Series(0));
    ASSERT_NE(l, nullptr);
    TErrorSeries copy(nullptr);
    copy.Assign(l);
    for (const TErrorSeries* c : std::initializer_list<const TErrorSeries*>{l, &copy}) {
      EXPECT_EQ(c->ErrorStyle(), essLeftRight);
      EXPECT_EQ(c->ErrorWidth(), 40);
      EXPECT_EQ(c->ErrorWidthUnits(), ewuPixels);
      EXPECT_EQ(c->ErrorPen()->Width(), 3);
    }
    ASSERT_EQ(l->Count(), 2);
    EXPECT_EQ(l->GetErrorValue(0), 2.5);
    EXPECT_EQ(l->GetErrorValue(1), 0.75);
    EXPECT_EQ(l->ErrorValues()->Name(), QString("StdError"));
  }
}

TEST(ErrorSeries, SamplesAndGallery) {
  TChartOnForm f;
  auto* s = f.Add<TErrorSeries>("Errors");
  s->FillSampleValues(10);
  ASSERT_EQ(s->Count(), 10);
  for (int i = 0; i < 10; ++i) EXPECT_GT(s->GetErrorValue(i), 0);
  EXPECT_FALSE(s->SubGalleryStack());
  EXPECT_FALSE(s->Marks()->Visible());
  s->PrepareForGallery(true);
  EXPECT_EQ(s->ErrorPen()->Color(), clBlue);  // follows the series colour
  auto* b = f.Add<TErrorBarSeries>("Bars");
  b->PrepareForGallery(false);
  EXPECT_EQ(b->ErrorPen()->Color(), clWhite);
  EXPECT_EQ(b->ErrorPen()->Width(), 2);
  EXPECT_EQ(b->SeriesColor(), clSilver);
}

// ---------------------------------------------------------------- high-low

namespace {

// Three points: (10, 80-60), (30, 70-70: high equals low), (50, 90-50).
struct HighLowDraw : RangeDraw {
  THighLowSeries s{nullptr};
  HighLowDraw() {
    canvas.NoteColours = true;
    s.SetSeriesColor(clGreen);
    s.AddHighLow(10, 80, 60, QString(), clRed);
    s.AddHighLow(30, 70, 70, QString(), clBlue);
    s.AddHighLow(50, 90, 50, QString(), clYellow);
  }
  static QString Hex(TColor c) { return QString::number(uint(c), 16); }
};

}  // namespace

TEST_F(HighLowDraw, LinesAndVerticalsTakeThePreviousPointsColour) {
  EXPECT_EQ(s.HighBrush()->Style(), bsClear);
  EXPECT_EQ(s.LowBrush()->Style(), bsClear);
  s.HighPen()->SetColor(clBlack);
  s.LowPen()->SetColor(clNavy);
  const QStringList lines = Draw(s, "^(MoveTo|LineTo|Polygon)");
  const QString black = Hex(clBlack), navy = Hex(clNavy);
  const QStringList want{
      "MoveTo(10,20)", "LineTo(30,30) pen=" + black, "MoveTo(10,40)", "LineTo(30,30) pen=" + navy,
      // The vertical of the first point, in its own (the previous) colour.
      "MoveTo(10,20)", "LineTo(10,40) pen=" + Hex(clRed),
      "MoveTo(30,30)", "LineTo(50,10) pen=" + black, "MoveTo(30,30)", "LineTo(50,50) pen=" + navy,
      "MoveTo(30,30)", "LineTo(30,30) pen=" + Hex(clBlue),
      // The last point draws its own vertical in its own colour.
      "MoveTo(50,10)", "LineTo(50,50) pen=" + Hex(clYellow)};
  EXPECT_EQ(lines, want);
}

TEST_F(HighLowDraw, BandsFillWithTheBrushOfTheirSide) {
  s.HighBrush()->SetStyle(bsSolid);
  s.LowBrush()->SetStyle(bsSolid);
  const QStringList fills = Draw(s, "^Polygon");
  ASSERT_EQ(fills.size(), 2) << fills.join('\n').toStdString();
  // Previous high, previous low, this low, this high; in the colour of the point before.
  EXPECT_EQ(fills, (QStringList{"Polygon(10,20 10,40 30,30 30,30) fill=" + Hex(clRed),
                                "Polygon(30,30 30,30 50,50 50,10) fill=" + Hex(clBlue)}));
  // See-through bands are the same fills, blended.
  s.SetTransparency(50);
  EXPECT_EQ(Draw(s, "^Polygon").size(), 2);
  s.SetTransparency(0);

  // High equal to low at the second point: only the low brush fills that band.
  s.HighBrush()->SetStyle(bsClear);
  EXPECT_EQ(Draw(s, "^Polygon"), QStringList{"Polygon(10,20 10,40 30,30 30,30) fill=" + Hex(clRed)});
  s.HighBrush()->SetStyle(bsSolid);
  s.LowBrush()->SetStyle(bsClear);
  EXPECT_EQ(Draw(s, "^Polygon"), QStringList{"Polygon(30,30 30,30 50,50 50,10) fill=" + Hex(clBlue)});
}

TEST_F(HighLowDraw, OnePointAloneDrawsNothingAndNullsBreakTheBand) {
  THighLowSeries one(nullptr);
  one.AddHighLow(10, 80, 60);
  EXPECT_TRUE(Draw(one).isEmpty());

  s.HighBrush()->SetStyle(bsSolid);
  s.SetNull(1);
  const QStringList lines = Draw(s, "^(LineTo|Polygon)");
  // No band or side line touches the null point, and its vertical is not drawn; a vertical is
  // drawn on the step after its point, so the point after the null keeps none either.
  EXPECT_EQ(lines, QStringList{"LineTo(10,40) pen=" + Hex(clRed)});
}

TEST_F(HighLowDraw, ClickedFindsTheBandAfterAPoint) {
  TChartOnForm f(300, 200);
  f.Chart->SetView3D(false);
  auto* hl = f.Add<THighLowSeries>("HL");
  hl->AddHighLow(10, 80, 60);
  hl->AddHighLow(30, 70, 40);
  hl->AddHighLow(50, 90, 50);
  f.Render();
  const int x1 = hl->CalcXPosValue(20), y1 = hl->CalcYPosValue(62);
  EXPECT_EQ(hl->Clicked(x1, y1), 1);
  EXPECT_EQ(hl->Clicked(hl->CalcXPosValue(40), hl->CalcYPosValue(60)), 2);
  EXPECT_EQ(hl->Clicked(hl->CalcXPosValue(5), hl->CalcYPosValue(70)), -1);
  EXPECT_EQ(hl->Clicked(hl->CalcXPosValue(20), hl->CalcYPosValue(95)), -1);
  THighLowSeries empty(nullptr);
  EXPECT_EQ(empty.Clicked(10, 10), -1);
}

TEST(HighLowSeries, RangeSubGalleryAndFile) {
  TChartOnForm f;
  f.Chart->SetName("Chart1");
  auto* s = f.Add<THighLowSeries>("HL");
  s->AddHighLow(1, 5, 2);
  s->AddHighLow(2, 3, -4);
  EXPECT_EQ(s->MaxYValue(), 5);
  EXPECT_EQ(s->MinYValue(), -4);
  EXPECT_EQ(s->HighValues()->Name(), QString("High"));
  EXPECT_EQ(s->LowValues()->Name(), QString("Low"));
  EXPECT_TRUE(s->IsValidSourceOf(s));
  EXPECT_EQ(s->CreateSubGallery(), (QStringList{"Normal", "Filled", "No Lines", "No High", "No Low"}));
  s->SetSubGallery(1);
  EXPECT_EQ(s->HighBrush()->Style(), bsSolid);
  for (int i = 2; i <= 4; ++i) s->SetSubGallery(i);
  EXPECT_FALSE(s->Pen()->Visible());
  EXPECT_FALSE(s->HighPen()->Visible());
  EXPECT_FALSE(s->LowPen()->Visible());
  s->SetTransparency(40);
  s->LowBrush()->SetColor(clNavy);

  const std::unique_ptr<TCustomAxisPanel> loaded = ReloadedChart(f.Chart, true, true);
  ASSERT_NE(loaded, nullptr);
  auto* l = dynamic_cast<THighLowSeries*>(loaded->Series(0));
  ASSERT_NE(l, nullptr);
  THighLowSeries copy(nullptr);
  copy.Assign(l);
  for (const THighLowSeries* c : std::initializer_list<const THighLowSeries*>{l, &copy}) {
    EXPECT_EQ(c->Transparency(), 40);
    EXPECT_EQ(c->LowBrush()->Color(), clNavy);
    EXPECT_FALSE(c->HighPen()->Visible());
  }
  ASSERT_EQ(l->Count(), 2);
  EXPECT_EQ(l->LowValues()->GetValue(1), -4);
  EXPECT_EQ(l->HighValues()->GetValue(1), 3);
}

TEST(ErrorAndHighLowPictures, WhatAUserSees) {
  TChartOnForm f(400, 300);
  f.Chart->SetView3D(false);
  auto* bars = f.Add<TErrorBarSeries>("Bars");
  bars->SetSeriesColor(clSilver);
  bars->ErrorPen()->SetColor(clRed);
  bars->ErrorPen()->SetWidth(2);
  for (int i = 0; i < 5; ++i) bars->AddErrorBar(i, i % 2 == 0 ? 30 + 10 * i : -20 - 5 * i, 8);
  QImage image = RenderAndKeep(f, "error-bars");
  // The red whiskers show beside the silver bars.
  int red = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) red += image.pixelColor(x, y) == QColor(Qt::red);
  EXPECT_GT(red, 20);

  TChartOnForm g(400, 300);
  g.Chart->SetView3D(false);
  g.Chart->Legend()->SetVisible(false);
  auto* hl = g.Add<THighLowSeries>("HL");
  hl->SetSeriesColor(clGreen);
  hl->HighBrush()->SetStyle(bsSolid);
  hl->LowBrush()->SetStyle(bsSolid);
  hl->HighPen()->SetColor(clBlue);
  hl->LowPen()->SetColor(clRed);
  const double highs[] = {50, 60, 55, 40, 45, 70};
  const double lows[] = {30, 35, 58, 45, 20, 40};
  for (int i = 0; i < 6; ++i) hl->AddHighLow(i, highs[i], lows[i]);
  image = RenderAndKeep(g, "high-low");
  // Inside the first band: the fill in the first point's colour.
  EXPECT_EQ(image.pixelColor(hl->CalcXPosValue(0.5), hl->CalcYPosValue(45)), QColor(0, 128, 0));
}

TEST(ErrorAndHighLowGallery, EveryTypeIsRegisteredAndDrawsItsSamples) {
  struct Case {
    const TClassInfo* Class;
    const char* Caption;
  };
  const Case cases[] = {
      {TErrorBarSeries::StaticClass(), "Error Bar"},
      {TErrorSeries::StaticClass(), "Error"},
      {THighLowSeries::StaticClass(), "High-Low"},
  };
  for (const Case& c : cases) {
    const TKivSeriesType* type = KivSeriesTypes().Find(c.Class);
    ASSERT_NE(type, nullptr) << c.Caption;
    EXPECT_EQ(type->Caption(), QString(c.Caption));
    EXPECT_EQ(type->Tab(), QString("Stats"));
    EXPECT_EQ(type->SampleSeriesCount, 1);
    for (const bool view3D : {false, true}) {
      TChartOnForm f(200, 150);
      f.Chart->SetView3D(view3D);
      auto* s = static_cast<TChartSeries*>(c.Class->NewComponent(f.Chart));
      f.Chart->AddSeries(s);
      s->PrepareForGallery(true);
      s->FillSampleValues();
      ASSERT_GT(s->Count(), 0) << c.Caption;
      // The legend draws each series' own symbol.
      const QImage image = f.Render();
      EXPECT_FALSE(image.isNull());
      if (view3D) TChartOnForm::Keep(image, (QString("gallery-") + c.Caption).toUtf8().constData());
      EXPECT_EQ(s->Clicked(-100, -100), -1) << c.Caption;
    }
  }
}
