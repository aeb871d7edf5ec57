// Reads one volume of an archive (200 pages by default) from the simulator paced like a real line
// at 115200 baud, with the engine's normal 50 ms end-of-frame silence, and compares the time taken
// with the least the protocol allows for the very same transactions (taken from the simulator's
// transaction log): per transaction the request and the reply on the wire, the device's turnaround
// and the end-of-frame silence. The ratio shows what the reader and the engine add on top.
//
//   archive_read_bench [pages]
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "Archiveunit.h"
#include "BenchRatio.h"
#include "DevsimLine.h"
#include "Warning.h"

namespace {

constexpr uint32_t kBaud = 115200;
constexpr unsigned kBitsPerChar = 10;  // 8N1
constexpr double kTurnaroundMs = 1.0;
constexpr float kFrameSilence = 0.05f;
constexpr unsigned kCom = 43;

double CpuSeconds() {
  struct rusage u;
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

struct Floor {
  unsigned transactions = 0;
  unsigned unanswered = 0;
  double seconds = 0;
};

// The least time the logged transactions take on the line.
Floor ProtocolFloor(const std::vector<testline::Frame>& log) {
  const double charTime = static_cast<double>(kBitsPerChar) / kBaud;
  const double t35 = kBaud > 19200 ? 0.00175 : 38.5 / kBaud;
  Floor f;
  for (const testline::Frame& t : log) {
    ++f.transactions;
    if (t.reply.empty()) {
      ++f.unanswered;
      continue;
    }
    f.seconds += (t.request.size() + t.reply.size()) * charTime + kTurnaroundMs / 1000.0 + kFrameSilence;
  }
  // The first request waits 3.5 characters; later ones find the line quiet for longer already.
  if (f.transactions) f.seconds += t35;
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  const unsigned pages = argc > 1 ? static_cast<unsigned>(std::atoi(argv[1])) : 200;
  if (pages < 1 || pages > 8000) {
    std::cerr << "usage: archive_read_bench [pages 1..8000]\n";
    return 2;
  }
  SetWarningsEnabled(false);
  char turnaround[32];
  std::snprintf(turnaround, sizeof turnaround, "%g", kTurnaroundMs);
  testline::DevsimProcess sim(kCom);
  if (!sim.Start({"--baud", std::to_string(kBaud), "--bits", std::to_string(kBitsPerChar), "--pace",
                  "--turnaround", turnaround, "--slave",
                  "1,type=5,seed=5,volumes=1,first=1,period=3,pages=" + std::to_string(pages)})) {
    std::cerr << "cannot start the simulator: " << sim.Error() << "\n";
    return 1;
  }

  int rc = 0;
  {
    TModbus modbus(kCom, kBaud, 8, 0, 0);
    modbus.Engine->SetFrameSilence(kFrameSilence);
    if (!modbus.Engine->Start()) {
      std::cerr << "cannot open COM" << kCom << "\n";
      rc = 1;
    } else {
      THWTime time(modbus.DeviceFamily->FAT.get());
      TReadLog readLog;
      unsigned pumps = 0;
      TArchive archive(
          &modbus, &time, [&](uint32_t, uint32_t) { ++pumps; }, &readLog);
      archive.DeviceAddress = 1;
      archive.SelectedVolume = 1;

      const double cpu0 = CpuSeconds();
      const auto t0 = std::chrono::steady_clock::now();
      const int result = archive.ReadVolume();
      const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      const double cpu = CpuSeconds() - cpu0;
      modbus.Engine->Stop();
      sim.Stop();  // the log is complete once the simulator has ended

      const Floor floor = ProtocolFloor(sim.Log());
      std::printf(
          "archive read: one volume of %u pages, 115200 baud 8N1, paced, 50 ms end-of-frame silence\n",
          pages);
      std::printf("  result %d, %u pump calls, %zu log lines\n", result, pumps, readLog.Lines.size());
      std::printf("  transactions      %u (%u unanswered)\n", floor.transactions, floor.unanswered);
      std::printf("  measured          %.3f s (%.3f ms per transaction, CPU %.3f s)\n", wall,
                  floor.transactions ? 1000.0 * wall / floor.transactions : 0.0, cpu);
      std::printf("  protocol floor    %.3f s (%.3f ms per transaction)\n", floor.seconds,
                  floor.transactions ? 1000.0 * floor.seconds / floor.transactions : 0.0);
      if (result != ArchiveOk || floor.unanswered || floor.seconds <= 0) {
        std::printf("  the read failed: no ratio\n");
        rc = 1;
      } else {
        bench::PrintRatio("archive_read_vs_protocol_floor", wall / floor.seconds, 1.03);
      }
    }
  }
  return rc;
}
