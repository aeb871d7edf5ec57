// Series marks: texts, placement, anti-overlap, hit test, drawing through the canvas and the
// "Items" stream.
#include <gtest/gtest.h>

#include "ComponentText.h"
#include "SeriesTestUtil.h"

namespace {

struct MarksFixture : ::testing::Test {
  TTestChart chart;
  TTestSeries* series = new TTestSeries(&chart);
  TSeriesMarks* marks = series->Marks();
  MarksFixture() {
    chart.SetView3D(false);
    series->SetName("Series1");
    series->SetParentChart(&chart);
  }
  TKivRecordingCanvas* Record() {
    TKivRecordingCanvas* canvas = chart.Record();
    canvas->Log.clear();
    return canvas;
  }
  // The texts drawn, in order.
  static QStringList Texts(const TKivRecordingCanvas* canvas) {
    QStringList out;
    for (const QString& l : canvas->Log)
      if (l.startsWith("TextOut(")) out << l.section(',', 2, 2);
    return out;
  }
};

struct TextCase {
  TSeriesMarksStyle style;
  int index;
  bool multiLine;
  const char* text;
};

class MarkText : public MarksFixture, public ::testing::WithParamInterface<TextCase> {};

TEST_P(MarkText, ByStyle) {
  series->SetTitle("Sales");
  series->AddXY(0, 1, "A");
  series->AddXY(1, 1);
  series->AddXY(2, 2, "C");
  marks->SetStyle(GetParam().style);
  marks->SetMultiLine(GetParam().multiLine);
  EXPECT_EQ(series->GetMarkText(GetParam().index), QString::fromUtf8(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(
    Styles, MarkText,
    ::testing::Values(TextCase{smsValue, 1, false, "1"}, TextCase{smsPercent, 0, false, "25 %"},
                      TextCase{smsPercent, 2, false, "50 %"}, TextCase{smsLabel, 0, false, "A"},
                      TextCase{smsLabel, 1, false, "1"},  // no label: the value
                      TextCase{smsLabelPercent, 0, false, "A 25 %"}, TextCase{smsLabelValue, 2, true, "C\r2"},
                      TextCase{smsPercentTotal, 2, false, "50 % of 4"},
                      TextCase{smsLabelPercentTotal, 0, false, "A 25 % of 4"},
                      TextCase{smsLabelPercentTotal, 0, true, "A\r25 %\rof 4"}, TextCase{smsXValue, 2, false, "2"},
                      TextCase{smsXY, 1, false, "1 1"}, TextCase{smsSeriesTitle, 0, false, "Sales"},
                      TextCase{smsPointIndex, 2, false, "2"}, TextCase{smsPercentRelative, 0, false, "100 %"},
                      TextCase{smsPercentRelative, 2, false, "200 %"}, TextCase{smsLegend, 2, false, "C 2"}));

TEST_F(MarksFixture, ItemTextAndEventOverrideTheStyle) {
  series->AddXY(0, 1);
  series->AddXY(1, 2);
  marks->Item(1)->Text()->Add("first");
  marks->Item(1)->Text()->Add("second");
  EXPECT_EQ(series->GetMarkText(1), "first\r\nsecond");
  EXPECT_EQ(series->GetMarkText(0), "1");
  series->OnGetMarkText = [](TChartSeries*, int index, QString& text) { text += QString("#%1").arg(index); };
  EXPECT_EQ(series->GetMarkText(0), "1#0");
  EXPECT_EQ(marks->MarkItem(0), marks);
  EXPECT_EQ(marks->MarkItem(1), marks->Items().Get(1));
}

// Percents of the total take the total of the magnitudes, and print it.
TEST_F(MarksFixture, PercentOfTotalCountsMagnitudes) {
  series->AddXY(0, -1);
  series->AddXY(1, 3);
  marks->SetStyle(smsPercentTotal);
  EXPECT_EQ(series->GetMarkText(0), "25 % of 4");
  EXPECT_EQ(series->GetMarkText(1), "75 % of 4");
}

// A new item starts from the marks' shadow defaults, not from what the marks have now.
TEST_F(MarksFixture, NewItemsTakeTheShadowDefaults) {
  marks->Shadow()->SetSize(7);
  marks->Shadow()->SetColor(clRed);
  TMarksItem* item = marks->Item(2);
  EXPECT_EQ(item->Shadow()->HorizSize(), 3);
  EXPECT_EQ(item->Shadow()->VertSize(), 3);
  EXPECT_EQ(item->Shadow()->Color(), clGray);
}

TEST_F(MarksFixture, DrawEveryAndNullPoints) {
  for (int i = 0; i < 10; ++i) series->AddXY(i, i, "", i == 6 ? clNone : clDefault);
  marks->SetVisible(true);
  marks->SetStyle(smsPointIndex);
  marks->SetDrawEvery(3);
  TKivRecordingCanvas* canvas = Record();
  series->DrawMarks();
  EXPECT_EQ(Texts(canvas), QStringList({"0", "3", "9"}));  // 6 is null
  EXPECT_NE(marks->Positions().Get(3), nullptr);
  EXPECT_EQ(marks->Positions().Get(4), nullptr);
}

TEST_F(MarksFixture, BoxIsCentredAboveThePointAndFramed) {
  series->AddXY(2, 5);
  marks->SetVisible(true);
  marks->SetStyle(smsValue);
  marks->Shadow()->SetVisible(false);
  TKivRecordingCanvas* canvas = Record();
  series->DrawMarks();
  const TSeriesMarkPosition* p = marks->Positions().Get(0);
  ASSERT_NE(p, nullptr);
  const int x = 100 + 2 * 10, y = 300 - 5 * 10;
  EXPECT_EQ(p->ArrowEnd.x, x);
  EXPECT_EQ(p->ArrowEnd.y, y);
  EXPECT_EQ(p->BoxTopLeft.x, x - p->BoxWidth / 2);
  EXPECT_EQ(p->BoxTopLeft.y, y - p->BoxHeight + 1);
  const QString frame = QString("Rectangle(%1,%2,%3,%4)")
                            .arg(p->BoxTopLeft.x)
                            .arg(p->BoxTopLeft.y)
                            .arg(p->BoxTopLeft.x + p->BoxWidth)
                            .arg(p->BoxTopLeft.y + p->BoxHeight);
  EXPECT_TRUE(canvas->Log.contains(frame)) << canvas->Log.join('\n').toStdString();
  // Width: text plus margins (20 % of the font height left and right) plus the frame.
  const int fontHeight = canvas->GetFontHeight();
  const int margin = qRound(20 * 0.02 * fontHeight);
  EXPECT_EQ(p->BoxWidth, canvas->TextWidth("5") + 2 * margin + marks->Pen()->Width() - 1);
  EXPECT_EQ(Texts(canvas), QStringList({"5"}));
}

TEST_F(MarksFixture, UserPlacedMarkStaysUntilReset) {
  series->AddXY(0, 1);
  marks->SetVisible(true);
  chart.ChartArea = TRect{10, 20, 390, 280};
  TSeriesMarkPosition custom;
  custom.BoxTopLeft = {30, 40};
  custom.BoxWidth = 50;
  custom.BoxHeight = 16;
  marks->Positions().Put(0, custom);
  TKivRecordingCanvas* canvas = Record();
  series->DrawMarks();
  EXPECT_TRUE(canvas->Log.contains("Rectangle(40,60,90,76)")) << canvas->Log.join('\n').toStdString();
  chart.Scale = 20;  // a zoom moves the point, not the mark
  canvas->Log.clear();
  series->DrawMarks();
  EXPECT_TRUE(canvas->Log.contains("Rectangle(40,60,90,76)"));
  marks->ResetPositions();
  EXPECT_FALSE(marks->Positions().Get(0)->IsCustom);
  canvas->Log.clear();
  series->DrawMarks();
  EXPECT_FALSE(canvas->Log.contains("Rectangle(40,60,90,76)"));
}

TEST_F(MarksFixture, UsePositionRules) {
  TSeriesMarkPosition a;
  a.BoxTopLeft = {1, 1};
  marks->UsePosition(0, a);
  EXPECT_FALSE(marks->Positions().Get(0)->IsCustom);
  a.BoxTopLeft = {2, 2};
  marks->UsePosition(0, a);  // an automatic one is overwritten
  EXPECT_EQ(marks->Positions().Get(0)->BoxTopLeft.x, 2);
  TSeriesMarkPosition custom;
  custom.BoxTopLeft = {9, 9};
  marks->Positions().Put(0, custom);
  TSeriesMarkPosition given;
  given.ArrowStart = {5, 6};
  given.KeepArrowStart = true;
  marks->UsePosition(0, given);  // the user's placement wins, except a kept arrow start
  EXPECT_EQ(given.BoxTopLeft.x, 9);
  EXPECT_EQ(given.ArrowStart.x, 5);
  EXPECT_TRUE(given.IsCustom);
}

TEST_F(MarksFixture, AntiOverlapMovesVertically) {
  marks->Shadow()->SetVisible(false);
  marks->Pen()->SetVisible(false);
  TSeriesMarkPosition stored;
  stored.BoxTopLeft = {0, 100};
  stored.BoxWidth = 40;
  stored.BoxHeight = 20;
  marks->UsePosition(0, stored);
  struct Case {
    int top, expectedTop;
  } cases[] = {{90, 80}, {110, 120}, {130, 130}};
  for (const Case& c : cases) {
    TSeriesMarkPosition p;
    p.BoxTopLeft = {10, c.top};
    p.ArrowEnd = {30, c.top + 20};
    p.BoxWidth = 40;
    p.BoxHeight = 20;
    marks->AntiOverlap(0, 1, p);
    EXPECT_EQ(p.BoxTopLeft.y, c.expectedTop) << c.top;
    EXPECT_EQ(p.ArrowEnd.y, c.expectedTop + 20) << c.top;
  }
}

// In a 3D view the boxes are compared where they are drawn: each moves with its arrow end's
// projection. At zoom 50 two boxes apart in the series' plane come together on screen.
TEST_F(MarksFixture, AntiOverlapComparesTheDrawnBoxes) {
  marks->Shadow()->SetVisible(false);
  marks->Pen()->SetVisible(false);
  chart.SetView3D(true);
  TView3DOptions* view = chart.View3DOptions();
  view->SetOrthogonal(false);
  view->SetRotation(0);
  view->SetElevation(0);
  view->SetZoom(50);
  const TRect bounds{0, 0, 400, 300};
  TCanvas3D* canvas = chart.Canvas();
  canvas->InitWindow(nullptr, view, clWhite, true, bounds);
  canvas->Projection(0, bounds, bounds);  // centre (200, 150)
  TSeriesMarkPosition stored;
  stored.ArrowEnd = {100, 100};
  stored.BoxTopLeft = {75, 80};
  stored.BoxWidth = 50;
  stored.BoxHeight = 20;
  marks->UsePosition(0, stored);
  TSeriesMarkPosition p;
  p.ArrowEnd = {160, 100};
  p.BoxTopLeft = {135, 80};
  p.BoxWidth = 50;
  p.BoxHeight = 20;
  // Drawn at (125, 105)-(175, 125) and (155, 105)-(205, 125): the second moves down by 20.
  marks->AntiOverlap(0, 1, p);
  EXPECT_EQ(p.BoxTopLeft.y, 100);
  EXPECT_EQ(p.ArrowEnd.y, 120);
}

TEST_F(MarksFixture, ClickedFindsTheBoxRespectingDrawEvery) {
  for (int i = 0; i < 4; ++i) {
    TSeriesMarkPosition p;
    p.BoxTopLeft = {i * 100, 0};
    p.BoxWidth = 50;
    p.BoxHeight = 20;
    marks->UsePosition(i, p);
  }
  EXPECT_EQ(marks->Clicked(110, 10), 1);
  EXPECT_EQ(marks->Clicked(170, 10), -1);
  marks->SetDrawEvery(2);
  EXPECT_EQ(marks->Clicked(110, 10), -1);
  EXPECT_EQ(marks->Clicked(210, 10), 2);
}

TEST_F(MarksFixture, ClickedInThreeDFindsTheBoxWhereItWasDrawn) {
  // Oblique view at 45 degrees: a point at depth z is drawn z pixels right and z pixels up.
  chart.SetView3D(true);
  const TRect bounds{0, 0, 400, 300};
  TCanvas3D* canvas = chart.Canvas();
  canvas->InitWindow(nullptr, chart.View3DOptions(), clWhite, true, bounds);
  canvas->Projection(100, bounds, bounds);
  marks->ZPosition = 20;
  TSeriesMarkPosition p;
  p.BoxTopLeft = {100, 100};
  p.ArrowEnd = {125, 120};
  p.BoxWidth = 50;
  p.BoxHeight = 20;
  marks->UsePosition(0, p);
  EXPECT_EQ(marks->Clicked(130, 90), 0);    // inside the drawn box (120, 80)-(170, 100)
  EXPECT_EQ(marks->Clicked(105, 110), -1);  // inside the stored box only
  chart.SetView3D(false);
  EXPECT_EQ(marks->Clicked(105, 110), 0);
}

TEST_F(MarksFixture, CalloutLineFromPointToLiftedBox) {
  series->AddXY(0, 0);
  marks->SetVisible(true);
  marks->SetArrowLength(10);
  auto* drawing = new TTestSeries(&chart);
  drawing->SetParentChart(&chart);
  // A series type lifts its marks by the arrow length before drawing them.
  TSeriesMarkPosition p;
  series->CalculateMarkPosition(marks, "0", 100, 300, p);
  marks->ApplyArrowLength(p);
  EXPECT_EQ(p.ArrowStart.y, 300);
  EXPECT_EQ(p.ArrowEnd.y, 290);
  TKivRecordingCanvas* canvas = Record();
  series->DrawMark(0, "0", p);
  EXPECT_TRUE(canvas->Log.contains("MoveTo(100,300)")) << canvas->Log.join('\n').toStdString();
  EXPECT_TRUE(canvas->Log.contains("LineTo(100,290)"));
}

TEST(Margins, CalculateByUnits) {
  struct Case {
    TMarginUnits units;
    int left;
    int width, height, fontHeight;
    int horiz, vert;
  } cases[] = {
      {maPercentFont, 20, 0, 0, 13, 10, 2},    // 20 * 0.26 = 5.2 -> 5; 5 * 0.26 = 1.3 -> 1
      {maPercentFont, 25, 0, 0, 5, 4, 0},      // 25 * 0.1 = 2.5 -> 2 (halves to even); 0.5 -> 0
      {maPercentFont, 75, 0, 0, 7, 20, 2},     // 75 * 0.14 = 10.5 exactly -> 10; 5 * 0.14 = 0.7 -> 1
      {maPercentFont, 35, 0, 0, 15, 20, 4},    // 35 * 0.3 = 10.5 exactly -> 10; 5 * 0.3 = 1.5 -> 2
      {maPercentFont, -75, 0, 0, 7, -20, 2},   // -10.5 -> -10
      {maPercentSize, 10, 200, 40, 13, 40, 4},  // 10 % of 200 each side; 5 % of 40
      {maPixels, 7, 0, 0, 13, 14, 10},
  };
  for (const Case& c : cases) {
    TMargins m(nullptr, c.left);
    m.SetUnits(c.units);
    m.Calculate(c.width, c.height, c.fontHeight);
    EXPECT_EQ(m.HorizSize(), c.horiz) << c.units << " " << c.left;
    EXPECT_EQ(m.VertSize(), c.vert) << c.units << " " << c.left;
  }
}

TEST_F(MarksFixture, ItemsTravelWithTheChart) {
  series->AddXY(0, 1);
  series->AddXY(1, 2);
  series->HasManualData = true;
  marks->Item(1)->Text()->Add("fixed");
  marks->Item(1)->SetColor(clYellow);
  const QString text = ComponentText(&chart);
  EXPECT_TRUE(text.contains("Marks.Items = {")) << text.toStdString();
  TTestChart loaded;
  ReadComponentText(text, &loaded);
  TChartSeries* s = loaded.Series(0);
  ASSERT_NE(s->Marks()->Items().Get(1), nullptr);
  EXPECT_EQ(s->Marks()->Items().Get(0), nullptr);
  EXPECT_EQ(s->GetMarkText(1), "fixed");
  EXPECT_EQ(s->Marks()->Items().Get(1)->Color(), clYellow);
  s->Clear();  // items read from a stream survive clearing the points
  EXPECT_NE(s->Marks()->Items().Get(1), nullptr);
}

// An item the user made and left at every default is still an item after a save and load: its
// point keeps the item's look, not the marks'.
TEST_F(MarksFixture, AnItemOfDefaultsTravelsWithTheChart) {
  for (int i = 0; i < 3; ++i) series->AddXY(i, i + 1);
  series->HasManualData = true;
  marks->SetColor(clRed);
  marks->Item(2);
  TTestChart loaded;
  ReadComponentText(ComponentText(&chart), &loaded);
  const TSeriesMarks* m = loaded.Series(0)->Marks();
  EXPECT_EQ(m->Items().Get(0), nullptr);
  EXPECT_EQ(m->Items().Get(1), nullptr);
  ASSERT_NE(m->Items().Get(2), nullptr);
  EXPECT_NE(m->Items().Get(2)->Color(), clRed);
}

// Drawn for real: marks with callouts and point symbols on an image (the picture is kept in
// the build tree for a look).
TEST_F(MarksFixture, OnAnImage) {
  chart.SetColor(clWhite);
  chart.SetBevelOuter(bvNone);
  const TSeriesPointerStyle styles[] = {psRectangle, psCircle, psTriangle, psDiamond, psStar, psHexagon};
  for (int i = 0; i < 6; ++i) series->AddXY(i * 4 + 2, 5 + (i % 3) * 4, QString("P%1").arg(i));
  marks->SetVisible(true);
  marks->SetStyle(smsLabelValue);
  marks->GetCallout()->Arrow()->SetColor(clBlack);
  marks->SetArrowLength(12);
  TSeriesPointer pointer(series);
  pointer.SetParent(&chart);
  pointer.SetSize(6);
  pointer.Brush()->SetColor(clRed);
  chart.OnDraw = [&] {
    for (int i = 0; i < series->Count(); ++i) {
      pointer.Prepare();
      pointer.Draw(series->CalcXPos(i), series->CalcYPos(i), clRed, styles[i]);
    }
    // As a series type draws its marks: lifted by the arrow length, joined by the callout.
    for (int i = 0; i < series->Count(); ++i) {
      TSeriesMarkPosition position;
      const QString text = series->GetMarkText(i);
      series->CalculateMarkPosition(marks, text, series->CalcXPos(i), series->CalcYPos(i), position);
      marks->ApplyArrowLength(position);
      series->DrawMark(i, text, position);
    }
  };
  std::unique_ptr<TBitmap> bitmap(chart.KivCreateBitmap());
  const QImage& image = bitmap->Image();
  image.save(SeriesOutputDir() + "/marks_and_pointers.png");
  const int x = series->CalcXPos(0), y = series->CalcYPos(0);
  EXPECT_EQ(image.pixelColor(x, y), QColor(Qt::red));
  const TSeriesMarkPosition* p = marks->Positions().Get(0);
  ASSERT_NE(p, nullptr);
  EXPECT_NE(image.pixelColor(p->BoxTopLeft.x + 2, p->BoxTopLeft.y + p->BoxHeight / 2), QColor(Qt::white));
}

}  // namespace
