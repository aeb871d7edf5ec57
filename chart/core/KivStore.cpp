// Chart files: saving, loading and converting the chart's component stream.
#include "KivStore.h"

#include <QFileInfo>
#include <algorithm>
#include <memory>

#include "KivConst.h"
#include "KivCoreUnits.h"
#include "KivProcs.h"
#include "MessageDialog.h"
#include "ScopeGuard.h"

bool TChartReader::Error(const std::string& message) {
  return FOnError ? FOnError(QString::fromStdString(message)) : true;
}

KIV_IMPLEMENT(TChartChart)
KIV_IMPLEMENT(TODBCChart)

// Streams naming the old chart classes read; the classes leave the registry at shutdown.
void RegisterKivStoreUnit() {
  RegisterClasses({TChartChart::StaticClass(), TODBCChart::StaticClass()});
}

void UnRegisterKivStoreUnit() {
  UnRegisterClass(TChartChart::StaticClass());
  UnRegisterClass(TODBCChart::StaticClass());
}

namespace {

constexpr int kHeaderSize = 4;
constexpr int kFilerBuffer = 4096;

void WriteHeader(TStream& stream) {
  const uint8_t header[kHeaderSize] = {KivFileMagic & 0xFF, KivFileMagic >> 8, KivFileVersion & 0xFF,
                                       KivFileVersion >> 8};
  stream.WriteBuffer(header, kHeaderSize);
}

std::vector<TChartSeries*> SeriesOf(const TCustomAxisPanel* chart) {
  std::vector<TChartSeries*> list;
  for (int i = 0; i < chart->SeriesCount(); ++i) list.push_back(chart->Series(i));
  return list;
}

// The binary chart file: header, then the component stream with the chart as nameless root.
void WriteBinary(TCustomAxisPanel* chart, TStream& stream, bool includeData) {
  WriteHeader(stream);
  const std::vector<TChartSeries*> series = SeriesOf(chart);
  for (TChartSeries* s : series) {
    s->SaveDataAlways = includeData;
    s->SaveDataNever = !includeData;
  }
  sysutils::ScopeGuard clearFlags([&series] {
    for (TChartSeries* s : series) s->SaveDataAlways = s->SaveDataNever = false;
  });
  TWriter writer(stream, kFilerBuffer);
  // A designer keeps the name; anywhere else the file must load into a chart of any name.
  writer.RootWithoutName = !chart->HasState(csDesigning);
  writer.WriteRootComponent(chart);
  writer.FlushBuffer();
}

std::unique_ptr<TFileStream> OpenForReading(const QString& fileName) {
  return std::make_unique<TFileStream>(fileName.toStdString(), fmOpenRead | fmShareDenyWrite);
}

// The chart's series, groups and tools go; the stream's chart is read into it.
void ReadInto(TCustomAxisPanel* chart, TStream& binary, const TProcKivFileError& onError) {
  chart->Tools()->Clear();
  // An axis tool whose axis went (a custom axis the chart no longer has) left the tool list
  // but is still the chart's, under its name: the file names it again.
  std::vector<TKivCustomTool*> detached;
  for (TComponent* c : chart->ComponentList())
    if (auto* tool = dynamic_cast<TKivCustomTool*>(c); tool && tool->ParentChart() == nullptr)
      detached.push_back(tool);
  for (TKivCustomTool* tool : detached) delete tool;
  chart->FreeAllSeries();
  // The groups go with the series they held: kept, a file without groups would come back with
  // the last chart's empty groups, and the next save would write them into it.
  chart->SeriesGroups()->Clear();
  TChartReader reader(binary, kFilerBuffer, onError);
  reader.ReadRootComponent(chart);
}

// Point data written after the component, one payload per series in list order, for as long
// as bytes remain.
void ReadTrailingData(TCustomAxisPanel* chart, TStream& binary) {
  for (int i = 0; i < chart->SeriesCount() && binary.Position() < binary.Size(); ++i)
    chart->Series(i)->ReadData(binary);
}

}  // namespace

TKivFileFormat KivFileFormat(TStream& stream) {
  const int64_t at = stream.Position();
  uint8_t head[kHeaderSize] = {};
  const int64_t got = stream.Read(head, kHeaderSize);
  stream.SetPosition(at);
  if (got >= 2 && (head[0] | (head[1] << 8)) == KivFileMagic) return TKivFileFormat::Binary;
  if (got >= 1 && (head[0] == 'O' || head[0] == 'o')) return TKivFileFormat::Text;
  return TKivFileFormat::Unknown;
}

QString KivCheckExtension(const QString& fileName) {
  if (!QFileInfo(fileName).suffix().isEmpty()) return fileName;
  return fileName + u'.' + KivMsg_KivExtension;
}

void SaveChartToStream(TCustomAxisPanel* chart, TStream& stream, bool includeData, bool textForm) {
  if (!textForm) return WriteBinary(chart, stream, includeData);
  TMemoryStream binary;
  WriteBinary(chart, binary, includeData);
  binary.SetPosition(kHeaderSize);
  ObjectBinaryToText(binary, stream);
}

void SaveChartToFile(TCustomAxisPanel* chart, const QString& fileName, bool includeData, bool textForm) {
  TFileStream file(KivCheckExtension(fileName).toStdString(), fmCreate);
  SaveChartToStream(chart, file, includeData, textForm);
}

void SaveChartToXMLStream(TCustomAxisPanel* chart, TStream& stream, bool includeData, bool xmlHeader) {
  // The conversion rewrites the whole stream: build the text apart when the target holds more.
  TMemoryStream text;
  SaveChartToStream(chart, text, includeData, true);
  ConvertTextToXML(text, xmlHeader);
  text.SetPosition(0);  // the conversion leaves the stream after the XML
  stream.CopyFrom(text, text.Size());
}

void SaveChartToXMLFile(TCustomAxisPanel* chart, const QString& fileName, bool includeData, bool xmlHeader) {
  TFileStream file(KivCheckExtension(fileName).toStdString(), fmCreate);
  SaveChartToXMLStream(chart, file, includeData, xmlHeader);
}

void LoadChartFromStreamCheck(TCustomAxisPanel*& chart, TStream& stream, const TProcKivFileError& onError,
                              bool tryReadData) {
  if (stream.Size() == 0) throw ChartException(KivMsg_EmptyKivFile);
  const TKivFileFormat format = KivFileFormat(stream);
  if (format == TKivFileFormat::Unknown) throw ChartException(KivMsg_WrongKivFileFormat);

  // The component stream in binary form, at its signature.
  TMemoryStream converted;
  TStream* binary = &stream;
  if (format == TKivFileFormat::Text) {
    ObjectTextToBinary(stream, converted);
    converted.SetPosition(0);
    binary = &converted;
  } else {
    stream.Seek(kHeaderSize, soCurrent);
  }
  const int64_t start = binary->Position();

  // A null chart gets one of the stream's class; it is the caller's only when it was read.
  if (chart == nullptr) {
    TChartReader reader(*binary, kFilerBuffer, onError);
    std::unique_ptr<TComponent> root(reader.ReadRootComponent(nullptr));
    auto* created = dynamic_cast<TCustomAxisPanel*>(root.get());
    if (created == nullptr) throw ChartException(KivMsg_InvalidKivFile);
    if (tryReadData) ReadTrailingData(created, *binary);
    root.release();
    chart = created;
    return;
  }

  // The file is read first into a chart of the same class that nobody sees: a file that does
  // not read leaves the caller's chart as it was. (Moving the read parts over would tell the
  // parts left behind that their partners are gone: series would drop their functions and
  // data sources.) Then the caller's chart reads it; the problems the callback allowed to
  // skip are not asked about twice.
  {
    const TClassInfo* cls = chart->ClassType();
    if (cls->NewComponent == nullptr) throw ChartException(KivMsg_InvalidKivFile);
    std::unique_ptr<TComponent> trial(cls->NewComponent(nullptr));
    auto* trialChart = dynamic_cast<TCustomAxisPanel*>(trial.get());
    if (trialChart == nullptr) throw ChartException(KivMsg_InvalidKivFile);
    // The point data, most of a file, is only walked here; it is kept by the second read.
    trialChart->LoadCheckOnly = true;
    // What the file tells the user is told once, by the second read: boxes are off here but
    // for the caller's own questions about skipping.
    const ui::TMessageBoxProc shown = ui::SetMessageBoxProc({});
    const sysutils::ScopeGuard showAgain([&shown] { ui::SetMessageBoxProc(shown); });
    const TProcKivFileError asked = [&onError, &shown](const QString& message) {
      if (!onError) return true;
      const ui::TMessageBoxProc silent = ui::SetMessageBoxProc(shown);
      const sysutils::ScopeGuard quietAgain([&silent] { ui::SetMessageBoxProc(silent); });
      return onError(message);
    };
    ReadInto(trialChart, *binary, asked);
    if (tryReadData) ReadTrailingData(trialChart, *binary);
  }
  binary->SetPosition(start);
  {
    auto quiet = sysutils::ScopedAssign(chart->AutoInvalidate, false);
    // A file from a designer names its chart: the chart keeps its own name.
    const std::string name = chart->Name();
    ReadInto(chart, *binary, [](const QString&) { return true; });
    if (!name.empty() && chart->Name() != name) chart->SetName(name);
    if (tryReadData) ReadTrailingData(chart, *binary);
  }
  chart->Invalidate();
}

void LoadChartFromStream(TCustomAxisPanel*& chart, TStream& stream) {
  LoadChartFromStreamCheck(chart, stream, {});
}

void LoadChartFromFileCheck(TCustomAxisPanel*& chart, const QString& fileName, const TProcKivFileError& onError) {
  const std::unique_ptr<TFileStream> file = OpenForReading(KivCheckExtension(fileName));
  LoadChartFromStreamCheck(chart, *file, onError);
}

void LoadChartFromFile(TCustomAxisPanel*& chart, const QString& fileName) {
  LoadChartFromFileCheck(chart, fileName, {});
}

void ConvertKivStreamToText(TStream& source, TStream& target) {
  switch (KivFileFormat(source)) {
    case TKivFileFormat::Binary:
      source.Seek(kHeaderSize, soCurrent);
      ObjectBinaryToText(source, target);
      return;
    case TKivFileFormat::Text:
      target.CopyFrom(source, source.Size() - source.Position());
      return;
    case TKivFileFormat::Unknown:
      break;
  }
  throw ChartException(KivMsg_WrongKivFileFormat);
}

void ConvertKivStreamToBinary(TStream& source, TStream& target) {
  switch (KivFileFormat(source)) {
    case TKivFileFormat::Binary:
      target.CopyFrom(source, source.Size() - source.Position());
      return;
    case TKivFileFormat::Text:
      WriteHeader(target);
      ObjectTextToBinary(source, target);
      return;
    case TKivFileFormat::Unknown:
      break;
  }
  throw ChartException(KivMsg_WrongKivFileFormat);
}

void ConvertKivFileToText(const QString& source, const QString& target) {
  const std::unique_ptr<TFileStream> in = OpenForReading(source);
  TFileStream out(target.toStdString(), fmCreate);
  ConvertKivStreamToText(*in, out);
}

void ConvertKivFileToBinary(const QString& source, const QString& target) {
  const std::unique_ptr<TFileStream> in = OpenForReading(source);
  TFileStream out(target.toStdString(), fmCreate);
  ConvertKivStreamToBinary(*in, out);
}
