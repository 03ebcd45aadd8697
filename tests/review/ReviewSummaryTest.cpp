// `orvix --review FILE... --summary` in process: the statistics of files from a recording run
// of the simulator, judged by the configuration's slot of their sensor name, and what it says
// about files it cannot read whole.
#include "review/ReviewSummary.h"
#include "base/Clock.h"
#include "link/TcpLink.h"
#include "tests/review/ReviewFixture.h"

#include <gtest/gtest.h>

namespace orvix {
namespace {

// Each test gets its own home directory, sensor line and freshly recorded files, so the three
// calls in the last test share only what the fixture made.
class ReviewSummaryTest : public ::testing::Test {
protected:
    ReviewSummaryTest() {
        VirtualClock clock;
        // Records four rows per file under a virtual clock that lives only for this constructor;
        // the tests read file slot-1 as the file of sensor Line{slot}.
        files = RecordSimulatedLine(home, line, 4);
        DisconnectTcpIp();
    }

    int Summary(ReviewSummaryOptions options) {
        // Both strings are emptied first, so each check reads only what this one call wrote.
        out.clear();
        err.clear();
        return PrintReviewSummary(options, outStream, errStream);
    }

    HomeDir home;
    SensorLine line{home.path()};
    QStringList files;
    QString out, err;
    // The streams are declared after out and err because members are built in declaration order
    // and each stream writes into its string.
    QTextStream outStream{&out}, errStream{&err};
};

TEST_F(ReviewSummaryTest, PrintsEveryFilesStatisticsJudgedByTheSlotOfItsSensorName) {
    ReviewSummaryOptions options;
    options.files = files;
    options.configFile = home.file(QStringLiteral("line.cfg"));
    ASSERT_EQ(Summary(options), kSummaryDone) << err.toStdString();
    EXPECT_TRUE(err.isEmpty()) << err.toStdString();
    for (int slot = 1; slot <= SensorLine::kSlots; ++slot) {
        EXPECT_TRUE(out.contains(files[slot - 1] +
                                 QStringLiteral("\n  Sensor: Line%1\n  4 rows, ").arg(slot)))
            << out.toStdString();
        RecordReader reader(files[slot - 1]);
        reader.readToEnd();
        // The expected figures come from reading the file again and judging GF with set value 85.5
        // and tolerance 0.4, the same values the summary is checked to print for the slot.
        const ColumnStatistics gf = StatisticsOf(
            reader.table(), reader.table().indexOf(kGfColumnId), {}, Tolerance{85.5, 0.4});
        EXPECT_TRUE(out.contains(
            QStringLiteral("  GF      %1%2").arg(4, 14).arg(StatisticsNumber(gf.mean), 14)))
            << out.toStdString();
        EXPECT_TRUE(out.contains(StatisticsNumber(*gf.percentOut) + QLatin1Char('\n')));
    }
    // Three files judged by their slot give exactly three such lines.
    EXPECT_EQ(out.count(QStringLiteral("Set value 85.500000, tolerance 0.400000 (slot \"Line")), 3);
}

TEST_F(ReviewSummaryTest, GivenValuesJudgeEveryFile) {
    ReviewSummaryOptions options;
    options.files = {files[1]};
    // A tolerance of 100 around 60 is wide enough that the test expects 0 percent out, printed
    // right-aligned in 14 characters at the line's end.
    options.tolerance = Tolerance{60.0, 100.0};
    ASSERT_EQ(Summary(options), kSummaryDone) << err.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("Set value 60.000000, tolerance 100.000000 (given)")));
    EXPECT_TRUE(out.contains(QStringLiteral("%1\n").arg(StatisticsNumber(0.0), 14)))
        << out.toStdString();
}

TEST_F(ReviewSummaryTest, SaysWhatItCouldNotReadAndEndsWithAStatusThatSaysSo) {
    const QString broken = home.file(QStringLiteral("broken.dat"));
    QByteArray bytes = FileBytes(files[0]);
    bytes.insert(bytes.indexOf("\r\n", bytes.indexOf("Date\tTime")) + 2, "not a row\r\n");
    WriteBytes(broken, bytes);
    ReviewSummaryOptions options;
    options.files = {broken};
    EXPECT_EQ(Summary(options), kSummaryRowsLeftOut);
    EXPECT_TRUE(err.contains(broken + QStringLiteral(", line 6: 1 fields where the column names "
                                                     "give 11 (row left out)")))
        << err.toStdString();
    // The bad line is left out while the four good rows are still summed up.
    EXPECT_TRUE(out.contains(QStringLiteral("  4 rows, "))) << out.toStdString();

    options.files = {home.file(QStringLiteral("none.dat")), files[0]};
    // A missing file does not stop the others: the readable one is still summed up, yet the status
    // reports a file left unread.
    EXPECT_EQ(Summary(options), kSummaryFileUnread);
    EXPECT_TRUE(
        err.contains(home.file(QStringLiteral("none.dat")) + QStringLiteral(": does not exist")));
    EXPECT_TRUE(out.contains(QStringLiteral("Sensor: Line1"))) << "the readable file is summed up";

    options.files = {files[0]};
    // A configuration file that does not exist ends with the same unread status.
    options.configFile = home.file(QStringLiteral("missing.cfg"));
    EXPECT_EQ(Summary(options), kSummaryFileUnread);
    EXPECT_TRUE(err.contains(QStringLiteral("missing.cfg cannot be used: it does not exist.")));
}

} // namespace
} // namespace orvix
