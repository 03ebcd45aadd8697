// The shell's close callbacks against a simulated sensor on loopback TCP.
#include "app/Shell.h"
#include "app/ToolMainPanel.h"
#include "base/AppState.h"
#include "config/ProdParaConfPanel.h"
#include "config/SensConfPanel.h"
#include "link/ScopeHooks.h"
#include "link/TcpLink.h"
#include "monitor/MainPanel.h"
#include "protocol/Exchange.h"
#include "sim/SensorSim.h"
#include "tests/support/TempHome.h"
#include "toolkit/Panels.h"

#include <QAction>

using namespace orvix;

namespace {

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
        comprotocol = kLinkTcpIp;
        ipBuf = QStringLiteral("127.0.0.1");
        portNum = sim.tcpPort();
        aktSensor = 0;
        InitTCP_IP();
        ASSERT_EQ(tcpcon, 1);
    }

    SensorSim sim;
};

TEST_F(ShellLinkTest, ClosingTheProductParameterPopupClosesTheConnectionsTheOthersDoNot) {
    connectScope();
    mainpanel->itemConfSensors->trigger();
    popups.expect("INFO!");
    sensconfpanel->close();
    EXPECT_EQ(tcpcon, 1);

    mainpanel->itemConfProductParameters->trigger();
    popups.expect("INFO!");
    prodparaconfpanel->close();
    EXPECT_EQ(tcpcon, 0);
}

TEST_F(ShellLinkTest, ClosingTheToolWindowDuringAContinuousReadStopsItAndDisconnects) {
    connectScope();
    mainpanel->itemScopeTool->trigger();
    int frames = 0;
    // The operator closes the window while frames are being shown.
    scopeHooks.showData = [&] {
        if (++frames == 3)
            toolmainpanel->close();
    };
    GetData(); // returns once the close has cleared poll
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(poll, 0);
    EXPECT_EQ(tcpcon, 0);
    EXPECT_TRUE(mainpanel->isVisible());
    EXPECT_FALSE(toolmainpanel->isVisible());
}

} // namespace
