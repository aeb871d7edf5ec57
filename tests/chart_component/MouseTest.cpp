// The chart under the mouse, through its window: zoom by dragging, undo by dragging back,
// panning with the right button, wheel scrolling, and clicks dispatched to the part under
// the mouse.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWheelEvent>

#include "ChartFixture.h"
#include "KivPanelHost.h"
#include "QtTestEnv.h"
#include "ScopeGuard.h"

namespace {
struct HostedChart : ChartFixture {
  TKivPanelHost Host;
  HostedChart() : ChartFixture(600, 400), Host(Chart) {
    Host.show();
    Paint();
  }
  QPoint Center() const { return QPoint(Chart->ChartAreaCenterX(), Chart->ChartAreaCenterY()); }
  void Drag(Qt::MouseButton button, QPoint from, QPoint to) {
    QTest::mousePress(&Host, button, Qt::NoModifier, from);
    QTest::mouseMove(&Host, (from + to) / 2);
    QTest::mouseMove(&Host, to);
    QTest::mouseRelease(&Host, button, Qt::NoModifier, to);
  }
  void Wheel(int delta, QPoint at) {
    QWheelEvent e(at, Host.mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(&Host, &e);
  }
  void Click(QPoint at) { QTest::mouseClick(&Host, Qt::LeftButton, Qt::NoModifier, at); }
  // A pixel inside rect for which hit(x, y) holds.
  template <class Hit>
  QPoint Find(const TRect& r, Hit hit) {
    for (int y = r.Top; y <= r.Bottom; ++y)
      for (int x = r.Left; x <= r.Right; ++x)
        if (hit(x, y)) return QPoint(x, y);
    ADD_FAILURE() << "no pixel found";
    return QPoint(-1, -1);
  }
};
}  // namespace

TEST(ChartMouse, DragZoomsAndDragBackUndoes) {
  HostedChart h;
  TChartAxis* bottom = h.Chart->BottomAxis();
  TChartAxis* left = h.Chart->LeftAxis();
  const double min0 = bottom->Minimum(), max0 = bottom->Maximum();
  const QPoint a = h.Center() - QPoint(100, 60), b = h.Center() + QPoint(80, 50);
  const double wantMin = bottom->CalcPosPoint(a.x()), wantMax = bottom->CalcPosPoint(b.x());
  const double wantBottom = left->CalcPosPoint(b.y()), wantTop = left->CalcPosPoint(a.y());

  h.Drag(Qt::LeftButton, a, b);
  EXPECT_TRUE(h.Chart->Zoomed);
  EXPECT_DOUBLE_EQ(bottom->Minimum(), wantMin);
  EXPECT_DOUBLE_EQ(bottom->Maximum(), wantMax);
  EXPECT_DOUBLE_EQ(left->Minimum(), wantBottom);
  EXPECT_DOUBLE_EQ(left->Maximum(), wantTop);
  EXPECT_FALSE(bottom->Automatic());

  // Dragging up-left undoes every zoom at once.
  h.Paint();
  h.Drag(Qt::LeftButton, b, a);
  EXPECT_FALSE(h.Chart->Zoomed);
  EXPECT_TRUE(bottom->Automatic());
  EXPECT_TRUE(left->Automatic());
  h.Paint();
  EXPECT_DOUBLE_EQ(bottom->Minimum(), min0);
  EXPECT_DOUBLE_EQ(bottom->Maximum(), max0);
}

TEST(ChartMouse, DragOfMinimumPixelsDoesNotZoom) {
  HostedChart h;
  const QPoint a = h.Center();
  h.Drag(Qt::LeftButton, a, a + QPoint(16, 16));
  EXPECT_FALSE(h.Chart->Zoomed);
  h.Drag(Qt::LeftButton, a, a + QPoint(17, 17));
  EXPECT_TRUE(h.Chart->Zoomed);
}

TEST(ChartMouse, RightButtonPans) {
  HostedChart h;
  TChartAxis* bottom = h.Chart->BottomAxis();
  TChartAxis* left = h.Chart->LeftAxis();
  const double min0 = bottom->Minimum(), max0 = bottom->Maximum(), lmin0 = left->Minimum();
  const double perPixel = bottom->CalcPosPoint(h.Center().x() + 1) - bottom->CalcPosPoint(h.Center().x());
  int scrolls = 0;
  h.Chart->OnScroll = [&](TComponent*) { ++scrolls; };
  QTest::mousePress(&h.Host, Qt::RightButton, Qt::NoModifier, h.Center());
  QTest::mouseMove(&h.Host, h.Center() + QPoint(40, 0));
  QTest::mouseRelease(&h.Host, Qt::RightButton, Qt::NoModifier, h.Center() + QPoint(40, 0));
  EXPECT_EQ(scrolls, 1);
  // Dragging right shows what lies left: the range moves down by 40 pixels' worth.
  EXPECT_NEAR(bottom->Minimum(), min0 - 40 * perPixel, 1e-9);
  EXPECT_NEAR(bottom->Maximum(), max0 - 40 * perPixel, 1e-9);
  EXPECT_DOUBLE_EQ(left->Minimum(), lmin0);
  EXPECT_TRUE(h.Chart->ScalesSaved());
  h.Chart->UndoZoom();
  EXPECT_TRUE(bottom->Automatic());
}

TEST(ChartMouse, WheelScrollsVerticalAxesByThreePercentPerNotch) {
  HostedChart h;
  TChartAxis* left = h.Chart->LeftAxis();
  left->SetMinMax(0, 100);
  h.Wheel(-120, h.Center());
  EXPECT_DOUBLE_EQ(left->Minimum(), 3);
  EXPECT_DOUBLE_EQ(left->Maximum(), 103);
  // Two half notches make one.
  h.Wheel(60, h.Center());
  EXPECT_DOUBLE_EQ(left->Minimum(), 3);
  h.Wheel(60, h.Center());
  EXPECT_NEAR(left->Minimum(), 3 - 3.0, 1e-9);
  EXPECT_NEAR(left->Maximum(), 100, 1e-9);

  bool asked = false;
  h.Chart->OnAllowScroll = [&](TChartAxis*, double&, double&, bool& allow) {
    asked = true;
    allow = false;
  };
  h.Wheel(-120, h.Center());
  EXPECT_TRUE(asked);
  EXPECT_NEAR(left->Minimum(), 0, 1e-9);
  // The horizontal axes never move with the wheel.
  EXPECT_TRUE(h.Chart->BottomAxis()->Automatic());
}

// Every axis that is not horizontal scrolls with the wheel, the depth axes too.
TEST(ChartMouse, WheelScrollsTheDepthAxesToo) {
  HostedChart h;
  h.Chart->SetView3D(true);
  TChartAxis* const axes[] = {h.Chart->LeftAxis(), h.Chart->RightAxis(), h.Chart->DepthAxis(),
                              h.Chart->DepthTopAxis()};
  for (TChartAxis* a : axes) a->SetMinMax(0, 10);
  h.Wheel(-120, h.Center());
  for (TChartAxis* a : axes) {
    SCOPED_TRACE(h.Chart->AxisTitleOrName(a).toStdString());
    EXPECT_NEAR(a->Minimum(), 0.3, 1e-9);
    EXPECT_NEAR(a->Maximum(), 10.3, 1e-9);
  }
}

// The unit's settings belong to the program: a wheel that must not scroll, keys to hold for
// panning.
TEST(ChartMouse, UnitSettingsTakeEffect) {
  HostedChart h;
  TChartAxis* left = h.Chart->LeftAxis();
  TChartAxis* bottom = h.Chart->BottomAxis();
  left->SetMinMax(0, 100);
  {
    auto noWheel = sysutils::ScopedAssign(KivUseMouseWheel, false);
    h.Wheel(-120, h.Center());
    EXPECT_DOUBLE_EQ(left->Minimum(), 0);
  }
  h.Wheel(-120, h.Center());
  EXPECT_DOUBLE_EQ(left->Minimum(), 3);

  auto withCtrl = sysutils::ScopedAssign(KivScrollKeyShift, TShiftState(ssCtrl));
  const double min0 = bottom->Minimum();
  auto pan = [&](Qt::KeyboardModifiers keys) {
    QTest::mousePress(&h.Host, Qt::RightButton, keys, h.Center());
    QTest::mouseMove(&h.Host, h.Center() + QPoint(40, 0));
    QTest::mouseRelease(&h.Host, Qt::RightButton, keys, h.Center() + QPoint(40, 0));
  };
  pan(Qt::NoModifier);
  EXPECT_DOUBLE_EQ(bottom->Minimum(), min0);
  pan(Qt::ControlModifier);
  EXPECT_LT(bottom->Minimum(), min0);

}

TEST(ChartMouse, ClickOnSeriesPointReportsSeriesAndIndex) {
  HostedChart h;
  TChartSeries* hit = nullptr;
  int index = -2;
  h.Chart->OnClickSeries = [&](TCustomChart*, TChartSeries* s, int i, TMouseButton, TShiftState, int, int) {
    hit = s;
    index = i;
  };
  TChartSeries* s = h.Series[1];
  const QPoint p(s->CalcXPos(7), s->CalcYPos(7));
  h.Click(p);
  EXPECT_EQ(hit, s);
  EXPECT_EQ(index, 7);
}

namespace {
// Hit everywhere; asks for clicks through an event of its own, as a series with pointer clicks.
class TOwnClickSeries : public TChartSeries {
 public:
  using TChartSeries::TChartSeries;
  bool OwnEvent = false;
  bool RaiseClicked() const override { return OwnEvent || TChartSeries::RaiseClicked(); }
  int Clicked(const TChartDrawContext&, int, int) override { return 0; }
};
}  // namespace

TEST(ChartMouse, ClicksReachOnlySeriesThatRaiseThemUnlessTheChartListens) {
  struct Case {
    bool OwnEvent, SeriesOnClick, ChartOnClickSeries, Hit;
  } cases[] = {
      {false, false, false, false},
      {true, false, false, true},
      {false, true, false, true},
      {false, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.OwnEvent << c.SeriesOnClick << c.ChartOnClickSeries);
    ChartFixture f;
    auto* s = new TOwnClickSeries(f.Form.get());
    f.Chart->AddSeries(s);
    s->OwnEvent = c.OwnEvent;
    if (c.SeriesOnClick) s->OnClick = [](TChartSeries*, int, TMouseButton, TShiftState, int, int) {};
    if (c.ChartOnClickSeries)
      f.Chart->OnClickSeries = [](TCustomChart*, TChartSeries*, int, TMouseButton, TShiftState, int, int) {};
    f.Paint();
    const TChartClickedPart part =
        f.Chart->CalcClickedPart(TPoint{f.Chart->ChartAreaCenterX(), f.Chart->ChartAreaCenterY()}, true);
    EXPECT_EQ(part.Part == cpSeries && part.ASeries == s, c.Hit);
  }
}

TEST(ChartMouse, LegendCheckBoxHidesSeries) {
  HostedChart h;
  h.Chart->Legend()->SetCheckBoxes(true);
  h.Paint();
  TCustomChartLegend* legend = h.Chart->Legend();
  const QPoint p = h.Find(legend->ShapeBounds, [&](int x, int y) { return legend->Clicked(x, y) == 1; });
  int legendClicks = 0;
  h.Chart->OnClickLegend = [&](TCustomChart*, TMouseButton, TShiftState, int, int) {
    ++legendClicks;
    h.Chart->MouseCancelled = false;
  };
  h.Click(p);
  EXPECT_EQ(legendClicks, 1);
  EXPECT_TRUE(h.Series[0]->Active());
  EXPECT_FALSE(h.Series[1]->Active());
  EXPECT_TRUE(h.Series[2]->Active());
  h.Paint();
  h.Click(p);
  EXPECT_TRUE(h.Series[1]->Active());
}

TEST(ChartMouse, ClickOnAxisAndOnTitle) {
  HostedChart h;
  TChartAxis* clickedAxis = nullptr;
  TChartTitle* clickedTitle = nullptr;
  int background = 0;
  h.Chart->OnClickAxis = [&](TCustomChart*, TChartAxis* a, TMouseButton, TShiftState, int, int) {
    clickedAxis = a;
  };
  h.Chart->OnClickTitle = [&](TCustomChart*, TChartTitle* t, TMouseButton, TShiftState, int, int) {
    clickedTitle = t;
  };
  h.Chart->OnClickBackground = [&](TCustomChart*, TMouseButton, TShiftState, int, int) { ++background; };

  TChartAxis* bottom = h.Chart->BottomAxis();
  const TRect& area = h.Chart->ChartArea;
  const QPoint onAxis = h.Find(TRect{area.Left, area.Bottom + 1, area.Right, area.Bottom + 30},
                               [&](int x, int y) { return bottom->Clicked(x, y); });
  h.Click(onAxis);
  EXPECT_EQ(clickedAxis, bottom);

  const TRect t = h.Chart->SubTitle()->ShapeBounds;
  h.Click(QPoint((t.Left + t.Right) / 2, (t.Top + t.Bottom) / 2));
  EXPECT_EQ(clickedTitle, h.Chart->SubTitle());
  EXPECT_EQ(background, 0);

  // An empty spot of the plotting area: one background click per press, also when the
  // handler leaves the press unhandled and nothing else takes it.
  h.Chart->OnClickAxis = nullptr;
  h.Chart->SetAllowZoom(false);
  h.Chart->OnClickBackground = [&](TCustomChart* c, TMouseButton, TShiftState, int, int) {
    ++background;
    c->MouseCancelled = false;
  };
  const QPoint empty = h.Find(area, [&](int x, int y) {
    return h.Chart->CalcClickedPart(TPoint{x, y}).Part == cpChartRect;
  });
  h.Click(empty);
  EXPECT_EQ(background, 1);
}

TEST(ChartMouse, DoubleClickOnSeriesAndLeave) {
  HostedChart h;
  TChartSeries* s = h.Series[0];
  int doubles = 0;
  s->OnDblClick = [&](TChartSeries*, int i, TMouseButton, TShiftState shift, int, int) {
    EXPECT_EQ(i, 4);
    EXPECT_TRUE(shift & ssDouble);
    ++doubles;
  };
  const QPoint p(s->CalcXPos(4), s->CalcYPos(4));
  QTest::mouseDClick(&h.Host, Qt::LeftButton, Qt::NoModifier, p);
  EXPECT_EQ(doubles, 1);

  bool left = false;
  h.Chart->OnMouseLeave = [&](TComponent*) { left = true; };
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(&h.Host, &leave);
  EXPECT_TRUE(left);
}

namespace {
class TTimedChart : public TChart {
 public:
  using TChart::TChart;
  QList<int> Ticks;
  void TimerEvent(int id) override { Ticks << id; }
};
}  // namespace

TEST(ChartMouse, TimersRunOnTheWindow) {
  TTimedChart chart(nullptr);
  EXPECT_EQ(KivStartPanelTimer(&chart, 5), 0);  // no window, no timer
  TKivPanelHost host(&chart);
  const int id = KivStartPanelTimer(&chart, 5);
  ASSERT_GT(id, 0);
  (void)QTest::qWaitFor([&] { return chart.Ticks.size() >= 2; }, 2000);
  EXPECT_GE(chart.Ticks.size(), 2);
  EXPECT_EQ(chart.Ticks.first(), id);
  KivStopPanelTimer(&chart, id);
  const qsizetype n = chart.Ticks.size();
  QTest::qWait(30);
  EXPECT_EQ(chart.Ticks.size(), n);
}
