// The transpose tool: rows and columns swapped with null padding, twice gives the values back,
// the first series' class for all, and its page's button.
#include <gtest/gtest.h>

#include <QPushButton>
#include <vector>

#include "ToolsChart.h"
#include "KivBar.h"
#include "KivEditorForms.h"
#include "KivProCo.h"
#include "KivTransposeSeries.h"
#include "KivTransposeSeriesEdit.h"
#include "QtTestEnv.h"

namespace {
using TTable = std::vector<std::vector<double>>;  // NaN stands for a null point

struct Transpose : ::testing::Test {
  TToolsChart c{0};
  TTransposeSeriesTool* tool = nullptr;
  void SetUp() override {
    c.Chart->RemoveSeries(c.Series);
    delete c.Series;
    tool = c.Chart->Tools()->Add<TTransposeSeriesTool>();
  }
  TChartSeries* Add(TChartSeries* s, std::initializer_list<double> values) {
    c.Chart->AddSeries(s);
    for (double v : values) s->Add(v, "L", clRed);
    return s;
  }
  TTable Values() const {
    TTable out;
    for (TChartSeries* s : c.Chart->SeriesList()) {
      out.emplace_back();
      for (int i = 0; i < s->Count(); ++i)
        out.back().push_back(s->IsNull(i) ? std::nan("") : s->MandatoryValueList()->GetValue(i));
    }
    return out;
  }
};

void ExpectTable(const TTable& actual, const TTable& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t r = 0; r < expected.size(); ++r) {
    ASSERT_EQ(actual[r].size(), expected[r].size()) << "row " << r;
    for (size_t k = 0; k < expected[r].size(); ++k) {
      if (std::isnan(expected[r][k]))
        EXPECT_TRUE(std::isnan(actual[r][k])) << r << "," << k;
      else
        EXPECT_EQ(actual[r][k], expected[r][k]) << r << "," << k;
    }
  }
}
}  // namespace

TEST_F(Transpose, SwapsRowsAndColumnsPaddingShortSeriesWithNulls) {
  auto* a = Add(new TBarSeries(c.Chart.get()), {1, 2, 3});
  auto* b = Add(new TLineSeries(c.Chart.get()), {10, 20, 30, 40, 50});
  b->SetNull(1);
  tool->Transpose();
  const double n = std::nan("");
  // The first former series is short: the last two new series start with a null point; the
  // null point of the second stays null.
  ExpectTable(Values(), {{1, 10}, {2, n}, {3, 30}, {n, 40}, {n, 50}});
  for (TChartSeries* s : c.Chart->SeriesList()) {
    EXPECT_NE(dynamic_cast<TBarSeries*>(s), nullptr);  // the first series' class
    EXPECT_EQ(s->GetXLabel(0), "");
    if (!s->IsNull(0)) {
      EXPECT_EQ(s->GetValueColor(0), s->GetSeriesColor());  // automatic, not the former red
    }
  }
  (void)a;

  // Twice: the first values again, the short series padded.
  tool->Transpose();
  ExpectTable(Values(), {{1, 2, 3, n, n}, {10, n, 30, 40, 50}});
}

TEST_F(Transpose, NewSeriesAreTheChartsOwnUnnamedOnes) {
  TComponent form(nullptr);
  form.SetName("Form1");
  auto* chart = new TChart(&form);
  chart->SetName("Chart1");
  for (const char* name : {"Series1", "Series2"}) {
    auto* s = new TLineSeries(&form);
    s->SetName(name);
    chart->AddSeries(s);
    for (double v : {1, 2, 3}) s->Add(v);
  }
  chart->Tools()->Add<TTransposeSeriesTool>()->Transpose();
  ASSERT_EQ(chart->SeriesCount(), 3);
  for (int i = 0; i < 3; ++i) {
    TChartSeries* s = chart->Series(i);
    SCOPED_TRACE(i);
    EXPECT_EQ(s->Owner(), &form);
    EXPECT_EQ(s->Name(), "");
    // The legend counts them from one again.
    EXPECT_EQ(SeriesTitleOrName(s), KivMsg_Series + QString::number(i + 1));
  }
}

TEST_F(Transpose, NothingHappensWithoutSeriesAndThePageButtonTransposes) {
  tool->Transpose();
  EXPECT_EQ(c.Chart->SeriesCount(), 0);
  Add(new TBarSeries(c.Chart.get()), {1, 2});
  TTransposeSeriesToolEdit page;
  KivSetFormTag(&page, tool);
  page.show();
  EXPECT_EQ(page.BTranspose->text(), "&Transpose now");
  page.BTranspose->click();
  ExpectTable(Values(), {{1}, {2}});
  EXPECT_EQ(tool->Description(), KivMsg_TransposeSeries);
  EXPECT_EQ(tool->GetEditorClass(), "TTransposeSeriesToolEdit");
}
