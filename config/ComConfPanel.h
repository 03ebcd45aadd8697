// The connection popup of the sensor configuration: chooses a slot's link (RS-232 port or
// TCP/IP address and port), tries it and assigns it to the slot named in its sensor text.
#pragma once

#include "toolkit/Panel.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace orvix {

class ComConfPanel : public Panel {
    Q_OBJECT
public:
    explicit ComConfPanel(QWidget* parent = nullptr);

    QLineEdit* sensor;     // read-only: "SENSOR 1" .. "SENSOR 8", the slot worked for
    QComboBox* linkKind;   // index 0 RS-232, 1 TCP/IP
    QSpinBox* comPort;     // serial port number, 1 = COM1
    QComboBox* address;    // editable host name or address; its list is the history
    QLineEdit* portNumber; // TCP port as typed
    QPushButton* tryToConnect;
    QLineEdit* status; // read-only: "TRY", the identification or "TIMEOUT"
    QPushButton* assign;
};

} // namespace orvix
