#pragma once
// Chart files and series-data exports.
//
// A chart file is the chart's component stream: binary behind a 4-byte header (u16 0x3060,
// u16 0x0150), or the same stream in text form ("object ... end", no header). The chart is
// the nameless root; series and tools are its children, functions children of their series;
// the points travel as each series' "Data" property when a save includes them.
//
// The series-data exporters write the points of one series, or of all series of a chart side
// by side, as delimited text, XML or an HTML table (the workbook exporter is in KivStoreXLS.h).
// All their texts are Unicode and go out as UTF-8: the text export has no byte order mark, the
// XML export declares UTF-8, and the HTML export names UTF-8 in a meta element before its table.
#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "Filer.h"
#include "KiEngine.h"
#include "KivChart.h"
#include "KivShape.h"
#include "Streams.h"

// ------------------------------------------------------------------------------- chart files

// Chart classes that older files name: charts without additions of their own.
class TChartChart : public TChart {
  KIV_CLASS(TChartChart, TChart)

 public:
  using TChart::TChart;
};

class TODBCChart : public TChart {
  KIV_CLASS(TODBCChart, TChart)

 public:
  using TChart::TChart;
};

// Error callback of a chart load: the reader's message; true skips the offending property.
using TProcKivFileError = std::function<bool(const QString& message)>;

// The reader of chart files: problems the stream reader may skip go to the callback; without
// one every such problem is skipped.
class TChartReader : public TReader {
 public:
  TChartReader(TStream& stream, int bufSize, TProcKivFileError onError)
      : TReader(stream, bufSize), FOnError(std::move(onError)) {}
  bool Error(const std::string& message) override;

 private:
  TProcKivFileError FOnError;
};

// The header words of a binary chart file.
constexpr uint16_t KivFileMagic = 0x3060;
constexpr uint16_t KivFileVersion = 0x0150;

enum class TKivFileFormat { Unknown, Binary, Text };
// Looks at the bytes at the stream's position (and returns to it): a binary chart file begins
// with the word 0x3060, a text one with "O" or "o".
TKivFileFormat KivFileFormat(TStream& stream);

// Writes the chart at the stream's position: binary with header, or as text. Without data the
// series' points stay out (a chart layout).
void SaveChartToStream(TCustomAxisPanel* chart, TStream& stream, bool includeData = true, bool textForm = false);
// The name gets the default extension when it has none.
void SaveChartToFile(TCustomAxisPanel* chart, const QString& fileName, bool includeData = true,
                     bool textForm = false);
// The text form as XML (written only, never read), optionally with an XML declaration.
void SaveChartToXMLStream(TCustomAxisPanel* chart, TStream& stream, bool includeData = true,
                          bool xmlHeader = true);
void SaveChartToXMLFile(TCustomAxisPanel* chart, const QString& fileName, bool includeData = true,
                        bool xmlHeader = true);

// Replaces the chart's series, tools and the settings the stream carries by the stream's
// chart. The file is read completely before the chart is touched: a stream that cannot be read
// raises and leaves the chart as it was. A null chart gets one of the stream's class (which
// must be registered). ChartException for an empty stream and for one that is no chart file;
// the stream reader's errors otherwise.
void LoadChartFromStreamCheck(TCustomAxisPanel*& chart, TStream& stream, const TProcKivFileError& onError,
                              bool tryReadData = false);
void LoadChartFromStream(TCustomAxisPanel*& chart, TStream& stream);
void LoadChartFromFileCheck(TCustomAxisPanel*& chart, const QString& fileName, const TProcKivFileError& onError);
void LoadChartFromFile(TCustomAxisPanel*& chart, const QString& fileName);

// The name unchanged when it has an extension, else with "." and the chart file extension.
QString KivCheckExtension(const QString& fileName);

// Chart file conversions between the binary and the text form (a file already in the target
// form is copied). ChartException when the source is no chart file.
void ConvertKivStreamToText(TStream& source, TStream& target);
void ConvertKivStreamToBinary(TStream& source, TStream& target);
void ConvertKivFileToText(const QString& source, const QString& target);
void ConvertKivFileToBinary(const QString& source, const QString& target);

// ------------------------------------------------------------------------------ series data

// "#RRGGBB" of a point or series colour (system colours resolved; clDefault gives #000000).
QString SeriesDataColorText(TColor color);

// Base of the series-data exporters: the points of one series, or of all series of a chart
// side by side, with optional index, label and colour columns.
class TSeriesData : public TKivExportData {
  KIV_CLASS(TSeriesData, TKivExportData)

 public:
  // No series: every series of the chart.
  explicit TSeriesData(TCustomAxisPanel* chart, TChartSeries* series = nullptr);

  TCustomAxisPanel* Chart() const { return FChart; }
  void SetChart(TCustomAxisPanel* chart) { FChart = chart; }
  TChartSeries* Series() const { return FSeries; }
  void SetSeries(TChartSeries* series) { FSeries = series; }
  bool ShowColorColumn() const { return FShowColorColumn; }
  void SetShowColorColumn(bool value) { FShowColorColumn = value; }
  bool ShowIndexColumn() const { return FShowIndexColumn; }
  void SetShowIndexColumn(bool value) { FShowIndexColumn = value; }
  bool IncludeHeader() const { return FIncludeHeader; }
  void SetIncludeHeader(bool value) { FIncludeHeader = value; }
  bool ShowLabelColumn() const { return FShowLabelColumn; }
  void SetShowLabelColumn(bool value) { FShowLabelColumn = value; }
  // The columns the data has, guessed before each export.
  KivFormatFlag ExportFormatFlags() const { return FExportFormatFlags; }
  void SetExportFormatFlags(KivFormatFlag value) { FExportFormatFlags = value; }

  // Prepare, then one PointToString line per index, each ending in CR LF.
  QString AsString() override;
  // Flags from the series, or from the chart's first series with points.
  virtual void GuessSeriesFormat();
  virtual QString PointToString(int index);
  // GuessSeriesFormat, then drops the label and colour flags the options turn off.
  void Prepare();
  // Points of the series; else the most points among the chart's series.
  int MaxSeriesCount() const;
  // The series that are exported: the one series, or the chart's.
  std::vector<TChartSeries*> ExportedSeries() const;

 protected:
  bool HasFlag(TKivFormatFlagItem flag) const { return (FExportFormatFlags >> flag) & 1; }

  TCustomAxisPanel* FChart = nullptr;
  TChartSeries* FSeries = nullptr;
  bool FShowColorColumn = false;
  bool FShowIndexColumn = false;
  bool FIncludeHeader = false;
  bool FShowLabelColumn = true;
  KivFormatFlag FExportFormatFlags = 0;
};

// Delimited text: fields separated by FieldSeparator, texts between QuoteText, lines ending in
// CR LF and the whole text in one more.
class TSeriesDataText : public TSeriesData {
  KIV_CLASS(TSeriesDataText, TSeriesData)

 public:
  explicit TSeriesDataText(TCustomAxisPanel* chart, TChartSeries* series = nullptr);

  QChar FieldSeparator() const { return FFieldSeparator; }
  void SetFieldSeparator(QChar value) { FFieldSeparator = value; }
  const QString& QuoteText() const { return FQuoteText; }
  void SetQuoteText(const QString& value) { FQuoteText = value; }
  // A number picture for the values (not for date-time lists); empty: general float text.
  const QString& NumberFormat() const { return FNumberFormat; }
  void SetNumberFormat(const QString& value) { FNumberFormat = value; }

  QString AsString() override;
  // The UTF-8 bytes of AsString, written as the lines are formed.
  void SaveToStream(TStream& stream) override;
  // With all series and the label column allowed: labels when any series has them.
  void GuessSeriesFormat() override;
  QString PointToString(int index) override;

 private:
  class TLineBuilder;
  QString Header() const;

  QChar FFieldSeparator = QChar(9);
  QString FQuoteText;
  QString FNumberFormat;
};

// An XML document: <chart> with one <series> element per series (or the one series' element),
// one <point/> per point. Texts are escaped; the bytes are UTF-8.
class TSeriesDataXML : public TSeriesData {
  KIV_CLASS(TSeriesDataXML, TSeriesData)

 public:
  explicit TSeriesDataXML(TCustomAxisPanel* chart, TChartSeries* series = nullptr);

  // The encoding the declaration names. The document is always written as UTF-8, so this is
  // "UTF-8" and only kept for files that store the property.
  const QString& Encoding() const { return FEncoding; }
  void SetEncoding(const QString& value) { FEncoding = value; }
  std::string EncodingUtf8() const { return FEncoding.toStdString(); }
  void SetEncodingUtf8(const std::string& value) { FEncoding = QString::fromStdString(value); }
  bool IsEncodingStored() const;

  QString AsString() override;
  // The UTF-8 bytes of AsString, written as the points are formed.
  void SaveToStream(TStream& stream) override;

 private:
  class TDocument;
  QString FEncoding;
};

// An HTML table: a header row, then one row per index with the cells of every series.
class TSeriesDataHTML : public TSeriesData {
  KIV_CLASS(TSeriesDataHTML, TSeriesData)

 public:
  using TSeriesData::TSeriesData;

  QString AsString() override;
  // The UTF-8 bytes of AsString, written as the rows are formed.
  void SaveToStream(TStream& stream) override;
  QString PointToString(int index) override;

 private:
  QString HeaderText() const;
};

// FloatToStr(value) appended to out (the exporters' number text).
void AppendFloatText(std::string& out, double value);

// The encoding the XML export declares: UTF-8, the bytes it writes.
QString KivSeriesDataXMLEncoding();
// &, <, > and " as entities, for element text and attribute values.
QString KivEscapeXML(const QString& text);
// A value-list name as an XML attribute name: a valid name stays as it is; in any other every
// character a name may not hold becomes "_", and one that may not begin a name gets "_" in
// front ("Full power" gives Full_power, "1st" gives _1st, an empty name "_").
QString KivXMLAttributeName(const QString& name);
