/*
 * Holds the decisions of the reference calibration. RunPowerSearch moves the power by a halving
 * step against the threshold. RunReferenceCalibration checks the search's last reading against the
 * accepted window, then FinishAcceptedSearch takes the final measurement, restores the settings
 * and confirms. The sensor exchanges arrive as callbacks, so these functions only order them and
 * act on their results.
 */
#include "calib/RefCalibration.h"

#include <algorithm>

namespace orvix {

const QString kCalibSuccessText = QStringLiteral(
    " Calibration successful! \n Calibration factors were sent to the EEPROM of the sensor. \n "
    "Press CLOSE CALIBRATION to leave calibration panel. \n Press CALIBRATE TO OTHER SYSTEM to "
    "calibrate sensor to an other system.");

const QString kNoProperPowerText = QStringLiteral(
    " Calibration can not be done. \n No proper power value can be find. \n Make sure that "
    "sensor shines on the reference \n with gloss factor 100 units. \n Make sure that the optical "
    "glasses are clean.");

u16 StrongerChannel(const ChannelReadings& readings) {
    return readings.chRef > readings.chDir ? readings.chRef : readings.chDir;
}

bool InAcceptedWindow(u16 reading) {
    return reading >= kAcceptedLow && reading <= kAcceptedHigh;
}

PowerSearchResult RunPowerSearch(const MeasureAtPower& measure, const ShowPower& showPower) {
    int power = kSearchStartPower;
    int stepBase = kSearchStartPower;
    u16 reading = 0;
    for (int pass = 0; pass < kSearchPasses; ++pass) {
        const std::optional<ChannelReadings> readings = measure(static_cast<u16>(power));
        if (!readings)
            return {false, static_cast<u16>(power), 0};
        reading = StrongerChannel(*readings);
        // With every reading at or above 3851, the power goes 512, 256, 128 and so on down to 1.
        // In the tenth pass stepBase is 1, so 1 / 2 moves it by 0.
        power += reading >= kSearchThreshold ? -stepBase / 2 : stepBase / 2;
        // A run of low readings would otherwise reach 512 + 511 = 1023.
        power = std::min<int>(power, kPowerCeiling);
        stepBase /= 2;
        showPower(static_cast<u16>(power));
    }
    return {true, static_cast<u16>(power), reading};
}

namespace {

// What follows an accepted search: the final measurement, the settings put back, and the
// confirmation of what this run measured.
ReferenceOutcome FinishAcceptedSearch(const ReferenceCalibrationSteps& steps, u16 power,
                                      std::optional<u16>& calibok) {
    const std::optional<ChannelReadings> final = steps.measureFinal();
    // calibok becomes 1 before the restore, so it stays 1 even when the restore then fails and
    // nothing is confirmed.
    if (final)
        calibok = 1;
    // The settings are put back even after a failed final measurement, and a failed restore is
    // reported ahead of that failure.
    if (!steps.restoreSettings())
        return ReferenceOutcome::RestoreFailed;
    if (!final)
        return ReferenceOutcome::FinalFailed;
    return steps.confirm(power, *final) ? ReferenceOutcome::Confirmed
                                        : ReferenceOutcome::ConfirmationFailed;
}

} // namespace

ReferenceResult RunReferenceCalibration(const ReferenceCalibrationSteps& steps) {
    const PowerSearchResult search = RunPowerSearch(steps.measure, steps.showPower);
    ReferenceResult result{
        ReferenceOutcome::SearchFailed, search.power, search.lastReading, {}, {}};
    // A failed search leaves calibok empty and skips the restore.
    if (!search.measured)
        return result;
    if (!InAcceptedWindow(search.lastReading)) {
        result.calibok = 0;
        result.message = kNoProperPowerText;
        result.outcome = steps.restoreSettings() ? ReferenceOutcome::NoProperPower
                                                 : ReferenceOutcome::RestoreFailed;
        return result;
    }
    result.outcome = FinishAcceptedSearch(steps, search.power, result.calibok);
    if (result.outcome == ReferenceOutcome::Confirmed)
        result.message = kCalibSuccessText;
    return result;
}

} // namespace orvix
