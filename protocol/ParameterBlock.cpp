/*
 * Copies the data record of the frame held in databuf into the data variables and keeps the gloss
 * factors and the PP value also as doubles in their units.
 */
#include "protocol/ParameterBlock.h"

#include "protocol/FrameCodec.h"

namespace orvix {

u16 dataChRef = 0, dataChDir = 0, dataChDif = 0, dataNorm = 0, dataInt = 0, dataGf = 0, dataVec = 0,
    dataTemp = 0, dataGfRaw = 0, dataPP = 0, dataTrigger = 0;
double dataGfDouble = 0.0, dataGfRawDouble = 0.0, dataPPDouble = 0.0;

namespace {

// The live data record in frame order, from word 2 on.
u16* const kData[] = {&dataChRef, &dataChDir, &dataChDif, &dataNorm, &dataInt,    &dataGf,
                      &dataVec,   &dataTemp,  &dataGfRaw, &dataPP,   &dataTrigger};
constexpr int kDataFirstWord = 2;

} // namespace

// Word 2 of databuf goes to dataChRef and each further word to the next entry of kData, so dataGf
// comes from word 7. A dataGf of 123 gives a dataGfDouble of 12.3.
void CopyDatatoVars() {
    int word = kDataFirstWord;
    for (u16* variable : kData)
        *variable = databuf[word++];
    dataGfDouble = dataGf / 10.0;
    dataGfRawDouble = dataGfRaw / 10.0;
    dataPPDouble = dataPP / 10.0;
}

} // namespace orvix
