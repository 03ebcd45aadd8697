#include "scope/TeachRules.h"

#include "scope/ParaRules.h"

namespace orvix {

namespace {

// The profile's peak-to-peak value is evaluated only with the triggers that end a piece.
bool TriggerEvaluatesPP(u16 trigger) {
    return trigger == kTriggerSelf || trigger == kTriggerExt3;
}

// Tolerances a teach starts from: NORM 25; INT 100 with a fixed transmitter power and 20
// when the sensor tunes its power; GF 2.0 and PP 3.0.
constexpr double kNormTolerance = 25;
constexpr double kIntToleranceStat = 100;
constexpr double kIntToleranceDyn = 20;
constexpr double kGfTolerance = 2.0;
constexpr double kPPTolerance = 3.0;

} // namespace

std::optional<TeachCaptions> TeachCaptionsOf(u16 evalmode, u16 trigger) {
    if (evalmode == 0)
        return TeachCaptions{"NORM", "N TOL", "INT", "I TOL"};
    if (evalmode == 1)
        return TeachCaptions{"GF", "GF TOL", TriggerEvaluatesPP(trigger) ? "PP TOL" : "", ""};
    return std::nullopt;
}

std::optional<int> TeachDecimalsOf(u16 evalmode) {
    if (evalmode > 1)
        return std::nullopt;
    return evalmode;
}

bool VectorChecked(int vector, int maxno) {
    return vector < maxno;
}

std::optional<TeachedRow> TeachedRowOf(const TeachModes& modes, const Reading& reading) {
    if (modes.evalmode == 0)
        return TeachedRow{double(reading.norm), kNormTolerance, double(reading.intensity),
                          modes.pmod == 0 ? kIntToleranceStat : kIntToleranceDyn};
    if (modes.evalmode == 1) {
        TeachedRow row{reading.gf, kGfTolerance, std::nullopt, std::nullopt};
        if (TriggerEvaluatesPP(modes.trigger))
            row[2] = kPPTolerance;
        return row;
    }
    return std::nullopt;
}

int NextTeachRow(int no, bool autoIncrement) {
    return autoIncrement && no < kLastTeachRow ? no + 1 : no;
}

} // namespace orvix
