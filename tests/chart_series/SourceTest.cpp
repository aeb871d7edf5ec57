// Data sources: validity, cycles, data-source components and the editors' series list.
#include <gtest/gtest.h>

#include <vector>

#include "KivChart.h"
#include "KivSeries.h"
#include "MessageDialog.h"
#include "ScopeGuard.h"
#include "SeriesTestUtil.h"
#include "StringList.h"

namespace {

struct SourceFixture : ::testing::Test {
  TTestChart chart;
  TTestSeries* a = new TTestSeries(&chart);
  TTestSeries* b = new TTestSeries(&chart);
  SourceFixture() {
    a->SetName("SeriesA");
    b->SetName("SeriesB");
    a->SetParentChart(&chart);
    b->SetParentChart(&chart);
  }
};

QString ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const ChartException& e) {
    return e.Message();
  }
  return QString();
}

TEST_F(SourceFixture, InvalidSourcesAreRefusedWithTheirMessages) {
  EXPECT_EQ(ErrorOf([&] { a->SetDataSource(a); }), "No valid DataSource: SeriesA");
  TTestSeries orphan;
  TComponent plain(nullptr);
  EXPECT_EQ(ErrorOf([&] { orphan.SetDataSource(&plain); }), "No ParentChart to validate DataSource");
  EXPECT_EQ(orphan.DataSource(), nullptr);
  b->SetDataSource(a);
  EXPECT_EQ(ErrorOf([&] { a->SetDataSource(b); }), "Circular Series dependences are not allowed");
  EXPECT_EQ(a->DataSource(), nullptr);
}

TEST_F(SourceFixture, TheSameSourceIsListedOnce) {
  auto* c = new TTestSeries(&chart);
  c->SetParentChart(&chart);
  c->DataSources().Add(a);
  c->DataSources().Add(a);
  c->DataSources().Add(b);
  EXPECT_EQ(c->DataSources().Count(), 2);
  EXPECT_EQ(a->LinkedSeries().size(), 1u);
  c->RemoveDataSource(b);
  EXPECT_TRUE(b->LinkedSeries().empty());
  EXPECT_EQ(c->DataSource(), a);
  c->DataSources().Add(b);
  c->RemoveDataSource(a);  // without its first source the series keeps none
  EXPECT_EQ(c->DataSources().Count(), 0);
  EXPECT_TRUE(a->LinkedSeries().empty());
  EXPECT_TRUE(b->LinkedSeries().empty());
}

TEST_F(SourceFixture, FreedSourceIsForgotten) {
  b->SetDataSource(a);
  a->SetParentChart(nullptr);
  delete a;
  a = nullptr;
  EXPECT_EQ(b->DataSource(), nullptr);
}

TEST_F(SourceFixture, ComponentSourceLoadsWhenActiveAndClearsWhenNot) {
  auto* source = new TTestSource(&chart);
  source->SetSeries(a);
  EXPECT_EQ(a->DataSource(), source);
  EXPECT_EQ(a->Count(), 0);
  source->Open();
  EXPECT_EQ(source->Loads, 1);
  EXPECT_EQ(ValuesText(a->YValues()), "10 20");
  EXPECT_TRUE(source->HasSeries(a));
  EXPECT_FALSE(source->HasSeries(b));
  source->Close();
  EXPECT_EQ(a->Count(), 0);
  source->SetSeries(nullptr);
  EXPECT_EQ(a->DataSource(), nullptr);
}

// A refresh reloads an active source unless the source itself is being read; what the chart
// is doing (reading a file only to check it, say) does not hold it back.
TEST_F(SourceFixture, RefreshLoadsAnActiveSourceThatIsNotBeingRead) {
  const struct {
    const char* Name;
    bool Active, Loading, ChartChecksOnly;
    int Loads;
  } cases[] = {
      {"inactive", false, false, false, 0},
      {"active", true, false, false, 1},
      {"active, being read", true, true, false, 0},
      {"active, chart reading a file to check it", true, false, true, 1},
  };
  struct TReadSource : TTestSource {
    using TTestSource::TTestSource;
    using TTestSource::ClearState;
    using TTestSource::SetState;
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.Name);
    auto* source = new TReadSource(&chart);
    source->SetSeries(a);
    if (k.Active) source->Open();
    source->Loads = 0;
    if (k.Loading) source->SetState(csLoading);
    chart.LoadCheckOnly = k.ChartChecksOnly;
    source->Refresh();
    chart.LoadCheckOnly = false;
    EXPECT_EQ(source->Loads, k.Loads);
    source->ClearState(csLoading);
    delete source;
  }
}

TEST_F(SourceFixture, SourceMovesToTheSeriesThatTakesIt) {
  auto* source = new TTestSource(a);
  source->SetSeries(a);
  source->Open();
  b->SetDataSource(source);
  EXPECT_EQ(source->Series(), b);
  EXPECT_EQ(source->Owner(), b);
  EXPECT_TRUE(source->Active());
  EXPECT_EQ(b->Count(), 2);
}

// A source taken from the series that owns it goes with its new owner: freeing the chart
// with both series afterwards, whichever series goes first, frees the source once and calls
// on nothing already freed, active or not.
TEST(SourceMove, SourceTakenFromItsOwningSeriesIsFreedWithTheChart) {
  for (const bool active : {true, false}) {
    for (const bool oldFirst : {true, false}) {
      SCOPED_TRACE(testing::Message() << (active ? "active" : "inactive") << (oldFirst ? ", old series freed first" : ", new owner freed first"));
      auto* chart = new TChart(nullptr);
      auto* old = new TLineSeries(chart);
      auto* taker = new TLineSeries(chart);
      // The chart frees its series in the order of its list.
      for (TChartSeries* s : oldFirst ? std::vector<TChartSeries*>{old, taker} : std::vector<TChartSeries*>{taker, old})
        chart->AddSeries(s);
      auto* source = new TKivSeriesSource(old);
      source->SetSeries(old);
      source->SetActive(active);
      taker->SetDataSource(source);
      ASSERT_EQ(source->Owner(), taker);
      EXPECT_EQ(source->Series(), taker);
      EXPECT_EQ(source->Active(), active);
      EXPECT_EQ(old->DataSource(), nullptr);
      delete chart;
    }
  }
}

// The chart tells a data-source component that its series let it go: the source forgets the
// series and no longer loads into it. Other components and sources of other series stay.
TEST_F(SourceFixture, ChartMakesARemovedSourceForgetItsSeries) {
  auto* source = new TTestSource(&chart);
  source->SetSeries(a);
  source->Open();
  chart.RemovedDataSource(b, source);
  EXPECT_EQ(source->Series(), a) << "not b's data source";
  chart.RemovedDataSource(a, b);
  EXPECT_EQ(a->DataSource(), source);
  chart.RemovedDataSource(a, source);
  EXPECT_EQ(source->Series(), nullptr);
  a->Clear();
  source->Refresh();
  EXPECT_EQ(a->Count(), 0);
}

// A series that lets its data-source component go, whichever way, is no longer that
// component's series: closing the component leaves the points the series got of its own, and
// opening it again loads nothing into it. A source further down the list stays linked.
TEST_F(SourceFixture, UnlinkedComponentSourceNoLongerTouchesTheSeries) {
  const std::function<void(TTestSource*)> unlinks[] = {
      [&](TTestSource*) { a->SetDataSource(nullptr); },
      [&](TTestSource* s) { a->RemoveDataSource(s); },
  };
  for (const auto& unlink : unlinks) {
    SCOPED_TRACE(&unlink - unlinks);
    auto* source = new TTestSource(&chart);
    source->SetSeries(a);
    source->Open();
    ASSERT_EQ(a->Count(), 2);
    unlink(source);
    EXPECT_EQ(a->DataSource(), nullptr);
    EXPECT_EQ(source->Series(), nullptr);
    a->Add(7);
    source->Close();
    EXPECT_EQ(ValuesText(a->YValues()), "7");
    source->Open();
    EXPECT_EQ(source->Loads, 1);
    EXPECT_EQ(ValuesText(a->YValues()), "7");
    delete source;
    a->Clear();
  }
  auto* first = new TTestSource(&chart);
  first->SetSeries(a);
  a->DataSources().Add(b);
  a->RemoveDataSource(b);
  EXPECT_EQ(first->Series(), a);
  EXPECT_EQ(a->DataSource(), first);
}

// However the link between a series and a data-source component was loosened before, the one
// freed first is forgotten by the other (no pointer left behind for a redraw or a delete). The
// source has no owner: an owner would tell its other components anyway.
TEST_F(SourceFixture, SeriesAndComponentSourceForgetEachOtherWhicheverGoesFirst) {
  struct Case {
    const char* Name;
    std::function<void(TTestSource*)> Loosen;
  } cases[] = {
      {"linked", [](TTestSource*) {}},
      {"series dropped the source", [&](TTestSource* s) { s->Series()->RemoveDataSource(s); }},
      {"source moved to another series", [&](TTestSource* s) { s->SetSeries(b); }},
      {"series took another source", [&](TTestSource* s) { s->Series()->SetDataSource(new TTestSource(&chart)); }},
  };
  for (const Case& c : cases) {
    for (const bool sourceFirst : {true, false}) {
      SCOPED_TRACE(testing::Message() << c.Name << (sourceFirst ? ", source freed first" : ", series freed first"));
      auto* series = new TTestSeries(&chart);
      series->SetParentChart(&chart);
      auto* source = new TTestSource;
      source->SetSeries(series);
      source->Open();
      c.Loosen(source);
      if (sourceFirst) {
        delete source;
        EXPECT_EQ(series->DataSources().IndexOf(source), -1);
        EXPECT_EQ(b->DataSources().IndexOf(source), -1);
        series->CheckDataSource();
        delete series;
      } else {
        delete series;
        EXPECT_TRUE(source->Series() == nullptr || source->Series() == b);
        source->Refresh();
        delete source;
      }
      b->SetDataSource(nullptr);
      b->DataSources().Clear();
    }
  }
}

// Opening and closing go through the source's own class: a source that opens a connection
// first is opened and closed so wherever the library does it.
TEST_F(SourceFixture, OpenAndCloseAreTheSourcesOwn) {
  struct TOwnSource : TTestSource {
    using TTestSource::TTestSource;
    int Opens = 0, Closes = 0;
    void Open() override {
      ++Opens;
      TTestSource::Open();
    }
    void Close() override {
      ++Closes;
      TTestSource::Close();
    }
  };
  auto* source = new TOwnSource(a);
  TKivSeriesSource* base = source;
  base->Open();
  EXPECT_EQ(source->Opens, 1);
  source->SetSeries(a);  // closes first
  EXPECT_EQ(source->Closes, 1);
  base->Open();
  // Taken over by another series: closed, moved, opened again.
  b->SetDataSource(source);
  EXPECT_EQ(source->Closes, 2);
  EXPECT_EQ(source->Opens, 3);
  EXPECT_TRUE(source->Active());
  base->Close();
  EXPECT_EQ(source->Closes, 3);
  EXPECT_FALSE(source->Active());
}

// A freed series only makes the source forget it; the source stays as active as it was and
// loads nothing until it has a series again.
TEST_F(SourceFixture, FreedSeriesLeavesTheSourceActive) {
  auto* series = new TTestSeries(&chart);
  series->SetParentChart(&chart);
  TTestSource source;
  source.SetSeries(series);
  source.Open();
  const int loads = source.Loads;
  delete series;
  EXPECT_EQ(source.Series(), nullptr);
  EXPECT_TRUE(source.Active());
  source.SetSeries(a);  // closed before it takes the new series
  EXPECT_FALSE(source.Active());
  source.Open();
  EXPECT_EQ(source.Loads, loads + 1);
  EXPECT_EQ(a->Count(), 2);
}

// The user's message box: an error box of its own (no owner window), no caption, the text cut
// to 1023 characters.
TEST(ShowMessageUser, ErrorBoxWithoutOwnerOrCaption) {
  std::vector<ui::TMessageBox> shown;
  const ui::TMessageBoxProc before = ui::SetMessageBoxProc([&](const ui::TMessageBox& box) {
    shown.push_back(box);
    return int(ui::mrOk);
  });
  sysutils::ScopeGuard restore([&] { ui::SetMessageBoxProc(before); });
  for (const int length : {5, 1023, 2000}) ShowMessageUser(QString(length, QChar('x')));
  ASSERT_EQ(shown.size(), 3u);
  const size_t lengths[] = {5, 1023, 1023};
  for (size_t i = 0; i < shown.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(shown[i].Type, ui::mtError);
    EXPECT_EQ(shown[i].Caption, "");
    EXPECT_EQ(shown[i].Text.size(), lengths[i]);
    EXPECT_TRUE(shown[i].WithoutOwner);
  }
}

TEST_F(SourceFixture, FillSeriesItemsListsTitlesOrNames) {
  b->SetTitle("Bee");
  auto* hidden = new TTestSeries(&chart);
  hidden->SetShowInEditor(false);
  hidden->SetParentChart(&chart);
  auto* unnamed = new TTestSeries(&chart);
  unnamed->SetParentChart(&chart);
  TStringList items;
  items.Add("kept");
  FillSeriesItems(&items, chart.SeriesList(), true);
  EXPECT_EQ(QString::fromStdString(items.CommaText()), "kept,SeriesA,Bee,Series4");
  EXPECT_EQ(items.GetObject(2), b);
  items.Clear();
  FillSeriesItems(&items, chart.SeriesList(), false);
  EXPECT_EQ(QString::fromStdString(items.CommaText()), "SeriesA,SeriesB,");
  // A designer lists the series an editor at run time leaves out.
  chart.SetDesigning(true);
  items.Clear();
  FillSeriesItems(&items, chart.SeriesList(), true);
  EXPECT_EQ(QString::fromStdString(items.CommaText()), "SeriesA,Bee,Series3,Series4");
  EXPECT_EQ(items.GetObject(2), hidden);
}

}  // namespace
