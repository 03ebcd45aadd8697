// A recording run without windows: the configuration comes from a file, the operator's
// questions are answered by the command line and that file, and what the windows would show
// is written as lines of text. The run itself is the one the windows drive, so it checks the
// same connections and writes the same record files.
#pragma once

#include "base/AppState.h"

#include <QString>
#include <QTextStream>
#include <optional>

namespace orvix {

struct HeadlessOptions {
    QString configFile;             // empty: the start-up configuration file
    std::optional<u16> values;      // end after this many values per slot
    std::optional<double> duration; // end after this many seconds of recording
    bool skipFailed = false;        // a slot that does not answer is dropped, not the start
    bool replace = false;           // record files of an earlier run are emptied, not kept
    QString publishUrl; // not empty: the broker of the configuration's publishing section
};

// Where the run's lines go. On a terminal the progress is one line rewritten in place;
// otherwise it is a plain line now and then.
struct HeadlessConsole {
    QTextStream& out;
    QTextStream& err;
    bool terminal = false;
};

// Exit statuses of a headless run.
constexpr int kExitDone = 0;         // the run ended: count reached, duration over, or stopped
constexpr int kExitNotStarted = 1;   // the reason has been written
constexpr int kExitNoSensorLeft = 3; // every sensor was lost during the run
constexpr int kExitRowsLost = 4;     // rows could not be written to the record files

// Records as configured and returns the exit status.
int RunHeadless(const HeadlessOptions& options, HeadlessConsole& console);

// Stops a headless run as the Stop item does: the current pass finishes, its rows complete,
// the files closed. False when no recording loop is running yet, so there is nothing to stop.
bool StopHeadlessRun();

} // namespace orvix
