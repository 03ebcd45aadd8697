/*
 * Tests reading and writing the parameter file that holds a block of 140 words. The writer puts
 * each word on its own line, right-aligned to five characters, with the platform's line end. The
 * reader must accept LF, CR LF, tabs, blank lines, several numbers to a line and extra trailing
 * lines. A missing, short, malformed or oversized file, or a failed write, must leave the caller's
 * block or the old file as it was, with a message saying why. The fixture holds a block of known
 * words and a temporary path, so each test can see whether a failing read touched the block.
 */
#include "scope/ParameterFile.h"

#include "protocol/ParameterSet.h"
#include "tests/config/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace orvix;

namespace {

constexpr int kWords = 140;

#ifdef Q_OS_WIN
const QByteArray kPlatformLineEnd = "\r\n";
#else
const QByteArray kPlatformLineEnd = "\n";
#endif

// Block word n of a recognisable set: small, mid and the largest values all appear.
u16 Pattern(int n) {
    // Word 0 is 65535, and word n is n * 467 modulo 65536. Word 1 is therefore 467, written as "
    // 467", and later words spread over the range.
    return n == 0 ? 65535 : static_cast<u16>(n * 467 % 65536);
}

// The text of a file of the given numbers, each followed by `lineEnd`.
QByteArray FileText(const std::vector<QByteArray>& numbers, const QByteArray& lineEnd) {
    QByteArray text;
    for (const QByteArray& number : numbers)
        text += number + lineEnd;
    return text;
}

// The numbers four to a line, separated by blanks and tabs.
QByteArray FourToALine(const std::vector<QByteArray>& numbers) {
    QByteArray text;
    for (size_t n = 0; n < numbers.size(); ++n)
        text += numbers[n] + (n % 4 == 3 ? "\r\n" : " \t  ");
    return text;
}

std::vector<QByteArray> PatternNumbers(int count, const QByteArray& lead) {
    std::vector<QByteArray> numbers;
    for (int n = 0; n < count; ++n)
        numbers.push_back(lead + QByteArray::number(Pattern(n)));
    return numbers;
}

class ParameterFileTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path = dir.filePath("Parameter.ini");
    BlockWords block{}; // what the caller holds: written from, read into

    void FillBlock(u16 (*word)(int)) {
        for (int n = 0; n < kWords; ++n)
            block[n] = word(n);
    }

    std::vector<u16> Block() const { return std::vector<u16>(block.begin(), block.end()); }

    // Reads the file into `block` when it can be read.
    bool Read(QString* message) {
        // The block is replaced only when a result comes back, so a failed read leaves the
        // fixture's words in place for comparison.
        const std::optional<BlockWords> read = ReadParameterFile(path, message);
        if (read)
            block = *read;
        return read.has_value();
    }

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // Seeds word n with n + 1, which differs from what the file tests write.
        FillBlock([](int n) { return static_cast<u16>(n + 1); });
    }

    void Put(const QByteArray& text) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    QByteArray Contents() const {
        QFile file(path);
        // Returns an empty array when the file cannot be opened, so a missing file never matches
        // expected text.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

} // namespace

TEST_F(ParameterFileTest, WritesOneWordPerLineFiveWideWithThePlatformsLineEnd) {
    FillBlock(Pattern);
    QString message;
    ASSERT_TRUE(WriteParameterFile(path, block, &message)) << message.toStdString();
    QByteArray expected;
    for (int n = 0; n < kWords; ++n)
        expected += QByteArray::number(Pattern(n)).rightJustified(5) + kPlatformLineEnd;
    EXPECT_EQ(Contents(), expected);
    EXPECT_TRUE(Contents().startsWith("65535" + kPlatformLineEnd + "  467" + kPlatformLineEnd));
}

TEST_F(ParameterFileTest, WhatIsWrittenReadsBackWordForWord) {
    FillBlock(Pattern);
    const std::vector<u16> written = Block();
    ASSERT_TRUE(WriteParameterFile(path, block, nullptr));
    // Overwrites the block with 7s, so the read has to supply every word itself.
    FillBlock([](int) -> u16 { return 7; });
    QString message;
    ASSERT_TRUE(Read(&message)) << message.toStdString();
    EXPECT_EQ(Block(), written);
}

TEST_F(ParameterFileTest, ATeachValueInTenthsTravelsTruncatedThroughTheFile) {
    ParameterSet set;
    set[kEvalmode] = 1;
    set[kMaxno] = 3;
    set.teach[2][0] = 45.37;
    ASSERT_TRUE(WriteParameterFile(path, set.Block(), nullptr));
    EXPECT_EQ(Contents().split('\n')[16 + 4 * 2].trimmed(), "453");

    FillBlock([](int) -> u16 { return 0; });
    ASSERT_TRUE(Read(nullptr));
    const ParameterSet read = ParameterSet::FromBlock(block);
    EXPECT_EQ(read[kEvalmode], 1);
    EXPECT_EQ(read[kMaxno], 3);
    // The truncated 453 reads back as 45.3, so the hundredths do not survive the file.
    EXPECT_DOUBLE_EQ(read.teach[2][0], 45.3);
}

TEST_F(ParameterFileTest, ReadsLfAndCrLfLineEndsAndLeadingBlanks) {
    struct Case {
        const char* name;
        QByteArray text;
    };
    const Case cases[] = {
        {"LF", FileText(PatternNumbers(kWords, "   "), "\n")},
        {"CR LF", FileText(PatternNumbers(kWords, " "), "\r\n")},
        {"no blanks, CR LF", FileText(PatternNumbers(kWords, ""), "\r\n")},
        {"tabs and blank lines", FileText(PatternNumbers(kWords, "\t "), "\r\n\r\n")},
        {"no last line end", FileText(PatternNumbers(kWords, "  "), "\n").chopped(1)},
        {"trailing lines after the set", FileText(PatternNumbers(kWords + 3, "  "), "\n")},
        {"four to a line, blanks and tabs between", FourToALine(PatternNumbers(kWords, ""))},
    };
    FillBlock(Pattern);
    const std::vector<u16> expected = Block();
    for (const Case& c : cases) {
        // Refilled with 1s before each case, so a case that reads nothing cannot pass on the
        // previous case's words.
        FillBlock([](int) -> u16 { return 1; });
        Put(c.text);
        QString message;
        EXPECT_TRUE(Read(&message)) << c.name << ": " << message.toStdString();
        EXPECT_EQ(Block(), expected) << c.name;
    }
}

TEST_F(ParameterFileTest, ABadFileChangesNothingAndSaysWhy) {
    struct Case {
        const char* name;
        QByteArray text; // empty: no file at all
        const char* clue;
    };
    std::vector<QByteArray> above = PatternNumbers(kWords, "  ");
    above[50] = "65536";
    std::vector<QByteArray> letters = PatternNumbers(kWords, "  ");
    letters[7] = "12a";
    std::vector<QByteArray> negative = PatternNumbers(kWords, "  ");
    negative[8] = "-5";
    std::vector<QByteArray> decimal = PatternNumbers(kWords, "  ");
    decimal[139] = "4.5";
    std::vector<QByteArray> huge = PatternNumbers(kWords, "  ");
    huge[3] = "4294967749"; // 2^32 + 453: must not wrap to 453
    const Case cases[] = {
        {"missing", {}, "cannot be read"},
        {"empty", " \r\n", "only 0 of the 140"},
        {"short", FileText(PatternNumbers(kWords - 1, "  "), "\r\n"), "only 139 of the 140"},
        {"above a word", FileText(above, "\r\n"), "Line 51 holds 65536"},
        {"far above a word", FileText(huge, "\n"), "Line 4 holds 4294967749"},
        {"letters", FileText(letters, "\r\n"), "Line 8 holds \"12a\""},
        {"negative", FileText(negative, "\n"), "Line 9 holds \"-5\""},
        {"decimal point", FileText(decimal, "\n"), "Line 140 holds \"4.5\""},
        {"too large", QByteArray(70000, ' ') + FileText(PatternNumbers(kWords, ""), "\n"),
         "too large"},
    };
    for (const Case& c : cases) {
        // An empty text stands for no file, so the previous case's file is removed and nothing is
        // written.
        QFile::remove(path);
        if (!c.text.isEmpty())
            Put(c.text);
        FillBlock([](int n) { return static_cast<u16>(1000 + n); });
        const std::vector<u16> before = Block();
        QString message;
        EXPECT_FALSE(Read(&message)) << c.name;
        EXPECT_EQ(Block(), before) << c.name;
        EXPECT_TRUE(message.contains(QLatin1String(c.clue)))
            << c.name << ": " << message.toStdString();
        EXPECT_TRUE(message.contains(QLatin1String("Nothing was changed."))) << c.name;
    }
}

TEST_F(ParameterFileTest, AFolderInPlaceOfTheFileIsRefused) {
    ASSERT_TRUE(QDir(dir.path()).mkdir("Parameter.ini"));
    const std::vector<u16> before = Block();
    QString message;
    EXPECT_FALSE(Read(&message));
    EXPECT_EQ(Block(), before);
    EXPECT_TRUE(message.contains(QLatin1String("cannot be read"))) << message.toStdString();
}

TEST_F(ParameterFileTest, AFullDiskIsReportedAndTheOldFileKept) {
    Put("old content\n");
    FillBlock(Pattern);
    QString message;
    bool written = true;
    {
        // The limit is scoped to this block and is lifted before Contents reads the file back. The
        // full text of 140 lines is far longer than 100.
        FileSizeLimit fullDisk(100);
        written = WriteParameterFile(path, block, &message);
    }
    EXPECT_FALSE(written);
    EXPECT_TRUE(message.contains(QLatin1String("cannot be written"))) << message.toStdString();
    // The failed write must leave the previous content in place, not a partly written file.
    EXPECT_EQ(Contents(), "old content\n");
}

TEST_F(ParameterFileTest, AWriteIntoAMissingFolderIsReported) {
    QString message;
    // The folder "missing" is never created, so the file cannot be opened for writing.
    EXPECT_FALSE(WriteParameterFile(dir.filePath("missing/Parameter.ini"), block, &message));
    EXPECT_TRUE(message.contains(QLatin1String("cannot be written"))) << message.toStdString();
}
