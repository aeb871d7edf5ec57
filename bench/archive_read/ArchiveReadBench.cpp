// Reads one volume of an archive (200 pages by default) from the simulator paced like a real line
// at 115200 baud, with the engine's normal 50 ms end-of-frame silence, and compares the time taken
// with the least the protocol allows for the very same transactions (taken from the simulator's
// transaction log): per transaction the request and the reply on the wire, the device's turnaround
// and the end-of-frame silence. The ratio shows what the reader and the engine add on top.
//
//   archive_read_bench [pages]
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "Archiveunit.h"
#include "Warning.h"

extern char** environ;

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

pid_t StartSimulator(const std::string& portsDir, const std::string& log, unsigned pages) {
  char turnaround[32];
  std::snprintf(turnaround, sizeof turnaround, "%g", kTurnaroundMs);
  std::vector<std::string> args = {
      DEVSIM_PROGRAM,
      "--ports",
      portsDir,
      "--com",
      std::to_string(kCom),
      "--baud",
      std::to_string(kBaud),
      "--bits",
      std::to_string(kBitsPerChar),
      "--pace",
      "--turnaround",
      turnaround,
      "--log",
      log,
      "--exit-with-parent",
      "--slave",
      "1,type=5,seed=5,volumes=1,first=1,period=3,pages=" + std::to_string(pages)};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  int out[2];
  if (pipe(out) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  pid_t pid = -1;
  if (posix_spawn(&pid, DEVSIM_PROGRAM, &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  char buf[256];
  struct pollfd p {
    out[0], POLLIN, 0
  };
  if (pid > 0 && (poll(&p, 1, 10000) <= 0 || read(out[0], buf, sizeof buf) <= 0)) {
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    pid = -1;
  }
  close(out[0]);
  return pid;
}

struct Floor {
  unsigned transactions = 0;
  unsigned unanswered = 0;
  double seconds = 0;
};

// The least time the logged transactions take on the line: each line of the log is
// "<ms> rx <request bytes> | tx <reply bytes> ...".
Floor ProtocolFloor(const std::string& log) {
  const double charTime = static_cast<double>(kBitsPerChar) / kBaud;
  const double t35 = kBaud > 19200 ? 0.00175 : 38.5 / kBaud;
  Floor f;
  std::ifstream in(log);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string word;
    words >> word;  // time
    unsigned rx = 0, tx = 0;
    bool reply = false;
    while (words >> word) {
      if (word == "rx") continue;
      if (word == "|") continue;
      if (word == "tx") {
        reply = true;
        continue;
      }
      if (word.size() != 2 || word[0] == '(' || word[0] == '[') break;
      (reply ? tx : rx) += 1;
    }
    if (rx == 0) continue;
    ++f.transactions;
    if (!reply) {
      ++f.unanswered;
      continue;
    }
    f.seconds += (rx + tx) * charTime + kTurnaroundMs / 1000.0 + kFrameSilence;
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
  std::string pattern = (std::filesystem::temp_directory_path() / "archive-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return 1;
  const std::string dir = pattern;
  setenv("PELVARIN_PORTS", dir.c_str(), 1);
  const std::string log = dir + "/transactions.log";
  const pid_t sim = StartSimulator(dir, log, pages);
  if (sim <= 0) {
    std::cerr << "cannot start the simulator\n";
    return 1;
  }

  int rc = 0;
  {
    TModbus modbus(kCom, kBaud, 8, 0, 0);
    modbus.Engine->FrameSilence = kFrameSilence;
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
      kill(sim, SIGTERM);
      waitpid(sim, nullptr, 0);

      const Floor floor = ProtocolFloor(log);
      std::printf(
          "archive read: one volume of %u pages, 115200 baud 8N1, paced, 50 ms end-of-frame silence\n",
          pages);
      std::printf("  result %d, %u pump calls, %zu log lines\n", result, pumps, readLog.Lines.size());
      std::printf("  transactions      %u (%u unanswered)\n", floor.transactions, floor.unanswered);
      std::printf("  measured          %.3f s (%.3f ms per transaction, CPU %.3f s)\n", wall,
                  floor.transactions ? 1000.0 * wall / floor.transactions : 0.0, cpu);
      std::printf("  protocol floor    %.3f s (%.3f ms per transaction)\n", floor.seconds,
                  floor.transactions ? 1000.0 * floor.seconds / floor.transactions : 0.0);
      std::printf("  ratio             %.4f (target at most 1.03)\n",
                  floor.seconds > 0 ? wall / floor.seconds : 0.0);
      if (result != ArchiveOk || floor.unanswered) rc = 1;
    }
  }
  if (rc) {
    kill(sim, SIGTERM);
    waitpid(sim, nullptr, 0);
  }
  std::filesystem::remove_all(dir);
  return rc;
}
