// The simulated sensor behind its links: a TCP server (any number of clients) and serial
// lines (a pty pair it creates, or a named device). Runs on the caller's event loop. Every
// frame received is recorded so that tests can check the exact command sequence, and the
// faults can be changed at any time.
#pragma once

#include "base/AppState.h"
#include "base/Clock.h"
#include "sim/SensorModel.h"
#include "sim/SimFaults.h"

#include <QHostAddress>
#include <QList>
#include <QObject>

class QTcpServer;

namespace orvix {

class SimLink;

struct SimReceivedFrame {
    u16 command = 0;
    QByteArray bytes; // the 36 bytes as received
};

class SensorSim : public QObject {
    Q_OBJECT
public:
    explicit SensorSim(std::uint32_t seed = 1, QObject* parent = nullptr);
    ~SensorSim() override;

    SensorModel& model() { return model_; }

    // Listens for TCP clients; port 0 picks a free port, which tcpPort() then reports.
    bool listenTcp(quint16 port = 0, const QHostAddress& address = QHostAddress::LocalHost);
    quint16 tcpPort() const;
    int tcpClients() const;
    void dropTcpClients();

    // Creates a pty pair in raw mode and serves its master side; clients open ptyPath().
    bool openPty();
    QString ptyPath() const { return ptyPath_; }

    // Serves a serial device (19200 baud, 8 data bits, no parity, 1 stop bit, raw).
    bool openDevice(const QString& path);

    // Closes every serial line, as when the sensor's USB adapter is pulled out: a pty the
    // simulator created vanishes, and its clients see the line hang up.
    void unplugSerial();

    QString errorString() const { return error_; }

    // New faults; the frame counts of disconnectAfter and silentAfter start again from 0.
    void setFaults(const SimFaults& faults);
    const SimFaults& faults() const { return faults_; }

    // Period of the trigger that sends data frames while automatic sending is on.
    void setTriggerPeriod(int ms);
    // Sends one triggered data frame to every link now, as the trigger does; returns the
    // frame as measured, before the faults shape it (empty while the sensor is silent).
    QByteArray trigger();

    QList<SimReceivedFrame> received() const { return received_; }
    QList<u16> commands() const;
    void clearReceived() { received_.clear(); }

signals:
    void frameReceived(u16 command);

private:
    void adopt(SimLink* link);
    void onBytes(SimLink* link, const QByteArray& bytes);
    void onFrame(SimLink* link, const QByteArray& frame);
    void updateAutoSend();
    bool silent() const;

    SensorModel model_;
    SimFaults faults_;
    int framesSinceFaults_ = 0;
    QList<SimReceivedFrame> received_;
    QList<SimLink*> links_;
    QTcpServer* server_ = nullptr;
    ClockTimer trigger_; // the program's clock, as the reply delays
    double triggerPeriod_;
    QString ptyPath_;
    QString error_;
};

} // namespace orvix
