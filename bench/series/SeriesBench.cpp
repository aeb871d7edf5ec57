// A series of 524,288 date-time points, the size of one archive channel:
// - filled by the bulk path (arrays handed to the value lists) against the same values pushed
//   into a std::vector;
// - its "Data" stream written and read against a plain memcpy loop over the same bytes;
// - the resident memory of a chart of seven such series against the raw bytes of their X and
//   Y doubles.
// The fill times are the best of several runs, one side after the other; the data stream's
// sides run in alternating pairs after warm-up, and the medians count.
#include <QGuiApplication>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "BenchRatio.h"
#include "KiEngine.h"
#include "KivUnits.h"

namespace {

constexpr int kPoints = 524288;
constexpr int kSeries = 7;
constexpr int kRuns = 9;
constexpr int kPairs = 31;
constexpr double kStart = 46000.0;  // a day in 2025
constexpr double kStep = 1.0 / 86400;

// The decoded archive values both sides copy from.
std::vector<double> gX, gY;
double X(int i) {
  return gX[static_cast<size_t>(i)];
}
double Y(int i) {
  return gY[static_cast<size_t>(i)];
}

double Best(const std::function<void()>& run) {
  double best = std::numeric_limits<double>::max();
  for (int r = 0; r < kRuns; ++r) {
    const auto t0 = std::chrono::steady_clock::now();
    run();
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  return best;
}

// Bulk path: the values go into arrays the lists then own.
void BulkFill(TChartSeries& series) {
  std::vector<double> xs, ys;
  for (int i = 0; i < kPoints; ++i) {
    xs.push_back(X(i));
    ys.push_back(Y(i));
  }
  series.Clear();
  series.XValues()->Assign(std::move(xs));
  series.YValues()->Assign(std::move(ys));
  series.XValues()->SetDateTime(true);
  series.Repaint();
}

long ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * 4096L;
}

volatile double gSink;

}  // namespace

int main(int argc, char** argv) {
  RegisterKivgrafCore();
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  for (int i = 0; i < kPoints; ++i) {
    gX.push_back(kStart + i * kStep);
    gY.push_back(20 + 5 * std::sin(i * 0.001) + (i % 17) * 0.01);
  }

  // Memory of a chart of seven series, measured first while the heap holds nothing to reuse.
  long before, after;
  {
    TCustomAxisPanel chart(nullptr);
    for (int s = 0; s < kSeries; ++s) chart.AddSeries(new TChartSeries(&chart));
    before = ResidentBytes();
    for (int s = 0; s < kSeries; ++s) BulkFill(*chart.Series(s));
    after = ResidentBytes();
  }
  const double raw = double(kSeries) * kPoints * 2 * sizeof(double);
  // From here on freed memory stays with the process, so that no run's time depends on where
  // the allocator happened to hand memory back (not before: the memory above is measured on a
  // heap with nothing to reuse).
  bench::KeepFreedMemory();

  // Fill.
  // Both sides keep their arrays until the next run replaces them, as a series does.
  TChartSeries series(nullptr);
  std::vector<double> keptX, keptY;
  const double vectorFill = Best([&] {
    std::vector<double> xs, ys;
    for (int i = 0; i < kPoints; ++i) {
      xs.push_back(X(i));
      ys.push_back(Y(i));
    }
    keptX = std::move(xs);
    keptY = std::move(ys);
  });
  const double seriesFill = Best([&] { BulkFill(series); });
  TChartSeries added(nullptr);
  const double addXY = Best([&] {
    added.Clear();
    added.BeginUpdate();
    for (int i = 0; i < kPoints; ++i) added.AddXY(X(i), Y(i));
    added.EndUpdate();
  });

  // "Data" stream.
  BulkFill(series);
  TMemoryStream data;
  series.WriteData(data);
  const size_t bytes = static_cast<size_t>(data.Size());
  const auto streamWriteRun = [&] {
    TMemoryStream stream;
    series.WriteData(stream);
    gSink = static_cast<double>(stream.Size());
  };
  // The same bytes copied value by value into a memory stream of that size.
  const auto rawWriteRun = [&] {
    TMemoryStream stream;
    stream.SetSize(static_cast<int64_t>(bytes));
    uint8_t* p = stream.Memory();
    *p++ = 1;
    const int32_t n = kPoints;
    std::memcpy(p, &n, 4);
    p += 4;
    const double* xs = series.XValues()->Values().data();
    const double* ys = series.YValues()->Values().data();
    for (int i = 0; i < kPoints; ++i) {
      std::memcpy(p, xs + i, 8);
      std::memcpy(p + 8, ys + i, 8);
      p += 16;
    }
    gSink = static_cast<double>(stream.Size());
  };
  const bench::PairedTimes write = bench::MedianOfPairs(kPairs, streamWriteRun, rawWriteRun);
  TChartSeries read(nullptr);
  const auto streamReadRun = [&] {
    data.SetPosition(0);
    read.ReadData(data);
  };
  const auto rawReadRun = [&] {
    std::vector<double> xs(kPoints), ys(kPoints);
    const uint8_t* p = data.Memory() + 5;
    for (int i = 0; i < kPoints; ++i) {
      std::memcpy(&xs[static_cast<size_t>(i)], p, 8);
      std::memcpy(&ys[static_cast<size_t>(i)], p + 8, 8);
      p += 16;
    }
    gSink = xs.back() + ys.back();
  };
  const bench::PairedTimes readTimes = bench::MedianOfPairs(kPairs, streamReadRun, rawReadRun);
  if (read.Count() != kPoints || read.XValue(kPoints - 1) != X(kPoints - 1)) {
    std::printf("read back %d points, wrong\n", read.Count());
    return 1;
  }

  std::printf("fill: vector %.2f ms, series bulk %.2f ms, series AddXY %.2f ms\n", vectorFill * 1e3,
              seriesFill * 1e3, addXY * 1e3);
  std::printf("data stream (%zu bytes): write %.2f ms vs raw %.2f ms, read %.2f ms vs raw %.2f ms\n", bytes,
              write.a * 1e3, write.b * 1e3, readTimes.a * 1e3, readTimes.b * 1e3);
  std::printf("memory: %.1f MB resident for %.1f MB of X and Y\n", (after - before) / 1e6, raw / 1e6);
  std::printf("info: series_addxy_vs_vector %.4f\n", addXY / vectorFill);

  bool ok = bench::PrintRatio("series_fill_vs_vector", seriesFill / vectorFill, 3);
  ok &= bench::PrintRatio("data_stream_write_vs_raw", write.Ratio(), 2);
  ok &= bench::PrintRatio("data_stream_read_vs_raw", readTimes.Ratio(), 2);
  ok &= bench::PrintRatio("series_memory_vs_raw", (after - before) / raw, 1.3);
  return ok ? 0 : 1;
}
