// Calibration table files: the 48 cells as decimal numbers, row 1 column 1, row 1 column 2,
// row 2 column 1, and so on. Every number is written in full, so a file loads back with the
// values it was saved with; reading takes blanks, tabs, line breaks and commas between them.
#pragma once

#include "calib/CalibCurve.h"

#include <QString>

namespace orvix {

inline const QString kCalibTableFileName = QStringLiteral("calib.cfg");
constexpr int kCalibTableNumbers = kCalibRows * kCalibColumns;

// Replaces the file with the table's 48 numbers. False, with the reason in `why`, when a
// cell holds no finite number or the file could not be written completely; an earlier file
// of that name then stays as it was.
bool SaveCalibTableFile(const QString& path, const CalibTable& table, QString& why);

// Puts the file's first 48 numbers into the table. False, with the reason in `why`, when the
// file cannot be read or holds fewer than 48 numbers before anything else; the table then
// stays as it was.
bool LoadCalibTableFile(const QString& path, CalibTable& table, QString& why);

} // namespace orvix
