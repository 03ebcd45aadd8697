// The address history file "IPComboBox.ini": the last ten host names or addresses entered,
// newest first, one record per entry. A record is the entry in a field of 100 bytes filled
// up with zero bytes, followed by a line end.
#pragma once

#include <QString>
#include <QStringList>

namespace orvix {

constexpr int kHistoryEntries = 10;
constexpr int kHistoryFieldBytes = 100;
// Readers count the records as the file size / 101, so that records ending in one
// (LF) or two (CR LF) line-end bytes both load.
constexpr int kHistoryRecordStride = kHistoryFieldBytes + 1;

// Records are written with CR LF, as the configuration file's lines are and as
// history files written by earlier versions of the program on Windows are.
inline constexpr char kHistoryLineEnd[] = "\r\n";

// The non-empty entries of the file in file order, at most kHistoryEntries; empty when the
// file is missing or cannot be used. Something that exists under the name but cannot be
// used (a folder, a FIFO or device, which are never opened, a file far too large to be a
// history file, an unreadable one) leaves the reason in `problem` when given.
QStringList ReadAddressHistory(const QString& path, QString* problem = nullptr);

// Replaces the file with one record per entry (an entry longer than the field is cut to
// it). False when the file cannot be written or something other than a regular file
// stands under the name; a previous file then stays as it was.
bool WriteAddressHistory(const QString& path, const QStringList& entries);

} // namespace orvix
