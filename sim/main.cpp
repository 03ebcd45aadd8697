// orvix-sensor-sim: a simulated ORVIX gloss sensor on a TCP port and/or a serial line, for
// demonstrations and for trying the operator program without hardware.
#include "sim/SensorSim.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

using namespace orvix;

namespace {

// Decides whether CheckValues must parse an option's value as a number. Switch and Text values are
// never checked.
enum class Kind { Switch, Text, Integer, Decimal };

struct Option {
    const char* name;
    const char* help;
    // A non-null value name makes the option take a value.
    const char* value; // nullptr for a switch
    Kind kind;
};

// This one table drives both registering the options in main and checking their numbers.
constexpr Option kOptions[] = {
    {"tcp", "Listen for TCP clients on <port> (0 picks a free port).", "port", Kind::Integer},
    {"bind", "Address to listen on (default 127.0.0.1).", "address", Kind::Text},
    {"pty", "Create a pty pair and serve it; its path is printed.", nullptr, Kind::Switch},
    {"device", "Serve the serial device <path> (19200 8N1).", "path", Kind::Text},
    {"id", "Identification text (at most 36 characters).", "text", Kind::Text},
    {"gloss", "Gloss of the simulated sample in units (default 85.5).", "value", Kind::Decimal},
    {"drift", "Amplitude of the gloss drift in units (default 0.5).", "value", Kind::Decimal},
    {"seed", "Seed of the measurement noise (default 1).", "number", Kind::Integer},
    {"trigger-period", "Milliseconds between automatically sent frames (default 200).", "ms",
     Kind::Integer},
    {"delay", "Delay every reply by <ms> milliseconds.", "ms", Kind::Integer},
    {"no-reply", "Never reply.", nullptr, Kind::Switch},
    {"short", "Send only <n> bytes of each reply.", "n", Kind::Integer},
    {"surplus", "Append <n> bytes to each reply.", "n", Kind::Integer},
    {"pieces", "Send each reply in pieces, e.g. 10,20,6.", "sizes", Kind::Text},
    {"piece-gap", "Milliseconds between two pieces (default 5).", "ms", Kind::Integer},
    {"wrong-marker", "Spoil the reply marker (byte 1 becomes 0x55).", nullptr, Kind::Switch},
    {"corrupt-word", "Invert word <n> of every framed reply.", "n", Kind::Integer},
    {"only-command", "Apply the reply faults only to replies to <code>.", "code", Kind::Integer},
    {"disconnect-after", "Hang up after answering <n> frames.", "n", Kind::Integer},
    {"silent-after", "Stop answering after <n> frames.", "n", Kind::Integer},
};

// Returns the fallback when the option is absent or its value does not parse as an integer. main
// rejects bad numbers through CheckValues before this is relied on.
int IntValue(const QCommandLineParser& parser, const char* name, int fallback) {
    bool ok = false;
    const int value = parser.value(QLatin1String(name)).toInt(&ok);
    return parser.isSet(QLatin1String(name)) && ok ? value : fallback;
}

// Same as IntValue, for decimal values.
double DoubleValue(const QCommandLineParser& parser, const char* name, double fallback) {
    bool ok = false;
    const double value = parser.value(QLatin1String(name)).toDouble(&ok);
    return parser.isSet(QLatin1String(name)) && ok ? value : fallback;
}

// Every number given is a number, a port fits 16 bits and every piece size is positive.
bool CheckValues(const QCommandLineParser& parser, QTextStream& out) {
    // Every Integer or Decimal option that is given must parse. The first that does not is
    // reported and ends the check.
    for (const Option& option : kOptions) {
        const QString name = QLatin1String(option.name);
        if ((option.kind != Kind::Integer && option.kind != Kind::Decimal) || !parser.isSet(name))
            continue;
        bool ok = false;
        if (option.kind == Kind::Integer)
            parser.value(name).toInt(&ok);
        else
            parser.value(name).toDouble(&ok);
        if (!ok) {
            out << "--" << name << ": not a number: " << parser.value(name) << Qt::endl;
            return false;
        }
    }
    // An absent --tcp reads as 0 and passes. A value such as 70000 is refused.
    const int port = IntValue(parser, "tcp", 0);
    if (port < 0 || port > 65535) {
        out << "--tcp: no such port: " << port << Qt::endl;
        return false;
    }
    // Sizes are split on commas with empty parts skipped, so "10,,6" gives 10 and 6. A non-number
    // reads as 0 and is refused like a negative size.
    for (const QString& size :
         parser.value(QStringLiteral("pieces")).split(',', Qt::SkipEmptyParts)) {
        if (size.toInt() <= 0) {
            out << "--pieces: sizes must be positive numbers: " << size << Qt::endl;
            return false;
        }
    }
    return true;
}

// Each fault keeps its SimFaults default unless its option is given with a parsing value. Switches
// are true exactly when present.
SimFaults FaultsFrom(const QCommandLineParser& parser) {
    SimFaults faults;
    faults.replyDelayMs = IntValue(parser, "delay", faults.replyDelayMs);
    faults.noReply = parser.isSet(QStringLiteral("no-reply"));
    faults.shortReply = IntValue(parser, "short", faults.shortReply);
    faults.surplusBytes = IntValue(parser, "surplus", faults.surplusBytes);
    for (const QString& size :
         parser.value(QStringLiteral("pieces")).split(',', Qt::SkipEmptyParts))
        faults.pieces.append(size.toInt());
    faults.pieceGapMs = IntValue(parser, "piece-gap", faults.pieceGapMs);
    faults.wrongMarker = parser.isSet(QStringLiteral("wrong-marker"));
    faults.corruptWord = IntValue(parser, "corrupt-word", faults.corruptWord);
    faults.onlyCommand = IntValue(parser, "only-command", faults.onlyCommand);
    faults.disconnectAfter = IntValue(parser, "disconnect-after", faults.disconnectAfter);
    faults.silentAfter = IntValue(parser, "silent-after", faults.silentAfter);
    return faults;
}

// Opens the requested links in the order TCP, pty, device, and stops at the first that fails. The
// port is printed from the simulator because --tcp 0 lets it pick one.
bool OpenLinks(SensorSim& sim, const QCommandLineParser& parser, QTextStream& out) {
    if (parser.isSet(QStringLiteral("tcp"))) {
        // Without --bind only the local address is used. Text that is no address gives a null
        // address, reported below.
        const QHostAddress address(parser.isSet(QStringLiteral("bind"))
                                       ? parser.value(QStringLiteral("bind"))
                                       : QStringLiteral("127.0.0.1"));
        if (address.isNull() || !sim.listenTcp(IntValue(parser, "tcp", 0), address)) {
            out << "Cannot listen for TCP: "
                << (address.isNull() ? "bad address" : sim.errorString()) << Qt::endl;
            return false;
        }
        out << "TCP port: " << sim.tcpPort() << Qt::endl;
    }
    if (parser.isSet(QStringLiteral("pty"))) {
        if (!sim.openPty()) {
            out << "Cannot create a pty: " << sim.errorString() << Qt::endl;
            return false;
        }
        out << "PTY: " << sim.ptyPath() << Qt::endl;
    }
    if (parser.isSet(QStringLiteral("device"))) {
        if (!sim.openDevice(parser.value(QStringLiteral("device")))) {
            out << "Cannot open the device: " << sim.errorString() << Qt::endl;
            return false;
        }
        out << "Device: " << parser.value(QStringLiteral("device")) << Qt::endl;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("orvix-sensor-sim"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ORVIX_VERSION));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Simulated ORVIX gloss sensor."));
    parser.addHelpOption();
    parser.addVersionOption();
    // Options with a value name are registered as taking a value.
    for (const Option& option : kOptions)
        parser.addOption(
            option.value
                ? QCommandLineOption(QLatin1String(option.name), QLatin1String(option.help),
                                     QLatin1String(option.value))
                : QCommandLineOption(QLatin1String(option.name), QLatin1String(option.help)));
    // process itself answers --help and --version, and ends the program on an unknown option.
    parser.process(app);

    QTextStream out(stdout);
    // Usage errors exit with 2; a link that cannot be opened exits with 1.
    if (!parser.isSet(QStringLiteral("tcp")) && !parser.isSet(QStringLiteral("pty")) &&
        !parser.isSet(QStringLiteral("device"))) {
        out << "Choose at least one of --tcp, --pty, --device (see --help)." << Qt::endl;
        return 2;
    }
    if (!CheckValues(parser, out))
        return 2;
    // A negative seed wraps around, so -1 becomes 4294967295.
    SensorSim sim(static_cast<std::uint32_t>(IntValue(parser, "seed", 1)));
    if (parser.isSet(QStringLiteral("id")))
        sim.model().setIdentification(parser.value(QStringLiteral("id")).toLatin1());
    // Without these options the model keeps its own gloss and drift.
    sim.model().setGloss(DoubleValue(parser, "gloss", sim.model().gloss()));
    sim.model().setDrift(DoubleValue(parser, "drift", sim.model().drift()));
    // Frames sent by the sensor itself come every 200 ms unless --trigger-period says otherwise.
    sim.setTriggerPeriod(IntValue(parser, "trigger-period", 200));
    sim.setFaults(FaultsFrom(parser));
    if (!OpenLinks(sim, parser, out))
        return 1;
    return app.exec();
}
