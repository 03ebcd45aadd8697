#include "record/OutputPath.h"
#include "tests/config/SpecialFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vector>

using namespace orvix;

namespace {

class OutputPathTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    OutputFileSettings settings;
    ProdParaBuf prodParaBuf;
    QList<RecordSlot> recordSlots = {{1, "Line1"}};
    std::optional<QString> chosen; // the dialog's answer
    bool replace = true;           // the answer to the existing-files question
    int dialogs = 0;
    QStringList questions;

    OutputPathTest() {
        settings.saveData = 1;
        settings.directory = dir.path();
        settings.extension = QStringLiteral("dat");
    }

    OutputPathResult Run() {
        OutputPathQuestions ask;
        ask.chooseOutputFile = [this] {
            ++dialogs;
            return chosen;
        };
        ask.replaceExisting = [this](const QString& question) {
            questions << question;
            return replace;
        };
        return InitOutputPath(settings, prodParaBuf, recordSlots, ask);
    }

    QString path(const QString& name) const { return dir.filePath(name); }

    void Create(const QString& name) const {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
};

TEST_F(OutputPathTest, SavingOffNamesEverySlotDisabledAndAsksNothing) {
    settings.saveData = 0;
    settings.filenameManually = 1;
    recordSlots = {{2, "a:b"}};
    const OutputPathResult result = Run();
    EXPECT_EQ(result.ok, 1);
    for (int slot = 1; slot <= kSensorSlots; ++slot)
        EXPECT_EQ(result.recordFileNameSens[slot], "Data saving is disabled") << slot;
    EXPECT_EQ(dialogs, 0);
    EXPECT_TRUE(questions.isEmpty());
}

struct AutomaticCase {
    const char* what;
    const char* directorySuffix; // appended to the temporary directory
    std::vector<std::pair<int, const char*>> values;
    std::vector<int> included;
    const char* expectedName; // below the temporary directory
};

void PrintTo(const AutomaticCase& c, std::ostream* os) {
    *os << c.what;
}

class AutomaticNames : public OutputPathTest,
                       public ::testing::WithParamInterface<AutomaticCase> {};

TEST_P(AutomaticNames, BuildTheExpectedPath) {
    const AutomaticCase& c = GetParam();
    settings.directory = dir.path() + QString::fromLatin1(c.directorySuffix);
    for (const auto& [k, value] : c.values)
        prodParaBuf[k] = QString::fromLatin1(value);
    for (const int k : c.included)
        settings.nameParameter[k] = 1;
    const OutputPathResult result = Run();
    ASSERT_EQ(result.ok, 1) << c.what << ": " << result.refusal.toStdString();
    EXPECT_EQ(result.recordFileNameSens[1], path(QString::fromLatin1(c.expectedName))) << c.what;
    EXPECT_EQ(dialogs, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, AutomaticNames,
    ::testing::Values(
        AutomaticCase{"one included parameter", "", {{1, "LotA"}}, {1}, "LotA_Line1.dat"},
        AutomaticCase{"no parameter included", "", {{1, "LotA"}}, {}, "_Line1.dat"},
        AutomaticCase{"an included parameter with an empty value adds nothing",
                      "",
                      {{1, "LotA"}},
                      {1, 2},
                      "LotA_Line1.dat"},
        AutomaticCase{"only empty parameters included", "", {}, {3, 7}, "_Line1.dat"},
        AutomaticCase{
            "directory ending with a separator", "/", {{1, "LotA"}}, {1}, "LotA_Line1.dat"},
        AutomaticCase{"parameters in their order, fixed and asked",
                      "",
                      {{1, "LotA"}, {3, "Blue"}, {7, "Smith"}},
                      {7, 1},
                      "LotA_Smith_Line1.dat"}));

struct ManualCase {
    const char* what;
    const char* chosen; // below the temporary directory
    const char* expectedName;
};

void PrintTo(const ManualCase& c, std::ostream* os) {
    *os << c.what;
}

class ManualNames : public OutputPathTest, public ::testing::WithParamInterface<ManualCase> {};

TEST_P(ManualNames, CutTheChosenNameAtItsFirstFullStop) {
    const ManualCase& c = GetParam();
    settings.filenameManually = 1;
    settings.nameParameter[1] = 1; // ignored with a chosen name
    prodParaBuf[1] = QStringLiteral("LotA");
    chosen = path(QString::fromLatin1(c.chosen));
    const OutputPathResult result = Run();
    ASSERT_EQ(result.ok, 1) << c.what;
    EXPECT_EQ(result.recordFileNameSens[1], path(QString::fromLatin1(c.expectedName))) << c.what;
    EXPECT_EQ(dialogs, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, ManualNames,
    ::testing::Values(ManualCase{"a chosen file", "test.txt", "test_Line1.dat"},
                      ManualCase{"a name ending in an underscore", "lot_", "lot_Line1.dat"},
                      ManualCase{"an underscore before the extension", "lot_.dat", "lot_Line1.dat"},
                      ManualCase{"a name without a full stop", "plain", "plain_Line1.dat"},
                      ManualCase{"two full stops", "archive.tar.gz", "archive_Line1.dat"},
                      ManualCase{"a full stop in the folder stays", "my.folder/test.txt",
                                 "my.folder/test_Line1.dat"}));

TEST_F(OutputPathTest, ACancelledDialogGivesNoNamesAndNoRefusal) {
    settings.filenameManually = 1;
    const OutputPathResult cancelled = Run();
    EXPECT_EQ(cancelled.ok, 0);
    EXPECT_TRUE(cancelled.refusal.isEmpty());
    EXPECT_TRUE(cancelled.recordFileNameSens[1].isEmpty());
    chosen = QString();
    EXPECT_EQ(Run().ok, 0);
}

TEST_F(OutputPathTest, EveryListedSlotGetsItsNameInItsPlace) {
    recordSlots = {{1, "Line1"}, {4, "Line4"}, {8, "Line8"}};
    const OutputPathResult result = Run();
    ASSERT_EQ(result.ok, 1);
    EXPECT_EQ(result.recordFileNameSens[1], path("_Line1.dat"));
    EXPECT_EQ(result.recordFileNameSens[4], path("_Line4.dat"));
    EXPECT_EQ(result.recordFileNameSens[8], path("_Line8.dat"));
    for (int slot : {2, 3, 5, 6, 7})
        EXPECT_TRUE(result.recordFileNameSens[slot].isEmpty()) << slot;
}

TEST_F(OutputPathTest, TheQuestionListsExactlyTheExistingFilesOfTheListedSlots) {
    recordSlots = {{1, "S1"}, {2, "S2"}, {3, "S3"}, {5, "S5"}, {7, "S7"}};
    Create("_S2.dat");
    Create("_S3.dat");
    Create("_S7.dat");
    Create("_S4.dat"); // slot 4 was dropped at the connection step
    const OutputPathResult result = Run();
    EXPECT_EQ(result.ok, 1);
    ASSERT_EQ(questions.size(), 1);
    EXPECT_EQ(questions[0], "Attention! The following file(s) already exist(s):\r\n" +
                                path("_S2.dat") + "\r\n" + path("_S3.dat") + "\r\n" +
                                path("_S7.dat") +
                                "\r\n\r\nDo you want to delete the existing file(s) and run "
                                "the data recording?");
}

TEST_F(OutputPathTest, NoToTheQuestionStopsTheStart) {
    Create("_Line1.dat");
    replace = false;
    const OutputPathResult result = Run();
    EXPECT_EQ(result.ok, 0);
    EXPECT_TRUE(result.refusal.isEmpty());
    EXPECT_EQ(questions.size(), 1);
}

TEST_F(OutputPathTest, WithoutExistingFilesNothingIsAsked) {
    EXPECT_EQ(Run().ok, 1);
    EXPECT_TRUE(questions.isEmpty());
}

TEST_F(OutputPathTest, ASlotNameWithAForbiddenSignIsRefusedNamingTheSlot) {
    for (const QChar sign : QStringLiteral("\\/:.*?\"<>|")) {
        recordSlots = {{1, "Line1"}, {3, QStringLiteral("Li") + sign + QStringLiteral("ne")}};
        settings.filenameManually = 1;
        chosen = path("test.txt");
        const OutputPathResult result = Run();
        EXPECT_EQ(result.ok, 0) << sign.toLatin1();
        EXPECT_TRUE(result.refusal.startsWith(QStringLiteral("The name of sensor 3, \"Li") + sign +
                                              QStringLiteral("ne\", can not be part")))
            << result.refusal.toStdString();
        EXPECT_TRUE(result.recordFileNameSens[1].isEmpty());
    }
    EXPECT_EQ(dialogs, 0); // refused before the operator is asked for a name
}

TEST_F(OutputPathTest, AParentFolderInASlotNameCannotReachThePath) {
    recordSlots = {{2, "../../etc/evil"}};
    const OutputPathResult result = Run();
    EXPECT_EQ(result.ok, 0);
    EXPECT_EQ(result.refusal, "The name of sensor 2, \"../../etc/evil\", can not be part of a "
                              "file name.\nDon't use the signs / \\ : . * ? \" < > |\nRecording "
                              "will not be done.");
}

TEST_F(OutputPathTest, AnIncludedParameterWithAForbiddenSignIsRefused) {
    settings.nameParameter[4] = 1;
    prodParaBuf[4] = QStringLiteral("..");
    const OutputPathResult automatic = Run();
    EXPECT_EQ(automatic.ok, 0);
    EXPECT_EQ(automatic.refusal, ProductParameterWarning(4));

    settings.filenameManually = 1; // a chosen name does not use the parameters
    chosen = path("test.txt");
    EXPECT_EQ(Run().ok, 1);
}

TEST_F(OutputPathTest, AnExtensionWithAForbiddenSignIsRefused) {
    settings.extension = QStringLiteral("/..");
    const OutputPathResult result = Run();
    EXPECT_EQ(result.ok, 0);
    EXPECT_TRUE(result.refusal.startsWith("The file extension \"/..\" can not be part"))
        << result.refusal.toStdString();
}

TEST_F(OutputPathTest, APathOfMoreThan259CharactersIsRefused) {
    const QString base = dir.path() + QStringLiteral("/_");
    const int room = kRecordPathLength - static_cast<int>(base.size()) - 4; // ".dat"
    ASSERT_GT(room, 2);
    recordSlots = {{1, "short"}, {6, QString(room, u'n')}};
    const OutputPathResult fits = Run();
    ASSERT_EQ(fits.ok, 1) << fits.refusal.toStdString();
    EXPECT_EQ(fits.recordFileNameSens[6].size(), kRecordPathLength);

    recordSlots = {{1, "short"}, {6, QString(room + 1, u'n')}};
    const OutputPathResult tooLong = Run();
    EXPECT_EQ(tooLong.ok, 0);
    EXPECT_TRUE(tooLong.refusal.startsWith(
        "The path of the record file of sensor 6 is longer than 259 characters:\n" + base))
        << tooLong.refusal.toStdString();
    EXPECT_TRUE(tooLong.recordFileNameSens[1].isEmpty());
}

TEST_F(OutputPathTest, AControlCharacterInAnyPartOfTheNamesIsRefused) {
    const QString control =
        QStringLiteral("Don't use line breaks, tabs or other control characters");
    const struct {
        const char* what;
        std::function<void()> change;
        QString refusal; // its start
    } cases[] = {
        {"slot name",
         [this] {
             recordSlots = {{1, "Line1"}, {3, "Line\n3"}};
         },
         "The name of sensor 3, \"Line\\n3\", can not be part of a file name.\n" + control +
             "\nRecording will not be done."},
        {"included parameter",
         [this] {
             settings.nameParameter[2] = 1;
             prodParaBuf[2] = QStringLiteral("Lot\t7");
         },
         control + " in Parameter 2"},
        {"extension", [this] { settings.extension = QStringLiteral("d\rt"); },
         "The file extension \"d\\rt\" can not be part of a file name.\n" + control},
        {"directory", [this] { settings.directory = dir.path() + QStringLiteral("/a\x1b"); },
         "The path of the record file of sensor 1 holds a control character:\n" + dir.path() +
             "/a\\x1b/_Line1.dat\n"},
        {"chosen name",
         [this] {
             settings.filenameManually = 1;
             chosen = path(QStringLiteral("lot\x7f"));
         },
         "The path of the record file of sensor 1 holds a control character:\n" +
             path("lot\\x7f_Line1.dat")},
    };
    const OutputFileSettings plain = settings;
    for (const auto& c : cases) {
        settings = plain;
        recordSlots = {{1, "Line1"}};
        prodParaBuf = {};
        c.change();
        const OutputPathResult result = Run();
        EXPECT_EQ(result.ok, 0) << c.what;
        EXPECT_TRUE(result.refusal.startsWith(c.refusal))
            << c.what << ": " << result.refusal.toStdString();
    }
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

TEST_F(OutputPathTest, TwoSlotsThatWouldWriteOneFileAreRefusedNamingBoth) {
    const struct {
        const char* what;
        QString second; // the name of slot 5; slot 2 is "Line A"
    } cases[] = {{"the same name", QStringLiteral("Line A")},
                 {"letter case only", QStringLiteral("LINE a")}};
    for (const auto& c : cases) {
        recordSlots = {{1, "Line B"}, {2, "Line A"}, {5, c.second}};
        const OutputPathResult result = Run();
        EXPECT_EQ(result.ok, 0) << c.what;
        EXPECT_EQ(result.refusal,
                  "Sensor 2 (\"Line A\") and sensor 5 (\"" + c.second +
                      "\") would write into the same record file:\n" + path("_" + c.second) +
                      ".dat\nPlease give every sensor a name of its own.\nRecording will not "
                      "be done.")
            << c.what;
        EXPECT_TRUE(result.recordFileNameSens[1].isEmpty()) << c.what;
    }
    recordSlots = {{3, "Lot %1 %4"}, {7, "Lot %1 %4"}}; // names are shown as they are
    EXPECT_TRUE(Run().refusal.startsWith(
        "Sensor 3 (\"Lot %1 %4\") and sensor 7 (\"Lot %1 %4\") would write into the same record "
        "file:\n" +
        path("_Lot %1 %4.dat\n")));
    // Precomposed and decomposed, the same letter.
    recordSlots = {{2, QStringLiteral("Gl\u00e4nzer")}, {3, QStringLiteral("Gla\u0308nzer")}};
    EXPECT_EQ(Run().ok, 0);
    recordSlots = {{2, "Line A"}, {5, "Line A2"}, {6, "Line_A"}};
    EXPECT_EQ(Run().ok, 1);
    EXPECT_TRUE(questions.isEmpty());
}

TEST_F(OutputPathTest, WithSavingOffTwoSlotsMayShareAName) {
    settings.saveData = 0;
    recordSlots = {{2, "Line A"}, {5, "Line A"}};
    EXPECT_EQ(Run().ok, 1);
}

// Something other than a plain file at a record file's path: the run would write through a
// link to wherever it leads, wait for a FIFO's reader for good, or write to a device.
TEST_F(OutputPathTest, ALinkFifoFolderOrDeviceAtARecordPathIsRefusedNamingThePath) {
    QTemporaryDir elsewhere;
    const QString outside = elsewhere.filePath(QStringLiteral("precious.txt"));
    {
        QFile file(outside);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("precious");
    }
    const QString dangling = path("_Dangling.dat");
    ASSERT_TRUE(QFile::link(elsewhere.filePath(QStringLiteral("new.txt")), dangling));
    ASSERT_TRUE(QFile::link(outside, path("_Linked.dat")));
    ASSERT_TRUE(QFile::link(elsewhere.path(), path("_Folderlink.dat")));
    Fifo fifo(path("_Fifo.dat"));
    ASSERT_TRUE(fifo.ok());
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("_Folder.dat")));
    const bool device = MakeDeviceNode(path("_Device.dat"));
    const struct {
        const char* name;
        const char* problem;
    } cases[] = {{"Dangling", "It is a symbolic link."},
                 {"Linked", "It is a symbolic link."},
                 {"Folderlink", "It is a symbolic link."},
                 {"Fifo", "It is not a regular file (a FIFO, a device or a socket)."},
                 {"Folder", "It is a folder."},
                 {"Device", "It is not a regular file (a FIFO, a device or a socket)."}};
    for (const auto& c : cases) {
        if (!device && QLatin1String(c.name) == QLatin1String("Device"))
            continue;
        recordSlots = {{1, "Line1"}, {4, QString::fromLatin1(c.name)}};
        Create("_Line1.dat"); // an existing plain file: the question would come after
        const OutputPathResult result = Run();
        EXPECT_EQ(result.ok, 0) << c.name;
        EXPECT_EQ(result.refusal, "The record file of sensor 4 can not be written:\n" +
                                      path("_" + QString::fromLatin1(c.name) + ".dat") + "\n" +
                                      c.problem +
                                      " Record files are written only as plain files in their "
                                      "folder.\nRecording will not be done.")
            << c.name;
    }
    EXPECT_TRUE(questions.isEmpty()) << "refused before replacing anything is asked";
    EXPECT_FALSE(QFileInfo::exists(elsewhere.filePath(QStringLiteral("new.txt"))));
}

} // namespace
