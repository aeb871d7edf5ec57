// Exports a chart of 7 series x 524,288 points (a long archive of a seven-channel meter) as a
// workbook, against the raw work under it: writing the same number of bytes to a file through the
// same file class (each side creates a new file), in the 1 MiB pieces the workbook writer
// hands on. The chart is built once, outside the timing: every export starts from the series as
// the viewer holds them.
// Usage: bench_xls [FILE]   FILE: keep one exported workbook there, to open with other readers.
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <vector>

#include "BenchRatio.h"
#include "KiEngine.h"
#include "KivStoreXLS.h"
#include "KivUnits.h"

namespace {
constexpr int kSeries = 7, kPoints = 524288, kPairs = 21;

void Fill(TCustomAxisPanel& chart) {
  for (int k = 0; k < kSeries; ++k) {
    auto* s = new TChartSeries(&chart);
    chart.AddSeries(s);
    std::vector<double> x(kPoints), y(kPoints);
    for (int i = 0; i < kPoints; ++i) {
      x[i] = 45356 + i / 86400.0;  // one record a second
      y[i] = 220 + 10 * std::sin(i * 0.001 + k) + 0.001 * (i % 97);
    }
    s->XValues()->Assign(std::move(x));
    s->XValues()->SetDateTime(true);
    s->YValues()->Assign(std::move(y));
  }
}

void Export(TCustomAxisPanel& chart, const QString& path) {
  TSeriesDataXLS data(&chart);
  data.SetIncludeHeader(true);
  data.SaveToFile(path);
}

void WriteRaw(int64_t bytes, const QString& path) {
  static const std::vector<char> piece(1 << 20, 'x');
  TFileStream f(path.toStdString(), fmCreate);
  for (int64_t left = bytes; left > 0; left -= int64_t(piece.size()))
    f.WriteBuffer(piece.data(), std::min<int64_t>(left, int64_t(piece.size())));
}
}  // namespace

int main(int argc, char** argv) {
  bench::KeepFreedMemory();
  RegisterKivgrafCore();
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  QTemporaryDir dir;
  TCustomAxisPanel chart(nullptr);
  Fill(chart);
  const QString xls = dir.filePath("bench.xls"), raw = dir.filePath("bench.raw");
  Export(chart, xls);  // learns the size
  const int64_t bytes = QFileInfo(xls).size();
  if (argc > 1) {
    QFile::remove(QString::fromLocal8Bit(argv[1]));
    QFile::copy(xls, QString::fromLocal8Bit(argv[1]));
  }

  const auto exportRun = [&] { Export(chart, xls); };
  const auto rawRun = [&] { WriteRaw(bytes, raw); };
  // Each run writes a new file. Truncating the last run's file instead would wait for the disk
  // to finish writing it, tens of milliseconds that both sides pay and that hide the work.
  const auto removeFiles = [&] {
    QFile::remove(xls);
    QFile::remove(raw);
  };
  const bench::PairedTimes wall =
      bench::MedianOfPairs(kPairs, exportRun, rawRun, -1, bench::Clock::Wall, removeFiles);
  // The same on the thread's processor time (user and system), which other programs on the
  // machine disturb less; for comparison only.
  const bench::PairedTimes cpu =
      bench::MedianOfPairs(kPairs, exportRun, rawRun, -1, bench::Clock::Thread, removeFiles);
  std::printf("workbook of %d series x %d points: %lld bytes, medians of %d alternating pairs\n", kSeries, kPoints,
              static_cast<long long>(bytes), kPairs);
  std::printf("%-15s: %8.2f ms (thread CPU %8.2f ms)\n", "raw write", wall.b * 1e3, cpu.b * 1e3);
  std::printf("%-15s: %8.2f ms (thread CPU %8.2f ms)\n", "TSeriesDataXLS", wall.a * 1e3, cpu.a * 1e3);
  std::printf("%-15s: %8.3f (pair by pair %.3f)\n", "CPU time ratio", cpu.Ratio(), cpu.pairRatio);
  std::printf("%-15s: %8.3f\n", "pair by pair", wall.pairRatio);
  bench::PrintRatio("xls_export_vs_raw", wall.Ratio(), 3);
  return 0;
}
