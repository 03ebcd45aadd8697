// Test clients of the simulated sensor: a frame exchange over TCP or over the pty slave.
#pragma once

#include "base/AppState.h"
#include "base/EventWait.h"
#include "protocol/FrameCodec.h"

#include <QByteArray>
#include <QSerialPort>
#include <QTcpSocket>
#include <initializer_list>
#include <memory>

namespace orvix {

// A command frame: sync, command and the given words from word 2 on, zeros after them.
inline QByteArray CommandFrame(u16 command, std::initializer_list<u16> words = {}) {
    QByteArray bytes(kFrameBytes, '\0');
    auto* data = reinterpret_cast<unsigned char*>(bytes.data());
    PutFrameWord(data, 0, 0x0055);
    PutFrameWord(data, 1, command);
    int i = 2;
    for (u16 word : words)
        PutFrameWord(data, i++, word);
    return bytes;
}

inline u16 WordOf(const QByteArray& bytes, int i) {
    return FrameWord(reinterpret_cast<const unsigned char*>(bytes.constData()), i);
}

// Writes bytes and collects what comes back on a QIODevice (socket or serial port).
class SimClient {
public:
    explicit SimClient(std::unique_ptr<QIODevice> device) : device_(std::move(device)) {}

    static std::unique_ptr<SimClient> Tcp(quint16 port) {
        auto socket = std::make_unique<QTcpSocket>();
        socket->connectToHost(QStringLiteral("127.0.0.1"), port);
        QTcpSocket* raw = socket.get();
        // A refused connection is final: the socket falls back to unconnected at once.
        (void)WaitUntil(
            [raw] {
                return raw->state() == QAbstractSocket::ConnectedState ||
                       raw->state() == QAbstractSocket::UnconnectedState;
            },
            3.0);
        if (raw->state() != QAbstractSocket::ConnectedState)
            return nullptr;
        return std::make_unique<SimClient>(std::move(socket));
    }

    static std::unique_ptr<SimClient> Serial(const QString& path) {
        auto port = std::make_unique<QSerialPort>(path);
        port->setBaudRate(QSerialPort::Baud19200);
        if (!port->open(QIODevice::ReadWrite))
            return nullptr;
        return std::make_unique<SimClient>(std::move(port));
    }

    void write(const QByteArray& bytes) { device_->write(bytes); }

    // Waits until `count` bytes have come (or `seconds` passed), then takes everything read.
    QByteArray read(int count = kFrameBytes, double seconds = 2.0) {
        // What came within the limit is the answer, short or not.
        (void)WaitUntil([&] { return buffered() >= count; }, seconds);
        return take();
    }

    // Everything that arrives within `seconds`.
    QByteArray collect(double seconds) {
        Delay(seconds);
        return take();
    }

    QByteArray exchange(const QByteArray& frame, int count = kFrameBytes) {
        take();
        write(frame);
        return read(count);
    }

    bool connected() const {
        auto* socket = qobject_cast<QTcpSocket*>(device_.get());
        return !socket || socket->state() == QAbstractSocket::ConnectedState;
    }

private:
    int buffered() {
        received_.append(device_->readAll());
        return static_cast<int>(received_.size());
    }
    QByteArray take() {
        buffered();
        QByteArray bytes = received_;
        received_.clear();
        return bytes;
    }

    std::unique_ptr<QIODevice> device_;
    QByteArray received_;
};

} // namespace orvix
