// The series list and its groups, the tool list and the tool bases.
#include <gtest/gtest.h>

#include <vector>

#include "Classes.h"
#include "ComponentText.h"
#include "PipelineChart.h"
#include "QtTestEnv.h"

namespace {
struct Lists : ::testing::Test {
  TPipelineChart chart;
  TStubSeries* Add(const char* name) {
    auto* s = new TStubSeries;
    s->SetName(name);
    chart.AddSeries(s);
    return s;
  }
};
}  // namespace

TEST_F(Lists, GroupNamesAndActivity) {
  EXPECT_TRUE(chart.SeriesList().AllActive());
  TSeriesGroups* groups = chart.SeriesGroups();
  auto* g = static_cast<TSeriesGroup*>(groups->Add());
  EXPECT_EQ(g->Name(), "Group1");
  delete g;
  g = static_cast<TSeriesGroup*>(groups->Add());
  EXPECT_EQ(g->Name(), "Group1");
  // An empty group counts as active; gaSome never changes the members.
  EXPECT_EQ(g->Active(), gaYes);
  TStubSeries* a = Add("A");
  TStubSeries* b = Add("B");
  g->Add(a);
  g->Add(b);
  b->SetActive(false);
  EXPECT_EQ(g->Active(), gaSome);
  EXPECT_FALSE(chart.SeriesList().AllActive());
  g->SetActive(gaSome);
  EXPECT_TRUE(a->Active());
  g->Hide();
  EXPECT_EQ(g->Active(), gaNo);
  EXPECT_FALSE(a->Active());
  g->Show();
  EXPECT_TRUE(b->Active());
  chart.SeriesList().SetAllActive(false);
  EXPECT_EQ(g->Active(), gaNo);
}

TEST_F(Lists, FindingGroups) {
  TStubSeries* a = Add("A");
  TStubSeries* b = Add("B");
  TSeriesGroup* first = chart.SeriesList().AddGroup("Group1");
  TSeriesGroup* second = chart.SeriesList().AddGroup("Zone");
  second->Add(b);
  EXPECT_EQ(chart.SeriesGroups()->FindByName("group1", false), first);
  EXPECT_EQ(chart.SeriesGroups()->FindByName("group1", true), nullptr);
  EXPECT_EQ(chart.SeriesGroups()->FindByName("Zone", true), second);
  EXPECT_EQ(chart.SeriesGroups()->Contains(b), 1);
  EXPECT_EQ(chart.SeriesGroups()->Contains(a), -1);
  // Only a..z fold: a Cyrillic name matches only as written.
  TSeriesGroup* cyr = chart.SeriesList().AddGroup("Группа");
  EXPECT_EQ(chart.SeriesGroups()->FindByName("группа", false), nullptr);
  EXPECT_EQ(chart.SeriesGroups()->FindByName("Группа", false), cyr);
  // Exchanging two series of one group exchanges them in the group too.
  second->Add(a);
  chart.ExchangeSeries(a, b);
  EXPECT_EQ(chart.Series(0), b);
  EXPECT_EQ(second->Series()->Get(0), a);
  // A copied group copies the member list, not the series.
  TSeriesGroup* copy = chart.SeriesList().AddGroup("Copy");
  copy->Assign(second);
  EXPECT_EQ(copy->Name(), "Zone");
  EXPECT_EQ(copy->Series()->Count(), 2);
}

// Assigning a series list, through any persistent, copies its groups and not its series; any
// other source is refused.
TEST_F(Lists, AssigningASeriesListCopiesItsGroupsOnly) {
  TStubSeries* a = Add("A");
  chart.SeriesList().AddGroup("Zone")->Add(a);
  chart.SeriesList().AddGroup("Other");
  TPipelineChart other;
  auto* own = new TStubSeries;
  own->SetName("Own");
  other.AddSeries(own);
  other.SeriesList().AddGroup("Old");

  TPersistent& target = other.SeriesList();
  target.Assign(&chart.SeriesList());
  ASSERT_EQ(other.SeriesGroups()->Count(), 2);
  EXPECT_EQ(other.SeriesGroups()->Get(0)->Name(), "Zone");
  EXPECT_EQ(other.SeriesGroups()->Get(1)->Name(), "Other");
  ASSERT_EQ(other.SeriesList().Count(), 1);
  EXPECT_EQ(other.SeriesList().Get(0), own);
  EXPECT_EQ(chart.SeriesGroups()->Count(), 2);

  target.Assign(&target);
  EXPECT_EQ(other.SeriesGroups()->Count(), 2);
  EXPECT_THROW(target.Assign(chart.SeriesGroups()), EConvertError);
  EXPECT_EQ(other.SeriesGroups()->Count(), 2);
}

// Exchanging two series exchanges their places among their owner's components too (the order
// a form keeps them in); the components between them keep theirs.
TEST_F(Lists, ExchangeSeriesExchangesTheirComponentOrder) {
  struct Case {
    int first, second;
  };
  for (const Case c : {Case{0, 3}, Case{3, 0}, Case{1, 2}, Case{2, 2}}) {
    SCOPED_TRACE(testing::Message() << c.first << " " << c.second);
    TComponent form(nullptr);
    std::vector<TStubSeries*> series;
    std::vector<TComponent*> order;
    for (const char* name : {"S0", "S1", "S2", "S3"}) {
      auto* s = new TStubSeries(&form);
      s->SetName(name);
      chart.AddSeries(s);
      series.push_back(s);
      order.push_back(s);
      order.push_back(new TComponent(&form));  // something else of the form between them
    }
    chart.ExchangeSeries(series[size_t(c.first)], series[size_t(c.second)]);
    std::swap(order[size_t(2 * c.first)], order[size_t(2 * c.second)]);
    EXPECT_EQ(form.ComponentList(), order);
    EXPECT_EQ(chart.Series(c.first), series[size_t(c.second)]);
    // Components still find each other after the move: a freed one is forgotten by the chart.
    delete series[0];
    EXPECT_EQ(chart.SeriesIndexOf(series[0]), -1);
    EXPECT_EQ(chart.SeriesCount(), 3);
    chart.FreeAllSeries();
  }
}

TEST_F(Lists, SeriesToolAxesAndSeriesLifetime) {
  auto* tool = chart.Tools()->Add<TLogTool>();
  // Without series: bottom and left unless only the other side has active series.
  EXPECT_EQ(tool->GetHorizAxis(), chart.BottomAxis());
  TStubSeries* s = Add("A");
  s->SetHorizAxis(aTopAxis);
  s->SetVertAxis(aRightAxis);
  EXPECT_EQ(tool->GetHorizAxis(), chart.TopAxis());
  EXPECT_EQ(tool->GetVertAxis(), chart.RightAxis());
  tool->SetSeries(s);
  EXPECT_EQ(tool->GetVertAxis(), chart.RightAxis());
  chart.RemoveSeries(s);
  delete s;
  EXPECT_EQ(tool->Series(), nullptr);
}

TEST_F(Lists, ToolsFollowTheirChart) {
  int repaints = 0;
  struct Counter : TPipelineChart {
    int* Count;
    explicit Counter(int* c) : Count(c) {}
    void Invalidate() override { ++*Count; }
  } other(&repaints);
  auto* tool = chart.Tools()->Add<TLogTool>();
  EXPECT_EQ(chart.Tools()->Count(), 1);
  tool->SetParentChart(&other);
  EXPECT_EQ(chart.Tools()->Count(), 0);
  EXPECT_EQ(other.Tools()->Get(0), tool);
  repaints = 0;
  tool->SetParentChart(nullptr);
  EXPECT_EQ(other.Tools()->Count(), 0);
  EXPECT_EQ(repaints, 1);
  // An axis tool moves with its axis.
  auto* axisTool = new TAxisLogTool;
  axisTool->SetAxis(other.LeftAxis());
  EXPECT_EQ(other.Tools()->IndexOf(axisTool), 0);
  axisTool->SetAxis(chart.BottomAxis());
  EXPECT_EQ(other.Tools()->Count(), 0);
  EXPECT_EQ(chart.Tools()->Get(0), axisTool);
  delete tool;
}

TEST_F(Lists, AxisIdStreamsAndAnUnknownIdLeavesTheToolWithoutAxis) {
  RegisterClass<TAxisLogTool>();
  auto* tool = new TAxisLogTool(&chart);
  tool->SetName("Tool1");
  tool->SetAxis(chart.RightAxis());
  const QString text = ComponentText(tool);
  ASSERT_TRUE(text.contains("AxisID = 3")) << text.toStdString();
  delete tool;
  for (int id : {3, 6, -1, 100}) {
    QString changed = text;
    changed.replace("AxisID = 3", QString("AxisID = %1").arg(id));
    const QByteArray bytes = changed.toUtf8();
    TMemoryStream in, bin;
    in.Write(bytes.constData(), bytes.size());
    in.SetPosition(0);
    ObjectTextToBinary(in, bin);
    bin.SetPosition(0);
    TAxisLogTool read(&chart);
    read.SetParentChart(&chart);
    ReadComponent(bin, &read);
    EXPECT_EQ(read.Axis(), id == 3 ? chart.RightAxis() : nullptr) << id;
  }
}

// Series and tools made from a class: a series belongs to the chart's owner, a tool to the
// chart; both join the chart. A class that makes neither adds nothing.
TEST(ListsByClass, SeriesAndToolsMadeFromTheirClass) {
  TComponent form(nullptr);
  auto* chart = new TPipelineChart;
  form.InsertComponent(chart);
  TChartSeries* s = chart->AddSeries(TStubSeries::StaticClass());
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->Owner(), &form);
  EXPECT_EQ(chart->Series(0), s);
  EXPECT_EQ(s->ParentChart(), chart);
  TKivCustomTool* t = chart->Tools()->Add(TLogTool::StaticClass());
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->Owner(), chart);
  EXPECT_EQ(chart->Tools()->Get(0), t);
  EXPECT_EQ(t->ParentChart(), chart);
  const int components = form.ComponentCount();
  EXPECT_EQ(chart->AddSeries(TLogTool::StaticClass()), nullptr);
  EXPECT_EQ(chart->Tools()->Add(TStubSeries::StaticClass()), nullptr);
  EXPECT_EQ(chart->SeriesCount(), 1);
  EXPECT_EQ(chart->Tools()->Count(), 1);
  EXPECT_EQ(form.ComponentCount(), components);
}

TEST(EngineUnit, StartUpRegistersTheStreamedClasses) {
  for (const char* name : {"TChartAxisTitle", "TChartAxis", "TChartDepthAxis", "TSeriesMarks"})
    EXPECT_NE(GetClass(name), nullptr) << name;
}
