// The cursor tool: first placement, snapping, hit-testing, dragging and following the mouse,
// its exclusive-or drawing and its life in chart files.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "KiEngineAxis.h"
#include "KivCursorTool.h"
#include "KivStore.h"
#include "QtTestEnv.h"
#include "ToolsChart.h"

namespace {
struct Event {
  int x, y;
  double xValue, yValue;
  TChartSeries* series;
  int index;
};

struct Cursor : ::testing::Test {
  TToolsChart c{10};
  TCursorTool* tool = nullptr;
  std::vector<Event> changes, snaps;

  void SetUp() override {
    tool = c.Chart->Tools()->Add<TCursorTool>();
    tool->OnChange = [this](TCursorTool*, int x, int y, double xv, double yv, TChartSeries* s, int i) {
      changes.push_back({x, y, xv, yv, s, i});
    };
    tool->OnSnapChange = [this](TCursorTool*, int x, int y, double xv, double yv, TChartSeries* s, int i) {
      snaps.push_back({x, y, xv, yv, s, i});
    };
  }
  TChartAxis* Bottom() const { return c.Chart->BottomAxis(); }
  TChartAxis* Left() const { return c.Chart->LeftAxis(); }
  int PixelX(double v) const { return Bottom()->CalcPosValue(v); }
  int PixelY(double v) const { return Left()->CalcPosValue(v); }
  // Places the cursor at the values and draws, so that its pixel position is known.
  void PlaceAt(double x, double y) {
    tool->SetXValue(x);
    tool->SetYValue(y);
    c.Paint();
    changes.clear();
  }
};
}  // namespace

TEST_F(Cursor, ANewCursorSitsAtTheCentreOfItsAxesAndReportsItOnce) {
  TToolsChart fresh{10};
  auto* t = fresh.Chart->Tools()->Add<TCursorTool>();
  std::vector<Event> seen;
  t->OnChange = [&](TCursorTool*, int x, int y, double xv, double yv, TChartSeries* s, int i) {
    seen.push_back({x, y, xv, yv, s, i});
  };
  EXPECT_EQ(t->Position().x, -1);
  fresh.Paint();
  TChartAxis* h = fresh.Chart->BottomAxis();
  TChartAxis* v = fresh.Chart->LeftAxis();
  const int cx = (h->StartPixel() + h->EndPixel()) / 2, cy = (v->StartPixel() + v->EndPixel()) / 2;
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].x, cx);
  EXPECT_EQ(seen[0].y, cy);
  EXPECT_EQ(seen[0].index, -1);
  EXPECT_DOUBLE_EQ(t->XValue(), h->CalcPosPoint(cx));
  EXPECT_DOUBLE_EQ(t->YValue(), v->CalcPosPoint(cy));
  // Later paints only follow the values.
  fresh.Paint();
  EXPECT_EQ(seen.size(), 1u);
}

TEST_F(Cursor, ValuesGivenBeforeTheFirstPaintAreKept) {
  tool->SetXValue(3);
  tool->SetYValue(20);
  c.Paint();
  EXPECT_DOUBLE_EQ(tool->XValue(), 3);
  EXPECT_DOUBLE_EQ(tool->YValue(), 20);
  EXPECT_EQ(tool->Position().x, PixelX(3));
  EXPECT_EQ(tool->Position().y, PixelY(20));
  for (const Event& e : changes) EXPECT_DOUBLE_EQ(e.xValue, 3);
}

TEST_F(Cursor, ValueSettersFireOnlyOnAChange) {
  PlaceAt(4, 50);
  tool->SetXValue(4);
  tool->SetYValue(50);
  EXPECT_TRUE(changes.empty());
  tool->SetXValue(6);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].x, PixelX(6));
  EXPECT_EQ(changes[0].y, PixelY(50));
  EXPECT_EQ(changes[0].index, -1);
}

TEST(CursorSnap, NearestPointByStyleAndSnapStyle) {
  TToolsChart c{0};
  auto* series = c.Series;
  // Points (0,10) (2,0) (4,10) (6,30) (8,30).
  for (auto [x, y] : std::vector<std::pair<double, double>>{{0, 10}, {2, 0}, {4, 10}, {6, 30}, {8, 30}})
    series->AddXY(x, y);
  c.Paint();
  auto* tool = c.Chart->Tools()->Add<TCursorTool>();
  tool->SetSeries(series);
  struct Case {
    TCursorToolStyle style;
    TSnapStyle snap;
    double x, y;
    int index;
    double difference;
  };
  const Case cases[] = {
      {cssBoth, ssDefault, 2.5, 1, 1, std::hypot(0.5, 1)},  // Euclidean in axis values
      {cssHorizontal, ssDefault, 0, 29, 3, 1},              // Y only; 6 and 8 tie: the lower wins
      {cssVertical, ssDefault, 5, 100, 2, 1},                // X only; 4 and 6 tie
      {cssBoth, ssHorizontal, 8, 9, 0, 1},                   // the snap style overrides the style
      {cssHorizontal, ssVertical, 7.9, 0, 4, 0.1},
      {cssScope, ssDefault, 4, 11, 2, 1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << k.style << " " << k.snap << " " << k.x << " " << k.y);
    tool->SetSnapStyle(k.snap);
    tool->SetXValue(k.x);
    tool->SetYValue(k.y);
    double d = 0;
    EXPECT_EQ(tool->NearestPoint(k.style, d), k.index);
    EXPECT_NEAR(d, k.difference, 1e-12);
  }
  // Snapping moves only the values the style shows.
  tool->SetSnapStyle(ssDefault);
  tool->SetSnap(true);
  tool->SetStyle(cssHorizontal);
  tool->SetXValue(5);
  tool->SetYValue(28);
  EXPECT_EQ(tool->SnapToPoint(), 3);
  EXPECT_DOUBLE_EQ(tool->XValue(), 5);
  EXPECT_DOUBLE_EQ(tool->YValue(), 30);
}

TEST(CursorSnap, NoPointsOrNoSnapLeaveTheValues) {
  TToolsChart c{0};
  auto* tool = c.Chart->Tools()->Add<TCursorTool>();
  tool->SetSnap(true);
  tool->SetXValue(3);
  tool->SetYValue(7);
  EXPECT_EQ(tool->SnapToPoint(), -1);  // no series
  tool->SetSeries(c.Series);           // a series of no points
  double d = 0;
  EXPECT_EQ(tool->NearestPoint(cssBoth, d), -1);
  EXPECT_EQ(d, -1);
  EXPECT_EQ(tool->SnapToPoint(), -1);
  EXPECT_DOUBLE_EQ(tool->XValue(), 3);
  EXPECT_DOUBLE_EQ(tool->YValue(), 7);
  c.Series->AddXY(1, 1);
  tool->SetSnap(false);
  EXPECT_EQ(tool->SnapToPoint(), -1);
  EXPECT_DOUBLE_EQ(tool->XValue(), 3);
}

TEST_F(Cursor, ClickedByStyleWithinTheTolerance) {
  PlaceAt(4, 50);
  const int x = PixelX(4), y = PixelY(50);
  const int farX = x + 40, farY = y - 40;
  struct Case {
    TCursorToolStyle style;
    int px, py, hit;
  };
  const Case cases[] = {
      {cssBoth, x + 3, y - 3, 3},        {cssBoth, farX, y + 3, 1},       {cssBoth, x - 3, farY, 2},
      {cssBoth, farX, y + 4, 0},         {cssHorizontal, x, y, 1},        {cssHorizontal, x, farY, 0},
      {cssVertical, x, y, 2},            {cssVertical, farX, y, 0},       {cssScopeOnly, x + 1, y + 1, 3},
      {cssScope, farX, y, 1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << k.style << " " << k.px - x << " " << k.py - y);
    tool->SetStyle(k.style);
    EXPECT_EQ(tool->Clicked(k.px, k.py), k.hit);
  }
  // Outside the axes' rectangle nothing is hit, even on the line's extension.
  tool->SetStyle(cssBoth);
  EXPECT_EQ(tool->Clicked(Bottom()->EndPixel() + 2, y), 0);
  // A horizontal size narrows the hit area round the mouse, not round the cursor.
  tool->SetHorizSize(10);
  EXPECT_EQ(tool->Clicked(farX, y), 1);
}

TEST_F(Cursor, DraggingTheHorizontalLineMovesOnlyYAndClaimsTheMouse) {
  tool->SetStyle(cssHorizontal);
  PlaceAt(4, 50);
  const int x = PixelX(4), y = PixelY(50);
  c.Chart->MouseDown(mbLeft, 0, x + 50, y + 2);
  EXPECT_EQ(tool->Dragging(), TCursorTool::hitHorizontal);
  c.Chart->MouseMove(ssLeft, x + 80, PixelY(70));
  EXPECT_DOUBLE_EQ(tool->XValue(), 4);
  EXPECT_NEAR(tool->YValue(), 70, 0.5);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].y, PixelY(tool->YValue()));
  c.Chart->MouseUp(mbLeft, 0, x + 80, PixelY(70));
  EXPECT_EQ(tool->Dragging(), 0);
  // Released: moving no longer drags, and hovering over the line asks for the split cursor.
  c.Chart->MouseMove(0, x, PixelY(20));
  EXPECT_NEAR(tool->YValue(), 70, 0.5);
  c.Chart->MouseMove(0, x, PixelY(tool->YValue()));
  EXPECT_EQ(c.Chart->Cursor(), crVSplit);
}

TEST_F(Cursor, DragWithSnapReportsEachNewPointOnce) {
  tool->SetSeries(c.Series);  // points (i, i*37 % 101): (3, 10) (4, 47) (5, 84)
  tool->SetSnap(true);
  tool->SetStyle(cssVertical);
  PlaceAt(3, 10);
  const int y = PixelY(10);
  c.Chart->MouseDown(mbLeft, 0, PixelX(3), y);
  ASSERT_EQ(tool->Dragging(), TCursorTool::hitVertical);
  for (double x : {3.2, 3.9, 4.1, 4.4, 5.0}) c.Chart->MouseMove(ssLeft, PixelX(x), y);
  EXPECT_EQ(changes.size(), 5u);
  ASSERT_EQ(snaps.size(), 3u);  // 3, then 4, then 5
  EXPECT_EQ(snaps[0].index, 3);
  EXPECT_EQ(snaps[1].index, 4);
  EXPECT_EQ(snaps[2].index, 5);
  EXPECT_EQ(snaps[2].series, c.Series);
  EXPECT_DOUBLE_EQ(tool->XValue(), 5);
  EXPECT_EQ(tool->Position().x, PixelX(5));
  EXPECT_EQ(tool->LastSnap(), 5);
}

TEST_F(Cursor, FollowMouseNeverGrabsAndStaysInsideTheAxes) {
  tool->SetFollowMouse(true);
  PlaceAt(4, 50);
  c.Chart->MouseDown(mbLeft, 0, PixelX(4), PixelY(50));
  EXPECT_EQ(tool->Dragging(), 0);
  c.Chart->MouseUp(mbLeft, 0, PixelX(4), PixelY(50));
  c.Chart->MouseMove(0, PixelX(6), PixelY(30));
  EXPECT_NEAR(tool->XValue(), 6, 0.05);
  EXPECT_NEAR(tool->YValue(), 30, 0.5);
  const double x = tool->XValue(), y = tool->YValue();
  c.Chart->MouseMove(0, Bottom()->EndPixel() + 5, PixelY(30));
  c.Chart->MouseMove(0, PixelX(6), Left()->StartPixel() - 5);
  EXPECT_EQ(tool->XValue(), x);
  EXPECT_EQ(tool->YValue(), y);
  EXPECT_EQ(changes.size(), 1u);
}

TEST_F(Cursor, DrawingTwiceErasesAndShowsThePenOnTheChartColour) {
  tool->Pen()->SetColor(clRed);
  PlaceAt(4, 50);
  tool->SetActive(false);  // the chart alone
  c.Chart->Draw();
  const QImage before = c.Chart->ControlImage().copy();
  tool->RedrawCursor();
  const QImage drawn = c.Chart->ControlImage().copy();
  tool->RedrawCursor();
  EXPECT_EQ(c.Chart->ControlImage(), before);

  const TColor back = c.Chart->Color() == clDefault ? clBtnFace : c.Chart->Color();
  const QRgb xorWith = ColorToQColor(TColor(ColorToRGB(clRed) ^ ColorToRGB(back))).rgb() & 0xFFFFFF;
  const int x = PixelX(4), y = PixelY(50);
  for (QPoint p : {QPoint(x, y - 30), QPoint(x + 30, y), QPoint(Bottom()->StartPixel() + 1, y)}) {
    SCOPED_TRACE(::testing::Message() << p.x() << "," << p.y());
    EXPECT_EQ((drawn.pixel(p) ^ before.pixel(p)) & 0xFFFFFF, xorWith);
  }
  // Nothing beyond the axes' rectangle.
  const QPoint outside(Bottom()->EndPixel() + 3, y);
  EXPECT_EQ(drawn.pixel(outside), before.pixel(outside));
}

TEST_F(Cursor, MovingInAWindowRedrawsOnlyTheCursorOverTheKeptPicture) {
  tool->Pen()->SetColor(clRed);
  tool->SetFollowMouse(true);
  PlaceAt(4, 50);
  QWidget* host = c.Show();
  int draws = 0;
  c.Chart->OnAfterDraw = [&](TComponent*) { ++draws; };
  const QImage before = host->grab().toImage();
  ASSERT_EQ(draws, 1);
  c.Chart->MouseMove(0, PixelX(6), PixelY(30));
  ASSERT_EQ(tool->Position().x, PixelX(tool->XValue()));
  const QImage moved = host->grab().toImage();
  EXPECT_EQ(draws, 1) << "moving the cursor drew the whole chart again";
  EXPECT_NE(moved, before);
  // What the window shows is the chart drawn afresh with the cursor at its new place.
  c.Chart->Invalidate();
  const QImage redrawn = host->grab().toImage();
  EXPECT_EQ(draws, 2);
  EXPECT_EQ(moved, redrawn);
}

TEST_F(Cursor, ScopeFiguresStayInsideTheirSquare) {
  tool->SetStyle(cssScopeOnly);
  tool->SetHorizSize(12);
  tool->SetVertSize(8);
  tool->SetScopeSize(5);
  PlaceAt(4, 50);
  const int x = PixelX(4), y = PixelY(50);
  tool->SetActive(false);
  c.Chart->Draw();
  const QImage before = c.Chart->ControlImage().copy();
  for (TScopeCursorStyle s : {scsRectangle, scsCircle, scsDiamond, scsEmpty, scsCamera}) {
    SCOPED_TRACE(s);
    tool->SetScopeStyle(s);
    tool->RedrawCursor();
    const QImage drawn = c.Chart->ControlImage().copy();
    tool->RedrawCursor();
    QRect changed;
    for (int py = 0; py < drawn.height(); ++py)
      for (int px = 0; px < drawn.width(); ++px)
        if (drawn.pixel(px, py) != before.pixel(px, py)) changed |= QRect(px, py, 1, 1);
    // Arms (and the camera's frame) reach HorizSize + ScopeSize and VertSize + ScopeSize from
    // the centre; a line leaves out its far end, a frame at depth is a polygon that keeps it.
    const int end = s == scsCamera ? 0 : 1;
    EXPECT_EQ(changed.left(), x - 17);
    EXPECT_EQ(changed.right(), x + 17 - end);
    EXPECT_EQ(changed.top(), y - 13);
    EXPECT_EQ(changed.bottom(), y + 13 - end);
    // Only the camera and the rectangle mark the square's corner.
    const bool corner = drawn.pixel(x - 5, y - 5) != before.pixel(x - 5, y - 5);
    EXPECT_EQ(corner, s == scsRectangle) << "camera corners lie at the outer rectangle";
  }
}

TEST(CursorFile, StreamsItsPropertiesAndSeries) {
  ASSERT_GE(KivToolTypes().IndexOf(TCursorTool::StaticClass()), 0);
  TToolsChart c{10};
  auto* tool = c.Chart->Tools()->Add<TCursorTool>();
  tool->SetName("Cursor1");
  tool->SetSeries(c.Series);
  tool->SetStyle(cssScope);
  tool->SetScopeStyle(scsDiamond);
  tool->SetSnap(true);
  tool->SetSnapStyle(ssVertical);
  tool->SetFollowMouse(true);
  tool->SetClickTolerance(7);
  tool->SetHorizSize(20);
  tool->SetUseSeriesZ(true);
  tool->Pen()->SetColor(clBlue);
  for (bool textForm : {false, true}) {
    SCOPED_TRACE(textForm);
    TStringStream stream;
    SaveChartToStream(c.Chart.get(), stream, true, textForm);
    if (textForm) {
      const std::string& all = stream.DataString();
      const size_t at = all.find("object Cursor1: TCursorTool");
      ASSERT_NE(at, std::string::npos) << all;
      const std::string text = all.substr(at, all.find("end", at) - at);
      for (const char* expected : {"Series = Series1", "Style = cssScope", "ScopeStyle = scsDiamond",
                                   "SnapStyle = ssVertical", "ClickTolerance = 7", "UseSeriesZ = True"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
      EXPECT_EQ(text.find("VertSize"), std::string::npos) << text;  // defaults stay out
    }
    stream.SetPosition(0);
    TChart loaded(nullptr);
    TCustomAxisPanel* target = &loaded;
    LoadChartFromStream(target, stream);
    ASSERT_EQ(loaded.Tools()->Count(), 1);
    auto* back = dynamic_cast<TCursorTool*>(loaded.Tools()->Get(0));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Series(), loaded.Series(0));
    EXPECT_EQ(back->Style(), cssScope);
    EXPECT_EQ(back->ScopeStyle(), scsDiamond);
    EXPECT_TRUE(back->Snap());
    EXPECT_EQ(back->SnapStyle(), ssVertical);
    EXPECT_TRUE(back->FollowMouse());
    EXPECT_EQ(back->ClickTolerance(), 7);
    EXPECT_EQ(back->HorizSize(), 20);
    EXPECT_EQ(back->VertSize(), 0);
    EXPECT_TRUE(back->UseSeriesZ());
    EXPECT_EQ(back->Pen()->Color(), clBlue);
  }
}

TEST(CursorFile, CloneCopiesTheSettingsAndSeries) {
  TToolsChart c{10};
  auto* tool = c.Chart->Tools()->Add<TCursorTool>();
  tool->SetSeries(c.Series);
  tool->SetStyle(cssVertical);
  tool->SetUseChartRect(true);
  tool->SetXValue(3);
  auto* copy = dynamic_cast<TCursorTool*>(CloneChartTool(tool, c.Chart.get()));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Series(), c.Series);
  EXPECT_EQ(copy->Style(), cssVertical);
  EXPECT_TRUE(copy->UseChartRect());
  EXPECT_DOUBLE_EQ(copy->XValue(), 3);
  EXPECT_EQ(copy->Description(), "Cursor");
  EXPECT_EQ(copy->GetEditorClass(), "TCursorToolEditor");
}
