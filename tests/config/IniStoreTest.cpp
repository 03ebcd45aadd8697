/*
 * Tests the INI store through its C-style functions. Put calls build sections that are written to
 * a buffer, and text read back follows rules for blanks, case, quotes, escapes, numbered
 * continuation lines and encoding. File reads and writes are checked along with the guards and the
 * replacement around them. Each store comes from Ini_New and is owned by a unique_ptr that calls
 * Ini_Dispose, so every case gets a fresh store that is freed even when an assertion returns
 * early. Many tests write, read back and write again to show that the written form is stable.
 */
#include "config/IniStore.h"
#include "tests/config/FileSizeLimit.h"
#include "tests/config/SpecialFiles.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <memory>

using namespace orvix;

namespace {

using Store = std::unique_ptr<IniStore, decltype(&Ini_Dispose)>;

// The unique_ptr's deleter is Ini_Dispose, so the store is freed when the Store goes out of scope.
Store NewStore() {
    return Store(Ini_New(0), &Ini_Dispose);
}

// Returns a new store filled from the text. The read's result is ignored, because the tests
// inspect the store directly.
Store Read(const QByteArray& text) {
    Store store = NewStore();
    Ini_ReadFromBuffer(store.get(), text);
    return store;
}

// The buffer starts with a marker so a test can see that the get call overwrote it, which even a
// failed lookup does. The limit of 300 exceeds every value read through this helper.
QString GetString(IniText store, const QString& section, const QString& tag, int* result) {
    QString value = QStringLiteral("not touched");
    *result = Ini_GetStringIntoBuffer(store, section, tag, value, 300);
    return value;
}

} // namespace

// Sections and items keep the order of their first put, not alphabetical order. A later put whose
// section and tag match up to case and surrounding blanks replaces the value in place. Strings are
// quoted and numbers are not, every line ends in CRLF, and each section ends with an empty line.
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

// Among the cases, one third shows all 16 significant digits, 1e20 the exponent form, and 0.0 is
// written with no decimal point.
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

// Backslash, quote, tab, LF and CR are written as backslash escapes. The other control characters
// and 0x7f become \xNN, and non-ASCII characters are written as UTF-8 bytes. Reading the line back
// restores the original text with result 1.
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
    // A 90-character name with a quote at index 85; the quote escapes to two characters, so the
    // escaped text has 91.
    const QString name = QString(90, QLatin1Char('n')).replace(85, 1, QLatin1Char('"'));
    Store store = NewStore();
    Ini_PutString(store.get(), "Sensor 1", "Sensorname", name);
    const QByteArray written = Ini_WriteToBuffer(store.get());
    // The escaped text has 91 characters: 80 on the first line, 11 on the second.
    EXPECT_EQ(written, "[Sensor 1]\r\nSensorname Line0001 = \"" + QByteArray(80, 'n') +
                           "\"\r\nSensorname Line0002 = \"nnnnn\\\"nnnn\"\r\n\r\n");
    int result = 0;
    // Lookup ignores case in section and tag and joins the pieces back into the name. Writing what
    // was read gives the same bytes, so the split is reproduced exactly.
    EXPECT_EQ(GetString(Read(written).get(), "sensor 1", "SENSORNAME", &result), name);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(Ini_WriteToBuffer(Read(written).get()), written);
}

// The \x escape ends the first piece and its two hex digits start the second. Pieces are joined
// before escapes are undone, which gives the expected "abAcd".
TEST(IniStoreTest, AnEscapeSplitBetweenTwoNumberedLinesIsJoinedWhole) {
    const QByteArray text = "[S]\r\nT Line0001 = \"ab\\x\"\r\nT Line0002 = \"4"
                            "1cd\"\r\n";
    int result = 0;
    EXPECT_EQ(GetString(Read(text).get(), "S", "T", &result), "abAcd");
}

// Joining starts at Line0001 and takes Line0002, Line0003 and so on, in any case, while they
// follow directly under the same tag. A gap, an item in between, or a missing first piece ends the
// join. Pieces left over are not found under their own names either. A five-digit number is not a
// numbered line, and pieces that are not each fully quoted are joined raw, so E keeps both quote
// signs.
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
    // After such a read, writing, reading and writing again gives the same bytes.
    const QByteArray written = Ini_WriteToBuffer(store.get());
    EXPECT_EQ(Ini_WriteToBuffer(Read(written).get()), written);
}

// In each case the first write differs from the input. The check is that a second round gives
// exactly the first write, so the written form is stable after one pass.
TEST(IniStoreTest, WhatWasReadIsWrittenSoThatItReadsBackTheSame) {
    const struct {
        const char* what;
        QByteArray text;
    } cases[] = {
        {"pieces ending in a blank inside quotes", "[S]\nT Line0001 = ab\nT Line0002 = \"cd\r\"\n"},
        {"a byte order mark inside the file", "[S]\r\n\r\xef\xbb\xbf=\xbc\"\r\n"},
        {"Latin-1 and UTF-8 pieces of one value",
         "[S]\nT Line0001 = \"\xfc\"\nT Line0002 = \"\xc3\xbc\"\n"},
    };
    for (const auto& c : cases) {
        const QByteArray first = Ini_WriteToBuffer(Read(c.text).get());
        EXPECT_EQ(Ini_WriteToBuffer(Read(first).get()), first) << c.what;
    }
}

// Items before any section, comment lines starting with ";", lines without "=", an empty tag and
// an empty value are all dropped. Blanks around section names, tags and unquoted values are
// trimmed, and lookups ignore case. The text mixes CRLF and LF line endings.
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

// Ini_GetInt accepts only a signed whole number that fits in an int, also inside quotes.
// Ini_GetDouble also accepts decimals and exponents, but not nan or inf. Non-numeric text gives a
// negative result and a missing or empty value gives 0; in each failing case the output reads 0.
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
        // Only the sign of each result is compared, so any positive or any negative code passes.
        EXPECT_EQ(intResult > 0 ? 1 : intResult < 0 ? -1 : 0, c.intResult) << c.tag;
        EXPECT_EQ(doubleResult > 0 ? 1 : doubleResult < 0 ? -1 : 0, c.doubleResult) << c.tag;
        EXPECT_EQ(i, c.intValue) << c.tag;
        EXPECT_EQ(d, c.doubleValue) << c.tag;
    }
}

// With size 4 only three characters are copied, as a C buffer keeps room for its terminator. A
// missing tag empties the buffer and returns 0.
TEST(IniStoreTest, StringBufferHoldsAtMostSizeMinusOneCharacters) {
    Store store = Read("[S]\nT = \"abcdef\"\n");
    QString buffer = QStringLiteral("old");
    EXPECT_EQ(Ini_GetStringIntoBuffer(store.get(), "S", "T", buffer, 4), 1);
    EXPECT_EQ(buffer, "abc");
    EXPECT_EQ(Ini_GetStringIntoBuffer(store.get(), "S", "Missing", buffer, 4), 0);
    EXPECT_EQ(buffer, "");
}

// A byte that is not valid UTF-8 is read as Latin-1, so the value comes back with ß.
TEST(IniStoreTest, LatinOneFilesFromOlderVersionsStayReadable) {
    Store store = Read("[S]\r\nT = \"Au\xdf"
                       "en\"\r\n");
    int result = 0;
    EXPECT_EQ(GetString(store.get(), "S", "T", &result), QString::fromUtf8("Außen"));
}

TEST(IniStoreTest, EachValueIsReadAsUtf8WhenItIsValidUtf8AndAsLatinOneOtherwise) {
    // A byte order mark, a UTF-8 name, a Latin-1 name, and a line whose tag is Latin-1 and
    // whose value is UTF-8.
    Store store = Read("\xef\xbb\xbf[Pr\xc3\xbc"
                       "fstand]\r\n"
                       "Name = \"Pr\xc3\xbc"
                       "fstand\"\r\n"
                       "Old = \"Au\xdf"
                       "en\"\r\n"
                       "Gr\xf6\xdf"
                       "e = \"Pr\xc3\xbc"
                       "fstand 2\"\r\n");
    const struct {
        const char* tag;
        const char* value;
    } cases[] = {{"Name", "Prüfstand"}, {"Old", "Außen"}, {"Größe", "Prüfstand 2"}};
    for (const auto& c : cases) {
        int result = 0;
        EXPECT_EQ(GetString(store.get(), QString::fromUtf8("prüfstand"), QString::fromUtf8(c.tag),
                            &result),
                  QString::fromUtf8(c.value))
            << c.tag;
    }
    // Writing drops the byte order mark and turns the Latin-1 bytes into UTF-8.
    EXPECT_EQ(Ini_WriteToBuffer(store.get()), QByteArray("[Pr\xc3\xbc"
                                                         "fstand]\r\nName = \"Pr\xc3\xbc"
                                                         "fstand\"\r\nOld = \"Au\xc3\x9f"
                                                         "en\"\r\nGr\xc3\xb6\xc3\x9f"
                                                         "e = \"Pr\xc3\xbc"
                                                         "fstand 2\"\r\n\r\n"))
        << "written in UTF-8";
}

// The 2000 sections show that lookups find each one, including the first and the last. A later "[
// SECTION 7 ]" header adds its items to section 7, where "value = 99" does not replace the earlier
// Value, because the first of repeated tags wins.
TEST(IniStoreTest, ManySectionsAreEachFoundAndAHeaderAgainAddsToItsSection) {
    QByteArray text;
    for (int n = 1; n <= 2000; ++n)
        text += "[Section " + QByteArray::number(n) + "]\nValue = " + QByteArray::number(n) + "\n";
    text += "[ SECTION 7 ]\nLater = 1\nvalue = 99\n";
    Store store = Read(text);
    for (int n : {1, 7, 1000, 2000}) {
        int value = 0;
        EXPECT_EQ(Ini_GetInt(store.get(), QStringLiteral("section %1").arg(n), "VALUE", &value), 1);
        EXPECT_EQ(value, n) << "the first of repeated tags counts";
    }
    int later = 0;
    EXPECT_EQ(Ini_GetInt(store.get(), "Section 7", "Later", &later), 1);
    // A put with extra blanks and different case changes section 2000's existing Value, and that
    // section stays last in the written text.
    Ini_PutInt(store.get(), " section 2000", "value ", 5); // replaced in place
    EXPECT_TRUE(Ini_WriteToBuffer(store.get()).endsWith("[Section 2000]\r\nValue = 5\r\n\r\n"));
}

// Runs on OrvixTest, whose home member supplies the paths for the real files used below.
class IniStoreFileTest : public OrvixTest {};

// A missing file gives kIniFileMissing with no problem text. A folder, a FIFO, a link to a device,
// a file over 16 MiB and an unreadable file each give kIniFileUnusable with a text naming the
// reason. In every case the store stays empty.
TEST_F(IniStoreFileTest, WhatCannotBeUsedAsASettingsFileIsNamedAndLeavesTheStoreEmpty) {
    const QString big = home.file("big.cfg");
    WriteFile(big, "[S]\r\nT = 1\r\n");
    // Growing the file one byte past 16 MiB trips the size check without writing the data out.
    ASSERT_TRUE(QFile::resize(big, 16 * 1024 * 1024 + 1)); // sparse: nothing is written
    const QString fifoPath = home.file("fifo.cfg");
    Fifo fifo(fifoPath);
    ASSERT_TRUE(fifo.ok());
    const QString device = home.file("device.cfg");
    ASSERT_TRUE(QFile::link("/dev/null", device));
    const QString locked = home.file("locked.cfg");
    WriteFile(locked, "[S]\r\nT = 1\r\n");
    QFile::setPermissions(locked, {});
    // Whether permissions bind is checked rather than assumed, so the locked case runs only when
    // the file really cannot be read.
    const bool lockBinds = !QFileInfo(locked).isReadable();
    const struct {
        QString path;
        int result;
        QString problem;
    } cases[] = {
        {home.file("missing.cfg"), kIniFileMissing, ""},
        {home.path(), kIniFileUnusable, "It is a folder"},
        {fifoPath, kIniFileUnusable, "It is not a regular file"},
        {device, kIniFileUnusable, "It is not a regular file"},
        {big, kIniFileUnusable, "It is larger than 16 MiB"},
        {locked, kIniFileUnusable, lockBinds ? "It cannot be read: Permission denied" : ""},
    };
    for (const auto& c : cases) {
        if (c.path == locked && !lockBinds)
            continue; // file permissions do not bind this user (root)
        Store store = NewStore();
        QString problem;
        EXPECT_EQ(Ini_ReadFromFile(store.get(), c.path, &problem), c.result)
            << c.path.toStdString();
        EXPECT_EQ(problem, c.problem) << c.path.toStdString();
        EXPECT_EQ(Ini_WriteToBuffer(store.get()), QByteArray()) << c.path.toStdString();
    }
    // After the attempted read, the path is still a FIFO.
    EXPECT_EQ(FileKind(fifoPath), S_IFIFO);
}

// The 16 MiB limit applies to file size, so a 12 MiB file of comment lines is still read. An item
// that follows all those comments is found in its section.
TEST_F(IniStoreFileTest, AHandKeptFileOfManyMegabytesOfNotesIsRead) {
    QByteArray text = "[Sensor 1]\r\n";
    const QByteArray note = "; 2019-03-04 new lamp, set value checked against the reference\r\n";
    while (text.size() < 12 * 1024 * 1024)
        text += note;
    text += "Sensor Enable = 1\r\n";
    const QString path = home.file("notes.cfg");
    WriteFile(path, text);
    Store store = NewStore();
    ASSERT_EQ(Ini_ReadFromFile(store.get(), path), 0);
    int enable = 0;
    EXPECT_EQ(Ini_GetInt(store.get(), "Sensor 1", "Sensor Enable", &enable), 1);
    EXPECT_EQ(enable, 1);
}

// The old contents are replaced and only the target is left in the folder, so any file the save
// used along the way is gone afterwards.
TEST_F(IniStoreFileTest, WriteReplacesTheTargetAndLeavesNoTemporaryFile) {
    const QString path = home.file("config.cfg");
    WriteFile(path, "old contents");
    Store store = Read("[S]\nT = 1\n");
    EXPECT_EQ(Ini_WriteToFile(store.get(), path), 0);
    EXPECT_EQ(ReadFile(path), "[S]\r\nT = 1\r\n\r\n");
    EXPECT_EQ(QDir(home.path()).entryList(QDir::Files), QStringList{"config.cfg"});
}

// A stale name is the target name followed by ".orvix-save-" and exactly six letters. The kept
// names each break one part of that pattern: another suffix, five or seven characters, a digit, a
// trailing "~", another separator, or another file name. A folder with a matching name and a
// matching file in a subfolder are both left in place.
TEST_F(IniStoreFileTest, ASaveRemovesOnlyTheTemporaryFilesAKilledSaveOfThatFileLeft) {
    const QString path = home.file("config.cfg");
    const QStringList stale = {"config.cfg.orvix-save-AbCdEf", "config.cfg.orvix-save-qWERTY",
                               "config.cfg.orvix-save-zzzzzz"};
    // A person's files beside the settings, whatever they look like, are never removed.
    const QStringList kept = {"config.cfg.backUp",
                              "config.cfg.AbCdEf",
                              "config.cfg.qWERTY",
                              "config.cfg.backup",
                              "config.cfg.orvix-save-AbCdE",
                              "config.cfg.orvix-save-AbCdEfG",
                              "config.cfg.orvix-save-AbC1Ef",
                              "config.cfg.orvix-save-AbCdEf~",
                              "config.cfgXorvix-save-AbCdEf",
                              "other.cfg.orvix-save-AbCdEf",
                              "xconfig.cfg.orvix-save-AbCdEf"};
    for (const QString& name : stale + kept)
        WriteFile(home.file(name), "leftover");
    QDir(home.path()).mkpath("sub/config.cfg.orvix-save-AbCdEf");
    // A folder is nobody's temporary file.
    QDir(home.path()).mkpath("config.cfg.orvix-save-QwErTy");
    Store store = Read("[S]\nT = 1\n");
    ASSERT_EQ(Ini_WriteToFile(store.get(), path), 0);
    QStringList expected = kept + QStringList{"config.cfg", "config.cfg.orvix-save-QwErTy", "sub"};
    expected.sort();
    EXPECT_EQ(QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name),
              expected);
    EXPECT_TRUE(QFileInfo::exists(home.file("sub/config.cfg.orvix-save-AbCdEf")))
        << "only beside the file";
}

// A file named after the target plus ".backUp" is left untouched by a save.
TEST_F(IniStoreFileTest, SavingTheStartupFileKeepsAPersonsCopyBesideIt) {
    const QString path = home.file("StartupFile.cfg");
    WriteFile(home.file("StartupFile.cfg.backUp"), "[Sensor 1]\r\nSensorname = \"Line A\"\r\n");
    Store store = Read("[S]\nT = 1\n");
    ASSERT_EQ(Ini_WriteToFile(store.get(), path), 0);
    EXPECT_EQ(ReadFile(home.file("StartupFile.cfg.backUp")),
              "[Sensor 1]\r\nSensorname = \"Line A\"\r\n");
}

// The replaced file keeps its owner-only permissions, so the save does not give group or others
// any access.
TEST_F(IniStoreFileTest, ASaveKeepsThePermissionsOfTheFileItReplaces) {
    const QString path = home.file("config.cfg");
    WriteFile(path, "old contents");
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    Store store = Read("[S]\nT = 1\n");
    ASSERT_EQ(Ini_WriteToFile(store.get(), path), 0);
    // In QFileDevice's flags, 0x0077 covers the read, write and execute bits of group and others.
    const QFileDevice::Permissions groupAndOthers(0x0077);
    EXPECT_EQ(QFile::permissions(path) & groupAndOthers, QFileDevice::Permissions());
    EXPECT_TRUE(QFile::permissions(path) & QFileDevice::WriteOwner);
}

// Writing onto a FIFO, a folder or a device node gives a negative result and a reason text. The
// path keeps its kind afterwards, so it is not replaced by a regular file.
TEST_F(IniStoreFileTest, ATargetThatIsNotARegularFileIsRefusedAndStaysWhatItIs) {
    const QString fifoPath = home.file("fifo.cfg");
    Fifo fifo(fifoPath);
    ASSERT_TRUE(fifo.ok());
    const QString folder = home.file("folder.cfg");
    QDir().mkpath(folder);
    const QString device = home.file("device.cfg");
    // Making a device node needs privileges. When that fails, the device case is skipped and the
    // test ends as skipped once the other two cases are checked.
    const bool haveDevice = MakeDeviceNode(device);
    const struct {
        QString path;
        unsigned kind;
        QString error;
    } cases[] = {{fifoPath, S_IFIFO, "It is not a regular file"},
                 {folder, S_IFDIR, "It is a folder"},
                 {device, S_IFCHR, "It is not a regular file"}};
    Store store = Read("[S]\nT = 1\n");
    for (const auto& c : cases) {
        if (c.path == device && !haveDevice)
            continue;
        QString error;
        EXPECT_LT(Ini_WriteToFile(store.get(), c.path, &error), 0) << c.path.toStdString();
        EXPECT_EQ(error, c.error) << c.path.toStdString();
        EXPECT_EQ(FileKind(c.path), c.kind) << c.path.toStdString();
    }
    if (!haveDevice)
        GTEST_SKIP() << "this user may not make a device node; the FIFO and folder were checked";
}

TEST_F(IniStoreFileTest, FailedWritesReportAndLeaveThePreviousFileIntact) {
    // The 200-character value makes the written text larger than the 64-byte limit set below.
    Store store = Read("[S]\nT = \"" + QByteArray(200, 'x') + "\"\n");
    QString error;
    EXPECT_LT(Ini_WriteToFile(store.get(), home.file("no such folder/config.cfg"), &error), 0);
    EXPECT_FALSE(error.isEmpty());

    const QString path = home.file("config.cfg");
    WriteFile(path, "previous");
    {
        // While diskFull lives, writes beyond 64 bytes fail, so the save fails partway through.
        // The limit ends with the block, before the file is read back.
        FileSizeLimit diskFull(64);
        EXPECT_LT(Ini_WriteToFile(store.get(), path, &error), 0);
    }
    EXPECT_EQ(ReadFile(path), "previous");
    EXPECT_EQ(QDir(home.path()).entryList(QDir::Files), QStringList{"config.cfg"})
        << "no temporary file left behind";
}

// A folder without write permission makes the save fail and the existing file keeps its contents.
// Permissions are restored before any check or skip, so the folder can be cleaned up afterwards.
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
