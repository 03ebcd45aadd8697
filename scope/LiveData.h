// The live-data area of the tool window: the continuous read shown frame by frame, the
// profile, the signal charts with their scaling and the big display windows.
#pragma once

#include "base/Reporter.h"
#include "protocol/Reading.h"

namespace orvix {

// The raw gloss factor of each frame shown, for the calibration page that displays it. The
// live-data area reports it upwards, so the shell installs it once for the program.
extern Reporter<double> gfRawShown;

// Visibility of the live-data displays and charts for the selected source.
void DispVis();

// CH_REF and CH_DIR in their numerics and bars (a calibration's readings).
void ShowRawChannels(u16 chRef, u16 chDir);

// `reading` on every display, one sample of it appended to every history; it becomes the
// reading the teach table takes.
void SetPanelData(const Reading& reading);

// The reading the live-data displays show; a zero reading before the first.
const Reading& ShownReading();
// The chart of the selected source with its history.
void ShowGraph();
// SetPanelData and ShowGraph for the frame the continuous read just took, run as the pause
// after it begins: the displays cost the read no time, and the next request leaves on time.
void ShowFrameRead(const Reading& reading);
// The profile chart with the profile record, and the PP display.
void ShowProfile();

void CBF_ButtonGo();      // the continuous read until STOP or a failed exchange
void CBF_ButtonStop();    // ends the continuous read after its current pass
void CBF_ButtonProfile(); // reads and draws the profile of the last piece
void CBF_SelectSource();  // the displays and the chart of the chosen source

// Connects the controls of the live-data area and of the big display windows (once, after
// loading). GO and STOP belong to the tool window, which connects them.
void ConnectLiveDataCallbacks();

} // namespace orvix
