// The monitoring configuration as the configuration file holds it: eight sensor sections,
// the product parameters, the output-file options and the record mode. Every value has a
// default that a missing, blank or malformed key takes; texts are cut to their length.
#pragma once

#include "base/AppState.h"
#include "config/IniStore.h"
#include "link/SensorLink.h"

#include <QString>
#include <optional>

namespace orvix {

constexpr int kProductParameters = 10;
constexpr int kRecordColumns = 9;

// Longest texts of the file's fields, in characters.
constexpr int kSensorNameLength = 99;
constexpr int kAddressLength = 255;
constexpr int kPortNumberLength = 31;
constexpr int kProductParameterLength = 99;
constexpr int kOutputDirectoryLength = 255;
constexpr int kFileExtensionLength = 3;

// Set values and tolerances span the gloss factor's range 0.0 .. 6553.5 with two decimal
// places, so a configured 85.55 is kept as it is.
constexpr double kMaxSetvalue = 6553.5;
constexpr int kSetvalueDecimals = 2;

struct SensorConf {
    QString name; // default: the section name
    int enable = 0;
    int fixSetvalue = 0;
    int fixTolerance = 0;
    int enableReset = 0;
    double setvalue = 0.0;
    double tolerance = 0.0;
    u16 comProtocol = 0; // 0 RS-232, 1 TCP/IP
    u16 comPort = 0;     // 1 = COM1
    QString ipAddress;
    QString portNumber = QStringLiteral("10001");

    bool operator==(const SensorConf&) const = default;
};

struct ProdParaConf {
    int enable[kProductParameters + 1] = {}; // 1..10
    QString parameter[kProductParameters + 1];
    // The value of a parameter that the windows ask for at every start, given beforehand for
    // a run without windows ("Value Parameter k"). The windows neither show nor change it,
    // and a save keeps it; a file without these keys is written without them.
    std::optional<QString> askedValue[kProductParameters + 1];

    bool operator==(const ProdParaConf&) const = default;
};

// The output directory of a configuration that names none. On Windows "D:", the data drive
// of the line PCs; elsewhere "D:" is no folder at all, and the default is the folder
// "records" in the program directory, which a run creates when it needs it
// (PrepareOutputDirectory).
QString DefaultOutputDirectory();

// Creates the default output directory when `directory` is it and it does not exist yet;
// any other directory is the operator's choice and left as it is.
void PrepareOutputDirectory(const QString& directory);

struct OutputFileConf {
    int saveData = 0;
    QString directory = DefaultOutputDirectory();
    QString extension = QStringLiteral("dat");
    int filenameManually = 0;
    int filenameAutomatically = 0;
    int nameParameter[kProductParameters + 1] = {}; // parameter k goes into automatic names
    int saveColumn[kRecordColumns + 1] = {};        // DATA1..DATA9

    bool operator==(const OutputFileConf&) const = default;
};

struct RecModeConf {
    u16 mode = 0;
    u16 interval = 1;
    u16 values = 1000;

    bool operator==(const RecModeConf&) const = default;
};

// Longest text of a publishing field (an address, a path, a topic prefix), in characters.
constexpr int kPublishTextLength = 255;

// Publishing every recorded row to an MQTT broker. The password is never kept here, only
// the file that holds it or the environment variable that gives it. A configuration whose
// fields are all empty publishes nothing and is saved without this section, so a file
// without it is written as before.
struct PublishConf {
    QString url;              // mqtt://host[:port] or mqtts://host[:port]; empty: off
    QString topicPrefix;      // empty: orvix/<host name>
    QString caFile;           // mqtts only; empty: the system's CA store
    QString user;             // empty: no user name is sent
    QString passwordFile;     // the password is the file's first line
    QString passwordVariable; // or the value of this environment variable

    bool operator==(const PublishConf&) const = default;
};

struct Configuration {
    SensorConf sensor[kSensorSlots + 1]; // 1..8
    ProdParaConf prodPara;
    OutputFileConf outputFile;
    RecModeConf recMode;
    PublishConf publish;

    bool operator==(const Configuration&) const = default;
};

// The port-number text as the number a link connects to: its leading decimal digits, 0 when
// there are none.
int PortNumberValue(const QString& portNumber);

// "Sensor 1" .. "Sensor 8".
QString SensorSectionName(int slot);

// Every value at its default (names "Sensor 1" .. "Sensor 8").
Configuration DefaultConfiguration();

SensorConf ReadSensorConfFromIniFile(IniText iniText, const QString& section);
void WriteSensorConfToIniFile(IniText iniText, const QString& section, const SensorConf& conf);
// The section of the product parameters and the key of an asked parameter's value.
extern const QString kProductParameterSection;
QString AskedValueKey(int k);

ProdParaConf ReadProdParaFromIniFile(IniText iniText);
void WriteProdParaToIniFile(IniText iniText, const ProdParaConf& conf);
OutputFileConf ReadOutputFileConfFromIniFile(IniText iniText);
void WriteOutputFileConfToIniFile(IniText iniText, const OutputFileConf& conf);
RecModeConf ReadRecModeConfFromIniFile(IniText iniText);
void WriteRecModeConfToIniFile(IniText iniText, const RecModeConf& conf);
PublishConf ReadPublishConfFromIniFile(IniText iniText);
// Writes nothing for a configuration that does not publish.
void WritePublishConfToIniFile(IniText iniText, const PublishConf& conf);

// All sections, in the file's order; publishing last, when configured.
Configuration ReadConfiguration(IniText iniText);
void WriteConfiguration(IniText iniText, const Configuration& conf);

class ConfigurationModel;

// Loads the file at `path` into `model`. A file that is missing or cannot be used gives
// every default, as does every missing, blank or malformed key. Returns the store's read
// result: 0 read, kIniFileMissing, or kIniFileUnusable with the reason in `problem` when
// given.
int LoadConfigurationFile(ConfigurationModel& model, const QString& path,
                          QString* problem = nullptr);

// Saves `model` into the file at `path`. 0 when saved; negative when the file could not be
// written (the reason in `error` when given), which leaves a previous file as it was.
int SaveConfigurationFile(const ConfigurationModel& model, const QString& path,
                          QString* error = nullptr);

} // namespace orvix
