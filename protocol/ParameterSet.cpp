#include "protocol/ParameterSet.h"

#include "protocol/FrameCodec.h"

#include <algorithm>
#include <cmath>

namespace orvix {

namespace {

constexpr int kReplyPayloadWord = 2;

// Scale of the teach values in the block: tenths in evaluation mode 1, the values themselves
// otherwise. A mode this program does not know carries its teach words unscaled, so that a
// set read from a sensor or a file goes back unchanged (and the page shows the words).
double TeachScale(u16 mode) {
    return mode == 1 ? 10.0 : 1.0;
}

// A cell value as a block word: scaled and truncated toward zero. A value the word cannot
// hold (negative, too large, not a number) is pinned to the nearest end of the word's range
// instead of wrapping into an arbitrary teach value.
u16 CellToWord(double cell, double scale) {
    const double truncated = std::trunc(cell * scale);
    if (!(truncated > 0.0))
        return 0;
    return static_cast<u16>(std::min(truncated, 65535.0));
}

void CapMaxno(HeadWords& head) {
    head[kMaxno] = std::min(head[kMaxno], kMaxVectors);
}

void RowFromWords(std::array<double, kTeachColumns>& row, const u16* words, double scale) {
    for (int c = 0; c < kTeachColumns; ++c)
        row[c] = words[c] / scale;
}

} // namespace

BlockWords ParameterSet::Block() const {
    BlockWords block{};
    std::copy(head.begin(), head.end(), block.begin());
    const double scale = TeachScale(head[kEvalmode]);
    for (int r = 0; r < kTeachRows; ++r)
        for (int c = 0; c < kTeachColumns; ++c)
            block[kTeachFirstWord + kTeachColumns * r + c] = CellToWord(teach[r][c], scale);
    return block;
}

ParameterSet ParameterSet::FromBlock(const BlockWords& block) {
    ParameterSet set;
    std::copy_n(block.begin(), kHeadWords, set.head.begin());
    const double scale = TeachScale(set.head[kEvalmode]);
    for (int r = 0; r < kTeachRows; ++r)
        RowFromWords(set.teach[r], block.data() + kTeachFirstWord + kTeachColumns * r, scale);
    CapMaxno(set.head);
    return set;
}

void ParameterSet::TakeReply(const FrameWords& reply) {
    if (reply[0] != kReplyMarker)
        return;
    const u16* payload = reply.data() + kReplyPayloadWord;
    if (reply[1] == kReplyParameters) {
        std::copy_n(payload, kHeadWords, head.begin());
        CapMaxno(head);
    } else if (reply[1] == kReplyTeachRow && payload[0] < kTeachRows) {
        RowFromWords(teach[payload[0]], payload + 1, TeachScale(head[kEvalmode]));
    }
}

std::optional<TeachCell> ParameterSet::TeachCellBeyondWord() const {
    const double scale = TeachScale(head[kEvalmode]);
    for (int r = 0; r < kTeachRows; ++r)
        for (int c = 0; c < kTeachColumns; ++c)
            if (!(std::trunc(teach[r][c] * scale) <= 65535.0))
                return TeachCell{r, c};
    return std::nullopt;
}

} // namespace orvix
