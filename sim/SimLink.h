// One link of the simulated sensor: a TCP connection or a serial line (the master side of a
// pty the simulator created, or a named serial device). Outgoing bytes queue in an outbox
// whose pieces leave one after the other, each after its own pause, so delayed and
// fragmented replies keep their order. Frames the sensor sends by itself are marked there:
// switched off, a sensor sends nothing of them it had not begun, as a real one does.
#pragma once

#include "base/Clock.h"
#include "sim/FrameAssembler.h"
#include "sim/SimFaults.h"

#include <QList>
#include <QObject>

class QSocketNotifier;
class QTcpSocket;

namespace orvix {

class SimLink : public QObject {
    Q_OBJECT
public:
    explicit SimLink(QObject* parent = nullptr);

    // Queues the chunks behind everything queued before; `autoSent` for a frame the sensor
    // sends by itself.
    void send(const QList<SimChunk>& chunks, bool autoSent = false);
    // Automatic sending is off: its frames that have not begun to leave never will. One
    // already on its way is finished.
    void dropUnsentAutoSent();

    // Ends the conversation once the outbox is empty: a TCP link closes, a serial line is cut
    // for good, nothing going out or coming in (a cable pulled out of a serial sensor).
    void hangUpWhenSent();

    virtual bool isTcp() const = 0;

    FrameAssembler assembler;

signals:
    void bytesArrived(const QByteArray& bytes);

protected:
    virtual void write(const QByteArray& bytes) = 0;
    virtual void hangUp() = 0;
    bool hungUp() const { return hungUp_; }

private:
    void sendFirst();
    void scheduleNext();

    struct Item {
        SimChunk chunk;
        bool hangUp = false;
        bool autoSent = false;   // a piece of a frame the sensor sent by itself
        bool frameStart = false; // ... and its first piece
    };
    QList<Item> outbox_;
    ClockTimer timer_; // the program's clock, so a test's virtual time delays the replies
    bool hungUp_ = false;
};

class TcpSimLink : public SimLink {
    Q_OBJECT
public:
    explicit TcpSimLink(QTcpSocket* socket, QObject* parent = nullptr);
    bool isTcp() const override { return true; }

signals:
    void closed();

protected:
    void write(const QByteArray& bytes) override;
    void hangUp() override;

private:
    QTcpSocket* socket_;
};

// A serial line on a file descriptor, read and written without blocking. `keepOpen` is a
// descriptor held open only so that the line stays up (the pty's slave side), or -1.
class FdSimLink : public SimLink {
    Q_OBJECT
public:
    FdSimLink(int fd, int keepOpen, QObject* parent = nullptr);
    ~FdSimLink() override;
    bool isTcp() const override { return false; }

protected:
    void write(const QByteArray& bytes) override;
    void hangUp() override;

private:
    void readAvailable();
    void writePending();

    int fd_;
    int keepOpen_;
    QSocketNotifier* reader_;
    QSocketNotifier* writer_;
    QByteArray pending_;
};

} // namespace orvix
