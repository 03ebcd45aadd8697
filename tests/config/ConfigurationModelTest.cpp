// The configuration model on its own: no widget, no display, only the core.
#include "config/ConfigurationModel.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vector>

using namespace orvix;

namespace {

// Fixture that gives each test a fresh model and a temporary folder that is removed with it, so
// files written by one test never reach another.
class ConfigurationModelTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // A new model holds the defaults, which the slot display test relies on when it compares
    // configuration() with DefaultConfiguration() before any load.
    ConfigurationModel model;

    // Writes the bytes under the given name in the temporary folder and returns the full path for
    // the load functions. A failed open is recorded as a test failure, but the path is still
    // returned.
    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    // Returns the whole file, or an empty array when it cannot be opened, so a comparison against
    // expected bytes fails instead of aborting when a save wrote nothing.
    QByteArray read(const QString& name) {
        QFile file(dir.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

// A file in which every key of slot N, parameter k and column c holds a value of its own.
QByteArray EveryKeyFile() {
    // Values are built from the slot number so that each slot differs. For slot 6: enable 6 % 2 =
    // 0, fixed set value 6 / 2 % 2 = 1, fixed tolerance 6 / 4 % 2 = 1, set value 86.55, tolerance
    // 0.6, protocol 1 since 6 > 4, and port 66. Key names, spacing, CRLF endings and the blank
    // line after each section match what the save writes, because the first test compares the
    // saved file byte for byte with this text.
    QByteArray text;
    for (int n = 1; n <= kSensorSlots; ++n) {
        const QByteArray s = QByteArray::number(n);
        text += "[Sensor " + s + "]\r\nSensorname = \"Line " + s +
                "\"\r\nSensor Enable = " + QByteArray::number(n % 2) +
                "\r\nEnable Fixed Setvalue = " + QByteArray::number(n / 2 % 2) +
                "\r\nEnable Fixed Tolerance = " + QByteArray::number(n / 4 % 2) +
                "\r\nEnable Reset = 1\r\nSensor Setvalue = 8" + s + ".55\r\nSensor Tolerance = 0." +
                s + "\r\nCommunication Protocol = " + QByteArray::number(n > 4) +
                "\r\nCommunication Port = " + s + s + "\r\nIP Address = \"10.0.0." + s +
                "\"\r\nPort Number = \"100" + s + "\"\r\n\r\n";
    }
    // Parameter k is enabled only for multiples of 3, such as 3 and 6, and its text is "Lot k".
    text += "[Product Parameters]\r\n";
    for (int k = 1; k <= kProductParameters; ++k)
        text += "Enable Parameter " + QByteArray::number(k) + " = " +
                QByteArray::number(k % 3 == 0) + "\r\nParameter " + QByteArray::number(k) +
                " = \"Lot " + QByteArray::number(k) + "\"\r\n";
    // The four backslashes in the source become two in the file, which is the escaped form of the
    // single backslash the model holds in "D:\Data".
    text += "\r\n[Output File Configuration]\r\nSave data to file = 1\r\n"
            "Output Directory = \"D:\\\\Data\"\r\nFile Extension = \"txt\"\r\n"
            "Filename Manually = 0\r\nFilename Automatically = 1\r\n";
    // File name parameter flags alternate, starting with 1 for k = 1. Column c is saved unless c
    // is a multiple of 3, so column 3 reads 0 and column 4 reads 1.
    for (int k = 1; k <= kProductParameters; ++k)
        text += "Enable Product Parameter " + QByteArray::number(k) + " = " +
                QByteArray::number(k % 2) + "\r\n";
    for (int c = 1; c <= kRecordColumns; ++c)
        text += "Save DATA" + QByteArray::number(c) +
                " to file = " + QByteArray::number(c % 3 != 0) + "\r\n";
    // Mode, interval and value count are all different, so a value read into the wrong member
    // shows up in the checks.
    text += "\r\n[Record Mode Configuration]\r\nSelect data recording mode = 2\r\n"
            "Select record time interval = 5\r\nSelect values to be recorded = 250\r\n\r\n";
    return text;
}

} // namespace

// Loads a file that sets every key and checks each value through the model's accessors alone. It
// then saves and expects identical bytes, so load and save agree on every key's name, order and
// format.
TEST_F(ConfigurationModelTest, LoadingAFileGivesEveryValueWithoutAnyWidget) {
    ASSERT_EQ(LoadConfigurationFile(model, write("every.cfg", EveryKeyFile())), 0);
    for (int n = 1; n <= kSensorSlots; ++n) {
        SCOPED_TRACE(n);
        const SensorConf& s = model.sensor(n);
        EXPECT_EQ(s.name, QStringLiteral("Line %1").arg(n));
        EXPECT_EQ(s.enable, n % 2);
        EXPECT_EQ(s.fixSetvalue, n / 2 % 2);
        EXPECT_EQ(s.fixTolerance, n / 4 % 2);
        EXPECT_EQ(s.enableReset, 1);
        // The expected value is parsed from the same text the file holds, so an exact comparison
        // is valid. Slot 3 gives 83.55 on both sides.
        EXPECT_EQ(s.setvalue, QStringLiteral("8%1.55").arg(n).toDouble());
        EXPECT_EQ(s.tolerance, QStringLiteral("0.%1").arg(n).toDouble());
        EXPECT_EQ(s.comProtocol, n > 4 ? 1 : 0);
        // The port text is the slot number written twice; for slot 3 that is "33", which equals 3
        // * 11.
        EXPECT_EQ(s.comPort, n * 11);
        EXPECT_EQ(s.ipAddress, QStringLiteral("10.0.0.%1").arg(n));
        EXPECT_EQ(s.portNumber, QStringLiteral("100%1").arg(n));
    }
    for (int k = 1; k <= kProductParameters; ++k) {
        // These arrays are indexed from 1, so they are read at indices 1 through
        // kProductParameters.
        EXPECT_EQ(model.prodPara().enable[k], k % 3 == 0 ? 1 : 0) << k;
        EXPECT_EQ(model.prodPara().parameter[k], QStringLiteral("Lot %1").arg(k)) << k;
        EXPECT_EQ(model.outputFile().nameParameter[k], k % 2) << k;
    }
    const OutputFileConf& o = model.outputFile();
    EXPECT_EQ(o.saveData, 1);
    EXPECT_EQ(o.directory, "D:\\Data");
    EXPECT_EQ(o.extension, "txt");
    EXPECT_EQ(o.filenameManually, 0);
    EXPECT_EQ(o.filenameAutomatically, 1);
    for (int c = 1; c <= kRecordColumns; ++c)
        EXPECT_EQ(o.saveColumn[c], c % 3 != 0 ? 1 : 0) << c;
    EXPECT_EQ(model.recMode().mode, 2);
    EXPECT_EQ(model.recMode().interval, 5);
    EXPECT_EQ(model.recMode().values, 250);

    ASSERT_EQ(SaveConfigurationFile(model, dir.filePath("saved.cfg")), 0);
    EXPECT_EQ(read("saved.cfg"), EveryKeyFile()) << "the file comes back byte for byte";
}

// Loads a full file first so that non-default values are held. The test then shows that a failed
// load resets the whole configuration to its defaults instead of keeping the earlier file's
// values.
TEST_F(ConfigurationModelTest, AFileThatCannotBeReadGivesEveryDefault) {
    const QString every = write("every.cfg", EveryKeyFile());
    LoadConfigurationFile(model, every);
    // A path that does not exist gives kIniFileMissing, which is kept apart from a path that
    // exists but cannot be used.
    EXPECT_EQ(LoadConfigurationFile(model, dir.filePath("missing.cfg")), kIniFileMissing);
    EXPECT_EQ(model.configuration(), DefaultConfiguration());

    LoadConfigurationFile(model, every);
    QString problem;
    // Passing the folder itself as the file gives kIniFileUnusable and fills the optional problem
    // text.
    EXPECT_EQ(LoadConfigurationFile(model, dir.path(), &problem), kIniFileUnusable);
    EXPECT_FALSE(problem.isEmpty()) << "the reason, for the operator";
    EXPECT_EQ(model.configuration(), DefaultConfiguration());
}

// Loads values the panels would not accept and checks that the model stores them as the panels
// hold them: cut, clamped, rounded, or replaced by the default.
TEST_F(ConfigurationModelTest, ValuesAreKeptAsThePanelsHoldThem) {
    const QByteArray text = "[Sensor 1]\r\nSensorname = \"" + QByteArray(120, 'n') +
                            "\"\r\nSensor Enable = 5\r\nEnable Reset = -1\r\n"
                            "Sensor Setvalue = 1.239\r\nSensor Tolerance = -3\r\n"
                            "[Sensor 2]\r\nSensor Setvalue = 9999\r\nSensor Tolerance = 6553.5\r\n"
                            "[Output File Configuration]\r\nSave data to file = 2\r\n"
                            "File Extension = \"data\"\r\n"
                            "[Record Mode Configuration]\r\nSelect data recording mode = 7\r\n"
                            "Select record time interval = 9\r\n";
    LoadConfigurationFile(model, write("odd.cfg", text));
    // The 120-character name is cut to 99 characters.
    EXPECT_EQ(model.sensor(1).name, QString(99, QLatin1Char('n')));
    // Both non-zero flag values, enable 5 and enableReset -1, are stored as 1.
    EXPECT_EQ(model.sensor(1).enable, 1);
    EXPECT_EQ(model.sensor(1).enableReset, 1);
    // 1.239 rounds to two decimals, giving 1.24. A tolerance of -3 is raised to 0, and a set value
    // of 9999 is lowered to 6553.5, which is the upper bound for set value and tolerance alike.
    EXPECT_EQ(model.sensor(1).setvalue, 1.24) << "two decimals";
    EXPECT_EQ(model.sensor(1).tolerance, 0.0) << "nothing below 0";
    EXPECT_EQ(model.sensor(2).setvalue, 6553.5) << "nothing above the gloss range";
    EXPECT_EQ(model.sensor(2).tolerance, 6553.5);
    // saveData 2 becomes 1, and the extension "data" is cut to the three characters "dat". Record
    // mode 7 falls back to 0, while interval 9 is kept.
    EXPECT_EQ(model.outputFile().saveData, 1);
    EXPECT_EQ(model.outputFile().extension, "dat");
    EXPECT_EQ(model.recMode().mode, 0) << "no such mode: the default";
    EXPECT_EQ(model.recMode().interval, 9);

    // Edits follow the same rules as loads: fixSetvalue 4 becomes 1, 85.555555 rounds to 85.56,
    // and a 40-digit port number text is cut to 31 characters.
    model.editSensor(3, [](SensorConf& s) {
        s.fixSetvalue = 4;
        s.setvalue = 85.555555;
        s.portNumber = QString(40, QLatin1Char('9'));
    });
    EXPECT_EQ(model.sensor(3).fixSetvalue, 1);
    EXPECT_EQ(model.sensor(3).setvalue, 85.56);
    EXPECT_EQ(model.sensor(3).portNumber, QString(31, QLatin1Char('9')));
    // The slot display has the same upper bound, so 7000 becomes 6553.5.
    model.editSlotDisplay(3, [](SlotDisplay& d) { d.tolerance = 7000.0; });
    EXPECT_EQ(model.slotDisplay(3).tolerance, 6553.5);

    // -0.001 rounds to -0, which the panels kept and saved as such.
    model.editSensor(4, [](SensorConf& s) { s.tolerance = -0.001; });
    // The save writes the rounded tolerance with its sign, so the line reads "Sensor Tolerance =
    // -0".
    ASSERT_EQ(SaveConfigurationFile(model, dir.filePath("minus.cfg")), 0);
    EXPECT_TRUE(read("minus.cfg").contains("[Sensor 4]\r\n") &&
                read("minus.cfg").contains("Sensor Tolerance = -0\r\n"));
}

// Spies on each section's change signal. Each edit, set or load must emit only the signal of the
// section it touches, once, and only when a stored value actually differs.
TEST_F(ConfigurationModelTest, EveryChangeIsAnnouncedOnceForItsSectionOnly) {
    QSignalSpy sensor(&model, &ConfigurationModel::sensorChanged);
    QSignalSpy prodPara(&model, &ConfigurationModel::prodParaChanged);
    QSignalSpy outputFile(&model, &ConfigurationModel::outputFileChanged);
    QSignalSpy recMode(&model, &ConfigurationModel::recModeChanged);
    QSignalSpy display(&model, &ConfigurationModel::slotDisplayChanged);
    // Snapshot of the five signal counts, in the order sensor, product parameters, output file,
    // record mode, slot display.
    const auto counts = [&] {
        return std::vector<qsizetype>{sensor.count(), prodPara.count(), outputFile.count(),
                                      recMode.count(), display.count()};
    };

    model.editSensor(3, [](SensorConf& s) { s.enable = 1; });
    ASSERT_EQ(counts(), (std::vector<qsizetype>{1, 0, 0, 0, 0}));
    // The sensor and slot display signals carry the slot number as their first argument.
    EXPECT_EQ(sensor.at(0).at(0).toInt(), 3);
    // Enable 7 is stored as 1, which slot 3 already holds. Setting the whole configuration to
    // itself likewise changes nothing, so neither call emits.
    model.editSensor(3, [](SensorConf& s) { s.enable = 7; }); // held as 1 already
    model.setConfiguration(model.configuration());
    EXPECT_EQ(counts(), (std::vector<qsizetype>{1, 0, 0, 0, 0})) << "nothing changed";

    model.editProdPara([](ProdParaConf& p) { p.parameter[4] = "Lot"; });
    model.editOutputFile([](OutputFileConf& o) { o.saveColumn[9] = 1; });
    model.editRecMode([](RecModeConf& r) { r.interval = 3; });
    model.editSlotDisplay(6, [](SlotDisplay& d) { d.name = "Press"; });
    EXPECT_EQ(counts(), (std::vector<qsizetype>{1, 1, 1, 1, 1}));
    EXPECT_EQ(display.at(0).at(0).toInt(), 6);
    EXPECT_EQ(model.configuration().recMode.interval, 3);

    // A load announces the sections it changes: here slot 3 back to its default and slot 5.
    LoadConfigurationFile(model, write("slot5.cfg", "[Sensor 5]\r\nSensor Enable = 1\r\n"
                                                    "[Record Mode Configuration]\r\n"
                                                    "Select record time interval = 3\r\n"));
    // The load resets what the file omits. Slot 3 goes from enable 1 back to its default and slot
    // 5 gets enable 1, giving two more sensor signals, 3 then 5. Product parameters and output
    // file lose their edits and emit once more each. The interval is 3 before and after, so
    // recMode stays at 1, and the slot display is left alone.
    ASSERT_EQ(sensor.count(), 3);
    EXPECT_EQ(sensor.at(1).at(0).toInt(), 3);
    EXPECT_EQ(sensor.at(2).at(0).toInt(), 5);
    EXPECT_EQ(counts(), (std::vector<qsizetype>{3, 2, 2, 1, 1}));
}

// Slot display values are held apart from the configuration. Editing them changes neither
// configuration() nor the saved file, and a load does not reset them.
TEST_F(ConfigurationModelTest, TheSlotDisplayIsNeitherConfigurationNorSaved) {
    // Saved while the model still holds defaults, to serve as the reference bytes.
    ASSERT_EQ(SaveConfigurationFile(model, dir.filePath("before.cfg")), 0);
    model.editSlotDisplay(2, [](SlotDisplay& d) {
        d.name = "Typed over";
        d.setvalue = 50.0;
        d.tolerance = 1.5;
    });
    EXPECT_EQ(model.configuration(), DefaultConfiguration());
    ASSERT_EQ(SaveConfigurationFile(model, dir.filePath("after.cfg")), 0);
    EXPECT_EQ(read("after.cfg"), read("before.cfg"));

    // A missing file resets the configuration to defaults but leaves slot 2's display set value at
    // 50.
    LoadConfigurationFile(model, dir.filePath("missing.cfg"));
    EXPECT_EQ(model.slotDisplay(2).setvalue, 50.0) << "a load leaves the views to the panels";
}

// Saving into a folder that does not exist gives a negative result and fills the reason text.
TEST_F(ConfigurationModelTest, AFailedSaveIsReportedWithItsReason) {
    QString reason;
    EXPECT_LT(SaveConfigurationFile(model, dir.filePath("no such folder/config.cfg"), &reason), 0);
    EXPECT_FALSE(reason.isEmpty());
}

// PortNumberValue reads only the ASCII decimal digits at the very start of the text. A leading
// blank, a letter or a non-ASCII digit ends the number, and text with no leading digit gives 0.
TEST(PortNumberValueTest, LeadingDecimalDigitsOnly) {
    const struct {
        QString text;
        int value;
    } cases[] = {{"10001", 10001},
                 {"502x", 502},
                 {"", 0},
                 {"x1", 0},
                 {" 502", 0},
                 {QString::fromUtf8("\u0663\u0664"), 0}, // digits, but not decimal ASCII ones
                 {"99999999999999", 1000000}};           // far above any port, and no overflow
    for (const auto& c : cases)
        EXPECT_EQ(PortNumberValue(c.text), c.value) << c.text.toStdString();
}
