// The candle series: which candles are up and down, what each style draws (through the
// recording canvas), the hit test, the vertical range, the gallery variants, chart files, and
// the picture a user sees.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <memory>

#include "OhlcTestEnv.h"
#include "BigCandl.h"
#include "CandleCh.h"
#include "KivRecCanvas.h"
#include "KivStore.h"
#include "Streams.h"

namespace {

struct Candle {
  double Open, High, Low, Close;
};

// Values 0..100 on both axes of a 100 x 100 rectangle: Y pixel = 100 - value.
struct CandleDraw : testing::Test {
  TKivRecordingCanvas canvas;
  TChartDrawContext context;

  CandleDraw() {
    context.Canvas = &canvas;
    context.HorizMap = TAxisMap::Make(0, 100, 0, 100, true);
    context.VertMap = TAxisMap::Make(0, 100, 0, 100, false);
    context.ChartRect = TRect{0, 0, 100, 100};
  }
  QStringList Draw(TCandleSeries& s, const QString& pattern = "^(MoveTo|LineTo|Rectangle|GradientFill)") {
    canvas.Log.clear();
    s.Draw(context);
    return canvas.Log.filter(QRegularExpression(pattern));
  }
};

void AddAll(TCandleSeries& s, std::initializer_list<Candle> candles, double x0 = 10, double step = 20) {
  double x = x0;
  for (const Candle& c : candles) {
    s.AddOHLC(x, c.Open, c.High, c.Low, c.Close);
    x += step;
  }
}

}  // namespace

TEST(CandleSeries, UpAndDownFollowTheColorStyle) {
  struct Case {
    const char* Name;
    TCandleColorStyle Style;
    std::vector<Candle> Candles;
    bool LastIsUp;
  };
  const Case cases[] = {
      {"close above open", cssRelativeToOpen, {{10, 12, 9, 11}}, true},
      {"close below open", cssRelativeToOpen, {{11, 12, 9, 10}}, false},
      {"flat first candle is up", cssRelativeToOpen, {{10, 12, 9, 10}}, true},
      {"flat after a lower close", cssRelativeToOpen, {{8, 10, 7, 9}, {10, 12, 9, 10}}, true},
      {"flat after a higher close", cssRelativeToOpen, {{12, 13, 10, 11}, {10, 12, 9, 10}}, false},
      // The tie goes back to the candle before, which is judged by its own open first.
      {"flat after an equal close", cssRelativeToOpen, {{12, 13, 9, 10}, {10, 12, 9, 10}}, false},
      {"previous close lower", cssRelativeToClose, {{8, 10, 7, 9}, {12, 13, 9, 10}}, true},
      {"previous close higher", cssRelativeToClose, {{8, 12, 7, 11}, {9, 13, 9, 10}}, false},
      {"first candle by its open", cssRelativeToClose, {{11, 12, 9, 10}}, false},
      {"equal closes go back", cssRelativeToClose, {{11, 12, 9, 10}, {5, 12, 5, 10}, {20, 21, 9, 10}}, false},
  };
  for (const Case& c : cases) {
    TCandleSeries s(nullptr);
    s.SetColorStyle(c.Style);
    for (const Candle& k : c.Candles) s.AddOHLC(k.Open, k.High, k.Low, k.Close);
    const int last = s.Count() - 1;
    EXPECT_EQ(s.IsUpCandle(last), c.LastIsUp) << c.Name;
    EXPECT_EQ(s.CalculateGradient(last), c.LastIsUp ? s.UpCloseGradient() : s.DownCloseGradient()) << c.Name;
    EXPECT_EQ(s.CalculateColor(last), c.LastIsUp ? TColor(0xFFFFFF) : TColor(0x0000FF)) << c.Name;
  }
}

TEST(CandleSeries, OwnPointColourWinsAndLongTiesDoNotRecurse) {
  TCandleSeries s(nullptr);
  s.AddOHLC(10, 12, 9, 11);
  s.AddOHLC(11, 12, 9, 10);
  s.SetValueColor(1, clGreen);
  EXPECT_EQ(s.CalculateColor(1), clGreen);
  EXPECT_EQ(s.LegendItemColor(1), clGreen);
  s.SetUpCloseColor(clYellow);
  EXPECT_EQ(s.UpCloseGradient()->StartColor(), clYellow);
  EXPECT_EQ(s.CalculateColor(0), clYellow);

  // A long flat market: each candle defers to the one before, down to the first.
  TCandleSeries flat(nullptr);
  flat.SetColorStyle(cssRelativeToClose);
  flat.AddOHLC(11, 12, 9, 10);
  for (int i = 0; i < 300000; ++i) flat.AddOHLC(10, 10, 10, 10);
  EXPECT_FALSE(flat.IsUpCandle(flat.Count() - 1));

  // Asked candle by candle the decisions are kept, and made again when a value or the colour
  // style that decided them changes.
  for (int i = 1; i < flat.Count(); i += 1000) ASSERT_FALSE(flat.IsUpCandle(i)) << i;
  flat.OpenValues()->SetValue(0, 7);  // the first candle turns up, and the run after it
  for (int i = 1; i < flat.Count(); i += 1000) ASSERT_TRUE(flat.IsUpCandle(i)) << i;
  flat.SetColorStyle(cssRelativeToOpen);
  flat.CloseValues()->SetValue(0, 12);  // above every close after it: the run turns down
  EXPECT_FALSE(flat.IsUpCandle(flat.Count() - 1));
  flat.CloseValues()->SetValue(0, 8);  // below them: up again
  EXPECT_TRUE(flat.IsUpCandle(flat.Count() - 1));
  // A change seen by a range read first (which takes the list's change mark) still counts.
  for (const double close : {12.0, 8.0}) {
    flat.SetYValue(0, close);
    flat.CloseValues()->GetMinValue();
    EXPECT_EQ(flat.IsUpCandle(flat.Count() - 1), close < 10) << close;
  }
  flat.AddOHLC(10, 12, 9, 9);  // one more candle, down by its own values: the decisions cover it
  EXPECT_FALSE(flat.IsUpCandle(flat.Count() - 1));
  EXPECT_TRUE(flat.IsUpCandle(flat.Count() - 2));
}

// A run of ties is decided once while drawing, front to back: the bodies get the colours each
// candle gets when asked alone (walking back over the ties), in either colour style.
TEST_F(CandleDraw, DrawnColoursMatchTheRuleAcrossTies) {
  struct BodyColours : TKivRecordingCanvas {
    QString Colours;
    void Rectangle(int X0, int Y0, int X1, int Y1) override {
      TKivRecordingCanvas::Rectangle(X0, Y0, X1, Y1);
      Colours += Brush()->Color() == TColor(0xFFFFFF) ? 'U' : Brush()->Color() == TColor(0x0000FF) ? 'D' : '?';
    }
  };
  struct Case {
    const char* Name;
    TCandleColorStyle Style;
    std::vector<double> Opens, Closes;
    const char* Expected;
  };
  const Case cases[] = {
      {"ties to the open defer to the close before", cssRelativeToOpen,
       {10, 12, 8, 8, 30, 35, 40, 35}, {20, 11, 8, 8, 35, 35, 35, 35}, "UDDDUUDD"},
      {"a flat start is up, ties carry it", cssRelativeToOpen, {50, 50, 50, 45}, {50, 50, 50, 45}, "UUUD"},
      {"equal closes keep the last change", cssRelativeToClose,
       {5, 5, 5, 5, 5, 5, 5, 5}, {50, 40, 40, 40, 60, 60, 30, 30}, "UDDDUUDD"},
      {"the first candle by its open, then its ties", cssRelativeToClose, {60, 0, 0, 0}, {50, 50, 50, 55},
       "DDDU"},
  };
  for (const Case& c : cases) {
    TCandleSeries s(nullptr);
    s.SetColorStyle(c.Style);
    for (size_t i = 0; i < c.Opens.size(); ++i) {
      const double o = c.Opens[i], cl = c.Closes[i];
      s.AddOHLC(double(10 + 10 * i), o, std::max(o, cl), std::min(o, cl), cl);
    }
    BodyColours bodies;
    context.Canvas = &bodies;
    s.Draw(context);
    QString walked;
    for (int i = 0; i < s.Count(); ++i) walked += s.IsUpCandle(i) ? 'U' : 'D';
    EXPECT_EQ(bodies.Colours, QString(c.Expected)) << c.Name;
    EXPECT_EQ(walked, QString(c.Expected)) << c.Name;
  }
  context.Canvas = &canvas;
}

TEST_F(CandleDraw, EachStyleDrawsItsShapes) {
  TCandleSeries s(nullptr);
  // X 10, open 20, high 50, low 10, close 40: pixels open 80, close 60, high 50, low 90.
  AddAll(s, {{20, 50, 10, 40}});
  // Wick from the low up to the high, then the body one pixel wider on the right (the
  // rectangle leaves out its right and bottom edges).
  EXPECT_EQ(Draw(s), (QStringList{"MoveTo(10,90)", "LineTo(10,50)", "Rectangle(8,60,13,80)"}));
  s.CandlePen()->SetVisible(false);
  EXPECT_EQ(Draw(s).filter("Rectangle"), QStringList{"Rectangle(8,59,13,80)"});
  s.CandlePen()->SetVisible(true);

  s.SetCandleStyle(csOpenClose);
  EXPECT_EQ(Draw(s), QStringList{"Rectangle(8,60,13,80)"});

  s.SetCandleStyle(csCandleBar);
  const QStringList bar{"MoveTo(10,90)", "LineTo(10,50)", "MoveTo(10,80)",
                        "LineTo(7,80)",  "MoveTo(10,60)", "LineTo(13,60)"};
  EXPECT_EQ(Draw(s), bar);
  s.SetShowOpenTick(false);
  EXPECT_EQ(Draw(s), (QStringList{"MoveTo(10,90)", "LineTo(10,50)", "MoveTo(10,60)", "LineTo(13,60)"}));
  s.SetShowCloseTick(false);
  EXPECT_EQ(Draw(s), (QStringList{"MoveTo(10,90)", "LineTo(10,50)"}));

  // An odd width puts the extra pixel on the right.
  s.SetCandleStyle(csCandleStick);
  s.SetCandleWidth(5);
  EXPECT_EQ(Draw(s).filter("Rectangle"), QStringList{"Rectangle(8,60,14,80)"});
}

TEST_F(CandleDraw, FlatBodyKeepsOnePixelRow) {
  TCandleSeries s(nullptr);
  AddAll(s, {{30, 50, 10, 30}});
  EXPECT_EQ(Draw(s).filter("Rectangle"), QStringList{"Rectangle(8,69,13,70)"});
  // Without an outline the fill leaves a row out, so the top moves up one more.
  s.CandlePen()->SetVisible(false);
  EXPECT_EQ(Draw(s).filter("Rectangle"), QStringList{"Rectangle(8,68,13,70)"});
}

// A null candle keeps its place in every style but the line: drawn where its prices are, in
// its colour none, body and bar alike.
TEST_F(CandleDraw, NullCandlesAreDrawnInColourNone) {
  struct Colours : TKivRecordingCanvas {
    std::vector<TColor> Fills, Lines;
    void Rectangle(int X0, int Y0, int X1, int Y1) override {
      TKivRecordingCanvas::Rectangle(X0, Y0, X1, Y1);
      Fills.push_back(Brush()->Color());
    }
    void LineTo(int X, int Y) override {
      TKivRecordingCanvas::LineTo(X, Y);
      Lines.push_back(Pen()->Color());
    }
  };
  const TColor up = 0xFFFFFF;
  struct Case {
    TCandleStyle Style;
    std::vector<TColor> Fills, Lines;  // per candle, the null one in the middle
  } cases[] = {
      {csCandleStick, {up, clNone, up}, {}},
      {csOpenClose, {up, clNone, up}, {}},
      {csCandleBar, {}, {up, up, up, clNone, clNone, clNone, up, up, up}},
  };
  TCandleSeries s(nullptr);
  AddAll(s, {{20, 50, 10, 40}, {40, 60, 20, 30}, {30, 70, 1, 50}});
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.Style));
    s.SetCandleStyle(c.Style);
    s.SetNull(1, false);
    const QStringList whole = Draw(s);
    s.SetNull(1);
    Colours colours;
    context.Canvas = &colours;
    s.Draw(context);
    context.Canvas = &canvas;
    EXPECT_EQ(colours.Log.filter(QRegularExpression("^(MoveTo|LineTo|Rectangle|GradientFill)")), whole);
    EXPECT_EQ(colours.Fills, c.Fills);
    if (!c.Lines.empty()) { EXPECT_EQ(colours.Lines, c.Lines); }
  }
  // The line runs into no null close; the next segment starts from it all the same.
  s.SetCandleStyle(csLine);
  EXPECT_EQ(Draw(s), (QStringList{"MoveTo(30,70)", "LineTo(50,50)"}));
}

TEST_F(CandleDraw, LineStyleJoinsClosesAndNarrowsTheRange) {
  TCandleSeries s(nullptr);
  AddAll(s, {{20, 90, 5, 40}, {40, 60, 20, 30}, {30, 70, 1, 50}});
  s.SetCandleStyle(csLine);
  EXPECT_FALSE(s.Pointer()->Visible());
  EXPECT_EQ(Draw(s), (QStringList{"MoveTo(10,60)", "LineTo(30,70)", "MoveTo(30,70)", "LineTo(50,50)"}));
  EXPECT_EQ(s.MaxYValue(), 50);
  EXPECT_EQ(s.MinYValue(), 30);
  s.SetCandleStyle(csCandleStick);
  EXPECT_TRUE(s.Pointer()->Visible());
  EXPECT_EQ(s.MaxYValue(), 90);
  EXPECT_EQ(s.MinYValue(), 1);
}

TEST_F(CandleDraw, VisibleGradientFillsTheBodyBeforeTheOutline) {
  TCandleSeries s(nullptr);
  AddAll(s, {{20, 50, 10, 40}, {40, 50, 10, 20}});
  s.UpCloseGradient()->SetVisible(true);
  s.UpCloseGradient()->SetEndColor(clBlue);
  const QStringList log = Draw(s, "^(GradientFill|Rectangle)");
  // The up candle takes its gradient; the down one, whose gradient is hidden, none.
  ASSERT_EQ(log.size(), 3);
  EXPECT_TRUE(log[0].startsWith("GradientFill(8,60,13,80,ffffff,ff0000")) << log[0].toStdString();
  EXPECT_EQ(log[1], "Rectangle(8,60,13,80)");
  EXPECT_EQ(log[2], "Rectangle(28,60,33,80)");
}

TEST_F(CandleDraw, ClicksFindWhatIsDrawn) {
  TCandleSeries s(nullptr);
  AddAll(s, {{20, 50, 10, 40}, {40, 60, 20, 30}});
  struct Case {
    TCandleStyle Style;
    int X, Y, Want;
  };
  const Case cases[] = {
      {csCandleStick, 10, 55, 0},   // upper wick
      {csCandleStick, 8, 70, 0},    // body
      {csCandleStick, 20, 70, -1},  // between the candles
      {csOpenClose, 10, 55, -1},    // no wick to hit
      {csOpenClose, 31, 65, 1},     // the second body
      {csCandleBar, 8, 80, 0},      // open tick
      {csCandleBar, 12, 60, 0},     // close tick
      {csCandleBar, 8, 70, -1},     // no body
      {csLine, 20, 65, 1},          // on the segment that leads to the second close
      {csLine, 10, 80, -1},
  };
  for (const Case& c : cases) {
    s.SetCandleStyle(c.Style);
    EXPECT_EQ(s.Clicked(context, c.X, c.Y), c.Want) << int(c.Style) << " at " << c.X << "," << c.Y;
  }
  TCandleSeries empty(nullptr);
  EXPECT_EQ(empty.Clicked(context, 10, 55), -1);
}

TEST_F(CandleDraw, LegendSymbolIsABodyWithWicks) {
  TCandleSeries s(nullptr);
  AddAll(s, {{20, 50, 10, 40}});
  canvas.Log.clear();
  s.DrawLegendShape(&canvas, 0, TRect{0, 0, 20, 10});
  EXPECT_EQ(canvas.Log, (QStringList{"Rectangle(3,2,17,8)", "MoveTo(10,0)", "LineTo(10,2)", "MoveTo(10,8)",
                                     "LineTo(10,10)"}));
}

TEST(CandleSeries, GalleryVariants) {
  TChartOnForm f;
  auto* s = f.Add<TCandleSeries>("Candles");
  EXPECT_EQ(s->CreateSubGallery(),
            (QStringList{"Normal", "Bar", "No Open", "No Close", "No Border", "Line"}));
  s->CandlePen()->SetVisible(false);
  s->SetSubGallery(2);
  EXPECT_EQ(s->CandleStyle(), csCandleBar);
  EXPECT_FALSE(s->ShowOpenTick());
  EXPECT_TRUE(s->ShowCloseTick());
  EXPECT_TRUE(s->CandlePen()->Visible());
  // The gallery's 3D setting reached the sample first: up and down take the chart's colours.
  EXPECT_EQ(s->DownCloseColor(), f.Chart->GetDefaultColor(0));
  EXPECT_EQ(s->UpCloseColor(), f.Chart->GetDefaultColor(4));
  s->SetSubGallery(4);
  EXPECT_EQ(s->CandleStyle(), csCandleStick);
  EXPECT_FALSE(s->CandlePen()->Visible());
  s->SetSubGallery(5);
  EXPECT_EQ(s->CandleStyle(), csLine);

  auto* grey = f.Add<TCandleSeries>("Disabled");
  grey->PrepareForGallery(false);
  EXPECT_EQ(grey->Count(), 4);
  EXPECT_EQ(grey->UpCloseColor(), TColor(0xC0C0C0));
  EXPECT_EQ(grey->DownCloseColor(), TColor(0x808080));
  EXPECT_EQ(grey->CandleWidth(), 12);
  EXPECT_EQ(grey->CandlePen()->Width(), 2);
  EXPECT_FALSE(grey->ColorEachPoint());
}

TEST(CandleSeries, ChartFileAndAssignKeepTheLook) {
  for (const bool asText : {false, true}) {
    TChartOnForm f;
    f.Chart->SetName("Chart1");
    auto* s = f.Add<TBigCandleSeries>("Big");
    s->AddOHLC(45000, 10, 14, 9, 12);
    s->SetCandleStyle(csOpenClose);
    s->SetCandleWidth(7);
    s->SetColorStyle(cssRelativeToClose);
    s->SetDraw3D(true);
    s->SetDark3D(false);
    s->SetShowOpenTick(false);
    s->SetDownCloseColor(clNavy);
    s->HighLowPen()->SetColor(clGreen);
    s->CandlePen()->SetWidth(3);
    s->SetHorizGap(5);
    auto* plain = f.Add<TCandleSeries>("Plain");
    plain->AddOHLC(45000, 1, 2, 0.5, 1.5);
    TMemoryStream stream;
    SaveChartToStream(f.Chart, stream, true, asText);
    stream.Seek(0, soBeginning);
    TCustomAxisPanel* loaded = nullptr;
    LoadChartFromStream(loaded, stream);
    ASSERT_NE(loaded, nullptr);
    std::unique_ptr<TCustomAxisPanel> owned(loaded);
    auto* b = dynamic_cast<TBigCandleSeries*>(loaded->Series(0));
    ASSERT_NE(b, nullptr);
    TCandleSeries copy(nullptr);
    copy.Assign(b);
    for (const TCandleSeries* c : std::initializer_list<const TCandleSeries*>{b, &copy}) {
      EXPECT_EQ(c->CandleStyle(), csOpenClose);
      EXPECT_EQ(c->CandleWidth(), 7);
      EXPECT_EQ(c->ColorStyle(), cssRelativeToClose);
      EXPECT_TRUE(c->Draw3D());
      EXPECT_FALSE(c->Dark3D());
      EXPECT_FALSE(c->ShowOpenTick());
      EXPECT_EQ(c->DownCloseColor(), clNavy);
      EXPECT_EQ(c->UpCloseColor(), TColor(0xFFFFFF));
      EXPECT_EQ(c->HighLowPen()->Color(), clGreen);
      EXPECT_EQ(c->CandlePen()->Width(), 3);
      EXPECT_EQ(c->Count(), 1);
    }
    EXPECT_EQ(b->HorizGap(), 5);
    EXPECT_EQ(b->VertGap(), 6);
    // A copy of a big candle series (a clone) keeps its gaps as well.
    TBigCandleSeries big(nullptr);
    b->SetVertGap(9);
    big.Assign(b);
    EXPECT_EQ(std::make_pair(big.HorizGap(), big.VertGap()), std::make_pair(5, 9));
    // Defaults come back as defaults: the automatic wick colour, white up and red down.
    auto* p = dynamic_cast<TCandleSeries*>(loaded->Series(1));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->HighLowPen()->Color(), clDefault);
    EXPECT_EQ(p->UpCloseColor(), TColor(0xFFFFFF));
    EXPECT_EQ(p->DownCloseColor(), TColor(0x0000FF));
    EXPECT_FALSE(p->Draw3D());
    EXPECT_TRUE(p->CandlePen()->Visible());
  }
}

TEST(CandleSeries, PictureShowsUpAndDownBodiesAndDarkWicks) {
  TChartOnForm f(400, 300);
  f.Chart->SetView3D(false);
  f.Chart->Legend()->SetVisible(false);
  auto* s = f.Add<TCandleSeries>("Candles");
  s->SetCandleWidth(16);
  AddAll(*s, {{20, 60, 10, 50}, {50, 70, 30, 40}, {40, 90, 35, 80}, {80, 85, 20, 30}}, 1, 1);
  const QImage image = f.Render();
  TChartOnForm::Keep(image, "candles");
  auto at = [&](int i, double value) {
    return image.pixelColor(s->CalcXPos(i) + 4, s->CalcYPosValue(value));
  };
  // Up bodies are white, down bodies red; the wick above a body is the black high-low pen.
  EXPECT_EQ(at(0, 35), QColor(Qt::white));
  EXPECT_EQ(at(1, 45), QColor(Qt::red));
  EXPECT_EQ(at(3, 55), QColor(Qt::red));
  EXPECT_EQ(image.pixelColor(s->CalcXPos(2), s->CalcYPosValue(87)), QColor(Qt::black));
  // Beside the upper wick there is only the chart's back.
  EXPECT_NE(image.pixelColor(s->CalcXPos(2) + 5, s->CalcYPosValue(87)), QColor(Qt::black));
}

TEST(CandleSeries, SolidBodiesIn3DAndBarsInTheCandleColour) {
  TChartOnForm f(400, 300);
  f.Chart->SetView3D(true);
  f.Chart->Legend()->SetVisible(false);
  auto* s = f.Add<TCandleSeries>("Candles");
  s->SetCandleWidth(16);
  s->SetDraw3D(true);
  AddAll(*s, {{20, 60, 10, 50}, {50, 70, 30, 40}, {40, 90, 35, 80}, {80, 85, 20, 30}}, 1, 1);
  QImage image = f.Render();
  TChartOnForm::Keep(image, "candles-3d");
  // The front face of a down body at the series' front depth is red.
  TPoint p = f.Chart->Canvas()->Calculate3DPosition(s->CalcXPos(3) + 2, s->CalcYPosValue(55), s->StartZ);
  EXPECT_EQ(image.pixelColor(p.x, p.y), QColor(Qt::red));

  f.Chart->SetView3D(false);
  s->SetCandleStyle(csCandleBar);
  s->CandlePen()->SetWidth(2);
  image = f.Render();
  TChartOnForm::Keep(image, "candles-bar");
  // Bars take the candle colour: the down bar's stem is red, the up bar's white.
  EXPECT_EQ(image.pixelColor(s->CalcXPos(3), s->CalcYPosValue(50)), QColor(Qt::red));
}

TEST(BigCandleSeries, FourPriceMarksAroundTheCandle) {
  TChartOnForm f(400, 300);
  f.Chart->SetView3D(false);
  f.Chart->Legend()->SetVisible(false);
  auto* canvas = new TKivRecordingCanvas;
  f.Chart->SetInternalCanvas(canvas);
  auto* s = f.Add<TBigCandleSeries>("Big");
  EXPECT_TRUE(s->Marks()->Visible());
  EXPECT_EQ(s->Marks()->ArrowLength(), 0);
  s->AddOHLC(1, 21.7, 63.3, 11.1, 52.9);
  s->AddOHLC(2, 52.2, 71.4, 33.3, 41.6);
  f.Chart->Draw();
  // Where each price text was drawn (once each).
  auto where = [&](const QString& text) {
    QList<QPoint> found;
    for (const QString& l : canvas->Log)
      if (l.startsWith("TextOut(") && l.section(',', 2, 2) == text)
        found << QPoint(l.section('(', 1).section(',', 0, 0).toInt(), l.section(',', 1, 1).toInt());
    EXPECT_EQ(found.size(), 1) << text.toStdString();
    return found.value(0);
  };
  const QPoint open = where("21.7"), close = where("52.9"), high = where("63.3"), low = where("11.1");
  const int x = s->CalcXPos(0);
  EXPECT_LT(open.x(), x);
  EXPECT_GT(close.x(), x);
  EXPECT_EQ(high.x(), close.x());
  EXPECT_EQ(low.x(), close.x());
  EXPECT_LT(high.y(), close.y());
  EXPECT_GT(low.y(), open.y());
  for (const char* other : {"52.2", "71.4", "33.3", "41.6"}) where(other);
}

// The candles ask the margins of the point series they are (the pointer's); their width adds
// none of its own.
TEST(CandleSeries, CandleWidthAddsNoMargins) {
  auto margins = [](int width, TCandleStyle style) {
    TCandleSeries s(nullptr);
    s.SetCandleStyle(style);
    s.SetCandleWidth(width);
    s.AddCandle(1, 10, 12, 9, 11);
    int left = 0, right = 0;
    s.CalcHorizMargins(left, right);
    return std::make_pair(left, right);
  };
  for (TCandleStyle style : {csCandleStick, csCandleBar, csOpenClose}) {
    SCOPED_TRACE(style);
    EXPECT_EQ(margins(40, style), margins(4, style));
    EXPECT_LT(margins(40, style).first, 21);
  }
}
