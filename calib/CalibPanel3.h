// Calibration graph page, laid over the live-data area while the calibration to another
// system runs: the calculated curve beside the identity line, and the download button.
#pragma once

#include "toolkit/Panel.h"

class QCustomPlot;
class QPushButton;

namespace orvix {

class CalibPanel3 : public Panel {
    Q_OBJECT
public:
    explicit CalibPanel3(QWidget* parent = nullptr);

    QCustomPlot* graph;      // X: the sensor's raw gloss factor, Y: the other system's value
    QPushButton* buttonSend; // calculates again and downloads the curve to the sensor
};

} // namespace orvix
