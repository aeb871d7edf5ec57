// The workbook data source against workbooks written by the library's own XLS writer.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QPixmap>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "ComponentText.h"
#include "FormatSettings.h"
#include "KivChart.h"
#include "KivConst.h"
#include "KivEditorForms.h"
#include "KivExcelSource.h"
#include "KivExcelSourceEdit.h"
#include "KivProCo.h"
#include "KivSeries.h"
#include "KivStoreXLS.h"
#include "ModalAnswer.h"
#include "QtTestEnv.h"

namespace {
const QtTestSetUp kTexts([] {
  KivSetConstants();
  KivSetExtensionConstants();
});

const QString kSheet = QStringLiteral("Лист1");

// Sheet: column A 1..5, B 10..50, C text labels, row 7 across A..F, row 9 a text cell.
QString WriteFixture(const QString& dir) {
  const QString path = dir + "/book.xls";
  XLSFileStream xls(path.toStdString(), fmCreate);
  for (int r = 0; r < 5; ++r) {
    xls.Write_Float(0, r, r + 1);
    xls.Write_Integer(1, r, (r + 1) * 10);
    xls.Write_String(2, r, QStringLiteral("p%1").arg(r + 1));
  }
  for (int c = 0; c < 6; ++c) xls.Write_Float(c, 6, 100 + c);
  xls.Write_Float(0, 7, 200);  // second row under row 7 for a 2x3 block A7:B9
  xls.Write_Float(1, 7, 201);
  xls.Write_String(0, 8, QStringLiteral("abc"));
  xls.Write_String(1, 8, QStringLiteral(" 2.5 "));
  xls.Close();
  return path;
}

struct Fixture : ::testing::Test {
  QTemporaryDir dir;
  QString book;
  std::unique_ptr<TComponent> form = std::make_unique<TComponent>(nullptr);
  TChart* chart = new TChart(form.get());
  TPointSeries* series = nullptr;
  TKivExcelSource* source = nullptr;

  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    book = WriteFixture(dir.path());
    series = new TPointSeries(chart);
    chart->AddSeries(series);
    source = new TKivExcelSource(series);
    source->SetSeries(series);
    source->SetFileName(book);
    source->SetWorkSheet(kSheet);
  }
  std::vector<double> Y() const {
    std::vector<double> v;
    for (int i = 0; i < series->Count(); ++i) v.push_back(series->MandatoryValueList()->GetValue(i));
    return v;
  }
  std::vector<double> X() const {
    std::vector<double> v;
    for (int i = 0; i < series->Count(); ++i) v.push_back(series->NotMandatoryValueList()->GetValue(i));
    return v;
  }
};

TEST_F(Fixture, RangesFillValuesDownAColumnOrAcrossTheFirstRow) {
  struct Case {
    const char* from;
    const char* to;
    std::vector<double> y;
  } cases[] = {
      {"A1", "A5", {1, 2, 3, 4, 5}},
      {"$B$2", "b4", {20, 30, 40}},
      {"A5", "A1", {1, 2, 3, 4, 5}},  // corners in either order
      {"A7", "F7", {100, 101, 102, 103, 104, 105}},
      {"A7", "B9", {100, 101}},  // two wide, three high: its first row
      {"B8", "B9", {201, 2.5}},  // a text that reads as a number
      {"D1", "D3", {0, 0, 0}},   // empty cells count as zero
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.from) + ":" + c.to);
    source->SetRangeFrom(c.from);
    source->SetRangeTo(c.to);
    source->Open();
    EXPECT_TRUE(source->Active());
    EXPECT_EQ(Y(), c.y);
    source->Close();
  }
}

TEST_F(Fixture, ValueListSourceTextsAndLabelsFillTheRest) {
  // No values range of its own: the mandatory list's source text names it.
  series->MandatoryValueList()->SetValueSource("A1:A4");
  series->NotMandatoryValueList()->SetValueSource("B1:B5");  // longer than the points
  source->SetLabelsFrom("C1");
  source->SetLabelsTo("D5");  // wider: labels still go down the first column
  source->Open();
  EXPECT_EQ(Y(), (std::vector<double>{1, 2, 3, 4}));
  EXPECT_EQ(X(), (std::vector<double>{10, 20, 30, 40}));
  // The range taken becomes the source's own: a later source text does not move it.
  EXPECT_EQ(source->RangeFrom(), "A1");
  EXPECT_EQ(source->RangeTo(), "A4");
  ASSERT_EQ(series->Count(), 4);
  EXPECT_EQ(series->GetXLabel(0), "p1");
  EXPECT_EQ(series->GetXLabel(3), "p4");
  // A labels range longer than the points still writes its rows, for the points added later.
  EXPECT_EQ(series->GetXLabel(4), "p5");

  // Numbers as labels read as numbers do.
  source->SetLabelsFrom("A7");
  source->SetLabelsTo("A8");
  source->Open();
  EXPECT_EQ(series->GetXLabel(0), "100");
  EXPECT_EQ(series->GetXLabel(1), "200");
}

// Without a values range the source takes both corners from the mandatory list's source text;
// a text without a colon leaves both empty, also a corner left over from before, which would
// otherwise travel in the chart file.
TEST_F(Fixture, MandatoryListSourceTextGivesBothCorners) {
  struct Case {
    const char* text;
    const char* from;
    const char* to;
    std::vector<double> y;  // empty: no range, the load raises
  } cases[] = {
      {"A2:A4", "A2", "A4", {2, 3, 4}},
      {"B1:", "B1", "", {}},
      {"C2", "", "", {}},
      {"", "", "", {}},
  };
  source->SetName("Excel1");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    source->SetRangeFrom("");
    source->SetRangeTo("B5");  // a stale corner, as read from an older file
    series->MandatoryValueList()->SetValueSource(c.text);
    if (c.y.empty()) {
      EXPECT_THROW(source->Open(), ChartException);
    } else {
      EXPECT_NO_THROW(source->Open());
    }
    EXPECT_EQ(source->RangeFrom(), c.from);
    EXPECT_EQ(source->RangeTo(), c.to);
    if (!c.y.empty()) {
      EXPECT_EQ(Y(), c.y);
    }
    EXPECT_EQ(ComponentText(source).contains("RangeTo"), *c.to != 0);
    source->Close();
  }
}

// Cells past the used area are empty: they read as 0, down a column and across a row alike,
// up to the last row and column a worksheet has.
TEST_F(Fixture, RangesPastTheUsedAreaReadZeros) {
  source->SetRangeFrom("A4");
  source->SetRangeTo("A8");
  source->SetLabelsFrom("C4");
  source->SetLabelsTo("C9");
  source->Open();
  EXPECT_EQ(Y(), (std::vector<double>{4, 5, 0, 100, 200}));
  EXPECT_EQ(series->GetXLabel(1), "p5");
  EXPECT_EQ(series->GetXLabel(2), "");

  source->Close();
  source->SetLabelsFrom("");
  source->SetLabelsTo("");
  source->SetRangeFrom("E7");
  source->SetRangeTo("H7");
  source->Open();
  EXPECT_EQ(Y(), (std::vector<double>{104, 105, 0, 0}));

  source->Close();
  source->SetRangeFrom("IV65530");
  source->SetRangeTo("IV65536");
  source->Open();
  EXPECT_EQ(Y(), std::vector<double>(7, 0.0));
}

// What fails before the values are read leaves the points as they were; a cell that is no number
// stops the read there and leaves the points read so far, and what comes after it is not read.
TEST_F(Fixture, BadWorkbooksRaiseAClearErrorAndKeepWhatWasRead) {
  QFile text(dir.path() + "/notes.xls");
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  text.write("just some text, no workbook\n");
  text.close();

  const std::vector<double> kept{7, 8}, column{1, 2, 3, 4, 5};
  struct Case {
    const char* what;
    std::function<void(TKivExcelSource*)> change;
    const char* expected;  // part of the message
    std::vector<double> y;
    const char* label0;
  } cases[] = {
      {"missing file", [&](TKivExcelSource* s) { s->SetFileName(dir.path() + "/none.xls"); }, "file not found", kept,
       "keep"},
      {"not a workbook", [&](TKivExcelSource* s) { s->SetFileName(dir.path() + "/notes.xls"); },
       "not an Excel 97 workbook", kept, "keep"},
      {"empty file name", [](TKivExcelSource* s) { s->SetFileName(""); }, "Excel file", kept, "keep"},
      {"unknown sheet", [](TKivExcelSource* s) { s->SetWorkSheet("Sheet9"); }, "Worksheet \"Sheet9\" not found", kept,
       "keep"},
      {"range outside", [](TKivExcelSource* s) { s->SetRangeTo("A65537"); }, "outside worksheet", kept, "keep"},
      {"column outside", [](TKivExcelSource* s) { s->SetRangeTo("IW1"); }, "outside worksheet", kept, "keep"},
      {"bad corner", [](TKivExcelSource* s) { s->SetRangeFrom("1A"); }, "Invalid Excel range 1A:A5", kept, "keep"},
      // A8 is 200, A9 the text "abc".
      {"text cell", [](TKivExcelSource* s) { s->SetRangeFrom("A8"), s->SetRangeTo("A9"); }, "Cell A9 of worksheet",
       {200}, ""},
      {"text cell in a value list",
       [this](TKivExcelSource* s) {
         series->NotMandatoryValueList()->SetValueSource("A8:A9");
         s->SetLabelsFrom("C1"), s->SetLabelsTo("C5");
       },
       "Cell A9 of worksheet", column, ""},
      {"bad labels", [](TKivExcelSource* s) { s->SetLabelsFrom("C1"), s->SetLabelsTo("C70000"); }, "outside worksheet",
       column, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    series->Clear();
    series->MandatoryValueList()->SetValueSource("");
    series->NotMandatoryValueList()->SetValueSource("");
    source->SetFileName(book);
    source->SetWorkSheet(kSheet);
    source->SetRangeFrom("A1");
    source->SetRangeTo("A5");
    source->SetLabelsFrom("");
    source->SetLabelsTo("");
    // Points that came from elsewhere.
    series->Add(7, "keep");
    series->Add(8);
    c.change(source);
    try {
      source->Open();
      ADD_FAILURE() << "no error";
    } catch (const ChartException& e) {
      EXPECT_TRUE(e.Message().contains(c.expected)) << e.Message().toStdString();
    }
    EXPECT_FALSE(source->Active());
    EXPECT_EQ(Y(), c.y);
    if (!c.y.empty()) {
      EXPECT_EQ(series->GetXLabel(0), c.label0);
    }
  }
  // The value list's first cell was written before its second failed.
  source->SetLabelsFrom("");
  source->SetLabelsTo("");
  series->NotMandatoryValueList()->SetValueSource("A8:A9");
  EXPECT_THROW(source->Open(), ChartException);
  ASSERT_EQ(series->Count(), 5);
  EXPECT_EQ(series->NotMandatoryValueList()->GetValue(0), 200);
}

// A range of one cell gives a single value, not an array of cells: the values range then changes
// nothing, and a value list or labels range of one cell leaves that list or the labels as they are.
TEST_F(Fixture, OneCellRangesLeaveTheirListAsItIs) {
  series->Add(7, "keep");
  series->Add(8);
  for (const char* cell : {"A1", "B9", "D1"}) {  // a number, a text that reads as one, an empty cell
    SCOPED_TRACE(cell);
    source->SetRangeFrom(cell);
    source->SetRangeTo(cell);
    source->Open();
    EXPECT_TRUE(source->Active());
    EXPECT_EQ(Y(), (std::vector<double>{7, 8}));
    EXPECT_EQ(series->GetXLabel(0), "keep");
    source->Close();
    series->Clear();
    series->Add(7, "keep");
    series->Add(8);
  }

  source->SetRangeFrom("A1");
  source->SetRangeTo("A3");
  source->Open();
  const std::vector<double> plainX = X();
  source->Close();
  series->NotMandatoryValueList()->SetValueSource("B2:B2");
  source->SetLabelsFrom("C2");
  source->SetLabelsTo("C2");
  source->Open();
  EXPECT_EQ(Y(), (std::vector<double>{1, 2, 3}));
  EXPECT_EQ(X(), plainX);
  for (int i = 0; i < series->Count(); ++i) EXPECT_EQ(series->GetXLabel(i), "") << i;
}

TEST_F(Fixture, ChangingARangeTextClosesTheSourceAndTheWorkbook) {
  source->SetRangeFrom("A1");
  source->SetRangeTo("A3");
  source->Open();
  ASSERT_TRUE(source->WorkBookOpen());
  EXPECT_EQ(source->WorkSheetNames(), QStringList{kSheet});
  source->SetRangeTo("A3");  // unchanged: stays open
  EXPECT_TRUE(source->Active());
  source->SetWorkSheet("Other");
  EXPECT_FALSE(source->Active());
  EXPECT_FALSE(source->WorkBookOpen());
  EXPECT_EQ(series->Count(), 0);  // a closed source takes its points away
}

// Empty sheet and range texts are not written; set ones travel and read back.
TEST_F(Fixture, WritesOnlyTheTextsThatAreSet) {
  source->SetName("Excel1");
  source->SetRangeFrom("A1");
  source->SetLabelsTo("C5");
  const QString text = ComponentText(source);
  for (const char* name : {"RangeTo", "LabelsFrom"}) EXPECT_FALSE(text.contains(name)) << name << text.toStdString();
  EXPECT_TRUE(text.contains("RangeFrom = 'A1'")) << text.toStdString();
  EXPECT_TRUE(text.contains("LabelsTo = 'C5'")) << text.toStdString();

  TKivExcelSource back(nullptr);
  ReadComponentText(text, &back);
  EXPECT_EQ(back.FileName(), book);
  EXPECT_EQ(back.WorkSheet(), kSheet);
  EXPECT_EQ(back.RangeFrom(), "A1");
  EXPECT_EQ(back.RangeTo(), "");
  EXPECT_EQ(back.LabelsFrom(), "");
  EXPECT_EQ(back.LabelsTo(), "C5");

  TKivExcelSource empty(nullptr);
  empty.SetName("Excel2");
  const QString none = ComponentText(&empty);
  for (const char* name : {"WorkSheet", "RangeFrom", "RangeTo", "LabelsFrom", "LabelsTo"})
    EXPECT_FALSE(none.contains(name)) << name << none.toStdString();
  // Files that wrote the empty texts read as before.
  ReadComponentText("object Excel1: TKivExcelSource\n  WorkSheet = ''\n  RangeFrom = ''\n  RangeTo = 'B2'\n"
                    "  LabelsFrom = ''\n  LabelsTo = ''\nend\n",
                    &back);
  EXPECT_EQ(back.WorkSheet(), "");
  EXPECT_EQ(back.RangeFrom(), "");
  EXPECT_EQ(back.RangeTo(), "B2");
  EXPECT_EQ(back.LabelsTo(), "");
}

TEST(ExcelSourceClass, IsAnOfferedDataSource) {
  const auto& sources = KivSources();
  EXPECT_NE(std::find(sources.begin(), sources.end(), TKivExcelSource::StaticClass()), sources.end());
  EXPECT_EQ(FindClass("TKivExcelSource"), TKivExcelSource::StaticClass());
  TKivExcelSource s(nullptr);
  EXPECT_EQ(s.Description(), KivMsg_ExcelFile);
  EXPECT_EQ(s.Editor(), "TExcelSourceForm");
}

}  // namespace

namespace {
TEST_F(Fixture, EditorPageChecksItsFieldsThenBindsAndLoads) {
  delete source;  // the page makes its own
  source = nullptr;
  QWidget host;
  auto& page = *new TExcelSourceForm(&host);
  AddFormTo(&page, &host, series);
  page.FormShow();
  ASSERT_NE(page.Source(), nullptr);
  EXPECT_FALSE(page.CBWorkSheet->isEnabled());
  EXPECT_FALSE(page.EValFrom->isEnabled());

  auto applyError = [&] {
    try {
      page.ApplyClick();
    } catch (const ChartException& e) {
      return e.Message();
    }
    return QString();
  };
  EXPECT_EQ(applyError(), KivMsg_ExcelEmptyFile);
  // Typing a file name offers "Apply"; the sheets come from Browse or an explicit check.
  page.EFileName->setText(book);
  EXPECT_TRUE(page.BApply->isEnabled());
  EXPECT_FALSE(page.CBWorkSheet->isEnabled());
  page.CheckControls();
  EXPECT_TRUE(page.CBWorkSheet->isEnabled());
  page.FillWorkSheets();
  ASSERT_EQ(page.CBWorkSheet->count(), 1);
  EXPECT_EQ(applyError(), KivMsg_ExcelSheetEmpty);
  page.CBWorkSheet->setCurrentIndex(0);
  EXPECT_TRUE(page.EValFrom->isEnabled());
  EXPECT_EQ(applyError(), KivMsg_ExcelRangeMissing);
  EXPECT_EQ(series->Count(), 0);

  page.EValFrom->setText("A1");
  page.EValTo->setText("A3");
  page.ELabFrom->setText("C1");
  page.ELabTo->setText("C3");
  ASSERT_TRUE(page.BApply->isEnabled());
  EXPECT_EQ(applyError(), QString());
  EXPECT_FALSE(page.BApply->isEnabled());
  EXPECT_EQ(series->DataSource(), page.Source());
  EXPECT_EQ(Y(), (std::vector<double>{1, 2, 3}));
  EXPECT_EQ(series->GetXLabel(2), "p3");
  // PERIPH2_PICTURES=<dir> keeps a picture of the page for a look.
  if (const QByteArray dirName = qgetenv("PERIPH2_PICTURES"); !dirName.isEmpty()) {
    page.resize(420, 260);
    page.grab().save(QString::fromLocal8Bit(dirName) + "/excel_source_page.png");
  }

  // Shown again, the page reads the bound source back.
  auto& again = *new TExcelSourceForm(&host);
  AddFormTo(&again, &host, series);
  again.FormShow();
  EXPECT_EQ(again.Source(), page.Source());
  EXPECT_EQ(again.CBWorkSheet->currentText(), kSheet);
  EXPECT_EQ(again.EValTo->text(), "A3");
  EXPECT_FALSE(again.BApply->isEnabled());
}

// The browse dialog lists its entry by name only, its pattern still picks the workbooks, and the
// chosen file fills the sheet list.
TEST_F(Fixture, EditorPageBrowsesForWorkbooks) {
  QWidget host;
  auto& page = *new TExcelSourceForm(&host);
  AddFormTo(&page, &host, series);
  page.FormShow();
  QStringList shown, filters;
  QString suffix;
  ModalAnswer answer([&](QDialog* d) {
    auto* dialog = qobject_cast<QFileDialog*>(d);
    if (!dialog) return int(QDialog::Rejected);
    if (auto* types = dialog->findChild<QComboBox*>("fileTypeCombo"))
      for (int i = 0; i < types->count(); ++i) shown << types->itemText(i);
    filters = dialog->nameFilters();
    suffix = dialog->defaultSuffix();
    dialog->selectFile(book);
    return int(QDialog::Accepted);
  });
  page.EFileName->setText("");
  page.Button1->click();
  EXPECT_EQ(answer.Calls, 1);
  EXPECT_EQ(shown, QStringList{"Microsoft Excel files"});
  ASSERT_EQ(filters.size(), 1);
  EXPECT_TRUE(filters[0].contains("*.xls")) << filters[0].toStdString();
  EXPECT_EQ(suffix, "xls");
  EXPECT_EQ(page.EFileName->text(), book);
  EXPECT_TRUE(page.CBWorkSheet->isEnabled());
  EXPECT_EQ(page.CBWorkSheet->count(), 1);
}
}  // namespace

namespace {
// A file that is no workbook: listing its sheets raises the workbook error for the caller to show,
// and the cursor is back to normal.
TEST_F(Fixture, EditorPageRaisesWhenTheSheetsCannotBeListed) {
  const QString notes = dir.path() + "/notes.xls";
  QFile text(notes);
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  text.write("just some text, no workbook\n");
  text.close();
  source->SetFileName(notes);
  series->SetDataSource(source);
  QWidget host;
  auto& page = *new TExcelSourceForm(&host);
  AddFormTo(&page, &host, series);
  auto expectWorkbookError = [&](const std::function<void()>& call) {
    try {
      call();
      ADD_FAILURE() << "no error";
    } catch (const ChartException& e) {
      EXPECT_TRUE(e.Message().startsWith("Cannot open Excel workbook " + notes)) << e.Message().toStdString();
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(page.CBWorkSheet->count(), 0);
  };
  {
    SCOPED_TRACE("shown");
    expectWorkbookError([&] { page.FormShow(); });
    EXPECT_EQ(page.Source(), source);
    EXPECT_EQ(page.EFileName->text(), notes);
  }
  {
    SCOPED_TRACE("a good workbook, then one that is none");
    page.EFileName->setText(book);
    page.FillWorkSheets();
    ASSERT_EQ(page.CBWorkSheet->count(), 1);
    page.EFileName->setText(notes);
    expectWorkbookError([&] { page.FillWorkSheets(); });
  }
}

QByteArray ReadBytes(const QString& path) {
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
  return f.readAll();
}

void WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}
}  // namespace

// Workbooks from elsewhere may be damaged or made to hurt: each gives the workbook error, and
// the series keeps its points. The two files in data/ made an earlier reader read past its
// buffers; the others are our own workbook broken in the places a reader has to trust.
TEST_F(Fixture, HostileWorkbooksGiveTheWorkbookErrorAndChangeNothing) {
  const QByteArray good = ReadBytes(book);
  ASSERT_GT(good.size(), 1024);
  auto patched = [&](int at, QByteArray bytes) {
    QByteArray b = good;
    b.replace(at, bytes.size(), bytes);
    return b;
  };
  auto le32 = [](uint32_t v) {
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i) b[i] = char(v >> (8 * i));
    return b;
  };
  // The shared strings record: its id, its size, then two strings in all and two unique.
  const int sst = good.indexOf(QByteArray("\x02\x00\x00\x00\x02\x00\x00\x00", 8)) - 4;
  ASSERT_GT(sst, 512);
  ASSERT_EQ(good.mid(sst, 2), QByteArray("\xFC\x00", 2));
  struct Case {
    const char* what;
    QByteArray bytes;
  };
  const Case cases[] = {
      {"heap over-read", ReadBytes(TEST_DATA_DIR "/workbook_heap_overread.xls")},
      {"stack over-read", ReadBytes(TEST_DATA_DIR "/workbook_stack_overread.xls")},
      {"cut in the header", good.left(300)},
      {"cut in the workbook", good.left(good.size() / 2)},
      {"huge sector shift", patched(0x1E, QByteArray("\x20\x00", 2))},
      {"FAT sector beyond the file", patched(0x4C, le32(0x00FFFFFF))},
      {"directory in the wrong place", patched(0x30, le32(0))},
      {"too many FAT sectors", patched(0x2C, le32(0x7FFFFFFF))},
      {"shared strings longer than their record", patched(sst + 2, QByteArray("\xFF\xFF", 2))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QString path = dir.path() + "/hostile.xls";
    WriteBytes(path, c.bytes);
    series->Clear();
    series->Add(7, "keep");
    source->SetFileName(path);
    source->SetRangeFrom("A1");
    source->SetRangeTo("A5");
    try {
      source->Open();
      ADD_FAILURE() << "no error";
    } catch (const ChartException& e) {
      EXPECT_TRUE(e.Message().startsWith("Cannot open Excel workbook " + path + " (")) << e.Message().toStdString();
    }
    EXPECT_FALSE(source->Active());
    EXPECT_EQ(Y(), (std::vector<double>{7}));
  }
}

TEST_F(Fixture, SheetNamesAndCellsReadBackAsWritten) {
  source->OpenWorkBook();
  EXPECT_EQ(source->WorkSheetNames(), QStringList{kSheet});
  // Every cell kind the writer has, and a text that reads as a number.
  source->SetRangeFrom("B1");
  source->SetRangeTo("B5");
  source->SetLabelsFrom("A8");
  source->SetLabelsTo("A9");
  source->Open();
  EXPECT_EQ(Y(), (std::vector<double>{10, 20, 30, 40, 50}));
  EXPECT_EQ(series->GetXLabel(1), "abc");
}

// An error value (#DIV/0!, a formula that failed) is no number: it stops the read as a text does,
// where an empty cell counts 0.
TEST_F(Fixture, ErrorCellsAreNoNumbers) {
  const double marker = 12345.678;
  {
    XLSFileStream xls(book.toStdString(), fmCreate);
    xls.Write_Float(0, 0, 1);
    xls.Write_Float(0, 1, marker);
    xls.Write_Float(0, 2, 3);
    xls.Close();
  }
  const QByteArray good = ReadBytes(book);
  const int value = good.indexOf(QByteArray(reinterpret_cast<const char*>(&marker), 8));
  ASSERT_GT(value, 10);
  const int record = value - 10;  // id, size, row, column, format
  ASSERT_EQ(good.mid(record, 4), QByteArray("\x03\x02\x0E\x00", 4));  // a number cell of 14 bytes
  struct Case {
    const char* what;
    uint16_t id;
    QByteArray result;  // the record's bytes from its value on
  } cases[] = {
      // An error value: its code, then the flag that makes it an error and not a boolean.
      {"error value", 0x0205, QByteArray("\x07\x01", 2)},
      // A formula's result: 2 = an error, its code, then the mark that it is no number.
      {"formula giving an error", 0x0006, QByteArray("\x02\x00\x07\x00\x00\x00\xFF\xFF", 8)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QByteArray bytes = good;
    bytes[record] = char(c.id & 0xFF);
    bytes[record + 1] = char(c.id >> 8);
    bytes.replace(value, c.result.size(), c.result);
    WriteBytes(book, bytes);
    source->Close();
    source->SetRangeFrom("A1");
    source->SetRangeTo("A3");
    try {
      source->Open();
      ADD_FAILURE() << "no error";
    } catch (const ChartException& e) {
      EXPECT_EQ(e.Message(), "Cell A2 of worksheet \"" + kSheet + "\" is not a number: #DIV/0!");
    }
    EXPECT_EQ(Y(), (std::vector<double>{1}));
  }
}

// A number cell that the sheet shows as a date or a time becomes a label in date text, not its
// day number; its value stays the date's day number. Whether a cell is a date is its cell
// format's: a built-in date format or a picture with date or time codes outside quoted text,
// escapes, padding and colour brackets. A workbook that counts from 1904 gives the same dates.
TEST_F(Fixture, DateCellsGiveDateLabels) {
  ScopedFormatSettings pin{[](TFormatSettings& fs) {
    fs.DecimalSeparator = ".";
    fs.DateSeparator = ".";
    fs.TimeSeparator = ":";
    fs.ShortDateFormat = "dd.mm.yyyy";
    fs.LongTimeFormat = "hh:nn:ss";
  }};
  const double day = 45000;  // 15 March 2023
  {
    XLSFileStream xls(book.toStdString(), fmCreate);
    for (int r = 0; r < 5; ++r) xls.Write_Float(0, r, r + 1);
    xls.Write_Time(2, 0, day);
    xls.Write_Time(2, 1, day + 0.5);
    xls.Write_Float(2, 2, day);
    // The writer's cell formats 18 (the built-in "0%") and 16 (its own currency picture).
    const XLSFileStream::TNumberColumn percent{2, 18, &day}, currency{2, 16, &day};
    xls.Write_NumberRows(3, 1, std::span(&percent, 1));
    xls.Write_NumberRows(4, 1, std::span(&currency, 1));
    xls.Close();
  }
  const QByteArray written = ReadBytes(book);
  // The date cells' XF record (font 0, format 164), the picture of format 164, the date system.
  const QByteArray dateXF("\xE0\x00\x14\x00\x00\x00\xA4\x00", 8), picture("dd/mm/yyyy\\ hh:mm:ss"),
      dateMode("\x22\x00\x02\x00\x00\x00", 6);
  for (const QByteArray& part : {dateXF, picture, dateMode}) ASSERT_EQ(written.count(part), 1) << part.toHex().data();
  auto patched = [&](const QByteArray& from, const QByteArray& to) {
    QByteArray b = written;
    return b.replace(from, to);
  };
  const QString date = "15.03.2023", noon = "15.03.2023 12:00:00";
  struct Case {
    const char* what;
    QByteArray bytes;
    QStringList labels;
    double firstValue;
  } cases[] = {
      {"as written", written, {date, noon, "45000", "45000", "45000"}, day},
      {"built-in date format",
       patched(dateXF, QByteArray("\xE0\x00\x14\x00\x00\x00\x0E\x00", 8)),
       {date, noon, "45000", "45000", "45000"},
       day},
      {"built-in number format", patched(dateXF, QByteArray("\xE0\x00\x14\x00\x00\x00\x02\x00", 8)),
       {"45000", "45000.5", "45000", "45000", "45000"}, day},
      {"date letters only quoted, escaped, as padding or in a colour", patched(picture, "[Magenta]0\"dy\"\\h_s*m"),
       {"45000", "45000.5", "45000", "45000", "45000"}, day},
      {"elapsed hours", patched(picture, "[h]00000000000000000"), {date, noon, "45000", "45000", "45000"}, day},
      {"1904 date system", patched(dateMode, QByteArray("\x22\x00\x02\x00\x01\x00", 6)),
       {"16.03.2027", "16.03.2027 12:00:00", "45000", "45000", "45000"}, day + 1462},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(c.bytes.size(), written.size());
    WriteBytes(book, c.bytes);
    source->Close();
    source->SetRangeFrom("A1");
    source->SetRangeTo("A5");
    source->SetLabelsFrom("C1");
    source->SetLabelsTo("C5");
    source->Open();
    ASSERT_EQ(series->Count(), 5);
    QStringList labels;
    for (int i = 0; i < 5; ++i) labels << series->GetXLabel(i);
    EXPECT_EQ(labels, c.labels);
    // As values, the date cells give their day numbers.
    source->Close();
    source->SetLabelsFrom("");
    source->SetLabelsTo("");
    source->SetRangeFrom("C1");
    source->SetRangeTo("C2");
    source->Open();
    EXPECT_EQ(Y(), (std::vector<double>{c.firstValue, c.firstValue + 0.5}));
  }
}
