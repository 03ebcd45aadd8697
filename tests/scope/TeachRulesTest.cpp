// The teach table's rules, without panels.
#include "scope/TeachRules.h"
#include "protocol/ParameterBlock.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace orvix;

namespace {

struct CaptionCase {
    u16 evalmode, trigger;
    const char* captions[4];
};

// Names a case by mode and trigger in gtest's output for parameterised tests.
void PrintTo(const CaptionCase& c, std::ostream* out) {
    *out << "mode " << c.evalmode << ", trigger " << c.trigger;
}

class Captions : public ::testing::TestWithParam<CaptionCase> {};

TEST_P(Captions, ByModeAndTrigger) {
    const CaptionCase& c = GetParam();
    const auto captions = TeachCaptionsOf(c.evalmode, c.trigger);
    ASSERT_TRUE(captions);
    for (int column = 0; column < 4; ++column)
        EXPECT_STREQ((*captions)[column], c.captions[column]) << "column " << column + 1;
}

// In mode 0 the trigger changes nothing. In mode 1, column 3 reads "PP TOL" only for triggers 1
// and 4, and column 4 is always empty.
INSTANTIATE_TEST_SUITE_P(Modes, Captions,
                         ::testing::Values(CaptionCase{0, 0, {"NORM", "N TOL", "INT", "I TOL"}},
                                           CaptionCase{0, 1, {"NORM", "N TOL", "INT", "I TOL"}},
                                           CaptionCase{1, 0, {"GF", "GF TOL", "", ""}},
                                           CaptionCase{1, 1, {"GF", "GF TOL", "PP TOL", ""}},
                                           CaptionCase{1, 2, {"GF", "GF TOL", "", ""}},
                                           CaptionCase{1, 3, {"GF", "GF TOL", "", ""}},
                                           CaptionCase{1, 4, {"GF", "GF TOL", "PP TOL", ""}},
                                           CaptionCase{1, 5, {"GF", "GF TOL", "", ""}}));

TEST(TeachRules, AnUnknownModeKeepsTheCaptionsAndTeachesNothing) {
    EXPECT_FALSE(TeachCaptionsOf(2, 0));
    // Mode 2 yields neither captions nor a teached row, so the table in an unknown mode keeps its
    // captions and cells.
    EXPECT_FALSE(TeachedRowOf({0, 0, 2}, Reading{}));
}

TEST(TeachRules, OneDecimalInModeOneNoneInModeZero) {
    EXPECT_EQ(TeachDecimalsOf(0), 0);
    EXPECT_EQ(TeachDecimalsOf(1), 1);
    EXPECT_FALSE(TeachDecimalsOf(2));
}

TEST(TeachRules, TheFirstMaxnoVectorsAreChecked) {
    const struct {
        int vector, maxno;
        bool checked;
    } cases[] = {{0, 10, true}, {9, 10, true},  {10, 10, false}, {30, 10, false},
                 {0, 0, false}, {30, 31, true}, {0, 1, true},    {1, 1, false}};
    for (const auto& c : cases)
        EXPECT_EQ(VectorChecked(c.vector, c.maxno), c.checked)
            << "vector " << c.vector << ", MAXVEC-No. " << c.maxno;
}

struct TeachCase {
    TeachModes modes;
    // An empty cell means the row keeps that column's current value.
    std::optional<double> cells[4];
};

void PrintTo(const TeachCase& c, std::ostream* out) {
    *out << "power mode " << c.modes.pmod << ", trigger " << c.modes.trigger << ", mode "
         << c.modes.evalmode;
}

class Teach : public ::testing::TestWithParam<TeachCase> {};

TEST_P(Teach, TheRowTaughtFromTheLastFrame) {
    Reading last;
    last.norm = 512;
    last.intensity = 1800;
    last.gf = 87.6;
    const TeachCase& c = GetParam();
    // The modes are given as power mode, trigger, evaluation mode. Mode 0 teaches norm 512,
    // tolerance 25 and intensity 1800, with 100 last for power mode 0 and 20 for power mode 1.
    // Mode 1 teaches gf 87.6 with tolerance 2.0, plus 3.0 in column 3 for triggers 1 and 4.
    const auto row = TeachedRowOf(c.modes, last);
    ASSERT_TRUE(row);
    for (int column = 0; column < 4; ++column)
        EXPECT_EQ((*row)[column], c.cells[column]) << "column " << column + 1;
}

INSTANTIATE_TEST_SUITE_P(
    Modes, Teach,
    ::testing::Values(TeachCase{{0, 0, 0}, {512, 25, 1800, 100}}, // STAT
                      TeachCase{{1, 0, 0}, {512, 25, 1800, 20}},  // DYN
                      TeachCase{{0, 0, 1}, {87.6, 2.0, std::nullopt, std::nullopt}},
                      TeachCase{{0, 1, 1}, {87.6, 2.0, 3.0, std::nullopt}},
                      TeachCase{{0, 4, 1}, {87.6, 2.0, 3.0, std::nullopt}},
                      TeachCase{{0, 2, 1}, {87.6, 2.0, std::nullopt, std::nullopt}}));

TEST(TeachRules, AutoIncrementStopsAtTheLastRow) {
    EXPECT_EQ(NextTeachRow(4, true), 5);
    EXPECT_EQ(NextTeachRow(29, true), 30);
    // Row 30 is the last row, so the increment stops there. With auto increment off, the row stays
    // where it is.
    EXPECT_EQ(NextTeachRow(30, true), 30);
    EXPECT_EQ(NextTeachRow(4, false), 4);
}

} // namespace
