// The main window against the simulated instrument, paced like a real line at 115200 baud: a device
// search over three addresses, two of which never answer (each costing every attempt's wait), then
// the read of one volume. A thread posts a stamped event every 5 ms to the window's thread; the
// longest wait of one, over the whole run, is what a user's click or key waits at worst. The same
// probe over the window sitting idle for as long is the baseline: what the machine itself adds.
//
//   window_events_bench
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "BenchRatio.h"
#include "DevsimLine.h"
#include "EventDelayProbe.h"
#include "KivChart.h"
#include "KivSeriesUnits.h"
#include "Main.h"
#include "Maincore.h"
#include "Unitsearchdev.h"
#include "Warning.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  RegisterKivgrafSeries();
  SetWarningsEnabled(false);
  testline::DevsimProcess sim;
  if (!sim.Start({"--baud", "115200", "--pace", "--slave", "1,type=10,seed=7,volumes=2,pages=12,first=4,mask=31",
                  "--slave", "3,silent"})) {
    std::cerr << "cannot start the simulator: " << sim.Error() << "\n";
    return 1;
  }
  char pattern[] = "/tmp/ostrilo-bench-XXXXXX";
  if (!mkdtemp(pattern)) return 1;
  const fs::path dir = pattern;
  std::ofstream(dir / "Ostrilo.ini") << "[Сеть]\nНомер порта=" << sim.Com()
                                     << "\nСкорость обмена=115200\nБит данных=8\nЧётность=0\nСтоп бит=0\n";
  int rc = 0;
  {
    TFormMain window((dir / "Ostrilo.ini").string());
    window.resize(1000, 700);
    window.show();
    // The window's first paint (fonts found, the chart drawn the first time) belongs to the
    // start-up, not to the work: it is over before the probe starts.
    QElapsedTimer settling;
    settling.start();
    while (settling.elapsed() < 500) QApplication::processEvents(QEventLoop::AllEvents, 50);
    window.ButtonOpenClosePort->click();
    if (!window.Core->PortOpen) {
      std::cerr << "cannot open COM" << sim.Com() << "\n";
      rc = 1;
    } else {
      TEventDelayProbe probe;
      QElapsedTimer run;
      run.start();
      probe.Start();
      window.LabeledEditStopAddress->setText("3");
      window.SearchDev->ReadStopAddress();
      window.ButtonSearch->click();
      window.LabeledEditVolume->setText("5");
      window.findChild<QPushButton*>("ButtonReadCustomVolume")->click();
      const double working = probe.Stop();
      const qint64 ms = run.elapsed();
      const int points = window.Core->Chart->Series(0)->Count();

      probe.Start();
      QEventLoop idling;
      QTimer::singleShot(int(ms), &idling, &QEventLoop::quit);
      idling.exec();
      const double idle = probe.Stop();

      std::printf("window events: a search of addresses 1-3 (2 and 3 silent) and a read of one volume of 12 pages\n");
      std::printf("  run               %.3f s, %d points read, %d probe events\n", ms / 1000.0, points,
                  probe.Delivered());
      std::printf("  longest delay     %.1f ms while working, %.1f ms idle (baseline)\n", working, idle);
      if (points == 0 || !window.MemoSearch->toPlainText().contains(QString::fromUtf8("Всего найдено приборов: 1."))) {
        std::printf("  the search or the read failed: no ratio\n");
        rc = 1;
      } else {
        bench::PrintRatio("window_event_delay_ms", working, 100);
      }
    }
  }
  fs::remove_all(dir);
  return rc;
}
