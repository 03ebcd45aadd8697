// Record files to read back: those a recording run of three simulated sensors writes, and
// small hand-made ones for the cases a run does not produce.
#pragma once

#include "tests/headless/HeadlessFixture.h"

#include <QByteArray>
#include <QStringList>

namespace orvix {

// Records `values` rows of the three simulated sensors of a SensorLine into `home`, as
// `orvix --headless` does (on the virtual clock the caller provides), and saves the
// configuration as "line.cfg" there. Returns the three record files, slot order.
QStringList RecordSimulatedLine(const HomeDir& home, SensorLine& line, int values);

// The header a run writes for `sensor` with the columns named, e.g. {"GF", "TEMP"}.
QByteArray HeaderFor(const QByteArray& sensor, const QList<QByteArray>& columns);

// Writes or appends `bytes` to the file at `path`.
void WriteBytes(const QString& path, const QByteArray& bytes);
void AppendBytes(const QString& path, const QByteArray& bytes);

// The GF values of a record file's rows, as written.
QList<double> GfValues(const QByteArray& file);

} // namespace orvix
