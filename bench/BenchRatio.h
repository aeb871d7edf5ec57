#pragma once
// The line every benchmark ends with, one per target, so that runs on different days and machines
// compare: "RATIO <name> <measured> <= <target>". scripts/bench.sh collects them.
#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <functional>
#include <malloc.h>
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

// Seconds of processor time that one call of run takes on the calling thread (user and system).
// A run of a few milliseconds is of the order of the scheduler's time slice: on a loaded machine
// a preemption can triple its wall-clock time, while the work it does is unchanged.
inline double ThreadSeconds(const std::function<void()>& run) {
  const auto now = [] {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
  };
  const double t0 = now();
  run();
  return now() - t0;
}

// Freed memory stays with the process instead of going back to the system. Otherwise whether a
// run faults its arrays in page by page (some 15 us a page on the virtual machines here) depends
// on where the allocator happened to trim after the other side's frees: one side or the other
// then takes ten times longer by chance. Call at the start of main, before any large block.
inline void KeepFreedMemory() {
  mallopt(M_MMAP_THRESHOLD, 32 << 20);  // blocks up to 32 MB come from the heap
  mallopt(M_TRIM_THRESHOLD, 1 << 30);   // and the heap is not trimmed
}

// Two sides timed in alternation, for a ratio that load coming and going does not tilt: after
// untimed warm-up pairs (the first runs of a process fault in its heap and its caches, and take
// many times longer than the rest; by default a quarter of the pairs, at least three), the pairs run a b, b a, a b, ... (neither side always goes
// first, nor always follows the other), and each side's median counts. Runs of a few
// milliseconds are best timed with Clock::Thread (see ThreadSeconds). untimed, when given, runs
// before every run of either side, outside its time (say, to remove the file a run writes).
struct PairedTimes {
  double a = 0;          // median seconds of a
  double b = 0;          // median seconds of b
  double pairRatio = 0;  // median of a / b taken pair by pair, for comparison
  double Ratio() const { return a / b; }
};

enum class Clock { Wall, Thread };

inline PairedTimes MedianOfPairs(int pairs, const std::function<void()>& a, const std::function<void()>& b,
                                 int warmUpPairs = -1, Clock clock = Clock::Wall,
                                 const std::function<void()>& untimed = {}) {
  const auto time = [clock, &untimed](const std::function<void()>& run) {
    if (untimed) untimed();
    return clock == Clock::Thread ? ThreadSeconds(run) : Seconds(run);
  };
  if (warmUpPairs < 0) warmUpPairs = std::max(3, pairs / 4);
  for (int i = 0; i < warmUpPairs; ++i) {
    a();
    b();
  }
  std::vector<double> ta, tb, ratios;
  for (int i = 0; i < pairs; ++i) {
    double sa, sb;
    if (i % 2 == 0) {
      sa = time(a);
      sb = time(b);
    } else {
      sb = time(b);
      sa = time(a);
    }
    ta.push_back(sa);
    tb.push_back(sb);
    ratios.push_back(sa / sb);
  }
  return {Median(ta), Median(tb), Median(ratios)};
}

}  // namespace bench
