// The calibration pages of the tool window: the reference calibration, the table of value
// pairs with its files, the curve graph with its axis window, and the download.
#pragma once

#include "calib/CalibCurve.h"
#include "calib/RefCalibration.h"
#include "protocol/ParameterSet.h"

#include <functional>

namespace orvix {

// What the calibration needs of the other pages of the tool window; every member must be
// set.
struct CalibPageLinks {
    std::function<ParameterSet()> readParameterPage;            // the set the page shows
    std::function<void(const ParameterSet&)> showParameterPage; // a set onto the page
    // The CH_DIR and CH_REF just read in their numerics and bars on the live-data area.
    std::function<void(const ChannelReadings&)> showRawChannels;
};

void ConnectCalibCallbacks(CalibPageLinks links);

// The settings that a reference calibration and CLOSE CALIBRATION put back: those of the
// parameter page when the calibration page was last opened (pmodold, averageold, evalmodeold,
// triggerold).
CalibSettings SavedCalibSettings();

// `calibok`: 1 when the final measurement of the last reference calibration succeeded and it
// may be confirmed; 0 when no proper power was found, and after the calibration page was
// entered.
u16 CalibOk();

// `gridok`: 1 after a successful calculation of the curve; 0 after a failed one, and after the
// pages of the calibration to another system were entered with an echoed settings frame.
u16 GridOk();

// `biasBuf`: the curve of the last successful calculation.
const CalibCurve& BiasBuf();

void CBF_ButtonCalibrate();          // the calibration page, with fresh saved copies
void CBF_ButtonStartCalib();         // the reference calibration
void CBF_ButtonCalibToOtherSystem(); // the pages of the calibration to another system
void CBF_ButtonCloseCalibration();   // back to the parameter page
// The calibration pages are left some other way than CLOSE CALIBRATION (another page's button,
// closing the tool window): the settings the calibration to another system changed are put
// back and sent, as CLOSE CALIBRATION does, without asking, for the sensor must not stay on
// them unnoticed. While an exchange waits (GO) the read is stopped and they go back once it
// has ended. False when the sensor did not answer: the operator is on the connection page.
bool LeaveCalibration();
void CBF_ButtonAssignCal2(); // the live raw GF into the selected ORVIX-VALUE cell
void CBF_ButtonResetCalibTable();
void CBF_ButtonGetFileFromDisk();
void CBF_ButtonSaveFileToDisk();
void CBF_ButtonCalcCalibData();
void CBF_ButtonSendCalibData();
void CBF_GraphCalibBuf(); // double click on the graph: the axis window
void CBF_EditScaleAxis();
void CBF_ButtonScaleReset();
void CBF_ButtonCloseScaleAxis();

// The table page's view of the table, and back.
CalibTable TableOnPage();
void ShowTable(const CalibTable& table);

// Checks the table, fills `biasBuf`, draws the graph and sets `gridok`. A refused table is
// said in an "ATTENTION!" popup with the offending cell or row selected.
void CalculateCalibrationData();

// The axis ranges of the axis window given to the graph, each axis only when its minimum lies
// below its maximum.
void ScaleAxis();

} // namespace orvix
