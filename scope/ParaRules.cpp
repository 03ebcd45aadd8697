/*
 * The parameter page's rules that need only values: the target left by the RAM, EEPROM and FILE
 * toggles, a table of what each trigger mode uses, the range and MAXVEC-No. checks, and the texts
 * of the warnings and transfer reports. None of the functions keep state. Callers pass in control
 * values and apply the results to the widgets.
 */
#include "scope/ParaRules.h"

#include "protocol/ParameterBlock.h"

namespace orvix {

const QString kProfileRangeWarning =
    QStringLiteral(" Notice:  \n The Profile range must be at least 25%.");
const QString kAnalogRangeWarning =
    QStringLiteral("Notice:  \n Analog output range must be higher than 10 units.");
const QString kMaxNoWarning = QStringLiteral(
    " ATTENTION! \n \n MAXVEC-No. IS TOO HIGH \n DECREASE MAXVEC-No. OR SWITCH TO OUTMODE=BINARY");

QString UnknownCodeCaption(int code) {
    return QStringLiteral("CODE %1").arg(code);
}

QString TeachCellBeyondWordText(int row, int column, int mode) {
    // The column is shown counted from 1 and the row as passed, which matches the table's row
    // labels that start at 0. The limit named is 6553.5 in mode 1 (tenths) and 65535 in every
    // other mode.
    return QStringLiteral(" The TEACH TABLE value in row %1, column %2 is too large for "
                          "EVALMODE %3 \n (at most %4). \n Nothing was sent.")
        .arg(row)
        .arg(column + 1)
        .arg(mode)
        .arg(mode == 1 ? QStringLiteral("6553.5") : QStringLiteral("65535"));
}

// Only switching EEPROM or DATFILE on leaves that target, with only its own toggle on. For
// example, (EEPROM, true) gives {EEPROM, false, true, false}. Switching either one off, or
// toggling RAM, gives the default RAM selection.
TargetSelection SelectTarget(int toggled, bool on) {
    if (!on || (toggled != EEPROM && toggled != DATFILE))
        return {}; // RAM, and whatever is switched off, falls back to RAM
    return {static_cast<u16>(toggled), false, toggled == EEPROM, toggled == DATFILE};
}

std::optional<TriggerUse> TriggerUseOf(u16 trigger) {
    // externalTeachFree, average, ST TRSH, profile range, PROFILE/PP, trigger display
    static constexpr TriggerUse uses[] = {
        {true, true, false, false, false, false}, // CONT
        {true, false, true, true, true, true},    // SELF
        {false, true, false, false, false, true}, // EXT1
        {false, true, false, false, false, true}, // EXT2
        {false, false, false, true, true, true},  // EXT3
        {false, true, false, false, false, true}, // EXT4
    };
    // A u16 cannot be negative, so only the upper bound is needed to keep the index inside the six
    // rows. For example, trigger 4 (EXT3) takes row 4: external teach forced off, no average, but
    // profile range, PP and trigger display shown.
    if (trigger > kTriggerLast)
        return std::nullopt;
    return uses[trigger];
}

bool ProfileRangeTooSmall(int begin, int end) {
    // Checking begin >= end first rejects reversed or empty ranges. For example, 10..35 passes
    // (exactly 25) and 10..34 fails.
    return begin >= end || end - begin < kLeastProfileRange;
}

bool AnalogRangeTooSmall(int begin, int end) {
    return begin >= end || end - begin < kLeastAnalogRange;
}

bool MaxNoTooHigh(int maxno, int digitalout) {
    // BINARY output never warns, however high maxno is.
    return maxno > anzOut && digitalout != kOutBinary;
}

namespace {

// Where a transfer went or came from, after its verb.
QString TransferPlace(Transfer transfer, u16 target, const QString& file) {
    // Only EEPROM is named as such; any other target is called RAM, and the DATFILE branches use
    // the file name instead.
    const QString memory = target == EEPROM ? QStringLiteral("EEPROM") : QStringLiteral("RAM");
    if (transfer == Transfer::Send)
        return target == DATFILE ? QStringLiteral("saved to ") + file
                                 : QStringLiteral("written to ") + memory;
    return target == DATFILE ? QStringLiteral("loaded from ") + file
                             : QStringLiteral("read from the sensor's ") + memory;
}

} // namespace

QString TransferReport(Transfer transfer, u16 target, const QString& file, bool done,
                       const QString& cause) {
    // %1 is filled with "NOT " or nothing and %2 with the place, so a success reads "parameters
    // written to EEPROM".
    const QString report =
        QStringLiteral("parameters %1%2")
            .arg(done ? QString() : QStringLiteral("NOT "), TransferPlace(transfer, target, file));
    // The cause is added only on failure. For example, a failed RAM send with cause "no answer"
    // reads "parameters NOT written to RAM: no answer".
    return done || cause.isEmpty() ? report : report + QStringLiteral(": ") + cause;
}

} // namespace orvix
