/*
 * Serves the simulated sensor to TCP clients and serial lines. Bytes from each link pass through
 * that link's frame assembler. Every complete frame is recorded, counted toward the fault limits
 * and answered by the model. The reply is shaped by the current faults and sent back on the same
 * link. While the model's automatic sending is on, a timer sends triggered data frames to every
 * link.
 */
#include "sim/SensorSim.h"

#include "base/EventWait.h"
#include "protocol/Commands.h"
#include "protocol/FrameCodec.h"
#include "sim/SimLink.h"

#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace orvix {

namespace {

constexpr int kDefaultTriggerMs = 200;

// Sets the line to 19200 baud, raw bytes, no parity, one stop bit and no hardware flow control.
// CLOCAL makes the port ignore the modem status lines.
bool MakeRaw(int fd) {
    termios settings{};
    if (tcgetattr(fd, &settings) != 0)
        return false;
    cfmakeraw(&settings);
    cfsetispeed(&settings, B19200);
    cfsetospeed(&settings, B19200);
    settings.c_cflag |= CLOCAL | CREAD;
    settings.c_cflag &= ~(CSTOPB | PARENB | CRTSCTS);
    return tcsetattr(fd, TCSANOW, &settings) == 0;
}

bool MakeNonBlocking(int fd) {
    const int flags = fcntl(fd, F_GETFL);
    return flags >= 0 && fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

QString SystemError(const char* what) {
    return QStringLiteral("%1: %2").arg(QLatin1String(what),
                                        QString::fromLocal8Bit(std::strerror(errno)));
}

} // namespace

// The timer restarts itself before each trigger, so it fires periodically until stopped. The
// period is in seconds: the default 200 ms becomes 0.2.
SensorSim::SensorSim(std::uint32_t seed, QObject* parent)
    : QObject(parent), model_(seed), trigger_([this] {
          trigger_.start(triggerPeriod_);
          trigger();
      }),
      triggerPeriod_(kDefaultTriggerMs / 1000.0) {}

SensorSim::~SensorSim() = default;

bool SensorSim::listenTcp(quint16 port, const QHostAddress& address) {
    // The server is made only once. A closed client link leaves the list at once but is deleted
    // later, because its own signal is still being delivered.
    if (!server_) {
        server_ = new QTcpServer(this);
        connect(server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server_->nextPendingConnection()) {
                auto* link = new TcpSimLink(socket, this);
                connect(link, &TcpSimLink::closed, this, [this, link] {
                    links_.removeOne(link);
                    link->deleteLater();
                });
                adopt(link);
            }
        });
    }
    if (server_->listen(address, port))
        return true;
    error_ = server_->errorString();
    return false;
}

quint16 SensorSim::tcpPort() const {
    return server_ ? server_->serverPort() : 0;
}

int SensorSim::tcpClients() const {
    return static_cast<int>(std::count_if(links_.begin(), links_.end(),
                                          [](const SimLink* link) { return link->isTcp(); }));
}

void SensorSim::dropTcpClients() {
    for (SimLink* link : links_)
        if (link->isTcp())
            link->hangUpWhenSent();
}

bool SensorSim::openPty() {
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0) {
        error_ = SystemError("posix_openpt");
        return false;
    }
    char name[128] = {};
    int slave = -1;
    // If any step fails, the descriptors opened so far are closed. The slave side is set to raw
    // mode, and the master side, which the simulator serves, is made non-blocking.
    if (grantpt(master) != 0 || unlockpt(master) != 0 ||
        ptsname_r(master, name, sizeof name) != 0 ||
        (slave = ::open(name, O_RDWR | O_NOCTTY)) < 0 || !MakeRaw(slave) ||
        !MakeNonBlocking(master)) {
        error_ = SystemError("pty");
        if (slave >= 0)
            ::close(slave);
        ::close(master);
        return false;
    }
    ptyPath_ = QString::fromLocal8Bit(name);
    adopt(new FdSimLink(master, slave, this));
    return true;
}

bool SensorSim::openDevice(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0 || !MakeRaw(fd)) {
        error_ = SystemError(QFile::encodeName(path).constData());
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    adopt(new FdSimLink(fd, -1, this));
    return true;
}

void SensorSim::unplugSerial() {
    // Iterates over a copy because links are removed from links_ inside the loop.
    for (SimLink* link : QList<SimLink*>(links_)) {
        if (link->isTcp())
            continue;
        links_.removeOne(link);
        delete link;
    }
    ptyPath_.clear();
}

void SensorSim::setFaults(const SimFaults& faults) {
    faults_ = faults;
    framesSinceFaults_ = 0;
}

void SensorSim::setTriggerPeriod(int ms) {
    // A period under 1 ms becomes 1 ms. A running timer takes the new period at once; a stopped
    // one stays stopped.
    triggerPeriod_ = qMax(1, ms) / 1000.0;
    if (trigger_.isActive())
        trigger_.start(triggerPeriod_);
}

QList<u16> SensorSim::commands() const {
    QList<u16> codes;
    for (const SimReceivedFrame& frame : received_)
        codes.append(frame.command);
    return codes;
}

void SensorSim::adopt(SimLink* link) {
    links_.append(link);
    connect(link, &SimLink::bytesArrived, this,
            [this, link](const QByteArray& bytes) { onBytes(link, bytes); });
}

void SensorSim::onBytes(SimLink* link, const QByteArray& bytes) {
    // Passing the arrival time on the program clock lets the assembler drop a stale partial frame.
    for (const QByteArray& frame : link->assembler.feed(bytes, Timer()))
        onFrame(link, frame);
}

void SensorSim::onFrame(SimLink* link, const QByteArray& frame) {
    const u16 command = FrameWord(reinterpret_cast<const unsigned char*>(frame.constData()), 1);
    // The frame is recorded and counted before the silence check, so tests see every frame even
    // from a silent sensor. Silence also stops automatic sending.
    received_.append({command, frame});
    ++framesSinceFaults_;
    emit frameReceived(command);
    if (silent()) {
        trigger_.stop();
        return;
    }
    const QByteArray reply = model_.answer(frame);
    // Runs after the model has answered, so an automatic sending command takes effect at once.
    updateAutoSend();
    if (!reply.isEmpty())
        link->send(ShapeReply(reply, command, command != kCmdIdentify, faults_));
    if (faults_.disconnectAfter >= 0 && framesSinceFaults_ >= faults_.disconnectAfter)
        link->hangUpWhenSent();
}

bool SensorSim::silent() const {
    // With silentAfter 3, frames 1 to 3 are answered and from frame 4 on nothing is. A negative
    // value never silences the sensor.
    return faults_.silentAfter >= 0 && framesSinceFaults_ > faults_.silentAfter;
}

void SensorSim::updateAutoSend() {
    if (!model_.autoSend()) {
        trigger_.stop();
        for (SimLink* link : links_)
            link->dropUnsentAutoSent();
    } else if (!trigger_.isActive())
        trigger_.start(triggerPeriod_);
}

QByteArray SensorSim::trigger() {
    if (silent())
        return {};
    const QByteArray frame = model_.dataFrame(true);
    for (SimLink* link : links_)
        link->send(ShapeReply(frame, kCmdDataFrame, true, faults_), true);
    return frame;
}

} // namespace orvix
