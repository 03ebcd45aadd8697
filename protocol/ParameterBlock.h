// The sensor's parameter block: sixteen parameter words followed by the teach table of 31
// vectors of four words, its named parameter variables and the teach table as doubles.
#pragma once

#include "base/AppState.h"

#include <optional>

namespace orvix {

constexpr int kParameterRoom = 200; // words of room in pp; anzpara (140) are used
constexpr int kHeadWords = 16;
constexpr int kTeachRows = 31;
constexpr int kTeachColumns = 4;
constexpr u16 kReplyParameters = 3; // command code of a parameter reply
constexpr u16 kReplyTeachRow = 4;   // command code of a teach-row reply
constexpr u16 kMaxVectors = 31;     // largest maxno the sensor accepts

// Codes of `digitalout`. BINARY is fixed by the sensor; the two DIRECT modes follow it in
// the order of the output-mode selector, so the selector's position order is the code order.
constexpr u16 kOutBinary = 1;
constexpr u16 kOutDirectLo = 2;
constexpr u16 kOutDirectHi = 3;

// Codes of `bias`: off is 0 like every other switch of the block (a zeroed block is neutral).
constexpr u16 kBiasOff = 0;
constexpr u16 kBiasOn = 1;

// Positions of the sixteen parameters in the block (a parameter reply carries them from
// word 2 on).
enum HeadWord : int {
    kPower,
    kPmod,
    kAverage,
    kEvalmode,
    kHold,
    kIntlim,
    kMaxno,
    kDigitalout,
    kTrigger,
    kExtteach,
    kAnaoutbeg,
    kAnaoutend,
    kBias,
    kSttrsh,
    kProfilBeg,
    kProfilEnd,
};

extern u16 pp[kParameterRoom];

// The sixteen parameters, in block order (words 0..15).
extern u16 power, pmod, average, evalmode, hold, intlim, maxno, digitalout, trigger, extteach,
    anaoutbeg, anaoutend, bias, sttrsh, profilbeg, profilend;

extern double cttDouble[kTeachRows][kTeachColumns];

// The sixteen parameters and the teach table as a whole: what a write to the sensor sends.
struct ParameterValues {
    u16 head[kHeadWords] = {}; // in block order (HeadWord)
    double teach[kTeachRows][kTeachColumns] = {};
};

// The parameter variables as they stand, and set as a whole.
ParameterValues ParameterVariables();
void SetParameterVariables(const ParameterValues& values);

// A teach cell, counted from 0.
struct TeachCell {
    int row = 0;
    int column = 0;
};
// The first cell of cttDouble whose value, scaled for evaluation mode `mode`, does not fit a
// block word (a table typed in mode 0 and sent in mode 1, say); nothing when every cell fits.
// CopyVarsToPP would pin such a value to the nearest end of the word.
std::optional<TeachCell> TeachCellBeyondWord(u16 mode);

void CopyVarsToPP();
void CopyFileParatoVars();
void CopyPPtoVars();
void CopyCalibVarsToPP();

} // namespace orvix
