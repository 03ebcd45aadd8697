/*
 * Builds outgoing frames in szWriteBuf word by word and decodes incoming frames into word arrays.
 * FillTxBuf writes the sync word and the command, then the words that command uses. Commands
 * without their own layout carry carriedHead, the head words last sent (CarryHead) or last read
 * (GetRxBufPara). Only the words named are written, and the rest of szWriteBuf keeps what an
 * earlier frame left there.
 */
#include "protocol/FrameCodec.h"

#include "protocol/BiasTable.h"
#include "protocol/Commands.h"
#include "protocol/ParameterBlock.h"

#include <algorithm>

namespace orvix {

// Holds kNeutralHead until a transfer or a parameter read replaces it.
HeadWords carriedHead = kNeutralHead;

namespace {

// Copies `count` words from `source` into the outgoing frame from word `first` on. The
// count is limited to what the frame and the source can hold, so no argument can write or
// read past either.
void PutWords(int first, const u16* source, int available, int count) {
    const int room = kFrameWords - first;
    // Count 1001 from index 1000 leaves 1 word available, so only one word is written; a negative
    // count writes none.
    const int n = std::clamp(std::min(count, available), 0, room);
    for (int i = 0; i < n; ++i)
        PutFrameWord(szWriteBuf, first + i, source[i]);
}

void PutCalibrationWords(u16 index, u16 address, u16 count, const BiasSample& biasBuf1001) {
    PutFrameWord(szWriteBuf, 2, address);
    PutFrameWord(szWriteBuf, 3, count);
    // An index at or past the end of the table writes only the address and the count.
    if (index < kBiasPoints)
        PutWords(4, biasBuf1001.data() + index, kBiasPoints - index, count);
}

void DecodeFrame(const unsigned char* reply, u16* words) {
    for (int i = 0; i < kFrameWords; ++i)
        words[i] = FrameWord(reply, i);
}

} // namespace

void FillTxBuf(u16 command, u16 index, u16 address, u16 count, const BiasSample& biasBuf1001) {
    PutFrameWord(szWriteBuf, 0, sync);
    PutFrameWord(szWriteBuf, 1, command);
    switch (command) {
    case kCmdWriteVector:
    case kCmdReadVector:
    case kCmdProfileBlock:
    case kCmdAutoSend:
        PutFrameWord(szWriteBuf, 2, index);
        break;
    case kCmdCurveBlock:
        PutFrameWord(szWriteBuf, 2, address);
        break;
    case kCmdCurveWords:
        PutCalibrationWords(index, address, count, biasBuf1001);
        break;
    default:
        // Commands 1, 3, 5, 6, 7, 8 and 30 all land here.
        PutWords(2, carriedHead.data(), kHeadWords, kHeadWords);
        break;
    }
}

void CarryHead(const BlockWords& block) {
    std::copy_n(block.begin(), kHeadWords, carriedHead.begin());
}

void FillVectorTxBuf(u16 index, const BlockWords& block) {
    FillTxBuf(kCmdWriteVector, index, 0, 0);
    // Row index starts at block word kTeachFirstWord + kTeachColumns × index; an index past the
    // last row sends only the sync word, the command and the index.
    if (index < kTeachRows)
        PutWords(3, block.data() + kTeachFirstWord + kTeachColumns * index, kTeachColumns,
                 kTeachColumns);
}

FrameWords GetRxBufPara(const unsigned char* reply) {
    FrameWords words;
    DecodeFrame(reply, words.data());
    // The reply's first kHeadWords words, counted from word 0, become the head that later frames
    // carry.
    std::copy_n(words.begin(), kHeadWords, carriedHead.begin());
    return words;
}

FrameWords GetRxBufData(const unsigned char* reply) {
    FrameWords databuf;
    DecodeFrame(reply, databuf.data());
    return databuf;
}

} // namespace orvix
