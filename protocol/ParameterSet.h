// The sensor's parameter set as a value: the sixteen head parameters and the teach table of
// 31 vectors of four values, with its conversions to and from the 140-word block that the
// parameter frames and the parameter files carry, and the taking in of a sensor's reply.
#pragma once

#include "link/FrameBuffers.h"
#include "protocol/ParameterBlock.h"

#include <array>
#include <optional>

namespace orvix {

constexpr int kTeachFirstWord = kHeadWords; // word 16 + 4 * row + column is a teach cell
constexpr int kBlockWords = kHeadWords + kTeachRows * kTeachColumns;

using HeadWords = std::array<u16, kHeadWords>;   // in block order (HeadWord)
using BlockWords = std::array<u16, kBlockWords>; // the block as frames and files carry it
using FrameWords = std::array<u16, kFrameWords>; // one decoded frame
using TeachTable = std::array<std::array<double, kTeachColumns>, kTeachRows>;

// A teach cell, counted from 0.
struct TeachCell {
    int row = 0;
    int column = 0;
};

// The head of a set nobody has filled yet: every switch off, the output mode BINARY.
constexpr HeadWords kNeutralHead = [] {
    HeadWords head{};
    head[kDigitalout] = kOutBinary;
    head[kBias] = kBiasOff;
    return head;
}();

struct ParameterSet {
    HeadWords head = kNeutralHead;
    TeachTable teach = {}; // as the teach table page shows it, GF values in units, not tenths

    u16 operator[](HeadWord word) const { return head[word]; }
    u16& operator[](HeadWord word) { return head[word]; }
    bool operator==(const ParameterSet&) const = default;

    // The block (what CopyVarsToPP built): the head, then every teach cell scaled for the
    // set's evaluation mode and truncated toward zero. A cell the word cannot hold is pinned
    // to the nearest end of the word's range; TeachCellBeyondWord finds it beforehand.
    BlockWords Block() const;

    // The set a block stands for (what CopyFileParatoVars took): its teach words read in the
    // block's own evaluation mode, a MAXVEC-No. above 31 taken as 31.
    static ParameterSet FromBlock(const BlockWords& block);

    // One sensor reply taken in (what CopyPPtoVars did): a parameter reply (command 3) sets
    // the head from word 2 on, MAXVEC-No. capped at 31; a teach-row reply (command 4) sets
    // the row named in word 2 from words 3 to 6, in the set's evaluation mode. A reply without
    // the reply marker, of another command or for a row the table does not have changes
    // nothing.
    void TakeReply(const FrameWords& reply);

    // The first cell whose value, scaled for the set's evaluation mode, does not fit a block
    // word (a table typed in mode 0 and sent in mode 1, say); nothing when every cell fits.
    std::optional<TeachCell> TeachCellBeyondWord() const;
};

} // namespace orvix
