#include "base/EventWait.h"

#include "base/Clock.h"

#include <QCoreApplication>
#include <algorithm>

namespace orvix {

namespace {

// The waits of the program: one thread, so one nesting depth and one wait loop per process.
struct Waits {
    int depth = 0;
    WaitLoop loop;
};
Waits waits;

// Marks a wait in progress for as long as it lives.
class WaitScope {
public:
    WaitScope() { ++waits.depth; }
    ~WaitScope() { --waits.depth; }
    WaitScope(const WaitScope&) = delete;
    WaitScope& operator=(const WaitScope&) = delete;
};

// A limit that is no number counts as none at all; a negative one as zero.
double Limit(double seconds) {
    return seconds > 0.0 ? seconds : 0.0;
}

} // namespace

void ProcessSystemEvents() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

double Timer() {
    return CurrentClock().Now();
}

WaitResult WaitUntil(const std::function<bool()>& done, double seconds) {
    if (WaitInProgress())
        return WaitResult::Nested;
    WaitScope scope;
    Clock& clock = CurrentClock();
    WaitLoop& loop = waits.loop;
    loop.tstart = clock.Now();
    loop.tdiff = 0.0;
    // A fast reply is often complete after this first pass.
    ProcessSystemEvents();
    clock.RunUntil(
        [&] {
            loop.tdiff = clock.Now() - loop.tstart;
            return done();
        },
        loop.tstart + Limit(seconds));
    loop.tdiff = clock.Now() - loop.tstart;
    return done() ? WaitResult::Done : WaitResult::TimedOut;
}

WaitResult Delay(double seconds) {
    if (WaitInProgress())
        return WaitResult::Nested;
    WaitScope scope;
    Clock& clock = CurrentClock();
    const double until = clock.Now() + Limit(seconds);
    clock.RunUntil([&] { return clock.Now() >= until; }, until);
    return WaitResult::Done;
}

void PauseWithoutEvents(double seconds) {
    CurrentClock().Sleep(seconds);
}

bool WaitInProgress() {
    return waits.depth > 0;
}

const WaitLoop& CurrentWaitLoop() {
    return waits.loop;
}

} // namespace orvix
