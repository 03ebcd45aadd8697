// The whole program started offscreen with a simulated sensor behind the tool window's
// connection page, over loopback TCP or the simulator's pty mapped to a COM port, in
// virtual time.
#pragma once

#include "base/Clock.h"
#include "sim/SensorSim.h"
#include "tests/support/SimScope.h"
#include "tests/support/TempHome.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace orvix {

class ScopeToolTest : public OrvixTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Sets the connection page to reach the simulator; use with ASSERT_NO_FATAL_FAILURE.
    void pointAt(Link link);
    // Sets the connection page to a TCP port nobody listens on.
    void pointAtDeadPort();

    // What the operator sees of the parameter page and the teach table: every value, the
    // trigger list's items, and which controls are dimmed.
    static QStringList ParaPageState();

    // `count` copies of `command`.
    static QList<u16> Repeated(u16 command, int count) { return QList<u16>(count, command); }

    VirtualClock clock; // before the simulator, whose timers run on it
    SensorSim sim;
};

} // namespace orvix
