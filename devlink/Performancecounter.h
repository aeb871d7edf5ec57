#pragma once
#include <cstdint>

// High-resolution stopwatch of the last activity on the bus.
class TPerformanceCounter {
 public:
  TPerformanceCounter();
  void Init();
  void UpdateLastActiveTic();
  long double DifferToNowInSec();
  long double GetLastActive();
  // Returns once `seconds` have passed since the last activity: a busy wait, without sleeping or
  // yielding, for gaps of a few milliseconds.
  void DelayInSecFromLastActive(float seconds);

  int64_t LastActive;  // counts of the monotonic clock
  uint32_t Frequency;  // counts per second

  static int64_t Now();
};

// The unit's start-up and shut-down, exported by name like the rest of the library; this unit has
// nothing to set up or tear down.
void PerformancecounterInitialization();
void PerformancecounterFinalization();
