// Event processing and waits. The program runs on one thread: every wait processes
// pending events, so callbacks (button clicks, arriving reply bytes) run inside it. Waits,
// pauses and Timer() run on the clock in use (base/Clock.h), which tests replace.
#pragma once

#include <functional>
#include <limits>

namespace orvix {

// How a wait ended. Converts to true only when its condition came true.
class WaitResult {
public:
    enum Kind {
        Done,     // the condition holds
        TimedOut, // the limit passed first
        Nested,   // requested while another wait or pause was in progress: nothing was waited
    };
    constexpr WaitResult(Kind kind) : kind_(kind) {}
    constexpr Kind kind() const { return kind_; }
    constexpr explicit operator bool() const { return kind_ == Done; }
    friend constexpr bool operator==(WaitResult a, WaitResult b) { return a.kind_ == b.kind_; }

private:
    Kind kind_;
};

// The limit of a wait that only its condition ends (a paused run waits for the operator).
constexpr double kWaitForever = std::numeric_limits<double>::infinity();

// Runs the pending events once and returns.
void ProcessSystemEvents();

// Monotonic seconds on the clock in use.
double Timer();

// The wait loop in progress, or the last one when none runs: its start and elapsed seconds.
struct WaitLoop {
    double tstart = 0.0;
    double tdiff = 0.0;
};
const WaitLoop& CurrentWaitLoop();

// Processes events until `done` holds or more than `seconds` have passed. Blocks in the event
// dispatcher between events and wakes at the deadline, keeping the current wait loop's
// `tstart` and `tdiff`. A wait requested while another wait or pause is in
// progress does not wait and returns Nested: two exchanges must never interleave on the
// shared buffers and counters.
[[nodiscard]] WaitResult WaitUntil(const std::function<bool()>& done, double seconds);

// Processes events for `seconds` (the pauses between and after exchanges); Nested, without
// pausing, inside another wait or pause.
WaitResult Delay(double seconds);

// Lets `seconds` pass without handling any event: a pause the sensor needs between frames
// during which no button may start something else.
void PauseWithoutEvents(double seconds);

// True while a WaitUntil or a Delay is in progress.
bool WaitInProgress();

} // namespace orvix
