// Cuts the byte stream of a link into 36-byte command frames. A frame starts with the sync
// word and carries a command the sensor knows; bytes that cannot start such a frame are
// dropped one by one until one can, and a partial frame that has lain idle for half a
// second is dropped when new bytes arrive (the sender gave up on it).
#pragma once

#include <QByteArray>
#include <QList>

namespace orvix {

class FrameAssembler {
public:
    // Appends bytes that arrived at `now` (seconds) and returns the frames completed.
    QList<QByteArray> feed(const QByteArray& bytes, double now);

    int discarded() const { return discarded_; } // bytes dropped while resynchronising
    int pending() const { return static_cast<int>(buffer_.size()); }
    void clear() { buffer_.clear(); }

private:
    void dropToNextFrameStart();

    QByteArray buffer_;
    double lastArrival_ = 0.0;
    int discarded_ = 0;
};

} // namespace orvix
