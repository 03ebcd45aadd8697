// The clock that every wait, pause, time limit and timer of the program runs on. The program
// runs on the real clock; a test replaces it with a VirtualClock, on which time stands still
// while events are being handled and jumps ahead only when a wait has nothing left to do, so
// a 3 s time-out costs milliseconds and the waits still handle every event in order.
#pragma once

#include <QTimer>
#include <cstdint>
#include <functional>
#include <map>
#include <utility>

namespace orvix {

class ClockTimer;

class Clock {
public:
    virtual ~Clock() = default;

    // Monotonic seconds.
    virtual double Now() const = 0;

    // Handles events until `done()` holds or Now() has passed `deadline`, blocking while there
    // is nothing to handle. An infinite deadline waits for `done()` alone.
    virtual void RunUntil(const std::function<bool()>& done, double deadline) = 0;
    // Lets `seconds` pass without handling any event.
    virtual void Sleep(double seconds) = 0;

    // Fires `timer` once Now() has reached `at`; Disarm takes it back.
    virtual void Arm(ClockTimer& timer, double at) = 0;
    virtual void Disarm(ClockTimer& timer) = 0;
};

// The clock in use: the real clock unless a VirtualClock lives.
Clock& CurrentClock();

// A single-shot timer on the clock in use when it is started: QTimer for code that must run
// on the virtual clock of a test (the simulated sensor's reply delays and trigger).
class ClockTimer {
public:
    explicit ClockTimer(std::function<void()> onTimeout);
    ~ClockTimer();
    ClockTimer(const ClockTimer&) = delete;
    ClockTimer& operator=(const ClockTimer&) = delete;

    // Fires once after `seconds`; restarts a timer that is running.
    void start(double seconds);
    void stop();
    bool isActive() const { return clock_ != nullptr; }
    double due() const { return due_; } // clock time it fires at, while active

private:
    friend class RealClock;
    friend class VirtualClock;
    void fire();

    std::function<void()> onTimeout_;
    Clock* clock_ = nullptr; // the clock it is armed on
    double due_ = 0.0;
    QTimer native_; // the real clock's wake-up
};

// Virtual time for tests. Installed while it lives (the clock before it comes back when it
// ends, and timers still running move back to it). Time stands still while events are handled;
// when a wait finds nothing to handle, even after a short real pause for bytes still on their
// way through the system, time jumps to the next timer or the wait's deadline.
class VirtualClock : public Clock {
public:
    VirtualClock();
    ~VirtualClock() override;
    VirtualClock(const VirtualClock&) = delete;
    VirtualClock& operator=(const VirtualClock&) = delete;

    double Now() const override;
    void RunUntil(const std::function<bool()>& done, double deadline) override;
    void Sleep(double seconds) override; // time moves on; due timers fire at the next wait
    void Arm(ClockTimer& timer, double at) override;
    void Disarm(ClockTimer& timer) override;

private:
    bool HandleRealEvents();
    void AdvanceToNextEvent(double deadline);
    void FireDueTimers();

    std::int64_t now_; // nanoseconds
    std::multimap<std::int64_t, ClockTimer*> timers_;
    Clock* previous_;
};

} // namespace orvix
