/*
 * Builds the connection page. Each input, button and the status display is made through the
 * toolkit's helpers and given a name. Every one except the status display also gets an info text.
 * They are then placed in three group boxes stacked in a fixed-width column. The constructor only
 * builds and arranges: no signal is connected here, so the try, accept and discard actions belong
 * to whoever holds the public pointers. The page starts in its RS-232 state, with Accept disabled
 * and the host and port fields hidden.
 */
#include "link/InterfacePanel.h"

#include "link/ConnectionControls.h"
#include "link/SerialLink.h"
#include "toolkit/InfoText.h"
#include "toolkit/PanelWidgets.h"
#include "toolkit/ToolWindow.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace orvix {

namespace {

// Info texts, one per control, handed to BindInfo in the constructor.
const QString InfoEditCommunicationProtocol = QStringLiteral(" Select RS232 or TCP/IP Interface. ");
const QString InfoEditSelectComPort = QStringLiteral(" Select a serial COM-PORT.");
const QString InfoStringIpAdress = QStringLiteral(" Select a Server by name or IP address.");
const QString InfoStringPortNumber = QStringLiteral(" Select a port number.");
const QString InfoButtonTryToConnect = QStringLiteral(" Try to connect sensor.");
const QString InfoButtonAccept = QStringLiteral(" Accept settings and close panel.");
const QString InfoButtonDiscard = QStringLiteral(" Return to main panel with old settings.");
const QString InfoEditID = QStringLiteral(
    " Insert sensor identification. \n This ID will be displayed in some panels of the "
    "software.");

// Length of the sensor identification, 99 characters.
constexpr int kSensorIdLength = 99;

} // namespace

InterfacePanel::InterfacePanel(QWidget* parent) : Panel(parent) {
    setFixedWidth(kPageColumnWidth);

    linkSelector = LinkSelector(QStringLiteral("link selector"), InfoEditCommunicationProtocol);
    comPortSelector =
        ComPortSelector(QStringLiteral("COM port selector"), InfoEditSelectComPort, kMaxComPort);
    hostField = AddressField(QStringLiteral("host field"), InfoStringIpAdress);
    portNumber = PortNumberField(QStringLiteral("port number"), InfoStringPortNumber);

    buttonTryToConnect = RoleButton(QStringLiteral("TRY TO CONNECT"));
    BindInfo(buttonTryToConnect, InfoButtonTryToConnect);
    status = TextDisplay(QStringLiteral("status"));
    buttonAccept = RoleButton(QStringLiteral("ACCEPT"));
    BindInfo(buttonAccept, InfoButtonAccept);
    // Settings can be accepted only after a successful try.
    buttonAccept->setEnabled(false);
    buttonDiscard = RoleButton(QStringLiteral("DISCARD"));
    BindInfo(buttonDiscard, InfoButtonDiscard);

    // Created without a parent: adding it to the group box's layout makes the box its parent and
    // owner.
    sensorId = new QLineEdit;
    sensorId->setMaxLength(kSensorIdLength);
    sensorId->setAccessibleName(QStringLiteral("sensor identification"));
    BindInfo(sensorId, InfoEditID);

    auto* link = new QGroupBox(QStringLiteral("INTERFACE"));
    auto* form = new QFormLayout(link);
    form->addRow(Caption(QStringLiteral("Link:"), linkSelector), linkSelector);
    form->addRow(Caption(QStringLiteral("COM port:"), comPortSelector), comPortSelector);
    form->addRow(Caption(QStringLiteral("Host:"), hostField), hostField);
    form->addRow(Caption(QStringLiteral("Port:"), portNumber), portNumber);

    auto* connection = new QGroupBox(QStringLiteral("CONNECTION"));
    auto* connectionLayout = new QVBoxLayout(connection);
    connectionLayout->addWidget(buttonTryToConnect);
    connectionLayout->addWidget(Caption(QStringLiteral("Status:"), status));
    connectionLayout->addWidget(status);
    connectionLayout->addLayout(ButtonRow({buttonAccept, buttonDiscard}));

    auto* identification = new QGroupBox(QStringLiteral("SENSOR ID"));
    auto* identificationLayout = new QVBoxLayout(identification);
    identificationLayout->addWidget(sensorId);

    // Installing the layout on the panel makes the three group boxes its children, so they are
    // deleted with it.
    auto* page = new QVBoxLayout(this);
    page->addWidget(link);
    page->addWidget(connection);
    page->addWidget(identification);
    // The stretch takes the spare height, keeping the boxes packed at the top.
    page->addStretch();

    // The page starts on RS-232: the TCP/IP fields are hidden.
    hostField->hide();
    // Both stay hidden until something shows them; nothing in this constructor does.
    portNumber->hide();
}

} // namespace orvix
