// Paging: the page count, page moves, the page's index range and the axis range of a page.
#include <gtest/gtest.h>

#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>

#include "PipelineChart.h"
#include "Printers.h"
#include "ScopeGuard.h"
#include "QtTestEnv.h"

namespace {
TStubSeries* AddLine(TPipelineChart& chart, int points, double step = 1) {
  auto* s = new TStubSeries;
  chart.AddSeries(s);
  for (int i = 0; i < points; ++i) s->AddXY(i * step, i);
  return s;
}

struct PageListener : IKivEventListener {
  int Changes = 0;
  void KivEvent(TKivEvent* event) override {
    if (dynamic_cast<TChartChangePage*>(event)) ++Changes;
  }
};
}  // namespace

TEST(Paging, CountAndMoves) {
  TPipelineChart chart;
  TChartPage& pages = *chart.Pages();
  EXPECT_EQ(pages.Count(), 1);
  AddLine(chart, 250);
  AddLine(chart, 1000);
  EXPECT_EQ(pages.Count(), 1);
  PageListener listener;
  chart.Listeners()->Add(&listener);
  int pageEvents = 0;
  chart.OnPageChange = [&](TComponent*) { ++pageEvents; };
  pages.SetMaxPointsPerPage(100);
  EXPECT_EQ(pages.Count(), 10);
  pages.SetCurrent(10);
  EXPECT_EQ(pageEvents, 1);
  pages.NextPage();
  EXPECT_EQ(pages.Current(), 10);
  pages.SetCurrent(99);  // limited to the count
  EXPECT_EQ(pages.Current(), 10);
  pages.PreviousPage();
  EXPECT_EQ(pages.Current(), 9);
  EXPECT_EQ(pages.FirstValueIndex(), 800);
  // Fewer pages pull the current page back.
  pages.SetMaxPointsPerPage(500);
  EXPECT_EQ(pages.Current(), 2);
  EXPECT_GE(listener.Changes, 3);
  try {
    pages.SetMaxPointsPerPage(-1);
    ADD_FAILURE();
  } catch (const ChartException& e) {
    EXPECT_EQ(e.Message(), "MaxPointsPerPage must be >= 0");
  }
  chart.Listeners()->Remove(&listener);
}

TEST(Paging, FirstAndLastIndexOfAPage) {
  struct Case {
    int points, perPage, page, first, last;
  };
  const Case cases[] = {
      {10, 4, 1, 0, 3}, {10, 4, 3, 8, 9}, {10, 4, 5, 4, 7},  // past the end: the last full page
      {10, 0, 1, 0, 9}, {10, 1, 4, 3, 3}, {0, 4, 1, -1, -1},
  };
  for (const Case& c : cases) {
    TPipelineChart chart;
    TStubSeries* s = AddLine(chart, c.points);
    chart.Pages()->SetMaxPointsPerPage(c.perPage);
    // The page may lie beyond the series' points (they shrank after the page was chosen).
    TStubSeries* big = AddLine(chart, std::max(1, c.perPage) * c.page);
    chart.Pages()->SetCurrent(c.page);
    chart.RemoveSeries(big);
    delete big;
    int first = 0, last = 0;
    s->CalcFirstLastPage(first, last);
    EXPECT_EQ(first, c.first) << c.points << " " << c.perPage << " page " << c.page;
    EXPECT_EQ(last, c.last) << c.points << " " << c.perPage << " page " << c.page;
  }
}

TEST(Paging, AxisRangeOfAPage) {
  TPipelineChart chart;
  TStubSeries* s = AddLine(chart, 120, 10);  // X 0, 10, ..., 1190
  TChartPage& pages = *chart.Pages();
  pages.SetMaxPointsPerPage(100);
  TChartAxis* bottom = chart.BottomAxis();
  EXPECT_EQ(chart.MinXValue(bottom), 0);
  EXPECT_EQ(chart.MaxXValue(bottom), 990);
  pages.SetCurrent(2);
  EXPECT_EQ(chart.MinXValue(bottom), 1000);
  EXPECT_EQ(chart.MaxXValue(bottom), 1190);
  // A partial last page keeps the spacing of a full page.
  pages.SetScaleLastPage(false);
  EXPECT_DOUBLE_EQ(chart.MaxXValue(bottom), 1000 + 190.0 * 100 / 20);
  // The values follow all points unless AutoScale narrows them to the page.
  TChartAxis* left = chart.LeftAxis();
  EXPECT_EQ(chart.MaxYValue(left), 119);
  EXPECT_EQ(chart.MinYValue(left), 0);
  pages.SetAutoScale(true);
  EXPECT_EQ(chart.MinYValue(left), 100);
  // The drawn range follows the page.
  bottom->AdjustMaxMin();
  EXPECT_EQ(bottom->WorkMinimum, 1000);
  (void)s;
}

TEST(Paging, PrintPagesPrintsEachPageAndComesBackToTheCurrentOne) {
  // A folder of this run: a fixed name in the shared temporary folder is another run's file too.
  const QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString file = dir.filePath("pages.pdf");
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(file);
  SetPrinter(&printer);
  auto back = sysutils::ScopeGuard([] { SetPrinter(nullptr); });
  QStringList log;
  TPipelineChart chart(&log);
  chart.SetName("PagedChart");
  chart.SetBounds(0, 0, 400, 300);
  AddLine(chart, 25);
  chart.Pages()->SetMaxPointsPerPage(10);
  chart.Pages()->SetCurrent(2);
  QList<int> printed;
  chart.OnAfterDraw = [&](TComponent*) { printed << chart.Pages()->Current(); };
  chart.PrintPages();
  EXPECT_EQ(printed, (QList<int>{1, 2, 3}));
  EXPECT_EQ(chart.Pages()->Current(), 2);
  EXPECT_EQ(printer.docName(), "PagedChart");
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll().count("/Type /Page\n"), 3);
  // From 2 to 2: one page.
  printed.clear();
  chart.PrintPages(2, 2);
  EXPECT_EQ(printed, QList<int>{2});
}
