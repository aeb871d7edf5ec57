// Chart files: round trips between the chart, the binary and the text form, with and without
// data; the format errors; failed loads that leave the chart as it was.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstring>
#include <memory>

#include "FormatSettings.h"
#include "KiEngine.h"
#include "KiEngineList.h"
#include "KivChart.h"
#include "KivConst.h"
#include "KivGanttBubble.h"
#include "KiEngineMarks.h"
#include "KiEngineSource.h"
#include "KivFunci.h"
#include "KivSeries.h"
#include "KivStore.h"
#include "MessageDialog.h"
#include "ScopeGuard.h"

namespace {

const bool kRegistered = [] {
  for (const TClassInfo* cls : {TCustomAxisPanel::StaticClass(), TChartSeries::StaticClass(),
                                 TLineSeries::StaticClass(), TPointSeries::StaticClass(), TBubbleSeries::StaticClass(),
                                 TKivCustomTool::StaticClass()})
    if (GetClass(cls->ClassName()) == nullptr) RegisterClass(cls);
  return true;
}();

std::string Text(TCustomAxisPanel* chart, bool withData = true) {
  TStringStream out;
  SaveChartToStream(chart, out, withData, true);
  return out.DataString();
}

std::string Binary(TCustomAxisPanel* chart, bool withData = true) {
  TStringStream out;
  SaveChartToStream(chart, out, withData, false);
  return out.DataString();
}

// Three series (labels, colours and positions in the first, the third computed by a function
// from the first) and a tool; the second series is of class Second.
template <class Second>
void AddSeriesAndTool(TCustomAxisPanel* chart) {
  auto* a = new TLineSeries(chart);
  a->SetName("Series1");
  a->SetTitle(QStringLiteral("Температура"));
  chart->AddSeries(a);
  a->AddXY(0, 1.5, QStringLiteral("A & B <C>"), clBlue);
  a->AddXY(1, 2.5);
  a->AddXY(3, -4);

  auto* b = new Second(chart);
  b->SetName("Series2");
  chart->AddSeries(b);
  for (int i = 0; i < 5; ++i) b->AddXY(i, i * i);

  auto* c = new TLineSeries(chart);
  c->SetName("Series3");
  chart->AddSeries(c);
  auto* f = new TAverageKivFunction(chart);
  f->SetName("Function1");
  c->SetFunction(f);
  c->SetDataSource(a);

  auto* tool = new TKivCustomTool(chart);
  tool->SetName("ChartTool1");
  tool->SetParentChart(chart);
}

std::unique_ptr<TCustomAxisPanel> MakeChart() {
  auto chart = std::make_unique<TCustomAxisPanel>(nullptr);
  chart->SetName("Chart1");
  chart->SetBounds(0, 0, 640, 480);
  AddSeriesAndTool<TChartSeries>(chart.get());
  return chart;
}

// The same as a chart component with titles, legend and axes set.
std::unique_ptr<TCustomAxisPanel> MakeTChart() {
  auto chart = std::make_unique<TChart>(nullptr);
  chart->SetName("Chart1");
  chart->SetBounds(0, 0, 640, 480);
  chart->Title()->SetCaption(QStringLiteral("Архив & <журнал>"));
  chart->Foot()->SetCaption(QStringLiteral("Foot"));
  chart->Legend()->SetAlignment(laBottom);
  chart->Legend()->SetInverted(true);
  // The golden files were written with the legend symbol's shadow hidden.
  chart->Legend()->Symbol()->Shadow()->SetVisible(false);
  chart->BottomAxis()->Title()->SetCaption(QStringLiteral("Время"));
  chart->LeftAxis()->SetMaximum(100);
  AddSeriesAndTool<TPointSeries>(chart.get());
  return chart;
}

// The chart a load goes into: another name, size and series.
std::unique_ptr<TCustomAxisPanel> MakeTarget() {
  auto chart = std::make_unique<TCustomAxisPanel>(nullptr);
  chart->SetName("MyChart");
  chart->SetBounds(0, 0, 300, 200);
  auto* s = new TChartSeries(chart.get());
  s->SetName("Old");
  chart->AddSeries(s);
  s->AddXY(7, 8, "old", clGreen);
  return chart;
}

std::string ReadFile(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll().toStdString();
}

class ChartFile : public ::testing::Test {
 protected:
  // Loads bytes into the chart; the exception's text, or empty when the load succeeded.
  static std::string Load(TCustomAxisPanel* chart, const std::string& bytes, const TProcKivFileError& onError = {}) {
    TStringStream in(bytes);
    TCustomAxisPanel* target = chart;
    try {
      LoadChartFromStreamCheck(target, in, onError);
    } catch (const std::exception& e) {
      EXPECT_EQ(target, chart);
      return e.what();
    }
    EXPECT_EQ(target, chart);
    return {};
  }

  ScopedFormatSettings FPin{TFormatSettings::Invariant()};
  QTemporaryDir FDir;
};

TEST_F(ChartFile, BinaryStartsWithTheHeaderAndANamelessRoot) {
  auto chart = MakeChart();
  const std::string bin = Binary(chart.get());
  ASSERT_GT(bin.size(), 8u);
  EXPECT_EQ(bin.substr(0, 8), std::string("\x60\x30\x50\x01TPF0", 8));
  EXPECT_EQ(Text(chart.get()).substr(0, 24), "object TCustomAxisPanel\n");
  EXPECT_EQ(chart->Name(), "Chart1");
  // Functions are children of their series; without data no series carries points.
  const std::string layout = Text(chart.get(), false);
  EXPECT_NE(layout.find("  object Series3: TLineSeries\n"), std::string::npos);
  EXPECT_NE(layout.find("    object Function1: TAverageKivFunction\n"), std::string::npos);
  EXPECT_EQ(layout.find("Data = {"), std::string::npos);
  EXPECT_NE(Text(chart.get()).find("Data = {"), std::string::npos);
}

// chart -> file (binary or text, with or without data) -> another chart -> the same file.
TEST_F(ChartFile, RoundTrips) {
  for (bool textForm : {false, true})
    for (bool withData : {true, false}) {
      SCOPED_TRACE(std::string(textForm ? "text" : "binary") + (withData ? " with data" : " without data"));
      auto chart = MakeChart();
      TStringStream file;
      SaveChartToStream(chart.get(), file, withData, textForm);
      auto target = MakeTarget();
      ASSERT_EQ(Load(target.get(), file.DataString()), "");
      EXPECT_EQ(target->Name(), "MyChart");
      EXPECT_EQ(target->Width(), 640);
      ASSERT_EQ(target->SeriesCount(), 3);
      EXPECT_EQ(target->FindComponent("Old"), nullptr);
      TChartSeries* a = target->Series(0);
      EXPECT_EQ(a->Name(), "Series1");
      EXPECT_EQ(a->Owner(), target.get());
      EXPECT_EQ(a->ParentChart(), target.get());
      EXPECT_EQ(a->Title(), QStringLiteral("Температура"));
      EXPECT_EQ(target->Series(2)->DataSource(), a);
      ASSERT_NE(target->Series(2)->FunctionType(), nullptr);
      EXPECT_EQ(target->Series(2)->FunctionType()->Name(), "Function1");
      if (withData) {
        ASSERT_EQ(a->Count(), 3);
        EXPECT_EQ(a->XValues()->GetValue(2), 3);
        EXPECT_EQ(a->YValues()->GetValue(2), -4);
        EXPECT_EQ(a->GetXLabel(0), QStringLiteral("A & B <C>"));
        EXPECT_EQ(a->GetValueColor(0), clBlue);
        EXPECT_EQ(target->Series(1)->Count(), 5);
      } else {
        EXPECT_EQ(a->Count(), 0);
        EXPECT_EQ(target->Series(1)->Count(), 0);
      }
      // Nothing is lost or added on the way.
      EXPECT_EQ(Text(target.get(), withData), Text(chart.get(), withData));
    }
}

TEST_F(ChartFile, ConversionsBetweenTheForms) {
  auto chart = MakeChart();
  const std::string bin = Binary(chart.get()), text = Text(chart.get());
  const struct {
    const char* name;
    const std::string& source;
    void (*convert)(TStream&, TStream&);
    const std::string& expected;
  } cases[] = {
      {"binary to text", bin, ConvertKivStreamToText, text},
      {"text to text (copied)", text, ConvertKivStreamToText, text},
      {"text to binary", text, ConvertKivStreamToBinary, bin},
      {"binary to binary (copied)", bin, ConvertKivStreamToBinary, bin},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TStringStream in(c.source), out;
    c.convert(in, out);
    EXPECT_EQ(out.DataString(), c.expected);
  }
  TStringStream in("PK\x03\x04"), out;
  EXPECT_THROW(ConvertKivStreamToText(in, out), ChartException);

  // The file routines complete a name without extension.
  const QString layout = FDir.filePath("layout");
  SaveChartToFile(chart.get(), layout, false, false);
  EXPECT_EQ(ReadFile(layout + ".kiv"), Binary(chart.get(), false));
  SaveChartToFile(chart.get(), FDir.filePath("layout.cfg"), true, true);
  EXPECT_EQ(ReadFile(FDir.filePath("layout.cfg")), text);
  ConvertKivFileToBinary(FDir.filePath("layout.cfg"), FDir.filePath("back.kiv"));
  EXPECT_EQ(ReadFile(FDir.filePath("back.kiv")), bin);
  ConvertKivFileToText(FDir.filePath("back.kiv"), FDir.filePath("back.txt"));
  EXPECT_EQ(ReadFile(FDir.filePath("back.txt")), text);
  auto target = MakeTarget();
  TCustomAxisPanel* t = target.get();
  LoadChartFromFile(t, layout);
  EXPECT_EQ(Text(t, false), Text(chart.get(), false));
  EXPECT_THROW(LoadChartFromFile(t, FDir.filePath("missing")), EFOpenError);
}

TEST_F(ChartFile, XMLFormIsWrittenWithItsDeclaration) {
  auto chart = MakeChart();
  TStringStream xml;
  xml.WriteBuffer("keep", 4);
  SaveChartToXMLStream(chart.get(), xml, true, true);
  const std::string s = xml.DataString();
  EXPECT_EQ(s.substr(0, 4), "keep");
  EXPECT_EQ(s.substr(4, 5), "<?xml");
  EXPECT_NE(s.find("<TCustomAxisPanel>"), std::string::npos);
  EXPECT_NE(s.find("Name=\"Series1\""), std::string::npos);
}

TEST_F(ChartFile, BadFilesFailAndLeaveTheChartAsItWas) {
  std::string bin = Binary(MakeChart().get());
  std::string otherVersion = bin;
  otherVersion[2] = '\x99';
  otherVersion[3] = '\x77';
  std::string unknownProperty = Text(MakeChart().get());
  unknownProperty.insert(unknownProperty.find("  object Series1"), "  NoSuchProperty = 5\n");
  const struct {
    const char* name;
    std::string bytes;
    std::string error;  // empty: loads
  } cases[] = {
      {"empty", "", KivMsg_EmptyKivFile.toStdString()},
      {"zip", "PK\x03\x04 and more", KivMsg_WrongKivFileFormat.toStdString()},
      {"only the header", std::string("\x60\x30\x50\x01", 4), "Invalid stream format (at offset 4)"},
      {"unknown class", "object TCustomAxisPanel\n  object S: TNoSuchSeries\n  end\nend\n",
       "Class TNoSuchSeries not found"},
      {"bad text", "object TCustomAxisPanel\n  Width = \n", "Invalid property"},
      // The root's class is not checked: the file goes into the chart it is loaded into.
      {"other root class", "object X: TNoSuchChart\nend\n", ""},
      {"any second header word", otherVersion, ""},
      {"unknown property, no callback", unknownProperty, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto target = MakeTarget();
    const std::string before = Text(target.get());
    TChartSeries* old = target->Series(0);
    const std::string error = Load(target.get(), c.bytes);
    if (c.error.empty()) {
      EXPECT_EQ(error, "");
      EXPECT_EQ(target->FindComponent("Old"), nullptr);
      EXPECT_EQ(target->Name(), "MyChart");
      continue;
    }
    EXPECT_EQ(error.substr(0, c.error.size()), c.error);
    EXPECT_EQ(Text(target.get()), before);
    ASSERT_EQ(target->SeriesCount(), 1);
    EXPECT_EQ(target->Series(0), old);
  }
}

TEST_F(ChartFile, TheCallbackDecidesAboutProperties) {
  std::string text = Text(MakeChart().get());
  text.insert(text.find("  object Series1"), "  NoSuchProperty = 5\n");
  std::vector<QString> seen;
  auto target = MakeTarget();
  const std::string before = Text(target.get());
  const std::string error = Load(target.get(), text, [&](const QString& message) {
    seen.push_back(message);
    return false;
  });
  EXPECT_NE(error.find("NoSuchProperty"), std::string::npos) << error;
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_TRUE(seen[0].contains("NoSuchProperty"));
  EXPECT_EQ(Text(target.get()), before);
  // Skipped, the file loads, and the callback is asked once.
  seen.clear();
  EXPECT_EQ(Load(target.get(), text, [&](const QString& message) {
              seen.push_back(message);
              return true;
            }),
            "");
  EXPECT_EQ(seen.size(), 1u);
  EXPECT_EQ(target->SeriesCount(), 3);
}

TEST_F(ChartFile, ANullChartGetsOneOfTheFilesClass) {
  const std::string bin = Binary(MakeChart().get());
  TStringStream in(bin);
  TCustomAxisPanel* chart = nullptr;
  LoadChartFromStream(chart, in);
  ASSERT_NE(chart, nullptr);
  std::unique_ptr<TCustomAxisPanel> owned(chart);
  EXPECT_EQ(chart->SeriesCount(), 3);
  EXPECT_EQ(Binary(chart), bin);
}

// Files written by the previous version: a binary file with data and a text layout.
const struct {
  const char* file;
  bool withData;
  std::unique_ptr<TCustomAxisPanel> (*make)();
} kGolden[] = {{"axis_chart.kiv", true, MakeChart},
               {"axis_chart_layout.txt", false, MakeChart},
               {"chart.kiv", true, MakeTChart},
               {"chart_layout.txt", false, MakeTChart}};

TEST_F(ChartFile, GoldenFilesLoad) {
  for (const auto& g : kGolden) {
    SCOPED_TRACE(g.file);
    const std::string bytes = ReadFile(QStringLiteral(TEST_DATA_DIR "/") + g.file);
    ASSERT_FALSE(bytes.empty());
    auto expected = g.make();
    auto target = MakeTarget();
    ASSERT_EQ(Load(target.get(), bytes), "");
    // Into a chart of the file's kind, the file comes back as it was written.
    TCustomAxisPanel* same = static_cast<TCustomAxisPanel*>(expected->ClassType()->NewComponent(nullptr));
    std::unique_ptr<TCustomAxisPanel> owned(same);
    ASSERT_EQ(Load(same, bytes), "");
    EXPECT_EQ(Text(same, g.withData), Text(expected.get(), g.withData));
  }
}

// Every proper prefix of a golden file fails cleanly and leaves the chart as it was. A text
// file still reads when only blanks after its last "end" are cut.
TEST_F(ChartFile, EveryTruncationOfAGoldenFileFails) {
  for (const auto& g : kGolden) {
    SCOPED_TRACE(g.file);
    const std::string bytes = ReadFile(QStringLiteral(TEST_DATA_DIR "/") + g.file);
    const size_t complete = g.withData ? bytes.size() : bytes.rfind("end") + 3;
    auto target = MakeTarget();
    const std::string before = Text(target.get());
    for (size_t n = 0; n < complete; ++n) {
      SCOPED_TRACE(n);
      const std::string error = Load(target.get(), bytes.substr(0, n));
      ASSERT_NE(error, "");
      ASSERT_EQ(Text(target.get()), before);
    }
  }
}

// A file whose point records claim more points than they hold fails as a whole: the chart
// keeps its series, also when the shortfall is only found deep in the points (labels or not).
TEST_F(ChartFile, PointDataThatClaimsMoreThanItHoldsLeavesTheChart) {
  const std::string good = Binary(MakeChart().get());
  const std::string tag = std::string("\x04" "Data\x0A", 6);
  std::vector<size_t> counts;  // where each "Data" blob keeps its point count
  for (size_t at = good.find(tag); at != std::string::npos; at = good.find(tag, at + 1))
    counts.push_back(at + tag.size() + 4 + 1);
  ASSERT_GE(counts.size(), 2u) << "labelled and plain series";
  for (size_t at : counts) {
    for (int32_t extra : {1, 1000, 0x7FFFFFFF}) {
      SCOPED_TRACE(testing::Message() << "count at " << at << " + " << extra);
      std::string bad = good;
      int32_t n;
      std::memcpy(&n, bad.data() + at, 4);
      n = extra == 0x7FFFFFFF ? extra : n + extra;
      std::memcpy(bad.data() + at, &n, 4);
      auto target = MakeTarget();
      const std::string before = Text(target.get());
      EXPECT_NE(Load(target.get(), bad), "");
      EXPECT_EQ(Text(target.get()), before);
    }
  }
}

// Inputs the fuzz target found troublesome load cleanly or fail cleanly, into a chart with
// series and into no chart, and the charts free what they got (run under the sanitizers).
TEST_F(ChartFile, FuzzFindingsLoadOrFailCleanly) {
  const QDir dir(QStringLiteral(TEST_DATA_DIR "/fuzz"));
  const QStringList files = dir.entryList(QDir::Files);
  ASSERT_FALSE(files.isEmpty());
  for (const QString& name : files) {
    SCOPED_TRACE(name.toStdString());
    const std::string bytes = ReadFile(dir.filePath(name));
    auto target = MakeTarget();
    const std::string before = Text(target.get());
    if (!Load(target.get(), bytes).empty()) {
      EXPECT_EQ(Text(target.get()), before);
    }
    TStringStream in(bytes);
    TCustomAxisPanel* fresh = nullptr;
    try {
      LoadChartFromStream(fresh, in);
    } catch (const std::exception&) {
      EXPECT_EQ(fresh, nullptr);
    }
    delete fresh;
  }
}

// Writes the golden files anew (run by hand with --gtest_also_run_disabled_tests).
TEST_F(ChartFile, DISABLED_WriteGoldenFiles) {
  for (const auto& g : kGolden)
    SaveChartToFile(g.make().get(), QStringLiteral(TEST_DATA_DIR "/") + g.file, g.withData, !g.withData);
}

}  // namespace

// Point data may follow the component, one payload per series in list order: read only when
// asked, and a payload that does not read leaves the chart as it was.
TEST_F(ChartFile, TrailingPointDataIsReadWhenAsked) {
  auto source = MakeChart();
  std::string bytes = Binary(source.get(), false);
  for (int i = 0; i < 2; ++i) {
    TStringStream payload;
    source->Series(i)->WriteData(payload);
    bytes += payload.DataString();
  }
  auto load = [&](const std::string& in, bool tryData) {
    auto target = MakeTarget();
    TStringStream stream(in);
    TCustomAxisPanel* chart = target.get();
    LoadChartFromStreamCheck(chart, stream, {}, tryData);
    return target;
  };
  {
    auto target = load(bytes, true);
    ASSERT_EQ(target->SeriesCount(), 3);
    ASSERT_EQ(target->Series(0)->Count(), 3);
    EXPECT_EQ(target->Series(0)->YValue(2), -4);
    EXPECT_EQ(target->Series(0)->GetXLabel(0), QStringLiteral("A & B <C>"));
    EXPECT_EQ(target->Series(0)->GetValueColor(0), clBlue);
    ASSERT_EQ(target->Series(1)->Count(), 5);
    EXPECT_EQ(target->Series(1)->YValue(4), 16);
  }
  // Not asked: the file carries no points.
  EXPECT_EQ(load(bytes, false)->Series(1)->Count(), 0);
  // Fewer payloads than series: the series left over stay empty.
  {
    TStringStream one;
    source->Series(0)->WriteData(one);
    auto target = load(Binary(source.get(), false) + one.DataString(), true);
    EXPECT_EQ(target->Series(0)->Count(), 3);
    EXPECT_EQ(target->Series(1)->Count(), 0);
  }
  // A cut payload raises before the chart is touched.
  auto target = MakeTarget();
  TStringStream cut(bytes.substr(0, bytes.size() - 5));
  TCustomAxisPanel* chart = target.get();
  EXPECT_ANY_THROW(LoadChartFromStreamCheck(chart, cut, {}, true));
  ASSERT_EQ(target->SeriesCount(), 1);
  EXPECT_EQ(target->Series(0)->Name(), "Old");
  EXPECT_EQ(target->Series(0)->Count(), 1);
}

namespace {

// A stream that only appends and cannot go back: a pipe or a socket as the writer meets it.
class TAppendOnlyStream : public TStream {
 public:
  int64_t Read(void*, int64_t) override { return 0; }
  int64_t Write(const void* buffer, int64_t count) override {
    FData.append(static_cast<const char*>(buffer), static_cast<size_t>(count));
    return count;
  }
  int64_t Seek(int64_t offset, TSeekOrigin origin) override {
    return origin == soCurrent && offset == 0 ? static_cast<int64_t>(FData.size()) : -1;
  }
  const std::string& Data() const { return FData; }

 private:
  std::string FData;
};

// Series of every shape the point data takes, with sizes on both sides of the writer's and the
// file's buffers: empty, one point, positions by index, a long date series, labels (a long one
// and Cyrillic ones) with colours and a placed mark, an extra value list, colours alone. The
// values are exact binary fractions so that the bytes do not depend on the maths library.
std::unique_ptr<TCustomAxisPanel> MakeDataChart() {
  auto chart = std::make_unique<TCustomAxisPanel>(nullptr);
  chart->SetName("Chart1");
  auto add = [&](TChartSeries* s, const char* name) {
    s->SetName(name);
    chart->AddSeries(s);
    return s;
  };
  add(new TChartSeries(chart.get()), "Empty");
  add(new TChartSeries(chart.get()), "One")->AddXY(2.5, -1);
  TChartSeries* indexed = add(new TChartSeries(chart.get()), "Indexed");
  for (int i = 0; i < 5000; ++i) indexed->AddXY(i, (i % 41) * 0.25);
  TChartSeries* dates = add(new TChartSeries(chart.get()), "Dates");
  {
    std::vector<double> x(70001), y(70001);
    for (size_t i = 0; i < x.size(); ++i) {
      x[i] = 45356 + static_cast<double>(i) / 1024;
      y[i] = 220 + static_cast<double>(i % 97) / 8;
    }
    dates->XValues()->Assign(std::move(x));
    dates->XValues()->SetDateTime(true);
    dates->YValues()->Assign(std::move(y));
  }
  TChartSeries* labelled = add(new TLineSeries(chart.get()), "Labelled");
  for (int i = 0; i < 3000; ++i) {
    QString label;
    if (i % 3 == 0) label = QStringLiteral("Точка %1").arg(i);
    if (i == 7) label = QString(300, QLatin1Char('w'));  // cut to 255 bytes
    labelled->AddXY(i * 0.5, 100 - i, label, i % 5 == 0 ? TColor(0x00102030 + i) : clDefault);
  }
  TSeriesMarkPosition placed;
  placed.IsCustom = true;
  placed.BoxTopLeft = {40, 50};
  placed.BoxWidth = 30;
  placed.BoxHeight = 12;
  labelled->Marks()->UsePosition(2, placed);
  auto* bubbles = static_cast<TBubbleSeries*>(add(new TBubbleSeries(chart.get()), "Bubbles"));
  for (int i = 0; i < 2000; ++i) bubbles->AddBubble(i * 2, i % 13, 1 + i % 4);
  TChartSeries* coloured = add(new TChartSeries(chart.get()), "Coloured");
  for (int i = 0; i < 4100; ++i) coloured->AddXY(i + 0.5, i % 7, QString(), i % 2 ? clRed : clDefault);
  return chart;
}

}  // namespace

// A chart file with data is the same bytes whichever stream it is written to, and the same
// bytes as the format has always had (the digest of the file written before the writer
// learnt to stream point data straight to its output; since then only the defaults of some
// shadows, of a line's pointer, of a bubble's marks and of the point series' callout length
// changed, and the point data is byte for byte the same).
TEST_F(ChartFile, SavedPointDataKeepsItsBytes) {
  auto chart = MakeDataChart();
  const QString path = FDir.filePath("data.kiv");
  SaveChartToFile(chart.get(), path, true, false);
  const std::string file = ReadFile(path);
  EXPECT_EQ(file.size(), 1364516u);
  EXPECT_EQ(QCryptographicHash::hash(QByteArray::fromStdString(file), QCryptographicHash::Sha256).toHex().toStdString(),
            "7f22fe84f8ff40e1fb7d939f355fb29e74ec323c25fb5b39497330bcdcc89837");
  TMemoryStream memory;
  SaveChartToStream(chart.get(), memory, true, false);
  EXPECT_TRUE(memory.View() == file);
  TAppendOnlyStream pipe;
  SaveChartToStream(chart.get(), pipe, true, false);
  EXPECT_TRUE(pipe.Data() == file);
  // Written after other bytes, the chart lands behind them unchanged.
  TStringStream behind(std::string("head"));
  behind.Seek(0, soEnd);
  SaveChartToStream(chart.get(), behind, true, false);
  EXPECT_TRUE(behind.DataString() == "head" + file);

  // What was saved loads back into the same chart.
  auto target = std::make_unique<TCustomAxisPanel>(nullptr);
  ASSERT_EQ(Load(target.get(), file), "");
  ASSERT_EQ(target->SeriesCount(), 7);
  EXPECT_EQ(target->Series(3)->Count(), 70001);
  EXPECT_EQ(target->Series(4)->GetXLabel(3), QStringLiteral("Точка 3"));
  EXPECT_EQ(target->Series(4)->GetXLabel(7).size(), 255);
  EXPECT_TRUE(Binary(target.get()) == file);
}

// A series that leaves its chart, or is freed with the chart's other series when a file is
// loaded, leaves every group: no group keeps a series that is gone, and the next save writes
// the groups of the series the chart has.
TEST_F(ChartFile, SeriesGroupsFollowTheSeriesTheChartHas) {
  auto chart = MakeTChart();
  TChartSeriesList& list = chart->SeriesList();
  TSeriesGroup* group = list.AddGroup(QStringLiteral("Mains"));
  group->Add(chart->Series(0));
  group->Add(chart->Series(1));
  list.AddGroup(QStringLiteral("Second"))->Add(chart->Series(1));
  const std::string layout = Text(chart.get(), false);

  // Taken out of the chart, then freed: the groups let go at once.
  TChartSeries* second = chart->Series(1);
  chart->RemoveSeries(second);
  EXPECT_EQ(chart->SeriesGroups()->Contains(second), -1);
  EXPECT_EQ(group->Series()->Count(), 1);
  delete second;
  delete chart->Series(0);
  EXPECT_EQ(group->Series()->Count(), 0);
  EXPECT_EQ(group->Active(), gaYes);

  // Loading twice into one chart: each load replaces the groups with the file's, holding the
  // series just read.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    ASSERT_EQ(Load(chart.get(), layout), "");
    ASSERT_EQ(chart->SeriesGroups()->Count(), 2);
    TSeriesGroup* mains = chart->SeriesGroups()->Get(0);
    EXPECT_EQ(mains->Name(), QStringLiteral("Mains"));
    ASSERT_EQ(mains->Series()->Count(), 2);
    EXPECT_EQ(mains->Series()->Get(0), chart->Series(0));
    EXPECT_EQ(mains->Series()->Get(1), chart->Series(1));
    chart->Series(1)->SetActive(false);
    EXPECT_EQ(mains->Active(), gaSome);
    chart->Series(1)->SetActive(true);
    EXPECT_EQ(Text(chart.get(), false), layout);
  }

  // Another chart taking these settings keeps the groups of its own series: groups are not
  // among the chart settings that assigning copies, either way.
  auto other = MakeTChart();
  other->SeriesList().AddGroup(QStringLiteral("Own"))->Add(other->Series(0));
  other->Assign(chart.get());
  ASSERT_EQ(other->SeriesGroups()->Count(), 1);
  EXPECT_EQ(other->SeriesGroups()->Get(0)->Name(), QStringLiteral("Own"));
  ASSERT_EQ(other->SeriesGroups()->Get(0)->Series()->Count(), 1);
  EXPECT_EQ(other->SeriesGroups()->Get(0)->Series()->Get(0), other->Series(0));
  const TChart fresh(nullptr);
  chart->Assign(&fresh);
  EXPECT_EQ(chart->SeriesGroups()->Count(), 2);

  // A file without groups leaves none behind.
  auto plain = MakeTChart();
  ASSERT_EQ(Load(chart.get(), Text(plain.get(), false)), "");
  EXPECT_EQ(chart->SeriesGroups()->Count(), 0);
}

// The page a chart shows travels with it: the file holds the page before the points and the
// page size it depends on, and the page comes back with or without the points.
TEST_F(ChartFile, TheCurrentPageComesBack) {
  auto chart = std::make_unique<TChart>(nullptr);
  chart->SetName("Chart1");
  chart->SetBounds(0, 0, 640, 480);
  auto* line = new TLineSeries(chart.get());
  line->SetName("Series1");
  chart->AddSeries(line);
  for (int i = 0; i < 250; ++i) line->AddXY(i, i % 17);
  chart->Pages()->SetMaxPointsPerPage(100);
  chart->Pages()->SetCurrent(2);
  ASSERT_EQ(chart->Pages()->Current(), 2);

  for (bool withData : {true, false})
    for (bool textForm : {false, true}) {
      SCOPED_TRACE(std::string(withData ? "data " : "layout ") + (textForm ? "text" : "binary"));
      TStringStream stream;
      SaveChartToStream(chart.get(), stream, withData, textForm);
      stream.SetPosition(0);
      TChart loaded(nullptr);
      loaded.SetBounds(0, 0, 640, 480);
      TCustomAxisPanel* target = &loaded;
      LoadChartFromStream(target, stream);
      EXPECT_EQ(loaded.Pages()->Current(), 2);
      EXPECT_EQ(loaded.Pages()->MaxPointsPerPage(), 100);
      if (!withData) continue;
      // The second page is what shows: points 100 to 199 on the bottom axis.
      std::unique_ptr<TBitmap>(loaded.KivCreateBitmap()).reset();
      EXPECT_DOUBLE_EQ(loaded.BottomAxis()->Minimum(), 100);
      EXPECT_DOUBLE_EQ(loaded.BottomAxis()->Maximum(), 199);
    }

  // Files of old keep the page on the chart itself.
  TChart old(nullptr);
  auto* s = new TLineSeries(&old);
  s->SetName("Series1");
  old.AddSeries(s);
  TCustomAxisPanel* target = &old;
  TStringStream in(
      "object Chart1: TChart\n  Page = 3\n  MaxPointsPerPage = 10\n"
      "  object Series1: TLineSeries\n  end\nend\n");
  LoadChartFromStream(target, in);
  EXPECT_EQ(old.Pages()->Current(), 3);
  EXPECT_EQ(old.Pages()->MaxPointsPerPage(), 10);
  // Once read, the page is limited to the pages there are again.
  old.Pages()->SetCurrent(5);
  EXPECT_EQ(old.Pages()->Current(), 1);
}

namespace {
// A data source that counts the loads it starts.
class TCountingSource : public TKivSeriesSource {
  KIV_CLASS(TCountingSource, TKivSeriesSource)

 public:
  using TKivSeriesSource::TKivSeriesSource;
  static inline int Loads = 0;
  int OwnLoads = 0;
  void Load() override {
    ++Loads;
    ++OwnLoads;
  }
};
KIV_IMPLEMENT(TCountingSource)
}  // namespace

// A load reads the file twice, once to see that it reads; what a load tells the user happens
// once, for the chart that keeps the file, and the active data sources of that chart load. A
// question about skipping a property is still asked, and once.
TEST_F(ChartFile, ALoadShowsItsBoxesOnceAndStartsTheKeptChartsSources) {
  if (GetClass("TCountingSource") == nullptr) RegisterClass(TCountingSource::StaticClass());
  std::vector<std::string> boxes;
  const ui::TMessageBoxProc saved = ui::SetMessageBoxProc([&boxes](const ui::TMessageBox& box) {
    boxes.push_back(box.Text);
    return int(ui::mrOk);
  });
  const sysutils::ScopeGuard restore([&saved] { ui::SetMessageBoxProc(saved); });
  const std::string text =
      "object Chart1: TCustomAxisPanel\n"
      "  NoSuchProperty = 5\n"
      "  object Series1: TLineSeries\n"
      "    XValues.Multiplier = 2.5\n"
      "  end\n"
      "  object Source1: TCountingSource\n"
      "    Active = True\n"
      "    Series = Series1\n"
      "  end\n"
      "end\n";
  TCountingSource::Loads = 0;
  int asked = 0;
  auto target = MakeTarget();
  EXPECT_EQ(Load(target.get(), text,
                 [&](const QString&) {
                   ++asked;
                   // A box the caller shows while it decides is shown.
                   ui::ShowMessageBox(ui::mtConfirmation, std::string(), "skip?");
                   return true;
                 }),
            "");
  ASSERT_EQ(target->SeriesCount(), 1);
  auto* kept = dynamic_cast<TCountingSource*>(target->FindComponent("Source1"));
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->OwnLoads, 1);
  // The checking read's chart is a chart like any other: its active source loads as well.
  EXPECT_EQ(TCountingSource::Loads, 2);
  EXPECT_EQ(asked, 1);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0], "skip?");
  EXPECT_NE(boxes[1].find("Multiplier property is obsolete"), std::string::npos) << boxes[1];
  // And a new chart of the file's class, read once, the same.
  boxes.clear();
  TCountingSource::Loads = 0;
  TStringStream in(text);
  TCustomAxisPanel* created = nullptr;
  LoadChartFromStream(created, in);
  const std::unique_ptr<TCustomAxisPanel> own(created);
  EXPECT_EQ(TCountingSource::Loads, 1);
  EXPECT_EQ(boxes.size(), 1u);
}
