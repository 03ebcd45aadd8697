/*
 * Prepares each link test: every disconnect report is recorded by slot, target, poll and comecho
 * are reset and every monitoring sensor is disabled; afterwards DisconnectTcpIp runs and the hook
 * is removed.
 */
#include "tests/link/LinkFixture.h"

#include "base/AppState.h"
#include "link/SensorLink.h"
#include "link/TcpLink.h"

#include <QFile>

namespace orvix {

LinkTest::LinkTest() {
    sensorDisconnected.install([this](int slot) { disconnectedSlots << slot; });
    target = RAM;
    poll = 0;
    comecho = 0;
    for (int k = 1; k <= kSensorSlots; ++k)
        Links()[k].enableSensor = 0;
}

LinkTest::~LinkTest() {
    DisconnectTcpIp();
    sensorDisconnected.install(nullptr);
}

void LinkTest::writeComPorts(const QString& text) {
    QFile file(home.file(QStringLiteral("ComPorts.cfg")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toLocal8Bit());
}

} // namespace orvix
