// The grid band tool: its hook on the axis, the bands it paints between the ticks, blending,
// the back colour of hatched bands, the registry and streaming.
#include <gtest/gtest.h>


#include "KivGridBandTool.h"
#include "KivRecCanvas.h"
#include "KivStore.h"
#include "QtTestEnv.h"
#include "ToolsChart.h"

namespace {
// Logs every rectangle with the brush and back colour it is filled with.
class TBandCanvas : public TKivRecordingCanvas {
 public:
  void Rectangle(int a, int b, int c, int d) override {
    Log << QString("Rect(%1,%2,%3,%4) %5 %6 %7")
               .arg(a)
               .arg(b)
               .arg(c)
               .arg(d)
               .arg(Brush()->Color(), 6, 16, QChar('0'))
               .arg(GetBackColor(), 6, 16, QChar('0'))
               .arg(int(Brush()->Style()));
  }
  using TKivRecordingCanvas::Rectangle;
};

struct GridBand : ::testing::Test {
  TToolsChart c;
  TGridBandTool* tool = nullptr;
  void SetUp() override {
    c.Chart->SetView3D(false);
    tool = c.Chart->Tools()->Add<TGridBandTool>();
    tool->SetAxis(c.Chart->LeftAxis());
    tool->Band1()->SetColor(clRed);
    tool->Band2()->SetColor(clBlue);
    c.Paint();
  }
  // Bands painted for hand-made tick pixels, through the axis' own hook.
  QStringList BandsFor(std::vector<int> ticks) {
    auto* canvas = new TBandCanvas;
    c.Chart->SetInternalCanvas(canvas);
    TChartAxis* axis = c.Chart->LeftAxis();
    axis->TickPositions = std::move(ticks);
    axis->DrawGridsHook(axis);
    return canvas->Log.filter("Rect(");
  }
  // The colour most pixels of a row across the plot have.
  static QColor RowColor(const QImage& image, const TRect& plot, int y) {
    std::map<QRgb, int> counts;
    for (int x = plot.Left + 2; x < plot.Right - 2; ++x) ++counts[image.pixel(x, y)];
    return QColor(std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) {
                    return a.second < b.second;
                  })->first);
  }
};
}  // namespace

TEST_F(GridBand, HookFollowsTheAxisAndLeavesWithTheTool) {
  TChartAxis* left = c.Chart->LeftAxis();
  TChartAxis* bottom = c.Chart->BottomAxis();
  EXPECT_TRUE(bool(left->DrawGridsHook));
  tool->SetAxis(bottom);
  EXPECT_FALSE(bool(left->DrawGridsHook));
  EXPECT_TRUE(bool(bottom->DrawGridsHook));
  // A hook someone else installed meanwhile is not the tool's to remove.
  bool foreignCalled = false;
  left->DrawGridsHook = [&](TChartAxis*) { foreignCalled = true; };
  delete tool;
  EXPECT_FALSE(bool(bottom->DrawGridsHook));
  ASSERT_TRUE(bool(left->DrawGridsHook));
  c.Paint();
  EXPECT_TRUE(foreignCalled);
  // A chart freed with a tool on its axis: the tool does not touch the freed axes.
  auto chart = std::make_unique<TChart>(nullptr);
  auto* owned = chart->Tools()->Add<TGridBandTool>();
  owned->SetAxis(chart->BottomAxis());
  chart.reset();
}

TEST_F(GridBand, BandsAlternateBetweenTheTicksWithLeadingAndTrailingBands) {
  TChartAxis* axis = c.Chart->LeftAxis();
  const int s = axis->StartPixel(), e = axis->EndPixel();
  const int a0 = c.Chart->PlotRect.Left + 1, a1 = c.Chart->PlotRect.Right + 1;
  auto rect = [&](int f, int g, const QString& colors) {
    return QString("Rect(%1,%2,%3,%4) %5").arg(a0).arg(f).arg(a1).arg(g + 1).arg(colors);
  };
  // Colours in the canvas' order: blue, green, red.
  const QString red = "0000ff", blue = "ff0000";
  struct Case {
    const char* name;
    std::vector<int> ticks;
    QStringList expected;
  };
  const Case cases[] = {
      {"no ticks", {}, {}},
      {"one tick", {s + 20}, {}},
      {"two ticks: the leading band only", {s + 20, s + 60}, {rect(s + 1, s + 20, red)}},
      {"three ticks", {s + 20, s + 60, s + 100},
       {rect(s + 1, s + 20, red), rect(s + 20, s + 60, blue), rect(s + 60, s + 100, red),
        rect(s + 100, e, blue)}},
      {"first tick at the axis start, last at its end", {s, s + 40, e},
       {rect(s, s + 40, red), rect(s + 40, e, blue)}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const QStringList bands = BandsFor(k.ticks);
    ASSERT_EQ(bands.size(), k.expected.size()) << bands.join("\n").toStdString();
    for (int i = 0; i < bands.size(); ++i) EXPECT_TRUE(bands[i].startsWith(k.expected[i])) << bands[i].toStdString();
  }
}

TEST_F(GridBand, ClearBandsAndInactiveToolPaintNothing) {
  TChartAxis* axis = c.Chart->LeftAxis();
  const int s = axis->StartPixel();
  const std::vector<int> ticks{s + 20, s + 60, s + 100};
  // One clear band leaves gaps: the other still paints.
  tool->Band2()->SetStyle(bsClear);
  EXPECT_EQ(BandsFor(ticks).size(), 2);
  tool->Band1()->SetStyle(bsClear);
  EXPECT_TRUE(BandsFor(ticks).isEmpty());
  tool->Band1()->SetStyle(bsSolid);
  tool->SetActive(false);
  EXPECT_TRUE(BandsFor(ticks).isEmpty());
}

TEST_F(GridBand, HatchedBandWithoutBackColourTakesTheBackWallColour) {
  c.Chart->BackWall()->SetColor(clYellow);
  tool->Band1()->SetStyle(bsDiagCross);
  tool->Band2()->SetBackColor(clLime);
  EXPECT_EQ(tool->BandBackColor(tool->Band1()), clYellow);
  EXPECT_EQ(tool->BandBackColor(tool->Band2()), clLime);
  const int s = c.Chart->LeftAxis()->StartPixel();
  const QStringList bands = BandsFor({s + 20, s + 60, s + 100});
  ASSERT_EQ(bands.size(), 4);
  EXPECT_TRUE(bands[0].endsWith(QString(" 0000ff 00ffff %1").arg(int(bsDiagCross)))) << bands[0].toStdString();
  EXPECT_TRUE(bands[1].endsWith(" ff0000 00ff00 0")) << bands[1].toStdString();
}

TEST_F(GridBand, PaintedRowsAlternateAndTransparencyMixesWithTheWall) {
  c.Chart->LeftAxis()->Grid()->SetVisible(false);
  c.Chart->LeftAxis()->SetMinMax(0, 100);
  c.Chart->LeftAxis()->SetDesiredIncrement(20);
  QImage image = c.Paint();
  const std::vector<int> ticks = c.Chart->LeftAxis()->TickPositions;
  ASSERT_EQ(ticks.size(), 6u);
  const TRect plot = c.Chart->PlotRect;
  // The ticks run from 100 at the top down to 0: bands between them from the top.
  for (size_t i = 1; i < ticks.size(); ++i) {
    const QColor expected = i % 2 == 1 ? QColor(Qt::red) : QColor(Qt::blue);
    EXPECT_EQ(RowColor(image, plot, (ticks[i - 1] + ticks[i]) / 2), expected) << i;
  }
  // Half transparent: half the band's red, half what lies under it.
  const int y = (ticks[0] + ticks[1]) / 2;
  tool->Band1()->SetStyle(bsClear);
  const QColor under = RowColor(c.Paint(), plot, y);
  tool->Band1()->SetStyle(bsSolid);
  tool->Band1()->SetTransparency(50);
  image = c.Paint();
  const QColor mixed = RowColor(image, plot, y);
  EXPECT_NEAR(mixed.red(), (255 + under.red()) / 2, 2);
  EXPECT_NEAR(mixed.green(), under.green() / 2, 2);
  EXPECT_NEAR(mixed.blue(), under.blue() / 2, 2);
  EXPECT_EQ(RowColor(image, plot, (ticks[1] + ticks[2]) / 2), QColor(Qt::blue));
}

TEST(GridBandTool, RegisteredWithItsTexts) {
  EXPECT_GE(KivToolTypes().IndexOf(TGridBandTool::StaticClass()), 0);
  TGridBandTool tool;
  EXPECT_EQ(tool.Description(), "Grid Band");
  EXPECT_EQ(tool.GetEditorClass(), "TGridBandToolEdit");
  EXPECT_EQ(tool.Band2()->Color(), clWhite);
  EXPECT_EQ(tool.Band1()->BackColor(), clNone);
}

// Every store of a band's transparency tells the band's owner, also one that keeps the value.
TEST(GridBandBrush, TransparencyNotifiesOnEveryStore) {
  int changes = 0;
  TGridBandBrush band([&] { ++changes; });
  band.SetTransparency(0);
  EXPECT_EQ(changes, 1);
  band.SetTransparency(40);
  EXPECT_EQ(band.Transparency(), 40);
  EXPECT_EQ(changes, 2);
  band.SetTransparency(40);
  EXPECT_EQ(changes, 3);
}

TEST_F(GridBand, StreamsBandsAndAxisAndCopiesTakeTheAxis) {
  tool->SetName("GridBand1");
  tool->Band1()->SetTransparency(30);
  tool->Band1()->Gradient()->SetVisible(true);
  tool->Band2()->SetStyle(bsCross);
  tool->Band2()->SetBackColor(clLime);
  for (bool textForm : {false, true}) {
    SCOPED_TRACE(textForm);
    TStringStream stream;
    SaveChartToStream(c.Chart.get(), stream, true, textForm);
    if (textForm) {
      for (const char* expected : {"TGridBandTool", "Band1.Transparency = 30", "Band2.BackColor = clLime"})
        EXPECT_NE(stream.DataString().find(expected), std::string::npos) << expected << stream.DataString();
    }
    stream.SetPosition(0);
    TChart loaded(nullptr);
    TCustomAxisPanel* target = &loaded;
    LoadChartFromStream(target, stream);
    ASSERT_EQ(loaded.Tools()->Count(), 1);
    auto* back = dynamic_cast<TGridBandTool*>(loaded.Tools()->Get(0));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Axis(), loaded.LeftAxis());
    EXPECT_TRUE(bool(loaded.LeftAxis()->DrawGridsHook));
    EXPECT_EQ(back->Band1()->Transparency(), 30);
    EXPECT_TRUE(back->Band1()->Gradient()->Visible());
    EXPECT_EQ(back->Band2()->Style(), bsCross);
    EXPECT_EQ(back->Band2()->BackColor(), clLime);
    EXPECT_EQ(back->Band1()->Color(), clRed);
  }
  TGridBandTool copy;
  copy.Assign(tool);
  EXPECT_EQ(copy.Band1()->Transparency(), 30);
  EXPECT_EQ(copy.Band2()->BackColor(), clLime);
  EXPECT_EQ(copy.Axis(), c.Chart->LeftAxis());
}

// A copy in the chart (as the tools page's Clone makes it) takes the bands and the axis, but the
// axis goes on painting the tool it was given to, until the copy is given the axis itself.
TEST_F(GridBand, CopyInTheChartLeavesTheHookToTheOriginal) {
  TChartAxis* left = c.Chart->LeftAxis();
  left->Grid()->SetVisible(false);
  left->SetMinMax(0, 100);
  left->SetDesiredIncrement(20);
  auto firstBand = [&] {
    std::unique_ptr<TBitmap> b(c.Chart->KivCreateBitmap());
    const auto& t = left->TickPositions;
    return RowColor(b->Image(), c.Chart->PlotRect, (t[0] + t[1]) / 2).rgb() & 0xFFFFFF;
  };
  TKivCustomTool* cloned = CloneChartTool(tool, tool->Owner());
  cloned->SetParentChart(tool->ParentChart());
  auto* copy = dynamic_cast<TGridBandTool*>(cloned);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Axis(), left);
  EXPECT_EQ(copy->Band1()->Color(), clRed);
  tool->Band1()->SetColor(clLime);
  EXPECT_EQ(firstBand(), 0x00FF00u);
  copy->Band1()->SetColor(clYellow);
  EXPECT_EQ(firstBand(), 0x00FF00u);
  // A plain Assign into a tool of the chart leaves the hook alone too.
  auto* third = c.Chart->Tools()->Add<TGridBandTool>();
  third->Assign(tool);
  third->Band1()->SetColor(clFuchsia);
  EXPECT_EQ(firstBand(), 0x00FF00u);
  // Given the axis, the copy paints it; freeing the copy leaves the original's hook gone with it
  // (the axis had one hook), and the original takes it back by setting its axis again.
  copy->SetAxis(left);
  EXPECT_EQ(firstBand(), 0xFFFF00u);
  delete copy;
  EXPECT_FALSE(bool(left->DrawGridsHook));
  tool->SetAxis(left);
  EXPECT_EQ(firstBand(), 0x00FF00u);
}
