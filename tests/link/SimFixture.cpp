/*
 * Builds the simulated sensor's faults and the SimTest setup. Each fault builder sets only its own
 * case's fields on a default SimFaults. SimTest makes a virtual clock unless real time is asked
 * for, opens the scope connection and checks it by link kind, and connects further TCP slots to
 * the simulator. Its destructor closes the simulator's COM port in every test, serial or not.
 */
#include "tests/link/SimFixture.h"

#include "link/SerialLink.h"
#include "link/TcpLink.h"
#include "protocol/Exchange.h"

namespace orvix {

SimFaults ReplyInPieces(const QList<int>& sizes) {
    SimFaults faults;
    faults.pieces = sizes;
    return faults;
}

SimFaults SurplusBytes(int count) {
    SimFaults faults;
    faults.surplusBytes = count;
    return faults;
}

SimFaults ShortReply(int bytes) {
    SimFaults faults;
    faults.shortReply = bytes;
    return faults;
}

SimFaults WrongMarkerOn(u16 command) {
    SimFaults faults;
    faults.wrongMarker = true;
    faults.onlyCommand = command;
    return faults;
}

SimFaults CorruptWordOn(int word, u16 command) {
    SimFaults faults;
    faults.corruptWord = word;
    faults.onlyCommand = command;
    return faults;
}

SimFaults SilentThenHangUp() {
    SimFaults faults;
    faults.noReply = true;
    faults.disconnectAfter = 1;
    return faults;
}

SimTest::SimTest(Time time) {
    if (time == Time::Virtual)
        clock.emplace();
}

SimTest::~SimTest() {
    CloseCom(kSimComPort);
}

void SimTest::open(Link link) {
    ASSERT_NO_FATAL_FAILURE(OpenScopeToSim(sim, link, home));
    if (link == Link::Tcp) {
        ASSERT_TRUE(scope.tcpOpen);
    } else {
        ASSERT_EQ(scope.openResult, 0);
    }
}

void SimTest::connectSlot(int slot) {
    // A port of zero means the simulator is not listening yet, so the first slot connected starts
    // its server.
    if (!sim.tcpPort()) {
        ASSERT_TRUE(sim.listenTcp()) << sim.errorString().toStdString();
    }
    SensorLink& link = links[slot];
    link.settings.protocol = kLinkTcpIp;
    link.settings.host = QStringLiteral("127.0.0.1");
    link.settings.port = sim.tcpPort();
    Links()[slot].enableSensor = 1;
    ASSERT_TRUE(InitTCP_IP(link).opened);
    ASSERT_TRUE(link.tcpOpen);
}

} // namespace orvix
