// What a series does on its chart's axes: the visible index range, the value list of an axis,
// legend texts and sample values.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "KivConst.h"
#include "KivRecCanvas.h"
#include "PipelineChart.h"
#include "QtTestEnv.h"
#include "Random.h"

namespace {
struct SeriesAxes : ::testing::Test {
  TPipelineChart chart;
  TStubSeries* series = new TStubSeries;
  void SetUp() override {
    chart.AddSeries(series);
    chart.ChartArea = TRect{0, 0, 100, 100};
  }
  // Shows X from..to on the bottom axis over the chart rectangle.
  void View(double from, double to) {
    TChartAxis* b = chart.BottomAxis();
    b->SetMinMax(from, to);
    b->AdjustMaxMin();
    b->InternalCalcPositions();
  }
};
}  // namespace

TEST_F(SeriesAxes, VisibleRange) {
  struct Case {
    const char* name;
    std::vector<double> xs;
    TChartListOrder order;
    bool keepsEdge;
    int first, last;
  };
  const Case cases[] = {
      {"ascending", {5, 10, 15, 25}, loAscending, false, 1, 2},
      {"ascending, lines", {5, 10, 15, 25}, loAscending, true, 1, 3},
      // A line reaches the edge on a point there: the one after it stays out.
      {"point on the edge, lines", {5, 10, 20, 25}, loAscending, true, 1, 2},
      {"point on the edge", {5, 10, 20, 25}, loAscending, false, 1, 2},
      {"all inside", {11, 12, 13}, loAscending, false, 0, 2},
      {"all left", {1, 2, 3}, loAscending, false, -1, -1},
      // Every point at the right edge is shown, not only the first of equal ones.
      {"equal values at the edge", {5, 10, 10, 10, 20, 20, 30}, loAscending, false, 1, 5},
      {"equal values, lines", {5, 10, 10, 10, 20, 20, 30}, loAscending, true, 1, 5},
      // Any ordered list: from the first point at or past the low limit, to the last point
      // unless that one lies beyond the high limit.
      {"descending", {25, 15, 10, 5}, loDescending, false, 0, 3},
      {"descending, lines", {25, 15, 10, 5}, loDescending, true, 0, 3},
      {"descending past the edge", {30, 25, 22}, loDescending, false, 0, -1},
      {"descending past the edge, lines", {30, 25, 22}, loDescending, true, 0, 0},
      {"unordered: every point", {25, 5, 15}, loNone, false, 0, 2},
  };
  for (const Case& c : cases) {
    series->Clear();
    series->XValues()->SetOrder(c.order);
    for (double x : c.xs) series->AddXY(x, 1);
    series->KeepsEdgePoint = c.keepsEdge;
    View(10, 20);
    series->CalcFirstLastVisibleIndex();
    EXPECT_EQ(series->FirstValueIndex, c.first) << c.name;
    EXPECT_EQ(series->LastValueIndex, c.last) << c.name;
    EXPECT_EQ(series->VisibleCount(), c.first < 0 ? 0 : c.last - c.first + 1) << c.name;
  }
  // Without narrowing every point is shown.
  series->ComputesShownRange = false;
  series->CalcFirstLastVisibleIndex();
  EXPECT_EQ(series->FirstValueIndex, 0);
}

// A series that notes, for each point it draws, the pixels its own position helpers give and
// those of the context it was handed; the first point may move the live axes, as an event or a
// tool can while the chart draws.
class TProbeSeries : public TChartSeries {
 public:
  using TChartSeries::TChartSeries;
  std::function<void()> AtFirstPoint;
  struct TSeen {
    int X, Y, ContextX, ContextY;
    double BackX;
  };
  std::vector<TSeen> Seen;
  void DrawValue(const TChartDrawContext& context, int index) override {
    if (index == FirstValueIndex && AtFirstPoint) AtFirstPoint();
    const int x = CalcXPos(index);
    Seen.push_back({x, CalcYPos(index), context.HorizMap.CalcPosValue(XValue(index)),
                    context.VertMap.CalcPosValue(YValue(index)), XScreenToValue(x)});
  }
};

// Inside a drawing a series places its points by the pass's maps alone: moving the axes after
// the pass began changes nothing of it. Outside one it follows the axes as they are now.
TEST(SeriesPositions, ComeFromThePassWhileDrawingAndFromTheAxesOutside) {
  TPipelineChart chart;
  auto* probe = new TProbeSeries(nullptr);
  chart.AddSeries(probe);
  for (int i = 0; i < 5; ++i) probe->AddXY(i * 10, i * 5);
  probe->AtFirstPoint = [&] {
    for (auto [axis, range] : {std::pair{chart.BottomAxis(), 100.0}, std::pair{chart.LeftAxis(), 50.0}}) {
      axis->SetMinMax(-range, range);
      axis->AdjustMaxMin();
      axis->InternalCalcPositions();
    }
  };
  chart.Render();
  ASSERT_EQ(probe->Seen.size(), 5u);
  for (size_t i = 0; i < probe->Seen.size(); ++i) {
    const auto& seen = probe->Seen[i];
    EXPECT_EQ(seen.X, seen.ContextX) << i;
    EXPECT_EQ(seen.Y, seen.ContextY) << i;
    EXPECT_NEAR(seen.BackX, i * 10.0, 10.0 * 40 / std::max(1, chart.BottomAxis()->LengthPixels())) << i;
  }
  // The moved axes do place the points elsewhere, outside the drawing.
  EXPECT_NE(probe->CalcXPos(4), probe->Seen[4].X);
  EXPECT_EQ(probe->CalcXPos(4), chart.BottomAxis()->CalcPosValue(40));
  EXPECT_EQ(probe->CalcYPos(4), probe->CurrentContext().VertMap.CalcPosValue(20));
}

// A series drawn from a context of its own, with no chart at all, places its points by the
// context's maps.
TEST(SeriesPositions, DrawFromAHandMadeContextWithoutChart) {
  TProbeSeries probe(nullptr);
  probe.AddXY(0, 0);
  probe.AddXY(5, 10);
  probe.AddXY(10, 20);
  TKivRecordingCanvas canvas;
  TChartDrawContext context;
  context.Canvas = &canvas;
  context.HorizMap = TAxisMap::Make(0, 10, 0, 200, true);
  context.VertMap = TAxisMap::Make(0, 20, 0, 100, false);
  probe.Draw(context);
  ASSERT_EQ(probe.Seen.size(), 3u);
  const int xs[] = {0, 100, 200}, ys[] = {100, 50, 0};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(probe.Seen[i].X, xs[i]) << i;
    EXPECT_EQ(probe.Seen[i].Y, ys[i]) << i;
  }
}

TEST_F(SeriesAxes, AxisBinding) {
  series->AddXY(1, 2);
  EXPECT_EQ(series->ValueListOfAxis(chart.BottomAxis()), series->XValues());
  EXPECT_EQ(series->ValueListOfAxis(chart.LeftAxis()), series->YValues());
  EXPECT_EQ(series->ValueListOfAxis(chart.RightAxis()), nullptr);
  EXPECT_EQ(series->MandatoryAxis(), chart.LeftAxis());
  series->SetVertAxis(aRightAxis);
  auto* custom = static_cast<TChartAxis*>(chart.CustomAxes()->Add());
  series->SetCustomVertAxis(custom);
  EXPECT_EQ(series->GetVertAxis(), custom);
  series->SetCustomVertAxis(nullptr);
  EXPECT_EQ(series->GetVertAxis(), chart.LeftAxis());
  EXPECT_EQ(series->VertAxis(), aLeftAxis);

  // Choosing another axis lets go of the custom one: the series no longer scales it.
  auto* customH = static_cast<TChartAxis*>(chart.CustomAxes()->Add());
  series->SetCustomHorizAxis(customH);
  series->SetCustomVertAxis(custom);
  EXPECT_TRUE(series->AssociatedToAxis(customH));
  series->SetHorizAxis(aTopAxis);
  series->SetVertAxis(aRightAxis);
  EXPECT_FALSE(series->AssociatedToAxis(customH));
  EXPECT_FALSE(series->AssociatedToAxis(custom));
  EXPECT_EQ(series->ValueListOfAxis(custom), nullptr);
  EXPECT_EQ(series->CustomVertAxis(), nullptr);
  series->SetCustomHorizAxis(nullptr);
  EXPECT_EQ(series->HorizAxis(), aBottomAxis);

  // The custom choice without a custom axis draws on the bottom axis, and so scales it.
  series->SetHorizAxis(aCustomHorizAxis);
  EXPECT_EQ(series->GetHorizAxis(), chart.BottomAxis());
  EXPECT_TRUE(series->AssociatedToAxis(chart.BottomAxis()));
  // On both axes of a direction: every axis of it, custom ones too, never the depth axis.
  customH->SetHorizontal(true);
  series->SetHorizAxis(aBothHorizAxis);
  series->SetVertAxis(aBothVertAxis);
  for (TChartAxis* a : {chart.BottomAxis(), chart.TopAxis(), customH, chart.LeftAxis(), chart.RightAxis(), custom})
    EXPECT_TRUE(series->AssociatedToAxis(a)) << a->Horizontal();
  EXPECT_EQ(series->ValueListOfAxis(customH), series->XValues());
  EXPECT_FALSE(series->AssociatedToAxis(chart.DepthAxis()));

  // A series placed in pixels scales no axis.
  struct TPixelSeries : TStubSeries {
    bool UseAxis() const override { return false; }
  };
  auto* pixels = new TPixelSeries;
  chart.AddSeries(pixels);
  pixels->AddXY(1000, 2000);
  for (TChartAxis* a : {chart.BottomAxis(), chart.LeftAxis()}) EXPECT_FALSE(pixels->AssociatedToAxis(a));
  EXPECT_EQ(pixels->ValueListOfAxis(chart.LeftAxis()), nullptr);
}

TEST_F(SeriesAxes, LegendTexts) {
  series->SetPercentFormat("##0.## %");
  series->Add(1, "A");
  series->Add(3);
  const QString sep = QString(QChar(KivColumnSeparator));
  EXPECT_EQ(series->LegendString(0, ltsPlain), "A");
  EXPECT_EQ(series->LegendString(0, ltsRightPercent), QString("A") + sep + "25 %");
  EXPECT_EQ(series->LegendString(0, ltsLeftPercent), QString("25 %") + sep + "A");
  EXPECT_EQ(series->LegendString(1, ltsRightValue), "3");
  EXPECT_EQ(series->LegendString(1, ltsXAndValue), QString("1") + sep + "3");
  EXPECT_EQ(series->LegendString(1, ltsPercent), "75 %");
}

TEST_F(SeriesAxes, SampleValues) {
  TStubSeries fresh;
  fresh.FillSampleValues(0);
  EXPECT_EQ(fresh.Count(), 25);
  EXPECT_EQ(fresh.XValues()->GetValue(24), 24);
  for (int i = 0; i < fresh.Count(); ++i) EXPECT_GE(fresh.YValues()->GetValue(i), 0);
  fresh.SampleCount = 7;
  fresh.FillSampleValues(0);
  EXPECT_EQ(fresh.Count(), 7);
  try {
    fresh.FillSampleValues(-1);
    ADD_FAILURE();
  } catch (const ChartException& e) {
    EXPECT_EQ(e.Message(), KivMsg_FillSample);
  }
  // In a chart with values the samples span the chart's range.
  series->AddXY(100, 500);
  series->AddXY(200, 700);
  auto* other = new TStubSeries;
  chart.AddSeries(other);
  other->FillSampleValues(11);
  EXPECT_EQ(other->XValues()->GetValue(0), 100);
  EXPECT_EQ(other->XValues()->GetValue(10), 200);
  EXPECT_FALSE(other->HasManualData);

  // The generator is the process's: seeding it repeats a series' samples, which the sweeps over
  // every sample chart rely on to meet a fault again; the next fill draws new values.
  const auto ys = [](TStubSeries& s) {
    std::vector<double> v;
    for (int i = 0; i < s.Count(); ++i) v.push_back(s.YValues()->GetValue(i));
    return v;
  };
  sysutils::SetRandSeed(42);
  fresh.FillSampleValues(20);
  const std::vector<double> first = ys(fresh);
  fresh.FillSampleValues(20);
  const std::vector<double> next = ys(fresh);
  sysutils::SetRandSeed(42);
  fresh.FillSampleValues(20);
  EXPECT_EQ(ys(fresh), first);
  EXPECT_NE(next, first);

  // Random points outside design mode only where the program allows them.
  EXPECT_FALSE(fresh.CanAddRandomPoints());
  KivRandomAtRunTime = true;
  EXPECT_TRUE(fresh.CanAddRandomPoints());
  KivRandomAtRunTime = false;
}

TEST_F(SeriesAxes, LegendSymbolAndGallery) {
  auto* canvas = new TKivRecordingCanvas;
  chart.SetInternalCanvas(canvas);
  series->SetSeriesColor(clRed);
  series->Add(1);
  series->Add(2, "", clNone);
  const TRect r{10, 10, 20, 20};
  chart.LegendColor = clWhite;
  chart.AutoInvalidate = true;
  series->DrawLegend(-1, r);
  EXPECT_EQ(canvas->Log.filter("Rectangle").size(), 1);
  EXPECT_EQ(canvas->Brush()->Color(), clRed);
  EXPECT_TRUE(chart.AutoInvalidate);
  // A series brush that fills nothing gives a hollow symbol.
  series->Brush()->SetStyle(bsClear);
  series->DrawLegend(-1, r);
  EXPECT_EQ(canvas->Brush()->Style(), bsClear);
  series->Brush()->SetStyle(bsSolid);
  // A symbol in the legend's own colour gets an outline drawn over it.
  canvas->Log.clear();
  chart.LegendColor = clRed;
  series->DrawLegend(0, r);
  EXPECT_EQ(canvas->Log.filter("Rectangle").size(), 2);
  // A null point and the series of a chart colouring each point draw nothing.
  canvas->Log.clear();
  series->DrawLegend(1, r);
  series->SetColorEachPoint(true);
  series->DrawLegend(-1, r);
  EXPECT_TRUE(canvas->Log.filter("Rectangle").isEmpty());

  EXPECT_EQ(series->CreateSubGallery(), QStringList{"Normal"});
  series->PrepareForGallery(true);
  EXPECT_EQ(series->Count(), 4);
  EXPECT_EQ(series->Marks()->DrawEvery(), 2);
  EXPECT_EQ(series->GetSeriesColor(), chart.GetDefaultColor(0));
  series->PrepareForGallery(false);
  EXPECT_EQ(series->GetSeriesColor(), TColor(0xC0C0C0));
}
