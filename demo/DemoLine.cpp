/*
 * start() sets up the demo line in a fixed chain of steps. It first creates a new temporary
 * directory with a records folder. It then starts three simulators configured from kDemoSensors:
 * the last one on a pty, the others listening on loopback TCP. Finally it writes into that
 * directory the files the program reads at start-up. Each slot of the written configuration points
 * at its simulator, through either the TCP port the simulator received or the COM port that
 * ComPorts.cfg maps to the pty path. Any failure ends the chain and returns false with a reason.
 */
#include "demo/DemoLine.h"

#include "config/ConfigurationModel.h"
#include "link/AddressHistoryFile.h"
#include "protocol/Exchange.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace orvix {

namespace {

// Each sensor sees a sample of its own gloss that drifts; the third drifts beyond its
// tolerance part of the time, so the views show red and the files values out of tolerance.
struct DemoSensor {
    const char* name;
    const char* identification;
    double gloss;
    double drift;
    double tolerance;
    // Passed to reseed, so each sensor's model gets its own seed.
    std::uint32_t seed;
};

// Sensor n uses entry n-1. Sensor C's drift of 2.6 exceeds its tolerance of 2.5.
constexpr DemoSensor kDemoSensors[DemoLine::kSensors] = {
    {"Line A", "ORVIX DEMO SENSOR A (TCP)", 85.5, 0.5, 2.0, 101},
    {"Line B", "ORVIX DEMO SENSOR B (TCP)", 60.0, 1.2, 2.0, 202},
    {"Line C", "ORVIX DEMO SENSOR C (COM5)", 92.0, 2.6, 2.5, 303},
};

const QString kLocalHost = QStringLiteral("127.0.0.1");

// Writes the reason only when error is not null, and always returns false so callers can return
// its result directly.
bool Fail(QString* error, const QString& reason) {
    if (error)
        *error = reason;
    return false;
}

SensorConf SensorOf(const DemoSensor& sensor, const SensorSim& sim, bool serial) {
    SensorConf conf;
    conf.name = QLatin1String(sensor.name);
    conf.enable = 1;
    conf.fixSetvalue = 1;
    conf.fixTolerance = 1;
    conf.enableReset = 1;
    conf.setvalue = sensor.gloss;
    conf.tolerance = sensor.tolerance;
    conf.comProtocol = serial ? kLinkRS232 : kLinkTcpIp;
    conf.comPort = serial ? DemoLine::kSerialPort : 1;
    conf.ipAddress = serial ? QString() : kLocalHost;
    conf.portNumber = QString::number(serial ? 10001 : sim.tcpPort());
    return conf;
}

} // namespace

bool DemoLine::start(QString* error) {
    // QTemporaryDir replaces the trailing XXXXXX with random characters, so each demo gets a new
    // directory.
    QTemporaryDir dir(QDir::temp().filePath(QStringLiteral("orvix-demo-XXXXXX")));
    if (!dir.isValid())
        return Fail(error, QStringLiteral("No demo directory: %1").arg(dir.errorString()));
    dir.setAutoRemove(false); // the record files stay for a look after the demo
    home_ = dir.path();
    records_ = dir.filePath(QStringLiteral("records"));
    if (!QDir().mkpath(records_))
        return Fail(error, QStringLiteral("No record folder %1").arg(records_));
    // The files are written only after all simulators have started, because the configuration
    // needs their TCP ports.
    return startSimulators(error) && writeFiles(error);
}

bool DemoLine::startSimulators(QString* error) {
    for (int n = 1; n <= kSensors; ++n) {
        const DemoSensor& sensor = kDemoSensors[n - 1];
        SensorSim& s = sim(n);
        s.model().reseed(sensor.seed);
        s.model().setGloss(sensor.gloss);
        s.model().setDrift(sensor.drift);
        s.model().setIdentification(sensor.identification);
        // Only the last sensor, number 3, is serial.
        const bool serial = n == kSensors;
        // Listening on port 0 lets the system choose a free TCP port for each simulator.
        if (!(serial ? s.openPty() : s.listenTcp(0, QHostAddress::LocalHost)))
            return Fail(error,
                        QStringLiteral("Simulated sensor %1: %2").arg(n).arg(s.errorString()));
    }
    return true;
}

bool DemoLine::writeFiles(QString* error) {
    QFile ports(QDir(home_).filePath(QStringLiteral("ComPorts.cfg")));
    // write returns -1 on error. The line written reads "COM5 = " followed by the simulator's pty
    // path.
    if (!ports.open(QIODevice::WriteOnly) ||
        ports.write(
            QStringLiteral("COM%1 = %2\n").arg(kSerialPort).arg(sim(kSensors).ptyPath()).toUtf8()) <
            0)
        return Fail(error, QStringLiteral("Cannot write %1").arg(ports.fileName()));
    ports.close();
    WriteAddressHistory(QDir(home_).filePath(QStringLiteral("IPComboBox.ini")), {kLocalHost});

    // Starts from the default configuration and changes only what the demo needs.
    Configuration conf = DefaultConfiguration();
    for (int n = 1; n <= kSensors; ++n)
        conf.sensor[n] = SensorOf(kDemoSensors[n - 1], sim(n), n == kSensors);
    // Product parameter 1 is enabled with the value "Demo" and is used in the automatically
    // generated file names.
    conf.prodPara.enable[1] = 1;
    conf.prodPara.parameter[1] = QStringLiteral("Demo");
    conf.outputFile.saveData = 1;
    conf.outputFile.directory = records_;
    conf.outputFile.filenameAutomatically = 1;
    conf.outputFile.nameParameter[1] = 1;
    for (int column = 1; column <= kRecordColumns; ++column)
        conf.outputFile.saveColumn[column] = 1;
    conf.recMode = {1, 1, 1000}; // every second until stopped
    // A local model holds the configuration only so it can be saved; a nonzero return from
    // SaveConfigurationFile means failure, with the text in reason.
    ConfigurationModel model;
    model.setConfiguration(conf);
    QString reason;
    if (SaveConfigurationFile(model, QDir(home_).filePath(QStringLiteral("StartupFile.cfg")),
                              &reason) != 0)
        return Fail(error, reason);
    return true;
}

} // namespace orvix
