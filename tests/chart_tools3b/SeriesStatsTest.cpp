// The series statistics tool: its lines of statistics, finding companion functions, and its
// page building, hiding and showing companion series.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <memory>

#include "EditorPage.h"
#include "KiEngineFunction.h"
#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "KivFunci.h"
#include "KivSeriesStats.h"
#include "KivSeriesStatsEdit.h"
#include "KivStore.h"
#include "QtTestEnv.h"
#include "ToolsChart.h"

namespace {
struct SeriesStats : ::testing::Test {
  TToolsChart c{0};
  TSeriesStatsTool* tool = nullptr;
  void SetUp() override {
    for (double v : {3, 7, 7, 1}) c.Series->Add(v);
    tool = c.Chart->Tools()->Add<TSeriesStatsTool>();
    tool->SetName("Stats1");
    tool->SetSeries(c.Series);
  }
  QStringList Lines() const {
    QStringList lines;
    tool->Statistics(lines);
    return lines;
  }
  std::unique_ptr<TSeriesStatsEditor> Page() { return OpenEditorPage<TSeriesStatsEditor>(tool); }
};
}  // namespace

TEST_F(SeriesStats, LinesDescribeTheMandatoryValues) {
  const QStringList lines = Lines();
  ASSERT_EQ(lines.size(), 13);
  EXPECT_EQ(lines[0], "Number of values: 4");
  EXPECT_EQ(lines[1], "Maximum value: 7 at position 1");
  EXPECT_EQ(lines[2], "Minimum value: 1 at position 3");
  EXPECT_EQ(lines[3], "");
  EXPECT_EQ(lines[4], "Range: 6");
  EXPECT_EQ(lines[5], "");
  EXPECT_EQ(lines[6], "Average: 4.5");
  // Sorted 1 3 7 7: median 5, mode 7; mean 4.5, squared deviations 12.25+6.25+6.25+2.25 = 27.
  EXPECT_EQ(lines[7], "Median: 5");
  EXPECT_EQ(lines[8], "Mode: 7");
  // The functions' own definitions, as a new function computes them: sample deviation
  // sqrt(27/3) = 3, variance 27/4, root mean square over n - 1: sqrt(108/3) = 6.
  EXPECT_EQ(lines[9], "Std. Deviation: 3");
  EXPECT_EQ(lines[10], "Variance: 6.75");
  EXPECT_EQ(lines[11], "Root Mean Square: 6");
  EXPECT_TRUE(lines[12].startsWith("Correlation: ")) << lines[12].toStdString();
  EXPECT_GT(lines[12].size(), int(QString("Correlation: ").size()));
  // The series' format shapes every number.
  c.Series->SetValueFormat("0.00");
  EXPECT_EQ(Lines()[6], "Average: 4.50");
  EXPECT_EQ(Lines()[1], "Maximum value: 7.00 at position 1");
}

TEST_F(SeriesStats, EmptySeriesAndNoSeries) {
  c.Series->Clear();
  const QStringList lines = Lines();
  ASSERT_EQ(lines.size(), 13);
  EXPECT_EQ(lines[0], "Number of values: 0");
  EXPECT_EQ(lines[1], "Maximum value: 0");
  EXPECT_EQ(lines[6], "Average: 0");
  tool->SetSeries(nullptr);
  EXPECT_TRUE(Lines().isEmpty());
}

TEST_F(SeriesStats, CompanionsAreBuiltHiddenAndShownAgain) {
  auto page = Page();
  ASSERT_NE(page, nullptr);
  for (QCheckBox* box : page->CheckBoxes) {
    EXPECT_TRUE(box->isEnabled());
    EXPECT_FALSE(box->isChecked());
  }
  const int before = c.Chart->SeriesCount();
  page->CheckBoxes[0]->click();  // Average
  ASSERT_EQ(c.Chart->SeriesCount(), before + 1);
  TChartSeries* companion = c.Chart->Series(before);
  EXPECT_EQ(companion->ClassType(), c.Series->ClassType());
  EXPECT_FALSE(companion->ShowInEditor());
  EXPECT_EQ(companion->DataSource(), c.Series);
  ASSERT_NE(dynamic_cast<TAverageKivFunction*>(companion->FunctionType()), nullptr);
  EXPECT_EQ(companion->Owner(), tool->Owner());
  EXPECT_EQ(companion->Name(), "");
  EXPECT_EQ(companion->FunctionType()->Name(), "");
  EXPECT_EQ(tool->GetStatFunction(TAverageKivFunction::StaticClass()), companion->FunctionType());
  EXPECT_EQ(tool->GetStatFunction(THighKivFunction::StaticClass()), nullptr);
  EXPECT_TRUE(page->Buttons[0]->isEnabled());
  EXPECT_FALSE(page->Buttons[1]->isEnabled());
  // The average of 3 7 7 1, over the whole range.
  ASSERT_GE(companion->Count(), 1);
  EXPECT_EQ(companion->YValues()->GetValue(0), 4.5);

  page->CheckBoxes[0]->click();  // hidden, not deleted
  EXPECT_EQ(c.Chart->SeriesCount(), before + 1);
  EXPECT_FALSE(companion->Active());
  EXPECT_FALSE(page->Buttons[0]->isEnabled());
  page->CheckBoxes[0]->click();
  EXPECT_EQ(c.Chart->SeriesCount(), before + 1);
  EXPECT_TRUE(companion->Active());

  // Without a series the boxes are disabled.
  tool->SetSeries(nullptr);
  page->FormShow();
  EXPECT_FALSE(page->CheckBoxes[3]->isEnabled());
}

TEST_F(SeriesStats, CompanionFromAChartFileShowsItsBoxChecked) {
  {
    auto page = Page();
    page->CheckBoxes[3]->click();  // High
  }
  ASSERT_EQ(c.Chart->SeriesCount(), 2);
  TStringStream out;
  SaveChartToStream(c.Chart.get(), out, true, true);
  TToolsChart d{0};
  TStringStream in(out.DataString());
  TCustomAxisPanel* chart = d.Chart.get();
  LoadChartFromStream(chart, in);
  ASSERT_EQ(d.Chart->Tools()->Count(), 1);
  auto* loaded = dynamic_cast<TSeriesStatsTool*>(d.Chart->Tools()->Get(0));
  ASSERT_NE(loaded, nullptr);
  TKivFunction* high = loaded->GetStatFunction(THighKivFunction::StaticClass());
  ASSERT_NE(high, nullptr) << out.DataString();
  // The unnamed companion comes back with its function, its source and its value.
  ASSERT_EQ(d.Chart->SeriesCount(), 2);
  TChartSeries* companion = d.Chart->Series(1);
  EXPECT_EQ(companion->FunctionType(), high);
  EXPECT_EQ(companion->DataSource(), loaded->Series());
  EXPECT_EQ(loaded->Series(), d.Chart->Series(0));
  EXPECT_FALSE(companion->ShowInEditor());
  companion->CheckDataSource();
  ASSERT_GE(companion->Count(), 1);
  EXPECT_EQ(companion->YValues()->GetValue(0), 7);
  std::unique_ptr<QWidget> w(KivCreateFormByName(loaded->GetEditorClass(), nullptr));
  auto* page = dynamic_cast<TSeriesStatsEditor*>(w.get());
  ASSERT_NE(page, nullptr);
  KivSetFormTag(page, loaded);
  page->show();
  EXPECT_TRUE(page->CheckBoxes[3]->isChecked());
  EXPECT_TRUE(page->Buttons[3]->isEnabled());
  EXPECT_FALSE(page->CheckBoxes[0]->isChecked());
}

TEST_F(SeriesStats, InfoPageShowsTheStatistics) {
  auto page = Page();
  EXPECT_EQ(page->PageControl1->currentWidget(), page->TabStats);
  page->PageControl1->setCurrentWidget(page->TabInfo);
  const QStringList shown = page->Memo1->toPlainText().split('\n');
  EXPECT_EQ(shown, Lines());
}
