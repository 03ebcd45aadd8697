/*
 * Keeps the sensor configuration popup and its connection popup in line with the configuration
 * model. The per-slot functions read each slot's SensorConf from configurationModel. They either
 * show, hide or dim widgets reached through Fields(slot), or copy names, set values and tolerances
 * into the slot displays through editSlotDisplay. Pressing a slot's SELECT button fills the
 * connection popup with that slot's link. The popup's settings can then be tried on the scope
 * link, and assigning writes them back into the slot named by the popup's sensor label. The CBF_
 * callbacks run after the model holds the new value and mostly rerun the matching refresh.
 */
#include "config/SensorConfiguration.h"

#include "base/AppState.h"
#include "base/FileNameSigns.h"
#include "config/AddressHistory.h"
#include "config/ComConfPanel.h"
#include "config/ConfigurationModel.h"
#include "config/RecordingConfiguration.h"
#include "config/SensConfPanel.h"
#include "link/InterfacePanel.h"
#include "link/SerialLink.h"
#include "link/TcpLink.h"
#include "protocol/ConnectionCheck.h"
#include "scope/DataPanel.h"
#include "toolkit/Panels.h"
#include "toolkit/Popups.h"
#include "toolkit/ShowValue.h"
#include "toolkit/WaitCursor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <initializer_list>

namespace orvix {

namespace {

// The popup's sensor label is this prefix plus the slot number, for example "SENSOR 3".
// AssignConSetToSensor finds its slot by matching that exact text, so both sides must build the
// label the same way.
const QString kSensorTextPrefix = QStringLiteral("SENSOR ");

// slot must lie in 1..kSensorSlots, since index 0 of the panel's array is never built.
SensConfPanel::SlotFields& Fields(int slot) {
    return panels().sensconfpanel->slot[slot];
}

void SetVisible(std::initializer_list<QWidget*> widgets, bool visible) {
    for (QWidget* widget : widgets)
        widget->setVisible(visible);
}

// The connection popup opens on the link of the slot it works for, not on the settings of
// the slot edited before: an assign without changes keeps the slot as it was. The status
// of an earlier try belongs to another link and is cleared.
void ShowSlotLink(int slot) {
    const SensorConf& s = configurationModel->sensor(slot);
    // comProtocol 0 selects index 0 (RS-232); any other value selects index 1, so a stored kind of
    // 5 opens as TCP/IP.
    panels().comconfpanel->linkKind->setCurrentIndex(s.comProtocol == 0 ? 0 : 1);
    panels().comconfpanel->comPort->setValue(s.comPort);
    panels().comconfpanel->address->setEditText(s.ipAddress);
    panels().comconfpanel->portNumber->setText(s.portNumber);
    panels().comconfpanel->status->clear();
    // Rerun so that the popup's field visibility fits the link kind just restored.
    InitConfConnectPanel();
}

} // namespace

// Runs every refresh once over all slots, then sets the connection popup's visibility for its
// current link kind.
void InitConfigurationPanel() {
    for (int slot = 1; slot <= kSensorSlots; ++slot)
        EnableSensor(slot);
    InsNameSensors();
    FixSetvalueSensors();
    FixTolSensors();
    SetvalueSensors();
    TolSensors();
    EnaSaveData();
    EnaProParas();
    EnaOutPathAuto();
    EnaOutPathMan();
    EditSelectDataRec();
    InitConfConnectPanel();
}

// The sensor views and the main window follow the slot's enable flag by themselves.
void EnableSensor(int slot) {
    const SensConfPanel::SlotFields& f = Fields(slot);
    // The enable box itself is not in this list, so a disabled slot can still be switched back on.
    // The link-kind display is not in the list either.
    SetVisible({f.name, f.setValue, f.tolerance, f.fixSetvalue, f.fixTolerance, f.enableReset,
                f.selectCom},
               configurationModel->sensor(slot).enable != 0);
    // Reruns for all slots because the connection columns also depend on the enable flag.
    VisibleComProtSensors();
}

void InsNameSensors() {
    for (int slot = 1; slot <= kSensorSlots; ++slot) {
        const QString& name = configurationModel->sensor(slot).name;
        // Copies each slot's model name into its slot display, which the sensor views show.
        configurationModel->editSlotDisplay(slot, [&name](SlotDisplay& d) { d.name = name; });
    }
}

void FixSetvalueSensors() {
    for (int slot = 1; slot <= kSensorSlots; ++slot)
        Fields(slot).setValue->setEnabled(configurationModel->sensor(slot).fixSetvalue != 0);
}

void FixTolSensors() {
    for (int slot = 1; slot <= kSensorSlots; ++slot)
        Fields(slot).tolerance->setEnabled(configurationModel->sensor(slot).fixTolerance != 0);
}

void SetvalueSensors() {
    for (int slot = 1; slot <= kSensorSlots; ++slot) {
        const double value = configurationModel->sensor(slot).setvalue;
        configurationModel->editSlotDisplay(slot, [value](SlotDisplay& d) { d.setvalue = value; });
    }
}

void TolSensors() {
    for (int slot = 1; slot <= kSensorSlots; ++slot) {
        const double value = configurationModel->sensor(slot).tolerance;
        configurationModel->editSlotDisplay(slot, [value](SlotDisplay& d) { d.tolerance = value; });
    }
}

void VisibleComProtSensors() {
    for (int slot = 1; slot <= kSensorSlots; ++slot) {
        const SensorConf& s = configurationModel->sensor(slot);
        // A disabled slot hides all three connection fields. An enabled slot shows the COM port
        // for protocol 0 and the address and port for any other protocol.
        const bool serial = s.enable != 0 && s.comProtocol == 0;
        const bool network = s.enable != 0 && s.comProtocol != 0;
        Fields(slot).comPort->setVisible(serial);
        Fields(slot).address->setVisible(network);
        Fields(slot).portNumber->setVisible(network);
    }
}

void InitConfConnectPanel() {
    // currentIndex is -1 when the combo box has no selection; any index other than 0 or 1 leaves
    // the fields as they are.
    const int kind = panels().comconfpanel->linkKind->currentIndex();
    if (kind != 0 && kind != 1)
        return;
    panels().comconfpanel->comPort->setVisible(kind == 0);
    panels().comconfpanel->address->setVisible(kind == 1);
    panels().comconfpanel->portNumber->setVisible(kind == 1);
}

namespace {

LinkOpen OpenTestedLink(SensorLink& link) {
    if (!link.settings.overTcp())
        return InitRS232(link);
    // The wait cursor is shown only while a TCP link opens and goes away when the function
    // returns.
    WaitCursor connecting;
    return InitTCP_IP(link);
}

} // namespace

void ConfTryToConnect() {
    ShowStatusText(panels().comconfpanel->status, QStringLiteral("TRY"));
    // The test runs on the scope connection's link, with the popup's settings.
    SensorLink& link = Links().scope();
    // The combo index goes straight into the link kind: 0 for serial, 1 for TCP.
    link.settings = {static_cast<u16>(panels().comconfpanel->linkKind->currentIndex()),
                     static_cast<u16>(panels().comconfpanel->comPort->value()),
                     panels().comconfpanel->address->currentText(),
                     PortNumberValue(panels().comconfpanel->portNumber->text())};
    const LinkOpen opened = OpenTestedLink(link);
    // An open failure is also reported in the data panel's and interface panel's status fields.
    if (!opened.opened) {
        // The link's own status fields, as for the tool window's connection.
        ShowStatusText(panels().datapanel->status, opened.errorText, opened.cause);
        ShowStatusText(panels().interfacepanel->status, opened.errorText, opened.cause);
    }
    // The line check runs even when opening failed. In that case the TIMEOUT status carries the
    // open failure's cause instead of the check's.
    const ExchangeOutcome check = CheckConfComLine(link);
    if (check.done())
        ShowStatusText(panels().comconfpanel->status, VersionText(link.version));
    else // a link that did not open could not be asked: its open failure is the cause
        ShowStatusText(panels().comconfpanel->status, QStringLiteral("TIMEOUT"),
                       opened.opened ? check.cause : opened.cause);
    // Only an open TCP connection is closed here, and tcpOpen is cleared so later users of the
    // scope link see it closed.
    if (link.tcpOpen) {
        DisconnectFromTCPServer(link.conversation);
        link.tcpOpen = false;
    }
}

void AssignConSetToSensor() {
    const QString sensor = panels().comconfpanel->sensor->text();
    // Writes only to the slot whose label text matches exactly; if the label matches no slot,
    // nothing in the model changes.
    for (int slot = 1; slot <= kSensorSlots; ++slot) {
        if (sensor != kSensorTextPrefix + QString::number(slot))
            continue;
        configurationModel->editSensor(slot, [](SensorConf& s) {
            s.comProtocol = static_cast<u16>(panels().comconfpanel->linkKind->currentIndex());
            s.comPort = static_cast<u16>(panels().comconfpanel->comPort->value());
            s.ipAddress = panels().comconfpanel->address->currentText();
            s.portNumber = panels().comconfpanel->portNumber->text();
        });
    }
}

void CBF_CbEnableSensor(int slot) {
    EnableSensor(slot);
}

void CBF_StringInsNameSensors(int slot) {
    // When FileNameWarning returns text, the warning is shown and the slot displays keep their old
    // names, even though the model already holds the new name.
    if (const QString warning = FileNameWarning(configurationModel->sensor(slot).name);
        !warning.isEmpty()) {
        MessagePopup(QStringLiteral("ATTENTION!"), warning);
        return;
    }
    // Refreshes every slot's name, not only the one that fired.
    InsNameSensors();
}

void CBF_CbFixSetvalueSensors() {
    FixSetvalueSensors();
}
void CBF_CbFixTolSensors() {
    FixTolSensors();
}
void CBF_EditSetvalueSensors() {
    SetvalueSensors();
}
void CBF_EditTolSensors() {
    TolSensors();
}

void CBF_ButtonSelComSens(int slot) {
    // The label is set first, because a later assign uses it to find the slot to write to.
    panels().comconfpanel->sensor->setText(kSensorTextPrefix + QString::number(slot));
    ShowSlotLink(slot);
    InstallPopup(panels().comconfpanel);
}

void CBF_EditConfComProtocol() {
    InitConfConnectPanel();
}

void CBF_StringConfIpAdress() {
    UpdateAddressHistory(panels().comconfpanel->address->currentText());
}

void CBF_ButtonConfTryToConnect() {
    // The button stays disabled while the try runs, and is enabled again only after
    // ConfTryToConnect returns.
    panels().comconfpanel->tryToConnect->setEnabled(false);
    ConfTryToConnect();
    panels().comconfpanel->tryToConnect->setEnabled(true);
}

void CBF_ButtonAssignConSetToSensor() {
    AssignConSetToSensor();
    // The connection columns of the sensor popup follow the newly assigned link kind before the
    // connection popup closes.
    VisibleComProtSensors();
    RemovePopup(panels().comconfpanel);
}

} // namespace orvix
