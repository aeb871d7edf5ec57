// Chart files, binary or text form, of any registered class: loaded into a chart, then drawn.
// The first byte picks the form: even bytes put the binary header in front of the rest (so
// the fuzzer works on the object stream itself), odd bytes take the rest as it comes.
//
// With KIV_FUZZ_WRITE_SEEDS=<folder> the target writes the starting corpus instead
// (scripts/fuzz-seeds.sh): the sample chart of every registered series type, function and tool
// class, each in both forms.
#include <QDir>
#include <QFile>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "FuzzChart.h"
#include "SampleCharts.h"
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
  const std::vector<TSampleChart> samples = RegisteredSampleCharts();
  for (const TSampleChart& sample : samples) {
    const std::unique_ptr<TChart> chart = NewSampleChart(sample, 12, 320, 240);
    WriteSeed(folder, QString::fromStdString(sample.Name), chart.get());
  }
  std::printf("%zu sample charts: one per registered series, function and tool class\n", samples.size());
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
