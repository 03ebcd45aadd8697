// The calibration curve is computed again at every calculate and every send click. One
// calculation over all 20001 entries is set against one display frame of 16 ms: the figure
// frame_ratio is the time of one calculation divided by 16 ms, so below 1 means a click
// costs less than one frame.
#include "calib/CalibCurve.h"

#include <benchmark/benchmark.h>

#include <chrono>

using namespace orvix;

namespace {

constexpr double kDisplayFrameSeconds = 0.016;

// All 22 free rows in use, so the curve has 23 segments.
CalibTable FullTable() {
    CalibTable table;
    for (int row = 1; row < kCalibRows - 1; ++row)
        table.cell[row] = {90.0 * row, 95.0 * row};
    return table;
}

void Calculate(benchmark::State& state, const CalibTable& table) {
    CalibCurve curve{};
    std::chrono::duration<double> spent{};
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const auto refusal = CalculateCalibrationCurve(table, curve);
        spent += std::chrono::steady_clock::now() - start;
        benchmark::DoNotOptimize(refusal);
        benchmark::DoNotOptimize(curve.data());
    }
    state.counters["frame_ratio"] =
        spent.count() / static_cast<double>(state.iterations()) / kDisplayFrameSeconds;
}

void BM_CurveFromResetTable(benchmark::State& state) {
    Calculate(state, CalibTable{});
}

void BM_CurveFromFullTable(benchmark::State& state) {
    Calculate(state, FullTable());
}

} // namespace

BENCHMARK(BM_CurveFromResetTable)->UseRealTime();
BENCHMARK(BM_CurveFromFullTable)->UseRealTime();

BENCHMARK_MAIN();
