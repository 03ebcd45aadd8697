// The 36-byte frame: 18 unsigned 16-bit words, each sent high byte first. Outgoing frames
// start with `sync` (0x0055), replies with 0x00AA; word 1 is the command code.
#pragma once

#include "app/AppState.h"

namespace orvix {

constexpr int kFrameBytes = 36;
constexpr int kFrameWords = 18;
constexpr int kBufferBytes = 1024;
constexpr u16 kReplyMarker = 0x00AA;

extern unsigned char szWriteBuf[kBufferBytes]; // outgoing frame in bytes 0..35, never cleared
extern unsigned char szReadBuf[kBufferBytes];  // reply from byte 0
extern u16 databuf[kFrameWords];               // decoded data, profile and monitoring replies

// Writes word 0 (sync), word 1 (command) and the words of the command's layout into
// szWriteBuf; every other word keeps what the previous frame left there.
void FillTxBuf(u16 command, u16 index, u16 address, u16 count);

// Decodes words 0..17 of szReadBuf into pp words 0..17.
void GetRxBufPara();

// Decodes words 0..17 of szReadBuf into databuf.
void GetRxBufData();

// Word i of a frame held in `bytes` (high byte first, both bytes unsigned).
inline u16 FrameWord(const unsigned char* bytes, int i) {
    return static_cast<u16>(bytes[2 * i] * 256 + bytes[2 * i + 1]);
}

inline void PutFrameWord(unsigned char* bytes, int i, u16 value) {
    bytes[2 * i] = static_cast<unsigned char>(value >> 8);
    bytes[2 * i + 1] = static_cast<unsigned char>(value & 0xFF);
}

} // namespace orvix
