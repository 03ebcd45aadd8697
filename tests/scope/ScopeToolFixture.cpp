/*
 * Fixture methods that start the whole program for each test. They point the connection page at
 * the simulator, over TCP or a pty mapped to a COM port, or at a TCP port with no listener.
 * ParaPageState renders the parameter page and the teach table as text lines for comparison.
 * TearDown closes both links before it unloads the panels.
 */
#include "tests/scope/ScopeToolFixture.h"

#include "app/Shell.h"
#include "link/InterfacePanel.h"
#include "link/SerialLink.h"
#include "link/TcpLink.h"
#include "protocol/Exchange.h"
#include "scope/ParaPanel.h"
#include "scope/TeachTablePanel.h"
#include "toolkit/Panels.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSlider>
#include <QSpinBox>
#include <QTcpServer>
#include <gtest/gtest.h>

namespace orvix {

void ScopeToolTest::SetUp() {
    // A nonzero return from StartProgram fails the test before any panel is used.
    ASSERT_EQ(StartProgram(), 0);
}

void ScopeToolTest::TearDown() {
    // Both link kinds are closed, whichever one the test used, before their panels are unloaded.
    DisconnectTcpIp();
    CloseCom(kSimComPort);
    UnloadPanels();
}

void ScopeToolTest::pointAt(Link link) {
    InterfacePanel* page = panels().interfacepanel;
    if (link == Link::Tcp) {
        // The simulator must be listening before its port is written into the page, because the
        // port number comes from the simulator.
        ASSERT_TRUE(sim.listenTcp()) << sim.errorString().toStdString();
        page->linkSelector->setCurrentIndex(kLinkTcpIp);
        page->hostField->setEditText(QStringLiteral("127.0.0.1"));
        page->portNumber->setText(QString::number(sim.tcpPort()));
        return;
    }
    ASSERT_TRUE(sim.openPty()) << sim.errorString().toStdString();
    // The pty has to be mapped to kSimComPort before the page selects that port number.
    ASSERT_NO_FATAL_FAILURE(MapSimComPort(home, sim));
    page->linkSelector->setCurrentIndex(kLinkRS232);
    page->comPortSelector->setValue(kSimComPort);
}

void ScopeToolTest::pointAtDeadPort() {
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const quint16 port = probe.serverPort();
    // Binding and then releasing a localhost port leaves a port number with no listener for the
    // connection to fail against.
    probe.close(); // the port was free a moment ago and nobody listens on it now
    panels().interfacepanel->linkSelector->setCurrentIndex(kLinkTcpIp);
    panels().interfacepanel->hostField->setEditText(QStringLiteral("127.0.0.1"));
    panels().interfacepanel->portNumber->setText(QString::number(port));
}

QStringList ScopeToolTest::ParaPageState() {
    QStringList state;
    for (QWidget* control : panels().parapanel->findChildren<QWidget*>()) {
        // Each line is the control's accessible name, " (dimmed)" when disabled, then its value. A
        // combo box lists all its items, with "[" before the current one.
        QString shown = control->accessibleName() + (control->isEnabled() ? "" : " (dimmed)");
        if (auto* numeric = qobject_cast<QSpinBox*>(control))
            shown += QStringLiteral(" = %1").arg(numeric->value());
        else if (auto* slider = qobject_cast<QSlider*>(control))
            shown += QStringLiteral(" = %1").arg(slider->value());
        else if (auto* selector = qobject_cast<QComboBox*>(control))
            for (int i = 0; i < selector->count(); ++i)
                shown += (i == selector->currentIndex() ? " [" : " ") + selector->itemText(i);
        state << shown;
    }
    for (int row = 0; row < TeachTablePanel::kRows; ++row)
        for (int column = 0; column < TeachTablePanel::kColumns; ++column)
            state << QStringLiteral("cell %1,%2 = %3")
                         .arg(row)
                         .arg(column)
                         .arg(panels().ttpanel->cellValue(row, column));
    state << QStringLiteral("decimals %1").arg(panels().ttpanel->cellDecimals());
    return state;
}

} // namespace orvix
