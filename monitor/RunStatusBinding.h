// The main window follows the recording session: the run's state and elapsed time at the
// right of the menu bar, and on each slot's line the rows written to its record file.
#pragma once

namespace orvix {

class RecordingSession;

// Once, after the main window and the session exist; the session outlives the binding's use.
void BindRunStatus(RecordingSession& session);

} // namespace orvix
