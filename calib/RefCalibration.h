// The reference calibration against a gloss target of 100 units: a ten-pass search for the
// transmitter power at which the stronger raw channel reads close to 3851, a final averaged
// measurement when the last reading of the search lies in the accepted window, the settings
// put back, and the confirmation that stores the power and the two readings in the sensor.
// The exchanges with the sensor are passed in as steps, so the decisions run the same
// against a sensor, the simulator or a table of readings.
#pragma once

#include "base/AppState.h"

#include <QString>
#include <functional>
#include <optional>

namespace orvix {

// Parameter settings of the calibration (the other parameters keep their values).
struct CalibSettings {
    u16 pmod;
    u16 average;
    u16 evalmode;
    u16 trigger;
};

constexpr CalibSettings kSearchSettings{0, 4096, 1, 0}; // STAT, evaluation on GF, CONT
constexpr u16 kSearchStartPower = 512;
constexpr int kSearchPasses = 10;
constexpr u16 kSearchThreshold = 3851; // a reading at or above it lowers the power
constexpr u16 kPowerCeiling = 1000;
constexpr u16 kAcceptedLow = 3551; // last reading of the search, both ends accepted
constexpr u16 kAcceptedHigh = 3949;
constexpr double kSearchSettlingSeconds = 0.4; // before each reading of the search
constexpr u16 kFinalAverage = 32768;
constexpr double kFinalSettlingSeconds = 2.0; // before the final measurement

extern const QString kCalibSuccessText;  // after an echoed confirmation ("ATTENTION!")
extern const QString kNoProperPowerText; // last reading outside the window ("ATTENTION!")

// The two raw channels of one data frame.
struct ChannelReadings {
    u16 chRef = 0;
    u16 chDir = 0;
};

// The reading the search steers by: CH_REF when it is the greater, otherwise CH_DIR.
u16 StrongerChannel(const ChannelReadings& readings);

bool InAcceptedWindow(u16 reading);

// One pass at `power`: the search settings with this power sent and echoed, the settling
// wait, one data frame. Empty when an exchange failed (its timeout handling has run).
using MeasureAtPower = std::function<std::optional<ChannelReadings>(u16 power)>;

// Shows the power reached after a pass on the calibration and parameter pages.
using ShowPower = std::function<void(u16 power)>;

struct PowerSearchResult {
    bool measured;   // false when an exchange failed and the search ended at once
    u16 power;       // power of the last pass (the one that failed, when one did)
    u16 lastReading; // stronger channel of the last pass; 0 when it failed
};

// The ten passes. Each pass measures at the current power and moves it by half the step
// base (512 at first, halved after every pass) against the threshold, never above the
// ceiling; the tenth pass moves it by 0, so its reading is that of the final power.
PowerSearchResult RunPowerSearch(const MeasureAtPower& measure, const ShowPower& showPower);

// The exchanges of a calibration; every step must be set.
struct ReferenceCalibrationSteps {
    MeasureAtPower measure;
    ShowPower showPower;
    // `average` 32768 sent and echoed, the long settling wait, one data frame; empty when
    // an exchange failed.
    std::function<std::optional<ChannelReadings>()> measureFinal;
    // The saved pmod, average, evalmode and trigger put back (the power keeps the value
    // found), shown and sent; false when the echo failed.
    std::function<bool()> restoreSettings;
    // Command 30 carrying the power and the final readings; false when the frame was not
    // written completely or not echoed.
    std::function<bool(u16 power, const ChannelReadings& final)> confirm;
};

enum class ReferenceOutcome {
    Confirmed,          // the sensor stored power and readings
    SearchFailed,       // an exchange of the search failed; nothing was put back
    NoProperPower,      // last reading outside the window; settings put back
    FinalFailed,        // the final measurement failed; settings put back, not confirmed
    RestoreFailed,      // the settings were not echoed; not confirmed
    ConfirmationFailed, // command 30 not echoed; no success
};

struct ReferenceResult {
    ReferenceOutcome outcome;
    u16 power;       // power reached by the search
    u16 lastReading; // stronger channel of the last pass of the search
    QString message; // text of the "ATTENTION!" popup to show; empty for none
    // `calibok`, when this run decided it: 1 when the final measurement succeeded and the
    // calibration may be confirmed, 0 when no proper power was found. Empty when the run
    // decided nothing (a failed search or final measurement): it stays as it was.
    std::optional<u16> calibok;
};

// Search, final measurement, restoring and confirmation, with the decisions of every
// failure. The confirmation is sent only after this run's own final measurement: a
// `calibok` left at 1 by an earlier run must not confirm readings this run never took.
ReferenceResult RunReferenceCalibration(const ReferenceCalibrationSteps& steps);

} // namespace orvix
