// A full archive's page image: 8192 pages of a type-5 instrument, four volumes filling the ring
// with the ring's start in the middle, about 524,000 records of two channels.
// - decode: ring order, decoding into time and value arrays, and the bulk fill of the seven
//   series of a chart (the two channels go to the first two);
// - copy: a plain loop that copies the same decoded values into freshly allocated arrays.
// Both sides run in the same process, alternately after a warm-up of each; the medians of the
// processor time of each run count (a run takes about as long as one time slice of the
// scheduler, so on a loaded machine a preemption would otherwise triple a run at random).
#include <QGuiApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "BenchRatio.h"
#include "ChartdisplayFill.h"
#include "DevsimArchive.h"
#include "Warning.h"
#include "KivUnits.h"

namespace {

// Pairs of runs: enough for medians that hold still on a loaded machine.
constexpr int kPairs = 41;
constexpr int kSeries = 7;

}  // namespace

int main(int argc, char** argv) {
  bench::KeepFreedMemory();
  RegisterKivgrafCore();
  QGuiApplication app(argc, argv);
  SetWarningsEnabled(false);

  devsim::ArchiveOptions o;
  o.seed = 9;
  o.deviceType = 5;
  o.volumes = 4;
  o.pagesPerVolume = 2048;
  o.startPage = 3000;
  const devsim::Archive archive = devsim::GenerateArchive(o);
  auto pages = std::make_unique<TDFPageRecord[]>(8192);
  std::memcpy(static_cast<void*>(pages.get()), archive.flash.data(), archive.flash.size());

  THWTime time(nullptr);
  const TArchiveDecoder decoder(time, true);
  std::vector<std::unique_ptr<TChartSeries>> owned;
  std::vector<TChartSeries*> series;
  for (int i = 0; i < kSeries; ++i) {
    owned.push_back(std::make_unique<TChartSeries>(nullptr));
    series.push_back(owned.back().get());
  }

  const TDecodedArchive reference =
      decoder.Decode(pages.get(), RingOrder(pages.get()), TRecordFamily::Stelvan);
  size_t values = 0;
  for (const auto& ch : reference.Channels) values += ch.Count();

  std::vector<std::vector<double>> copies(2 * reference.Channels.size());
  const bench::PairedTimes t = bench::MedianOfPairs(
      kPairs,
      [&] {
        // The program decodes into the empty series of a new display; each side first lets go
        // of what its previous run made, so that neither allocates while holding it.
        for (TChartSeries* s : series) s->Clear();
        TDecodedArchive d = decoder.Decode(pages.get(), RingOrder(pages.get()), TRecordFamily::Stelvan);
        FillChartSeries(series, std::move(d), false);
      },
      [&] {
        for (std::vector<double>& v : copies) std::vector<double>().swap(v);
        for (size_t c = 0; c < reference.Channels.size(); ++c) {
          const TChannelValues& ch = reference.Channels[c];
          std::vector<double> x(ch.Count()), y(ch.Count());
          for (size_t i = 0; i < ch.Count(); ++i) {
            x[i] = ch.X[i];
            y[i] = ch.Y[i];
          }
          copies[2 * c] = std::move(x);
          copies[2 * c + 1] = std::move(y);
        }
      },
      -1, bench::Clock::Thread);
  if (series[0]->Count() != static_cast<int>(reference.Channels[0].Count())) {
    std::fprintf(stderr, "the series did not get the decoded values\n");
    return 1;
  }
  const double decode = t.a, copy = t.b;

  std::printf("decode %zu values of 8192 pages into %d series: %.2f ms; plain copy: %.2f ms (processor time)\n", values,
              kSeries, decode * 1e3, copy * 1e3);
  std::printf("medians of %d alternating pairs; pair by pair %.3f\n", kPairs, t.pairRatio);
  return bench::PrintRatio("decode_archive_vs_copy", decode / copy, 2.0) ? 0 : 1;
}
