// The print preview form: what showing it sets up, the margin edits and their
// limits, resetting, dragging in the preview, the option boxes, orientation
// and printing with and without a page navigator.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include "KivEditorForms.h"
#include "KivPrevi.h"
#include "ModalDialog.h"
#include "MessageDialog.h"
#include "PreviewTestUtil.h"
#include "ScopeGuard.h"

namespace {

TRect EditMargins(const TChartPreview& f) {
  return TRect{f.SELeftMa->value(), f.SETopMa->value(), f.SERightMa->value(), f.SEBotMa->value()};
}

// A page navigator that prints one page per page of the panel.
class TPrintingNavigator : public TCustomKivNavigator {
 public:
  using TCustomKivNavigator::TCustomKivNavigator;
  int PageCount() override {
    auto* p = dynamic_cast<TMarkPanel*>(Panel());
    return p ? p->Pages : 1;
  }
  void Print() override {
    PrinterBeginDoc();
    for (int i = 0; i < PageCount(); ++i) {
      if (i > 0) PrinterNewPage();
      Panel()->PrintPartial(Panel()->ChartPrintRect());
    }
    PrinterEndDoc();
  }
};

class PreviewDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    panel.SetPrintProportional(false);
    panel.SetPrintMargins(TRect{10, 20, 30, 40});
  }
  TTestPrinter printer{TestPdf("dialog.pdf")};
  TMarkPanel panel;
};

TEST_F(PreviewDialog, ShowingLoadsPanelSettings) {
  panel.SetPrintShrinkPercent(-30);
  TChartPreview form;
  form.PreviewPanel()->SetPanel(&panel);
  form.show();
  EXPECT_EQ(form.windowTitle(), "Kivgraf Print Preview");
  EXPECT_FALSE(form.CBProp->isChecked());
  EXPECT_EQ(EditMargins(form), (TRect{10, 20, 30, 40}));
  EXPECT_EQ(form.OldMargins(), (TRect{10, 20, 30, 40}));
  EXPECT_EQ(form.TBDetail->value(), 70);
  EXPECT_FALSE(form.BReset->isEnabled());
  EXPECT_TRUE(form.BPrint->isEnabled());
  EXPECT_TRUE(form.BSetupPrinter->isEnabled());
  EXPECT_TRUE(form.Orientation->isEnabled());
  EXPECT_TRUE(form.RBPortrait->isChecked());
  EXPECT_EQ(form.CBPrinters->currentText(), TestPdf("dialog.pdf"));
  EXPECT_FALSE(form.CBSmooth->isChecked());
  EXPECT_EQ(form.SETopMa->singleStep(), 5);
}

TEST_F(PreviewDialog, ShowingPutsTheCursorBack) {
  // A busy cursor left by whoever opened the preview would stay over the whole dialog.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  TChartPreview form;
  form.PreviewPanel()->SetPanel(&panel);
  form.show();
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}

TEST_F(PreviewDialog, ProportionalPanelShowsRecomputedMargins) {
  panel.SetPrintProportional(true);
  TChartPreview form;
  form.PreviewPanel()->SetPanel(&panel);
  form.show();
  EXPECT_TRUE(form.CBProp->isChecked());
  EXPECT_EQ(EditMargins(form), panel.PrintMargins());
  EXPECT_EQ(panel.PrintMargins().Left, 15);  // a wide panel spans 70 % of the width
  EXPECT_FALSE(form.BReset->isEnabled());
}

TEST_F(PreviewDialog, MarginEditRefusesMarginsThatMeet) {
  panel.SetPrintMargins(TRect{10, 60, 30, 35});
  TChartPreview form;
  form.PreviewPanel()->SetPanel(&panel);
  form.show();
  form.SEBotMa->setValue(40);
  EXPECT_EQ(form.SEBotMa->value(), 35);
  EXPECT_EQ(panel.PrintMargins().Bottom, 35);
  form.SEBotMa->setValue(39);
  EXPECT_EQ(panel.PrintMargins().Bottom, 39);
  form.SELeftMa->setValue(70);  // 70 + 30 reaches 100
  EXPECT_EQ(form.SELeftMa->value(), 10);
  EXPECT_EQ(panel.PrintMargins(), (TRect{10, 60, 30, 39}));
}

TEST_F(PreviewDialog, MarginChangeEnablesResetAndResetRestores) {
  TChartPreview form;
  form.PreviewPanel()->SetPanel(&panel);
  form.show();
  form.PreviewPanel()->Paint();
  const TRect before = form.PreviewPanel()->ImageRect();
  form.SELeftMa->setValue(25);
  EXPECT_EQ(panel.PrintMargins(), (TRect{25, 20, 30, 40}));
  EXPECT_TRUE(form.BReset->isEnabled());
  EXPECT_FALSE(form.CBProp->isChecked());
  form.PreviewPanel()->Paint();
  EXPECT_GT(form.PreviewPanel()->ImageRect().Left, before.Left);
  // Back to the shown value by hand: nothing left to reset.
  form.SELeftMa->setValue(10);
  EXPECT_FALSE(form.BReset->isEnabled());
  form.SETopMa->setValue(5);
  form.SERightMa->setValue(0);
  ASSERT_TRUE(form.BReset->isEnabled());
  form.BReset->click();
  EXPECT_EQ(panel.PrintMargins(), (TRect{10, 20, 30, 40}));
  EXPECT_EQ(EditMargins(form), (TRect{10, 20, 30, 40}));
  EXPECT_FALSE(form.BReset->isEnabled());
}

TEST_F(PreviewDialog, DraggingInPreviewUpdatesNumbersAndUnchecksProportional) {
  panel.SetPrintProportional(true);
  TChartPreview form;
  form.PreviewPanel()->SetPanel(&panel);
  form.show();
  ASSERT_TRUE(form.CBProp->isChecked());
  TKivPreviewPanel* preview = form.PreviewPanel();
  preview->SetBounds(0, 0, 500, 300);
  preview->Paint();
  const TRect img = preview->ImageRect();
  preview->MouseDown(mbLeft, ssLeft, img.Left, (img.Top + img.Bottom) / 2);
  preview->MouseMove(ssLeft, img.Left + 17, (img.Top + img.Bottom) / 2);
  preview->MouseUp(mbLeft, 0, img.Left + 17, (img.Top + img.Bottom) / 2);
  EXPECT_FALSE(form.CBProp->isChecked());
  EXPECT_FALSE(panel.PrintProportional());
  EXPECT_EQ(EditMargins(form), panel.PrintMargins());
  EXPECT_EQ(panel.PrintMargins().Left, 25);  // 15 % + 17 of 170 pixels
  EXPECT_TRUE(form.BReset->isEnabled());
}

TEST_F(PreviewDialog, OptionBoxesAndDetailTrackChangePanelAndPreview) {
  TChartPreview form;
  form.PreviewPanel()->SetPanel(&panel);
  form.show();
  form.TBDetail->setValue(40);
  EXPECT_EQ(panel.PrintShrinkPercent(), -60);
  form.TBDetail->setValue(100);
  EXPECT_EQ(panel.PrintShrinkPercent(), 0);
  form.CBMargins->setChecked(false);
  EXPECT_FALSE(form.PreviewPanel()->Margins()->Visible());
  form.CBMargins->setChecked(true);
  EXPECT_TRUE(form.PreviewPanel()->Margins()->Visible());
  form.CBSmooth->setChecked(true);
  EXPECT_TRUE(form.PreviewPanel()->AsBitmap());
  // Proportional back on: margins recomputed and shown.
  form.CBProp->setChecked(true);
  EXPECT_TRUE(panel.PrintProportional());
  EXPECT_EQ(EditMargins(form), panel.PrintMargins());
  EXPECT_EQ(panel.PrintMargins().Left, 15);
  form.CBProp->setChecked(false);
  EXPECT_TRUE(form.BReset->isEnabled());
}

TEST_F(PreviewDialog, OrientationChoiceTurnsPrinterAndSheet) {
  TChartPreview form;
  form.PreviewPanel()->SetPanel(&panel);
  form.show();
  TKivPreviewPanel* preview = form.PreviewPanel();
  preview->SetBounds(0, 0, 500, 300);
  preview->Paint();
  EXPECT_EQ(preview->PaperRect(), (TRect{165, 30, 335, 270}));
  form.RBLandscape->click();
  EXPECT_EQ(printer.Get()->pageLayout().orientation(), QPageLayout::Landscape);
  preview->Paint();
  EXPECT_EQ(preview->PaperRect(), (TRect{80, 30, 420, 270}));
  form.RBPortrait->click();
  EXPECT_EQ(printer.Get()->pageLayout().orientation(), QPageLayout::Portrait);
}

TEST_F(PreviewDialog, ChangePaperOrientationFlagShowsLandscape) {
  KivChangePaperOrientation = true;
  TChartPreview form;
  form.PreviewPanel()->SetPanel(&panel);
  form.show();
  KivChangePaperOrientation = false;
  EXPECT_EQ(printer.Get()->pageLayout().orientation(), QPageLayout::Landscape);
  EXPECT_TRUE(form.RBLandscape->isChecked());
}

TEST_F(PreviewDialog, FormTagBecomesPreviewedPanel) {
  TChartPreview form;
  KivSetFormTag(&form, &panel);
  form.show();
  EXPECT_EQ(form.PreviewPanel()->Panel(), &panel);
  EXPECT_TRUE(form.GBMargins->isEnabled());
  EXPECT_EQ(EditMargins(form), (TRect{10, 20, 30, 40}));
}

TEST_F(PreviewDialog, WithoutPanelEditingIsDisabled) {
  TChartPreview form;
  form.show();
  EXPECT_FALSE(form.CBProp->isEnabled());
  EXPECT_FALSE(form.TBDetail->isEnabled());
  EXPECT_FALSE(form.GBMargins->isEnabled());
  EXPECT_FALSE(form.BPrint->isEnabled());
}

double Aspect(const TRect& r) {
  return double(r.Right - r.Left) / double(r.Bottom - r.Top);
}

// Without a printer nothing can be printed or set up from the dialog, and the panel is still
// previewed, on a sheet of the screen's proportions.
TEST(PreviewDialogNoPrinter, PrintingIsOffAndTheSheetHasTheScreensShape) {
  TTestPrinter none{QString()};
  ASSERT_FALSE(KivPrinterExists());
  TMarkPanel panel;
  panel.SetPrintProportional(false);
  panel.SetPrintMargins(TRect{10, 20, 30, 40});
  TChartPreview form;
  form.PreviewPanel()->SetPanel(&panel);
  form.show();
  EXPECT_EQ(form.CBPrinters->count(), 0);
  EXPECT_FALSE(form.BPrint->isEnabled());
  EXPECT_FALSE(form.BSetupPrinter->isEnabled());
  EXPECT_FALSE(form.Orientation->isEnabled());
  EXPECT_TRUE(form.GBMargins->isEnabled()) << "the margins can still be set";
  TKivPreviewPanel* preview = form.PreviewPanel();
  preview->SetBounds(0, 0, 500, 300);
  preview->Paint();
  const QSize screen = QGuiApplication::primaryScreen()->size();
  EXPECT_NEAR(Aspect(preview->PaperRect()), double(screen.width()) / screen.height(), 0.01);
  EXPECT_EQ(preview->ControlImage().pixelColor(250, 150), QColor(Qt::red)) << "the panel is drawn";
  // Printing anyway prints nothing and leaves everything as it was.
  const QString before = none.Get()->outputFileName();
  form.PrintClick();
  EXPECT_EQ(none.Get()->outputFileName(), before);
  EXPECT_EQ(panel.PrintMargins(), (TRect{10, 20, 30, 40}));
}

TEST_F(PreviewDialog, PrintButtonPrintsOnePageOrEveryNavigatorPage) {
  const QString file = TestPdf("dialog.pdf");
  {
    TChartPreview form;
    form.PreviewPanel()->SetPanel(&panel);
    form.show();
    form.PrintClick();
    EXPECT_EQ(PdfPageCount(file), 1);
  }
  panel.Pages = 3;
  QFile::remove(file);
  TChartPreview form;
  form.PageNavigatorClass = [](QWidget* parent) { return new TPrintingNavigator(parent); };
  form.PreviewPanel()->SetPanel(&panel);
  form.show();
  ASSERT_NE(form.PageNavigator(), nullptr);
  EXPECT_EQ(form.PageNavigator()->Panel(), &panel);
  EXPECT_EQ(form.PageNavigator()->parentWidget(), form.PanelLeft);
  form.PrintClick();
  EXPECT_EQ(PdfPageCount(file), 3);
}

TEST_F(PreviewDialog, NavigatorClicksRepaintPreview) {
  panel.Pages = 3;
  TChartPreview form;
  form.PageNavigatorClass = [](QWidget* parent) { return new TPrintingNavigator(parent); };
  form.PreviewPanel()->SetPanel(&panel);
  form.show();
  form.PreviewPanel()->Paint();
  const int draws = panel.Draws;
  form.PageNavigator()->BtnClick(nbNext);
  form.PreviewPanel()->Paint();
  EXPECT_GT(panel.Draws, draws);
}

TEST_F(PreviewDialog, EscapeClosesWithOk) {
  TChartPreview form;
  form.PreviewPanel()->SetPanel(&panel);
  form.show();
  QTest::keyClick(&form, Qt::Key_Escape);
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(form.result(), QDialog::Accepted);
}

TEST_F(PreviewDialog, HideCloseButtonForEmbedding) {
  TChartPreview form;
  form.HideCloseButton();
  form.show();
  EXPECT_FALSE(form.BClose->isVisible());
  EXPECT_TRUE(form.BPrint->isVisible());
}

TEST_F(PreviewDialog, KivPreviewShowsPanelModallyAndLetsGo) {
  // A real modal loop, whatever answer another test area of the program installed for dialogs.
  const auto realModal = sysutils::ScopedAssign(ui::ModalHook, nullptr);
  bool shown = false;
  QTimer::singleShot(0, [&] {
    auto* form = dynamic_cast<TChartPreview*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    shown = true;
    EXPECT_EQ(form->PreviewPanel()->Panel(), &panel);
    EXPECT_EQ(EditMargins(*form), (TRect{10, 20, 30, 40}));
    form->BClose->click();
  });
  KivPreview(nullptr, &panel);
  EXPECT_TRUE(shown);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace
