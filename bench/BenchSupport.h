// What the benchmarks share: a simulated sensor on a thread of its own (so the program's
// thread is measured alone), the minimal blocking client that sets the bar for an exchange,
// and the clocks they read.
#pragma once

#include <QThread>
#include <QtGlobal>
#include <future>

namespace orvix {

// A simulated sensor listening on a free loopback TCP port, with its own event loop.
class TcpSimThread : public QThread {
public:
    // Starts the thread; returns the port once the sensor listens.
    quint16 start();

protected:
    void run() override;

private:
    std::promise<quint16> port_;
};

// A blocking TCP connection to 127.0.0.1:port without the Nagle delay; -1 when refused.
int MinimalConnect(quint16 port);

// One data-frame exchange as a plain client does it: one blocking write of the frame,
// blocking reads until the 36 reply bytes are in.
bool MinimalExchange(int fd);

// Monotonic wall seconds.
double WallSeconds();

// CPU seconds (user and system) of RUSAGE_SELF or RUSAGE_THREAD.
double CpuSeconds(int who);

} // namespace orvix
