// Monitoring view of four sensor slots. The main window carries two of them: slots 1-4 and
// slots 5-8. Each slot group shows the slot's name, link status, set value and tolerance,
// the evaluated gloss values, a history chart, its connection and a missing-data indicator.
#pragma once

#include "toolkit/Panel.h"

class QCustomPlot;
class QDoubleSpinBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace orvix {

class SensorViewPanel : public Panel {
    Q_OBJECT
public:
    static constexpr int kSlotsPerView = 4;

    struct SlotGroup {
        QGroupBox* group;
        QLineEdit* name;                // read-only, mirrored from the configuration
        QLineEdit* status;              // read-only: link state or the sensor's identification
        QDoubleSpinBox* setValue;       // read-only unless the configuration lets it be typed
        QDoubleSpinBox* tolerance;      // likewise
        QPushButton* reset;             // clears the slot's history
        QDoubleSpinBox* gf;             // current gloss factor
        QDoubleSpinBox* pp;             // current peak-to-peak value
        QDoubleSpinBox* mean;           // mean gloss factor of the history
        QDoubleSpinBox* stdDev;         // standard deviation of the history
        QDoubleSpinBox* outOfTolerance; // percentage of the history out of tolerance
        QCustomPlot* chart;             // traces: 0 GF, 1 upper limit, 2 lower limit
        QWidget* missingData;           // shown while the slot's data are missing
        QLineEdit* comPort;             // serial port of the slot, read-only
        QLineEdit* address;             // TCP address of the slot, read-only
    };

    explicit SensorViewPanel(int firstSlot, QWidget* parent = nullptr);

    // The group of slot number `slot`, which must lie in firstSlot .. firstSlot + 3.
    SlotGroup& slotGroup(int slot);

    int firstSlot;
    SlotGroup group[kSlotsPerView];

private:
    SlotGroup buildGroup(int slot);
};

} // namespace orvix
