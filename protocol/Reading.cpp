/*
 * Turns a 36-byte data frame into a Reading value. The eleven data words are copied in frame
 * order, and the three values carried in tenths are also given in their units.
 */
#include "protocol/Reading.h"

#include "link/FrameBuffers.h"

namespace orvix {

namespace {

constexpr int kDataFirstWord = 2;
constexpr double kTenths = 10.0;

} // namespace

Reading ReadingOfFrame(const unsigned char* frame) {
    // The member pointers follow the frame order from word 2 on. Reordering them would put every
    // later column into the wrong field.
    u16 Reading::*const columns[] = {&Reading::chRef,    &Reading::chDir,     &Reading::chDif,
                                     &Reading::norm,     &Reading::intensity, &Reading::gfTenths,
                                     &Reading::vec,      &Reading::temp,      &Reading::gfRawTenths,
                                     &Reading::ppTenths, &Reading::trigger};
    Reading reading;
    int word = kDataFirstWord;
    for (u16 Reading::*column : columns)
        reading.*column = FrameWord(frame, word++);
    // A gfTenths of 123 gives a gf of 12.3. gfRaw and pp are converted the same way.
    reading.gf = reading.gfTenths / kTenths;
    reading.gfRaw = reading.gfRawTenths / kTenths;
    reading.pp = reading.ppTenths / kTenths;
    return reading;
}

} // namespace orvix
