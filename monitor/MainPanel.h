// The main window: the main menu on top and, below it, the scrolled content: the monitoring
// views of sensors 1-4 and 5-8 (placed on it at start-up) and, below them, one line per
// sensor slot with its name, current gloss factor, detected vector number and missing-data
// indicator.
#pragma once

#include "toolkit/Panel.h"

class QAction;
class QDoubleSpinBox;
class QLineEdit;
class QMenu;
class QMenuBar;
class QSpinBox;

namespace orvix {

class MainPanel : public Panel {
    Q_OBJECT
public:
    static constexpr int kSlots = 8;
    // The slot lines' band at the bottom of the content, with the gap above it: the sensor
    // views take the content above it.
    static constexpr int kSlotBandRoom = 152;

    struct SlotLine {
        QWidget* line;        // the whole line of the slot
        QLineEdit* name;      // read-only, mirrored from the configuration
        QDoubleSpinBox* gf;   // current gloss factor, read-only
        QSpinBox* vec;        // detected vector number, read-only
        QSpinBox* rows;       // rows the run has written to the slot's record file
        QWidget* missingData; // shown while the slot's data are missing
    };

    explicit MainPanel(QWidget* parent = nullptr);

    // Everything below the menu bar; it fills the window and scrolls only when the window is
    // smaller than its minimum.
    QWidget* content;

    QMenuBar* menuBar;
    // At the right of the menu bar: what the last publishing run sent to its broker
    // ("published 12,340, dropped 0"); hidden until a run publishes.
    QLineEdit* publishing;
    // At the right of the menu bar, from the first run on: its state and elapsed time
    // ("RUNNING 0:01:23"), and "NOT SAVING" while it writes no record files.
    QLineEdit* runStatus;
    QMenu *menuFile, *menuConfiguration, *menuTools, *menuPassword, *menuRun, *menuPrint, *menuView;

    QAction *itemLoadConfiguration, *itemSaveConfiguration, *itemSaveStartup, *itemOpenRecording;
    QAction *itemConfSensors, *itemConfProductParameters, *itemConfOutputFile, *itemConfRecordMode,
        *itemConfPublishing;
    QAction* itemScopeTool;
    QAction *itemLock, *itemEnterPassword, *itemChangePassword;
    QAction *itemRunStart, *itemRunPause, *itemRunContinue, *itemRunStop;
    QAction *itemPrintConfiguration, *itemPrintData;
    QAction *itemViewSensors1234, *itemViewSensors5678, *itemViewNone;

    SlotLine slot[kSlots + 1]; // indexed by slot number 1..8; index 0 is unused

private:
    void buildMenus();
    void buildSlotLines();
};

} // namespace orvix
