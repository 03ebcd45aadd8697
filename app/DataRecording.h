// The recording run as the main window drives it: the settings taken from the configuration
// panels and the sensor views, the run's reports shown in the slot groups and main-window
// lines, its questions asked through the popups.
#pragma once

#include "monitor/RecordingRun.h"

namespace orvix {

// The slot settings, record mode, save flags, output settings and product parameters as the
// configuration panels hold them; set value and tolerance as the sensor views show them.
RunSettings GetDataRecVariables();

// Shows the run's reports and asks its questions on the windows.
RunCallbacks RecordingCallbacks();

// The evaluation of one value of slot n in its slot group and main-window line.
void ShowSensorDisplay(int n, const SensorDisplay& display);

// Each chart handed its slot's chart buffer, one screen of 1001 points.
void ShowSensorCharts();

// The reset button of slot n.
void CBF_ButtonResetSens(int n);

// Connects the reset buttons of the sensor views (once, after the panels are loaded).
void ConnectResetButtons();

} // namespace orvix
