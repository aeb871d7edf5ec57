// The volume series (a line per point from the axis bottom or from an origin value) and the
// Darvas series (boxes of confirmed tops and bottoms over the candles).
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "OhlcTestEnv.h"
#include "CandleCh.h"
#include "KivRecCanvas.h"
#include "KivStore.h"
#include "Streams.h"

#include <memory>

namespace {

struct Drawn : testing::Test {
  TKivRecordingCanvas canvas;
  TChartDrawContext context;

  Drawn() {
    context.Canvas = &canvas;
    context.HorizMap = TAxisMap::Make(0, 100, 0, 100, true);
    context.VertMap = TAxisMap::Make(-50, 50, 0, 100, false);  // value v at pixel 50 - v
    context.ChartRect = TRect{0, 0, 100, 100};
  }
  QStringList Draw(TChartSeries& s, const QString& pattern) {
    canvas.Log.clear();
    s.Draw(context);
    return canvas.Log.filter(QRegularExpression(pattern));
  }
};

}  // namespace

TEST_F(Drawn, VolumeLinesRiseFromTheAxisBottomOrFromTheOrigin) {
  TVolumeSeries v(nullptr);
  v.AddXY(10, 30);
  v.AddXY(20, -20);
  EXPECT_EQ(Draw(v, "^(MoveTo|LineTo)"),
            (QStringList{"MoveTo(10,100)", "LineTo(10,20)", "MoveTo(20,100)", "LineTo(20,70)"}));
  // From the zero line: negative volumes go down.
  v.SetUseYOrigin(true);
  EXPECT_EQ(Draw(v, "^(MoveTo|LineTo)"),
            (QStringList{"MoveTo(10,50)", "LineTo(10,20)", "MoveTo(20,50)", "LineTo(20,70)"}));
  // An inverted axis has its bottom at its start.
  v.SetUseYOrigin(false);
  context.VertMap = TAxisMap::Make(-50, 50, 0, 100, false, true);
  EXPECT_EQ(Draw(v, "^MoveTo"), (QStringList{"MoveTo(10,0)", "MoveTo(20,0)"}));
}

TEST_F(Drawn, VolumeClicksHitTheLinesOnly) {
  TVolumeSeries v(nullptr);
  v.AddXY(10, 30);
  v.AddXY(20, -20);
  v.SetUseYOrigin(true);
  EXPECT_EQ(v.Clicked(context, 10, 35), 0);
  EXPECT_EQ(v.Clicked(context, 20, 60), 1);
  EXPECT_EQ(v.Clicked(context, 11, 35), 0);  // the pixel beside the line counts
  EXPECT_EQ(v.Clicked(context, 12, 35), -1);
  EXPECT_EQ(v.Clicked(context, 10, 10), -1);  // above the top of the line
  // A wide pen is wide to click too.
  v.LinePen()->SetWidth(3);
  EXPECT_EQ(v.Clicked(context, 13, 35), 0);
  EXPECT_EQ(v.Clicked(context, 14, 35), -1);
}

TEST(VolumeSeries, LooksGalleryAndCopies) {
  TChartOnForm f;
  auto* v = f.Add<TVolumeSeries>("Volume");
  EXPECT_FALSE(v->Pointer()->Visible());
  EXPECT_FALSE(v->DrawLine());
  EXPECT_FALSE(v->ClickableLine());
  v->SetSeriesColor(clGreen);
  EXPECT_EQ(v->LinePen()->Color(), clGreen);
  int left = 0, right = 0;
  v->LinePen()->SetWidth(4);
  v->CalcHorizMargins(left, right);
  EXPECT_EQ(std::make_pair(left, right), std::make_pair(4, 4));

  EXPECT_EQ(v->CreateSubGallery(), (QStringList{"Normal", "Dotted", "Colors", "Origin"}));
  v->SetSubGallery(1);
  EXPECT_TRUE(v->LinePen()->SmallDots());
  v->SetSubGallery(2);
  EXPECT_TRUE(v->ColorEachPoint());
  v->SetSubGallery(3);
  EXPECT_TRUE(v->UseYOrigin());

  v->SetYOrigin(7.5);
  TVolumeSeries copy(nullptr);
  copy.Assign(v);
  EXPECT_TRUE(copy.UseYOrigin());
  EXPECT_EQ(copy.YOrigin(), 7.5);

  v->Clear();
  v->AddSampleValues(40);
  ASSERT_EQ(v->Count(), 40);
  for (int i = 0; i < v->Count(); ++i) EXPECT_GE(v->YValue(i), 0);
}

TEST(DarvasBoxes, StateMachineOnHandWorkedRuns) {
  struct Case {
    const char* Name;
    std::vector<double> H, L;
    std::vector<TDarvasBox> Want;
  };
  const Case cases[] = {
      {"no points", {}, {}, {}},
      {"one point", {5}, {4}, {{0, 0, 0, 0}}},
      // Every high tops the last: the candidate top moves to the end, no box confirms.
      {"rising highs", {1, 2, 3, 4}, {0, 1, 2, 3}, {{0, 3, 3, 3}}},
      // Top 12 confirmed by two lower highs, bottom 8 by two higher lows; the high 13 breaks
      // out at point 6, which starts the next box.
      {"break out above",
       {10, 12, 11, 10, 10.5, 11, 13, 12},
       {9, 11, 9, 8, 9, 9.5, 12, 11},
       {{0, 1, 6, 3}, {6, 6, 7, 6}}},
      // The low 0.5 falls through the bottom 1 at point 5.
      {"break down below", {5, 4, 3, 3, 3, 3, 3}, {4, 3, 1, 2, 2, 0.5, 2}, {{0, 0, 5, 2}, {5, 6, 6, 6}}},
  };
  for (const Case& c : cases) EXPECT_EQ(KivFindDarvasBoxes(c.H, c.L), c.Want) << c.Name;
}

TEST_F(Drawn, DarvasBoxesGoOverTheCandlesOpaqueWithoutTransparency) {
  context.VertMap = TAxisMap::Make(0, 100, 0, 100, false);
  TDarvasSeries d(nullptr);
  const double h[] = {10, 12, 11, 10, 10.5, 11, 13, 12}, l[] = {9, 11, 9, 8, 9, 9.5, 12, 11};
  for (int i = 0; i < 8; ++i) d.AddOHLC(i * 10 + 5, l[i] + 0.5, h[i], l[i], l[i] + 0.5);
  EXPECT_EQ(d.Transparency(), 70);
  EXPECT_EQ(d.BoxBrush()->BackColor(), clDefault);
  d.SetTransparency(0);
  const QStringList log = Draw(d, "^Rectangle");
  ASSERT_EQ(log.size(), 10);  // eight bodies, then the two boxes
  EXPECT_EQ(log[8], "Rectangle(5,88,65,92)");
  EXPECT_EQ(log[9], "Rectangle(65,87,75,88)");
  EXPECT_EQ(d.BoxCount(), 2);
  EXPECT_EQ(d.ClickedBox(30, 90), 0);
  EXPECT_EQ(d.ClickedBox(70, 88), 1);
  EXPECT_EQ(d.ClickedBox(90, 90), -1);

  // An empty series draws neither candles nor boxes.
  d.Clear();
  EXPECT_TRUE(Draw(d, "^Rectangle").isEmpty());
  d.CalculateBoxes();
  EXPECT_EQ(d.BoxCount(), 0);
}

TEST(DarvasSeries, TranslucentBoxesLetTheBackShowThrough) {
  for (const int transparency : {0, 50}) {
    TChartOnForm f(400, 300);
    f.Chart->SetView3D(false);
    f.Chart->Legend()->SetVisible(false);
    auto* d = f.Add<TDarvasSeries>("Darvas");
    d->SetTransparency(transparency);
    d->BoxBrush()->SetBackColor(clBlue);
    d->BoxPen()->SetVisible(false);
    const double h[] = {10, 12, 11, 10, 10.5, 11, 13, 12}, l[] = {9, 11, 9, 8, 9, 9.5, 12, 11};
    for (int i = 0; i < 8; ++i) d->AddOHLC(i, l[i] + 0.2, h[i], l[i], l[i] + 0.1);
    const QImage image = f.Render();
    TChartOnForm::Keep(image, transparency == 0 ? "darvas-opaque" : "darvas-50");
    // Inside the first box between two candles, and just above its top (off the grid lines).
    const int x = (d->CalcXPos(1) + d->CalcXPos(2)) / 2;
    const QColor c = image.pixelColor(x, d->CalcYPosValue(11.3));
    const QColor back = image.pixelColor(x, d->CalcYPosValue(12.7));
    if (transparency == 0) {
      EXPECT_EQ(c, QColor(Qt::blue));
    } else {
      EXPECT_NEAR(c.red(), back.red() / 2, 3);
      EXPECT_NEAR(c.green(), back.green() / 2, 3);
      EXPECT_NEAR(c.blue(), (back.blue() + 255) / 2, 3);
    }
  }
}

TEST(VolumeAndDarvas, ChartFileKeepsTheirSettings) {
  for (const bool asText : {false, true}) {
    TChartOnForm f;
    f.Chart->SetName("Chart1");
    auto* v = f.Add<TVolumeSeries>("Volume");
    v->AddXY(1, 100);
    v->AddXY(2, -30);
    v->SetUseYOrigin(true);
    v->SetYOrigin(-12.5);
    v->LinePen()->SetWidth(3);
    auto* d = f.Add<TDarvasSeries>("Darvas");
    d->AddOHLC(1, 10, 12, 9, 11);
    d->SetTransparency(25);
    d->BoxBrush()->SetBackColor(clTeal);
    d->BoxPen()->SetColor(clMaroon);
    d->SetCandleStyle(csOpenClose);
    TMemoryStream stream;
    SaveChartToStream(f.Chart, stream, true, asText);
    if (asText) {
      const std::string text(reinterpret_cast<const char*>(stream.Memory()), size_t(stream.Size()));
      EXPECT_EQ(text.find("YValues"), std::string::npos);
      EXPECT_NE(text.find("VolumeValues"), std::string::npos);
    }
    stream.Seek(0, soBeginning);
    TCustomAxisPanel* loaded = nullptr;
    LoadChartFromStream(loaded, stream);
    ASSERT_NE(loaded, nullptr);
    std::unique_ptr<TCustomAxisPanel> owned(loaded);
    auto* lv = dynamic_cast<TVolumeSeries*>(loaded->Series(0));
    auto* ld = dynamic_cast<TDarvasSeries*>(loaded->Series(1));
    ASSERT_TRUE(lv && ld);
    EXPECT_TRUE(lv->UseYOrigin());
    EXPECT_EQ(lv->YOrigin(), -12.5);
    EXPECT_EQ(lv->LinePen()->Width(), 3);
    ASSERT_EQ(lv->Count(), 2);
    EXPECT_EQ(lv->YValue(1), -30);
    EXPECT_EQ(ld->Transparency(), 25);
    EXPECT_EQ(ld->BoxBrush()->BackColor(), clTeal);
    EXPECT_EQ(ld->BoxPen()->Color(), clMaroon);
    EXPECT_EQ(ld->CandleStyle(), csOpenClose);
    TDarvasSeries copy(nullptr);
    copy.Assign(ld);
    EXPECT_EQ(copy.BoxBrush()->BackColor(), clTeal);
    EXPECT_EQ(copy.BoxPen()->Color(), clMaroon);
  }
}

TEST(VolumeSeries, PictureUnderThePrices) {
  TChartOnForm f(400, 300);
  f.Chart->SetView3D(false);
  auto* candles = f.Add<TCandleSeries>("Prices");
  auto* volume = f.Add<TVolumeSeries>("Volume");
  volume->SetVertAxis(aRightAxis);
  volume->SetSeriesColor(clGreen);
  volume->LinePen()->SetWidth(3);
  const double prices[][4] = {{20, 60, 10, 50}, {50, 70, 30, 40}, {40, 90, 35, 80}, {80, 85, 20, 30}};
  for (int i = 0; i < 4; ++i) {
    candles->AddOHLC(i, prices[i][0], prices[i][1], prices[i][2], prices[i][3]);
    volume->AddXY(i + 0.5, 100 + 50 * i);
  }
  const QImage image = f.Render();
  TChartOnForm::Keep(image, "volume");
  // A thick green line from the bottom of the right axis up to each volume.
  const int x = volume->CalcXPos(2);
  EXPECT_EQ(image.pixelColor(x, volume->CalcYPosValue(150) + 5), QColor(Qt::darkGreen));
  EXPECT_EQ(image.pixelColor(x + 1, volume->CalcYPosValue(150) + 5), QColor(Qt::darkGreen));
  EXPECT_NE(image.pixelColor(x, volume->CalcYPosValue(200) - 3), QColor(Qt::darkGreen));
}

// Its values are published as VolumeValues only; a chart file that still names the Y list loads
// with that entry skipped.
TEST(VolumeSeries, PublishesItsValuesAsVolumeValuesOnly) {
  TVolumeSeries v(nullptr);
  EXPECT_EQ(GetPropInfo(&v, "YValues"), nullptr);
  for (const char* name : {"VolumeValues", "XValues", "LinePen", "UseYOrigin", "YOrigin"})
    EXPECT_NE(GetPropInfo(&v, name), nullptr) << name;

  TChartOnForm f;
  f.Chart->SetName("Chart1");
  auto* saved = f.Add<TVolumeSeries>("Volume");
  saved->AddXY(1, 100);
  saved->AddXY(2, 40);
  TMemoryStream stream;
  SaveChartToStream(f.Chart, stream, true, true);
  std::string text(reinterpret_cast<const char*>(stream.Memory()), size_t(stream.Size()));
  const size_t at = text.find("VolumeValues.");
  ASSERT_NE(at, std::string::npos) << text;
  text.insert(text.rfind('\n', at) + 1, "    YValues.Name = 'Old'\n");
  TStringStream in(text);
  TCustomAxisPanel* loaded = nullptr;
  LoadChartFromStream(loaded, in);
  ASSERT_NE(loaded, nullptr);
  std::unique_ptr<TCustomAxisPanel> owned(loaded);
  auto* v2 = dynamic_cast<TVolumeSeries*>(loaded->Series(0));
  ASSERT_NE(v2, nullptr);
  EXPECT_EQ(v2->VolumeValues()->Name(), saved->VolumeValues()->Name());
  ASSERT_EQ(v2->Count(), 2);
  EXPECT_EQ(v2->YValue(1), 40);
}
