// The sensor configuration popup: per sensor slot its enable box, name, set value and
// tolerance with their fixed boxes, reset enable, and the connection chosen in the
// connection popup (link kind, serial port, address, port number).
#pragma once

#include "link/SensorLink.h"
#include "toolkit/Panel.h"

#include <QSpinBox>

class QCheckBox;
class QDoubleSpinBox;
class QLineEdit;
class QPushButton;

namespace orvix {

// Read-only display of a link kind: "RS-232" for 0, "TCP/IP" for 1, the number otherwise.
class LinkKindDisplay : public QSpinBox {
public:
    explicit LinkKindDisplay(QWidget* parent = nullptr);

protected:
    QString textFromValue(int value) const override;
    int valueFromText(const QString& text) const override;
};

class SensConfPanel : public Panel {
    Q_OBJECT
public:
    struct SlotFields {
        QCheckBox* enable;
        QLineEdit* name;
        QCheckBox* fixSetvalue;
        QDoubleSpinBox* setValue;
        QCheckBox* fixTolerance;
        QDoubleSpinBox* tolerance;
        QCheckBox* enableReset;
        LinkKindDisplay* linkKind; // filled by the connection popup
        QSpinBox* comPort;         // read-only, filled by the connection popup
        QLineEdit* address;        // read-only, filled by the connection popup
        QLineEdit* portNumber;     // read-only, filled by the connection popup
        QPushButton* selectCom;    // opens the connection popup for the slot
    };

    explicit SensConfPanel(QWidget* parent = nullptr);

    SlotFields slot[kSensorSlots + 1]; // indexed by slot number 1..8; index 0 is unused

private:
    SlotFields buildSlot(int number);
};

} // namespace orvix
