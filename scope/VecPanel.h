// The big vector-number window: the detected vector number in large digits and the sensor
// identification typed on the connection page. A right click on the display or on the
// window reaches the panel's rightClicked signal.
#pragma once

#include "toolkit/Panel.h"

class QLineEdit;
class QSpinBox;

namespace orvix {

class VecPanel : public Panel {
    Q_OBJECT
public:
    explicit VecPanel(QWidget* parent = nullptr);

    QSpinBox* dispVecBig;      // read-only, 255 = no vector
    QLineEdit* identification; // read-only sensor identification
};

} // namespace orvix
