// The grid and palette page: filled from the series without writing back, the colouring tabs,
// the range colours, the palette grid and its colours, built-in colour sets, gradients, and
// the grid size.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <memory>

#include "Graphics.h"
#include "Grid3DTestEnv.h"
#include "KivChartGrid.h"
#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "KivGradientEditor.h"
#include "KivGriEd.h"
#include "ModalAnswer.h"

namespace {

struct TPageOnGrid {
  TChartOnForm Form;
  TTestGridSeries* Series = Form.Add<TTestGridSeries>("Grid");
  std::unique_ptr<TGrid3DSeriesEditor> Page;
  // The page made from the series' editor class name, as the series editor makes it.
  void Open() {
    std::unique_ptr<QWidget> w(KivCreateFormByName(Series->GetEditorClass(), nullptr));
    ASSERT_NE(dynamic_cast<TGrid3DSeriesEditor*>(w.get()), nullptr);
    Page.reset(static_cast<TGrid3DSeriesEditor*>(w.release()));
    KivSetFormTag(Page.get(), Series);
    Page->show();
  }
};

std::vector<TColor> PaletteColors(const TCustom3DPaletteSeries* s) {
  std::vector<TColor> out;
  for (const TGridPalette& e : s->Palette()) out.push_back(e.Color);
  return out;
}

}  // namespace

TEST(Grid3DPage, FillsFromTheSeriesWithoutWritingBack) {
  TPageOnGrid p;
  FillGrid(p.Series, 4, 3);
  p.Series->FillGridIndex();
  p.Series->SetTimesZOrder(5);
  p.Series->SetLegendEvery(3);
  p.Series->SetPaletteStep(2.5);
  p.Series->SetValueColor(1, clRed);
  p.Open();
  TGrid3DSeriesEditor* page = p.Page.get();
  EXPECT_EQ(page->PageControl1->currentWidget(), page->TabRange);
  EXPECT_EQ(page->SEXGrid->value(), 4);
  EXPECT_EQ(page->SEZGrid->value(), 3);
  // Filled by code: the size cannot make values.
  EXPECT_FALSE(page->SEXGrid->isEnabled());
  EXPECT_TRUE(page->CBIrreg->isVisible());
  EXPECT_EQ(page->EDepth->value(), 5);
  EXPECT_EQ(page->Edit1->value(), 3);
  EXPECT_EQ(page->EPaletteStep->text(), "2.5");
  EXPECT_TRUE(page->CheckBox1->isChecked());
  EXPECT_FALSE(page->CheckBox1->isEnabled());
  EXPECT_TRUE(page->BRemove->isEnabled());
  EXPECT_EQ(page->CBPalStyle->currentText(), "Pale");
  // Loading changed nothing in the series.
  EXPECT_TRUE(p.Series->UseColorRange());
  EXPECT_EQ(p.Series->PaletteSteps(), 32);
  EXPECT_EQ(p.Series->TimesZOrder(), 5);
  EXPECT_EQ(p.Series->InternalColor(1), clRed);
  EXPECT_EQ(p.Series->Count(), 12);
}

TEST(Grid3DPage, ColouringTabsSwitchTheSchemes) {
  TPageOnGrid p;
  FillGrid(p.Series, 4, 4);
  p.Open();
  TGrid3DSeriesEditor* page = p.Page.get();
  // A built palette is emptied and shown rebuilt.
  p.Series->SetPaletteSteps(5);
  p.Series->SetPalette({{0, clRed}});
  page->PageControl1->setCurrentWidget(page->TabPalette);
  EXPECT_FALSE(p.Series->UseColorRange());
  EXPECT_TRUE(p.Series->UsePalette());
  EXPECT_EQ(p.Series->Palette().size(), 5u);
  EXPECT_EQ(page->PaletteMirror()->Count(), 5);
  EXPECT_EQ(page->PaletteMirror()->YValue(4), p.Series->Palette()[4].UpToValue);
  EXPECT_EQ(page->PaletteMirror()->GetValueColor(4), p.Series->Palette()[4].Color);
  EXPECT_TRUE(page->ChartGrid1->ReadOnly());

  p.Series->SetColorEachPoint(true);
  page->PageControl1->setCurrentWidget(page->TabSingle);
  EXPECT_FALSE(p.Series->UseColorRange());
  EXPECT_FALSE(p.Series->UsePalette());
  EXPECT_FALSE(p.Series->ColorEachPoint());

  page->PageControl1->setCurrentWidget(page->TabRange);
  EXPECT_TRUE(p.Series->UseColorRange());
  EXPECT_FALSE(p.Series->UsePalette());
}

// Once shown, the page selects its colouring tab again from a 1 ms timer (the sheet then lays
// out at the page's size); the timer runs once per show and the series' colouring stays.
TEST(Grid3DPage, ShowingSelectsTheColouringTabAgainOnce) {
  TPageOnGrid p;
  FillGrid(p.Series, 4, 4);
  p.Series->SetUsePalette(true);
  p.Series->SetUseColorRange(false);
  p.Open();
  TGrid3DSeriesEditor* page = p.Page.get();
  const std::vector<TColor> palette = PaletteColors(p.Series);
  ASSERT_FALSE(palette.empty());
  auto* timer = page->findChild<QTimer*>("Timer1");
  ASSERT_NE(timer, nullptr);
  EXPECT_EQ(timer->interval(), 1);
  EXPECT_TRUE(timer->isSingleShot());
  for (int show = 0; show < 2; ++show) {
    SCOPED_TRACE(show);
    EXPECT_TRUE(timer->isActive());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !timer->isActive(); }, 5000));
    EXPECT_EQ(page->PageControl1->currentWidget(), page->TabPalette);
    EXPECT_EQ(page->PagePalette->currentWidget(), page->TabSteps);
    EXPECT_TRUE(p.Series->UsePalette());
    EXPECT_FALSE(p.Series->UseColorRange());
    EXPECT_EQ(PaletteColors(p.Series), palette);
    // The sheet's controls stand inside it.
    EXPECT_TRUE(page->TabPalette->rect().contains(page->PagePalette->geometry()));
    page->hide();
    page->show();
  }
}

TEST(Grid3DPage, RangeColoursMiddleAndSwap) {
  TPageOnGrid p;
  FillGrid(p.Series, 2, 2);
  p.Series->SetMidColor(clYellow);
  p.Open();
  TGrid3DSeriesEditor* page = p.Page.get();
  EXPECT_FALSE(page->CheckBox1->isChecked());
  EXPECT_TRUE(page->CheckBox1->isEnabled());
  page->CheckBox1->click();
  EXPECT_EQ(p.Series->MidColor(), clNone);
  EXPECT_FALSE(page->CheckBox1->isEnabled()) << "no middle cannot be unchecked directly";
  // Choosing a middle colour (the button stores it, then tells the page) unchecks it.
  page->BMidColor->SetSymbolColor(clLime);
  page->MiddleColorClick();
  EXPECT_EQ(p.Series->MidColor(), clLime);
  EXPECT_FALSE(page->CheckBox1->isChecked());

  p.Series->SetStartColor(clRed);
  p.Series->SetEndColor(clBlue);
  page->Button1->click();
  EXPECT_EQ(p.Series->StartColor(), clBlue);
  EXPECT_EQ(p.Series->EndColor(), clRed);

  page->BRemove->setEnabled(true);
  p.Series->SetValueColor(0, clRed);
  page->BRemove->click();
  EXPECT_EQ(p.Series->InternalColor(0), clDefault);
  EXPECT_FALSE(page->BRemove->isEnabled());
}

TEST(Grid3DPage, PaletteGridEditsColoursOfACustomPaletteOnly) {
  TPageOnGrid p;
  FillGrid(p.Series, 3, 3);
  p.Series->SetPaletteSteps(4);
  p.Series->SetUseColorRange(false);
  p.Series->SetUsePalette(true);
  p.Open();
  TGrid3DSeriesEditor* page = p.Page.get();
  EXPECT_EQ(page->PageControl1->currentWidget(), page->TabPalette);
  EXPECT_FALSE(page->CBPalettes->isEnabled());

  page->CBPalStyle->setCurrentIndex(psCustom);
  page->PalStyleChange();
  EXPECT_EQ(p.Series->PaletteStyle(), psCustom);
  EXPECT_FALSE(page->ChartGrid1->ReadOnly());
  EXPECT_TRUE(page->CBPalettes->isEnabled());
  TChartGrid* grid = page->ChartGrid1;
  ASSERT_GE(grid->ColorsColumn(), 0);
  grid->SetCurrent(grid->ColorsColumn(), grid->FirstRowNum() + 2);
  grid->ChangeColor(clFuchsia);
  EXPECT_EQ(p.Series->Palette()[2].Color, clFuchsia);
  EXPECT_EQ(p.Series->Palette().size(), 4u);
}

TEST(Grid3DPage, InvertKeepsTheInvertedColoursAsCustom) {
  TPageOnGrid p;
  FillGrid(p.Series, 3, 3);
  p.Series->SetPaletteSteps(4);
  p.Series->SetPaletteStyle(psGrayScale);
  p.Series->CreateDefaultPalette();
  const std::vector<TColor> before = PaletteColors(p.Series);
  p.Open();
  p.Page->Button4->click();
  EXPECT_EQ(p.Series->PaletteStyle(), psCustom);
  EXPECT_EQ(p.Page->CBPalStyle->currentText(), "Custom");
  EXPECT_EQ(PaletteColors(p.Series), std::vector<TColor>(before.rbegin(), before.rend()));
  EXPECT_EQ(p.Page->PaletteMirror()->GetValueColor(0), before.back());
}

TEST(Grid3DPage, BuiltInColourSets) {
  TChartOnForm f;
  auto* s = f.Add<TTestGridSeries>("Grid");
  FillGrid(s, 3, 3);
  s->SetPaletteSteps(4);
  s->SetPaletteStyle(psCustom);
  struct Case {
    int Index;
    std::span<const TColor> Colors;
  };
  for (const Case& c :
       std::vector<Case>{{0, ColorPalette}, {4, KivPaletteColors(4)}, {15, KivPaletteColors(15)}}) {
    TGrid3DSeriesEditor::ApplyPalette(s, c.Index);
    ASSERT_EQ(s->Palette().size(), 4u);
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(s->Palette()[i].Color, c.Colors[i % c.Colors.size()]) << c.Index;
  }
  const auto kept = s->Palette();
  TGrid3DSeriesEditor::ApplyPalette(s, 16);
  EXPECT_EQ(s->Palette(), kept);
}

TEST(Grid3DPage, GradientsGiveRangeColoursAndNewPalettes) {
  TPageOnGrid p;
  for (int i = 0; i <= 4; ++i) p.Series->AddXYZ(i, i * 25, 1);
  p.Series->SetPaletteSteps(5);
  p.Series->SetStartColor(clNavy);
  p.Series->SetEndColor(clWhite);
  p.Open();
  bool colorsTabShown = true;
  {
    ModalAnswer answer([&](QDialog* d) {
      auto* form = dynamic_cast<TKivGradientEditor*>(d);
      if (!form) return int(QDialog::Rejected);
      colorsTabShown = form->PageControl1->isTabVisible(form->PageControl1->indexOf(form->TabColors));
      EXPECT_FALSE(form->PageControl1->isTabVisible(form->PageControl1->indexOf(form->TabOptions)));
      EXPECT_FALSE(form->PageControl1->isTabVisible(form->PageControl1->indexOf(form->TabDirections)));
      EXPECT_FALSE(form->PageControl1->isTabVisible(form->PageControl1->indexOf(form->TabSub)));
      // Only the tabs go; the top row with its visible box stays.
      EXPECT_FALSE(form->CBVisible->isHidden());
      form->Gradient()->SetStartColor(clRed);
      return int(QDialog::Accepted);
    });
    p.Page->Button2->click();
    EXPECT_EQ(answer.Calls, 1);
  }
  EXPECT_FALSE(colorsTabShown) << "the gallery alone";
  EXPECT_EQ(p.Series->StartColor(), clRed);
  EXPECT_EQ(p.Series->EndColor(), clWhite);

  // A new palette: red (highest), yellow, green (lowest) spread over the entries' values.
  {
    ModalAnswer answer([&](QDialog* d) {
      auto* form = dynamic_cast<TKivGradientEditor*>(d);
      colorsTabShown = form && form->PageControl1->isTabVisible(form->PageControl1->indexOf(form->TabColors));
      return int(QDialog::Accepted);
    });
    p.Page->Button3->click();
  }
  EXPECT_TRUE(colorsTabShown);
  EXPECT_EQ(p.Series->PaletteStyle(), psCustom);
  EXPECT_TRUE(p.Series->UsePalette());
  EXPECT_FALSE(p.Series->UseColorRange());
  EXPECT_EQ(PaletteColors(p.Series),
            (std::vector<TColor>{clGreen, RGBColor(128, 192, 0), clYellow, RGBColor(255, 127, 0), clRed}));
  // The range colours are the user's and stayed.
  EXPECT_EQ(p.Series->StartColor(), clRed);
  EXPECT_EQ(p.Series->MidColor(), clNone);
  EXPECT_EQ(p.Series->EndColor(), clWhite);

  // Cancelled: nothing changes.
  const auto kept = p.Series->Palette();
  {
    ModalAnswer answer([](QDialog*) { return int(QDialog::Rejected); });
    p.Page->Button3->click();
  }
  EXPECT_EQ(p.Series->Palette(), kept);
}

TEST(Grid3DPage, StepsMinimumAndLegendInterval) {
  TPageOnGrid p;
  FillGrid(p.Series, 3, 3);
  p.Open();
  TGrid3DSeriesEditor* page = p.Page.get();
  page->SEPalette->setValue(6);
  EXPECT_EQ(p.Series->PaletteSteps(), 6);
  EXPECT_EQ(p.Series->Palette().size(), 6u);
  EXPECT_FALSE(page->EPaletteMin->isEnabled());
  page->CBUseMin->click();
  EXPECT_TRUE(p.Series->UsePaletteMin());
  EXPECT_TRUE(page->EPaletteMin->isEnabled());
  page->EPaletteMin->selectAll();
  QTest::keyClicks(page->EPaletteMin, "-3");
  EXPECT_EQ(p.Series->PaletteMin(), -3);
  EXPECT_EQ(p.Series->Palette()[0].UpToValue, -3);
  QTest::keyClicks(page->EPaletteMin, "x");
  EXPECT_EQ(p.Series->PaletteMin(), -3) << "text that is not a number keeps the value";
  page->Edit1->setValue(4);
  EXPECT_EQ(p.Series->LegendEvery(), 4);
}

TEST(Grid3DPage, GridSizeMakesValuesWhenTheSeriesCan) {
  TPageOnGrid p;
  p.Series->OnGetYValue = [](TChartSeries*, int x, int z) { return double(x + z); };
  p.Series->CreateValues(3, 3);
  p.Open();
  TGrid3DSeriesEditor* page = p.Page.get();
  EXPECT_TRUE(page->SEXGrid->isEnabled());
  page->SEXGrid->setValue(5);
  EXPECT_EQ(p.Series->Count(), 15);
  page->SEZGrid->setValue(2);
  EXPECT_EQ(p.Series->Count(), 10);
  page->CBIrreg->click();
  EXPECT_TRUE(p.Series->IrregularGrid());
  page->EDepth->setValue(7);
  EXPECT_EQ(p.Series->TimesZOrder(), 7);
}

TEST(Grid3DPage, ListensToTheChartWhileItLives) {
  TPageOnGrid p;
  FillGrid(p.Series, 2, 2);
  TGrid3DSeriesEditor* page = KivInsertGrid3DForm(nullptr, p.Series);
  ASSERT_NE(page, nullptr);
  p.Page.reset(page);
  EXPECT_EQ(KivFormTag(page), p.Series);
  page->RefreshControls(p.Series);
  IKivEventListener* listener = page;
  EXPECT_GE(p.Form.Chart->Listeners()->IndexOf(listener), 0);
  p.Page.reset();
  EXPECT_LT(p.Form.Chart->Listeners()->IndexOf(listener), 0);
}
