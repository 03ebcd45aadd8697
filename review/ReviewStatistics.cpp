/*
 * Computes what the review shows of one column of a RecordTable: statistics over a key span, the
 * points a chart draws, the table's whole key span and the row nearest a key, plus the CSV text of
 * a statistics table. Every pass over a span goes through ForEachRowIn, which bisects with
 * FirstRowFrom when the table reports ordered keys and tests every row otherwise, so results do
 * not depend on which path runs. StatisticsOf and ChartPointsOf each walk the span twice: first
 * for counts, sums or key extremes, then again with what the first pass found. StatisticsCsv
 * formats numbers through StatisticsNumber, so CSV and text summary print the same digits.
 */
#include "review/ReviewStatistics.h"

#include "monitor/SensorEvaluation.h"

#include <algorithm>
#include <cmath>

namespace orvix {

namespace {

// The first row whose key is not below `key`, in a table whose keys never go back.
std::size_t FirstRowFrom(const RecordTable& table, double key) {
    // high starts one past the last row, so an empty table, or a key above every key, yields
    // rows().
    std::size_t low = 0, high = table.rows();
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        // Strict comparison moves high left onto equal keys, so the first of several equal keys is
        // found: keys 1, 2, 2, 3 and key 2 give row 1.
        if (table.key(middle) < key)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

// Calls `visit(row)` for every row in `span`, in file order. Keys that never go back let
// the span be found by bisection; a file in which the clock went back is searched through.
template <typename Visit>
void ForEachRowIn(const RecordTable& table, const KeySpan& span, Visit visit) {
    if (table.ordered()) {
        // The loop stops at the first key above span.to, which is only correct because keys never
        // go back; the default span from minus to plus infinity starts at row 0 and runs to the
        // end.
        for (std::size_t row = FirstRowFrom(table, span.from);
             row < table.rows() && table.key(row) <= span.to; ++row)
            visit(row);
        return;
    }
    // Without ordered keys, each row is tested against both ends of the span.
    for (std::size_t row = 0; row < table.rows(); ++row)
        if (span.contains(table.key(row)))
            visit(row);
}

// Per chart bucket, the rows holding its lowest and highest value; used stays false until a row
// falls into the bucket.
struct Bucket {
    std::size_t low = 0, high = 0; // rows of the lowest and highest value
    bool used = false;
};

} // namespace

ColumnStatistics StatisticsOf(const RecordTable& table, int columnIndex, const KeySpan& span,
                              const std::optional<Tolerance>& tolerance) {
    const ToleranceLimits limits =
        tolerance ? ToleranceLimitsOf(tolerance->setvalue, tolerance->tolerance)
                  : ToleranceLimits{};
    ColumnStatistics s;
    qint64 bad = 0;
    double sum = 0.0;
    // Out-of-tolerance rows are counted even without a tolerance, but the count is only reported
    // when one was given.
    ForEachRowIn(table, span, [&](std::size_t row) {
        const double value = table.value(columnIndex, row);
        // The first row seeds minimum and maximum, so the 0.0 defaults never take part in the
        // comparison.
        s.minimum = s.count == 0 ? value : std::min(s.minimum, value);
        s.maximum = s.count == 0 ? value : std::max(s.maximum, value);
        ++s.count;
        sum += value;
        bad += limits.contain(value) ? 0 : 1;
    });
    // An empty span returns all zeros and no percentOut, and the division by count below is never
    // reached.
    if (s.count == 0)
        return s;
    s.mean = sum / static_cast<double>(s.count);
    if (tolerance)
        s.percentOut = 100.0 * static_cast<double>(bad) / static_cast<double>(s.count);
    if (s.count > 1) {
        // Squared deviations from the known mean are summed in a second pass, which avoids the
        // cancellation a running sum of squares suffers with large, close values.
        double squares = 0.0;
        ForEachRowIn(table, span, [&](std::size_t row) {
            const double d = table.value(columnIndex, row) - s.mean;
            squares += d * d;
        });
        // Sample standard deviation divides by count - 1: values 1, 2, 3 have mean 2, squares 2, 2
        // / 2 = 1, so stdDev is 1.
        s.stdDev = std::sqrt(squares / static_cast<double>(s.count - 1));
    }
    return s;
}

ChartPoints ChartPointsOf(const RecordTable& table, int columnIndex, const KeySpan& span,
                          int buckets) {
    ChartPoints points;
    std::size_t count = 0;
    double first = 0.0, last = 0.0;
    ForEachRowIn(table, span, [&](std::size_t row) {
        const double key = table.key(row);
        first = count == 0 ? key : std::min(first, key);
        last = count == 0 ? key : std::max(last, key);
        ++count;
    });
    auto add = [&](std::size_t row) {
        points.keys.append(table.key(row));
        points.values.append(table.value(columnIndex, row));
    };
    // With at most two rows per bucket, or all keys equal (which would make width zero), every row
    // is drawn; with 800 buckets up to 1600 rows pass unreduced.
    if (count <= 2 * static_cast<std::size_t>(std::max(buckets, 1)) || last <= first) {
        ForEachRowIn(table, span, add);
        return points;
    }
    std::vector<Bucket> bucket(static_cast<std::size_t>(buckets));
    const double width = (last - first) / buckets;
    ForEachRowIn(table, span, [&](std::size_t row) {
        // With first 0, last 100 and 4 buckets, width is 25; key 100 maps to index 4 and is
        // clamped into the last bucket, 3.
        const auto b =
            std::min(static_cast<std::size_t>((table.key(row) - first) / width), bucket.size() - 1);
        Bucket& into = bucket[b];
        const double value = table.value(columnIndex, row);
        // Strict comparisons keep the earlier row when values tie.
        if (!into.used || value < table.value(columnIndex, into.low))
            into.low = row;
        if (!into.used || value > table.value(columnIndex, into.high))
            into.high = row;
        into.used = true;
    });
    for (const Bucket& b : bucket) {
        if (!b.used)
            continue;
        // The two rows are added in row order so keys stay ascending within a bucket; a bucket
        // whose extremes share one row adds a single point.
        add(std::min(b.low, b.high));
        if (b.low != b.high)
            add(std::max(b.low, b.high));
    }
    return points;
}

std::optional<KeySpan> KeySpanOf(const RecordTable& table) {
    if (table.rows() == 0)
        return std::nullopt;
    if (table.ordered())
        return KeySpan{table.key(0), table.key(table.rows() - 1)};
    KeySpan span{table.key(0), table.key(0)};
    for (std::size_t row = 1; row < table.rows(); ++row) {
        span.from = std::min(span.from, table.key(row));
        span.to = std::max(span.to, table.key(row));
    }
    return span;
}

std::optional<std::size_t> RowNear(const RecordTable& table, double key) {
    if (table.rows() == 0)
        return std::nullopt;
    auto distance = [&](std::size_t row) { return std::abs(table.key(row) - key); };
    if (table.ordered()) {
        // A key beyond every key is clamped to the last row; the row before is taken when it is at
        // least as near, so keys 10 and 20 with key 15 give row 0.
        const std::size_t after = std::min(FirstRowFrom(table, key), table.rows() - 1);
        return after > 0 && distance(after - 1) <= distance(after) ? after - 1 : after;
    }
    // Strict comparison keeps the first of equally near rows, as the ordered branch does.
    std::size_t best = 0;
    for (std::size_t row = 1; row < table.rows(); ++row)
        if (distance(row) < distance(best))
            best = row;
    return best;
}

QString StatisticsNumber(double value) {
    // QString::number ignores the locale, so the decimal point is always a full stop.
    return QString::number(value, 'f', 6);
}

namespace {

QByteArray CsvText(const QString& text) {
    QString quoted = text;
    // Inner quotes are doubled, so a"b becomes "a""b".
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return (QLatin1Char('"') + quoted + QLatin1Char('"')).toUtf8();
}

QByteArray CsvNumber(double value) {
    return StatisticsNumber(value).toLatin1();
}

} // namespace

QByteArray StatisticsCsv(const QList<StatisticsLine>& lines) {
    // Twelve column names, matching the twelve fields each line writes below.
    QByteArray csv = "File,Sensor,Column,Span,Count,Mean,Standard deviation,Minimum,Maximum,"
                     "Set value,Tolerance,Percent out of tolerance\r\n";
    for (const StatisticsLine& line : lines) {
        const ColumnStatistics& s = line.statistics;
        QList<QByteArray> fields = {CsvText(line.file), CsvText(line.sensor), CsvText(line.column),
                                    CsvText(line.span), QByteArray::number(s.count)};
        for (double value : {s.mean, s.stdDev, s.minimum, s.maximum})
            fields << (s.count > 0 ? CsvNumber(value) : QByteArray());
        fields << (line.tolerance ? CsvNumber(line.tolerance->setvalue) : QByteArray())
               << (line.tolerance ? CsvNumber(line.tolerance->tolerance) : QByteArray())
               << (s.percentOut ? CsvNumber(*s.percentOut) : QByteArray());
        csv += fields.join(',') + "\r\n";
    }
    return csv;
}

} // namespace orvix
