/*
 * Checks the configuration menu commands, and the load and save functions behind them, on the full
 * set of panels. file_name holds the path those functions use. SaveConfigurationFileToDisk returns
 * 1 on success and 0 on failure. LoadConfigurationFileFromDisk fills the model, and
 * InitConfigurationPanel then applies it to the panels and views. popups.expect queues answers for
 * the dialogs a command opens, in the order they open, and popups.shown lists what appeared, so
 * each test fixes how many popups a command may show. A FIFO, a device node and a file-size limit
 * give files that cannot be used and a full disk.
 */
#include "config/ConfigurationMenu.h"
#include "base/AppState.h"
#include "config/SensorConfiguration.h"
#include "tests/config/FileSizeLimit.h"
#include "tests/config/PanelsFixture.h"
#include "tests/config/SpecialFiles.h"
#include "tests/support/FileBytes.h"
#include "toolkit/ChartLibrary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace orvix;

namespace {

// The text must match exactly, including the line break.
const QString kSavedInfo = QStringLiteral("File has been saved as \nstartup configuration file.");

} // namespace

using ConfigurationMenuTest = ConfigurationPanelsTest;

// Checks the exact bytes of the first section and the start of the next: CRLF line ends, quoted
// texts, and 85.5 written without trailing zeros.
TEST_F(ConfigurationMenuTest, SavedFileBeginsExactlyLikeTheReferenceExample) {
    auto& f = Fields(1);
    f.enable->setChecked(true);
    f.fixSetvalue->setChecked(true);
    f.fixTolerance->setChecked(true);
    f.setValue->setValue(85.5);
    f.tolerance->setValue(2.5);
    Model().editSensor(1, [](SensorConf& s) { s.comPort = 3; }); // as the popup assigns it
    file_name = home.file("example.cfg");
    ASSERT_EQ(SaveConfigurationFileToDisk(), 1);
    const QByteArray example = "[Sensor 1]\r\n"
                               "Sensorname = \"Sensor 1\"\r\n"
                               "Sensor Enable = 1\r\n"
                               "Enable Fixed Setvalue = 1\r\n"
                               "Enable Fixed Tolerance = 1\r\n"
                               "Enable Reset = 0\r\n"
                               "Sensor Setvalue = 85.5\r\n"
                               "Sensor Tolerance = 2.5\r\n"
                               "Communication Protocol = 0\r\n"
                               "Communication Port = 3\r\n"
                               "IP Address = \"\"\r\n"
                               "Port Number = \"10001\"\r\n"
                               "\r\n"
                               "[Sensor 2]\r\n";
    EXPECT_EQ(ReadFile(file_name).left(example.size()), example);
}

TEST_F(ConfigurationMenuTest, SavingAndLoadingThroughThePanelsReproducesEveryValue) {
    // A backslash and quotes in one name, and a 90-character name in another, test escaping and
    // the split into an 80-character key and a Sensorname Line0002 key of 10.
    Fields(1).name->setText(QStringLiteral("D:\\Line \"A\""));
    Fields(2).name->setText(QString(90, QLatin1Char('n')));
    Fields(3).setValue->setValue(85.55);
    Fields(3).enable->setChecked(true);
    Model().editSensor(4, [](SensorConf& s) { // as the connection popup assigns it
        s.comProtocol = 1;
        s.ipAddress = QStringLiteral("sensor-4.local");
        s.portNumber = QStringLiteral("4001");
    });
    panels().prodparaconfpanel->enable[7]->setChecked(true);
    panels().prodparaconfpanel->parameter[7]->setText(QStringLiteral("Batch"));
    panels().outputpathconfpanel->saveData->setChecked(true);
    panels().outputpathconfpanel->directory->setText(QStringLiteral("D:\\Data"));
    panels().outputpathconfpanel->extension->setText(QStringLiteral("txt"));
    panels().outputpathconfpanel->nameAutomatically->setChecked(true);
    panels().outputpathconfpanel->nameParameter[7]->setChecked(true);
    panels().outputpathconfpanel->saveColumn[6]->setChecked(true);
    panels().recordconfpanel->recordMode->setCurrentIndex(2);
    panels().recordconfpanel->interval->setValue(5);
    panels().recordconfpanel->recordCount->setValue(250);
    file_name = home.file("roundtrip.cfg");
    ASSERT_EQ(SaveConfigurationFileToDisk(), 1);
    const QByteArray saved = ReadFile(file_name);
    // Each backslash and each quote is escaped with a backslash in the file.
    EXPECT_TRUE(saved.contains("Sensorname = \"D:\\\\Line \\\"A\\\"\"\r\n"));
    EXPECT_TRUE(saved.contains("Sensorname Line0002 = \"nnnnnnnnnn\"\r\n"));

    file_name = home.file("missing.cfg"); // loading a missing file resets every panel
    LoadConfigurationFileFromDisk();
    EXPECT_EQ(Fields(1).name->text(), "Sensor 1");
    EXPECT_EQ(panels().recordconfpanel->recordMode->currentIndex(), 0);
    EXPECT_EQ(panels().outputpathconfpanel->directory->text(), DefaultOutputDirectory());

    file_name = home.file("roundtrip.cfg");
    // Reloading must restore what the missing file reset, including the values set through the
    // model.
    LoadConfigurationFileFromDisk();
    EXPECT_EQ(Fields(1).name->text(), "D:\\Line \"A\"");
    EXPECT_EQ(Fields(2).name->text(), QString(90, QLatin1Char('n')));
    EXPECT_EQ(Fields(3).setValue->value(), 85.55);
    EXPECT_TRUE(Fields(3).enable->isChecked());
    EXPECT_EQ(Fields(4).linkKind->value(), 1);
    EXPECT_EQ(Fields(4).address->text(), "sensor-4.local");
    EXPECT_EQ(Fields(4).portNumber->text(), "4001");
    EXPECT_EQ(panels().prodparaconfpanel->parameter[7]->text(), "Batch");
    EXPECT_EQ(panels().outputpathconfpanel->directory->text(), "D:\\Data");
    EXPECT_TRUE(panels().outputpathconfpanel->nameParameter[7]->isChecked());
    EXPECT_TRUE(panels().outputpathconfpanel->saveColumn[6]->isChecked());
    EXPECT_EQ(panels().recordconfpanel->recordMode->currentIndex(), 2);
    EXPECT_EQ(panels().recordconfpanel->interval->value(), 5);
    EXPECT_EQ(panels().recordconfpanel->recordCount->value(), 250);
    file_name = home.file("again.cfg");
    ASSERT_EQ(SaveConfigurationFileToDisk(), 1);
    // Saving the reloaded panels must give back the first file byte for byte.
    EXPECT_EQ(ReadFile(file_name), saved);
}

TEST_F(ConfigurationMenuTest, LoadCommandLoadsTheChosenFileAndInitialisesThePanels) {
    const QString path = home.file("chosen.cfg");
    // A section and key with padding blanks and in lower case are still read, while "abc" and the
    // four-letter extension fall back to 0 and "dat".
    WriteFile(path, "[ Sensor 2 ]\r\nsensor enable = 1\r\nSensor Setvalue = abc\r\n"
                    "[Output File Configuration]\r\nFile Extension = \"data\"\r\n"
                    "Save data to file = 1\r\n[Record Mode Configuration]\r\n"
                    "Select data recording mode = 1\r\n");
    // The load dialog is answered with 1 and the path, and its shown text is the proposed name
    // config.cfg.
    popups.expect("config", 1, path);
    MenuLoadConfiguration();
    ASSERT_EQ(popups.shown().size(), 1);
    EXPECT_EQ(popups.shown()[0].text, "config.cfg");
    EXPECT_EQ(file_name, path);
    EXPECT_TRUE(Fields(2).enable->isChecked());
    EXPECT_TRUE(Shown(Fields(2).name)) << "panel initialised after the load";
    EXPECT_TRUE(Shown(Display(2).chart));
    EXPECT_EQ(Fields(2).setValue->value(), 0.0);
    EXPECT_EQ(panels().outputpathconfpanel->extension->text(), "dat");
    // "Save data to file = 1" shows the directory field and recording mode 1 hides the record
    // count, so the panels were initialised from the file.
    EXPECT_TRUE(Shown(panels().outputpathconfpanel->directory));
    EXPECT_FALSE(Shown(panels().recordconfpanel->recordCount));

    file_name = QStringLiteral("untouched");
    // Answered with 0, the command changes neither file_name nor the panels.
    popups.expect("config", 0);
    MenuLoadConfiguration();
    EXPECT_EQ(file_name, "untouched");
    EXPECT_TRUE(Fields(2).enable->isChecked());
}

TEST_F(ConfigurationMenuTest, BinaryOrTruncatedFilesLoadTheDefaults) {
    Fields(5).enable->setChecked(true);
    // The literal is split after "\x7f" because a hex escape would also take the following E as a
    // hex digit. The explicit length 26 keeps the embedded NULs.
    const QByteArray binary("\x7f"
                            "ELF\x02\x01\x01\x00[Sensor 5]\x00\xff=\x01\r\n\x00\x00",
                            26);
    // A file cut off inside the key Sensor Enable must not enable slot 5 either.
    for (const QByteArray& bytes : {binary, QByteArray("[Sensor 5]\r\nSensor Ena")}) {
        file_name = home.file("broken.cfg");
        WriteFile(file_name, bytes);
        LoadConfigurationFileFromDisk();
        InitConfigurationPanel();
        // Slot 5, enabled before, returns to its default state, name and port number.
        EXPECT_FALSE(Fields(5).enable->isChecked());
        EXPECT_EQ(Fields(5).name->text(), "Sensor 5");
        EXPECT_EQ(Fields(5).portNumber->text(), "10001");
    }
}

TEST_F(ConfigurationMenuTest, LoadingAFileThatExistsButCannotBeUsedSaysSoThenTakesTheDefaults) {
    const QString path = home.file("fifo.cfg");
    // Expected: the file dialog, then an ATTENTION message naming the path, then the defaults in
    // every panel.
    Fifo fifo(path);
    ASSERT_TRUE(fifo.ok());
    Fields(5).enable->setChecked(true);
    Fields(5).name->setText(QStringLiteral("Press 5"));
    popups.expect("config", 1, path);
    popups.expect("ATTENTION!");
    MenuLoadConfiguration();
    ASSERT_EQ(popups.shown().size(), 2);
    EXPECT_EQ(popups.shown()[1].text, "The configuration file\n" + path +
                                          "\ncannot be used. It is not a regular file.\n"
                                          "Every configuration value is set to its default.");
    EXPECT_FALSE(Fields(5).enable->isChecked());
    EXPECT_EQ(Fields(5).name->text(), "Sensor 5");
    EXPECT_FALSE(Shown(Display(5).chart)) << "panel initialised after the load";

    // A name that does not exist resets to the defaults without a word.
    Fields(5).enable->setChecked(true);
    popups.clear();
    popups.expect("config", 1, home.file("typed new name.cfg"));
    MenuLoadConfiguration();
    EXPECT_EQ(popups.shown().size(), 1);
    EXPECT_FALSE(Fields(5).enable->isChecked());
}

// Saving as startup onto a FIFO is refused with a single message and leaves the FIFO in place.
TEST_F(ConfigurationMenuTest, SavingOverWhatIsNotARegularFileIsRefusedAndReported) {
    const QString startup = home.file("StartupFile.cfg");
    Fifo fifo(startup);
    ASSERT_TRUE(fifo.ok());
    popups.expect("ATTENTION!");
    MenuSaveStartupConfiguration();
    ASSERT_EQ(popups.shown().size(), 1) << "no success message after the refusal";
    EXPECT_EQ(popups.shown()[0].text,
              "The configuration could not be saved to\n" + startup + "\nIt is not a regular file");
    EXPECT_EQ(FileKind(startup), S_IFIFO);

    file_name = home.file("device.cfg");
    // Making a device node needs rights the test user may lack. GTEST_SKIP then ends the test as
    // skipped, after the FIFO checks above.
    if (!MakeDeviceNode(file_name))
        GTEST_SKIP() << "this user may not make a device node; the FIFO was checked";
    popups.expect("ATTENTION!");
    // The direct save refuses the character device too and returns 0.
    EXPECT_EQ(SaveConfigurationFileToDisk(), 0);
    EXPECT_EQ(FileKind(file_name), S_IFCHR) << "a device node is never replaced";
}

TEST_F(ConfigurationMenuTest, SaveCommandWritesTheChosenFile) {
    // Answered with 2 and a path, the save command writes there. The second call's dialog is
    // answered with 0.
    popups.expect("config", 2, home.file("new.cfg"));
    MenuSaveConfiguration();
    EXPECT_TRUE(ReadFile(home.file("new.cfg")).startsWith("[Sensor 1]\r\n"));
    popups.expect("config", 0);
    MenuSaveConfiguration();
}

TEST_F(ConfigurationMenuTest, SaveAsStartupWritesTheStartupFileAndSaysSo) {
    popups.expect("INFO!");
    MenuSaveStartupConfiguration();
    // The startup command sets file_name to StartupFile.cfg in the home directory and shows a
    // single INFO popup with kSavedInfo.
    EXPECT_EQ(file_name, QDir(home.path()).filePath("StartupFile.cfg"));
    EXPECT_TRUE(ReadFile(file_name).startsWith("[Sensor 1]\r\n"));
    ASSERT_EQ(popups.shown().size(), 1);
    EXPECT_EQ(popups.shown()[0].text, kSavedInfo);
}

TEST_F(ConfigurationMenuTest, AFailedSaveIsReportedAndNeverFollowedBySuccess) {
    // A path in a folder that does not exist fails: one ATTENTION popup naming the path, no file
    // created, and a return value of 0.
    file_name = home.file("no such folder/config.cfg");
    popups.expect("ATTENTION!");
    EXPECT_EQ(SaveConfigurationFileToDisk(), 0);
    ASSERT_EQ(popups.shown().size(), 1);
    EXPECT_TRUE(popups.shown()[0].text.contains(file_name));
    EXPECT_FALSE(QFileInfo::exists(file_name));

    // The startup file cannot be written (the disk is full): the old one stays as it was.
    WriteFile(home.file("StartupFile.cfg"), "previous");
    popups.clear();
    popups.expect("ATTENTION!");
    {
        // The inner scope ends the limit before the file is read back.
        FileSizeLimit diskFull(64);
        MenuSaveStartupConfiguration();
    }
    ASSERT_EQ(popups.shown().size(), 1) << "no success message after the failure";
    // The old startup file keeps its bytes "previous", so the failed save never left it half
    // written.
    EXPECT_EQ(ReadFile(home.file("StartupFile.cfg")), "previous");
}
