// Saves and loads a chart of 7 series x 524,288 points (a long archive of a seven-channel meter)
// as a chart file with its data, and exports the same series as text. Baselines in the same run:
// writing the file's number of bytes raw through the same file stream class, in pieces of the
// size the chart writer hands its file, reading them back into memory, and formatting the
// exported values with std::to_chars (15 significant digits) into a buffer that is written to a
// file as it fills. Each pair of sides runs alternately after a warm-up of each; the medians count.
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "BenchRatio.h"
#include "FormatSettings.h"
#include "KiEngine.h"
#include "KivStore.h"
#include "KivUnits.h"

namespace {
constexpr int kSeries = 7, kPoints = 524288;
// Pairs of runs per comparison: enough for medians that hold still on a loaded machine. The
// text export runs for seconds: one pair warms it up.
constexpr int kFilePairs = 21, kTextPairs = 7;
// The piece size the raw write and the formatting baseline use: what the chart writer hands
// the file for point data, and the text export for its lines.
constexpr size_t kPiece = 256 * 1024;

void Print(const char* name, double seconds) { std::printf("%-22s: %8.2f ms\n", name, seconds * 1000); }

void Fill(TCustomAxisPanel& chart) {
  for (int k = 0; k < kSeries; ++k) {
    auto* s = new TChartSeries(&chart);
    s->SetName("Series" + std::to_string(k + 1));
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

void WriteRaw(int64_t bytes, const QString& path) {
  static const std::vector<char> piece(kPiece, 'x');
  TFileStream f(path.toStdString(), fmCreate);
  for (int64_t left = bytes; left > 0; left -= int64_t(piece.size()))
    f.WriteBuffer(piece.data(), std::min<int64_t>(left, int64_t(piece.size())));
}

// The whole file into memory, as a reader that keeps the data must have it.
size_t ReadRaw(const QString& path) {
  TFileStream f(path.toStdString(), fmOpenRead);
  std::vector<char> data(static_cast<size_t>(f.Size()));
  f.ReadBuffer(data.data(), f.Size());
  return data.size() + static_cast<unsigned char>(data[data.size() / 2]);
}

// The text export's values (each series' times and values, tab-separated, CR LF lines),
// formatted with std::to_chars and written in pieces of the size the export writes.
void ToChars(TCustomAxisPanel& chart, const QString& path) {
  TFileStream f(path.toStdString(), fmCreate);
  std::string out;
  out.reserve(kPiece + 4096);
  char buf[64];
  for (int i = 0; i < kPoints; ++i) {
    for (int k = 0; k < kSeries; ++k) {
      TChartSeries* s = chart.Series(k);
      for (const TChartValueList* list : {s->XValues(), s->YValues()}) {
        if (k > 0 || list != s->XValues()) out += '\t';
        const auto r = std::to_chars(buf, buf + sizeof buf, list->GetValue(i), std::chars_format::general, 15);
        out.append(buf, r.ptr);
      }
    }
    out += "\r\n";
    if (out.size() >= kPiece) {
      f.WriteBuffer(out.data(), int64_t(out.size()));
      out.clear();
    }
  }
  f.WriteBuffer(out.data(), int64_t(out.size()));
}

}  // namespace

int main(int argc, char** argv) {
  bench::KeepFreedMemory();
  RegisterKivgrafCore();
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  ScopedFormatSettings pin(TFormatSettings::Invariant());
  // The class a chart file names must be known (the chart's series registry does it in the program).
  if (GetClass("TChartSeries") == nullptr) RegisterClass<TChartSeries>();
  QTemporaryDir dir;
  TCustomAxisPanel chart(nullptr);
  Fill(chart);
  const QString kiv = dir.filePath("bench.kiv"), raw = dir.filePath("bench.raw");
  const QString txt = dir.filePath("bench.txt"), chars = dir.filePath("chars.txt");

  SaveChartToFile(&chart, kiv, true, false);
  const int64_t bytes = QFileInfo(kiv).size();
  size_t sink = 0;
  const bench::PairedTimes save = bench::MedianOfPairs(
      kFilePairs, [&] { SaveChartToFile(&chart, kiv, true, false); }, [&] { WriteRaw(bytes, raw); });
  const bench::PairedTimes load = bench::MedianOfPairs(
      kFilePairs,
      [&] {
        TCustomAxisPanel target(nullptr);
        TCustomAxisPanel* p = &target;
        LoadChartFromFile(p, kiv);
        sink += size_t(target.Series(kSeries - 1)->Count());
      },
      [&] { sink += ReadRaw(kiv); });
  const bench::PairedTimes text = bench::MedianOfPairs(
      kTextPairs,
      [&] {
        TSeriesDataText data(&chart);
        data.SetIncludeHeader(true);
        data.SaveToFile(txt);
      },
      [&] { ToChars(chart, chars); }, 1);
  std::printf("chart file of %d series x %d points: %lld bytes; text export %lld bytes (to_chars %lld)\n",
              kSeries, kPoints, static_cast<long long>(bytes), static_cast<long long>(QFileInfo(txt).size()),
              static_cast<long long>(QFileInfo(chars).size()));
  std::printf("medians of %d alternating pairs (%d for the text export)\n", kFilePairs, kTextPairs);
  Print("raw write", save.b);
  Print("SaveChartToFile", save.a);
  Print("raw read", load.b);
  Print("LoadChartFromFile", load.a);
  Print("to_chars and write", text.b);
  Print("TSeriesDataText", text.a);
  std::printf("pair by pair: save %.3f, load %.3f, text %.3f\n", save.pairRatio, load.pairRatio, text.pairRatio);
  std::printf("(%zu)\n", sink);
  bench::PrintRatio("chartfile_save_vs_raw", save.Ratio(), 2);
  bench::PrintRatio("chartfile_load_vs_raw", load.Ratio(), 2);
  bench::PrintRatio("text_export_vs_to_chars", text.Ratio(), 2);
  return 0;
}
