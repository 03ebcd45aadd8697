// Page of the calibration to another system: the table of measured value pairs (the
// sensor's raw gloss factor beside the other system's value), the live raw gloss factor
// and the buttons that fill, reset, load, save and calculate the table.
#pragma once

#include "toolkit/Panel.h"

class QDoubleSpinBox;
class QPushButton;
class QTableWidget;

namespace orvix {

class CalibPanel2 : public Panel {
    Q_OBJECT
public:
    static constexpr int kRows = 24;
    static constexpr int kColumns = 2;
    static constexpr int kColumnOrvixValue = 0;  // the sensor's raw gloss factor
    static constexpr int kColumnOtherSystem = 1; // the other system's value

    explicit CalibPanel2(QWidget* parent = nullptr);

    QDoubleSpinBox* gfRaw;        // live raw gloss factor, read-only
    QTableWidget* table;          // measured values, doubles; -1 marks a cell not selected
    QPushButton* buttonAssign;    // live raw gloss factor into the selected ORVIX-VALUE cell
    QPushButton* buttonReset;     // table back to its reset state
    QPushButton* buttonLoad;      // table from a file
    QPushButton* buttonSave;      // table to a file
    QPushButton* buttonCalculate; // curve from the table, drawn in the calibration graph
};

} // namespace orvix
