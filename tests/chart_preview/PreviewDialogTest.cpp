// The print preview form: what showing it sets up, the margin edits and their
// limits, resetting, dragging in the preview, the option boxes, orientation
// and printing with and without a page navigator.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QGroupBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QRadioButton>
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

// Answers the modal dialogs of a scope (the PDF file dialog) without a nested loop.
struct ModalAnswers {
  explicit ModalAnswers(ui::TModalHook hook) { ui::ModalHook = std::move(hook); }
  ~ModalAnswers() { ui::ModalHook = nullptr; }
  ModalAnswers(const ModalAnswers&) = delete;
  ModalAnswers& operator=(const ModalAnswers&) = delete;
};

// Width over height of the first page of a PDF file (its MediaBox), 0 when there is none.
double PdfPageAspect(const QString& fileName) {
  QFile f(fileName);
  if (!f.open(QIODevice::ReadOnly)) return 0;
  static const QRegularExpression box(QStringLiteral("/MediaBox\\s*\\[\\s*([-\\d.]+)\\s+([-\\d.]+)\\s+([-\\d.]+)\\s+([-\\d.]+)"));
  const QRegularExpressionMatch m = box.match(QString::fromLatin1(f.readAll()));
  if (!m.hasMatch()) return 0;
  const double w = m.captured(3).toDouble() - m.captured(1).toDouble();
  const double h = m.captured(4).toDouble() - m.captured(2).toDouble();
  return h > 0 ? w / h : 0;
}

double Aspect(const TRect& r) {
  return double(r.Right - r.Left) / double(r.Bottom - r.Top);
}

TEST(PreviewDialogNoPrinter, SaysSoAndPrintsToAPdfFile) {
  TTestPrinter none{QString()};
  TMarkPanel panel;
  panel.SetName("Archive");
  TChartPreview form;
  form.PreviewPanel()->SetPanel(&panel);
  form.show();
  // Said, not just greyed out: no printer, and the PDF file printer offered in its place.
  EXPECT_TRUE(form.LNoPrinter->isVisible());
  ASSERT_GE(form.CBPrinters->currentIndex(), 0);
  EXPECT_EQ(form.CBPrinters->currentText(), QStringLiteral("PDF file"));
  EXPECT_TRUE(form.PdfChosen());
  EXPECT_TRUE(form.BPrint->isEnabled());
  // The PDF file printer has its page from the start: it can be set up and turned.
  EXPECT_TRUE(form.BSetupPrinter->isEnabled());
  EXPECT_TRUE(form.Orientation->isEnabled());
  EXPECT_TRUE(form.RBPortrait->isChecked());
  EXPECT_TRUE(form.GBMargins->isEnabled());
  TKivPreviewPanel* preview = form.PreviewPanel();
  preview->SetBounds(0, 0, 500, 300);
  preview->Paint();
  const TRect sheet = preview->PaperRect();
  EXPECT_NEAR(Aspect(sheet), 210.0 / 297.0, 0.01) << "an A4 page upright";
  EXPECT_EQ(preview->ControlImage().pixelColor(250, 150), QColor(Qt::red));
  const TRect margins = panel.PrintMargins();

  const QString file = TestPdf("no-printer.pdf");
  QFile::remove(file);
  struct Case {
    const char* name;
    bool accept;
    int pages;
  };
  for (const Case k : {Case{"cancelled", false, -1}, Case{"file chosen", true, 1}}) {
    SCOPED_TRACE(k.name);
    int asked = 0;
    QString offered;
    {
      ModalAnswers answer([&](QDialog* d) {
        ++asked;
        auto* dialog = dynamic_cast<QFileDialog*>(d);
        EXPECT_NE(dialog, nullptr);
        if (!dialog) return int(QDialog::Rejected);
        offered = dialog->selectedFiles().value(0);
        if (!k.accept) return int(QDialog::Rejected);
        dialog->selectFile(file);
        return int(QDialog::Accepted);
      });
      form.PrintClick();
    }
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(offered.endsWith(QStringLiteral("Archive.pdf"))) << offered.toStdString();
    EXPECT_EQ(PdfPageCount(file), k.pages);
  }
  // What was previewed is what was printed, and printing moved nothing.
  EXPECT_NEAR(PdfPageAspect(file), Aspect(sheet), 0.01);
  preview->Paint();
  EXPECT_EQ(preview->PaperRect(), sheet);
  EXPECT_EQ(panel.PrintMargins(), margins);
  // The file is now the printer: listed first.
  EXPECT_EQ(form.CBPrinters->itemText(0), file);
  EXPECT_FALSE(form.PdfChosen());
  EXPECT_TRUE(form.RBPortrait->isChecked());

  // Turned, the sheet and the printed page turn together.
  form.RBLandscape->click();
  preview->Paint();
  EXPECT_NEAR(Aspect(preview->PaperRect()), 297.0 / 210.0, 0.01);

  // A second print asks again, offering a name no file has; the same name is replaced only when the
  // user says so.
  std::vector<std::string> asked;
  struct Again {
    const char* name;
    int replace;  // the answer to the question
    bool landscape;
  };
  for (const Again k : {Again{"keep the first", ui::mrNo, false}, Again{"replace it", ui::mrYes, true}}) {
    SCOPED_TRACE(k.name);
    asked.clear();
    const ui::TMessageBoxProc before = ui::SetMessageBoxProc([&](const ui::TMessageBox& box) {
      asked.push_back(box.Text);
      return k.replace;
    });
    QString offered;
    {
      ModalAnswers answer([&](QDialog* d) {
        auto* dialog = dynamic_cast<QFileDialog*>(d);
        if (!dialog) return int(QDialog::Rejected);
        offered = dialog->selectedFiles().value(0);
        dialog->selectFile(file);
        return int(QDialog::Accepted);
      });
      form.PrintClick();
    }
    ui::SetMessageBoxProc(before);
    EXPECT_TRUE(offered.endsWith(QStringLiteral("no-printer (2).pdf"))) << offered.toStdString();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].find("no-printer.pdf"), std::string::npos) << asked[0];
    EXPECT_EQ(PdfPageAspect(file) > 1, k.landscape) << "the first file stays unless replaced";
  }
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
  // A file printer put in place by the program prints without a question while its file is not
  // there (one that is would be asked about).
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
