// The "Data" point stream byte for byte, the other custom properties, and whole charts written
// and read back in binary and text form.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "ComponentText.h"
#include "KivGanttBubble.h"
#include "SeriesTestUtil.h"

namespace {

std::vector<uint8_t> DataBytes(TChartSeries* series) {
  TMemoryStream stream;
  series->WriteData(stream);
  return std::vector<uint8_t>(stream.Memory(), stream.Memory() + stream.Size());
}

void ReadBytes(TChartSeries* series, const std::vector<uint8_t>& bytes) {
  TMemoryStream stream;
  stream.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
  stream.SetPosition(0);
  series->ReadData(stream);
}

void PutDouble(std::vector<uint8_t>& out, double v) {
  uint8_t b[8];
  std::memcpy(b, &v, 8);
  out.insert(out.end(), b, b + 8);
}

struct StreamCase {
  const char* name;
  std::function<void(TTestChart&, TTestSeries*&)> build;
  const char* hex;
};

class DataLayout : public ::testing::TestWithParam<StreamCase> {};

TEST_P(DataLayout, GoldenBytes) {
  TTestChart chart;
  TTestSeries* series = nullptr;
  GetParam().build(chart, series);
  EXPECT_EQ(Hex(DataBytes(series)), GetParam().hex);
  // The same bytes through a stream that is not in memory, behind bytes a memory stream holds,
  // and over bytes it holds past its position.
  TStringStream text;
  series->WriteData(text);
  const std::string& t = text.DataString();
  EXPECT_EQ(Hex(std::vector<uint8_t>(t.begin(), t.end())), GetParam().hex);
  for (const int64_t tail : {0, 3}) {
    SCOPED_TRACE(tail);
    TMemoryStream memory;
    memory.WriteBuffer("prefix", 6);
    memory.WriteBuffer("xyz", tail);
    memory.SetPosition(6);
    series->WriteData(memory);
    const int64_t written = memory.Position() - 6;
    EXPECT_EQ(memory.Size(), 6 + std::max<int64_t>(written, tail));
    EXPECT_EQ(Hex(std::vector<uint8_t>(memory.Memory() + 6, memory.Memory() + 6 + written)), GetParam().hex);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(memory.Memory()), 6), "prefix");
  }
}

TTestSeries* Plain(TTestChart& chart) {
  auto* s = new TTestSeries(&chart);
  s->SetParentChart(&chart);
  return s;
}

const StreamCase kLayouts[] = {
    {"Empty", [](TTestChart& c, TTestSeries*& s) { s = Plain(c); }, "0000000000"},
    {"ThreePlainPoints",  // 29 bytes: positions 0, 1, 2 are not stored
     [](TTestChart& c, TTestSeries*& s) {
       s = Plain(c);
       s->AddXY(0, 5);
       s->AddXY(1, 7);
       s->AddXY(2, 9);
     },
     "0003000000"
     "0000000000001440"
     "0000000000001c40"
     "0000000000002240"},
    {"PositionsStoredWhenNotIndices",
     [](TTestChart& c, TTestSeries*& s) {
       s = Plain(c);
       s->AddXY(0, 5);
       s->AddXY(1, 7);
       s->AddXY(5, 9);
     },
     "0103000000"
     "00000000000000000000000000001440"
     "000000000000f03f0000000000001c40"
     "00000000000014400000000000002240"},
    {"SeriesColourIsNoReasonForColours",
     [](TTestChart& c, TTestSeries*& s) {
       s = Plain(c);
       s->SetSeriesColor(clRed);
       s->AddXY(0, 1, "", clRed);
     },
     "0001000000000000000000f03f"},
    {"ColourAndNull",
     [](TTestChart& c, TTestSeries*& s) {
       s = Plain(c);
       s->AddXY(0, 1, "", clRed);
       s->AddNullXY(1, 2);
     },
     "0202000000"
     "000000000000f03f" "ff000000"
     "0000000000000040" "ffffff1f"},
    {"LabelInWindows1251",  // 7 characters take 8 bytes
     [](TTestChart& c, TTestSeries*& s) {
       s = Plain(c);
       s->AddXY(0, 1, QString::fromUtf8("Привет!"));
     },
     "0401000000000000000000f03f07cff0e8e2e5f221"},
    {"HorizontalWritesYFirst",
     [](TTestChart& c, TTestSeries*& s) {
       s = new THorizTestSeries(&c);
       s->SetParentChart(&c);
       s->AddXY(3, 1);
       s->AddXY(4, 2);
     },
     "0102000000"
     "000000000000f03f0000000000000840"
     "00000000000000400000000000001040"},
    {"ExtraListsFollowTheRecord",
     [](TTestChart& c, TTestSeries*& s) {
       s = Plain(c);
       s->AddZList();
       s->ZValues()->StageValue(8);
       s->AddXY(0, 1);
     },
     "0001000000000000000000f03f0000000000002040"},
    {"MarkPositionForEveryPoint",
     [](TTestChart& c, TTestSeries*& s) {
       s = Plain(c);
       s->AddXY(0, 1);
       s->AddXY(1, 2);
       TSeriesMarkPosition p;
       p.ArrowStart = {1, 2};
       p.ArrowEnd = {3, 4};
       p.BoxTopLeft = {5, 6};
       p.BoxWidth = 7;
       p.BoxHeight = 8;
       s->Marks()->Positions().Put(1, p);
     },
     "0802000000"
     "000000000000f03f"
     "00000000000000000000000000000000000000000000000000000000000000000000"
     "0000000000000040"
     "01000000020000000003000000040000000108000000050000000600000007000000"},
};

INSTANTIATE_TEST_SUITE_P(Series, DataLayout, ::testing::ValuesIn(kLayouts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DataStream, ThreePlainPointsAre29Bytes) {
  TTestChart chart;
  TTestSeries* s = Plain(chart);
  s->AddXY(0, 5);
  s->AddXY(1, 7);
  s->AddXY(2, 9);
  EXPECT_EQ(DataBytes(s).size(), 29u);
}

TEST(DataStream, ReadBackEveryLayout) {
  for (const StreamCase& c : kLayouts) {
    SCOPED_TRACE(c.name);
    TTestChart chart;
    TTestSeries* written = nullptr;
    c.build(chart, written);
    const std::vector<uint8_t> bytes = DataBytes(written);
    TTestSeries* read = written->YIsMandatory() ? new TTestSeries(&chart) : new THorizTestSeries(&chart);
    if (written->ZValues()) read->AddZList();
    read->SetParentChart(&chart);
    ReadBytes(read, bytes);
    EXPECT_EQ(ValuesText(read->XValues()), ValuesText(written->XValues()));
    EXPECT_EQ(ValuesText(read->YValues()), ValuesText(written->YValues()));
    EXPECT_EQ(LabelsText(read), LabelsText(written));
    for (int i = 0; i < written->Count(); ++i) EXPECT_EQ(read->IsNull(i), written->IsNull(i));
    EXPECT_TRUE(read->HasManualData);
    EXPECT_EQ(Hex(DataBytes(read)), Hex(bytes));
  }
}

// Saving used to look at the first points only and cut labels at a byte boundary the reader
// could not follow.
TEST(DataStream, ContentIsDecidedFromAllPoints) {
  TTestChart chart;
  TTestSeries* s = Plain(chart);
  s->BeginUpdate();
  for (int i = 0; i < 20000; ++i) s->AddXY(i, i % 7);
  s->EndUpdate();
  s->SetXValue(15000, 15000.5);
  s->SetValueColor(12000, clLime);
  s->SetXLabel(500, "late");
  const std::vector<uint8_t> bytes = DataBytes(s);
  EXPECT_EQ(bytes[0], 1 | 2 | 4);
  TTestSeries* read = Plain(chart);
  ReadBytes(read, bytes);
  EXPECT_EQ(read->XValue(15000), 15000.5);
  EXPECT_EQ(read->InternalColor(12000), clLime);
  EXPECT_EQ(read->GetXLabel(500), "late");
}

TEST(DataStream, LongLabelsAreCutTo255BytesAndTheRestStillReads) {
  TTestChart chart;
  TTestSeries* s = Plain(chart);
  s->AddXY(0, 1, QString(300, u'ж'));
  s->AddXY(1, 2, "next");
  const std::vector<uint8_t> bytes = DataBytes(s);
  EXPECT_EQ(bytes[5 + 8], 255);
  TTestSeries* read = Plain(chart);
  ReadBytes(read, bytes);
  EXPECT_EQ(read->GetXLabel(0), QString(255, u'ж'));
  EXPECT_EQ(read->GetXLabel(1), "next");
  EXPECT_EQ(read->YValue(1), 2);
}

TEST(DataStream, NonFiniteValuesBecomeNullPoints) {
  std::vector<uint8_t> bytes{1, 3, 0, 0, 0};
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  PutDouble(bytes, 1), PutDouble(bytes, 10);
  PutDouble(bytes, inf), PutDouble(bytes, 20);
  PutDouble(bytes, 3), PutDouble(bytes, nan);
  TTestChart chart;
  TTestSeries* s = Plain(chart);
  ReadBytes(s, bytes);
  ASSERT_EQ(s->Count(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(std::isfinite(s->XValue(i))) << i;
    EXPECT_TRUE(std::isfinite(s->YValue(i))) << i;
  }
  EXPECT_FALSE(s->IsNull(0));
  EXPECT_TRUE(s->IsNull(1));
  EXPECT_TRUE(s->IsNull(2));
  EXPECT_TRUE(std::isfinite(s->MaxXValue()));
}

TEST(DataStream, TruncatedDataKeepsThePointsReadSoFar) {
  TTestChart chart;
  TTestSeries* s = Plain(chart);
  for (int i = 0; i < 3; ++i) s->AddXY(i, i + 1);
  std::vector<uint8_t> bytes = DataBytes(s);
  bytes.resize(bytes.size() - 4);
  TTestSeries* read = Plain(chart);
  EXPECT_THROW(ReadBytes(read, bytes), EReadError);
  EXPECT_EQ(ValuesText(read->YValues()), "1 2");
  EXPECT_EQ(read->UpdateDepth(), 0);
}

TEST(DataStream, OutOfOrderPointsAreSortedAndVetoesApply) {
  std::vector<uint8_t> bytes{1, 3, 0, 0, 0};
  PutDouble(bytes, 5), PutDouble(bytes, 50);
  PutDouble(bytes, 1), PutDouble(bytes, 10);
  PutDouble(bytes, 3), PutDouble(bytes, 30);
  TTestChart chart;
  TTestSeries* s = Plain(chart);
  ReadBytes(s, bytes);
  EXPECT_EQ(ValuesText(s->XValues()), "1 3 5");
  EXPECT_EQ(ValuesText(s->YValues()), "10 30 50");
  TTestSeries* picky = Plain(chart);
  picky->OnBeforeAdd = [](TChartSeries* sender) { return sender->XValues()->StagedValue() != 3; };
  ReadBytes(picky, bytes);
  EXPECT_EQ(ValuesText(picky->XValues()), "1 5");
}

// A type whose own AddXY stages defaults for its extra lists (a Gantt task starts unlinked)
// must still get the file's extra values, whether a point is appended in order, goes through
// a handler that vets points, or arrives out of order and is inserted.
TEST(DataStream, ExtraValuesOfTheFileSurviveEveryWayInAPoint) {
  struct Case {
    const char* name;
    bool handler, outOfOrder;
  };
  for (const Case& c : {Case{"appended", false, false}, Case{"vetted", true, false},
                        Case{"inserted", false, true}, Case{"vetted and inserted", true, true}}) {
    SCOPED_TRACE(c.name);
    TTestChart chart;
    auto* written = new TGanttSeries(&chart);
    written->SetParentChart(&chart);
    if (c.outOfOrder) written->XValues()->SetOrder(loNone);
    written->AddGantt(6, 9, 2, "late");
    written->AddGantt(0, 5, 1, "early");
    written->AddGantt(10, 12, 3);
    written->NextTask()->SetValue(0, 2);
    written->NextTask()->SetValue(1, 0);
    const std::vector<uint8_t> bytes = DataBytes(written);
    auto* read = new TGanttSeries(&chart);
    read->SetParentChart(&chart);
    if (c.handler) read->OnBeforeAdd = [](TChartSeries*) { return true; };
    ReadBytes(read, bytes);
    if (c.outOfOrder) {
      EXPECT_EQ(ValuesText(read->StartValues()), "0 6 10");
      EXPECT_EQ(ValuesText(read->EndValues()), "5 9 12");
      EXPECT_EQ(ValuesText(read->NextTask()), "0 2 -1");
      EXPECT_EQ(read->GetXLabel(0), "early");
    } else {
      EXPECT_EQ(ValuesText(read->StartValues()), "0 6 10");
      EXPECT_EQ(ValuesText(read->EndValues()), "5 9 12");
      EXPECT_EQ(ValuesText(read->NextTask()), ValuesText(written->NextTask()));
      EXPECT_EQ(Hex(DataBytes(read)), Hex(bytes));
    }
  }
}

// A long payload in a stream that is not in memory (a chart file) is read in pieces: the points,
// the null points, the sorting, where the stream stands after them and a payload cut short must
// come out as they do from memory.
TEST(DataStream, PiecesOfAFileReadAsFromMemory) {
  const int n = 40000;  // 640,000 bytes of records: several pieces
  std::vector<uint8_t> bytes{1, 0, 0, 0, 0};
  std::memcpy(&bytes[1], &n, 4);
  for (int i = 0; i < n; ++i) {
    double x = 45000 + i / 1440.0;
    if (i == 20000) x = std::numeric_limits<double>::quiet_NaN();
    if (i == 30000) x = 45001;  // out of order
    PutDouble(bytes, x);
    PutDouble(bytes, i * 0.5);
  }
  const auto same = [](TTestSeries* a, TTestSeries* b) {
    ASSERT_EQ(a->Count(), b->Count());
    for (int i = 0; i < a->Count(); ++i) {
      ASSERT_EQ(a->XValue(i), b->XValue(i)) << i;
      ASSERT_EQ(a->YValue(i), b->YValue(i)) << i;
      ASSERT_EQ(a->IsNull(i), b->IsNull(i)) << i;
    }
  };
  for (const size_t cut : {size_t(0), size_t(5 + 16 * 25000 + 7)}) {
    SCOPED_TRACE(cut);
    std::vector<uint8_t> payload = bytes;
    if (cut > 0) payload.resize(cut);
    TTestChart chart;
    TTestSeries* fromMemory = Plain(chart);
    TTestSeries* fromFile = Plain(chart);
    TStringStream file(std::string(payload.begin(), payload.end()) + "tail");
    if (cut == 0) {
      ReadBytes(fromMemory, payload);
      fromFile->ReadData(file);
      EXPECT_EQ(file.Position(), int64_t(payload.size()));
      EXPECT_EQ(fromFile->Count(), n);
      int nulls = 0;
      for (int i = 0; i < n; ++i) nulls += fromFile->IsNull(i) ? 1 : 0;
      EXPECT_EQ(nulls, 1);  // the point without a finite X (moved one place by the sorted one)
    } else {
      EXPECT_THROW(ReadBytes(fromMemory, payload), EReadError);
      TStringStream shortFile(std::string(payload.begin(), payload.end()));
      EXPECT_THROW(fromFile->ReadData(shortFile), EReadError);
      EXPECT_EQ(fromFile->Count(), 25000);
    }
    same(fromMemory, fromFile);
  }
}

// ---------------------------------------------------------------------------------------------
// Whole charts

QString Describe(TTestChart& chart) {
  QStringList out;
  for (TChartSeries* s : chart.SeriesList()) {
    QStringList points;
    for (int i = 0; i < s->Count(); ++i)
      points << QString("%1/%2/%3/%4").arg(s->XValue(i)).arg(s->YValue(i)).arg(s->GetXLabel(i)).arg(
                    s->InternalColor(i), 0, 16);
    QStringList marks;
    for (int i = 0; i < s->Marks()->Positions().Count(); ++i)
      if (const TSeriesMarkPosition* p = s->Marks()->Positions().Get(i))
        marks << QString("%1:%2,%3,%4,%5,%6").arg(i).arg(p->IsCustom).arg(p->BoxTopLeft.x).arg(p->BoxTopLeft.y)
                     .arg(p->BoxWidth).arg(p->BoxHeight);
    QString function;
    if (TKivFunction* f = s->FunctionType())
      function = QString("%1 period %2 align %3").arg(QString::fromStdString(f->ClassName())).arg(f->Period())
                     .arg(f->PeriodAlign());
    QStringList sources;
    for (TComponent* c : s->DataSources()) sources << QString::fromStdString(c->Name());
    out << QString("%1 %2 [%3] marks[%4] fn[%5] src[%6] title[%7] style %8 id %9")
               .arg(QString::fromStdString(s->Name()), QString::fromStdString(s->ClassName()), points.join(' '),
                    marks.join(' '), function, sources.join(','), s->Title())
               .arg(s->Style())
               .arg(s->Identifier());
  }
  return out.join('\n');
}

struct ChartRoundTrip : ::testing::Test {
  TTestChart chart;
  ChartRoundTrip() {
    chart.SetName("Chart1");
    auto* data = new TTestSeries(&chart);
    data->SetName("Data1");
    data->SetParentChart(&chart);
    data->SetTitle("Пробы");
    data->SetIdentifier("id-1");
    data->SetStyle(1u << tssDenyDelete | 1u << tssIsPersistent);
    data->AddXY(0, 1, "a", clRed);
    data->AddNullXY(1, 0, "gap");
    data->AddXY(2.5, 3, "", clBlue);
    data->AddXY(4, 5);
    TSeriesMarkPosition p;
    p.BoxTopLeft = {11, 12};
    p.BoxWidth = 30;
    p.BoxHeight = 14;
    data->Marks()->Positions().Put(2, p);
    data->HasManualData = true;

    auto* sum = new TTestSeries(&chart);
    sum->SetName("Sum1");
    sum->SetParentChart(&chart);
    auto* f = new TAddKivFunction(&chart);
    f->SetName("Function1");
    f->SetPeriod(2);
    f->SetPeriodAlign(paFirst);
    sum->SetFunction(f);
    sum->SetDataSource(data);
  }
};

TEST_F(ChartRoundTrip, FunctionOutputBeforeSaving) {
  EXPECT_EQ(ValuesText(chart.Series(1)->XValues()), "0 2.5");
  EXPECT_EQ(ValuesText(chart.Series(1)->YValues()), "1 8");
}

TEST_F(ChartRoundTrip, BinaryForm) {
  TMemoryStream stream;
  WriteComponent(stream, &chart);
  stream.SetPosition(0);
  TTestChart loaded;
  ReadComponent(stream, &loaded);
  EXPECT_EQ(Describe(loaded), Describe(chart));
}

TEST_F(ChartRoundTrip, TextForm) {
  const QString text = ComponentText(&chart);
  EXPECT_TRUE(text.contains("Data = {")) << text.toStdString();
  EXPECT_EQ(text.count("Data = {"), 1) << "computed points are not stored";
  TTestChart loaded;
  ReadComponentText(text, &loaded);
  EXPECT_EQ(Describe(loaded), Describe(chart));
  EXPECT_EQ(ComponentText(&loaded), text);
}

TEST_F(ChartRoundTrip, DataIsWrittenOnlyWhenAsked) {
  TChartSeries* data = chart.Series(0);
  data->HasManualData = false;
  EXPECT_FALSE(ComponentText(&chart).contains("Data = {"));
  data->SaveDataAlways = true;
  EXPECT_TRUE(ComponentText(&chart).contains("Data = {"));
  data->SaveDataAlways = false;
  data->HasManualData = true;
  data->SaveDataNever = true;
  EXPECT_FALSE(ComponentText(&chart).contains("Data = {"));
}

TEST_F(ChartRoundTrip, SeveralDataSourcesTravelByName) {
  auto* other = new TTestSeries(&chart);
  other->SetName("Data2");
  other->SetParentChart(&chart);
  other->AddXY(0, 100);
  other->HasManualData = true;
  auto* total = new TTestSeries(&chart);
  total->SetName("Total");
  total->SetParentChart(&chart);
  total->SetFunction(new TAddKivFunction(&chart));
  total->FunctionType()->SetName("Function2");
  total->DataSources().Add(chart.Series(0));
  total->DataSources().Add(other);
  EXPECT_EQ(ValuesText(total->YValues()), "101 0 3 5");
  const QString text = ComponentText(&chart);
  EXPECT_TRUE(text.contains("DataSources = (")) << text.toStdString();
  TTestChart loaded;
  ReadComponentText(text, &loaded);
  EXPECT_EQ(Describe(loaded), Describe(chart));
}

}  // namespace
