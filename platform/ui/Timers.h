#pragma once
// Waiting inside an event handler while the program stays alive: a millisecond tick count,
// one round of pending events, and a wait that keeps serving events until a span has passed.
// Without an application object there are no events to serve: the calls only count or sleep.
#include <cstdint>

namespace ui {

// Milliseconds of a monotonic clock (wraps like a 32-bit tick count).
uint32_t GetTickCount();

// Handles the events that are waiting now, once.
void ProcessMessages();

// Handles events as they come until milliseconds have passed; returns at once for 0 or less.
void ProcessMessagesFor(int milliseconds);

}  // namespace ui
