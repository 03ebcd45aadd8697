/*
 * Tests the way from a calibration table to the sensor. CheckCalibTable and
 * CalculateCalibrationCurve turn the table's rows into a curve, or into a refusal naming one cell.
 * FillBiasBuf1001 picks 1001 entries from the curve, and CalibDownloadPlan lists the frames that
 * FillTxBuf writes into szWriteBuf. The worked numbers show a value of 100.0 standing at entry or
 * level 1000, so the reset anchors (0, 0) and (2000, 2000) give the identity.
 */
#include "calib/CalibCurve.h"
#include "link/FrameBuffers.h"
#include "protocol/FrameCodec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

using namespace orvix;

namespace {

// A table with the given free rows set, the rest at the reset state.
CalibTable Table(std::initializer_list<std::tuple<int, double, double>> rows) {
    // A default table is in the reset state checked below; only the listed rows are overwritten.
    CalibTable table;
    for (const auto& [row, orvix, other] : rows)
        table.cell[row] = {orvix, other};
    return table;
}

CalibCurve Curve(const CalibTable& table) {
    // On a refusal the test fails without stopping, and the zero-filled curve is returned.
    CalibCurve curve{};
    const std::optional<TableRefusal> refusal = CalculateCalibrationCurve(table, curve);
    EXPECT_FALSE(refusal) << (refusal ? refusal->message.toStdString() : "");
    return curve;
}

} // namespace

TEST(CalibTable, ResetStateHoldsTheAnchorsAndMarksTheRest) {
    const CalibTable table;
    EXPECT_EQ(table.cell[0], (std::array<double, 2>{0.0, 0.0}));
    EXPECT_EQ(table.cell[23], (std::array<double, 2>{2000.0, 2000.0}));
    for (int row = 1; row < 23; ++row)
        EXPECT_EQ(table.cell[row], (std::array<double, 2>{-1.0, -1.0})) << "row " << row;
}

TEST(CalibCurve, ResetTableGivesTheIdentity) {
    const CalibCurve curve = Curve(CalibTable{});
    for (int i = 0; i < kCurvePoints; ++i)
        ASSERT_EQ(curve[i], i) << "entry " << i;
}

TEST(CalibCurve, IgnoredRowsChangeNothing) {
    CalibTable table;
    // Rows marked with -1 in both columns, as the reset state marks them, are left out of the
    // curve.
    table.cell[7] = {-1.0, -1.0};
    table.cell[22] = {-1.0, -1.0};
    EXPECT_EQ(Curve(table), Curve(CalibTable{}));
}

TEST(CalibCurve, OnePairBendsTheLine) {
    // The pair adds the point (1000, 1100) between the anchors (0, 0) and (20000, 20000). The
    // first segment rises 1.1 per entry, so entry 500 gives 550.
    const CalibCurve curve = Curve(Table({{5, 100.0, 110.0}}));
    EXPECT_EQ(curve[0], 0);
    EXPECT_EQ(curve[500], 550);
    EXPECT_EQ(curve[1000], 1100);
    // The second segment rises by 18900 over 19000 entries: 1100.9947... truncates.
    EXPECT_EQ(curve[1001], 1100);
    EXPECT_EQ(curve[1002], 1101);
    EXPECT_EQ(curve[20000], 20000);
}

TEST(CalibCurve, PairsJoinInSensorOrderWhateverTheRowOrder) {
    // Row 3 holds sensor value 300 and row 9 sensor value 100, yet the points join as (1000, 3000)
    // then (3000, 1000).
    const CalibCurve curve = Curve(Table({{3, 300.0, 100.0}, {9, 100.0, 300.0}}));
    EXPECT_EQ(curve[1000], 3000);
    EXPECT_EQ(curve[2000], 2000); // halfway down from 3000 to 1000
    EXPECT_EQ(curve[3000], 1000);
}

TEST(CalibCurve, SensorValuesAreTruncatedToTenths) {
    // 12.34, 12.35, 12.3 and 12.39 all become 12.3, so the point lands on entry 123 with value
    // 500.
    for (double orvix : {12.34, 12.35, 12.3, 12.39}) {
        SCOPED_TRACE(orvix);
        const CalibCurve curve = Curve(Table({{4, orvix, 50.0}}));
        EXPECT_EQ(curve[123], 500);
    }
}

TEST(CalibCurve, OtherValuesAreTruncatedToTenths) {
    EXPECT_EQ(Curve(Table({{4, 12.3, 50.09}}))[123], 500);
}

TEST(CalibCurve, OfTwoRowsWithOneSensorValueTheLowerRowWins) {
    // Rows 5 and 9 share the sensor value 100.0. In both orders row 9, the later one, supplies the
    // point: 90.0 gives 900 and 110.0 gives 1100.
    EXPECT_EQ(Curve(Table({{5, 100.0, 110.0}, {9, 100.0, 90.0}}))[1000], 900);
    EXPECT_EQ(Curve(Table({{9, 100.0, 110.0}, {5, 100.0, 90.0}}))[1000], 1100);
    // Also against an anchor: a free row at 0.0 replaces the first row's point.
    EXPECT_EQ(Curve(Table({{1, 0.0, 5.0}}))[0], 50);
}

TEST(CalibCurve, TheFullRangeOfValuesIsAccepted) {
    // An other value of 6553.59 truncates to 6553.5 and reaches 65535, the largest unsigned 16-bit
    // word. The last anchor's 0.0 gives the low end.
    const CalibCurve curve = Curve(Table({{0, 0.0, 6553.59}, {23, 2000.0, 0.0}}));
    EXPECT_EQ(curve[0], 65535);
    EXPECT_EQ(curve[20000], 0);
}

// One refused table. It holds the row and pair to write, the cell the refusal must name and the
// expected text. In that cell, column 0 is the sensor value, column 1 the other value, and
// kWholeRow the whole row.
struct RefusalCase {
    const char* name;
    int row;
    double orvix;
    double other;
    CalibCell cell;
    const QString& message;
};

TEST(CalibCurve, RefusedTablesNameTheCellAndLeaveTheCurve) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Sensor values must be -1 or lie from 0 to 2000.0, and other values from 0 to 6553.59. A row
    // with -1 on one side counts as half set even when its other side is out of range.
    const RefusalCase cases[] = {
        {"first anchor unset", 0, -1.0, 0.0, {0, 0}, kAnchorUnsetText},
        {"last anchor unset", 23, 2000.0, -1.0, {23, 1}, kAnchorUnsetText},
        {"first row not at 0.0", 0, 0.05, 0.0, {0, 0}, kAnchorValueText},
        {"last row not at 2000.0", 23, 1999.9, 2000.0, {23, 0}, kAnchorValueText},
        {"sensor value without other value", 6, 100.0, -1.0, {6, kWholeRow}, kRowHalfSetText},
        {"other value without sensor value", 6, -1.0, 100.0, {6, kWholeRow}, kRowHalfSetText},
        {"sensor value above 2000.0", 6, 2000.1, 100.0, {6, 0}, kOrvixValueRangeText},
        {"sensor value between -1 and 0", 6, -0.5, 100.0, {6, 0}, kOrvixValueRangeText},
        {"sensor value below -1", 6, -1.5, 100.0, {6, 0}, kOrvixValueRangeText},
        {"sensor value not a number", 6, nan, 100.0, {6, 0}, kOrvixValueRangeText},
        {"other value beyond a curve word", 6, 100.0, 6553.6, {6, 1}, kOtherValueRangeText},
        {"other value below 0", 6, 100.0, -0.1, {6, 1}, kOtherValueRangeText},
        {"other value below -1 in a skipped row", 6, -1.0, -1.5, {6, kWholeRow}, kRowHalfSetText},
        {"first anchor's other value below 0", 0, 0.0, -0.5, {0, 1}, kOtherValueRangeText},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        CalibTable table;
        table.cell[c.row] = {c.orvix, c.other};
        CalibCurve curve;
        // Filling the curve with 7777 first shows that a refused table leaves the caller's curve
        // untouched at both ends.
        curve.fill(7777);
        const std::optional<TableRefusal> refusal = CalculateCalibrationCurve(table, curve);
        ASSERT_TRUE(refusal);
        EXPECT_EQ(refusal->cell.row, c.cell.row);
        EXPECT_EQ(refusal->cell.column, c.cell.column);
        EXPECT_EQ(refusal->message, c.message);
        EXPECT_EQ(curve[0], 7777);
        EXPECT_EQ(curve[20000], 7777);
    }
}

TEST(CalibCurve, TheFirstFaultInTableOrderIsNamed) {
    // Row 3 is half set and row 8 out of range, so row 3 is named. When the last anchor is also
    // unset, the anchor fault is named first, though row 23 comes later.
    const CalibTable table = Table({{3, 100.0, -1.0}, {8, 5000.0, 1.0}});
    EXPECT_EQ(CheckCalibTable(table)->cell.row, 3);
    CalibTable anchorsFirst = table;
    anchorsFirst.cell[23][1] = -1.0;
    EXPECT_EQ(CheckCalibTable(anchorsFirst)->message, kAnchorUnsetText);
}

TEST(CalibDownload, SampleTakesEveryFourthThenEveryThirtySixthEntry) {
    // On the identity curve, entries 0 to 499 take every fourth entry, 0 to 1996. Entries 500 to
    // 1000 take every thirty-sixth from 2000, ending at 2000 + 36 * 500 = 20000.
    const BiasSample biasBuf1001 = FillBiasBuf1001(Curve(CalibTable{}));
    for (int j = 0; j < 500; ++j)
        ASSERT_EQ(biasBuf1001[j], 4 * j) << "entry " << j;
    for (int j = 500; j <= 1000; ++j)
        ASSERT_EQ(biasBuf1001[j], 2000 + 36 * (j - 500)) << "entry " << j;
}

namespace {

// The frame bytes as the sensor must receive them, word by word high byte first; words
// the frame does not set keep the 0xEE that was there before.
std::vector<unsigned char> ExpectedFrame(std::initializer_list<u16> words) {
    // Word 0x1700, for example, becomes the bytes 0x17 then 0x00.
    std::vector<unsigned char> bytes(kFrameBytes, 0xEE);
    int i = 0;
    for (u16 word : words) {
        bytes[2 * i] = static_cast<unsigned char>(word >> 8);
        bytes[2 * i + 1] = static_cast<unsigned char>(word & 0xFF);
        ++i;
    }
    return bytes;
}

std::vector<unsigned char> BuiltFrame(const DownloadFrame& frame, const BiasSample& sample) {
    // Pre-filling the global buffer with 0xEE makes any byte FillTxBuf leaves unwritten show up in
    // the comparison.
    std::memset(szWriteBuf, 0xEE, kFrameBytes);
    FillTxBuf(frame.command, frame.index, frame.address, frame.count, sample);
    return {szWriteBuf, szWriteBuf + kFrameBytes};
}

} // namespace

TEST(CalibDownload, PlanOpensFourBlocksThenWritesTheSampleInThirteenWordFrames) {
    const CalibCurve curve = Curve(Table({{5, 100.0, 110.0}, {12, 1234.5, 1500.0}}));
    const BiasSample biasBuf1001 = FillBiasBuf1001(curve);
    const auto plan = CalibDownloadPlan();
    // Four block frames and 77 word frames of 13 words each make 81 frames, and 77 * 13 = 1001 is
    // the size of the sample.
    ASSERT_EQ(plan.size(), 81u);

    const u16 blocks[] = {0x1700, 0x1800, 0x1900, 0x1A00};
    for (int b = 0; b < 4; ++b) {
        SCOPED_TRACE(b);
        EXPECT_EQ(BuiltFrame(plan[b], biasBuf1001), ExpectedFrame({0x0055, 180, blocks[b]}));
        EXPECT_EQ(plan[b].echoWords, 2);
        EXPECT_EQ(plan[b].pauseSeconds, 0.2);
    }
    // Mirrors the entry choice of FillBiasBuf1001, so the frames are checked against the curve
    // itself.
    auto sample = [&curve](int j) { return curve[j < 500 ? 4 * j : 2000 + 36 * (j - 500)]; };
    for (int k = 0; k < 77; ++k) {
        SCOPED_TRACE(k);
        const int j = 13 * k;
        // Frame k writes sample words from 13k onwards at address 5888 + 13k. The last frame, k =
        // 76, starts at 6876 and ends at 6888.
        const auto address = static_cast<u16>(5888 + j);
        EXPECT_EQ(BuiltFrame(plan[4 + k], biasBuf1001),
                  ExpectedFrame({0x0055, 182, address, 13, sample(j), sample(j + 1), sample(j + 2),
                                 sample(j + 3), sample(j + 4), sample(j + 5), sample(j + 6),
                                 sample(j + 7), sample(j + 8), sample(j + 9), sample(j + 10),
                                 sample(j + 11), sample(j + 12)}));
        EXPECT_EQ(plan[4 + k].echoWords, 17);
        EXPECT_EQ(plan[4 + k].pauseSeconds, 0.0);
    }
    EXPECT_EQ(plan.back().address + 12, 6888);
}
