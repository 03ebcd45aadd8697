// Calibration page of the tool window: the reference calibration against a gloss target of
// 100 units, and the way on to the calibration to another system.
#pragma once

#include "toolkit/Panel.h"

class QPushButton;
class QSpinBox;

namespace orvix {

class CalibPanel1 : public Panel {
    Q_OBJECT
public:
    explicit CalibPanel1(QWidget* parent = nullptr);

    QPushButton* buttonStart;              // starts the reference calibration
    QSpinBox* power;                       // transmitter power reached by the search, read-only
    QPushButton* buttonCalibToOtherSystem; // leads on to the calibration to another system
    QPushButton* buttonCloseCalibration;   // leaves the calibration page
};

} // namespace orvix
