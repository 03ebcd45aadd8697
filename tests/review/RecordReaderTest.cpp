// Record files read back: what a recording run of the simulator wrote, files still being
// written, and files that are broken in the ways a disk, an editor or a wrong choice breaks
// them.
#include "review/RecordReader.h"
#include "base/Clock.h"
#include "link/TcpLink.h"
#include "tests/review/ReviewFixture.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <sys/stat.h>

namespace orvix {
namespace {

// Three whole rows for SmallHeader's five fields (date, time, GF, PP, TEMP), one second apart and
// ended by CRLF without a trailing tab. kRow3 is later split at byte 12: "03-14-2026\t" is 11
// bytes, so the cut falls inside the time field.
const QByteArray kRow1 = "03-14-2026\t10:00:00\t85.500000\t3.200000\t25\r\n";
const QByteArray kRow2 = "03-14-2026\t10:00:01\t85.700000\t3.100000\t26\r\n";
const QByteArray kRow3 = "03-14-2026\t10:00:02\t85.300000\t3.000000\t26\r\n";

QByteArray SmallHeader() {
    return HeaderFor("Line1", {"GF", "PP", "TEMP"});
}

class RecordReaderTest : public ::testing::Test {
protected:
    QString file(const QString& name = QStringLiteral("rec.dat")) const {
        return dir.filePath(name);
    }
    // A reader of `bytes`, read to their end.
    RecordReader& readBytes(const QByteArray& bytes) {
        WriteBytes(file(), bytes);
        // The file is written in full before the reader is made, so readToEnd sees all of `bytes`
        // in one go.
        reader = std::make_unique<RecordReader>(file());
        reader->readToEnd();
        return *reader;
    }

    QTemporaryDir dir;
    // The reader is kept in the fixture so tests can append to the file and call readToEnd or read
    // again on the same reader.
    std::unique_ptr<RecordReader> reader;
};

TEST(RecordReaderRunTest, ReadsEveryRowAndTheHeaderOfARecordingRunOfTheSimulator) {
    HomeDir home;
    VirtualClock clock;
    SensorLine line(home.path());
    // Records five rows per sensor, which the loop below expects of each of the three files.
    const QStringList files = RecordSimulatedLine(home, line, 5);
    DisconnectTcpIp();
    for (int slot = 1; slot <= SensorLine::kSlots; ++slot) {
        RecordReader reader(files[slot - 1]);
        ASSERT_TRUE(reader.readToEnd()) << reader.fatal().toStdString();
        EXPECT_TRUE(reader.messages().isEmpty()) << reader.messages().join('\n').toStdString();
        EXPECT_EQ(reader.header().sensorName, QStringLiteral("Line%1").arg(slot));
        EXPECT_EQ(reader.header().columns, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
        const RecordTable& table = reader.table();
        // GfValues parses the written file's bytes on its own, so each value the reader returns is
        // compared with what the run wrote.
        const QList<double> written = GfValues(FileBytes(files[slot - 1]));
        ASSERT_EQ(table.rows(), 5u);
        for (std::size_t row = 0; row < table.rows(); ++row) {
            EXPECT_DOUBLE_EQ(table.value(table.indexOf(kGfColumnId), row), written[int(row)]);
            // A row's key is a fractional second, and second() is that key rounded down, e.g. a
            // key of s + 0.5 gives s.
            EXPECT_EQ(table.second(row), static_cast<CivilSeconds>(std::floor(table.key(row))));
            if (row > 0) {
                // Keys strictly increase even among rows written in the same second, because those
                // rows are spread over their second.
                EXPECT_LT(table.key(row - 1), table.key(row)) << "spread over their second";
            }
        }
    }
}

// Worked example: three rows at 10:00:00 get keys s, s + 1/3 and s + 2/3, and the one row at
// 10:00:01 gets s + 1.
TEST_F(RecordReaderTest, RowsOfOneSecondAreSpreadEvenlyAcrossIt) {
    const QByteArray second0 = "03-14-2026\t10:00:00\t1.000000\t1.000000\t1\r\n";
    const QByteArray second1 = "03-14-2026\t10:00:01\t1.000000\t1.000000\t1\r\n";
    const RecordTable& table =
        readBytes(SmallHeader() + second0 + second0 + second0 + second1).table();
    const double start = static_cast<double>(CivilSecondsOf(2026, 3, 14, 10, 0, 0));
    ASSERT_EQ(table.rows(), 4u);
    EXPECT_DOUBLE_EQ(table.key(0), start);
    EXPECT_DOUBLE_EQ(table.key(1), start + 1.0 / 3.0);
    EXPECT_DOUBLE_EQ(table.key(2), start + 2.0 / 3.0);
    EXPECT_DOUBLE_EQ(table.key(3), start + 1.0);
    // The spread key does not change the row's own second: row 2, at s + 2/3, still reads as
    // 10:00:00.
    EXPECT_EQ(DateText(table.second(2)), QStringLiteral("03-14-2026"));
    EXPECT_EQ(TimeText(table.second(2)), QStringLiteral("10:00:00"));

    // A second that goes on growing while the file is followed is spread anew.
    AppendBytes(file(), second1);
    // Reading on continues from where the first read stopped.
    reader->readToEnd();
    // 10:00:01 now has two rows, so they are spread in halves: the first keeps s + 1 and the new
    // one gets s + 1.5.
    EXPECT_DOUBLE_EQ(table.key(3), start + 1.0);
    EXPECT_DOUBLE_EQ(table.key(4), start + 1.5);
}

TEST_F(RecordReaderTest, AGrowingFileIsReadOnlyWhereItGrewAndAHalfLineWaitsForItsEnd) {
    RecordReader& r = readBytes(SmallHeader() + kRow1);
    ASSERT_EQ(r.table().rows(), 1u);
    // Position after the header and kRow1, used below to check that only the appended bytes are
    // read.
    const qint64 read = r.position();

    AppendBytes(file(), kRow2 + kRow3.left(12));
    ASSERT_TRUE(r.read(1 << 20));
    EXPECT_EQ(r.table().rows(), 2u);
    // The 12 bytes of the half line count toward the position, yet they are only held as pending
    // and make no row.
    EXPECT_EQ(r.position(), read + kRow2.size() + 12);
    EXPECT_EQ(r.pendingBytes(), 12);
    EXPECT_TRUE(r.messages().join('\n').contains(QStringLiteral("line 9 has no line end")))
        << r.messages().join('\n').toStdString();

    AppendBytes(file(), kRow3.mid(12));
    ASSERT_TRUE(r.read(1 << 20));
    EXPECT_EQ(r.table().rows(), 3u);
    // value takes the column index first and the row second: column 0 is GF, so row 2 is kRow3's
    // 85.3.
    EXPECT_DOUBLE_EQ(r.table().value(0, 2), 85.3);
    // The half-line message is gone once the line is complete, so messages describe the file as it
    // now stands.
    EXPECT_TRUE(r.messages().isEmpty()) << r.messages().join('\n').toStdString();
}

TEST_F(RecordReaderTest, AFileStartedAnewUnderItsNameIsReadAgainFromItsStart) {
    RecordReader& r = readBytes(SmallHeader() + kRow1 + kRow2 + kRow3);
    ASSERT_EQ(r.table().rows(), 3u);
    // Truncates and rewrites the file shorter and with another sensor name. The reader must notice
    // this, count a restart and drop the three old rows.
    WriteBytes(file(), HeaderFor("Line9", {"GF", "PP", "TEMP"}) + kRow1);
    ASSERT_TRUE(r.readToEnd());
    EXPECT_EQ(r.restarts(), 1);
    EXPECT_EQ(r.header().sensorName, QStringLiteral("Line9"));
    EXPECT_EQ(r.table().rows(), 1u);
}

TEST_F(RecordReaderTest, AClockThatWentBackLeavesTheRowsInFileOrder) {
    const QByteArray back = "03-14-2026\t09:59:30\t80.000000\t3.000000\t26\r\n";
    const RecordTable& table = readBytes(SmallHeader() + kRow1 + back + kRow2).table();
    ASSERT_EQ(table.rows(), 3u);
    // A row whose time lies before the one ahead of it marks the table as not ordered, and the
    // rows stay in file order.
    EXPECT_FALSE(table.ordered());
    // Row 1 is the 09:59:30 row because nothing is sorted.
    EXPECT_DOUBLE_EQ(table.value(0, 1), 80.0);
    EXPECT_EQ(TimeText(table.second(1)), QStringLiteral("09:59:30"));
}

TEST_F(RecordReaderTest, ARowWithoutTheTabBeforeItsLineEndAndWithoutColumnsIsWhole) {
    EXPECT_EQ(readBytes(HeaderFor("L", {"GF"}) + "03-14-2026\t10:00:00\t85.5\r\n").table().rows(),
              1u);
    EXPECT_TRUE(reader->messages().isEmpty()) << reader->messages().join('\n').toStdString();
    // With no column names, the row's trailing tab leaves an empty third field, and that row still
    // counts as whole.
    EXPECT_EQ(readBytes(HeaderFor("L", {}) + "03-14-2026\t10:00:00\t\r\n").table().rows(), 1u);
    EXPECT_TRUE(reader->messages().isEmpty()) << reader->messages().join('\n').toStdString();
}

TEST_F(RecordReaderTest, ABrokenRowIsLeftOutWithItsLineAndTheWholeRowsAreRead) {
    // Each case is a broken row and a text expected inside the messages. Because the check is
    // `contains`, a short text such as the "2026-03-14" one checks only how its message begins.
    const struct {
        const char* row;
        const char* message;
    } cases[] = {
        {"03-14-2026\t10:00:05\t85.500000\t3.200000\r\n",
         "line 8: 4 fields where the column names give 5 (row left out)"},
        {"03-14-2026\t10:00:05\t85.500000\t3.200000\t25\t7\r\n",
         "line 8: 6 fields where the column names give 5"},
        {"03-14-2026\t10:00:05\t8x.500000\t3.200000\t25\r\n",
         "line 8: GF \"8x.500000\" is not a number"},
        {"03-14-2026\t10:00:05\t\t3.200000\t25\r\n", "line 8: GF \"\" is not a number"},
        {"03-14-2026\t10:00:05\tnan\t3.200000\t25\r\n", "line 8: GF \"nan\" is not a number"},
        {"03-14-2026\t10:00:05\t85.5\t3.2\t70000\r\n",
         "line 8: TEMP \"70000\" is not a whole number 0..65535"},
        {"03-14-2026\t10:00:05\t85.5\t3.2\t-1\r\n", "line 8: TEMP \"-1\" is not a whole number"},
        {"02-30-2026\t10:00:05\t85.5\t3.2\t25\r\n",
         "line 8: the date \"02-30-2026\" is not MM-DD-YYYY"},
        {"2026-03-14\t10:00:05\t85.5\t3.2\t25\r\n", "line 8: the date \"2026-03-14\""},
        {"03-14-2026\t24:00:00\t85.5\t3.2\t25\r\n",
         "line 8: the time \"24:00:00\" is not HH:MM:SS"},
        {"\r\n", "line 8: 1 fields where the column names give 5"},
    };
    for (const auto& c : cases) {
        const RecordReader& r = readBytes(SmallHeader() + kRow1 + c.row + kRow2);
        EXPECT_TRUE(r.fatal().isEmpty()) << c.row;
        // Only the broken row is left out: kRow1 before it and kRow2 after it are both read.
        EXPECT_EQ(r.table().rows(), 2u) << c.row;
        EXPECT_EQ(r.problemCount(), 1) << c.row;
        const QString messages = r.messages().join('\n');
        // Row messages are prefixed by the file path and ", ".
        EXPECT_TRUE(messages.contains(file() + QStringLiteral(", ") + QLatin1String(c.message)))
            << c.row << messages.toStdString();
    }
}

TEST_F(RecordReaderTest, AFileThatIsNoRecordFileOrHasItsHeaderCutShortIsNamedWithItsLine) {
    // Cases where the whole file fails: not a record file, empty, a header cut short, or bad
    // column names. The last case puts PP before GF, so column names must also come in their set
    // order.
    const struct {
        QByteArray bytes;
        const char* message;
    } cases[] = {
        {"Date\tTime\tGF\t\r\n03-14-2026\t10:00:00\t85.5\t\r\n",
         ": is not a record file: line 1 is not the title \"Data Monitoring Results\""},
        {QByteArray(3 << 20, '\x7f'), ": is not a record file"},
        {"", ": is empty"},
        {"\t\tData Monitoring Results \r\n\r\nSensor:\tLine1\r\nParam",
         ": the header is cut short: the file ends at line 4, before the column names"},
        {"\t\tData Monitoring Results \r\n\r\nSensor:\tL\r\n03-14-2026\t10:00:00\t85.5\t\r\n",
         ": line 4: \"03-14-2026\t10:00:00\t85.5...\" is not a header line"},
        {"\t\tData Monitoring Results \r\n\r\nDate\tTime\tGF\tLUX\t\r\n",
         ": line 3: \"LUX\" is not a column of a record file in its place"},
        {"\t\tData Monitoring Results \r\n\r\nDate\tTime\tPP\tGF\t\r\n",
         ": line 3: \"GF\" is not a column"},
    };
    for (const auto& c : cases) {
        // These messages start with the path and then ": ", unlike the ", " of row messages.
        const RecordReader& r = readBytes(c.bytes);
        // No row is read from any of these files, not even the data row in the first case.
        EXPECT_EQ(r.table().rows(), 0u);
        const QString messages = r.messages().join('\n');
        EXPECT_TRUE(messages.startsWith(file() + QLatin1String(c.message)))
            << messages.toStdString();
    }
}

TEST_F(RecordReaderTest, ALongLineWithoutEndIsLeftOutAndTheRowsAfterItAreRead) {
    const RecordReader& r =
        readBytes(SmallHeader() + kRow1 + QByteArray(200 * 1024, '7') + "\r\n" + kRow2);
    EXPECT_EQ(r.table().rows(), 2u);
    EXPECT_TRUE(r.messages().join('\n').contains(
        QStringLiteral("line 8: longer than 65536 bytes without a line end")))
        << r.messages().join('\n').toStdString();
}

TEST_F(RecordReaderTest, WhatIsNoFileIsRefusedWithoutOpeningIt) {
    const QString fifo = file(QStringLiteral("fifo"));
    // Makes a named pipe, so one of the paths below exists but is not a regular file.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const struct {
        QString path;
        const char* reason;
    } cases[] = {
        {file(QStringLiteral("missing.dat")), "does not exist"},
        {dir.path(), "is not a file"},
        {fifo, "is not a file"}, // opening it would wait for a writer for good
    };
    for (const auto& c : cases) {
        RecordReader r(c.path);
        // Each path gives exactly one message, "<path>: <reason>", and readToEnd returns false.
        EXPECT_FALSE(r.readToEnd());
        EXPECT_EQ(r.messages(),
                  QStringList{c.path + QStringLiteral(": ") + QLatin1String(c.reason)});
    }
}

TEST_F(RecordReaderTest, ManyBrokenRowsKeepTheFirstHundredAndCountTheRest) {
    QByteArray bytes = SmallHeader();
    // 150 rows whose GF is "x", so each one is left out as a problem.
    for (int i = 0; i < 150; ++i)
        bytes += "03-14-2026\t10:00:00\tx\t1.0\t1\r\n";
    const RecordReader& r = readBytes(bytes + kRow1);
    EXPECT_EQ(r.table().rows(), 1u);
    // Every broken row is counted, even those whose messages are not kept.
    EXPECT_EQ(r.problemCount(), 150);
    EXPECT_EQ(r.problems().size(), std::size_t(RecordReader::kKeptProblems));
    // The count of rows beyond the kept problems is reported last: 150 broken rows give "50 more".
    EXPECT_EQ(r.messages().last(), file() + QStringLiteral(": 50 more rows left out"));
}

} // namespace
} // namespace orvix
