// Opening a record file so that the rows stay in the record folder: the file at the path
// itself is opened, never what a symbolic link there leads to, and only when it is a regular
// file; a FIFO or a device is never waited on or written to. The check and the open are one
// step, so a link or FIFO put at the path after the run's start checks changes nothing either.
#pragma once

#include <QFile>
#include <QString>

namespace orvix {

enum class RecordOpen {
    Create, // emptied, or created when missing: the header at run start
    Append, // written at its end, created when missing: a row
};

// Opens `file` for writing (unbuffered) on the regular file at `path`. False when `path` is a
// symbolic link, a FIFO, a device or a folder, or cannot be opened; `file` then stays closed
// and whatever stands at `path` is left as it was.
bool OpenRecordFile(QFile& file, const QString& path, RecordOpen how);

} // namespace orvix
