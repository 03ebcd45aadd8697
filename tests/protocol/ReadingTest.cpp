/*
 * Checks that ReadingOfFrame turns the words of a data frame into the fields of a Reading. Test
 * frames are built word by word with PutFrameWord, and Columns lists the integer fields in one
 * fixed order so that a single vector comparison covers all of them.
 */
#include "protocol/Reading.h"
#include "link/FrameBuffers.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace orvix {
namespace {

using FrameBytes = std::array<unsigned char, kFrameBytes>;

FrameBytes FrameOfWords(const std::array<u16, kFrameWords>& words) {
    FrameBytes frame{};
    // Each word holds its own index unless it is overwritten below, so a value that lands in the
    // wrong column shows up as a wrong number.
    for (int i = 0; i < kFrameWords; ++i)
        PutFrameWord(frame.data(), i, words[i]);
    return frame;
}

std::vector<u16> Columns(const Reading& r) {
    return {r.chRef, r.chDir, r.chDif,       r.norm,     r.intensity, r.gfTenths,
            r.vec,   r.temp,  r.gfRawTenths, r.ppTenths, r.trigger};
}

TEST(ReadingTest, DataFrameWordsBecomeTheReading) {
    std::array<u16, kFrameWords> words{};
    for (int i = 0; i < kFrameWords; ++i)
        words[i] = static_cast<u16>(i);
    words[7] = 1234;
    words[8] = 255;
    words[10] = 65535;
    words[11] = 56;
    const Reading reading = ReadingOfFrame(FrameOfWords(words).data());
    // The expectation fixes the mapping: words 2 to 6 become chRef to intensity, 7 gfTenths, 8
    // vec, 9 temp, 10 gfRawTenths, 11 ppTenths and 12 trigger. Words 0 and 1 appear in no column.
    EXPECT_EQ(Columns(reading), (std::vector<u16>{2, 3, 4, 5, 6, 1234, 255, 9, 65535, 56, 12}));
    // The scaled values are the tenths divided by ten: 1234 gives 123.4, 65535 gives 6553.5 and 56
    // gives 5.6.
    EXPECT_DOUBLE_EQ(reading.gf, 123.4);
    EXPECT_DOUBLE_EQ(reading.gfRaw, 6553.5);
    EXPECT_DOUBLE_EQ(reading.pp, 5.6);
}

// Both bytes of a word are unsigned: a byte from 0x80 on never makes a word negative or
// borrows from its neighbour.
TEST(ReadingTest, BytesAboveSevenBitsStayUnsigned) {
    std::array<u16, kFrameWords> words{};
    words[2] = 0x80FF;
    words[12] = 0xFF80;
    const Reading reading = ReadingOfFrame(FrameOfWords(words).data());
    EXPECT_EQ(reading.chRef, 0x80FF);
    // Word 3 stays zero, so a chDir of 0 shows that the set high bit of word 2 did not spill into
    // the next word.
    EXPECT_EQ(reading.chDir, 0);
    EXPECT_EQ(reading.trigger, 0xFF80);
}

} // namespace
} // namespace orvix
