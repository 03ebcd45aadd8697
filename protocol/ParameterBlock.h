// The sensor's parameter block: sixteen parameter words followed by the teach table of 31
// vectors of four words (its sizes, positions and codes; the set itself is a ParameterSet),
// and the live data record decoded from a data frame.
#pragma once

#include "base/AppState.h"

namespace orvix {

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

// The live data record of the last data frame.
extern u16 dataChRef, dataChDir, dataChDif, dataNorm, dataInt, dataGf, dataVec, dataTemp, dataGfRaw,
    dataPP, dataTrigger;
extern double dataGfDouble, dataGfRawDouble, dataPPDouble;

void CopyDatatoVars();

} // namespace orvix
