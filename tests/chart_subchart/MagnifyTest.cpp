// The magnify tool: its defaults, the wheel over the loupe, following the mouse, and the
// enlarged picture it draws.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QRegularExpression>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <cmath>
#include <limits>
#include <memory>

#include "TestPaths.h"
#include "ToolsChart.h"
#include "ComponentText.h"
#include "KivAnnToolEdit.h"
#include "KivFormClasses.h"
#include "KivEditorForms.h"
#include "KivMagnifyTool.h"
#include "KivMagnifyToolEdit.h"
#include "QtTestEnv.h"

namespace {
struct Magnify : ::testing::Test {
  TToolsChart c;
  TMagnifyTool* tool = nullptr;
  void SetUp() override {
    c.Chart->SetView3D(false);
    tool = c.Chart->Tools()->Add<TMagnifyTool>();
    tool->SetLeft(150);
    tool->SetTop(100);
    tool->SetWidth(80);
    tool->SetHeight(60);
    c.Paint();
  }
};
}  // namespace

TEST_F(Magnify, NewLoupeDoublesAndHasNoBackgroundOfItsOwn) {
  TMagnifyTool fresh;
  EXPECT_DOUBLE_EQ(fresh.Percent(), 50);
  EXPECT_EQ(fresh.WheelZoom(), 5);
  EXPECT_FALSE(fresh.Circled());
  EXPECT_FALSE(fresh.FollowMouse());
  EXPECT_EQ(fresh.Shape()->Transparency(), 0);
  EXPECT_EQ(fresh.Shape()->Brush()->Style(), bsClear);
  EXPECT_EQ(fresh.Description(), "Magnify");
  EXPECT_EQ(fresh.LongDescription(), "Magnifies a portion of chart");
}

TEST_F(Magnify, WheelOverTheLoupeChangesTheZoomWithinItsLimits) {
  struct Case {
    double start;
    int wheelZoom, steps, delta;
    double expected;
  };
  const Case cases[] = {
      {98, 5, 5, 120, 100},     // up, stops at 100
      {50, 5, 2, 120, 60},      // up
      {50, -5, 2, 120, 60},     // the sign of the step does not matter
      {12, 5, 5, -120, 0.001},  // down, never below 0.001
      {50, 0, 3, 120, 50},      // wheel zoom off
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << k.start << " " << k.wheelZoom << " " << k.delta);
    tool->SetPercent(k.start);
    tool->SetWheelZoom(k.wheelZoom);
    for (int i = 0; i < k.steps; ++i) c.Chart->MouseWheel(0, k.delta, TPoint{190, 130});
    EXPECT_DOUBLE_EQ(tool->Percent(), k.expected);
  }
  // Outside the loupe the wheel changes nothing.
  tool->SetWheelZoom(5);
  tool->SetPercent(50);
  c.Chart->MouseWheel(0, 120, TPoint{20, 20});
  EXPECT_DOUBLE_EQ(tool->Percent(), 50);
}

TEST_F(Magnify, FollowingTheMouseKeepsTheLoupeCentredAndUndraggable) {
  tool->SetFollowMouse(true);
  c.Chart->MouseMove(0, 300, 200);
  EXPECT_EQ(tool->Left(), 260);
  EXPECT_EQ(tool->Top(), 170);
  // Pressing on the body and moving does not drag it: the loupe stays on the mouse.
  c.Chart->MouseDown(mbLeft, 0, 310, 205);
  c.Chart->MouseMove(ssLeft, 250, 150);
  EXPECT_EQ(tool->Left(), 210);
  EXPECT_EQ(tool->Top(), 120);
  c.Chart->MouseUp(mbLeft, 0, 250, 150);
  // Without following, the body drags as the rectangle tool's does.
  tool->SetFollowMouse(false);
  c.Chart->MouseDown(mbLeft, 0, 230, 150);
  EXPECT_TRUE(tool->Dragging());
  c.Chart->MouseMove(ssLeft, 240, 160);
  EXPECT_EQ(tool->Left(), 220);
  c.Chart->MouseUp(mbLeft, 0, 240, 160);
}

TEST_F(Magnify, LoupeShowsTheCentreOfTheChartUnderItAtTwiceItsSize) {
  tool->Pen()->SetVisible(false);
  tool->SetActive(false);
  const QImage plain = c.Paint();
  tool->SetActive(true);
  const QImage magnified = c.Paint();
  const TRect r = tool->GetBounds();
  const int cx = (r.Left + r.Right) / 2, cy = (r.Top + r.Bottom) / 2;
  // Outside the loupe nothing changes.
  EXPECT_EQ(magnified.pixel(r.Left - 5, cy), plain.pixel(r.Left - 5, cy));
  EXPECT_EQ(magnified.pixel(cx, r.Bottom + 5), plain.pixel(cx, r.Bottom + 5));
  // Inside, the loupe's column at distance 2d from the centre shows the chart's column at d.
  int same = 0, checked = 0;
  for (int d = -16; d <= 16; d += 4) {
    for (int y = r.Top + 2; y < r.Bottom - 2; ++y) {
      const int ly = cy + 2 * (y - cy);
      if (ly <= r.Top || ly >= r.Bottom) continue;
      ++checked;
      if (magnified.pixel(cx + 2 * d, ly) == plain.pixel(cx + d, y)) ++same;
    }
  }
  ASSERT_GT(checked, 50);
  EXPECT_GT(same, checked * 8 / 10);
  // And the loupe is not simply the chart again.
  int differs = 0;
  for (int x = r.Left + 1; x < r.Right; ++x)
    for (int y = r.Top + 1; y < r.Bottom; ++y) differs += magnified.pixel(x, y) != plain.pixel(x, y);
  EXPECT_GT(differs, 0);
}

// A loupe larger than the chart and reaching past its right and bottom edges enlarges the centre
// of its own box: its picture is the box's size, blank past the chart.
TEST_F(Magnify, LoupePastTheChartsEdgesEnlargesTheCentreOfItsBox) {
  tool->Pen()->SetVisible(false);
  tool->SetActive(false);
  const QImage plain = c.Paint();
  ASSERT_EQ(plain.size(), QSize(400, 300));
  tool->SetLeft(200);
  tool->SetTop(150);
  tool->SetWidth(480);
  tool->SetHeight(360);
  tool->SetActive(true);
  const QImage magnified = c.Paint();
  // Zoom 50 cuts a quarter of the box from each side, (120, 90), and doubles the rest: the loupe's
  // pixel (200 + u, 150 + v) shows the box's (120 + u / 2, 90 + v / 2), i.e. the chart's
  // (320 + u / 2, 240 + v / 2), white past the chart. Even u and v leave no rounding to choose.
  int inside = 0, same = 0, past = 0, white = 0, featured = 0;
  const QRgb back = plain.pixel(330, 250);
  for (int v = 0; 150 + v < 300; v += 2) {
    for (int u = 0; 200 + u < 400; u += 2) {
      const int sx = 320 + u / 2, sy = 240 + v / 2;
      const QRgb shown = magnified.pixel(200 + u, 150 + v);
      if (sx < 400 && sy < 300) {
        ++inside;
        same += shown == plain.pixel(sx, sy);
        featured += plain.pixel(sx, sy) != back;
      } else {
        ++past;
        white += shown == qRgb(255, 255, 255);
      }
    }
  }
  ASSERT_GT(featured, 20) << "the chart under the loupe's centre has something to show";
  EXPECT_GT(same, inside * 95 / 100) << same << " of " << inside;
  ASSERT_GT(past, 500);
  EXPECT_EQ(white, past);
  // Left and above the loupe the chart is as it was.
  EXPECT_EQ(magnified.copy(0, 0, 200, 300), plain.copy(0, 0, 200, 300));
  EXPECT_EQ(magnified.copy(0, 0, 400, 150), plain.copy(0, 0, 400, 150));
}

TEST_F(Magnify, CircledLoupeLeavesTheCornersAlone) {
  tool->Pen()->SetVisible(false);
  tool->SetActive(false);
  const QImage plain = c.Paint();
  tool->SetActive(true);
  tool->SetCircled(true);
  const QImage magnified = c.Paint();
  const TRect r = tool->GetBounds();
  // Inside the box's own frame, outside the ellipse.
  EXPECT_EQ(magnified.pixel(r.Left + 3, r.Top + 3), plain.pixel(r.Left + 3, r.Top + 3));
  EXPECT_EQ(magnified.pixel(r.Right - 3, r.Bottom - 3), plain.pixel(r.Right - 3, r.Bottom - 3));
  // The centre is magnified as before.
  tool->SetCircled(false);
  EXPECT_EQ(c.Paint().pixel((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2),
            magnified.pixel((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
}

TEST_F(Magnify, PageShowsAndEditsTheTool) {
  tool->SetPercent(30.4);
  tool->SetWheelZoom(-7);
  std::unique_ptr<QWidget> form(KivCreateFormByName("TMagnifyToolEditor", nullptr));
  auto* page = dynamic_cast<TMagnifyToolEditor*>(form.get());
  ASSERT_NE(page, nullptr);
  KivSetFormTag(page, tool);
  page->show();
  EXPECT_EQ(page->TBFactor->value(), 30);
  EXPECT_EQ(page->UDWheel->value(), -7);
  // The annotation page's "Position" and "Size" tabs sit beside "Options".
  ASSERT_EQ(page->PageControl1->count(), 3);
  EXPECT_EQ(page->PageControl1->widget(1), page->AnnotationPage->TabPosition);
  EXPECT_EQ(page->PageControl1->widget(2), page->AnnotationPage->TabSize);
  page->TBFactor->setValue(80);
  EXPECT_DOUBLE_EQ(tool->Percent(), 80);
  page->CBCircled->click();
  EXPECT_TRUE(tool->Circled());
  page->UDWheel->setValue(12);
  EXPECT_EQ(tool->WheelZoom(), 12);
}

TEST_F(Magnify, DISABLED_Pictures) {
  const QString dir = QStringLiteral(OSTRILO_BINARY_DIR) + "/chart_subchart_shots";
  QDir().mkpath(dir);
  c.Chart->Title()->SetCaption("Magnify");
  tool->SetWidth(120);
  tool->SetHeight(90);
  tool->SetLeft(140);
  tool->SetTop(80);
  EXPECT_TRUE(c.Paint().save(dir + "/magnify.png"));
  tool->SetCircled(true);
  tool->SetPercent(70);
  EXPECT_TRUE(c.Paint().save(dir + "/magnify-circled.png"));
  tool->SetPercent(150);
  EXPECT_TRUE(c.Paint().save(dir + "/magnify-150.png"));
  tool->SetPercent(250);
  EXPECT_TRUE(c.Paint().save(dir + "/magnify-250.png"));
  tool->SetCircled(false);
  tool->SetPercent(50);
  tool->SetLeft(200);
  tool->SetTop(150);
  tool->SetWidth(480);
  tool->SetHeight(360);
  EXPECT_TRUE(c.Paint().save(dir + "/magnify-past-edges.png"));
}

// The zoom is kept as given, in code and in a file.
TEST_F(Magnify, ZoomIsKeptAsGiven) {
  for (double v : {30.0, 150.0, 100.0, -5.0, 0.0, 1e308, -1e308}) {
    SCOPED_TRACE(v);
    tool->SetPercent(v);
    EXPECT_DOUBLE_EQ(tool->Percent(), v);
  }
  tool->SetPercent(40);
  tool->SetPercent(std::nan(""));
  EXPECT_DOUBLE_EQ(tool->Percent(), 40);

  tool->SetName("Magnify1");
  QString text = ComponentText(tool);
  ASSERT_TRUE(text.contains("Percent = 40.")) << text.toStdString();
  text.replace(QRegularExpression("Percent = [0-9.]+"), "Percent = 150.000000000000000000");
  TMagnifyTool loaded;
  ReadComponentText(text, &loaded);
  EXPECT_DOUBLE_EQ(loaded.Percent(), 150);
}

// Past 100 the cuts from the sides cross: of the 80 x 60 loupe's picture, 150 cuts 60 and 45
// pixels from the left and the top and shows the one pixel there. Where the cut would take
// everything (from 200 on, and just below it where the rounding reaches the size) the loupe
// shows the last pixel, not a blank box; far below 0 it draws as at the furthest zoom-out.
TEST_F(Magnify, ZoomPast100ShowsThePixelItsCutsReach) {
  tool->Pen()->SetVisible(false);
  tool->SetActive(false);
  const QImage plain = c.Paint();
  const auto at = [&](int l, int t, int dx, int dy) { return plain.pixel(l + dx, t + dy); };
  // A place where the centre pixel, the one 150 reaches and the last one all differ.
  int left = -1, top = -1;
  for (int l = 40; l < 300 && left < 0; l += 3)
    for (int t = 20; t < 220 && left < 0; t += 3) {
      const QRgb centre = at(l, t, 40, 30), reached = at(l, t, 60, 45), last = at(l, t, 79, 59);
      if (centre != reached && reached != last && centre != last) {
        left = l;
        top = t;
      }
    }
  ASSERT_GE(left, 0) << "no place on the chart to tell the pixels apart";
  tool->SetLeft(left);
  tool->SetTop(top);
  tool->SetActive(true);
  const TRect r = tool->GetBounds();
  ASSERT_EQ(r.Left, left);
  ASSERT_EQ(r.Top, top);
  const auto loupeIsAll = [&](QRgb colour) {
    const QImage shown = c.Paint().copy(left, top, 80, 60);
    int others = 0;
    for (int y = 0; y < shown.height(); ++y)
      for (int x = 0; x < shown.width(); ++x) others += shown.pixel(x, y) != colour;
    return others;
  };
  tool->SetPercent(100);
  EXPECT_EQ(loupeIsAll(at(left, top, 40, 30)), 0);
  tool->SetPercent(150);
  EXPECT_EQ(loupeIsAll(at(left, top, 60, 45)), 0);
  for (double past : {199.0, 200.0, 250.0, 1e308, std::numeric_limits<double>::infinity()}) {
    SCOPED_TRACE(past);
    tool->SetPercent(past);
    EXPECT_EQ(loupeIsAll(at(left, top, 79, 59)), 0);
  }

  tool->SetPercent(TMagnifyTool::MinDrawnPercent);
  const QImage furthest = c.Paint();
  tool->SetPercent(-1e308);
  EXPECT_EQ(c.Paint(), furthest);
}

// A copy takes the loupe's own settings, its outline and what the rectangle tool copies (its
// box and whether it is dragged or resized).
TEST_F(Magnify, AssignCopiesTheLoupeItsOutlineAndItsBox) {
  tool->SetCircled(true);
  tool->SetFollowMouse(true);
  tool->SetPercent(30);
  tool->SetSmooth(true);
  tool->SetWheelZoom(-7);
  tool->Pen()->SetColor(clRed);
  tool->Pen()->SetWidth(3);
  tool->SetAllowDrag(false);
  tool->SetAllowResize(false);
  TMagnifyTool copy;
  copy.Assign(tool);
  EXPECT_TRUE(copy.Circled());
  EXPECT_TRUE(copy.FollowMouse());
  EXPECT_DOUBLE_EQ(copy.Percent(), 30);
  EXPECT_TRUE(copy.Smooth());
  EXPECT_EQ(copy.WheelZoom(), -7);
  EXPECT_EQ(copy.Pen()->Color(), clRed);
  EXPECT_EQ(copy.Pen()->Width(), 3);
  EXPECT_FALSE(copy.AllowDrag());
  EXPECT_FALSE(copy.AllowResize());
  EXPECT_EQ(copy.Shape()->ShapeBounds.Left, tool->Shape()->ShapeBounds.Left);
  EXPECT_EQ(copy.Shape()->ShapeBounds.Right, tool->Shape()->ShapeBounds.Right);
  EXPECT_EQ(copy.Shape()->ShapeBounds.Bottom, tool->Shape()->ShapeBounds.Bottom);
}
