// Saves and loads a chart of 7 series x 524,288 points (a long archive of a seven-channel meter)
// as a chart file with its data, and exports the same series as text. Baselines in the same run:
// writing the file's number of bytes raw through the same file stream class, reading them back
// into memory, and formatting the exported values with std::to_chars (15 significant digits)
// into a buffer that is written to a file. Each side runs several times, alternating; the best
// run counts.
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
constexpr int kSeries = 7, kPoints = 524288, kRuns = 9;

struct Best {
  double seconds = 1e9;
  template <class F>
  void Measure(F&& f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    seconds = std::min(seconds, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  void Print(const char* name) const { std::printf("%-22s: %8.2f ms\n", name, seconds * 1000); }
};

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
  static const std::vector<char> piece(1 << 20, 'x');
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
// formatted with std::to_chars.
void ToChars(TCustomAxisPanel& chart, const QString& path) {
  std::string out;
  out.reserve(size_t(kSeries) * kPoints * 2 * 20);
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
  }
  TFileStream f(path.toStdString(), fmCreate);
  f.WriteBuffer(out.data(), int64_t(out.size()));
}

}  // namespace

int main(int argc, char** argv) {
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
  WriteRaw(bytes, raw);
  Best saved, written, loaded, read, exported, formatted;
  size_t sink = 0;
  for (int r = 0; r < kRuns; ++r) {
    saved.Measure([&] { SaveChartToFile(&chart, kiv, true, false); });
    written.Measure([&] { WriteRaw(bytes, raw); });
    loaded.Measure([&] {
      TCustomAxisPanel target(nullptr);
      TCustomAxisPanel* p = &target;
      LoadChartFromFile(p, kiv);
      sink += size_t(target.Series(kSeries - 1)->Count());
    });
    read.Measure([&] { sink += ReadRaw(kiv); });
  }
  for (int r = 0; r < 3; ++r) {
    exported.Measure([&] {
      TSeriesDataText data(&chart);
      data.SetIncludeHeader(true);
      data.SaveToFile(txt);
    });
    formatted.Measure([&] { ToChars(chart, chars); });
  }
  std::printf("chart file of %d series x %d points: %lld bytes; text export %lld bytes (to_chars %lld)\n",
              kSeries, kPoints, static_cast<long long>(bytes), static_cast<long long>(QFileInfo(txt).size()),
              static_cast<long long>(QFileInfo(chars).size()));
  written.Print("raw write");
  saved.Print("SaveChartToFile");
  read.Print("raw read");
  loaded.Print("LoadChartFromFile");
  formatted.Print("to_chars and write");
  exported.Print("TSeriesDataText");
  std::printf("(%zu)\n", sink);
  bench::PrintRatio("chartfile_save_vs_raw", saved.seconds / written.seconds, 2);
  bench::PrintRatio("chartfile_load_vs_raw", loaded.seconds / read.seconds, 2);
  bench::PrintRatio("text_export_vs_to_chars", exported.seconds / formatted.seconds, 2);
  return 0;
}
