/*
 * Drives the connection panel's try button against a simulated sensor over TCP and over a serial
 * pseudo-terminal, and against a closed port and a device path that does not exist. It checks the
 * status text in the connection panel and the data and interface panels, and whether the links are
 * closed afterwards. Setup selects link kind 1 with the loopback address, and teardown calls
 * DisconnectTcpIp, so each test starts and ends without an open TCP link. Serial ports are mapped
 * to device paths through a ComPorts.cfg file written into the test home.
 */
#include "base/AppState.h"
#include "base/Clock.h"
#include "base/EventWait.h"
#include "link/InterfacePanel.h"
#include "link/SensorLink.h"
#include "link/SerialLink.h"
#include "link/TcpLink.h"
#include "scope/DataPanel.h"
#include "sim/SensorSim.h"
#include "tests/config/PanelsFixture.h"

#include <QFile>
#include <QTcpServer>

using namespace orvix;

namespace {

constexpr char kIdentification[] = "ORVIX GLOSS SENSOR 12";

class ConnectionPopupTest : public ConfigurationPanelsTest {
protected:
    void SetUp() override {
        ConfigurationPanelsTest::SetUp();
        panels().comconfpanel->linkKind->setCurrentIndex(1);
        panels().comconfpanel->address->setEditText(QStringLiteral("127.0.0.1"));
    }
    void TearDown() override {
        DisconnectTcpIp();
        ConfigurationPanelsTest::TearDown();
    }

    SensorLinks links;
    VirtualClock clock;
};

} // namespace

TEST_F(ConnectionPopupTest, TryOverTcpShowsTheIdentificationAndClosesTheConnections) {
    SensorSim sim;
    sim.model().setIdentification(kIdentification);
    ASSERT_TRUE(sim.listenTcp());
    // A monitoring slot left connected from a run is closed by the try.
    Links()[2].enableSensor = 1;
    links[2].settings = {kLinkTcpIp, 1, QStringLiteral("127.0.0.1"), sim.tcpPort()};
    // Slot 2 is opened directly through InitTCP_IP rather than by the try. Its closing therefore
    // shows that the try closes links other than its own.
    ASSERT_TRUE(InitTCP_IP(links[2]).opened);
    ASSERT_TRUE(links[2].tcpOpen);

    // The trailing "x" after the port digits checks that the try reads the port the way
    // PortNumberValue does.
    panels().comconfpanel->portNumber->setText(QString::number(sim.tcpPort()) + "x");
    panels().comconfpanel->tryToConnect->click();

    EXPECT_EQ(panels().comconfpanel->status->text(), kIdentification);
    EXPECT_TRUE(panels().comconfpanel->tryToConnect->isEnabled());
    EXPECT_EQ(links.scope().settings.port, sim.tcpPort()) << "digits up to the first other sign";
    EXPECT_FALSE(links.scope().tcpOpen);
    EXPECT_FALSE(links[2].tcpOpen);
    EXPECT_TRUE(sim.commands().contains(7));
    // The simulator's client count drops to 0 within two seconds only once both the try's
    // connection and slot 2's connection have been closed.
    EXPECT_TRUE(WaitUntil([&] { return sim.tcpClients() == 0; }, 2.0));
}

TEST_F(ConnectionPopupTest, TryAgainstAClosedPortShowsTimeout) {
    // Listening on port 0 takes a free port from the system, and closing the server at once leaves
    // a port on which connections are refused.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const quint16 deadPort = closed.serverPort();
    closed.close();
    panels().comconfpanel->portNumber->setText(QString::number(deadPort));
    panels().comconfpanel->tryToConnect->click();
    EXPECT_EQ(panels().comconfpanel->status->text(), "TIMEOUT");
    // The tooltip carries the address, the port and the refusal, while the status reads only
    // "TIMEOUT".
    EXPECT_EQ(panels().comconfpanel->status->toolTip(),
              QStringLiteral("127.0.0.1:%1: connection refused").arg(deadPort));
    EXPECT_EQ(panels().datapanel->status->text(), "FailedToConnect");
    EXPECT_EQ(panels().interfacepanel->status->text(), "FailedToConnect");
    EXPECT_FALSE(links.scope().tcpOpen);
    EXPECT_TRUE(panels().comconfpanel->tryToConnect->isEnabled());
}

TEST_F(ConnectionPopupTest, TryOverASerialPortShowsTheIdentification) {
    SensorSim sim;
    sim.model().setIdentification(kIdentification);
    ASSERT_TRUE(sim.openPty());
    QFile ports(home.file(QStringLiteral("ComPorts.cfg")));
    ASSERT_TRUE(ports.open(QIODevice::WriteOnly));
    // Maps COM4 to the simulator's pseudo-terminal. The expected command list shows the serial try
    // sending 50 and then 7, while the TCP test checks only for 7.
    ports.write(QStringLiteral("COM4 = %1\n").arg(sim.ptyPath()).toLocal8Bit());
    ports.close();
    panels().comconfpanel->linkKind->setCurrentIndex(0);
    panels().comconfpanel->comPort->setValue(4);
    panels().comconfpanel->tryToConnect->click();
    EXPECT_EQ(panels().comconfpanel->status->text(), kIdentification);
    EXPECT_TRUE(panels().comconfpanel->status->toolTip().isEmpty());
    EXPECT_EQ(sim.commands(), (QList<u16>{50, 7}));
    CloseCom(4);
}

// COM9 is mapped to a path that does not exist, so the open fails. The reason goes into the
// accessible description, while the other two panels show "Invalid port number".
TEST_F(ConnectionPopupTest, ASerialPortThatDoesNotOpenShowsItsTextAndTimeout) {
    panels().comconfpanel->linkKind->setCurrentIndex(0);
    panels().comconfpanel->comPort->setValue(9);
    QFile ports(home.file(QStringLiteral("ComPorts.cfg")));
    ASSERT_TRUE(ports.open(QIODevice::WriteOnly));
    ports.write("COM9 = /nonexistent/ttyORVIX\n");
    ports.close();
    panels().comconfpanel->tryToConnect->click();
    EXPECT_EQ(panels().comconfpanel->status->text(), "TIMEOUT");
    EXPECT_EQ(panels().comconfpanel->status->accessibleDescription(),
              "COM9: /nonexistent/ttyORVIX does not exist");
    EXPECT_EQ(panels().datapanel->status->text(), "Invalid port number");
    EXPECT_EQ(panels().interfacepanel->status->text(), "Invalid port number");
}
