#include "Mstimer.h"

#include <chrono>

#include "Devresult.h"

uint64_t TMsTimer::NowMs() {
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::steady_clock::now().time_since_epoch())
                                   .count());
}

// The monotonic clock already counts in milliseconds or finer; there is no resolution to request.
TMsTimer::TMsTimer() : Deadline(NowMs()) {}

TMsTimer::~TMsTimer() = default;

void TMsTimer::StartWaitingInterwal(float seconds) {
  const uint64_t now = NowMs();
  Deadline = now;
  const float ms = seconds * 1000.0f + 0.5f;
  if (!(ms <= 4294967296.0f) || ms < 0) {
    DevLog(DevErrorLine(TDevError::TimerRange));
    return;
  }
  Deadline = now + static_cast<uint64_t>(ms);
}

bool TMsTimer::TimeIsUp() {
  return NowMs() >= Deadline;
}

uint64_t TMsTimer::RemainingMs() {
  const uint64_t now = NowMs();
  return now >= Deadline ? 0 : Deadline - now;
}

void MstimerInitialization() {}
void MstimerFinalization() {}
