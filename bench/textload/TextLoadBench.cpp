// Peak memory of loading a text-form chart file whose footer holds one string of 100 MB (a
// file as another program may write it), measured as the growth of the process's peak resident
// size over the file's size. The string is read and kept by the chart, so about three times
// the file is the floor: the text, the binary stream made from it and the chart's own copy.
#include <sys/resource.h>

#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>
#include <string>

#include "BenchRatio.h"
#include "KivChart.h"
#include "KivStore.h"
#include "KivUnits.h"

namespace {
long PeakKB() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}
}  // namespace

int main(int argc, char** argv) {
  RegisterKivgrafCore();
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  QTemporaryDir dir;
  const QString path = dir.filePath("one_string.kiv");
  constexpr size_t kString = 100u << 20;
  {
    FILE* f = std::fopen(path.toLocal8Bit().constData(), "wb");
    if (!f) return 1;
    std::fputs("object TChart\n  Foot.Text.Strings = (\n    '", f);
    const std::string block(1u << 20, 'x');
    for (size_t i = 0; i < kString / block.size(); ++i) std::fwrite(block.data(), 1, block.size(), f);
    std::fputs("')\nend\n", f);
    std::fclose(f);
  }
  const double fileMB = double(kString) / (1 << 20);
  auto chart = std::make_unique<TChart>(nullptr);
  const long before = PeakKB();
  TCustomAxisPanel* target = chart.get();
  LoadChartFromFile(target, path);
  const double grownMB = double(PeakKB() - before) / 1024;
  std::printf("file %.0f MB, peak grew by %.0f MB\n", fileMB, grownMB);
  const bool ok = bench::PrintRatio("text_load_one_string_peak_per_file_size", grownMB / fileMB, 6);
  return ok ? 0 : 1;
}
