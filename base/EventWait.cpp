#include "base/EventWait.h"

#include "base/AppState.h"
#include "base/Clock.h"

#include <QCoreApplication>
#include <algorithm>

namespace orvix {

namespace {

int waitDepth = 0;

// Marks a wait in progress for as long as it lives.
class WaitScope {
public:
    WaitScope() { ++waitDepth; }
    ~WaitScope() { --waitDepth; }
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
    tstart = clock.Now();
    tdiff = 0.0;
    // A fast reply is often complete after this first pass.
    ProcessSystemEvents();
    clock.RunUntil(
        [&] {
            tdiff = clock.Now() - tstart;
            return done();
        },
        tstart + Limit(seconds));
    tdiff = clock.Now() - tstart;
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
    return waitDepth > 0;
}

} // namespace orvix
