// The pages of the error, high-low, high-low line, line-point, bar-join and donut series: made
// from the series' editor class names, filled from the series, the pages they bring along, and
// writing what the user clicks or types.
#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QSpinBox>
#include <memory>

#include "OhlcTestEnv.h"
#include "KivBarEdit.h"
#include "KivBarJoinEditor.h"
#include "KivDonutEdit.h"
#include "KivEditorForms.h"
#include "KivErrBarEd.h"
#include "KivFormClasses.h"
#include "KivHighLowEdit.h"
#include "KivHighLowLine.h"
#include "KivLinePointEditor.h"
#include "KivPenDialog.h"
#include "KivPieEdit.h"
#include "KivPoEdi.h"
#include "EditorPage.h"

TEST(ErrorSeriesPage, EditsTheWhiskersAndHidesTheStyleForBars) {
  TChartOnForm f;
  auto* s = f.Add<TErrorSeries>("Errors");
  s->SetErrorStyle(essRight);
  s->SetErrorWidth(60);
  s->SetErrorWidthUnits(ewuPixels);
  auto page = OpenEditorPage<TErrorSeriesEditor>(s);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->objectName(), "ErrorSeriesEditor");
  EXPECT_EQ(page->BPen->GetPen(), s->ErrorPen());
  EXPECT_EQ(page->SEBarwidth->value(), 60);
  EXPECT_EQ(page->SEBarwidth->objectName(), "UDBarWidth");
  EXPECT_TRUE(page->WidthUnitButtons->button(ewuPixels)->isChecked());
  EXPECT_TRUE(page->StyleButtons->button(essRight)->isChecked());
  EXPECT_TRUE(page->RGStyle->isVisible());
  EXPECT_EQ(page->BarForm(), nullptr);
  EXPECT_EQ(s->ErrorWidth(), 60);  // showing wrote nothing back
  TChartOnForm::Keep(page->grab().toImage(), "error-page");

  page->StyleButtons->button(essTopBottom)->click();
  EXPECT_EQ(s->ErrorStyle(), essTopBottom);
  page->WidthUnitButtons->button(ewuPercent)->click();
  EXPECT_EQ(s->ErrorWidthUnits(), ewuPercent);
  page->SEBarwidth->setValue(25);
  EXPECT_EQ(s->ErrorWidth(), 25);
  page->CBColorEach->click();
  EXPECT_TRUE(s->ColorEachPoint());
  // After the pen dialog the series takes the whisker colour.
  s->ErrorPen()->SetColor(clTeal);
  page->BPen->OnClick(page->BPen);
  EXPECT_EQ(s->SeriesColor(), clTeal);

  auto* bars = f.Add<TErrorBarSeries>("Bars");
  bars->SetSeriesColor(clGreen);
  auto barPage = OpenEditorPage<TErrorSeriesEditor>(bars);
  ASSERT_NE(barPage, nullptr);
  EXPECT_FALSE(barPage->RGStyle->isVisible());
  auto* barForm = dynamic_cast<TBarSeriesEditor*>(barPage->BarForm());
  ASSERT_NE(barForm, nullptr);
  EXPECT_EQ(barForm->windowTitle(), "Bar");
  EXPECT_EQ(KivFormTag(barForm), bars);
  barPage->hide();
  barPage->show();
  EXPECT_EQ(barPage->BarForm(), barForm);  // added once
  bars->ErrorPen()->SetColor(clTeal);
  barPage->BPen->OnClick(barPage->BPen);
  EXPECT_EQ(bars->SeriesColor(), clGreen);  // the bar keeps its colour
}

TEST(HighLowPage, LinksPensColourAndTransparency) {
  TChartOnForm f;
  auto* s = f.Add<THighLowSeries>("HL");
  s->SetTransparency(35);
  s->SetColorEachPoint(true);
  auto page = OpenEditorPage<THighLowEditor>(s);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->BPen->GetPen(), s->Pen());
  EXPECT_EQ(page->BHighPen->GetPen(), s->HighPen());
  EXPECT_EQ(page->BLowPen->GetPen(), s->LowPen());
  EXPECT_TRUE(page->CBColorEach->isChecked());
  EXPECT_EQ(page->Edit1->value(), 35);
  EXPECT_EQ(page->Edit1->objectName(), "UDTransp");
  EXPECT_EQ(page->Edit1->singleStep(), 5);
  EXPECT_EQ(s->Transparency(), 35);
  TChartOnForm::Keep(page->grab().toImage(), "high-low-page");
  page->Edit1->setValue(50);
  EXPECT_EQ(s->Transparency(), 50);
  page->CBColorEach->click();
  EXPECT_FALSE(s->ColorEachPoint());
}

TEST(HighLowLinePage, AddsAPointerPageForEachEnd) {
  TChartOnForm f;
  auto* s = f.Add<THighLowLineSeries>("HLL");
  QWidget holder;
  auto page = OpenEditorPage<THighLowLineEditor>(s, &holder);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->BPen->GetPen(), s->Pen());
  EXPECT_EQ(page->BPen->text(), "&Border...");
  auto* high = dynamic_cast<TSeriesPointerEditor*>(page->HighForm());
  auto* low = dynamic_cast<TSeriesPointerEditor*>(page->LowForm());
  ASSERT_NE(high, nullptr);
  ASSERT_NE(low, nullptr);
  EXPECT_EQ(high->windowTitle(), "High");
  EXPECT_EQ(low->windowTitle(), "Low");
  high->show();
  low->show();
  EXPECT_EQ(high->Pointer(), s->HighPointer());
  EXPECT_EQ(low->Pointer(), s->LowPointer());
  page->CBColorEach->click();
  EXPECT_TRUE(s->ColorEachPoint());
  page.reset();

  // A page of its own (no parent) brings no further pages.
  auto alone = OpenEditorPage<THighLowLineEditor>(s);
  ASSERT_NE(alone, nullptr);
  EXPECT_EQ(alone->HighForm(), nullptr);
}

TEST(LinePointAndBarJoinPages, OneMorePenButtonEach) {
  TChartOnForm f;
  auto* points = f.Add<TMyPointSeries>("Points");
  auto pointPage = OpenEditorPage<TLinePointEditor>(points);
  ASSERT_NE(pointPage, nullptr);
  EXPECT_EQ(pointPage->BLines->GetPen(), points->LinesPen());
  EXPECT_EQ(pointPage->BLines->parentWidget(), pointPage->GPPoint);
  EXPECT_EQ(pointPage->Pointer(), points->Pointer());
  TChartOnForm::Keep(pointPage->grab().toImage(), "line-point-page");

  auto* join = f.Add<TBarJoinSeries>("Join");
  auto joinPage = OpenEditorPage<TBarJoinEditor>(join);
  ASSERT_NE(joinPage, nullptr);
  EXPECT_EQ(joinPage->BJoin->GetPen(), join->JoinPen());
  EXPECT_EQ(joinPage->BJoin->parentWidget(), joinPage->TabFormat);
  EXPECT_EQ(joinPage->BJoin->text(), "&Join...");
  TChartOnForm::Keep(joinPage->grab().toImage(), "bar-join-page");
}

TEST(DonutPage, EditsTheHoleAndBringsThePiePage) {
  TChartOnForm f;
  auto* s = f.Add<TDonutSeries>("Donut");
  s->SetDonutPercent(35);
  auto page = OpenEditorPage<TDonutSeriesEditor>(s);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->EDonut->value(), 35);
  EXPECT_EQ(page->EDonut->objectName(), "UDDonut");
  EXPECT_TRUE(page->EDonut->wrapping());
  auto* pie = dynamic_cast<TPieSeriesEditor*>(page->PieForm());
  ASSERT_NE(pie, nullptr);
  EXPECT_EQ(pie->windowTitle(), "Donut");
  page->EDonut->setValue(60);
  EXPECT_EQ(s->DonutPercent(), 60);
  // The up-down wraps round at the top.
  page->EDonut->setValue(100);
  page->EDonut->stepBy(1);
  EXPECT_EQ(s->DonutPercent(), 0);
}
