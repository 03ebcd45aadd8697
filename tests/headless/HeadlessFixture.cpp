/*
 * Builds the fixture for headless runs: a temporary program directory swapped into ORVIX_HOME and
 * proj_dir, a line of three simulated sensors with fixed seeds, a configuration pointing at them,
 * and helpers that read record files back. SensorLine's constructor opens the two TCP listeners
 * and the pty, writes ComPorts.cfg, then reseeds. A configuration built afterwards therefore
 * points at live ports. RecordRows and WithoutTimes let tests compare record files from two runs
 * while ignoring when each row was taken.
 */
#include "tests/headless/HeadlessFixture.h"

#include "base/AppState.h"
#include "config/ConfigurationModel.h"
#include "config/IniStore.h"
#include "headless/HeadlessRun.h"
#include "protocol/Exchange.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace orvix {

namespace {

// Per-slot seed and gloss, indexed by slot - 1. reseed() sets both, so runs that each follow a
// reseed() start the simulators from the same state.
constexpr std::uint32_t kSeeds[SensorLine::kSlots] = {11, 22, 33};
constexpr double kGloss[SensorLine::kSlots] = {85.5, 60.2, 92.0};

// MultilineOption lets ^ match after every line end, so each row's leading date and time are
// found, not only the first.
const QRegularExpression kRowTime(QStringLiteral("^\\d\\d-\\d\\d-\\d{4}\\t\\d\\d:\\d\\d:\\d\\d\\t"),
                                  QRegularExpression::MultilineOption);
// Date, time and the nine columns, the last without a tab.
const QRegularExpression kWholeRow(QStringLiteral(
    "^\\d\\d-\\d\\d-\\d{4}\\t\\d\\d:\\d\\d:\\d\\d\\t(\\d+\\t){5}\\d+\\.\\d{6}\\t\\d+\\.\\d{6}\\t"
    "\\d+\\t\\d+$"));

} // namespace

// Saves the previous ORVIX_HOME and proj_dir before pointing both at the temporary directory. The
// destructor restores both, so nested HomeDirs restore correctly only when they end in reverse
// order.
HomeDir::HomeDir() : previousHome_(qgetenv("ORVIX_HOME")), previousProjDir_(proj_dir) {
    qputenv("ORVIX_HOME", dir_.path().toLocal8Bit());
    proj_dir = dir_.path();
}

HomeDir::~HomeDir() {
    qputenv("ORVIX_HOME", previousHome_);
    proj_dir = previousProjDir_;
}

SensorLine::SensorLine(const QString& home) {
    EXPECT_TRUE(tcp[0].listenTcp());
    EXPECT_TRUE(tcp[1].listenTcp());
    EXPECT_TRUE(serial.openPty()) << serial.errorString().toStdString();
    QFile map(home + QStringLiteral("/ComPorts.cfg"));
    EXPECT_TRUE(map.open(QIODevice::WriteOnly));
    // Maps COM kSerialPort to the pty, for example a line like "COM7 = /dev/pts/5", so slot 3's
    // serial port reaches the serial simulator.
    map.write(QStringLiteral("COM%1 = %2\n").arg(kSerialPort).arg(serial.ptyPath()).toUtf8());
    reseed();
}

void SensorLine::reseed() {
    for (int slot = 1; slot <= kSlots; ++slot) {
        sim(slot).model().reseed(kSeeds[slot - 1]);
        sim(slot).model().setGloss(kGloss[slot - 1]);
    }
}

Configuration SensorLine::configuration(const QString& outputDir) const {
    Configuration conf = DefaultConfiguration();
    for (int slot = 1; slot <= kSlots; ++slot) {
        SensorConf& s = conf.sensor[slot];
        s.name = QStringLiteral("Line%1").arg(slot);
        s.enable = 1;
        s.fixSetvalue = 1;
        s.fixTolerance = 1;
        s.setvalue = 85.5;
        s.tolerance = 0.4;
        // Slot 3 uses RS232 on kSerialPort with an empty port number. Slots 1 and 2 use TCP on the
        // port their simulator got from listenTcp.
        s.comProtocol = slot == 3 ? kLinkRS232 : kLinkTcpIp;
        s.comPort = slot == 3 ? kSerialPort : 1;
        s.ipAddress = QStringLiteral("127.0.0.1");
        s.portNumber = slot == 3 ? QString() : QString::number(tcp[slot - 1].tcpPort());
    }
    conf.outputFile.saveData = 1;
    conf.outputFile.directory = outputDir;
    conf.outputFile.filenameAutomatically = 1;
    for (int column = 1; column <= kRecordColumns; ++column)
        conf.outputFile.saveColumn[column] = 1;
    conf.recMode = {0, 1, 3};
    return conf;
}

void WriteConfiguration(const QString& path, const Configuration& conf,
                        const QMap<int, QString>& askedValues) {
    ConfigurationModel model;
    model.setConfiguration(conf);
    ASSERT_EQ(SaveConfigurationFile(model, path), 0);
    if (askedValues.isEmpty())
        return;
    // The asked values are added by editing the saved file through the INI store, under
    // kProductParameterSection, keyed by AskedValueKey of each parameter number.
    IniText store = Ini_New(0);
    ASSERT_EQ(Ini_ReadFromFile(store, path), 0);
    for (auto it = askedValues.begin(); it != askedValues.end(); ++it)
        Ini_PutString(store, kProductParameterSection, AskedValueKey(it.key()), it.value());
    ASSERT_EQ(Ini_WriteToFile(store, path), 0);
    Ini_Dispose(store);
}

QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Skips to the line after the column names (the one holding "Date\tTime\t"), splits on LF and
// drops the piece after the final LF. For example, "...\r\nA\r\nB\r\n" gives rows A and B with
// whole true. A file ending "...\r\nA\r\nB" gives only row A, with whole false because the file
// lacks a final line end.
QList<QByteArray> RecordRows(const QByteArray& file, bool* whole) {
    const qsizetype names = file.indexOf("Date\tTime\t");
    const qsizetype first = file.indexOf("\r\n", names) + 2;
    QList<QByteArray> rows = file.mid(first).split('\n');
    bool complete = file.endsWith("\r\n");
    rows.removeLast(); // after the last line end
    for (QByteArray& row : rows) {
        // A row counts only if it ended with CR and, without that CR, matches every column of
        // kWholeRow.
        complete = complete && row.endsWith('\r') &&
                   kWholeRow.match(QString::fromLatin1(row.chopped(1))).hasMatch();
        row.chop(1);
    }
    if (whole)
        *whole = complete;
    return rows;
}

QByteArray WithoutTimes(QByteArray file) {
    // Latin-1 maps each byte to one character and back, so only the date and time fields change.
    return QString::fromLatin1(file).replace(kRowTime, QStringLiteral("DATE\tTIME\t")).toLatin1();
}

} // namespace orvix
