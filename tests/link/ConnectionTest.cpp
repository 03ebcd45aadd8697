// The nine TCP conversations and the identification checks against the simulator.
#include "base/EventWait.h"
#include "link/SerialLink.h"
#include "link/TcpLink.h"
#include "protocol/ConnectionCheck.h"
#include "protocol/Exchange.h"
#include "protocol/FrameCodec.h"
#include "tests/link/SimFixture.h"

#include <QSerialPort>
#include <QTcpServer>

using namespace orvix;

namespace {

// The simulator is told to report this text, and the checks expect it back zero-filled to the full
// reply.
const QByteArray kIdentification = "ORVIX GLOSS 4711 TEST";

// Fills text with zero bytes up to 36; the 21-byte identification here gains 15 zeros, which is
// how the version field is expected to hold it.
QByteArray Padded(const QByteArray& text) {
    return text + QByteArray(36 - text.size(), '\0');
}

} // namespace

TEST_F(SimTest, ScopeConnectClosesEverySlotAndASlotConnectOnlyItsOwn) {
    for (int slot = 1; slot <= kSensorSlots; ++slot)
        ASSERT_NO_FATAL_FAILURE(connectSlot(slot));
    // The server may see the connections later than the links report them open, so its client
    // count is awaited rather than read at once.
    ASSERT_TRUE(WaitUntil([&] { return sim.tcpClients() == kSensorSlots; }, 2.0));

    // Indexed by slot number, so entry 0 stays unused.
    unsigned before[kSensorSlots + 1];
    for (int slot = 1; slot <= kSensorSlots; ++slot)
        before[slot] = links[slot].conversation;
    ASSERT_NO_FATAL_FAILURE(connectSlot(3));
    for (int slot = 1; slot <= kSensorSlots; ++slot) {
        EXPECT_TRUE(links[slot].tcpOpen) << slot;
        // True exactly for the untouched slots: slot 3's conversation number must change, and
        // every other slot's must stay.
        EXPECT_EQ(links[slot].conversation == before[slot], slot != 3) << slot;
    }
    EXPECT_TRUE(CheckConfComLine(links[1]).done()); // slot 1's conversation still carries frames
    EXPECT_EQ(links[1].outstanding, 0);

    // Opening the scope link over TCP to the same server must close every monitoring slot, so the
    // server ends with one client, the scope.
    scope.settings = {kLinkTcpIp, 1, QStringLiteral("127.0.0.1"), sim.tcpPort()};
    EXPECT_TRUE(InitTCP_IP(scope).opened);
    EXPECT_TRUE(scope.tcpOpen);
    for (int slot = 1; slot <= kSensorSlots; ++slot)
        EXPECT_FALSE(links[slot].tcpOpen) << slot;
    EXPECT_TRUE(WaitUntil([&] { return sim.tcpClients() == 1; }, 2.0));
}

TEST_F(SimTest, ServerClosingASlotsConversationDropsTheSensor) {
    ASSERT_NO_FATAL_FAILURE(connectSlot(2));
    // When the simulator hangs up, slot 2 must notice on its own: its link closes, its sensor is
    // disabled and the disconnect hook reports slot 2 exactly once.
    sim.dropTcpClients();
    EXPECT_TRUE(WaitUntil([this] { return !links[2].tcpOpen; }, 2.0));
    EXPECT_EQ(Links()[2].enableSensor, 0);
    EXPECT_EQ(disconnectedSlots, QList<int>{2});
}

// The configuration's test (slot 0) and the monitoring start (slots 1..8) over both links.
TEST_F(SimTest, ConnectionCheckTakesTheIdentification) {
    struct Case {
        const char* what;
        Link link;
        int slot;
    };
    // Set once for all cases; each case then opens its own link and clears what the simulator
    // received, so the commands seen are only this check's 50 then 7.
    sim.model().setIdentification(kIdentification);
    for (const Case& c :
         {Case{"slot 0 over TCP", Link::Tcp, 0}, Case{"slot 2 over TCP", Link::Tcp, 2},
          Case{"slot 5 over serial", Link::Serial, 5}}) {
        SCOPED_TRACE(c.what);
        if (c.link == Link::Serial)
            ASSERT_NO_FATAL_FAILURE(open(Link::Serial));
        else if (c.slot == 0)
            ASSERT_NO_FATAL_FAILURE(open(Link::Tcp));
        else
            ASSERT_NO_FATAL_FAILURE(connectSlot(c.slot));
        SensorLink& link = links[c.slot];
        // Protocol and port are set to match the link just opened, and the version is cleared so
        // the text compared must come from this check.
        link.settings.protocol = c.link == Link::Tcp ? kLinkTcpIp : kLinkRS232;
        link.settings.comPort = kSimComPort;
        link.version.clear();
        sim.clearReceived();
        // Both flags start at 1 to show that a successful check leaves them as they were, unlike
        // the failed scope identification below, which resets them.
        poll = 1;
        comecho = 1;
        const ExchangeOutcome outcome = CheckConfComLine(link);
        EXPECT_EQ(outcome.result, ExchangeResult::Done);
        EXPECT_EQ(link.outstanding, 0);
        EXPECT_EQ(link.version, Padded(kIdentification));
        EXPECT_EQ(VersionText(link.version), QString::fromLatin1(kIdentification));
        EXPECT_EQ(sim.commands(), (QList<u16>{50, 7}));
        EXPECT_EQ(poll, 1);
        EXPECT_EQ(comecho, 1);
    }
}

TEST_F(SimTest, ConnectionCheckOfASlotThatCouldNotConnectFails) {
    // A port taken from a listener that is closed at once has nobody listening, so the slot's
    // connect is refused.
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost, 0);
    const int deadPort = closed.serverPort();
    closed.close();
    links[6].settings = {kLinkTcpIp, 1, QStringLiteral("127.0.0.1"), deadPort};
    // With the sensor enabled, only the refused connect is left to explain why the check ends
    // before the identification wait.
    Links()[6].enableSensor = 1;
    EXPECT_FALSE(InitTCP_IP(links[6]).opened);
    const double start = Timer();
    EXPECT_FALSE(CheckConfComLine(links[6]).done());
    EXPECT_NE(links[6].outstanding, 0);
    EXPECT_LT(Timer() - start, kSlotIdWait) << "a sensor dropped from the run is not asked";
}

TEST_F(SimTest, ConnectionCheckOfASilentSensorTimesOut) {
    for (Link link : {Link::Tcp, Link::Serial}) {
        SCOPED_TRACE(::testing::PrintToString(link));
        ASSERT_NO_FATAL_FAILURE(open(link));
        SimFaults silent;
        silent.noReply = true;
        sim.setFaults(silent);
        // A known earlier value shows that a timed-out check keeps the old version.
        scope.version = "before";
        const ExchangeOutcome outcome = CheckConfComLine(scope);
        EXPECT_EQ(outcome.result, ExchangeResult::Timeout);
        EXPECT_EQ(outcome.cause, "no answer within 3 s");
        // The whole frame is still outstanding because the silent simulator sent no byte.
        EXPECT_EQ(scope.outstanding, kFrameBytes);
        EXPECT_EQ(scope.version, "before");
        EXPECT_GT(CurrentWaitLoop().tdiff, kSlotIdWait);
    }
}

TEST_F(SimTest, ScopeIdentificationShowsTheSensorsText) {
    sim.model().setIdentification(kIdentification);
    ASSERT_NO_FATAL_FAILURE(open(Link::Tcp));
    EXPECT_EQ(IdentifyScopeSensor(scope).result, ExchangeResult::Done);
    EXPECT_EQ(scope.version, Padded(kIdentification));
    EXPECT_EQ(sim.commands(), (QList<u16>{50, 7}));
}

TEST_F(SimTest, ScopeIdentificationWithoutAnswerIsAFailedExchange) {
    ASSERT_NO_FATAL_FAILURE(open(Link::Tcp));
    SimFaults silent;
    silent.noReply = true;
    sim.setFaults(silent);
    // Set to 1 so the expectations show the failed identification resets both to 0.
    poll = 1;
    comecho = 1;
    const ExchangeOutcome outcome = IdentifyScopeSensor(scope);
    EXPECT_EQ(outcome.result, ExchangeResult::Timeout);
    EXPECT_EQ(outcome.cause, "no answer within 5 s"); // the scope connection waits longer
    EXPECT_EQ(poll, 0);
    EXPECT_EQ(comecho, 0);
    EXPECT_GT(CurrentWaitLoop().tdiff, kScopeIdWait);
}

// A device another program holds, or another port number of this program: the open fails
// with the specified text, and the detail says who stands in the way.
TEST_F(SimTest, ASerialDeviceInUseIsNamedAsSuch) {
    // COM7 and COM8 both map to the simulator's pseudo-terminal in ComPorts.cfg, so two port
    // numbers name one device.
    ASSERT_TRUE(sim.openPty()) << sim.errorString().toStdString();
    const QString pty = sim.ptyPath();
    writeComPorts(QStringLiteral("COM7 = %1\nCOM8 = %1\n").arg(pty));
    {
        // Held only within this block: while it is open COM7 is refused with the other-program
        // cause, and leaving the block closes it so COM7 can open below.
        QSerialPort otherProgram(pty);
        ASSERT_TRUE(otherProgram.open(QIODevice::ReadWrite));
        scope.settings.comPort = 7;
        const LinkOpen refused = InitRS232(scope);
        EXPECT_FALSE(refused.opened);
        EXPECT_EQ(refused.errorText, "Cannot open port");
        EXPECT_EQ(refused.cause, QStringLiteral("COM7: %1 is in use by another program").arg(pty));
    }
    ASSERT_TRUE(InitRS232(scope).opened);
    // COM8 names the device COM7 now holds, so its refusal names COM7 of this program.
    links[3].settings.comPort = 8;
    const LinkOpen second = InitRS232(links[3]);
    EXPECT_FALSE(second.opened);
    EXPECT_EQ(second.cause, QStringLiteral("COM8: %1 is in use by COM7 of this program").arg(pty));
}

TEST_F(SimTest, OpeningTheOpenSerialPortAgainSucceeds) {
    ASSERT_NO_FATAL_FAILURE(open(Link::Serial));
    // Opening the already open scope port again reports success with openResult 0 and no error
    // text, and the port still carries command 5 through to a full reply.
    const LinkOpen again = InitRS232(scope);
    EXPECT_TRUE(again.opened);
    EXPECT_EQ(scope.openResult, 0);
    EXPECT_TRUE(again.errorText.isEmpty());
    FillTxBuf(5, 0, 0, 0);
    EXPECT_TRUE(GetDataFrame(scope).done());
    EXPECT_EQ(scope.outstanding, 0);
    EXPECT_EQ(sim.commands(), QList<u16>{5});
}
