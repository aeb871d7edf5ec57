// What a chart file holds as the chart's children and how a load tells an empty stream.
#include <gtest/gtest.h>

#include <memory>

#include "Classes.h"
#include "KiEngine.h"
#include "KiEngineList.h"
#include "KivChart.h"
#include "KivConst.h"
#include "KivSeries.h"
#include "KivStore.h"

namespace {

const bool kRegistered = [] {
  for (const TClassInfo* cls : {TLineSeries::StaticClass(), TChartSeries::StaticClass()})
    if (GetClass(cls->ClassName()) == nullptr) RegisterClass(cls);
  return true;
}();

std::string Text(TCustomAxisPanel* chart) {
  TStringStream out;
  SaveChartToStream(chart, out, true, true);
  return out.DataString();
}

TLineSeries* AddLine(TComponent* owner, TCustomAxisPanel* chart, const char* name, double y) {
  auto* s = new TLineSeries(owner);
  s->SetName(name);
  chart->AddSeries(s);
  s->AddXY(0, y);
  s->AddXY(1, y + 1);
  return s;
}

}  // namespace

// Every series of the chart goes into the file, whoever owns it (the form, the chart, nobody),
// except one that another part made for itself; loading brings them back into the chart.
TEST(ChartChildren, EverySeriesButInternalOnesTravelsWithTheChart) {
  TComponent form(nullptr);
  auto* chart = new TChart(&form);
  chart->SetName("Chart1");
  AddLine(&form, chart, "FormSeries1", 1);
  AddLine(&form, chart, "FormSeries2", 5);
  AddLine(chart, chart, "ChartSeries", 9);
  std::unique_ptr<TLineSeries> orphan(AddLine(nullptr, chart, "Orphan", 20));
  std::unique_ptr<TLineSeries> internal(AddLine(nullptr, chart, "Internal", 30));
  internal->SetInternalUse(true);

  TStringStream file;
  SaveChartToStream(chart, file, true, false);
  file.SetPosition(0);
  TComponent otherForm(nullptr);
  TCustomAxisPanel* loaded = new TChart(&otherForm);
  LoadChartFromStream(loaded, file);

  const char* const expected[] = {"FormSeries1", "FormSeries2", "ChartSeries", "Orphan"};
  ASSERT_EQ(loaded->SeriesCount(), 4);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(expected[i]);
    TChartSeries* s = loaded->Series(i);
    EXPECT_EQ(s->Name(), expected[i]);
    EXPECT_EQ(s->ParentChart(), loaded);
    EXPECT_EQ(s->Owner(), loaded);
    ASSERT_EQ(s->Count(), 2);
    EXPECT_EQ(s->YValue(0), chart->Series(i)->YValue(0));
  }
  chart->RemoveSeries(orphan.get());
  chart->RemoveSeries(internal.get());
}

// The chart shows its series list and tools as read-only properties; the file stays as it was
// (neither is written, the series and tools are children).
TEST(ChartChildren, SeriesListAndToolsArePublishedReadOnly) {
  TComponent form(nullptr);
  auto* chart = new TChart(&form);
  chart->SetName("Chart1");
  AddLine(&form, chart, "Series1", 1);
  chart->SeriesList().AddGroup("Group1")->Add(chart->Series(0));
  auto* tool = new TKivCustomTool(&form);
  tool->SetName("Tool1");
  tool->SetParentChart(chart);

  const struct {
    const char* name;
    TPersistent* object;
  } cases[] = {{"SeriesList", &chart->SeriesList()}, {"Tools", chart->Tools()}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TPropInfo* p = GetPropInfo(chart, c.name);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Kind, TPropKind::Class);
    EXPECT_EQ(p->GetObj(chart), c.object);
    EXPECT_FALSE(p->SetObj);
    EXPECT_FALSE(p->IsStored(chart));
  }
  const std::string text = Text(chart);
  EXPECT_EQ(text.find("SeriesList"), std::string::npos) << text;
  EXPECT_EQ(text.find("Tools"), std::string::npos) << text;
  EXPECT_NE(text.find("object Series1: TLineSeries"), std::string::npos) << text;
  EXPECT_NE(text.find("object Tool1: TKivCustomTool"), std::string::npos) << text;
  chart->Tools()->Remove(tool);
}

// Only a stream without any byte is empty; one read to its end is simply not a chart file.
TEST(ChartChildren, OnlyAZeroLengthStreamIsEmpty) {
  TComponent form(nullptr);
  auto* chart = new TChart(&form);
  AddLine(&form, chart, "Series1", 1);
  TStringStream saved;
  SaveChartToStream(chart, saved, true, false);
  const struct {
    const char* name;
    std::string bytes;
    bool atEnd;
    QString message;
  } cases[] = {{"zero length", std::string(), false, KivMsg_EmptyKivFile},
               {"read to its end", saved.DataString(), true, KivMsg_WrongKivFileFormat}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TStringStream in(c.bytes);
    if (c.atEnd) in.SetPosition(in.Size());
    TCustomAxisPanel* target = new TChart(&form);
    try {
      LoadChartFromStream(target, in);
      ADD_FAILURE() << "loaded";
    } catch (const ChartException& e) {
      EXPECT_EQ(QString::fromStdString(e.what()), c.message);
    }
  }
}
