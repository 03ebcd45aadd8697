// One decoded data frame: what the sensor measured for one piece, as a value that the
// evaluation, the record files, the sensor views and the scope tool's live data are given.
#pragma once

#include "base/AppState.h"

namespace orvix {

// The columns of a data frame in frame order (words 2..12), and the gloss factors and the
// PP value in their units: the frame carries them in tenths.
struct Reading {
    u16 chRef = 0;
    u16 chDir = 0;
    u16 chDif = 0;
    u16 norm = 0;
    u16 intensity = 0; // INT
    u16 gfTenths = 0;
    u16 vec = 0;
    u16 temp = 0;
    u16 gfRawTenths = 0;
    u16 ppTenths = 0;
    u16 trigger = 0;
    double gf = 0.0;
    double gfRaw = 0.0;
    double pp = 0.0;
};

// The reading of the data frame held in the 36 bytes at `frame` (high byte first).
Reading ReadingOfFrame(const unsigned char* frame);

} // namespace orvix
