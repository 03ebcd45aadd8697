// The program's own settings files (the configuration files, the address history): read
// only when they are regular files of a sensible size, and replaced only when they are
// regular files, through a temporary file beside them that replaces the target when it is
// complete.
#pragma once

#include <QByteArray>
#include <QString>

namespace orvix {

struct RegularFileContents {
    enum Outcome { Read, Missing, Unusable };
    Outcome outcome = Missing;
    QByteArray bytes; // the whole file when Read
    QString problem;  // when Unusable: why, in words for the operator
};

// The whole file at `path` when it is a regular file of at most `maxBytes`. Anything else
// under that name (a folder, a FIFO, a device) is Unusable and never opened: opening a
// FIFO waits for a writer for good, and opening a device can act on the device.
RegularFileContents ReadRegularFile(const QString& path, qint64 maxBytes);

// Replaces the file at `path` (or, for a symbolic link, the file it leads to) with
// `bytes`. Refused when something other than a regular file exists under the name, so a
// folder, FIFO or device is never replaced. Temporary files that an earlier save of this
// file left beside it, and only those (they carry a name of the program's own), are removed
// first. False on failure, with the reason in `error`; a previous file then stays as it was.
bool ReplaceRegularFile(const QString& path, const QByteArray& bytes, QString* error = nullptr);

} // namespace orvix
