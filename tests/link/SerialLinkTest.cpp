// The serial link against the simulator's pty: a device that vanishes while its port is
// open, and bytes that arrive while no exchange waits.
#include "link/SerialLink.h"
#include "base/EventWait.h"
#include "protocol/Commands.h"
#include "protocol/ConnectionCheck.h"
#include "protocol/Exchange.h"
#include "protocol/FrameCodec.h"
#include "tests/link/SimFixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTimer>

#include <sys/resource.h>

using namespace orvix;

namespace {

double ProcessCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// What the event loop does over `seconds` of real time in which nothing should happen: how
// often it woke up and how much processor time the process used. A loop that spins on a
// dead device wakes thousands of times and uses about a core.
struct Idle {
    int wakeUps = 0;
    double cpuSeconds = 0.0;
};

Idle IdleFor(double seconds) {
    const double cpuBefore = ProcessCpuSeconds();
    QTimer end;
    end.setSingleShot(true);
    end.start(static_cast<int>(seconds * 1000));
    Idle idle;
    while (end.isActive()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        ++idle.wakeUps;
    }
    idle.cpuSeconds = ProcessCpuSeconds() - cpuBefore;
    return idle;
}

class SerialLinkTest : public SimTest {
protected:
    void mapSimulator() {
        writeComPorts(QStringLiteral("COM%1 = %2\n").arg(kSimComPort).arg(sim.ptyPath()));
    }
};

} // namespace

TEST_F(SerialLinkTest, VanishedDeviceIsClosedAndReportedAndTheNextOpenTriesAgain) {
    ASSERT_NO_FATAL_FAILURE(open(Link::Serial));
    QSignalSpy lost(&ComEvents(), &ComPortEvents::deviceLost);
    sim.unplugSerial();

    ASSERT_TRUE(WaitUntil([] { return ComPortStatus(kSimComPort) == kComDeviceLost; }, 2.0));
    ASSERT_EQ(lost.size(), 1);
    EXPECT_EQ(lost.at(0).at(0).toInt(), kSimComPort);
    EXPECT_EQ(GetInQLen(kSimComPort), kComDeviceLost);
    EXPECT_EQ(RS232ErrorText(kComDeviceLost), "Device disconnected");

    // Nothing watches the dead device any more, so the program idles.
    const Idle idle = IdleFor(0.5);
    EXPECT_LT(idle.wakeUps, 50);
    EXPECT_LT(idle.cpuSeconds, 0.05);
    EXPECT_EQ(lost.size(), 1);

    // The sensor is back, on a new device mapped to the same port number.
    ASSERT_TRUE(sim.openPty()) << sim.errorString().toStdString();
    mapSimulator();
    ASSERT_TRUE(InitRS232(scope).opened) << scope.error.toStdString();
    ASSERT_EQ(scope.openResult, 0);
    EXPECT_EQ(ComPortStatus(kSimComPort), 0);
    FillTxBuf(kCmdDataFrame, 0, 0, 0);
    EXPECT_TRUE(GetDataFrame(scope).done());
    EXPECT_EQ(scope.outstanding, 0);
    EXPECT_EQ(FrameWord(scope.received.data(), 1), kCmdDataFrame);
}

TEST_F(SerialLinkTest, ExchangeAfterAFullQueueOfUnrequestedFramesGetsItsReply) {
    ASSERT_NO_FATAL_FAILURE(open(Link::Serial));
    sim.setTriggerPeriod(3600 * 1000); // the test triggers the sensor itself
    FillTxBuf(kCmdAutoSend, kAutoSendOn, 0, 0);
    WriteFrameToCom(scope);
    ASSERT_TRUE(WaitUntil([&] { return sim.model().autoSend(); }, 2.0));

    // Forty frames come while nothing is asked: more than the input queue holds.
    constexpr int kFrames = 40;
    static_assert(kFrames * kFrameBytes > kComQueueBytes);
    for (int i = 0; i < kFrames; ++i)
        sim.trigger();
    EXPECT_TRUE(WaitUntil([] { return GetInQLen(kSimComPort) >= kComQueueBytes; }, 2.0));
    // The program idles on: the bytes beyond the full queue are noticed too.
    ProcessSystemEvents();
    ProcessSystemEvents();
    EXPECT_EQ(GetInQLen(kSimComPort), kComQueueBytes);

    // The connection check stops the sending and is answered at once.
    EXPECT_TRUE(CheckConfComLine(scope).done());
    EXPECT_FALSE(sim.model().autoSend());
    EXPECT_EQ(scope.outstanding, 0);
    EXPECT_EQ(VersionText(scope.version).toStdString(), sim.model().identification().toStdString());
    EXPECT_EQ(sim.commands(), (QList<u16>{kCmdAutoSend, kCmdAutoSend, kCmdIdentify}));
}
