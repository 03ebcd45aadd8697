// The big gloss-factor window: the current GF in large digits and the sensor
// identification typed on the connection page. A right click on the display or on the
// window reaches the panel's rightClicked signal.
#pragma once

#include "toolkit/Panel.h"

class QDoubleSpinBox;
class QLineEdit;

namespace orvix {

class GfPanel : public Panel {
    Q_OBJECT
public:
    explicit GfPanel(QWidget* parent = nullptr);

    QDoubleSpinBox* dispGfBig; // read-only; its text colour marks whether a vector is seen
    QLineEdit* identification; // read-only sensor identification
};

} // namespace orvix
