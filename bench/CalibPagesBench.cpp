// The two costs an operator feels on the calibration pages, with the program's panels loaded
// offscreen and the simulated sensor on its own thread (with its own event loop) over
// loopback TCP.
//
// A send click recalculates the curve and redraws both 20001-point plots before anything is
// sent: that work is timed and printed against one display frame of 16 ms
// (frames_per_click, below 1 means the click costs less than a frame).
//
// The download of the curve: its duration is printed against what it cannot avoid, the four
// pauses after the block frames plus 81 echoed exchanges, each as long as an echoed exchange
// of the head parameters measured in the same run (download_per_floor, 1 = no overhead).
#include "app/Shell.h"
#include "app/ToolMainPanel.h"
#include "base/AppState.h"
#include "bench/BenchSupport.h"
#include "calib/CalibCallbacks.h"
#include "calib/CalibExchanges.h"
#include "calib/CalibPanel3.h"
#include "link/TcpLink.h"
#include "protocol/Exchange.h"
#include "sim/SensorSim.h"
#include "toolkit/ChartLibrary.h"
#include "toolkit/Panels.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>
#include <chrono>
#include <future>

using namespace orvix;

namespace {

constexpr double kDisplayFrameSeconds = 0.016;
constexpr int kRoundTripSamples = 200;

quint16 simPort = 0;

// Every free row in use, so the curve has 23 segments.
void FillTable() {
    CalibTable table;
    for (int row = 1; row < kCalibRows - 1; ++row)
        table.cell[row] = {90.0 * row, 95.0 * row};
    ShowTable(table);
}

void BM_SendClickCalculationAndRedraw(benchmark::State& state) {
    toolmainpanel->show();
    calibpanel3->show();
    FillTable();
    double spent = 0.0;
    for (auto _ : state) {
        const double start = WallSeconds();
        CalculateCalibrationData();
        calibpanel3->graph->replot(QCustomPlot::rpImmediateRefresh);
        spent += WallSeconds() - start;
        if (GridOk() != 1)
            state.SkipWithError("the table was refused");
    }
    state.counters["frames_per_click"] =
        spent / static_cast<double>(state.iterations()) / kDisplayFrameSeconds;
}

bool OpenScope() {
    SensorLink& scope = Links().scope();
    scope.settings = {kLinkTcpIp, scope.settings.comPort, QStringLiteral("127.0.0.1"), simPort};
    return InitTCP_IP(scope).opened;
}

// One echoed exchange, as long as each frame of the download takes.
double RoundTrip() {
    const double start = WallSeconds();
    for (int i = 0; i < kRoundTripSamples; ++i)
        if (!SendCalibPara(ParameterSet{}).done())
            return -1.0;
    return (WallSeconds() - start) / kRoundTripSamples;
}

void BM_Download(benchmark::State& state) {
    if (!OpenScope()) {
        state.SkipWithError("no connection");
        return;
    }
    FillTable();
    CalculateCalibrationData();
    double spent = 0.0;
    for (auto _ : state) {
        const double start = WallSeconds();
        if (!SaveCalibData(BiasBuf()).done()) {
            state.SkipWithError("the download failed");
            break;
        }
        spent += WallSeconds() - start;
    }
    const double roundTrip = RoundTrip();
    const double floor = kEepromBlocks * kBlockPauseSeconds + kDownloadFrames * roundTrip;
    state.counters["round_trip_ms"] = roundTrip * 1000.0;
    state.counters["download_per_floor"] = spent / static_cast<double>(state.iterations()) / floor;
    DisconnectTcpIp();
}

} // namespace

BENCHMARK(BM_SendClickCalculationAndRedraw)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Download)->UseRealTime()->Iterations(3)->Unit(benchmark::kMillisecond);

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
    auto* simThread = new TcpSimThread;
    simPort = simThread->start();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    simThread->quit();
    simThread->wait();
    delete simThread;
    UnloadPanels();
    return 0;
}
