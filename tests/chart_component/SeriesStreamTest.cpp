// What a series keeps through a chart stream (titles, value list settings, axes, colours), and
// fast lines drawing in the colour their legend shows.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "KivChart.h"
#include "KivGanttBubble.h"
#include "KivSeries.h"
#include "KivStore.h"
#include "QtTestEnv.h"

namespace {

std::string TextOf(TCustomAxisPanel* chart) {
  TStringStream out;
  SaveChartToStream(chart, out, true, true);
  return out.DataString();
}

TEST(SeriesStream, TitlesDateTimeAndAxesSurviveTextForm) {
  TComponent form(nullptr);
  auto* chart = new TChart(&form);
  chart->SetName("Chart1");
  const QString titles[2] = {QStringLiteral("Pressure"), QStringLiteral("Temperatur °C")};
  for (int i = 0; i < 2; ++i) {
    auto* s = new TFastLineSeries(chart);
    s->SetName(QString("Series%1").arg(i + 1).toStdString());
    s->SetTitle(titles[i]);
    s->XValues()->SetDateTime(true);
    s->SetSeriesColor(i == 0 ? clRed : clBlue);
    chart->AddSeries(s);
    for (int x = 0; x < 5; ++x) s->AddXY(45000 + x / 24.0, x * (i + 1));
  }
  auto* line = static_cast<TFastLineSeries*>(chart->Series(1));
  line->SetVertAxis(aRightAxis);
  line->SetShowInLegend(false);
  line->SetDepth(7);
  line->SetValueFormat(QStringLiteral("0.0"));

  const std::string text = TextOf(chart);
  EXPECT_NE(text.find("Title = 'Pressure'"), std::string::npos) << text;
  EXPECT_NE(text.find("XValues.DateTime = True"), std::string::npos) << text;
  EXPECT_NE(text.find("VertAxis = aRightAxis"), std::string::npos) << text;
  EXPECT_NE(text.find("SeriesColor = clRed"), std::string::npos) << text;
  // Defaults stay out of the file.
  EXPECT_EQ(text.find("HorizAxis"), std::string::npos) << text;
  EXPECT_EQ(text.find("YValues.DateTime"), std::string::npos) << text;

  TComponent form2(nullptr);
  auto* loaded = new TChart(&form2);
  TCustomAxisPanel* target = loaded;
  TStringStream in(text);
  LoadChartFromStream(target, in);
  ASSERT_EQ(target->SeriesCount(), 2);
  for (int i = 0; i < 2; ++i) {
    TChartSeries* s = target->Series(i);
    SCOPED_TRACE(i);
    EXPECT_EQ(s->Title(), titles[i]);
    EXPECT_TRUE(s->XValues()->DateTime());
    EXPECT_FALSE(s->YValues()->DateTime());
    EXPECT_EQ(s->Count(), 5);
  }
  TChartSeries* second = target->Series(1);
  // Stored as the user's colour, read back as the user's, though the palette gives the same.
  EXPECT_EQ(target->Series(0)->SeriesColor(), clRed) << text;
  EXPECT_NE(TextOf(target).find("SeriesColor = clRed"), std::string::npos);
  EXPECT_EQ(second->VertAxis(), aRightAxis);
  EXPECT_EQ(second->HorizAxis(), aBottomAxis);
  EXPECT_FALSE(second->ShowInLegend());
  EXPECT_EQ(second->Depth(), 7);
  EXPECT_EQ(second->ValueFormat(), QStringLiteral("0.0"));
  EXPECT_EQ(second->PercentFormat(), KivMsg_DefPercentFormat);
}

// A fast line writes its own settings before its value lists; files that hold the lists first
// (as written before) load all the same, since the reader goes by name.
TEST(SeriesStream, FastLineWritesItsValuesLastAndReadsEitherOrder) {
  std::vector<std::string> names;
  for (const TPropInfo* p : TFastLineSeries::StaticClass()->Properties()) names.push_back(p->Name);
  ASSERT_GE(names.size(), 9u);
  EXPECT_EQ(std::vector<std::string>(names.end() - 9, names.end()),
            (std::vector<std::string>{"AutoRepaint", "DrawAllPoints", "IgnoreNulls", "InvertedStairs", "LinePen",
                                      "Stairs", "TreatNulls", "XValues", "YValues"}));
  // The line series keeps its lists where the series base puts them.
  std::vector<std::string> line;
  for (const TPropInfo* p : TLineSeries::StaticClass()->Properties()) line.push_back(p->Name);
  const auto at = [&](const char* name) { return std::find(line.begin(), line.end(), name) - line.begin(); };
  EXPECT_EQ(at("YValues"), at("XValues") + 1);
  EXPECT_LT(at("XValues"), at("Brush"));

  TComponent form(nullptr);
  auto* chart = new TChart(&form);
  chart->SetName("Chart1");
  auto* s = new TFastLineSeries(chart);
  s->SetName("Series1");
  s->SetAutoRepaint(false);
  s->SetStairs(true);
  s->XValues()->SetDateTime(true);
  chart->AddSeries(s);
  const std::string text = TextOf(chart);
  const size_t stairs = text.find("Stairs = True"), dates = text.find("XValues.DateTime = True");
  ASSERT_NE(stairs, std::string::npos) << text;
  ASSERT_NE(dates, std::string::npos) << text;
  EXPECT_LT(text.find("AutoRepaint = False"), stairs) << text;
  EXPECT_LT(stairs, dates) << text;

  // The same series with the lists first.
  std::string old = text, lists;
  for (const char* list : {"    XValues.", "    YValues."})
    for (size_t from; (from = old.find(list)) != std::string::npos;) {
      const size_t end = old.find('\n', from) + 1;
      lists += old.substr(from, end - from);
      old.erase(from, end - from);
    }
  const size_t firstOwn = old.find("    AutoRepaint");
  ASSERT_NE(firstOwn, std::string::npos) << old;
  old.insert(firstOwn, lists);
  ASSERT_NE(old, text);
  TComponent form2(nullptr);
  auto* loaded = new TChart(&form2);
  TCustomAxisPanel* target = loaded;
  TStringStream in(old);
  LoadChartFromStream(target, in);
  ASSERT_EQ(target->SeriesCount(), 1);
  auto* back = dynamic_cast<TFastLineSeries*>(target->Series(0));
  ASSERT_NE(back, nullptr);
  EXPECT_TRUE(back->XValues()->DateTime());
  EXPECT_FALSE(back->AutoRepaint());
  EXPECT_TRUE(back->Stairs());
  EXPECT_EQ(TextOf(target), text);
}

// A fast line writes its legend settings (ShowInLegend, Title) after its colour, not where the
// series base puts them; files with them first, as written before, load all the same.
TEST(SeriesStream, FastLineWritesTheLegendSettingsAfterTheColour) {
  const std::vector<std::string> order{
      "Active",        "Cursor",        "Depth",           "HorizAxis",        "Marks",        "ParentChart",
      "DataSource",    "PercentFormat", "SeriesColor",     "ShowInLegend",     "Title",        "ValueFormat",
      "VertAxis",      "XLabelsSource", "AfterDrawValues", "BeforeDrawValues", "OnAfterAdd",   "OnBeforeAdd",
      "OnClearValues", "OnClick",       "OnDblClick",      "OnGetMarkText",    "OnMouseEnter", "OnMouseLeave",
      "AutoRepaint",   "DrawAllPoints", "IgnoreNulls",     "InvertedStairs",   "LinePen",      "Stairs",
      "TreatNulls",    "XValues",       "YValues"};
  std::vector<std::string> published;
  for (const TPropInfo* p : TFastLineSeries::StaticClass()->Properties())
    if (std::find(order.begin(), order.end(), p->Name) != order.end()) published.push_back(p->Name);
  EXPECT_EQ(published, order);

  TComponent form(nullptr);
  auto* chart = new TChart(&form);
  chart->SetName("Chart1");
  auto* s = new TFastLineSeries(chart);
  s->SetName("Series1");
  chart->AddSeries(s);
  s->SetDepth(5);
  s->SetPercentFormat("0 %");
  s->SetShowInLegend(false);
  s->SetTitle("Flow");
  s->SetValueFormat("0.0");
  const std::string text = TextOf(chart);
  const size_t depth = text.find("    Depth = 5"), percent = text.find("    PercentFormat = '0 %'"),
               legend = text.find("    ShowInLegend = False"), title = text.find("    Title = 'Flow'"),
               format = text.find("    ValueFormat = '0.0'");
  ASSERT_NE(format, std::string::npos) << text;
  EXPECT_LT(depth, percent) << text;
  EXPECT_LT(percent, legend) << text;
  EXPECT_LT(legend, title) << text;
  EXPECT_LT(title, format) << text;

  // The legend settings first, right after the series' object line.
  std::string old = text, moved;
  for (size_t at : {title, legend}) {
    const size_t end = old.find('\n', at) + 1;
    moved = old.substr(at, end - at) + moved;
    old.erase(at, end - at);
  }
  const size_t object = old.find("  object Series1");
  ASSERT_NE(object, std::string::npos) << old;
  old.insert(old.find('\n', object) + 1, moved);
  ASSERT_NE(old, text);
  TComponent form2(nullptr);
  TCustomAxisPanel* target = new TChart(&form2);
  TStringStream in(old);
  LoadChartFromStream(target, in);
  ASSERT_EQ(target->SeriesCount(), 1);
  EXPECT_FALSE(target->Series(0)->ShowInLegend());
  EXPECT_EQ(target->Series(0)->Title(), "Flow");
  EXPECT_EQ(TextOf(target), text);
}

// Pixels of exactly this colour in the image.
int CountColor(const QImage& image, TColor color) {
  const QRgb want = qRgb(GetRValue(color), GetGValue(color), GetBValue(color));
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if ((image.pixel(x, y) & 0xFFFFFF) == (want & 0xFFFFFF)) ++n;
  return n;
}

struct ColorCase {
  const char* name;
  bool explicitColor;
};

class FastLineColor : public ::testing::TestWithParam<ColorCase> {};

TEST_P(FastLineColor, DrawsInItsSeriesColor) {
  TComponent form(nullptr);
  auto* chart = new TChart(&form);
  chart->SetBounds(0, 0, 400, 300);
  chart->SetView3D(false);
  chart->SetColor(clWhite);
  chart->Legend()->SetVisible(false);
  auto* s = new TFastLineSeries(&form);
  if (GetParam().explicitColor) s->SetSeriesColor(clRed);
  chart->AddSeries(s);
  for (int x = 0; x <= 40; ++x) s->AddXY(x, (x * 7) % 13);
  const TColor color = s->GetSeriesColor();
  ASSERT_NE(color, clBlack);
  chart->Draw();
  const QImage& image = chart->ControlImage();
  EXPECT_GT(CountColor(image, color), 200);
  EXPECT_EQ(s->LinePen()->Color(), color);
}

INSTANTIATE_TEST_SUITE_P(Colors, FastLineColor,
                         ::testing::Values(ColorCase{"Explicit", true}, ColorCase{"Automatic", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The chart recolouring a series keeps an automatic series automatic and gives a series coloured
// by hand the new colour as its own; a chart file keeps both as they are shown.
TEST(SeriesStream, RecolouredSeriesKeepTheirColoursInAFile) {
  TComponent form(nullptr);
  auto* chart = new TChart(&form);
  chart->SetName("Chart1");
  auto* automatic = new TFastLineSeries(&form);
  automatic->SetName("Automatic");
  chart->AddSeries(automatic);
  auto* byHand = new TFastLineSeries(&form);
  byHand->SetName("ByHand");
  chart->AddSeries(byHand);
  byHand->SetSeriesColor(clRed);
  const TColor teal = TColor(0x808000);
  automatic->ChangeInternalColor(teal);
  byHand->ChangeInternalColor(clNavy);
  EXPECT_EQ(automatic->SeriesColor(), clDefault);
  EXPECT_EQ(byHand->SeriesColor(), clNavy);
  for (const bool asText : {false, true}) {
    SCOPED_TRACE(asText ? "text" : "binary");
    TMemoryStream stream;
    SaveChartToStream(chart, stream, true, asText);
    stream.SetPosition(0);
    TCustomAxisPanel* loaded = nullptr;
    LoadChartFromStream(loaded, stream);
    ASSERT_NE(loaded, nullptr);
    std::unique_ptr<TCustomAxisPanel> owned(loaded);
    ASSERT_EQ(loaded->SeriesCount(), 2);
    auto* a = dynamic_cast<TFastLineSeries*>(loaded->Series(0));
    auto* h = dynamic_cast<TFastLineSeries*>(loaded->Series(1));
    ASSERT_TRUE(a && h);
    EXPECT_EQ(a->SeriesColor(), clDefault);
    EXPECT_EQ(h->SeriesColor(), clNavy);
    EXPECT_EQ(h->GetSeriesColor(), clNavy);
    EXPECT_EQ(h->LinePen()->Color(), clNavy);
  }
}

}  // namespace

namespace {
// Point-type series keep their marks on the points: a callout length of 0 is their default and
// stays out of the file; another length is written.
TEST(SeriesStream, PointSeriesMarksHaveNoCalloutByDefault) {
  for (TChartSeries* (*make)(TComponent*) : {
           +[](TComponent* o) -> TChartSeries* { return new TPointSeries(o); },
           +[](TComponent* o) -> TChartSeries* { return new TBubbleSeries(o); },
           +[](TComponent* o) -> TChartSeries* { return new TGanttSeries(o); },
       }) {
    TComponent form(nullptr);
    auto* chart = new TChart(&form);
    chart->SetName("Chart1");
    TChartSeries* s = make(chart);
    s->SetName("Series1");
    chart->AddSeries(s);
    SCOPED_TRACE(s->ClassType()->Name);
    EXPECT_EQ(s->Marks()->ArrowLength(), 0);
    EXPECT_EQ(TextOf(chart).find("Callout.Length"), std::string::npos) << TextOf(chart);
    s->Marks()->SetArrowLength(8);
    EXPECT_NE(TextOf(chart).find("Marks.Callout.Length = 8"), std::string::npos) << TextOf(chart);
  }
}
}  // namespace
