#include "tests/link/LinkFixture.h"

#include "base/AppState.h"
#include "link/SensorSlots.h"
#include "link/TcpLink.h"

#include <QFile>

namespace orvix {

LinkTest::LinkTest() {
    scopeHooks = ScopeHooks{};
    scopeHooks.showStatus = [this](const QString& text) { statusTexts << text; };
    scopeHooks.showConfStatus = [this](const QString& text) { confStatusTexts << text; };
    scopeHooks.popupTimeout = [this] { ++timeouts; };
    scopeHooks.refreshPanels = [this] { ++panelRefreshes; };
    aktSensor = 0;
    target = RAM;
    poll = 0;
    comecho = 0;
    for (int k = 1; k <= kSensorSlots; ++k)
        enableSensor[k] = 0;
}

LinkTest::~LinkTest() {
    DisconnectTcpIp();
    scopeHooks = ScopeHooks{};
}

void LinkTest::writeComPorts(const QString& text) {
    QFile file(home.file(QStringLiteral("ComPorts.cfg")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toLocal8Bit());
}

} // namespace orvix
