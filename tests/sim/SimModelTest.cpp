// The simulated sensor's model without links: physics, evaluation, calibration memory and
// the cutting of a byte stream into frames.
#include "protocol/ParameterBlock.h"
#include "sim/FrameAssembler.h"
#include "sim/SensorModel.h"
#include "tests/sim/SimClient.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace orvix;

namespace {

// Copies the four words into teach row `row` of the model's RAM, which starts at word 16 with four
// words per row; row 9, for example, fills words 52 to 55.
void SetRow(SensorModel& model, int row, u16 a, u16 b, u16 c, u16 d) {
    const u16 words[] = {a, b, c, d};
    std::copy(std::begin(words), std::end(words), model.ram().begin() + 16 + 4 * row);
}

// A sensor over the 100-unit reference with no drift, set up as the reference search sets it.
SensorModel ReferenceSensor() {
    // The fixed seed makes every run of the search below see the same readings, so the power it
    // settles on is repeatable.
    SensorModel model(7);
    model.setGloss(100.0);
    model.setDrift(0.0);
    model.ram()[kPmod] = 0;
    model.ram()[kAverage] = 4096;
    model.ram()[kEvalmode] = 1;
    model.ram()[kTrigger] = 0;
    return model;
}

// Sends a command 5 frame through answer() and returns the measurement the model recorded for it,
// so each call is a new reading.
SimMeasurement Measure(SensorModel& model) {
    model.answer(CommandFrame(5));
    return model.last();
}

} // namespace

TEST(SimPhysicsTest, ChannelsGrowWithPowerAndSaturate) {
    SensorModel model;
    model.setGloss(100.0);
    struct Case {
        double power;
        u16 ref, dir;
    };
    // At gloss 100 the reference channel rises by 6 and the direct channel by 7.5 counts per unit
    // of power, each clipped at 4095. Direct clips between 500 and 600 (600 × 7.5 = 4500);
    // reference clips between 600 and 700 (700 × 6 = 4200).
    const Case cases[] = {{0, 0, 0},         {100, 600, 750},   {500, 3000, 3750},
                          {600, 3600, 4095}, {700, 4095, 4095}, {1000, 4095, 4095}};
    for (const Case& c : cases) {
        EXPECT_EQ(model.referenceChannel(c.power), c.ref) << "power " << c.power;
        EXPECT_EQ(model.directChannel(c.power), c.dir) << "power " << c.power;
    }
    // The diffuse channel is checked only for never falling as power rises in steps of 10, not
    // against fixed values.
    u16 previous = 0;
    for (int power = 0; power <= 1000; power += 10) {
        EXPECT_GE(model.diffuseChannel(power), previous);
        previous = model.diffuseChannel(power);
    }
}

TEST(SimPhysicsTest, ReferenceSearchSettlesNearTheTarget) {
    SensorModel model = ReferenceSensor();
    // Halving search: the adjustment is half the current step (256, 128, … 1, then 0 on the last
    // pass), so after ten passes the power has been fixed to the nearest unit.
    int power = 512;
    int step = 512;
    int reading = 0;
    for (int pass = 0; pass < 10; ++pass) {
        model.ram()[kPower] = static_cast<u16>(power);
        const SimMeasurement m = Measure(model);
        reading = std::max(m.chRef, m.chDir);
        // A reading at or above 3851 lowers the power and anything below raises it; there is a cap
        // at 1000 but no lower bound. With the direct channel at 7.5 counts per unit, 3851 lies
        // near power 513 (513 × 7.5 ≈ 3848), which is why that power is expected.
        power = std::min(reading >= 3851 ? power - step / 2 : power + step / 2, 1000);
        step /= 2;
    }
    EXPECT_GE(reading, 3551);
    EXPECT_LE(reading, 3949);
    EXPECT_NEAR(reading, 3851, 10);
    EXPECT_NEAR(power, 513, 2);
}

TEST(SimPhysicsTest, NormAndIntensityFollowTheChannels) {
    SensorModel model(3);
    for (u16 power : {100, 400, 800}) {
        model.ram()[kPower] = power;
        const SimMeasurement m = Measure(model);
        // Integer arithmetic: norm is the direct share of direct plus diffuse in thousandths, and
        // intensity is their mean. For example, direct 750 and diffuse 250 give norm 750 and
        // intensity 500.
        EXPECT_EQ(m.norm, m.chDir * 1000 / (m.chDir + m.chDif));
        EXPECT_EQ(m.intensity, (m.chDir + m.chDif) / 2);
    }
}

TEST(SimPhysicsTest, GlossFactorReadsTheSampleAndDriftsAroundIt) {
    SensorModel model(5);
    model.setGloss(60.0);
    model.setDrift(1.0);
    double low = 1e9, high = 0;
    for (int i = 0; i < 80; ++i) {
        // gf comes in tenths, so dividing by 10 gives units. Over 80 readings with drift on, the
        // midpoint of the extremes must lie within 0.5 of 60, and the spread must be between 1 and
        // 3 units.
        const double gf = Measure(model).gf / 10.0;
        low = std::min(low, gf);
        high = std::max(high, gf);
    }
    EXPECT_NEAR((low + high) / 2, 60.0, 0.5);
    EXPECT_GT(high - low, 1.0);
    EXPECT_LT(high - low, 3.0);
}

TEST(SimPhysicsTest, ConfirmedCalibrationRescalesTheGlossFactor) {
    SensorModel model = ReferenceSensor();
    model.ram()[kPower] = 400;
    const SimMeasurement onReference = Measure(model);
    // Command 30 confirms a calibration with power 400, a direct reading set to 90 % of the
    // present one, and the reference reading; afterwards the model reports 400 as the calibration
    // power.
    model.answer(
        CommandFrame(30, {400, static_cast<u16>(onReference.chDir * 9 / 10), onReference.chRef}));
    EXPECT_EQ(model.calibration().power, 400);
    // The stored direct reading is 90 % of the present one, so the reference reads 111.1.
    EXPECT_NEAR(Measure(model).gfRaw, 1111, 3);
}

TEST(SimPhysicsTest, DynamicPowerHoldsTheDiffuseChannel) {
    SensorModel model;
    model.setGloss(30.0);
    model.setDrift(0.0);
    model.ram()[kPmod] = 1;
    model.ram()[kPower] = 50;
    // With kPmod at 1 the diffuse reading lands near 2000 even though kPower is only 50.
    EXPECT_NEAR(Measure(model).chDif, 2000, 10);
}

TEST(SimPhysicsTest, SameSeedSameReadings) {
    SensorModel a(11), b(11), c(12);
    QList<QByteArray> fromA, fromB, fromC;
    for (int i = 0; i < 5; ++i) {
        fromA.append(a.answer(CommandFrame(5)));
        fromB.append(b.answer(CommandFrame(5)));
        fromC.append(c.answer(CommandFrame(5)));
    }
    // Models with equal seeds give byte-identical replies over five data frames; a different seed
    // must differ in at least one of them.
    EXPECT_EQ(fromA, fromB);
    EXPECT_NE(fromA, fromC);
}

TEST(SimEvaluationTest, DetectedVectorFollowsTheTeachTable) {
    struct Case {
        const char* what;
        u16 mode, maxno, digitalout, trigger, intlim;
        int matchingRow;
        u16 vec;
    };
    const Case cases[] = {
        {"mode 0 match", 0, 31, kOutBinary, 0, 0, 9, 9},
        {"mode 0 row beyond maxno", 0, 9, kOutBinary, 0, 0, 9, 255},
        {"mode 0 intensity below limit", 0, 31, kOutBinary, 0, 65535, 2, 255},
        {"direct output checks five rows", 0, 31, kOutDirectLo, 0, 0, 5, 255},
        {"direct output row 4", 0, 31, kOutDirectHi, 0, 0, 4, 4},
        {"maxno above 31 checks all rows", 0, 99, kOutBinary, 0, 0, 30, 30},
        {"mode 1 match", 1, 31, kOutBinary, 0, 65535, 3, 3},
        {"mode 1 with SELF checks PP", 1, 31, kOutBinary, 1, 0, 3, 255},
        {"unknown mode", 2, 31, kOutBinary, 0, 0, 3, 255},
    };
    for (const Case& c : cases) {
        SensorModel model(2);
        model.setDrift(0.0);
        model.ram()[kEvalmode] = 0;
        // Each case uses a fresh model with the same seed and drift off; a first reading in mode 0
        // supplies the norm, intensity and gf that the single teach row is then built from.
        const SimMeasurement probe = Measure(model);
        // Zeroes everything from word 16 to the end of RAM, so only the row written below can
        // match and any other outcome gives vec 255.
        std::fill(model.ram().begin() + 16, model.ram().end(), 0);
        model.ram()[kEvalmode] = c.mode;
        model.ram()[kMaxno] = c.maxno;
        model.ram()[kDigitalout] = c.digitalout;
        model.ram()[kTrigger] = c.trigger;
        model.ram()[kIntlim] = c.intlim;
        if (c.mode == 0)
            SetRow(model, c.matchingRow, probe.norm, 20, probe.intensity, 100);
        else // in tenths, with a PP tolerance of 0 that only a trigger mode with PP checks
            SetRow(model, c.matchingRow, probe.gf, 50, 0, 0);
        // The cases show the bounds: maxno 9 does not reach row 9, maxno 99 still reaches row 30,
        // kOutDirectLo misses row 5 while kOutDirectHi finds row 4, and in mode 1 an intensity
        // limit of 65535 does not block the match.
        EXPECT_EQ(Measure(model).vec, c.vec) << c.what;
    }
}

TEST(SimEvaluationTest, BiasAppliesTheDownloadedCurveInGlossMode) {
    SensorModel model(4);
    for (int k = 0; k < 77; ++k) { // a curve that doubles every value
        // Command 182 writes 13 words per frame, starting at the address in word 2 with the count
        // in word 3 and the values from word 4 on. Seventy-seven frames fill 1001 points from
        // kSimCurveAddress.
        QByteArray frame = CommandFrame(182, {static_cast<u16>(kSimCurveAddress + 13 * k), 13});
        for (int i = 0; i < 13; ++i) {
            const int j = 13 * k + i;
            // For example, point 600 has raw 2000 + 36 × 100 = 5600 and is stored as 11200; values
            // above 65535 are clipped.
            const int raw = j < 500 ? 4 * j : 2000 + 36 * (j - 500);
            PutFrameWord(reinterpret_cast<unsigned char*>(frame.data()), 4 + i,
                         static_cast<u16>(std::min(2 * raw, 65535)));
        }
        model.answer(frame);
    }
    struct Case {
        u16 mode, bias;
        bool doubled;
    };
    for (const Case& c :
         {Case{1, kBiasOn, true}, Case{1, kBiasOff, false}, Case{0, kBiasOn, false}}) {
        model.ram()[kEvalmode] = c.mode;
        model.ram()[kBias] = c.bias;
        const SimMeasurement m = Measure(model);
        // Only mode 1 with kBiasOn doubles gf against gfRaw; with bias off, or in mode 0 even with
        // bias on, gf stays within 1 of gfRaw.
        EXPECT_NEAR(m.gf, c.doubled ? 2 * m.gfRaw : m.gfRaw, 1)
            << "mode " << c.mode << " bias " << c.bias;
    }
}

TEST(SimEvaluationTest, ProfileCoversTheProfileRange) {
    SensorModel model;
    model.ram()[kProfilBeg] = 20;
    model.ram()[kProfilEnd] = 60;
    const SimMeasurement m = Measure(model);
    // The count comes out as 60, the value of the end word, not the 40 points between begin and
    // end. Max, min and pp are taken over those first 60 entries, and every entry after them must
    // be zero.
    EXPECT_EQ(m.profileCount, 60);
    const auto valid = m.profile.begin() + m.profileCount;
    EXPECT_EQ(m.profileMax, *std::max_element(m.profile.begin(), valid));
    EXPECT_EQ(m.profileMin, *std::min_element(m.profile.begin(), valid));
    EXPECT_EQ(m.pp, m.profileMax - m.profileMin);
    EXPECT_TRUE(std::all_of(valid, m.profile.end(), [](u16 v) { return v == 0; }));
}

TEST(SimProtocolTest, FramesWithoutAReply) {
    SensorModel model;
    // Command 50 gets no reply; any nonzero word 2 (both 1 and 7 here) switches automatic sending
    // on, and 0 switches it off. Command 11 gets no reply either.
    EXPECT_TRUE(model.answer(CommandFrame(50, {1})).isEmpty());
    EXPECT_TRUE(model.autoSend());
    EXPECT_TRUE(model.answer(CommandFrame(50, {7})).isEmpty());
    EXPECT_TRUE(model.autoSend());
    model.answer(CommandFrame(50, {0}));
    EXPECT_FALSE(model.autoSend());
    EXPECT_TRUE(model.answer(CommandFrame(11)).isEmpty());
}

TEST(SimProtocolTest, TeachRowOutsideTheTableReadsAsZeros) {
    SensorModel model;
    // Row 31 lies outside the table, which ends at row 30: reading it echoes the row number in
    // word 2 followed by zeros, and writing it leaves the RAM unchanged.
    const QByteArray reply = model.answer(CommandFrame(4, {31}));
    EXPECT_EQ(WordOf(reply, 2), 31);
    for (int i = 3; i < kFrameWords; ++i)
        EXPECT_EQ(WordOf(reply, i), 0);
    const SimBlock before = model.ram();
    model.answer(CommandFrame(2, {31, 1, 2, 3, 4}));
    EXPECT_EQ(model.ram(), before);
}

TEST(FrameAssemblerTest, CutsTheStreamIntoFrames) {
    struct Case {
        const char* what;
        QList<QByteArray> feeds;
        QList<u16> commands;
        int discarded;
    };
    const QByteArray f3 = CommandFrame(3), f5 = CommandFrame(5);
    // Words go high byte first, so a frame starts 00 55. In "garbage first", the stray 55 is
    // followed by 00 and is not a sync, so 3 bytes are dropped. In "sync with an unknown command",
    // 00 55 carries command 0x0199, and all 4 bytes are dropped.
    const Case cases[] = {
        {"split across reads", {f3.left(10), f3.mid(10, 20), f3.mid(30)}, {3}, 0},
        {"two frames in one read", {f3 + f5}, {3, 5}, 0},
        {"garbage first", {QByteArray("\x01\x02\x55", 3) + f5}, {5}, 3},
        {"sync with an unknown command", {QByteArray("\x00\x55\x01\x99", 4) + f3}, {3}, 4},
        {"lone zero byte", {QByteArray(1, '\0') + f3}, {3}, 1},
    };
    for (const Case& c : cases) {
        FrameAssembler assembler;
        QList<u16> commands;
        for (const QByteArray& feed : c.feeds)
            for (const QByteArray& frame : assembler.feed(feed, 0.0))
                commands.append(WordOf(frame, 1));
        EXPECT_EQ(commands, c.commands) << c.what;
        EXPECT_EQ(assembler.discarded(), c.discarded) << c.what;
        // Every case must end with no bytes held back for an unfinished frame.
        EXPECT_EQ(assembler.pending(), 0) << c.what;
    }
}

TEST(FrameAssemblerTest, AStalePartialFrameIsDropped) {
    FrameAssembler assembler;
    // The second argument is the arrival time. The 20 bytes that came at 1.0 are still waiting one
    // second later, so they are dropped instead of being completed by the new frame's bytes, and
    // the new frame is read from its own start.
    EXPECT_TRUE(assembler.feed(CommandFrame(3).left(20), 1.0).isEmpty());
    const QList<QByteArray> frames = assembler.feed(CommandFrame(5), 2.0);
    ASSERT_EQ(frames.size(), 1);
    EXPECT_EQ(WordOf(frames[0], 1), 5);
    EXPECT_EQ(assembler.discarded(), 20);
}
