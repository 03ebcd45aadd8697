/*
 * Checks SetDataSensor and ResetSensorHistory against per-slot SlotHistory records held by the
 * fixture. Each SetDataSensor call takes one Reading with a set value and a tolerance, updates
 * that slot's history and returns a SensorDisplay. The tests read both the history buffers and the
 * returned display. A table of single values and short series fixes the statistics, colours and
 * chart range. Further tests cover buffer order, the cap at kHistoryLength, judging the history
 * again after a tolerance change, keeping slots apart, and reset.
 */
#include "monitor/SensorEvaluation.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

using namespace orvix;

namespace {

// Only gf, pp and vec are set; any other Reading members keep their default values.
Reading ReadingOf(double gf, double pp, u16 vec) {
    Reading reading;
    reading.gf = gf;
    reading.pp = pp;
    reading.vec = vec;
    return reading;
}

class SensorEvaluationTest : public ::testing::Test {
protected:
    // Sized kSensorSlots + 1 so tests index it by slot number directly; no test here feeds element
    // 0.
    std::vector<SlotHistory> history = std::vector<SlotHistory>(kSensorSlots + 1);

    // Evaluates the values in order on slot n; returns the last display.
    SensorDisplay Feed(int n, const std::vector<double>& values, double setvalue,
                       double tolerance) {
        SensorDisplay display;
        // pp is always gf / 10 and vec is always 3, so the table can check pp and vec without
        // listing them; an empty list returns a default-constructed display.
        for (const double gf : values)
            display = SetDataSensor(history[n], ReadingOf(gf, gf / 10.0, 3), setvalue, tolerance);
        return display;
    }

    // The asserts inside the loops stop at the first nonzero element, so one bad buffer reports
    // once rather than once per element.
    void ExpectEmpty(int n) {
        EXPECT_EQ(history[n].anzDataSens, 0) << n;
        for (const double value : history[n].gfBufSens)
            ASSERT_EQ(value, 0.0) << n;
        for (const double value : history[n].gfTolBufSens)
            ASSERT_EQ(value, 0.0) << n;
    }
};

// One row of the table: the values fed in order, the set value and tolerance, and the display
// expected after the last value. The expected range lies 2 below the lowest and 2 above the
// highest stored value or limit: 60 against 50 ± 5 gives 43..62. The lower limit stops at 0, so
// set value 2 with tolerance 5 gives −2..9. A largest value of 0 still yields a maximum of 2.
struct EvaluationCase {
    const char* what;
    std::vector<double> values;
    double setvalue;
    double tolerance;
    double mean;
    double stdDev;
    double percentOut;
    Rgb gfColour;
    Rgb meanColour;
    double rangeMinimum;
    double rangeMaximum;
};

// Lets gtest name a failing case by its description instead of dumping its bytes.
void PrintTo(const EvaluationCase& c, std::ostream* os) {
    *os << c.what;
}

class EvaluationTable : public SensorEvaluationTest,
                        public ::testing::WithParamInterface<EvaluationCase> {};

// Every case runs on slot 2 of a fresh fixture, so the stored count equals the number of values
// fed. The plot area is expected light grey exactly when the mean colour is green, and red
// otherwise.
TEST_P(EvaluationTable, ShowsTheExpectedResults) {
    const EvaluationCase& c = GetParam();
    const SensorDisplay d = Feed(2, c.values, c.setvalue, c.tolerance);
    EXPECT_EQ(history[2].anzDataSens, static_cast<int>(c.values.size())) << c.what;
    EXPECT_DOUBLE_EQ(d.gf, c.values.back()) << c.what;
    EXPECT_DOUBLE_EQ(d.pp, c.values.back() / 10.0) << c.what;
    EXPECT_EQ(d.vec, u16{3}) << c.what;
    EXPECT_DOUBLE_EQ(d.mean, c.mean) << c.what;
    EXPECT_DOUBLE_EQ(d.stdDev, c.stdDev) << c.what;
    EXPECT_DOUBLE_EQ(d.percentOut, c.percentOut) << c.what;
    EXPECT_EQ(d.gfColour, c.gfColour) << c.what;
    EXPECT_EQ(d.meanColour, c.meanColour) << c.what;
    EXPECT_EQ(d.plotAreaColour, c.meanColour == kGreen ? kLightGrey : kRed) << c.what;
    ASSERT_TRUE(d.range) << c.what;
    EXPECT_DOUBLE_EQ(d.range->minimum, c.rangeMinimum) << c.what;
    EXPECT_DOUBLE_EQ(d.range->maximum, c.rangeMaximum) << c.what;
}

// Limits are inclusive: 45 and 55 against 50 ± 5 stay green, while 44.9 and 55.1 turn red. stdDev
// divides by n − 1: for 10 and 12 the squared deviations sum to 2, divided by 1, giving √2. For
// 50, 50, 58 the mean 158/3 ≈ 52.7 is inside the limits, so the mean stays green although the last
// value is red and one value in three is out. For 50, 50, 50, 70 the mean 55 sits exactly on the
// limit and stays green, with squares 300 / 3 giving 10.
INSTANTIATE_TEST_SUITE_P(
    EdgeCases, EvaluationTable,
    ::testing::Values(
        EvaluationCase{
            "a first value inside", {50.0}, 50.0, 5.0, 50.0, 0.0, 0.0, kGreen, kGreen, 43.0, 57.0},
        EvaluationCase{
            "a first value outside", {60.0}, 50.0, 5.0, 60.0, 0.0, 100.0, kRed, kRed, 43.0, 62.0},
        EvaluationCase{"the upper limit is good",
                       {55.0},
                       50.0,
                       5.0,
                       55.0,
                       0.0,
                       0.0,
                       kGreen,
                       kGreen,
                       43.0,
                       57.0},
        EvaluationCase{"the lower limit is good",
                       {45.0},
                       50.0,
                       5.0,
                       45.0,
                       0.0,
                       0.0,
                       kGreen,
                       kGreen,
                       43.0,
                       57.0},
        EvaluationCase{"just above the upper limit",
                       {55.1},
                       50.0,
                       5.0,
                       55.1,
                       0.0,
                       100.0,
                       kRed,
                       kRed,
                       43.0,
                       57.1},
        EvaluationCase{"just below the lower limit",
                       {44.9},
                       50.0,
                       5.0,
                       44.9,
                       0.0,
                       100.0,
                       kRed,
                       kRed,
                       42.9,
                       57.0},
        EvaluationCase{"two values: the sample standard deviation",
                       {10.0, 12.0},
                       11.0,
                       5.0,
                       11.0,
                       std::sqrt(2.0),
                       0.0,
                       kGreen,
                       kGreen,
                       4.0,
                       18.0},
        EvaluationCase{"one of three out",
                       {50.0, 50.0, 58.0},
                       50.0,
                       5.0,
                       158.0 / 3.0,
                       std::sqrt(64.0 / 3.0),
                       100.0 / 3.0,
                       kRed,
                       kGreen,
                       43.0,
                       60.0},
        EvaluationCase{"a red value with a mean on the limit",
                       {50.0, 50.0, 50.0, 70.0},
                       50.0,
                       5.0,
                       55.0,
                       10.0,
                       25.0,
                       kRed,
                       kGreen,
                       43.0,
                       72.0},
        EvaluationCase{"a tolerance above the set value: lower limit 0",
                       {0.0},
                       2.0,
                       5.0,
                       0.0,
                       0.0,
                       0.0,
                       kGreen,
                       kGreen,
                       -2.0,
                       9.0},
        EvaluationCase{"the range scan starts from 0 for the largest value",
                       {0.0},
                       0.0,
                       0.0,
                       0.0,
                       0.0,
                       0.0,
                       kGreen,
                       kGreen,
                       -2.0,
                       2.0}));

// gfBufSens keeps the newest value at index 0. gfTolBufSens keeps (value, upper limit, lower
// limit) triples with the newest at the end: 42.5 against 40 ± 1 lands as 42.5, 41, 39 in the last
// three places.
TEST_F(SensorEvaluationTest, TheFirstValueFillsTheNewestPlaces) {
    SetDataSensor(history[5], ReadingOf(42.5, 1.5, 7), 40.0, 1.0);
    EXPECT_EQ(history[5].anzDataSens, 1);
    EXPECT_EQ(history[5].gfBufSens[0], 42.5);
    EXPECT_EQ(history[5].gfBufSens[1], 0.0);
    EXPECT_EQ(history[5].gfTolBufSens[kChartBufferLength - 3], 42.5);
    EXPECT_EQ(history[5].gfTolBufSens[kChartBufferLength - 2], 41.0);
    EXPECT_EQ(history[5].gfTolBufSens[kChartBufferLength - 1], 39.0);
    EXPECT_EQ(history[5].gfTolBufSens[kChartBufferLength - 4], 0.0);
}

// Feeds kHistoryLength + 1 values with limits so wide that none is out; the lower limit 500 − 1000
// stops at 0. After the overflow, value 1 is gone from both buffers and the mean is that of
// 2..1001. The range runs from 0 − 2 to the upper limit 1500 + 2.
TEST_F(SensorEvaluationTest, The1001stValueKeepsTheCountAndDropsTheOldest) {
    std::vector<double> values;
    for (int i = 1; i <= kHistoryLength + 1; ++i)
        values.push_back(i);
    const SensorDisplay d = Feed(8, values, 500.0, 1000.0);
    EXPECT_EQ(history[8].anzDataSens, kHistoryLength);
    EXPECT_EQ(history[8].gfBufSens[0], 1001.0);
    EXPECT_EQ(history[8].gfBufSens[kHistoryLength - 1], 2.0);
    EXPECT_EQ(history[8].gfTolBufSens[0], 2.0); // the oldest triple is now the second value's
    EXPECT_EQ(history[8].gfTolBufSens[1], 1500.0);
    EXPECT_EQ(history[8].gfTolBufSens[2], 0.0);
    EXPECT_EQ(history[8].gfTolBufSens[kChartBufferLength - 3], 1001.0);
    EXPECT_DOUBLE_EQ(d.mean, (2.0 + 1001.0) / 2.0);
    ASSERT_TRUE(d.range);
    EXPECT_DOUBLE_EQ(d.range->minimum, -2.0);
    EXPECT_DOUBLE_EQ(d.range->maximum, 1502.0);
}

// The two calls store the triples 50/60/40 and 80/81/79. The range takes 40 from the older triple
// and 81 from the newer one, each widened by 2, so earlier limits stay in view after the set value
// changes.
TEST_F(SensorEvaluationTest, TheRangeCoversTheLimitsOfEveryStoredTriple) {
    Feed(1, {50.0}, 50.0, 10.0);
    const SensorDisplay d = Feed(1, {80.0}, 80.0, 1.0);
    ASSERT_TRUE(d.range);
    EXPECT_DOUBLE_EQ(d.range->minimum, 38.0);
    EXPECT_DOUBLE_EQ(d.range->maximum, 83.0);
}

// The four values 58..61 all lie above 50 + 2. With tolerance 12 all five values count as inside
// and percentOut falls to 0, so the whole history is judged against the current limits, not the
// limits stored with each value.
TEST_F(SensorEvaluationTest, ARaisedToleranceJudgesTheWholeHistoryAgain) {
    const SensorDisplay red = Feed(3, {58.0, 59.0, 60.0, 61.0}, 50.0, 2.0);
    EXPECT_EQ(red.meanColour, kRed) << "every value is out";
    EXPECT_DOUBLE_EQ(red.percentOut, 100.0);
    const SensorDisplay green = Feed(3, {50.0}, 50.0, 12.0);
    EXPECT_EQ(green.meanColour, kGreen);
    EXPECT_EQ(green.plotAreaColour, kLightGrey);
    EXPECT_DOUBLE_EQ(green.percentOut, 0.0);
}

// Slot 1's two values must not leak into slot 2, whose first mean is exactly 30; slot 1 keeps 20
// as its newest value.
TEST_F(SensorEvaluationTest, SlotsKeepTheirOwnHistories) {
    Feed(1, {10.0, 20.0}, 15.0, 5.0);
    const SensorDisplay d = Feed(2, {30.0}, 30.0, 1.0);
    EXPECT_DOUBLE_EQ(d.mean, 30.0);
    EXPECT_EQ(history[1].anzDataSens, 2);
    EXPECT_EQ(history[2].anzDataSens, 1);
    EXPECT_EQ(history[1].gfBufSens[0], 20.0);
}

// Slot 6 is filled so the test can show that the reset leaves other slots alone. The returned
// display carries zeros and the start colours and leaves vec and range empty.
TEST_F(SensorEvaluationTest, TheResetButtonEmptiesOneSlotAndShowsZerosInStartColours) {
    Feed(4, {10.0, 99.0}, 50.0, 1.0);
    Feed(6, {10.0}, 10.0, 1.0);
    const SensorDisplay d = ResetSensorHistory(history[4]);
    ExpectEmpty(4);
    EXPECT_EQ(history[6].anzDataSens, 1);
    EXPECT_EQ(d.gf, 0.0);
    EXPECT_EQ(d.pp, 0.0);
    EXPECT_EQ(d.mean, 0.0);
    EXPECT_EQ(d.stdDev, 0.0);
    EXPECT_EQ(d.percentOut, 0.0);
    EXPECT_EQ(d.gfColour, kGreen);
    EXPECT_EQ(d.meanColour, kGreen);
    EXPECT_EQ(d.plotAreaColour, kLightGrey);
    EXPECT_FALSE(d.vec) << "the vector number keeps its value";
    EXPECT_FALSE(d.range) << "the chart keeps its range";

    // A value after the reset is judged alone: 33 against 50 ± 1 gives mean 33, deviation 0 and
    // 100 % out, with nothing left of 10 and 99.
    const SensorDisplay first = Feed(4, {33.0}, 50.0, 1.0);
    EXPECT_EQ(history[4].anzDataSens, 1);
    EXPECT_DOUBLE_EQ(first.mean, 33.0);
    EXPECT_DOUBLE_EQ(first.stdDev, 0.0);
    EXPECT_DOUBLE_EQ(first.percentOut, 100.0);
}

} // namespace
