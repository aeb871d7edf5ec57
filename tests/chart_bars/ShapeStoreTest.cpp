// The shape series through the recording canvas (corners, styles, text, clicks), every series
// class of the bar, pie, shape, arrow, Gantt and bubble units saved in a chart file and loaded
// back, the gallery registrations, and a picture of real charts in 3D.
#include <gtest/gtest.h>

#include <QDir>
#include <algorithm>
#include <climits>
#include <functional>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>

#include "KivArrow.h"
#include "KivBar.h"
#include "KivChart.h"
#include "KivConst.h"
#include "KivGanttBubble.h"
#include "KivPie.h"
#include "KivRecCanvas.h"
#include "KivSeries.h"
#include "KivShapeSeries.h"
#include "KivStore.h"
#include "ScopeGuard.h"
#include "Streams.h"
#include "QStringPrint.h"
#include "ChartReload.h"


namespace {

struct Shapes : testing::Test {
  TKivRecordingCanvas canvas;
  TChartDrawContext context;
  TChartShape shape{nullptr};

  Shapes() {
    context.Canvas = &canvas;
    // One axis unit is one pixel; Y grows upwards over 0..200.
    context.HorizMap = TAxisMap::Make(0, 200, 0, 200, true);
    context.VertMap = TAxisMap::Make(0, 200, 0, 200, false);
    context.ChartRect = TRect{0, 0, 200, 200};
  }
  QStringList Draw(const QString& pattern = "^(Rectangle|RoundRect|Polygon|Ellipse|MoveTo|LineTo|TextOut)") {
    canvas.Log.clear();
    shape.Draw(context);
    return canvas.Log.filter(QRegularExpression(pattern));
  }
  int Click(int x, int y) {
    return shape.Clicked(context, x, y);
  }
};

}  // namespace

TEST_F(Shapes, CornersAndRectangles) {
  EXPECT_EQ(shape.Count(), 2) << "default corners";
  EXPECT_EQ(shape.X1(), 100);
  shape.Clear();
  shape.AddXY(10, 10);
  EXPECT_TRUE(Draw().isEmpty()) << "one point draws nothing";
  EXPECT_EQ(shape.Y1(), 0) << "reading a corner adds the missing point";
  EXPECT_EQ(shape.Count(), 2);
  EXPECT_EQ(shape.X0(), 10) << "the corners keep their order";
  // Reverse corners draw the same rectangle; a line keeps its direction.
  shape.SetStyle(chasRectangle);
  shape.SetX0(150);
  shape.SetY0(20);
  shape.SetX1(50);
  shape.SetY1(120);
  EXPECT_TRUE(shape.HasManualData);
  EXPECT_EQ(Draw("^Rectangle"), QStringList{"Rectangle(50,80,151,181)"});
  shape.SetStyle(chasLine);
  EXPECT_EQ(Draw("^(MoveTo|LineTo)"), (QStringList{"MoveTo(150,180)", "LineTo(50,80)"}));
  // A zero-size rectangle is one pixel wide and high.
  shape.SetStyle(chasRectangle);
  shape.SetX1(150);
  shape.SetY1(20);
  EXPECT_EQ(Draw("^Rectangle"), QStringList{"Rectangle(150,180,152,182)"});
  // Axis position plus a pixel size.
  shape.SetXYStyle(xysAxisOrigin);
  shape.SetX1(50);
  shape.SetY1(20);
  EXPECT_EQ(Draw("^Rectangle"), QStringList{"Rectangle(150,180,201,201)"});
  // Pixels are taken as they stand.
  shape.SetShapeRectangle(TRect{5, 6, 25, 36});
  EXPECT_EQ(shape.XYStyle(), xysPixels);
  EXPECT_EQ(Draw("^Rectangle"), QStringList{"Rectangle(5,6,26,37)"});
  // Entirely outside the chart area: neither shape nor text.
  shape.Text()->Add("hidden");
  shape.SetShapeRectangle(TRect{300, 300, 340, 340});
  EXPECT_TRUE(Draw().isEmpty());
}

// The corners stay in the order they come, however they come: a missing corner added in front
// of a given one, or a pixel size put before its axis position, would move the shape.
TEST_F(Shapes, CornersStayInTheOrderGiven) {
  struct Case {
    const char* Name;
    TChartShapeXYStyle XY;
    std::function<void(TChartShape&)> Give;
    QString Drawn;
    TPoint Inside;  // outside the shape the corners would make in another order
  } cases[] = {
      {"corners set one by one on an empty series", xysAxis,
       [](TChartShape& s) {
         s.Clear();
         s.SetX0(150);
         s.SetY0(20);
         s.SetX1(50);
         s.SetY1(120);
       },
       "Rectangle(50,80,151,181)", {100, 100}},
      {"axis position, then a smaller pixel size", xysAxisOrigin,
       [](TChartShape& s) {
         s.Clear();
         s.AddXY(150, 20);
         s.AddXY(40, 10);
       },
       "Rectangle(150,180,191,191)", {170, 185}},
  };
  shape.SetStyle(chasRectangle);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    shape.SetXYStyle(c.XY);
    c.Give(shape);
    EXPECT_EQ(Draw("^Rectangle"), QStringList{c.Drawn});
    EXPECT_EQ(Click(c.Inside.x, c.Inside.y), 0);
  }
}

// The gradient fills the shape's rectangle; the 2D outline reaches one pixel further.
TEST_F(Shapes, GradientFillsTheShapesRectangle) {
  shape.SetStyle(chasRectangle);
  shape.SetShapeRectangle(TRect{20, 40, 80, 100});
  shape.Gradient()->SetVisible(true);
  const QStringList drawn = Draw("^(GradientFill|Rectangle)");
  ASSERT_EQ(drawn.size(), 2) << drawn.join(" ").toStdString();
  EXPECT_TRUE(drawn[0].startsWith("GradientFill(20,40,80,100,")) << drawn[0].toStdString();
  EXPECT_EQ(drawn[1], "Rectangle(20,40,81,101)");
}

TEST_F(Shapes, EveryStyleIn2D) {
  struct Case {
    TChartShapeStyle style;
    QStringList ops;
  } cases[] = {
      {chasRectangle, {"Rectangle(20,40,81,101)"}},
      {chasCircle, {"Ellipse(20,40,80,100)"}},
      {chasVertLine, {"MoveTo(50,40)", "LineTo(50,100)"}},
      {chasHorizLine, {"MoveTo(20,70)", "LineTo(81,70)"}},
      {chasTriangle, {"Polygon(20,100 50,40 80,100)"}},
      {chasInvertTriangle, {"Polygon(20,40 50,100 80,40)"}},
      {chasDiamond, {"Polygon(20,70 50,40 80,70 50,100)"}},
      {chasCube, {"Rectangle(20,40,80,100)"}},
      {chasCross, {"MoveTo(50,40)", "LineTo(50,101)", "MoveTo(20,70)", "LineTo(81,70)"}},
      {chasDiagCross, {"MoveTo(20,40)", "LineTo(81,101)", "MoveTo(20,100)", "LineTo(81,39)"}},
      {chasPyramid, {"Polygon(20,100 50,40 80,100)"}},
      {chasInvertPyramid, {"Polygon(20,40 50,100 80,40)"}},
  };
  shape.SetX0(20);
  shape.SetY0(160);
  shape.SetX1(80);
  shape.SetY1(100);
  for (const Case& c : cases) {
    shape.SetStyle(c.style);
    EXPECT_EQ(Draw("^(Rectangle|Polygon|Ellipse|MoveTo|LineTo)"), c.ops) << c.style;
  }
  shape.SetStyle(chasStar);
  EXPECT_EQ(Draw("^LineTo").size(), 4);
  shape.SetStyle(chasRectangle);
  shape.SetRoundRectangle(true);
  EXPECT_EQ(Draw("^(Rectangle|RoundRect)"), QStringList{"RoundRect(20,40,80,100,12,12)"});
}

TEST_F(Shapes, TextAlignmentAndContrast) {
  shape.SetStyle(chasRectangle);
  shape.SetX0(20);
  shape.SetY0(160);
  shape.SetX1(180);
  shape.SetY1(40);
  shape.Text()->Add("one");
  shape.Text()->Add("two");
  shape.SetSeriesColor(clBlack);
  EXPECT_EQ(shape.Brush()->Color(), clBlack) << "the series colour is the brush colour";
  shape.Font()->SetColor(clBlack);
  QStringList log = Draw("^TextOut");
  ASSERT_EQ(log.size(), 2);
  EXPECT_TRUE(log[0].contains("color=ffffff")) << "black text on a black fill turns white: " << log[0].toStdString();
  shape.SetSeriesColor(clRed);
  shape.Font()->SetColor(clRed);
  log = Draw("^TextOut");
  EXPECT_TRUE(log[0].contains("color=000000")) << log[0].toStdString();
  // Top alignment starts at the top edge; lines advance by the font height.
  const QRegularExpression at(R"(TextOut\((-?\d+),(-?\d+),)");
  shape.SetVertAlign(vaTop);
  shape.SetAlignment(taLeftJustify);
  log = Draw("^TextOut");
  auto m0 = at.match(log[0]), m1 = at.match(log[1]);
  EXPECT_EQ(m0.captured(1).toInt(), 20 + 1 + 4);
  EXPECT_EQ(m0.captured(2).toInt(), 40);
  EXPECT_GT(m1.captured(2).toInt(), 40);
  shape.SetVertAlign(vaBottom);
  log = Draw("^TextOut");
  const int h = m1.captured(2).toInt() - 40;
  EXPECT_EQ(at.match(log[1]).captured(2).toInt(), 160 - h) << "the last line ends at the bottom edge";
}

TEST_F(Shapes, Clicks) {
  shape.SetX0(20);
  shape.SetY0(160);
  shape.SetX1(80);
  shape.SetY1(100);
  struct Case {
    TChartShapeStyle style;
    TPoint in, out;
  } cases[] = {
      {chasRectangle, {22, 42}, {10, 70}},   {chasCircle, {50, 70}, {22, 42}},     {chasVertLine, {50, 60}, {40, 60}},
      {chasHorizLine, {30, 70}, {30, 60}},   {chasTriangle, {50, 90}, {25, 45}},   {chasInvertTriangle, {25, 45}, {25, 95}},
      {chasDiamond, {50, 70}, {22, 42}},     {chasPyramid, {50, 90}, {25, 45}},    {chasCube, {22, 98}, {85, 70}},
  };
  for (const Case& c : cases) {
    shape.SetStyle(c.style);
    EXPECT_EQ(Click(c.in.x, c.in.y), 0) << c.style;
    EXPECT_EQ(Click(c.out.x, c.out.y), -1) << c.style;
  }
  // A line tests the segment from corner 0 to corner 1.
  shape.SetStyle(chasLine);
  EXPECT_EQ(Click(50, 70), 0);
  EXPECT_EQ(Click(25, 95), -1);
  // Only two points make a shape: a third leaves nothing drawn and nothing to hit, and a click on
  // a one-point series adds no point to it.
  shape.SetStyle(chasRectangle);
  shape.AddXY(90, 90);
  EXPECT_TRUE(Draw().isEmpty());
  EXPECT_EQ(Click(50, 130), -1);
  shape.Clear();
  shape.AddXY(20, 160);
  EXPECT_EQ(Click(20, 40), -1);
  EXPECT_EQ(shape.Count(), 1);
}

// The legend symbol is the shape drawn flat inside the symbol's rectangle.
TEST(ShapeLegend, SymbolIsTheShape) {
  struct Case {
    TChartShapeStyle Style;
    const char* Op;
  } cases[] = {{chasCircle, "Ellipse"}, {chasTriangle, "Polygon"}, {chasDiamond, "Polygon"}};
  for (const Case& c : cases) {
    TComponent form(nullptr);
    auto* chart = new TChart(&form);
    chart->SetBounds(0, 0, 400, 300);
    chart->SetView3D(false);
    auto* canvas = new TKivRecordingCanvas;
    chart->SetInternalCanvas(canvas);
    auto* s = new TChartShape(&form);
    chart->AddSeries(s);
    s->SetStyle(c.Style);
    chart->Draw();
    const int items = chart->Legend()->TotalLegendItems();
    ASSERT_GT(items, 0);
    // The shape on the chart spans most of it; the symbols are the small ones.
    const QRegularExpression coords(R"((-?\d+),(-?\d+))");
    int symbols = 0;
    for (const QString& line : canvas->Log.filter(QRegularExpression(QString("^") + c.Op))) {
      int left = INT_MAX, right = INT_MIN;
      for (auto it = coords.globalMatch(line); it.hasNext();) {
        const auto m = it.next();
        left = std::min(left, m.captured(1).toInt());
        right = std::max(right, m.captured(1).toInt());
      }
      if (right - left < 30) ++symbols;
    }
    EXPECT_EQ(symbols, items) << c.Op << ": " << canvas->Log.join(" ").toStdString();
  }
}

TEST_F(Shapes, GalleryAndSamples) {
  EXPECT_EQ(shape.CreateSubGallery().size(), 15);
  shape.SetSubGallery(4);
  EXPECT_EQ(shape.Style(), chasCircle);
  shape.SetSubGallery(13);
  EXPECT_EQ(shape.Style(), chasInvertPyramid);
  shape.SetSubGallery(14);
  EXPECT_TRUE(shape.Transparent());
  shape.PrepareForGallery(false);
  EXPECT_EQ(shape.Style(), chasTriangle);
  EXPECT_EQ(shape.Brush()->Color(), TColor(0xC0C0C0));
  ASSERT_EQ(shape.Text()->Count(), 1);
  EXPECT_EQ(shape.Text()->Strings(0), "123");
  shape.AddSampleValues(2);
  EXPECT_EQ(shape.Count(), 2);
  TChartShape other(nullptr);
  TBarSeries bar(nullptr);
  EXPECT_TRUE(shape.IsValidSourceOf(&other));
  EXPECT_FALSE(shape.IsValidSourceOf(&bar));
}

// Sample corners fall inside the range the chart's series span, whatever the count asked for;
// a range without width gives the default corners.
TEST(ShapeSamples, CornersStayInsideTheChartsRange) {
  TChart chart(nullptr);
  auto* line = new TLineSeries(&chart);
  chart.AddSeries(line);
  for (int i = 0; i <= 4; ++i) line->AddXY(i * 25, 10 + i * 12.5);
  auto* shape = new TChartShape(&chart);
  chart.AddSeries(shape);
  for (int count : {2, 25}) {
    double lowX = 100, highX = 0;
    for (int round = 0; round < 60; ++round) {
      shape->FillSampleValues(count);
      ASSERT_EQ(shape->Count(), 2);
      for (int corner = 0; corner < 2; ++corner) {
        const double x = shape->XValue(corner), y = shape->YValue(corner);
        EXPECT_TRUE(x >= 0 && x <= 100) << "count " << count << ": X " << x;
        EXPECT_TRUE(y >= 10 && y <= 60) << "count " << count << ": Y " << y;
        lowX = std::min(lowX, x);
        highX = std::max(highX, x);
      }
    }
    // Spread over the range, not piled at its start.
    EXPECT_LT(lowX, 25) << count;
    EXPECT_GT(highX, 75) << count;
  }
  line->Clear();
  line->AddXY(-3, 5);
  shape->FillSampleValues(2);
  ASSERT_EQ(shape->Count(), 2);
  EXPECT_EQ(shape->X0(), 0);
  EXPECT_EQ(shape->Y0(), 0);
  EXPECT_EQ(shape->X1(), 100);
  EXPECT_EQ(shape->Y1(), 100);
}

// ---------------------------------------------------------------- chart files

namespace {
std::string Text(TCustomAxisPanel* chart) {
  TStringStream out;
  SaveChartToStream(chart, out, true, true);
  return out.DataString();
}
}  // namespace

TEST(BarsStore, EveryClassRoundTrips) {
  auto form = std::make_unique<TComponent>(nullptr);
  auto* chart = new TChart(form.get());
  chart->SetName("Chart1");
  auto add = [&](TChartSeries* s, const char* name) {
    s->SetName(name);
    chart->AddSeries(s);
    return s;
  };
  auto* bar = static_cast<TBarSeries*>(add(new TBarSeries(chart), "Bar1"));
  bar->SetBarStyle(bsCone);
  bar->SetBarWidthPercent(55);
  bar->SetMultiBar(mbStacked);
  bar->SetStackGroup(2);
  bar->SetYOrigin(1.5);
  bar->SetCustomBarWidth(12);
  bar->Gradient()->SetRelative(true);
  bar->Shadow()->SetSize(5);
  bar->TickLines()->SetVisible(true);
  bar->Add(3, "a", clRed);
  auto* hbar = static_cast<THorizBarSeries*>(add(new THorizBarSeries(chart), "HBar1"));
  hbar->SetCustomBarHeight(9);
  hbar->SetTransparency(40);
  hbar->Add(4);
  auto* pie = static_cast<TPieSeries*>(add(new TPieSeries(chart), "Pie1"));
  pie->SetAngleSize(180);
  pie->SetExplodeBiggest(20);
  pie->SetRotationAngle(30);
  pie->SetCircled(true);
  pie->OtherSlice()->SetStyle(poBelowValue);
  pie->OtherSlice()->SetValue(2);
  pie->OtherSlice()->SetText("Rest");
  pie->PieMarks()->SetLegSize(7);
  pie->Shadow()->SetColor(clBlue);
  pie->Add(10, "x");
  pie->Add(1, "y");
  auto* gantt = static_cast<TGanttSeries*>(add(new TGanttSeries(chart), "Gantt1"));
  gantt->AddGantt(1, 5, 2, "t");
  gantt->ConnectingPen()->SetWidth(3);
  auto* bubble = static_cast<TBubbleSeries*>(add(new TBubbleSeries(chart), "Bubble1"));
  bubble->SetSquared(false);
  bubble->AddBubble(1, 2, 3);
  auto* arrow = static_cast<TArrowSeries*>(add(new TArrowSeries(chart), "Arrow1"));
  arrow->SetArrowPercent(30);
  arrow->AddArrow(0, 0, 10, 5);
  auto* shape = static_cast<TChartShape*>(add(new TChartShape(chart), "Shape1"));
  shape->SetStyle(chasStar);
  shape->SetXYStyle(xysAxisOrigin);
  shape->SetAlignment(taRightJustify);
  shape->SetVertAlign(vaBottom);
  shape->SetRoundRectangle(true);
  shape->SetTransparency(25);
  shape->SetTransparent(true);
  shape->Text()->Add("note");
  shape->Font()->SetSize(14);
  shape->Gradient()->SetVisible(true);
  shape->SetX0(3);
  shape->SetY1(44);

  const std::string saved = Text(chart);
  const std::unique_ptr<TCustomAxisPanel> loaded = ChartFromText(saved);
  ASSERT_NE(loaded, nullptr);
  ASSERT_EQ(loaded->SeriesCount(), 7);
  EXPECT_EQ(Text(loaded.get()), saved);
  // The values really travelled (not only their defaults).
  auto* b = dynamic_cast<TBarSeries*>(loaded->Series(0));
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->BarStyle(), bsCone);
  EXPECT_EQ(b->StackGroup(), 2);
  EXPECT_EQ(b->CustomBarWidth(), 12);
  EXPECT_TRUE(b->Gradient()->Relative());
  auto* p = dynamic_cast<TPieSeries*>(loaded->Series(2));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->AngleSize(), 180);
  EXPECT_EQ(p->OtherSlice()->Text(), "Rest");
  EXPECT_EQ(p->PieMarks()->LegSize(), 7);
  EXPECT_EQ(p->Count(), 2) << "the other slice is not saved";
  auto* s = dynamic_cast<TChartShape*>(loaded->Series(6));
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->Style(), chasStar);
  EXPECT_EQ(s->XYStyle(), xysAxisOrigin);
  EXPECT_EQ(s->X0(), 3);
  EXPECT_EQ(s->Y1(), 44);
  ASSERT_EQ(s->Text()->Count(), 1);
  EXPECT_EQ(s->Text()->Strings(0), "note");
  auto* a = dynamic_cast<TArrowSeries*>(loaded->Series(5));
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->EndXValues()->GetValue(0), 10);
}

// A bubble's marks are transparent and frameless from the start: a file keeps a change of
// either, and leaves out what every bubble has.
TEST(BarsStore, BubbleMarksKeepTheirOwnLook) {
  auto form = std::make_unique<TComponent>(nullptr);
  auto* chart = new TChart(form.get());
  chart->SetName("Chart1");
  auto* plain = new TBubbleSeries(chart);
  plain->SetName("Plain");
  chart->AddSeries(plain);
  auto* boxed = new TBubbleSeries(chart);
  boxed->SetName("Boxed");
  chart->AddSeries(boxed);
  boxed->Marks()->SetTransparent(false);
  boxed->Marks()->Pen()->SetVisible(true);

  const std::string saved = Text(chart);
  const size_t at = saved.find("Boxed");
  ASSERT_NE(at, std::string::npos);
  const std::string first = saved.substr(0, at);
  EXPECT_EQ(first.find("Transparent"), std::string::npos) << first;
  EXPECT_EQ(first.find("Frame"), std::string::npos) << first;

  const std::unique_ptr<TCustomAxisPanel> loaded = ChartFromText(saved);
  ASSERT_NE(loaded, nullptr);
  ASSERT_EQ(loaded->SeriesCount(), 2);
  EXPECT_TRUE(loaded->Series(0)->Marks()->Transparent());
  EXPECT_FALSE(loaded->Series(0)->Marks()->Pen()->Visible());
  EXPECT_FALSE(loaded->Series(1)->Marks()->Transparent()) << saved;
  EXPECT_TRUE(loaded->Series(1)->Marks()->Pen()->Visible()) << saved;
}

// A bar's marks are visible with a callout of 20 from the start: a file keeps a change of
// either, and leaves out what every bar has.
// A bar's gradient ends in the point's colour: it has no end colour of its own to publish, and
// a file that still holds one (as files of earlier builds do) opens with it skipped.
TEST(BarsStore, TheGradientHasNoEndColourAndOldFilesWithOneOpen) {
  for (const char* cls : {"TBarSeries", "THorizBarSeries"}) {
    SCOPED_TRACE(cls);
    const std::unique_ptr<TCustomAxisPanel> loaded = ChartFromText(
        std::string("object Chart1: TChart\n"
                    "  object Series1: ") + cls + "\n"
        "    Gradient.EndColor = clRed\n"
        "    Gradient.StartColor = clBlue\n"
        "    Gradient.Relative = True\n"
        "  end\n"
        "end\n");
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->SeriesCount(), 1);
    auto* bar = dynamic_cast<TCustomBarSeries*>(loaded->Series(0));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->Gradient()->StartColor(), clBlue);
    EXPECT_TRUE(bar->Gradient()->Relative());
    const TPropInfo* end = GetPropInfo(bar->Gradient(), "EndColor");
    EXPECT_TRUE(end == nullptr || !end->Published);
    const std::string saved = Text(loaded.get());
    EXPECT_EQ(saved.find("EndColor"), std::string::npos) << saved;
    EXPECT_NE(saved.find("Gradient.StartColor = clBlue"), std::string::npos) << saved;
  }
}

TEST(BarsStore, BarMarksKeepTheirOwnLook) {
  auto form = std::make_unique<TComponent>(nullptr);
  auto* chart = new TChart(form.get());
  chart->SetName("Chart1");
  auto* plain = new TBarSeries(chart);
  plain->SetName("Plain");
  chart->AddSeries(plain);
  auto* changed = new THorizBarSeries(chart);
  changed->SetName("Changed");
  chart->AddSeries(changed);
  changed->Marks()->SetVisible(false);
  changed->Marks()->SetArrowLength(8);

  const std::string saved = Text(chart);
  const size_t at = saved.find("Changed");
  ASSERT_NE(at, std::string::npos);
  const std::string first = saved.substr(0, at);
  EXPECT_EQ(first.find("Length"), std::string::npos) << first;

  const std::unique_ptr<TCustomAxisPanel> loaded = ChartFromText(saved);
  ASSERT_NE(loaded, nullptr);
  ASSERT_EQ(loaded->SeriesCount(), 2);
  EXPECT_TRUE(loaded->Series(0)->Marks()->Visible());
  EXPECT_EQ(loaded->Series(0)->Marks()->ArrowLength(), 20);
  EXPECT_FALSE(loaded->Series(1)->Marks()->Visible()) << saved;
  EXPECT_EQ(loaded->Series(1)->Marks()->ArrowLength(), 8) << saved;
}

TEST(BarsRegistry, GalleryEntries) {
  struct Case {
    const TClassInfo* cls;
    const TKivMsgId* page;
    int samples;
  } cases[] = {
      {TBubbleSeries::StaticClass(), &KivMsg_GalleryStandard, 1},
      {TGanttSeries::StaticClass(), &KivMsg_GalleryStandard, 1},
      {TChartShape::StaticClass(), &KivMsg_GalleryStandard, 2},
      {TArrowSeries::StaticClass(), &KivMsg_GalleryExtended, 2},
  };
  int previous = -1;
  for (const Case& c : cases) {
    const TKivSeriesType* e = KivSeriesTypes().Find(c.cls);
    ASSERT_NE(e, nullptr) << c.cls->Name;
    EXPECT_EQ(e->GalleryTab, c.page);
    EXPECT_EQ(e->SampleSeriesCount, c.samples);
    // Bubble, Gantt and Shape follow each other on the Standard page in this order.
    if (c.page == &KivMsg_GalleryStandard) {
      int index = -1;
      for (int i = 0; i < KivSeriesTypes().Count(); ++i)
        if (KivSeriesTypes().Get(i) == e) index = i;
      EXPECT_GT(index, previous);
      previous = index;
    }
  }
}

// ---------------------------------------------------------------- 3D pictures of real charts

TEST(Gallery3D, BarsOfEveryShapePiesAndShapes) {
  const int cw = 360, ch = 260;
  QImage image(cw * 3, ch * 2, QImage::Format_RGB32);
  image.fill(Qt::white);
  auto form = std::make_unique<TComponent>(nullptr);
  const TBarStyle styles[] = {bsRectangle, bsCilinder, bsPyramid, bsCone};
  for (int cell = 0; cell < 6; ++cell) {
    auto* chart = new TChart(form.get());
    chart->SetBounds(0, 0, cw, ch);
    chart->SetColor(clWhite);
    chart->SetView3D(true);
    chart->Legend()->SetVisible(false);
    chart->View3DOptions()->SetOrthogonal(cell != 1);
    chart->View3DOptions()->SetElevation(345);
    chart->View3DOptions()->SetRotation(345);
    if (cell <= 1) {  // one bar series per shape, side by side; orthogonal and rotated view
      int k = 0;
      for (TBarStyle style : styles) {
        auto* s = new TBarSeries(form.get());
        chart->AddSeries(s);
        s->SetBarStyle(style);
        s->Marks()->SetVisible(false);
        s->SetSeriesColor(std::array<TColor, 4>{clRed, clGreen, clBlue, clYellow}[size_t(k++)]);
        for (int i = 0; i < 3; ++i) s->Add(20 + 15 * ((i + k) % 3));
      }
      static_cast<TBarSeries*>(chart->Series(0))->SetMultiBar(mbNone);
    } else if (cell == 2) {  // horizontal bars, stacked
      for (int k = 0; k < 2; ++k) {
        auto* s = new THorizBarSeries(form.get());
        chart->AddSeries(s);
        s->Marks()->SetVisible(false);
        s->SetBarStyle(k == 0 ? bsRectangle : bsCilinder);
        for (int i = 0; i < 3; ++i) s->Add(10 + 10 * i + 5 * k);
      }
      static_cast<THorizBarSeries*>(chart->Series(0))->SetMultiBar(mbStacked);
    } else if (cell == 3 || cell == 4) {  // 3D pie with an exploded slice; with marks
      auto* p = new TPieSeries(form.get());
      chart->AddSeries(p);
      p->Marks()->SetVisible(cell == 4);
      for (double v : {10, 20, 30, 40, 25}) p->Add(v, QString("P%1").arg(int(v)));
      p->ExplodePercents().Put(3, 25);
      EXPECT_FALSE(chart->View3DOptions()->Orthogonal()) << "the pie puts its own view on the chart";
    } else {  // shapes in 3D: cube, pyramid, circle with text
      const TChartShapeStyle kinds[] = {chasCube, chasPyramid, chasCircle};
      int k = 0;
      for (TChartShapeStyle style : kinds) {
        auto* s = new TChartShape(form.get());
        chart->AddSeries(s);
        s->SetStyle(style);
        s->SetSeriesColor(std::array<TColor, 3>{clTeal, clFuchsia, clOlive}[size_t(k)]);
        s->SetX0(10 + 30 * k);
        s->SetY0(20 + 10 * k);
        s->SetX1(35 + 30 * k);
        s->SetY1(60 + 10 * k);
        s->Text()->Add(QString("S%1").arg(k).toStdString());
        ++k;
      }
    }
    std::unique_ptr<TBitmap> bmp(chart->KivCreateBitmap(clWhite, chart->GetRectangle(), pfDevice));
    QPainter painter(&image);
    painter.drawImage((cell % 3) * cw, (cell / 3) * ch, bmp->Image());
    painter.setPen(Qt::lightGray);
    painter.drawRect((cell % 3) * cw, (cell / 3) * ch, cw - 1, ch - 1);
  }
  const QString dir = QDir::tempPath() + "/chart_bars";
  QDir().mkpath(dir);
  ASSERT_TRUE(image.save(dir + "/gallery3d.png"));
}
