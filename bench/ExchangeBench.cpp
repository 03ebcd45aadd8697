// One exchange round trip with the sensor (command 5, a data frame) as the program does it,
// over loopback TCP and over a pty, against a minimal blocking client (plain POSIX
// read/write) doing the same exchange against the same simulated sensor.
//
// Fairness: the simulator runs on a thread of its own with its own event loop, and both
// clients talk to that one instance, so sensor-side work and the thread hand-over cost the
// same for both and the difference is the client's own path: the program's Qt sockets, its
// data callback and its event-processing wait against a blocking read. The serial
// exchanges both flush the queues before writing, as the program does. One extra figure
// runs the simulator on the program's own event loop, as the tests do.
//
// Counters: cpu_client_us is the CPU time of the client thread per exchange, cpu_process_us
// that of the whole process (client and simulator); either far below the wall time per
// exchange shows that nobody spins while waiting for the reply, and the slow-sensor figure
// shows it for a wait of 20 ms.
#include "base/AppState.h"
#include "bench/BenchSupport.h"
#include "link/SerialLink.h"
#include "link/TcpLink.h"
#include "protocol/Commands.h"
#include "protocol/Exchange.h"
#include "protocol/FrameCodec.h"
#include "sim/SensorSim.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <future>
#include <memory>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

using namespace orvix;

namespace {

constexpr u16 kProgramComPort = 7;

// Where the simulator on its own thread can be reached.
struct SimAddress {
    quint16 tcpPort = 0;
    QString programPty; // opened by the program through ComPorts.cfg
    QString minimalPty; // opened by the minimal client
};

class SimThread : public QThread {
public:
    SimAddress start() {
        QThread::start();
        return address.get_future().get();
    }

protected:
    void run() override {
        SensorSim sim;
        SimAddress where;
        sim.listenTcp(0);
        where.tcpPort = sim.tcpPort();
        sim.openPty();
        where.programPty = sim.ptyPath();
        sim.openPty();
        where.minimalPty = sim.ptyPath();
        address.set_value(where);
        exec();
    }

private:
    std::promise<SimAddress> address;
};

SimThread* simThread = nullptr;
SimAddress simAddress;

// Runs `exchange` once per iteration and adds the CPU counters.
template <typename Exchange> void Measure(benchmark::State& state, Exchange exchange) {
    const double client = CpuSeconds(RUSAGE_THREAD);
    const double process = CpuSeconds(RUSAGE_SELF);
    for (auto _ : state) {
        if (!exchange()) {
            state.SkipWithError("the exchange failed");
            return;
        }
    }
    const auto perExchange = benchmark::Counter::kAvgIterations;
    state.counters["cpu_client_us"] =
        benchmark::Counter((CpuSeconds(RUSAGE_THREAD) - client) * 1e6, perExchange);
    state.counters["cpu_process_us"] =
        benchmark::Counter((CpuSeconds(RUSAGE_SELF) - process) * 1e6, perExchange);
}

bool ProgramExchange() {
    FillTxBuf(kCmdDataFrame, 0, 0, 0);
    return GetDataFrame(Links().scope()).done();
}

bool OpenProgramTcp(quint16 port) {
    SensorLink& scope = Links().scope();
    scope.settings = {kLinkTcpIp, scope.settings.comPort, QStringLiteral("127.0.0.1"), port};
    return InitTCP_IP(scope).opened;
}

void BM_ProgramTcp(benchmark::State& state) {
    if (!OpenProgramTcp(simAddress.tcpPort)) {
        state.SkipWithError("no connection");
        return;
    }
    Measure(state, ProgramExchange);
    DisconnectTcpIp();
}

void BM_ProgramTcpSimOnSameLoop(benchmark::State& state) {
    SensorSim sim;
    sim.listenTcp(0);
    if (!OpenProgramTcp(sim.tcpPort())) {
        state.SkipWithError("no connection");
        return;
    }
    Measure(state, ProgramExchange);
    DisconnectTcpIp();
}

// A sensor that takes 20 ms to answer: the wait blocks in the event dispatcher, so the CPU
// time per exchange stays that of a fast sensor.
void BM_ProgramTcpSlowSensor(benchmark::State& state) {
    SensorSim sim;
    sim.listenTcp(0);
    SimFaults slow;
    slow.replyDelayMs = 20;
    sim.setFaults(slow);
    if (!OpenProgramTcp(sim.tcpPort())) {
        state.SkipWithError("no connection");
        return;
    }
    Measure(state, ProgramExchange);
    DisconnectTcpIp();
}

void BM_ProgramSerial(benchmark::State& state) {
    QTemporaryDir home;
    proj_dir = home.path();
    QFile map(home.filePath(QStringLiteral("ComPorts.cfg")));
    map.open(QIODevice::WriteOnly);
    map.write(QStringLiteral("COM%1 = %2\n")
                  .arg(kProgramComPort)
                  .arg(simAddress.programPty)
                  .toLocal8Bit());
    map.close();
    SensorLink& scope = Links().scope();
    scope.settings.protocol = kLinkRS232;
    scope.settings.comPort = kProgramComPort;
    if (!InitRS232(scope).opened) {
        state.SkipWithError("the port does not open");
        return;
    }
    Measure(state, ProgramExchange);
    CloseCom(kProgramComPort);
}

void BM_MinimalTcp(benchmark::State& state) {
    const int fd = MinimalConnect(simAddress.tcpPort);
    if (fd < 0) {
        state.SkipWithError("no connection");
        return;
    }
    Measure(state, [fd] { return MinimalExchange(fd); });
    close(fd);
}

void BM_MinimalSerial(benchmark::State& state) {
    const int fd = open(QFile::encodeName(simAddress.minimalPty).constData(), O_RDWR | O_NOCTTY);
    termios settings{};
    if (fd < 0 || tcgetattr(fd, &settings) != 0) {
        state.SkipWithError("the pty does not open");
        return;
    }
    cfmakeraw(&settings);
    cfsetspeed(&settings, B19200);
    settings.c_cc[VMIN] = 1;
    settings.c_cc[VTIME] = 0;
    tcsetattr(fd, TCSANOW, &settings);
    Measure(state, [fd] {
        tcflush(fd, TCIOFLUSH);
        return MinimalExchange(fd);
    });
    close(fd);
}

} // namespace

BENCHMARK(BM_ProgramTcp)->UseRealTime();
BENCHMARK(BM_MinimalTcp)->UseRealTime();
BENCHMARK(BM_ProgramSerial)->UseRealTime();
BENCHMARK(BM_MinimalSerial)->UseRealTime();
BENCHMARK(BM_ProgramTcpSimOnSameLoop)->UseRealTime();
BENCHMARK(BM_ProgramTcpSlowSensor)->UseRealTime()->Iterations(100);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    SensorLinks links;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    simThread = new SimThread;
    simAddress = simThread->start();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    simThread->quit();
    simThread->wait();
    delete simThread;
    return 0;
}
