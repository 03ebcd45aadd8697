#include "scope/LiveHistory.h"

#include "protocol/Exchange.h"
#include "protocol/ParameterBlock.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace orvix {

LiveRecord& liveRecord() {
    static LiveRecord record;
    return record;
}

namespace {

struct SourceScale {
    double fullScale; // fixed Y range 0 .. fullScale
    double margin;    // added below and above the values under automatic scaling
};
constexpr SourceScale kSourceScales[kSources] = {
    {1000, 15}, // NORM
    {4096, 25}, // INT
    {200, 3},   // GF
    {4096, 25}, // RAW
};

// Upper limits of the whole-number bands: NORM runs to 1000, INT is a 12-bit value.
constexpr int kNormCap = 1000;
constexpr int kIntCap = 4095;

// The automatic range starts from these, so a history holding only larger values keeps
// 10000 as its smallest value.
constexpr double kAutoStartLowest = 10000.0;
constexpr double kAutoStartHighest = 0.0;

// The profile points are tenths; the automatic range widens them by 3 units of GF.
constexpr double kProfileMargin = 3.0;
constexpr double kProfileFullScale = 200.0;

// A sum of two cells as the signed 16-bit whole number the band is drawn with. Sums beyond
// that range (cells run to 65535) are held at its ends instead of wrapping round, which
// would draw a band of huge cells at the bottom of the chart.
int WholeLimit(double value) {
    constexpr double lowest = std::numeric_limits<i16>::min();
    constexpr double highest = std::numeric_limits<i16>::max();
    return static_cast<int>(std::trunc(std::clamp(value, lowest, highest)));
}

Limits WholeBand(double value, double tolerance, int cap) {
    return {static_cast<double>(std::min(WholeLimit(value + tolerance), cap)),
            static_cast<double>(std::max(WholeLimit(value - tolerance), 0))};
}

} // namespace

std::span<double> HistoryOf(u16 source) {
    LiveRecord& live = liveRecord();
    switch (source) {
    case kSourceNorm:
        return live.normbuf;
    case kSourceInt:
        return live.intbuf;
    case kSourceGf:
        return live.gfbuf;
    case kSourceRaw:
        return live.rawbuf;
    default:
        return {};
    }
}

void AppendSample(std::span<double> history, double first, double second, double third) {
    const size_t kept = history.size() - kHistoryTraces;
    std::memmove(history.data(), history.data() + kHistoryTraces, kept * sizeof(double));
    history[kept] = first;
    history[kept + 1] = second;
    history[kept + 2] = third;
}

Limits LimitsOf(u16 source, const TeachRow& row) {
    const double* c = row.cells;
    switch (source) {
    case kSourceNorm:
        return WholeBand(c[0], c[1], kNormCap);
    case kSourceInt:
        return WholeBand(c[2], c[3], kIntCap);
    case kSourceGf:
        return {c[0] + c[1], std::max(c[0] - c[1], 0.0)};
    default:
        return {};
    }
}

void AppendLiveSample(u16 selected, const TeachRow& row, const Reading& reading) {
    auto limits = [&](u16 source) { return source == selected ? LimitsOf(source, row) : Limits{}; };
    const Limits norm = limits(kSourceNorm);
    const Limits intensity = limits(kSourceInt);
    const Limits gf = limits(kSourceGf);
    LiveRecord& live = liveRecord();
    AppendSample(live.normbuf, reading.norm, norm.upper, norm.lower);
    AppendSample(live.intbuf, reading.intensity, intensity.upper, intensity.lower);
    AppendSample(live.gfbuf, reading.gf, gf.upper, gf.lower);
    AppendSample(live.rawbuf, reading.chRef, reading.chDir, reading.chDif);
}

YRange SignalRange(u16 source, u16 scaling) {
    if (source >= kSources)
        return {};
    const SourceScale& s = kSourceScales[source];
    if (scaling == 0)
        return {0, s.fullScale};
    double lowest = kAutoStartLowest;
    double highest = kAutoStartHighest;
    for (double value : HistoryOf(source)) {
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);
    }
    return {std::max(lowest - s.margin, 0.0), highest + s.margin};
}

ProfileView ProfileViewOf(u16 scaling) {
    if (scaling == 0)
        return {{0, kProfileFullScale}, kProfilePoints + 1, kProfilePoints};
    // A count beyond the buffer comes from a garbled reply; only the buffer can be drawn.
    const ProfileRecord& profile = liveRecord().profile;
    const int points = std::min<int>(profile.anzprof, kProfilePoints);
    YRange range{std::max(profile.minprof / 10.0 - kProfileMargin, 0.0),
                 profile.maxprof / 10.0 + kProfileMargin};
    if (range.upper < range.lower)
        std::swap(range.upper, range.lower);
    return {range, points + 2, points};
}

std::vector<double> ProfilePointsShown(int points) {
    const ProfileRecord& profile = liveRecord().profile;
    const double* profileBuf = profile.profileBuf;
    const int valid = std::min<int>({profile.anzprof, kProfilePoints, points});
    const auto [low, high] = std::minmax(profile.minprof, profile.maxprof);
    std::vector<double> shown(static_cast<std::size_t>(std::max(points, 0)),
                              std::numeric_limits<double>::quiet_NaN());
    for (int i = 0; i < valid; ++i) {
        const long word = std::lround(profileBuf[i] * 10.0);
        if (word >= low && word <= high)
            shown[static_cast<std::size_t>(i)] = profileBuf[i];
    }
    return shown;
}

} // namespace orvix
