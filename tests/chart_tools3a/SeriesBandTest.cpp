// The series band: its polygon with one or two series, the point before a scrolled edge, one
// drawing per chart drawing, letting go of series, and the editor page.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QSpinBox>
#include <memory>

#include "ToolsChart.h"
#include "KivEditorForms.h"
#include "KivProCo.h"
#include "KivRecCanvas.h"
#include "KivSeriesBandTool.h"
#include "KivSeriesBandToolEdit.h"
#include "KivStore.h"
#include "QtTestEnv.h"

namespace {
struct SeriesBand : ::testing::Test {
  TToolsChart c{0};
  TLineSeries* upper = nullptr;
  TLineSeries* lower = nullptr;
  TSeriesBandTool* band = nullptr;
  TKivRecordingCanvas* rec = nullptr;

  void SetUp() override {
    c.Chart->SetView3D(false);
    c.Chart->Legend()->SetVisible(false);
    upper = c.Series;
    for (int i = 0; i < 10; ++i) upper->AddXY(i, 50 + i);
    lower = new TLineSeries(c.Chart.get());
    lower->SetName("Series2");
    c.Chart->AddSeries(lower);
    for (int i = 0; i < 10; ++i) lower->AddXY(i, 20 + i);
    band = c.Chart->Tools()->Add<TSeriesBandTool>();
    band->Brush()->SetColor(clLime);
    band->SetSeries(upper);
  }
  void Record() {
    auto canvas = std::make_unique<TKivRecordingCanvas>();
    rec = canvas.get();
    c.Chart->SetInternalCanvas(canvas.release());
  }
  QStringList Polygons() const {
    QStringList out;
    for (const QString& line : rec->Log)
      if (line.startsWith("Polygon(")) out << line;
    return out;
  }
  static QString P(TChartSeries* s, int i) {
    return QString("%1,%2").arg(s->CalcXPos(i)).arg(s->CalcYPos(i));
  }
};
}  // namespace

TEST_F(SeriesBand, AloneTheBandRunsToTheBoundValueBetweenTwoVerticalEdges) {
  band->SetBoundValue(10);
  Record();
  c.Paint();
  const QStringList polygons = Polygons();
  ASSERT_EQ(polygons.size(), 1) << rec->Log.join('\n').toStdString();
  const int y = upper->CalcYPosValue(10);
  const QString expected =
      QString("Polygon(%1 %2 %3,%4 %5,%4)")
          .arg(P(upper, 0), QStringList{P(upper, 1), P(upper, 2), P(upper, 3), P(upper, 4), P(upper, 5),
                                        P(upper, 6), P(upper, 7), P(upper, 8), P(upper, 9)}
                                .join(' '))
          .arg(upper->CalcXPos(9))
          .arg(y)
          .arg(upper->CalcXPos(0));
  EXPECT_EQ(polygons[0], expected);
}

TEST_F(SeriesBand, WithTwoSeriesTheSecondRunsBackwardsAndAnEmptyOneDrawsNothing) {
  band->SetSeries2(lower);
  Record();
  c.Paint();
  QStringList polygons = Polygons();
  ASSERT_EQ(polygons.size(), 1);
  EXPECT_TRUE(polygons[0].startsWith("Polygon(" + P(upper, 0) + " "));
  EXPECT_TRUE(polygons[0].endsWith(" " + P(lower, 1) + " " + P(lower, 0) + ")"));
  EXPECT_TRUE(polygons[0].contains(P(upper, 9) + " " + P(lower, 9)));

  lower->Clear();
  rec->Log.clear();
  c.Paint();
  EXPECT_TRUE(Polygons().isEmpty());
}

TEST_F(SeriesBand, IncludesThePointBeforeTheFirstVisibleOne) {
  c.Chart->BottomAxis()->SetMinMax(3.5, 9);
  Record();
  c.Paint();
  ASSERT_EQ(upper->FirstValueIndex, 4);
  const QStringList polygons = Polygons();
  ASSERT_EQ(polygons.size(), 1);
  EXPECT_TRUE(polygons[0].startsWith("Polygon(" + P(upper, 3) + " " + P(upper, 4)));
}

TEST_F(SeriesBand, DrawnOncePerChartDrawingWhicheverSeriesDrawsFirst) {
  band->SetSeries2(lower);
  Record();
  for (bool behind : {true, false}) {
    SCOPED_TRACE(behind);
    band->SetDrawBehind(behind);
    for (int order = 0; order < 2; ++order) {
      c.Chart->ExchangeSeries(0, 1);
      rec->Log.clear();
      c.Paint();
      EXPECT_EQ(Polygons().size(), 1);
    }
  }
  // Behind: before the line is drawn.
  band->SetDrawBehind(true);
  rec->Log.clear();
  c.Paint();
  const int polygonAt = int(rec->Log.indexOf(Polygons().value(0)));
  int firstLine = -1;
  for (int i = 0; i < rec->Log.size() && firstLine < 0; ++i)
    if (rec->Log[i] == "LineTo(" + P(upper, 5) + ")") firstLine = i;
  EXPECT_LT(polygonAt, firstLine);
}

TEST_F(SeriesBand, LetsGoOfTheSeriesItNoLongerUses) {
  band->SetSeries2(lower);
  EXPECT_TRUE(bool(lower->BeforeDrawValues));
  EXPECT_TRUE(bool(upper->AfterDrawValues));
  band->SetSeries(nullptr);
  EXPECT_FALSE(bool(upper->BeforeDrawValues));
  EXPECT_FALSE(bool(upper->AfterDrawValues));
  band->SetSeries(upper);
  band->SetSeries2(nullptr);
  EXPECT_FALSE(bool(lower->BeforeDrawValues));

  band->SetSeries2(lower);
  delete lower;
  EXPECT_EQ(band->Series2(), nullptr);
  Record();
  c.Paint();
  EXPECT_EQ(Polygons().size(), 1);  // back to the band down to the bound value

  delete band;
  EXPECT_FALSE(bool(upper->BeforeDrawValues));
  c.Paint();
}

// A series that only changes owner is told of as removed: it is let go of like a removed one,
// and its draw events no longer reach the band, which may be freed while the series still draws.
TEST_F(SeriesBand, ASeriesThatChangesOwnerIsLetGoOf) {
  band->SetSeries2(lower);
  TComponent elsewhere(nullptr);
  elsewhere.InsertComponent(lower);
  EXPECT_EQ(band->Series2(), nullptr);
  EXPECT_FALSE(bool(lower->BeforeDrawValues));
  EXPECT_FALSE(bool(lower->AfterDrawValues));
  EXPECT_TRUE(bool(upper->BeforeDrawValues));
  elsewhere.InsertComponent(upper);
  EXPECT_EQ(band->Series(), nullptr);
  EXPECT_FALSE(bool(upper->BeforeDrawValues));
  EXPECT_FALSE(bool(upper->AfterDrawValues));
  delete band;
  Record();
  c.Paint();  // once a call into the freed band
  EXPECT_TRUE(Polygons().empty());
}

// A second series taken off the chart has no visible point there: no band is drawn (not one out
// to positions the series no longer has), the band keeps the series, and draws again between the
// two when the series comes back.
TEST_F(SeriesBand, ASecondSeriesTakenOffTheChartDrawsNoBandUntilItComesBack) {
  band->SetSeries2(lower);
  Record();
  c.Paint();
  ASSERT_EQ(Polygons().size(), 1);
  const QString between = Polygons()[0];
  c.Chart->RemoveSeries(lower);
  Record();
  c.Paint();
  EXPECT_TRUE(Polygons().empty());
  EXPECT_EQ(band->Series2(), lower);
  c.Chart->AddSeries(lower);
  Record();
  c.Paint();
  ASSERT_EQ(Polygons().size(), 1);
  EXPECT_EQ(Polygons()[0], between);
}

TEST_F(SeriesBand, PictureShowsTheBandBetweenTheLines) {
  band->SetSeries2(lower);
  band->SetTransparency(30);
  const QImage image = c.Paint();
  image.save(QDir::temp().filePath("tools3a_seriesband.png"));
  const int x = upper->CalcXPos(5);
  const int mid = (upper->CalcYPos(5) + lower->CalcYPos(5)) / 2;
  const QColor inside = image.pixelColor(x, mid);
  EXPECT_GT(inside.green(), 200);
  EXPECT_LT(inside.red(), 120);
  // Nothing of the band above the upper line or below the lower one.
  EXPECT_NE(image.pixelColor(x, upper->CalcYPos(5) - 6), inside);
  EXPECT_NE(image.pixelColor(x, lower->CalcYPos(5) + 6), inside);
}

TEST_F(SeriesBand, EditorPageEditsTheSecondSeriesAndTheOptions) {
  band->SetTransparency(25);
  TSeriesBandToolEdit page;
  KivSetFormTag(&page, band);
  page.show();
  EXPECT_EQ(page.CBSeries->currentText(), "Series1");
  EXPECT_EQ(page.CBSeries2->currentText(), KivMsg_None);
  EXPECT_EQ(page.UDTransp->value(), 25);
  EXPECT_TRUE(page.CBDrawBehindSeries->isChecked());
  page.CBSeries2->setCurrentIndex(page.CBSeries2->findText("Series2"));
  page.CBSeries2->activated(page.CBSeries2->currentIndex());
  EXPECT_EQ(band->Series2(), lower);
  page.UDTransp->setValue(60);
  EXPECT_EQ(band->Transparency(), 60);
  page.CBDrawBehindSeries->click();
  EXPECT_FALSE(band->DrawBehindSeries());
  EXPECT_EQ(band->Description(), KivMsg_SeriesBandTool);
}

TEST_F(SeriesBand, StreamsBothSeriesAndItsOptions) {
  band->SetName("Band1");
  band->SetSeries2(lower);
  band->SetBoundValue(7.5);
  band->SetTransparency(40);
  band->SetDrawBehind(false);
  for (bool textForm : {false, true}) {
    SCOPED_TRACE(textForm);
    TStringStream stream;
    SaveChartToStream(c.Chart.get(), stream, true, textForm);
    if (textForm) {
      for (const char* expected : {"TSeriesBandTool", "Series2 = Series2", "BoundValue = 7.5"})
        EXPECT_NE(stream.DataString().find(expected), std::string::npos) << expected;
    }
    stream.SetPosition(0);
    TChart loaded(nullptr);
    TCustomAxisPanel* target = &loaded;
    LoadChartFromStream(target, stream);
    ASSERT_EQ(loaded.Tools()->Count(), 1);
    auto* back = dynamic_cast<TSeriesBandTool*>(loaded.Tools()->Get(0));
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(loaded.SeriesCount(), 2);
    EXPECT_EQ(back->Series(), loaded.Series(0));
    EXPECT_EQ(back->Series2(), loaded.Series(1));
    // The loaded band drives its series' drawing events.
    EXPECT_TRUE(bool(loaded.Series(1)->AfterDrawValues));
    EXPECT_DOUBLE_EQ(back->BoundValue(), 7.5);
    EXPECT_EQ(back->Transparency(), 40);
    EXPECT_FALSE(back->DrawBehindSeries());
  }
}
