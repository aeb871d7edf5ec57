// Peak memory of a whole run that loads a chart file whose title holds one string of 200 MB and
// draws the chart, in both file forms, against the file's size. Each run is a child process of
// its own, so that its peak is its own: the parent writes the files a block at a time and never
// holds the string. A run of the same chart with a short title is the baseline (what the
// program and its libraries take anyway).
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "BenchRatio.h"
#include "KivChart.h"
#include "KivStore.h"
#include "KivUnits.h"

namespace {
constexpr size_t kString = 200u << 20;
constexpr int kW = 800, kH = 600;

bool WriteTextForm(const std::string& path, size_t length) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  std::fputs("object TChart\n  Title.Text.Strings = (\n    '", f);
  const std::string block(1u << 20, 'x');
  for (size_t left = length; left > 0;) {
    const size_t n = std::min(left, block.size());
    std::fwrite(block.data(), 1, n, f);
    left -= n;
  }
  std::fputs("')\n  Left = 0\n  Top = 0\n  Width = 800\n  Height = 600\nend\n", f);
  return std::fclose(f) == 0;
}

// Runs work in a child process with an application of its own; answers the child's peak
// resident size in MB, or a negative number when it failed.
template <class Work>
double ChildPeakMB(Work work) {
  std::fflush(stdout);
  const pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    int argc = 1;
    char name[] = "bench_stringdraw";
    char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);
    RegisterKivgrafCore();
    std::_Exit(work() ? 0 : 1);
  }
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return double(usage.ru_maxrss) / 1024;
}

bool LoadAndDraw(const std::string& path) {
  auto chart = std::make_unique<TChart>(nullptr);
  TCustomAxisPanel* target = chart.get();
  LoadChartFromFile(target, QString::fromStdString(path));
  chart->SetBounds(0, 0, kW, kH);
  std::unique_ptr<TBitmap> picture(chart->KivCreateBitmap());
  return picture && chart->Title()->Text()->Count() == 1;
}

bool ToBinary(const std::string& text, const std::string& binary) {
  ConvertKivFileToBinary(QString::fromStdString(text), QString::fromStdString(binary));
  return true;
}
}  // namespace

int main() {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir dir;
  const std::string small = dir.filePath("short.kiv").toStdString(), text = dir.filePath("long_text.kiv").toStdString(),
                    binary = dir.filePath("long.kiv").toStdString();
  if (!WriteTextForm(small, 16) || !WriteTextForm(text, kString)) {
    std::fprintf(stderr, "cannot write the chart files in %s\n", qPrintable(dir.path()));
    return 1;
  }
  if (ChildPeakMB([&] { return ToBinary(text, binary); }) < 0) {
    std::fprintf(stderr, "cannot convert the chart file to its binary form\n");
    return 1;
  }
  const double fileMB = double(kString) / (1 << 20);
  const double base = ChildPeakMB([&] { return LoadAndDraw(small); });
  const double peakText = ChildPeakMB([&] { return LoadAndDraw(text); });
  const double peakBinary = ChildPeakMB([&] { return LoadAndDraw(binary); });
  if (base < 0 || peakText < 0 || peakBinary < 0) {
    std::fprintf(stderr, "a run failed to load or draw its chart\n");
    return 1;
  }
  std::printf("string %.0f MB; peak of a run: short title %.0f MB, text form %.0f MB, binary form %.0f MB\n", fileMB,
              base, peakText, peakBinary);
  const bool t = bench::PrintRatio("string_load_draw_text_peak_per_file_size", peakText / fileMB, 4);
  const bool b = bench::PrintRatio("string_load_draw_binary_peak_per_file_size", peakBinary / fileMB, 4);
  return t && b ? 0 : 1;
}
