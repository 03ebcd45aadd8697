/*
 * Builds the sensor connection popup: a read-only sensor text, a link selector, a COM port
 * selector, an address history field and a port number field in one form, with a status text and
 * the try-to-connect and assign buttons in a row beneath. The controls come from the toolkit's
 * helpers, which take an accessible name and an information text. Nothing is wired here:
 * ConnectConfigurationCallbacks connects these public members once every panel exists, so the
 * fields must keep these names. The panel opens on RS-232, with the TCP/IP fields hidden.
 */
#include "config/ComConfPanel.h"

#include "config/ConfigurationFile.h"
#include "link/ConnectionControls.h"
#include "link/SerialLink.h"
#include "toolkit/InfoText.h"
#include "toolkit/PanelWidgets.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace orvix {

namespace {

// Information texts passed to the selectors and bound to the buttons; their leading spaces are
// part of the text as given.
const QString InfoEditConfComProtocol = QStringLiteral(" Select RS232 or TCP/IP Interface. ");
const QString InfoEditSelectConfComPort = QStringLiteral(" Select a serial COM-PORT.");
const QString InfoStringConfIpAdress = QStringLiteral(" Select a Server by name or IP address.");
const QString InfoStringConfPortNumber = QStringLiteral(" Select a port number.");
const QString InfoButtonConfTryToConnect = QStringLiteral(" Try to connect sensor.");
const QString InfoButtonAssignConSetToSensor = QStringLiteral(" Accept settings and close panel.");

// Wide enough for a host name of common length in the address field.
constexpr int kMinimumWidth = 380;

} // namespace

ComConfPanel::ComConfPanel(QWidget* parent) : Panel(parent) {
    setWindowTitle(QStringLiteral("SENSOR CONNECTION"));

    // Slot 1 is named until another slot's text is written here, and the assignment goes to the
    // slot this text names.
    sensor = TextDisplay(QStringLiteral("sensor"));
    sensor->setText(QStringLiteral("SENSOR 1"));

    linkKind = LinkSelector(QStringLiteral("link selector"), InfoEditConfComProtocol);
    // kMaxComPort bounds the serial port numbers that can be picked, counting from 1 for COM1.
    comPort = ComPortSelector(QStringLiteral("COM port selector"), InfoEditSelectConfComPort,
                              kMaxComPort);
    address = AddressField(QStringLiteral("address field"), InfoStringConfIpAdress);
    portNumber = PortNumberField(QStringLiteral("port number"), InfoStringConfPortNumber);

    // The ampersand marks the Alt key letter; each letter in the panel's captions and buttons is
    // different, so no two controls share a shortcut.
    tryToConnect = RoleButton(QStringLiteral("&TRY TO CONNECT"));
    BindInfo(tryToConnect, InfoButtonConfTryToConnect);
    status = TextDisplay(QStringLiteral("status"));
    assign = RoleButton(QStringLiteral("&ASSIGN"));
    BindInfo(assign, InfoButtonAssignConSetToSensor);

    auto* form = new QFormLayout;
    form->addRow(Caption(QStringLiteral("Sensor:"), sensor), sensor);
    form->addRow(Caption(QStringLiteral("&Link:"), linkKind), linkKind);
    form->addRow(Caption(QStringLiteral("&COM port:"), comPort), comPort);
    form->addRow(Caption(QStringLiteral("A&ddress:"), address), address);
    form->addRow(Caption(QStringLiteral("&Port:"), portNumber), portNumber);
    form->addRow(Caption(QStringLiteral("Status:"), status), status);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(ButtonRow({tryToConnect, assign}));
    // Keeps the form from shrinking below the width needed for a host name, since the address
    // field sits in a form row.
    setMinimumWidth(kMinimumWidth);

    // Starts on RS-232: the TCP/IP fields are hidden.
    address->hide();
    portNumber->hide();
}

} // namespace orvix
