// The series-data XML export as an XML reader sees it: value-list names that are no XML names,
// texts with characters XML does not allow, and documents written to their target as they are
// formed instead of whole.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>

#include "ExportChart.h"
#include "FormatSettings.h"
#include "KivProcs.h"
#include "KivStore.h"
#include "PropTable.h"
#include "Streams.h"
#include "TestPaths.h"

namespace {

// What xmllint says of the file: empty when it reads it as well-formed XML.
std::string Lint(const QString& path) {
  QProcess lint;
  lint.start("xmllint", {"--noout", path});
  if (!lint.waitForFinished(60000)) return "xmllint did not finish";
  const std::string errors = lint.readAllStandardError().toStdString();
  if (lint.exitStatus() != QProcess::NormalExit || lint.exitCode() != 0) return "exit code " + std::to_string(lint.exitCode()) + ": " + errors;
  return errors;
}

QByteArray ReadAll(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

TEST(SeriesXML, AttributeNamesAreXMLNames) {
  const struct {
    const char16_t* name;
    const char16_t* attribute;
  } cases[] = {
      {u"Y", u"Y"},
      {u"ZValues", u"ZValues"},
      {u"Полная_мощность", u"Полная_мощность"},  // a valid name stays as it is
      {u"Full power", u"Full_power"},
      {u"Полная мощность", u"Полная_мощность"},
      {u"1st", u"_1st"},
      {u"-x", u"_-x"},
      {u"", u"_"},
      {u"a:b", u"a_b"},  // no namespace prefix nobody declared
      {u"xmlns", u"_xmlns"},
      {u"a\"b<c>&d='e'", u"a_b_c__d__e_"},
      {u"tab\there", u"tab_here"},
      {u"x.y-z\u00B7", u"x.y-z\u00B7"},
      {u"\U0001F600smile", u"\U0001F600smile"},  // letters beyond the 16-bit plane may begin a name
      {u"smile\uFFFF", u"smile_"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(QString::fromUtf16(c.name).toStdString());
    EXPECT_EQ(KivXMLAttributeName(QString::fromUtf16(c.name)).toStdString(),
              QString::fromUtf16(c.attribute).toStdString());
  }
  // An unpaired surrogate is no character at all.
  const QString lone = QString(QChar(0xD800)) + "x";
  EXPECT_EQ(KivXMLAttributeName(lone), QString(QChar(0xFFFD)) + "x");
}

// The chart file of a user whose value list is named with a blank: before, the export wrote
// <point  Full power="1"/>, which no reader takes.
// The Encoding property starts as the charts' XML encoding and a file keeps it only when it is
// another one; the bytes are UTF-8 whatever it says, and the declaration says so.
TEST(SeriesXML, EncodingStartsAsTheDefaultAndIsStoredOnlyWhenOther) {
  TExportChart chart(400, 200, false);
  TSeriesDataXML data(chart.Chart);
  const TPropInfo* encoding = GetPropInfo(&data, "Encoding");
  ASSERT_NE(encoding, nullptr);
  EXPECT_EQ(data.Encoding(), KivDefaultXMLEncoding());
  EXPECT_FALSE(encoding->IsStored(&data));
  EXPECT_TRUE(data.AsString().startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n")));
  const struct {
    const char* value;
    bool stored;
  } cases[] = {{"UTF-8", true}, {"windows-1251", true}, {"", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    data.SetEncoding(QString::fromUtf8(c.value));
    EXPECT_EQ(encoding->IsStored(&data), c.stored);
  }
  data.SetEncoding(KivDefaultXMLEncoding());
  EXPECT_FALSE(encoding->IsStored(&data));
  // Empty: no encoding in the declaration.
  data.SetEncoding(QString());
  EXPECT_TRUE(data.AsString().startsWith(QStringLiteral("<?xml version=\"1.0\"?>\r\n")));
}

TEST(SeriesXML, ValueListNamedWithABlankGivesWellFormedXML) {
  TExportChart chart(400, 200, false);
  TCustomAxisPanel* panel = chart.Chart;
  LoadChartFromFile(panel, QStringLiteral(OSTRILO_SOURCE_DIR "/tests/chart_export/data/xml_name_space.kiv"));
  ASSERT_EQ(panel->SeriesCount(), 1);
  ASSERT_EQ(panel->Series(0)->YValues()->Name(), QStringLiteral("Full power"));
  QTemporaryDir dir;
  const QString path = dir.filePath("series.xml");
  TSeriesDataXML data(panel);
  data.SaveToFile(path);
  EXPECT_EQ(Lint(path), "");
  const QByteArray xml = ReadAll(path);
  EXPECT_TRUE(xml.contains(" Full_power=\"1\"/>")) << xml.toStdString();
  // The list keeps its name; only the document spells it as a name.
  EXPECT_EQ(panel->Series(0)->YValues()->Name(), QStringLiteral("Full power"));
}

// Names that clash after the change, or with the index, text and colour attributes, and texts
// with characters XML allows nowhere: the document is still one a reader takes, every value
// under a name of its own.
TEST(SeriesXML, ClashingNamesAndForbiddenCharactersStayWellFormed) {
  ScopedFormatSettings pin{TFormatSettings::Invariant()};
  TExportChart chart(400, 200, false);
  auto* s = new TChartSeries(chart.Chart);
  chart.Chart->AddSeries(s);
  s->XValues()->SetName("text");
  s->YValues()->SetName("a b");
  new TChartValueList(s, "a_b");
  new TChartValueList(s, "a b");
  new TChartValueList(s, "color");
  s->SetTitle(QStringLiteral("bell\x07") + QChar(0xDC00) + QChar(0xFFFF) + "\t<&>");
  s->AddXY(1, 2, QStringLiteral("label\x01\x1F end"));
  s->AddXY(3, 4);
  s->SetValueColor(1, clBlue);
  TSeriesDataXML data(chart.Chart, s);
  data.SetShowIndexColumn(true);
  data.SetShowColorColumn(true);
  QTemporaryDir dir;
  const QString path = dir.filePath("clash.xml");
  data.SaveToFile(path);
  EXPECT_EQ(Lint(path), "");
  const std::string xml = ReadAll(path).toStdString();
  EXPECT_NE(xml.find("title=\"bell\uFFFD\uFFFD\uFFFD\t&lt;&amp;&gt;\""), std::string::npos) << xml;
  EXPECT_NE(xml.find("<point index=\"0\" text=\"label\uFFFD\uFFFD end\" color=\"#"), std::string::npos) << xml;
  EXPECT_NE(xml.find(" text_2=\"1\" a_b=\"2\" a_b_2=\"0\" a_b_3=\"0\" color_2=\"0\"/>"), std::string::npos) << xml;
}

// A stream that keeps what is written and the largest piece handed to it at once.
class TPieceStream : public TMemoryStream {
 public:
  int64_t Write(const void* buffer, int64_t count) override {
    Largest = std::max(Largest, count);
    return TMemoryStream::Write(buffer, count);
  }
  QByteArray Bytes() {
    QByteArray bytes(int(Size()), '\0');
    SetPosition(0);
    if (Size() > 0) ReadBuffer(bytes.data(), Size());
    return bytes;
  }
  int64_t Largest = 0;
};

// A file export goes out as its points are formed, in pieces: a series of many points, or a
// name of megabytes on every point, is never held whole. The bytes are AsString's.
TEST(SeriesXML, StreamedExportsGoOutInPiecesWithTheSameBytes) {
  TExportChart chart(400, 200, false);
  auto* s = new TChartSeries(chart.Chart);
  chart.Chart->AddSeries(s);
  s->SetTitle("Big");
  for (int i = 0; i < 100000; ++i) s->AddXY(i, i % 977, i % 5 ? QString() : QStringLiteral("L"));
  TSeriesDataXML xml(chart.Chart);
  TSeriesDataHTML html(chart.Chart);
  html.SetIncludeHeader(true);
  for (TSeriesData* data : std::initializer_list<TSeriesData*>{&xml, &html}) {
    SCOPED_TRACE(data->ClassName());
    TPieceStream stream;
    data->SaveToStream(stream);
    const QByteArray bytes = stream.Bytes();
    EXPECT_GT(bytes.size(), 2000000);
    EXPECT_LE(stream.Largest, 1 << 20);
    EXPECT_EQ(bytes, data->AsString().toUtf8());
  }
}

}  // namespace
