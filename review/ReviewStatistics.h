// What the review shows of a file's rows: statistics of a column over a span of time, judged
// as the sensor views judge the gloss factor (sample standard deviation, limits set value
// plus and minus tolerance with the lower one not below 0, both limits inclusive), the points
// a chart draws for a span, and the row under a cursor.
#pragma once

#include "review/RecordTable.h"

#include <QByteArray>
#include <QList>
#include <QVector>

#include <limits>
#include <optional>

namespace orvix {

struct Tolerance {
    double setvalue = 0.0;
    double tolerance = 0.0;
};

// A span of the time axis in civil seconds, both ends included; the whole file by default.
struct KeySpan {
    double from = -std::numeric_limits<double>::infinity();
    double to = std::numeric_limits<double>::infinity();
    bool contains(double key) const { return from <= key && key <= to; }
};

struct ColumnStatistics {
    qint64 count = 0;
    double mean = 0.0;
    double stdDev = 0.0; // 0 for fewer than two values
    double minimum = 0.0;
    double maximum = 0.0;
    std::optional<double> percentOut; // with a tolerance and at least one value
};

// Statistics of column `columnIndex` over the rows whose key lies in `span`.
ColumnStatistics StatisticsOf(const RecordTable& table, int columnIndex, const KeySpan& span,
                              const std::optional<Tolerance>& tolerance);

// The points a chart of `buckets` pixels draws for the rows in `span`: every row while they
// are few, otherwise per bucket its lowest and highest value, so that no peak is lost.
struct ChartPoints {
    QVector<double> keys;
    QVector<double> values;
};
ChartPoints ChartPointsOf(const RecordTable& table, int columnIndex, const KeySpan& span,
                          int buckets);

// The span from the earliest to the latest key of the table; nothing without rows.
std::optional<KeySpan> KeySpanOf(const RecordTable& table);

// The row whose key is nearest to `key`; nothing for a file without rows.
std::optional<std::size_t> RowNear(const RecordTable& table, double key);

// One line of the statistics table and of its CSV export.
struct StatisticsLine {
    QString file;
    QString sensor;
    QString column;
    QString span; // "file" for the whole file, "zoomed" for the span the charts show
    ColumnStatistics statistics;
    std::optional<Tolerance> tolerance;
};

// The statistics as CSV: a line of column names, then one line per statistics line; comma
// separated, full stops as decimal points, texts quoted, CR LF line ends.
QByteArray StatisticsCsv(const QList<StatisticsLine>& lines);

// A value as the statistics show it: six digits after the decimal point, as the record file
// writes its fractions.
QString StatisticsNumber(double value);

} // namespace orvix
