#include "base/EventWait.h"

#include "base/AppState.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <cmath>

namespace orvix {

namespace {

int waitDepth = 0;

const QElapsedTimer& monotonicClock() {
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer;
}

// Blocks in the dispatcher until an event arrives or `until` (Timer seconds) is reached.
void ProcessEventsUntil(double until) {
    const double left = until - Timer();
    if (left <= 0.0) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        return;
    }
    QTimer wake;
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    wake.start(static_cast<int>(std::ceil(left * 1000.0)));
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

} // namespace

void ProcessSystemEvents() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

double Timer() {
    return static_cast<double>(monotonicClock().nsecsElapsed()) / 1e9;
}

namespace {

// Sleeps in the dispatcher between events until `done` holds or the limit passes. One timer
// for the whole wait wakes the dispatcher at the deadline.
void BlockUntil(const std::function<bool()>& done, double seconds) {
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.setTimerType(Qt::PreciseTimer);
    deadline.start(static_cast<int>(std::ceil(seconds * 1000.0)) + 1);
    while (!done()) {
        tdiff = Timer() - tstart;
        if (tdiff > seconds)
            break;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
}

} // namespace

bool WaitUntil(const std::function<bool()>& done, double seconds) {
    if (waitDepth > 0)
        return done();
    ++waitDepth;
    tstart = Timer();
    ProcessSystemEvents();
    // A fast reply is often complete after this first pass; only a longer wait needs the
    // deadline timer.
    if (!done())
        BlockUntil(done, seconds);
    tdiff = Timer() - tstart;
    --waitDepth;
    return done();
}

void Delay(double seconds) {
    const double until = Timer() + seconds;
    while (Timer() < until)
        ProcessEventsUntil(until);
}

bool WaitInProgress() {
    return waitDepth > 0;
}

} // namespace orvix
