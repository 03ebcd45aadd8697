/*
 * Serves the benchmarks with three kinds of helper. TcpSimThread hands the simulator's port from
 * its own thread to the caller through a promise. MinimalConnect and MinimalExchange form a
 * blocking client with no event loop. WallSeconds and CpuSeconds are the clocks the benchmarks
 * read.
 */
#include "bench/BenchSupport.h"

#include "link/FrameBuffers.h"
#include "protocol/Commands.h"
#include "protocol/FrameCodec.h"
#include "sim/SensorSim.h"

#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

namespace orvix {

quint16 TcpSimThread::start() {
    QThread::start();
    // Blocks until run() has the simulator listening; the promise can be read once, so a second
    // start throws.
    return port_.get_future().get();
}

void TcpSimThread::run() {
    SensorSim sim;
    // Port 0 lets the system pick a free port, which tcpPort then reports.
    sim.listenTcp(0);
    port_.set_value(sim.tcpPort());
    // The simulator lives on this thread's stack, so it serves only while exec() runs, until
    // quit().
    exec();
}

int MinimalConnect(quint16 port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    const int one = 1;
    // Without this a small frame can be held back by Nagle's algorithm, adding delay to each
    // exchange.
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    sockaddr_in server{};
    server.sin_family = AF_INET;
    server.sin_port = htons(port);
    server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&server), sizeof server) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

bool MinimalExchange(int fd) {
    // The frame is built in the shared transmit buffer, so this exchange must not overlap another
    // that uses it.
    FillTxBuf(kCmdDataFrame, 0, 0, 0);
    if (write(fd, szWriteBuf, kFrameBytes) != kFrameBytes)
        return false;
    unsigned char reply[kFrameBytes];
    int got = 0;
    // A read may return only part of the reply, so it repeats until all bytes are in; zero (peer
    // closed) or an error gives false.
    while (got < kFrameBytes) {
        const ssize_t n = read(fd, reply + got, kFrameBytes - got);
        if (n <= 0)
            return false;
        got += static_cast<int>(n);
    }
    return true;
}

double WallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

double CpuSeconds(int who) {
    rusage usage{};
    getrusage(who, &usage);
    // Joins seconds and microseconds, e.g. 2 s and 500000 µs give 2.5 s.
    auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

} // namespace orvix
