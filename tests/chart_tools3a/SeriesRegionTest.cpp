// The series region: where the bounds cut the line, the polygon it fills, the origin, the
// drawing order and the editor page.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <memory>

#include "ToolsChart.h"
#include "KivEditorForms.h"
#include "KivProCo.h"
#include "KivRecCanvas.h"
#include "KivSeriesRegion.h"
#include "KivSeriesRegionEdit.h"
#include "QtTestEnv.h"

namespace {
struct SeriesRegion : ::testing::Test {
  TToolsChart c{0};
  TLineSeries* s = nullptr;
  TSeriesRegionTool* region = nullptr;
  TKivRecordingCanvas* rec = nullptr;

  void SetUp() override {
    c.Chart->SetView3D(false);
    c.Chart->Legend()->SetVisible(false);
    s = c.Series;
    // X 0, 2, 4, ... 18; Y 10, 14, 18, ... 46.
    for (int i = 0; i < 10; ++i) s->AddXY(2 * i, 10 + 4 * i);
    region = c.Chart->Tools()->Add<TSeriesRegionTool>();
    region->SetSeries(s);
    region->SetColor(clAqua);
    region->SetOrigin(5);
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
  QString Pt(int x, int y) const { return QString("%1,%2").arg(x).arg(y); }
  QString Pt(double x, double y) const { return Pt(s->CalcXPosValue(x), s->CalcYPosValue(y)); }
  QString P(int i) const { return Pt(s->CalcXPos(i), s->CalcYPos(i)); }
};
}  // namespace

TEST_F(SeriesRegion, IntersectionPointFindsTheFirstPointAtOrPastTheValue) {
  struct Case {
    double value;
    int index;
    double y;
  } cases[] = {
      {4, 2, 18},     // on a point: its own Y
      {5, 3, 20},     // between points 2 and 3: interpolated
      {-3, 0, 10},    // before the first X: the first point
      {30, 10, 10},   // past the last X: the point count, the first point's Y
      {17.5, 9, 45},  // between the last two
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.value);
    double y = -1;
    EXPECT_EQ(region->IntersectionPoint(y, k.value), k.index);
    EXPECT_DOUBLE_EQ(y, k.y);
  }
}

TEST_F(SeriesRegion, BoundsBetweenPointsCloseTheRegionOnTheLine) {
  region->SetAutoBounds(false);
  region->SetLowerBound(5);
  region->SetUpperBound(9);
  Record();
  c.Paint();
  const QStringList polygons = Polygons();
  ASSERT_EQ(polygons.size(), 1);
  // Points 3 and 4 (X 6, 8), then down at the upper bound to the origin and back at the lower.
  const QString expected =
      QString("Polygon(%1 %2 %3 %4 %5 %6 %7)")
          .arg(P(3), P(4), P(5), Pt(9.0, 28.0), Pt(9.0, 5.0), Pt(5.0, 5.0), Pt(5.0, 20.0));
  EXPECT_EQ(polygons[0], expected);
}

TEST_F(SeriesRegion, AutomaticBoundsSpanTheSeriesAndBoundsOutsideDrawNothing) {
  Record();
  c.Paint();
  ASSERT_EQ(Polygons().size(), 1);
  EXPECT_TRUE(Polygons()[0].startsWith("Polygon(" + P(0) + " " + P(1)));
  EXPECT_TRUE(Polygons()[0].contains(P(9) + " " + Pt(18.0, 46.0)));

  region->SetAutoBounds(false);
  for (auto [lo, hi] : {std::pair{20.0, 30.0}, std::pair{-10.0, -2.0}, std::pair{-10.0, 0.0}}) {
    SCOPED_TRACE(lo);
    region->SetLowerBound(lo);
    region->SetUpperBound(hi);
    rec->Log.clear();
    c.Paint();
    EXPECT_TRUE(Polygons().isEmpty());
  }
}

TEST_F(SeriesRegion, WithoutOriginTheRegionClosesAtTheAxisEnd) {
  region->SetUseOrigin(false);
  Record();
  c.Paint();
  ASSERT_EQ(Polygons().size(), 1);
  const int end = c.Chart->LeftAxis()->EndPixel();
  const int xHi = s->CalcXPosValue(18.0), xLo = s->CalcXPosValue(0.0);
  EXPECT_TRUE(Polygons()[0].endsWith(Pt(xHi, end) + " " + Pt(xLo, end) + " " + Pt(0.0, 10.0) + ")"))
      << Polygons()[0].toStdString();
}

TEST_F(SeriesRegion, DrawsBehindTheSeriesOrOverIt) {
  Record();
  auto order = [this] {
    rec->Log.clear();
    c.Paint();
    int polygon = -1, line = -1;
    for (int i = 0; i < rec->Log.size(); ++i) {
      if (polygon < 0 && rec->Log[i].startsWith("Polygon(")) polygon = i;
      if (line < 0 && rec->Log[i] == "LineTo(" + P(5) + ")") line = i;
    }
    EXPECT_GE(polygon, 0);
    EXPECT_GE(line, 0);
    return polygon < line;
  };
  EXPECT_TRUE(order());
  region->SetDrawBehind(false);
  EXPECT_FALSE(order());
}

TEST_F(SeriesRegion, PictureShowsTheFilledRegion) {
  region->SetAutoBounds(false);
  region->SetLowerBound(4);
  region->SetUpperBound(12);
  const QImage image = c.Paint();
  image.save(QDir::temp().filePath("tools3a_seriesregion.png"));
  const int inY = s->CalcYPosValue(15.0);
  EXPECT_EQ(image.pixelColor(s->CalcXPosValue(8.0), inY), QColor(Qt::cyan));
  EXPECT_NE(image.pixelColor(s->CalcXPosValue(15.0), inY), QColor(Qt::cyan));
}

TEST_F(SeriesRegion, EditorPageKeepsTheBoundWhenTheTextIsNoNumber) {
  region->SetAutoBounds(false);
  region->SetLowerBound(2.5);
  TSeriesRegionEditor page;
  KivSetFormTag(&page, region);
  page.show();
  EXPECT_EQ(page.ELower->text(), "2.5");
  EXPECT_TRUE(page.ELower->isEnabled());
  page.ELower->setText("abc");
  EXPECT_EQ(region->LowerBound(), 2.5);
  page.ELower->setText("7");
  EXPECT_EQ(region->LowerBound(), 7);
  page.EUpper->setText("11.5");
  EXPECT_EQ(region->UpperBound(), 11.5);
  page.CBAutoBounds->click();
  EXPECT_TRUE(region->AutoBounds());
  EXPECT_FALSE(page.EUpper->isEnabled());
  page.CBUseOrigin->click();
  EXPECT_FALSE(region->UseOrigin());
  EXPECT_EQ(region->Description(), KivMsg_SeriesRegion);

  TSeriesRegionTool copy;
  copy.Assign(region);
  EXPECT_EQ(copy.LowerBound(), 7);
  EXPECT_FALSE(copy.UseOrigin());
  EXPECT_EQ(copy.Series(), s);
}
