// The nearest point tool: the point it finds, how the mouse drives it through the chart, the
// marker it draws and the series pens it borrows.
#include <gtest/gtest.h>

#include <algorithm>

#include "KivNearestTool.h"
#include "KivRecCanvas.h"
#include "QtTestEnv.h"
#include "ToolsChart.h"

namespace {
// A point series whose own hit test answers what the test says.
class THitSeries : public TPointSeries {
 public:
  using TPointSeries::TPointSeries;
  using TPointSeries::Clicked;
  int ForcedHit = -1;
  int Clicked(const TChartDrawContext& context, int x, int y) override {
    return ForcedHit >= 0 ? ForcedHit : TPointSeries::Clicked(context, x, y);
  }
};

struct Nearest : ::testing::Test {
  TToolsChart c;
  THitSeries* points = nullptr;
  TNearestTool* tool = nullptr;
  void SetUp() override {
    c.Chart->SetView3D(false);
    c.Series->SetActive(false);
    points = new THitSeries(c.Chart.get());
    c.Chart->AddSeries(points);
    for (double y : {0.0, 10.0, 5.0, 8.0, 2.0}) points->AddXY(points->Count() * 25, y);
    tool = c.Chart->Tools()->Add<TNearestTool>();
    tool->SetSeries(points);
    c.Paint();
  }
  TPoint At(int i) const { return TPoint{points->CalcXPos(i), points->CalcYPos(i)}; }
};
}  // namespace

TEST_F(Nearest, FindsTheSeriesOwnHitFirstThenTheNearestVisiblePoint) {
  const TPoint p3 = At(3);
  // Beside point 3, away from its symbol: the nearest in pixels.
  EXPECT_EQ(TNearestTool::GetNearestPoint(points, p3.x + 9, p3.y + 9), 3);
  EXPECT_EQ(TNearestTool::GetNearestPoint(points, At(0).x - 30, At(0).y), 0);
  // The series' own hit test wins over a nearer point.
  points->ForcedHit = 1;
  EXPECT_EQ(TNearestTool::GetNearestPoint(points, p3.x, p3.y), 1);
  points->ForcedHit = -1;
  // Null points are skipped by the tool's own search, unless asked for.
  points->SetNull(3);
  c.Paint();
  const int found = TNearestTool::GetNearestPoint(points, p3.x + 9, p3.y + 9);
  EXPECT_NE(found, 3);
  EXPECT_NE(found, -1);
  EXPECT_EQ(TNearestTool::GetNearestPoint(points, p3.x + 9, p3.y + 9, true), 3);
  // A point outside the plotting rectangle is not found; an empty series finds none.
  c.Chart->BottomAxis()->SetMinMax(0, 60);
  c.Paint();
  EXPECT_EQ(TNearestTool::GetNearestPoint(points, c.Chart->PlotRect.Right, At(4).y), 2);
  points->Clear();
  EXPECT_EQ(TNearestTool::GetNearestPoint(points, 10, 10), -1);
  EXPECT_EQ(TNearestTool::GetNearestPoint(nullptr, 10, 10), -1);
}

TEST_F(Nearest, MouseMovesThroughTheChartMarkThePointAndLeavingClearsIt) {
  int changes = 0;
  tool->OnChange = [&](TComponent*) { ++changes; };
  const TPoint p2 = At(2);
  c.Chart->MouseMove(0, p2.x + 12, p2.y - 7);
  EXPECT_EQ(tool->Point, 2);
  EXPECT_EQ(tool->MousePos(), (TPoint{p2.x + 12, p2.y - 7}));
  EXPECT_EQ(changes, 1);
  c.Chart->MouseMove(0, At(4).x, At(4).y);
  EXPECT_EQ(tool->Point, 4);
  EXPECT_EQ(changes, 2);
  c.Chart->MouseLeave();
  EXPECT_EQ(tool->Point, -1);
  // Without a series the tool does not follow the mouse.
  tool->SetSeries(nullptr);
  c.Chart->MouseMove(0, p2.x, p2.y);
  EXPECT_EQ(tool->Point, -1);
  EXPECT_EQ(changes, 2);
}

TEST_F(Nearest, MarkerFiguresAndTheLineFromTheMouse) {
  const TPoint p = At(1);
  c.Chart->MouseMove(0, p.x + 30, p.y + 40);
  ASSERT_EQ(tool->Point, 1);
  const int s = tool->Size();
  struct Case {
    TNearestToolStyle style;
    QString figure;
  };
  const Case cases[] = {
      {hsCircle, QString("Ellipse(%1,%2,%3,%4)").arg(p.x - s).arg(p.y - s).arg(p.x + s).arg(p.y + s)},
      {hsRectangle, QString("Rectangle(%1,%2,%3,%4)").arg(p.x - s).arg(p.y - s).arg(p.x + s).arg(p.y + s)},
      {hsDiamond, QString("Polygon(%1,%2 %3,%4 %5,%6 %7,%8)")
                      .arg(p.x).arg(p.y - s).arg(p.x + s).arg(p.y).arg(p.x).arg(p.y + s).arg(p.x - s).arg(p.y)},
  };
  for (const Case& k : cases) {
    tool->SetStyle(k.style);
    auto* canvas = new TKivRecordingCanvas;
    c.Chart->SetInternalCanvas(canvas);
    tool->PaintHint();
    EXPECT_TRUE(canvas->Log.contains(k.figure)) << canvas->Log.join("\n").toStdString();
    EXPECT_TRUE(canvas->Log.contains(QString("MoveTo(%1,%2)").arg(p.x + 30).arg(p.y + 40)));
    EXPECT_TRUE(canvas->Log.contains(QString("LineTo(%1,%2)").arg(p.x).arg(p.y)));
  }
  // No figure and no line: nothing at all.
  tool->SetStyle(hsNone);
  tool->SetDrawLine(false);
  auto* canvas = new TKivRecordingCanvas;
  c.Chart->SetInternalCanvas(canvas);
  tool->PaintHint();
  EXPECT_TRUE(canvas->Log.isEmpty()) << canvas->Log.join("\n").toStdString();
}

TEST_F(Nearest, XorMarkerPutsThePenModeBack) {
  tool->SetFullRepaint(false);
  c.Chart->MouseMove(0, At(2).x, At(2).y);
  ASSERT_EQ(tool->Point, 2);
  auto* canvas = new TKivRecordingCanvas;
  c.Chart->SetInternalCanvas(canvas);
  tool->PaintHint();
  EXPECT_EQ(canvas->Count("Ellipse("), 1);
  EXPECT_EQ(canvas->Pen()->Mode(), pmCopy);
}

TEST_F(Nearest, SeriesStyleDrawsThePointWithTheToolPenAndGivesTheSeriesItsPensBack) {
  points->Pen()->SetColor(clGreen);
  points->Pointer()->Pen()->SetColor(clNavy);
  tool->Pen()->SetColor(clRed);
  tool->SetStyle(hsSeries);
  c.Chart->MouseMove(0, At(3).x, At(3).y);
  auto* canvas = new TKivRecordingCanvas;
  c.Chart->SetInternalCanvas(canvas);
  tool->PaintHint();
  EXPECT_GE(canvas->Log.size(), 2);
  EXPECT_EQ(points->Pen()->Color(), clGreen);
  EXPECT_EQ(points->Pointer()->Pen()->Color(), clNavy);
}

namespace {
// Notes the pen colour each figure and line is drawn with.
class TPenCanvas : public TKivRecordingCanvas {
 public:
  QStringList Pens;
  void LineTo(int X, int Y) override {
    Pens << QString("LineTo(%1,%2) %3 %4").arg(X).arg(Y).arg(Pen()->Color()).arg(int(Pen()->Style()));
    TKivRecordingCanvas::LineTo(X, Y);
  }
  void Rectangle(int X0, int Y0, int X1, int Y1) override {
    Pens << QString("Rectangle %1").arg(Pen()->Color());
    TKivRecordingCanvas::Rectangle(X0, Y0, X1, Y1);
  }
  using TKivRecordingCanvas::LineTo;
  using TKivRecordingCanvas::Rectangle;
};
}  // namespace

// The series draws its own point with the tool's pen in place of its pen, nothing else: a line
// draws its segment into the point with the tool's pen (in the series' colour, as a line draws);
// a point series' symbol keeps its own pen.
TEST_F(Nearest, SeriesStyleLendsOnlyTheSeriesPen) {
  points->SetActive(false);
  auto* line = new TLineSeries(c.Chart.get());
  c.Chart->AddSeries(line);
  for (double y : {0.0, 10.0, 5.0, 8.0, 2.0}) line->AddXY(line->Count() * 25, y);
  line->Pen()->SetColor(clGreen);
  tool->SetSeries(line);
  line->Pen()->SetStyle(psSolid);
  tool->Pen()->SetColor(clRed);
  tool->Pen()->SetStyle(psDash);
  tool->SetStyle(hsSeries);
  tool->SetDrawLine(false);
  c.Paint();
  tool->Point = 3;
  const TPoint p{line->CalcXPos(3), line->CalcYPos(3)};
  auto* canvas = new TPenCanvas;
  c.Chart->SetInternalCanvas(canvas);
  tool->PaintHint();
  const QString into = QString("LineTo(%1,%2) ").arg(p.x).arg(p.y);
  const auto drawn = std::find_if(canvas->Pens.begin(), canvas->Pens.end(),
                                  [&](const QString& l) { return l.startsWith(into); });
  ASSERT_NE(drawn, canvas->Pens.end()) << canvas->Pens.join("\n").toStdString();
  EXPECT_TRUE(drawn->endsWith(QString(" %1").arg(int(psDash)))) << drawn->toStdString();
  EXPECT_EQ(line->Pen()->Color(), clGreen);
  EXPECT_EQ(line->Pen()->Style(), psSolid);

  line->SetActive(false);
  points->SetActive(true);
  tool->SetSeries(points);
  points->Pointer()->Pen()->SetColor(clNavy);
  c.Paint();
  tool->Point = 3;
  auto* second = new TPenCanvas;
  c.Chart->SetInternalCanvas(second);
  tool->PaintHint();
  ASSERT_FALSE(second->Pens.isEmpty());
  for (const QString& figure : second->Pens)
    EXPECT_TRUE(figure.endsWith(QString(" %1").arg(clNavy))) << figure.toStdString();
  EXPECT_EQ(points->Pointer()->Pen()->Color(), clNavy);
}

TEST(NearestTool, DefaultsTextsAndCopy) {
  TNearestTool tool;
  EXPECT_EQ(tool.Brush()->Style(), bsClear);
  EXPECT_EQ(tool.Pen()->Style(), psDot);
  EXPECT_EQ(tool.Pen()->Color(), clWhite);
  EXPECT_TRUE(tool.DrawLine());
  EXPECT_EQ(tool.Size(), 20);
  EXPECT_EQ(tool.Style(), hsCircle);
  EXPECT_EQ(tool.Description(), "Nearest Point");
  EXPECT_EQ(tool.GetEditorClass(), "TNearestToolEdit");
  EXPECT_GE(KivToolTypes().IndexOf(TNearestTool::StaticClass()), 0);
  tool.SetFullRepaint(false);
  tool.SetSize(7);
  tool.SetStyle(hsDiamond);
  tool.LinePen()->SetColor(clBlue);
  tool.SetDrawLine(false);
  TNearestTool copy;
  copy.Assign(&tool);
  EXPECT_FALSE(copy.FullRepaint());
  EXPECT_EQ(copy.Size(), 7);
  EXPECT_EQ(copy.Style(), hsDiamond);
  EXPECT_EQ(copy.LinePen()->Color(), clBlue);
  EXPECT_FALSE(copy.DrawLine());
}
