// Window that sets the axis ranges of the calibration graph.
#pragma once

#include "toolkit/Panel.h"

class QDoubleSpinBox;
class QPushButton;

namespace orvix {

class ScaleAxisPanel : public Panel {
    Q_OBJECT
public:
    explicit ScaleAxisPanel(QWidget* parent = nullptr);

    // The four ranges report a new value only when it is committed (Enter or leaving the
    // field), not at every keystroke.
    QDoubleSpinBox* yMax;
    QDoubleSpinBox* yMin;
    QDoubleSpinBox* xMax;
    QDoubleSpinBox* xMin;
    QPushButton* buttonReset; // the reset ranges
    QPushButton* buttonClose; // hides the window
};

} // namespace orvix
