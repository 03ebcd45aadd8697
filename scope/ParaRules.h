// The rules of the parameter page that depend on values alone: which transfer target the
// RAM / EEPROM / FILE toggles leave, which controls a trigger mode uses, and when an edited
// value deserves a warning. The page's callbacks apply them to the controls.
#pragma once

#include "base/AppState.h"

#include <QString>
#include <optional>

namespace orvix {

// The three toggles as one radio group with RAM as the fall-back: the target and the
// toggles that are on after toggle `toggled` (RAM, EEPROM or DATFILE) was switched `on`.
struct TargetSelection {
    u16 target = RAM;
    bool ram = true, eeprom = false, file = false;
};
TargetSelection SelectTarget(int toggled, bool on);

// What SEND or GET did with the parameters, for the tool window's status line, in one style:
// "parameters written to EEPROM", "parameters read from the sensor's RAM", "parameters saved
// to <file>", "parameters loaded from <file>"; a failure says NOT and, when known, why:
// "parameters NOT written to RAM: no answer within 3 s". `file` is the file of the FILE
// target.
enum class Transfer { Send, Get };
QString TransferReport(Transfer transfer, u16 target, const QString& file, bool done,
                       const QString& cause = {});

// Trigger modes (values of `trigger`).
constexpr u16 kTriggerCont = 0;
constexpr u16 kTriggerSelf = 1;
constexpr u16 kTriggerExt3 = 4;
constexpr u16 kTriggerLast = 5; // EXT4

// What a trigger mode uses. External teach is either free to change or forced to 0 (off)
// and dimmed.
struct TriggerUse {
    bool externalTeachFree;
    bool average;
    bool selfTriggerThreshold;
    bool profileRange;   // profile begin and end
    bool profileShown;   // PROFILE button and PP display of the live-data area
    bool triggerDisplay; // trigger-state display of the live-data area
};
// Nothing for a value outside the trigger modes: the page then changes nothing.
std::optional<TriggerUse> TriggerUseOf(u16 trigger);

// Smallest ranges that pass the edit checks; a range of exactly this size passes.
constexpr int kLeastProfileRange = 25; // percent
constexpr int kLeastAnalogRange = 10;  // units of the analog output

bool ProfileRangeTooSmall(int begin, int end);
bool AnalogRangeTooSmall(int begin, int end);
// More vectors checked than the DIRECT output modes have outputs for.
bool MaxNoTooHigh(int maxno, int digitalout);

// The item a selector shows for a code it has no item for.
QString UnknownCodeCaption(int code);

// Why SEND refuses a teach table whose cell (`row`, `column`, counted from 0) does not fit the
// sensor's word in evaluation mode `mode`.
QString TeachCellBeyondWordText(int row, int column, int mode);

// The warnings' texts, shown in popups titled "INFO!".
extern const QString kProfileRangeWarning;
extern const QString kAnalogRangeWarning;
extern const QString kMaxNoWarning;

} // namespace orvix
