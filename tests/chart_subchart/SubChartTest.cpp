// The sub-chart tool: what a new inner chart looks like, how inner charts travel in chart
// files, drawing them onto the host and handing them the mouse, and the tool's page.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QInputDialog>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <memory>

#include "TestPaths.h"
#include "ToolsChart.h"
#include "KivStore.h"
#include "KivSubChart.h"
#include "KivSubChartEdit.h"
#include "KivEditorForms.h"
#include "Graphics.h"
#include "KivFormClasses.h"
#include "KivProcs.h"
#include "Kivrussian.h"
#include "MessageDialog.h"
#include "ModalAnswer.h"
#include "QtTestEnv.h"
#include "ScopeGuard.h"

namespace {
// A host chart of 400 x 300 with a sub-chart tool.
struct SubCharts : ::testing::Test {
  TToolsChart c;
  TSubChartTool* tool = nullptr;
  void SetUp() override {
    c.Chart->SetView3D(false);
    tool = c.Chart->Tools()->Add<TSubChartTool>();
  }
  // An inner chart with a line of count points, placed at bounds.
  TChart* AddInner(const QString& name, TRect b, int count) {
    TChart* inner = tool->Charts()->AddChart(name);
    inner->SetBounds(b.Left, b.Top, b.Right - b.Left, b.Bottom - b.Top);
    inner->SetView3D(false);
    auto* line = new TLineSeries(inner);
    line->SetName((name + "Line").toStdString());
    inner->AddSeries(line);
    for (int i = 0; i < count; ++i) line->AddXY(i, i * i);
    return inner;
  }
};
}  // namespace

TEST_F(SubCharts, NewEntryIsATransparentBareChartAt50x50) {
  TChart* inner = tool->Charts()->AddChart("Inner");
  auto* chart = dynamic_cast<TInnerChart*>(inner);
  ASSERT_NE(chart, nullptr);
  EXPECT_EQ(chart->Name(), "Inner");
  EXPECT_EQ(chart->Owner(), nullptr);
  EXPECT_EQ(chart->GetParentComponent(), tool);
  TSubChart* entry = tool->Charts()->Get(0);
  EXPECT_EQ(entry->Left(), 50);
  EXPECT_EQ(entry->Top(), 50);
  EXPECT_EQ(entry->Width(), 150);
  EXPECT_EQ(entry->Height(), 100);
  EXPECT_EQ(chart->Color(), clNone);
  EXPECT_EQ(chart->BevelOuter(), bvNone);
  EXPECT_FALSE(chart->Legend()->Visible());
  EXPECT_FALSE(chart->Title()->Visible());
  EXPECT_FALSE(chart->Foot()->Visible());
  EXPECT_EQ(chart->MarginLeft() + chart->MarginTop() + chart->MarginRight() + chart->MarginBottom(), 0);
  EXPECT_EQ(tool->Description(), "SubChart");
  EXPECT_EQ(tool->LongDescription(), "Multiple Charts inside a single Chart");
}

// A name the chart refuses adds nothing: no unnamed entry is left behind the error.
TEST_F(SubCharts, AddingUnderARefusedNameLeavesTheEntriesAsTheyWere) {
  tool->Charts()->AddChart("Inner");
  for (const char* name : {"two words", "1st", "a-b"}) {
    SCOPED_TRACE(name);
    EXPECT_THROW(tool->Charts()->AddChart(name), EComponentError);
    ASSERT_EQ(tool->Charts()->Count(), 1);
    EXPECT_EQ(tool->Charts()->Get(0)->GetChart()->Name(), "Inner");
  }
  EXPECT_NE(tool->Charts()->AddChart("Second"), nullptr);
  EXPECT_EQ(tool->Charts()->Count(), 2);
}

TEST_F(SubCharts, ChartFileCarriesEveryInnerChartWithItsSeriesNamesAndBounds) {
  AddInner("Left", TRect{10, 20, 190, 140}, 5);
  AddInner("Right", TRect{200, 30, 390, 250}, 7)->SetColor(clYellow);
  for (const bool text : {false, true}) {
    SCOPED_TRACE(text ? "text" : "binary");
    TMemoryStream file;
    SaveChartToStream(c.Chart.get(), file, true, text);
    file.SetPosition(0);
    auto loaded = std::make_unique<TChart>(nullptr);
    TCustomAxisPanel* target = loaded.get();
    LoadChartFromStream(target, file);
    ASSERT_EQ(loaded->Tools()->Count(), 1);
    auto* read = dynamic_cast<TSubChartTool*>(loaded->Tools()->Get(0));
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->Charts()->Count(), 2);
    const struct {
      const char* name;
      TRect bounds;
      int points;
      TColor color;
    } expect[] = {{"Left", {10, 20, 190, 140}, 5, clNone}, {"Right", {200, 30, 390, 250}, 7, clYellow}};
    for (int i = 0; i < 2; ++i) {
      TSubChart* entry = read->Charts()->Get(i);
      TInnerChart* inner = entry->GetChart();
      EXPECT_EQ(inner->Name(), expect[i].name);
      EXPECT_EQ(inner->SubChart(), entry);
      EXPECT_EQ(inner->Tool(), read);
      const TRect b = entry->Bounds();
      EXPECT_EQ(b.Left, expect[i].bounds.Left);
      EXPECT_EQ(b.Top, expect[i].bounds.Top);
      EXPECT_EQ(b.Right, expect[i].bounds.Right);
      EXPECT_EQ(b.Bottom, expect[i].bounds.Bottom);
      EXPECT_EQ(inner->Color(), expect[i].color);
      ASSERT_EQ(inner->SeriesCount(), 1);
      TChartSeries* s = inner->Series(0);
      EXPECT_EQ(s->Name(), std::string(expect[i].name) + "Line");
      ASSERT_EQ(s->Count(), expect[i].points);
      EXPECT_DOUBLE_EQ(s->YValues()->GetValue(expect[i].points - 1),
                       double((expect[i].points - 1) * (expect[i].points - 1)));
    }
  }
}

TEST_F(SubCharts, AStreamOfAnotherClassIsRefusedAndTheChartKept) {
  TChart* kept = AddInner("Kept", TRect{0, 0, 100, 100}, 3);
  TChart other(nullptr);
  TMemoryStream bytes;
  WriteComponent(bytes, &other);
  bytes.SetPosition(0);
  EXPECT_THROW(tool->Charts()->Get(0)->ReadInnerChart(bytes), ChartException);
  EXPECT_EQ(tool->Charts()->Get(0)->GetChart(), kept);
  EXPECT_EQ(kept->SeriesCount(), 1);
}

TEST_F(SubCharts, ActiveToolDrawsItsChartsInOrderAndAnInactiveOneDoesNot) {
  AddInner("Under", TRect{40, 40, 200, 160}, 4)->SetColor(clYellow);
  AddInner("Over", TRect{150, 100, 300, 220}, 4)->SetColor(clAqua);
  QImage image = c.Paint();
  // Inside the first only, then where the second lies over it.
  EXPECT_EQ(image.pixelColor(45, 45), QColor(Qt::yellow));
  EXPECT_EQ(image.pixelColor(295, 215), QColor(Qt::cyan));
  EXPECT_EQ(image.pixelColor(155, 105), QColor(Qt::cyan));
  tool->SetActive(false);
  image = c.Paint();
  EXPECT_NE(image.pixelColor(45, 45), QColor(Qt::yellow));
  EXPECT_NE(image.pixelColor(295, 215), QColor(Qt::cyan));
}

TEST_F(SubCharts, ZoomDragInsideAnInnerChartZoomsOnlyThatChart) {
  TChart* inner = AddInner("Inner", TRect{100, 60, 360, 260}, 20);
  c.Paint();
  const TRect plot = inner->PlotRect;
  ASSERT_GT(plot.Right - plot.Left, 60);
  ASSERT_GE(plot.Left, 100);
  const double hostMax = c.Chart->BottomAxis()->Maximum();
  const int x0 = plot.Left + 10, y0 = plot.Top + 10, x1 = plot.Right - 20, y1 = plot.Bottom - 20;
  c.Chart->MouseDown(mbLeft, 0, x0, y0);
  EXPECT_TRUE(inner->Zoom()->Active);
  EXPECT_FALSE(c.Chart->Zoom()->Active);
  c.Chart->MouseMove(ssLeft, (x0 + x1) / 2, (y0 + y1) / 2);
  c.Chart->MouseMove(ssLeft, x1, y1);
  EXPECT_FALSE(c.Chart->Zoom()->Active);
  c.Chart->MouseUp(mbLeft, 0, x1, y1);
  EXPECT_FALSE(inner->Zoom()->Active);
  EXPECT_TRUE(inner->Zoomed);
  EXPECT_LT(inner->BottomAxis()->Maximum(), 19);
  EXPECT_GT(inner->BottomAxis()->Minimum(), 0);
  EXPECT_FALSE(c.Chart->Zoomed);
  EXPECT_DOUBLE_EQ(c.Chart->BottomAxis()->Maximum(), hostMax);
}

TEST_F(SubCharts, ADragThatLeavesTheInnerChartStillEndsThere) {
  TChart* inner = AddInner("Inner", TRect{100, 60, 300, 200}, 20);
  c.Paint();
  const TRect plot = inner->PlotRect;
  c.Chart->MouseDown(mbLeft, 0, plot.Left + 5, plot.Top + 5);
  ASSERT_TRUE(inner->Zoom()->Active);
  // Released outside the inner chart: the drag must not be left hanging.
  c.Chart->MouseMove(ssLeft, 380, 280);
  c.Chart->MouseUp(mbLeft, 0, 380, 280);
  EXPECT_FALSE(inner->Zoom()->Active);
  EXPECT_FALSE(c.Chart->Zoom()->Active);
}

TEST_F(SubCharts, InactiveToolLeavesTheMouseToTheHost) {
  TChart* inner = AddInner("Inner", TRect{100, 60, 360, 260}, 20);
  c.Paint();
  const TRect plot = inner->PlotRect;
  tool->SetActive(false);
  c.Chart->MouseDown(mbLeft, 0, plot.Left + 10, plot.Top + 10);
  EXPECT_FALSE(inner->Zoom()->Active);
  EXPECT_TRUE(c.Chart->Zoom()->Active);
  c.Chart->MouseUp(mbLeft, 0, plot.Left + 10, plot.Top + 10);
}

TEST_F(SubCharts, AChartFreedElsewhereLeavesItsEntry) {
  TChart* inner = AddInner("Inner", TRect{0, 0, 100, 100}, 3);
  c.Paint();
  TSubChart* entry = tool->Charts()->Get(0);
  delete inner;
  EXPECT_EQ(tool->Charts()->Count(), 1);
  // The entry makes a new chart when asked again.
  EXPECT_NE(entry->GetChart(), nullptr);
  EXPECT_EQ(entry->GetChart()->SubChart(), entry);
}

TEST_F(SubCharts, PageAddsRenamesMovesAndDeletesCharts) {
  const ui::TMessageBoxProc savedBox = ui::SetMessageBoxProc([](const ui::TMessageBox&) { return int(ui::mrYes); });
  const auto restore = sysutils::ScopeGuard([&] { ui::SetMessageBoxProc(savedBox); });
  QString answer;
  ModalAnswer modal([&](QDialog* d) {
    auto* input = dynamic_cast<QInputDialog*>(d);
    if (!input) return int(QDialog::Rejected);
    input->setTextValue(answer);
    return int(QDialog::Accepted);
  });
  std::unique_ptr<QWidget> form(KivCreateFormByName("TSubChartEditor", nullptr));
  auto* page = dynamic_cast<TSubChartEditor*>(form.get());
  ASSERT_NE(page, nullptr);
  KivSetFormTag(page, tool);
  page->show();
  // The move buttons carry the arrow pictures of the other editor pages, no text.
  TBitmap up, down;
  KivLoadArrowBitmaps(&up, &down);
  for (const auto& [button, glyph] : {std::pair{page->BUp, &up}, std::pair{page->BDown, &down}}) {
    SCOPED_TRACE(button->objectName().toStdString());
    EXPECT_TRUE(button->text().isEmpty());
    ASSERT_FALSE(button->icon().isNull());
    ASSERT_FALSE(glyph->Image().isNull());
    const QImage shown = button->icon().pixmap(glyph->Image().size()).toImage();
    EXPECT_EQ(shown.convertToFormat(QImage::Format_ARGB32),
              glyph->Image().convertToFormat(QImage::Format_ARGB32));
  }
  EXPECT_EQ(page->LBCharts->count(), 0);
  EXPECT_FALSE(page->PageControl1->isEnabled());
  EXPECT_FALSE(page->BDelete->isEnabled());

  answer = "First";
  page->BAdd->click();
  answer = "Second";
  page->BAdd->click();
  ASSERT_EQ(tool->Charts()->Count(), 2);
  EXPECT_EQ(page->LBCharts->item(1)->text(), "Second");
  EXPECT_EQ(page->LBCharts->currentRow(), 1);
  EXPECT_TRUE(page->PageControl1->isEnabled());
  EXPECT_TRUE(page->BUp->isEnabled());
  EXPECT_FALSE(page->BDown->isEnabled());

  page->UDLeft->setValue(70);
  EXPECT_EQ(tool->Charts()->Get(1)->Left(), 70);

  page->BUp->click();
  EXPECT_EQ(tool->Charts()->Get(0)->GetChart()->Name(), "Second");
  EXPECT_EQ(page->LBCharts->item(0)->text(), "Second");
  EXPECT_EQ(page->LBCharts->currentRow(), 0);

  answer = "Renamed";
  page->BRename->click();
  EXPECT_EQ(tool->Charts()->Get(0)->GetChart()->Name(), "Renamed");
  EXPECT_EQ(page->LBCharts->item(0)->text(), "Renamed");

  page->BDelete->click();
  ASSERT_EQ(tool->Charts()->Count(), 1);
  EXPECT_EQ(page->LBCharts->count(), 1);
  EXPECT_EQ(page->LBCharts->item(0)->text(), "First");

  // A chart without a name is listed by its place.
  tool->Charts()->Get(0)->GetChart()->SetName("");
  page->FormShow();
  EXPECT_EQ(page->LBCharts->item(0)->text(), "Chart1");
}

// The word before an unnamed chart's number is not translated: the proposal for a new chart is
// a component name, and a translated word is no identifier.
TEST_F(SubCharts, UnnamedChartsAndTheAddProposalKeepTheirWordInRussian) {
  const auto english = sysutils::ScopeGuard([] { KivSetEnglish(); });
  KivSetRussian();
  QString proposed;
  ModalAnswer modal([&](QDialog* d) {
    auto* input = dynamic_cast<QInputDialog*>(d);
    if (!input) return int(QDialog::Rejected);
    proposed = input->textValue();
    return int(QDialog::Accepted);
  });
  tool->Charts()->AddChart("First")->SetName("");
  std::unique_ptr<QWidget> form(KivCreateFormByName("TSubChartEditor", nullptr));
  auto* page = dynamic_cast<TSubChartEditor*>(form.get());
  ASSERT_NE(page, nullptr);
  KivSetFormTag(page, tool);
  page->show();
  ASSERT_EQ(page->LBCharts->count(), 1);
  EXPECT_EQ(page->LBCharts->item(0)->text(), "Chart1");

  page->BAdd->click();
  EXPECT_EQ(proposed, "Chart2");
  ASSERT_EQ(tool->Charts()->Count(), 2);
  EXPECT_EQ(tool->Charts()->Get(1)->GetChart()->Name(), "Chart2");
  ASSERT_EQ(page->LBCharts->count(), 2);
  EXPECT_EQ(page->LBCharts->item(1)->text(), "Chart2");
  EXPECT_EQ(page->LBCharts->currentRow(), 1);
}

// Pictures for a person to look at. Not run by default:
// --gtest_also_run_disabled_tests --gtest_filter='*Pictures*'.
TEST_F(SubCharts, DISABLED_Pictures) {
  const QString dir = QStringLiteral(OSTRILO_BINARY_DIR) + "/chart_subchart_shots";
  QDir().mkpath(dir);
  c.Chart->Title()->SetCaption("Host chart");
  TChart* a = AddInner("Transparent", TRect{60, 40, 230, 150}, 12);
  a->Series(0)->SetSeriesColor(clRed);
  TChart* b = AddInner("Opaque", TRect{220, 130, 390, 270}, 8);
  b->SetColor(clWhite);
  b->SetView3D(true);
  EXPECT_TRUE(c.Paint().save(dir + "/subchart.png"));
  // The tool's page in Russian, with an unnamed entry.
  const auto english = sysutils::ScopeGuard([] { KivSetEnglish(); });
  KivSetRussian();
  b->SetName("");
  std::unique_ptr<QWidget> form(KivCreateFormByName("TSubChartEditor", nullptr));
  KivTranslateControl(form.get());
  KivSetFormTag(form.get(), tool);
  form->show();
  EXPECT_TRUE(form->grab().save(dir + "/subchart-page-ru.png"));
}
