// The workbook writer: the compound file and the cells, read back by independent readers.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <cstring>
#include <vector>

#include "FileText.h"
#include "KivStoreXLS.h"
#include "WorkbookReaders.h"

namespace {

constexpr int64_t kStreamStart = 3 * 512;  // the workbook stream begins in sector 2

uint32_t U32At(const QByteArray& b, int64_t pos) {
  uint32_t v = 0;
  std::memcpy(&v, b.constData() + pos, 4);
  return v;
}
uint16_t U16At(const QByteArray& b, int64_t pos) {
  uint16_t v = 0;
  std::memcpy(&v, b.constData() + pos, 2);
  return v;
}

// Checks what every valid workbook of this writer shows to the readers.
void ExpectSoundWorkbook(const QJsonObject& r) {
  ASSERT_FALSE(r.contains("error")) << r["error"].toString().toStdString();
  EXPECT_EQ(r["streams"].toArray(), QJsonArray{QJsonValue(QJsonArray{"Workbook"})});
  EXPECT_EQ(r["sheets"].toArray(), QJsonArray{QString("Лист1")});
  EXPECT_EQ(r["codepage"].toInt(), 1251);
  EXPECT_EQ(r["xf21_format"].toString(), QString("dd/mm/yyyy\\ hh:mm:ss"));
  EXPECT_TRUE(r["xf21_is_date"].toBool());
  EXPECT_EQ(r["xf15_format"].toInt(), 0);
  EXPECT_EQ(r["xlrd_log"].toString(), QString());
  // No mini stream.
  EXPECT_EQ(r["root_start"].toDouble(), double(0xFFFFFFFE));
  EXPECT_EQ(r["root_size"].toInt(), 0);
  EXPECT_EQ(r["chain_error"].toString(), QString());
  EXPECT_EQ(r["unaccounted"].toInt(), 0);
  EXPECT_EQ(r["sat_marked"].toInt(), r["sat_sectors"].toInt());
  EXPECT_EQ(r["msat_marked"].toInt(), r["msat_sectors"].toInt());
  const int64_t size = r["workbook_size"].toInteger();
  EXPECT_GE(size, 4096);
  EXPECT_EQ(size % 512, 0);
  EXPECT_EQ(r["chain_length"].toInteger(), size / 512);
  EXPECT_EQ(r["file_size"].toInteger(),
            512 * (1 + 1 + r["sat_sectors"].toInteger() + r["msat_sectors"].toInteger()) + size);
}

class XLSWriter : public ::testing::Test {
 protected:
  QString Path(const char* name) { return FDir.filePath(name); }
  QTemporaryDir FDir;
};

TEST_F(XLSWriter, EmptyWorkbookIsTheFramePlusAPaddedStream) {
  const QString path = Path("empty.xls");
  XLSFileStream(path.toStdString(), fmCreate).Close();
  EXPECT_EQ(FileBytes(path).size(), 512 * 3 + 4096);
  const QJsonObject r = ReadWithPython(path);
  ExpectSoundWorkbook(r);
  EXPECT_EQ(r["workbook_size"].toInt(), 4096);
  EXPECT_EQ(r["nrows"].toInt(), 0);
  EXPECT_EQ(r["sat_sectors"].toInt(), 1);
  EXPECT_EQ(r["msat_sectors"].toInt(), 0);
  const FreeXLSheet x = ReadWithFreeXL(path);
  if (x.available) {
    EXPECT_EQ(x.openError, 0);
    EXPECT_EQ(x.name, QString("Лист1"));
    EXPECT_EQ(x.rows, 0u);
  }
}

// The prologue's records stand at fixed stream offsets; the sheet's BOF must be where
// BOUNDSHEET says.
TEST_F(XLSWriter, PrologueRecordsLieAtTheirOffsets) {
  const QString path = Path("prologue.xls");
  XLSFileStream(path.toStdString(), fmCreate).Close();
  const QByteArray b = FileBytes(path);
  const struct {
    int offset;
    uint16_t type;
  } records[] = {{0, 0x0809},    {20, 0x00E1},   {26, 0x00C1},   {32, 0x00E2},   {36, 0x005C},
                 {152, 0x0042},  {158, 0x0161},  {164, 0x01C0},  {168, 0x013D},  {174, 0x009C},
                 {180, 0x0019},  {210, 0x003D},  {232, 0x0040},  {268, 0x0031},  {388, 0x041E},
                 {1141, 0x00E0}, {1669, 0x0293}, {1717, 0x0160}, {1723, 0x0085}, {1745, 0x008C},
                 {1753, 0x01C1}, {1765, 0x00FC}, {1801, 0x00FF}, {1815, 0x0863}, {1840, 0x000A},
                 {1844, 0x0809}, {1864, 0x020B}, {1888, 0x000C}, {1906, 0x0225}, {1914, 0x0014},
                 {1987, 0x0015}, {2078, 0x0083}, {2090, 0x0026}, {2138, 0x00A1}, {2176, 0x0055},
                 {2182, 0x0200}, {2200, 0x000A}};
  // Walk the records from the start so that every length is checked on the way.
  std::vector<int> starts;
  for (int pos = 0; pos <= 2200; pos += 4 + U16At(b, kStreamStart + pos + 2)) starts.push_back(pos);
  for (const auto& rec : records) {
    SCOPED_TRACE(rec.offset);
    EXPECT_NE(std::find(starts.begin(), starts.end(), rec.offset), starts.end());
    EXPECT_EQ(U16At(b, kStreamStart + rec.offset), rec.type);
  }
  EXPECT_EQ(U32At(b, kStreamStart + 1723 + 4), 1844u);
  EXPECT_EQ(U16At(b, kStreamStart + 1844 + 6), 0x0010);  // a worksheet
}

TEST_F(XLSWriter, CellsReadBackWithTypesFormatsAndTexts) {
  const QString path = Path("cells.xls");
  {
    XLSFileStream w(path.toStdString(), fmCreate);
    w.Write_String(0, 0, QStringLiteral("Время"));
    w.Write_String(1, 0, std::string_view("Напряжение, В"));
    w.Write_String(2, 0, QString(300, QChar(u'ж')));
    w.Write_String(1, 4, QString());  // no cell, and no record that would upset a reader
    const double day = 45356;  // 2024-03-05
    for (int r = 1; r <= 3; ++r) {
      w.Write_Time(0, r, day + (12 * 3600 + 34 * 60 + 56 + r) / 86400.0);
      w.Write_Float(1, r, 220.5 * r);
    }
    w.Write_Integer(2, 1, -7);
    w.Write_Integer(2, 2, (1 << 29) - 1);
    w.Write_Integer(2, 3, 1 << 30);  // beyond an RK integer
    w.Close();
  }
  const QJsonObject r =
      ReadWithPython(path, {"0,0", "0,1", "0,2", "1,0", "3,0", "1,1", "3,1", "1,2", "2,2", "3,2"});
  ExpectSoundWorkbook(r);
  EXPECT_EQ(r["nrows"].toInt(), 4);
  EXPECT_EQ(r["ncols"].toInt(), 3);
  const QJsonObject c = r["cells"].toObject();
  auto cell = [&](const char* k) { return c[k].toObject(); };
  EXPECT_EQ(cell("0,0")["value"].toString(), QString("Время"));
  EXPECT_EQ(cell("0,1")["value"].toString(), QString("Напряжение, В"));
  EXPECT_EQ(cell("0,2")["value"].toString(), QString(255, QChar(u'ж')));
  for (const char* k : {"0,0", "0,1", "0,2"}) EXPECT_EQ(cell(k)["type"].toInt(), 1) << k;  // text
  EXPECT_EQ(cell("1,0")["type"].toInt(), 3);  // date
  EXPECT_EQ(cell("1,0")["xf"].toInt(), 21);
  EXPECT_EQ(cell("1,0")["datetime"].toString(), QString("2024-03-05T12:34:57"));
  EXPECT_EQ(cell("3,0")["datetime"].toString(), QString("2024-03-05T12:34:59"));
  EXPECT_EQ(cell("1,1")["type"].toInt(), 2);  // number
  EXPECT_EQ(cell("1,1")["xf"].toInt(), 15);
  EXPECT_EQ(cell("3,1")["value"].toDouble(), 661.5);
  EXPECT_EQ(cell("1,2")["value"].toDouble(), -7);
  EXPECT_EQ(cell("2,2")["value"].toDouble(), (1 << 29) - 1);
  EXPECT_EQ(cell("3,2")["value"].toDouble(), 1 << 30);

  FreeXLSheet x = ReadWithFreeXL(path, {{0, 1}, {1, 0}, {3, 1}, {1, 2}, {3, 2}});
  if (x.available) {
    ASSERT_EQ(x.openError, 0);
    // FreeXL sizes the sheet from DIMENSIONS.
    EXPECT_EQ(x.rows, 4u);
    EXPECT_EQ(x.columns, 3u);
    EXPECT_EQ((x.cells[{0, 1}]), QString("text:Напряжение, В"));
    EXPECT_EQ((x.cells[{1, 0}]), QString("datetime:2024-03-05 12:34:57"));
    EXPECT_EQ((x.cells[{3, 1}]), QString("double:661.5"));
    EXPECT_EQ((x.cells[{1, 2}]), QString("int:-7"));
    EXPECT_EQ((x.cells[{3, 2}]), QString("double:1073741824"));
  }
}

TEST_F(XLSWriter, DimensionsHoldTheUsedRange) {
  const QString path = Path("dims.xls");
  {
    XLSFileStream w(path.toStdString(), fmCreate);
    w.Write_Float(7, 40000, 1);
    w.Write_Float(3, 12, 2);
    w.Close();
  }
  const QByteArray b = FileBytes(path);
  const int64_t dim = kStreamStart + 2182 + 4;
  EXPECT_EQ(U32At(b, dim), 12u);
  EXPECT_EQ(U32At(b, dim + 4), 40001u);
  EXPECT_EQ(U16At(b, dim + 8), 3);
  EXPECT_EQ(U16At(b, dim + 10), 8);
}

TEST_F(XLSWriter, CellsOutsideTheSheetFail) {
  TMemoryStream m;
  XLSFileStream w(m);
  const struct {
    int column, row;
    const char* what;
  } cases[] = {{256, 0, "column 256"}, {-1, 0, "column -1"}, {0, 65536, "row 65536"}, {0, -1, "row -1"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      w.Write_Float(c.column, c.row, 1);
      ADD_FAILURE() << "no error";
    } catch (const EWriteError& e) {
      EXPECT_NE(std::string(e.what()).find(c.what), std::string::npos) << e.what();
    }
    EXPECT_THROW(w.Write_String(c.column, c.row, QStringLiteral("x")), EWriteError);
  }
  // Nothing of the refused cells reached the stream.
  w.Write_Float(255, 65535, 1);
  w.Close();
  EXPECT_THROW(w.Write_Float(0, 0, 1), EWriteError);
}

// A workbook written onto a caller's stream leaves that stream open, positioned after the
// file, wherever the file started.
TEST_F(XLSWriter, CallersStreamStaysOpenAndUsable) {
  const QString path = Path("owned.xls");
  {
    TFileStream f(path.toStdString(), fmCreate);
    {
      XLSFileStream w(f);
      w.Write_Float(0, 0, 42);
    }  // destruction completes the file
    EXPECT_EQ(f.Position(), f.Size());
    const char tail[] = "tail";
    f.WriteBuffer(tail, 4);  // the handle is still ours
  }
  const QByteArray withTail = FileBytes(path);
  ASSERT_EQ(withTail.size(), 512 * 3 + 4096 + 4);
  EXPECT_EQ(withTail.right(4), QByteArray("tail"));

  TMemoryStream m;
  m.WriteBuffer("0123456789", 10);
  {
    XLSFileStream w(m);
    w.Write_Float(0, 0, 42);
    w.Close();
  }
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(m.Memory()) + 10, int(m.Size()) - 10),
            withTail.left(withTail.size() - 4));
}

// Rows of numbers written in bulk give the bytes of the same cells written one by one, wherever
// the rows start in a sector and across the SAT sectors (and the master table) they run into.
TEST_F(XLSWriter, NumberRowsMatchCellByCell) {
  constexpr int kRows = 31000, kColumns = 8;
  std::vector<std::vector<double>> values(kColumns, std::vector<double>(2 * kRows));
  for (int c = 0; c < kColumns; ++c)
    for (int r = 0; r < 2 * kRows; ++r) values[c][r] = c == 1 ? 45356 + r / 86400.0 : r * 0.75 - c * 1000;
  // Column 0 is the row number, column 1 date-times, column 3 is left empty.
  const int sheetColumns[kColumns] = {0, 1, 2, 4, 5, 6, 7, 9};
  const auto columnsFrom = [&](int first) {
    std::vector<XLSFileStream::TNumberColumn> columns;
    for (int c = 0; c < kColumns; ++c)
      columns.push_back({sheetColumns[c], c == 1 ? XLSFileStream::XFDateTime : XLSFileStream::XFGeneral,
                         c == 0 ? nullptr : values[c].data() + first});
    return columns;
  };
  for (int lead : {0, 1, 7, 100, 255}) {
    SCOPED_TRACE(lead);
    const QString text(lead, QChar(u'ж'));
    TMemoryStream one, bulk;
    {
      XLSFileStream w(one);
      if (lead > 0) w.Write_String(3, 0, text);
      for (int r = 0; r < 2 * kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
          const int row = 1 + r;
          if (c == 0)
            w.Write_Float(sheetColumns[c], row, row);
          else if (c == 1)
            w.Write_Time(sheetColumns[c], row, values[c][r]);
          else
            w.Write_Float(sheetColumns[c], row, values[c][r]);
        }
      w.Close();
    }
    {
      XLSFileStream w(bulk);
      if (lead > 0) w.Write_String(3, 0, text);
      w.Write_NumberRows(1, kRows, columnsFrom(0));
      w.Write_NumberRows(1 + kRows, kRows, columnsFrom(kRows));
      w.Close();
    }
    ASSERT_EQ(bulk.Size(), one.Size());
    EXPECT_EQ(std::memcmp(bulk.Memory(), one.Memory(), size_t(one.Size())), 0);
    if (lead == 7) {
      // The master table is in use, and a reader finds the cells.
      const QString path = Path("rows.xls");
      {
        TFileStream f(path.toStdString(), fmCreate);
        f.WriteBuffer(bulk.Memory(), bulk.Size());
      }
      const QJsonObject r = ReadWithPython(path, {"62000,0", "62000,1", "62000,9", "1,3"});
      ExpectSoundWorkbook(r);
      EXPECT_EQ(r["msat_sectors"].toInt(), 1);
      EXPECT_EQ(r["nrows"].toInt(), 2 * kRows + 1);
      EXPECT_EQ(r["ncols"].toInt(), 10);
      const QJsonObject cells = r["cells"].toObject();
      EXPECT_EQ(cells["62000,0"].toObject()["value"].toDouble(), 62000.0);
      EXPECT_EQ(cells["62000,1"].toObject()["xf"].toInt(), 21);
      EXPECT_EQ(cells["62000,9"].toObject()["value"].toDouble(), values[7][61999]);
      EXPECT_EQ(cells["1,3"].toObject()["type"].toInt(), 0);
    }
  }
}

// Rows in bulk are refused as a whole when a cell falls outside the sheet or the workbook is closed.
TEST_F(XLSWriter, NumberRowsOutsideTheSheetFail) {
  const double v[2] = {1, 2};
  const struct {
    int column, firstRow, rows;
    const char* what;
  } cases[] = {{256, 0, 1, "column 256"},
               {-1, 0, 1, "column -1"},
               {0, 65535, 2, "row 65536"},
               {0, -1, 2, "row -1"},
               {0, 1, 65536, "row 65536"}};
  TMemoryStream m;
  XLSFileStream w(m);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const XLSFileStream::TNumberColumn columns[] = {{0, XLSFileStream::XFGeneral, v},
                                                    {c.column, XLSFileStream::XFGeneral, v}};
    try {
      w.Write_NumberRows(c.firstRow, c.rows, columns);
      ADD_FAILURE() << "no error";
    } catch (const EWriteError& e) {
      EXPECT_NE(std::string(e.what()).find(c.what), std::string::npos) << e.what();
    }
  }
  EXPECT_EQ(w.WorkbookSize(), 2200);  // the prologue only
  const XLSFileStream::TNumberColumn last[] = {{255, XLSFileStream::XFGeneral, v}};
  w.Write_NumberRows(65534, 2, last);
  EXPECT_EQ(w.WorkbookSize(), 2200 + 2 * 18);
  w.Close();
  EXPECT_THROW(w.Write_NumberRows(0, 1, last), EWriteError);
}

// Enough cells for SAT sectors beyond the header's 109 entries: the master table.
TEST_F(XLSWriter, LargeWorkbookGrowsTheAllocationTables) {
  const QString path = Path("large.xls");
  const int rows = 65536, columns = 8;
  double sum = 0;
  {
    XLSFileStream w(path.toStdString(), fmCreate);
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < columns; ++c) {
        w.Write_Float(c, r, r * 0.5 + c);
        if (c == 5) sum += r * 0.5 + c;
      }
    w.Close();
  }
  const QJsonObject r = ReadWithPython(path, {"65535,7"});
  ExpectSoundWorkbook(r);
  EXPECT_GT(r["sat_sectors"].toInt(), 109);
  EXPECT_EQ(r["msat_sectors"].toInt(), 1);
  EXPECT_EQ(r["nrows"].toInt(), rows);
  EXPECT_EQ(r["cells"].toObject()["65535,7"].toObject()["value"].toDouble(), 65535 * 0.5 + 7);
  const QJsonObject col5 = r["columns"].toArray()[5].toObject();
  EXPECT_EQ(col5["counts"].toObject()["2"].toInt(), rows);
  EXPECT_DOUBLE_EQ(col5["sum"].toDouble(), sum);
}

}  // namespace
