// The tool window with its pages loaded and a simulated sensor on the scope connection, over
// loopback TCP or over the simulator's pty mapped to a COM port, in virtual time. Controls
// are found by their accessible names, as a screen reader or UI automation finds them.
#pragma once

#include "base/Clock.h"
#include "sim/SensorSim.h"
#include "tests/support/TempHome.h"

#include <QWidget>
#include <gtest/gtest.h>
#include <ostream>

namespace orvix {

enum class Link { Tcp, Serial };

inline std::ostream& operator<<(std::ostream& out, Link link) {
    return out << (link == Link::Tcp ? "Tcp" : "Serial");
}

// The control of kind T named `name` in `window`; fails the test when there is none.
template <typename T> T* Named(const QWidget* window, const QString& name) {
    for (T* control : window->findChildren<T*>())
        if (control->accessibleName() == name)
            return control;
    ADD_FAILURE() << "no control named " << name.toStdString();
    return nullptr;
}

class ScopeTest : public OrvixTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens the scope connection to the simulator; use with ASSERT_NO_FATAL_FAILURE.
    void open(Link link);

    VirtualClock clock; // before the simulator, whose timers run on it
    SensorSim sim;
};

} // namespace orvix
