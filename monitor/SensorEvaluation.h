// Evaluation of the gloss factors a sensor slot delivers during a run: the history of the last
// values, judged against the slot's set value and tolerance, summarised as mean, standard
// deviation and percentage out of tolerance, and the chart buffer with the two limits. The
// functions return what the slot's view and its line on the main panel show.
#pragma once

#include "base/AppState.h"
#include "link/SensorLink.h"
#include "protocol/Reading.h"

#include <array>
#include <optional>

namespace orvix {

constexpr int kHistoryLength = 1000;                   // values kept per slot
constexpr int kChartBufferLength = 3 * kHistoryLength; // triples GF, upper, lower
constexpr int kChartPointsPerScreen = 1001;            // points per trace on one chart screen
constexpr double kChartMargin = 2.0;                   // chart range beyond the stored values

using Rgb = unsigned int;
constexpr Rgb kGreen = 0x00FF00;
constexpr Rgb kRed = 0xFF0000;
constexpr Rgb kLightGrey = 0xE0E0E0;

// The values of one slot evaluated so far.
struct SlotHistory {
    int anzDataSens = 0; // values in the history, 0..1000
    // The history, newest value at position 0; positions beyond the count hold 0.
    std::array<double, kHistoryLength> gfBufSens{};
    // The chart buffer: triples (GF, upper, lower) in time order, the newest at the end;
    // positions before the filled part hold 0. The chart draws it as three interleaved traces.
    std::array<double, kChartBufferLength> gfTolBufSens{};
};

// The limits a value is judged against: good when lower <= value <= upper.
struct ToleranceLimits {
    double upper = 0.0;
    double lower = 0.0;
    bool contain(double value) const { return lower <= value && value <= upper; }
};

// Upper = set value + tolerance; lower = set value - tolerance, raised to 0 when below it (a
// gloss factor is never negative).
ToleranceLimits ToleranceLimitsOf(double setvalue, double tolerance);

struct ChartRange {
    double minimum = 0.0;
    double maximum = 0.0;
};

// What the slot group of the sensor view and the slot's line on the main panel show. The
// chart always gets kChartPointsPerScreen points per screen and the slot's gfTolBufSens.
struct SensorDisplay {
    double gf = 0.0; // also on the main panel
    double pp = 0.0;
    double mean = 0.0;
    double stdDev = 0.0;
    double percentOut = 0.0;
    Rgb gfColour = kGreen; // the GF numerics of the view and of the main panel
    Rgb meanColour = kGreen;
    Rgb plotAreaColour = kLightGrey;
    std::optional<u16> vec;          // the main panel's vector number; nothing: keep it
    std::optional<ChartRange> range; // the chart's fixed Y range; nothing: keep it
};

// Evaluates one value of a slot, added to its `history`, against the set value and tolerance
// its view shows.
SensorDisplay SetDataSensor(SlotHistory& history, const Reading& reading, double setvalue,
                            double tolerance);

// The reset button of a slot: the history and chart buffer emptied, the numerics at 0 with
// their start colours; the vector number and the chart range stay.
SensorDisplay ResetSensorHistory(SlotHistory& history);

} // namespace orvix
