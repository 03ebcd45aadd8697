// Statistics of read-back rows judged as the sensor views judge them, the points a chart
// draws, the row under the cursor and the CSV export.
#include "review/ReviewStatistics.h"
#include "monitor/SensorEvaluation.h"
#include "review/RecordReader.h"
#include "tests/review/ReviewFixture.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace orvix {
namespace {

class ReviewStatisticsTest : public ::testing::Test {
protected:
    // A table of GF values, one row a second from 10:00:00.
    const RecordTable& tableOf(const QList<double>& gf) {
        QByteArray bytes = HeaderFor("Line1", {"GF"});
        for (int i = 0; i < gf.size(); ++i)
            bytes += QStringLiteral("03-14-2026\t10:%1:%2\t%3\t\r\n")
                         .arg(i / 60, 2, 10, QLatin1Char('0'))
                         .arg(i % 60, 2, 10, QLatin1Char('0'))
                         .arg(gf[i], 0, 'f', 6)
                         .toLatin1();
        WriteBytes(dir.filePath(QStringLiteral("gf.dat")), bytes);
        // Replaces any earlier reader, which also invalidates the table reference an earlier call
        // returned.
        reader = std::make_unique<RecordReader>(dir.filePath(QStringLiteral("gf.dat")));
        EXPECT_TRUE(reader->readToEnd());
        EXPECT_TRUE(reader->messages().isEmpty()) << reader->messages().join('\n').toStdString();
        return reader->table();
    }
    // The key of the row `second` seconds after 10:00:00; a negative or too large second gives a
    // key outside the file.
    double keyAt(int second) const {
        return static_cast<double>(CivilSecondsOf(2026, 3, 14, 10, 0, 0) + second);
    }

    QTemporaryDir dir;
    std::unique_ptr<RecordReader> reader;
};

// The file's statistics equal what a sensor view shows after the same values.
TEST_F(ReviewStatisticsTest, AgreeWithTheSensorViewOverTheSameValues) {
    // For {0.5, 1.0}, the lower limit -0.5 is raised to 0, so the band is 0..1.5: 0.3 and 0.1 are
    // in and 2.0 is out.
    const struct {
        QList<double> gf;
        Tolerance tolerance;
    } cases[] = {
        {{85.5, 85.9, 85.1, 86.0, 84.0}, {85.5, 0.4}}, // both limits inclusive
        {{0.3, 0.1, 2.0}, {0.5, 1.0}},                 // lower limit raised to 0
        {{42.0}, {40.0, 1.0}},                         // one value: std dev 0, 100 % out
        {{60.2, 60.3, 60.1, 60.4}, {85.5, 0.4}},       // all out
    };
    for (const auto& c : cases) {
        const RecordTable& table = tableOf(c.gf);
        SlotHistory history;
        SensorDisplay view;
        // Only the view after the last value is kept, since that one has seen them all.
        for (double gf : c.gf) {
            Reading reading;
            reading.gf = gf;
            view = SetDataSensor(history, reading, c.tolerance.setvalue, c.tolerance.tolerance);
        }
        // An empty span `{}` takes every row of column 0.
        const ColumnStatistics s = StatisticsOf(table, 0, {}, c.tolerance);
        EXPECT_EQ(s.count, c.gf.size());
        EXPECT_DOUBLE_EQ(s.mean, view.mean);
        EXPECT_DOUBLE_EQ(s.stdDev, view.stdDev);
        ASSERT_TRUE(s.percentOut.has_value());
        EXPECT_DOUBLE_EQ(*s.percentOut, view.percentOut);
        EXPECT_DOUBLE_EQ(s.minimum, *std::min_element(c.gf.begin(), c.gf.end()));
        EXPECT_DOUBLE_EQ(s.maximum, *std::max_element(c.gf.begin(), c.gf.end()));
    }
}

TEST_F(ReviewStatisticsTest, ASpanCountsOnlyItsRowsAndNoToleranceGivesNoShare) {
    const RecordTable& table = tableOf({1.0, 2.0, 3.0, 4.0, 5.0});
    // The span from keyAt(1) to keyAt(3) includes both ends, giving values 2, 3 and 4: mean 3 and
    // sample std dev sqrt((1 + 0 + 1) / 2) = 1.
    const ColumnStatistics s = StatisticsOf(table, 0, {keyAt(1), keyAt(3)}, std::nullopt);
    EXPECT_EQ(s.count, 3);
    EXPECT_DOUBLE_EQ(s.mean, 3.0);
    EXPECT_DOUBLE_EQ(s.stdDev, 1.0);
    EXPECT_FALSE(s.percentOut.has_value());
    // A span beyond the last row has no rows, so it gives no share out even when a tolerance is
    // given.
    EXPECT_EQ(StatisticsOf(table, 0, {keyAt(10), keyAt(20)}, Tolerance{1, 1}).count, 0);
    EXPECT_FALSE(StatisticsOf(table, 0, {keyAt(10), keyAt(20)}, Tolerance{1, 1}).percentOut);
}

TEST_F(ReviewStatisticsTest, AChartOfManyRowsKeepsEveryBucketsLowestAndHighestValue) {
    QList<double> gf;
    for (int i = 0; i < 3000; ++i)
        gf << 50.0 + (i % 7);
    gf[1234] = 99.0; // a single peak
    gf[2345] = 1.0;
    const RecordTable& table = tableOf(gf);
    // Ten rows are fewer than the 100 asked for, so every row in the span becomes a point.
    const ChartPoints few = ChartPointsOf(table, 0, {keyAt(10), keyAt(19)}, 100);
    EXPECT_EQ(few.keys.size(), 10);
    EXPECT_DOUBLE_EQ(few.keys.front(), keyAt(10));

    const ChartPoints many = ChartPointsOf(table, 0, {}, 100);
    // 3000 rows into 100 buckets: at most two points per bucket, and at least one.
    EXPECT_LE(many.keys.size(), 200);
    EXPECT_GE(many.keys.size(), 100);
    // A single-row peak and dip survive the reduction.
    EXPECT_TRUE(many.values.contains(99.0));
    EXPECT_TRUE(many.values.contains(1.0));
    EXPECT_TRUE(std::is_sorted(many.keys.begin(), many.keys.end()));
}

TEST_F(ReviewStatisticsTest, TheCursorFindsTheNearestRow) {
    const RecordTable& table = tableOf({1.0, 2.0, 3.0});
    EXPECT_EQ(RowNear(table, keyAt(-50)), 0u);
    // keyAt(1) + 0.4 lies nearer row 1, and + 0.6 lies nearer row 2 at keyAt(2).
    EXPECT_EQ(RowNear(table, keyAt(1) + 0.4), 1u);
    EXPECT_EQ(RowNear(table, keyAt(1) + 0.6), 2u);
    // Keys before the first row or after the last pick the first or the last row.
    EXPECT_EQ(RowNear(table, keyAt(99)), 2u);
}

TEST(ReviewCsvTest, WritesOneLinePerStatisticsLineWithTextsQuoted) {
    ColumnStatistics s;
    s.count = 3;
    s.mean = 85.5;
    s.stdDev = 0.25;
    s.minimum = 85.0;
    s.maximum = 86.0;
    // 100 / 3 prints as 33.333333 with the six decimals used for every number.
    s.percentOut = 100.0 / 3.0;
    const QByteArray csv =
        StatisticsCsv({{"a.dat", "Line \"1\", east", "GF", "file", s, Tolerance{85.5, 0.4}},
                       {"a.dat", "L", "TEMP", "zoomed", ColumnStatistics{}, std::nullopt}});
    // Texts are quoted with inner quotes doubled, and lines end with CRLF. Empty statistics with
    // no tolerance write count 0 and leave the other seven number fields empty.
    EXPECT_EQ(csv, "File,Sensor,Column,Span,Count,Mean,Standard deviation,Minimum,Maximum,Set "
                   "value,Tolerance,Percent out of tolerance\r\n"
                   "\"a.dat\",\"Line \"\"1\"\", east\",\"GF\",\"file\",3,85.500000,0.250000,"
                   "85.000000,86.000000,85.500000,0.400000,33.333333\r\n"
                   "\"a.dat\",\"L\",\"TEMP\",\"zoomed\",0,,,,,,,\r\n");
}

} // namespace
} // namespace orvix
