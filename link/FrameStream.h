// Cuts a byte stream into 36-byte frames: bytes are kept in arrival order, a frame that
// arrives in pieces is joined, and several frames in one piece are all kept. As on the
// wire, any 36 bytes count as a frame; nothing is examined.
#pragma once

#include "link/FrameBuffers.h"

#include <QByteArray>
#include <array>
#include <deque>

namespace orvix {

using Frame = std::array<unsigned char, kFrameBytes>;

// A reader that has stopped taking frames must not make the program grow without end: at
// most this many whole frames wait (about an hour of a sensor triggered once a second);
// beyond that the oldest give way, since the newest describe the line as it is now.
constexpr int kMaxWaitingFrames = 4096;

class FrameStream {
public:
    void append(const unsigned char* bytes, int count);
    int framesAvailable() const { return static_cast<int>(frames_.size()); }
    // The oldest whole frame into `frame`; false when there is none.
    bool takeFrame(Frame& frame);
    void clear();

private:
    QByteArray partial_; // the start of the next frame
    std::deque<Frame> frames_;
};

} // namespace orvix
