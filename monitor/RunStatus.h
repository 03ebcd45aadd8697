// How a recording run's state reads for the operator: in the main window and in the progress
// lines of a run without windows.
#pragma once

#include "monitor/RecordingSession.h"

#include <QString>

namespace orvix {

// Whole seconds as h:mm:ss, e.g. "0:01:00".
QString ElapsedText(double seconds);

// "RUNNING 0:01:23", "PAUSED 0:01:23", "STOPPED 0:02:05"; " NOT SAVING" follows while the
// run writes no record files.
QString RunStatusText(RunState state, double elapsedSeconds, bool saving);

} // namespace orvix
