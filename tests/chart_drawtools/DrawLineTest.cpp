// The draw line tool driven through the chart's mouse dispatch: drawing, selecting, moving and
// reshaping figures, hit-testing by style, deleting, its drawing and its life in chart files.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "KiEngineAxis.h"
#include "KivDrawLineTool.h"
#include "KivRectangleTool.h"
#include "KivStore.h"
#include "QtTestEnv.h"
#include "ToolsChart.h"

namespace {
struct DrawLine : ::testing::Test {
  TToolsChart c{10};
  TDrawLineTool* tool = nullptr;
  std::vector<std::string> events;

  void SetUp() override {
    tool = c.Chart->Tools()->Add<TDrawLineTool>();
    tool->OnNewLine = [this](TPersistent* s) { events.push_back(s == tool ? "new" : "new?"); };
    tool->OnSelect = [this](TPersistent*) { events.push_back("select"); };
    tool->OnDragLine = [this](TPersistent*) { events.push_back("drag"); };
    tool->OnDraggedLine = [this](TPersistent*) { events.push_back("dragged"); };
    c.Paint();
  }
  TChartAxis* Bottom() const { return c.Chart->BottomAxis(); }
  TChartAxis* Left() const { return c.Chart->LeftAxis(); }
  int PixelX(double v) const { return Bottom()->CalcPosValue(v); }
  int PixelY(double v) const { return Left()->CalcPosValue(v); }
  TPoint At(double x, double y) const { return TPoint{PixelX(x), PixelY(y)}; }
  // A press, moves through the points and a release, as the window would send them.
  void Drag(std::vector<TPoint> path, TMouseButton button = mbLeft) {
    c.Chart->MouseDown(button, 0, path.front().x, path.front().y);
    for (size_t i = 1; i < path.size(); ++i) c.Chart->MouseMove(ssLeft, path[i].x, path[i].y);
    c.Chart->MouseUp(button, 0, path.back().x, path.back().y);
  }
  static void ExpectPoint(const TDrawLine* line, bool start, double x, double y) {
    // Pixels come back as values to within one pixel of the axes (0.04 in x, 0.6 in y here).
    EXPECT_NEAR(start ? line->X0() : line->X1(), x, 0.05);
    EXPECT_NEAR(start ? line->Y0() : line->Y1(), y, 0.8);
  }
};
}  // namespace

TEST_F(DrawLine, DraggingTheMouseDrawsAFigureInAxisValuesAndSelectsIt) {
  tool->SetStyle(dlRectangle);
  Drag({At(2, 20), At(3, 40), At(6, 80)});
  ASSERT_EQ(tool->Lines()->Count(), 1);
  TDrawLine* line = tool->Lines()->Get(0);
  ExpectPoint(line, true, 2, 20);
  ExpectPoint(line, false, 6, 80);
  EXPECT_EQ(line->Style(), dlRectangle);
  EXPECT_FALSE(line->HasOwnPen());
  EXPECT_EQ(tool->Selected(), line);
  EXPECT_FALSE(tool->Drawing());
  // The press belonged to the tool: the chart did not start zooming.
  EXPECT_FALSE(c.Chart->Zoom()->Active);
  EXPECT_EQ(events, (std::vector<std::string>{"drag", "drag", "new"}));

  // What was drawn is kept by a chart file, exactly.
  TStringStream stream;
  SaveChartToStream(c.Chart.get(), stream, true, false);
  stream.SetPosition(0);
  TChart loaded(nullptr);
  TCustomAxisPanel* target = &loaded;
  LoadChartFromStream(target, stream);
  ASSERT_EQ(loaded.Tools()->Count(), 1);
  auto* back = dynamic_cast<TDrawLineTool*>(loaded.Tools()->Get(0));
  ASSERT_NE(back, nullptr);
  ASSERT_EQ(back->Lines()->Count(), 1);
  EXPECT_EQ(back->Lines()->Get(0)->Style(), dlRectangle);
  EXPECT_EQ(back->Lines()->Get(0)->X0(), line->X0());
  EXPECT_EQ(back->Lines()->Get(0)->Y0(), line->Y0());
  EXPECT_EQ(back->Lines()->Get(0)->X1(), line->X1());
  EXPECT_EQ(back->Lines()->Get(0)->Y1(), line->Y1());

  // The figure follows the axes: after a zoom its pixels move with the values.
  Bottom()->SetMinMax(0, 5);
  c.Paint();
  EXPECT_EQ(line->StartPixel().x, PixelX(line->X0()));
  EXPECT_EQ(tool->Clicked(PixelX(line->X0()), PixelY(50)), line);
}

TEST_F(DrawLine, AClickWithoutMovementDrawsNothing) {
  const TPoint p = At(4, 50);
  Drag({p, p});
  EXPECT_EQ(tool->Lines()->Count(), 0);
  EXPECT_TRUE(events.empty() || events == std::vector<std::string>{"drag"});
  for (const std::string& e : events) EXPECT_NE(e, "new");
  EXPECT_FALSE(tool->Drawing());
  // Without SelectNewLines a drawn line is not selected.
  tool->SetSelectNewLines(false);
  Drag({At(1, 10), At(2, 30)});
  ASSERT_EQ(tool->Lines()->Count(), 1);
  EXPECT_EQ(tool->Selected(), nullptr);
}

TEST_F(DrawLine, OnlyTheToolsButtonDrawsAndDrawingCanBeSwitchedOff) {
  tool->SetButton(mbRight);
  Drag({At(1, 10), At(5, 60)}, mbLeft);
  EXPECT_EQ(tool->Lines()->Count(), 0);
  Drag({At(1, 10), At(5, 60)}, mbRight);
  EXPECT_EQ(tool->Lines()->Count(), 1);

  tool->SetEnableDraw(false);
  c.Chart->MouseDown(mbRight, 0, PixelX(7), PixelY(20));
  EXPECT_FALSE(tool->Drawing());
  c.Chart->MouseUp(mbRight, 0, PixelX(8), PixelY(30));
  EXPECT_EQ(tool->Lines()->Count(), 1);
}

TEST_F(DrawLine, ClickedByStyleAndHandles) {
  // One figure at a time, from (2, 20) to (6, 80), in pixels S and E.
  auto* line = tool->Lines()->AddLine(2, 20, 6, 80);
  c.Paint();
  const TPoint s = At(2, 20), e = At(6, 80);
  const TPoint mid{(s.x + e.x) / 2, (s.y + e.y) / 2};
  struct Case {
    TDrawLineStyle style;
    TPoint p;
    bool hit;
  };
  const Case cases[] = {
      {dlLine, mid, true},
      {dlLine, TPoint{mid.x, mid.y - 10}, false},
      {dlHorizParallel, TPoint{mid.x, s.y}, true},
      {dlHorizParallel, TPoint{mid.x, e.y}, true},
      {dlHorizParallel, mid, false},
      {dlHorizParallel, TPoint{e.x + 5, s.y}, false},
      {dlVertParallel, TPoint{s.x, mid.y}, true},
      {dlVertParallel, TPoint{e.x, mid.y}, true},
      {dlVertParallel, mid, false},
      {dlRectangle, mid, true},  // the whole box
      {dlRectangle, TPoint{e.x + 1, mid.y}, false},
      {dlEllipse, TPoint{s.x + 1, e.y + 1}, true},  // a corner of the box counts
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << k.style << " at " << k.p.x - s.x << "," << k.p.y - s.y);
    line->SetStyle(k.style);
    EXPECT_EQ(line->Clicked(k.p.x, k.p.y, chNone, 0), k.hit);
    EXPECT_EQ(tool->Clicked(k.p.x, k.p.y), k.hit ? line : nullptr);
  }
  // The tolerance widens the outline.
  line->SetStyle(dlLine);
  EXPECT_FALSE(line->Clicked(mid.x + 3, mid.y, chNone, 0));
  EXPECT_TRUE(line->Clicked(mid.x + 3, mid.y, chNone, 3));
  // Handles are the 7 x 7 squares round the points, edges included.
  EXPECT_TRUE(line->Clicked(s.x + 3, s.y - 3, chStart, 0));
  EXPECT_FALSE(line->Clicked(s.x + 4, s.y, chStart, 0));
  EXPECT_TRUE(line->Clicked(e.x - 3, e.y + 3, chEnd, 0));
  EXPECT_FALSE(line->Clicked(e.x, e.y, chStart, 0));
  // A box drawn from its right-bottom corner to its left-top is hit the same way.
  line->SetStyle(dlRectangle);
  line->SetX0(6);
  line->SetY0(20);
  line->SetX1(2);
  line->SetY1(80);
  EXPECT_EQ(tool->Clicked(mid.x, mid.y), line);
}

TEST_F(DrawLine, DraggingTheSelectedFigureOrItsHandles) {
  auto* a = tool->Lines()->AddLine(1, 10, 3, 30);
  auto* b = tool->Lines()->AddLine(5, 60, 8, 90);
  c.Paint();
  // A press on b selects it and moves it as a whole.
  const TPoint grab = At(6.5, 75);
  Drag({grab, TPoint{grab.x + 10, grab.y}, TPoint{grab.x + PixelX(7.5) - PixelX(6.5), grab.y}});
  EXPECT_EQ(tool->Selected(), b);
  ExpectPoint(b, true, 6, 60);
  ExpectPoint(b, false, 9, 90);
  EXPECT_EQ(events, (std::vector<std::string>{"select", "drag", "drag", "dragged"}));
  ExpectPoint(a, true, 1, 10);  // untouched

  // On the selected figure the end handle takes the end point alone.
  events.clear();
  c.Paint();
  Drag({b->EndPixel(), At(9, 40)});
  ExpectPoint(b, true, 6, 60);
  ExpectPoint(b, false, 9, 40);
  EXPECT_EQ(events, (std::vector<std::string>{"drag", "dragged"}));
  c.Paint();
  Drag({b->StartPixel(), At(4, 50)});
  ExpectPoint(b, true, 4, 50);
  ExpectPoint(b, false, 9, 40);

  // A press and release without movement reports no drag.
  events.clear();
  c.Paint();
  const TPoint p = a->StartPixel();
  Drag({TPoint{(p.x + a->EndPixel().x) / 2, (p.y + a->EndPixel().y) / 2}});
  EXPECT_EQ(tool->Selected(), a);
  EXPECT_EQ(events, (std::vector<std::string>{"select"}));
  ExpectPoint(a, true, 1, 10);
}

TEST_F(DrawLine, AVetoedSelectionStillMovesTheCurrentSelection) {
  auto* a = tool->Lines()->AddLine(1, 10, 3, 30);
  auto* b = tool->Lines()->AddLine(5, 60, 8, 90);
  c.Paint();
  bool allow = false;
  std::vector<TDrawLine*> asked;
  tool->OnSelecting = [&](TDrawLineTool*, TDrawLine* line, bool& allowSelect) {
    asked.push_back(line);
    allowSelect = allow;
  };
  // Nothing selected: the press on b is vetoed and its drag changes nothing.
  const TPoint grab = At(6.5, 75);
  Drag({grab, TPoint{grab.x + 20, grab.y}});
  EXPECT_EQ(tool->Selected(), nullptr);
  ASSERT_EQ(asked, std::vector<TDrawLine*>{b});
  ExpectPoint(b, true, 5, 60);
  EXPECT_EQ(tool->Handle(), chNone);
  // The release ended the hold: moving the mouse later drags nothing.
  events.clear();
  c.Chart->MouseMove(0, grab.x + 40, grab.y);
  EXPECT_TRUE(events.empty());

  // With a selects, b vetoed: b's pixels, dragged, become a's new place.
  allow = true;
  Drag({a->StartPixel()});
  ASSERT_EQ(tool->Selected(), a);
  allow = false;
  c.Paint();
  const int dx = PixelX(6) - PixelX(5);
  Drag({grab, TPoint{grab.x + dx, grab.y}});
  EXPECT_EQ(tool->Selected(), a);
  ExpectPoint(a, true, 6, 60);
  ExpectPoint(a, false, 9, 90);
  ExpectPoint(b, true, 5, 60);
}

TEST_F(DrawLine, DeletingAndDisablingSelection) {
  auto* a = tool->Lines()->AddLine(1, 10, 2, 20);
  auto* b = tool->Lines()->AddLine(3, 30, 4, 40);
  auto* d = tool->Lines()->AddLine(5, 50, 6, 60);
  tool->DeleteSelected();  // nothing selected: nothing happens
  EXPECT_EQ(tool->Lines()->Count(), 3);
  tool->SetSelected(b);
  tool->DeleteSelected();
  EXPECT_EQ(tool->Selected(), nullptr);
  ASSERT_EQ(tool->Lines()->Count(), 2);
  EXPECT_EQ(tool->Lines()->Get(0), a);
  EXPECT_EQ(tool->Lines()->Get(1), d);
  // Freeing the selected line any other way clears the selection too.
  tool->SetSelected(d);
  tool->Lines()->Delete(1);
  EXPECT_EQ(tool->Selected(), nullptr);
  EXPECT_EQ(tool->Lines()->Last(), a);

  tool->SetSelected(a);
  tool->SetEnableSelect(false);
  EXPECT_EQ(tool->Selected(), nullptr);
  // Without selection a press on a figure starts a new one instead.
  c.Paint();
  Drag({a->StartPixel(), At(7, 70)});
  EXPECT_EQ(tool->Lines()->Count(), 2);
}

TEST_F(DrawLine, HoverShowsTheHandleAndFigureCursors) {
  auto* line = tool->Lines()->AddLine(2, 20, 6, 80);
  c.Paint();
  const TPoint mid{(line->StartPixel().x + line->EndPixel().x) / 2,
                   (line->StartPixel().y + line->EndPixel().y) / 2};
  c.Chart->MouseMove(0, mid.x, mid.y);
  EXPECT_EQ(c.Chart->Cursor(), crHandPoint);
  EXPECT_TRUE(c.Chart->MouseHandled);
  // Handles answer only on the selected figure.
  c.Chart->MouseMove(0, line->EndPixel().x + 2, line->EndPixel().y + 2);
  EXPECT_NE(c.Chart->Cursor(), crCross);
  tool->SetSelected(line);
  c.Chart->MouseMove(0, line->EndPixel().x + 2, line->EndPixel().y + 2);
  EXPECT_EQ(c.Chart->Cursor(), crCross);
}

TEST(DrawLineItems, CoordinateConstructorTellsTheToolButCollectionItemsDoNot) {
  TToolsChart c{10};
  auto* tool = c.Chart->Tools()->Add<TDrawLineTool>();
  std::vector<TPersistent*> senders;
  tool->OnNewLine = [&](TPersistent* s) { senders.push_back(s); };
  auto* made = new TDrawLine(tool->Lines(), 1, 2, 3, 4);
  ASSERT_EQ(senders, std::vector<TPersistent*>{made});
  EXPECT_EQ(made->X1(), 3);
  EXPECT_EQ(made->Y1(), 4);
  tool->Lines()->AddLine(5, 6, 7, 8);
  tool->Lines()->Add();
  EXPECT_EQ(senders.size(), 1u);
  EXPECT_EQ(tool->Lines()->Count(), 3);
}

TEST(DrawLineItems, OwnPenStartsAsTheToolsAndCanBeDropped) {
  TToolsChart c{10};
  auto* tool = c.Chart->Tools()->Add<TDrawLineTool>();
  tool->Pen()->SetColor(clGreen);
  tool->Pen()->SetWidth(3);
  auto* line = tool->Lines()->AddLine(1, 1, 2, 2);
  EXPECT_FALSE(line->HasOwnPen());
  EXPECT_EQ(line->DrawPen(), tool->Pen());
  EXPECT_EQ(line->Pen()->Color(), clGreen);  // reading makes the own pen
  EXPECT_EQ(line->Pen()->Width(), 3);
  ASSERT_TRUE(line->HasOwnPen());
  line->Pen()->SetColor(clRed);
  EXPECT_EQ(tool->Pen()->Color(), clGreen);
  EXPECT_EQ(line->DrawPen(), line->Pen());
  line->SetPen(nullptr);
  EXPECT_FALSE(line->HasOwnPen());
}

// Writing a line into an item copies its points, style and own pen (or drops the item's); the
// copy alone asks the chart for no repaint.
TEST(DrawLineItems, AssignCopiesPointsStyleAndOwnPen) {
  struct TCountingChart : TChart {
    using TChart::TChart;
    int Invalidations = 0;
    void Invalidate() override {
      ++Invalidations;
      TChart::Invalidate();
    }
  };
  TCountingChart chart(nullptr);
  auto* tool = chart.Tools()->Add<TDrawLineTool>();
  TDrawLine* item = tool->Lines()->AddLine(1, 2, 3, 4);
  item->Pen()->SetColor(clRed);
  TDrawLineTool other(nullptr);
  TDrawLine* source = other.Lines()->AddLine(5, 6, 7, 8);
  source->SetStyle(dlEllipse);

  chart.Invalidations = 0;
  tool->Lines()->Put(0, source);
  EXPECT_EQ(chart.Invalidations, 0);
  EXPECT_EQ(item->X0(), 5);
  EXPECT_EQ(item->Y0(), 6);
  EXPECT_EQ(item->X1(), 7);
  EXPECT_EQ(item->Y1(), 8);
  EXPECT_EQ(item->Style(), dlEllipse);
  EXPECT_FALSE(item->HasOwnPen());

  source->Pen()->SetColor(clBlue);
  source->Pen()->SetStyle(psDash);
  tool->Lines()->Put(0, source);
  ASSERT_TRUE(item->HasOwnPen());
  EXPECT_EQ(item->Pen()->Color(), clBlue);
  EXPECT_EQ(item->Pen()->Style(), psDash);
  EXPECT_EQ(source->Pen()->Color(), clBlue) << "the source keeps its own";
}

TEST(DrawLineFile, LinesTravelInChartFilesAndThroughCopies) {
  TToolsChart c{10};
  auto* tool = c.Chart->Tools()->Add<TDrawLineTool>();
  tool->SetName("DrawLine1");
  tool->SetSeries(c.Series);
  tool->SetButton(mbRight);
  tool->SetClickTolerance(4);
  tool->SetStyle(dlEllipse);
  tool->SetSelectNewLines(false);
  tool->Lines()->AddLine(1.25, 10.5, 3, 30);
  auto* second = tool->Lines()->AddLine(-2, 1e6, 7.75, -0.125);
  second->SetStyle(dlVertParallel);
  second->Pen()->SetColor(clRed);
  second->Pen()->SetStyle(psDash);
  tool->SetSelected(second);

  auto check = [](TDrawLineTool* back) {
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Button(), mbRight);
    EXPECT_EQ(back->ClickTolerance(), 4);
    EXPECT_EQ(back->Style(), dlEllipse);
    EXPECT_FALSE(back->SelectNewLines());
    EXPECT_EQ(back->Selected(), nullptr);  // the selection is not kept
    ASSERT_EQ(back->Lines()->Count(), 2);
    TDrawLine* a = back->Lines()->Get(0);
    TDrawLine* b = back->Lines()->Get(1);
    EXPECT_EQ(a->Style(), dlLine);
    EXPECT_DOUBLE_EQ(a->X0(), 1.25);
    EXPECT_DOUBLE_EQ(a->Y0(), 10.5);
    EXPECT_DOUBLE_EQ(a->X1(), 3);
    EXPECT_DOUBLE_EQ(a->Y1(), 30);
    EXPECT_FALSE(a->HasOwnPen());
    EXPECT_EQ(b->Style(), dlVertParallel);
    EXPECT_DOUBLE_EQ(b->X0(), -2);
    EXPECT_DOUBLE_EQ(b->Y0(), 1e6);
    EXPECT_DOUBLE_EQ(b->X1(), 7.75);
    EXPECT_DOUBLE_EQ(b->Y1(), -0.125);
    ASSERT_TRUE(b->HasOwnPen());
    EXPECT_EQ(b->Pen()->Color(), clRed);
    EXPECT_EQ(b->Pen()->Style(), psDash);
  };

  for (bool textForm : {false, true}) {
    SCOPED_TRACE(textForm);
    TStringStream stream;
    SaveChartToStream(c.Chart.get(), stream, true, textForm);
    if (textForm) {
      const std::string& all = stream.DataString();
      const size_t at = all.find("object DrawLine1: TDrawLineTool");
      ASSERT_NE(at, std::string::npos) << all;
      const std::string text = all.substr(at);
      EXPECT_NE(text.find("Lines = <"), std::string::npos) << text;
      EXPECT_NE(text.find("Style = dlVertParallel"), std::string::npos) << text;
      // Only the second line has a pen of its own.
      const size_t firstPen = text.find("Pen.Color");
      EXPECT_NE(firstPen, std::string::npos) << text;
      EXPECT_GT(firstPen, text.find("X1 = 3")) << text;
    }
    stream.SetPosition(0);
    TChart loaded(nullptr);
    TCustomAxisPanel* target = &loaded;
    LoadChartFromStream(target, stream);
    ASSERT_EQ(loaded.Tools()->Count(), 1);
    auto* back = dynamic_cast<TDrawLineTool*>(loaded.Tools()->Get(0));
    check(back);
    EXPECT_EQ(back->Series(), loaded.Series(0));
  }

  // Copy and paste of the tool keeps the lines and the own pen.
  auto* copy = dynamic_cast<TDrawLineTool*>(CloneChartTool(tool, c.Chart.get()));
  check(copy);
  EXPECT_EQ(copy->Description(), "Draw Line");
  EXPECT_EQ(copy->GetEditorClass(), "TDrawLineEdit");
  EXPECT_GE(KivToolTypes().IndexOf(TDrawLineTool::StaticClass()), 0);
}

namespace {
QRgb Rgb(const QImage& image, TPoint p) {
  return image.pixel(p.x, p.y) & 0xFFFFFF;
}
}  // namespace

TEST_F(DrawLine, FiguresDrawInTheirPensClippedToTheAxes) {
  tool->Pen()->SetColor(clBlue);
  tool->Pen()->SetWidth(1);
  auto* horizontal = tool->Lines()->AddLine(1, 50, 4, 50);
  auto* own = tool->Lines()->AddLine(5, 20, 8, 20);
  own->Pen()->SetColor(clRed);
  // Reaches far beyond the left axis: the part outside is not drawn.
  tool->Lines()->AddLine(-5, 70, 3, 70);
  tool->SetSelected(horizontal);
  const QImage image = c.Paint();
  if (const char* dir = std::getenv("DRAWTOOLS_PNG_DIR")) image.save(QString(dir) + "/drawline.png");

  EXPECT_EQ(Rgb(image, At(2.5, 50)), 0x0000FFu);
  EXPECT_EQ(Rgb(image, At(6.5, 20)), 0xFF0000u);
  EXPECT_EQ(Rgb(image, At(1, 70)), 0x0000FFu);
  const int left = Bottom()->StartPixel();
  const TPoint outside{left - 6, PixelY(70)};
  EXPECT_NE(Rgb(image, outside), 0x0000FFu);
  // The selected line shows black handles at both ends; the other lines have none.
  const TPoint s = horizontal->StartPixel();
  EXPECT_EQ(Rgb(image, TPoint{s.x - 2, s.y - 2}), 0u);
  EXPECT_EQ(Rgb(image, TPoint{horizontal->EndPixel().x + 2, s.y + 2}), 0u);
  EXPECT_NE(Rgb(image, TPoint{own->StartPixel().x - 2, own->StartPixel().y - 2}), 0u);
}

TEST_F(DrawLine, TheRubberBandErasesItselfAndShowsThePenColour) {
  tool->Pen()->SetColor(clRed);
  c.Chart->Draw();
  const QImage before = c.Chart->ControlImage().copy();
  c.Chart->MouseDown(mbLeft, 0, PixelX(2), PixelY(30));
  c.Chart->MouseMove(ssLeft, PixelX(6), PixelY(30));
  const QImage drawn = c.Chart->ControlImage().copy();
  const TPoint mid = At(4, 30);
  // Not-xor of the pen colour turned by the inverted back colour: on the chart's back colour
  // the band shows in the pen's own colour.
  const TColor back = c.Chart->Color() == clDefault ? clBtnFace : c.Chart->Color();
  const QRgb penRgb = ColorToQColor(clRed).rgb() & 0xFFFFFF;
  const QRgb backRgb = ColorToQColor(back).rgb() & 0xFFFFFF;
  const QRgb pen = penRgb ^ (0xFFFFFF & ~backRgb);
  EXPECT_EQ(Rgb(drawn, mid), ~(pen ^ Rgb(before, mid)) & 0xFFFFFFu);
  tool->RedrawLine(nullptr);  // drawn twice: gone
  EXPECT_EQ(c.Chart->ControlImage(), before);
}

TEST_F(DrawLine, EachStyleDrawsItsOwnFigureOnAFlatChart) {
  c.Chart->SetView3D(false);
  Left()->SetMinMax(0, 100);
  Bottom()->SetMinMax(0, 10);
  tool->Pen()->SetColor(clBlue);
  c.Paint();
  // Each figure spans 1.5 units by 25 in its own cell.
  const TDrawLineStyle styles[] = {dlLine, dlHorizParallel, dlVertParallel, dlRectangle, dlEllipse};
  for (int i = 0; i < 5; ++i) {
    tool->SetStyle(styles[i]);
    const double x = 0.5 + 2 * i;
    Drag({At(x, 60), At(x + 1.5, 85)});
  }
  ASSERT_EQ(tool->Lines()->Count(), 5);
  tool->SetSelected(nullptr);
  auto* rect = c.Chart->Tools()->Add<TRectangleTool>();
  rect->SetText("Note");
  rect->Shape()->ShapeBounds = TRect{60, 180, 199, 239};
  const QImage image = c.Paint();
  if (const char* dir = std::getenv("DRAWTOOLS_PNG_DIR")) image.save(QString(dir) + "/drawline-styles.png");

  // Boxes leave out their right and bottom pixel rows, as the canvas' rectangles do.
  auto blue = [&](double x, double y) {
    const TPoint p = At(x, y);
    for (const TPoint q : {p, TPoint{p.x - 1, p.y}, TPoint{p.x, p.y - 1}})
      if (Rgb(image, q) == 0x0000FFu) return true;
    return false;
  };
  struct Case {
    double x, y;   // offsets inside the figure's cell
    bool drawn[5];  // line, horiz. parallel, vert. parallel, rectangle, ellipse
  };
  const Case cases[] = {
      {0.75, 72.5, {true, false, false, false, false}},  // the centre: only the diagonal
      {0.75, 60, {false, true, false, true, true}},     // middle of the bottom edge
      {0.75, 85, {false, true, false, true, true}},     // middle of the top edge
      {0, 72.5, {false, false, true, true, true}},      // middle of the left edge
      {1.5, 72.5, {false, false, true, true, true}},    // middle of the right edge
      {0, 84, {false, false, true, true, false}},       // near a corner: not on the ellipse
  };
  for (const Case& k : cases)
    for (int i = 0; i < 5; ++i) {
      SCOPED_TRACE(::testing::Message() << "style " << i << " at " << k.x << "," << k.y);
      EXPECT_EQ(blue(0.5 + 2 * i + k.x, k.y), k.drawn[i]);
    }
}

TEST_F(DrawLine, HandlesAreHeldWhereTheyShowInARotatedView) {
  c.Chart->SetView3D(true);
  c.Chart->View3DOptions()->SetOrthogonal(false);
  c.Chart->View3DOptions()->SetRotation(330);
  c.Chart->View3DOptions()->SetElevation(340);
  c.Chart->View3DOptions()->SetPerspective(0);
  auto* line = tool->Lines()->AddLine(3, 30, 7, 70);
  tool->SetSelected(line);
  c.Paint();
  TCanvas3D* canvas = c.Chart->Canvas();
  const TPoint end = canvas->Calculate3DPosition(line->EndPixel(), 0);
  // The view moves the handle well away from its flat pixels.
  ASSERT_GT(std::abs(end.x - line->EndPixel().x) + std::abs(end.y - line->EndPixel().y), 8);
  c.Chart->MouseMove(0, end.x, end.y);
  EXPECT_EQ(c.Chart->Cursor(), crCross);
  c.Chart->MouseDown(mbLeft, 0, end.x, end.y);
  EXPECT_EQ(tool->Handle(), chEnd);
  c.Chart->MouseUp(mbLeft, 0, end.x, end.y);
  const TPoint start = canvas->Calculate3DPosition(line->StartPixel(), 0);
  c.Chart->MouseDown(mbLeft, 0, start.x, start.y);
  EXPECT_EQ(tool->Handle(), chStart);
  c.Chart->MouseUp(mbLeft, 0, start.x, start.y);
}
