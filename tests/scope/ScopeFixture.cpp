#include "tests/scope/ScopeFixture.h"

#include "app/ToolMainPanel.h"
#include "base/AppState.h"
#include "link/SerialLink.h"
#include "link/TcpLink.h"
#include "protocol/Exchange.h"
#include "scope/LiveHistory.h"
#include "toolkit/Panels.h"

#include <QFile>
#include <algorithm>

namespace orvix {

void ScopeTest::SetUp() {
    // The histories and scalings live as long as the program; each test starts a program.
    for (u16 s = 0; s < kSources; ++s)
        std::ranges::fill(HistoryOf(s), 0.0);
    scale = 0;
    scaleprof = 0;
    ScopeToolTest::SetUp();
    toolmainpanel->show();
}

void ScopeTest::open(Link link) {
    aktSensor = 0;
    if (link == Link::Tcp) {
        ASSERT_TRUE(sim.listenTcp()) << sim.errorString().toStdString();
        comprotocol = kLinkTcpIp;
        ipBuf = QStringLiteral("127.0.0.1");
        portNum = sim.tcpPort();
        const LinkOpen opened = InitTCP_IP();
        ASSERT_TRUE(opened.opened) << opened.errorText.toStdString();
    } else {
        ASSERT_TRUE(sim.openPty()) << sim.errorString().toStdString();
        QFile map(home.file(QStringLiteral("ComPorts.cfg")));
        ASSERT_TRUE(map.open(QIODevice::WriteOnly));
        map.write(QStringLiteral("COM%1 = %2\n").arg(kSimComPort).arg(sim.ptyPath()).toLocal8Bit());
        map.close();
        comprotocol = kLinkRS232;
        comport = kSimComPort;
        const LinkOpen opened = InitRS232();
        ASSERT_TRUE(opened.opened) << opened.errorText.toStdString();
    }
    sim.clearReceived();
}

} // namespace orvix
