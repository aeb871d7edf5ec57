#pragma once
// Device work runs beside the window's thread: a transaction may wait seconds for a reply that
// never comes, and the window must answer meanwhile. What the work shows (log lines, progress,
// warnings) goes back to the window's thread, the only one that may touch widgets.
#include <functional>

// Runs work on a thread of its own and returns once it has ended, passing on what it threw.
// Meanwhile the application's thread goes on with its events. Called off that thread, or with no
// application object, the work runs in place.
void RunDeviceWork(const std::function<void()>& work);

// Runs call on the application's thread and waits for it; in place when already there or when
// there is no application object.
void OnWindowThread(const std::function<void()>& call);
