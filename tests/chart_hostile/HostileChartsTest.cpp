// Chart files from elsewhere: whatever loads must draw. Values no chart can show (a date
// outside years 1 to 9999, a NaN angle) are null points or empty texts, never an error out of
// every paint.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cfloat>
#include <cstdlib>
#include <set>
#include <functional>
#include <memory>
#include <vector>

#include "KivChart.h"
#include "KivConst.h"
#include "KivGanttBubble.h"
#include "KivBar.h"
#include "KivPolarGrid.h"
#include "KivColorGrid.h"
#include "KivCircularGauge.h"
#include "KivStore.h"
#include "KivProCo.h"
#include "KivFunci.h"
#include "KivTriSurface.h"
#include "KivSpline.h"
#include "CurvFitt.h"
#include "DrawWatch.h"
#include "QtTestEnv.h"

namespace {
const QtTestSetUp kTexts([] {
  KivSetConstants();
  KivSetExtensionConstants();
  RegisterKivStandardSeries();
});

std::unique_ptr<TChart> Load(const QString& path) {
  auto chart = std::make_unique<TChart>(nullptr);
  TCustomAxisPanel* target = chart.get();
  LoadChartFromFile(target, path);
  return chart;
}

// The picture of a chart; kept as <name>.png when HOSTILE_PICTURES names a folder.
QImage Draw(TChart* chart, const char* name) {
  std::unique_ptr<TBitmap> b(chart->KivCreateBitmap());
  const QImage image = b ? b->Image() : QImage();
  if (const char* dir = std::getenv("HOSTILE_PICTURES")) image.save(QDir(dir).filePath(QString(name) + ".png"));
  return image;
}

// Not one colour: something was drawn.
bool HasDrawing(const QImage& image) {
  for (int y = 0; y < image.height(); y += 3)
    for (int x = 0; x < image.width(); x += 3)
      if (image.pixel(x, y) != image.pixel(0, 0)) return true;
  return false;
}
}  // namespace

TEST(HostileCharts, AGanttTaskOfADateNoCalendarHoldsDrawsWithAnEmptyLegendText) {
  std::unique_ptr<TChart> chart = Load(TEST_DATA_DIR "/gantt_date_out_of_range.kiv");
  ASSERT_EQ(chart->SeriesCount(), 1);
  auto* gantt = dynamic_cast<TGanttSeries*>(chart->Series(0));
  ASSERT_NE(gantt, nullptr);
  int outside = -1;
  for (int i = 0; i < gantt->Count(); ++i)
    if (!(gantt->XValue(i) >= MinDateTime && gantt->XValue(i) <= MaxDateTime)) outside = i;
  ASSERT_GE(outside, 0) << "the file has no date outside the calendar";
  QImage image;
  ASSERT_NO_THROW(image = Draw(chart.get(), "gantt"));
  EXPECT_TRUE(HasDrawing(image));
  // The other tasks keep their texts; the one outside the calendar has none of its own.
  EXPECT_FALSE(gantt->LegendString(outside == 0 ? 1 : 0, ltsLeftValue).isEmpty());
  EXPECT_EQ(gantt->LegendString(outside, ltsValue), QString());
}

// Sectors near the largest double: their angle overflows to infinity, whose cosine is NaN.
TEST(HostileCharts, APolarGridCellWhoseAngleIsNoNumberDrawsAsANullPoint) {
  std::unique_ptr<TChart> chart = Load(TEST_DATA_DIR "/polargrid_nan_to_int.kiv");
  ASSERT_EQ(chart->SeriesCount(), 1);
  auto* grid = dynamic_cast<TPolarGridSeries*>(chart->Series(0));
  ASSERT_NE(grid, nullptr);
  QImage image;
  ASSERT_NO_THROW(image = Draw(chart.get(), "polargrid"));
  EXPECT_TRUE(HasDrawing(image));
  int endless = 0;
  for (int i = 0; i < grid->Count(); ++i) {
    SCOPED_TRACE(i);
    if (std::isfinite(grid->XValue(i) * 360.0 / grid->NumSectors())) continue;
    ++endless;
    EXPECT_EQ(grid->CalcXPos(i), grid->CentreX);
    EXPECT_EQ(grid->CalcYPos(i), grid->CentreY);
  }
  EXPECT_GT(endless, 0) << "the file has no sector beyond the doubles";
  // Every other cell lies somewhere a canvas can take.
  for (int i = 0; i < grid->Count(); ++i) {
    EXPECT_LE(std::abs(grid->CalcXPos(i) - grid->CentreX), 1 << 28);
    EXPECT_LE(std::abs(grid->CalcYPos(i) - grid->CentreY), 1 << 28);
  }
}

// A colour grid whose axes cannot map it (values no axis can reach): its visible range is no
// number, and the cell positions must not come from one.
TEST(HostileCharts, AColorGridOnAnAxisOfNoNumberDraws) {
  std::unique_ptr<TChart> chart = Load(TEST_DATA_DIR "/colorgrid_nan_range.kiv");
  ASSERT_EQ(chart->SeriesCount(), 1);
  ASSERT_NE(dynamic_cast<TColorGridSeries*>(chart->Series(0)), nullptr);
  QImage image;
  ASSERT_NO_THROW(image = Draw(chart.get(), "colorgrid"));
  EXPECT_TRUE(HasDrawing(image));
}

// Titles, legends and marks drawn as HTML come from files: a faulty tag ends that text, and the
// chart still draws (an exception used to leave every paint).
TEST(HostileCharts, HtmlTextsWithAFaultyTagDrawUpToTheTag) {
  for (const char* text :
       {"ok<B", "ok<FONT FACE=\"Arial\">x</FONT>", "ok<FONT WEIGHT=HEAVY>x", "ok<FONT SIZE=huge>x"}) {
    SCOPED_TRACE(text);
    TChart chart(nullptr);
    chart.SetBounds(0, 0, 320, 240);
    chart.Title()->SetTextFormat(ttfHtml);
    chart.Title()->Text()->SetText(text);
    chart.Legend()->SetTextFormat(ttfHtml);
    auto* bar = new TBarSeries(&chart);
    bar->SetParentChart(&chart);
    bar->AddXY(0, 5, text, clRed);
    bar->AddXY(1, 7, text, clBlue);
    bar->Marks()->SetVisible(true);
    bar->Marks()->SetStyle(smsLabel);
    bar->Marks()->SetTextFormat(ttfHtml);
    QImage image;
    ASSERT_NO_THROW(image = Draw(&chart, "html"));
    EXPECT_TRUE(HasDrawing(image));
  }
}

// A gauge whose file holds a knob shadow of -2^31 (negated, it stays negative) or a total angle
// of 1E300 (no number of whole turns brings it below 360): both draw, and save as they loaded.
TEST(HostileCharts, ACircularGaugeOfExtremeSizesAndAnglesDrawsAndKeepsItsValues) {
  struct Case {
    const char* file;
    std::function<bool(TCircularGauge*)> kept;
  } cases[] = {
      {"circulargauge_shadow_intmin.kiv", [](TCircularGauge* g) { return g->Center()->Shadow()->HorizSize() == INT32_MIN; }},
      {"circulargauge_totalangle_1e300.kiv", [](TCircularGauge* g) { return g->TotalAngle() == 1e300; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::unique_ptr<TChart> chart = Load(QString(TEST_DATA_DIR "/") + c.file);
    ASSERT_EQ(chart->SeriesCount(), 1);
    auto* gauge = dynamic_cast<TCircularGauge*>(chart->Series(0));
    ASSERT_NE(gauge, nullptr);
    ASSERT_TRUE(c.kept(gauge)) << "the file does not hold the value";
    QImage image;
    ASSERT_NO_THROW(image = Draw(chart.get(), c.file));
    EXPECT_TRUE(HasDrawing(image));
    TMemoryStream saved;
    SaveChartToStream(chart.get(), saved, false, true);
    saved.SetPosition(0);
    auto again = std::make_unique<TChart>(nullptr);
    TCustomAxisPanel* target = again.get();
    LoadChartFromStream(target, saved);
    ASSERT_EQ(again->SeriesCount(), 1);
    EXPECT_TRUE(c.kept(dynamic_cast<TCircularGauge*>(again->Series(0))));
  }
}


// Mark margins from a file may be any integer, in any unit: the box they widen stays within a
// picture (before, 2^31-1 asked for a box of gigabytes, and pixel margins overflowed their sum),
// the marks still draw and the margins keep their values.
TEST(HostileCharts, MarkMarginsOfAnyIntegerDrawAndKeepTheirValues) {
  for (const TMarginUnits units : {maPercentFont, maPercentSize, maPixels}) {
    for (const int value : {INT32_MAX, INT32_MIN}) {
      SCOPED_TRACE(testing::Message() << "units " << int(units) << ", margins " << value);
      auto chart = std::make_unique<TChart>(nullptr);
      chart->SetBounds(0, 0, 400, 300);
      auto* bar = new TBarSeries(chart.get());
      chart->AddSeries(bar);
      bar->FillSampleValues(6);
      bar->Marks()->SetVisible(true);
      TMargins* margins = bar->Marks()->Margins();
      margins->SetUnits(units);
      margins->SetLeft(value);
      margins->SetTop(value);
      margins->SetRight(value);
      margins->SetBottom(value);
      QImage image;
      ASSERT_NO_THROW(image = Draw(chart.get(), "mark_margins"));
      // A mark box this wide may well cover the whole picture: drawn is all it can be.
      EXPECT_EQ(image.size(), QSize(400, 300));
      EXPECT_EQ(margins->Left(), value);
      EXPECT_EQ(margins->Bottom(), value);
      // Sizes as drawn: bounded (so that their sums stay in range), of the value's sign.
      margins->Calculate(400, 300, 16);
      for (const int size : {margins->SizeLeft(), margins->SizeTop(), margins->SizeRight(), margins->SizeBottom()}) {
        EXPECT_LE(std::abs(size), 1 << 16);
        EXPECT_EQ(size > 0, value > 0);
      }
    }
  }
}

// A series depth or z order as large as an int holds: its positions in depth keep their order
// instead of wrapping round, and the values stay as loaded.
TEST(HostileCharts, ASeriesDepthOrZOrderOfAnyIntegerKeepsItsDepthPositionsInOrder) {
  struct Case {
    int depth, zOrder;
  };
  for (const Case c : {Case{INT_MAX, -1}, Case{INT_MAX, 3}, Case{10, INT_MAX}, Case{INT_MAX, INT_MAX}}) {
    SCOPED_TRACE(testing::Message() << "Depth " << c.depth << ", ZOrder " << c.zOrder);
    TChart chart(nullptr);
    chart.SetBounds(0, 0, 320, 240);
    auto* bar = new TBarSeries(&chart);
    bar->SetParentChart(&chart);
    bar->AddXY(0, 5, "", clRed);
    bar->AddXY(1, 7, "", clBlue);
    bar->SetDepth(c.depth);
    bar->SetZOrder(c.zOrder);
    ASSERT_NO_THROW(Draw(&chart, "depth"));
    EXPECT_LE(bar->StartZ, bar->MiddleZ);
    EXPECT_LE(bar->MiddleZ, bar->EndZ);
    EXPECT_EQ(bar->Depth(), c.depth);
    EXPECT_EQ(bar->ZOrder(), c.zOrder);
  }
}

// A white 40 x 40 picture filled red through the clip `clip` sets on its canvas.
static QImage FilledThroughClip(const std::function<void(TKivCanvas3D&)>& clip, bool unclip) {
  QImage img(40, 40, QImage::Format_RGB32);
  img.fill(Qt::white);
  TCanvas device(&img);
  TKivCanvas3D canvas;
  canvas.SetUseBuffer(false);
  canvas.InitWindow(&device, nullptr, clWhite, false, TRect{0, 0, 40, 40});
  clip(canvas);
  canvas.Brush()->SetColor(clRed);
  canvas.FillRect(TRect{0, 0, 40, 40});
  if (unclip) canvas.UnClipRectangle();
  canvas.EndPaint();
  return img;
}

// A clip polygon as tall as a depth or size from a file makes it (millions of rows, past what a
// region is made of) still clips to its shape where the picture shows it: before, it clipped
// everything away and the memory for the region was lost. The region in force has no more rows
// than the picture: a gauge's colour band of a frame width from a file once made one 65,536 rows
// tall for every gradient it drew, which took minutes under the sanitizers.
TEST(HostileCharts, AClipPolygonFarTallerThanAnyPictureClipsToItsVisiblePart) {
  struct Case {
    const char* name;
    std::vector<TPoint> polygon;
    bool inverted;
    TPoint in, out;  // a pixel painted and one left as it was
  } cases[] = {
      {"tall band", {{5, -(1 << 30)}, {30, -(1 << 30)}, {30, 1 << 30}, {5, 1 << 30}}, false, {10, 20}, {35, 20}},
      // The slant within the picture: its edge crosses row 20 at x = 12.5, as the whole line does.
      {"slanted", {{5, -1000000}, {35, 3000000}, {5, 3000000}}, false, {10, 20}, {16, 20}},
      {"slanted, all but it", {{5, -1000000}, {35, 3000000}, {5, 3000000}}, true, {16, 20}, {10, 20}},
      {"far to either side", {{-(1 << 30), 10}, {1 << 30, 10}, {1 << 30, 30}, {-(1 << 30), 30}}, false, {20, 20}, {20, 5}},
      {"small", {{5, 5}, {30, 5}, {30, 30}, {5, 30}}, false, {20, 20}, {35, 35}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QRect clipped;
    const QImage img = FilledThroughClip(
        [&](TKivCanvas3D& canvas) {
          canvas.ClipPolygon(c.polygon.data(), int(c.polygon.size()) - 1, int(c.polygon.size()), c.inverted);
          clipped = canvas.ReferenceCanvas()->ClipRegion().boundingRect();
        },
        true);
    EXPECT_EQ(img.pixelColor(c.in.x, c.in.y), QColor(Qt::red));
    EXPECT_EQ(img.pixelColor(c.out.x, c.out.y), QColor(Qt::white));
    EXPECT_TRUE(QRect(-1, -1, 42, 42).contains(clipped)) << "region " << clipped.top() << " to " << clipped.bottom();
  }
}

// The same for an ellipse clip (a pointer or gauge of a size from a file): one that reaches past
// any picture still clips to its shape there. Before, nothing was drawn inside it.
TEST(HostileCharts, AnEllipseClipFarLargerThanAnyPictureClipsToItsVisiblePart) {
  constexpr int big = 1 << 29;
  struct Case {
    const char* name;
    TRect ellipse;
    bool inverted;
    TPoint in, out;  // a pixel painted and one left as it was
  } cases[] = {
      // Its lowest point at row 20: there its edge is as flat as a line.
      {"bottom edge", {20 - big, 20 - 2 * big, 20 + big, 20}, false, {20, 10}, {20, 30}},
      {"bottom edge, all but it", {20 - big, 20 - 2 * big, 20 + big, 20}, true, {20, 30}, {20, 10}},
      {"flat and far wider", {-2 * big, 10, 2 * big, 30}, false, {20, 20}, {20, 5}},
      {"small", {5, 5, 35, 35}, false, {20, 20}, {2, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QImage img =
        FilledThroughClip([&](TKivCanvas3D& canvas) { canvas.ClipEllipse(c.ellipse, c.inverted); }, !c.inverted);
    EXPECT_EQ(img.pixelColor(c.in.x, c.in.y), QColor(Qt::red));
    EXPECT_EQ(img.pixelColor(c.out.x, c.out.y), QColor(Qt::white));
  }
}

// Every corner of every triangle is a point of the series, and every point that is not a
// duplicate of another is a corner of some triangle.
static void ExpectSoundTriangles(TTriSurfaceSeries* tri) {
  ASSERT_TRUE(tri->TrianglesValid());
  std::set<int> corners;
  for (int t = 1; t <= tri->NumTriangles(); ++t)
    for (int c = 0; c < 3; ++c) {
      const int v = tri->TriangleVertex(t, c);
      ASSERT_GE(v, 0) << "triangle " << t;
      ASSERT_LT(v, tri->Count()) << "triangle " << t;
      corners.insert(v);
    }
  std::set<std::pair<double, double>> distinct;
  for (int i = 0; i < tri->Count(); ++i) distinct.insert({tri->XValue(i), tri->ZValues()->GetValue(i)});
  EXPECT_EQ(corners.size(), distinct.size());
}

// The closest pair holds the last point, and a duplicate found later moves that point into the
// duplicate's place: the pair follows it (before, the triangulation went on with a point no
// longer among those left and wrote past its order).
TEST(HostileCharts, ATriangulatedSurfaceWhoseClosestPairMovesForADuplicateTriangulatesAllItsPoints) {
  TChart chart(nullptr);
  chart.SetBounds(0, 0, 400, 300);
  auto* tri = new TTriSurfaceSeries(&chart);
  tri->SetParentChart(&chart);
  // (X, Z): point 4 repeats point 2; points 1 and 5 are the closest pair.
  const double xz[][2] = {{0, 0}, {5, 5}, {20, 0}, {5, 5}, {0, 0.1}};
  for (const auto& p : xz) tri->AddXYZ(p[0], 1, p[1]);
  ASSERT_NO_THROW(Draw(&chart, "trisurface_moved_pair"));
  ExpectSoundTriangles(tri);
  EXPECT_EQ(tri->NumTriangles(), 2);

  std::unique_ptr<TChart> loaded = Load(TEST_DATA_DIR "/trisurface_x_alternating_big.kiv");
  ASSERT_EQ(loaded->SeriesCount(), 1);
  auto* big = dynamic_cast<TTriSurfaceSeries*>(loaded->Series(0));
  ASSERT_NE(big, nullptr);
  ASSERT_NO_THROW(Draw(loaded.get(), "trisurface_alternating"));
  ExpectSoundTriangles(big);
}

// Function results over a source holding the largest double on every other point: the axis
// range is no number, and the shown range of the result must still end at its last point
// (before, drawing read one value past the list).
TEST(HostileCharts, AFunctionOverTheLargestDoublesShowsNoPointPastItsList) {
  std::unique_ptr<TChart> cumulative = Load(TEST_DATA_DIR "/cumulative_source_dmax_every_other.kiv");
  auto smoothing = std::make_unique<TChart>(nullptr);
  smoothing->SetBounds(0, 0, 1920, 1080);
  {
    auto* source = new TLineSeries(smoothing.get());
    source->SetParentChart(smoothing.get());
    for (int i = 0; i < 12; ++i) source->AddXY(i % 2 == 0 ? DBL_MAX : i, i % 2 == 0 ? DBL_MAX : i * i);
    auto* output = new TLineSeries(smoothing.get());
    output->SetParentChart(smoothing.get());
    output->SetFunction(new TSmoothingFunction(smoothing.get()));
    output->SetDataSource(source);
  }
  for (TChart* chart : {cumulative.get(), smoothing.get()}) {
    ASSERT_EQ(chart->SeriesCount(), 2);
    TChartSeries* output = chart->Series(1);
    ASSERT_NE(output->FunctionType(), nullptr);
    ASSERT_GT(output->Count(), 0);
    ASSERT_NO_THROW(Draw(chart, "function_dbl_max"));
    EXPECT_LT(output->LastValueIndex, output->Count());
    EXPECT_LE(output->FirstValueIndex, output->LastValueIndex);
  }
}

// A curve fit over points that share one X cannot compute. Set up through the program it says
// so and stays attached with an empty result; the chart then saves, and the file must open
// again with the fit empty and its reason kept (before, the whole file refused to load).
TEST(HostileCharts, AChartWithAFitThatCannotComputeOpensWithTheFitEmpty) {
  std::unique_ptr<TChart> chart;
  ASSERT_NO_THROW(chart = Load(TEST_DATA_DIR "/curvefit_one_x_saved.kiv"));
  ASSERT_EQ(chart->SeriesCount(), 2);
  TChartSeries* output = chart->Series(1);
  auto* fit = dynamic_cast<TCurveFittingFunction*>(output->FunctionType());
  ASSERT_NE(fit, nullptr);
  EXPECT_EQ(output->DataSource(), chart->Series(0));
  EXPECT_EQ(output->Count(), 0);
  EXPECT_EQ(fit->CalculationError(), "Cannot process fitting");
  QImage image;
  ASSERT_NO_THROW(image = Draw(chart.get(), "curvefit_one_x"));
  EXPECT_TRUE(HasDrawing(image));
  // As saved again by the program, it opens again.
  TMemoryStream saved;
  SaveChartToStream(chart.get(), saved);
  saved.SetPosition(0);
  auto again = std::make_unique<TChart>(nullptr);
  TCustomAxisPanel* target = again.get();
  ASSERT_NO_THROW(LoadChartFromStream(target, saved));
  ASSERT_EQ(again->SeriesCount(), 2);
  EXPECT_NE(again->Series(1)->FunctionType(), nullptr);
  // Asked for directly, the fit still says why it cannot; once the source allows it, it fits.
  EXPECT_THROW(fit->ReCalculate(), ChartException);
  EXPECT_EQ(output->Count(), 0);
  EXPECT_THROW(fit->SetPolyDegree(2), ChartException);
  EXPECT_EQ(output->Count(), 0);
  chart->Series(0)->AddXY(8, 3);
  chart->Series(0)->AddXY(9, 1);
  ASSERT_NO_THROW(fit->ReCalculate());
  EXPECT_GT(output->Count(), 0);
  EXPECT_EQ(fit->CalculationError(), QString());
}

// The mode of values with a NaN among them: a NaN equals no value, itself included, and the
// run count must still move past it (before, recalculating never ended).
TEST(HostileCharts, TheModeOfValuesWithANaNEnds) {
  std::unique_ptr<TChart> chart = Load(TEST_DATA_DIR "/mode_function_one_nan.kiv");
  ASSERT_EQ(chart->SeriesCount(), 2);
  TKivFunction* mode = chart->Series(1)->FunctionType();
  ASSERT_NE(dynamic_cast<TModeKivFunction*>(mode), nullptr);
  TDrawWatch watch(std::chrono::seconds(20), size_t(1) << 30);
  watch.Start("mode function over a NaN");
  ASSERT_NO_THROW(mode->ReCalculate());
  watch.Stop();
  ASSERT_GE(chart->Series(1)->Count(), 1);
  EXPECT_EQ(chart->Series(1)->YValue(0), 3);
  // NaNs are runs of one each, whatever their number; sorted, they go last.
  const double nan = std::nan("");
  struct Case {
    std::vector<double> values;
    double mode;
  } cases[] = {{{nan, 1, 2, 2}, 2}, {{nan, nan, nan, 5}, 5}, {{4, nan, 4, nan, 1, 1, 1}, 1}};
  for (const Case& c : cases) {
    TModeKivFunction f(nullptr);
    TChart owner(nullptr);
    auto* source = new TLineSeries(&owner);
    source->SetParentChart(&owner);
    for (size_t i = 0; i < c.values.size(); ++i) source->AddXY(double(i), c.values[i]);
    EXPECT_EQ(f.Calculate(source, -1, -1), c.mode);
  }
}

// A next task of 2^31 or of no number names no task: no connecting line, and no conversion of a
// value past an int (before, the conversion came before the range check).
TEST(HostileCharts, AGanttNextTaskPastAnyIndexDrawsNoConnection) {
  std::unique_ptr<TChart> chart = Load(TEST_DATA_DIR "/gantt_next_task_2p31.kiv");
  ASSERT_EQ(chart->SeriesCount(), 1);
  auto* gantt = dynamic_cast<TGanttSeries*>(chart->Series(0));
  ASSERT_NE(gantt, nullptr);
  ASSERT_EQ(gantt->NextTask()->GetValue(0), 2147483648.0);
  QImage image;
  ASSERT_NO_THROW(image = Draw(chart.get(), "gantt_next_task"));
  EXPECT_TRUE(HasDrawing(image));
}

// A function by X range over a source spread over far more periods than a chart could hold, or
// holding an X of no number: it ends (before, it stepped one period at a time through 1E12 of
// them, and never passed the point of no number). A date in year 10000 beside today's is a gap
// of some million days: each gets its zero.
TEST(HostileCharts, AFunctionByRangeOverAVastOrUnplaceableSourceEnds) {
  const double nan = std::nan("");
  struct Case {
    const char* name;
    std::vector<double> xs;
    int points;
  } cases[] = {{"vast", {0, 1, 1e12}, 4},
               {"no number", {0, 1, 2}, 3},
               {"year 10000", {45000, 45001, 2958476}, 2958476 - 45000 + 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TChart chart(nullptr);
    auto* source = new TLineSeries(&chart);
    source->SetParentChart(&chart);
    for (double x : c.xs) source->AddXY(x, 2);
    if (std::string(c.name) == "no number") source->XValues()->EditValues()[1] = nan;
    if (std::string(c.name) == "year 10000") source->XValues()->SetDateTime(true);
    auto* output = new TLineSeries(&chart);
    output->SetParentChart(&chart);
    auto* average = new TAverageKivFunction(&chart);
    average->BeginUpdate();
    average->SetPeriodStyle(psRange);
    average->SetPeriod(1);
    output->SetFunction(average);
    output->SetDataSource(source);
    TDrawWatch watch(std::chrono::seconds(20), size_t(1) << 30);
    watch.Start(std::string("function by range, ") + c.name);
    average->EndUpdate();
    watch.Stop();
    EXPECT_EQ(output->Count(), c.points);
    // Every source value is in some period: the averages that are not empty are its 2.
    int averaged = 0;
    for (int i = 0; i < output->Count(); ++i) averaged += output->YValue(i) == 2;
    EXPECT_GE(averaged, 2);
  }
}

// A chart of thousands of series keeps a count of the colours its series show, so that each new
// series finds a free colour without looking at all the others. Whatever changes a series'
// colour, moves it or frees it, the chart answers which colours are free as a look at every
// series does, and a loaded file gives its series the colours they had.
TEST(HostileCharts, TheFreeColoursOfAChartFollowEveryChangeOfItsSeries) {
  TComponent form(nullptr);
  auto* chart = new TChart(&form);
  auto* other = new TChart(&form);
  chart->SetName("Chart1");
  auto check = [&](const char* step) {
    std::vector<TColor> colours;
    for (int i = 0; i < 24; ++i) colours.push_back(chart->GetDefaultColor(i));
    for (TChartSeries* s : chart->SeriesList()) colours.push_back(s->GetSeriesColor());
    std::vector<TChartSeries*> asking(chart->SeriesList().begin(), chart->SeriesList().end());
    asking.push_back(nullptr);
    asking.push_back(other->SeriesCount() > 0 ? other->Series(0) : nullptr);
    for (TColor c : colours)
      for (TChartSeries* s : asking) {
        bool used = false;
        for (TChartSeries* t : chart->SeriesList()) used |= t != s && t->GetSeriesColor() == c;
        ASSERT_EQ(chart->IsFreeSeriesColor(c, false, s), !used) << step << ": colour " << c;
      }
  };
  std::vector<TChartSeries*> series;
  for (int i = 0; i < 30; ++i) {
    series.push_back(new TLineSeries(&form));
    series.back()->SetParentChart(chart);
  }
  check("added");
  // The palette runs out: the last series share its last colour.
  EXPECT_EQ(series[29]->GetSeriesColor(), series[28]->GetSeriesColor());
  series[0]->SetSeriesColor(clRed);
  series[1]->SetSeriesColor(series[2]->GetSeriesColor());
  check("coloured by the user");
  series[3]->SetSeriesColor(clDefault);
  check("back to automatic");
  series[4]->Assign(series[0]);
  check("assigned");
  series[5]->SetParentChart(other);
  check("moved to another chart");
  chart->ExchangeSeries(6, 7);
  delete series[8];
  chart->RemoveSeries(series[9]);
  check("exchanged, freed and removed");
  series[9]->SetSeriesColor(clLime);  // off the chart: no colour of it counts
  check("coloured off the chart");
  series[9]->SetParentChart(chart);
  check("back on the chart");
  chart->ChartPalette = {clBlue, clYellow, clLime};
  chart->ColorPaletteChanged();
  check("palette changed");

  // Through a file: the same colours, and the same free ones.
  std::vector<TColor> saved;
  for (TChartSeries* s : chart->SeriesList()) saved.push_back(s->GetSeriesColor());
  TMemoryStream stream;
  SaveChartToStream(chart, stream);
  for (TChartSeries* s : std::vector<TChartSeries*>(chart->SeriesList().begin(), chart->SeriesList().end())) delete s;
  check("all freed");
  EXPECT_TRUE(chart->IsFreeSeriesColor(clRed, false, nullptr));
  stream.SetPosition(0);
  TCustomAxisPanel* target = chart;
  LoadChartFromStream(target, stream);
  EXPECT_EQ(chart->SeriesCount(), int(saved.size()));
  std::vector<TColor> loaded;
  for (TChartSeries* s : chart->SeriesList()) loaded.push_back(s->GetSeriesColor());
  EXPECT_EQ(loaded, saved);
  check("loaded");
  delete chart;  // the series it listed no longer point at it
  series[5]->SetSeriesColor(clNavy);
  EXPECT_EQ(other->Series(0)->GetSeriesColor(), clNavy);
}
