// The live-data histories and the arithmetic of the live-data charts: the four signal
// histories, the tolerance limits drawn beside a value, and the Y ranges of the fixed and
// the automatic scaling of the signal and profile charts. No widgets; the live-data area
// shows what these compute.
#pragma once

#include "base/AppState.h"
#include "protocol/Exchange.h"
#include "protocol/Reading.h"

#include <span>
#include <vector>

namespace orvix {

constexpr int kHistorySamples = 100; // samples per trace shown in a signal chart
constexpr int kHistoryTraces = 3;
constexpr int kHistoryValues = kHistorySamples * kHistoryTraces;

// Values of `source`.
constexpr u16 kSourceNorm = 0;
constexpr u16 kSourceInt = 1;
constexpr u16 kSourceGf = 2;
constexpr u16 kSourceRaw = 3;
constexpr int kSources = 4;

// What the live-data area draws: the four signal histories, the profile record and the
// scaling of the charts. Three interleaved traces per history: sample k occupies 3k, 3k + 1,
// 3k + 2, the newest sample is k = 99. Value, upper and lower limit; rawbuf holds CH_REF,
// CH_DIR, CH_DIF.
struct LiveRecord {
    double normbuf[kHistoryValues] = {};
    double intbuf[kHistoryValues] = {};
    double gfbuf[kHistoryValues] = {};
    double rawbuf[kHistoryValues] = {};
    u16 scale = 0;     // signal charts: 0 fixed, 1 automatic
    u16 scaleprof = 0; // profile chart: 0 fixed, 1 automatic
    ProfileRecord profile;
};

// The scope tool's live record: one scope connection per process, so one record.
LiveRecord& liveRecord();

// The history of `source`; empty for a source outside 0 .. 3.
std::span<double> HistoryOf(u16 source);

// Drops the oldest sample of `history` and appends one of three trace values.
void AppendSample(std::span<double> history, double first, double second, double third);

// The taught row whose band is drawn: the four cells as they stand on the teach table.
struct TeachRow {
    double cells[4] = {};
};

struct Limits {
    double upper = 0;
    double lower = 0;
};

// The band of `source` around the values of `row`; 0 and 0 for the raw channels and for
// any other source. NORM and INT limits are whole numbers, GF limits keep their decimal.
Limits LimitsOf(u16 source, const TeachRow& row);

// The history samples of `reading`: appended to all four histories, with the limits of
// `selected` in the selected source's history and 0 in the others.
void AppendLiveSample(u16 selected, const TeachRow& row, const Reading& reading);

struct YRange {
    double lower = 0;
    double upper = 0;
};

// Y range of the signal chart of `source` (0 .. 3) under `scale`: the source's full scale,
// or the history's smallest and largest value widened by the source's margin.
YRange SignalRange(u16 source, u16 scaling);

// What the profile chart shows under `scaleprof`: the Y range, the points per screen and the
// number of profile points drawn.
struct ProfileView {
    YRange range;
    int pointsPerScreen = 0;
    int points = 0;
};
ProfileView ProfileViewOf(u16 scaling);

// The first `points` values of the profile record as drawn: a point counts only when the
// sensor counts it valid (the first `anzprof`) and it lies within the profile's smallest and
// largest value (`minprof` .. `maxprof`); every other point is NaN, a gap in the line, where
// it would otherwise be drawn as a drop to 0 or a value of an earlier piece.
std::vector<double> ProfilePointsShown(int points);

} // namespace orvix
