// The sensor's parameter block: sixteen parameter words followed by the teach table of 31
// vectors of four words, its named parameter variables, the teach table as doubles, and the
// live data record decoded from a data frame.
#pragma once

#include "app/AppState.h"

namespace orvix {

constexpr int kParameterRoom = 200; // words of room in pp; anzpara (140) are used
constexpr int kHeadWords = 16;
constexpr int kTeachRows = 31;
constexpr int kTeachColumns = 4;

extern u16 pp[kParameterRoom];

// The sixteen parameters, in block order (words 0..15).
extern u16 power, pmod, average, evalmode, hold, intlim, maxno, digitalout, trigger, extteach,
    anaoutbeg, anaoutend, bias, sttrsh, profilbeg, profilend;

extern double cttDouble[kTeachRows][kTeachColumns];

// The live data record of the last data frame.
extern u16 dataChRef, dataChDir, dataChDif, dataNorm, dataInt, dataGf, dataVec, dataTemp,
    dataGfRaw, dataPP, dataTrigger;
extern double dataGfDouble, dataGfRawDouble, dataPPDouble;

void CopyVarsToPP();
void CopyFileParatoVars();
void CopyPPtoVars();
void CopyDatatoVars();
void CopyCalibVarsToPP();

} // namespace orvix
