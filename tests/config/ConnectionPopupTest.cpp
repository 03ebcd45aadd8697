#include "base/AppState.h"
#include "base/EventWait.h"
#include "link/ScopeHooks.h"
#include "link/TcpLink.h"
#include "sim/SensorSim.h"
#include "tests/config/PanelsFixture.h"

#include <QTcpServer>

using namespace orvix;

namespace {

constexpr char kIdentification[] = "ORVIX GLOSS SENSOR 12";

class ConnectionPopupTest : public ConfigurationPanelsTest {
protected:
    void SetUp() override {
        ConfigurationPanelsTest::SetUp();
        scopeHooks.showConfStatus = [](const QString& text) {
            comconfpanel->status->setText(text);
        };
        comconfpanel->linkKind->setCurrentIndex(1);
        comconfpanel->address->setEditText(QStringLiteral("127.0.0.1"));
    }
    void TearDown() override {
        DisconnectTcpIp();
        scopeHooks = {};
        ConfigurationPanelsTest::TearDown();
    }
};

} // namespace

TEST_F(ConnectionPopupTest, TryOverTcpShowsTheIdentificationAndClosesTheConnections) {
    SensorSim sim;
    sim.model().setIdentification(kIdentification);
    ASSERT_TRUE(sim.listenTcp());
    // A monitoring slot left connected from a run is closed by the try.
    enableSensor[2] = 1;
    ipBufSens[2] = QStringLiteral("127.0.0.1");
    portNumSens[2] = sim.tcpPort();
    aktSensor = 2;
    InitTCP_IP();
    ASSERT_EQ(tcpconSens[2], 1);

    comconfpanel->portNumber->setText(QString::number(sim.tcpPort()) + "x");
    comconfpanel->tryToConnect->click();

    EXPECT_EQ(comconfpanel->status->text(), kIdentification);
    EXPECT_TRUE(comconfpanel->tryToConnect->isEnabled());
    EXPECT_EQ(portNum, sim.tcpPort()) << "digits up to the first other sign";
    EXPECT_EQ(aktSensor, 0);
    EXPECT_EQ(tcpcon, 0);
    EXPECT_EQ(tcpconSens[2], 0);
    EXPECT_TRUE(sim.commands().contains(7));
    EXPECT_TRUE(WaitUntil([&] { return sim.tcpClients() == 0; }, 2.0));
}

TEST_F(ConnectionPopupTest, TryAgainstAClosedPortShowsTimeout) {
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const quint16 deadPort = closed.serverPort();
    closed.close();
    comconfpanel->portNumber->setText(QString::number(deadPort));
    comconfpanel->tryToConnect->click();
    EXPECT_EQ(comconfpanel->status->text(), "TIMEOUT");
    EXPECT_EQ(tcpcon, 0);
    EXPECT_TRUE(comconfpanel->tryToConnect->isEnabled());
}
