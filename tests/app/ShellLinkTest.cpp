// The shell's close callbacks and reports against a simulated sensor on loopback TCP.
#include "app/Shell.h"
#include "app/ToolMainPanel.h"
#include "base/AppState.h"
#include "base/Clock.h"
#include "base/EventWait.h"
#include "config/ProdParaConfPanel.h"
#include "config/SensConfPanel.h"
#include "link/InterfacePanel.h"
#include "link/SensorLink.h"
#include "link/TcpLink.h"
#include "monitor/MainPanel.h"
#include "monitor/SensorViewPanel.h"
#include "protocol/Exchange.h"
#include "sim/SensorSim.h"
#include "tests/support/TempHome.h"
#include "toolkit/Panels.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTimer>

using namespace orvix;

namespace {

// Each test starts the program and has the simulator listen on TCP port 0, then reads the port it
// got back through tcpPort(). Teardown disconnects TCP before unloading the panels, so no link
// outlives its panels.
class ShellLinkTest : public OrvixTest {
protected:
    void SetUp() override {
        ASSERT_EQ(StartProgram(), 0);
        ASSERT_TRUE(sim.listenTcp(0));
    }
    void TearDown() override {
        DisconnectTcpIp();
        UnloadPanels();
    }

    // Opens the scope connection to the simulator, as a connection attempt does.
    void connectScope() {
        // This points the scope link at the simulator on loopback. Every connection in these tests
        // goes to that single simulator, which counts the clients it holds.
        links.scope().settings = {kLinkTcpIp, 1, QStringLiteral("127.0.0.1"), sim.tcpPort()};
        ASSERT_TRUE(InitTCP_IP(links.scope()).opened);
        ASSERT_TRUE(links.scope().tcpOpen);
    }

    // Connects monitoring slot `slot` to the simulator, as the start of a run does.
    void connectSlot(int slot) {
        // The slot is enabled before it connects; the server-loss test then expects this flag to
        // be back at 0.
        Links()[slot].enableSensor = 1;
        links[slot].settings = {kLinkTcpIp, 1, QStringLiteral("127.0.0.1"), sim.tcpPort()};
        ASSERT_TRUE(InitTCP_IP(links[slot]).opened);
    }

    SensorLinks links;
    VirtualClock clock;
    SensorSim sim;
};

// Closing the sensor popup leaves the scope link open, while closing the product parameter popup
// closes it. Each close shows an INFO! popup, so its title is expected before the close.
TEST_F(ShellLinkTest, ClosingTheProductParameterPopupClosesTheConnectionsTheOthersDoNot) {
    connectScope();
    panels().mainpanel->itemConfSensors->trigger();
    popups.expect("INFO!");
    panels().sensconfpanel->close();
    EXPECT_TRUE(links.scope().tcpOpen);

    panels().mainpanel->itemConfProductParameters->trigger();
    popups.expect("INFO!");
    panels().prodparaconfpanel->close();
    EXPECT_FALSE(links.scope().tcpOpen);
}

// The tools item takes its link type, host and port from the connection page's fields, so they are
// set before it is triggered.
TEST_F(ShellLinkTest, ClosingTheToolWindowDuringAContinuousReadStopsItAndDisconnects) {
    // The tools item connects with the settings of the connection page.
    panels().interfacepanel->linkSelector->setCurrentIndex(kLinkTcpIp);
    panels().interfacepanel->hostField->setEditText(QStringLiteral("127.0.0.1"));
    panels().interfacepanel->portNumber->setText(QString::number(sim.tcpPort()));
    panels().mainpanel->itemScopeTool->trigger();
    ASSERT_TRUE(links.scope().tcpOpen);
    int frames = 0;
    // The operator closes the window while frames are being shown.
    const ExchangeOutcome outcome = GetData([&](const Reading&) {
        if (++frames == 3)
            panels().toolmainpanel->close();
    });
    EXPECT_TRUE(outcome.done()); // stopped, not failed
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(poll, 0);
    EXPECT_FALSE(links.scope().tcpOpen);
    EXPECT_TRUE(panels().mainpanel->isVisible());
    EXPECT_FALSE(panels().toolmainpanel->isVisible());
}

TEST_F(ShellLinkTest, ClosingTheMainWindowEndsTheProgramAndEveryConversation) {
    ASSERT_NO_FATAL_FAILURE(connectScope());
    ASSERT_NO_FATAL_FAILURE(connectSlot(3));
    // The simulator is given 2 seconds to see both links connect, the scope and slot 3, before the
    // close.
    ASSERT_TRUE(WaitUntil([&] { return sim.tcpClients() == 2; }, 2.0));
    // The close is queued with a zero delay so that it runs inside the event loop exec() starts;
    // exec() is expected to return 0.
    QTimer::singleShot(0, [] { panels().mainpanel->close(); });
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_FALSE(links.scope().tcpOpen);
    EXPECT_FALSE(links[3].tcpOpen);
    EXPECT_TRUE(WaitUntil([&] { return sim.tcpClients() == 0; }, 2.0));
}

// After the simulator drops its clients, slot 6 must notice on its own: its link closes, it is
// disabled, and its view shows the message. Slot 2 on the other view keeps an empty status.
TEST_F(ShellLinkTest, ASlotWhoseServerGoesAwayShowsItOnItsView) {
    ASSERT_NO_FATAL_FAILURE(connectSlot(6));
    sim.dropTcpClients();
    EXPECT_TRUE(WaitUntil([&] { return !links[6].tcpOpen; }, 2.0));
    EXPECT_EQ(Links()[6].enableSensor, 0);
    EXPECT_EQ(panels().sens5678panel->slotGroup(6).status->text(), "Sensor is Disconnected.");
    EXPECT_TRUE(panels().sens1234panel->slotGroup(2).status->text().isEmpty());
}

} // namespace
