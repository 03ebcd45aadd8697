#include "monitor/SensorEvaluation.h"

#include <algorithm>
#include <cmath>

namespace orvix {

namespace {

// Start values of the chart range scan: gloss factors and limits lie between them.
constexpr double kScanSmallest = 10000.0;
constexpr double kScanLargest = 0.0;

using Limits = ToleranceLimits;

// The oldest triple falls out at the start, the new one goes to the end.
void StoreTriple(std::array<double, kChartBufferLength>& chart, double gf, const Limits& limits) {
    std::copy(chart.begin() + 3, chart.end(), chart.begin());
    chart[kChartBufferLength - 3] = gf;
    chart[kChartBufferLength - 2] = limits.upper;
    chart[kChartBufferLength - 1] = limits.lower;
}

// The oldest value falls out at the end, the new one goes to position 0.
void StoreValue(std::array<double, kHistoryLength>& history, double gf) {
    std::copy_backward(history.begin(), history.end() - 1, history.end());
    history[0] = gf;
}

// The range of all stored triples, limits included, widened by the margin on both sides.
ChartRange RangeOf(const std::array<double, kChartBufferLength>& chart, int count) {
    double smallest = kScanSmallest;
    double largest = kScanLargest;
    for (int k = kChartBufferLength - 3 * count; k < kChartBufferLength; ++k) {
        smallest = std::min(smallest, chart[k]);
        largest = std::max(largest, chart[k]);
    }
    return {smallest - kChartMargin, largest + kChartMargin};
}

struct Judgement {
    int good = 0;
    int bad = 0;
    double sum = 0.0;
};

// The whole history is judged against the current limits, so a changed set value or
// tolerance judges the old values again.
Judgement Judge(const std::array<double, kHistoryLength>& history, int count,
                const Limits& limits) {
    Judgement judgement;
    for (int i = 0; i < count; ++i) {
        (limits.contain(history[i]) ? judgement.good : judgement.bad) += 1;
        judgement.sum += history[i];
    }
    return judgement;
}

// The sample standard deviation; 0 for a single value.
double StandardDeviation(const std::array<double, kHistoryLength>& history, int count,
                         double mean) {
    if (count <= 1)
        return 0.0;
    double squares = 0.0;
    for (int i = 0; i < count; ++i)
        squares += (history[i] - mean) * (history[i] - mean);
    return std::sqrt(squares / (count - 1));
}

} // namespace

ToleranceLimits ToleranceLimitsOf(double setvalue, double tolerance) {
    return {setvalue + tolerance, std::max(setvalue - tolerance, 0.0)};
}

SensorDisplay SetDataSensor(SlotHistory& history, const Reading& reading, double setvalue,
                            double tolerance) {
    history.anzDataSens = std::min(history.anzDataSens + 1, kHistoryLength);
    const int count = history.anzDataSens;
    const Limits limits = ToleranceLimitsOf(setvalue, tolerance);
    StoreTriple(history.gfTolBufSens, reading.gf, limits);
    StoreValue(history.gfBufSens, reading.gf);
    const Judgement judgement = Judge(history.gfBufSens, count, limits);

    SensorDisplay display;
    display.gf = reading.gf;
    display.pp = reading.pp;
    display.vec = reading.vec;
    display.mean = judgement.sum / count;
    display.percentOut = 100.0 * judgement.bad / (judgement.bad + judgement.good);
    display.stdDev = StandardDeviation(history.gfBufSens, count, display.mean);
    display.gfColour = limits.contain(reading.gf) ? kGreen : kRed;
    const bool meanGood = limits.contain(display.mean);
    display.meanColour = meanGood ? kGreen : kRed;
    display.plotAreaColour = meanGood ? kLightGrey : kRed;
    display.range = RangeOf(history.gfTolBufSens, count);
    return display;
}

SensorDisplay ResetSensorHistory(SlotHistory& history) {
    history = SlotHistory{};
    return {};
}

} // namespace orvix
