#include "Performancecounter.h"

#include <chrono>

int64_t TPerformanceCounter::Now() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

TPerformanceCounter::TPerformanceCounter() : LastActive(0), Frequency(0) {
  Init();
}

void TPerformanceCounter::Init() {
  Frequency = 1000000000u;  // the counter counts nanoseconds
  UpdateLastActiveTic();
}

void TPerformanceCounter::UpdateLastActiveTic() {
  LastActive = Now();
}

long double TPerformanceCounter::DifferToNowInSec() {
  if (Frequency == 0) return 0;
  return static_cast<long double>(Now() - LastActive) / Frequency;
}

long double TPerformanceCounter::GetLastActive() {
  if (Frequency == 0) return 0;
  return static_cast<long double>(LastActive) / Frequency;
}

void TPerformanceCounter::DelayInSecFromLastActive(float seconds) {
  if (Frequency == 0 || !(seconds > 0)) return;
  while (DifferToNowInSec() < seconds) {
  }
}

void PerformancecounterInitialization() {}
void PerformancecounterFinalization() {}
