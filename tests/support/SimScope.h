// The scope connection (slot 0) of a test opened straight to a simulated sensor: over
// loopback TCP, or over the simulator's pty mapped to a COM port in the test's ComPorts.cfg.
// Tests that include this link the simulator.
#pragma once

#include "base/AppState.h"
#include "link/SerialLink.h"
#include "link/TcpLink.h"
#include "protocol/Exchange.h"
#include "sim/SensorSim.h"
#include "tests/support/TempHome.h"

#include <QFile>
#include <gtest/gtest.h>
#include <ostream>

namespace orvix {

enum class Link { Tcp, Serial };

inline std::ostream& operator<<(std::ostream& out, Link link) {
    return out << (link == Link::Tcp ? "Tcp" : "Serial");
}

constexpr u16 kSimComPort = 7;

// ComPorts.cfg of the program directory maps kSimComPort to the simulator's pty; use with
// ASSERT_NO_FATAL_FAILURE.
inline void MapSimComPort(const TempHome& home, const SensorSim& sim) {
    QFile map(home.file(QStringLiteral("ComPorts.cfg")));
    ASSERT_TRUE(map.open(QIODevice::WriteOnly));
    map.write(QStringLiteral("COM%1 = %2\n").arg(kSimComPort).arg(sim.ptyPath()).toLocal8Bit());
}

// Opens the scope connection to `sim` over `link` and forgets the frames the simulator has
// seen so far; use with ASSERT_NO_FATAL_FAILURE.
inline void OpenScopeToSim(SensorSim& sim, Link link, const TempHome& home) {
    SensorLink& scope = Links().scope();
    if (link == Link::Tcp) {
        ASSERT_TRUE(sim.listenTcp()) << sim.errorString().toStdString();
        scope.settings.protocol = kLinkTcpIp;
        scope.settings.host = QStringLiteral("127.0.0.1");
        scope.settings.port = sim.tcpPort();
        const LinkOpen opened = InitTCP_IP(scope);
        ASSERT_TRUE(opened.opened) << opened.errorText.toStdString();
    } else {
        ASSERT_TRUE(sim.openPty()) << sim.errorString().toStdString();
        ASSERT_NO_FATAL_FAILURE(MapSimComPort(home, sim));
        scope.settings.protocol = kLinkRS232;
        scope.settings.comPort = kSimComPort;
        const LinkOpen opened = InitRS232(scope);
        ASSERT_TRUE(opened.opened) << opened.errorText.toStdString();
    }
    sim.clearReceived();
}

} // namespace orvix
