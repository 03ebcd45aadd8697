// The live-data area of the tool window: status line, the link of the scope connection,
// numeric displays and bars of the raw channels, the evaluated values, the SOURCE selector,
// the four signal charts (one per source, drawn in the same place, one visible at a time)
// and the profile chart with its PROFILE button.
#pragma once

#include "protocol/Reading.h"
#include "toolkit/Panel.h"

class QComboBox;
class QCustomPlot;
class QDoubleSpinBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;

namespace orvix {

class DataPanel : public Panel {
    Q_OBJECT
public:
    explicit DataPanel(QWidget* parent = nullptr);

    QLineEdit* status;      // "NO CONNECTION SELECTED", the sensor's version, "TIMEOUT"
    QLineEdit* dispComPort; // COM port of the scope connection (shown for RS-232)
    QLineEdit* dispHost;    // host of the scope connection (shown for TCP/IP)

    QComboBox* sourceSelector; // index = source: 0 NORM, 1 INT, 2 GF, 3 raw channels

    // The reading the displays show; the teach table takes its values from it.
    Reading shown;

    // Read-only displays of the reading.
    QSpinBox *dispChRef, *dispChDir, *dispChDif;
    QSpinBox *dispNorm, *dispInt;
    QDoubleSpinBox* dispGf;
    QSpinBox* dispVec; // V-No:, 255 = no vector
    QSpinBox* dispTemp;
    QDoubleSpinBox* dispPP;
    QSpinBox* dispTrigger; // state of the trigger input

    QProgressBar *barChRef, *barChDir, *barChDif;

    // Signal charts, x = sample 0 .. 100. Each carries three traces ready: graph(0) the
    // value, graph(1) the upper and graph(2) the lower limit; on the RAW chart graph(0..2)
    // are CH_REF, CH_DIR and CH_DIF.
    QCustomPlot *graphNorm, *graphInt, *graphGf, *graphRaw;
    // Profile chart with one trace, graph(0); hidden until PROFILE.
    QCustomPlot* graphProfile;
    QPushButton* buttonProfile;

private:
    QWidget* buildLinkBar();
    QWidget* buildDisplays();
    QWidget* buildCharts();
};

} // namespace orvix
