// The 36-byte frame: 18 unsigned 16-bit words, each sent high byte first. Outgoing frames
// start with `sync` (0x0055), replies with 0x00AA; word 1 is the command code.
#pragma once

#include "link/FrameBuffers.h"

namespace orvix {

constexpr u16 kReplyMarker = 0x00AA;

extern u16 databuf[kFrameWords]; // decoded data, profile and monitoring replies

// Writes word 0 (sync), word 1 (command) and the words of the command's layout into
// szWriteBuf; every other word keeps what the previous frame left there.
void FillTxBuf(u16 command, u16 index, u16 address, u16 count);

// Decodes words 0..17 of the 36-byte `reply` into pp words 0..17.
void GetRxBufPara(const unsigned char* reply);

// Decodes words 0..17 of the 36-byte `reply` into databuf.
void GetRxBufData(const unsigned char* reply);

} // namespace orvix
