#include "config/SensorConfiguration.h"

#include "base/AppState.h"
#include "config/AddressHistory.h"
#include "config/ComConfPanel.h"
#include "config/NameCheck.h"
#include "config/RecordingConfiguration.h"
#include "config/SensConfPanel.h"
#include "link/InterfacePanel.h"
#include "link/SerialLink.h"
#include "link/TcpLink.h"
#include "monitor/MainPanel.h"
#include "monitor/SensorViewPanel.h"
#include "protocol/ConnectionCheck.h"
#include "scope/DataPanel.h"
#include "toolkit/Panels.h"
#include "toolkit/Popups.h"
#include "toolkit/WaitCursor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <algorithm>
#include <initializer_list>
#include <qcustomplot.h>

namespace orvix {

namespace {

const QString kSensorTextPrefix = QStringLiteral("SENSOR ");

SensConfPanel::SlotFields& Fields(int slot) {
    return sensconfpanel->slot[slot];
}

SensorViewPanel::SlotGroup& Display(int slot) {
    return (slot <= SensorViewPanel::kSlotsPerView ? sens1234panel : sens5678panel)
        ->slotGroup(slot);
}

MainPanel::SlotLine& MainLine(int slot) {
    return mainpanel->slot[slot];
}

void SetVisible(std::initializer_list<QWidget*> widgets, bool visible) {
    for (QWidget* widget : widgets)
        widget->setVisible(visible);
}

// A display numeric that the operator may type over, or a read-only indicator.
void SetDisplayEditable(QDoubleSpinBox* display, bool editable) {
    display->setReadOnly(!editable);
    display->setButtonSymbols(editable ? QAbstractSpinBox::UpDownArrows
                                       : QAbstractSpinBox::NoButtons);
}

// The port-number text as a number: its leading decimal digits, 0 when there are none.
int LeadingDecimal(const QString& text) {
    constexpr int kLimit = 1000000; // far above any port; keeps the value in range
    int value = 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        value = std::min(kLimit, value * 10 + (c.unicode() - '0'));
    }
    return value;
}

} // namespace

void InitConfigurationPanel() {
    for (int slot = 1; slot <= kSensorSlots; ++slot)
        EnableSensor(slot);
    InsNameSensors();
    FixSetvalueSensors();
    FixTolSensors();
    EnaResetSensors();
    SetvalueSensors();
    TolSensors();
    EnaSaveData();
    EnaProParas();
    EnaOutPathAuto();
    EnaOutPathMan();
    EditSelectDataRec();
    InitConfConnectPanel();
}

void EnableSensor(int slot) {
    const SensConfPanel::SlotFields& f = Fields(slot);
    const SensorViewPanel::SlotGroup& d = Display(slot);
    const bool v = f.enable->isChecked();
    SetVisible({f.name, f.setValue, f.tolerance, f.fixSetvalue, f.fixTolerance, f.enableReset,
                f.selectCom},
               v);
    SetVisible({d.chart, d.setValue, d.tolerance, d.reset, d.gf, d.pp, d.mean, d.stdDev,
                d.outOfTolerance, d.status, d.comPort, d.address},
               v);
    MainLine(slot).gf->setVisible(v);
    MainLine(slot).vec->setVisible(v);
    if (!v) {
        d.missingData->setVisible(false);
        MainLine(slot).missingData->setVisible(false);
    }
    SetComProtSensors();
    VisibleComProtSensors();
}

void InsNameSensors() {
    for (int slot = 1; slot <= kSensorSlots; ++slot) {
        const QString name = Fields(slot).name->text();
        Display(slot).name->setText(name);
        MainLine(slot).name->setText(name);
    }
}

void FixSetvalueSensors() {
    for (int slot = 1; slot <= kSensorSlots; ++slot) {
        const bool fixed = Fields(slot).fixSetvalue->isChecked();
        Fields(slot).setValue->setEnabled(fixed);
        SetDisplayEditable(Display(slot).setValue, !fixed);
    }
}

void FixTolSensors() {
    for (int slot = 1; slot <= kSensorSlots; ++slot) {
        const bool fixed = Fields(slot).fixTolerance->isChecked();
        Fields(slot).tolerance->setEnabled(fixed);
        SetDisplayEditable(Display(slot).tolerance, !fixed);
    }
}

void EnaResetSensors() {
    for (int slot = 1; slot <= kSensorSlots; ++slot)
        Display(slot).reset->setEnabled(Fields(slot).enableReset->isChecked());
}

void SetvalueSensors() {
    for (int slot = 1; slot <= kSensorSlots; ++slot)
        Display(slot).setValue->setValue(Fields(slot).setValue->value());
}

void TolSensors() {
    for (int slot = 1; slot <= kSensorSlots; ++slot)
        Display(slot).tolerance->setValue(Fields(slot).tolerance->value());
}

void SetComProtSensors() {
    for (int slot = 1; slot <= kSensorSlots; ++slot) {
        Display(slot).comPort->setText(QString::number(Fields(slot).comPort->value()));
        Display(slot).address->setText(Fields(slot).address->text());
    }
}

void VisibleComProtSensors() {
    for (int slot = 1; slot <= kSensorSlots; ++slot) {
        const SensConfPanel::SlotFields& f = Fields(slot);
        const bool enabled = f.enable->isChecked();
        const bool serial = enabled && f.linkKind->value() == 0;
        const bool network = enabled && f.linkKind->value() != 0;
        f.comPort->setVisible(serial);
        Display(slot).comPort->setVisible(serial);
        f.address->setVisible(network);
        f.portNumber->setVisible(network);
        Display(slot).address->setVisible(network);
    }
}

void InitConfConnectPanel() {
    const int kind = comconfpanel->linkKind->currentIndex();
    if (kind != 0 && kind != 1)
        return;
    comconfpanel->comPort->setVisible(kind == 0);
    comconfpanel->address->setVisible(kind == 1);
    comconfpanel->portNumber->setVisible(kind == 1);
}

namespace {

LinkOpen OpenTestedLink() {
    if (comprotocol == 0)
        return InitRS232();
    WaitCursor connecting;
    return InitTCP_IP();
}

} // namespace

void ConfTryToConnect() {
    comconfpanel->status->setText(QStringLiteral("TRY"));
    comprotocol = static_cast<u16>(comconfpanel->linkKind->currentIndex());
    comport = static_cast<u16>(comconfpanel->comPort->value());
    ipBuf = comconfpanel->address->currentText();
    portNumStr = comconfpanel->portNumber->text();
    portNum = LeadingDecimal(portNumStr);
    aktSensor = 0;
    const LinkOpen link = OpenTestedLink();
    if (!link.opened) {
        // The link's own status fields, as for the tool window's connection.
        datapanel->status->setText(link.errorText);
        interfacepanel->status->setText(link.errorText);
    }
    const ExchangeOutcome check = CheckConfComLine();
    comconfpanel->status->setText(check.done() ? VersionText(version) : QStringLiteral("TIMEOUT"));
    if (tcpcon) {
        DisconnectFromTCPServer(tcp_hconversation);
        tcpcon = 0;
    }
}

void AssignConSetToSensor() {
    const QString sensor = comconfpanel->sensor->text();
    for (int slot = 1; slot <= kSensorSlots; ++slot) {
        if (sensor != kSensorTextPrefix + QString::number(slot))
            continue;
        SensConfPanel::SlotFields& f = Fields(slot);
        f.linkKind->setValue(comconfpanel->linkKind->currentIndex());
        f.comPort->setValue(comconfpanel->comPort->value());
        f.address->setText(comconfpanel->address->currentText());
        f.portNumber->setText(comconfpanel->portNumber->text());
    }
}

void CBF_CbEnableSensor(int slot) {
    EnableSensor(slot);
}

void CBF_StringInsNameSensors(int slot) {
    if (ContainsForbiddenSign(Fields(slot).name->text())) {
        MessagePopup(QStringLiteral("ATTENTION!"), kForbiddenSignsWarning);
        return;
    }
    InsNameSensors();
}

void CBF_CbFixSetvalueSensors() {
    FixSetvalueSensors();
}
void CBF_CbFixTolSensors() {
    FixTolSensors();
}
void CBF_CbEnaResetSensors() {
    EnaResetSensors();
}
void CBF_EditSetvalueSensors() {
    SetvalueSensors();
}
void CBF_EditTolSensors() {
    TolSensors();
}

void CBF_ButtonSelComSens(int slot) {
    comconfpanel->sensor->setText(kSensorTextPrefix + QString::number(slot));
    InstallPopup(comconfpanel);
}

void CBF_EditConfComProtocol() {
    InitConfConnectPanel();
}

void CBF_StringConfIpAdress() {
    UpdateAddressHistory(comconfpanel->address->currentText());
}

void CBF_ButtonConfTryToConnect() {
    comconfpanel->tryToConnect->setEnabled(false);
    ConfTryToConnect();
    comconfpanel->tryToConnect->setEnabled(true);
}

void CBF_ButtonAssignConSetToSensor() {
    AssignConSetToSensor();
    SetComProtSensors();
    VisibleComProtSensors();
    RemovePopup(comconfpanel);
}

} // namespace orvix
