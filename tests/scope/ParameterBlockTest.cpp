#include "protocol/ParameterBlock.h"
#include "protocol/FrameCodec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace orvix;

namespace {

constexpr int kTeachWord = 16;

u16* const kHeadVariables[kHeadWords] = {
    &power,   &pmod,     &average,   &evalmode,  &hold, &intlim, &maxno,     &digitalout,
    &trigger, &extteach, &anaoutbeg, &anaoutend, &bias, &sttrsh, &profilbeg, &profilend};

std::vector<u16> HeadVariables() {
    std::vector<u16> values;
    for (u16* v : kHeadVariables)
        values.push_back(*v);
    return values;
}

void SetHeadVariables(u16 first) {
    for (int i = 0; i < kHeadWords; ++i)
        *kHeadVariables[i] = static_cast<u16>(first + i);
}

void FillTable(double value) {
    for (auto& row : cttDouble)
        for (double& cell : row)
            cell = value;
}

// A reply as the receive path leaves it in pp: marker, command, payload from word 2.
void Reply(u16 command, std::vector<u16> payload, u16 marker = kReplyMarker) {
    pp[0] = marker;
    pp[1] = command;
    for (size_t i = 0; i < payload.size(); ++i)
        pp[2 + i] = payload[i];
}

class ParameterBlockTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < kParameterRoom; ++i)
            pp[i] = 0;
        SetHeadVariables(0);
        FillTable(0.0);
    }
};

} // namespace

TEST_F(ParameterBlockTest, VariablesGoIntoTheHeadInBlockOrder) {
    SetHeadVariables(100);
    evalmode = 0;
    CopyVarsToPP();
    for (int i = 0; i < kHeadWords; ++i)
        EXPECT_EQ(pp[i], *kHeadVariables[i]) << "word " << i;
}

TEST_F(ParameterBlockTest, TeachCellsAreTruncatedTowardZeroInTheirMode) {
    struct Case {
        u16 mode;
        double cell;
        u16 word;
    };
    const Case cases[] = {
        {0, 25.9, 25},       {0, 0.99, 0},
        {0, 65535.0, 65535}, {1, 12.34, 123},
        {1, 45.3, 453},      {1, 2000.0, 20000},
        {1, 0.05, 0},        {0, -3.0, 0},
        {0, 70000.0, 65535}, {1, std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const Case& c : cases) {
        SetHeadVariables(0);
        evalmode = c.mode;
        cttDouble[7][2] = c.cell;
        CopyVarsToPP();
        EXPECT_EQ(pp[kTeachWord + 4 * 7 + 2], c.word) << "mode " << c.mode << " cell " << c.cell;
    }
}

TEST_F(ParameterBlockTest, EveryCellHasItsOwnWord) {
    for (int r = 0; r < kTeachRows; ++r)
        for (int c = 0; c < kTeachColumns; ++c)
            cttDouble[r][c] = 4 * r + c;
    evalmode = 0;
    CopyVarsToPP();
    for (int w = 0; w < kTeachRows * kTeachColumns; ++w)
        EXPECT_EQ(pp[kTeachWord + w], w);
}

// A mode the program does not know travels its teach words as they are, so that a set read
// from a sensor or a file goes back unchanged.
TEST_F(ParameterBlockTest, AnUnknownModeCarriesTheTeachWordsUnscaled) {
    pp[kTeachWord + 5] = 4711;
    FillTable(3.0);
    evalmode = 2;
    CopyVarsToPP();
    EXPECT_EQ(pp[3], 2);
    EXPECT_EQ(pp[kTeachWord + 5], 3);

    Reply(4, {3, 453, 20, 30, 65535});
    CopyPPtoVars();
    EXPECT_DOUBLE_EQ(cttDouble[3][0], 453.0);
    EXPECT_DOUBLE_EQ(cttDouble[3][3], 65535.0);
    CopyVarsToPP();
    EXPECT_EQ(pp[kTeachWord + 4 * 3], 453);
    EXPECT_EQ(pp[kTeachWord + 4 * 3 + 3], 65535);
}

TEST_F(ParameterBlockTest, CalibrationCopyWritesTheHeadOnly) {
    for (int i = kHeadWords; i < anzpara; ++i)
        pp[i] = static_cast<u16>(i * 3);
    FillTable(9.0);
    SetHeadVariables(50);
    CopyCalibVarsToPP();
    for (int i = 0; i < kHeadWords; ++i)
        EXPECT_EQ(pp[i], 50 + i);
    for (int i = kHeadWords; i < anzpara; ++i)
        EXPECT_EQ(pp[i], i * 3);
}

TEST_F(ParameterBlockTest, FileBlockIsReadInTheModeItCarries) {
    struct Case {
        u16 fileMode;
        u16 modeBefore;
        double cell;
    };
    const Case cases[] = {{1, 0, 12.3}, {0, 1, 123.0}, {7, 1, 123.0}};
    for (const Case& c : cases) {
        FillTable(-1.0);
        evalmode = c.modeBefore;
        pp[3] = c.fileMode;
        pp[kTeachWord + 4 * 30 + 3] = 123;
        CopyFileParatoVars();
        EXPECT_EQ(evalmode, c.fileMode);
        EXPECT_DOUBLE_EQ(cttDouble[30][3], c.cell) << "file mode " << c.fileMode;
    }
}

TEST_F(ParameterBlockTest, FileAndBlockRoundTripInTenths) {
    evalmode = 1;
    cttDouble[3][0] = 12.34;
    CopyVarsToPP();
    FillTable(0.0);
    CopyFileParatoVars();
    EXPECT_DOUBLE_EQ(cttDouble[3][0], 12.3);
}

TEST_F(ParameterBlockTest, MaxnoAboveThirtyOneIsCapped) {
    struct Case {
        u16 given, kept;
    };
    for (const Case& c : {Case{40, 31}, Case{31, 31}, Case{32, 31}, Case{5, 5}}) {
        pp[6] = c.given;
        CopyFileParatoVars();
        EXPECT_EQ(maxno, c.kept);
        std::vector<u16> payload(16, 0);
        payload[6] = c.given;
        Reply(3, payload);
        CopyPPtoVars();
        EXPECT_EQ(maxno, c.kept);
    }
}

TEST_F(ParameterBlockTest, ParameterReplySetsTheSixteenVariables) {
    std::vector<u16> payload;
    for (int i = 0; i < kHeadWords; ++i)
        payload.push_back(static_cast<u16>(i == 6 ? 12 : 200 + i));
    Reply(3, payload);
    CopyPPtoVars();
    EXPECT_EQ(HeadVariables(), payload);
}

TEST_F(ParameterBlockTest, RepliesThatAreNotForTheBlockChangeNothing) {
    struct Case {
        u16 marker, command;
    };
    for (const Case& c :
         {Case{0x0055, 3}, Case{0x00AB, 4}, Case{kReplyMarker, 5}, Case{kReplyMarker, 0}}) {
        SetHeadVariables(1);
        FillTable(2.5);
        Reply(c.command, std::vector<u16>(16, 9), c.marker);
        CopyPPtoVars();
        EXPECT_EQ(power, 1) << "marker " << c.marker << " command " << c.command;
        EXPECT_DOUBLE_EQ(cttDouble[9][0], 2.5);
    }
}

TEST_F(ParameterBlockTest, TeachRowReplyChangesTheNamedRowOnly) {
    struct Case {
        u16 mode;
        double first;
    };
    for (const Case& c : {Case{0, 453.0}, Case{1, 45.3}}) {
        FillTable(-1.0);
        evalmode = c.mode;
        Reply(4, {7, 453, 20, 30, 65535});
        CopyPPtoVars();
        EXPECT_DOUBLE_EQ(cttDouble[7][0], c.first);
        EXPECT_DOUBLE_EQ(cttDouble[7][3], c.mode == 0 ? 65535.0 : 6553.5);
        for (int r = 0; r < kTeachRows; ++r) {
            if (r == 7)
                continue;
            for (double cell : cttDouble[r])
                EXPECT_DOUBLE_EQ(cell, -1.0) << "row " << r;
        }
    }
}

TEST_F(ParameterBlockTest, TeachRowReplyOutsideTheTableTouchesNothing) {
    struct Case {
        u16 row, mode;
    };
    for (const Case& c : {Case{31, 0}, Case{65535, 1}, Case{31, 2}}) {
        FillTable(-1.0);
        evalmode = c.mode;
        Reply(4, {c.row, 1, 2, 3, 4});
        CopyPPtoVars();
        for (auto& row : cttDouble)
            for (double cell : row)
                EXPECT_DOUBLE_EQ(cell, -1.0) << "row " << c.row << " mode " << c.mode;
    }
}
