// The 36-byte frame: 18 unsigned 16-bit words, each sent high byte first. Outgoing frames
// start with `sync` (0x0055), replies with 0x00AA; word 1 is the command code.
#pragma once

#include "link/FrameBuffers.h"
#include "protocol/BiasTable.h"
#include "protocol/ParameterSet.h"

namespace orvix {

constexpr u16 kReplyMarker = 0x00AA;

// The sixteen words that every frame of the head layout (every command without a layout of
// its own: 1, 3, 5, 6, 7, 8, 30 ...) carries in words 2 to 17: the head of the parameter set
// last sent, saved or loaded, or the first sixteen words of the last parameter reply. It stays
// program-wide because the sensor has always received these words in every such frame, the
// data requests of the monitored sensors among them.
extern HeadWords carriedHead;

// The head of `block` becomes what the frames of the head layout carry.
void CarryHead(const BlockWords& block);

// Writes word 0 (sync), word 1 (command) and the words of the command's layout into
// szWriteBuf; every other word keeps what the previous frame left there. A teach vector frame
// (command 2) gets its index only; FillVectorTxBuf adds the vector. A frame of calibration
// words (command 182) carries `count` words of `biasBuf1001` from `index` on.
void FillTxBuf(u16 command, u16 index, u16 address, u16 count,
               const BiasSample& biasBuf1001 = {});

// The frame of command 2 for teach vector `index`: the index in word 2 and, for a vector of
// the table, its four words of `block` in words 3 to 6.
void FillVectorTxBuf(u16 index, const BlockWords& block);

// Decodes words 0..17 of the 36-byte `reply`; the first sixteen become the carried head.
FrameWords GetRxBufPara(const unsigned char* reply);

// Decodes words 0..17 of the 36-byte `reply` (data, profile and monitoring replies).
FrameWords GetRxBufData(const unsigned char* reply);

} // namespace orvix
