// The "General" page through its controls (zoom, scrolling, cursor, the font list with
// several fonts edited at once), the chart page navigator and the print preview it comes in.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPrintDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <array>

#include "AxisEdChart.h"
#include "KivEdiGene.h"
#include "KivFontEditor.h"
#include "KivPrevi.h"
#include "KivPenDialog.h"
#include "Kivrussian.h"
#include "PreviewTestUtil.h"

namespace {

struct GeneralPage {
  explicit GeneralPage(TAxisEdChart& c) : Page(std::make_unique<TFormKivGeneral>(nullptr, c.Chart)) {
    Page->resize(520, 320);
    Page->show();
  }
  TFormKivGeneral* operator->() const { return Page.get(); }
  int Row(const QString& text) const {
    const auto found = Page->LBFonts->findItems(text, Qt::MatchExactly);
    return found.isEmpty() ? -1 : Page->LBFonts->row(found.first());
  }
  std::unique_ptr<TFormKivGeneral> Page;
};

TEST(GeneralTab, AllowZoomEnablesTheOtherZoomControls) {
  TAxisEdChart c;
  GeneralPage page(c);
  EXPECT_EQ(page->PageControl1->currentWidget(), page->TabZoom);
  const QWidget* controls[] = {page->CBAnimatedZoom, page->SEAniZoomSteps, page->SEZoomMinPixels, page->CBZoomDir,
                               page->CBZoomMouse,    page->CBUpLeft,       page->BZoomPen,        page->BZoomPattern};
  ASSERT_TRUE(page->CBAllowZoom->isChecked());
  for (bool allow : {false, true}) {
    page->CBAllowZoom->click();
    EXPECT_EQ(c.Chart->Zoom()->Allow, allow);
    for (const QWidget* w : controls) EXPECT_EQ(w->isEnabled(), allow) << w->objectName().toStdString();
    // Their captions are not among them and stay readable.
    for (const QLabel* l : {page->LSteps, page->LMinPixels, page->LZoomDir, page->LZoomMouse})
      EXPECT_TRUE(l->isEnabled()) << l->objectName().toStdString();
  }
}

TEST(GeneralTab, ZoomControlsWriteTheZoom) {
  TAxisEdChart c;
  GeneralPage page(c);
  TKivZoom* zoom = c.Chart->Zoom();
  EXPECT_EQ(page->SEAniZoomSteps->value(), 8);
  EXPECT_EQ(page->SEZoomMinPixels->value(), 16);
  page->CBAnimatedZoom->click();
  page->SEAniZoomSteps->setValue(20);
  page->SEZoomMinPixels->setValue(5);
  page->CBZoomDir->setCurrentIndex(tzdVertical);
  emit page->CBZoomDir->activated(tzdVertical);
  page->CBZoomMouse->setCurrentIndex(mbMiddle);
  emit page->CBZoomMouse->activated(mbMiddle);
  page->CBUpLeft->click();
  EXPECT_TRUE(zoom->Animated);
  EXPECT_EQ(zoom->AnimatedSteps, 20);
  EXPECT_EQ(zoom->MinimumPixels, 5);
  EXPECT_EQ(zoom->Direction, tzdVertical);
  EXPECT_EQ(zoom->MouseButton, mbMiddle);
  EXPECT_TRUE(zoom->UpLeftZooms);
  EXPECT_EQ(page->BZoomPen->GetPen(), zoom->GetPen());
}

TEST(GeneralTab, ScrollModesAndTheirMouseButton) {
  TAxisEdChart c;
  GeneralPage page(c);
  struct Case {
    QRadioButton* Button;
    TPanningMode Mode;
  };
  const Case cases[] = {{page->RBNone, pmNone},
                        {page->RBHorizontal, pmHorizontal},
                        {page->RBVertical, pmVertical},
                        {page->RBBoth, pmBoth}};
  for (const Case& k : cases) {
    k.Button->click();
    EXPECT_EQ(c.Chart->AllowPanning(), k.Mode);
    EXPECT_EQ(page->CBScrollMouse->isEnabled(), k.Mode != pmNone);
  }
  page->CBScrollMouse->setCurrentIndex(mbLeft);
  emit page->CBScrollMouse->activated(mbLeft);
  EXPECT_EQ(c.Chart->ScrollMouseButton(), mbLeft);
}

TEST(GeneralTab, CursorChoiceBecomesTheChartsNormalCursor) {
  TAxisEdChart c;
  c.Chart->SetCursor(crCross);
  GeneralPage page(c);
  EXPECT_EQ(page->CBCursor->currentText(), "Cross");
  const int i = page->CBCursor->findText("HandPoint");
  page->CBCursor->setCurrentIndex(i);
  emit page->CBCursor->activated(i);
  EXPECT_EQ(c.Chart->Cursor(), crHandPoint);
  EXPECT_EQ(c.Chart->SavedCursor, crHandPoint);
  EXPECT_EQ(page->ImageCursor->cursor().shape(), Qt::PointingHandCursor);
}

TEST(GeneralTab, FontListNamesEveryFontOfTheChart) {
  TAxisEdChart c;
  c.Series->SetTitle("Temperature");
  c.Chart->CustomAxes()->Add();
  GeneralPage page(c);
  QStringList items;
  for (int i = 0; i < page->LBFonts->count(); ++i) items << page->LBFonts->item(i)->text();
  const QStringList first{"Legend", "Legend title", "Title", "Footer", "SubTitle", "SubFooter"};
  EXPECT_EQ(items.mid(0, 6), first);
  EXPECT_TRUE(items.contains("Temperature (marks)"));
  EXPECT_TRUE(items.contains("Left axis"));
  EXPECT_TRUE(items.contains("Depth Top axis (Axis Title)"));
  EXPECT_EQ(items.back(), "Custom axis 0 (Axis Title)");
  // Each entry is that part's font; the title's is edited first.
  EXPECT_EQ(page->EntryFont(page.Row("Legend")), c.Chart->Legend()->Font());
  EXPECT_EQ(page->EntryFont(page.Row("Temperature (marks)")), c.Series->Marks()->Font());
  EXPECT_EQ(page->EntryFont(page.Row("Bottom axis")), c.Chart->BottomAxis()->LabelsFont());
  EXPECT_EQ(page->EntryFont(page.Row("Left axis (Axis Title)")), c.Chart->LeftAxis()->Title()->Font());
  EXPECT_EQ(page->EditedFont(), c.Chart->Title()->Font());
  EXPECT_EQ(page->FontEditor->Font(), c.Chart->Title()->Font());
}

TEST(GeneralTab, EditingOneOfSeveralFontsChangesOnlyWhatChanged) {
  TAxisEdChart c;
  c.Chart->Legend()->Font()->SetSize(14);
  c.Chart->Foot()->Font()->SetColor(clRed);
  c.Chart->BottomAxis()->LabelsFont()->SetName("DejaVu Serif");
  GeneralPage page(c);
  const int legend = page.Row("Legend"), foot = page.Row("Footer"), bottom = page.Row("Bottom axis");
  page->LBFonts->setCurrentRow(legend);
  page->LBFonts->item(foot)->setSelected(true);
  page->LBFonts->item(bottom)->setSelected(true);
  ASSERT_EQ(page->EditedFont(), c.Chart->Legend()->Font());
  page->FontEditor->CBBold->click();
  for (TKivFont* f : {c.Chart->Legend()->Font(), c.Chart->Foot()->Font(), c.Chart->BottomAxis()->LabelsFont()})
    EXPECT_TRUE(f->Style() & FontStyleBit(fsBold));
  EXPECT_EQ(c.Chart->Foot()->Font()->Color(), clRed);
  EXPECT_EQ(c.Chart->BottomAxis()->LabelsFont()->Name(), "DejaVu Serif");
  EXPECT_EQ(c.Chart->Legend()->Font()->Size(), 14);
  EXPECT_NE(c.Chart->Foot()->Font()->Size(), 14);
  EXPECT_FALSE(c.Chart->Title()->Font()->Style() & FontStyleBit(fsBold));  // not selected
  // A second change carries only itself.
  page->FontEditor->SESize->setValue(20);
  EXPECT_EQ(c.Chart->Foot()->Font()->Size(), 20);
  EXPECT_EQ(c.Chart->BottomAxis()->LabelsFont()->Name(), "DejaVu Serif");
}

// Going to another tab and back keeps the chosen fonts: the edit still reaches all of them.
TEST(GeneralTab, SwitchingTabsKeepsTheChosenFonts) {
  TAxisEdChart c;
  GeneralPage page(c);
  page->PageControl1->setCurrentWidget(page->TabFonts);
  const int legend = page.Row("Legend"), foot = page.Row("Footer"), bottom = page.Row("Bottom axis");
  page->LBFonts->setCurrentRow(legend);
  page->LBFonts->item(foot)->setSelected(true);
  page->LBFonts->item(bottom)->setSelected(true);
  page->PageControl1->setCurrentWidget(page->TabZoom);
  page->PageControl1->setCurrentWidget(page->TabFonts);
  EXPECT_EQ(page->LBFonts->selectedItems().size(), 3);
  EXPECT_EQ(page->LBFonts->currentRow(), legend);
  ASSERT_EQ(page->EditedFont(), c.Chart->Legend()->Font());
  page->FontEditor->CBBold->click();
  for (TKivFont* f : {c.Chart->Legend()->Font(), c.Chart->Foot()->Font(), c.Chart->BottomAxis()->LabelsFont()})
    EXPECT_TRUE(f->Style() & FontStyleBit(fsBold));
}

TEST(GeneralTab, FontsGetTheirOwnChangeHandlerBack) {
  TAxisEdChart c;
  int repaints = 0;
  TKivFont* font = c.Chart->Legend()->Font();
  font->OnChange = [&repaints] { ++repaints; };
  {
    GeneralPage page(c);
    page->LBFonts->setCurrentRow(page.Row("Legend"));
    page->FontEditor->CBItalic->click();
    EXPECT_EQ(repaints, 1);  // the font's own handler still runs
    page->LBFonts->setCurrentRow(page.Row("Title"));
    font->SetSize(30);
    EXPECT_EQ(repaints, 2);
    page->LBFonts->setCurrentRow(page.Row("Legend"));
    page->hide();  // a page not showing edits nothing
    font->SetSize(31);
    EXPECT_EQ(page->EditedFont(), nullptr);
  }
  font->SetSize(32);
  EXPECT_EQ(repaints, 4);
}

// ---------------------------------------------------------------- page navigator

struct PagedChart : TAxisEdChart {
  PagedChart() : TAxisEdChart(25) { Chart->SetMaxPointsPerPage(10); }
};

TEST(PageNavigator, StepsThroughThePagesAndEnablesItsButtons) {
  PagedChart c;
  TChartPageNavigator nav;
  nav.SetChart(c.Chart);
  ASSERT_EQ(nav.PageCount(), 3);
  struct Step {
    TKivNavigateBtn Button;
    int Page;
  };
  const Step steps[] = {{nbNext, 2}, {nbLast, 3}, {nbPrior, 2}, {nbFirst, 1}};
  int clicks = 0;
  nav.OnButtonClicked = [&clicks](TCustomKivNavigator*, TKivNavigateBtn) { ++clicks; };
  for (const Step& s : steps) {
    nav.BtnClick(s.Button);
    EXPECT_EQ(c.Chart->Page(), s.Page);
    EXPECT_EQ(nav.Button(nbFirst)->isEnabled(), s.Page > 1);
    EXPECT_EQ(nav.Button(nbPrior)->isEnabled(), s.Page > 1);
    EXPECT_EQ(nav.Button(nbNext)->isEnabled(), s.Page < 3);
    EXPECT_EQ(nav.Button(nbLast)->isEnabled(), s.Page < 3);
  }
  EXPECT_EQ(clicks, 4);
  // Pages changed elsewhere, and data that adds a page, reach the buttons.
  c.Chart->SetPage(3);
  EXPECT_FALSE(nav.Button(nbNext)->isEnabled());
  for (int i = 0; i < 10; ++i) c.Series->Add(i);
  c.Chart->BroadcastSeriesEvent(c.Series, seDataChanged);
  EXPECT_TRUE(nav.Button(nbNext)->isEnabled());
}

TEST(PageNavigator, TakesOnlyChartsWithAxes) {
  TMarkPanel panel;
  TChartPageNavigator nav;
  nav.SetPanel(&panel);
  EXPECT_EQ(nav.Panel(), nullptr);
  EXPECT_EQ(nav.PageCount(), 1);
  EXPECT_FALSE(nav.Button(nbNext)->isEnabled());
}

TEST(PageNavigator, OnePagePrintsWithoutAsking) {
  TAxisEdChart c;
  TTestPrinter printer(TestPdf("onepage.pdf"));
  TModalAnswer answer([](QDialog*) { return int(QDialog::Accepted); });
  TChartPageNavigator nav;
  nav.SetChart(c.Chart);
  nav.Print();
  EXPECT_EQ(answer.Count, 0);
  EXPECT_EQ(PdfPageCount(TestPdf("onepage.pdf")), 1);
}

TEST(PageNavigator, SeveralPagesAskWhichOnes) {
  PagedChart c;
  TTestPrinter printer(TestPdf("pages.pdf"));
  TChartPageNavigator nav;
  nav.SetChart(c.Chart);
  TModalAnswer cancel([](QDialog* d) {
    auto* dialog = dynamic_cast<QPrintDialog*>(d);
    EXPECT_NE(dialog, nullptr);
    if (dialog) {
      EXPECT_EQ(dialog->minPage(), 1);
      EXPECT_EQ(dialog->maxPage(), 3);
    }
    return int(QDialog::Rejected);
  });
  nav.Print();
  EXPECT_EQ(cancel.Count, 1);
  EXPECT_FALSE(QFile::exists(TestPdf("pages.pdf")));
}

TEST(PageNavigator, ComesWithThePrintPreview) {
  PagedChart c;
  TTestPrinter printer(TestPdf("preview.pdf"));
  TModalAnswer answer([&c](QDialog* d) {
    auto* form = dynamic_cast<TChartPreview*>(d);
    EXPECT_NE(form, nullptr);
    if (!form) return int(QDialog::Rejected);
    form->show();
    auto* nav = dynamic_cast<TChartPageNavigator*>(form->PageNavigator());
    EXPECT_NE(nav, nullptr);
    if (nav) {
      EXPECT_EQ(nav->Panel(), c.Chart);
      EXPECT_TRUE(nav->Button(nbNext)->isEnabled());
    }
    return int(QDialog::Accepted);
  });
  ChartPreview(nullptr, c.Chart);
  EXPECT_EQ(answer.Count, 1);
}

// ---------------------------------------------------------------- Russian

TEST(GeneralTab, RussianTexts) {
  const auto english = sysutils::ScopeGuard([] { KivSetEnglish(); });
  KivSetRussian();
  TAxisEdChart c;
  GeneralPage page(c);
  // As the editor window does: the cursor names are the cursors' own, the font entries fixed.
  const std::array<QWidget*, 2> skip{page->CBCursor, page->LBFonts};
  KivTranslateControl(page.Page.get(), skip);
  EXPECT_EQ(page->PageControl1->tabText(0), "Масштаб");
  EXPECT_EQ(page->PageControl1->tabText(3), "Fonts");  // not in the Russian list
  EXPECT_EQ(page->CBCursor->currentText(), "Default");
  ExpectNoEnglishLeft(page.Page.get(), 20, {page->CBCursor});
  // The font entries keep their fixed texts.
  page->PageControl1->setCurrentWidget(page->TabFonts);
  EXPECT_EQ(page->LBFonts->item(0)->text(), "Legend");
  EXPECT_EQ(page->LBFonts->currentItem()->text(), "Title");
}

}  // namespace
