#include "record/RecordFile.h"

#include "tests/config/FileSizeLimit.h"
#include "tests/config/SpecialFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vector>

using namespace orvix;

namespace {

const char* const kNames[] = {"CH_REF", "CH_DIR", "CH_DIF", "NORM", "INT",
                              "GF",     "PP",     "VECTOR", "TEMP"};

SaveColumns Columns(std::initializer_list<int> chosen) {
    SaveColumns columns{};
    for (const int column : chosen)
        columns[column] = 1;
    return columns;
}

SaveColumns ColumnsOfMask(int mask) {
    SaveColumns columns{};
    for (int column = 1; column <= kRecordColumnCount; ++column)
        columns[column] = (mask >> (column - 1)) & 1;
    return columns;
}

const QDateTime kWhen(QDate(2025, 3, 7), QTime(14, 5, 9));

Reading SomeValues() {
    Reading values;
    values.chRef = 1200;
    values.chDir = 65535;
    values.chDif = 0;
    values.norm = 512;
    values.intensity = 7;
    values.gf = 12.5;
    values.pp = 0.1;
    values.vec = 255;
    values.temp = 27;
    return values;
}

const QByteArray kTitle = "\t\tData Monitoring Results \r\n\r\nSensor:\t";

struct HeaderCase {
    const char* what;
    SaveColumns columns;
    std::vector<int> enabledParameters;
    QByteArray expected;
};

void PrintTo(const HeaderCase& c, std::ostream* os) {
    *os << c.what;
}

class HeaderTable : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(HeaderTable, IsByteExact) {
    const HeaderCase& c = GetParam();
    ProductParameters parameters;
    ProdParaBuf values;
    for (int k = 1; k <= kProdParaCount; ++k) {
        parameters[k].text = k < kFirstAskedProdPara ? QStringLiteral("fixed%1").arg(k)
                                                     : QStringLiteral("Label %1").arg(k);
        values[k] = QStringLiteral("v%1").arg(k);
    }
    values[2].clear();
    values[10].clear();
    for (const int k : c.enabledParameters)
        parameters[k].enabled = true;
    EXPECT_EQ(RecordHeader(QStringLiteral("Line1"), parameters, values, c.columns), c.expected)
        << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Pieces, HeaderTable,
    ::testing::Values(
        HeaderCase{"all flags off", Columns({}), {}, kTitle + "Line1\r\n\r\nDate\tTime\t\r\n"},
        HeaderCase{"only TEMP", Columns({9}), {}, kTitle + "Line1\r\n\r\nDate\tTime\tTEMP\t\r\n"},
        HeaderCase{"every column",
                   Columns({1, 2, 3, 4, 5, 6, 7, 8, 9}),
                   {},
                   kTitle + "Line1\r\n\r\nDate\tTime\tCH_REF\tCH_DIR\tCH_DIF\tNORM\tINT\tGF\tPP"
                            "\tVECTOR\tTEMP\t\r\n"},
        HeaderCase{
            "GF and PP", Columns({6, 7}), {}, kTitle + "Line1\r\n\r\nDate\tTime\tGF\tPP\t\r\n"},
        HeaderCase{"a fixed and an asked parameter",
                   Columns({6}),
                   {1, 7},
                   kTitle + "Line1\r\nParameter 1:\tv1\r\nParameter 7:\tLabel 7 = v7"
                            "\r\n\r\nDate\tTime\tGF\t\r\n"},
        HeaderCase{"parameters with empty values",
                   Columns({}),
                   {2, 10},
                   kTitle + "Line1\r\nParameter 2:\t\r\nParameter 10:\tLabel 10 = "
                            "\r\n\r\nDate\tTime\t\r\n"}));

TEST(RecordHeader, EveryParameterCombinationListsExactlyTheEnabledOnesInOrder) {
    ProductParameters parameters;
    ProdParaBuf values;
    for (int k = 1; k <= kProdParaCount; ++k) {
        parameters[k].text = QStringLiteral("L%1").arg(k);
        values[k] = QStringLiteral("V%1").arg(k);
    }
    for (int mask = 0; mask < (1 << kProdParaCount); ++mask) {
        QByteArray lines;
        for (int k = 1; k <= kProdParaCount; ++k) {
            parameters[k].enabled = (mask >> (k - 1)) & 1;
            if (!parameters[k].enabled)
                continue;
            lines += "\r\nParameter " + QByteArray::number(k) + ":\t";
            lines += k < 6 ? "V" + QByteArray::number(k)
                           : "L" + QByteArray::number(k) + " = V" + QByteArray::number(k);
        }
        ASSERT_EQ(RecordHeader(QStringLiteral("S"), parameters, values, Columns({})),
                  kTitle + "S" + lines + "\r\n\r\nDate\tTime\t\r\n")
            << mask;
    }
}

TEST(RecordHeader, EveryColumnCombinationNamesTheChosenColumnsInTableOrder) {
    for (int mask = 0; mask < (1 << kRecordColumnCount); ++mask) {
        QByteArray names;
        for (int column = 1; column <= kRecordColumnCount; ++column)
            if ((mask >> (column - 1)) & 1)
                names += QByteArray(kNames[column - 1]) + '\t';
        ASSERT_EQ(RecordHeader(QStringLiteral("S"), {}, {}, ColumnsOfMask(mask)),
                  kTitle + "S\r\n\r\nDate\tTime\t" + names + "\r\n")
            << mask;
    }
}

TEST(RecordHeader, NamesAreWrittenAsUtf8) {
    EXPECT_EQ(RecordHeader(QStringLiteral("Linie Süd"), {}, {}, Columns({})),
              kTitle + "Linie S\xC3\xBC"
                       "d\r\n\r\nDate\tTime\t\r\n");
}

struct RowCase {
    const char* what;
    QDateTime when;
    SaveColumns columns;
    QByteArray expected;
};

void PrintTo(const RowCase& c, std::ostream* os) {
    *os << c.what;
}

class RowTable : public ::testing::TestWithParam<RowCase> {};

TEST_P(RowTable, IsByteExact) {
    const RowCase& c = GetParam();
    EXPECT_EQ(RecordRow(c.when, SomeValues(), c.columns), c.expected) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Format, RowTable,
    ::testing::Values(
        RowCase{"all flags off", kWhen, Columns({}), "03-07-2025\t14:05:09\t\r\n"},
        RowCase{"only TEMP", kWhen, Columns({9}), "03-07-2025\t14:05:09\t27\r\n"},
        RowCase{"every column", kWhen, Columns({1, 2, 3, 4, 5, 6, 7, 8, 9}),
                "03-07-2025\t14:05:09\t1200\t65535\t0\t512\t7\t12.500000\t0.100000\t255\t27\r\n"},
        RowCase{"GF only", kWhen, Columns({6}), "03-07-2025\t14:05:09\t12.500000\t\r\n"},
        RowCase{"midnight and the last day of the year",
                QDateTime(QDate(1999, 12, 31), QTime(0, 0, 0)), Columns({8}),
                "12-31-1999\t00:00:00\t255\t\r\n"},
        RowCase{"an afternoon hour on a 24-hour clock",
                QDateTime(QDate(2030, 1, 2), QTime(23, 59, 59)), Columns({1, 9}),
                "01-02-2030\t23:59:59\t1200\t27\r\n"}));

TEST(RecordRow, EndsWithATabBeforeTheLineEndExactlyWhenTempIsNotChosen) {
    for (int mask = 0; mask < (1 << kRecordColumnCount); ++mask) {
        const SaveColumns columns = ColumnsOfMask(mask);
        const QByteArray row = RecordRow(kWhen, SomeValues(), columns);
        const bool temp = columns[9] != 0;
        ASSERT_EQ(row.endsWith("\t\r\n"), !temp) << mask;
        ASSERT_EQ(row.count('\t'), 2 + __builtin_popcount(mask) - (temp ? 1 : 0)) << mask;
        ASSERT_EQ(row.count("\r\n"), 1) << mask;
    }
}

TEST(RecordRow, FractionsHaveSixDigitsAndNoExponent) {
    Reading values;
    values.gf = 6553.5;
    values.pp = 0.0;
    EXPECT_EQ(RecordRow(kWhen, values, Columns({6, 7})),
              "03-07-2025\t14:05:09\t6553.500000\t0.000000\t\r\n");
}

class RecordFileTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    RecordFormat format{1, Columns({6, 9})};
    ProductParameters parameters;
    ProdParaBuf values;

    QString path(const QString& name) const { return dir.filePath(name); }

    static QByteArray Read(const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    static void Write(const QString& file, const QByteArray& bytes) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QByteArray header(const char* name) const {
        return RecordHeader(QString::fromLatin1(name), parameters, values, format.saveColumns);
    }
};

TEST_F(RecordFileTest, HeadersThenRowsMakeTheWholeFile) {
    const QList<RecordTarget> targets = {{"Line1", path("a_Line1.dat")},
                                         {"Line3", path("a_Line3.dat")}};
    const HeaderResult result = WriteFileHeaders(format, parameters, values, targets);
    ASSERT_EQ(result.ok, 1);
    EXPECT_TRUE(result.failedPath.isEmpty());
    QByteArray rows;
    for (int second = 0; second < 3; ++second) {
        const QDateTime when(QDate(2025, 3, 7), QTime(14, 5, second));
        ASSERT_EQ(WriteDataToFile(format, path("a_Line1.dat"), when, SomeValues()),
                  RowResult::Written);
        rows += "03-07-2025\t14:05:0" + QByteArray::number(second) + "\t12.500000\t27\r\n";
    }
    EXPECT_EQ(Read(path("a_Line1.dat")), kTitle + "Line1\r\n\r\nDate\tTime\tGF\tTEMP\t\r\n" + rows);
    EXPECT_EQ(Read(path("a_Line3.dat")), kTitle + "Line3\r\n\r\nDate\tTime\tGF\tTEMP\t\r\n");
}

TEST_F(RecordFileTest, AnExistingFileIsEmptiedAtRunStart) {
    Write(path("old.dat"), "an earlier run\r\n03-07-2025\t14:05:09\t1.000000\t20\r\n");
    ASSERT_EQ(WriteFileHeaders(format, parameters, values, {{"Line1", path("old.dat")}}).ok, 1);
    EXPECT_EQ(Read(path("old.dat")), header("Line1"));
}

TEST_F(RecordFileTest, EveryRowReopensTheFile) {
    // A file that another program removes during the run starts again with the next row,
    // which it would not if the run held the file open.
    ASSERT_EQ(WriteFileHeaders(format, parameters, values, {{"Line1", path("r.dat")}}).ok, 1);
    ASSERT_EQ(WriteDataToFile(format, path("r.dat"), kWhen, SomeValues()), RowResult::Written);
    ASSERT_TRUE(QFile::remove(path("r.dat")));
    ASSERT_EQ(WriteDataToFile(format, path("r.dat"), kWhen, SomeValues()), RowResult::Written);
    EXPECT_EQ(Read(path("r.dat")), "03-07-2025\t14:05:09\t12.500000\t27\r\n");
}

TEST_F(RecordFileTest, NothingIsWrittenOrTouchedWhenSavingIsOff) {
    format.saveData = 0;
    Write(path("kept.dat"), "kept");
    const HeaderResult result = WriteFileHeaders(
        format, parameters, values, {{"Line1", path("kept.dat")}, {"Line2", path("new.dat")}});
    EXPECT_EQ(result.ok, 1);
    EXPECT_EQ(WriteDataToFile(format, path("kept.dat"), kWhen, SomeValues()), RowResult::SavingOff);
    EXPECT_EQ(WriteDataToFile(format, path("new.dat"), kWhen, SomeValues()), RowResult::SavingOff);
    EXPECT_EQ(Read(path("kept.dat")), "kept");
    EXPECT_FALSE(QFile::exists(path("new.dat")));
}

TEST_F(RecordFileTest, AFileThatCannotBeCreatedStopsTheHeadersAndIsNamed) {
    const QString missing = path("no such folder/b.dat");
    const HeaderResult result =
        WriteFileHeaders(format, parameters, values,
                         {{"Line1", path("a.dat")}, {"Line2", missing}, {"Line3", path("c.dat")}});
    EXPECT_EQ(result.ok, 0);
    EXPECT_EQ(result.failedPath, missing);
    EXPECT_EQ(Read(path("a.dat")), header("Line1"));
    EXPECT_FALSE(QFile::exists(path("c.dat")));
}

TEST_F(RecordFileTest, ARowThatCannotBeOpenedIsReportedAsFailed) {
    EXPECT_EQ(WriteDataToFile(format, path("no such folder/a.dat"), kWhen, SomeValues()),
              RowResult::Failed);
}

TEST_F(RecordFileTest, AFullDiskFailsTheRowAndLeavesNoHalfRow) {
    ASSERT_EQ(WriteFileHeaders(format, parameters, values, {{"Line1", path("full.dat")}}).ok, 1);
    const QByteArray before = Read(path("full.dat"));
    {
        FileSizeLimit limit(before.size() + 10);
        EXPECT_EQ(WriteDataToFile(format, path("full.dat"), kWhen, SomeValues()),
                  RowResult::Failed);
    }
    EXPECT_EQ(Read(path("full.dat")), before);
}

TEST_F(RecordFileTest, AFullDiskFailsTheHeaderAndLeavesNoHalfHeader) {
    HeaderResult result;
    {
        FileSizeLimit limit(10);
        result = WriteFileHeaders(format, parameters, values, {{"Line1", path("full.dat")}});
    }
    EXPECT_EQ(result.ok, 0);
    EXPECT_EQ(result.failedPath, path("full.dat"));
    EXPECT_EQ(Read(path("full.dat")), "");
}

// A link, FIFO or device put at a record path after the run's start checks: neither the
// headers nor a row follow the link or write to what is there, and nothing waits.
TEST_F(RecordFileTest, HeadersAndRowsWriteOnlyToAPlainFileAtThePathItself) {
    QTemporaryDir elsewhere;
    const QString outside = elsewhere.filePath(QStringLiteral("precious.txt"));
    Write(outside, "precious");
    const QString dangling = path("dangling.dat");
    ASSERT_TRUE(QFile::link(elsewhere.filePath(QStringLiteral("new.txt")), dangling));
    ASSERT_TRUE(QFile::link(outside, path("linked.dat")));
    const QString fifoPath = path("fifo.dat");
    Fifo fifo(fifoPath);
    ASSERT_TRUE(fifo.ok());
    // A reader on the FIFO: opening it for writing would then succeed at once.
    const int reader = ::open(QFile::encodeName(fifoPath).constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const QString device = path("device.dat");
    const bool haveDevice = MakeDeviceNode(device);

    QStringList paths = {dangling, path("linked.dat"), fifoPath};
    if (haveDevice)
        paths << device;
    for (const QString& target : paths) {
        const HeaderResult headers = WriteFileHeaders(
            format, parameters, values, {{"Line1", path("a.dat")}, {"Line2", target}});
        EXPECT_EQ(headers.ok, 0) << target.toStdString();
        EXPECT_EQ(headers.failedPath, target);
        EXPECT_EQ(WriteDataToFile(format, target, kWhen, SomeValues()), RowResult::Failed)
            << target.toStdString();
    }
    char drained[64];
    EXPECT_LE(::read(reader, drained, sizeof drained), 0) << "nothing was written to the FIFO";
    ::close(reader);
    EXPECT_EQ(Read(outside), "precious");
    EXPECT_FALSE(QFile::exists(elsewhere.filePath(QStringLiteral("new.txt"))));
    EXPECT_EQ(FileKind(dangling), S_IFLNK);
    EXPECT_EQ(FileKind(fifoPath), S_IFIFO);
}

} // namespace
