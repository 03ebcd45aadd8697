// The connection page of the tool window: how the scope connection reaches its sensor
// (RS-232 port or TCP/IP host and port), the try, its status, and accepting or discarding
// the settings; also the sensor identification shown in the big display windows.
#pragma once

#include "toolkit/Panel.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace orvix {

class InterfacePanel : public Panel {
    Q_OBJECT
public:
    explicit InterfacePanel(QWidget* parent = nullptr);

    QComboBox* linkSelector;   // index 0 RS-232, 1 TCP/IP
    QSpinBox* comPortSelector; // serial port number, 1 = COM1
    QComboBox* hostField;      // editable host name or address; its list is the history
    QLineEdit* portNumber;     // TCP port as typed
    QPushButton* buttonTryToConnect;
    QLineEdit* status; // read-only: "TRY", the identification, an error, "TIMEOUT"
    QPushButton* buttonAccept;
    QPushButton* buttonDiscard;
    QLineEdit* sensorId; // sensor identification for the big display windows
};

} // namespace orvix
