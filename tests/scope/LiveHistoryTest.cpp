// The live-data histories, the limit bands and the chart ranges, without panels.
#include "scope/LiveHistory.h"
#include "protocol/Exchange.h"
#include "protocol/ParameterBlock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <ostream>

using namespace orvix;

namespace {

// Sets every slot of a history to one value, so that only the slots a test plants afterwards stand
// out from it.
void Fill(std::span<double> history, double value) {
    std::fill(history.begin(), history.end(), value);
}

// The history starts as 0, 1, 2, … and one sample is three values. Appending 1000, 1001, 1002
// shifts everything three places toward index 0, so the values 0, 1 and 2 fall out. The former
// last value, kHistoryValues - 1, now sits just before the new triplet.
TEST(LiveHistory, AnAppendedSampleIsNewestAndTheOldestDropsOut) {
    double history[kHistoryValues] = {};
    for (int k = 0; k < kHistoryValues; ++k)
        history[k] = k;
    AppendSample(history, 1000, 1001, 1002);
    EXPECT_EQ(history[0], 3); // the oldest sample (0, 1, 2) is gone
    EXPECT_EQ(history[kHistoryValues - 4], kHistoryValues - 1);
    EXPECT_EQ(history[kHistoryValues - 3], 1000);
    EXPECT_EQ(history[kHistoryValues - 2], 1001);
    EXPECT_EQ(history[kHistoryValues - 1], 1002);
}

// One teach row's four cells and the source that picks which pair of them gives the limits, with
// the upper and lower limit expected from LimitsOf.
struct LimitCase {
    u16 source;
    double cells[4];
    double upper, lower;
};

// Lets gtest name a failing parameter by its inputs; the expected limits are left out.
void PrintTo(const LimitCase& c, std::ostream* out) {
    *out << "source " << c.source << ", cells " << c.cells[0] << " " << c.cells[1] << " "
         << c.cells[2] << " " << c.cells[3];
}

class Limit : public ::testing::TestWithParam<LimitCase> {};

// Copies the case's four cells into a TeachRow and checks that LimitsOf returns that row's limits
// for the source.
TEST_P(Limit, OfTheSelectedRow) {
    const LimitCase& c = GetParam();
    TeachRow row;
    std::copy(std::begin(c.cells), std::end(c.cells), row.cells);
    const Limits limits = LimitsOf(c.source, row);
    EXPECT_DOUBLE_EQ(limits.upper, c.upper);
    EXPECT_DOUBLE_EQ(limits.lower, c.lower);
}

// Norm uses cells 0 and 1 as value and tolerance: 500 ± 25 gives 525 and 475, the upper is held at
// 1000 and the lower at 0. 500.9 + 25.9 = 526.8 becomes 526 and 500.9 - 25.9 gives 475, so norm
// limits are cut toward zero. Int uses cells 2 and 3 (1800 ± 100 gives 1900 and 1700) and caps at
// 4095. Gf keeps fractions, has no cap and is floored at 0.0. Raw and an unknown source such as 7
// give 0 and 0.
INSTANTIATE_TEST_SUITE_P(
    Sources, Limit,
    ::testing::Values(LimitCase{kSourceNorm, {500, 25, 0, 0}, 525, 475},
                      LimitCase{kSourceNorm, {990, 25, 0, 0}, 1000, 965},    // capped at 1000
                      LimitCase{kSourceNorm, {10, 25, 0, 0}, 35, 0},         // raised to 0
                      LimitCase{kSourceNorm, {500.9, 25.9, 0, 0}, 526, 475}, // toward zero
                      LimitCase{kSourceNorm, {65535, 65535, 0, 0}, 1000, 0}, // no wrap round
                      LimitCase{kSourceInt, {0, 0, 1800, 100}, 1900, 1700},
                      LimitCase{kSourceInt, {0, 0, 4050, 100}, 4095, 3950}, // capped at 4095
                      LimitCase{kSourceGf, {1.5, 2.0, 0, 0}, 3.5, 0.0},     // raised to 0.0
                      LimitCase{kSourceGf, {87.6, 2.0, 0, 0}, 89.6, 85.6},  // keeps decimals
                      LimitCase{kSourceGf, {300, 20, 0, 0}, 320, 280},      // no cap
                      LimitCase{kSourceRaw, {500, 25, 1800, 100}, 0, 0},
                      LimitCase{7, {500, 25, 1800, 100}, 0, 0}));

// One AppendLiveSample pushes a triplet into every history of the shared live record. Norm gets
// reading, upper and lower, int gets reading and two zeros, gf gets the reading then a zero, and
// raw gets chRef, chDir and chDif. Only the selected source's history carries limits. The second
// call selects int, so norm's limits become 0 and int's become 1700 ± 100.
TEST(LiveHistory, EveryFrameFeedsEveryHistoryWithLimitsOnlyForTheSelectedSource) {
    Reading reading;
    reading.norm = 512;
    reading.intensity = 1800;
    reading.gf = 87.6;
    reading.chRef = 3000;
    reading.chDir = 1200;
    reading.chDif = 2400;
    const TeachRow row{{500, 25, 1700, 100}};
    AppendLiveSample(kSourceNorm, row, reading);
    // Index of the first value of the newest triplet.
    const int newest = kHistoryValues - 3;
    EXPECT_EQ(liveRecord().normbuf[newest], 512);
    EXPECT_EQ(liveRecord().normbuf[newest + 1], 525);
    EXPECT_EQ(liveRecord().normbuf[newest + 2], 475);
    EXPECT_EQ(liveRecord().intbuf[newest], 1800);
    EXPECT_EQ(liveRecord().intbuf[newest + 1], 0);
    EXPECT_EQ(liveRecord().intbuf[newest + 2], 0);
    EXPECT_DOUBLE_EQ(liveRecord().gfbuf[newest], 87.6);
    EXPECT_EQ(liveRecord().gfbuf[newest + 1], 0);
    EXPECT_EQ(liveRecord().rawbuf[newest], 3000);
    EXPECT_EQ(liveRecord().rawbuf[newest + 1], 1200);
    EXPECT_EQ(liveRecord().rawbuf[newest + 2], 2400);

    AppendLiveSample(kSourceInt, row, reading);
    EXPECT_EQ(liveRecord().normbuf[newest + 1], 0);
    EXPECT_EQ(liveRecord().intbuf[newest + 1], 1800);
    EXPECT_EQ(liveRecord().intbuf[newest + 2], 1600);
    // The first call's norm upper limit, once at newest + 1, moved back three values to newest -
    // 2.
    EXPECT_EQ(liveRecord().normbuf[newest - 2], 525); // the earlier sample moved one place
}

// Scaling 0 asks for the source's fixed chart range and scaling 1 for one fitted to the history;
// lower and upper are the expected range.
struct RangeCase {
    u16 source;
    u16 scaling;
    double lowest, highest; // the history holds values between these
    double lower, upper;
};

void PrintTo(const RangeCase& c, std::ostream* out) {
    *out << "source " << c.source << ", scaling " << c.scaling << ", values " << c.lowest << " .. "
         << c.highest;
}

class SignalScaling : public ::testing::TestWithParam<RangeCase> {};

// The history is filled with the midpoint and only slots 10 and 200 hold the extremes, so a fitted
// range can only come from those two values.
TEST_P(SignalScaling, RangeOfTheHistory) {
    const RangeCase& c = GetParam();
    std::span<double> history = HistoryOf(c.source);
    Fill(history, (c.lowest + c.highest) / 2);
    history[10] = c.lowest;
    history[200] = c.highest;
    const YRange range = SignalRange(c.source, c.scaling);
    EXPECT_DOUBLE_EQ(range.lower, c.lower);
    EXPECT_DOUBLE_EQ(range.upper, c.upper);
}

// With scaling 0 the ranges are fixed: norm 0..1000, int and raw 0..4096, gf 0..200. With scaling
// 1 the expected ranges pad the extremes by 25 for int and raw, 15 for norm and 3 for gf. For int
// 10 - 25 = -15, which is raised to 0. In the last raw case every value exceeds 10000, so the
// lower bound is 10000 - 25 = 9975.
INSTANTIATE_TEST_SUITE_P(
    Sources, SignalScaling,
    ::testing::Values(
        RangeCase{kSourceNorm, 0, 400, 600, 0, 1000}, RangeCase{kSourceInt, 0, 1000, 2000, 0, 4096},
        RangeCase{kSourceGf, 0, 80, 90, 0, 200}, RangeCase{kSourceRaw, 0, 1000, 2000, 0, 4096},
        RangeCase{kSourceInt, 1, 1000, 2000, 975, 2025},
        RangeCase{kSourceInt, 1, 10, 2000, 0, 2025}, // raised to 0
        RangeCase{kSourceNorm, 1, 400, 600, 385, 615}, RangeCase{kSourceGf, 1, 80, 90.5, 77, 93.5},
        RangeCase{kSourceRaw, 1, 1000, 4000, 975, 4025},
        // Only values above the start of the search: it keeps 10000.
        RangeCase{kSourceRaw, 1, 20000, 30000, 9975, 30025}));

// Source 4 gets an empty span from HistoryOf, and SignalRange returns 0..0 for it even when the
// range is fitted.
TEST(LiveHistory, ASourceOutsideTheFourHasNoRange) {
    EXPECT_TRUE(HistoryOf(4).empty());
    const YRange range = SignalRange(4, 1);
    EXPECT_EQ(range.lower, 0);
    EXPECT_EQ(range.upper, 0);
}

// The three profile-record words to set, and the range and point counts ProfileViewOf should
// derive from them under the scaling.
struct ProfileCase {
    u16 scaling;
    u16 minWord, maxWord, count;
    double lower, upper;
    int pointsPerScreen, points;
};

void PrintTo(const ProfileCase& c, std::ostream* out) {
    *out << "scaling " << c.scaling << ", words " << c.minWord << " .. " << c.maxWord << ", "
         << c.count << " points";
}

class ProfileScaling : public ::testing::TestWithParam<ProfileCase> {};

// Writes the words straight into the shared profile record, then reads the view that ProfileViewOf
// computes from them.
TEST_P(ProfileScaling, ViewOfTheProfileRecord) {
    const ProfileCase& c = GetParam();
    liveRecord().profile.minprof = c.minWord;
    liveRecord().profile.maxprof = c.maxWord;
    liveRecord().profile.anzprof = c.count;
    const ProfileView view = ProfileViewOf(c.scaling);
    EXPECT_DOUBLE_EQ(view.range.lower, c.lower);
    EXPECT_DOUBLE_EQ(view.range.upper, c.upper);
    EXPECT_EQ(view.pointsPerScreen, c.pointsPerScreen);
    EXPECT_EQ(view.points, c.points);
}

// A point is drawn only when the sensor counts it and it lies within the profile's smallest
// and largest value; the rest are gaps (NaN), never a drop to 0 or a point of an earlier piece.
TEST(ProfilePointsTest, OnlyValidPointsAreDrawn) {
    // Clears the whole buffer, so every slot past the seven planted ones holds 0 no matter what
    // ran earlier.
    std::fill(std::begin(liveRecord().profile.profileBuf),
              std::end(liveRecord().profile.profileBuf), 0.0);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double value;
        double shown;
    } points[] = {
        {45.0, 45.0},              // the smallest value
        {46.2, 46.2},              // the largest
        {80.0, nan},               // above the largest: left over from an earlier piece
        {0.0, nan},                // below the smallest
        {45.5, 45.5}, {47.0, nan}, // beyond the count: not a point of this piece
        {0.0, nan},
    };
    for (std::size_t i = 0; i < std::size(points); ++i)
        liveRecord().profile.profileBuf[i] = points[i].value;
    // The words 450 and 462 stand for 45.0 and 46.2, matching the smallest and largest points. A
    // count of 5 covers slots 0..4, so 45.5 in slot 4 is drawn and 47.0 in slot 5 is not.
    liveRecord().profile.minprof = 450;
    liveRecord().profile.maxprof = 462;
    liveRecord().profile.anzprof = 5;
    // Asks for exactly seven points; the result must be that long, one entry per slot.
    const std::vector<double> shown = ProfilePointsShown(static_cast<int>(std::size(points)));
    ASSERT_EQ(shown.size(), std::size(points));
    for (std::size_t i = 0; i < std::size(points); ++i) {
        SCOPED_TRACE(i);
        // NaN never compares equal, so gaps are checked with isnan instead of EXPECT_DOUBLE_EQ.
        if (std::isnan(points[i].shown))
            EXPECT_TRUE(std::isnan(shown[i])) << shown[i];
        else
            EXPECT_DOUBLE_EQ(shown[i], points[i].shown);
    }
    // With a count of 0, every point of the full buffer becomes a gap.
    liveRecord().profile.anzprof = 0;
    EXPECT_TRUE(std::ranges::all_of(ProfilePointsShown(kProfilePoints),
                                    [](double point) { return std::isnan(point); }));
    // Clears the buffer again so these planted values do not stay in the shared record.
    std::fill(std::begin(liveRecord().profile.profileBuf),
              std::end(liveRecord().profile.profileBuf), 0.0);
}

// With scaling 1 the range is min/10 - 3 .. max/10 + 3, floored at 0: 20 and 450 give 0..48, and
// 500 and 900 give 47..93. The swapped words 900 and 10 give 87 and 4, which are put in order as
// 4..87. With scaling 1, pointsPerScreen is the point count plus 2. Scaling 0 gives 0..200 with
// 151 and 150. A count of 999 is held at the buffer's 150 points.
INSTANTIATE_TEST_SUITE_P(Scalings, ProfileScaling,
                         ::testing::Values(ProfileCase{1, 20, 450, 120, 0.0, 48.0, 122, 120},
                                           ProfileCase{1, 500, 900, 150, 47.0, 93.0, 152, 150},
                                           ProfileCase{1, 900, 10, 80, 4.0, 87.0, 82,
                                                       80}, // swapped
                                           ProfileCase{0, 20, 450, 120, 0.0, 200.0, 151, 150},
                                           // A count beyond the buffer draws the buffer.
                                           ProfileCase{1, 20, 450, 999, 0.0, 48.0, 152, 150}));

} // namespace
