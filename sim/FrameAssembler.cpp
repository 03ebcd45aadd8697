/*
 * Reassembles command frames from a link's arriving bytes. feed appends the new bytes and first
 * discards a partial frame that has gone stale. It then repeatedly drops bytes until the buffer
 * can start a frame, and cuts off each complete frame.
 */
#include "sim/FrameAssembler.h"

#include "protocol/Commands.h"
#include "protocol/FrameCodec.h"

namespace orvix {

namespace {

constexpr double kStaleSeconds = 0.5;
constexpr unsigned char kSyncHigh = 0x00;
constexpr unsigned char kSyncLow = 0x55;

// Judges only the bytes already present, so a short prefix that could still become a frame is
// kept. From four bytes on, the second word must also be a known command.
bool StartsFrame(const QByteArray& buffer) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(buffer.constData());
    if (buffer.size() >= 1 && bytes[0] != kSyncHigh)
        return false;
    if (buffer.size() >= 2 && bytes[1] != kSyncLow)
        return false;
    if (buffer.size() >= 4)
        return IsSensorCommand(FrameWord(bytes, 1));
    return true;
}

} // namespace

QList<QByteArray> FrameAssembler::feed(const QByteArray& bytes, double now) {
    if (!buffer_.isEmpty() && now - lastArrival_ > kStaleSeconds) {
        discarded_ += static_cast<int>(buffer_.size());
        buffer_.clear();
    }
    lastArrival_ = now;
    buffer_.append(bytes);
    QList<QByteArray> frames;
    for (;;) {
        dropToNextFrameStart();
        if (buffer_.size() < kFrameBytes)
            break;
        frames.append(buffer_.left(kFrameBytes));
        buffer_.remove(0, kFrameBytes);
    }
    return frames;
}

void FrameAssembler::dropToNextFrameStart() {
    while (!buffer_.isEmpty() && !StartsFrame(buffer_)) {
        buffer_.remove(0, 1);
        ++discarded_;
    }
}

} // namespace orvix
