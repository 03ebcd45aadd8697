/*
 * Checks how a Configuration becomes configuration-file text and back. Load reads bytes into a new
 * IniStore and converts them with ReadConfiguration. Save converts with WriteConfiguration and
 * returns the store's buffer. Each call makes and disposes of its own store, so no state passes
 * between calls. ExpectSame compares the sensor, product-parameter, output-file and record-mode
 * members field by field, and DefaultFileText spells out the exact bytes of a default
 * configuration. The tests cover that layout, empty or broken input, edge cases of single keys,
 * full round trips, asked parameter values and the publishing section.
 */
#include "config/ConfigurationFile.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace orvix;

namespace {

using Store = std::unique_ptr<IniStore, decltype(&Ini_Dispose)>;

Configuration Load(const QByteArray& text) {
    Store store(Ini_New(0), &Ini_Dispose);
    Ini_ReadFromBuffer(store.get(), text);
    return ReadConfiguration(store.get());
}

QByteArray Save(const Configuration& conf) {
    Store store(Ini_New(0), &Ini_Dispose);
    WriteConfiguration(store.get(), conf);
    return Ini_WriteToBuffer(store.get());
}

// Streaming the slot into each check names the sensor that differs.
void ExpectSameSensor(const SensorConf& a, const SensorConf& b, int slot) {
    EXPECT_EQ(a.name, b.name) << slot;
    EXPECT_EQ(a.enable, b.enable) << slot;
    EXPECT_EQ(a.fixSetvalue, b.fixSetvalue) << slot;
    EXPECT_EQ(a.fixTolerance, b.fixTolerance) << slot;
    EXPECT_EQ(a.enableReset, b.enableReset) << slot;
    EXPECT_EQ(a.setvalue, b.setvalue) << slot;
    EXPECT_EQ(a.tolerance, b.tolerance) << slot;
    EXPECT_EQ(a.comProtocol, b.comProtocol) << slot;
    EXPECT_EQ(a.comPort, b.comPort) << slot;
    EXPECT_EQ(a.ipAddress, b.ipAddress) << slot;
    EXPECT_EQ(a.portNumber, b.portNumber) << slot;
}

// Indexes run from 1 through each k-constant, matching the numbers in the section and key names.
// Publishing and askedValue are left out here; the tests that set them compare those members
// directly.
void ExpectSame(const Configuration& a, const Configuration& b) {
    for (int slot = 1; slot <= kSensorSlots; ++slot)
        ExpectSameSensor(a.sensor[slot], b.sensor[slot], slot);
    for (int k = 1; k <= kProductParameters; ++k) {
        EXPECT_EQ(a.prodPara.enable[k], b.prodPara.enable[k]) << k;
        EXPECT_EQ(a.prodPara.parameter[k], b.prodPara.parameter[k]) << k;
        EXPECT_EQ(a.outputFile.nameParameter[k], b.outputFile.nameParameter[k]) << k;
    }
    EXPECT_EQ(a.outputFile.saveData, b.outputFile.saveData);
    EXPECT_EQ(a.outputFile.directory, b.outputFile.directory);
    EXPECT_EQ(a.outputFile.extension, b.outputFile.extension);
    EXPECT_EQ(a.outputFile.filenameManually, b.outputFile.filenameManually);
    EXPECT_EQ(a.outputFile.filenameAutomatically, b.outputFile.filenameAutomatically);
    for (int column = 1; column <= kRecordColumns; ++column)
        EXPECT_EQ(a.outputFile.saveColumn[column], b.outputFile.saveColumn[column]) << column;
    EXPECT_EQ(a.recMode.mode, b.recMode.mode);
    EXPECT_EQ(a.recMode.interval, b.recMode.interval);
    EXPECT_EQ(a.recMode.values, b.recMode.values);
}

// The whole file for a configuration at its defaults.
QByteArray DefaultFileText() {
    // Every line ends in "\r\n", text values are quoted and numbers are not, and each section is
    // followed by one empty line. The output-file section names its per-parameter boxes "Enable
    // Product Parameter", unlike the product-parameter section. No publishing section appears at
    // the defaults.
    QByteArray text;
    for (int slot = 1; slot <= kSensorSlots; ++slot)
        text += "[Sensor " + QByteArray::number(slot) + "]\r\nSensorname = \"Sensor " +
                QByteArray::number(slot) +
                "\"\r\nSensor Enable = 0\r\nEnable Fixed Setvalue = 0\r\n"
                "Enable Fixed Tolerance = 0\r\nEnable Reset = 0\r\nSensor Setvalue = 0\r\n"
                "Sensor Tolerance = 0\r\nCommunication Protocol = 0\r\n"
                "Communication Port = 0\r\nIP Address = \"\"\r\nPort Number = \"10001\"\r\n\r\n";
    text += "[Product Parameters]\r\n";
    for (int k = 1; k <= kProductParameters; ++k)
        text += "Enable Parameter " + QByteArray::number(k) + " = 0\r\nParameter " +
                QByteArray::number(k) + " = \"\"\r\n";
    text += "\r\n[Output File Configuration]\r\nSave data to file = 0\r\n"
            "Output Directory = \"" +
            DefaultOutputDirectory().toUtf8() +
            "\"\r\nFile Extension = \"dat\"\r\nFilename Manually = 0\r\n"
            "Filename Automatically = 0\r\n";
    for (int k = 1; k <= kProductParameters; ++k)
        text += "Enable Product Parameter " + QByteArray::number(k) + " = 0\r\n";
    for (int column = 1; column <= kRecordColumns; ++column)
        text += "Save DATA" + QByteArray::number(column) + " to file = 0\r\n";
    text += "\r\n[Record Mode Configuration]\r\nSelect data recording mode = 0\r\n"
            "Select record time interval = 1\r\nSelect values to be recorded = 1000\r\n\r\n";
    return text;
}

} // namespace

TEST(ConfigurationFileTest, DefaultsAreWrittenAsElevenSectionsWithTheirKeysInOrder) {
    EXPECT_EQ(Save(DefaultConfiguration()), DefaultFileText());
}

TEST(ConfigurationFileTest, AnEmptyOrBinaryFileLoadsEveryDefault) {
    // sizeof counts the terminating NUL, hence the minus one. The length-taking constructor keeps
    // the embedded NULs at which a plain C string would end.
    const char bytes[] = "\x00\xff\xfe[\x01=\x02\n\x89PNG\r\n\x1a\n\x00\x00\x00\rIHDR";
    const QByteArray binary(bytes, sizeof bytes - 1);
    // An empty buffer, binary bytes and a file cut off inside a key name all load as the defaults.
    for (const QByteArray& text : {QByteArray(), binary, QByteArray("[Sensor 1]\r\nSensorn")})
        ExpectSame(Load(text), DefaultConfiguration());
}

TEST(ConfigurationFileTest, EdgeCasesOfLoading) {
    const struct {
        const char* name;
        QByteArray text;
        // The expected value is the defaults with this change applied, so ExpectSame then demands
        // that every other field stays at its default.
        std::function<void(Configuration&)> change; // applied to the defaults
    } cases[] = {
        {"only section Sensor 2 with Sensor Enable", "[Sensor 2]\r\nSensor Enable = 1\r\n",
         [](Configuration& c) { c.sensor[2].enable = 1; }},
        {"blanks and case in section and key", "[   Sensor 2   ]\r\n  sensor enable = 1\r\n",
         [](Configuration& c) { c.sensor[2].enable = 1; }},
        {"set value abc", "[Sensor 1]\r\nSensor Setvalue = abc\r\nSensor Tolerance = 1.5\r\n",
         [](Configuration& c) { c.sensor[1].tolerance = 1.5; }},
        {"four-letter extension", "[Output File Configuration]\r\nFile Extension = \"data\"\r\n",
         [](Configuration& c) { c.outputFile.extension = "dat"; }},
        {"over-long texts are cut",
         "[Sensor 3]\r\nSensorname = \"" + QByteArray(120, 'x') + "\"\r\nPort Number = \"" +
             QByteArray(40, '9') + "\"\r\n[Product Parameters]\r\nParameter 4 = \"" +
             QByteArray(100, 'p') + "\"\r\n",
         [](Configuration& c) {
             // Texts are cut, not rejected: a 120-character name and a 100-character parameter
             // keep 99 characters, and a 40-digit port number keeps 31.
             c.sensor[3].name = QString(99, QLatin1Char('x'));
             c.sensor[3].portNumber = QString(31, QLatin1Char('9'));
             c.prodPara.parameter[4] = QString(99, QLatin1Char('p'));
         }},
        {"16-bit keys out of range or not numbers",
         "[Sensor 4]\r\nCommunication Port = 70000\r\nCommunication Protocol = -1\r\n"
         "[Record Mode Configuration]\r\nSelect values to be recorded = 12x\r\n"
         "Select record time interval = 65535\r\n",
         [](Configuration& c) { c.recMode.interval = 65535; }},
        {"blank name keeps the default, an empty quoted name is empty",
         "[Sensor 5]\r\nSensorname =   \r\n[Sensor 6]\r\nSensorname = \"\"\r\n",
         [](Configuration& c) { c.sensor[6].name = ""; }},
    };
    // A value that cannot be taken leaves its default while the valid keys beside it are still
    // read. This covers "abc", "12x", 70000 or -1 for a 16-bit key, and a four-letter extension.
    // 65535 fits in 16 bits and is taken. A blank unquoted name keeps the default name, but an
    // empty quoted one gives an empty name.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Configuration expected = DefaultConfiguration();
        c.change(expected);
        ExpectSame(Load(c.text), expected);
    }
}

TEST(ConfigurationFileTest, SavingAndLoadingReproducesEveryValue) {
    Configuration conf = DefaultConfiguration();
    for (int slot = 1; slot <= kSensorSlots; ++slot) {
        SensorConf& s = conf.sensor[slot];
        // Each name holds a backslash and double quotes, so the round trip also covers escaping.
        s.name = QStringLiteral("Line \\%1 \"west\"").arg(slot);
        s.enable = slot % 2;
        s.fixSetvalue = 1;
        s.enableReset = slot % 3 == 0;
        s.setvalue = 85.55 + slot;
        s.tolerance = 0.25 * slot + 0.1;
        s.comProtocol = slot > 4;
        s.comPort = static_cast<u16>(slot + 2);
        s.ipAddress = QStringLiteral("192.168.0.%1").arg(slot);
        s.portNumber = QStringLiteral("100%1").arg(slot);
    }
    conf.sensor[1].setvalue = 85.55;
    // A 90-character name is written as an 80-character Sensorname Line0001 key and a Sensorname
    // Line0002 key holding the last 10, as checked below.
    conf.sensor[7].name = QString(90, QLatin1Char('L'));
    // The braced list sets the output-file members in declaration order, and its last list fills
    // saveColumn from index 0.
    conf.outputFile = {1, "D:\\Data\\Line 1", "txt", 1, 0, {}, {0, 1, 0, 1, 1, 0, 1, 1, 0, 1}};
    for (int k = 1; k <= kProductParameters; ++k) {
        conf.prodPara.enable[k] = k % 2;
        conf.prodPara.parameter[k] = QStringLiteral("Lot %1").arg(k);
        conf.outputFile.nameParameter[k] = k % 3 == 0;
    }
    conf.recMode = {2, 5, 250};

    const QByteArray text = Save(conf);
    EXPECT_TRUE(text.contains("Sensorname Line0001 = \"" + QByteArray(80, 'L') +
                              "\"\r\nSensorname Line0002 = \"LLLLLLLLLL\"\r\n"));
    // Backslashes are doubled in the file.
    EXPECT_TRUE(text.contains("Output Directory = \"D:\\\\Data\\\\Line 1\"\r\n"));
    // Slot 1's 85.55 is written in its shortest form.
    EXPECT_TRUE(text.contains("Sensor Setvalue = 85.55\r\n"));
    ExpectSame(Load(text), conf);
    // Saving what was loaded gives back the same bytes, so nothing is lost or reordered.
    EXPECT_EQ(Save(Load(text)), text);
}

// Values given beforehand for the parameters asked at every start are kept by a save, and a
// file without them gets none.
TEST(ConfigurationFileTest, AskedParameterValuesAreKeptAndNeverAdded) {
    const QByteArray plain = Save(DefaultConfiguration());
    EXPECT_FALSE(plain.contains("Value Parameter"));
    // With no asked values set, no Value Parameter keys are written, and a load-and-save cycle
    // adds none.
    EXPECT_EQ(Save(Load(plain)), plain);

    Configuration conf = DefaultConfiguration();
    conf.prodPara.askedValue[7] = QStringLiteral("Batch 12");
    // An empty but present value differs from none. The prodPara comparison below needs it to load
    // back as present, while slot 6, never set, stays without a value.
    conf.prodPara.askedValue[9] = QString();
    const QByteArray text = Save(conf);
    EXPECT_TRUE(text.contains("Value Parameter 7 = \"Batch 12\"\r\n"));
    const Configuration loaded = Load(text);
    EXPECT_EQ(loaded.prodPara, conf.prodPara);
    EXPECT_FALSE(loaded.prodPara.askedValue[6].has_value());
    EXPECT_EQ(Save(loaded), text);
}

// Publishing is a section of its own after the others, written only when configured: a
// configuration without it is saved as before. The password is never among its keys.
TEST(ConfigurationFileTest, PublishingIsASectionOfItsOwnOnlyWhenConfigured) {
    Configuration conf = DefaultConfiguration();
    // The six members are, in order, the broker, topic prefix, CA file, user name, password file
    // and password variable, as the expected text shows.
    conf.publish = {QStringLiteral("mqtts://broker.plant:8883"),  QStringLiteral("plant/hall 2"),
                    QStringLiteral("/etc/ssl/plant-ca.pem"),      QStringLiteral("line4"),
                    QStringLiteral("/etc/orvix/broker-password"), QString()};
    const QByteArray text = Save(conf);
    // The publishing section comes after every default section and leaves those bytes unchanged.
    // Its empty password variable is still written as a quoted empty string.
    ASSERT_TRUE(text.startsWith(DefaultFileText()));
    EXPECT_EQ(
        text.mid(DefaultFileText().size()),
        QByteArray("[MQTT Publishing]\r\nBroker = \"mqtts://broker.plant:8883\"\r\n"
                   "Topic Prefix = \"plant/hall 2\"\r\nCA File = \"/etc/ssl/plant-ca.pem\"\r\n"
                   "User Name = \"line4\"\r\n"
                   "Password File = \"/etc/orvix/broker-password\"\r\n"
                   "Password Variable = \"\"\r\n\r\n"));
    EXPECT_EQ(Load(text).publish, conf.publish);
    EXPECT_EQ(Save(Load(text)), text);
    // Emptied again, it leaves the file as a configuration that never published.
    conf.publish = {};
    EXPECT_EQ(Save(conf), DefaultFileText());
}
