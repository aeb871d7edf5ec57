// The wind rose (compass labels, mirrored angles and labels) and the clock (hands at the time
// it is given, numerals, the chart's axes while it is there), their pages, and pictures of both.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <memory>

#include "EditorPage.h"
#include "DateText.h"
#include "DateTime.h"
#include "KivClockEditor.h"
#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "KivPenDialog.h"
#include "KivRose.h"
#include "KivWindRoseEditor.h"
#include "PolarChart.h"

namespace {
// The tips (fifth corner) of the filled arrows drawn.
QList<TPoint> ArrowTips(const TPolarChart& c) {
  QList<TPoint> tips;
  for (QString l : c.Lines("Polygon(")) {
    const QStringList corners = l.mid(8, l.size() - 9).split(' ');
    if (corners.size() != 7) continue;
    tips << TPoint{corners[4].section(',', 0, 0).toInt(), corners[4].section(',', 1, 1).toInt()};
  }
  return tips;
}

template <class Page>
std::unique_ptr<Page> Open(TChartSeries* series) {
  std::unique_ptr<Page> page = OpenEditorPage<Page>(series);
  QTest::qWait(20);
  return page;
}
}  // namespace

TEST(WindRose, CompassLabelsRunCounterClockwiseFromTheTop) {
  for (bool mirror : {false, true}) {
    SCOPED_TRACE(mirror);
    TPolarChart c;
    c.Chart->BottomAxis()->SetDesiredIncrement(45);
    auto* s = c.Add<TWindRoseSeries>("Rose");
    s->SetMirrorLabels(mirror);
    s->AddXY(0, 50);
    c.Draw();
    EXPECT_TRUE(s->CircleLabels());
    EXPECT_EQ(s->RotationAngle(), 90);
    EXPECT_EQ(c.Texts(), mirror ? QStringList({"N", "NE", "E", "SE", "S", "SW", "W", "NW"})
                               : QStringList({"N", "NW", "W", "SW", "S", "SE", "E", "NE"}));
  }
  TWindRoseSeries s(nullptr);
  struct Case {
    double Angle;
    const char* Label;
  } cases[] = {{0, "N"},       {22, ""},     {22.5, "NNW"}, {30, "NNW"},  {90.2, "W"},  {105, "SWWW"},
               {157.5, "SSW"}, {255, "SEEE"}, {292.5, "ENE"}, {345, "NNNE"}, {360, "N"}, {100, ""}};
  for (const Case& k : cases) EXPECT_EQ(s.GetCircleLabel(k.Angle, 0), k.Label) << k.Angle;
}

TEST(WindRose, MirroredAnglesTurnTheOtherWay) {
  TPolarChart c;
  auto* s = c.Add<TWindRoseSeries>("Rose");
  s->AddXY(90, 100);
  c.Draw();
  // 90 degrees from north, counter-clockwise: west, on the left.
  EXPECT_EQ((TPoint{s->CalcXPos(0), s->CalcYPos(0)}), (TPoint{s->CentreX - 100, s->CentreY}));
  s->SetMirrorAngles(true);
  EXPECT_DOUBLE_EQ(s->GetxValue(0), 270);
  c.Draw();
  EXPECT_EQ((TPoint{s->CalcXPos(0), s->CalcYPos(0)}), (TPoint{s->CentreX + 100, s->CentreY}));
  EXPECT_EQ(s->CreateSubGallery().last(), "Mirrored");
  TWindRoseSeries other(nullptr);
  other.SetSubGallery(int(other.CreateSubGallery().size()) - 1);
  EXPECT_TRUE(other.MirrorAngles());
}

TEST(Clock, HandsPointAtTheTimeItIsGiven) {
  struct Case {
    int Hour, Minute;
    TPoint Hour1, Minute1;  // tips from the centre; hands of 65 and 85 pixels
  } cases[] = {
      {3, 0, {65, 0}, {0, -85}},
      {9, 30, {-63, -17}, {0, 85}},
      {12, 15, {8, -64}, {85, 0}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.Hour << ":" << k.Minute);
    TPolarChart c;
    auto* s = c.Add<TClockSeries>("Clock");
    s->OnGetTime = [&k](TClockSeries*, TDateTime& t) { t = EncodeTime(k.Hour, k.Minute, 0, 0); };
    c.Draw();
    ASSERT_EQ(s->RadiusX, 100);
    const QList<TPoint> tips = ArrowTips(c);
    ASSERT_EQ(tips.size(), 2);
    EXPECT_EQ(tips[0], (TPoint{s->CentreX + k.Hour1.x, s->CentreY + k.Hour1.y}));
    EXPECT_EQ(tips[1], (TPoint{s->CentreX + k.Minute1.x, s->CentreY + k.Minute1.y}));
    // The second hand: a line from the centre to the top at 0 seconds.
    EXPECT_TRUE(c.Canvas->Log.contains(QString("LineTo(%1,%2)").arg(s->CentreX).arg(s->CentreY - 90)));
  }
}

TEST(Clock, NumeralsLegendAndTimer) {
  TPolarChart c;
  auto* s = c.Add<TClockSeries>("Clock");
  EXPECT_EQ(s->Style(), cssRoman);
  EXPECT_EQ(s->AngleIncrement(), 30);
  EXPECT_EQ(s->GetCircleLabel(0, 0), "XII");
  EXPECT_EQ(s->GetCircleLabel(90, 0), "IX");
  EXPECT_EQ(s->GetCircleLabel(330, 0), "I");
  s->SetStyle(cssDecimal);
  EXPECT_EQ(s->GetCircleLabel(0, 0), "12");
  EXPECT_EQ(s->GetCircleLabel(270, 0), "3");
  c.Draw();
  EXPECT_EQ(c.Texts().size(), 12);

  // A fixed time freezes the hands and the legend; the timer keeps ticking.
  s->OnGetTime = [](TClockSeries*, TDateTime& t) { t = EncodeTime(10, 20, 30, 0); };
  EXPECT_EQ(s->CountLegendItems(), 1);
  EXPECT_EQ(s->LegendItemColor(0), clNone);
  EXPECT_EQ(s->LegendString(0, ltsPlain), QString::fromStdString(TimeToStr(EncodeTime(10, 20, 30, 0))));
  EXPECT_TRUE(s->Timer()->isActive());
  EXPECT_EQ(s->Timer()->interval(), 1000);
}

TEST(Clock, ChartAxesComeBackWhenTheClockLeaves) {
  TPolarChart c;
  c.Chart->SetAxisVisible(true);
  auto* s = c.Add<TClockSeries>("Clock");
  EXPECT_FALSE(c.Chart->AxisVisible());
  c.Chart->RemoveSeries(s);
  EXPECT_TRUE(c.Chart->AxisVisible());

  c.Chart->AddSeries(s);
  EXPECT_FALSE(c.Chart->AxisVisible());
  delete s;
  EXPECT_TRUE(c.Chart->AxisVisible());
}

TEST(RosePages, WindRoseAndClockPagesEditTheirOwnSettings) {
  TPolarChart c;
  auto* rose = c.Add<TWindRoseSeries>("Rose");
  auto rosePage = Open<TWindRoseEditor>(rose);
  ASSERT_NE(rosePage, nullptr);
  EXPECT_TRUE(rosePage->SEAngleInc->isVisible());
  EXPECT_FALSE(rosePage->CBClockWise->isVisible());
  rosePage->CBMirrorAngles->click();
  rosePage->CBMirror->click();
  EXPECT_TRUE(rose->MirrorAngles());
  EXPECT_TRUE(rose->MirrorLabels());

  TPolarChart d;
  auto* clock = d.Add<TClockSeries>("Clock");
  auto clockPage = Open<TClockEditor>(clock);
  ASSERT_NE(clockPage, nullptr);
  const QList<QWidget*> hidden{clockPage->SEAngleInc, clockPage->SERadiusInc, clockPage->CBClose,
                               clockPage->BPen,       clockPage->CBColorEach, clockPage->CBClockWise};
  for (QWidget* w : hidden)
    EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
  EXPECT_TRUE(clockPage->CBRoman->isChecked());
  EXPECT_TRUE(clockPage->BRadius->isEnabled());
  clockPage->CBRoman->click();
  EXPECT_EQ(clock->Style(), cssDecimal);
}

// The radius button edits the grid pen of the clock's own horizontal axis; a clock on no chart
// has none, and the button then edits nothing (not the pen of the clock shown before).
TEST(RosePages, ClockRadiusButtonEditsOnlyItsOwnAxisGrid) {
  TPolarChart c;
  auto loose = std::make_unique<TClockSeries>(nullptr);
  auto* onChart = c.Add<TClockSeries>("Clock");
  auto page = Open<TClockEditor>(onChart);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->BRadius->GetPen(), onChart->GetHorizAxis()->Grid());

  KivSetFormTag(page.get(), loose.get());
  page->FormShow();
  EXPECT_TRUE(page->BRadius->isEnabled());
  // With a pen the click would open the modal pen dialog.
  ASSERT_EQ(page->BRadius->GetPen(), nullptr);
  page->BRadius->click();
  EXPECT_EQ(page->BRadius->Dialog(), nullptr);
}

TEST(RosePictures, WindRoseAndClockDraw) {
  std::unique_ptr<TComponent> form = std::make_unique<TComponent>(nullptr);
  auto* roseChart = new TChart(form.get());
  roseChart->SetBounds(0, 0, 360, 320);
  roseChart->SetView3D(false);
  roseChart->Legend()->SetVisible(false);
  auto* rose = new TWindRoseSeries(form.get());
  roseChart->AddSeries(rose);
  rose->SetCircled(true);
  rose->SetAngleIncrement(45);
  rose->Brush()->SetStyle(bsSolid);
  rose->SetSeriesColor(clTeal);
  for (int a = 0; a < 360; a += 45) rose->AddXY(a, 20 + (a * 13) % 70);
  KeepPicture(RenderChart(roseChart), "windrose");

  auto* clockChart = new TChart(form.get());
  clockChart->SetBounds(0, 0, 320, 320);
  clockChart->SetView3D(false);
  auto* clock = new TClockSeries(form.get());
  clockChart->AddSeries(clock);
  clock->OnGetTime = [](TClockSeries*, TDateTime& t) { t = EncodeTime(9, 30, 40, 0); };
  const QImage image = RenderChart(clockChart);
  KeepPicture(image, "clock");
  // Half-way along the hour hand (from the centre towards 9:30) the hand's colour shows.
  const QColor hand = image.pixelColor(clock->CentreX - 31, clock->CentreY - 8);
  uint8_t r = 0, g = 0, b = 0;
  RGBValue(clock->GetSeriesColor(), r, g, b);
  const QColor series(r, g, b);
  EXPECT_EQ(hand, series);
}
