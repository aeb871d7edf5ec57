#include "FuzzChart.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>

#include "Classes.h"
#include "KivChart.h"
#include "KivConst.h"
#include "KivHTML.h"
#include "KivProCo.h"
#include "KivSeriesUnits.h"
#include "KivStore.h"
#include "SysErrors.h"

void FuzzCheck(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "invariant broken: %s\n", what);
  std::abort();
}

void InitChartFuzzing() {
  static bool done = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
    KivSetConstants();
    KivSetExtensionConstants();
    // Every class the program registers, so that any chart file it opens can be fuzzed.
    RegisterKivgrafSeries();
    // A file must never make the fuzzer fetch pictures from the network.
    GraphicDownload = nullptr;
    return true;
  }();
  (void)done;
}

std::string ChartFileBytes(TCustomAxisPanel* chart, bool textForm) {
  TStringStream out;
  SaveChartToStream(chart, out, true, textForm);
  return out.DataString();
}

void LoadAndDrawChart(std::string_view file) {
  auto chart = std::make_unique<TChart>(nullptr);
  chart->SetBounds(0, 0, 320, 240);
  TStringStream in{std::string(file)};
  TCustomAxisPanel* target = chart.get();
  try {
    LoadChartFromStream(target, in);
  } catch (const std::exception&) {
    return;  // a damaged file is reported to the user, who can go on
  }
  FuzzCheck(target == chart.get(), "a load keeps the chart object");
  // What loaded must draw, and draw again, and save.
  for (int pass = 0; pass < 2; ++pass) {
    std::unique_ptr<TBitmap> picture(chart->KivCreateBitmap());
    FuzzCheck(picture != nullptr, "a loaded chart gives a picture");
  }
  ChartFileBytes(chart.get(), false);
}
