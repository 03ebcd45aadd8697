/*
 * Checks the operator's table of value pairs, turns it into a curve of other-system values in
 * tenths indexed by sensor value in tenths, samples that curve for the sensor and plans the frames
 * that download it. CalculateCalibrationCurve first runs CheckCalibTable and only then maps the
 * rows onto curve indices with TablePoints and joins them with JoinPoints. FillBiasBuf1001 and
 * CalibDownloadPlan work on an already calculated curve.
 */
#include "calib/CalibCurve.h"

#include "protocol/Commands.h"

#include <vector>

namespace orvix {

const QString kAnchorUnsetText =
    QStringLiteral("Cells GF=0.0 and GF=2000.0 must be set! \r\nDefault for row 0 is 0.0! "
                   "\r\nDefault for row 2000.0 is 2000.0!");
const QString kRowHalfSetText = QStringLiteral("Both cells in a row must be set or disabled (-1).");
const QString kAnchorValueText =
    QStringLiteral("Column ORVIX-VALUE must start with 0.0 in the first row \r\nand end with "
                   "2000.0 in the last row!");
const QString kOrvixValueRangeText =
    QStringLiteral("Values in column ORVIX-VALUE must lie within 0.0 and 2000.0! \r\nFill not "
                   "used cells with -1.");
const QString kOtherValueRangeText =
    QStringLiteral("Values of the other system must lie within 0.0 and 6553.5! \r\nFill not used "
                   "cells with -1.");

namespace {

constexpr int kLastRow = kCalibRows - 1;
constexpr double kWordLimit = 65536.0; // a curve word holds up to 65535 tenths
constexpr int kNoPoint = -1;

// The sample takes every 4th curve entry below GF 200.0 and every 36th from there on.
constexpr int kFineSamples = 500;
constexpr int kFineStep = 4;
constexpr int kCoarseStart = 2000;
constexpr int kCoarseStep = 36;

constexpr int kEchoBlock = 2;  // the command word comes back
constexpr int kEchoWords = 17; // command, address, count and the 13 words come back

bool IsMark(double value) {
    return value == kNotSelected;
}

// Written so that a NaN fails as well.
bool OrvixValueFits(double value) {
    return value >= 0.0 && value <= kGfFullScale;
}

bool OtherValueFits(double value) {
    // 6553.5 scales to 65535 and fits, while 6553.6 scales past 65535 and is refused.
    return value >= 0.0 && value * kCalibScale < kWordLimit;
}

int Scaled(double value) {
    return static_cast<int>(value * kCalibScale); // truncates toward zero
}

// Both anchor rows are checked for marks before their values, ORVIX-VALUE before the other column,
// so the first unset anchor cell is the one selected.
std::optional<TableRefusal> CheckAnchors(const CalibTable::Cells& cell) {
    for (int column : {kColumnOrvixValue, kColumnOtherSystem})
        for (int row : {0, kLastRow})
            if (IsMark(cell[row][column]))
                return TableRefusal{{row, column}, kAnchorUnsetText};
    if (cell[0][kColumnOrvixValue] != 0.0)
        return TableRefusal{{0, kColumnOrvixValue}, kAnchorValueText};
    if (cell[kLastRow][kColumnOrvixValue] != kGfFullScale)
        return TableRefusal{{kLastRow, kColumnOrvixValue}, kAnchorValueText};
    return std::nullopt;
}

// A half-marked row is refused as a whole row before either value's range is looked at.
std::optional<TableRefusal> CheckRow(const CalibTable::Cells& cell, int row) {
    const double orvix = cell[row][kColumnOrvixValue];
    const double other = cell[row][kColumnOtherSystem];
    if (IsMark(orvix) != IsMark(other))
        return TableRefusal{{row, kWholeRow}, kRowHalfSetText};
    if (!IsMark(orvix) && !OrvixValueFits(orvix))
        return TableRefusal{{row, kColumnOrvixValue}, kOrvixValueRangeText};
    if (!IsMark(other) && !OtherValueFits(other))
        return TableRefusal{{row, kColumnOtherSystem}, kOtherValueRangeText};
    return std::nullopt;
}

// Other system's value in tenths at each sensor point the table names, kNoPoint elsewhere.
std::vector<int> TablePoints(const CalibTable::Cells& cell) {
    std::vector<int> point(kCurvePoints, kNoPoint);
    // When two rows name the same sensor value, the later row's other value wins.
    for (const auto& row : cell)
        if (!IsMark(row[kColumnOrvixValue]))
            point[Scaled(row[kColumnOrvixValue])] = Scaled(row[kColumnOtherSystem]);
    return point;
}

// The walk starts at index 0, which the checked anchor of 0.0 always fills; entries past the last
// named point keep what the curve held.
void JoinPoints(const std::vector<int>& point, CalibCurve& curve) {
    int p = 0;
    for (int c = 1; c < kCurvePoints; ++c) {
        if (point[c] == kNoPoint)
            continue;
        // For point[0]=0 and point[10]=25 the slope is 2.5, so curve[5] becomes 12, because 12.5
        // is truncated, and curve[10] becomes 25.
        const double slope = static_cast<double>(point[c] - point[p]) / (c - p);
        for (int k = 0; k <= c - p; ++k)
            curve[p + k] = static_cast<u16>(static_cast<int>(point[p] + k * slope));
        p = c;
    }
}

} // namespace

// Every row is marked unused except the anchors, which map 0.0 to 0.0 and full scale to full
// scale.
CalibTable::Cells CalibTable::ResetCells() {
    Cells cells;
    for (auto& row : cells)
        row = {kNotSelected, kNotSelected};
    cells[0] = {0.0, 0.0};
    cells[kLastRow] = {kGfFullScale, kGfFullScale};
    return cells;
}

// The anchor rows also pass through CheckRow, so their other-system values must fit the range too;
// only the first refusal found is returned.
std::optional<TableRefusal> CheckCalibTable(const CalibTable& table) {
    if (auto refusal = CheckAnchors(table.cell))
        return refusal;
    for (int row = 0; row < kCalibRows; ++row)
        if (auto refusal = CheckRow(table.cell, row))
            return refusal;
    return std::nullopt;
}

// A refused table leaves `curve` exactly as it was.
std::optional<TableRefusal> CalculateCalibrationCurve(const CalibTable& table, CalibCurve& curve) {
    if (auto refusal = CheckCalibTable(table))
        return refusal;
    JoinPoints(TablePoints(table.cell), curve);
    return std::nullopt;
}

// j=499 reads curve[1996], j=500 reads curve[2000] and j=501 reads curve[2036].
BiasSample FillBiasBuf1001(const CalibCurve& curve) {
    BiasSample biasBuf1001;
    for (int j = 0; j < kBiasPoints; ++j)
        biasBuf1001[j] = j < kFineSamples ? curve[kFineStep * j]
                                          : curve[kCoarseStart + kCoarseStep * (j - kFineSamples)];
    return biasBuf1001;
}

// All block frames come first, one per EEPROM block address, each with its pause. Word frame k
// then carries the words from kWordsPerFrame*k on, sent to the first block address offset by that
// same index.
std::array<DownloadFrame, kDownloadFrames> CalibDownloadPlan() {
    std::array<DownloadFrame, kDownloadFrames> plan{};
    int n = 0;
    for (u16 address : kEepromBlockAddress)
        plan[n++] = {kCmdCurveBlock, 0, address, 0, kEchoBlock, kBlockPauseSeconds};
    for (int k = 0; k < kWordFrames; ++k) {
        const auto first = static_cast<u16>(kWordsPerFrame * k);
        plan[n++] = {kCmdCurveWords, first,      static_cast<u16>(kEepromBlockAddress[0] + first),
                     kWordsPerFrame, kEchoWords, 0.0};
    }
    return plan;
}

} // namespace orvix
