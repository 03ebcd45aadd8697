// The record-mode popup: interval recording with a count, interval recording until
// stopped, or triggered recording; the interval and the number of records.
#pragma once

#include "toolkit/Panel.h"

class QComboBox;
class QSpinBox;

namespace orvix {

class RecordConfPanel : public Panel {
    Q_OBJECT
public:
    explicit RecordConfPanel(QWidget* parent = nullptr);

    QComboBox* recordMode; // index = mode: 0 interval with a count, 1 until stopped, 2 triggered
    QSpinBox* interval;    // seconds between two orders
    QSpinBox* recordCount; // records of mode 0
};

} // namespace orvix
