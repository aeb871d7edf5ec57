// Points, colours, labels, deletion, the update bracket and linked series.
#include <gtest/gtest.h>

#include "KivGanttBubble.h"
#include "SeriesTestUtil.h"
#include "SysErrors.h"

namespace {

struct SeriesFixture : ::testing::Test {
  TTestChart chart;
  TTestSeries* series = new TTestSeries(&chart);
  SeriesFixture() {
    series->SetName("Series1");
    series->SetParentChart(&chart);
  }
};

TEST_F(SeriesFixture, AddXYKeepsXOrderAndCarriesColoursAndLabels) {
  series->AddXY(3, 30, "c", clRed);
  series->AddXY(1, 10, "a");
  series->AddXY(2, 20, "b", clBlue);
  series->AddXY(2, 21, "b2");  // behind the equal X
  EXPECT_EQ(ValuesText(series->XValues()), "1 2 2 3");
  EXPECT_EQ(ValuesText(series->YValues()), "10 20 21 30");
  EXPECT_EQ(LabelsText(series), "a,b,b2,c");
  EXPECT_EQ(series->InternalColor(0), clDefault);
  EXPECT_EQ(series->InternalColor(1), clBlue);
  EXPECT_EQ(series->InternalColor(3), clRed);
}

TEST_F(SeriesFixture, VetoedPointLeavesEverythingUnchanged) {
  series->AddXY(1, 1);
  series->OnBeforeAdd = [](TChartSeries*) { return false; };
  EXPECT_EQ(series->AddXY(2, 2, "x", clRed), -1);
  EXPECT_EQ(series->Count(), 1);
  EXPECT_EQ(series->PointColors(), nullptr);
  EXPECT_EQ(series->PointLabels().Count(), 0);
}

TEST_F(SeriesFixture, ColourAndLabelListsStayAbsentUntilUsed) {
  for (int i = 0; i < 10; ++i) series->Add(i);
  EXPECT_EQ(series->PointColors(), nullptr);
  EXPECT_TRUE(series->PointLabels().Empty());
  series->SetValueColor(5, clDefault);  // nothing to store
  EXPECT_EQ(series->PointColors(), nullptr);
  series->SetValueColor(5, clGreen);
  ASSERT_NE(series->PointColors(), nullptr);
  EXPECT_EQ(series->PointColors()->size(), 10u);
  EXPECT_EQ(std::count(series->PointColors()->begin(), series->PointColors()->end(), clDefault), 9);
  series->SetSeriesColor(clNavy);
  EXPECT_EQ(series->GetValueColor(4), clNavy);
  EXPECT_EQ(series->GetValueColor(5), clGreen);
}

TEST_F(SeriesFixture, NullPoints) {
  series->AddNull(5);
  series->AddNull(QStringLiteral("gap"));
  series->AddNullXY(7, 3);
  series->Add(1);
  EXPECT_TRUE(series->IsNull(0));
  EXPECT_EQ(series->YValue(0), 5);
  EXPECT_TRUE(series->IsNull(1));
  EXPECT_EQ(series->GetXLabel(1), "gap");
  EXPECT_TRUE(series->IsNull(3));  // X 7 sorts last
  EXPECT_FALSE(series->IsNull(2));
  series->SetNull(2);
  EXPECT_TRUE(series->IsNull(2));
}

TEST_F(SeriesFixture, DeleteChecksTheIndexAndKeepsListsInStep) {
  for (int i = 0; i < 10; ++i) series->AddXY(i, i * 10, i == 4 ? "four" : "", i == 6 ? clRed : clDefault);
  try {
    series->Delete(10);
    FAIL() << "no exception";
  } catch (const ChartException& e) {
    EXPECT_EQ(e.Message(), "Series Delete: ValueIndex 10 out of bounds (0 to 9).");
  }
  series->Delete(4);
  EXPECT_EQ(series->Count(), 9);
  EXPECT_EQ(LabelsText(series), ",,,,,,,,");
  EXPECT_EQ(series->InternalColor(5), clRed);
}

TEST_F(SeriesFixture, DeleteRangeWithRemoveGapRenumbers) {
  for (int i = 0; i < 10; ++i) series->AddXY(i * 2, i, QString::number(i));
  series->Delete(2, 3, true);
  EXPECT_EQ(ValuesText(series->XValues()), "0 1 2 3 4 5 6");
  EXPECT_EQ(ValuesText(series->YValues()), "0 1 5 6 7 8 9");
  EXPECT_EQ(LabelsText(series), "0,1,5,6,7,8,9");
  EXPECT_THROW(series->Delete(5, 3), EAssertionFailed);
  EXPECT_THROW(series->Delete(0, 0), EAssertionFailed);
}

TEST_F(SeriesFixture, UpdateBracketHoldsNotificationsUntilTheEnd) {
  auto* linked = new TTestSeries(&chart);
  linked->SetName("Linked");
  linked->SetParentChart(&chart);
  linked->SetDataSource(series);
  int afterAdd = 0;
  series->OnAfterAdd = [&](TChartSeries*, int) { ++afterAdd; };
  chart.Events.clear();
  series->BeginUpdate();
  series->BeginUpdate();
  for (int i = 0; i < 1000; ++i) series->Add(i);
  series->EndUpdate();
  EXPECT_EQ(linked->Count(), 0);
  series->EndUpdate();
  EXPECT_EQ(afterAdd, 0);
  EXPECT_EQ(linked->Count(), 1000);
  EXPECT_EQ(chart.Events.count("seDataChanged Series1"), 1);
}

TEST_F(SeriesFixture, LinkedSeriesFollowTheirSourceByRecalcOptions) {
  auto* copy = new TTestSeries(&chart);
  copy->SetParentChart(&chart);
  copy->SetDataSource(series);
  auto* noInsert = new TTestSeries(&chart);
  noInsert->SetParentChart(&chart);
  noInsert->SetRecalcOptions(kAllRecalcOptions & ~(1u << rOnInsert));
  noInsert->SetDataSource(series);

  series->AddXY(1, 10, "a", clRed);
  series->AddXY(2, 20);
  EXPECT_EQ(ValuesText(copy->YValues()), "10 20");
  EXPECT_EQ(copy->GetXLabel(0), "a");
  EXPECT_EQ(copy->InternalColor(0), clRed);
  EXPECT_EQ(noInsert->Count(), 0);  // ignores additions...
  series->Delete(0);
  EXPECT_EQ(ValuesText(copy->YValues()), "20");
  series->BeginUpdate();
  series->EndUpdate();
  EXPECT_EQ(noInsert->Count(), 1);  // ...but refreshes at the end of an update
  series->Clear();
  EXPECT_EQ(copy->Count(), 0);
}

TEST_F(SeriesFixture, ColoursTakenFromASourceKeepOneEntryPerPoint) {
  auto* copy = new TTestSeries(&chart);
  copy->SetParentChart(&chart);
  copy->SetDataSource(series);
  auto expectColours = [&](const std::vector<TColor>& colours) {
    ASSERT_NE(copy->PointColors(), nullptr);
    EXPECT_EQ(*copy->PointColors(), colours);
  };
  series->AddXY(1, 10, "", clRed);
  series->AddXY(2, 20);
  series->AddXY(0, 5, "", clBlue);  // sorts first
  expectColours({clBlue, clRed, clDefault});
  // Deleting every point frees the list again.
  copy->Delete(0, 3);
  EXPECT_EQ(copy->Count(), 0);
  EXPECT_EQ(copy->PointColors(), nullptr);
  // A refill from the source builds it the same way.
  copy->AddValues(series);
  expectColours({clBlue, clRed, clDefault});
  // A source without colours adds plain entries to a list that exists.
  auto* plain = new TTestSeries(&chart);
  plain->SetParentChart(&chart);
  plain->AddXY(3, 30);
  copy->AddedValue(plain, 0);
  expectColours({clBlue, clRed, clDefault, clDefault});
}

TEST_F(SeriesFixture, ChangeInternalColorSetsTheAutomaticColourThenTheSeriesColour) {
  struct Case {
    const char* what;
    TColor own;           // clDefault: automatic
    TColor storedAfter;   // SeriesColor after the change
    qsizetype newEvents;  // seChangeColor broadcasts
  };
  // Colours no palette hands out, so that no series happens to have them already.
  const TColor hand = TColor(0x102030), asked = TColor(0x405060);
  const Case cases[] = {
      {"automatic", clDefault, clDefault, 0},
      {"coloured by hand", hand, asked, 1},
      {"already that colour", asked, asked, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* s = new TTestSeries(&chart);
    s->SetParentChart(&chart);
    if (c.own != clDefault) s->SetSeriesColor(c.own);
    ASSERT_EQ(s->SeriesColor(), c.own);
    const qsizetype before = chart.Events.filter("seChangeColor").size();
    s->ChangeInternalColor(asked);
    EXPECT_EQ(s->GetSeriesColor(), asked);
    EXPECT_EQ(s->SeriesColor(), c.storedAfter);
    EXPECT_EQ(s->IsColorStored(), c.storedAfter != clDefault);
    EXPECT_EQ(chart.Events.filter("seChangeColor").size() - before, c.newEvents);
    // The automatic colour is the new one too: choosing it again keeps the series as it is.
    s->SetSeriesColor(asked);
    EXPECT_EQ(s->SeriesColor(), c.storedAfter);
    delete s;
  }
}

// Only an automatic series given automatic (or its automatic colour) again stays silent; any
// series coloured by hand announces its colour each time it is set, the same one too.
TEST_F(SeriesFixture, SeriesColourSetAgainIsAnnouncedUnlessAutomatic) {
  const TColor automatic = series->GetSeriesColor();
  ASSERT_NE(automatic, clDefault);
  struct Step {
    TColor set;
    TColor storedAfter;
    TColor shownAfter;
    bool announced;
    bool repainted;
  };
  const Step steps[] = {
      {clDefault, clDefault, automatic, false, false},  // stays automatic, keeps its palette colour
      {automatic, clDefault, automatic, false, false},
      {clOlive, clOlive, clOlive, true, true},
      {clOlive, clOlive, clOlive, true, true},  // the same again: stored with repaint and told
      {clTeal, clTeal, clTeal, true, true},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(testing::Message() << std::hex << step.set << " stored " << step.storedAfter);
    const qsizetype events = chart.Events.count("seChangeColor Series1");
    const int invalidates = chart.Invalidates;
    series->SetSeriesColor(step.set);
    EXPECT_EQ(series->SeriesColor(), step.storedAfter);
    EXPECT_EQ(series->GetSeriesColor(), step.shownAfter);
    EXPECT_EQ(chart.Events.count("seChangeColor Series1") - events, step.announced ? 1 : 0);
    EXPECT_EQ(chart.Invalidates > invalidates, step.repainted);
  }
}

// A listener that keeps series in one colour sets the colour it is told of on all of them: it
// ends, each series told once of a change and the one set from outside told of the same colour
// again (before, they told each other without end).
TEST_F(SeriesFixture, ListenersThatSetTheAnnouncedColourAgainEnd) {
  struct TKeepOneColour : IKivEventListener {
    std::vector<TChartSeries*> Kept;
    int Calls = 0;
    void KivEvent(TKivEvent* event) override {
      auto* e = dynamic_cast<TKivSeriesEvent*>(event);
      if (e == nullptr || e->Event != seChangeColor) return;
      // Keeps the test itself from running until the stack is gone.
      if (++Calls > 1000) return;
      const TColor colour = static_cast<TChartSeries*>(e->Series)->GetSeriesColor();
      for (TChartSeries* s : Kept) s->SetSeriesColor(colour);
    }
  } keeper;
  keeper.Kept.push_back(series);
  for (const char* name : {"Series2", "Series3"}) {
    auto* other = new TTestSeries(&chart);
    other->SetName(name);
    other->SetParentChart(&chart);
    keeper.Kept.push_back(other);
  }
  chart.Listeners()->Add(&keeper);
  const QStringList all{"seChangeColor Series1", "seChangeColor Series2", "seChangeColor Series3"};
  // Colours no palette hands out, so that none is a series' automatic colour.
  const TColor first = TColor(0x102030), second = TColor(0x405060);
  const struct {
    TColor colour;
    QStringList events;
  } steps[] = {{first, all}, {first, {"seChangeColor Series1"}}, {second, all}};
  for (const auto& step : steps) {
    SCOPED_TRACE(testing::Message() << std::hex << step.colour);
    chart.Events.clear();
    keeper.Calls = 0;
    series->SetSeriesColor(step.colour);
    for (TChartSeries* s : keeper.Kept) EXPECT_EQ(s->GetSeriesColor(), step.colour);
    EXPECT_EQ(chart.Events, step.events);
    EXPECT_EQ(keeper.Calls, step.events.size());
  }
  chart.RemoveListener(&keeper);
}

TEST_F(SeriesFixture, HorizontalSeriesAndAddValuesExchangeXY) {
  auto* horiz = new THorizTestSeries(&chart);
  horiz->SetParentChart(&chart);
  EXPECT_EQ(horiz->MandatoryValueList(), horiz->XValues());
  horiz->Add(5);
  horiz->Add(7);
  EXPECT_EQ(ValuesText(horiz->XValues()), "5 7");
  EXPECT_EQ(ValuesText(horiz->YValues()), "0 1");
  series->SetDataSource(horiz);
  EXPECT_EQ(ValuesText(series->YValues()), "5 7");
  EXPECT_EQ(ValuesText(series->XValues()), "0 1");
}

TEST_F(SeriesFixture, SwapAndSortByLabels) {
  series->AddXY(0, 1, "b", clRed);
  series->AddXY(1, 2, "c");
  series->AddXY(2, 3, "a");
  series->SortByLabels(loAscending);
  EXPECT_EQ(LabelsText(series), "a,b,c");
  EXPECT_EQ(ValuesText(series->YValues()), "3 1 2");
  EXPECT_EQ(ValuesText(series->XValues()), "0 1 2");
  EXPECT_EQ(series->InternalColor(1), clRed);
  EXPECT_EQ(series->PointLabels().IndexOfLabel("C", false), 2);
  EXPECT_EQ(series->PointLabels().IndexOfLabel("C", true), -1);
}

// Without case, labels compare in upper case: letters whose upper case differs from their case
// folding find what their upper case finds.
TEST_F(SeriesFixture, IndexOfLabelComparesInUpperCase) {
  const QString dotlessI = QString(QChar(0x0131)), kelvin = QString(QChar(0x212A));
  series->AddXY(0, 1, "x");
  series->AddXY(1, 2, dotlessI);
  series->AddXY(2, 3, kelvin);
  series->AddXY(3, 4, "Straße");
  const struct {
    QString Text;
    bool CaseSensitive;
    int Expected;
  } cases[] = {
      {"X", false, 0},  {"X", true, -1},           {"i", false, 1},  {"I", false, 1},
      {"i", true, -1},  {dotlessI, true, 1},       {"k", false, -1}, {"K", false, -1},
      {kelvin, false, 2}, {"STRASSE", false, 3},   {"strasse", true, -1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(series->PointLabels().IndexOfLabel(c.Text, c.CaseSensitive), c.Expected)
        << c.Text.toStdString() << " case sensitive " << c.CaseSensitive;
}

// Counts what a design-time editor is told.
struct TCountingDesigner : TKivCustomDesigner {
  explicit TCountingDesigner(int& refreshes) : Refreshes(refreshes) {}
  void Refresh() override { ++Refreshes; }
  int& Refreshes;
};

TEST_F(SeriesFixture, ChartMembershipColoursAndEvents) {
  int refreshes = 0;
  chart.Designer = std::make_unique<TCountingDesigner>(refreshes);
  EXPECT_EQ(chart.SeriesCount(), 1);
  auto* second = new TTestSeries(&chart);
  second->SetParentChart(&chart);
  EXPECT_NE(second->GetSeriesColor(), series->GetSeriesColor());  // a free palette colour
  EXPECT_EQ(SeriesNameOrIndex(second), "Series2");
  second->SetTitle(QStringLiteral("A") + QChar(KivColumnSeparator) + "B");
  EXPECT_EQ(SeriesTitleOrName(second), "A B");
  EXPECT_TRUE(chart.Events.contains("seChangeTitle A B"));
  // The same title again is announced again: listeners may have been added since.
  second->SetTitle(QStringLiteral("A") + QChar(KivColumnSeparator) + "B");
  EXPECT_EQ(chart.Events.count("seChangeTitle A B"), 2);
  second->SetActive(false);
  EXPECT_TRUE(chart.Events.contains("seChangeActive A B"));
  EXPECT_EQ(refreshes, 3);  // the designer follows title and activity

  // Setting the automatic colour itself keeps the series automatic; any other is the user's.
  const TColor automatic = second->GetSeriesColor();
  const qsizetype colourEvents = chart.Events.filter("seChangeColor").size();
  second->SetSeriesColor(automatic);
  EXPECT_EQ(second->SeriesColor(), clDefault);
  EXPECT_FALSE(second->IsColorStored());
  EXPECT_EQ(chart.Events.filter("seChangeColor").size(), colourEvents);
  second->SetSeriesColor(clOlive);
  EXPECT_EQ(second->SeriesColor(), clOlive);
  EXPECT_TRUE(second->IsColorStored());
  EXPECT_TRUE(series->EditorClass().isEmpty());
  second->SetParentChart(nullptr);
  EXPECT_EQ(chart.SeriesCount(), 1);
  delete second;
}

// A series that leaves its chart while the chart shows the series' cursor gives the chart its
// own cursor back; a chart showing another cursor keeps it.
TEST_F(SeriesFixture, LeavingTheChartGivesBackTheChartsCursor) {
  struct Case {
    TCursor seriesCursor, shown, expected;
  };
  for (const Case k : {Case{crDefault, crDefault, crCross}, Case{crHandPoint, crHandPoint, crCross},
                       Case{crHandPoint, crDefault, crDefault}}) {
    auto* leaving = new TTestSeries(&chart);
    leaving->SetParentChart(&chart);
    leaving->SetCursor(k.seriesCursor);
    chart.SavedCursor = crCross;
    chart.SetCursor(k.shown);
    leaving->SetParentChart(nullptr);
    EXPECT_EQ(chart.Cursor(), k.expected) << k.seriesCursor << " " << k.shown;
    delete leaving;
  }
}

TEST_F(SeriesFixture, AddArrayAndStatistics) {
  const std::vector<double> v{4, -2, 7};
  EXPECT_EQ(series->AddArray(v), 3);
  EXPECT_EQ(series->MinYValue(), -2);
  EXPECT_EQ(series->MaxYValue(), 7);
  EXPECT_EQ(series->MaxXValue(), 2);
  EXPECT_EQ(series->YValues()->GetMinValue(), -2);
  EXPECT_EQ(series->GetYValueList("y"), series->YValues());
  series->AddZList();
  EXPECT_EQ(series->GetYValueList("z"), series->ZValues());
}

TEST_F(SeriesFixture, AssignCopiesFormatAndPoints) {
  series->AddXY(1, 2, "p", clRed);
  series->SetValueFormat("0.0");
  series->HasManualData = true;
  TTestSeries copy;
  copy.Assign(series);
  EXPECT_EQ(copy.ValueFormat(), "0.0");
  EXPECT_EQ(ValuesText(copy.YValues()), "2");
  EXPECT_EQ(copy.GetXLabel(0), "p");
  EXPECT_EQ(copy.InternalColor(0), clRed);
  EXPECT_TRUE(copy.HasManualData);
}

// Copying points into a series clears its own as a clear does: its handler hears of it, and
// the marks placed by hand on its old points go; the per-point marks of the copied series stay.
TEST_F(SeriesFixture, AssignClearsTheOldPointsAsAClearDoes) {
  series->AddXY(1, 2, "p", clRed);
  series->AddXY(2, 3);
  series->HasManualData = true;
  series->Marks()->Items().Item(1)->Text()->Add("own text");
  auto* target = new TTestSeries(&chart);
  target->SetParentChart(&chart);
  for (int i = 0; i < 3; ++i) target->AddXY(i, 10 * i);
  TSeriesMarkPosition placed;
  placed.BoxTopLeft = TPoint{40, 50};
  target->Marks()->Positions().Put(0, placed);
  int clears = 0;
  target->OnClearValues = [&](TComponent*) { ++clears; };
  target->Assign(series);
  EXPECT_EQ(clears, 1);
  EXPECT_EQ(target->Marks()->Positions().Get(0), nullptr);
  EXPECT_EQ(ValuesText(target->YValues()), "2 3");
  EXPECT_EQ(LabelsText(target), "p,");
  EXPECT_EQ(target->InternalColor(0), clRed);
  EXPECT_EQ(target->InternalColor(1), clDefault);
  ASSERT_NE(target->Marks()->Items().Get(1), nullptr);
  EXPECT_EQ(target->Marks()->Items().Get(1)->Text()->Get(0), "own text");
  // A type that takes no points from a source of another class keeps them all the same.
  TGanttSeries gantt(nullptr);
  gantt.Assign(series);
  EXPECT_EQ(gantt.Count(), 2);
  EXPECT_EQ(gantt.GetXLabel(0), "p");
}

TEST_F(SeriesFixture, AssignDropsTheSourceItFollowed) {
  auto* follower = new TTestSeries(&chart);
  follower->SetParentChart(&chart);
  follower->SetDataSource(series);
  series->AddXY(1, 10);
  ASSERT_EQ(ValuesText(follower->YValues()), "10");

  TTestSeries manual;
  manual.AddXY(5, 50);
  manual.HasManualData = true;
  follower->Assign(&manual);
  EXPECT_EQ(follower->DataSource(), nullptr);
  EXPECT_TRUE(series->LinkedSeries().empty());
  EXPECT_EQ(ValuesText(follower->YValues()), "50");
  // The former source no longer feeds it.
  series->AddXY(2, 20);
  series->Clear();
  EXPECT_EQ(ValuesText(follower->YValues()), "50");
}

// A series going away clears its points as a clear does: its handler hears of it.
TEST_F(SeriesFixture, DestroyedSeriesFiresItsClearHandler) {
  auto* doomed = new TTestSeries(&chart);
  doomed->SetParentChart(&chart);
  doomed->AddXY(1, 2);
  int clears = 0;
  doomed->OnClearValues = [&](TComponent*) { ++clears; };
  delete doomed;
  EXPECT_EQ(clears, 1);
  EXPECT_EQ(chart.SeriesCount(), 1);
}

TEST_F(SeriesFixture, FreedSourceEmptiesItsFollowersByTheirOptions) {
  auto* source = new TTestSeries(&chart);
  source->SetParentChart(&chart);
  series->SetDataSource(source);
  auto* keeps = new TTestSeries(&chart);
  keeps->SetParentChart(&chart);
  keeps->SetRecalcOptions(kAllRecalcOptions & ~(1u << rOnClear));
  keeps->SetDataSource(source);
  source->AddXY(1, 10);
  ASSERT_EQ(series->Count(), 1);
  ASSERT_EQ(keeps->Count(), 1);

  delete source;
  EXPECT_EQ(series->DataSource(), nullptr);
  EXPECT_EQ(series->Count(), 0);
  EXPECT_EQ(keeps->DataSource(), nullptr);
  EXPECT_EQ(keeps->Count(), 1);
}

}  // namespace
