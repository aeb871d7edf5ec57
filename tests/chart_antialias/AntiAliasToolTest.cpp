// The anti-alias tool: it puts its canvas under the chart, switches smoothing with Active,
// runs its filters after every drawing and streams them.
#include <gtest/gtest.h>

#include <QSet>

#include "ToolsChart.h"
#include "ComponentText.h"
#include "KivAntiAlias.h"
#include "KivLighting.h"
#include "QtTestEnv.h"

namespace {
// Pixels inside r of colours that the plain picture has nowhere: the blends of the line's
// edges with what lies under them.
int NewColours(const QImage& plain, const QImage& img, const TRect& r) {
  QSet<QRgb> known;
  for (int y = 0; y < plain.height(); ++y)
    for (int x = 0; x < plain.width(); ++x) known.insert(plain.pixel(x, y));
  int n = 0;
  for (int y = r.Top; y < r.Bottom; ++y)
    for (int x = r.Left; x < r.Right; ++x) n += !known.contains(img.pixel(x, y));
  return n;
}
// The inside of the plotting area, where only the grey-free series line is drawn.
TRect Inside(TChart* chart) {
  TRect r = chart->PlotRect;
  return TRect{r.Left + 3, r.Top + 3, r.Right - 3, r.Bottom - 3};
}
// The chart as a window shows it: drawn through its off-screen buffer.
QImage Screen(TChart* chart) {
  QImage img(chart->Width(), chart->Height(), QImage::Format_RGB32);
  img.fill(Qt::white);
  TCanvas target(&img);
  chart->Draw(&target, chart->GetRectangle());
  target.EndPaint();
  return img;
}
}  // namespace

TEST(AntiAliasTool, JoiningTheChartHandsItTheCanvasWhichStaysAfterTheTool) {
  TToolsChart c;
  c.Chart->SetView3D(false);
  c.Series->SetSeriesColor(clBlack);
  const QImage before = Screen(c.Chart.get());
  const QImage exported = c.Paint();

  auto* tool = c.Chart->Tools()->Add<TAntiAliasTool>();
  TAntiAliasCanvas* canvas = tool->AntiAliasCanvas();
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(c.Chart->Canvas(), canvas);
  EXPECT_TRUE(tool->AntiAlias());
  const QImage smooth = Screen(c.Chart.get());
  EXPECT_GT(NewColours(before, smooth, Inside(c.Chart.get())), 50);
  // A bitmap made of the chart is drawn without the buffer: not smoothed, and the screen
  // stays smoothed afterwards.
  EXPECT_EQ(c.Paint(), exported);
  EXPECT_EQ(Screen(c.Chart.get()), smooth);

  // Deactivated: smoothing off, the canvas stays. The picture the window keeps is given up, so
  // that the window draws the chart again rather than show the smoothed one.
  EXPECT_FALSE(canvas->ImageStale);
  tool->SetActive(false);
  EXPECT_TRUE(canvas->ImageStale);
  EXPECT_FALSE(tool->AntiAlias());
  EXPECT_EQ(canvas->AntiAlias(), aaNo);
  EXPECT_EQ(c.Chart->Canvas(), canvas);
  EXPECT_EQ(Screen(c.Chart.get()), before);

  tool->SetActive(true);
  delete tool;
  EXPECT_EQ(c.Chart->Canvas(), canvas);
  EXPECT_EQ(canvas->Tool, nullptr);
  EXPECT_EQ(Screen(c.Chart.get()), smooth);
}

TEST(AntiAliasTool, ACanvasHandedToAChartStaysThatChartsWhenTheToolMoves) {
  TToolsChart a, b;
  auto* tool = a.Chart->Tools()->Add<TAntiAliasTool>();
  TCanvas3D* first = a.Chart->Canvas();
  ASSERT_EQ(first, tool->AntiAliasCanvas());
  tool->SetParentChart(b.Chart.get());
  EXPECT_EQ(a.Chart->Canvas(), first);
  auto* second = dynamic_cast<TAntiAliasCanvas*>(b.Chart->Canvas());
  ASSERT_NE(second, nullptr);
  EXPECT_NE(static_cast<TCanvas3D*>(second), first);
  EXPECT_EQ(tool->AntiAliasCanvas(), second);
  tool->SetParentChart(nullptr);
  delete tool;  // frees neither chart's canvas
  EXPECT_EQ(b.Chart->Canvas(), second);
  EXPECT_EQ(second->Tool, nullptr);
  EXPECT_FALSE(a.Paint().isNull());
  EXPECT_FALSE(b.Paint().isNull());
}

TEST(AntiAliasTool, ToolWithoutChartFreesItsCanvas) {
  auto tool = std::make_unique<TAntiAliasTool>();
  ASSERT_NE(tool->AntiAliasCanvas(), nullptr);
  tool->SetAntiAlias(false);
  EXPECT_FALSE(tool->AntiAlias());
  tool.reset();  // the canvas goes with it (checked by the sanitizer builds)
}

TEST(AntiAliasTool, FiltersRunAfterEveryDrawingAlsoWithoutSmoothing) {
  TToolsChart c;
  c.Chart->SetView3D(false);
  auto* tool = c.Chart->Tools()->Add<TAntiAliasTool>();
  // Compared with the same drawing unsmoothed: smoothing alone may change a pixel.
  tool->SetAntiAlias(false);
  const QImage plain = c.Paint();
  tool->Filters()->Add<TInvertFilter>();
  const QImage inverted = c.Paint();
  ASSERT_EQ(plain.size(), inverted.size());
  for (const QPoint p : {QPoint(2, 2), QPoint(plain.width() / 2, plain.height() / 2)}) {
    const QRgb a = plain.pixel(p), b = inverted.pixel(p);
    EXPECT_EQ(qRed(b), 255 - qRed(a));
    EXPECT_EQ(qGreen(b), 255 - qGreen(a));
    EXPECT_EQ(qBlue(b), 255 - qBlue(a));
  }
}

TEST(AntiAliasTool, FilterItemsAreStoredOnlyWhenThereAreFilters) {
  TToolsChart c;
  auto* tool = c.Chart->Tools()->Add<TAntiAliasTool>();
  tool->SetName("AntiAlias1");
  EXPECT_FALSE(ComponentText(c.Chart.get()).contains("FilterItems"));

  tool->Filters()->Add<TInvertFilter>();
  auto* light = tool->Filters()->Add<TLightFilter>();
  light->Factor = 40;
  light->Style = lsSpotLight;
  const QString text = ComponentText(c.Chart.get());
  EXPECT_TRUE(text.contains("FilterItems"));

  TToolsChart d(0);
  while (d.Chart->SeriesCount() > 0) delete d.Chart->Series(0);
  ReadComponentText(text, d.Chart.get());
  TAntiAliasTool* read = nullptr;
  for (int i = 0; i < d.Chart->Tools()->Count(); ++i)
    if (auto* t = dynamic_cast<TAntiAliasTool*>(d.Chart->Tools()->Get(i))) read = t;
  ASSERT_NE(read, nullptr);
  ASSERT_EQ(read->Filters()->Count(), 2);
  EXPECT_NE(dynamic_cast<TInvertFilter*>(read->Filters()->Items(0)), nullptr);
  auto* readLight = dynamic_cast<TLightFilter*>(read->Filters()->Items(1));
  ASSERT_NE(readLight, nullptr);
  EXPECT_EQ(readLight->Factor, 40);
  EXPECT_EQ(readLight->Style, lsSpotLight);
}

// AntiAlias is written whenever it is False; an inactive tool writes a True too, since reading
// Active False switches smoothing off.
TEST(AntiAliasTool, AntiAliasIsStoredWhenFalseAndComesBackAsSaved) {
  struct Case {
    bool active, antiAlias;
    const char* line;  // nullptr: not written
  };
  const Case cases[] = {
      {true, true, nullptr},
      {true, false, "AntiAlias = False"},
      {false, false, "AntiAlias = False"},
      {false, true, "AntiAlias = True"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "Active " << k.active << " AntiAlias " << k.antiAlias);
    TAntiAliasTool tool;
    tool.SetName("AntiAlias1");
    tool.SetActive(k.active);
    tool.SetAntiAlias(k.antiAlias);
    const QString text = ComponentText(&tool);
    const QStringList written = PropertyLines(text).filter("AntiAlias =");
    if (k.line) {
      EXPECT_EQ(written, QStringList{k.line});
    } else {
      EXPECT_TRUE(written.isEmpty());
    }
    TAntiAliasTool read;
    ReadComponentText(text, &read);
    EXPECT_EQ(read.Active(), k.active);
    EXPECT_EQ(read.AntiAlias(), k.antiAlias);
  }
}
