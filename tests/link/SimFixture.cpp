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
    aktSensor = 0;
    if (link == Link::Tcp) {
        ASSERT_TRUE(sim.listenTcp()) << sim.errorString().toStdString();
        comprotocol = kLinkTcpIp;
        ipBuf = QStringLiteral("127.0.0.1");
        portNum = sim.tcpPort();
        const LinkOpen link = InitTCP_IP();
        ASSERT_TRUE(link.opened) << link.errorText.toStdString();
        ASSERT_EQ(tcpcon, 1);
    } else {
        ASSERT_TRUE(sim.openPty()) << sim.errorString().toStdString();
        writeComPorts(QStringLiteral("COM%1 = %2\n").arg(kSimComPort).arg(sim.ptyPath()));
        comprotocol = kLinkRS232;
        comport = kSimComPort;
        const LinkOpen link = InitRS232();
        ASSERT_TRUE(link.opened) << link.errorText.toStdString();
        ASSERT_EQ(ret, 0);
    }
    sim.clearReceived();
}

void SimTest::connectSlot(int slot) {
    if (!sim.tcpPort()) {
        ASSERT_TRUE(sim.listenTcp()) << sim.errorString().toStdString();
    }
    ipBufSens[slot] = QStringLiteral("127.0.0.1");
    portNumSens[slot] = sim.tcpPort();
    enableSensor[slot] = 1;
    aktSensor = slot;
    ASSERT_TRUE(InitTCP_IP().opened);
    ASSERT_EQ(tcpconSens[slot], 1);
}

} // namespace orvix
