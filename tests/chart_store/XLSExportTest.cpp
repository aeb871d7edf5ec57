// The workbook exporter: columns, blocks of rows and the time columns, read back by
// python3-xlrd, python3-olefile and FreeXL.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QJsonArray>
#include <QTemporaryDir>
#include <cmath>
#include <functional>
#include <memory>

#include "KiEngine.h"
#include "KivGanttBubble.h"
#include "KivConst.h"
#include "KivStoreXLS.h"
#include "WorkbookReaders.h"

namespace {

constexpr double kDay = 45356;  // 2024-03-05
constexpr int kBlockRows = 65530;
enum { kText = 1, kNumber = 2, kDate = 3 };

class XLSExport : public ::testing::Test {
 protected:
  XLSExport() : FChart(std::make_unique<TCustomAxisPanel>(nullptr)) {}

  // A series filled in bulk, as the viewer fills its charts.
  TChartSeries* Add(std::vector<double> x, std::vector<double> y) {
    auto* s = new TChartSeries(FChart.get());
    FChart->AddSeries(s);
    s->XValues()->Assign(std::move(x));
    s->XValues()->SetDateTime(true);
    s->YValues()->Assign(std::move(y));
    return s;
  }
  // n points a minute apart from kDay on; values f(i).
  TChartSeries* AddMinutes(int n, double (*f)(int), double start = kDay) {
    std::vector<double> x(n), y(n);
    for (int i = 0; i < n; ++i) {
      x[i] = start + i / 1440.0;
      y[i] = f(i);
    }
    return Add(std::move(x), std::move(y));
  }

  QString Path(const char* name) { return FDir.filePath(name); }

  QTemporaryDir FDir;
  std::unique_ptr<TCustomAxisPanel> FChart;
};

QJsonObject Cell(const QJsonObject& r, const char* key) { return r["cells"].toObject()[key].toObject(); }

void ExpectReadable(const QJsonObject& r) {
  ASSERT_FALSE(r.contains("error")) << r["error"].toString().toStdString();
  EXPECT_EQ(r["streams"].toArray(), QJsonArray{QJsonValue(QJsonArray{"Workbook"})});
  EXPECT_EQ(r["sheets"].toArray(), QJsonArray{QString("Лист1")});
  EXPECT_EQ(r["xlrd_log"].toString(), QString());
  EXPECT_EQ(r["unaccounted"].toInt(), 0);
  EXPECT_EQ(r["chain_error"].toString(), QString());
}

TEST_F(XLSExport, EmptyChartGivesTheHeaderRowOnly) {
  TSeriesDataXLS data(FChart.get());
  data.SetIncludeHeader(true);
  const QString path = Path("empty.xls");
  data.SaveToFile(path);
  const QJsonObject r = ReadWithPython(path, {"0,0"});
  ExpectReadable(r);
  EXPECT_EQ(r["file_size"].toInt(), 512 * 3 + 4096);
  EXPECT_EQ(r["workbook_size"].toInt(), 4096);
  EXPECT_EQ(r["nrows"].toInt(), 1);
  EXPECT_EQ(r["ncols"].toInt(), 1);
  EXPECT_EQ(Cell(r, "0,0")["value"].toString(), QString("Время"));
}

// Two series on the same times with labels, colours, the index column and a null point.
TEST_F(XLSExport, ColumnsOfIndexTimeLabelsColoursAndValues) {
  TChartSeries* a = AddMinutes(3, [](int i) { return 1.5 + i; });
  TChartSeries* b = AddMinutes(3, [](int i) { return 10.0 * (i + 1); });
  a->SetSeriesColor(clGreen);
  b->SetSeriesColor(clRed);
  a->SetXLabel(0, QStringLiteral("первая точка"));
  a->SetValueColor(1, clBlue);
  a->SetNull(2);
  TSeriesDataXLS data(FChart.get());
  data.SetIncludeHeader(true);
  data.SetShowIndexColumn(true);
  data.SetShowColorColumn(true);
  const QString path = Path("columns.xls");
  data.SaveToFile(path);

  QStringList cells;
  for (int r = 0; r <= 3; ++r)
    for (int c = 0; c <= 8; ++c) cells << QString("%1,%2").arg(r).arg(c);
  const QJsonObject r = ReadWithPython(path, cells);
  ExpectReadable(r);
  EXPECT_EQ(r["nrows"].toInt(), 4);
  EXPECT_EQ(r["ncols"].toInt(), 8);
  // Expected cells: type and value (text, number or the date-time's ISO text); "" = empty.
  const struct {
    const char* cell;
    int type;
    QVariant value;
  } expected[] = {
      {"0,0", kText, QString(KivMsg_Index)},   {"0,1", kText, "Время"},        {"0,2", kText, QString(KivMsg_Text)},
      {"0,3", kText, QString(KivMsg_Colors)},  {"0,4", kText, "Y"},            {"0,5", kText, QString(KivMsg_Text)},
      {"0,6", kText, QString(KivMsg_Colors)},  {"0,7", kText, "Y"},            {"1,0", kNumber, 1.0},
      {"1,1", kDate, "2024-03-05T00:00:00"}, {"1,2", kText, "первая точка"}, {"1,3", kText, "#008000"},
      {"1,4", kNumber, 1.5},          {"1,5", 0, ""},             {"1,6", kText, "#FF0000"},
      {"1,7", kNumber, 10.0},         {"2,0", kNumber, 2.0},          {"2,1", kDate, "2024-03-05T00:01:00"},
      {"2,3", kText, "#0000FF"},      {"2,4", kNumber, 2.5},          {"3,0", kNumber, 3.0},
      {"3,1", kDate, "2024-03-05T00:02:00"}, {"3,4", 0, ""},          {"3,7", kNumber, 30.0},
  };
  for (const auto& e : expected) {
    SCOPED_TRACE(e.cell);
    const QJsonObject c = Cell(r, e.cell);
    EXPECT_EQ(c["type"].toInt(), e.type);
    if (e.type == kDate) {
      EXPECT_EQ(c["datetime"].toString(), e.value.toString());
      EXPECT_EQ(c["xf"].toInt(), 21);
    } else if (e.type == kNumber) {
      EXPECT_EQ(c["value"].toDouble(), e.value.toDouble());
      EXPECT_EQ(c["xf"].toInt(), 15);
    } else if (e.type == kText) {
      EXPECT_EQ(c["value"].toString(), e.value.toString());
    }
  }
  // FreeXL agrees on the Cyrillic label, the date-time and the sheet size.
  FreeXLSheet x = ReadWithFreeXL(path, {{1, 2}, {3, 1}});
  if (x.available) {
    ASSERT_EQ(x.openError, 0);
    EXPECT_EQ(x.rows, 4u);
    EXPECT_EQ(x.columns, 8u);
    EXPECT_EQ((x.cells[{1, 2}]), QString("text:первая точка"));
    EXPECT_EQ((x.cells[{3, 1}]), QString("datetime:2024-03-05 00:02:00"));
  }
}

double Ramp(int i) { return i * 0.25 - 1000; }

// Sums per sheet column of what a series of n points from kDay on gives, one time and one
// value column per block of W = 6 columns.
std::vector<double> ExpectedSums(int n, int blocks) {
  std::vector<double> sums(static_cast<size_t>(6 * (blocks - 1) + 2), 0.0);
  for (int i = 0; i < n; ++i) {
    const int column = 6 * (i / kBlockRows);
    sums[column] += kDay + i / 1440.0;
    sums[column + 1] += Ramp(i);
  }
  return sums;
}

void ExpectBlocks(const QJsonObject& r, int n) {
  const int blocks = (n + kBlockRows - 1) / kBlockRows;
  const std::vector<double> sums = ExpectedSums(n, blocks);
  const QJsonArray columns = r["columns"].toArray();
  ASSERT_EQ(columns.size(), qsizetype(sums.size()));
  for (int k = 0; k < blocks; ++k) {
    SCOPED_TRACE(k);
    const int rows = std::min(kBlockRows, n - k * kBlockRows);
    const QJsonObject time = columns[6 * k].toObject(), value = columns[6 * k + 1].toObject();
    // The header cell plus one cell per row.
    EXPECT_EQ(time["counts"].toObject()[QString::number(kDate)].toInt(), rows);
    EXPECT_EQ(value["counts"].toObject()[QString::number(kNumber)].toInt(), rows);
    EXPECT_EQ(time["counts"].toObject()[QString::number(kText)].toInt(), 1);
    EXPECT_NEAR(time["sum"].toDouble(), sums[6 * k], 1e-12 * std::abs(sums[6 * k]));
    EXPECT_NEAR(value["sum"].toDouble(), sums[6 * k + 1], 1e-9 * std::abs(sums[6 * k + 1]) + 1e-6);
    for (int gap = 2; gap < 6 && 6 * k + gap < columns.size(); ++gap)
      EXPECT_TRUE(columns[6 * k + gap].toObject()["counts"].toObject().isEmpty());
  }
}

// A series drawn in no colour has only null points: its value cells stay empty, with or without
// point colours of its own.
TEST_F(XLSExport, ASeriesInNoColourLeavesItsValueCellsEmpty) {
  TChartSeries* a = AddMinutes(2, [](int i) { return 1.0 + i; });
  TChartSeries* b = AddMinutes(2, [](int i) { return 5.0 + i; });
  a->SetSeriesColor(clNone);
  b->SetSeriesColor(clRed);
  TSeriesDataXLS data(FChart.get());
  data.SetIncludeHeader(true);
  const QString path = Path("nocolour.xls");
  data.SaveToFile(path);
  const QJsonObject r = ReadWithPython(path, {"1,1", "2,1", "1,2", "2,2"});
  ExpectReadable(r);
  for (const char* cell : {"1,1", "2,1"}) {
    SCOPED_TRACE(cell);
    EXPECT_EQ(Cell(r, cell)["type"].toInt(), 0);
  }
  EXPECT_EQ(Cell(r, "1,2")["value"].toDouble(), 5.0);
  EXPECT_EQ(Cell(r, "2,2")["value"].toDouble(), 6.0);
}

TEST_F(XLSExport, SeventyThousandPointsContinueInASecondBlock) {
  const int n = 70000;
  AddMinutes(n, Ramp);
  TSeriesDataXLS data(FChart.get());
  data.SetIncludeHeader(true);
  const QString path = Path("70k.xls");
  data.SaveToFile(path);
  const QJsonObject r = ReadWithPython(path, {"0,6", "0,7", "1,6", "4470,6", "4470,7", "4471,6", "65530,1"});
  ExpectReadable(r);
  EXPECT_EQ(r["nrows"].toInt(), kBlockRows + 1);
  EXPECT_EQ(Cell(r, "0,6")["value"].toString(), QString("Время"));
  EXPECT_EQ(Cell(r, "0,7")["value"].toString(), QString("Y"));
  EXPECT_EQ(Cell(r, "1,6")["value"].toDouble(), kDay + kBlockRows / 1440.0);
  EXPECT_EQ(Cell(r, "4470,6")["datetime"].toString(), QString("2024-04-22T14:39:00"));  // point 69,999
  EXPECT_EQ(Cell(r, "4470,7")["value"].toDouble(), Ramp(n - 1));
  EXPECT_EQ(Cell(r, "4471,6")["type"].toInt(), 0);
  EXPECT_EQ(Cell(r, "65530,1")["value"].toDouble(), Ramp(kBlockRows - 1));
  ExpectBlocks(r, n);
  FreeXLSheet x = ReadWithFreeXL(path, {{4470, 7}});
  if (x.available) {
    ASSERT_EQ(x.openError, 0);
    EXPECT_EQ(x.rows, unsigned(kBlockRows + 1));
    EXPECT_EQ(x.columns, 8u);
    EXPECT_EQ((x.cells[{4470, 7}]), QString("double:%1").arg(Ramp(n - 1), 0, 'g', 17));
  }
}

TEST_F(XLSExport, SixHundredThousandPointsNeedTheMasterTable) {
  const int n = 600000;
  AddMinutes(n, Ramp);
  TSeriesDataXLS data(FChart.get());
  data.SetIncludeHeader(true);
  const QString path = Path("600k.xls");
  data.SaveToFile(path);
  const QJsonObject r = ReadWithPython(path, {"10230,54", "10230,55", "10231,55"});
  ExpectReadable(r);
  // 21.6 MB take over 300 SAT sectors: the header lists 109, an MSAT sector 127 more, so a
  // second MSAT sector hangs off the first one's link entry.
  EXPECT_GT(r["sat_sectors"].toInt(), 109 + 127);
  EXPECT_EQ(r["msat_sectors"].toInt(), 2);
  EXPECT_EQ(r["sat_marked"].toInt(), r["sat_sectors"].toInt());
  EXPECT_EQ(r["msat_marked"].toInt(), 2);
  EXPECT_EQ(Cell(r, "10230,55")["value"].toDouble(), Ramp(n - 1));
  EXPECT_EQ(Cell(r, "10230,54")["value"].toDouble(), kDay + (n - 1) / 1440.0);
  EXPECT_EQ(Cell(r, "10231,55")["type"].toInt(), 0);
  ExpectBlocks(r, n);
}

// Series that disagree on their times each get a time column; series whose times agree
// (one a prefix of the other) share one.
TEST_F(XLSExport, TimeColumnsFollowThePositionsOfTheSeries) {
  struct Expect {
    const char* cell;
    int type;
    QVariant value;  // number, or the ISO text of a date-time
  };
  const struct {
    const char* name;
    double secondStart;
    int secondCount;
    int columns;
    std::vector<Expect> cells;
  } cases[] = {
      {"prefix", kDay, 5, 3,  // shared: Время, Y, Y
       {{"0,0", kText, "Время"}, {"0,2", kText, "Y"}, {"3,0", kDate, "2024-03-05T00:02:00"},
        {"4,0", kDate, "2024-03-05T00:03:00"}, {"4,1", 0, {}}, {"4,2", kNumber, 103.0}}},
      {"next-day", kDay + 1, 5, 4,  // Время, Y, Время, Y
       {{"0,2", kText, "Время"}, {"0,3", kText, "Y"}, {"3,0", kDate, "2024-03-05T00:02:00"},
        {"3,2", kDate, "2024-03-06T00:02:00"}, {"4,0", 0, {}}, {"4,1", 0, {}},
        {"5,2", kDate, "2024-03-06T00:04:00"}, {"5,3", kNumber, 104.0}}},
      {"fewer", kDay + 0.5, 2, 4,
       {{"1,0", kDate, "2024-03-05T00:00:00"}, {"1,2", kDate, "2024-03-05T12:00:00"},
        {"1,3", kNumber, 100.0}, {"3,1", kNumber, 3.0}, {"3,2", 0, {}}, {"3,3", 0, {}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FChart->FreeAllSeries();
    AddMinutes(3, [](int i) { return 1.0 + i; });
    AddMinutes(c.secondCount, [](int i) { return 100.0 + i; }, c.secondStart);
    TSeriesDataXLS data(FChart.get());
    data.SetIncludeHeader(true);
    const QString path = Path(c.name);
    data.SaveToFile(path);
    QStringList keys;
    for (const Expect& e : c.cells) keys << e.cell;
    const QJsonObject r = ReadWithPython(path, keys);
    ExpectReadable(r);
    EXPECT_EQ(r["ncols"].toInt(), c.columns);
    for (const Expect& e : c.cells) {
      SCOPED_TRACE(e.cell);
      const QJsonObject cell = Cell(r, e.cell);
      EXPECT_EQ(cell["type"].toInt(), e.type);
      if (e.type == kDate) {
        EXPECT_EQ(cell["datetime"].toString(), e.value.toString());
      } else if (e.type == kText) {
        EXPECT_EQ(cell["value"].toString(), e.value.toString());
      } else if (e.type == kNumber) {
        EXPECT_EQ(cell["value"].toDouble(), e.value.toDouble());
      }
    }
  }
}

// The sheet has 256 columns: an export that needs more fails before it writes anything.
TEST_F(XLSExport, ExportWiderThanTheSheetFails) {
  const struct {
    int series;
    bool fits;
  } cases[] = {{255, true}, {256, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.series);
    FChart->FreeAllSeries();
    for (int k = 0; k < c.series; ++k) AddMinutes(1, [](int) { return 7.0; });
    TSeriesDataXLS data(FChart.get());
    TMemoryStream m;
    if (c.fits) {
      data.SaveToStream(m);
      EXPECT_GT(m.Size(), 0);
    } else {
      try {
        data.SaveToStream(m);
        ADD_FAILURE() << "no error";
      } catch (const ChartException& e) {
        EXPECT_NE(e.Message().indexOf("257"), -1) << e.what();
      }
      EXPECT_EQ(m.Size(), 0);
    }
  }
}

}  // namespace

// The exact bytes of workbooks built from fixed charts: a faster writer must not change one of
// them. The digests were recorded from the writer before it filled rows of numbers in bulk.
// Values are built by integer steps and exact divisions only, the same on every machine.
double Noise(int i, int k) {
  const uint32_t h = (uint32_t(i) * 2654435761u) ^ (uint32_t(k) * 40503u);
  return double(h % 200000u) / 64.0 - 1500.0;
}

TEST_F(XLSExport, BytesStayTheSameForFixedCharts) {
  const struct {
    const char* name;
    std::function<void()> build;
    bool header, index, colours;
    const char* sha256;
  } cases[] = {
      // Three series on shared times, one shorter, one empty: some 14 MB, so the writer
      // hands its buffer on many times, grows the allocation tables over the header's 109
      // and continues the rows in four blocks.
      {"shared-times",
       [this] {
         for (int k = 0; k < 4; ++k) {
           const int n = k == 1 ? 150001 : k == 3 ? 0 : 200000;
           std::vector<double> x(n), y(n);
           for (int i = 0; i < n; ++i) {
             x[i] = kDay + i / 86400.0;
             y[i] = Noise(i, k);
           }
           Add(std::move(x), std::move(y));
         }
       },
       true, false, false,
       "cf1d5fd06da4a30ebea2d3324c50af1ebec9c8d0fccf3c0a8e80a8c9eac769b1"},
      // Labels on some points, null points, point colours, a bubble series with its radius
      // column, and a series on other times that needs its own time column.
      {"mixed-columns",
       [this] {
         std::vector<double> x(70001), y(70001);
         for (int i = 0; i < 70001; ++i) {
           x[i] = kDay + i / 1440.0;
           y[i] = Noise(i, 7);
         }
         TChartSeries* a = Add(x, y);
         for (int i = 0; i < 70001; i += 997) a->SetXLabel(i, QStringLiteral("метка %1").arg(i));
         for (int i = 5; i < 70001; i += 1013) a->SetNull(i);
         for (int i = 11; i < 70001; i += 4099) a->SetValueColor(i, clBlue);
         auto* b = new TBubbleSeries(FChart.get());
         FChart->AddSeries(b);
         for (int i = 0; i < 1000; ++i) b->AddBubble(kDay + i / 1440.0, Noise(i, 8), 1 + i % 13);
         for (auto& v : x) v += 0.5;
         Add(std::move(x), std::move(y));
       },
       false, true, true,
       "0129cd86739ad3a8be34ad05cb4d9d5c928572bfa0ebef7f7509c77b1293a54d"},
      // No labels, but null points and point colours, a radius column and a shorter series
      // on the same times: rows of numbers with holes in them.
      {"nulls-and-radius",
       [this] {
         auto* b = new TBubbleSeries(FChart.get());
         FChart->AddSeries(b);
         for (int i = 0; i < 70001; ++i) b->AddBubble(kDay + i / 1440.0, Noise(i, 9), 1 + i % 13);
         std::vector<double> x(50000), y(50000);
         for (int i = 0; i < 50000; ++i) {
           x[i] = kDay + i / 1440.0;
           y[i] = Noise(i, 10);
         }
         TChartSeries* a = Add(std::move(x), std::move(y));
         for (int i = 3; i < 50000; i += 1013) a->SetNull(i);
         for (int i = 7; i < 50000; i += 2003) a->SetValueColor(i, clRed);
       },
       true, true, false,
       "eadcfc02bd57d9ce5b2d6a9fcddaea6d259384e23ec79a4245c233baf06207e9"},
      // A few points: the stream stays at its smallest size.
      {"small",
       [this] {
         AddMinutes(3, [](int i) { return 1.5 + i; });
         AddMinutes(2, [](int i) { return -2.0 * i; });
       },
       true, true, false,
       "b617e297dc30ca641a285faabcfc82b5e693a7e613f1161d34277597c35824df"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FChart->FreeAllSeries();
    c.build();
    TSeriesDataXLS data(FChart.get());
    data.SetIncludeHeader(c.header);
    data.SetShowIndexColumn(c.index);
    data.SetShowColorColumn(c.colours);
    TMemoryStream m;
    data.SaveToStream(m);
    const QByteArray digest = QCryptographicHash::hash(
        QByteArrayView(m.Memory(), static_cast<qsizetype>(m.Size())), QCryptographicHash::Sha256);
    EXPECT_EQ(digest.toHex().toStdString(), c.sha256) << m.Size() << " bytes";
  }
}
