// The 36-byte frame as the links carry it: 18 unsigned 16-bit words, each sent high byte
// first. The outgoing frame is held in szWriteBuf (link/Globals.h); a reply is its link's.
#pragma once

#include "base/AppState.h"
#include "link/Globals.h"

namespace orvix {

constexpr int kFrameBytes = 36;
constexpr int kFrameWords = 18;
constexpr int kBufferBytes = 1024;

// Word i of a frame held in `bytes` (high byte first, both bytes unsigned).
inline u16 FrameWord(const unsigned char* bytes, int i) {
    return static_cast<u16>(bytes[2 * i] * 256 + bytes[2 * i + 1]);
}

inline void PutFrameWord(unsigned char* bytes, int i, u16 value) {
    bytes[2 * i] = static_cast<unsigned char>(value >> 8);
    bytes[2 * i + 1] = static_cast<unsigned char>(value & 0xFF);
}

} // namespace orvix
