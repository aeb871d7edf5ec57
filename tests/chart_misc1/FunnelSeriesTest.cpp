// The funnel: sorting by quote, the outline and its step, the fill polygon by where the
// opportunity level falls, the colour classes, the legend's three lines, marks, clicks and
// the page.
#include <gtest/gtest.h>

#include <QSpinBox>
#include <memory>
#include <vector>

#include "KivButtons.h"
#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "KivFunnel.h"
#include "KivFunnelEditor.h"
#include "KivStore.h"
#include "RecordedChart.h"
#include "QStringPrint.h"
#include "Streams.h"
#include "ChartReload.h"
#include "CountingChart.h"

namespace {
TFunnelSeries* FunnelOf(TRecordedChart& f, const std::vector<std::pair<double, double>>& segments) {
  auto* s = f.Add<TFunnelSeries>("Funnel");
  for (const auto& [quote, opp] : segments) s->AddSegment(quote, opp, QString());
  s->Recalc();
  return s;
}
}  // namespace

TEST(FunnelSeries, SortsByQuoteAndNarrows) {
  TRecordedChart f;
  TFunnelSeries* s = FunnelOf(f, {{60, 30}, {100, 100}, {80, 64}});
  ASSERT_EQ(s->Count(), 3);
  // Largest quote first, X renumbered, opportunities kept with their quotes.
  EXPECT_EQ(s->QuoteValues()->GetValue(0), 100);
  EXPECT_EQ(s->QuoteValues()->GetValue(2), 60);
  EXPECT_EQ(s->OpportunityValues()->GetValue(1), 64);
  EXPECT_EQ(s->OpportunityValues()->GetValue(2), 30);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(s->XValue(i), i);
  EXPECT_EQ(s->FirstQuote(), 100);
  EXPECT_EQ(s->LastQuote(), 60);
  EXPECT_DOUBLE_EQ(s->Step(), 20.0 / 3);
  EXPECT_EQ(s->MinXValue(), -0.5);
  EXPECT_EQ(s->MaxXValue(), 2.5);
  EXPECT_EQ(s->MinYValue(), 0);

  // Already sorted quotes stay in the order added.
  TRecordedChart g;
  auto* t = g.Add<TFunnelSeries>("T");
  t->SetQuotesSorted(true);
  t->AddSegment(10, 1, "a");
  t->AddSegment(30, 1, "b");
  EXPECT_EQ(t->QuoteValues()->GetValue(0), 10);
  EXPECT_EQ(t->GetXLabel(1), "b");
}

TEST(FunnelSeries, ColourClassesAndFillPolygons) {
  TRecordedChart f;
  // Segments 0..3: exactly the quote, 80 %, 60 %, a zero quote.
  TFunnelSeries* s = FunnelOf(f, {{100, 100}, {90, 72}, {80, 48}, {0, 10}});
  struct Case {
    int Index;
    TColor Colour;
  };
  for (const Case& c : {Case{0, TColor(32768)}, Case{1, TColor(65535)}, Case{2, TColor(255)}, Case{3, TColor(255)}})
    EXPECT_EQ(s->SegmentColor(c.Index), c.Colour) << c.Index;
  s->SetDifferenceLimit(100);
  EXPECT_EQ(s->SegmentColor(3), TColor(65535));
  s->SetDifferenceLimit(30);

  f.Draw();
  // A full segment is the whole quadrilateral; an empty one (R = 0) a flat triangle on the
  // bottom edge's start.
  EXPECT_EQ(s->DefineFunnelRegion(0).size(), 4u);
  const std::vector<TPoint> empty = s->DefineFunnelRegion(3);
  ASSERT_EQ(empty.size(), 3u);
  EXPECT_EQ(empty[0], empty[1]);
  // Every polygon is drawn once, in its colour, and the outline after them.
  EXPECT_EQ(f.Lines("Polygon(").size(), 4 + 1);
  // A separator between each two segments, from the bottom edge to the top edge.
  for (int r = 0; r < 3; ++r) {
    const int x = f.Chart->BottomAxis()->CalcPosValue(r + 0.5);
    const int y0 = f.Chart->LeftAxis()->CalcPosValue((r + 1) * s->Step());
    const int y1 = f.Chart->LeftAxis()->CalcPosValue(s->FirstQuote() - (r + 1) * s->Step());
    EXPECT_TRUE(f.Canvas->Log.contains(QString("MoveTo(%1,%2)").arg(x).arg(y0))) << r;
    EXPECT_TRUE(f.Canvas->Log.contains(QString("LineTo(%1,%2)").arg(x).arg(y1))) << r;
  }
}

TEST(FunnelSeries, FillLevelCutsTheRightEdge) {
  // One segment: Q0 = QL = 100, S = 0 would make every level cut... use two segments instead:
  // quotes 100 and 50: Q0 100, QL 50, S = 12.5. Segment 0 spans x -0.5..0.5, top 100 -> 87.5,
  // bottom 0 -> 12.5; a ratio of 0.5 puts the level at 50: between the right corners.
  TRecordedChart f;
  TFunnelSeries* s = FunnelOf(f, {{100, 50}, {50, 5}});
  f.Draw();
  const std::vector<TPoint> p = s->DefineFunnelRegion(0);
  ASSERT_EQ(p.size(), 4u);
  const int level = f.Chart->LeftAxis()->CalcPosValue(50);
  EXPECT_EQ(p[0].y, level);
  EXPECT_EQ(p[1].y, level);
  EXPECT_EQ(p[1].x, f.Chart->BottomAxis()->CalcPosValue(0.5));
  // A ratio of 0.95 cuts the top edge: five points.
  s->OpportunityValues()->SetValue(0, 95);
  EXPECT_EQ(s->DefineFunnelRegion(0).size(), 5u);
  // Segment 1 at 10 % cuts its bottom edge: three points.
  EXPECT_EQ(s->DefineFunnelRegion(1).size(), 3u);
  // Only the filled part is sensitive.
  const TPoint filled{f.Chart->BottomAxis()->CalcPosValue(0), f.Chart->LeftAxis()->CalcPosValue(30)};
  const TPoint unfilled{f.Chart->BottomAxis()->CalcPosValue(1), f.Chart->LeftAxis()->CalcPosValue(30)};
  EXPECT_EQ(s->Clicked(filled.x, filled.y), 0);
  EXPECT_EQ(s->Clicked(unfilled.x, unfilled.y), -1);
}

TEST(FunnelSeries, LegendMarksAndAxis) {
  TRecordedChart f;
  f.Chart->Legend()->SetVisible(true);
  TFunnelSeries* s = FunnelOf(f, {{100, 50}, {80, 80}});
  EXPECT_EQ(s->CountLegendItems(), 3);
  EXPECT_EQ(s->LegendString(0, ltsPlain), "Exceeds quota");
  EXPECT_EQ(s->LegendString(1, ltsPlain), "30.00 % within quota");
  EXPECT_EQ(s->LegendString(2, ltsPlain), "30.00 % or more below quota");
  EXPECT_EQ(s->LegendItemColor(0), s->AboveColor());
  EXPECT_EQ(s->LegendItemColor(2), s->BelowColor());
  EXPECT_EQ(s->GetMarkText(0), "50.00 %");
  s->Marks()->SetVisible(true);
  f.Draw();
  EXPECT_FALSE(f.Chart->LeftAxis()->Visible());
  EXPECT_TRUE(f.Texts().contains("Exceeds quota"));
  EXPECT_TRUE(f.Texts().contains("100.00 %"));
  EXPECT_EQ(s->GetEditorClass(), "TFunnelSeriesEditor");
}

// The mark reads opportunity x 100 / quote: 23 of 160 is 14.375, which shows as 14.38 %; a
// zero quote reads 0 rather than dividing by it.
TEST(FunnelSeries, MarkTextIsTheOpportunityInPercentOfTheQuote) {
  struct Case {
    double Quote, Opportunity;
    const char* Text;
  };
  for (const Case& c : {Case{160, 23, "14.38 %"}, Case{100, 50, "50.00 %"}, Case{40, 60, "150.00 %"},
                        Case{0, 10, "0.00 %"}}) {
    TRecordedChart f;
    TFunnelSeries* s = FunnelOf(f, {{c.Quote, c.Opportunity}});
    EXPECT_EQ(s->GetMarkText(0), QString(c.Text)) << c.Quote << " " << c.Opportunity;
  }
}

// Each paint of an active funnel hides its vertical axis; joining a chart leaves the axis
// alone, and an inactive funnel never touches it.
TEST(FunnelSeries, DrawingAnActiveFunnelHidesItsVerticalAxis) {
  TRecordedChart f;
  TFunnelSeries* s = FunnelOf(f, {{100, 50}, {80, 80}});
  TChartAxis* axis = f.Chart->LeftAxis();
  EXPECT_TRUE(axis->Visible()) << "joining the chart hid the axis";
  f.Draw();
  EXPECT_FALSE(axis->Visible());
  axis->SetVisible(true);
  f.Draw();
  EXPECT_FALSE(axis->Visible()) << "the next paint hides it again";

  // On the right axis the left one stays as it is.
  axis->SetVisible(true);
  s->SetVertAxis(aRightAxis);
  f.Chart->RightAxis()->SetVisible(true);
  f.Draw();
  EXPECT_TRUE(axis->Visible());
  EXPECT_FALSE(f.Chart->RightAxis()->Visible());

  TRecordedChart g;
  auto* idle = new TFunnelSeries(g.Chart);
  idle->SetActive(false);
  g.Chart->AddSeries(idle);
  idle->AddSegment(100, 90, "a");
  idle->Recalc();
  g.Draw();
  EXPECT_TRUE(g.Chart->LeftAxis()->Visible());
}

TEST(FunnelSeries, SamplesAndChartFile) {
  TRecordedChart f;
  auto* s = f.Add<TFunnelSeries>("Funnel");
  s->FillSampleValues(4);
  ASSERT_EQ(s->Count(), 4);
  for (int i = 1; i < 4; ++i) EXPECT_GE(s->QuoteValues()->GetValue(i - 1), s->QuoteValues()->GetValue(i));
  EXPECT_TRUE(s->GetXLabel(0).startsWith("Segment"));
  s->SetAboveColor(clBlue);
  s->SetDifferenceLimit(20);
  TRecordedChart g;
  TCustomAxisPanel* target = g.Chart;
  ReloadChartInto(f.Chart, target, true, false);
  auto* t = dynamic_cast<TFunnelSeries*>(g.Chart->Series(0));
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->AboveColor(), clBlue);
  EXPECT_EQ(t->DifferenceLimit(), 20);
  ASSERT_EQ(t->Count(), 4);
  EXPECT_EQ(t->OpportunityValues()->GetValue(2), s->OpportunityValues()->GetValue(2));
}

// Switching AutoUpdate on recomputes the outline and shows it; the same value again does nothing.
TEST(FunnelSeries, AutoUpdateSwitchedOnRecomputesAndRepaints) {
  TCountingChart chart(nullptr);
  auto* s = new TFunnelSeries(&chart);
  chart.AddSeries(s);
  s->SetAutoUpdate(false);
  s->SetQuotesSorted(true);
  s->AddSegment(100, 50, QString());
  s->AddSegment(60, 30, QString());
  EXPECT_EQ(s->FirstQuote(), 0);
  struct Step {
    bool value;
    bool repaints;
  };
  for (const Step k : {Step{true, true}, Step{true, false}, Step{false, true}, Step{false, false}}) {
    chart.Invalidations = 0;
    s->SetAutoUpdate(k.value);
    EXPECT_EQ(chart.Invalidations > 0, k.repaints) << k.value;
  }
  s->SetAutoUpdate(true);
  EXPECT_EQ(s->FirstQuote(), 100);
  EXPECT_EQ(s->LastQuote(), 60);
}

TEST(FunnelSeries, ReloadedFunnelKeepsItsOutline) {
  // The outline is computed state: a funnel read back must draw as the one saved, whether or
  // not its difference limit differs from the default.
  for (const double limit : {30.0, 20.0}) {
    TRecordedChart f;
    TFunnelSeries* s = FunnelOf(f, {{100, 95}, {80, 40}, {60, 60}});
    s->SetDifferenceLimit(limit);
    TRecordedChart g;
    TCustomAxisPanel* target = g.Chart;
    ReloadChartInto(f.Chart, target, true, false);
    auto* t = dynamic_cast<TFunnelSeries*>(g.Chart->Series(0));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->FirstQuote(), 100) << limit;
    EXPECT_EQ(t->LastQuote(), 60) << limit;
    EXPECT_DOUBLE_EQ(t->Step(), s->Step()) << limit;
    g.Draw();
    EXPECT_EQ(t->DefineFunnelRegion(0).size(), 5u) << limit;
  }
}

TEST(FunnelSeries, Picture) {
  TRecordedChart f(420, 300, false);
  TFunnelSeries* s = FunnelOf(f, {{100, 110}, {80, 60}, {60, 30}, {40, 36}});
  f.Chart->Legend()->SetVisible(true);
  const QImage image = RenderChart(f.Chart, "funnel");
  ASSERT_FALSE(image.isNull());
  // The full first segment is green in its middle.
  const TPoint p{f.Chart->BottomAxis()->CalcPosValue(0), f.Chart->LeftAxis()->CalcPosValue(50)};
  EXPECT_EQ(image.pixel(p.x, p.y) & 0xFFFFFF, ColorToQColor(s->AboveColor()).rgb() & 0xFFFFFF);
  // The separator between segments 1 and 2 shows above their fills.
  const TPoint q{f.Chart->BottomAxis()->CalcPosValue(1.5), f.Chart->LeftAxis()->CalcPosValue(80)};
  EXPECT_EQ(image.pixel(q.x, q.y) & 0xFFFFFF, 0u);
}

TEST(FunnelSeriesPage, EditsTheSeries) {
  TRecordedChart f;
  TFunnelSeries* s = FunnelOf(f, {{100, 50}});
  std::unique_ptr<QWidget> w(KivCreateFormByName(s->GetEditorClass(), nullptr));
  auto* page = dynamic_cast<TFunnelSeriesEditor*>(w.get());
  ASSERT_NE(page, nullptr);
  KivSetFormTag(page, s);
  page->show();
  KeepWidgetPicture(page, "funnel_page");
  EXPECT_EQ(page->DifLimit->value(), 30);
  EXPECT_EQ(page->DifLimit->minimum(), 1);
  EXPECT_EQ(page->DifLimit->maximum(), 50);
  page->DifLimit->setValue(40);
  EXPECT_EQ(s->DifferenceLimit(), 40);
}
