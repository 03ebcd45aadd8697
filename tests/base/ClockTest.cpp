// The waits and pauses on the virtual clock of the tests and on the real clock: limits,
// the unlimited wait, long limits, nesting, timers, and a real wait that does not spin.
#include "base/Clock.h"
#include "base/AppState.h"
#include "base/EventWait.h"
#include "tests/support/VirtualTime.h"

#include <QCoreApplication>
#include <QList>
#include <QTimer>
#include <cmath>
#include <gtest/gtest.h>
#include <sys/resource.h>

using namespace orvix;

namespace orvix {

// Google Test finds this overload by argument lookup and uses it to print a WaitResult in failure
// messages. It indexes the names by kind(), so the array must stay in the order of the values
// kind() returns.
void PrintTo(WaitResult result, std::ostream* out) {
    static const char* const names[] = {"Done", "TimedOut", "Nested"};
    *out << names[result.kind()];
}

} // namespace orvix

namespace {

// One clock rounding step is the tolerance of the timing checks. kDay lets the unlimited wait ask
// for thirty days of virtual time.
constexpr double kTick = kClockRounding;
constexpr double kDay = 24 * 3600.0;

// Sums the user and system processor time of the whole process, each timeval turned into seconds:
// 2 s and 500000 µs give 2.5. The result of getrusage is not checked; usage starts zeroed.
double ProcessCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Each test of this fixture runs on the virtual clock for as long as the member lives. Tests
// declared with plain TEST run on the real clock.
class VirtualClockTest : public ::testing::Test {
protected:
    VirtualClock clock;
};

} // namespace

// The condition never holds, so the wait times out. Its loop record shows an elapsed time just
// over 3.0 but under one tick past it, starting where the test read the clock.
TEST_F(VirtualClockTest, AWaitEndsJustPastItsLimitWhenNothingHappens) {
    const double start = Timer();
    EXPECT_EQ(WaitUntil([] { return false; }, 3.0), WaitResult::TimedOut);
    EXPECT_GT(CurrentWaitLoop().tdiff, 3.0);
    EXPECT_LT(CurrentWaitLoop().tdiff, 3.0 + kTick);
    EXPECT_NEAR(CurrentWaitLoop().tstart, start, kTick);
    EXPECT_NEAR(Timer() - start, 3.0, kTick);
}

TEST_F(VirtualClockTest, AWaitEndsWhenATimerOnTheClockMakesItTrue) {
    bool done = false;
    ClockTimer timer([&] { done = true; });
    timer.start(1.5);
    EXPECT_TRUE(timer.isActive());
    EXPECT_EQ(WaitUntil([&] { return done; }, 3.0), WaitResult::Done);
    EXPECT_NEAR(CurrentWaitLoop().tdiff, 1.5, kTick);
    EXPECT_FALSE(timer.isActive());
}

// Time stands still while there are events to handle.
TEST_F(VirtualClockTest, EventsThatAreDueRunWithoutMovingTime) {
    // The second zero-time timer is queued from inside the first. Both run, and the clock reads
    // exactly as before, not merely within a tick.
    int handled = 0;
    QTimer::singleShot(0, [&] {
        ++handled;
        QTimer::singleShot(0, [&] { ++handled; });
    });
    const double start = Timer();
    EXPECT_TRUE(WaitUntil([&] { return handled == 2; }, 3.0));
    EXPECT_EQ(Timer(), start);
}

// Timers started in the order 0.3, 0.1, 0.2 fire at 0.1 and 0.3, in due order, and the stopped one
// never fires. The pause still lasts its full 0.5.
TEST_F(VirtualClockTest, APausePassesItsTimeAndRunsTheTimersDueInOrder) {
    const double start = Timer();
    QList<double> fired;
    ClockTimer late([&] { fired << Timer() - start; });
    ClockTimer early([&] { fired << Timer() - start; });
    ClockTimer never([&] { ADD_FAILURE() << "stopped timers do not fire"; });
    late.start(0.3);
    early.start(0.1);
    never.start(0.2);
    never.stop();
    EXPECT_EQ(Delay(0.5), WaitResult::Done);
    ASSERT_EQ(fired.size(), 2);
    EXPECT_NEAR(fired[0], 0.1, kTick);
    EXPECT_NEAR(fired[1], 0.3, kTick);
    EXPECT_GE(Timer() - start, 0.5 - kTick);
    EXPECT_LT(Timer() - start, 0.5 + kTick);
}

// The pause moves virtual time past the 0.1 timer without running it or the queued zero-time
// event. The following wait runs both at once, and time stays at 0.2.
TEST_F(VirtualClockTest, APauseWithoutEventsPassesItsTimeAndHandlesNothing) {
    bool handled = false;
    bool fired = false;
    QTimer::singleShot(0, [&] { handled = true; });
    ClockTimer timer([&] { fired = true; });
    timer.start(0.1);
    const double start = Timer();
    PauseWithoutEvents(0.2);
    EXPECT_NEAR(Timer() - start, 0.2, kTick);
    EXPECT_FALSE(handled);
    EXPECT_FALSE(fired);
    // The next wait catches up at once.
    EXPECT_EQ(WaitUntil([&] { return handled && fired; }, 1.0), WaitResult::Done);
    EXPECT_NEAR(Timer() - start, 0.2, kTick);
}

// On the real clock the pause takes wall time and leaves the posted event in the queue until
// processEvents dispatches it.
TEST(RealClockTest, APauseWithoutEventsTakesItsTimeAndHandlesNothing) {
    bool handled = false;
    QTimer::singleShot(0, [&] { handled = true; });
    const double start = Timer();
    PauseWithoutEvents(0.05);
    EXPECT_GE(Timer() - start, 0.05 - kTick);
    EXPECT_FALSE(handled);
    QCoreApplication::processEvents();
    EXPECT_TRUE(handled);
}

// A timer inside the outer wait asks for a wait and a pause, and both come back Nested. The outer
// wait is still reported as in progress, and its tdiff is measured to its own end at 0.02.
TEST_F(VirtualClockTest, AWaitOrPauseAskedForInsideAWaitIsReportedAsNested) {
    QList<WaitResult> inner;
    bool insideSaw = false;
    double innerTstart = 0.0;
    ClockTimer during([&] {
        insideSaw = WaitInProgress();
        innerTstart = CurrentWaitLoop().tstart;
        inner << WaitUntil([] { return false; }, 10.0) << Delay(1.0);
    });
    during.start(0.01);
    bool outerDone = false;
    ClockTimer end([&] { outerDone = true; });
    end.start(0.02);
    EXPECT_EQ(WaitUntil([&] { return outerDone; }, 5.0), WaitResult::Done);
    EXPECT_TRUE(insideSaw);
    EXPECT_EQ(inner, (QList<WaitResult>{WaitResult::Nested, WaitResult::Nested}));
    EXPECT_EQ(CurrentWaitLoop().tstart, innerTstart)
        << "the refused wait leaves the running one's start";
    EXPECT_NEAR(CurrentWaitLoop().tdiff, 0.02, kTick);
    EXPECT_FALSE(WaitInProgress());
}

TEST_F(VirtualClockTest, AWaitInsideAPauseIsNested) {
    WaitResult inner = WaitResult::Done;
    ClockTimer during([&] { inner = WaitUntil([] { return true; }, 1.0); });
    during.start(0.1);
    Delay(0.2);
    EXPECT_EQ(inner, WaitResult::Nested);
}

// A paused run waits for the operator, however long that takes.
TEST_F(VirtualClockTest, AnUnlimitedWaitEndsOnlyWithItsCondition) {
    bool resumed = false;
    ClockTimer operatorReturns([&] { resumed = true; });
    operatorReturns.start(30 * kDay);
    EXPECT_EQ(WaitUntil([&] { return resumed; }, kWaitForever), WaitResult::Done);
    EXPECT_NEAR(CurrentWaitLoop().tdiff, 30 * kDay, kTick);
}

// 4e6 seconds is 4e9 milliseconds, above 2147483647, the largest signed 32-bit value. The wait
// must still time out just past the limit.
TEST_F(VirtualClockTest, LimitsBeyondAMillisecondCountDoNotOverflow) {
    const double limit = 4e6; // more milliseconds than a 32-bit count holds
    EXPECT_EQ(WaitUntil([] { return false; }, limit), WaitResult::TimedOut);
    EXPECT_GT(CurrentWaitLoop().tdiff, limit);
    EXPECT_LT(CurrentWaitLoop().tdiff, limit + 1e-3);
}

// Zero, negative and NaN limits all time out at once, with less than a tick elapsed.
TEST_F(VirtualClockTest, LimitsThatAreNoTimeEndAtOnce) {
    for (double limit : {0.0, -5.0, std::nan("")}) {
        EXPECT_EQ(WaitUntil([] { return false; }, limit), WaitResult::TimedOut) << limit;
        EXPECT_LT(CurrentWaitLoop().tdiff, kTick) << limit;
    }
}

// The timer starts while a VirtualClock exists and is still active after that clock is destroyed.
// It then fires on real time within the five-second limit.
TEST(ClockTimerTest, TimersRunningWhenTheVirtualClockEndsMoveToTheRealClock) {
    bool fired = false;
    ClockTimer timer([&] { fired = true; });
    {
        VirtualClock clock;
        timer.start(0.05);
    }
    EXPECT_TRUE(timer.isActive());
    EXPECT_TRUE(WaitUntil([&] { return fired; }, 5.0));
}

// A limit of 1e9 seconds must not delay the end: the 20 ms single-shot ends the wait well under
// five seconds.
TEST(RealClockTest, AWaitEndsAsSoonAsAnEventSatisfiesIt) {
    bool done = false;
    QTimer::singleShot(20, [&] { done = true; });
    EXPECT_EQ(WaitUntil([&] { return done; }, 1e9), WaitResult::Done);
    EXPECT_LT(CurrentWaitLoop().tdiff, 5.0);
}

// Waiting blocks in the event dispatcher: over a second of waits and pauses the process uses
// a few milliseconds of processor time, even with a limit too far off for a timer's count.
TEST(RealClockTest, WaitsAndPausesDoNotSpin) {
    bool done = false;
    ClockTimer event([&] { done = true; });
    const double cpuBefore = ProcessCpuSeconds();
    const double start = Timer();
    event.start(0.5);
    // 1e7 seconds is 1e10 milliseconds. The waits of 0.5, 0.25 and 0.25 s add up to the one second
    // checked below.
    EXPECT_EQ(WaitUntil([&] { return done; }, 1e7), WaitResult::Done);
    EXPECT_EQ(WaitUntil([] { return false; }, 0.25), WaitResult::TimedOut);
    EXPECT_EQ(Delay(0.25), WaitResult::Done);
    EXPECT_GE(Timer() - start, 1.0 - kTick);
    EXPECT_LT(ProcessCpuSeconds() - cpuBefore, 0.1);
}
