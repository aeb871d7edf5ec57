// Legend layout through the recording canvas: where the items go for each side and style,
// the room the legend takes, and the hit test agreeing with what was drawn.
#include <gtest/gtest.h>

#include <QImage>
#include <QRegularExpression>
#include <algorithm>
#include <map>

#include "ChartFixture.h"
#include "ChartTexts.h"
#include "ComponentText.h"
#include "KivConst.h"
#include "KivRecCanvas.h"
#include "QtTestEnv.h"

namespace {
struct Drawn {
  int X, Y;
  QString Text;
};

struct RecordedChart : ChartFixture {
  TKivRecordingCanvas* Canvas = new TKivRecordingCanvas;
  RecordedChart() : ChartFixture(600, 400) {
    Chart->SetInternalCanvas(Canvas);
    Chart->Title()->SetVisible(false);
    Chart->SubTitle()->SetVisible(false);
    Chart->Foot()->SetVisible(false);
  }
  // Draws and returns the texts drawn inside the legend rectangle, in drawing order.
  std::vector<Drawn> DrawLegendTexts() {
    Canvas->Log.clear();
    Paint();
    static const QRegularExpression re(R"(^TextOut\((-?\d+),(-?\d+),(.*),size=)");
    std::vector<Drawn> out;
    const TRect& r = Chart->Legend()->GetRectLegend();
    for (const QString& line : Canvas->Log) {
      const auto m = re.match(line);
      if (!m.hasMatch()) continue;
      const int x = m.captured(1).toInt(), y = m.captured(2).toInt();
      if (x >= r.Left && x <= r.Right && y >= r.Top && y <= r.Bottom) out.push_back({x, y, m.captured(3)});
    }
    return out;
  }
};
}  // namespace

TEST(ChartLegend, SidesPlaceItemsAndTakeRoom) {
  struct Case {
    TLegendAlignment Align;
    bool Vertical;
  };
  for (const Case c : {Case{laLeft, true}, Case{laRight, true}, Case{laTop, false}, Case{laBottom, false}}) {
    SCOPED_TRACE(int(c.Align));
    RecordedChart f;
    TCustomChartLegend* legend = f.Chart->Legend();
    legend->SetAlignment(c.Align);
    const std::vector<Drawn> texts = f.DrawLegendTexts();
    ASSERT_EQ(texts.size(), 3u);
    const TRect& r = legend->ShapeBounds;
    const TRect& area = f.Chart->ChartArea;
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(texts[size_t(i)].Text, QString("Channel %1").arg(i + 1));
      if (i > 0 && c.Vertical) {
        EXPECT_EQ(texts[size_t(i)].X, texts[0].X);
        EXPECT_GT(texts[size_t(i)].Y, texts[size_t(i) - 1].Y);
      } else if (i > 0) {
        EXPECT_EQ(texts[size_t(i)].Y, texts[0].Y);
        EXPECT_GT(texts[size_t(i)].X, texts[size_t(i) - 1].X);
      }
      // The hit test finds the item where its text was drawn.
      EXPECT_EQ(legend->Clicked(texts[size_t(i)].X + 2, texts[size_t(i)].Y + 4), i);
    }
    EXPECT_EQ(legend->NumCols(), c.Vertical ? 1 : 3);
    switch (c.Align) {
      case laLeft:
        EXPECT_LT(r.Right, area.Left);
        break;
      case laRight:
        EXPECT_GT(r.Left, area.Right);
        break;
      case laTop:
        EXPECT_LT(r.Bottom, area.Top);
        break;
      case laBottom:
        EXPECT_GT(r.Top, area.Bottom);
        break;
    }
  }
}

TEST(ChartLegend, RightLegendLeavesItsMargin) {
  RecordedChart f;
  TCustomChartLegend* legend = f.Chart->Legend();
  f.Chart->SetAxisVisible(false);  // nothing else moves the chart rectangle
  // 3 % of the chart area's width before the legend took its room.
  legend->SetVisible(false);
  f.DrawLegendTexts();
  const int width = f.Chart->ChartArea.Right - f.Chart->ChartArea.Left;
  ASSERT_GE(width, 100);
  legend->SetVisible(true);
  f.DrawLegendTexts();
  EXPECT_EQ(legend->ShapeBounds.Left - f.Chart->ChartArea.Right, 3 * width / 100);
  // The same for a bottom legend: 4 % of the height.
  legend->SetAlignment(laBottom);
  legend->SetVisible(false);
  f.DrawLegendTexts();
  const int height = f.Chart->ChartArea.Bottom - f.Chart->ChartArea.Top;
  legend->SetVisible(true);
  f.DrawLegendTexts();
  EXPECT_EQ(legend->ShapeBounds.Top - f.Chart->ChartArea.Bottom, 4 * height / 100);
  legend->SetAlignment(laRight);
  legend->SetHorizMargin(25);
  f.DrawLegendTexts();
  EXPECT_EQ(legend->ShapeBounds.Left - f.Chart->ChartArea.Right, 25);
  legend->SetResizeChart(false);
  f.DrawLegendTexts();
  EXPECT_GT(f.Chart->ChartArea.Right, legend->ShapeBounds.Left);
}

// Items are drawn one after another in the font the legend set once: an item that leaves a
// tag open changes only itself.
TEST(ChartLegend, HtmlItemLeavesTheNextInTheLegendFont) {
  RecordedChart f;
  TCustomChartLegend* legend = f.Chart->Legend();
  legend->SetTextFormat(ttfHtml);
  f.Series[0]->SetTitle("<B><BIG>One");
  f.Series[1]->SetTitle("Two");
  f.Canvas->Log.clear();
  f.Paint();
  QStringList one, two;
  for (const QString& line : f.Canvas->Log) {
    if (line.startsWith("TextOut(") && line.contains(",One,")) one << line;
    if (line.startsWith("TextOut(") && line.contains(",Two,")) two << line;
  }
  ASSERT_EQ(one.size(), 1);
  ASSERT_EQ(two.size(), 1);
  const QString size = QString("size=%1,").arg(legend->Font()->Size());
  EXPECT_FALSE(one[0].contains(size)) << one[0].toStdString();
  EXPECT_TRUE(one[0].contains("style=B,")) << one[0].toStdString();
  EXPECT_TRUE(two[0].contains(size)) << two[0].toStdString();
  EXPECT_TRUE(two[0].contains("style=,")) << two[0].toStdString();
}

// The legend's text format is set in code only; a chart file does not carry it.
TEST(ChartLegend, TextFormatIsNotStored) {
  RecordedChart f;
  f.Chart->Legend()->SetTextFormat(ttfHtml);
  f.Chart->Legend()->SetShapeStyle(fosRoundRectangle);
  const QStringList lines = PropertyLines(ComponentText(f.Chart));
  EXPECT_EQ(lines.filter("Legend.ShapeStyle").size(), 1);
  EXPECT_TRUE(lines.filter("Legend.TextFormat").isEmpty());
}

TEST(ChartLegend, StylesDecideWhatIsListed) {
  RecordedChart f;
  TCustomChartLegend* legend = f.Chart->Legend();
  // Two active series or more: the series; one: its values.
  EXPECT_EQ(legend->ResolvedStyle(), lsSeries);
  f.Series[1]->SetActive(false);
  f.Series[2]->SetActive(false);
  EXPECT_EQ(legend->ResolvedStyle(), lsValues);
  legend->SetTextStyle(ltsRightValue);
  f.Series[0]->SetXLabel(3, "third");
  legend->SetFirstValue(3);
  std::vector<Drawn> texts = f.DrawLegendTexts();
  ASSERT_FALSE(texts.empty());
  // Label and value in two columns, the value alone where there is no label.
  EXPECT_EQ(texts[0].Text, "third");
  EXPECT_EQ(texts[1].Text, QString::number(f.Series[0]->YValue(3)));
  EXPECT_EQ(legend->NumRows(), f.Series[0]->Count() - 3);
  EXPECT_EQ(int(texts.size()), legend->NumRows() + 1);
  EXPECT_EQ(legend->Clicked(texts[0].X + 2, texts[0].Y + 4), 3);
  EXPECT_THROW(legend->SetFirstValue(-1), LegendException);
  EXPECT_EQ(legend->FirstValue(), 3);

  // The last value of every series.
  legend->SetFirstValue(0);
  f.Series[1]->SetActive(true);
  f.Series[2]->SetActive(true);
  legend->SetLegendStyle(lsLastValues);
  legend->SetTextStyle(ltsValue);
  texts = f.DrawLegendTexts();
  ASSERT_EQ(texts.size(), 3u);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(texts[size_t(i)].Text, QString::number(f.Series[i]->YValue(f.Series[i]->Count() - 1)));
}

// An item keeps the alignment its first column was drawn with, and a custom item is drawn with it.
TEST(ChartLegend, ItemsKeepTheAlignmentOfTheirFirstColumn) {
  RecordedChart f;
  TCustomChartLegend* legend = f.Chart->Legend();
  f.DrawLegendTexts();
  EXPECT_EQ(legend->Items().Item(0).Align, taLeftJustify) << "series titles";
  f.Series[1]->SetActive(false);
  f.Series[2]->SetActive(false);
  const std::vector<Drawn> values = f.DrawLegendTexts();
  ASSERT_FALSE(values.empty());
  EXPECT_EQ(legend->Items().Item(0).Align, taRightJustify) << "the value before its label";
  legend->Items().SetText(0, "7");
  const std::vector<Drawn> custom = f.DrawLegendTexts();
  ASSERT_FALSE(custom.empty());
  EXPECT_EQ(custom[0].Text, "7");
  EXPECT_EQ(custom[0].X, values[0].X) << "right edge of the first column";
}

TEST(ChartLegend, ColumnsSplitAtTheSeparatorAndDropAThird) {
  RecordedChart f;
  const QChar sep(KivColumnSeparator);
  f.Chart->OnGetLegendText = [&](TCustomAxisPanel*, TLegendStyle, int index, QString& text) {
    if (index == 0) text = QString("a") + sep + "b" + sep + "c";
  };
  std::vector<Drawn> texts = f.DrawLegendTexts();
  QStringList all;
  for (const Drawn& d : texts) all << d.Text;
  EXPECT_EQ(all, QStringList({"a", "b", "Channel 2", "Channel 3"}));
}

TEST(ChartLegend, InvertedHorizontalHitTestMatchesDrawing) {
  RecordedChart f;
  TCustomChartLegend* legend = f.Chart->Legend();
  legend->SetAlignment(laTop);
  legend->SetInverted(true);
  const std::vector<Drawn> texts = f.DrawLegendTexts();
  ASSERT_EQ(texts.size(), 3u);
  // Drawn right to left in index order: the first cell holds the last item.
  EXPECT_EQ(texts[0].Text, "Channel 3");
  for (const Drawn& d : texts) {
    const int index = d.Text.right(1).toInt() - 1;
    EXPECT_EQ(legend->Clicked(d.X + 2, d.Y + 4), index) << d.Text.toStdString();
  }
}

// Once an item's text is edited, an inverted legend draws every item's stored text at that
// item's stored place: the edited text shows where its item was, and nothing else moves.
TEST(ChartLegend, InvertedCustomItemsStayInTheirPlaces) {
  for (const TLegendAlignment align : {laRight, laTop}) {
    SCOPED_TRACE(int(align));
    RecordedChart f;
    TCustomChartLegend* legend = f.Chart->Legend();
    legend->SetAlignment(align);
    legend->SetInverted(true);
    const std::vector<Drawn> computed = f.DrawLegendTexts();
    ASSERT_EQ(computed.size(), 3u);
    EXPECT_EQ(computed[0].Text, "Channel 3");
    legend->Items().SetText(0, "X0");
    const std::vector<Drawn> custom = f.DrawLegendTexts();
    ASSERT_EQ(custom.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      const TLegendItem& item = legend->Items().Item(int(i));
      EXPECT_EQ(custom[i].Text, i == 0 ? QString("X0") : computed[i].Text);
      EXPECT_EQ(custom[i].Text, item.Text);
      EXPECT_EQ(custom[i].X, computed[i].X);
      EXPECT_EQ(custom[i].Y, computed[i].Y);
      EXPECT_EQ(custom[i].Y, item.Top);
    }
  }
}

TEST(ChartLegend, RadioCheckBoxesKeepOneSeriesActive) {
  RecordedChart f;
  TCustomChartLegend* legend = f.Chart->Legend();
  legend->SetCheckBoxes(true);
  legend->SetCheckBoxesStyle(cbsRadio);
  EXPECT_TRUE(f.Series[0]->Active());
  EXPECT_FALSE(f.Series[1]->Active());
  EXPECT_FALSE(f.Series[2]->Active());
  EXPECT_TRUE(legend->DoMouseDown(2));
  EXPECT_FALSE(f.Series[0]->Active());
  EXPECT_TRUE(f.Series[2]->Active());
  // Hidden series stay listed, so that they can be switched back on.
  EXPECT_EQ(legend->ItemCount(), 3);
  legend->SetCheckBoxes(false);
  EXPECT_FALSE(legend->DoMouseDown(0));
}

// A symbol in percent is that share of the text width, rounded to the nearest pixel with halves
// to the even one; in pixels it is its width; hidden it takes none.
TEST(ChartLegend, SymbolWidthFromTheTextWidth) {
  RecordedChart f;
  TLegendSymbol* symbol = f.Chart->Legend()->Symbol();
  struct Case {
    int Text, Width;
    TLegendSymbolSize Units;
    bool Visible;
    int Expected;
  } cases[] = {
      {70, 15, lcsPercent, true, 10},   // 10.5
      {35, 30, lcsPercent, true, 10},   // 10.5
      {57, 50, lcsPercent, true, 28},   // 28.5
      {30, 5, lcsPercent, true, 2},     // 1.5
      {70, 5, lcsPercent, true, 4},     // 3.5
      {71, 15, lcsPercent, true, 11},   // 10.65
      {120, 20, lcsPercent, true, 24},
      {120, 33, lcsPixels, true, 33},
      {120, 20, lcsPercent, false, 0},
  };
  for (const Case& c : cases) {
    symbol->SetWidth(c.Width);
    symbol->SetWidthUnits(c.Units);
    symbol->SetVisible(c.Visible);
    EXPECT_EQ(symbol->CalcWidth(c.Text, 17), c.Expected) << c.Text << " x " << c.Width << "%";
  }
}

TEST(ChartLegend, SquaredSymbolIsItemHeightMinusFive) {
  RecordedChart f;
  f.Chart->Legend()->Symbol()->SetSquared(true);
  f.DrawLegendTexts();
  EXPECT_EQ(f.Chart->Legend()->SymbolWidth(), f.Chart->Legend()->CalcItemHeight() - 5);
}

TEST(ChartLegend, FirstValuePagesThroughValuesThatDoNotFit) {
  RecordedChart f;
  f.Series[1]->SetActive(false);
  f.Series[2]->SetActive(false);
  TChartSeries* s = f.Series[0];
  for (int x = 21; x < 60; ++x) s->AddXY(x, x);
  TCustomChartLegend* legend = f.Chart->Legend();
  legend->SetTextStyle(ltsXValue);
  f.Chart->SetBounds(0, 0, 600, 300);
  std::vector<Drawn> texts = f.DrawLegendTexts();
  const int rows = legend->NumRows();
  ASSERT_GT(rows, 3);
  ASSERT_LT(rows, s->Count());
  EXPECT_EQ(legend->LastValue(), rows - 1);
  EXPECT_EQ(int(texts.size()), rows);
  legend->SetFirstValue(rows);
  texts = f.DrawLegendTexts();
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts[0].Text, QString::number(rows));
  EXPECT_EQ(legend->LastValue(), 2 * rows - 1);
  // A click on the title area (no row) finds nothing, also with a first value.
  legend->Title()->Text()->Add("Values");
  texts = f.DrawLegendTexts();
  EXPECT_EQ(legend->Clicked(legend->ShapeBounds.Left + 5, legend->ShapeBounds.Top + 3), -1);
  EXPECT_EQ(legend->Clicked(texts[1].X + 2, texts[1].Y + 4), rows);
}

namespace {
int CountInRect(const QImage& image, const TRect& r, TColor color) {
  const QRgb want = qRgb(GetRValue(color), GetGValue(color), GetBValue(color)) & 0xFFFFFF;
  int n = 0;
  for (int y = std::max(0, r.Top); y < std::min(image.height(), r.Bottom); ++y)
    for (int x = std::max(0, r.Left); x < std::min(image.width(), r.Right); ++x)
      if ((image.pixel(x, y) & 0xFFFFFF) == want) ++n;
  return n;
}
}  // namespace

// The symbol is the series' own: a line for a line series, a filled box for an area.
TEST(ChartLegend, SymbolsAreDrawnByTheSeries) {
  ChartFixture f;
  auto* area = new TAreaSeries(f.Form.get());
  area->SetSeriesColor(clFuchsia);
  for (int x = 0; x <= 5; ++x) area->AddXY(x, x);
  f.Chart->AddSeries(area);
  auto* fast = new TFastLineSeries(f.Form.get());
  fast->SetSeriesColor(clOlive);
  for (int x = 0; x <= 5; ++x) fast->AddXY(x, 30 - x);
  f.Chart->AddSeries(fast);
  f.Paint();
  const QImage& image = f.Chart->ControlImage();
  const TRect& r = f.Chart->Legend()->ShapeBounds;
  const int w = f.Chart->Legend()->SymbolWidth();
  ASSERT_GT(w, 4);
  struct Case {
    const char* name;
    TColor color;
    int min, max;
  } cases[] = {
      {"line", clRed, 1, 3 * w},
      {"fast line", clOlive, 1, 3 * w},
      {"area", clFuchsia, 4 * w, 1 << 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int n = CountInRect(image, r, c.color);
    EXPECT_GE(n, c.min);
    EXPECT_LE(n, c.max);
  }
}

namespace {
// Records what its legend symbol is prepared with, and what the canvas holds when it draws.
class TLegendProbeSeries : public TChartSeries {
 public:
  using TChartSeries::TChartSeries;
  TColor BackIn = clNone, BackOut = clNone;
  TBrushStyle StyleIn = bsClear, StyleOut = bsClear;
  int Hooked = 0;
  TColor BackSeen = clNone, BrushSeen = clNone, PenSeen = clNone;
  TBrushStyle StyleSeen = bsClear;
  void PrepareLegendCanvas(int, TColor& back, TBrushStyle& style) override {
    ++Hooked;
    BackIn = back;
    StyleIn = style;
    if (BackOut != clNone) back = BackOut;
    if (StyleOut != bsClear) style = StyleOut;
  }
  void DrawLegendShape(int, const TRect&) override {
    TCanvas3D* c = ParentChart()->Canvas();
    BackSeen = c->GetBackColor();
    BrushSeen = c->Brush()->Color();
    StyleSeen = c->Brush()->Style();
    PenSeen = c->Pen()->Color();
  }
};
}  // namespace

// The legend draws every symbol through the series: its hook may change the back colour and
// the brush style, and a legend symbol with a pen of its own overrides the series' pen.
TEST(ChartLegend, SymbolsGoThroughTheSeriesPreparation) {
  struct Case {
    const char* Name;
    TColor BackOut;
    TBrushStyle StyleOut;
    bool SymbolPen;
    TColor Back, Pen;
    TBrushStyle Style;
  } cases[] = {
      {"as the series has it", clNone, bsClear, false, clYellow, clGreen, bsDiagCross},
      {"hook changes both", clAqua, bsCross, false, clAqua, clGreen, bsCross},
      {"symbol pen", clNone, bsClear, true, clYellow, clMaroon, bsDiagCross},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    ChartFixture f;
    for (TLineSeries* s : f.Series) s->SetShowInLegend(false);
    auto* probe = new TLegendProbeSeries(f.Form.get());
    probe->SetSeriesColor(clBlue);
    probe->Pen()->SetColor(clGreen);
    probe->Brush()->SetStyle(bsDiagCross);
    probe->BackOut = c.BackOut;
    probe->StyleOut = c.StyleOut;
    probe->AddXY(0, 1);
    probe->AddXY(1, 2);
    f.Chart->AddSeries(probe);
    TCustomChartLegend* legend = f.Chart->Legend();
    legend->SetLegendStyle(lsSeries);
    legend->SetColor(clYellow);
    if (c.SymbolPen) {
      legend->Symbol()->SetDefaultPen(false);
      legend->Symbol()->Pen()->SetColor(clMaroon);
    }
    f.Paint();
    ASSERT_GE(probe->Hooked, 1);
    EXPECT_EQ(probe->BackIn, clYellow);  // starts as the legend's colour
    EXPECT_EQ(probe->StyleIn, bsDiagCross);
    EXPECT_EQ(probe->BackSeen, c.Back);
    EXPECT_EQ(probe->BrushSeen, clBlue);
    EXPECT_EQ(probe->StyleSeen, c.Style);
    EXPECT_EQ(probe->PenSeen, c.Pen);
    // The hook's style is the symbol's alone: the series keeps its brush.
    EXPECT_EQ(probe->Brush()->Style(), bsDiagCross);
  }
}

// A line without pointer shows as a line, as a box in 3D where lines are ribbons, and in the
// legend symbol's own pen when the legend gives one.
TEST(ChartLegend, LineSymbolIsABoxIn3DAndTakesTheSymbolPen) {
  RecordedChart f;
  TLineSeries* line = f.Series[0];
  const TRect r{10, 10, 30, 20};
  auto symbol = [&] {
    f.Paint();
    f.Canvas->Log.clear();
    line->DrawLegend(-1, r);
    return f.Canvas->Log;
  };
  QStringList log = symbol();
  EXPECT_TRUE(log.contains("LineTo(30,15)")) << log.join(" ").toStdString();
  EXPECT_FALSE(log.contains("Rectangle(10,10,30,20)"));
  EXPECT_EQ(f.Canvas->Pen()->Color(), line->GetSeriesColor());

  f.Chart->Legend()->Symbol()->SetDefaultPen(false);
  f.Chart->Legend()->Symbol()->Pen()->SetColor(clMaroon);
  log = symbol();
  EXPECT_TRUE(log.contains("LineTo(30,15)"));
  EXPECT_EQ(f.Canvas->Pen()->Color(), clMaroon);

  f.Chart->Legend()->Symbol()->SetDefaultPen(true);
  f.Chart->SetView3D(true);
  log = symbol();
  EXPECT_TRUE(log.contains("Rectangle(10,10,30,20)")) << log.join(" ").toStdString();
  EXPECT_FALSE(log.contains("LineTo(30,15)"));
}

// A visible gradient or shadow on the legend symbol makes the symbol draw itself (in its own pen
// here, hidden, so the box reaches a pixel further); else the plain box in the canvas' pen.
TEST(ChartLegend, SymbolDrawsItselfWhenItsGradientOrShadowShows) {
  struct Case {
    const char* Name;
    bool Gradient, Shadow;
    int ShadowSize;
    const char* Box;
  } cases[] = {
      {"plain", false, false, 3, "Rectangle(10,10,30,20)"},
      {"shadow of size 0", false, true, 0, "Rectangle(10,10,31,21)"},
      {"shadow", false, true, 3, "Rectangle(10,10,31,21)"},
      // The gradient clears the brush: the box is only an outline.
      {"gradient", true, false, 3, "Rectangle(10,10,30,20)"},
  };
  for (const Case& c : cases) {
    RecordedChart f;
    TLegendSymbol* symbol = f.Chart->Legend()->Symbol();
    symbol->SetDefaultPen(false);
    symbol->Pen()->SetVisible(false);
    symbol->Gradient()->SetVisible(c.Gradient);
    symbol->Shadow()->SetVisible(c.Shadow);
    symbol->Shadow()->SetSize(c.ShadowSize);
    f.Paint();
    TCanvas3D* canvas = f.Chart->Canvas();
    canvas->Pen()->SetStyle(psSolid);
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(clRed);
    f.Canvas->Log.clear();
    f.Chart->DrawLegendShape(TRect{10, 10, 30, 20});
    const QStringList boxes = f.Canvas->Log.filter(QRegularExpression("^Rectangle"));
    ASSERT_FALSE(boxes.isEmpty()) << c.Name;
    EXPECT_EQ(boxes.back(), c.Box) << c.Name << ": " << f.Canvas->Log.join(" ").toStdString();
    EXPECT_EQ(!f.Canvas->Log.filter(QRegularExpression("^Gradient")).isEmpty(), c.Gradient) << c.Name;
  }
}

// The legend's gradient has defaults of its own, unlike a plain gradient.
TEST(ChartLegend, GradientRunsFromSilverOnTheRightToWhite) {
  TChart chart(nullptr);
  TKivGradient* g = chart.Legend()->GetGradient();
  EXPECT_EQ(g->Direction(), gdRightLeft);
  EXPECT_EQ(g->StartColor(), clSilver);
  EXPECT_EQ(g->EndColor(), clWhite);
  EXPECT_FALSE(g->Visible());
  const TKivGradient plain;
  EXPECT_NE(plain.Direction(), gdRightLeft);
  // A copy of the legend keeps what was set, and the legend's own defaults for the rest.
  g->SetDirection(gdTopBottom);
  TChart other(nullptr);
  other.Legend()->Assign(chart.Legend());
  EXPECT_EQ(other.Legend()->GetGradient()->Direction(), gdTopBottom);
  EXPECT_EQ(other.Legend()->GetGradient()->StartColor(), clSilver);
}

namespace {
// The legend symbol of a series drawn on the chart's own picture: the bounding box of the pixels
// in the series' colour right of the plot, and the picture.
struct TLegendPicture {
  QImage Image;
  int Left = 9999, Top = 9999, Right = -1, Bottom = -1;
};

TLegendPicture LegendPictureOf(TChart* chart, TColor color) {
  std::unique_ptr<TBitmap> bmp(chart->KivCreateBitmap(clWhite, chart->GetRectangle(), pfDevice));
  TLegendPicture p{bmp->Image()};
  const QColor want(GetRValue(color), GetGValue(color), GetBValue(color));
  for (int y = 0; y < p.Image.height(); ++y)
    for (int x = chart->ChartRect().Right + 4; x < p.Image.width(); ++x)
      if (p.Image.pixelColor(x, y) == want) {
        p.Left = std::min(p.Left, x);
        p.Top = std::min(p.Top, y);
        p.Right = std::max(p.Right, x);
        p.Bottom = std::max(p.Bottom, y);
      }
  return p;
}

std::unique_ptr<TComponent> LegendChart(TChart*& chart) {
  auto form = std::make_unique<TComponent>(nullptr);
  chart = new TChart(form.get());
  chart->SetName("Chart1");
  chart->SetBounds(0, 0, 400, 300);
  chart->SetColor(clWhite);
  chart->Legend()->SetLegendStyle(lsSeries);
  chart->Legend()->Symbol()->SetWidth(60);
  return form;
}
}  // namespace

// An area's legend symbol is the legend's own filled symbol: the symbol's shadow shows.
TEST(ChartLegend, AreaSymbolCarriesTheLegendSymbolsShadow) {
  TChart* chart = nullptr;
  auto form = LegendChart(chart);
  auto* area = new TAreaSeries(form.get());
  chart->AddSeries(area);
  for (int i = 0; i < 5; ++i) area->AddXY(i, i % 3);
  area->SetSeriesColor(clRed);
  TKivShadow* shadow = chart->Legend()->Symbol()->Shadow();
  shadow->SetVisible(true);
  shadow->SetColor(clBlue);
  shadow->SetSize(4);
  shadow->SetSmooth(false);
  const TLegendPicture p = LegendPictureOf(chart, clRed);
  ASSERT_GT(p.Right, p.Left) << "the symbol is drawn in the series' colour";
  // Below the symbol and right of it lies its shadow.
  const QColor blue(0, 0, 255);
  EXPECT_EQ(p.Image.pixelColor(p.Right + 2, (p.Top + p.Bottom) / 2 + 2), blue);
  EXPECT_EQ(p.Image.pixelColor((p.Left + p.Right) / 2 + 2, p.Bottom + 2), blue);
}

// A hollow 3D line (its line brush clear) shows a hollow box in the legend.
TEST(ChartLegend, HollowLineIn3DShowsAHollowBox) {
  TChart* chart = nullptr;
  auto form = LegendChart(chart);
  chart->SetView3D(true);
  auto* line = new TLineSeries(form.get());
  chart->AddSeries(line);
  for (int i = 0; i < 5; ++i) line->AddXY(i, i % 3);
  line->SetSeriesColor(clRed);
  TLegendPicture p = LegendPictureOf(chart, clRed);
  ASSERT_GT(p.Bottom - p.Top, 3);
  const QColor red(255, 0, 0);
  EXPECT_EQ(p.Image.pixelColor((p.Left + p.Right) / 2, (p.Top + p.Bottom) / 2), red);
  line->SetLineBrush(bsClear);
  p = LegendPictureOf(chart, clRed);
  ASSERT_GT(p.Bottom - p.Top, 3);
  EXPECT_NE(p.Image.pixelColor((p.Left + p.Right) / 2, (p.Top + p.Bottom) / 2), red);
}

// A new legend symbol casts a shadow: silver, three pixels right and down. Being the default, a
// file need not mention it, and the shadow shows beside the symbol.
TEST(ChartLegend, SymbolCastsASilverShadowOfThreePixels) {
  TChart* chart = nullptr;
  auto form = LegendChart(chart);
  TKivShadow* shadow = chart->Legend()->Symbol()->Shadow();
  EXPECT_TRUE(shadow->Visible());
  EXPECT_EQ(shadow->Color(), clSilver);
  EXPECT_EQ(shadow->HorizSize(), 3);
  EXPECT_EQ(shadow->VertSize(), 3);
  EXPECT_TRUE(PropertyLines(ComponentText(chart)).filter("Symbol.Shadow").isEmpty());

  auto* area = new TAreaSeries(form.get());
  chart->AddSeries(area);
  for (int i = 0; i < 5; ++i) area->AddXY(i, i % 3);
  area->SetSeriesColor(clRed);
  const TLegendPicture p = LegendPictureOf(chart, clRed);
  ASSERT_GT(p.Right, p.Left);
  // Grey, darker than the legend's white, right of the symbol and below it.
  for (const QPoint at : {QPoint(p.Right + 2, (p.Top + p.Bottom) / 2), QPoint((p.Left + p.Right) / 2, p.Bottom + 2)}) {
    const QColor c = p.Image.pixelColor(at);
    EXPECT_LT(c.red(), 250) << at.x() << "," << at.y();
    EXPECT_EQ(c.red(), c.green());
    EXPECT_EQ(c.green(), c.blue());
  }
  // Three pixels out, no further.
  EXPECT_EQ(p.Image.pixelColor(p.Right + 6, (p.Top + p.Bottom) / 2), QColor(Qt::white));
}

// On a paged chart the page decides the legend's first value: the first point of the page for
// a values legend, the first item for any other.
TEST(ChartLegend, PagingSetsTheFirstValue) {
  RecordedChart f;
  TCustomChartLegend* legend = f.Chart->Legend();
  f.Series[1]->SetActive(false);
  f.Series[2]->SetActive(false);
  legend->SetTextStyle(ltsXValue);
  f.Chart->Pages()->SetMaxPointsPerPage(5);
  f.Chart->Pages()->SetCurrent(2);
  std::vector<Drawn> texts = f.DrawLegendTexts();
  EXPECT_EQ(legend->FirstValue(), 5);
  ASSERT_EQ(texts.size(), 5u);
  EXPECT_EQ(texts[0].Text, "5");
  EXPECT_EQ(legend->Clicked(texts[0].X + 2, texts[0].Y + 4), 5);
  // Not bound to the page, a values legend keeps its own first value.
  legend->SetCurrentPage(false);
  legend->SetFirstValue(2);
  f.DrawLegendTexts();
  EXPECT_EQ(legend->FirstValue(), 2);
  // A series legend on a paged chart starts at its first series.
  f.Series[1]->SetActive(true);
  legend->SetCurrentPage(true);
  texts = f.DrawLegendTexts();
  EXPECT_EQ(legend->FirstValue(), 0);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].Text, "Channel 1");
}

// A title in HTML is one text: its lines go to the renderer together, from the title's left
// inset by half a "W", whatever the alignment, so markup may run over a line's end.
TEST(ChartLegend, HtmlTitleIsDrawnAsOneText) {
  RecordedChart f;
  TLegendTitle* title = f.Chart->Legend()->Title();
  title->Text()->Add("<b>Bold</b>");
  title->Text()->Add("<i>two</i>");
  title->SetTextFormat(ttfHtml);
  title->SetTextAlignment(taCenter);
  f.DrawLegendTexts();
  QStringList bold, two;
  for (const QString& line : f.Canvas->Log) {
    if (line.startsWith("TextOut(") && line.contains(",Bold,")) bold << line;
    if (line.startsWith("TextOut(") && line.contains(",two,")) two << line;
  }
  ASSERT_EQ(bold.size(), 1);
  ASSERT_EQ(two.size(), 1);
  static const QRegularExpression at(R"(^TextOut\((-?\d+),(-?\d+),)");
  const auto b = at.match(bold[0]), t = at.match(two[0]);
  ASSERT_TRUE(b.hasMatch() && t.hasMatch());
  f.Canvas->AssignFont(title->Font());
  const TRect& r = title->ShapeBounds;
  EXPECT_EQ(b.captured(1).toInt(), r.Left + f.Canvas->TextWidth("W") / 2);
  EXPECT_EQ(t.captured(1).toInt(), b.captured(1).toInt()) << "both lines start at the left";
  EXPECT_EQ(b.captured(2).toInt(), r.Top + 1);
  EXPECT_GT(t.captured(2).toInt(), b.captured(2).toInt()) << "the second line lies below";
}

// An HTML chart title is its lines joined as one text: each line of the list starts a new line
// on screen, as the plain title's lines do.
TEST(ChartTitle, HtmlLinesStackAsThePlainLinesDo) {
  RecordedChart f;
  TChartTitle* title = f.Chart->Title();
  title->SetVisible(true);
  title->Text()->Clear();
  title->Text()->Add("<b>Bold</b>");
  title->Text()->Add("<i>two</i>");
  title->SetTextFormat(ttfHtml);
  f.Canvas->Log.clear();
  f.Paint();
  static const QRegularExpression at(R"(^TextOut\((-?\d+),(-?\d+),(Bold|two),)");
  std::map<QString, int> y;
  for (const QString& line : f.Canvas->Log)
    if (const auto m = at.match(line); m.hasMatch()) y[m.captured(3)] = m.captured(2).toInt();
  ASSERT_EQ(y.size(), 2u);
  EXPECT_GT(y["two"], y["Bold"]) << "the second line lies below the first";
}
