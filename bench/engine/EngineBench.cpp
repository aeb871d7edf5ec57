// Reads DataFlash chunks of 33 bytes from the simulator paced like a real RS-485 line and compares
// the time per transaction with the least the protocol allows. Two ways of collecting the reply run
// side by side: the engine's (poll until the next deadline) and polling with 1 ms sleeps.
//
//   engine_bench [transactions]      (default 100 per variant)
#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "BenchRatio.h"
#include "DevsimLine.h"
#include "Modbusengine.h"

namespace {

constexpr uint32_t kBaud = 115200;
constexpr double kTurnaround = 0.002;
constexpr unsigned kBitsPerChar = 10;  // 8N1
constexpr unsigned kRequestBytes = 8 + 2;
constexpr unsigned kReplyBytes = 8 + 33 + 2;
constexpr unsigned kCom = 42;

double CpuSeconds() {
  struct timespec ts;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + ts.tv_nsec * 1e-9;
}

void BuildRequest(TModbusEngine& e, unsigned i) {
  const uint16_t page = static_cast<uint16_t>(8150 + (i / 16) % 40);
  const uint16_t offset = static_cast<uint16_t>(33 * (i % 16));
  const uint8_t req[] = {1,
                         102,
                         static_cast<uint8_t>(page),
                         static_cast<uint8_t>(page >> 8),
                         static_cast<uint8_t>(offset),
                         static_cast<uint8_t>(offset >> 8),
                         33,
                         0};
  for (unsigned k = 0; k < sizeof req; ++k) e.Message[k] = req[k];
}

// The reply loop of the original platform: one byte per read, a 1 ms sleep when nothing is there.
bool SleepPollTransaction(TModbusEngine& e, uint16_t length) {
  if (!e.SendRequest(length)) return false;
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(e.ReplyTimeout);
  uint16_t count = 0;
  while (std::chrono::steady_clock::now() < end) {
    uint8_t byte;
    if (e.Port->ReadByte(&byte)) {
      e.Timer->UpdateLastActiveTic();
      if (count == TModbusEngine::MessMaxLenght) return false;
      e.Message[count++] = byte;
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (count > 0 && e.Timer->DifferToNowInSec() > e.FrameSilence()) return e.TestRxMessage(count);
  }
  return false;
}

struct Result {
  double wall, cpu;
  unsigned failures;
};

template <typename F>
Result Measure(TModbusEngine& e, unsigned n, F transaction) {
  unsigned failures = 0;
  for (unsigned i = 0; i < 3; ++i) {  // warm up
    BuildRequest(e, i);
    transaction(e);
  }
  const double cpu0 = CpuSeconds();
  const auto t0 = std::chrono::steady_clock::now();
  for (unsigned i = 0; i < n; ++i) {
    BuildRequest(e, i);
    if (!transaction(e)) ++failures;
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  return {wall / n, (CpuSeconds() - cpu0) / n, failures};
}

}  // namespace

int main(int argc, char** argv) {
  const unsigned n = argc > 1 ? static_cast<unsigned>(std::atoi(argv[1])) : 100;
  testline::DevsimProcess sim(kCom);
  if (!sim.Start({"--baud", std::to_string(kBaud), "--bits", std::to_string(kBitsPerChar), "--pace",
                  "--turnaround", "2", "--slave", "1,type=5,seed=7"})) {
    std::cerr << "cannot start the simulator: " << sim.Error() << std::endl;
    return 1;
  }
  TModbusEngine engine(kCom, kBaud, 8, 0, 0);
  if (!engine.Start()) return 1;

  const double ct = static_cast<double>(kBitsPerChar) / kBaud;
  const double gap = static_cast<double>(engine.Get35t());
  const double floorTime = gap + kRequestBytes * ct + kTurnaround + kReplyBytes * ct + engine.FrameSilence();
  // The gap before a request lies inside the silence that ended the previous reply.
  const double floorNoGap = floorTime - gap;

  const Result poll = Measure(engine, n, [](TModbusEngine& e) { return e.TxRxMessage(8); });
  const Result sleep = Measure(engine, n, [](TModbusEngine& e) { return SleepPollTransaction(e, 8); });

  std::printf("DataFlash reads of 33 bytes, %u per variant, %u baud %u bits/char, turnaround %.1f ms\n", n,
              kBaud, kBitsPerChar, kTurnaround * 1e3);
  std::printf("floor: gap %.3f + request %.3f + turnaround %.3f + reply %.3f + silence %.3f = %.3f ms\n",
              gap * 1e3, kRequestBytes * ct * 1e3, kTurnaround * 1e3, kReplyBytes * ct * 1e3,
              engine.FrameSilence() * 1e3, floorTime * 1e3);
  std::printf("%-22s %12s %10s %16s %12s %9s\n", "variant", "ms/transact", "ratio", "ratio(no gap)",
              "cpu us/tr", "failures");
  for (const auto& [name, r] : {std::pair<const char*, Result>{"engine (poll)", poll},
                                std::pair<const char*, Result>{"1 ms sleep polling", sleep}}) {
    std::printf("%-22s %12.3f %10.4f %16.4f %12.1f %9u\n", name, r.wall * 1e3, r.wall / floorTime,
                r.wall / floorNoGap, r.cpu * 1e6, r.failures);
  }

  // Waiting alone: an address nobody answers, one attempt of the full reply window each.
  engine.SetNumberOfRetries(1);
  const unsigned waits = n / 10 + 1;
  auto absent = [](TModbusEngine& e) {
    e.Message[0] = 99;
    return e.TxRxMessage(8);
  };
  auto absentSleep = [](TModbusEngine& e) {
    e.Message[0] = 99;
    return SleepPollTransaction(e, 8);
  };
  std::fclose(stderr);  // the engine reports every time-out; not wanted here
  const Result waitPoll = Measure(engine, waits, absent);
  const Result waitSleep = Measure(engine, waits, absentSleep);
  std::printf("\nwaiting out the %.0f ms reply window of an absent device, %u per variant\n",
              engine.ReplyTimeout * 1e3, waits);
  std::printf("%-22s %12s %12s\n", "variant", "ms/attempt", "cpu us/att");
  std::printf("%-22s %12.3f %12.1f\n", "engine (poll)", waitPoll.wall * 1e3, waitPoll.cpu * 1e6);
  std::printf("%-22s %12.3f %12.1f\n", "1 ms sleep polling", waitSleep.wall * 1e3, waitSleep.cpu * 1e6);
  engine.Stop();
  if (poll.failures || sleep.failures) {
    std::printf("transactions failed: no ratios\n");
    return 1;
  }
  // The transaction against what the line allows; waiting for a reply against the old 1 ms polling.
  bench::PrintRatio("engine_transaction_vs_floor", poll.wall / floorTime, 1.03);
  bench::PrintRatio("engine_wait_cpu_vs_sleep_polling", waitPoll.cpu / waitSleep.cpu, 0.5);
  return 0;
}
