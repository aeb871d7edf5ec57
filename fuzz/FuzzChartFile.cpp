// Chart files, binary or text form, of any registered class: loaded into a chart, then drawn.
// The first byte picks the form: even bytes put the binary header in front of the rest (so
// the fuzzer works on the object stream itself), odd bytes take the rest as it comes.
//
// With KIV_FUZZ_WRITE_SEEDS=<folder> the target writes the starting corpus instead: one chart
// per registered series type (with its function, if any) filled with sample values, and one
// per tool class, each in both forms.
#include <QDir>
#include <QFile>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "FuzzChart.h"
#include "KivChart.h"

namespace {
void WriteSeed(const QString& folder, const QString& name, TCustomAxisPanel* chart) {
  for (bool text : {false, true}) {
    QFile f(QDir(folder).filePath(name + (text ? ".txt.kiv" : ".kiv")));
    if (!f.open(QIODevice::WriteOnly)) std::abort();
    const std::string bytes = ChartFileBytes(chart, text);
    // The first byte tells the target to take the file as it is.
    f.write("\x01", 1);
    f.write(bytes.data(), qint64(bytes.size()));
  }
}

void WriteSeeds(const QString& folder) {
  QDir().mkpath(folder);
  const TKivSeriesTypes& types = KivSeriesTypes();
  for (int i = 0; i < types.Count(); ++i) {
    const TKivSeriesType* type = types.Get(i);
    if (!type->SeriesKind) continue;
    TChart chart(nullptr);
    chart.SetBounds(0, 0, 320, 240);
    for (int k = 0; k < std::max(1, type->SampleSeriesCount); ++k) {
      TChartSeries* s = CreateNewSeries(&chart, &chart, type->SeriesKind, type->FunctionKind);
      if (s && !type->FunctionKind) s->FillSampleValues(12);
    }
    if (type->FunctionKind && chart.SeriesCount() > 0) chart.Series(0)->CheckDataSource();
    WriteSeed(folder, QStringLiteral("series%1_%2").arg(i).arg(QString::fromStdString(type->SeriesKind->ClassName())),
              &chart);
  }
  const TKivToolTypes& tools = KivToolTypes();
  for (int i = 0; i < tools.Count(); ++i) {
    const TClassInfo* cls = tools.Get(i);
    if (!cls->NewComponent) continue;
    TChart chart(nullptr);
    chart.SetBounds(0, 0, 320, 240);
    TChartSeries* s = CreateNewSeries(&chart, &chart, KivSeriesTypes().Get(0)->SeriesKind);
    if (s) s->FillSampleValues(12);
    auto* tool = dynamic_cast<TKivCustomTool*>(cls->NewComponent(&chart));
    if (!tool) continue;
    tool->SetName("Tool1");
    chart.Tools()->Add(tool);
    WriteSeed(folder, QStringLiteral("tool%1_%2").arg(i).arg(QString::fromStdString(cls->ClassName())), &chart);
  }
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  InitChartFuzzing();
  if (const char* folder = std::getenv("KIV_FUZZ_WRITE_SEEDS")) {
    WriteSeeds(QString::fromLocal8Bit(folder));
    std::exit(0);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  // The binary header the library writes, taken from a chart it saved.
  static const std::string header = [] {
    TChart empty(nullptr);
    return ChartFileBytes(&empty, false).substr(0, 4);
  }();
  if (data[0] % 2 == 0)
    LoadAndDrawChart(header + std::string(rest));
  else
    LoadAndDrawChart(rest);
  return 0;
}
