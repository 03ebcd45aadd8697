/*
 * Converts the configuration between INI text and the Configuration struct, one section at a time.
 * Each Read function starts from a default-constructed section and overwrites a field only when
 * its key is found and valid, so a missing or bad key keeps its default. Each Write function puts
 * the section's keys back in the same key names. LoadConfigurationFile reads a file into a
 * temporary IniText, builds the whole configuration from it and hands that to the model.
 * SaveConfigurationFile writes the model's configuration the same way. Each call creates and
 * disposes its own IniText.
 */
#include "config/ConfigurationFile.h"

#include "config/ConfigurationModel.h"

#include <QDir>

#include <algorithm>

namespace orvix {

// On Windows the default is the root of drive D; elsewhere it is a records folder under the
// project directory, with native separators.
QString DefaultOutputDirectory() {
#ifdef Q_OS_WIN
    return QStringLiteral("D:");
#else
    return QDir::toNativeSeparators(ProjectDirectory() + QStringLiteral("/records"));
#endif
}

// Only the default directory is created, with any missing parents. A directory the user chose is
// left as it is, and a failed mkpath is not reported.
void PrepareOutputDirectory(const QString& directory) {
    if (directory == DefaultOutputDirectory())
        QDir().mkpath(directory);
}

namespace {

const QString kOutputSection = QStringLiteral("Output File Configuration");
const QString kRecModeSection = QStringLiteral("Record Mode Configuration");
const QString kPublishSection = QStringLiteral("MQTT Publishing");

// The publishing fields and their keys, in the file's order.
struct PublishKey {
    const char* key;
    QString PublishConf::*field;
};
// One table drives both reading and writing, so the keys are written in this array's order.
const PublishKey kPublishKeys[] = {
    {"Broker", &PublishConf::url},
    {"Topic Prefix", &PublishConf::topicPrefix},
    {"CA File", &PublishConf::caFile},
    {"User Name", &PublishConf::user},
    {"Password File", &PublishConf::passwordFile},
    {"Password Variable", &PublishConf::passwordVariable},
};

// Builds numbered keys, for example Numbered("Sensor ", 2) gives "Sensor 2" and Numbered("Save
// DATA", 3, " to file") gives "Save DATA3 to file".
QString Numbered(const char* prefix, int k, const char* suffix = "") {
    return QLatin1String(prefix) + QString::number(k) + QLatin1String(suffix);
}

// Each reader leaves the default in place unless the key is found and valid.
void ReadText(IniText ini, const QString& section, const QString& tag, QString& value,
              int maxLength) {
    QString text;
    // The buffer size passed is maxLength + 1, so a text of up to maxLength characters can be
    // taken.
    if (Ini_GetStringIntoBuffer(ini, section, tag, text, maxLength + 1) == 1)
        value = text;
}

void ReadInt(IniText ini, const QString& section, const QString& tag, int& value) {
    int number = 0;
    if (Ini_GetInt(ini, section, tag, &number) == 1)
        value = number;
}

// The unsigned 16-bit keys: a number outside 0..65535 is not a valid value either.
void ReadWord(IniText ini, const QString& section, const QString& tag, u16& value) {
    int number = 0;
    // For example, 65535 is taken, while 70000 and -1 are skipped and the default stays.
    if (Ini_GetInt(ini, section, tag, &number) == 1 && number >= 0 && number <= 0xFFFF)
        value = static_cast<u16>(number);
}

void ReadDouble(IniText ini, const QString& section, const QString& tag, double& value) {
    double number = 0.0;
    if (Ini_GetDouble(ini, section, tag, &number) == 1)
        value = number;
}

} // namespace

// Reads the leading decimal digits and stops at the first other character: "8080x" gives 8080,
// while "" or "abc" gives 0. Each step is capped at kLimit, so a long digit string cannot
// overflow: from 1000000, the next step is 10000009 and min brings it back to 1000000.
int PortNumberValue(const QString& portNumber) {
    constexpr int kLimit = 1000000; // far above any port; keeps the value in range
    int value = 0;
    for (const QChar c : portNumber) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        value = std::min(kLimit, value * 10 + (c.unicode() - '0'));
    }
    return value;
}

// Sections are named "Sensor 1" .. "Sensor N", and the same text is each slot's default name.
QString SensorSectionName(int slot) {
    return Numbered("Sensor ", slot);
}

Configuration DefaultConfiguration() {
    Configuration conf;
    for (int slot = 1; slot <= kSensorSlots; ++slot)
        conf.sensor[slot].name = SensorSectionName(slot);
    return conf;
}

SensorConf ReadSensorConfFromIniFile(IniText ini, const QString& section) {
    SensorConf conf;
    // The section name is the fallback name when the Sensorname key is missing.
    conf.name = section;
    ReadText(ini, section, QStringLiteral("Sensorname"), conf.name, kSensorNameLength);
    ReadInt(ini, section, QStringLiteral("Sensor Enable"), conf.enable);
    ReadInt(ini, section, QStringLiteral("Enable Fixed Setvalue"), conf.fixSetvalue);
    ReadInt(ini, section, QStringLiteral("Enable Fixed Tolerance"), conf.fixTolerance);
    ReadInt(ini, section, QStringLiteral("Enable Reset"), conf.enableReset);
    ReadDouble(ini, section, QStringLiteral("Sensor Setvalue"), conf.setvalue);
    ReadDouble(ini, section, QStringLiteral("Sensor Tolerance"), conf.tolerance);
    // The protocol and port go through ReadWord, so a value outside 0 .. 65535 in the file keeps
    // the default.
    ReadWord(ini, section, QStringLiteral("Communication Protocol"), conf.comProtocol);
    ReadWord(ini, section, QStringLiteral("Communication Port"), conf.comPort);
    ReadText(ini, section, QStringLiteral("IP Address"), conf.ipAddress, kAddressLength);
    ReadText(ini, section, QStringLiteral("Port Number"), conf.portNumber, kPortNumberLength);
    return conf;
}

void WriteSensorConfToIniFile(IniText ini, const QString& section, const SensorConf& conf) {
    Ini_PutString(ini, section, QStringLiteral("Sensorname"), conf.name);
    Ini_PutInt(ini, section, QStringLiteral("Sensor Enable"), conf.enable);
    Ini_PutInt(ini, section, QStringLiteral("Enable Fixed Setvalue"), conf.fixSetvalue);
    Ini_PutInt(ini, section, QStringLiteral("Enable Fixed Tolerance"), conf.fixTolerance);
    Ini_PutInt(ini, section, QStringLiteral("Enable Reset"), conf.enableReset);
    Ini_PutDouble(ini, section, QStringLiteral("Sensor Setvalue"), conf.setvalue);
    Ini_PutDouble(ini, section, QStringLiteral("Sensor Tolerance"), conf.tolerance);
    Ini_PutInt(ini, section, QStringLiteral("Communication Protocol"), conf.comProtocol);
    Ini_PutInt(ini, section, QStringLiteral("Communication Port"), conf.comPort);
    Ini_PutString(ini, section, QStringLiteral("IP Address"), conf.ipAddress);
    Ini_PutString(ini, section, QStringLiteral("Port Number"), conf.portNumber);
}

const QString kProductParameterSection = QStringLiteral("Product Parameters");

// The key of the asked value for parameter k, used only when that value is present.
QString AskedValueKey(int k) {
    return Numbered("Value Parameter ", k);
}

ProdParaConf ReadProdParaFromIniFile(IniText ini) {
    ProdParaConf conf;
    for (int k = 1; k <= kProductParameters; ++k) {
        ReadInt(ini, kProductParameterSection, Numbered("Enable Parameter ", k), conf.enable[k]);
        ReadText(ini, kProductParameterSection, Numbered("Parameter ", k), conf.parameter[k],
                 kProductParameterLength);
        QString value;
        // The asked value is set only when its key exists; otherwise it stays empty, and writing
        // then leaves the key out, so a file without it keeps none.
        if (Ini_GetStringIntoBuffer(ini, kProductParameterSection, AskedValueKey(k), value,
                                    kProductParameterLength + 1) == 1)
            conf.askedValue[k] = value;
    }
    return conf;
}

void WriteProdParaToIniFile(IniText ini, const ProdParaConf& conf) {
    for (int k = 1; k <= kProductParameters; ++k) {
        Ini_PutInt(ini, kProductParameterSection, Numbered("Enable Parameter ", k), conf.enable[k]);
        Ini_PutString(ini, kProductParameterSection, Numbered("Parameter ", k), conf.parameter[k]);
    }
    // Asked values come after all enable and parameter pairs, and only for parameters that have
    // one.
    for (int k = 1; k <= kProductParameters; ++k)
        if (conf.askedValue[k])
            Ini_PutString(ini, kProductParameterSection, AskedValueKey(k), *conf.askedValue[k]);
}

OutputFileConf ReadOutputFileConfFromIniFile(IniText ini) {
    OutputFileConf conf;
    const QString& s = kOutputSection;
    ReadInt(ini, s, QStringLiteral("Save data to file"), conf.saveData);
    ReadText(ini, s, QStringLiteral("Output Directory"), conf.directory, kOutputDirectoryLength);
    ReadText(ini, s, QStringLiteral("File Extension"), conf.extension, kFileExtensionLength);
    ReadInt(ini, s, QStringLiteral("Filename Manually"), conf.filenameManually);
    ReadInt(ini, s, QStringLiteral("Filename Automatically"), conf.filenameAutomatically);
    for (int k = 1; k <= kProductParameters; ++k)
        ReadInt(ini, s, Numbered("Enable Product Parameter ", k), conf.nameParameter[k]);
    for (int column = 1; column <= kRecordColumns; ++column)
        ReadInt(ini, s, Numbered("Save DATA", column, " to file"), conf.saveColumn[column]);
    return conf;
}

void WriteOutputFileConfToIniFile(IniText ini, const OutputFileConf& conf) {
    const QString& s = kOutputSection;
    Ini_PutInt(ini, s, QStringLiteral("Save data to file"), conf.saveData);
    Ini_PutString(ini, s, QStringLiteral("Output Directory"), conf.directory);
    Ini_PutString(ini, s, QStringLiteral("File Extension"), conf.extension);
    Ini_PutInt(ini, s, QStringLiteral("Filename Manually"), conf.filenameManually);
    Ini_PutInt(ini, s, QStringLiteral("Filename Automatically"), conf.filenameAutomatically);
    for (int k = 1; k <= kProductParameters; ++k)
        Ini_PutInt(ini, s, Numbered("Enable Product Parameter ", k), conf.nameParameter[k]);
    for (int column = 1; column <= kRecordColumns; ++column)
        Ini_PutInt(ini, s, Numbered("Save DATA", column, " to file"), conf.saveColumn[column]);
}

RecModeConf ReadRecModeConfFromIniFile(IniText ini) {
    RecModeConf conf;
    // All three record mode keys are 16-bit words, so an out-of-range number keeps its default.
    ReadWord(ini, kRecModeSection, QStringLiteral("Select data recording mode"), conf.mode);
    ReadWord(ini, kRecModeSection, QStringLiteral("Select record time interval"), conf.interval);
    ReadWord(ini, kRecModeSection, QStringLiteral("Select values to be recorded"), conf.values);
    return conf;
}

void WriteRecModeConfToIniFile(IniText ini, const RecModeConf& conf) {
    Ini_PutInt(ini, kRecModeSection, QStringLiteral("Select data recording mode"), conf.mode);
    Ini_PutInt(ini, kRecModeSection, QStringLiteral("Select record time interval"), conf.interval);
    Ini_PutInt(ini, kRecModeSection, QStringLiteral("Select values to be recorded"), conf.values);
}

PublishConf ReadPublishConfFromIniFile(IniText ini) {
    PublishConf conf;
    for (const PublishKey& k : kPublishKeys)
        ReadText(ini, kPublishSection, QLatin1String(k.key), conf.*k.field, kPublishTextLength);
    return conf;
}

void WritePublishConfToIniFile(IniText ini, const PublishConf& conf) {
    // A publishing section that equals the defaults is not written at all, so a configuration that
    // never set up publishing saves no MQTT section.
    if (conf == PublishConf{})
        return;
    for (const PublishKey& k : kPublishKeys)
        Ini_PutString(ini, kPublishSection, QLatin1String(k.key), conf.*k.field);
}

// Every section is read, even when the file lacked it, so the result is always complete, with
// defaults where keys were missing.
Configuration ReadConfiguration(IniText ini) {
    Configuration conf;
    for (int slot = 1; slot <= kSensorSlots; ++slot)
        conf.sensor[slot] = ReadSensorConfFromIniFile(ini, SensorSectionName(slot));
    conf.prodPara = ReadProdParaFromIniFile(ini);
    conf.outputFile = ReadOutputFileConfFromIniFile(ini);
    conf.recMode = ReadRecModeConfFromIniFile(ini);
    conf.publish = ReadPublishConfFromIniFile(ini);
    return conf;
}

void WriteConfiguration(IniText ini, const Configuration& conf) {
    for (int slot = 1; slot <= kSensorSlots; ++slot)
        WriteSensorConfToIniFile(ini, SensorSectionName(slot), conf.sensor[slot]);
    WriteProdParaToIniFile(ini, conf.prodPara);
    WriteOutputFileConfToIniFile(ini, conf.outputFile);
    WriteRecModeConfToIniFile(ini, conf.recMode);
    WritePublishConfToIniFile(ini, conf.publish);
}

int LoadConfigurationFile(ConfigurationModel& model, const QString& path, QString* problem) {
    IniText iniText = Ini_New(0);
    const int read = Ini_ReadFromFile(iniText, path, problem);
    // The model gets the configuration even when reading failed, so a missing or broken file
    // leaves defaults in every field not read. The caller judges the file by the returned read
    // result and by the problem text.
    model.setConfiguration(ReadConfiguration(iniText));
    Ini_Dispose(iniText);
    return read;
}

int SaveConfigurationFile(const ConfigurationModel& model, const QString& path, QString* error) {
    IniText iniText = Ini_New(0);
    // The whole model is written in one pass, and the IniText is disposed whatever the write
    // result.
    WriteConfiguration(iniText, model.configuration());
    const int written = Ini_WriteToFile(iniText, path, error);
    Ini_Dispose(iniText);
    return written;
}

} // namespace orvix
