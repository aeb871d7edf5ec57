// The text, XML and HTML exporters: whole documents against golden strings, escaping, the
// column options, and the XML checked by xmllint.
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>

#include "FloatText.h"
#include "FormatSettings.h"
#include "KiEngine.h"
#include "KivConst.h"
#include "KivPanel.h"
#include "KivPie.h"
#include "KivStore.h"

namespace {

class SeriesExport : public ::testing::Test {
 protected:
  SeriesExport() : FChart(std::make_unique<TCustomAxisPanel>(nullptr)) {}

  TChartSeries* Add(const QString& title, std::vector<double> x, std::vector<double> y) {
    auto* s = new TChartSeries(FChart.get());
    FChart->AddSeries(s);
    s->SetTitle(title);
    for (size_t i = 0; i < x.size(); ++i) s->AddXY(x[i], y[i]);
    return s;
  }
  // The Cyrillic-titled series with a label that needs escaping, a coloured point and a
  // position that differs from the index.
  TChartSeries* Temperature() {
    TChartSeries* s = Add(QStringLiteral("Температура"), {0, 1, 5}, {1.5, 2, -0.25});
    s->SetSeriesColor(clRed);
    s->SetXLabel(0, QStringLiteral("A & B <C>"));
    s->SetValueColor(1, clBlue);
    return s;
  }

  ScopedFormatSettings FPin{TFormatSettings::Invariant()};
  std::unique_ptr<TCustomAxisPanel> FChart;
};

TEST_F(SeriesExport, TextWithHeaderIsTheTitleThenOneValuePerLine) {
  Add("Temperature", {0, 1}, {1.5, 2});
  TSeriesDataText data(FChart.get());
  data.SetIncludeHeader(true);
  EXPECT_EQ(data.AsString().toStdString(), "Temperature\r\n1.5\r\n2\r\n\r\n");
  // A comma locale writes its own decimal separator.
  ScopedFormatSettings comma([](TFormatSettings& fs) { fs.DecimalSeparator = ","; });
  EXPECT_EQ(data.AsString().toStdString(), "Temperature\r\n1,5\r\n2\r\n\r\n");
}

TEST_F(SeriesExport, TextGolden) {
  Temperature();
  TSeriesDataText data(FChart.get());
  data.SetIncludeHeader(true);
  data.SetShowIndexColumn(true);
  data.SetShowColorColumn(true);
  data.SetQuoteText("\"");
  // Labels are written as they are in a text export, between the quotes.
  EXPECT_EQ(data.AsString().toStdString(),
            "\"Index\"\t\"Text\"\t\"Colors\"\t\"X\"\t\"Температура\"\r\n"
            "0\t\"A & B <C>\"\t#FF0000\t0\t1.5\r\n"
            "1\t\t#0000FF\t1\t2\r\n"
            "2\t\t#FF0000\t5\t-0.25\r\n"
            "\r\n");
  // A file gets the UTF-8 bytes.
  TSeriesDataText plain(FChart.get());
  plain.SetIncludeHeader(true);
  plain.SetShowLabelColumn(false);
  TStringStream out;
  plain.SaveToStream(out);
  EXPECT_EQ(out.DataString(), "X\tТемпература\r\n0\t1.5\r\n1\t2\r\n5\t-0.25\r\n\r\n");
}

// A file written in blocks as the lines form holds the same bytes as the whole text, for an
// export far longer than a block, with labels, colours, quotes, date-times and a picture.
TEST_F(SeriesExport, TextFileIsTheWholeTextInUTF8) {
  std::vector<double> x(40000), y(40000);
  for (size_t i = 0; i < x.size(); ++i) {
    x[i] = 45356 + static_cast<double>(i) / 1440;
    y[i] = std::ldexp(static_cast<double>(i % 1001) - 500, -7);
  }
  TChartSeries* a = Add(QStringLiteral("Температура"), x, y);
  a->XValues()->SetDateTime(true);
  for (int i = 0; i < 40000; i += 7) a->SetXLabel(i, QStringLiteral("Точка %1").arg(i));
  a->SetValueColor(3, clBlue);
  Add("B", {0, 1, 2}, {1e-9, 2.5e20, -3});
  struct Case {
    bool header, index;
    const char* quote;
    const char* picture;
  };
  for (const Case& c : {Case{true, true, "\"", ""}, Case{false, false, "", "0.00"}}) {
    SCOPED_TRACE(c.picture);
    TSeriesDataText data(FChart.get());
    data.SetIncludeHeader(c.header);
    data.SetShowIndexColumn(c.index);
    data.SetShowColorColumn(true);
    data.SetQuoteText(QString::fromUtf8(c.quote));
    data.SetNumberFormat(QString::fromUtf8(c.picture));
    TStringStream out;
    data.SaveToStream(out);
    const QByteArray whole = data.AsString().toUtf8();
    ASSERT_GT(whole.size(), 600000);  // several blocks
    EXPECT_TRUE(out.DataString() == whole.toStdString());
  }
}

// Two series of 3 and 5 points side by side, under the column options.
TEST_F(SeriesExport, TextColumnOptions) {
  TChartSeries* a = Add("A", {0, 1, 2}, {1, 2, 3});
  a->SetValueColor(1, clBlue);
  TChartSeries* b = Add("B", {0, 1, 2, 3, 4}, {10, 20, 30, 40, 50.5});
  b->SetXLabel(4, "last");
  const struct {
    const char* name;
    bool index, labels, colors, header;
    QChar separator;
    const char* number;
    std::string expected;
  } cases[] = {
      // The label column appears because the second series has a label, empty where there is
      // none; colours are off.
      {"defaults", false, true, false, false, '\t', "",
       "\t1\t10\r\n\t2\t20\r\n\t3\t30\r\n\t\t40\r\n\"last\"\t\t50.5\r\n\r\n"},
      {"no labels, picture, semicolons", false, false, false, false, ';', "0.00",
       "1.00;10.00\r\n2.00;20.00\r\n3.00;30.00\r\n;40.00\r\n;50.50\r\n\r\n"},
      // The first series' point colours only (the series colour where a point has none); past
      // its points the automatic colour.
      {"index, header and colours", true, false, true, true, '\t', "",
       "\"Index\"\t\"Colors\"\t\"A\"\t\"B\"\r\n0\t#FF0000\t1\t10\r\n1\t#0000FF\t2\t20\r\n"
       "2\t#FF0000\t3\t30\r\n3\t#000000\t\t40\r\n4\t#000000\t\t50.5\r\n\r\n"},
  };
  FChart->Series(0)->SetSeriesColor(clRed);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TSeriesDataText data(FChart.get());
    data.SetShowIndexColumn(c.index);
    data.SetShowLabelColumn(c.labels);
    data.SetShowColorColumn(c.colors);
    data.SetIncludeHeader(c.header);
    data.SetFieldSeparator(c.separator);
    data.SetNumberFormat(c.number);
    data.SetQuoteText("\"");
    EXPECT_EQ(data.AsString().toStdString(), c.expected);
  }
}

TEST_F(SeriesExport, TextWritesADateTimeListAsTheRawSerialNumber) {
  TChartSeries* s = Add("T", {42000.5, 42001}, {1, 2});
  s->XValues()->SetDateTime(true);
  TSeriesDataText data(FChart.get(), s);
  data.SetQuoteText("'");
  data.SetNumberFormat("0.0");
  data.SetFieldSeparator(';');
  EXPECT_EQ(data.AsString().toStdString(), "'42000.5';1.0\r\n'42001';2.0\r\n\r\n");
}

TEST_F(SeriesExport, EmptyChartGivesTheHeaderOnly) {
  TSeriesDataText text(FChart.get());
  text.SetIncludeHeader(true);
  text.SetShowIndexColumn(true);
  EXPECT_EQ(text.AsString().toStdString(), "Index\t\r\n\r\n");
  TSeriesDataXML xml(FChart.get());
  EXPECT_EQ(xml.AsString().toStdString(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<chart>\r\n</chart>");
}

const char* const kXMLGolden =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "<chart>\r\n"
    "<series title=\"Температура\" type=\"TChartSeries\" color=\"#FF0000\">\r\n"
    "<points count=\"3\">\r\n"
    "<point index=\"0\" text=\"A &amp; B &lt;C&gt;\" color=\"#FF0000\" X=\"0\" Y=\"1.5\"/>\r\n"
    "<point index=\"1\" text=\"\" color=\"#0000FF\" X=\"1\" Y=\"2\"/>\r\n"
    "<point index=\"2\" text=\"\" color=\"#FF0000\" X=\"5\" Y=\"-0.25\"/>\r\n"
    "</points>\r\n"
    "</series>\r\n"
    "\r\n"
    "<series title=\"B &quot;q&quot; &amp; C\" type=\"TChartSeries\" color=\"#008000\">\r\n"
    "<points count=\"2\">\r\n"
    "<point index=\"0\" text=\"\" color=\"#008000\" X=\"0\" Y=\"7\"/>\r\n"
    "<point index=\"1\" text=\"\" color=\"#008000\" X=\"1\" Y=\"8\"/>\r\n"
    "</points>\r\n"
    "</series>\r\n"
    "\r\n"
    "</chart>";

TEST_F(SeriesExport, XMLGoldenIsEscapedUTF8ThatXmllintAccepts) {
  Temperature();
  TChartSeries* b = Add("B \"q\" & C", {0, 1}, {7, 8});
  b->SetSeriesColor(clGreen);
  TSeriesDataXML data(FChart.get());
  data.SetShowIndexColumn(true);
  data.SetShowColorColumn(true);
  EXPECT_EQ(data.AsString().toStdString(), kXMLGolden);

  QTemporaryDir dir;
  const QString path = dir.filePath("series.xml");
  data.SaveToFile(path);
  QProcess lint;
  lint.start("xmllint", {"--noout", path});
  ASSERT_TRUE(lint.waitForFinished(30000));
  EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().toStdString();
  EXPECT_EQ(lint.readAllStandardError().toStdString(), "");

  // One series alone is the document's root; without the header there is no declaration.
  TSeriesDataXML one(FChart.get(), b);
  one.SetIncludeHeader(false);
  EXPECT_EQ(one.AsString().toStdString(),
            "<series title=\"B &quot;q&quot; &amp; C\" type=\"TChartSeries\" color=\"#008000\">\r\n"
            "<points count=\"2\">\r\n<point  Y=\"7\"/>\r\n<point  Y=\"8\"/>\r\n</points>\r\n</series>\r\n\r\n");
}

TEST_F(SeriesExport, HTMLGoldenRepeatsLabelAndColourColumnsPerSeries) {
  Temperature();
  TChartSeries* b = Add("B <b>", {0, 1}, {7, 8});
  b->SetSeriesColor(clGreen);
  TSeriesDataHTML data(FChart.get());
  data.SetIncludeHeader(true);
  data.SetShowColorColumn(true);
  EXPECT_EQ(data.AsString().toStdString(),
            "<meta charset=\"UTF-8\">\r\n"
            "<table border=\"1\">\r\n"
            "<tr><td>Text</td><td>Colors</td><td>X</td><td>Температура</td>"
            "<td>Text</td><td>Colors</td><td>X</td><td>B &lt;b&gt;</td></tr>\r\n"
            "<tr><td>A &amp; B &lt;C&gt;</td><td>#FF0000</td><td>0</td><td>1.5</td>"
            "<td></td><td>#008000</td><td>0</td><td>7</td></tr>\r\n"
            "<tr><td></td><td>#0000FF</td><td>1</td><td>2</td>"
            "<td></td><td>#008000</td><td>1</td><td>8</td></tr>\r\n"
            "<tr><td></td><td>#FF0000</td><td>5</td><td>-0.25</td>"
            "<td></td><td></td><td></td><td></td></tr>\r\n"
            "\r\n"
            "</table>");
}

// A pie places its slices by index: whatever its X list holds (positions it was filled with, or
// the marks of slices grouped while drawing), an export has no X column.
TEST_F(SeriesExport, APieExportsNoXColumn) {
  TChart chart(nullptr);
  chart.SetBounds(0, 0, 400, 300);
  auto* pie = new TPieSeries(&chart);
  chart.AddSeries(pie);
  pie->SetTitle("Share");
  pie->AddXY(5, 10, "A");
  pie->AddXY(9, 20, "B");
  pie->AddXY(12, 30, "C");
  pie->AddXY(20, 40, "D");
  const auto text = [&] {
    TSeriesDataText data(&chart, pie);
    data.SetIncludeHeader(true);
    return data.AsString().toStdString();
  };
  const auto xml = [&] {
    TSeriesDataXML data(&chart, pie);
    data.SetIncludeHeader(false);
    return data.AsString().toStdString();
  };
  const auto html = [&] {
    TSeriesDataHTML data(&chart, pie);
    data.SetIncludeHeader(true);
    return data.AsString().toStdString();
  };
  const struct {
    const char* name;
    std::function<std::string()> exported;
    std::string filled, grouped;
  } cases[] = {
      {"text", text, "Text\tShare\r\nA\t10\r\nB\t20\r\nC\t30\r\nD\t40\r\n\r\n",
       "Text\tShare\r\nA\t10\r\nB\t20\r\nC\t30\r\nD\t40\r\nOther\t10\r\n\r\n"},
      {"xml", xml,
       "<series title=\"Share\" type=\"TPieSeries\" color=\"#FF0000\">\r\n<points count=\"4\">\r\n"
       "<point  text=\"A\" Pie=\"10\"/>\r\n<point  text=\"B\" Pie=\"20\"/>\r\n"
       "<point  text=\"C\" Pie=\"30\"/>\r\n<point  text=\"D\" Pie=\"40\"/>\r\n</points>\r\n</series>\r\n\r\n",
       "<series title=\"Share\" type=\"TPieSeries\" color=\"#FF0000\">\r\n<points count=\"5\">\r\n"
       "<point  text=\"A\" Pie=\"10\"/>\r\n<point  text=\"B\" Pie=\"20\"/>\r\n"
       "<point  text=\"C\" Pie=\"30\"/>\r\n<point  text=\"D\" Pie=\"40\"/>\r\n"
       "<point  text=\"Other\" Pie=\"10\"/>\r\n</points>\r\n</series>\r\n\r\n"},
      {"html", html,
       "<meta charset=\"UTF-8\">\r\n<table border=\"1\">\r\n<tr><td>Text</td><td>Share</td></tr>\r\n"
       "<tr><td>A</td><td>10</td></tr>\r\n<tr><td>B</td><td>20</td></tr>\r\n"
       "<tr><td>C</td><td>30</td></tr>\r\n<tr><td>D</td><td>40</td></tr>\r\n\r\n</table>",
       "<meta charset=\"UTF-8\">\r\n<table border=\"1\">\r\n<tr><td>Text</td><td>Share</td></tr>\r\n"
       "<tr><td>A</td><td>10</td></tr>\r\n<tr><td>B</td><td>20</td></tr>\r\n"
       "<tr><td>C</td><td>30</td></tr>\r\n<tr><td>D</td><td>40</td></tr>\r\n"
       "<tr><td>Other</td><td>10</td></tr>\r\n\r\n</table>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.exported(), c.filled);
  }
  // Grouping the 10 into "Other" while drawing marks it in the X list and adds the other slice.
  pie->OtherSlice()->SetStyle(poBelowPercent);
  pie->OtherSlice()->SetValue(15);
  std::unique_ptr<TBitmap> picture(chart.KivCreateBitmap());
  ASSERT_EQ(pie->Count(), 5);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.exported(), c.grouped);
  }
}

}  // namespace

namespace {
// The exporters' number text is FloatToStr's, digit for digit, under both separators.
TEST(SeriesExportNumbers, AppendFloatTextIsFloatToStr) {
  std::vector<double> values = {0.0, -0.0, 1, -1, 0.1, 1.5, -0.25, 42000.5, 1e15, 1e14, 999999999999999.5,
                                123456789012345678.0, 1e-4, 1e-5, 0.00012345, 1.2345e-5, 9.9999999999999995e-5,
                                0.99999999999999995, 9.99999999999999951, 1e308, -1.7976931348623157e308,
                                4.9406564584124654e-324, 2.2250738585072014e-308, 220.123456789012345,
                                1.0 / 3, 2.0 / 3, 45356 + 1 / 86400.0, 1e21, 123456789012345.6};
  uint64_t seed = 12345;
  for (int i = 0; i < 20000; ++i) {
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    double v;
    const uint64_t bits = seed >> 1;
    std::memcpy(&v, &bits, 8);
    if (std::isfinite(v)) values.push_back(i % 2 ? v : -v);
    values.push_back(std::ldexp(static_cast<double>(seed % 1000000007), static_cast<int>(seed % 120) - 60));
  }
  for (const char* separator : {".", ","}) {
    ScopedFormatSettings pin([&](TFormatSettings& fs) { fs.DecimalSeparator = separator; });
    for (double v : values) {
      std::string text;
      AppendFloatText(text, v);
      ASSERT_EQ(text, FloatToStr(v)) << v;
    }
  }
}
}  // namespace
