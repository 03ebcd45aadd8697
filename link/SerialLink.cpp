#include "link/SerialLink.h"

#include "base/EventWait.h"
#include "link/FrameBuffers.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QRegularExpression>
#include <QSerialPort>
#include <algorithm>
#include <cerrno>
#include <set>

#ifdef Q_OS_UNIX
#include <poll.h>
#include <unistd.h>
#endif

namespace orvix {

namespace {

struct OpenPort {
    QPointer<QSerialPort> device; // owned by the application object, so it closes at exit
    // The input queue. Arriving bytes are always taken from the device, so reading never
    // stops however many come unrequested; what does not fit is lost, as in a UART whose
    // queue overruns, and the flush before the next frame discards the rest.
    QByteArray input;
    int inputQueueSize = kComQueueBytes;
    int outputQueueSize = kComQueueBytes;
    double timeout = kComTimeout;
    QString deviceName; // the device the port number was opened on
};

// The serial ports of the program, by number: a device opens once per process, so one table.
struct ComPortTable {
    std::map<int, OpenPort> open;
    std::set<int> lost; // ports whose device vanished while they were open
    ComPortEvents events;
};

ComPortTable& Ports() {
    static ComPortTable table;
    return table;
}

OpenPort* FindOpenPort(int port) {
    std::map<int, OpenPort>& open = Ports().open;
    const auto it = open.find(port);
    if (it == open.end() || !it->second.device || !it->second.device->isOpen())
        return nullptr;
    return &it->second;
}

// The result of an operation on a port that is not open.
int NotOpen(int port) {
    return Ports().lost.count(port) ? kComDeviceLost : kComPortNotOpen;
}

void ReleasePort(int port) {
    std::map<int, OpenPort>& open = Ports().open;
    const auto it = open.find(port);
    if (it == open.end())
        return;
    delete it->second.device.data();
    open.erase(it);
}

void Receive(int port, QSerialPort* device) {
    OpenPort* open = FindOpenPort(port);
    if (!open || open->device != device)
        return;
    const QByteArray bytes = device->readAll();
    const qsizetype room = std::max<qsizetype>(open->inputQueueSize - open->input.size(), 0);
    open->input.append(bytes.left(room));
}

// A device that has gone away stays readable for ever: the system reports a hang-up and
// every read returns nothing. Only a read error needs this check; a resource error always
// means the device is gone.
bool HungUp(QSerialPort* device, QSerialPort::SerialPortError error) {
    if (error == QSerialPort::ResourceError)
        return true;
#ifdef Q_OS_UNIX
    if (error == QSerialPort::ReadError) {
        pollfd watch{static_cast<int>(device->handle()), POLLIN, 0};
        return ::poll(&watch, 1, 0) == 1 && (watch.revents & (POLLHUP | POLLERR | POLLNVAL));
    }
#else
    Q_UNUSED(device);
#endif
    return false;
}

// Stops watching a vanished device at once: the port counts as lost from here on, and the
// device is deleted as soon as the event loop runs again, because this runs inside its own
// read notification.
void DeviceLost(int port, QSerialPort* device) {
    ComPortTable& ports = Ports();
    const auto it = ports.open.find(port);
    if (it == ports.open.end() || it->second.device != device)
        return;
    QObject::disconnect(device, nullptr, nullptr, nullptr);
    ports.open.erase(it);
    ports.lost.insert(port);
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [gone = QPointer<QSerialPort>(device)] { delete gone.data(); }, Qt::QueuedConnection);
    emit ComEvents().deviceLost(port);
}

void Watch(int port, QSerialPort* device) {
    QObject::connect(device, &QSerialPort::readyRead, device,
                     [port, device] { Receive(port, device); });
    QObject::connect(device, &QSerialPort::errorOccurred, device,
                     [port, device](QSerialPort::SerialPortError error) {
                         if (HungUp(device, error))
                             DeviceLost(port, device);
                     });
}

// How the serial library's errors are reported to the operator.
int ComErrorCode(QSerialPort::SerialPortError error) {
    switch (error) {
    case QSerialPort::DeviceNotFoundError:
        return kComInvalidPortNumber; // the number names no device
    case QSerialPort::PermissionError:
    case QSerialPort::OpenError:
        return kComCannotOpenPort; // in use by another program, or no access
    case QSerialPort::NotOpenError:
        return kComPortNotOpen;
    case QSerialPort::ReadError:
    case QSerialPort::WriteError:
    case QSerialPort::ResourceError:
        return kComIOError;
    case QSerialPort::TimeoutError:
        return kComTimeoutError;
    case QSerialPort::UnsupportedOperationError:
        return kComUnsupportedSetting; // the device refuses 19200 8N1
    default:
        return kComUnknownSystemError;
    }
}

QSerialPort::Parity ParityOf(int parity) {
    static const QSerialPort::Parity parities[] = {QSerialPort::NoParity, QSerialPort::OddParity,
                                                   QSerialPort::EvenParity, QSerialPort::MarkParity,
                                                   QSerialPort::SpaceParity};
    return parity >= 0 && parity < 5 ? parities[parity] : QSerialPort::NoParity;
}

int Flush(int port, QSerialPort::Directions queues) {
    OpenPort* open = FindOpenPort(port);
    if (!open)
        return NotOpen(port);
    if (queues & QSerialPort::Input)
        open->input.clear();
    open->device->clear(queues);
    return 0;
}

// The port number of this program that has `device` open, 0 when none has.
int PortOpenOn(const QString& device) {
    for (const auto& [port, open] : Ports().open)
        if (open.device && open.device->isOpen() && open.deviceName == device)
            return port;
    return 0;
}

// Why a device that exists could not be opened.
QString DeviceRefusal(const QString& device, int code) {
    if (const int holder = PortOpenOn(device))
        return QStringLiteral("%1 is in use by COM%2 of this program").arg(device).arg(holder);
    if (code != kComCannotOpenPort)
        return QStringLiteral("%1: %2").arg(device, RS232ErrorText(code));
#ifdef Q_OS_UNIX
    if (::access(QFile::encodeName(device).constData(), R_OK | W_OK) != 0)
        return QStringLiteral("no access to %1").arg(device);
#endif
    return QStringLiteral("%1 is in use by another program").arg(device);
}

QString DefaultComPortDevice(int port) {
#ifdef Q_OS_WIN
    return QStringLiteral("COM%1").arg(port);
#else
    return QStringLiteral("/dev/ttyS%1").arg(port - 1);
#endif
}

} // namespace

ComPortEvents& ComEvents() {
    return Ports().events;
}

QString RS232ErrorText(int code) {
    switch (code) {
    case kComUnknownSystemError:
        return QStringLiteral("Unknown system error");
    case kComInvalidPortNumber:
        return QStringLiteral("Invalid port number");
    case kComPortNotOpen:
        return QStringLiteral("Port is not open");
    case kComIOError:
        return QStringLiteral("Unknown I/0 error");
    case kComNoSerialPortFound:
        return QStringLiteral("No serial port found");
    case kComCannotOpenPort:
        return QStringLiteral("Cannot open port");
    case kComTimeoutError:
        return QStringLiteral("Timeout");
    case kComDeviceLost:
        return QStringLiteral("Device disconnected");
    default:
        return QStringLiteral("RS-232 error!");
    }
}

QString ComOpenCause(int port, int code) {
    const QString com = QStringLiteral("COM%1: ").arg(port);
    if (port < 1 || port > kMaxComPort)
        return com + QStringLiteral("no such port number (1 to %1)").arg(kMaxComPort);
    const QString device = ComPortDevice(port);
#ifdef Q_OS_UNIX
    const bool missing = !QFileInfo::exists(device);
#else
    const bool missing = code == kComInvalidPortNumber; // COMn is no file to look for
#endif
    if (missing)
        return com + QStringLiteral("%1 does not exist").arg(device);
    return com + DeviceRefusal(device, code);
}

std::map<int, QString> ParseComPortMap(const QString& text) {
    static const QRegularExpression mapping(QStringLiteral("^\\s*COM(\\d+)\\s*=\\s*(\\S.*?)\\s*$"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression comment(QStringLiteral("[;#].*$"));
    std::map<int, QString> devices;
    for (QString line : text.split(QLatin1Char('\n'))) {
        line.remove(comment);
        const QRegularExpressionMatch match = mapping.match(line);
        if (!match.hasMatch())
            continue;
        bool ok = false;
        const int port = match.captured(1).toInt(&ok);
        if (ok && port >= 1 && port <= kMaxComPort)
            devices[port] = match.captured(2);
    }
    return devices;
}

QString ComPortDevice(int port) {
    QFile file(ProjectFile(QStringLiteral("ComPorts.cfg")));
    if (file.open(QIODevice::ReadOnly)) {
        const auto devices = ParseComPortMap(QString::fromLocal8Bit(file.readAll()));
        if (const auto it = devices.find(port); it != devices.end())
            return it->second;
    }
    return DefaultComPortDevice(port);
}

int OpenComConfig(int port, const QString& deviceName, int baudRate, int parity, int dataBits,
                  int stopBits, int inputQueueSize, int outputQueueSize) {
    if (port < 1 || port > kMaxComPort)
        return kComInvalidPortNumber;
    CloseCom(port);
    auto* device = new QSerialPort(QCoreApplication::instance());
    const QString name = deviceName.isEmpty() ? ComPortDevice(port) : deviceName;
    device->setPortName(name);
    device->setBaudRate(baudRate);
    device->setParity(ParityOf(parity));
    device->setDataBits(static_cast<QSerialPort::DataBits>(dataBits));
    device->setStopBits(stopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop);
    if (!device->open(QIODevice::ReadWrite)) {
        const int code = ComErrorCode(device->error());
        delete device;
        return code;
    }
    Ports().open[port] = OpenPort{device, {}, inputQueueSize, outputQueueSize, kComTimeout, name};
    Watch(port, device);
    return 0;
}

int CloseCom(int port) {
    Ports().lost.erase(port);
    ReleasePort(port);
    return 0;
}

int ComPortStatus(int port) {
    return FindOpenPort(port) ? 0 : NotOpen(port);
}

int SetComTime(int port, double seconds) {
    OpenPort* open = FindOpenPort(port);
    if (!open)
        return NotOpen(port);
    open->timeout = seconds;
    return 0;
}

int SetCTSMode(int port, int mode) {
    OpenPort* open = FindOpenPort(port);
    if (!open)
        return NotOpen(port);
    const auto flow = mode == 0 ? QSerialPort::NoFlowControl : QSerialPort::HardwareControl;
    return open->device->setFlowControl(flow) ? 0 : ComErrorCode(open->device->error());
}

int FlushInQ(int port) {
    return Flush(port, QSerialPort::Input);
}
int FlushOutQ(int port) {
    return Flush(port, QSerialPort::Output);
}

int ComWrt(int port, const unsigned char* buffer, int count) {
    OpenPort* open = FindOpenPort(port);
    if (!open)
        return NotOpen(port);
    QSerialPort* device = open->device;
    const qint64 wanted =
        std::clamp<qint64>(count, 0, open->outputQueueSize - device->bytesToWrite());
    qint64 accepted = 0;
#ifdef Q_OS_UNIX
    // Straight to the driver while nothing else is queued: the frame leaves at once, and the
    // event loop is not woken twice to switch a write notifier on and off for every frame.
    if (device->bytesToWrite() == 0) {
        const ssize_t written = ::write(device->handle(), buffer, wanted);
        if (written < 0 && errno != EAGAIN && errno != EINTR)
            return kComIOError;
        accepted = std::max<ssize_t>(written, 0);
    }
#endif
    if (accepted < wanted) {
        const qint64 queued =
            device->write(reinterpret_cast<const char*>(buffer) + accepted, wanted - accepted);
        if (queued < 0)
            return ComErrorCode(device->error());
        device->flush(); // hand the bytes to the driver now, without blocking
        accepted += queued;
    }
    return static_cast<int>(accepted);
}

int GetInQLen(int port) {
    OpenPort* open = FindOpenPort(port);
    if (!open)
        return NotOpen(port);
    return static_cast<int>(open->input.size());
}

int ComRd(int port, unsigned char* buffer, int count) {
    const OpenPort* before = FindOpenPort(port);
    if (!before)
        return NotOpen(port);
    if (before->input.size() < count && WaitUntil(
                                            [&] {
                                                const int queued = GetInQLen(port);
                                                return queued < 0 || queued >= count;
                                            },
                                            before->timeout) == WaitResult::Nested)
        return kComNestedWait;
    OpenPort* open = FindOpenPort(port); // the wait may have seen the port closed or lost
    if (!open)
        return NotOpen(port);
    const int got = static_cast<int>(std::clamp<qsizetype>(count, 0, open->input.size()));
    std::copy_n(open->input.constData(), got, reinterpret_cast<char*>(buffer));
    open->input.remove(0, got);
    return got;
}

LinkOpen InitRS232(SensorLink& link) {
    poll = 0;
    const int port = link.settings.comPort;
    CloseCom(port);
    link.openResult = OpenComConfig(port, QString(), kComBaudRate, kComParityNone, kComDataBits,
                                    kComStopBits, kComQueueBytes, kComQueueBytes);
    if (link.openResult < 0) {
        link.error = RS232ErrorText(link.openResult);
        return {false, link.error, ComOpenCause(port, link.openResult)};
    }
    SetComTime(port, kComTimeout);
    FlushComQueues(link);
    SetCTSMode(port, 0);
    return {true, {}, {}};
}

void FlushComQueues(const SensorLink& link) {
    Flush(link.settings.comPort, QSerialPort::AllDirections);
}

int WriteFrameToCom(SensorLink& link) {
    link.bytesWritten = ComWrt(link.settings.comPort, szWriteBuf, kFrameBytes);
    return link.bytesWritten;
}

WaitResult AwaitComReply(SensorLink& link, double limit) {
    const int port = link.settings.comPort;
    int queued = 0;
    const WaitResult waited = WaitUntil(
        [port, &queued] {
            queued = std::max(GetInQLen(port), 0);
            return queued >= kFrameBytes;
        },
        limit);
    if (waited == WaitResult::Nested) {
        link.outstanding = kFrameBytes;
        return waited;
    }
    ComRd(port, link.received.data(), std::min(queued, kBufferBytes));
    link.outstanding = kFrameBytes - queued;
    return waited;
}

} // namespace orvix
