// The Bezier series (its segments per style, the steps of a segment, pointers, the point count
// check) and the high-low line series (its lines and end symbols, hit test, margins, files).
#include <limits>
#include <memory>

#include "KivBezie.h"
#include "KivHighLowLine.h"
#include "KivChart.h"
#include "KivProCo.h"
#include "KivStore.h"
#include "RangeTestEnv.h"
#include "Streams.h"
#include "ChartReload.h"

namespace {

struct BezierDraw : RangeDraw {
  TBezierSeries s{nullptr};
  // Points at X 10, 20, 30, ... with Y values alternating 10 and 90 (pixels 90 and 10).
  void AddPoints(int count) {
    for (int i = 0; i < count; ++i) s.AddXY(10 * (i + 1), i % 2 == 0 ? 10 : 90);
  }
  QStringList Curves() { return Draw(s, "^Polyline"); }
  int Pointers() { return Draw(s, "^Rectangle").size(); }
  // The end point of a step list "Polyline(x,y ... x,y)".
  static QString End(const QString& line) {
    return line.section('(', 1).chopped(1).split(' ', Qt::SkipEmptyParts).last();
  }
};

}  // namespace

TEST_F(BezierDraw, SegmentsPerStyle) {
  struct Case {
    TBezierStyle Style;
    bool View3D;
    int Points;
    QStringList Ends;  // where each segment ends
  };
  const Case cases[] = {
      {bsBezier3, false, 4, {"30,90"}},  // P0-P1-P2; P3 gets no curve
      {bsBezier3, false, 5, {"30,90", "50,90"}},
      {bsBezier4, false, 3, {}},
      {bsBezier4, false, 7, {"40,10", "70,90"}},
      // The platform's cubics take six of seven points: (P0, P1) to P2, then (P3, P4) to P5.
      {bsWindows, false, 7, {"30,90", "60,10"}},
      {bsWindows, false, 2, {}},
      // In 3D a quadratic to P2, then cubics to P5, P8...
      {bsWindows, true, 8, {"30,90", "60,10"}},
      {bsWindows, true, 9, {"30,90", "60,10", "90,90"}},
  };
  for (const Case& c : cases) {
    s.Clear();
    AddPoints(c.Points);
    s.SetBezierStyle(c.Style);
    context.View3D = c.View3D;
    QStringList ends;
    for (const QString& l : Curves()) ends << End(l);
    EXPECT_EQ(ends, c.Ends) << c.Style << " 3D " << c.View3D << " points " << c.Points;
    // Every point keeps its pointer (flat ones are rectangles).
    if (!c.View3D) {
      EXPECT_EQ(Pointers(), c.Points);
    }
  }
}

TEST_F(BezierDraw, StepsFollowTheCurveFromTheCurrentPosition) {
  AddPoints(3);
  s.SetBezierStyle(bsBezier3);
  s.SetBezierPoints(2);
  // Two straight steps through the curve's midpoint: 0.25 P0 + 0.5 P1 + 0.25 P2.
  EXPECT_EQ(Curves(), QStringList{"Polyline(10,90 20,50 30,90)"});
  s.SetBezierPoints(4);
  const QStringList curve = Curves();
  ASSERT_EQ(curve.size(), 1);
  // t = 0.25: 0.5625 P0 + 0.375 P1 + 0.0625 P2 -> (15, 60); rounded to the pixel.
  EXPECT_EQ(curve.first(), "Polyline(10,90 15,60 20,50 25,60 30,90)");
  // A step halfway between two pixels goes to the even one: (10 + 40 + 32) / 4 = 20.5 -> 20.
  s.Clear();
  s.AddXY(10, 10);
  s.AddXY(20, 90);
  s.AddXY(32, 10);
  s.SetBezierPoints(2);
  EXPECT_EQ(Curves(), QStringList{"Polyline(10,90 20,50 32,90)"});
}

// A segment takes every step asked for, however short it is on screen; only a count far past
// what anyone sets (a file's 2^31) is bounded, so the paint still ends.
TEST_F(BezierDraw, EverySegmentTakesItsStepsUpToTheBound) {
  AddPoints(3);
  s.SetBezierStyle(bsBezier3);
  const auto stepsDrawn = [&] {
    const QStringList curve = Curves();
    return curve.size() == 1 ? int(curve[0].section('(', 1).chopped(1).split(' ', Qt::SkipEmptyParts).size()) - 1 : -1;
  };
  for (int asked : {32, 300, 1000, 65536}) {
    s.SetBezierPoints(asked);
    EXPECT_EQ(stepsDrawn(), asked) << asked;
  }
  s.SetBezierPoints(std::numeric_limits<int>::max());
  EXPECT_EQ(stepsDrawn(), 65536);
}

// The flat windows style is the platform's curve: smooth to the pixel, not cut into the
// series' steps.
TEST_F(BezierDraw, PlatformCurveIgnoresTheStepCount) {
  AddPoints(3);
  s.SetBezierStyle(bsWindows);
  s.SetBezierPoints(2);
  const QStringList fewSteps = Curves();
  s.SetBezierPoints(32);
  ASSERT_EQ(Curves(), fewSteps);
  ASSERT_EQ(fewSteps.size(), 1);
  const QStringList points = fewSteps[0].section('(', 1).chopped(1).split(' ', Qt::SkipEmptyParts);
  ASSERT_GT(points.size(), 20);
  EXPECT_EQ(points.first(), "10,90");
  EXPECT_EQ(points.last(), "30,90");
  for (int i = 1; i < points.size(); ++i) {
    const int dx = points[i].section(',', 0, 0).toInt() - points[i - 1].section(',', 0, 0).toInt();
    const int dy = points[i].section(',', 1, 1).toInt() - points[i - 1].section(',', 1, 1).toInt();
    EXPECT_LE(std::max(std::abs(dx), std::abs(dy)), 3) << points[i - 1].toStdString() << " " << points[i].toStdString();
  }
  // In 3D the same style is the series' own segments, in its steps.
  context.View3D = true;
  s.SetBezierPoints(2);
  EXPECT_EQ(Curves(), QStringList{"Polyline(10,90 20,50 30,90)"});
}

TEST_F(BezierDraw, NoPointsNothingOnePointItsPointer) {
  EXPECT_TRUE(Draw(s).isEmpty());
  AddPoints(1);
  EXPECT_TRUE(Curves().isEmpty());
  EXPECT_EQ(Pointers(), 1);
  s.Pointer()->SetVisible(false);
  EXPECT_TRUE(Draw(s).isEmpty());
}

TEST_F(BezierDraw, EachSegmentTakesItsEndPointsColourWhenColouringEachPoint) {
  canvas.NoteColours = true;
  s.SetSeriesColor(clGreen);
  EXPECT_EQ(s.LinePen()->Color(), clGreen);
  AddPoints(5);
  s.SetValueColor(2, clRed);
  s.SetValueColor(4, clBlue);
  s.SetBezierStyle(bsBezier3);
  QStringList curves = Curves();
  ASSERT_EQ(curves.size(), 2);
  for (const QString& c : curves) EXPECT_TRUE(c.endsWith("pen=" + QString::number(uint(clGreen), 16)));
  s.SetColorEachPoint(true);
  curves = Curves();
  ASSERT_EQ(curves.size(), 2);
  EXPECT_TRUE(curves[0].endsWith("pen=" + QString::number(uint(clRed), 16))) << curves[0].toStdString();
  EXPECT_TRUE(curves[1].endsWith("pen=" + QString::number(uint(clBlue), 16)));
}

TEST(BezierSeries, PointCountBelowTwoIsRefusedAndSettingsTravel) {
  TChartOnForm f;
  f.Chart->SetName("Chart1");
  auto* s = f.Add<TBezierSeries>("Curve");
  EXPECT_EQ(s->NumBezierPoints(), 32);
  EXPECT_EQ(s->BezierStyle(), bsWindows);
  for (int bad : {1, 0, -5}) {
    try {
      s->SetBezierPoints(bad);
      ADD_FAILURE() << bad;
    } catch (const ChartException& e) {
      EXPECT_EQ(e.Message(), QString("Number of Bezier points should be > 1"));
    }
  }
  EXPECT_EQ(s->NumBezierPoints(), 32);
  s->SetBezierPoints(7);
  s->SetBezierStyle(bsBezier4);
  s->AddXY(1, 2);
  const std::unique_ptr<TCustomAxisPanel> loaded = ReloadedChart(f.Chart, true, true);
  ASSERT_NE(loaded, nullptr);
  auto* l = dynamic_cast<TBezierSeries*>(loaded->Series(0));
  ASSERT_NE(l, nullptr);
  TBezierSeries copy(nullptr);
  copy.Assign(l);
  for (const TBezierSeries* c : std::initializer_list<const TBezierSeries*>{l, &copy}) {
    EXPECT_EQ(c->NumBezierPoints(), 7);
    EXPECT_EQ(c->BezierStyle(), bsBezier4);
  }
  s->PrepareForGallery(true);
  EXPECT_EQ(s->Count(), 3);
  EXPECT_EQ(s->BezierStyle(), bsBezier3);
  EXPECT_TRUE(s->ColorEachPoint());
}

// The curve publishes what a line series publishes, so its line settings travel in chart files.
TEST(BezierSeries, PublishesTheLineSeriesSet) {
  TLineSeries line(nullptr);
  TBezierSeries curve(nullptr);
  for (const TPropInfo* p : GetPropList(&line))
    EXPECT_NE(GetPropInfo(&curve, p->Name), nullptr) << p->Name;

  for (bool text : {false, true}) {
    SCOPED_TRACE(text ? "text" : "binary");
    TChartOnForm f;
    f.Chart->SetName("Chart1");
    auto* s = f.Add<TBezierSeries>("Curve");
    s->SetStairs(true);
    s->SetLineHeight(4);
    s->SetTransparency(30);
    s->SetStacked(cssStack);
    s->SetLineBrush(bsCross);
    s->Shadow()->SetVisible(true);
    const std::unique_ptr<TCustomAxisPanel> loaded = ReloadedChart(f.Chart, false, text);
    ASSERT_NE(loaded, nullptr);
    auto* l = dynamic_cast<TBezierSeries*>(loaded->Series(0));
    ASSERT_NE(l, nullptr);
    EXPECT_TRUE(l->Stairs());
    EXPECT_EQ(l->LineHeight(), 4);
    EXPECT_EQ(l->Transparency(), 30);
    EXPECT_EQ(l->Stacked(), cssStack);
    EXPECT_EQ(l->LineBrush(), bsCross);
    EXPECT_TRUE(l->Shadow()->Visible());
  }
}

// ---------------------------------------------------------------- high-low line

namespace {

struct HighLowLineDraw : RangeDraw {
  THighLowLineSeries s{nullptr};
  HighLowLineDraw() {
    for (TSeriesPointer* p : {s.HighPointer(), s.LowPointer()}) p->SetSize(3);
  }
};

}  // namespace

TEST_F(HighLowLineDraw, LineFromHighToLowWithASymbolAtEachEnd) {
  s.AddHighLow(50, 80, 20);
  s.AddHighLow(70, 10, 60);  // high below low: drawn all the same
  const QStringList drawn = Draw(s, "^(MoveTo|LineTo|Rectangle)");
  const QStringList want{"MoveTo(50,20)", "LineTo(50,80)", "Rectangle(47,17,54,24)", "Rectangle(47,77,54,84)",
                         "MoveTo(70,90)", "LineTo(70,40)", "Rectangle(67,87,74,94)", "Rectangle(67,37,74,44)"};
  EXPECT_EQ(drawn, want);
  s.HighPointer()->SetVisible(false);
  s.SetNull(1);
  EXPECT_EQ(Draw(s, "^(MoveTo|LineTo|Rectangle)"),
            (QStringList{"MoveTo(50,20)", "LineTo(50,80)", "Rectangle(47,77,54,84)"}));
}

TEST(HighLowLineSeries, ClicksHitPointersOrTheLineItself) {
  TChartOnForm f(300, 200);
  f.Chart->SetView3D(false);
  auto* s = f.Add<THighLowLineSeries>("HLL");
  s->AddHighLow(1, 80, 20);
  s->AddHighLow(2, 70, 40);
  s->AddHighLow(3, 60, 10);
  f.Render();
  const int x = s->CalcXPosValue(2), low = s->CalcYPosValue(40), high = s->CalcYPosValue(70);
  // Near the low symbol of point 1, away from its line and from its high symbol.
  EXPECT_EQ(s->Clicked(x + 2, low + 2), 1);
  EXPECT_EQ(s->Clicked(x + 2, high - 2), 1);
  EXPECT_EQ(s->Clicked(x, (low + high) / 2), 1);
  EXPECT_EQ(s->Clicked(x + 2, (low + high) / 2), -1);
  // Without symbols only the line itself is hit.
  s->HighPointer()->SetVisible(false);
  s->LowPointer()->SetStyle(psNothing);
  EXPECT_EQ(s->Clicked(x + 2, low + 2), -1);
  EXPECT_EQ(s->Clicked(x, low), 1);
  EXPECT_EQ(s->Clicked(x, high), 1);
  EXPECT_EQ(s->Clicked(x, high - 1), -1);
  // A null point cannot be clicked.
  s->SetNull(1);
  EXPECT_EQ(s->Clicked(x, (low + high) / 2), -1);
}

TEST(HighLowLineSeries, MarginsRangeAndFile) {
  TChartOnForm f;
  f.Chart->SetName("Chart1");
  auto* s = f.Add<THighLowLineSeries>("HLL");
  s->HighPointer()->SetSize(6);
  s->LowPointer()->SetVertSize(9);
  s->Pen()->SetWidth(2);
  int left = 0, right = 0, top = 0, bottom = 0;
  s->CalcHorizMargins(left, right);
  s->CalcVerticalMargins(top, bottom);
  EXPECT_EQ(left, 6);
  EXPECT_EQ(right, 6);
  EXPECT_EQ(top, 6);
  EXPECT_EQ(bottom, 9);
  s->HighPointer()->SetVisible(false);
  s->LowPointer()->SetInflateMargins(false);
  left = right = top = bottom = 0;
  s->CalcHorizMargins(left, right);
  s->CalcVerticalMargins(top, bottom);
  EXPECT_EQ(left, 2);  // the pen alone
  EXPECT_EQ(top, 0);
  EXPECT_EQ(bottom, 0);

  s->AddHighLow(1, 5, 7);
  s->AddHighLow(2, -1, 3);
  EXPECT_EQ(s->MaxYValue(), 7);
  EXPECT_EQ(s->MinYValue(), -1);
  s->LowPointer()->SetStyle(psTriangle);
  const std::unique_ptr<TCustomAxisPanel> loaded = ReloadedChart(f.Chart, true, false);
  ASSERT_NE(loaded, nullptr);
  auto* l = dynamic_cast<THighLowLineSeries*>(loaded->Series(0));
  ASSERT_NE(l, nullptr);
  THighLowLineSeries copy(nullptr);
  copy.Assign(l);
  for (const THighLowLineSeries* c : std::initializer_list<const THighLowLineSeries*>{l, &copy}) {
    EXPECT_FALSE(c->HighPointer()->Visible());
    EXPECT_EQ(c->LowPointer()->Style(), psTriangle);
    EXPECT_EQ(c->LowPointer()->VertSize(), 9);
  }
  EXPECT_EQ(l->LowValues()->GetValue(1), 3);
  s->PrepareForGallery(true);
  EXPECT_EQ(s->HighPointer()->HorizSize(), 2);
  EXPECT_EQ(s->LowPointer()->VertSize(), 2);
}

TEST(CurvePictures, WhatAUserSees) {
  TChartOnForm f(400, 300);
  f.Chart->SetView3D(false);
  f.Chart->Legend()->SetVisible(false);
  auto* b = f.Add<TBezierSeries>("Curve");
  b->SetSeriesColor(clBlue);
  b->LinePen()->SetWidth(2);
  const double ys[] = {20, 80, 30, 70, 10, 60, 40};
  for (int i = 0; i < 7; ++i) b->AddXY(i, ys[i]);
  QImage image = RenderAndKeep(f, "bezier-windows");
  // Between the first two points the curve crosses the column of X 0.5.
  int blue = 0;
  for (int y = 0; y < image.height(); ++y) blue += image.pixelColor(b->CalcXPosValue(0.5), y) == QColor(Qt::blue);
  EXPECT_GT(blue, 0);
  b->SetBezierStyle(bsBezier3);
  RenderAndKeep(f, "bezier-3");
  f.Chart->SetView3D(true);
  b->SetBezierStyle(bsWindows);
  image = RenderAndKeep(f, "bezier-windows-3d");
  blue = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) blue += image.pixelColor(x, y) == QColor(Qt::blue);
  EXPECT_GT(blue, 300);  // the curve, not the pointers alone

  TChartOnForm g(400, 300);
  g.Chart->SetView3D(false);
  g.Chart->Legend()->SetVisible(false);
  auto* s = g.Add<THighLowLineSeries>("HLL");
  s->SetSeriesColor(clRed);
  s->Pen()->SetWidth(2);
  s->HighPointer()->SetStyle(psTriangle);
  s->LowPointer()->SetStyle(psDownTriangle);
  for (int i = 0; i < 8; ++i) s->AddHighLow(i, 50 + (i * 7) % 30, 20 + (i * 5) % 20);
  image = RenderAndKeep(g, "high-low-line");
  EXPECT_EQ(image.pixelColor(s->CalcXPosValue(3), s->CalcYPosValue(45)), QColor(Qt::red));
}

TEST(CurveGallery, EveryTypeIsRegisteredAndDrawsItsSamples) {
  struct Case {
    const TClassInfo* Class;
    const TKivMsgId* Caption;
    const char* Tab;
  };
  const Case cases[] = {
      {TBezierSeries::StaticClass(), &KivMsg_GalleryBezier, "Extended"},
      {THighLowLineSeries::StaticClass(), &KivMsg_GalleryHighLowLine, "Stats"},
  };
  for (const Case& c : cases) {
    const TKivSeriesType* type = KivSeriesTypes().Find(c.Class);
    ASSERT_NE(type, nullptr) << QString(*c.Caption).toStdString();
    EXPECT_EQ(type->Caption(), QString(*c.Caption));
    EXPECT_EQ(type->Tab(), QString(c.Tab));
    for (const bool view3D : {false, true}) {
      TChartOnForm f(200, 150);
      f.Chart->SetView3D(view3D);
      auto* s = static_cast<TChartSeries*>(c.Class->NewComponent(f.Chart));
      f.Chart->AddSeries(s);
      s->PrepareForGallery(true);
      s->FillSampleValues();
      ASSERT_GT(s->Count(), 0);
      const QImage image = f.Render();
      EXPECT_FALSE(image.isNull());
      if (view3D) TChartOnForm::Keep(image, ("gallery-" + QString(*c.Caption)).toUtf8().constData());
      EXPECT_EQ(s->Clicked(-100, -100), -1);
    }
  }
}
