#include "link/FrameStream.h"

#include <algorithm>

namespace orvix {

// The first place at or after `from` where a frame may begin: where the frame start stands,
// or where the bytes left are the beginning of one; the end when there is none.
qsizetype FrameStream::nextFrameStart(qsizetype from) const {
    if (frameStart_.isEmpty())
        return from;
    for (qsizetype at = from; at < partial_.size(); ++at) {
        const qsizetype left = std::min(partial_.size() - at, frameStart_.size());
        if (QByteArrayView(partial_).sliced(at, left) == QByteArrayView(frameStart_).first(left))
            return at;
    }
    return partial_.size();
}

// A frame start that stands inside the frame beginning at `at` means the bytes before it were
// a frame cut short: where that next frame begins, or 0. (One that only begins in the last
// bytes is not looked for: those bytes carry no value that is recorded.)
qsizetype FrameStream::cutShort(qsizetype at) const {
    if (frameStart_.isEmpty())
        return 0;
    const QByteArrayView frame = QByteArrayView(partial_).sliced(at, kFrameBytes);
    for (qsizetype inner = 1; inner + frameStart_.size() <= kFrameBytes; ++inner)
        if (frame.sliced(inner, frameStart_.size()) == QByteArrayView(frameStart_))
            return inner;
    return 0;
}

void FrameStream::append(const unsigned char* bytes, int count) {
    partial_.append(reinterpret_cast<const char*>(bytes), std::max(count, 0));
    qsizetype used = 0;
    while (true) {
        const qsizetype start = nextFrameStart(used);
        discarded_ += start - used;
        used = start;
        if (partial_.size() - used < kFrameBytes)
            break;
        if (const qsizetype next = cutShort(used); next > 0) {
            discarded_ += next;
            used += next;
            continue;
        }
        Frame& frame = frames_.emplace_back();
        std::copy_n(partial_.constData() + used, kFrameBytes,
                    reinterpret_cast<char*>(frame.data()));
        if (frames_.size() > static_cast<size_t>(kMaxWaitingFrames))
            frames_.pop_front();
        used += kFrameBytes;
    }
    partial_.remove(0, used);
}

bool FrameStream::takeFrame(Frame& frame) {
    if (frames_.empty())
        return false;
    frame = frames_.front();
    frames_.pop_front();
    return true;
}

void FrameStream::clear() {
    partial_.clear();
    frames_.clear();
}

} // namespace orvix
