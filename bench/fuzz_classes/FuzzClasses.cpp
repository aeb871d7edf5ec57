// Fuzz target for the component stream reader, the text form converters and, where the chart
// library is linked in, chart files. The first byte picks what is run on the rest:
//   0: read a binary stream into objects (unknown properties fail the read)
//   1: read a binary stream into objects, skipping what the error callback may skip
//   2: binary -> text; the text must convert back and give the same text again
//   3: text -> binary -> text; that text -> binary -> text must give the same text
//   4: a binary chart file (the header is put in front) loaded into a chart with series
//   5: a chart file as it comes (binary, text or neither) loaded into a chart with series
// A chart load that fails must leave the chart as it was; one that succeeds must save again.
// Built with clang as a libFuzzer target, otherwise as a driver that replays files.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Classes.h"
#include "TestTree.h"

#ifdef KIV_FUZZ_CHART
#include <QGuiApplication>
#include <memory>

#include "KiEngine.h"
#include "KiEngineList.h"
#include "KivChart.h"
#include "KivSeries.h"
#include "KivStore.h"
#include "KivUnits.h"
#endif

namespace {

std::string BinToText(const std::string& bin) {
  TStringStream in(bin), out;
  ObjectBinaryToText(in, out);
  return out.DataString();
}

std::string TextToBin(const std::string& text) {
  TStringStream in(text), out;
  ObjectTextToBinary(in, out);
  return out.DataString();
}

void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
  }
}

#ifdef KIV_FUZZ_CHART
// The chart classes a file may name: the standard series of the gallery, the engine's
// functions and tools, and the line family.
void RegisterChartClasses() {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "fuzz_classes";
  static char* argv[] = {name, nullptr};
  static QGuiApplication app(argc, argv);
  RegisterKivStandardSeries();
  for (const TClassInfo* cls : {TCustomAxisPanel::StaticClass(), TChartSeries::StaticClass(),
                                 TLineSeries::StaticClass(), TPointSeries::StaticClass(), TAreaSeries::StaticClass(),
                                 TFastLineSeries::StaticClass(), TKivCustomTool::StaticClass()})
    if (GetClass(cls->ClassName()) == nullptr) RegisterClass(cls);
}

std::string ChartBytes(TCustomAxisPanel* chart) {
  TStringStream out;
  SaveChartToStream(chart, out, true, false);
  return out.DataString();
}

// The chart loads go into; made anew only after a load changed it, since a failed load must
// leave it as it was (which is checked) and making a chart costs more than most inputs.
struct LoadTarget {
  std::unique_ptr<TCustomAxisPanel> chart;
  std::string before;
  void Renew() {
    chart = std::make_unique<TChart>(nullptr);
    auto* series = new TLineSeries(chart.get());
    series->SetName("Series1");
    chart->AddSeries(series);
    series->AddXY(1, 2, "p", clRed);
    before = ChartBytes(chart.get());
  }
};

void LoadChart(const std::string& file) {
  static LoadTarget t;
  if (!t.chart) t.Renew();
  TStringStream in(file);
  TCustomAxisPanel* target = t.chart.get();
  bool loaded = false;
  try {
    LoadChartFromStream(target, in);
    loaded = true;
  } catch (const EFilerError&) {
  } catch (const EComponentError&) {
  } catch (const EListError&) {
  } catch (const ChartException&) {
  }
  Check(target == t.chart.get(), "a load keeps the chart object");
  if (!loaded) {
    Check(ChartBytes(t.chart.get()) == t.before, "a failed load leaves the chart as it was");
    return;
  }
  ChartBytes(t.chart.get());  // what was read must save again
  t.Renew();
}
#endif

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool registered = [] {
    RegisterTestTree();
#ifdef KIV_FUZZ_CHART
    RegisterChartClasses();
#endif
    return true;
  }();
  (void)registered;
  if (size < 1) return 0;
  int mode = data[0] % 6;
  std::string input(reinterpret_cast<const char*>(data + 1), size - 1);
  try {
    switch (mode) {
      case 0:
      case 1: {
        TStringStream in(input);
        TReaderError skip;
        if (mode == 1) skip = [](TReader&, const std::string&, bool& handled) { handled = true; };
        TComponent* c = ReadComponent(in, nullptr, skip);
        // What was read must write again.
        TStringStream out;
        WriteComponent(out, c);
        delete c;
        break;
      }
      case 2: {
        std::string text = BinToText(input);
        std::string text2 = BinToText(TextToBin(text));
        Check(text == text2, "binary -> text -> binary -> text");
        break;
      }
      case 3: {
        // A wide string whose characters all fit the code page comes back as a code-page
        // string (same text, other value type), so the text is what must be stable.
        std::string text = BinToText(TextToBin(input));
        Check(BinToText(TextToBin(text)) == text, "text -> binary -> text -> binary -> text");
        break;
      }
#ifdef KIV_FUZZ_CHART
      case 4:
        LoadChart(std::string("\x60\x30\x50\x01", 4) + input);
        break;
      case 5:
        LoadChart(input);
        break;
#endif
    }
  } catch (const EFilerError&) {
  } catch (const EComponentError&) {
  } catch (const EListError&) {
  }
  return 0;
}

#ifndef KIV_LIBFUZZER
// Replays the given files (a corpus or a crash) through the target.
int main(int argc, char** argv) {
  RegisterKivgrafCore();
  for (int i = 1; i < argc; ++i) {
    FILE* f = std::fopen(argv[i], "rb");
    if (f == nullptr) {
      std::perror(argv[i]);
      return 1;
    }
    std::string data;
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) data.append(buf, n);
    std::fclose(f);
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(data.data()), data.size());
  }
  std::printf("%d inputs replayed\n", argc - 1);
  return 0;
}
#endif
