#pragma once
#include <cstdint>

// A millisecond deadline on the monotonic clock, for the reply time-out.
class TMsTimer {
 public:
  TMsTimer();
  ~TMsTimer();
  // A length below zero or beyond the clock's range is reported on the log; the interval is then
  // already over.
  void StartWaitingInterwal(float seconds);
  bool TimeIsUp();
  // Milliseconds left until the deadline, 0 when it has passed.
  uint64_t RemainingMs();

  // Monotonic milliseconds; 64 bits, so it never wraps in practice.
  uint64_t Deadline;

  static uint64_t NowMs();
};

// The unit's start-up and shut-down, exported by name like the rest of the library; this unit has
// nothing to set up or tear down.
void MstimerInitialization();
void MstimerFinalization();
