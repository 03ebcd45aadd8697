// Event processing and waits. The program runs on one thread: every wait processes
// pending events, so callbacks (button clicks, arriving reply bytes) run inside it.
#pragma once

#include <functional>

namespace orvix {

// Runs the pending events once and returns.
void ProcessSystemEvents();

// Monotonic seconds since the first call.
double Timer();

// Processes events until `done` holds or `seconds` have passed; returns `done()`.
// Blocks in the event dispatcher between events (no spinning) and wakes at the deadline.
// Sets `tstart` and `tdiff` as the exchanges' wait loops share them. A wait started while
// another one is in progress does not wait: it returns `done()` at once, because two
// exchanges must never interleave on the shared buffers and counters.
bool WaitUntil(const std::function<bool()>& done, double seconds);

// Processes events for `seconds` (the pauses between and after exchanges).
void Delay(double seconds);

// True while a WaitUntil is in progress.
bool WaitInProgress();

} // namespace orvix
