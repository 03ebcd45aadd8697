// The continuous read of the scope tool (GO) as the program runs it, panels and charts
// included, against the simulated sensor with no reply delay; and what showing one frame
// costs.
//
// The read's ceiling is set by the protocol: one request, one reply, then the 10 ms pause
// between frames. A minimal client (plain blocking POSIX socket, no event loop, no
// displays) measures the round trip against the same simulator in the same run, and the
// read's frames per second are printed as a ratio of 1 / (round trip + 10 ms); the program
// should reach at least 0.97 of it. The simulator runs on a thread of its own with its own
// event loop, so both clients see the same sensor.
//
// The cost of showing a frame (SetPanelData and ShowGraph, with and without the queued
// chart repaint that the event pass then draws) is printed as CPU time per frame and as a
// ratio of the pass period measured in the same run.
#include "app/Shell.h"
#include "app/ToolMainPanel.h"
#include "base/AppState.h"
#include "base/EventWait.h"
#include "bench/BenchSupport.h"
#include "link/TcpLink.h"
#include "protocol/Commands.h"
#include "protocol/Exchange.h"
#include "protocol/FrameCodec.h"
#include "protocol/ParameterBlock.h"
#include "scope/LiveData.h"
#include "sim/SensorSim.h"
#include "toolkit/Panels.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <future>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace orvix;

namespace {

constexpr int kFramesPerRead = 200; // frames of one continuous read (about 2 s)

quint16 simPort = 0;

// Figures of this run, for the ratios printed at the end.
double minimalRoundTrip = 0;    // seconds per exchange
double minimalSleepingPass = 0; // seconds per exchange and plain 10 ms sleep
double programRoundTrip = 0;    // seconds per exchange
double framePause = 0;          // seconds the program's 10 ms pause lasts
double plainSleep = 0;          // seconds a plain 10 ms sleep lasts
double readFramesPerSecond = 0;
double readMedianPass = 0; // seconds between two frames shown, median
double minimalMedianSleepingPass = 0;
double showCpuPerFrame = 0;  // seconds, SetPanelData + ShowGraph
double drawnCpuPerFrame = 0; // seconds, the same with the queued repaint drawn

// The times between passes. On a machine shared with other work a few passes wait long for
// the processor; the median shows the pass itself, the mean what the machine allowed.
class PassTimes {
public:
    PassTimes() { marks.reserve(kMarks); }
    void restart() { last = 0; }
    void mark() {
        const double now = WallSeconds();
        if (last > 0 && marks.size() < kMarks)
            marks.push_back(now - last);
        last = now;
    }
    double median() {
        if (marks.empty())
            return 0;
        std::nth_element(marks.begin(), marks.begin() + marks.size() / 2, marks.end());
        return marks[marks.size() / 2];
    }

private:
    static constexpr size_t kMarks = 10000;
    std::vector<double> marks;
    double last = 0;
};

// The minimal client's exchanges back to back (the round trip), or each followed by a plain
// 10 ms sleep: the rate this machine allows a read that sleeps, displays aside.
void MinimalClient(benchmark::State& state, bool sleeps, double& perPass, double& median) {
    const int fd = MinimalConnect(simPort);
    if (fd < 0) {
        state.SkipWithError("no connection");
        return;
    }
    PassTimes passes;
    const double start = WallSeconds();
    for (auto _ : state) {
        passes.mark();
        if (!MinimalExchange(fd)) {
            state.SkipWithError("the exchange failed");
            break;
        }
        if (sleeps)
            std::this_thread::sleep_for(std::chrono::duration<double>(kDataFramePause));
    }
    perPass = (WallSeconds() - start) / static_cast<double>(state.iterations());
    median = passes.median();
    close(fd);
}

void BM_MinimalRoundTrip(benchmark::State& state) {
    double median = 0;
    MinimalClient(state, false, minimalRoundTrip, median);
}

void BM_MinimalSleepingRead(benchmark::State& state) {
    MinimalClient(state, true, minimalSleepingPass, minimalMedianSleepingPass);
}

bool OpenScope() {
    SensorLink& scope = Links().scope();
    scope.settings = {kLinkTcpIp, scope.settings.comPort, QStringLiteral("127.0.0.1"), simPort};
    return InitTCP_IP(scope).opened;
}

// GO as the program runs it: every frame shown and drawn, the pause after each.
void BM_ContinuousRead(benchmark::State& state) {
    if (!OpenScope()) {
        state.SkipWithError("no connection");
        return;
    }
    double frames = 0;
    double elapsed = 0;
    PassTimes passes;
    for (auto _ : state) {
        int read = 0;
        passes.restart();
        const double start = WallSeconds();
        const ExchangeOutcome outcome = GetData([&read, &passes](const Reading& reading) {
            ShowFrameRead(reading);
            passes.mark();
            if (++read == kFramesPerRead)
                poll = 0;
        });
        elapsed += WallSeconds() - start;
        frames += read;
        if (!outcome.done()) {
            state.SkipWithError("the read failed");
            break;
        }
    }
    readFramesPerSecond = frames / elapsed;
    readMedianPass = passes.median();
    state.counters["frames_per_s"] = readFramesPerSecond;
    DisconnectTcpIp();
}

// One frame shown; `drawn` lets the event pass paint the queued chart update as the read's
// pause does.
void ShowFrames(benchmark::State& state, bool drawn, double& cpuPerFrame) {
    const double start = CpuSeconds(RUSAGE_THREAD);
    u16 n = 0;
    for (auto _ : state) {
        Reading reading;
        reading.norm = static_cast<u16>(400 + n % 200);
        reading.intensity = static_cast<u16>(1500 + n % 500);
        reading.gf = 80 + (n % 100) / 10.0;
        reading.vec = (n % 7 == 0) ? 255 : 3;
        ++n;
        SetPanelData(reading);
        ShowGraph();
        if (drawn)
            QCoreApplication::processEvents();
    }
    cpuPerFrame = (CpuSeconds(RUSAGE_THREAD) - start) / static_cast<double>(state.iterations());
    state.counters["cpu_us"] = cpuPerFrame * 1e6;
}

void BM_SetPanelDataShowGraph(benchmark::State& state) {
    ShowFrames(state, false, showCpuPerFrame);
}

void BM_SetPanelDataShowGraphDrawn(benchmark::State& state) {
    ShowFrames(state, true, drawnCpuPerFrame);
}

// The parts of a pass on their own: the program's exchange and its pause, and a plain sleep
// of the same length as what the machine's scheduler allows.
void BM_ProgramRoundTrip(benchmark::State& state) {
    if (!OpenScope()) {
        state.SkipWithError("no connection");
        return;
    }
    const double start = WallSeconds();
    for (auto _ : state) {
        FillTxBuf(kCmdDataFrame, 0, 0, 0);
        if (!GetDataFrame(Links().scope()).done()) {
            state.SkipWithError("the exchange failed");
            break;
        }
    }
    programRoundTrip = (WallSeconds() - start) / static_cast<double>(state.iterations());
    DisconnectTcpIp();
}

template <typename Pause> void MeasurePause(benchmark::State& state, Pause pause, double& took) {
    const double start = WallSeconds();
    for (auto _ : state)
        pause();
    took = (WallSeconds() - start) / static_cast<double>(state.iterations());
}

void BM_FramePause(benchmark::State& state) {
    MeasurePause(
        state, [] { Delay(kDataFramePause); }, framePause);
}

void BM_PlainSleep(benchmark::State& state) {
    MeasurePause(
        state, [] { std::this_thread::sleep_for(std::chrono::duration<double>(kDataFramePause)); },
        plainSleep);
}

void PrintRatios() {
    const double ceiling = 1.0 / (minimalRoundTrip + kDataFramePause);
    const double pass = 1.0 / readFramesPerSecond;
    std::printf("\nminimal client round trip: %.1f us\n", minimalRoundTrip * 1e6);
    std::printf("continuous read: %.2f frames/s = %.3fx of 1 / (round trip + 10 ms) = %.2f "
                "frames/s (target >= 0.97x)\n",
                readFramesPerSecond, readFramesPerSecond / ceiling, ceiling);
    std::printf("continuous read, median pass: %.3f ms = %.3fx of round trip + 10 ms\n",
                readMedianPass * 1e3, (minimalRoundTrip + kDataFramePause) / readMedianPass);
    std::printf("minimal client with a plain 10 ms sleep per frame: %.2f frames/s = %.3fx, median "
                "pass %.3fx (what this machine allows a read that sleeps)\n",
                1.0 / minimalSleepingPass, 1.0 / minimalSleepingPass / ceiling,
                (minimalRoundTrip + kDataFramePause) / minimalMedianSleepingPass);
    std::printf("program round trip: %.1f us = %.2fx of the minimal client's\n",
                programRoundTrip * 1e6, programRoundTrip / minimalRoundTrip);
    std::printf("10 ms pause between frames: %.3f ms = %.3fx of 10 ms (a plain sleep: %.3fx)\n",
                framePause * 1e3, framePause / kDataFramePause, plainSleep / kDataFramePause);
    std::printf("SetPanelData + ShowGraph: %.1f us CPU per frame = %.4fx of a pass\n",
                showCpuPerFrame * 1e6, showCpuPerFrame / pass);
    std::printf("SetPanelData + ShowGraph, repaint drawn: %.1f us CPU per frame = %.4fx of a "
                "pass\n",
                drawnCpuPerFrame * 1e6, drawnCpuPerFrame / pass);
}

} // namespace

BENCHMARK(BM_MinimalRoundTrip)->UseRealTime();
BENCHMARK(BM_MinimalSleepingRead)->UseRealTime()->Iterations(200);
BENCHMARK(BM_ProgramRoundTrip)->UseRealTime();
BENCHMARK(BM_FramePause)->UseRealTime()->Iterations(200);
BENCHMARK(BM_PlainSleep)->UseRealTime()->Iterations(200);
BENCHMARK(BM_ContinuousRead)->UseRealTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SetPanelDataShowGraph);
BENCHMARK(BM_SetPanelDataShowGraphDrawn);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home; // the panels' start-up files stay out of the working directory
    qputenv("ORVIX_HOME", home.path().toLocal8Bit());
    QApplication app(argc, argv);
    SensorLinks links;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (StartProgram() < 0)
        return 1;
    panels().toolmainpanel->show();
    auto* simThread = new TcpSimThread;
    simPort = simThread->start();
    benchmark::RunSpecifiedBenchmarks();
    PrintRatios();
    benchmark::Shutdown();
    simThread->quit();
    simThread->wait();
    delete simThread;
    UnloadPanels();
    return 0;
}
