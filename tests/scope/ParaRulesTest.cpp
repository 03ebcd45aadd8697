// The parameter page's rules that depend on values alone.
#include "scope/ParaRules.h"
#include "protocol/ParameterBlock.h"

#include <gtest/gtest.h>

using namespace orvix;

namespace {

TEST(ParaRulesTest, TheTargetFallsBackToRam) {
    const struct {
        int toggled;
        bool on;
        u16 target;
        bool ram, eeprom, file;
    } cases[] = {
        {RAM, true, RAM, true, false, false},         {RAM, false, RAM, true, false, false},
        {EEPROM, true, EEPROM, false, true, false},   {EEPROM, false, RAM, true, false, false},
        {DATFILE, true, DATFILE, false, false, true}, {DATFILE, false, RAM, true, false, false},
    };
    for (const auto& c : cases) {
        // Each case gets a distinct trace label, toggle times two plus the on flag, so a failing
        // row can be told apart from its on/off twin.
        SCOPED_TRACE(c.toggled * 2 + c.on);
        // Switching a toggle on selects that target alone, while switching any toggle off falls
        // back to RAM with only the RAM flag set, e.g. EEPROM off gives target RAM with ram true
        // and eeprom false.
        const TargetSelection s = SelectTarget(c.toggled, c.on);
        EXPECT_EQ(s.target, c.target);
        EXPECT_EQ(s.ram, c.ram);
        EXPECT_EQ(s.eeprom, c.eeprom);
        EXPECT_EQ(s.file, c.file);
    }
}

TEST(ParaRulesTest, ATriggerValueOutsideTheModesChangesNothing) {
    // Trigger 5 still maps to a use and 6 maps to none, so a value past the last mode yields an
    // empty optional rather than a clamped one.
    EXPECT_TRUE(TriggerUseOf(5).has_value());
    EXPECT_FALSE(TriggerUseOf(6).has_value());
}

TEST(ParaRulesTest, TheMaxVecNoLimitHoldsOnlyForTheDirectModes) {
    // At 6 the limit is exceeded for every output code except kOutBinary, an unknown code such as
    // 0 included, while 5 stays within it even in a direct mode.
    EXPECT_TRUE(MaxNoTooHigh(6, kOutDirectLo));
    EXPECT_TRUE(MaxNoTooHigh(6, 0)); // an unknown code is not BINARY
    EXPECT_FALSE(MaxNoTooHigh(6, kOutBinary));
    EXPECT_FALSE(MaxNoTooHigh(5, kOutDirectHi));
}

TEST(ParaRulesTest, ARangeOfExactlyTheLeastSizePasses) {
    // The least profile span is 25: 10 to 35 passes and 10 to 34 fails, and equal or reversed
    // bounds fail too.
    EXPECT_FALSE(ProfileRangeTooSmall(10, 35));
    EXPECT_TRUE(ProfileRangeTooSmall(10, 34));
    EXPECT_TRUE(ProfileRangeTooSmall(40, 40));
    EXPECT_TRUE(ProfileRangeTooSmall(90, 10));
    // The least analog span is 10: 0 to 10 passes and 0 to 9 fails, and reversed bounds such as
    // 500 to 20 fail.
    EXPECT_FALSE(AnalogRangeTooSmall(0, 10));
    EXPECT_TRUE(AnalogRangeTooSmall(0, 9));
    EXPECT_TRUE(AnalogRangeTooSmall(500, 20));
}

} // namespace
