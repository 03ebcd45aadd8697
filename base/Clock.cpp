#include "base/Clock.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <thread>

namespace orvix {

namespace {

// A wake-up timer is never set further ahead than this; a longer wait sets it again when it
// fires, so no limit, however long, overflows the timer's millisecond count.
constexpr double kLongestWake = 3600.0;

// The real pause a virtual wait allows for events that are still on their way through the
// system (a reply crossing a pty, a connection being accepted) before it takes the silence
// as idleness and moves time on. Bytes cross a loopback socket or a pty well within it even
// on a busy machine; each jump of virtual time costs this much real time.
constexpr int kRealGraceMs = 20;

// A virtual wait takes at most this many passes over the events that are due before it looks
// at the clock again.
constexpr int kEventPassesPerStep = 64;

// The end of a real wait that is slept without handling events.
constexpr double kFinalStretch = 0.001;

// A timer that fires once is armed one millisecond late rather than a hair early: nothing
// looks at the clock again after it fired.
constexpr int kOneShotMarginMs = 1;

// Milliseconds until `seconds` have passed, rounded up.
int WakeMs(double seconds) {
    if (!(seconds > 0.0))
        return 0;
    return static_cast<int>(std::ceil(std::min(seconds, kLongestWake) * 1000.0));
}

} // namespace

class RealClock final : public Clock {
public:
    RealClock() { elapsed_.start(); }

    double Now() const override { return static_cast<double>(elapsed_.nsecsElapsed()) / 1e9; }

    // Sleeps in the dispatcher between events; one timer for the whole wait wakes it shortly
    // before the deadline, so arriving bytes are handled at once and nothing spins. The
    // dispatcher's wake-ups are late by up to a millisecond, so the last stretch is a plain
    // sleep, which ends on time: a 10 ms pause between two frames of a continuous read lasts
    // 10 ms, not 11. Events arriving in it wait at most that stretch.
    void RunUntil(const std::function<bool()>& done, double deadline) override {
        QTimer wake;
        wake.setSingleShot(true);
        wake.setTimerType(Qt::PreciseTimer);
        while (!done() && Now() <= deadline) {
            const double left = deadline - Now();
            if (left <= kFinalStretch) {
                std::this_thread::sleep_for(std::chrono::duration<double>(left));
                continue;
            }
            if (!wake.isActive())
                wake.start(WakeMs(left - kFinalStretch));
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        }
    }

    void Sleep(double seconds) override {
        if (seconds > 0.0)
            std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    }

    void Arm(ClockTimer& timer, double at) override {
        timer.native_.start(WakeMs(at - Now()) + kOneShotMarginMs);
    }
    void Disarm(ClockTimer& timer) override { timer.native_.stop(); }

private:
    QElapsedTimer elapsed_;
};

namespace {

RealClock& TheRealClock() {
    static RealClock clock;
    return clock;
}

// The clock a test installed, the innermost first; the real clock when none is.
Clock* current = nullptr;

} // namespace

Clock& CurrentClock() {
    return current ? *current : TheRealClock();
}

ClockTimer::ClockTimer(std::function<void()> onTimeout) : onTimeout_(std::move(onTimeout)) {
    native_.setSingleShot(true);
    native_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&native_, &QTimer::timeout, &native_, [this] {
        // A far deadline is reached in several wake-ups.
        if (clock_ && clock_->Now() < due_)
            clock_->Arm(*this, due_);
        else
            fire();
    });
}

ClockTimer::~ClockTimer() {
    stop();
}

void ClockTimer::start(double seconds) {
    stop();
    Clock& clock = CurrentClock();
    clock_ = &clock;
    due_ = clock.Now() + std::max(seconds, 0.0);
    clock.Arm(*this, due_);
}

void ClockTimer::stop() {
    if (clock_)
        clock_->Disarm(*this);
    clock_ = nullptr;
}

void ClockTimer::fire() {
    clock_ = nullptr;
    onTimeout_();
}

namespace {

constexpr std::int64_t kNever = std::numeric_limits<std::int64_t>::max();
constexpr double kTicksPerSecond = 1e9;
// Times beyond this (some 290 years) count as never.
constexpr double kLastSecond = 9.0e9;

std::int64_t TickAtOrAfter(double seconds) {
    if (!(seconds < kLastSecond))
        return kNever;
    return static_cast<std::int64_t>(std::ceil(std::max(seconds, 0.0) * kTicksPerSecond));
}

// The first tick past `seconds`: a wait ends once its limit has been exceeded.
std::int64_t TickAfter(double seconds) {
    const std::int64_t tick = TickAtOrAfter(seconds);
    return tick == kNever ? kNever : tick + 1;
}

} // namespace

VirtualClock::VirtualClock() : previous_(&CurrentClock()) {
    now_ = TickAtOrAfter(previous_->Now());
    current = this;
}

VirtualClock::~VirtualClock() {
    current = previous_;
    const double now = Now();
    const auto pending = std::exchange(timers_, {});
    for (const auto& [tick, timer] : pending) {
        timer->clock_ = nullptr;
        timer->start(static_cast<double>(tick) / kTicksPerSecond - now);
    }
}

double VirtualClock::Now() const {
    return static_cast<double>(now_) / kTicksPerSecond;
}

void VirtualClock::RunUntil(const std::function<bool()>& done, double deadline) {
    while (!done() && Now() <= deadline) {
        if (!HandleRealEvents())
            AdvanceToNextEvent(deadline);
    }
}

void VirtualClock::Sleep(double seconds) {
    if (seconds > 0.0)
        now_ = TickAtOrAfter(Now() + seconds);
}

void VirtualClock::Arm(ClockTimer& timer, double at) {
    timers_.emplace(std::max(now_, TickAtOrAfter(at)), &timer);
}

void VirtualClock::Disarm(ClockTimer& timer) {
    const auto it = std::find_if(timers_.begin(), timers_.end(),
                                 [&timer](const auto& entry) { return entry.second == &timer; });
    if (it != timers_.end())
        timers_.erase(it);
}

// Handles what is due; when nothing is, blocks for a short real moment in case bytes are on
// their way. True when any event was handled.
bool VirtualClock::HandleRealEvents() {
    QAbstractEventDispatcher* dispatcher = QThread::currentThread()->eventDispatcher();
    bool handled = false;
    for (int pass = 0; pass < kEventPassesPerStep; ++pass) {
        if (!dispatcher->processEvents(QEventLoop::AllEvents))
            break;
        handled = true;
    }
    if (handled)
        return true;
    bool idle = false;
    QTimer grace;
    grace.setSingleShot(true);
    QObject::connect(&grace, &QTimer::timeout, &grace, [&idle] { idle = true; });
    grace.start(kRealGraceMs);
    dispatcher->processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    return !idle;
}

void VirtualClock::AdvanceToNextEvent(double deadline) {
    std::int64_t next = TickAfter(deadline);
    if (!timers_.empty())
        next = std::min(next, timers_.begin()->first);
    if (next == kNever)
        return; // an unlimited wait with no timer: only a real event can end it
    now_ = std::max(now_, next);
    FireDueTimers();
}

void VirtualClock::FireDueTimers() {
    while (!timers_.empty() && timers_.begin()->first <= now_) {
        ClockTimer* timer = timers_.begin()->second;
        timers_.erase(timers_.begin());
        timer->fire();
    }
}

} // namespace orvix
