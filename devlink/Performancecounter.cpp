#include "Performancecounter.h"

#include <time.h>

#include <chrono>
#include <iostream>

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
  const int64_t end = LastActive + static_cast<int64_t>(static_cast<long double>(seconds) * Frequency);
  // Sleep until shortly before the end, then spin: a sleep may overshoot by tens of microseconds.
  constexpr int64_t kSpin = 200000;
  for (int64_t now = Now(); now < end; now = Now()) {
    if (end - now > kSpin) {
      const int64_t ns = end - now - kSpin;
      struct timespec ts {
        static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)
      };
      nanosleep(&ts, nullptr);
    }
  }
}
