// Exports a chart of 7 series x 524,288 points (a long archive of a seven-channel meter) as a
// workbook, and writes the same number of bytes to a file raw, in 1 MiB pieces through the same
// file stream class. Runs each several times, alternating, and keeps the best.
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <chrono>
#include <sys/resource.h>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "BenchRatio.h"
#include "KiEngine.h"
#include "KivStoreXLS.h"
#include "KivUnits.h"

namespace {
constexpr int kSeries = 7, kPoints = 524288, kRuns = 15;

double Seconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

// User and system CPU time of this thread: less disturbed by other programs than the clock.
void CpuSeconds(double& user, double& system) {
  rusage u{};
  getrusage(RUSAGE_THREAD, &u);
  user = u.ru_utime.tv_sec + u.ru_utime.tv_usec * 1e-6;
  system = u.ru_stime.tv_sec + u.ru_stime.tv_usec * 1e-6;
}

struct Times {
  double wall = 1e9, cpu = 1e9, user = 0, system = 0;
  template <class F>
  void Measure(F&& f) {
    double u0, s0, u1, s1;
    CpuSeconds(u0, s0);
    const auto t0 = std::chrono::steady_clock::now();
    f();
    wall = std::min(wall, Seconds(std::chrono::steady_clock::now() - t0));
    CpuSeconds(u1, s1);
    if (u1 - u0 + s1 - s0 < cpu) {
      cpu = u1 - u0 + s1 - s0;
      user = u1 - u0;
      system = s1 - s0;
    }
  }
  void Print(const char* name) const {
    std::printf("%-15s: %8.2f ms (thread CPU %8.2f ms: user %6.2f, system %6.2f)\n", name, wall * 1000,
                cpu * 1000, user * 1000, system * 1000);
  }
};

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
  RegisterKivgrafCore();
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  QTemporaryDir dir;
  TCustomAxisPanel chart(nullptr);
  Fill(chart);
  const QString xls = dir.filePath("bench.xls"), raw = dir.filePath("bench.raw");
  Export(chart, xls);  // warm up and learn the size
  const int64_t bytes = QFileInfo(xls).size();
  Times exported, written;
  for (int r = 0; r < kRuns; ++r) {
    // Alternate so that neither side gets the warmer cache.
    exported.Measure([&] { Export(chart, xls); });
    written.Measure([&] { WriteRaw(bytes, raw); });
  }
  std::printf("workbook of %d series x %d points: %lld bytes, best of %d runs\n", kSeries, kPoints,
              static_cast<long long>(bytes), kRuns);
  written.Print("raw write");
  exported.Print("TSeriesDataXLS");
  std::printf("%-15s: %8.3f\n", "CPU time ratio", exported.cpu / written.cpu);
  bench::PrintRatio("xls_export_vs_raw", exported.wall / written.wall, 3);
  return 0;
}
