#include "config/ComConfPanel.h"

#include "app/InfoText.h"
#include "app/PanelWidgets.h"
#include "config/ConfigurationFile.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace orvix {

namespace {

const QString InfoEditConfComProtocol = QStringLiteral(" Select RS232 or TCP/IP Interface. ");
const QString InfoEditSelectConfComPort = QStringLiteral(" Select a serial COM-PORT.");
const QString InfoStringConfIpAdress = QStringLiteral(" Select a Server by name or IP address.");
const QString InfoStringConfPortNumber = QStringLiteral(" Select a port number.");
const QString InfoButtonConfTryToConnect = QStringLiteral(" Try to connect sensor.");
const QString InfoButtonAssignConSetToSensor = QStringLiteral(" Accept settings and close panel.");

// Left to the implementer: serial ports COM1 .. COM255, as the serial link accepts them.
constexpr int kFirstComPort = 1;
constexpr int kLastComPort = 255;
// Left to the implementer: the address list drops down its ten history entries at once.
constexpr int kHistoryEntries = 10;

// Start values, as on the connection page: RS-232 on COM1, no address, port "10001".
const char* const kStartPort = "10001";

} // namespace

ComConfPanel::ComConfPanel(QWidget* parent) : Panel(parent) {
    setWindowTitle(QStringLiteral("SENSOR CONNECTION"));

    sensor = TextDisplay(QStringLiteral("sensor"));
    sensor->setText(QStringLiteral("SENSOR 1"));

    linkKind = new QComboBox;
    linkKind->addItems({QStringLiteral("RS-232"), QStringLiteral("TCP/IP")});
    linkKind->setAccessibleName(QStringLiteral("link selector"));
    BindInfo(linkKind, InfoEditConfComProtocol);

    comPort = new QSpinBox;
    comPort->setRange(kFirstComPort, kLastComPort);
    comPort->setPrefix(QStringLiteral("COM"));
    comPort->setAccessibleName(QStringLiteral("COM port selector"));
    BindInfo(comPort, InfoEditSelectConfComPort);

    address = new QComboBox;
    address->setEditable(true);
    // The history list is kept by the configuration's logic, newest first; typing must not
    // add to it.
    address->setInsertPolicy(QComboBox::NoInsert);
    address->setMaxVisibleItems(kHistoryEntries);
    address->lineEdit()->setMaxLength(kAddressLength);
    address->setAccessibleName(QStringLiteral("address field"));
    BindInfo(address, InfoStringConfIpAdress);

    portNumber = new QLineEdit(QString::fromLatin1(kStartPort));
    portNumber->setMaxLength(kPortNumberLength);
    portNumber->setAccessibleName(QStringLiteral("port number"));
    BindInfo(portNumber, InfoStringConfPortNumber);

    tryToConnect = RoleButton(QStringLiteral("&TRY TO CONNECT"));
    tryToConnect->setAccessibleName(QStringLiteral("TRY TO CONNECT"));
    BindInfo(tryToConnect, InfoButtonConfTryToConnect);
    status = TextDisplay(QStringLiteral("status"));
    assign = RoleButton(QStringLiteral("&ASSIGN"));
    assign->setAccessibleName(QStringLiteral("ASSIGN"));
    BindInfo(assign, InfoButtonAssignConSetToSensor);

    auto* form = new QFormLayout;
    form->addRow(Caption(QStringLiteral("Sensor:"), sensor), sensor);
    form->addRow(Caption(QStringLiteral("&Link:"), linkKind), linkKind);
    form->addRow(Caption(QStringLiteral("&COM port:"), comPort), comPort);
    form->addRow(Caption(QStringLiteral("A&ddress:"), address), address);
    form->addRow(Caption(QStringLiteral("&Port:"), portNumber), portNumber);
    form->addRow(Caption(QStringLiteral("Status:"), status), status);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(tryToConnect);
    buttons->addWidget(assign);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    setMinimumWidth(380);

    // Starts on RS-232: the TCP/IP fields are hidden.
    address->hide();
    portNumber->hide();
}

} // namespace orvix
