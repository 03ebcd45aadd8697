/*
 * Tests the encoding of outgoing frames into the shared write buffer and the decoding of replies.
 * Every frame begins with the bytes 0x00 0x55 and then the command word. Words 2 to 17 then hold
 * either the carried head or an index, address or word count, and where a command writes less than
 * the full frame the rest of the previous frame is left in place. The head is shared state set by
 * CarryHead or by the last decoded parameter reply, and words go high byte first.
 */
#include "protocol/FrameCodec.h"
#include "protocol/BiasTable.h"
#include "protocol/ParameterSet.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace orvix;

namespace {

// Word 0 holds the sync bytes, and word 1 holds the command.
u16 SentWord(int i) {
    return FrameWord(szWriteBuf, i);
}

// Both ends are included: SentWords(2, 17) gives 16 words.
std::vector<u16> SentWords(int first, int last) {
    std::vector<u16> words;
    for (int i = first; i <= last; ++i)
        words.push_back(SentWord(i));
    return words;
}

// Fills a block, the carried head and the calibration sample with values that tell every word
// apart.
class FrameCodecTest : public ::testing::Test {
protected:
    BlockWords block{};
    BiasSample biasBuf1001{};

    void SetUp() override {
        // Each block word is 1000 plus its index, so a carried head shows up as 1000 to 1015 in
        // words 2 to 17.
        for (int i = 0; i < kBlockWords; ++i)
            block[i] = static_cast<u16>(1000 + i);
        // The carried head and the write buffer outlive a test, so each test starts from this
        // block's head.
        CarryHead(block);
        // Sample word i holds 4 * i; for example, index 13 holds 52, so the sample position each
        // frame word came from can be told apart.
        for (int i = 0; i < kBiasPoints; ++i)
            biasBuf1001[i] = static_cast<u16>(4 * i);
        // Bytes no frame writes keep 0xEE, which shows whether a frame reached past its end.
        std::memset(szWriteBuf, 0xEE, kBufferBytes);
    }
};

} // namespace

TEST_F(FrameCodecTest, EveryFrameStartsWithSyncAndCommand) {
    for (u16 command : {1, 2, 3, 4, 5, 6, 7, 8, 9, 30, 50, 180, 182}) {
        FillTxBuf(command, 0, 0, 0);
        EXPECT_EQ(szWriteBuf[0], 0x00);
        EXPECT_EQ(szWriteBuf[1], 0x55);
        EXPECT_EQ(SentWord(1), command);
    }
}

TEST_F(FrameCodecTest, HeadCommandsCarryTheSixteenHeadWords) {
    for (u16 command : {1, 3, 5, 6, 7, 8, 30}) {
        FillTxBuf(command, 7, 8, 9);
        std::vector<u16> head(block.begin(), block.begin() + kHeadWords);
        EXPECT_EQ(SentWords(2, 17), head) << "command " << command;
    }
}

TEST_F(FrameCodecTest, DataRequestAfterAParameterChangeCarriesTheCurrentHead) {
    FillTxBuf(5, 0, 0, 0);
    ParameterSet set;
    set[kPower] = 777;
    set[kProfilEnd] = 4242;
    // Only the change of head alters later frames: kPower lands in word 2 and kProfilEnd in word
    // 17.
    CarryHead(set.Block());
    FillTxBuf(5, 0, 0, 0);
    EXPECT_EQ(SentWord(2), 777);
    EXPECT_EQ(SentWord(17), 4242);
}

// A parameter reply's first sixteen words are carried by the frames that follow, until a set
// is sent or saved.
TEST_F(FrameCodecTest, TheHeadOfTheLastParameterReplyIsCarriedUntilTheNextSet) {
    unsigned char reply[kFrameBytes];
    for (int i = 0; i < kFrameWords; ++i)
        PutFrameWord(reply, i, static_cast<u16>(500 + i));
    (void)GetRxBufPara(reply);
    FillTxBuf(5, 0, 0, 0);
    EXPECT_EQ(SentWord(2), 500);
    EXPECT_EQ(SentWord(17), 515);
    CarryHead(block);
    FillTxBuf(8, 0, 0, 0);
    EXPECT_EQ(SentWord(2), 1000);
    EXPECT_EQ(SentWord(17), 1015);
}

TEST_F(FrameCodecTest, TeachVectorFrameCarriesItsFourWords) {
    FillVectorTxBuf(30, block);
    // Word 1 holds 2 rather than the command passed in, and the row goes into word 2.
    EXPECT_EQ(SentWord(1), 2);
    EXPECT_EQ(SentWord(2), 30);
    EXPECT_EQ(SentWords(3, 6), (std::vector<u16>{block[136], block[137], block[138], block[139]}));
}

TEST_F(FrameCodecTest, TeachVectorFrameForARowOutsideTheTableReadsNothingBeyondIt) {
    FillTxBuf(1, 0, 0, 0);
    const std::vector<u16> before = SentWords(3, 17);
    // A row outside the table still sets word 2, but words 3 to 17 keep what the frame before
    // left.
    FillVectorTxBuf(60000, block);
    EXPECT_EQ(SentWord(2), 60000);
    EXPECT_EQ(SentWords(3, 17), before);
}

TEST_F(FrameCodecTest, IndexCommandsKeepTheRestOfThePreviousFrame) {
    for (u16 command : {4, 9, 50}) {
        FillTxBuf(3, 0, 0, 0);
        const std::vector<u16> previous = SentWords(3, 17);
        FillTxBuf(command, 5, 0, 0);
        EXPECT_EQ(SentWord(2), 5);
        EXPECT_EQ(SentWords(3, 17), previous) << "command " << command;
    }
}

TEST_F(FrameCodecTest, CalibrationBlockFrameCarriesTheAddressOnly) {
    FillTxBuf(3, 0, 0, 0);
    const std::vector<u16> previous = SentWords(3, 17);
    // Only the third argument, the address, goes into the frame; the second and fourth arguments
    // do not appear.
    FillTxBuf(180, 99, 6144, 99);
    EXPECT_EQ(SentWord(2), 6144);
    EXPECT_EQ(SentWords(3, 17), previous);
}

TEST_F(FrameCodecTest, CalibrationWordsFrameCarriesCountWordsFromTheIndex) {
    FillTxBuf(3, 0, 0, 0);
    const u16 word17 = SentWord(17);
    // Word 2 gets the address and word 3 the count, and 13 sample words from index 13 (values 52
    // to 100) fill words 4 to 16.
    FillTxBuf(182, 13, 5888 + 13, 13, biasBuf1001);
    EXPECT_EQ(SentWord(2), 5888 + 13);
    EXPECT_EQ(SentWord(3), 13);
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(SentWord(4 + i), biasBuf1001[13 + i]);
    EXPECT_EQ(SentWord(17), word17);
}

TEST_F(FrameCodecTest, CalibrationWordsNeverReachPastTheFrameOrTheSample) {
    // A count of 20 from index 0 fits only 14 words (4 to 17); word 17 gets sample[13], and the
    // byte after the frame keeps 0xEE.
    FillTxBuf(182, 0, 0, 20, biasBuf1001);
    EXPECT_EQ(SentWord(17), biasBuf1001[13]);
    EXPECT_EQ(szWriteBuf[kFrameBytes], 0xEE);

    // Starting at index 1000, only one sample word is taken. Word 5 keeps sample[1] from the
    // previous frame, which started at index 0.
    FillTxBuf(182, 1000, 6888, 13, biasBuf1001);
    EXPECT_EQ(SentWord(4), biasBuf1001[1000]);
    EXPECT_EQ(SentWord(5), biasBuf1001[1]); // left from the frame before
}

TEST(FrameDecodeTest, WordsAreHighByteFirstAndUnsigned) {
    struct Case {
        unsigned char high, low;
        u16 word;
    };
    // 0x80 0x00 gives 32768, not a negative value, so words are decoded as unsigned.
    const Case cases[] = {{0x00, 0xAA, 170},
                          {0x80, 0x00, 32768},
                          {0xFF, 0xFF, 65535},
                          {0x12, 0x34, 0x1234},
                          {0x7F, 0xFF, 32767}};
    unsigned char reply[kFrameBytes] = {};
    for (const Case& c : cases) {
        // Word 5 occupies bytes 10 and 11, high byte first.
        reply[2 * 5] = c.high;
        reply[2 * 5 + 1] = c.low;
        EXPECT_EQ(GetRxBufData(reply)[5], c.word);
        EXPECT_EQ(GetRxBufPara(reply)[5], c.word);
    }
}

TEST(FrameDecodeTest, AllEighteenWordsAreDecoded) {
    unsigned char bytes[kFrameBytes];
    // Each word gets its own high byte; for example, word 17 is 0x11AA, so a word decoded from the
    // wrong position cannot match.
    for (int i = 0; i < kFrameWords; ++i)
        PutFrameWord(bytes, i, static_cast<u16>(0x0100 * i + 0xAA));
    const FrameWords reply = GetRxBufPara(bytes);
    const FrameWords databuf = GetRxBufData(bytes);
    for (int i = 0; i < kFrameWords; ++i) {
        EXPECT_EQ(reply[i], 0x0100 * i + 0xAA);
        EXPECT_EQ(databuf[i], 0x0100 * i + 0xAA);
    }
}
