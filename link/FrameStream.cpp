#include "link/FrameStream.h"

#include <algorithm>

namespace orvix {

void FrameStream::append(const unsigned char* bytes, int count) {
    partial_.append(reinterpret_cast<const char*>(bytes), std::max(count, 0));
    qsizetype used = 0;
    for (; partial_.size() - used >= kFrameBytes; used += kFrameBytes) {
        Frame& frame = frames_.emplace_back();
        std::copy_n(partial_.constData() + used, kFrameBytes,
                    reinterpret_cast<char*>(frame.data()));
        if (frames_.size() > static_cast<size_t>(kMaxWaitingFrames))
            frames_.pop_front();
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
