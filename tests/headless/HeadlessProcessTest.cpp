// The orvix and orvix-sensor-sim executables as a shell or a service manager meets them:
// --help and --version, refused command lines, and a headless run stopped by SIGTERM.
#include "config/ConfigurationModel.h"
#include "protocol/Exchange.h"
#include "tests/headless/HeadlessFixture.h"
#include "tests/sim/SimClient.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>

namespace orvix {
namespace {

// The identify command code; tests compare received frames with it and send it to demo ports.
constexpr u16 kCmdIdentify = 7;
// Limits for conditions that take a fraction of a second; generous for a busy machine.
constexpr int kGenerousMs = 30000;

// ORVIX_BUILD_DIR is joined with the literal at compile time, so the executables come from the
// build tree, not from PATH.
QString Executable(const char* name) {
    return QStringLiteral(ORVIX_BUILD_DIR "/") + QLatin1String(name);
}

// Handles events (the in-process simulators answer meanwhile) until `done` holds.
bool WaitFor(const std::function<bool()>& done, int limitMs = kGenerousMs) {
    QElapsedTimer elapsed;
    elapsed.start();
    // The condition is checked before any waiting, so one that already holds returns true at once;
    // false comes only after limitMs has passed.
    while (!done()) {
        if (elapsed.elapsed() > limitMs)
            return false;
        // A local event loop quit by a 10 ms timer lets sockets and QProcess deliver their signals
        // between checks. A plain sleep would leave the in-process simulators unable to answer.
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

struct Finished {
    int exitCode = -1;
    QString out;
    QString err;
};

// Output is read only after the process ended, so nothing is split across reads. A crash or a
// timeout shows up as a failed expectation, not as an exit code.
Finished RunToEnd(const char* program, const QStringList& arguments) {
    QProcess process;
    process.start(Executable(program), arguments);
    EXPECT_TRUE(process.waitForFinished(kGenerousMs)) << program;
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    return {process.exitCode(), QString::fromLocal8Bit(process.readAllStandardOutput()),
            QString::fromLocal8Bit(process.readAllStandardError())};
}

// Each case passes a single option and checks for exit code 0 and a substring of stdout. For
// example, --version and -v both print "orvix 4.4\n".
TEST(CommandLineTest, BothProgramsAnswerHelpAndVersionInTheUsualForm) {
    const struct {
        const char* program;
        const char* option;
        const char* output;
    } cases[] = {
        {"orvix", "--help", "Usage: "},
        {"orvix", "-h", "--headless "},
        {"orvix", "--version", "orvix 4.4\n"},
        {"orvix", "-v", "orvix 4.4\n"},
        {"orvix-sensor-sim", "--help", "Usage: "},
        {"orvix-sensor-sim", "--version", "orvix-sensor-sim 4.4\n"},
    };
    for (const auto& c : cases) {
        const Finished run = RunToEnd(c.program, {QLatin1String(c.option)});
        EXPECT_EQ(run.exitCode, 0) << c.program << " " << c.option;
        EXPECT_TRUE(run.out.contains(QLatin1String(c.output)))
            << c.program << " " << c.option << ": " << run.out.toStdString();
    }
}

TEST(CommandLineTest, ACommandLineThatCannotBeUsedIsRefusedWithItsReason) {
    // QProcess passes on the current environment, so the child sees the ORVIX_HOME that HomeDir
    // set. That new home holds no start-up configuration, which the last case relies on.
    HomeDir home;
    const struct {
        QStringList arguments;
        const char* reason;
    } cases[] = {
        {{"--values", "3"}, "--values needs --headless."},
        {{"--replace"}, "--replace needs --headless."},
        {{"--bogus"}, "Unknown option 'bogus'."},
        {{"--headless", "--values", "0"}, "--values: a whole number from 1 to 65535"},
        {{"--headless", "--values", "65536"}, "--values: a whole number from 1 to 65535"},
        {{"--headless", "--duration", "-1"}, "--duration: a number of seconds above 0"},
        {{"--headless", "--duration", "nan"}, "--duration: a number of seconds above 0"},
        {{"--headless", "--values", "2", "--duration", "5"}, "exclude each other"},
        {{"--headless", "extra"}, "Unexpected argument \"extra\"."},
        {{"--headless"}, "No configuration file "}, // no start-up configuration in a new home
    };
    for (const auto& c : cases) {
        const Finished run = RunToEnd("orvix", c.arguments);
        EXPECT_EQ(run.exitCode, 1) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(run.err.contains(QLatin1String(c.reason)))
            << c.arguments.join(' ').toStdString() << ": " << run.err.toStdString();
    }
}

// The files mapped into a running process, read from /proc/<pid>/maps. This shows whether a Qt
// library was loaded; empty when the file cannot be read, for example after the process ended.
QByteArray MappedFiles(qint64 pid) {
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    return maps.open(QIODevice::ReadOnly) ? maps.readAll() : QByteArray();
}

// Without options the program must end up running orvix-gui under the same process id, since
// /proc/<pid>/exe resolves to that executable. The offscreen platform lets the windows open
// without a display.
TEST(CommandLineTest, WithoutOptionsTheWindowsOpenInTheSameProcess) {
    HomeDir home;
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    process.start(Executable("orvix"), {});
    ASSERT_TRUE(process.waitForStarted(kGenerousMs));
    // Stops waiting when the widget library is mapped or the process has exited.
    EXPECT_TRUE(WaitFor([&process] {
        return MappedFiles(process.processId()).contains("libQt6Widgets") ||
               process.state() == QProcess::NotRunning;
    }));
    // Still running shows the wait ended on the library rather than on an exit; otherwise stderr
    // is printed.
    EXPECT_EQ(process.state(), QProcess::Running) << process.readAllStandardError().constData();
    EXPECT_EQ(
        QFileInfo(QStringLiteral("/proc/%1/exe").arg(process.processId())).canonicalFilePath(),
        QFileInfo(Executable("orvix-gui")).canonicalFilePath());
    process.kill();
    process.waitForFinished(kGenerousMs);
}

class HeadlessProcessTest : public ::testing::Test {
protected:
    // Members are built first in order: home, then the line whose ComPorts.cfg goes into it, then
    // the config path inside it. recMode.mode 1 makes the run go on until stopped. Each test
    // starts the process itself.
    HeadlessProcessTest() {
        Configuration conf = line.configuration(home.path());
        conf.recMode.mode = 1; // until stopped
        WriteConfiguration(config, conf);
        process.setProgram(Executable("orvix"));
        process.setArguments({QStringLiteral("--headless"), QStringLiteral("--config"), config});
    }
    // Kills a process still running after a failed ASSERT, so none outlives the test.
    ~HeadlessProcessTest() override {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(kGenerousMs);
        }
    }

    QString RecordFile(int slot) const {
        // For example, slot 2 writes "_Line2.dat" in the program directory.
        return home.file(QStringLiteral("_Line%1.dat").arg(slot));
    }

    bool Finish() {
        return WaitFor([this] { return process.state() == QProcess::NotRunning; });
    }

    HomeDir home;
    SensorLine line{home.path()};
    QString config = home.file(QStringLiteral("line.cfg"));
    QProcess process;
};

TEST_F(HeadlessProcessTest, SigtermStopsTheRunWithWholeRowsAndExitStatusZero) {
    process.start();
    ASSERT_TRUE(process.waitForStarted(kGenerousMs));
    // Waits for at least two rows per slot, so SIGTERM arrives while recording is under way.
    ASSERT_TRUE(WaitFor([this] {
        for (int slot = 1; slot <= SensorLine::kSlots; ++slot)
            if (RecordRows(FileBytes(RecordFile(slot))).size() < 2)
                return false;
        return true;
    })) << process.readAllStandardError().constData();
    // The headless process must have Qt Core loaded but neither Qt widgets nor Qt GUI.
    const QByteArray maps = MappedFiles(process.processId());
    EXPECT_TRUE(maps.contains("libQt6Core")); // the map is the program's
    EXPECT_FALSE(maps.contains("libQt6Widgets"));
    EXPECT_FALSE(maps.contains("libQt6Gui"));

    ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
    ASSERT_TRUE(Finish());
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().constData();
    const QByteArray out = process.readAllStandardOutput();
    // After SIGTERM the program finishes the current pass and exits with 0, and every file must
    // end on a whole row.
    EXPECT_TRUE(out.contains("Stopping: the current pass is finished.\nRecording ended after "))
        << out.constData();
    for (int slot = 1; slot <= SensorLine::kSlots; ++slot) {
        bool whole = false;
        EXPECT_GE(RecordRows(FileBytes(RecordFile(slot)), &whole).size(), 2) << slot;
        EXPECT_TRUE(whole) << slot;
    }
}

TEST_F(HeadlessProcessTest, SigintWhileConnectingEndsTheStartWithNothingWritten) {
    // The serial simulator never replies, so the start hangs while connecting. The first identify
    // frame it receives triggers SIGINT, which must end the start with exit code 1 and no record
    // file for any slot.
    SimFaults silent;
    silent.noReply = true;
    line.serial.setFaults(silent);
    QObject::connect(&line.serial, &SensorSim::frameReceived, [this](u16 command) {
        if (command == kCmdIdentify)
            ::kill(static_cast<pid_t>(process.processId()), SIGINT);
    });
    process.start();
    ASSERT_TRUE(Finish());
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 1);
    EXPECT_TRUE(process.readAllStandardError().contains(
        "Stopped before the recording began; nothing was recorded."));
    for (int slot = 1; slot <= SensorLine::kSlots; ++slot)
        EXPECT_FALSE(QFile::exists(RecordFile(slot))) << slot;
}

// The demo as a separate program: its directory goes below the test's TMPDIR.
class DemoProcessTest : public ::testing::Test {
protected:
    DemoProcessTest() {
        // A copy of the system environment is taken after HomeDir set ORVIX_HOME. Only TMPDIR (so
        // the demo directory goes below the test's home) and the platform are changed.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TMPDIR"), home.path());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(environment);
        process.setProgram(Executable("orvix"));
    }
    ~DemoProcessTest() override {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(kGenerousMs);
        }
    }

    // The demo directory the program announced, once it has.
    QString DemoHome() {
        const QRegularExpression announced(QStringLiteral("Demo program directory: (\\S+)\n"));
        QString home;
        // Stdout is accumulated across polls because the announcement may arrive in pieces. An
        // empty result means the program ended or the wait ran out before the line appeared.
        WaitFor([&] {
            output += QString::fromLocal8Bit(process.readAllStandardOutput());
            home = announced.match(output).captured(1);
            return !home.isEmpty() || process.state() == QProcess::NotRunning;
        });
        return home;
    }

    // The TCP ports of the demo's simulated sensors, from its start-up configuration.
    static QList<quint16> TcpPorts(const QString& demoHome) {
        ConfigurationModel model;
        EXPECT_EQ(LoadConfigurationFile(model, demoHome + QStringLiteral("/StartupFile.cfg")), 0);
        QList<quint16> ports;
        // Only enabled TCP slots are counted, so the tests expect two ports of the demo's sensors.
        for (int n = 1; n <= kSensorSlots; ++n)
            if (model.sensor(n).enable == 1 && model.sensor(n).comProtocol == kLinkTcpIp)
                ports.append(static_cast<quint16>(PortNumberValue(model.sensor(n).portNumber)));
        return ports;
    }

    static bool Answers(quint16 port) {
        // False when no connection can be made, since SimClient::Tcp then gives null. Otherwise
        // the reply to the identify command must begin with the demo's sensor text.
        const std::unique_ptr<SimClient> client = SimClient::Tcp(port);
        return client &&
               client->exchange(CommandFrame(kCmdIdentify)).startsWith("ORVIX DEMO SENSOR");
    }

    HomeDir home;
    QProcess process;
    QString output;
};

TEST_F(DemoProcessTest, AHeadlessDemoRecordsThreeFilesAndItsSensorsEndWithIt) {
    // Two values, a second apart: enough for rows that follow each other.
    process.setArguments({QStringLiteral("--demo"), QStringLiteral("--headless"),
                          QStringLiteral("--values"), QStringLiteral("2")});
    // --values 2 makes the headless run end by itself.
    process.start();
    const QString demoHome = DemoHome();
    ASSERT_TRUE(demoHome.startsWith(home.path())) << output.toStdString();
    ASSERT_TRUE(WaitFor([this] { return process.state() == QProcess::NotRunning; }));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().constData();
    const QDir records(demoHome + QStringLiteral("/records"));
    const QStringList files = records.entryList({QStringLiteral("*.dat")}, QDir::Files);
    EXPECT_EQ(files.size(), 3);
    for (const QString& name : files) {
        bool whole = false;
        // Each of the three files must hold two whole rows.
        EXPECT_EQ(RecordRows(FileBytes(records.filePath(name)), &whole).size(), 2);
        EXPECT_TRUE(whole);
    }
    const QList<quint16> ports = TcpPorts(demoHome);
    ASSERT_EQ(ports.size(), 2);
    // A new connection to either demo TCP port must fail once the program ended, showing the
    // simulators stopped with it.
    for (quint16 port : ports)
        EXPECT_FALSE(SimClient::Tcp(port)) << port; // nobody listens any more
}

TEST_F(DemoProcessTest, TheWindowsDemoSensorsAnswerAndEndWhenTheProgramIsKilled) {
    process.setArguments({QStringLiteral("--demo")});
    process.start();
    const QString demoHome = DemoHome();
    ASSERT_FALSE(demoHome.isEmpty()) << process.readAllStandardError().constData();
    const QList<quint16> ports = TcpPorts(demoHome);
    ASSERT_EQ(ports.size(), 2);
    // While the windows demo runs, both TCP sensors must answer the identify command.
    for (quint16 port : ports)
        EXPECT_TRUE(Answers(port)) << port;
    // The simulators are no processes of their own that could be left behind.
    QFile children(QStringLiteral("/proc/%1/task/%1/children").arg(process.processId()));
    ASSERT_TRUE(children.open(QIODevice::ReadOnly));
    // An empty children list for the main thread shows the program started no child processes.
    EXPECT_TRUE(children.readAll().trimmed().isEmpty());

    process.kill(); // as a crash ends it
    ASSERT_TRUE(WaitFor([this] { return process.state() == QProcess::NotRunning; }));
    // After the kill, neither port may still accept connections.
    for (quint16 port : ports)
        EXPECT_FALSE(SimClient::Tcp(port)) << port;
}

} // namespace
} // namespace orvix
