#include "config/IniStore.h"
#include "tests/config/FileSizeLimit.h"
#include "tests/support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <memory>

using namespace orvix;

namespace {

using Store = std::unique_ptr<IniStore, decltype(&Ini_Dispose)>;

Store NewStore() {
    return Store(Ini_New(0), &Ini_Dispose);
}

Store Read(const QByteArray& text) {
    Store store = NewStore();
    Ini_ReadFromBuffer(store.get(), text);
    return store;
}

QString GetString(IniText store, const QString& section, const QString& tag, int* result) {
    QString value = QStringLiteral("not touched");
    *result = Ini_GetStringIntoBuffer(store, section, tag, value, 300);
    return value;
}

QByteArray WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return bytes;
}

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(IniStoreTest, WritesSectionsItemsAndEmptyLinesWithCrLfInPutOrder) {
    Store store = NewStore();
    Ini_PutString(store.get(), "Zeta", "Name", "Sensor 1");
    Ini_PutInt(store.get(), "Zeta", "Enable", 1);
    Ini_PutDouble(store.get(), "Alpha", "Setvalue", 85.5);
    Ini_PutInt(store.get(), "zeta ", "enable", -42); // replaced in place
    EXPECT_EQ(Ini_WriteToBuffer(store.get()),
              QByteArray("[Zeta]\r\nName = \"Sensor 1\"\r\nEnable = -42\r\n\r\n"
                         "[Alpha]\r\nSetvalue = 85.5\r\n\r\n"));
}

TEST(IniStoreTest, DoublesAreWrittenAsPercent16g) {
    const struct {
        double value;
        const char* text;
    } cases[] = {{85.55, "85.55"},
                 {0.0, "0"},
                 {2.5, "2.5"},
                 {0.1, "0.1"},
                 {1.0 / 3.0, "0.3333333333333333"},
                 {1e20, "1e+20"},
                 {-0.000125, "-0.000125"},
                 {123456789012.5, "123456789012.5"}};
    for (const auto& c : cases) {
        Store store = NewStore();
        Ini_PutDouble(store.get(), "S", "D", c.value);
        EXPECT_EQ(Ini_WriteToBuffer(store.get()), "[S]\r\nD = " + QByteArray(c.text) + "\r\n\r\n")
            << c.text;
    }
}

TEST(IniStoreTest, StringsAreEscapedAndReadBack) {
    const QString text = QStringLiteral("D:\\Data \"x\"\t\n\r") + QChar(0x01) + QChar(0x1f) +
                         QChar(0x7f) + QString::fromUtf8(" \xc3\xbc");
    Store store = NewStore();
    Ini_PutString(store.get(), "S", "T", text);
    const QByteArray written = Ini_WriteToBuffer(store.get());
    EXPECT_EQ(written, QByteArray("[S]\r\nT = \"D:\\\\Data \\\"x\\\"\\t\\n\\r\\x01\\x1f\\x7f "
                                  "\xc3\xbc\"\r\n\r\n"));
    int result = 0;
    EXPECT_EQ(GetString(Read(written).get(), "S", "T", &result), text);
    EXPECT_EQ(result, 1);
}

TEST(IniStoreTest, LongValuesAreSplitOverNumberedLinesAndJoinedOnRead) {
    const QString name = QString(90, QLatin1Char('n')).replace(85, 1, QLatin1Char('"'));
    Store store = NewStore();
    Ini_PutString(store.get(), "Sensor 1", "Sensorname", name);
    const QByteArray written = Ini_WriteToBuffer(store.get());
    // The escaped text has 91 characters: 80 on the first line, 11 on the second.
    EXPECT_EQ(written, "[Sensor 1]\r\nSensorname Line0001 = \"" + QByteArray(80, 'n') +
                           "\"\r\nSensorname Line0002 = \"nnnnn\\\"nnnn\"\r\n\r\n");
    int result = 0;
    EXPECT_EQ(GetString(Read(written).get(), "sensor 1", "SENSORNAME", &result), name);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(Ini_WriteToBuffer(Read(written).get()), written);
}

TEST(IniStoreTest, AnEscapeSplitBetweenTwoNumberedLinesIsJoinedWhole) {
    const QByteArray text = "[S]\r\nT Line0001 = \"ab\\x\"\r\nT Line0002 = \"4"
                            "1cd\"\r\n";
    int result = 0;
    EXPECT_EQ(GetString(Read(text).get(), "S", "T", &result), "abAcd");
}

TEST(IniStoreTest, OnlyConsecutiveNumberedLinesFromOneAreJoined) {
    Store store = Read("[S]\n"
                       "A Line0001 = \"ab\"\na line0002 = \"cd\"\nA Line0004 = \"lost\"\n"
                       "B Line0001 = \"first\"\nOther = 1\nB Line0002 = \"stray\"\n"
                       "C Line0002 = \"orphan\"\nD Line00001 = \"not numbered\"\n"
                       "E Line0001 = \"ab\nE Line0002 = cd\"\n");
    const struct {
        const char* tag;
        int result;
        const char* value;
    } cases[] = {{"A", 1, "abcd"},
                 {"A Line0004", 0, ""},
                 {"B", 1, "first"},
                 {"B Line0002", 0, ""},
                 {"C", 0, ""},
                 {"C Line0002", 0, ""},
                 {"D Line00001", 1, "not numbered"},
                 {"Other", 1, "1"},
                 {"E", 1, "\"abcd\""}};
    for (const auto& c : cases) {
        int result = -9;
        EXPECT_EQ(GetString(store.get(), "S", c.tag, &result), QString::fromUtf8(c.value)) << c.tag;
        EXPECT_EQ(result, c.result) << c.tag;
    }
    const QByteArray written = Ini_WriteToBuffer(store.get());
    EXPECT_EQ(Ini_WriteToBuffer(Read(written).get()), written);
}

TEST(IniStoreTest, ReadingRules) {
    const QByteArray text = "Before = 1\r\n"
                            "; comment = 2\r\n"
                            "\r\n"
                            "   [  Sensor 2  ]   \r\n"
                            "  sensor enable   =   1  \n"
                            "Sensor Enable = 0\r\n"
                            "no equals sign\r\n"
                            " = 5\r\n"
                            "Blank =    \r\n"
                            "Quoted = \"  padded  \"\r\n"
                            "Raw = \"half\r\n"
                            "Eq = a=b\r\n"
                            "[Broken] trailing\r\n"
                            "After = 7\r\n"
                            "[sensor 2]\r\n"
                            "Later = 9\r\n";
    Store store = Read(text);
    const struct {
        const char* section;
        const char* tag;
        int result;
        const char* value;
    } cases[] = {
        {"Sensor 2", "Sensor Enable", 1, "1"}, // blanks and case; first of repeated wins
        {" SENSOR 2 ", " sensor ENABLE ", 1, "1"},
        {"Sensor 2", "Before", 0, ""}, // items before the first section
        {"Sensor 2", "; comment", 0, ""},
        {"Sensor 2", "Blank", 0, ""},            // empty value: ignored
        {"Sensor 2", "Quoted", 1, "  padded  "}, // quotes keep the blanks
        {"Sensor 2", "Raw", 1, "\"half"},
        {"Sensor 2", "Eq", 1, "a=b"}, // split at the first "="
        {"Sensor 2", "[Broken] trailing", 0, ""},
        {"Sensor 2", "After", 1, "7"}, // a bad section line opens no section
        {"Sensor 2", "Later", 1, "9"}, // a repeated section adds to the first
        {"Broken", "After", 0, ""},
    };
    for (const auto& c : cases) {
        int result = -9;
        const QString value = GetString(store.get(), c.section, c.tag, &result);
        EXPECT_EQ(result, c.result) << c.section << " / " << c.tag;
        EXPECT_EQ(value, QString::fromUtf8(c.value)) << c.section << " / " << c.tag;
    }
}

TEST(IniStoreTest, NumberResults) {
    Store store = Read("[S]\nI = 42\nN = -7\nP = +3\nA = abc\nM = 12abc\nH = 99999999999\n"
                       "Q = \"5\"\nD = 85.55\nE = 1e3\nX = nan\nF = inf\nB = \"\"\n");
    const struct {
        const char* tag;
        int intResult;
        int intValue;
        int doubleResult;
        double doubleValue;
    } cases[] = {
        {"I", 1, 42, 1, 42.0},     {"N", 1, -7, 1, -7.0},  {"P", 1, 3, 1, 3.0},
        {"A", -1, 0, -1, 0.0},     {"M", -1, 0, -1, 0.0},  {"H", -1, 0, 1, 99999999999.0},
        {"Q", 1, 5, 1, 5.0},       {"D", -1, 0, 1, 85.55}, {"E", -1, 0, 1, 1000.0},
        {"X", -1, 0, -1, 0.0},     {"F", -1, 0, -1, 0.0},  {"B", 0, 0, 0, 0.0},
        {"Missing", 0, 0, 0, 0.0},
    };
    for (const auto& c : cases) {
        int i = 0;
        double d = 0.0;
        const int intResult = Ini_GetInt(store.get(), "S", c.tag, &i);
        const int doubleResult = Ini_GetDouble(store.get(), "S", c.tag, &d);
        EXPECT_EQ(intResult > 0 ? 1 : intResult < 0 ? -1 : 0, c.intResult) << c.tag;
        EXPECT_EQ(doubleResult > 0 ? 1 : doubleResult < 0 ? -1 : 0, c.doubleResult) << c.tag;
        EXPECT_EQ(i, c.intValue) << c.tag;
        EXPECT_EQ(d, c.doubleValue) << c.tag;
    }
}

TEST(IniStoreTest, StringBufferHoldsAtMostSizeMinusOneCharacters) {
    Store store = Read("[S]\nT = \"abcdef\"\n");
    QString buffer = QStringLiteral("old");
    EXPECT_EQ(Ini_GetStringIntoBuffer(store.get(), "S", "T", buffer, 4), 1);
    EXPECT_EQ(buffer, "abc");
    EXPECT_EQ(Ini_GetStringIntoBuffer(store.get(), "S", "Missing", buffer, 4), 0);
    EXPECT_EQ(buffer, "");
}

TEST(IniStoreTest, LatinOneFilesFromOlderVersionsStayReadable) {
    Store store = Read("[S]\r\nT = \"Au\xdf"
                       "en\"\r\n");
    int result = 0;
    EXPECT_EQ(GetString(store.get(), "S", "T", &result), QString::fromUtf8("Außen"));
}

class IniStoreFileTest : public OrvixTest {};

TEST_F(IniStoreFileTest, MissingUnreadableAndOversizedFilesLeaveTheStoreEmpty) {
    const QString big = home.file("big.cfg");
    WriteFile(big, "[S]\r\nT = 1\r\n" + QByteArray(2 * 1024 * 1024, ' '));
    for (const QString& path : {home.file("missing.cfg"), home.path(), big}) {
        Store store = NewStore();
        EXPECT_LT(Ini_ReadFromFile(store.get(), path), 0) << path.toStdString();
        EXPECT_EQ(Ini_WriteToBuffer(store.get()), QByteArray()) << path.toStdString();
    }
}

TEST_F(IniStoreFileTest, WriteReplacesTheTargetAndLeavesNoTemporaryFile) {
    const QString path = home.file("config.cfg");
    WriteFile(path, "old contents");
    Store store = Read("[S]\nT = 1\n");
    EXPECT_EQ(Ini_WriteToFile(store.get(), path), 0);
    EXPECT_EQ(ReadFile(path), "[S]\r\nT = 1\r\n\r\n");
    EXPECT_EQ(QDir(home.path()).entryList(QDir::Files), QStringList{"config.cfg"});
}

TEST_F(IniStoreFileTest, FailedWritesReportAndLeaveThePreviousFileIntact) {
    Store store = Read("[S]\nT = \"" + QByteArray(200, 'x') + "\"\n");
    QString error;
    EXPECT_LT(Ini_WriteToFile(store.get(), home.file("no such folder/config.cfg"), &error), 0);
    EXPECT_FALSE(error.isEmpty());

    const QString path = home.file("config.cfg");
    WriteFile(path, "previous");
    {
        FileSizeLimit diskFull(64);
        EXPECT_LT(Ini_WriteToFile(store.get(), path, &error), 0);
    }
    EXPECT_EQ(ReadFile(path), "previous");
    EXPECT_EQ(QDir(home.path()).entryList(QDir::Files), QStringList{"config.cfg"})
        << "no temporary file left behind";
}

TEST_F(IniStoreFileTest, AFolderThatCannotBeWrittenKeepsItsFile) {
    const QString folder = home.file("locked");
    QDir().mkpath(folder);
    const QString path = folder + "/config.cfg";
    WriteFile(path, "previous");
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const bool locked = !QFileInfo(folder).isWritable();
    Store store = Read("[S]\nT = 1\n");
    const int result = Ini_WriteToFile(store.get(), path);
    QFile::setPermissions(folder,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (!locked)
        GTEST_SKIP() << "file permissions do not bind this user (root)";
    EXPECT_LT(result, 0);
    EXPECT_EQ(ReadFile(path), "previous");
}
