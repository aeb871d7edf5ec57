// The polar series family on a recording canvas: where points land for an angle and a radius
// value, the frame, rings, spokes and circle labels that the first series of a class draws,
// the chart's axes after the last one, the radar's polygons, nulls, hit tests, the polar bar
// and what a chart file keeps.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <cmath>
#include <limits>
#include <map>
#include <utility>

#include "ComponentText.h"
#include "KivConst.h"
#include "PolarChart.h"

namespace {
QString At(const char* op, int x, int y) {
  return QString("%1(%2,%3)").arg(op).arg(x).arg(y);
}
// The canvas takes an ellipse's box with its right and bottom edges outside, as GDI does.
QString Ellipse(int cx, int cy, int r) {
  return QString("Ellipse(%1,%2,%3,%4)").arg(cx - r).arg(cy - r).arg(cx + r + 1).arg(cy + r + 1);
}
// The texts of every TextOut in the log, in order.
}  // namespace

TEST(PolarSeries, PointsLandAtTheirAngleAndRadius) {
  struct Case {
    double Minimum, Maximum;
    bool Inverted, Logarithmic;
    double Angle, Value;
    int Dx, Dy;  // from the centre, screen y down
  } cases[] = {
      {0, 100, false, false, 0, 50, 50, 0},
      {0, 100, false, false, 90, 100, 0, -100},
      {0, 100, false, false, 180, 25, -25, 0},
      {0, 100, false, false, 270, 75, 0, 75},
      {0, 100, false, false, 45, 100, 71, -71},
      {0, 100, false, false, 400, 100, 77, -64},  // 40 degrees round the circle again
      // Below the minimum: the centre.
      {0, 100, false, false, 30, -10, 0, 0},
      // Inverted: the maximum at the centre, the minimum on the circle.
      {0, 100, true, false, 0, 100, 0, 0},
      {0, 100, true, false, 0, 0, 100, 0},
      {0, 100, true, false, 90, 25, 0, -75},
      // Logarithmic: the radius is the logarithm of the distance from the minimum (from the
      // maximum when inverted), measured from the minimum's logarithm; nothing stops it at
      // the circle. Below the minimum's logarithm it stays at the centre instead of crossing
      // it to the opposite angle.
      {10, 1000, false, true, 0, 100, 48, 0},
      {10, 1000, false, true, 0, 1000, 100, 0},
      {10, 1000, false, true, 0, 2000, 115, 0},
      {10, 1000, false, true, 0, 10.5, 0, 0},
      {10, 1000, false, true, 90, 11, 0, 0},
      {10, 1000, true, true, 0, 100, 2, 0},
      {10, 1000, true, true, 0, 995, 115, 0},
      {1, 100, false, true, 0, 10, 48, 0},
      // A minimum of 0 or below measures from a logarithm of 0.
      {0, 100, false, true, 0, 10, 50, 0},
      // No distance, or no logarithm for it: the centre.
      {10, 1000, false, true, 0, 10, 0, 0},
      {10, 1000, false, true, 90, 5, 0, 0},
      {10, 1000, true, true, 0, 1000, 0, 0},
      {10, 1000, true, true, 90, 1200, 0, 0},
      // An axis without a logarithmic span (0..1) has no radius to give: the centre.
      {0, 1, false, true, 0, 0.5, 0, 0},
      {0, 1, true, true, 0, 0.5, 0, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.Minimum << ".." << k.Maximum << " inv " << k.Inverted << " log "
                                    << k.Logarithmic << " at " << k.Angle << " value " << k.Value);
    TPolarChart c;
    TChartAxis* axis = c.Chart->LeftAxis();
    axis->SetMinMax(k.Minimum, k.Maximum);
    axis->SetInverted(k.Inverted);
    axis->SetLogarithmic(k.Logarithmic);
    auto* s = c.Add<TPolarSeries>("Polar");
    s->AddPolar(k.Angle, k.Value);
    c.Draw();
    ASSERT_EQ(s->RadiusX, 100);
    EXPECT_EQ(s->CalcXPos(0) - s->CentreX, k.Dx);
    EXPECT_EQ(s->CalcYPos(0) - s->CentreY, k.Dy);
  }
}

TEST(PolarSeries, RotationTurnsEveryAngle) {
  TPolarChart c;
  auto* s = c.Add<TPolarSeries>("Polar");
  s->SetRotationAngle(90);
  s->AddPolar(0, 100);
  s->AddPolar(90, 50);
  c.Draw();
  EXPECT_EQ((TPoint{s->CalcXPos(0), s->CalcYPos(0)}), (TPoint{s->CentreX, s->CentreY - 100}));
  EXPECT_EQ((TPoint{s->CalcXPos(1), s->CalcYPos(1)}), (TPoint{s->CentreX - 50, s->CentreY}));
}

TEST(PolarSeries, FrameRingsAndSpokesAreDrawnOnceForAllSeriesOfTheClass) {
  for (int series : {1, 2}) {
    SCOPED_TRACE(series);
    TPolarChart c;
    auto* first = c.Add<TPolarSeries>("First");
    for (int a = 0; a < 360; a += 60) first->AddPolar(a, 40);
    if (series == 2) {
      auto* second = c.Add<TPolarSeries>("Second");
      second->AddPolar(10, 90);
      second->AddPolar(200, 60);
    }
    c.Draw();
    const int cx = first->CentreX, cy = first->CentreY;
    // The circle, then rings at 100, 75, 50, 25 and 0 from the maximum down.
    const QStringList ellipses = c.Lines("Ellipse(");
    EXPECT_EQ(ellipses, QStringList({Ellipse(cx, cy, 100), Ellipse(cx, cy, 100), Ellipse(cx, cy, 75),
                                     Ellipse(cx, cy, 50), Ellipse(cx, cy, 25), Ellipse(cx, cy, 0)}));
    // One spoke from the centre every 90 degrees.
    for (const TPoint& end : {TPoint{cx + 100, cy}, TPoint{cx, cy - 100}, TPoint{cx - 100, cy}, TPoint{cx, cy + 100}})
      EXPECT_EQ(c.Canvas->Log.count(At("LineTo", end.x, end.y)), 1) << end.x << "," << end.y;
  }
}

// A series shares the frame of an earlier one only when it is of that series' class or derives
// from it: a polar bar after a polar series draws its own circle and rings, a polar series after
// a polar bar does not. The circle is one ellipse and the rings five more.
TEST(PolarSeries, ADerivedClassSharesTheFrameOfItsAncestorNotTheOtherWayRound) {
  const struct {
    bool BarFirst, Behind;
    int Ellipses;
  } cases[] = {
      // Frame and rings before the values, by the first series of each class.
      {false, true, 12},
      {true, true, 6},
      // Rings after the values, by the last series of each class: the polar series is not the
      // last of its class when a bar follows, the bar is the last of its own when a polar
      // series follows.
      {false, false, 1 + 1 + 5},
      {true, false, 1 + 5 + 5},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << "bar first " << k.BarFirst << " behind " << k.Behind);
    TPolarChart c;
    c.Chart->SetAxisBehind(k.Behind);
    TPolarSeries* polar = nullptr;
    TPolarSeries* bar = nullptr;
    if (k.BarFirst) bar = c.Add<TPolarBarSeries>("Bars");
    polar = c.Add<TPolarSeries>("Polar");
    if (!k.BarFirst) bar = c.Add<TPolarBarSeries>("Bars");
    for (TPolarSeries* s : {polar, bar}) {
      s->AddPolar(30, 40);
      s->AddPolar(150, 60);
    }
    c.Draw();
    EXPECT_EQ(c.Lines("Ellipse(").size(), k.Ellipses);
  }
}

TEST(PolarSeries, SpokesEveryTenDegreesWithoutAnIncrement) {
  TPolarChart c;
  c.Chart->BottomAxis()->SetDesiredIncrement(0);
  c.Chart->LeftAxis()->Grid()->SetVisible(false);
  auto* s = c.Add<TPolarSeries>("Polar");
  s->SetCircleLabels(true);
  s->Pen()->SetVisible(false);
  s->Pointer()->SetVisible(false);
  s->AddPolar(0, 10);
  EXPECT_EQ(s->AngleIncrement(), 10);
  c.Draw();
  QStringList expected;
  for (int a = 0; a < 360; a += 10) expected << QString::number(a) + "°";
  EXPECT_EQ(c.Texts(), expected);
  // 36 spokes from the centre; 360 is not drawn again over 0.
  EXPECT_EQ(c.Canvas->Log.count(At("MoveTo", s->CentreX, s->CentreY)), 36);
}

TEST(PolarSeries, SpokesFollowTheIncrementOnASmallCircle) {
  // A small circle takes every spoke of a small increment; only a step that could not finish
  // falls back to ten degrees.
  const struct {
    double Increment;
    int Spokes;
  } cases[] = {{1, 360}, {0.5, 720}, {45, 8}, {1e-9, 36}, {std::numeric_limits<double>::infinity(), 36},
               {std::numeric_limits<double>::quiet_NaN(), 36}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.Increment);
    TPolarChart c;
    c.Chart->BottomAxis()->SetDesiredIncrement(k.Increment);
    c.Chart->LeftAxis()->Grid()->SetVisible(false);
    auto* s = c.Add<TPolarSeries>("Polar");
    s->SetCustomXRadius(30);
    s->SetCustomYRadius(30);
    s->SetCircleLabels(true);
    s->Pen()->SetVisible(false);
    s->Pointer()->SetVisible(false);
    s->AddPolar(0, 10);
    c.Draw();
    const QStringList texts = c.Texts();
    EXPECT_EQ(texts.size(), k.Spokes);
    EXPECT_EQ(c.Canvas->Log.count(At("MoveTo", s->CentreX, s->CentreY)), k.Spokes);
    if (k.Spokes == 360) {
      EXPECT_EQ(texts.value(1), "1°");
      EXPECT_EQ(texts.value(359), "359°");
    }
  }
}

TEST(PolarSeries, CircleLabelsStandOutsideTheCircleAndCountClockwiseWhenAsked) {
  TPolarChart c;
  auto* s = c.Add<TPolarSeries>("Polar");
  s->SetCircleLabels(true);
  s->AddPolar(0, 10);
  EXPECT_EQ(s->GetCircleLabel(0, 0), "0°");
  EXPECT_EQ(s->GetCircleLabel(90, 1), "90°");
  s->SetClockWiseLabels(true);
  EXPECT_EQ(s->GetCircleLabel(0, 0), "0°");
  EXPECT_EQ(s->GetCircleLabel(90, 1), "270°");
  EXPECT_EQ(s->GetCircleLabel(22.5, 1), "337.5°");

  s->SetClockWiseLabels(false);
  s->OnGetCircleLabel = [](TCustomPolarSeries*, double angle, int, QString& text) {
    if (angle == 180) text = "West";
  };
  c.Draw();
  EXPECT_EQ(c.Texts(), QStringList({"0°", "90°", "West", "270°"}));
  // The label at 90 degrees sits above the circle, the one at 0 right of it.
  static const QRegularExpression at(R"(^TextOut\((-?\d+),(-?\d+),([^,]*),)");
  for (const QString& line : c.Lines("TextOut(")) {
    const auto m = at.match(line);
    ASSERT_TRUE(m.hasMatch()) << line.toStdString();
    const int x = m.captured(1).toInt(), y = m.captured(2).toInt();
    if (m.captured(3) == "90°") { EXPECT_LT(y, s->CentreY - 100); }
    if (m.captured(3) == "0°") { EXPECT_GT(x, s->CentreX + 100); }
  }
}

TEST(PolarSeries, AxesAreDrawnBeforeTheFirstSeriesOrAfterTheLast) {
  for (bool behind : {true, false}) {
    SCOPED_TRACE(behind);
    TPolarChart c;
    c.Chart->SetAxisVisible(true);
    c.Chart->SetAxisBehind(behind);
    QStringList events;
    c.Chart->OnBeforeDrawAxes = [&](TComponent*) { events << "axes"; };
    for (const char* name : {"A", "B"}) {
      auto* s = c.Add<TPolarSeries>(name);
      s->AddPolar(0, 50);
      s->AddPolar(120, 70);
      s->AfterDrawValues = [&events, name](TComponent*) { events << name; };
    }
    c.Draw();
    // The chart's own axes step comes first when behind, last when in front; the polar
    // frame's axes belong to the first series' start or to the last series' end.
    if (behind)
      EXPECT_EQ(events, QStringList({"axes", "axes", "A", "B"}));
    else
      EXPECT_EQ(events, QStringList({"A", "axes", "B", "axes"}));
  }
}

TEST(PolarSeries, OutlineClosesAndFilledSectorsReachTheCentre) {
  TPolarChart c;
  c.Chart->LeftAxis()->Grid()->SetVisible(false);
  c.Chart->BottomAxis()->Grid()->SetVisible(false);
  auto* s = c.Add<TPolarSeries>("Polar");
  s->Pointer()->SetVisible(false);
  s->AddPolar(0, 100);
  s->AddPolar(90, 50);
  s->AddPolar(180, 100);
  c.Draw();
  const int cx = s->CentreX, cy = s->CentreY;
  EXPECT_EQ(c.Lines("MoveTo(").size(), 1);
  EXPECT_EQ(c.Lines("LineTo("), QStringList({At("LineTo", cx, cy - 50), At("LineTo", cx - 100, cy),
                                              At("LineTo", cx + 100, cy)}));
  EXPECT_TRUE(c.Lines("Polygon(").isEmpty());

  s->Brush()->SetStyle(bsSolid);
  s->SetCloseCircle(false);
  c.Draw();
  // A triangle per segment with the centre as its third corner; no closing segment.
  const QStringList triangles = c.Lines("Polygon(");
  ASSERT_EQ(triangles.size(), 2);
  EXPECT_EQ(triangles[0], QString("Polygon(%1,%2 %3,%4 %5,%6)").arg(cx + 100).arg(cy).arg(cx).arg(cy - 50).arg(cx).arg(cy));
  EXPECT_EQ(c.Canvas->Log.count(At("LineTo", cx + 100, cy)), 0);
}

// The closing line is drawn with the line pen the last point prepared: the pen's own colour,
// or with an automatic pen the last point's colour. With a colour per point and a canvas brush
// left solid (by the circle's back colour) the pen takes point 0's colour instead, unless a
// filled sector prepares the last point's pen again.
TEST(PolarSeries, ClosingLineColour) {
  const struct {
    TColor Pen;
    TBrushStyle Brush;
    TColor Back, Expected;
  } cases[] = {
      {clBlack, bsSolid, clDefault, clBlack},
      {clDefault, bsSolid, clDefault, clBlue},
      {clDefault, bsSolid, clYellow, clBlue},
      {clDefault, bsClear, clDefault, clBlue},
      {clDefault, bsClear, clYellow, clRed},
      {clBlack, bsClear, clYellow, clRed},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << "pen " << k.Pen << " brush " << int(k.Brush) << " back " << k.Back);
    TRecordedChart c(400, 300, false);
    c.Chart->SetAxisVisible(false);
    // Nothing clears the canvas brush between the circle and the points.
    c.Chart->SetAxisBehind(false);
    c.Chart->LeftAxis()->SetMinMax(0, 100);
    c.Chart->LeftAxis()->Grid()->SetVisible(false);
    c.Chart->BottomAxis()->Grid()->SetVisible(false);
    auto* s = c.Add<TPolarSeries>("Polar");
    s->SetCustomXRadius(100);
    s->SetCustomYRadius(100);
    s->SetCircleLabels(false);
    s->Pointer()->SetVisible(false);
    s->SetColorEachPoint(true);
    s->Brush()->SetStyle(k.Brush);
    s->Pen()->SetColor(k.Pen);
    s->SetCircleBackColor(k.Back);
    // The closing line runs from 180 back to 0 degrees through the centre, where its triangle
    // has no area: only the line is there to see.
    s->AddPolar(0, 100, "", clRed);
    s->AddPolar(90, 100, "", clLime);
    s->AddPolar(180, 100, "", clBlue);
    const QImage image = c.Render();
    const int cx = s->CentreX, cy = s->CentreY;
    // Below the line no sector is filled: only its pixels tell its colour.
    ASSERT_EQ(image.pixelColor(cx + 50, cy + 3), k.Back == clDefault ? QColor(Qt::white) : ColorToQColor(k.Back));
    EXPECT_EQ(image.pixelColor(cx + 50, cy), ColorToQColor(k.Expected));
    EXPECT_EQ(image.pixelColor(cx - 50, cy), ColorToQColor(k.Expected));
  }
}

TEST(PolarSeries, NullPoints) {
  // Points at 0, 90, 180 (null) and 270 degrees, all at radius 100.
  for (TTreatNullsStyle style : {tnDontPaint, tnSkip, tnIgnore}) {
    SCOPED_TRACE(int(style));
    TPolarChart c;
    c.Chart->LeftAxis()->Grid()->SetVisible(false);
    c.Chart->BottomAxis()->Grid()->SetVisible(false);
    auto* s = c.Add<TPolarSeries>("Polar");
    s->Pointer()->SetVisible(false);
    s->SetTreatNulls(style);
    s->AddPolar(0, 100);
    s->AddPolar(90, 100);
    s->AddPolar(180, 100);
    s->AddPolar(270, 100);
    s->SetNull(2);
    c.Draw();
    const int cx = s->CentreX, cy = s->CentreY;
    QStringList outline;
    for (const QString& l : c.Canvas->Log)
      if (l.startsWith("MoveTo(") || l.startsWith("LineTo(")) outline << l;
    const QString right = At("LineTo", cx + 100, cy), top = At("LineTo", cx, cy - 100),
                  left = At("LineTo", cx - 100, cy), bottom = At("LineTo", cx, cy + 100);
    switch (style) {
      case tnDontPaint:
        // At the null point the pen jumps on to the next one: nothing touches it.
        EXPECT_EQ(outline, QStringList({At("MoveTo", cx + 100, cy), top, At("MoveTo", cx, cy + 100), right}));
        break;
      case tnSkip:
        EXPECT_EQ(outline, QStringList({At("MoveTo", cx + 100, cy), top, bottom, right}));
        break;
      case tnIgnore:
        EXPECT_EQ(outline, QStringList({At("MoveTo", cx + 100, cy), top, left, bottom, right}));
        break;
    }
  }

  // A null last point of a closed outline sends the pen to the first point.
  TPolarChart c;
  c.Chart->LeftAxis()->Grid()->SetVisible(false);
  c.Chart->BottomAxis()->Grid()->SetVisible(false);
  auto* s = c.Add<TPolarSeries>("Polar");
  s->SetTreatNulls(tnDontPaint);
  s->Pointer()->SetVisible(false);
  s->AddPolar(0, 100);
  s->AddPolar(90, 100);
  s->AddNullXY(180, 100);
  c.Draw();
  EXPECT_EQ(c.Canvas->Log.count(At("LineTo", s->CentreX - 100, s->CentreY)), 0);
  EXPECT_EQ(c.Canvas->Log.count(At("MoveTo", s->CentreX + 100, s->CentreY)), 2);
}

TEST(PolarSeries, ClickedFindsSectorsSegmentsAndPoints) {
  TPolarChart c;
  c.Chart->LeftAxis()->Grid()->SetVisible(false);
  c.Chart->BottomAxis()->Grid()->SetVisible(false);
  auto* s = c.Add<TPolarSeries>("Polar");
  s->Brush()->SetStyle(bsSolid);
  s->AddPolar(0, 100);
  s->AddPolar(90, 100);
  s->AddPolar(180, 100);
  c.Draw();
  const int cx = s->CentreX, cy = s->CentreY;
  struct Case {
    int Dx, Dy, Index;
  } cases[] = {
      {100, 0, 0},    // on point 0 (pointer)
      {-100, 2, 2},   // within the pointer of point 2
      {30, -30, 0},   // inside the sector from point 0 to point 1
      {-30, -30, 1},  // inside the sector from point 1 to point 2
      {0, 20, -1},    // below the closing segment: outside
      {60, 60, -1},   // outside the outline
  };
  for (const Case& k : cases) EXPECT_EQ(s->Clicked(cx + k.Dx, cy + k.Dy), k.Index) << k.Dx << "," << k.Dy;

  s->Brush()->SetStyle(bsClear);
  s->Pointer()->SetVisible(false);
  EXPECT_EQ(s->Clicked(cx + 30, cy - 30), -1);
  EXPECT_EQ(s->Clicked(cx + 50, cy - 50), 0);  // on the line from point 0 to point 1
  EXPECT_EQ(s->Clicked(cx + 40, cy), 2);       // on the closing line from point 2 back to point 0
  s->SetCloseCircle(false);
  EXPECT_EQ(s->Clicked(cx + 40, cy), -1);
}

TEST(RadarSeries, OneSpokePerPointStartingStraightUp) {
  TPolarChart c;
  auto* s = c.Add<TRadarSeries>("Radar");
  s->SetCircleLabels(true);
  for (int i = 0; i < 5; ++i) s->Add(100, i == 1 ? QString() : QString("P%1").arg(i));
  c.Draw();
  EXPECT_EQ(s->CornerCount(), 5);
  // The spokes' step is the horizontal axis' increment, set by the radar.
  EXPECT_EQ(c.Chart->BottomAxis()->Increment(), 72);
  EXPECT_EQ(s->AngleIncrement(), 72);
  EXPECT_EQ(s->DrawnAngleStep(), 72);
  EXPECT_EQ(s->RotationAngle(), 90);
  const int cx = s->CentreX, cy = s->CentreY;
  EXPECT_EQ((TPoint{s->CalcXPos(0), s->CalcYPos(0)}), (TPoint{cx, cy - 100}));
  for (int i = 0; i < 5; ++i) EXPECT_DOUBLE_EQ(s->GetxValue(i), 72.0 * i);
  // Circle and rings are pentagons: no ellipse anywhere.
  EXPECT_TRUE(c.Lines("Ellipse(").isEmpty());
  const int corner1x = cx + int(std::nearbyint(100 * std::cos(162 * M_PI / 180)));
  const int corner1y = cy - int(std::nearbyint(100 * std::sin(162 * M_PI / 180)));
  EXPECT_GE(c.Canvas->Log.count(At("LineTo", corner1x, corner1y)), 2);  // frame and ring at 100
  // The ring at 50 is a pentagon of half the size, closed at its first corner.
  EXPECT_EQ(c.Canvas->Log.count(At("LineTo", cx, cy - 50)), 2);
  // A point without a label is labelled with its index.
  EXPECT_EQ(c.Texts(), QStringList({"P0", "1", "P2", "P3", "P4"}));
  EXPECT_EQ(s->GetEditorClass(), "TPolarSeriesEditor");
}

TEST(RadarSeries, RightAxisTakesTheVerticalAxisInversion) {
  // A radar's right axis follows the vertical axis and stays so; a round polar leaves it alone.
  for (bool radar : {true, false}) {
    SCOPED_TRACE(radar);
    TPolarChart c;
    c.Chart->SetAxisVisible(true);
    c.Chart->LeftAxis()->SetInverted(true);
    TCustomPolarSeries* s = radar ? static_cast<TCustomPolarSeries*>(c.Add<TRadarSeries>("Radar"))
                                  : static_cast<TCustomPolarSeries*>(c.Add<TPolarSeries>("Polar"));
    for (int i = 0; i < 5; ++i) s->AddXY(72 * i, 10 * (i + 1));
    c.Draw();
    EXPECT_EQ(c.Chart->RightAxis()->Inverted(), radar);
    EXPECT_TRUE(c.Chart->LeftAxis()->Inverted());
  }
}

// Notes the pen colour of every line drawn, by the line's end.
class TLinePenCanvas : public TKivRecordingCanvas {
 public:
  std::map<std::pair<int, int>, TColor> PenAt;
  // The colour a line is drawn in; clNone for a clear pen, which draws nothing (a pen of colour
  // clNone would draw white).
  void LineTo(int X, int Y) override {
    PenAt[{X, Y}] = Pen()->Style() == psClear ? clNone : ColorToRGB(Pen()->Color());
    TKivRecordingCanvas::LineTo(X, Y);
  }
};

// The line to a point and the polar bar's spoke take the point's own colour, which for a null
// point that is drawn (tnIgnore) is clNone, not the series or palette colour: no segment.
TEST(PolarSeries, LinePenTakesThePointColour) {
  const struct {
    const char* Name;
    bool Bar, EachPoint;
    TColor Pen, ToNull, ToPlain;
  } cases[] = {
      {"line", false, false, clDefault, clNone, clRed},
      {"line, colour per point", false, true, clDefault, clNone, clRed},
      {"line, own pen colour", false, false, clBlack, clBlack, clBlack},
      {"bar", true, false, clDefault, clNone, clRed},
      {"bar, own pen colour", true, false, clBlack, clNone, clRed},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.Name);
    TPolarChart c;
    auto* canvas = new TLinePenCanvas;
    c.UseCanvas(canvas);
    c.Chart->LeftAxis()->Grid()->SetVisible(false);
    c.Chart->BottomAxis()->Grid()->SetVisible(false);
    TPolarSeries* s = k.Bar ? static_cast<TPolarSeries*>(c.Add<TPolarBarSeries>("P"))
                                  : c.Add<TPolarSeries>("P");
    s->Pointer()->SetVisible(false);
    s->SetCloseCircle(false);
    s->SetSeriesColor(clRed);
    s->SetColorEachPoint(k.EachPoint);
    s->Pen()->SetColor(k.Pen);
    ASSERT_EQ(s->TreatNulls(), tnIgnore);
    s->AddPolar(0, 100, "", clRed);
    s->AddNullXY(90, 100);
    s->AddPolar(180, 100, "", clRed);
    c.Draw();
    const int cx = s->CentreX, cy = s->CentreY;
    ASSERT_TRUE(canvas->PenAt.count(std::pair(cx, cy - 100)));
    ASSERT_TRUE(canvas->PenAt.count(std::pair(cx - 100, cy)));
    EXPECT_EQ(canvas->PenAt[std::pair(cx, cy - 100)], k.ToNull);
    EXPECT_EQ(canvas->PenAt[std::pair(cx - 100, cy)], k.ToPlain);
  }
}

TEST(PolarBarSeries, EachPointIsASpokeFromTheCentre) {
  TPolarChart c;
  c.Chart->LeftAxis()->Grid()->SetVisible(false);
  c.Chart->BottomAxis()->Grid()->SetVisible(false);
  auto* s = c.Add<TPolarBarSeries>("Bars");
  s->Pointer()->SetVisible(false);
  s->AddPolar(0, 100);
  s->AddPolar(90, 50);
  s->AddNullXY(180, 70);
  s->SetTreatNulls(tnSkip);
  c.Draw();
  const int cx = s->CentreX, cy = s->CentreY;
  QStringList outline;
  for (const QString& l : c.Canvas->Log)
    if (l.startsWith("MoveTo(") || l.startsWith("LineTo(")) outline << l;
  EXPECT_EQ(outline, QStringList({At("MoveTo", cx, cy), At("LineTo", cx + 100, cy), At("MoveTo", cx, cy),
                                  At("LineTo", cx, cy - 50)}));
}

TEST(PolarSeries, GallerySamplesAndSubGallery) {
  TPolarChart c;
  auto* s = c.Add<TPolarSeries>("Polar");
  s->FillSampleValues(4);
  ASSERT_EQ(s->Count(), 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_DOUBLE_EQ(s->AngleValues()->GetValue(i), 90.0 * (i + 1));
    EXPECT_GE(s->RadiusValues()->GetValue(i), 1);
    EXPECT_LE(s->RadiusValues()->GetValue(i), 1000);
  }
  EXPECT_EQ(s->CreateSubGallery(),
            QStringList({"Normal", "No Point", "No Line", "Filled", "Labels", "No Border", "No Circle"}));
  s->SetSubGallery(3);
  EXPECT_EQ(s->Brush()->Style(), bsSolid);
  s->SetSubGallery(6);
  EXPECT_FALSE(s->CirclePen()->Visible());

  auto* r = c.Add<TRadarSeries>("Radar");
  r->FillSampleValues(0);
  ASSERT_EQ(r->Count(), 5);
  EXPECT_EQ(r->GetXLabel(0), KivMsg_PieSample1);
  EXPECT_EQ(r->GetXLabel(4), KivMsg_PieSample5);
}

TEST(PolarSeries, ChartFileKeepsThePolarProperties) {
  TPolarChart c;
  auto* s = c.Add<TPolarSeries>("Polar1");
  s->SetCircleLabels(true);
  s->SetClockWiseLabels(true);
  s->SetCloseCircle(false);
  s->SetTreatNulls(tnSkip);
  s->SetLabelsMargin(-20);
  s->CirclePen()->SetColor(clRed);
  s->AddPolar(30, 40);
  const QStringList lines = PropertyLines(s);
  for (const char* want : {"CircleLabels = True", "ClockWiseLabels = True", "CloseCircle = False",
                           "TreatNulls = tnSkip", "LabelsMargin = -20", "CirclePen.Color = clRed"})
    EXPECT_TRUE(lines.contains(want)) << want;
  // The value lists go by their polar names only, and only when they differ from the default.
  for (const QString& l : lines) {
    EXPECT_FALSE(l.startsWith("XValues") || l.startsWith("YValues") || l.startsWith("RadiusValues")) << l.toStdString();
  }

  TPolarChart d;
  auto* copy = d.Add<TPolarSeries>("Polar1");
  ReadComponentText(ComponentText(s), copy);
  EXPECT_TRUE(copy->CircleLabels());
  EXPECT_TRUE(copy->ClockWiseLabels());
  EXPECT_FALSE(copy->CloseCircle());
  EXPECT_EQ(copy->TreatNulls(), tnSkip);
  EXPECT_EQ(copy->LabelsMargin(), -20);
  EXPECT_EQ(copy->CirclePen()->Color(), clRed);

  // Assign copies the same settings.
  auto* other = d.Add<TPolarSeries>("Polar2");
  other->Assign(s);
  EXPECT_TRUE(other->ClockWiseLabels());
  EXPECT_EQ(other->TreatNulls(), tnSkip);
  EXPECT_EQ(other->CirclePen()->Color(), clRed);

  // The radar does not publish what it cannot use.
  auto* radar = d.Add<TRadarSeries>("Radar1");
  EXPECT_EQ(GetPropInfo(radar, "ClockWiseLabels"), nullptr);
  EXPECT_EQ(GetPropInfo(radar, "AngleIncrement"), nullptr);
  EXPECT_NE(GetPropInfo(radar, "RadiusIncrement"), nullptr);
}
