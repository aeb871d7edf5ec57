// The contour series: tracing and joining of level lines, automatic and given levels, the
// legend, smoothing, hit testing and what a drawing shows.
#include <gtest/gtest.h>

#include <cmath>

#include "CountingChart.h"
#include "Grid3DTestEnv.h"
#include "KiEngineAxis.h"
#include "KivContour.h"
#include "KivRecCanvas.h"
#include "KivSeries.h"

namespace {
// Adds the grid 1..n by 1..n with Y = f(x, z).
template <class F>
void Fill(TContourSeries* s, int n, F f) {
  for (int z = 1; z <= n; ++z)
    for (int x = 1; x <= n; ++x) s->AddXYZ(x, f(x, z), z);
}

// A cone: 10 at the centre of a 3 by 3 grid, 0 around it.
double Cone(int x, int z) {
  return x == 2 && z == 2 ? 10 : 0;
}

struct TContourChart {
  TChartOnForm Form{400, 400};
  TContourSeries* Series = Form.Add<TContourSeries>("Contour");
  // Given levels, so tests know their values and colours.
  void Levels(std::initializer_list<std::pair<double, TColor>> levels) {
    for (auto [v, c] : levels) Series->Levels()->AddLevel(v, c);
  }
};

bool Same(const TContourPoint& a, double x, double z) {
  return std::fabs(a.X - x) < 1e-9 && std::fabs(a.Z - z) < 1e-9;
}
}  // namespace

TEST(ContourSeries, CellAtTheLevelGivesItsOuterEdgesAsOneClosedLine) {
  TContourChart c;
  Fill(c.Series, 2, [](int, int) { return 5.0; });
  c.Levels({{5, clRed}});
  c.Series->FillGridIndex();
  c.Series->TraceLevels();
  TContourLevel* level = c.Series->Levels()->Items(0);
  ASSERT_EQ(level->SegmentCount(), 1);
  const TContourPolyline& line = level->Segments()[0];
  ASSERT_EQ(line.size(), 5u);
  EXPECT_TRUE(Same(line.front(), line.back().X, line.back().Z));
  // Only the corners, never the centre.
  for (const TContourPoint& p : line) {
    EXPECT_TRUE(p.X == 1 || p.X == 2) << p.X;
    EXPECT_TRUE(p.Z == 1 || p.Z == 2) << p.Z;
  }
}

TEST(ContourSeries, TracedLinesLieWhereTheSurfaceCrossesTheLevel) {
  struct TCase {
    const char* Name;
    double (*F)(int, int);
    double Level;
    size_t Lines;
    bool Closed;
  };
  const TCase cases[] = {
      {"cone ring", Cone, 5, 1, true},
      {"ramp", [](int x, int) { return double(x); }, 1.5, 1, false},
      {"below everything", [](int x, int) { return double(x); }, 0.5, 0, false},
  };
  for (const TCase& t : cases) {
    SCOPED_TRACE(t.Name);
    TContourChart c;
    Fill(c.Series, 3, t.F);
    c.Levels({{t.Level, clRed}});
    c.Series->FillGridIndex();
    c.Series->TraceLevels();
    TContourLevel* level = c.Series->Levels()->Items(0);
    ASSERT_EQ(size_t(level->SegmentCount()), t.Lines);
    if (t.Lines == 0) continue;
    const TContourPolyline& line = level->Segments()[0];
    EXPECT_EQ(Same(line.front(), line.back().X, line.back().Z), t.Closed);
    for (const TContourPoint& p : line) {
      // The surface, linear between the traced points' neighbours, is at the level there.
      if (t.F == Cone) {
        // The ring runs half way from the peak to the border, as a diamond.
        EXPECT_NEAR(std::fabs(p.X - 2) + std::fabs(p.Z - 2), 0.5, 0.26) << p.X << "," << p.Z;
        EXPECT_LE(std::max(std::fabs(p.X - 2), std::fabs(p.Z - 2)), 0.5 + 1e-9);
      } else {
        EXPECT_DOUBLE_EQ(p.X, 1.5);
      }
    }
    if (!t.Closed) {
      EXPECT_DOUBLE_EQ(std::min(line.front().Z, line.back().Z), 1);
      EXPECT_DOUBLE_EQ(std::max(line.front().Z, line.back().Z), 3);
    }
  }
}

TEST(ContourSeries, PiecesMeetingAtTheirEndsAreJoinedIntoOneLine) {
  TContourLevel* level = nullptr;
  TContourChart c;
  c.Levels({{1, clRed}});
  level = c.Series->Levels()->Items(0);
  // Two separate lines, then the piece that bridges them.
  level->AddSegment({0, 0}, {1, 0});
  level->AddSegment({3, 0}, {2, 0});
  ASSERT_EQ(level->SegmentCount(), 2);
  level->AddSegment({1, 0}, {2, 0});
  ASSERT_EQ(level->SegmentCount(), 1);
  const TContourPolyline& line = level->Segments()[0];
  ASSERT_EQ(line.size(), 4u);
  for (size_t i = 0; i < 4; ++i) EXPECT_TRUE(Same(line[i], double(i), 0)) << i;
  // Points within the tolerance are one.
  level->AddSegment({3.00001, 0}, {4, 0});
  ASSERT_EQ(level->SegmentCount(), 1);
  EXPECT_TRUE(Same(level->Segments()[0].back(), 4, 0));
}

TEST(ContourSeries, AutomaticLevelsSpanTheYRangeAndGivenOnesSwitchThemOff) {
  TContourChart c;
  Fill(c.Series, 3, [](int x, int z) { return double(x * 10 + z); });  // 11 .. 33
  c.Series->SetNumLevels(5);
  c.Series->CreateAutoLevels();
  ASSERT_EQ(c.Series->Levels()->Count(), 5);
  for (int k = 0; k < 5; ++k) EXPECT_DOUBLE_EQ(c.Series->Levels()->Items(k)->UpToValue(), 11 + k * 5.5);
  EXPECT_TRUE(c.Series->AutomaticLevels());

  // A new count empties the list until the next drawing.
  c.Series->SetNumLevels(3);
  EXPECT_EQ(c.Series->Levels()->Count(), 0);
  c.Series->TryCreateLevels();
  EXPECT_EQ(c.Series->Levels()->Count(), 3);

  // OnGetLevel may move automatic levels.
  c.Series->OnGetLevel = [](TContourSeries*, int k, double& v, TColor& color) {
    if (k == 1) {
      v = 20;
      color = clLime;
    }
  };
  c.Series->CreateAutoLevels();
  EXPECT_DOUBLE_EQ(c.Series->Levels()->Items(1)->UpToValue(), 20);
  EXPECT_EQ(c.Series->Levels()->Items(1)->Color(), clLime);
  EXPECT_TRUE(c.Series->AutomaticLevels());

  // Revaluing a level to the value it holds changes nothing; recolouring it, even to the
  // colour it holds, takes the levels over.
  c.Series->Levels()->Items(2)->SetUpToValue(c.Series->Levels()->Items(2)->UpToValue());
  EXPECT_TRUE(c.Series->AutomaticLevels());
  c.Series->Levels()->Items(1)->SetColor(clLime);
  EXPECT_FALSE(c.Series->AutomaticLevels());
  c.Series->SetAutomaticLevels(true);
  c.Series->CreateAutoLevels();

  // Changing a level from code takes the levels over.
  c.Series->Levels()->Items(0)->SetUpToValue(12);
  EXPECT_FALSE(c.Series->AutomaticLevels());
  c.Series->SetAutomaticLevels(true);
  c.Series->Levels()->AddLevel(40, clRed);
  EXPECT_FALSE(c.Series->AutomaticLevels());
  EXPECT_EQ(c.Series->NumLevels(), 1);
}

// Switching to automatic levels drops the given ones and the next paint makes the automatic
// ones: the chart is repainted, else it would go on showing the given levels. Otherwise the
// switch only stores (and empties the automatic levels, which are made again when painting).
TEST(ContourSeries, SwitchingToAutomaticLevelsRepaintsOnlyWhenGivenOnesGo) {
  TCountingChart chart(nullptr);
  auto* s = new TContourSeries(&chart);
  s->SetParentChart(&chart);
  Fill(s, 3, [](int x, int z) { return double(x + z); });
  s->Levels()->AddLevel(3, clRed);
  ASSERT_FALSE(s->AutomaticLevels());
  struct TStep {
    bool Value;
    bool Repaints;
  };
  const TStep steps[] = {{false, false}, {true, true}, {true, false}, {false, false}, {true, true}};
  for (const TStep& step : steps) {
    chart.Invalidations = 0;
    s->SetAutomaticLevels(step.Value);
    EXPECT_EQ(s->AutomaticLevels(), step.Value);
    EXPECT_EQ(chart.Invalidations > 0, step.Repaints) << "set to " << step.Value;
    if (step.Value) {
      EXPECT_EQ(s->Levels()->Count(), 0) << "automatic levels wait for the paint";
    }
  }
}

TEST(ContourSeries, LegendListsEveryNthLevelHighestFirst) {
  TContourChart c;
  Fill(c.Series, 3, [](int x, int z) { return double(x + z); });
  for (int k = 0; k < 10; ++k) c.Series->Levels()->AddLevel(k, TColor(k + 1));
  c.Series->SetLegendEvery(3);
  ASSERT_EQ(c.Series->CountLegendItems(), 3);
  const int expected[3] = {9, 6, 3};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(c.Series->LegendItemColor(i), TColor(expected[i] + 1));
    EXPECT_EQ(c.Series->LegendString(i, ltsXValue), QString::number(expected[i]));
    EXPECT_EQ(c.Series->LegendString(i, ltsXAndValue),
              QString::number(expected[i]) + QChar(KivColumnSeparator) + QString::number(expected[i]));
  }
}

// The series brush is clear for the lines; a legend symbol is still a solid box in the level's
// colour (the series colour for the series' own symbol), unless the legend shows level lines.
TEST(ContourSeries, LegendSymbolsAreSolidBoxesUnlessTheyShowLines) {
  struct TBrushCanvas : TKivRecordingCanvas {
    using TKivRecordingCanvas::Rectangle;
    void Rectangle(int a, int b, int c, int d) override {
      TKivRecordingCanvas::Rectangle(a, b, c, d);
      Brushes.push_back({Brush()->Style(), Brush()->Color()});
    }
    std::vector<std::pair<TBrushStyle, TColor>> Brushes;
  };
  struct TCase {
    const char* Name;
    bool LegendLines;
    TBrushStyle SeriesBrush;
    int Index;
    bool Box;  // else a line
  };
  const TCase cases[] = {
      {"defaults", false, bsClear, 0, true},
      {"solid series brush", false, bsSolid, 1, true},
      {"lines asked, brush not clear", true, bsSolid, 0, true},
      {"series symbol", false, bsClear, -1, true},
      {"lines", true, bsClear, 0, false},
  };
  for (const TCase& t : cases) {
    SCOPED_TRACE(t.Name);
    TContourChart c;
    Fill(c.Series, 3, [](int x, int z) { return double(x + z); });
    c.Levels({{3, clRed}, {4, clBlue}, {5, clGreen}});
    c.Series->SetSeriesColor(clFuchsia);
    c.Series->SetUseColorRange(false);
    c.Series->SetColorEachPoint(false);
    c.Series->SetLegendLines(t.LegendLines);
    c.Series->Brush()->SetStyle(t.SeriesBrush);
    auto* canvas = new TBrushCanvas;
    c.Form.Chart->SetInternalCanvas(canvas);
    c.Series->DrawLegend(t.Index, TRect{10, 10, 30, 20});
    if (!t.Box) {
      EXPECT_TRUE(canvas->Brushes.empty());
      EXPECT_EQ(canvas->Count("LineTo"), 1) << canvas->Log.join("\n").toStdString();
      continue;
    }
    ASSERT_FALSE(canvas->Brushes.empty()) << canvas->Log.join("\n").toStdString();
    EXPECT_TRUE(canvas->Log.contains("Rectangle(10,10,30,20)")) << canvas->Log.join("\n").toStdString();
    EXPECT_EQ(canvas->Brushes.front().first, bsSolid);
    const TColor expected = t.Index == -1 ? clFuchsia : c.Series->LegendItemColor(t.Index);
    EXPECT_EQ(canvas->Brushes.front().second, expected);
  }
}

TEST(ContourSeries, SmoothingGivesFourFragmentsPerPoint) {
  TSmoothPoints smooth;
  const std::vector<TPoint> points{{0, 0}, {100, 0}, {100, 100}, {0, 100}};
  const std::vector<TPoint> out = smooth.Calculate(points);
  ASSERT_EQ(out.size(), 17u);
  // Approximating: the curve stays inside the control polygon's box.
  for (const TPoint& p : out) {
    EXPECT_GE(p.x, 0);
    EXPECT_LE(p.x, 100);
  }
}

TEST(ContourSeries, DrawsEachLevelInItsColourWhereTheSurfaceCrossesIt) {
  TContourChart c;
  // The lines are drawn with the series' pen: one the series cannot do without, which the
  // series base tells whoever asks any series; other series can do without theirs.
  const TChartSeries* series = c.Series;
  EXPECT_TRUE(series->MandatoryPen);
  EXPECT_FALSE(TLineSeries(nullptr).MandatoryPen);
  Fill(c.Series, 3, Cone);
  c.Levels({{2.5, clBlue}, {5, clRed}});
  c.Series->Pen()->SetWidth(3);
  c.Series->Frame()->SetVisible(true);
  c.Form.Chart->SetView3D(false);
  c.Form.Chart->BottomAxis()->SetMinMax(0.5, 3.5);
  c.Form.Chart->LeftAxis()->SetMinMax(0.5, 3.5);
  c.Form.Chart->Legend()->SetVisible(false);
  const QImage image = c.Form.Render();
  TChartOnForm::Keep(image, "contour-2d");
  auto colourAt = [&](double x, double z) {
    const int px = c.Form.Chart->BottomAxis()->CalcPosValue(x), py = c.Form.Chart->LeftAxis()->CalcPosValue(z);
    const QRgb rgb = image.pixel(px, py);
    return RGBColor(qRed(rgb), qGreen(rgb), qBlue(rgb));
  };
  // On the cell edge from (1, 2) to the peak the surface passes 2.5 at 1.25 and 5 at 1.5.
  EXPECT_EQ(colourAt(1.25, 2), clBlue);
  EXPECT_EQ(colourAt(1.5, 2), clRed);
  EXPECT_EQ(colourAt(2.5, 2), clRed);
  EXPECT_NE(colourAt(2, 2), clRed);

  // The level under the mouse, and nothing away from the lines.
  const int x = c.Form.Chart->BottomAxis()->CalcPosValue(2.5), y = c.Form.Chart->LeftAxis()->CalcPosValue(2);
  EXPECT_EQ(c.Series->Clicked(x, y), 1);
  EXPECT_EQ(c.Series->Clicked(c.Form.Chart->BottomAxis()->CalcPosValue(2), y), -1);

  // Each line once, then the frame.
  auto* canvas = new TKivRecordingCanvas;
  c.Form.Chart->SetInternalCanvas(canvas);
  c.Series->DrawAllValues(c.Series->CurrentContext());
  EXPECT_EQ(canvas->Count("Polyline"), 2) << canvas->Log.join("\n").toStdString();
  EXPECT_EQ(canvas->Count("Rectangle"), 1);
}

// A chart file may ask for any number of automatic levels; the drawing makes a bounded number
// of them and ends.
// Thousands of levels are made as asked; only a count no one sets up (one from a damaged file)
// meets the bound that keeps the drawing from taking the memory.
TEST(ContourSeries, LevelsAsManyAsAskedUpToABoundForAbsurdCounts) {
  TContourChart c;
  Fill(c.Series, 3, [](int x, int z) { return double(x * 10 + z); });
  c.Series->SetNumLevels(2000);
  EXPECT_FALSE(c.Form.Render().isNull());
  EXPECT_EQ(c.Series->Levels()->Count(), 2000);
  c.Series->SetNumLevels(2147483647);
  EXPECT_FALSE(c.Form.Render().isNull());
  EXPECT_GE(c.Series->Levels()->Count(), 2000);
  EXPECT_LE(c.Series->Levels()->Count(), 1 << 14);
}

TEST(ContourSeries, ThreeDLinesLieOnAPlaneAndBandsFillBetweenLevels) {
  TContourChart c;
  c.Form.Chart->SetView3D(true);
  c.Form.Chart->SetChart3DPercent(100);
  c.Form.Chart->View3DOptions()->SetOrthogonal(false);
  c.Form.Chart->View3DOptions()->SetElevation(320);
  c.Form.Chart->View3DOptions()->SetRotation(340);
  c.Series->AddSampleValues(20);
  c.Series->SetNumLevels(8);
  c.Series->Pen()->SetWidth(2);
  c.Series->Frame()->SetVisible(true);
  c.Series->Pointer()->SetVisible(true);
  TChartOnForm::Keep(c.Form.Render(), "contour-3d");
  EXPECT_EQ(c.Series->Levels()->Count(), 8);
  int lines = 0;
  for (int k = 0; k < 8; ++k) lines += c.Series->Levels()->Items(k)->SegmentCount();
  EXPECT_GT(lines, 0);

  c.Series->Brush()->SetStyle(bsSolid);
  c.Form.Chart->SetView3D(false);
  TChartOnForm::Keep(c.Form.Render(), "contour-filled");

  c.Series->Brush()->SetStyle(bsClear);
  c.Series->Pointer()->SetVisible(false);
  c.Series->Marks()->SetVisible(true);
  c.Series->ContourMarks()->SetDensity(2);
  c.Series->ContourMarks()->SetAntiOverlap(true);
  TChartOnForm::Keep(c.Form.Render(), "contour-labels");
}

namespace {
// A ramp Y = x over 3 columns and 9 rows: level 1.5 is one straight vertical line of 9 points,
// far enough apart that every step runs longer than a short label's gap.
// Also notes the font colour of every turned label.
struct TLabelCanvas : TKivRecordingCanvas {
  QList<TColor> LabelColors;
  void RotateLabel(int x, int y, const QString& text, double angle) override {
    LabelColors << Font()->Color();
    TKivRecordingCanvas::RotateLabel(x, y, text, angle);
  }
};

struct TLabelledRamp : TContourChart {
  TLabelCanvas* Canvas = nullptr;
  TLabelledRamp() {
    for (int z = 1; z <= 9; ++z)
      for (int x = 1; x <= 3; ++x) Series->AddXYZ(x, x, z);
    Form.Chart->SetView3D(false);
    Form.Chart->Legend()->SetVisible(false);
    Series->Marks()->SetVisible(true);
    Series->Marks()->SetStyle(smsPointIndex);
    EXPECT_TRUE(Series->Marks()->Transparent());
  }
  QStringList Draw() {
    Form.Render();
    Canvas = new TLabelCanvas;
    Form.Chart->SetInternalCanvas(Canvas);
    Series->DrawAllValues(Series->CurrentContext());
    return Canvas->Log;
  }
  static int Texts(const QStringList& log, const QString& text) {
    int n = 0;
    for (const QString& line : log)
      if (line.startsWith("RotateLabel(") && line.section(',', 2, 2) == text) ++n;
    return n;
  }
};
}  // namespace

TEST(ContourSeries, LabelsAlongTheLinesFollowDensityAndMargin) {
  struct TCase {
    const char* Name;
    int Density, Margin;
    int Labels;
  };
  // 16 steps (cell edges and centres), each longer than the gap: Density 1 labels every one,
  // 4 every fourth; a margin wider than the whole line leaves no room for any.
  const TCase cases[] = {{"every step", 1, 0, 16}, {"every fourth", 4, 0, 4}, {"huge margin", 1, 1000, 0}};
  for (const TCase& t : cases) {
    SCOPED_TRACE(t.Name);
    TLabelledRamp r;
    r.Levels({{1.5, clRed}});
    r.Series->ContourMarks()->SetDensity(t.Density);
    r.Series->ContourMarks()->SetMargin(t.Margin);
    const QStringList log = r.Draw();
    EXPECT_EQ(TLabelledRamp::Texts(log, "0"), t.Labels) << log.join("\n").toStdString();
    // The line is walked with moves and lines, not drawn as one polyline.
    EXPECT_EQ(r.Canvas->Count("Polyline"), 0);
    EXPECT_GT(r.Canvas->Count("LineTo"), 0);
  }
}

TEST(ContourSeries, LabelsSkipOverlapsAndCanTakeTheLevelColour) {
  TLabelledRamp r;
  // Two lines a fraction of a pixel apart: their labels would cover each other.
  r.Levels({{1.5, clRed}, {1.501, clBlue}});
  r.Series->ContourMarks()->SetDensity(1);
  QStringList log = r.Draw();
  EXPECT_EQ(TLabelledRamp::Texts(log, "0"), 16);
  EXPECT_EQ(TLabelledRamp::Texts(log, "1"), 16);
  ASSERT_FALSE(r.Canvas->LabelColors.isEmpty());
  EXPECT_NE(r.Canvas->LabelColors.front(), clRed);

  r.Series->ContourMarks()->SetAntiOverlap(true);
  r.Series->ContourMarks()->SetColorLevel(true);
  log = r.Draw();
  EXPECT_EQ(TLabelledRamp::Texts(log, "0"), 16);
  EXPECT_EQ(TLabelledRamp::Texts(log, "1"), 0);
  ASSERT_EQ(r.Canvas->LabelColors.size(), 16);
  for (TColor color : r.Canvas->LabelColors) EXPECT_EQ(color, clRed);
  // The marks' own font colour comes back afterwards.
  EXPECT_NE(r.Series->Marks()->Font()->Color(), clRed);

  // With labels at the segments off, the point marks stand at their X and Z.
  r.Series->ContourMarks()->SetAtSegments(false);
  r.Series->ContourMarks()->SetAntiOverlap(false);
  r.Series->Marks()->SetStyle(smsValue);
  TSeriesMarkPosition position;
  r.Form.Render();
  r.Series->DrawMark(4, "x", position);
  EXPECT_EQ(position.ArrowEnd.x, r.Form.Chart->BottomAxis()->CalcPosValue(r.Series->XValue(4)));
  EXPECT_EQ(position.ArrowEnd.y, r.Form.Chart->LeftAxis()->CalcPosValue(r.Series->ZValue(4)));
}
