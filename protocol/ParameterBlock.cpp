#include "protocol/ParameterBlock.h"

#include "protocol/FrameCodec.h"

#include <algorithm>
#include <cmath>

namespace orvix {

u16 pp[kParameterRoom] = {};

u16 power = 0, pmod = 0, average = 0, evalmode = 0, hold = 0, intlim = 0, maxno = 0,
    digitalout = kOutBinary, trigger = 0, extteach = 0, anaoutbeg = 0, anaoutend = 0,
    bias = kBiasOff, sttrsh = 0, profilbeg = 0, profilend = 0;

double cttDouble[kTeachRows][kTeachColumns] = {};

namespace {

// The sixteen parameters in block order; the one table every copy direction walks.
u16* const kHead[kHeadWords] = {&power, &pmod,       &average,   &evalmode, &hold,      &intlim,
                                &maxno, &digitalout, &trigger,   &extteach, &anaoutbeg, &anaoutend,
                                &bias,  &sttrsh,     &profilbeg, &profilend};

constexpr int kTeachFirstWord = 16;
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

double WordToCell(u16 word, double scale) {
    return word / scale;
}

void HeadFromWords(const u16* words) {
    for (int i = 0; i < kHeadWords; ++i)
        *kHead[i] = words[i];
}

void HeadToBlock() {
    for (int i = 0; i < kHeadWords; ++i)
        pp[i] = *kHead[i];
}

void CapMaxno() {
    if (maxno > kMaxVectors)
        maxno = kMaxVectors;
}

void RowFromWords(int row, const u16* words, double scale) {
    for (int c = 0; c < kTeachColumns; ++c)
        cttDouble[row][c] = WordToCell(words[c], scale);
}

void TakeTeachRowReply() {
    const u16 row = pp[kReplyPayloadWord];
    if (row >= kTeachRows)
        return; // a row the table does not have
    RowFromWords(row, pp + kReplyPayloadWord + 1, TeachScale(evalmode));
}

} // namespace

std::optional<TeachCell> TeachCellBeyondWord(u16 mode) {
    const double scale = TeachScale(mode);
    for (int r = 0; r < kTeachRows; ++r)
        for (int c = 0; c < kTeachColumns; ++c)
            if (!(std::trunc(cttDouble[r][c] * scale) <= 65535.0))
                return TeachCell{r, c};
    return std::nullopt;
}

ParameterValues ParameterVariables() {
    ParameterValues values;
    for (int i = 0; i < kHeadWords; ++i)
        values.head[i] = *kHead[i];
    std::copy(&cttDouble[0][0], &cttDouble[0][0] + kTeachRows * kTeachColumns, &values.teach[0][0]);
    return values;
}

void SetParameterVariables(const ParameterValues& values) {
    HeadFromWords(values.head);
    std::copy(&values.teach[0][0], &values.teach[0][0] + kTeachRows * kTeachColumns,
              &cttDouble[0][0]);
}

void CopyVarsToPP() {
    HeadToBlock();
    const double scale = TeachScale(evalmode);
    for (int r = 0; r < kTeachRows; ++r)
        for (int c = 0; c < kTeachColumns; ++c)
            pp[kTeachFirstWord + kTeachColumns * r + c] = CellToWord(cttDouble[r][c], scale);
}

void CopyCalibVarsToPP() {
    HeadToBlock();
}

void CopyFileParatoVars() {
    HeadFromWords(pp);
    const double scale = TeachScale(evalmode);
    for (int r = 0; r < kTeachRows; ++r)
        RowFromWords(r, pp + kTeachFirstWord + kTeachColumns * r, scale);
    CapMaxno();
}

void CopyPPtoVars() {
    if (pp[0] != kReplyMarker)
        return;
    if (pp[1] == kReplyParameters) {
        HeadFromWords(pp + kReplyPayloadWord);
        CapMaxno();
    } else if (pp[1] == kReplyTeachRow) {
        TakeTeachRowReply();
    }
}

} // namespace orvix
