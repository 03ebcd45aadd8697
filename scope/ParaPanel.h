// The parameter page of the tool window: one control per sensor parameter, named after the
// parameter's variable. Selectors are combo boxes whose item data carry the parameter's
// code; numeric parameters are spin boxes; the transmitter power is a slider with a
// read-only readout beside it.
#pragma once

#include "toolkit/Panel.h"

class QComboBox;
class QSlider;
class QSpinBox;

namespace orvix {

class ParaPanel : public Panel {
    Q_OBJECT
public:
    explicit ParaPanel(QWidget* parent = nullptr);

    // Upper limits of the controls as the operator sets them. A value read from a sensor or a
    // file beyond them widens its control to show it (see SetPanelValues).
    static constexpr int kMaxPower = 1000;
    static constexpr int kMaxWord = 65535;
    static constexpr int kMaxPercent = 100;

    QSlider* power;       // 0 .. 1000
    QSpinBox* powerValue; // read-only readout of the slider
    QComboBox* pmod;      // STAT 0, DYN 1
    QSpinBox* average;
    QComboBox* evalmode; // 0, 1
    QSpinBox* hold;
    QSpinBox* intlim;
    QSpinBox* maxno;       // MAXVEC-No., 0 .. 31
    QComboBox* digitalout; // BINARY, DIRECT LO, DIRECT HI (item data: the codes)
    QComboBox* trigger;    // CONT 0, SELF 1, EXT1 .. EXT4 2 .. 5 (item data)
    QComboBox* extteach;   // OFF 0, ON 1
    QSpinBox* anaoutbeg;
    QSpinBox* anaoutend;
    QComboBox* bias;     // OFF, ON (item data: the codes)
    QSpinBox* sttrsh;    // ST TRSH
    QSpinBox* profilbeg; // percent
    QSpinBox* profilend; // percent
};

} // namespace orvix
