// SIGINT and SIGTERM as a request to stop, delivered through the event loop: the signal
// handler only writes to a pipe, and the pipe's notifier calls the receiver wherever the
// program next handles events (the run's waits handle them all the time).
#pragma once

#include <QObject>
#include <functional>

class QSocketNotifier;

namespace orvix {

class StopSignals : public QObject {
    Q_OBJECT
public:
    // Installs the handlers; false from ok() when the pipe could not be made.
    explicit StopSignals(std::function<void(int signal)> receiver, QObject* parent = nullptr);
    ~StopSignals() override; // the default handlers come back

    bool ok() const { return notifier_ != nullptr; }

private:
    void deliver();

    std::function<void(int)> receiver_;
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace orvix
