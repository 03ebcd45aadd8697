/*
 * Tests how a ParameterSet becomes the block of words and how the block becomes a set again. Head
 * words are copied in order, and each teach cell becomes one word, scaled by the evaluation mode.
 * A reply with command 3 replaces the head, and command 4 replaces one teach row. FromBlock reads
 * a block in the mode its word 3 holds. A last test checks that the words of a data frame in
 * databuf fill the live-data variables. The helpers build sets with known head words and a uniform
 * table, so each test changes only what it checks.
 */
#include "protocol/ParameterBlock.h"
#include "protocol/FrameCodec.h"
#include "protocol/ParameterSet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace orvix;

namespace {

// Block word of teach cell [0][0]. Cell [r][c] sits at kTeachWord + 4 * r + c, so cell [7][2] is
// word 46.
constexpr int kTeachWord = 16;

std::vector<u16> HeadOf(const ParameterSet& set) {
    return std::vector<u16>(set.head.begin(), set.head.end());
}

// Numbers the head words first, first + 1 and so on, so a word out of place shows in the
// comparison.
void SetHead(ParameterSet& set, u16 first) {
    for (int i = 0; i < kHeadWords; ++i)
        set.head[i] = static_cast<u16>(first + i);
}

void FillTable(ParameterSet& set, double value) {
    for (auto& row : set.teach)
        for (double& cell : row)
            cell = value;
}

// A reply as the receive path decodes it: marker, command, payload from word 2.
FrameWords Reply(u16 command, std::vector<u16> payload, u16 marker = kReplyMarker) {
    FrameWords reply{};
    reply[0] = marker;
    reply[1] = command;
    for (size_t i = 0; i < payload.size(); ++i)
        reply[2 + i] = payload[i];
    return reply;
}

// A set whose head words are 0 and whose cells are all `cell`.
ParameterSet Filled(double cell) {
    ParameterSet set;
    SetHead(set, 0);
    FillTable(set, cell);
    return set;
}

} // namespace

TEST(ParameterBlockTest, TheHeadGoesIntoTheBlockInBlockOrder) {
    ParameterSet set = Filled(0.0);
    SetHead(set, 100);
    set[kEvalmode] = 0;
    const BlockWords block = set.Block();
    for (int i = 0; i < kHeadWords; ++i)
        EXPECT_EQ(block[i], set.head[i]) << "word " << i;
}

TEST(ParameterBlockTest, TeachCellsAreTruncatedTowardZeroInTheirMode) {
    struct Case {
        u16 mode;
        double cell;
        u16 word;
    };
    // Mode 0 truncates the cell to a whole word, and mode 1 stores tenths: 12.34 gives 123.4,
    // truncated to 123. Negative values and NaN give 0, and values above 65535 give 65535.
    const Case cases[] = {
        {0, 25.9, 25},       {0, 0.99, 0},
        {0, 65535.0, 65535}, {1, 12.34, 123},
        {1, 45.3, 453},      {1, 2000.0, 20000},
        {1, 0.05, 0},        {0, -3.0, 0},
        {0, 70000.0, 65535}, {1, std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const Case& c : cases) {
        ParameterSet set = Filled(0.0);
        set[kEvalmode] = c.mode;
        set.teach[7][2] = c.cell;
        EXPECT_EQ(set.Block()[kTeachWord + 4 * 7 + 2], c.word)
            << "mode " << c.mode << " cell " << c.cell;
    }
}

TEST(ParameterBlockTest, EveryCellHasItsOwnWord) {
    ParameterSet set = Filled(0.0);
    // Puts 4 * r + c into each cell, so each expected word equals its offset from kTeachWord and
    // no two cells can share a word.
    for (int r = 0; r < kTeachRows; ++r)
        for (int c = 0; c < kTeachColumns; ++c)
            set.teach[r][c] = 4 * r + c;
    const BlockWords block = set.Block();
    for (int w = 0; w < kTeachRows * kTeachColumns; ++w)
        EXPECT_EQ(block[kTeachWord + w], w);
}

// A mode the program does not know travels its teach words as they are, so that a set read
// from a sensor or a file goes back unchanged.
TEST(ParameterBlockTest, AnUnknownModeCarriesTheTeachWordsUnscaled) {
    ParameterSet set = Filled(3.0);
    SetHead(set, 0);
    set[kEvalmode] = 2;
    EXPECT_EQ(set.Block()[3], 2);
    EXPECT_EQ(set.Block()[kTeachWord + 5], 3);

    // Command 4's payload starts with the row number, here 3, followed by the four cells of that
    // row. In an unknown mode the cells are stored as plain numbers, and the block sends them back
    // the same way.
    set.TakeReply(Reply(4, {3, 453, 20, 30, 65535}));
    EXPECT_DOUBLE_EQ(set.teach[3][0], 453.0);
    EXPECT_DOUBLE_EQ(set.teach[3][3], 65535.0);
    EXPECT_EQ(set.Block()[kTeachWord + 4 * 3], 453);
    EXPECT_EQ(set.Block()[kTeachWord + 4 * 3 + 3], 65535);
}

TEST(ParameterBlockTest, FileBlockIsReadInTheModeItCarries) {
    struct Case {
        u16 fileMode;
        double cell;
    };
    const Case cases[] = {{1, 12.3}, {0, 123.0}, {7, 123.0}};
    for (const Case& c : cases) {
        // Only the mode word and the last teach word (row 30, column 3, block word 139) are set.
        // Modes 0 and 7 read 123 as it is, and mode 1 reads 12.3.
        BlockWords block{};
        block[3] = c.fileMode;
        block[kTeachWord + 4 * 30 + 3] = 123;
        const ParameterSet set = ParameterSet::FromBlock(block);
        EXPECT_EQ(set[kEvalmode], c.fileMode);
        EXPECT_DOUBLE_EQ(set.teach[30][3], c.cell) << "file mode " << c.fileMode;
    }
}

TEST(ParameterBlockTest, FileAndBlockRoundTripInTenths) {
    ParameterSet set = Filled(0.0);
    set[kEvalmode] = 1;
    set.teach[3][0] = 12.34;
    // 12.34 goes out as 123 tenths and comes back as 12.3, so the hundredths are lost.
    EXPECT_DOUBLE_EQ(ParameterSet::FromBlock(set.Block()).teach[3][0], 12.3);
}

TEST(ParameterBlockTest, MaxnoAboveThirtyOneIsCapped) {
    struct Case {
        u16 given, kept;
    };
    // Block word 6 holds MAXNO. FromBlock and a command-3 reply both keep values up to 31 and cap
    // larger ones at 31.
    for (const Case& c : {Case{40, 31}, Case{31, 31}, Case{32, 31}, Case{5, 5}}) {
        BlockWords block{};
        block[6] = c.given;
        EXPECT_EQ(ParameterSet::FromBlock(block)[kMaxno], c.kept);
        std::vector<u16> payload(16, 0);
        payload[6] = c.given;
        ParameterSet set = Filled(0.0);
        set.TakeReply(Reply(3, payload));
        EXPECT_EQ(set[kMaxno], c.kept);
    }
}

TEST(ParameterBlockTest, ParameterReplySetsTheSixteenHeadWords) {
    std::vector<u16> payload;
    for (int i = 0; i < kHeadWords; ++i)
        payload.push_back(static_cast<u16>(i == 6 ? 12 : 200 + i));
    ParameterSet set = Filled(0.0);
    set.TakeReply(Reply(3, payload));
    EXPECT_EQ(HeadOf(set), payload);
}

TEST(ParameterBlockTest, RepliesThatAreNotForTheBlockChangeNothing) {
    struct Case {
        u16 marker, command;
    };
    for (const Case& c :
         {Case{0x0055, 3}, Case{0x00AB, 4}, Case{kReplyMarker, 5}, Case{kReplyMarker, 0}}) {
        ParameterSet set = Filled(2.5);
        SetHead(set, 1);
        const ParameterSet before = set;
        set.TakeReply(Reply(c.command, std::vector<u16>(16, 9), c.marker));
        EXPECT_EQ(set[kPower], 1) << "marker " << c.marker << " command " << c.command;
        EXPECT_DOUBLE_EQ(set.teach[9][0], 2.5);
        EXPECT_EQ(set, before);
    }
}

TEST(ParameterBlockTest, TeachRowReplyChangesTheNamedRowOnly) {
    struct Case {
        u16 mode;
        double first;
    };
    for (const Case& c : {Case{0, 453.0}, Case{1, 45.3}}) {
        // Every cell starts at -1, so a touched cell outside row 7 shows. Mode 1 divides the
        // reply's words by ten: 453 becomes 45.3 and 65535 becomes 6553.5.
        ParameterSet set = Filled(-1.0);
        set[kEvalmode] = c.mode;
        set.TakeReply(Reply(4, {7, 453, 20, 30, 65535}));
        EXPECT_DOUBLE_EQ(set.teach[7][0], c.first);
        EXPECT_DOUBLE_EQ(set.teach[7][3], c.mode == 0 ? 65535.0 : 6553.5);
        for (int r = 0; r < kTeachRows; ++r) {
            if (r == 7)
                continue;
            for (double cell : set.teach[r])
                EXPECT_DOUBLE_EQ(cell, -1.0) << "row " << r;
        }
    }
}

TEST(ParameterBlockTest, TeachRowReplyOutsideTheTableTouchesNothing) {
    struct Case {
        u16 row, mode;
    };
    // Row 31 lies past the table and 65535 far past it. Mode 2 checks that the bound holds when
    // the words are taken unscaled too.
    for (const Case& c : {Case{31, 0}, Case{65535, 1}, Case{31, 2}}) {
        ParameterSet set = Filled(-1.0);
        set[kEvalmode] = c.mode;
        set.TakeReply(Reply(4, {c.row, 1, 2, 3, 4}));
        for (auto& row : set.teach)
            for (double cell : row)
                EXPECT_DOUBLE_EQ(cell, -1.0) << "row " << c.row << " mode " << c.mode;
    }
}

TEST(ParameterBlockTest, TheFirstCellBeyondTheWordIsFoundInTheSetsMode) {
    ParameterSet set = Filled(0.0);
    // In mode 1 the search stops at [4][1], because 7000.0 is 70000 tenths. Once the mode is 0,
    // only [9][2] exceeds a word.
    set.teach[4][1] = 7000.0; // fits in mode 0, not in tenths
    set.teach[9][2] = 70000.0;
    set[kEvalmode] = 1;
    ASSERT_TRUE(set.TeachCellBeyondWord());
    EXPECT_EQ(set.TeachCellBeyondWord()->row, 4);
    EXPECT_EQ(set.TeachCellBeyondWord()->column, 1);
    set[kEvalmode] = 0;
    ASSERT_TRUE(set.TeachCellBeyondWord());
    EXPECT_EQ(set.TeachCellBeyondWord()->row, 9);
    // 65535.9 truncates to 65535, which fits, so no cell exceeds a word.
    set.teach[9][2] = 65535.9;
    EXPECT_FALSE(set.TeachCellBeyondWord());
}

TEST(LiveDataTest, DataFrameWordsBecomeTheLiveRecord) {
    // databuf and the data variables belong to no fixture, so every word is set here and none
    // keeps a value from an earlier test.
    for (int i = 0; i < kFrameWords; ++i)
        databuf[i] = static_cast<u16>(i);
    databuf[7] = 1234;
    databuf[8] = 255;
    databuf[10] = 65535;
    databuf[11] = 56;
    // The record reads frame words 2 to 12 in order. The doubles are tenths: 1234 gives 123.4,
    // 65535 gives 6553.5 and 56 gives 5.6.
    CopyDatatoVars();
    const std::vector<u16> record{dataChRef, dataChDir, dataChDif, dataNorm, dataInt,    dataGf,
                                  dataVec,   dataTemp,  dataGfRaw, dataPP,   dataTrigger};
    EXPECT_EQ(record, (std::vector<u16>{2, 3, 4, 5, 6, 1234, 255, 9, 65535, 56, 12}));
    EXPECT_DOUBLE_EQ(dataGfDouble, 123.4);
    EXPECT_DOUBLE_EQ(dataGfRawDouble, 6553.5);
    EXPECT_DOUBLE_EQ(dataPPDouble, 5.6);
}
