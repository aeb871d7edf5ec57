#pragma once
#include <cstdint>

// A millisecond deadline on the monotonic clock, for the reply time-out.
class TMsTimer {
 public:
  TMsTimer();
  ~TMsTimer();
  // False for a length below zero or beyond the clock's range: the interval is then already over.
  bool StartWaitingInterwal(float seconds);
  bool TimeIsUp();
  // Milliseconds left until the deadline, 0 when it has passed.
  uint64_t RemainingMs();

  // Monotonic milliseconds; 64 bits, so it never wraps in practice.
  uint64_t Deadline;

  static uint64_t NowMs();
};
