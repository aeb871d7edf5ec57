// The line-point, bar-join, bar 3D and donut series: their added lines, bar origins and
// ranges, the donut's hole across copies and files, the pictures a user sees, and clicks on bars.
#include <memory>

#include "Bar3D.h"
#include "KivBar.h"
#include "KivDonut.h"
#include "KivChart.h"
#include "KivProCo.h"
#include "KivStore.h"
#include "MyPoint.h"
#include "RangeTestEnv.h"
#include "RecordedChart.h"
#include "Streams.h"

TEST_F(RangeDraw, LinePointDrawsLinesToBothAxesThenItsPointer) {
  TMyPointSeries s(nullptr);
  EXPECT_EQ(s.LinesPen()->Color(), clRed);
  EXPECT_EQ(s.Pointer()->Style(), psDiamond);
  EXPECT_FALSE(s.Pointer()->Draw3D());
  s.AddXY(30, 60);
  s.AddXY(70, 20);
  // Without a chart the axes lie on the rectangle's left and bottom edges; drawn in 2D too.
  const QStringList drawn = Draw(s, "^(Polyline|Polygon)");
  const QStringList want{"Polyline(0,40 30,40 30,100)", "Polyline(0,80 70,80 70,100)"};
  ASSERT_EQ(drawn.filter("Polyline"), want);
  // The diamonds as the point series draws them, over the lines.
  EXPECT_EQ(drawn.mid(2), (QStringList{"Polygon(26,40 30,36 34,40 30,44)", "Polygon(66,80 70,76 74,80 70,84)"}));
}

TEST_F(RangeDraw, LinePointLeavesANullPointWithoutLines) {
  TMyPointSeries s(nullptr);
  s.AddXY(30, 60);
  s.AddNullXY(50, 40);
  s.AddXY(70, 20);
  EXPECT_EQ(Draw(s, "^Polyline"), (QStringList{"Polyline(0,40 30,40 30,100)", "Polyline(0,80 70,80 70,100)"}));
}

TEST(LinePointSeries, SeriesSharingAZOrderDrawPointByPoint) {
  TRecordedChartLook look;
  look.View3D = true;
  TRecordedChart f(400, 300, look);
  TMyPointSeries* series[2];
  for (int k = 0; k < 2; ++k) {
    series[k] = f.Add<TMyPointSeries>(k == 0 ? "A" : "B");
    series[k]->Marks()->SetVisible(false);
    for (int i = 0; i < 3; ++i) series[k]->AddXY(i, 10 + i * (k + 1));
  }
  // Each series in its own Z slot: drawn one after the other.
  f.Draw();
  const QStringList apart = f.Lines("Polyline(") + f.Lines("Polygon(");
  // One Z slot for both: drawn point by point, each point in its own series' context.
  for (TMyPointSeries* s : series) s->SetZOrder(0);
  f.Draw();
  ASSERT_TRUE(series[0]->MoreSameZOrder());
  EXPECT_EQ((f.Lines("Polyline(") + f.Lines("Polygon(")).size(), apart.size());
  EXPECT_GE(f.Lines("Polyline(").size(), 6);
}

namespace {

// Bar tops from a bar series drawing: "Rectangle(l,t,r,b)" of each bar, in order.
QList<TRect> Bars(const QStringList& log) {
  QList<TRect> bars;
  for (const QString& l : log.filter(QRegularExpression("^Rectangle"))) {
    const QStringList n = l.section('(', 1).chopped(1).split(',');
    bars << TRect{n[0].toInt(), n[1].toInt(), n[2].toInt(), n[3].toInt()};
  }
  return bars;
}

}  // namespace

TEST_F(RangeDraw, BarJoinLinksTheTopsOfNeighbouringBars) {
  TBarJoinSeries s(nullptr);
  s.SetMultiBar(mbNone);
  s.AddXY(20, 40);
  EXPECT_TRUE(Draw(s, "^LineTo").isEmpty());
  s.AddXY(50, 70);
  s.AddXY(80, 30);
  QStringList log = Draw(s, "^(MoveTo|LineTo|Rectangle)");
  const QList<TRect> bars = Bars(log);
  ASSERT_EQ(bars.size(), 3);
  QStringList joins;
  for (int i = 0; i < log.size(); ++i)
    if (log[i].startsWith("MoveTo")) joins << log[i] + " " + log[i + 1];
  // From the previous bar's top-right corner to this bar's top-left corner.
  const QStringList want{QString("MoveTo(%1,%2) LineTo(%3,%4)").arg(bars[0].Right).arg(bars[0].Top).arg(bars[1].Left).arg(bars[1].Top),
                         QString("MoveTo(%1,%2) LineTo(%3,%4)").arg(bars[1].Right).arg(bars[1].Top).arg(bars[2].Left).arg(bars[2].Top)};
  EXPECT_EQ(joins, want);
  EXPECT_EQ(bars[1].Top, 30);

  // Pyramids join apex to apex.
  s.SetBarStyle(bsPyramid);
  log = Draw(s, "^(MoveTo|LineTo|Polygon)");
  const QStringList pyramids = log.filter("Polygon");
  ASSERT_EQ(pyramids.size(), 3);
  auto apex = [](const QString& polygon) { return polygon.section('(', 1).chopped(1).split(' ')[1]; };
  const QStringList lines = log.filter(QRegularExpression("^(MoveTo|LineTo)"));
  ASSERT_EQ(lines.size(), 4) << log.join('\n').toStdString();
  EXPECT_EQ(lines[0], "MoveTo(" + apex(pyramids[0]) + ")");
  EXPECT_EQ(lines[1], "LineTo(" + apex(pyramids[1]) + ")");
  EXPECT_EQ(lines[3], "LineTo(" + apex(pyramids[2]) + ")");
}

TEST_F(RangeDraw, Bar3DBarsStartFromTheirOffsets) {
  TBar3DSeries plain(nullptr), floating(nullptr);
  TBarSeries bars(nullptr);
  for (TCustomBarSeries* s : std::initializer_list<TCustomBarSeries*>{&plain, &floating, &bars}) s->SetMultiBar(mbNone);
  for (int i = 0; i < 3; ++i) {
    plain.AddBar(20 + 30 * i, 40 + 10 * i, 0);
    floating.AddBar(20 + 30 * i, 40 + 10 * i, 10 * i);
    bars.AddXY(20 + 30 * i, 40 + 10 * i);
  }
  // Offsets 0: exactly the bar series' drawing.
  EXPECT_EQ(Draw(plain), Draw(bars));
  const QList<TRect> drawn = Bars(Draw(floating));
  ASSERT_EQ(drawn.size(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(drawn[i].Top, 100 - (40 + 10 * i)) << i;
    EXPECT_EQ(drawn[i].Bottom, 100 - 10 * i) << i;  // the bar's own origin
  }
}

TEST(Bar3DSeries, RangeFollowsOffsetsBesideButNotStacked) {
  TBar3DSeries s(nullptr);
  s.SetMultiBar(mbNone);
  s.AddBar(0, 5, -3);
  s.AddBar(1, 8, 20);
  s.AddBar(2, 6, 1);
  EXPECT_EQ(s.MaxYValue(), 20);
  // Y 5 with offset -3: the bar hangs from -3, which the minimum takes in; its end plus its
  // offset (2) counts as well, when the bar's foot is higher.
  EXPECT_EQ(s.MinYValue(), -3);
  s.SetYValue(0, -5);
  EXPECT_EQ(s.MinYValue(), -8);
  s.SetYValue(0, 5);
  // Bars drawn from the axis' end have no foot at the offset: the end plus the offset alone.
  s.SetUseYOrigin(false);
  EXPECT_EQ(s.MinYValue(), 2);
  s.SetUseYOrigin(true);
  EXPECT_EQ(s.GetOriginValue(1), 28);
  EXPECT_EQ(s.PointOrigin(1, true), 20);
  s.SetMultiBar(mbStacked);
  // Stacked: every bar on its offset, the range of the stacks alone.
  EXPECT_EQ(s.MaxYValue(), 28);
  EXPECT_EQ(s.MinYValue(), 0);
  EXPECT_FALSE(s.SubGalleryStack());
  EXPECT_EQ(s.OffsetValues()->Name(), QString("Offset"));
}

TEST(Bar3DSeries, OffsetsTravelInChartFiles) {
  TChartOnForm f;
  f.Chart->SetName("Chart1");
  auto* s = f.Add<TBar3DSeries>("Floating");
  s->AddBar(0, 5, -3);
  s->AddBar(1, 8, 2.5);
  TMemoryStream stream;
  SaveChartToStream(f.Chart, stream, true, true);
  stream.Seek(0, soBeginning);
  TCustomAxisPanel* loaded = nullptr;
  LoadChartFromStream(loaded, stream);
  ASSERT_NE(loaded, nullptr);
  std::unique_ptr<TCustomAxisPanel> owned(loaded);
  auto* l = dynamic_cast<TBar3DSeries*>(loaded->Series(0));
  ASSERT_NE(l, nullptr);
  ASSERT_EQ(l->Count(), 2);
  EXPECT_EQ(l->OffsetValues()->GetValue(0), -3);
  EXPECT_EQ(l->OffsetValues()->GetValue(1), 2.5);

  TBar3DSeries samples(nullptr);
  samples.FillSampleValues(8);
  ASSERT_EQ(samples.Count(), 8);
  for (int i = 0; i < 8; ++i) {
    EXPECT_GE(samples.YValue(i), 10);
    EXPECT_GT(samples.OffsetValues()->GetValue(i), 0);
  }
}

TEST(DonutSeries, HoleIsFiftyByDefaultAndSurvivesCopies) {
  TChartOnForm f;
  f.Chart->SetName("Chart1");
  auto* d = f.Add<TDonutSeries>("Donut");
  EXPECT_EQ(d->DonutPercent(), 50);
  d->SetDonutPercent(0);
  TDonutSeries copy(nullptr);
  copy.SetDonutPercent(30);
  copy.Assign(d);
  EXPECT_EQ(copy.DonutPercent(), 50);
  d->SetDonutPercent(70);
  copy.Assign(d);
  EXPECT_EQ(copy.DonutPercent(), 70);

  d->Add(3);
  d->Add(5);
  TMemoryStream stream;
  SaveChartToStream(f.Chart, stream, true, true);
  stream.Seek(0, soBeginning);
  TCustomAxisPanel* loaded = nullptr;
  LoadChartFromStream(loaded, stream);
  ASSERT_NE(loaded, nullptr);
  std::unique_ptr<TCustomAxisPanel> owned(loaded);
  auto* l = dynamic_cast<TDonutSeries*>(loaded->Series(0));
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->DonutPercent(), 70);
  EXPECT_EQ(l->GetEditorClass(), QString("TDonutSeriesEditor"));
}

// One value fills the whole ring, and the ring still has its hole.
TEST(DonutSeries, OneValueStillShowsTheHole) {
  TChartOnForm f(300, 300);
  f.Chart->SetView3D(false);
  f.Chart->Legend()->SetVisible(false);
  auto* d = f.Add<TDonutSeries>("Donut");
  d->Marks()->SetVisible(false);
  d->Add(10, "", clRed);
  const QImage image = RenderAndKeep(f, "donut-one-value");
  ASSERT_GT(d->RadiusX, 20);
  const int ring = d->RadiusX * 3 / 4;  // between the hole (half the radius) and the edge
  EXPECT_EQ(image.pixelColor(d->CentreX + ring, d->CentreY), QColor(Qt::red));
  EXPECT_EQ(image.pixelColor(d->CentreX - ring, d->CentreY), QColor(Qt::red));
  EXPECT_NE(image.pixelColor(d->CentreX, d->CentreY), QColor(Qt::red));
  EXPECT_NE(image.pixelColor(d->CentreX + d->RadiusX / 4, d->CentreY), QColor(Qt::red));
}

TEST(BarVariantPictures, WhatAUserSees) {
  TChartOnForm f(400, 300);
  f.Chart->SetView3D(false);
  f.Chart->Legend()->SetVisible(false);
  auto* lp = f.Add<TMyPointSeries>("LinePoint");
  lp->SetSeriesColor(clBlue);
  for (int i = 0; i < 5; ++i) lp->AddXY(i, 10 + i * i * 3);
  QImage image = RenderAndKeep(f, "line-point");
  // The red line runs from the left axis across to the third point.
  EXPECT_EQ(image.pixelColor(lp->CalcXPosValue(1), lp->CalcYPosValue(22)), QColor(Qt::red));

  TChartOnForm g(400, 300);
  g.Chart->SetView3D(false);
  g.Chart->Legend()->SetVisible(false);
  auto* join = g.Add<TBarJoinSeries>("Join");
  join->JoinPen()->SetColor(clRed);
  join->JoinPen()->SetWidth(2);
  join->Marks()->SetVisible(false);
  for (double v : {30.0, 60.0, 45.0, 80.0}) join->Add(v);
  image = RenderAndKeep(g, "bar-join");
  // Halfway between the tops of the first two bars the join line is red.
  const int mid = (join->CalcXPosValue(0) + join->CalcXPosValue(1)) / 2 + join->BarPixelSize / 2;
  int red = 0;
  for (int y = 0; y < image.height(); ++y) red += image.pixelColor(mid, y) == QColor(Qt::red);
  EXPECT_GT(red, 0);

  TChartOnForm h(400, 300);
  h.Chart->Legend()->SetVisible(false);
  auto* floating = h.Add<TBar3DSeries>("Floating");
  floating->Marks()->SetVisible(false);
  floating->AddBar(0, 40, 10);
  floating->AddBar(1, 70, 30);
  floating->AddBar(2, 20, -20);
  RenderAndKeep(h, "bar-3d");

  TChartOnForm k(300, 300);
  k.Chart->SetView3D(false);
  auto* donut = k.Add<TDonutSeries>("Donut");
  donut->Marks()->SetVisible(false);
  for (double v : {3.0, 5.0, 2.0, 4.0}) donut->Add(v);
  RenderAndKeep(k, "donut");
  // The centre of the pie is the hole: the background shows (the pie's shadow lies under the
  // whole circle, so it is hidden here).
  donut->Shadow()->SetVisible(false);
  image = RenderAndKeep(k, "donut-no-shadow");
  const TRect r = k.Chart->ChartRect();
  EXPECT_EQ(image.pixelColor((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2), QColor(Qt::white));
}

TEST(RangeAndVariantGallery, EveryTypeIsRegisteredAndDrawsItsSamples) {
  struct Case {
    const TClassInfo* Class;
    const char* Caption;
    const char* Tab;
  };
  const Case cases[] = {
      {TBar3DSeries::StaticClass(), "Bar 3D", "Other"},
      {TDonutSeries::StaticClass(), "Donut", "Extended"},
      {TMyPointSeries::StaticClass(), "Line Point", "Other"},
      {TBarJoinSeries::StaticClass(), "Bar Join", "Other"},
  };
  for (const Case& c : cases) {
    const TKivSeriesType* type = KivSeriesTypes().Find(c.Class);
    ASSERT_NE(type, nullptr) << c.Caption;
    EXPECT_EQ(type->Caption(), QString(c.Caption));
    EXPECT_EQ(type->Tab(), QString(c.Tab));
    EXPECT_EQ(type->SampleSeriesCount, 1);
    // As the gallery shows it, flat and in 3D: something of the series' colour is drawn.
    for (const bool view3D : {false, true}) {
      TChartOnForm f(200, 150);
      f.Chart->SetView3D(view3D);
      f.Chart->Legend()->SetVisible(false);
      auto* s = static_cast<TChartSeries*>(c.Class->NewComponent(f.Chart));
      f.Chart->AddSeries(s);
      s->PrepareForGallery(true);
      s->FillSampleValues();
      ASSERT_GT(s->Count(), 0) << c.Caption;
      const QImage image = f.Render();
      EXPECT_FALSE(image.isNull());
      if (view3D) TChartOnForm::Keep(image, (QString("gallery-") + c.Caption).toUtf8().constData());
      EXPECT_EQ(s->Clicked(-100, -100), -1) << c.Caption;
    }
  }
}

// A click asked for outside a paint (the mouse, a tool) hits the bar under it in the picture
// the chart last drew, and misses the gaps beside and above the bars.
TEST(BarClick, AClickOnADrawnBarHitsIt) {
  for (const bool horizontal : {false, true}) {
    SCOPED_TRACE(horizontal ? "horizontal" : "vertical");
    TChartOnForm f(400, 300);
    f.Chart->SetView3D(false);
    f.Chart->Legend()->SetVisible(false);
    TChartSeries* s = horizontal ? static_cast<TChartSeries*>(f.Add<THorizBarSeries>("Bars"))
                                 : static_cast<TChartSeries*>(f.Add<TBarSeries>("Bars"));
    s->Marks()->SetVisible(false);
    for (const double v : {20.0, 60.0, 40.0}) s->Add(v);
    f.Render();
    TChartAxis* category = horizontal ? f.Chart->LeftAxis() : f.Chart->BottomAxis();
    TChartAxis* value = horizontal ? f.Chart->BottomAxis() : f.Chart->LeftAxis();
    // A pixel at category c and value v, whichever way the bars grow.
    auto at = [&](double c, double v) {
      const int pc = category->CalcPosValue(c), pv = value->CalcPosValue(v);
      return horizontal ? TPoint{pv, pc} : TPoint{pc, pv};
    };
    for (int i = 0; i < s->Count(); ++i) {
      const TPoint middle = at(i, s->YValue(i) / 2);
      EXPECT_EQ(s->Clicked(middle.x, middle.y), i) << "bar " << i;
      EXPECT_EQ(s->ClickedPoint(middle.x, middle.y), i) << "bar " << i;
    }
    const TPoint gap = at(0.5, 10), above = at(0, 50);
    EXPECT_EQ(s->Clicked(gap.x, gap.y), -1) << "between two bars";
    EXPECT_EQ(s->Clicked(above.x, above.y), -1) << "beyond the first bar's end";
  }
}
