// The export dialog under the offscreen platform: its lists and button states, the size edits,
// and what Copy, Save and Send write, read back by independent readers.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "ChildOfType.h"
#include "ExportChart.h"
#include "FileText.h"
#include "KivBMPOptions.h"
#include "KivButtons.h"
#include "KivEMFOptions.h"
#include "KivEditorForms.h"
#include "KivExport.h"
#include "KivStore.h"
#include "Kivrussian.h"
#include "ModalDialog.h"
#include "QtTestEnv.h"
#include "ScopeGuard.h"
#include "TestPaths.h"

namespace {

QStringList ListTexts(const QListWidget* list) {
  QStringList texts;
  for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
  return texts;
}

struct ExportDialog : ::testing::Test {
  TExportChart c;
  TKivExportForm form;
  QTemporaryDir dir;
  // What the next save dialog answers: the file, and the filter entry to choose (empty: keep).
  QString chosenFile;
  QString chosenFilter;
  QStringList offeredFilters;
  QString offeredFilter;
  ui::TModalHook saved = ui::ModalHook;

  void SetUp() override {
    ui::ModalHook = [this](QDialog* d) {
      auto* fd = qobject_cast<QFileDialog*>(d);
      if (!fd) return int(QDialog::Rejected);
      offeredFilters = fd->nameFilters();
      offeredFilter = fd->selectedNameFilter();
      if (!chosenFilter.isEmpty()) fd->selectNameFilter(chosenFilter);
      fd->selectFile(chosenFile);
      return int(QDialog::Accepted);
    };
    form.SetPanel(c.Chart);
    form.show();
  }
  void TearDown() override { ui::ModalHook = saved; }

  void Choose(const QString& file, const QString& filter = QString()) {
    chosenFile = dir.filePath(file);
    chosenFilter = filter;
  }
  void SelectFormat(const QString& text) {
    const QList<QListWidgetItem*> found = form.LBFormat->findItems(text, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << text.toStdString();
    form.LBFormat->setCurrentItem(found.first());
  }
};

}  // namespace

TEST_F(ExportDialog, ShowListsTheFormatsOnceInAlphabeticalOrder) {
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(ListTexts(form.LBFormat), QStringList({"as Bitmap", "as Metafile"}));
    EXPECT_EQ(form.Formats().size(), 2u);
    EXPECT_EQ(form.PictureFilter().split(u'|').size(), 6);  // the metafile offers plain and compressed
    EXPECT_EQ(form.SelectedFormat()->FileExtension(), "bmp");
    EXPECT_EQ(form.SelectedFormat()->FileFilterIndex(), 1);
    EXPECT_EQ(form.EWidth->value(), 400);
    EXPECT_EQ(form.EHeight->value(), 200);
    EXPECT_DOUBLE_EQ(form.AspectRatio(), 2.0);
    EXPECT_EQ(form.CBSeries->count(), 3);
    EXPECT_EQ(form.CBSeries->itemText(0), "(all)");
    EXPECT_EQ(form.CBSeries->itemText(1), "Напряжение");
    EXPECT_TRUE(form.RBDataText->isChecked());
    EXPECT_EQ(form.CBDelimiter->currentIndex(), TKivExportFormBase::dlTab);
    form.hide();
    form.show();
  }
}

TEST_F(ExportDialog, OptionsTabOnlyForAFormatWithOptions) {
  const int optionsTab = form.PageOptions->indexOf(form.TabOptions);
  EXPECT_TRUE(form.PageOptions->isTabVisible(optionsTab));
  EXPECT_EQ(form.PageOptions->currentWidget(), form.TabOptions);
  EXPECT_NE(ChildOfType<TBMPOptions>(form.TabOptions), nullptr);
  SelectFormat("as Metafile");
  EXPECT_TRUE(form.PageOptions->isTabVisible(optionsTab));
  EXPECT_NE(ChildOfType<TEMFOptions>(form.TabOptions), nullptr);
  SelectFormat("as Bitmap");
  EXPECT_TRUE(form.PageOptions->isTabVisible(optionsTab));
  // The options form shows the colour choice; monochrome turns it off.
  auto* options = ChildOfType<TBMPOptions>(form.TabOptions);
  ASSERT_NE(options, nullptr);
  EXPECT_EQ(options->CBColors->currentText(), "Default");
  options->CBMono->setChecked(true);
  EXPECT_FALSE(options->CBColors->isEnabled());
  EXPECT_FALSE(options->ImagePreview->pixmap().isNull());
}

TEST_F(ExportDialog, AspectRatioKeptOnlyWhileAsked) {
  form.EWidth->setValue(300);
  EXPECT_EQ(form.EHeight->value(), 150);
  form.EHeight->setValue(50);
  EXPECT_EQ(form.EWidth->value(), 100);
  form.CBAspect->setChecked(false);
  form.EWidth->setValue(250);
  EXPECT_EQ(form.EHeight->value(), 50);
}

TEST_F(ExportDialog, ButtonStatesFollowTabAndFormats) {
  TMailStub mail;
  form.EnableButtons();
  struct TCase {
    QWidget* Tab;
    QRadioButton* Choice;
    bool Copy, Save, View;
  };
  const TCase cases[] = {
      {form.TabPicture, nullptr, true, true, false},        {form.TabNative, form.RBBinary, false, true, false},
      {form.TabNative, form.RBText, true, true, true},      {form.TabNative, form.RBXML, true, true, true},
      {form.TabData, form.RBDataText, true, true, false},   {form.TabData, form.RBDataHTML, true, true, false},
      {form.TabData, form.RBDataExcel, false, true, false},
  };
  for (const TCase& t : cases) {
    form.PageControl->setCurrentWidget(t.Tab);
    if (t.Choice) t.Choice->setChecked(true);
    SCOPED_TRACE(t.Choice ? t.Choice->objectName().toStdString() : "picture");
    EXPECT_EQ(form.BCopy->isEnabled(), t.Copy);
    EXPECT_EQ(form.BSave->isEnabled(), t.Save);
    EXPECT_EQ(form.BSend->isEnabled(), t.Save);
    EXPECT_EQ(form.BNativeView->isEnabled(), t.View);
  }
  // The delimiter applies to text only; the custom edit takes the combo's state with the
  // format, and follows the delimiter choice.
  EXPECT_FALSE(form.CBDelimiter->isEnabled());
  EXPECT_FALSE(form.ECustom->isEnabled());
  form.RBDataText->setChecked(true);
  EXPECT_TRUE(form.CBDelimiter->isEnabled());
  EXPECT_EQ(form.CBDelimiter->currentIndex(), TKivExportFormBase::dlTab);
  EXPECT_TRUE(form.ECustom->isEnabled());
  form.CBDelimiter->setCurrentIndex(TKivExportFormBase::dlComma);
  EXPECT_FALSE(form.ECustom->isEnabled());
  form.CBDelimiter->setCurrentIndex(TKivExportFormBase::dlCustom);
  EXPECT_TRUE(form.ECustom->isEnabled());
}

TEST_F(ExportDialog, NoMailProgramNoSend) {
  TMailStub none("", false);
  form.EnableButtons();
  EXPECT_TRUE(form.BSave->isEnabled());
  EXPECT_FALSE(form.BSend->isEnabled());
}

// The first look for the mail program holds for the whole run, whichever way the program
// comes or goes afterwards.
TEST_F(ExportDialog, MailCheckHoldsForTheRun) {
  TMailStub stub("", false);
  form.EnableButtons();
  EXPECT_FALSE(form.BSend->isEnabled());
  stub.Install();
  form.EnableButtons();
  form.PageControl->setCurrentWidget(form.TabNative);
  EXPECT_TRUE(form.BSave->isEnabled());
  EXPECT_FALSE(form.BSend->isEnabled());

  KivForgetEmailAvailable();
  form.EnableButtons();
  EXPECT_TRUE(form.BSend->isEnabled());
  stub.Uninstall();
  form.PageControl->setCurrentWidget(form.TabPicture);
  EXPECT_TRUE(form.BSend->isEnabled());
}

// "Close" is both the default and the cancel button: Escape closes with OK as the button does.
TEST(ExportDialogClose, EscapeAndCloseBothCloseWithOk) {
  TExportChart c;
  const std::pair<const char*, std::function<void(TKivExportForm&)>> ways[] = {
      {"Close button", [](TKivExportForm& f) { f.BClose->click(); }},
      {"Escape", [](TKivExportForm& f) { QTest::keyClick(&f, Qt::Key_Escape); }},
      {"Escape in the format list", [](TKivExportForm& f) { QTest::keyClick(f.LBFormat, Qt::Key_Escape); }},
  };
  for (const auto& [name, close] : ways) {
    SCOPED_TRACE(name);
    TKivExportForm form;
    form.SetPanel(c.Chart);
    form.show();
    form.setResult(-1);
    close(form);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Accepted);
  }
}

TEST(ExportDialogPanels, ChartWithoutSeriesAndOtherPanels) {
  TMailStub mail;
  TExportChart empty(400, 200, false);
  TKivExportForm chartForm;
  chartForm.SetPanel(empty.Chart);
  chartForm.show();
  chartForm.PageControl->setCurrentWidget(chartForm.TabData);
  EXPECT_FALSE(chartForm.BCopy->isEnabled());
  EXPECT_FALSE(chartForm.BSave->isEnabled());
  EXPECT_FALSE(chartForm.BSend->isEnabled());
  chartForm.PageControl->setCurrentWidget(chartForm.TabNative);
  EXPECT_TRUE(chartForm.BSave->isEnabled());

  // Any other panel: pictures and its own stream; the "Data" tab stays, with nothing to export.
  TDraw3D panel(nullptr);
  panel.SetBounds(0, 0, 120, 60);
  TKivExportForm panelForm;
  panelForm.SetPanel(&panel);
  panelForm.show();
  EXPECT_TRUE(panelForm.PageControl->isTabVisible(panelForm.PageControl->indexOf(panelForm.TabData)));
  panelForm.PageControl->setCurrentWidget(panelForm.TabData);
  EXPECT_FALSE(panelForm.BCopy->isEnabled());
  EXPECT_FALSE(panelForm.BSave->isEnabled());
  EXPECT_FALSE(panelForm.BSend->isEnabled());
  EXPECT_EQ(panelForm.CBSeries->count(), 1);
  panelForm.PageControl->setCurrentWidget(panelForm.TabNative);
  EXPECT_TRUE(panelForm.BSave->isEnabled());
  EXPECT_EQ(panelForm.EWidth->value(), 120);

  // Embedded in another form, the form's tag is the panel.
  QWidget page;
  page.resize(500, 400);
  auto* embedded = new TKivExportForm;
  AddFormTo(embedded, &page, empty.Chart);
  page.show();
  EXPECT_EQ(embedded->Panel(), empty.Chart);
  EXPECT_EQ(embedded->LBFormat->count(), 2);
}

TEST_F(ExportDialog, PictureSaveTakesTheTypedExtensionElseTheSelectedFormat) {
  form.EWidth->setValue(200);  // height follows: 100
  // The typed extension names the format, whatever filter entry is chosen.
  Choose("plot.svg", "Bitmaps (*.bmp)");
  form.BSaveClick();
  EXPECT_EQ(offeredFilter, "Bitmaps (*.bmp)");
  EXPECT_EQ(RunProgram("/usr/bin/xmllint", {"--noout", dir.filePath("plot.svg")}), 0);

  Choose("plot.BMP", "SVG files (*.svg)");
  form.BSaveClick();
  QByteArray bytes = FileBytes(dir.filePath("plot.BMP"));
  ASSERT_TRUE(bytes.startsWith("BM"));
  EXPECT_EQ(QImage::fromData(bytes).size(), QSize(200, 100));

  // Without an extension the name gets the selected format's, and with one no format writes
  // the selected format writes it: the filter entry chosen does not decide.
  Choose("plot", "SVG files (*.svg)");
  form.BSaveClick();
  EXPECT_TRUE(FileBytes(dir.filePath("plot.bmp")).startsWith("BM"));
  EXPECT_FALSE(QFileInfo::exists(dir.filePath("plot.svg.bmp")));
  Choose("plot.pic", "SVG files (*.svg)");
  form.BSaveClick();
  EXPECT_TRUE(FileBytes(dir.filePath("plot.pic")).startsWith("BM"));
}

// Every save dialog opens in the initial folder (not where the last file went) with no name.
TEST_F(ExportDialog, SaveDialogsOpenInTheInitialFolderWithoutAName) {
  QTemporaryDir initial;
  form.SetInitialFolder(initial.path());
  QStringList folders, names;
  ui::ModalHook = [&](QDialog* d) {
    auto* fd = qobject_cast<QFileDialog*>(d);
    if (!fd) return int(QDialog::Rejected);
    folders << fd->directory().absolutePath();
    auto* edit = fd->findChild<QLineEdit*>("fileNameEdit");
    names << (edit ? edit->text() : QStringLiteral("<no edit>"));
    fd->selectFile(chosenFile);
    return int(QDialog::Accepted);
  };
  for (QWidget* tab : {form.TabPicture, form.TabNative, form.TabData}) {
    form.PageControl->setCurrentWidget(tab);
    Choose(tab->objectName() + ".out");
    form.BSaveClick();
    form.BSaveClick();
  }
  ASSERT_EQ(folders.size(), 6);
  for (const QString& folder : folders) EXPECT_EQ(folder, QDir(initial.path()).absolutePath());
  for (const QString& name : names) EXPECT_EQ(name, "");
  EXPECT_TRUE(QFileInfo::exists(dir.filePath("TabPicture.out")));
}

TEST_F(ExportDialog, FileSizeLabelMatchesTheFileSaved) {
  SelectFormat("as Metafile");
  form.CBFileSize->setChecked(true);
  Choose("sized.svg");
  form.BSaveClick();
  const qint64 size = QFileInfo(dir.filePath("sized.svg")).size();
  ASSERT_GT(size, 0);
  EXPECT_EQ(form.LFileSize->text(), QStringLiteral("%1 bytes").arg(size));
  form.CBFileSize->setChecked(false);
  EXPECT_EQ(form.LFileSize->text(), "?");
}

// The chosen entry decides the format; a text entry means text with the delimiter as chosen in
// the combo, whichever delimiter the entry names.
TEST_F(ExportDialog, DataSaveTakesTheFormatFromTheChosenFilterAndKeepsTheDelimiter) {
  form.PageControl->setCurrentWidget(form.TabData);
  struct TCase {
    const char* File;
    const char* Filter;
    int Delimiter;
    char Separator;
  };
  for (const TCase& t :
       {TCase{"colon.txt", "Colon delimited text files (*.txt)", TKivExportFormBase::dlTab, '\t'},
        TCase{"comma.csv", "Space delimited text files (*.txt)", TKivExportFormBase::dlColon, ';'},
        TCase{"custom.txt", "Comma delimited text files (*.csv)", TKivExportFormBase::dlCustom, ' '}}) {
    SCOPED_TRACE(t.Filter);
    form.CBDelimiter->setCurrentIndex(t.Delimiter);
    Choose(t.File, t.Filter);
    form.BSaveClick();
    const QStringList lines =
        QString::fromUtf8(FileBytes(dir.filePath(t.File))).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 21);                                             // header and 20 points
    EXPECT_EQ(lines[1].split(QChar(t.Separator)), QStringList({"1", "2"}));  // one value per series
    EXPECT_TRUE(form.RBDataText->isChecked());
    EXPECT_EQ(form.CBDelimiter->currentIndex(), t.Delimiter);
  }
  // The next dialog opens on the entry of the current choice.
  Choose("again.txt");
  form.BSaveClick();
  EXPECT_EQ(offeredFilter, "Custom delimited text files (*.txt)");
}

TEST_F(ExportDialog, DataSaveAsXMLDeclaresWhatItWrites) {
  form.PageControl->setCurrentWidget(form.TabData);
  Choose("data.xml", "XML files (*.xml)");
  form.BSaveClick();
  EXPECT_TRUE(form.RBDataXML->isChecked());
  const QString name = dir.filePath("data.xml");
  const QByteArray bytes = FileBytes(name);
  EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
  EXPECT_TRUE(bytes.contains("Напряжение"));
  QByteArray out;
  EXPECT_EQ(RunProgram("/usr/bin/xmllint", {"--noout", name}, &out), 0) << out.toStdString();
  QByteArray count;
  ASSERT_EQ(RunProgram("/usr/bin/xmllint", {"--xpath", "count(//point)", name}, &count), 0);
  EXPECT_EQ(count.trimmed(), "40");
}

TEST_F(ExportDialog, DataSaveAsWorkbookAndHTML) {
  form.PageControl->setCurrentWidget(form.TabData);
  form.CBSeries->setCurrentIndex(2);  // the second series alone
  Choose("book.xls", "Microsoft Excel files (*.xls)");
  form.BSaveClick();
  EXPECT_TRUE(form.RBDataExcel->isChecked());
  QByteArray out;
  const QString script =
      "import sys, xlrd\n"
      "s = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)\n"
      "print(s.nrows, s.cell_value(1, 1), s.cell_value(20, 1))\n";
  ASSERT_EQ(RunProgram("/usr/bin/python3", {"-c", script, dir.filePath("book.xls")}, &out), 0) << out.toStdString();
  EXPECT_EQ(out.trimmed(), "21 2.0 5.0");

  Choose("table.htm", "HTML files (*.htm)");
  form.BSaveClick();
  EXPECT_TRUE(FileBytes(dir.filePath("table.htm")).toLower().contains("<table"));
}

// The data dialog adds no extension: the file is named as typed, whatever the entry.
TEST_F(ExportDialog, DataSaveKeepsTheNameAsTyped) {
  form.PageControl->setCurrentWidget(form.TabData);
  for (const char* filter : {"Tab delimited text files (*.txt)", "XML files (*.xml)"}) {
    SCOPED_TRACE(filter);
    const QString name = QStringLiteral("data%1").arg(filter[0] == 'X' ? "x" : "t");
    Choose(name, filter);
    form.BSaveClick();
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(name)));
  }
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"datat", "datax"}));
  EXPECT_TRUE(FileBytes(dir.filePath("datax")).startsWith("<?xml"));
}

TEST_F(ExportDialog, NativeSaveInEachFormReadsBack) {
  form.PageControl->setCurrentWidget(form.TabNative);
  Choose("chart.dat");
  form.BSaveClick();
  ASSERT_TRUE(QFile::exists(dir.filePath("chart.kiv")));
  TChart loaded(nullptr);
  TCustomAxisPanel* target = &loaded;
  LoadChartFromFile(target, dir.filePath("chart.kiv"));
  ASSERT_EQ(loaded.SeriesCount(), 2);
  EXPECT_EQ(loaded.Series(1)->Count(), 20);

  form.RBText->setChecked(true);
  form.CBNativeData->setChecked(false);
  Choose("layout");
  form.BSaveClick();
  EXPECT_EQ(offeredFilters, QStringList{"Kivgraf files (*.txt)"});
  EXPECT_TRUE(FileBytes(dir.filePath("layout.txt")).startsWith("object"));
  TChart layout(nullptr);
  target = &layout;
  LoadChartFromFile(target, dir.filePath("layout.txt"));
  ASSERT_EQ(layout.SeriesCount(), 2);
  EXPECT_EQ(layout.Series(0)->Count(), 0);

  form.RBXML->setChecked(true);
  Choose("chart.xml");
  form.BSaveClick();
  EXPECT_EQ(RunProgram("/usr/bin/xmllint", {"--noout", dir.filePath("chart.xml")}), 0);
}

TEST_F(ExportDialog, CopyPutsEachFormOnTheClipboard) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  form.EWidth->setValue(100);
  form.BCopyClick();
  EXPECT_EQ(clipboard->image().size(), QSize(100, 50));

  form.PageControl->setCurrentWidget(form.TabData);
  form.CBDelimiter->setCurrentIndex(TKivExportFormBase::dlColon);
  form.ETextQuotes->setText("\"");
  form.BCopyClick();
  const QString text = clipboard->text();
  EXPECT_TRUE(text.contains(';'));
  EXPECT_TRUE(text.contains("\"Напряжение\""));

  form.PageControl->setCurrentWidget(form.TabNative);
  form.RBText->setChecked(true);
  form.BCopyClick();
  EXPECT_TRUE(clipboard->text().startsWith("object"));
}

TEST_F(ExportDialog, SendHandsOverTheFileAsSaveWritesIt) {
  TMailStub mail;
  form.BSendClick();
  const QString picture = QDir(KivTempFolder()).filePath("Kivgraf.bmp");
  EXPECT_EQ(mail.Arguments(), QStringList({"--subject", "Kivgraf", "--attach", picture}));
  EXPECT_TRUE(FileBytes(mail.AttachmentCopy()).startsWith("BM"));
  EXPECT_TRUE(QFile::exists(picture));  // until the program ends

  form.PageControl->setCurrentWidget(form.TabData);
  form.RBDataExcel->setChecked(true);
  form.BSendClick();
  EXPECT_TRUE(mail.Arguments().last().endsWith("/Kivgraf.xls"));
  EXPECT_TRUE(FileBytes(mail.AttachmentCopy()).startsWith("\xD0\xCF\x11\xE0"));
}

// A mail program that did not end by itself (its window closed, killed) is an error the user
// is told about, not a quiet cancel: the mail may not have gone.
TEST_F(ExportDialog, MailEndedBySignalIsReported) {
  TMailStub ended("kill -TERM $$");
  form.PageControl->setCurrentWidget(form.TabNative);
  try {
    form.BSendClick();
    ADD_FAILURE() << "no error";
  } catch (const ChartException& e) {
    EXPECT_EQ(e.Message(), "Can not email Kivgraf. Mapi Error: 143");
  }
  EXPECT_EQ(ended.Arguments().size(), 4);
}

// Both languages, grabbed to pictures beside the test program for a person to look at.
TEST(ExportDialogLanguages, EnglishAndRussianTexts) {
  TExportChart c;
  for (bool russian : {false, true}) {
    if (russian) KivSetRussian();
    sysutils::ScopeGuard english([russian] {
      if (russian) KivSetEnglish();
    });
    TKivExportForm form;
    form.SetPanel(c.Chart);
    form.show();
    QString tabs = form.PageControl->tabText(0) + "|" + form.PageControl->tabText(1) + "|" +
                         form.PageControl->tabText(2);
    EXPECT_EQ(tabs.remove(u'&'), russian ? "Рисунок|Собственный|Данные" : "Picture|Native|Data");
    EXPECT_EQ(QString(form.BClose->text()).remove(u'&'), russian ? "Закрыть" : "Close");
    EXPECT_EQ(form.SelectedFormat()->FileExtension(), "bmp");
    EXPECT_EQ(QString(form.CBAspect->text()).remove(u'&'), russian ? "Сохранять пропорции" : "Keep aspect ratio");
    const QString suffix = russian ? "ru" : "en";
    for (QWidget* tab : {form.TabPicture, form.TabSize, form.TabNative, form.TabData}) {
      if (tab == form.TabSize)
        form.PageOptions->setCurrentWidget(tab);
      else
        form.PageControl->setCurrentWidget(tab);
      const QImage shot = form.grab().toImage();
      ASSERT_FALSE(shot.isNull());
      shot.save(QStringLiteral(OSTRILO_BINARY_DIR "/export-dialog-%1-%2.png").arg(suffix, tab->objectName()));
    }
  }
}
