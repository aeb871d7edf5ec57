// A chart file holds what the user set, not what drawing computed: the sample chart of every
// registered class is saved, drawn and saved again, and the two files must be the same.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ChartReload.h"
#include "KiEngineAxis.h"
#include "KivChart.h"
#include "KivCircularGauge.h"
#include "KivConst.h"
#include "KivCumu.h"
#include "KivLinearGauge.h"
#include "KivPie.h"
#include "KivProCo.h"
#include "KivRose.h"
#include "KivSeries.h"
#include "KivStore.h"
#include "Numeric.h"
#include "QtTestEnv.h"
#include "SampleCharts.h"
#include "Streams.h"

// Named, so that its helpers meet no other test's in a unity batch.
namespace drawn_chart_file_test {
namespace {
const QtTestSetUp kTexts([] {
  KivSetConstants();
  KivSetExtensionConstants();
});

constexpr int kWidth = 400, kHeight = 300, kSamples = 8;

std::string Saved(TChart* chart, bool textForm) {
  TMemoryStream stream;
  SaveChartToStream(chart, stream, true, textForm);
  return std::string(reinterpret_cast<const char*>(stream.Memory()), size_t(stream.Size()));
}

// The lines of a that b lacks and the other way round, for a readable failure.
std::string LineDiff(const std::string& a, const std::string& b) {
  auto lines = [](const std::string& s) {
    std::vector<std::string> out;
    std::stringstream in(s);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
  };
  const std::vector<std::string> la = lines(a), lb = lines(b);
  std::string out;
  size_t i = 0;
  while (i < la.size() && i < lb.size() && la[i] == lb[i]) ++i;
  for (size_t k = i; k < la.size() && k < i + 6; ++k) out += "  before: " + la[k] + "\n";
  for (size_t k = i; k < lb.size() && k < i + 6; ++k) out += "  after:  " + lb[k] + "\n";
  return out;
}

// Samples whose drawing sets settings they own, each with what it writes; the test fails on any
// other sample that does, and on one listed here that no longer does.
struct OpenCase {
  const char* Sample;  // the sample's class name, as in its name
  const char* What;
};
const OpenCase kOpen[] = {
    {"TRadarSeries", "the spoke step as the horizontal axis' increment, the right axis' inversion"},
    {"TPolarGridSeries", "one sector's angle as the horizontal axis' increment"},
    {"TLinearGauge", "its axis' increment and ticks; a vertical gauge's marker and face direction"},
    {"TCircularGauge", "its axis' tick lengths and pens, its needle's length, its knob's and ranges' gradient angles"},
    {"TDeltaPointSeries", "its pointer's sizes, those of the last picture drawn"},
    {"TFunnelSeries", "its vertical axis hidden"},
    {"TVolumePipeSeries", "its vertical axis hidden"},
    {"TGaugeSeries", "its hand pen's mode: not-xor, as only the hand is redrawn on a new value"},
    {"TText3DTool", "its brush's back colour, the font colour"},
    {"TPageNumTool", "its shape's text: the page text last drawn"},
    {"TDataTableTool", "its Top: the place an automatic table takes under its axis"},
};

// Charts whose drawing in the middle of a mouse gesture sets settings they own, each with the
// line it adds to the file.
struct OpenGesture {
  const char* Gesture;
  const char* What;
  const char* Line;
  void (*Do)(TChart* chart);
};
const OpenGesture kOpenGestures[] = {
    {"a rubber band dragged out and let go too small to zoom",
     "its zoom pen's mode: not-xor, as the band is drawn twice to erase it", "Zoom.Pen.Mode = pmNotXor",
     [](TChart* chart) {
       const int x = chart->ChartAreaCenterX(), y = chart->ChartAreaCenterY();
       chart->MouseDown(mbLeft, ssLeft, x - 60, y - 60);
       chart->MouseMove(ssLeft, x + 60, y + 60);
       EXPECT_TRUE(chart->Zoom()->Active);
       std::unique_ptr<TBitmap>(chart->KivCreateBitmap());  // the band drawn with the chart
       chart->MouseMove(ssLeft, x - 58, y - 58);
       chart->MouseUp(mbLeft, 0, x - 58, y - 58);
     }},
};

bool IsOpen(const std::string& name) {
  for (const OpenCase& c : kOpen)
    if (*c.Sample != 0 && name.size() >= std::string(c.Sample).size() &&
        name.compare(name.size() - std::string(c.Sample).size(), std::string::npos, c.Sample) == 0)
      return true;
  return false;
}

// A clock shows the time it is drawn at: pictures drawn a moment apart show one time only when
// the clock is asked for its time, as a program may through its event.
void StopClocks(TCustomAxisPanel* chart) {
  for (int i = 0; i < chart->SeriesCount(); ++i)
    if (auto* clock = dynamic_cast<TClockSeries*>(chart->Series(i)))
      clock->OnGetTime = [](TClockSeries*, TDateTime& time) { time = 46000.4321; };
}

class DrawnChartFile : public ::testing::TestWithParam<TSampleChart> {};

TEST_P(DrawnChartFile, SavedAfterDrawingHoldsWhatItHeldBefore) {
  const TSampleChart& sample = GetParam();
  TPersistent* element = nullptr;
  const std::unique_ptr<TChart> chart = NewSampleChart(sample, kSamples, kWidth, kHeight, &element);
  ASSERT_NE(element, nullptr) << "no sample of " << sample.Name;
  const std::string text = Saved(chart.get(), true), binary = Saved(chart.get(), false);
  std::unique_ptr<TBitmap> picture(chart->KivCreateBitmap());
  ASSERT_NE(picture, nullptr);
  // Twice: a second paint starts from what the first left behind.
  picture.reset(chart->KivCreateBitmap());
  const std::string textAfter = Saved(chart.get(), true), binaryAfter = Saved(chart.get(), false);
  const bool same = text == textAfter && binary == binaryAfter;
  if (IsOpen(sample.Name)) {
    EXPECT_FALSE(same) << sample.Name << " now saves alike: take it off the open list";
    return;
  }
  EXPECT_EQ(binary == binaryAfter, text == textAfter) << "the two forms disagree";
  EXPECT_TRUE(same) << sample.Name << ": drawing changed the file\n" << LineDiff(text, textAfter);
}

// The same file loaded into a new chart draws the same picture, from either form.
TEST_P(DrawnChartFile, LoadedDrawsLikeTheSaved) {
  const TSampleChart& sample = GetParam();
  TPersistent* element = nullptr;
  const std::unique_ptr<TChart> chart = NewSampleChart(sample, kSamples, kWidth, kHeight, &element);
  ASSERT_NE(element, nullptr) << "no sample of " << sample.Name;
  for (bool textForm : {false, true}) {
    SCOPED_TRACE(textForm ? "text" : "binary");
    std::unique_ptr<TCustomAxisPanel> loaded = ReloadedChart(chart.get(), true, textForm);
    ASSERT_NE(loaded, nullptr);
    loaded->SetBounds(0, 0, kWidth, kHeight);
    StopClocks(chart.get());
    StopClocks(loaded.get());
    const std::unique_ptr<TBitmap> saved(chart->KivCreateBitmap()), back(loaded->KivCreateBitmap());
    ASSERT_TRUE(saved && back);
    EXPECT_TRUE(saved->Image() == back->Image())
        << sample.Name << ": the loaded chart draws otherwise; its file differs so:\n"
        << LineDiff(Saved(chart.get(), true), Saved(static_cast<TChart*>(loaded.get()), true));
  }
}

TEST(DrawnChartFile, AGestureChangesTheFileOnlyByWhatItsListSays) {
  for (const OpenGesture& g : kOpenGestures) {
    SCOPED_TRACE(g.Gesture);
    auto chart = std::make_unique<TChart>(nullptr);
    chart->SetName("Chart1");
    chart->SetBounds(0, 0, kWidth, kHeight);
    auto* line = new TLineSeries(chart.get());
    line->SetName("Series1");
    chart->AddSeries(line);
    line->FillSampleValues(kSamples);
    std::unique_ptr<TBitmap>(chart->KivCreateBitmap());
    const std::string before = Saved(chart.get(), true);
    g.Do(chart.get());
    std::unique_ptr<TBitmap>(chart->KivCreateBitmap());
    EXPECT_FALSE(chart->Zoomed);
    const std::string after = Saved(chart.get(), true);
    // The listed line, and nothing else, is new.
    std::string rest;
    std::stringstream in(after);
    int found = 0;
    for (std::string l; std::getline(in, l);) {
      if (l.find_first_not_of(' ') != std::string::npos && l.substr(l.find_first_not_of(' ')) == g.Line)
        ++found;
      else
        rest += l + "\n";
    }
    EXPECT_EQ(found, 1) << g.What << "\n" << LineDiff(before, after);
    EXPECT_EQ(rest, before) << LineDiff(before, rest);
  }
}

INSTANTIATE_TEST_SUITE_P(Registered, DrawnChartFile, ::testing::ValuesIn(RegisteredSampleCharts()),
                         [](const ::testing::TestParamInfo<TSampleChart>& info) { return info.param.Name; });

// A chart from chart text (the shared helper's name is taken by a neighbour in unity batches).
std::unique_ptr<TCustomAxisPanel> TextChart(const std::string& text) {
  TStringStream in(text);
  TCustomAxisPanel* loaded = nullptr;
  LoadChartFromStream(loaded, in);
  return std::unique_ptr<TCustomAxisPanel>(loaded);
}

std::unique_ptr<TChart> NewChart() {
  auto chart = std::make_unique<TChart>(nullptr);
  chart->SetName("Chart1");
  chart->SetBounds(0, 0, kWidth, kHeight);
  return chart;
}

QImage Drawn(TCustomAxisPanel* chart) {
  chart->SetBounds(0, 0, kWidth, kHeight);
  std::unique_ptr<TBitmap> picture(chart->KivCreateBitmap());
  return picture ? picture->Image() : QImage();
}

// DRAWNFILE_PICTURES=<folder> keeps the pictures to look at.
void Keep(const QImage& image, const char* name) {
  if (const char* dir = std::getenv("DRAWNFILE_PICTURES")) image.save(QString(dir) + "/" + name + ".png");
}

std::vector<QString> Labels(const TChartSeries* s) {
  std::vector<QString> out;
  for (int i = 0; i < s->Count(); ++i) out.push_back(s->PointLabels().GetLabel(i));
  return out;
}

// Small slices grouped into "Other" while drawing: saved after a paint, the points come back in
// their order with their colours, and the reloaded pie draws as the saved one did.
TEST(PieChartFile, GroupedSlicesKeepTheirPlaceAndColours) {
  const std::unique_ptr<TChart> chart = NewChart();
  auto* pie = new TPieSeries(chart.get());
  pie->SetName("Series1");
  chart->AddSeries(pie);
  const double values[] = {40, 5, 30, 3, 22};
  const char* names[] = {"A", "B", "C", "D", "E"};
  for (int i = 0; i < 5; ++i) pie->Add(values[i], names[i]);
  pie->OtherSlice()->SetStyle(poBelowPercent);
  pie->OtherSlice()->SetValue(10);
  const QImage before = Drawn(chart.get());
  ASSERT_FALSE(before.isNull());
  for (bool textForm : {false, true}) {
    SCOPED_TRACE(textForm ? "text" : "binary");
    std::unique_ptr<TCustomAxisPanel> loaded = ReloadedChart(chart.get(), true, textForm);
    ASSERT_EQ(loaded->SeriesCount(), 1);
    const TChartSeries* copy = loaded->Series(0);
    EXPECT_EQ(Labels(copy), (std::vector<QString>{"A", "B", "C", "D", "E"}));
    const QImage after = Drawn(loaded.get());
    Keep(before, "pie-saved");
    Keep(after, textForm ? "pie-loaded-text" : "pie-loaded-binary");
    EXPECT_TRUE(after == before) << "the reloaded pie draws otherwise";
    // And the original, drawn again, still matches too.
    EXPECT_TRUE(Drawn(chart.get()) == before);
  }
}

// A pie's slices go by index: its file stores the values and labels, not the X list it was filled
// with. A file written while pies still stored them loads with nothing lost and saves without.
TEST(PieChartFile, StoresNoXValuesAndStillReadsFilesThatDid) {
  const auto values = [](const TChartValueList* list) {
    return std::vector<double>(list->Values().begin(), list->Values().end());
  };
  for (bool older : {false, true}) {
    SCOPED_TRACE(older ? "file with X values" : "file of today");
    const std::unique_ptr<TChart> chart = NewChart();
    auto* pie = new TPieSeries(chart.get());
    pie->SetName("Series1");
    chart->AddSeries(pie);
    pie->UseNotMandatory = older;  // how such a file was written
    pie->AddXY(5, 10, "A");
    pie->AddXY(9, 20, "B");
    pie->AddXY(12, 30, "C");
    for (bool textForm : {false, true}) {
      SCOPED_TRACE(textForm ? "text" : "binary");
      std::unique_ptr<TCustomAxisPanel> loaded = ReloadedChart(chart.get(), true, textForm);
      ASSERT_EQ(loaded->SeriesCount(), 1);
      TChartSeries* copy = loaded->Series(0);
      EXPECT_EQ(values(copy->YValues()), (std::vector<double>{10, 20, 30}));
      EXPECT_EQ(Labels(copy), (std::vector<QString>{"A", "B", "C"}));
      if (!older) {
        EXPECT_EQ(values(copy->XValues()), (std::vector<double>{0, 1, 2}));
      }
      // Saved again, the loaded pie keeps its slices and drops the positions.
      std::unique_ptr<TCustomAxisPanel> again = ReloadedChart(loaded.get(), true, textForm);
      ASSERT_EQ(again->SeriesCount(), 1);
      EXPECT_EQ(values(again->Series(0)->YValues()), (std::vector<double>{10, 20, 30}));
      EXPECT_EQ(Labels(again->Series(0)), (std::vector<QString>{"A", "B", "C"}));
      EXPECT_EQ(values(again->Series(0)->XValues()), (std::vector<double>{0, 1, 2}));
    }
  }
}

// Each slice colours the pie's gradient while it draws; the gradient keeps the user's colours.
TEST(PieChartFile, TheSliceGradientKeepsItsOwnColours) {
  const std::unique_ptr<TChart> chart = NewChart();
  auto* pie = new TPieSeries(chart.get());
  chart->AddSeries(pie);
  for (int i = 0; i < 4; ++i) pie->Add(10 + i);
  pie->Gradient()->SetVisible(true);
  pie->Gradient()->SetStartColor(0x123456);
  pie->Gradient()->SetEndColor(0x654321);
  for (int bright : {0, 40}) {
    pie->SetGradientBright(bright);
    Drawn(chart.get());
    EXPECT_EQ(pie->Gradient()->StartColor(), 0x123456) << bright;
    EXPECT_EQ(pie->Gradient()->EndColor(), 0x654321) << bright;
  }
}

// A slice list grows with zeros up to the index written, even when 0 is written: a height list
// that is not empty draws the slices' sides.
TEST(PieChartFile, WritingZeroPastTheEndGrowsTheSliceList) {
  const std::unique_ptr<TChart> chart = NewChart();
  auto* pie = new TPieSeries(chart.get());
  chart->AddSeries(pie);
  for (int i = 0; i < 4; ++i) pie->Add(10 + i);
  pie->HeightPercents().Put(5, 0);
  pie->ExplodePercents().Put(2, 0);
  EXPECT_EQ(pie->HeightPercents().Count(), 6);
  EXPECT_EQ(pie->ExplodePercents().Count(), 3);
  EXPECT_EQ(pie->HeightPercents().Get(5), 0);
  chart->SetView3D(true);
  Drawn(chart.get());
  EXPECT_TRUE(pie->ExplodedDraw);
}

// The other slice's text reads "Other" until the user sets one; only a set text is written.
TEST(PieChartFile, TheOtherSlicesTextIsTheLibrarysUntilSet) {
  const std::unique_ptr<TChart> chart = NewChart();
  auto* pie = new TPieSeries(chart.get());
  pie->SetName("Series1");
  chart->AddSeries(pie);
  EXPECT_EQ(pie->OtherSlice()->Text(), QString(KivMsg_PieOther));
  EXPECT_EQ(Saved(chart.get(), true).find("OtherSlice.Text"), std::string::npos);
  pie->OtherSlice()->SetText("Rest");
  for (bool textForm : {false, true}) {
    std::unique_ptr<TCustomAxisPanel> loaded = ReloadedChart(chart.get(), false, textForm);
    EXPECT_EQ(static_cast<TPieSeries*>(loaded->Series(0))->OtherSlice()->Text(), "Rest");
  }
  // A file that never named the text groups under "Other", as it did before.
  const std::unique_ptr<TCustomAxisPanel> old = TextChart(
      "object Chart1: TChart\n"
      "  object Series1: TPieSeries\n"
      "    OtherSlice.Style = poBelowValue\n"
      "    OtherSlice.Value = 10.000000000000000000\n"
      "  end\n"
      "end\n");
  auto* oldPie = static_cast<TPieSeries*>(old->Series(0));
  EXPECT_EQ(oldPie->OtherSlice()->Text(), "Other");
  oldPie->Add(50, "Big");
  oldPie->Add(2, "Small");
  Drawn(old.get());
  ASSERT_EQ(oldPie->Count(), 3);
  EXPECT_EQ(oldPie->PointLabels().GetLabel(2), "Other");
}

// Drawing the dial gives its axis the tick pointers' lengths and pen, sizes its needle and turns
// its knob's shine; the file stores what was drawn, and a second paint draws the same.
TEST(CircularGaugeFile, DrawingStoresTheDialsAxisTicksNeedleAndKnob) {
  const std::unique_ptr<TChart> chart = NewChart();
  auto* dial = new TCircularGauge(chart.get());
  dial->SetName("Dial1");
  chart->AddSeries(dial);
  dial->SetValue(35);
  dial->Ticks()->SetVertSize(13);
  dial->Ticks()->Pen()->SetColor(clBlue);
  const QImage first = Drawn(chart.get());
  Keep(first, "dial");
  EXPECT_EQ(dial->Axis()->TickLength(), 13);
  EXPECT_EQ(dial->Axis()->Ticks()->Color(), clBlue);
  const int handSize = dial->Hand()->VertSize();
  EXPECT_EQ(handSize, dial->CalcDistance(100 - dial->Hand()->Distance()));
  const int shine = dial->Center()->Gradient()->Angle();
  EXPECT_EQ(shine, int(Round(dial->CalcValue(35))) + 90);
  const std::string text = Saved(chart.get(), true);
  for (const std::string& line : {"Hand.VertSize = " + std::to_string(handSize),
                                 "Center.Gradient.Angle = " + std::to_string(shine), std::string("TickLength = 13")})
    EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
  EXPECT_TRUE(Drawn(chart.get()) == first);
}

// A vertical gauge turns its largest-value marker to point left and shades its face across, and
// both stay so when it is turned back; a second paint draws the same.
TEST(LinearGaugeFile, AVerticalGaugeKeepsItsLeftMarkerAndCrossFace) {
  const std::unique_ptr<TChart> chart = NewChart();
  auto* gauge = new TLinearGauge(chart.get());
  gauge->SetName("Gauge1");
  chart->AddSeries(gauge);
  gauge->SetValue(60);
  gauge->SetHorizontal(false);
  gauge->Face()->GetGradient()->SetVisible(true);
  ASSERT_NE(gauge->MaxValueIndicator()->Style(), psLeftTriangle);
  ASSERT_NE(gauge->Face()->GetGradient()->Direction(), gdRightLeft);
  const QImage first = Drawn(chart.get());
  Keep(first, "vertical-gauge");
  EXPECT_EQ(gauge->MaxValueIndicator()->Style(), psLeftTriangle);
  EXPECT_EQ(gauge->Face()->GetGradient()->Direction(), gdRightLeft);
  const std::string text = Saved(chart.get(), true);
  EXPECT_NE(text.find("MaxValueIndicator.Style = psLeftTriangle"), std::string::npos) << text;
  EXPECT_TRUE(Drawn(chart.get()) == first);
  EXPECT_EQ(Saved(chart.get(), true), text) << "a second paint writes nothing new";
  gauge->SetHorizontal(true);
  Drawn(chart.get());
  EXPECT_EQ(gauge->MaxValueIndicator()->Style(), psLeftTriangle);
}

// The cumulative function always writes its period; a file that leaves it out was written when
// a period of 0 was left out, and reads 0.
TEST(CumulativeFile, ThePeriodIsAlwaysWrittenAndAFileWithoutItReadsZero) {
  const std::unique_ptr<TChart> chart = NewChart();
  auto* source = new TLineSeries(chart.get());
  source->SetName("Series1");
  chart->AddSeries(source);
  auto* total = new TLineSeries(chart.get());
  total->SetName("Series2");
  chart->AddSeries(total);
  auto* function = new TCumulative(chart.get());
  function->SetName("Function1");
  total->SetFunction(function);
  total->SetDataSource(source);
  ASSERT_EQ(function->Period(), 1);
  const std::string text = Saved(chart.get(), true);
  const size_t at = text.find("Period = ");
  ASSERT_NE(at, std::string::npos) << text;
  for (bool textForm : {false, true}) {
    std::unique_ptr<TCustomAxisPanel> loaded = ReloadedChart(chart.get(), false, textForm);
    auto* copy = dynamic_cast<TCumulative*>(loaded->FindComponent("Function1"));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Period(), 1);
  }
  std::string old = text;
  old.erase(old.rfind('\n', at) + 1, text.find('\n', at) - old.rfind('\n', at));
  ASSERT_EQ(old.find("Period = "), std::string::npos) << old;
  const std::unique_ptr<TCustomAxisPanel> loaded = TextChart(old);
  auto* copy = dynamic_cast<TCumulative*>(loaded->FindComponent("Function1"));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Period(), 0);
}

// Axis labels default to the library's number picture, and a file without one reads it.
TEST(AxisFile, TheValuesFormatDefaultsToTheLibrarysPicture) {
  const std::unique_ptr<TChart> chart = NewChart();
  TChartAxis* axis = chart->LeftAxis();
  const TPropInfo* p = GetPropInfo(axis, "AxisValuesFormat");
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->HasDefault);
  EXPECT_EQ(p->StrDefault, "#,##0.###");
  EXPECT_EQ(axis->AxisValuesFormat(), "#,##0.###");
  EXPECT_EQ(Saved(chart.get(), true).find("AxisValuesFormat"), std::string::npos);
  axis->SetAxisValuesFormat("");
  for (bool textForm : {false, true}) {
    std::unique_ptr<TCustomAxisPanel> loaded = ReloadedChart(chart.get(), false, textForm);
    EXPECT_EQ(loaded->LeftAxis()->AxisValuesFormat(), "");
    EXPECT_EQ(loaded->BottomAxis()->AxisValuesFormat(), "#,##0.###");
  }
}
}  // namespace
}  // namespace drawn_chart_file_test
