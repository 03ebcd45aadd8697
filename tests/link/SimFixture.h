// The link tests against the simulated sensor, over loopback TCP or over the simulator's
// pty mapped to a COM port in the test's ComPorts.cfg. They run in virtual time unless a
// test asks for the real clock.
#pragma once

#include "base/Clock.h"
#include "sim/SensorSim.h"
#include "tests/link/LinkFixture.h"
#include "tests/support/SimScope.h"

#include <optional>

namespace orvix {

// Faults of the simulated sensor for the cases of the tests.
SimFaults ReplyInPieces(const QList<int>& sizes);
SimFaults SurplusBytes(int count);
SimFaults ShortReply(int bytes);
SimFaults WrongMarkerOn(u16 command);
SimFaults CorruptWordOn(int word, u16 command);
SimFaults SilentThenHangUp(); // the next frame gets no reply and the link closes

enum class Time { Virtual, Real };

class SimTest : public LinkTest {
protected:
    explicit SimTest(Time time = Time::Virtual);
    ~SimTest() override;

    // Opens the scope connection (slot 0) to the simulator; use with ASSERT_NO_FATAL_FAILURE.
    void open(Link link);
    // Points slot k at the simulator's TCP server, enables it and connects it.
    void connectSlot(int slot);

    // `count` copies of `command`.
    static QList<u16> Repeated(u16 command, int count) { return QList<u16>(count, command); }

    std::optional<VirtualClock> clock; // before the simulator, whose timers run on it
    SensorSim sim;
};

} // namespace orvix
