// Cuts a byte stream into 36-byte frames: bytes are kept in arrival order, a frame that
// arrives in pieces is joined, and several frames in one piece are all kept. Without a frame
// start any 36 bytes count as a frame; with one, a frame begins only where those bytes stand,
// and bytes in front of the next such place (a sensor's surplus, the tail of a frame cut off,
// a frame cut short by the start of the next) are discarded and counted, so that they never
// shift the frames after them. A whole frame whose data happen to hold the frame start is
// taken for one cut short: it is discarded and counted, never recorded wrong.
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
    // `frameStart`: the bytes every frame begins with; empty: nothing is examined.
    explicit FrameStream(const QByteArray& frameStart = {}) : frameStart_(frameStart) {}

    void append(const unsigned char* bytes, int count);
    int framesAvailable() const { return static_cast<int>(frames_.size()); }
    // Bytes of a frame begun but not yet whole.
    int bytesWaiting() const { return static_cast<int>(partial_.size()); }
    // Bytes discarded so far because no frame began with them.
    qint64 bytesDiscarded() const { return discarded_; }
    // The oldest whole frame into `frame`; false when there is none.
    bool takeFrame(Frame& frame);
    // Drops the frames and the begun frame; the count of discarded bytes stays.
    void clear();

private:
    qsizetype nextFrameStart(qsizetype from) const;
    qsizetype cutShort(qsizetype at) const;

    QByteArray frameStart_;
    QByteArray partial_; // the start of the next frame
    std::deque<Frame> frames_;
    qint64 discarded_ = 0;
};

} // namespace orvix
