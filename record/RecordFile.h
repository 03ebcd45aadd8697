// The record file of a sensor slot: tab-separated text with CR LF line ends, created anew
// with a header at run start and one row appended per frame. Each row opens and closes the
// file, so the file is complete on disk after every row and other programs may read it
// during the run.
#pragma once

#include "base/AppState.h"
#include "protocol/Reading.h"
#include "record/ProductParameters.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <array>

namespace orvix {

constexpr int kRecordColumnCount = 9;

// The columns a file holds: index 1..9 (DATA1..DATA9) is CH_REF, CH_DIR, CH_DIF, NORM, INT,
// GF, PP, VECTOR, TEMP; index 0 is unused.
using SaveColumns = std::array<int, kRecordColumnCount + 1>;

// The header's name of column 1..9, as the files carry it.
const char* RecordColumnName(int column);

// What a run writes, fixed when it starts.
struct RecordFormat {
    int saveData = 0; // record files are written at all
    SaveColumns saveColumns{};
};

// The record file of one enabled slot.
struct RecordTarget {
    QString sensorName;
    QString path;
};

// The header of a slot's file: title, sensor name, the enabled product parameters (values for
// 1..5, label and value for 6..10) and the names of the chosen columns.
QByteArray RecordHeader(const QString& sensorName, const ProductParameters& parameters,
                        const ProdParaBuf& prodParaBuf, const SaveColumns& columns);

// One row: date MM-DD-YYYY and time HH:MM:SS of `when`, then the chosen columns of `reading`.
QByteArray RecordRow(const QDateTime& when, const Reading& reading, const SaveColumns& columns);

struct HeaderResult {
    int ok = 1;         // 0 when a file could not be created or written whole
    QString failedPath; // the file that failed
};

// Creates every target's file anew, in order, with its header; stops at the first file that
// fails (files before it stay as written). Touches nothing when saving is off.
HeaderResult WriteFileHeaders(const RecordFormat& format, const ProductParameters& parameters,
                              const ProdParaBuf& prodParaBuf, const QList<RecordTarget>& targets);

enum class RowResult {
    Written,
    SavingOff, // nothing written, as asked
    Failed,    // the file could not be opened or the row not written whole; the file is as before
};

// Appends the row of `reading`, taken at `when`, to the file at `path`.
RowResult WriteDataToFile(const RecordFormat& format, const QString& path, const QDateTime& when,
                          const Reading& reading);

} // namespace orvix
