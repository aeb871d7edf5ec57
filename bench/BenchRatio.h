#pragma once
// The line every benchmark ends with, one per target, so that runs on different days and machines
// compare: "RATIO <name> <measured> <= <target>". scripts/bench.sh collects them.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace bench {

// Prints the line; true when the measured ratio meets its target.
inline bool PrintRatio(const char* name, double measured, double target) {
  std::printf("RATIO %s %.4f <= %g\n", name, measured, target);
  std::fflush(stdout);
  return measured <= target;
}

// The middle of several timings: one slow run on a shared machine does not move it.
inline double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Wall-clock seconds that one call of run takes.
inline double Seconds(const std::function<void()>& run) {
  const auto t0 = std::chrono::steady_clock::now();
  run();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace bench
