/*
 * Exercises saving and loading the calibration table file in a fresh temporary directory. It
 * covers round trips, the exact text layout, loose separators between numbers, and failures that
 * must leave the caller's table and any earlier file as they were. The helpers write() and read()
 * handle raw bytes so a test can shape the file or inspect it directly. Every failure is reported
 * through the why string, which the tests match by prefix or substring.
 */
#include "calib/CalibTableFile.h"
#include "tests/config/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <limits>

using namespace orvix;

namespace {

class CalibTableFileTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path = dir.filePath(kCalibTableFileName);

    void write(const QByteArray& text) {
        QFile file(path);
        // An ASSERT in a void helper returns only from write(); the calling test carries on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    QByteArray read() {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

// A table unlike the reset state, with marks, one decimal, more decimals and the ends of
// both columns.
CalibTable SampleTable() {
    // Cells not set here keep CalibTable's default state, which the layout test shows as 0 in row
    // 0, 2000 in row 23 and -1 between.
    CalibTable table;
    table.cell[1] = {0.1, 6553.5};
    table.cell[2] = {12.34, 12.35};
    table.cell[5] = {100.0, 110.0};
    table.cell[9] = {1999.9, 0.0};
    table.cell[22] = {-1.0, -1.0};
    return table;
}

QByteArray Numbers(int count) {
    QByteArray text;
    for (int n = 0; n < count; ++n)
        text += QByteArray::number(n) + "\n";
    return text;
}

} // namespace

TEST_F(CalibTableFileTest, SavedTableLoadsBackWithEveryCell) {
    QString why;
    ASSERT_TRUE(SaveCalibTableFile(path, SampleTable(), why)) << why.toStdString();
    CalibTable loaded;
    // Filling every cell with 7 first makes any cell the loader skipped show up as a mismatch.
    loaded.cell.fill({7.0, 7.0});
    ASSERT_TRUE(LoadCalibTableFile(path, loaded, why)) << why.toStdString();
    EXPECT_EQ(loaded, SampleTable());
}

TEST_F(CalibTableFileTest, FileHoldsTheCellsInRowOrderInTenCharacterFields) {
    QString why;
    ASSERT_TRUE(SaveCalibTableFile(path, SampleTable(), why));
    const QList<QByteArray> lines = read().split('\n');
    ASSERT_EQ(lines.size(), 49); // 48 lines and what follows the last line break
    EXPECT_EQ(lines[0], "         0\r");
    EXPECT_EQ(lines[2], "       0.1\r");
    EXPECT_EQ(lines[3], "    6553.5\r");
    EXPECT_EQ(lines[4], "     12.34\r");
    EXPECT_EQ(lines[6], "        -1\r");
    EXPECT_EQ(lines[47], "      2000\r");
}

TEST_F(CalibTableFileTest, NumbersMaySitOnOneLineBetweenCommasAndTabs) {
    QByteArray text;
    for (int n = 0; n < 50; ++n)
        text += QByteArray::number(n) + (n % 2 ? ",\t" : " ");
    write(text);
    CalibTable table;
    QString why;
    ASSERT_TRUE(LoadCalibTableFile(path, table, why)) << why.toStdString();
    EXPECT_EQ(table.cell[0], (std::array<double, 2>{0.0, 1.0}));
    EXPECT_EQ(table.cell[23], (std::array<double, 2>{46.0, 47.0}));
}

TEST_F(CalibTableFileTest, FilesThatCannotBeLoadedLeaveTheTable) {
    struct Case {
        const char* name;
        QByteArray text;
        const char* why;
    };
    // Counting stops at the first token that is not a finite number: ten numbers and then abc
    // report 10, even though 40 more follow.
    const Case cases[] = {
        {"47 numbers", Numbers(47), "holds 47 of the 48 numbers"},
        {"empty", "", "holds 0 of the 48 numbers"},
        {"a word after ten numbers", Numbers(10) + "abc\n" + Numbers(40),
         "holds 10 of the 48 numbers"},
        {"not a finite number", Numbers(5) + "inf\n" + Numbers(45), "holds 5 of the 48 numbers"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write(c.text);
        CalibTable table = SampleTable();
        QString why;
        EXPECT_FALSE(LoadCalibTableFile(path, table, why));
        EXPECT_EQ(table, SampleTable());
        EXPECT_TRUE(why.contains(QLatin1String(c.why))) << why.toStdString();
    }
}

TEST_F(CalibTableFileTest, UnreadableFileLeavesTheTableAndSaysWhy) {
    // A directory with the table file's name makes an existing path fail to open.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.cfg")));
    const struct {
        QString path;
        const char* why;
    } cases[] = {{dir.filePath("absent.cfg"), "No such file or directory"},
                 {dir.filePath("folder.cfg"), "directory"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        CalibTable table = SampleTable();
        QString why;
        EXPECT_FALSE(LoadCalibTableFile(c.path, table, why));
        EXPECT_EQ(table, SampleTable());
        EXPECT_TRUE(
            why.startsWith(QLatin1String("Calibration table can not be loaded! \r\n") + c.path))
            << why.toStdString();
        EXPECT_TRUE(why.contains(QLatin1String(c.why))) << why.toStdString();
    }
}

TEST_F(CalibTableFileTest, AFailedSaveKeepsTheEarlierFile) {
    QString why;
    ASSERT_TRUE(SaveCalibTableFile(path, CalibTable{}, why));
    const QByteArray earlier = read();
    {
        // The block ends the FileSizeLimit's lifetime before read() inspects the file.
        FileSizeLimit fullDisk(16);
        EXPECT_FALSE(SaveCalibTableFile(path, SampleTable(), why));
    }
    EXPECT_TRUE(why.startsWith(QLatin1String("Calibration table can not be saved!")));
    EXPECT_EQ(read(), earlier);
}

TEST_F(CalibTableFileTest, ATableWithoutANumberInACellIsNotSaved) {
    CalibTable table;
    // Zero-based cell 4, column 1 is reported one-based as row 5, column 2, and no file is
    // created.
    table.cell[4][1] = std::numeric_limits<double>::quiet_NaN();
    QString why;
    EXPECT_FALSE(SaveCalibTableFile(path, table, why));
    EXPECT_TRUE(why.contains(QLatin1String("Row 5, column 2"))) << why.toStdString();
    EXPECT_FALSE(QFile::exists(path));
}
