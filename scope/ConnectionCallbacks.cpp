/*
 * Runs the callbacks of the interface panel's connection page. Opening the page snapshots link,
 * COM port, host and port text into a ConnectPageMemory object owned by the page; Discard writes
 * that snapshot back and tries again. A try copies the page's fields into the scope link's
 * settings, opens a serial or TCP link, then identifies the sensor and reads its parameters;
 * Accept is only enabled after that succeeds with comecho at 1, and editing link, COM port or port
 * text dims it again. State is shared through panels(), Links().scope() and the globals poll and
 * comecho.
 */
#include "scope/ConnectionCallbacks.h"

#include "link/InterfacePanel.h"
#include "link/SensorLink.h"
#include "link/SerialLink.h"
#include "link/TcpLink.h"
#include "protocol/ConnectionCheck.h"
#include "scope/DataPanel.h"
#include "scope/GfPanel.h"
#include "scope/ParaCallbacks.h"
#include "scope/VecPanel.h"
#include "toolkit/Panels.h"
#include "toolkit/ShowValue.h"
#include "toolkit/ToolWindow.h"
#include "toolkit/WaitCursor.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>

namespace orvix {

namespace {

// The page's settings as they were when it was opened, kept beside the page for as long as
// the page lives.
class ConnectPageMemory : public QObject {
public:
    // The object name by which SettingsOld finds the memory among the page's children.
    static constexpr char kName[] = "connectSettingsOld";
    // The page is the parent, so the memory is deleted with the page.
    explicit ConnectPageMemory(QObject* page) : QObject(page) {
        setObjectName(QString::fromLatin1(kName));
    }
    ConnectPageSettings connectSettingsOld;
};

// Found by name: the class has no meta-object of its own to be found by.
ConnectPageSettings& SettingsOld() {
    InterfacePanel* page = panels().interfacepanel;
    QObject* memory = page->findChild<QObject*>(QString::fromLatin1(ConnectPageMemory::kName),
                                                Qt::FindDirectChildrenOnly);
    // Created on first use, so a restore before any snapshot gives default-constructed settings.
    if (!memory)
        memory = new ConnectPageMemory(page);
    // The cast holds as long as no other direct child of the page carries this object name.
    return static_cast<ConnectPageMemory*>(memory)->connectSettingsOld;
}

void ShowStatus(const QString& text) {
    // The same status appears on the data panel and the interface page.
    ShowStatusText(panels().datapanel->status, text);
    ShowStatusText(panels().interfacepanel->status, text);
}

void DimAccept() {
    panels().interfacepanel->buttonAccept->setEnabled(false);
}

LinkOpen OpenScopeLink(SensorLink& link) {
    const bool serial = !link.settings.overTcp();
    panels().datapanel->dispComPort->setVisible(serial);
    panels().datapanel->dispHost->setVisible(!serial);
    if (serial)
        return InitRS232(link);
    // The wait cursor lasts only for the TCP open and is restored when busy goes out of scope.
    const WaitCursor busy;
    return InitTCP_IP(link);
}

void RestoreRememberedSettings() {
    InterfacePanel* page = panels().interfacepanel;
    // Blocking these signals keeps the restore from running the change callbacks; Discard calls
    // InitConnectPanel itself afterwards.
    const QSignalBlocker quietLink(page->linkSelector);
    const QSignalBlocker quietPort(page->comPortSelector);
    const ConnectPageSettings& connectSettingsOld = SettingsOld();
    page->linkSelector->setCurrentIndex(connectSettingsOld.link);
    page->comPortSelector->setValue(connectSettingsOld.comPort);
    page->hostField->setEditText(connectSettingsOld.host);
    // setText and setEditText do not emit textEdited, so the port text callback stays quiet
    // without a blocker.
    page->portNumber->setText(connectSettingsOld.portText);
}

} // namespace

void InitConnectPanel() {
    InterfacePanel* page = panels().interfacepanel;
    const int link = page->linkSelector->currentIndex();
    // Any other selector index leaves settings and field visibility as they are.
    if (link != kLinkRS232 && link != kLinkTcpIp)
        return;
    Links().scope().settings.protocol = static_cast<u16>(link);
    const bool serial = link == kLinkRS232;
    page->comPortSelector->setVisible(serial);
    page->hostField->setVisible(!serial);
    page->portNumber->setVisible(!serial);
}

void RememberConnectSettings() {
    InterfacePanel* page = panels().interfacepanel;
    // The braced values follow the ConnectPageSettings member order: link, COM port, host, port
    // text.
    SettingsOld() = {static_cast<u16>(page->linkSelector->currentIndex()),
                     static_cast<u16>(page->comPortSelector->value()),
                     page->hostField->currentText(), page->portNumber->text()};
}

void TryToConnect() {
    InterfacePanel* page = panels().interfacepanel;
    ShowStatus(QStringLiteral("TRY"));
    SensorLink& link = Links().scope();
    LinkSettings& settings = link.settings;
    settings.protocol = static_cast<u16>(page->linkSelector->currentIndex());
    settings.comPort = static_cast<u16>(page->comPortSelector->value());
    settings.host = page->hostField->currentText();
    const QString portText = page->portNumber->text();
    ProcessSystemEvents();
    panels().datapanel->dispComPort->setText(QStringLiteral("COM%1").arg(settings.comPort));
    panels().datapanel->dispHost->setText(settings.host);
    // A port text that is no number leaves port 0, which no server listens on.
    settings.port = portText.trimmed().toInt(nullptr, 10);
    const LinkOpen opened = OpenScopeLink(link);
    // On failure the error is shown and the sensor check is skipped, so Accept stays dimmed.
    if (!opened.opened) {
        ShowStatus(opened.errorText);
        SetPopupTimeout(opened.cause);
        return;
    }
    CheckComLine();
}

void CheckComLine() {
    const ExchangeOutcome identified = IdentifyScopeSensor(Links().scope());
    if (!identified.done()) {
        ShowExchangeOutcome(identified);
        return;
    }
    ShowStatus(VersionText(Links().scope().version));
    // Accept needs both the parameters read and comecho equal to 1.
    if (ReadSensorParameters() && comecho == 1)
        panels().interfacepanel->buttonAccept->setEnabled(true);
}

void CBF_ButtonConnect() {
    poll = 0;
    // The snapshot is taken before the page shows, so Discard returns to the values it opened
    // with.
    RememberConnectSettings();
    ShowChildPanel(kConnectionPage);
}

void CBF_ButtonTryToConnect() {
    // The button is re-enabled after the attempt whatever its outcome, since TryToConnect reports
    // failures and returns.
    panels().interfacepanel->buttonTryToConnect->setEnabled(false);
    SetButtonsDimmed(1);
    TryToConnect();
    panels().interfacepanel->buttonTryToConnect->setEnabled(true);
    SetButtonsDimmed(0);
}

void CBF_ButtonAccept() {
    ShowChildPanel(kParameterPage);
}

void CBF_ButtonDiscard() {
    RestoreRememberedSettings();
    // Restored settings are not yet tested, so Accept is dimmed until the new try succeeds.
    DimAccept();
    SetButtonsDimmed(1);
    // Needed because the blocked selector signal did not update the visible fields.
    InitConnectPanel();
    TryToConnect();
    SetButtonsDimmed(0);
}

void CBF_EditCommunicationProtocol() {
    InitConnectPanel();
    DimAccept();
}

void CBF_EditSelectComPort() {
    DimAccept();
}

void CBF_StringPortNumber() {
    DimAccept();
}

void CBF_EditID() {
    // The identification is copied to the gloss-factor and vector panels when editing finishes.
    const QString id = panels().interfacepanel->sensorId->text();
    panels().gfpanel->identification->setText(id);
    panels().vecpanel->identification->setText(id);
}

void ConnectConnectionPageCallbacks() {
    InterfacePanel* page = panels().interfacepanel;
    QObject::connect(page->buttonTryToConnect, &QPushButton::clicked, page, CBF_ButtonTryToConnect);
    QObject::connect(page->buttonAccept, &QPushButton::clicked, page, CBF_ButtonAccept);
    QObject::connect(page->buttonDiscard, &QPushButton::clicked, page, CBF_ButtonDiscard);
    QObject::connect(page->linkSelector, &QComboBox::currentIndexChanged, page,
                     CBF_EditCommunicationProtocol);
    QObject::connect(page->comPortSelector, &QSpinBox::valueChanged, page, CBF_EditSelectComPort);
    // Any change of the port text makes the settings worth a new try before they are kept.
    QObject::connect(page->portNumber, &QLineEdit::textEdited, page, CBF_StringPortNumber);
    QObject::connect(page->sensorId, &QLineEdit::editingFinished, page, CBF_EditID);
}

} // namespace orvix
