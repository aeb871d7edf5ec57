// The fast line series through the recording canvas: which points reach the canvas and how,
// incremental drawing, clicks, margins and the settings it copies.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <cmath>
#include <random>

#include "ChartTexts.h"
#include "KivConst.h"
#include "KivRecCanvas.h"
#include "KivSeries.h"
#include "LinesChart.h"
#include "QtTestEnv.h"
#include "ScopeGuard.h"

namespace {

// Values map to pixels one to one: x to x, y to 100 - y (so a point is given by its pixel).
struct FastLine : testing::Test {
  TKivRecordingCanvas canvas;
  TChartDrawContext context;
  TFastLineSeries series{nullptr};

  FastLine() {
    context.Canvas = &canvas;
    context.HorizMap = TAxisMap::Make(0, 100, 0, 100, true);
    context.VertMap = TAxisMap::Make(0, 100, 0, 100, false);
    context.ChartRect = TRect{0, 0, 100, 100};
  }
  void Pixel(int x, int y, bool null = false) {
    const int i = series.AddXY(x, 100 - y);
    if (null) series.SetNull(i);
  }
  QStringList Draw() {
    canvas.Log.clear();
    series.Draw(context);
    QStringList lines;
    for (const QString& l : canvas.Log)
      if (l.startsWith("MoveTo") || l.startsWith("LineTo")) lines << l;
    return lines;
  }
};

struct DecisionCase {
  const char* name;
  std::vector<std::array<int, 3>> points;  // x, y, null
  bool drawAll, ignoreNulls;
  TTreatNullsStyle treat;
  bool stairs, inverted;
  const char* expected;
};

}  // namespace

TEST_F(FastLine, DrawValueDecisions) {
  const DecisionCase cases[] = {
      {"same pixel, all points",
       {{10, 50, 0}, {10, 50, 0}, {20, 40, 0}},
       true,
       true,
       tnIgnore,
       false,
       false,
       "MoveTo(10,50) LineTo(20,40)"},
      {"same pixel, first of column",
       {{10, 50, 0}, {10, 50, 0}, {20, 40, 0}},
       false,
       true,
       tnIgnore,
       false,
       false,
       "MoveTo(10,50) LineTo(20,40)"},
      {"same column, all points",
       {{10, 50, 0}, {10, 60, 0}, {10, 70, 0}, {20, 40, 0}},
       true,
       true,
       tnIgnore,
       false,
       false,
       "MoveTo(10,50) LineTo(10,60) LineTo(10,70) LineTo(20,40)"},
      {"same column, first of column",
       {{10, 50, 0}, {10, 60, 0}, {10, 70, 0}, {20, 40, 0}},
       false,
       true,
       tnIgnore,
       false,
       false,
       "MoveTo(10,50) LineTo(20,40)"},
      {"null drawn when nulls are ignored",
       {{10, 50, 0}, {20, 40, 1}, {30, 50, 0}},
       true,
       true,
       tnDontPaint,
       false,
       false,
       "MoveTo(10,50) LineTo(20,40) LineTo(30,50)"},
      {"tnDontPaint: gaps on both sides",
       {{10, 50, 0}, {20, 40, 1}, {30, 50, 0}, {40, 60, 0}},
       true,
       false,
       tnDontPaint,
       false,
       false,
       "MoveTo(10,50) MoveTo(20,40) MoveTo(30,50) LineTo(40,60)"},
      {"tnSkip: neighbours joined",
       {{10, 50, 0}, {20, 40, 1}, {30, 50, 0}},
       true,
       false,
       tnSkip,
       false,
       false,
       "MoveTo(10,50) MoveTo(10,50) LineTo(30,50)"},
      {"tnIgnore: drawn through",
       {{10, 50, 0}, {20, 40, 1}, {30, 50, 0}},
       true,
       false,
       tnIgnore,
       false,
       false,
       "MoveTo(10,50) LineTo(20,40) LineTo(30,50)"},
      {"stairs",
       {{10, 50, 0}, {20, 30, 0}},
       true,
       true,
       tnIgnore,
       true,
       false,
       "MoveTo(10,50) LineTo(20,50) LineTo(20,30)"},
      {"inverted stairs",
       {{10, 50, 0}, {20, 30, 0}},
       true,
       true,
       tnIgnore,
       true,
       true,
       "MoveTo(10,50) LineTo(10,30) LineTo(20,30)"},
  };
  for (const DecisionCase& c : cases) {
    SCOPED_TRACE(c.name);
    series.Clear();
    for (auto& p : c.points) Pixel(p[0], p[1], p[2] != 0);
    series.SetDrawAllPoints(c.drawAll);
    series.SetIgnoreNulls(c.ignoreNulls);
    series.SetTreatNulls(c.treat);
    series.SetStairs(c.stairs);
    series.SetInvertedStairs(c.inverted);
    EXPECT_EQ(Draw().join(' ').toStdString(), c.expected);
  }
}

TEST_F(FastLine, VisibleRangeStartsAndEndsBeyondTheEdges) {
  TLinesChart chart;
  chart.AddSeries(&series);
  auto leave = sysutils::ScopeGuard([&] { chart.RemoveSeries(&series); });
  for (int i = 0; i < 10; ++i) series.AddXY(i * 10, 50);
  // X 45 .. 75 on pixels 0 .. 30: points 5 to 7 inside, 4 and 8 beyond the edges.
  context.HorizMap = TAxisMap::Make(45, 75, 0, 30, true);
  context.ChartRect = TRect{0, 0, 30, 100};
  EXPECT_EQ(Draw().join(' ').toStdString(),
            "MoveTo(-5,50) LineTo(5,50) LineTo(15,50) LineTo(25,50) LineTo(35,50)");
  EXPECT_EQ(series.FirstValueIndex, 5);
  EXPECT_EQ(series.LastValueIndex, 8);
}

TEST_F(FastLine, ThreeDimensionalDrawingIsAtTheMiddleDepth) {
  Pixel(10, 50);
  Pixel(20, 40);
  TView3DOptions options;
  canvas.InitWindow(canvas.ReferenceCanvas(), &options, clWhite, true, TRect{0, 0, 100, 100});
  canvas.Projection(100, TRect{0, 0, 100, 100}, TRect{0, 0, 100, 100});
  context.View3D = true;
  context.MiddleZ = 30;
  const TPoint a = canvas.Calculate3DPosition(10, 50, 30), b = canvas.Calculate3DPosition(20, 40, 30);
  EXPECT_EQ(Draw(), (QStringList{QString("MoveTo(%1,%2)").arg(a.x).arg(a.y),
                                 QString("LineTo(%1,%2)").arg(b.x).arg(b.y)}));
}

TEST_F(FastLine, AddingWithoutAutoRepaintDrawsOnlyTheNewSegment) {
  series.SetIncrementalContext(&context);
  int added = 0;
  series.OnAfterAdd = [&](TChartSeries*, int) { ++added; };
  Pixel(10, 50);
  Pixel(20, 40);
  EXPECT_TRUE(canvas.Log.isEmpty()) << "AutoRepaint on: nothing is drawn by adding";
  series.SetAutoRepaint(false);
  Pixel(30, 60);
  EXPECT_EQ(canvas.Log.filter(QRegularExpression("^(Move|Line)To")),
            (QStringList{"MoveTo(20,40)", "LineTo(30,60)"}));
  canvas.Log.clear();
  Pixel(30, 60);  // the same pixel: nothing more
  EXPECT_TRUE(canvas.Log.filter(QRegularExpression("^LineTo")).isEmpty());
  EXPECT_EQ(added, 4);
}

namespace {
// Stands for the platform's call that sets the colour of a canvas' own pen in place.
std::vector<std::pair<TCanvas*, TColor>> DCPenColors;
TColor RecordDCPenColor(TCanvas* canvas, TColor color) {
  DCPenColors.emplace_back(canvas, color);
  return clBlack;
}
}  // namespace

// The fast pen exists only where the platform sets a pen's colour in place; with it, a point
// added without repainting is drawn with the canvas' own thin solid pen in the line's colour.
TEST_F(FastLine, FastPenOnlyWhereThePenColourIsSetInPlace) {
  const struct {
    const char* Name;
    bool Bound, Set, Fast;
  } cases[] = {
      {"no platform call", false, true, false},
      {"platform call, switched on", true, true, true},
      {"platform call, left off", true, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    auto bound = sysutils::ScopedAssign(KivSetDCPenColor, c.Bound ? &RecordDCPenColor : nullptr);
    DCPenColors.clear();
    TFastLineSeries s(nullptr);
    s.SetFastPen(c.Set);
    EXPECT_EQ(s.FastPen(), c.Fast);

    s.LinePen()->SetColor(clRed);
    s.LinePen()->SetWidth(3);
    s.LinePen()->SetStyle(psDash);
    s.SetIncrementalContext(&context);
    s.SetAutoRepaint(false);
    canvas.Log.clear();
    s.AddXY(10, 50);
    s.AddXY(20, 60);
    EXPECT_EQ(canvas.Log.filter(QRegularExpression("^LineTo")), QStringList{"LineTo(20,40)"});
    const TPen* pen = canvas.Pen();
    if (c.Fast) {
      ASSERT_FALSE(DCPenColors.empty());
      EXPECT_EQ(DCPenColors.back(), std::make_pair(canvas.ReferenceCanvas(), clRed));
      EXPECT_EQ(pen->Width(), 1);
      EXPECT_EQ(pen->Style(), psSolid);
    } else {
      EXPECT_TRUE(DCPenColors.empty());
      EXPECT_EQ(pen->Color(), clRed);
      EXPECT_EQ(pen->Width(), 3);
      EXPECT_EQ(pen->Style(), psDash);
    }
  }
}

TEST_F(FastLine, ClickedFindsPointsAndSegments) {
  for (int i = 0; i < 6; ++i) Pixel(i * 10, 50 + (i % 2) * 10);
  EXPECT_EQ(series.Clicked(context, 40, 50), 4);  // exactly on point 4
  EXPECT_EQ(series.Clicked(context, 35, 55), 3);  // on the segment from 3 to 4
  EXPECT_EQ(series.Clicked(context, 35, 56), 3);  // within a pixel of it
  EXPECT_EQ(series.Clicked(context, 35, 80), -1);
  series.Clear();
  EXPECT_EQ(series.Clicked(context, 35, 55), -1);
}

TEST_F(FastLine, PenWidthWidensBothMargins) {
  const int expected[] = {1, 2, 3, 3, 4};
  for (int w = 1; w <= 5; ++w) {
    series.LinePen()->SetWidth(w);
    int l = 0, r = 0, t = 0, b = 0;
    series.CalcHorizMargins(l, r);
    series.CalcVerticalMargins(t, b);
    EXPECT_EQ(std::vector<int>({l, r, t, b}), std::vector<int>(4, expected[w - 1])) << "width " << w;
  }
}

TEST_F(FastLine, SettingsColoursLegendAndGallery) {
  TFastLineSeries other(nullptr);
  other.SetAutoRepaint(false);
  other.SetDrawAllPoints(false);
  other.SetIgnoreNulls(false);
  other.SetInvertedStairs(true);
  other.SetStairs(true);
  series.Assign(&other);
  EXPECT_FALSE(series.AutoRepaint());
  EXPECT_FALSE(series.DrawAllPoints());
  EXPECT_FALSE(series.IgnoreNulls());
  EXPECT_TRUE(series.InvertedStairs());
  EXPECT_TRUE(series.Stairs());
  EXPECT_EQ(series.TreatNulls(), tnIgnore);

  series.SetFastPen(true);
  EXPECT_FALSE(series.FastPen());

  series.SetSeriesColor(clRed);
  EXPECT_EQ(series.LinePen()->Color(), clRed);
  TChartPen pen;
  pen.SetColor(clBlue);
  series.SetLinePen(&pen);
  EXPECT_EQ(series.SeriesColor(), clBlue);

  canvas.Log.clear();
  series.DrawLegendShape(&canvas, -1, TRect{0, 10, 20, 21});
  EXPECT_EQ(canvas.Log, (QStringList{"MoveTo(0,15)", "LineTo(20,15)"}));

  EXPECT_EQ(series.CreateSubGallery(), (QStringList{"Normal", "Marks", "Dotted", "Stairs"}));
  series.SetStairs(false);
  series.SetSubGallery(2);
  EXPECT_TRUE(series.LinePen()->SmallDots());
  series.SetSubGallery(3);
  EXPECT_TRUE(series.Stairs());
  EXPECT_EQ(series.GetEditorClass(), "TFastLineSeriesEditor");
}

// The inlined value-to-pixel conversion gives the axis map's pixels.
TEST(PixelMap, SameAsTheAxisMap) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> u(-1e6, 1e6);
  const TAxisMap maps[] = {
      TAxisMap::Make(-3.5, 1234.25, 17, 1903, true),
      TAxisMap::Make(-3.5, 1234.25, 17, 1903, true, true),
      TAxisMap::Make(45000.2, 45006.3, 40, 1040, false),
      TAxisMap::Make(45000.2, 45006.3, 40, 1040, false, true),
      TAxisMap::Make(1, 1e4, 0, 500, false, false, TAxisMap::mkLogarithmic),
      TAxisMap::Make(5, 5, 0, 500, true),
  };
  for (const TAxisMap& m : maps) {
    const TKivPixelMap p(m);
    for (double v : {m.Minimum, m.Maximum, (m.Minimum + m.Maximum) / 2, double(NAN), 1e300, -1e300})
      EXPECT_EQ(p(v), m.CalcPosValue(v)) << v;
    for (int k = 0; k < 20000; ++k) {
      const double v = m.Minimum + (m.Maximum - m.Minimum) * (u(rng) / 1e6) * 2;
      ASSERT_EQ(p(v), m.CalcPosValue(v)) << v;
    }
    // Values inside a pixel's sure range map to that pixel; the range reaches nearly to the
    // pixel's edges.
    if (p.IsLinear())
      for (int k = 0; k < 2000; ++k) {
        const int px = p(m.Minimum + (m.Maximum - m.Minimum) * (k % 997) / 997.0);
        double low, high;
        p.PixelRange(px, low, high);
        ASSERT_LT(low, high);
        const double w = high - low;
        for (double v : {low, high, low + w * (k % 13) / 13.0, std::nextafter(high, low)})
          if (v > low && v < high) {
            ASSERT_EQ(m.CalcPosValue(v), px) << v;
          }
        EXPECT_NE(m.CalcPosValue(low - 0.002 * w), px + 0) << "range too narrow";
      }
    // Exactly half-way between two pixels rounds to the even one, as the map does.
    for (int px = 0; px < 50; ++px) {
      const double v = m.CalcPosPoint(px) + 0.5 * (m.Maximum - m.Minimum) / std::max(1, m.LengthPixels);
      ASSERT_EQ(p(v), m.CalcPosValue(v)) << v;
    }
  }
}
