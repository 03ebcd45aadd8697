/*
 * Drives the reference calibration through a fake sensor. Its steps record every power measured
 * and shown, every restore and every confirmation, and they fail on demand. The search tests pin a
 * ten-pass search that starts at 512 and moves by a step that halves on each pass: it rises while
 * the stronger channel reads 3850 or less and falls from 3851 up. The failure tests pin the
 * outcome, message and calibok that each failing exchange leaves, and which later exchanges still
 * run.
 */
#include "calib/RefCalibration.h"

#include <gtest/gtest.h>

#include <vector>

using namespace orvix;

namespace {

using Channels = std::function<ChannelReadings(u16 power)>;

// Which exchanges of a calibration fail.
struct Faults {
    int failingPass = -1; // index of the search pass whose exchange fails
    bool finalAnswers = true;
    bool restoreEchoed = true;
    bool confirmEchoed = true;
};

// A sensor over the reference: its channel readings at a power and its faults. Records what
// the calibration asked of it.
struct FakeSensor {
    explicit FakeSensor(Channels channels, Faults faults = {})
        : channels(std::move(channels)), faults(faults) {}

    Channels channels;
    Faults faults;
    std::vector<u16> measuredAt;
    std::vector<u16> shown;
    int restores = 0;
    std::vector<std::pair<u16, ChannelReadings>> confirmations;

    ReferenceCalibrationSteps steps() {
        ReferenceCalibrationSteps s;
        // A measurement fails once failingPass measurements have been recorded. With 3, powers
        // 512, 768 and 896 pass and the fourth pass fails; the default of -1 never matches.
        s.measure = [this](u16 power) -> std::optional<ChannelReadings> {
            if (static_cast<int>(measuredAt.size()) == faults.failingPass)
                return std::nullopt;
            measuredAt.push_back(power);
            return channels(power);
        };
        s.showPower = [this](u16 power) { shown.push_back(power); };
        s.measureFinal = [this]() -> std::optional<ChannelReadings> {
            if (!faults.finalAnswers)
                return std::nullopt;
            // The final readings are the channels at the last power the search measured.
            return channels(measuredAt.back());
        };
        s.restoreSettings = [this] {
            ++restores;
            return faults.restoreEchoed;
        };
        s.confirm = [this](u16 power, const ChannelReadings& final) {
            confirmations.emplace_back(power, final);
            return faults.confirmEchoed;
        };
        return s;
    }
};

// The power is ignored, so every pass sees the same readings and moves the power the same way.
Channels Fixed(u16 chRef, u16 chDir) {
    return [=](u16) { return ChannelReadings{chRef, chDir}; };
}

// CH_DIR four counts per unit of power, CH_REF a little weaker.
ChannelReadings Proportional(u16 power) {
    return {static_cast<u16>(3 * power), static_cast<u16>(4 * power)};
}

} // namespace

TEST(PowerSearch, ASensorProportionalToPowerIsHalvedTowardTheThreshold) {
    FakeSensor sensor(Proportional);
    const ReferenceResult result = RunReferenceCalibration(sensor.steps());
    // At 960, CH_DIR reads 3840, which is 3850 or less, so the power rises by 32 to 992. There
    // 3968 lowers it by 16 to 976, and so on until 962 reads 3848 and rises by 1 to 963. The tenth
    // pass leaves 963 because the step has halved to 0.
    EXPECT_EQ(sensor.measuredAt,
              (std::vector<u16>{512, 768, 896, 960, 992, 976, 968, 964, 962, 963}));
    EXPECT_EQ(sensor.shown, (std::vector<u16>{768, 896, 960, 992, 976, 968, 964, 962, 963, 963}));
    EXPECT_EQ(result.power, 963);
    EXPECT_EQ(result.lastReading, 4 * 963);
    EXPECT_EQ(result.outcome, ReferenceOutcome::Confirmed);
}

struct SearchCase {
    const char* name;
    u16 chRef;
    u16 chDir;
    u16 power;
    ReferenceOutcome outcome;
};

// Fixed readings: below the threshold every pass raises the power, at or above it every
// pass lowers it; the last reading alone decides whether the power is accepted.
const SearchCase kSearchCases[] = {
    {"always low ends at the ceiling", 1000, 1000, 1000, ReferenceOutcome::NoProperPower},
    {"always high ends at 1", 4095, 4095, 1, ReferenceOutcome::NoProperPower},
    {"3551 accepted", 3551, 3551, 1000, ReferenceOutcome::Confirmed},
    {"3949 accepted", 3949, 3949, 1, ReferenceOutcome::Confirmed},
    {"3550 rejected", 3550, 3550, 1000, ReferenceOutcome::NoProperPower},
    {"3950 rejected", 3950, 3950, 1, ReferenceOutcome::NoProperPower},
    {"3850 raises the power", 3850, 3850, 1000, ReferenceOutcome::Confirmed},
    {"3851 lowers the power", 3851, 3851, 1, ReferenceOutcome::Confirmed},
    {"strong CH_REF decides", 3900, 100, 1, ReferenceOutcome::Confirmed},
    {"strong CH_DIR decides", 100, 3900, 1, ReferenceOutcome::Confirmed},
    {"weak CH_REF beside a rejected CH_DIR", 3900, 3960, 1, ReferenceOutcome::NoProperPower},
    {"weak CH_DIR beside a rejected CH_REF", 3960, 3900, 1, ReferenceOutcome::NoProperPower},
};

TEST(PowerSearch, FixedReadings) {
    for (const SearchCase& c : kSearchCases) {
        SCOPED_TRACE(c.name);
        FakeSensor sensor(Fixed(c.chRef, c.chDir));
        const ReferenceResult result = RunReferenceCalibration(sensor.steps());
        // Ten raises from 512 would reach 1023, which is capped at 1000, and ten lowerings reach
        // 512 - 511 = 1. The last reading is accepted only within 3551 to 3949.
        EXPECT_EQ(result.power, c.power);
        EXPECT_EQ(result.outcome, c.outcome);
        // Ten passes run whether or not the power ends up accepted.
        EXPECT_EQ(sensor.measuredAt.size(), 10u);
    }
}

TEST(PowerSearch, AlwaysLowClimbsToTheCeilingAndStaysThere) {
    FakeSensor sensor(Fixed(0, 0));
    RunReferenceCalibration(sensor.steps());
    // Raises of 256, 128, 64 and 32 reach 992, then 992 + 16 is capped at 1000, and later raises
    // stay at the cap.
    EXPECT_EQ(sensor.shown,
              (std::vector<u16>{768, 896, 960, 992, 1000, 1000, 1000, 1000, 1000, 1000}));
}

TEST(PowerSearch, EqualChannelsGiveTheirCommonReading) {
    // The larger reading wins; on a tie, the shared value comes back.
    EXPECT_EQ(StrongerChannel({3700, 3700}), 3700);
    EXPECT_EQ(StrongerChannel({3701, 3700}), 3701);
    EXPECT_EQ(StrongerChannel({3700, 3701}), 3701);
}

struct FailureCase {
    const char* name;
    Channels channels;
    Faults faults;
    ReferenceOutcome outcome;
    int restores;
    bool confirmed; // command 30 was sent
    u16 calibokAfter;
    QString message;
};

// Every case starts from calibok 1, as an earlier good run on the same page leaves it: a run that
// decides nothing keeps it.
TEST(ReferenceCalibration, FailureDecisions) {
    // Across these cases, a failed search exchange skips the restore. Otherwise settings are
    // restored once before any confirmation, so a failed restore sends none, and no confirmation
    // follows a no-proper-power result.
    const FailureCase cases[] = {
        {"good run", Proportional, {}, ReferenceOutcome::Confirmed, 1, true, 1, kCalibSuccessText},
        {"search exchange fails: nothing put back",
         Proportional,
         {3},
         ReferenceOutcome::SearchFailed,
         0,
         false,
         1,
         {}},
        {"no proper power: put back, cleared",
         Fixed(0, 0),
         {},
         ReferenceOutcome::NoProperPower,
         1,
         false,
         0,
         kNoProperPowerText},
        {"no proper power and restore fails",
         Fixed(0, 0),
         {-1, true, false},
         ReferenceOutcome::RestoreFailed,
         1,
         false,
         0,
         kNoProperPowerText},
        {"final measurement fails: put back, never confirmed",
         Proportional,
         {-1, false},
         ReferenceOutcome::FinalFailed,
         1,
         false,
         1,
         {}},
        {"restore fails after the final measurement",
         Proportional,
         {-1, true, false},
         ReferenceOutcome::RestoreFailed,
         1,
         false,
         1,
         {}},
        {"confirmation not echoed",
         Proportional,
         {-1, true, true, false},
         ReferenceOutcome::ConfirmationFailed,
         1,
         true,
         1,
         {}},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        FakeSensor sensor(c.channels, c.faults);
        const ReferenceResult result = RunReferenceCalibration(sensor.steps());
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_EQ(sensor.restores, c.restores);
        EXPECT_EQ(sensor.confirmations.size(), c.confirmed ? 1u : 0u);
        // value_or(1) reads an unset calibok as the earlier 1, so a case expecting 1 passes
        // whether the run left it unset or set it to 1; the no-proper-power cases must set 0.
        EXPECT_EQ(result.calibok.value_or(1), c.calibokAfter);
        EXPECT_EQ(result.message, c.message);
    }
}

TEST(ReferenceCalibration, AFailedSearchKeepsThePowerOfTheFailedPass) {
    FakeSensor sensor(Proportional, {3});
    const ReferenceResult result = RunReferenceCalibration(sensor.steps());
    // Failing at 960 keeps 960 as the result's power, and nothing is shown after the failed pass.
    EXPECT_EQ(result.power, 960);
    EXPECT_EQ(sensor.shown, (std::vector<u16>{768, 896, 960}));
}

TEST(ReferenceCalibration, ConfirmsThePowerFoundWithTheFinalReadings) {
    FakeSensor sensor(Proportional);
    int finals = 0;
    ReferenceCalibrationSteps steps = sensor.steps();
    steps.measureFinal = [&finals]() -> std::optional<ChannelReadings> {
        ++finals;
        return ChannelReadings{2901, 3852};
    };
    // With only measureFinal replaced, the confirmation must carry the searched power 963 with the
    // final readings 2901 and 3852, not the search's own readings at 963 (2889 and 3852).
    const ReferenceResult result = RunReferenceCalibration(steps);
    EXPECT_EQ(finals, 1);
    ASSERT_EQ(sensor.confirmations.size(), 1u);
    EXPECT_EQ(sensor.confirmations[0].first, 963);
    EXPECT_EQ(sensor.confirmations[0].second.chRef, 2901);
    EXPECT_EQ(sensor.confirmations[0].second.chDir, 3852);
    EXPECT_EQ(result.calibok, 1);
}
