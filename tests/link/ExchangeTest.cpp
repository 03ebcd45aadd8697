// The conversations with the scope sensor against the simulator: the command sequences,
// the echo checks, replies of the wrong length, and the continuous and profile reads.
#include "protocol/Exchange.h"
#include "base/EventWait.h"
#include "link/SerialLink.h"
#include "link/TcpLink.h"
#include "protocol/FrameCodec.h"
#include "protocol/ParameterBlock.h"
#include "tests/link/SimFixture.h"

using namespace orvix;

namespace {

constexpr u16 kRow30Word = 136; // first word of teach vector 30 in the parameter block

QList<u16> ParameterWrite(u16 to) {
    QList<u16> commands{1};
    commands += QList<u16>(kTeachRows, 2);
    if (to == EEPROM)
        commands << 6;
    return commands;
}

struct TransferCase {
    Link link;
    u16 target;
};

std::ostream& operator<<(std::ostream& out, const TransferCase& c) {
    return out << c.link << (c.target == EEPROM ? "Eeprom" : "Ram");
}

class TransferTest : public SimTest, public ::testing::WithParamInterface<TransferCase> {};

} // namespace

TEST_P(TransferTest, SendParaWritesTheHeadThenEveryVector) {
    ASSERT_NO_FATAL_FAILURE(open(GetParam().link));
    target = GetParam().target;
    int panelReads = 0;
    scopeHooks.getPanelValues = [&] {
        ++panelReads;
        power = 432;
        average = 8;
    };
    SendPara();
    EXPECT_EQ(panelReads, 1);
    EXPECT_EQ(sim.commands(), ParameterWrite(target));
    EXPECT_EQ(comecho, 1);
    EXPECT_EQ(timeouts, 0);
    EXPECT_EQ(order, target == EEPROM ? 6 : 2);
    for (int word = 0; word < anzpara; ++word)
        EXPECT_EQ(sim.model().ram()[word], pp[word]) << "word " << word;
    EXPECT_EQ(sim.model().ram()[0], 432);
    EXPECT_EQ(sim.model().eeprom() == sim.model().ram(), target == EEPROM);
}

TEST_P(TransferTest, GetParaReadsTheHeadAndEveryVector) {
    ASSERT_NO_FATAL_FAILURE(open(GetParam().link));
    target = GetParam().target;
    sim.model().ram()[0] = 111;
    sim.model().eeprom()[0] = 555;
    sim.model().ram()[kRow30Word] = sim.model().eeprom()[kRow30Word] = 40;
    QList<u16> expected = target == EEPROM ? QList<u16>{8, 3} : QList<u16>{3};
    expected += Repeated(4, kTeachRows);
    GetPara();
    EXPECT_EQ(sim.commands(), expected);
    EXPECT_EQ(power, target == EEPROM ? 555 : 111);
    EXPECT_EQ(comecho, 1);
    EXPECT_EQ(timeouts, 0);
    EXPECT_EQ(panelRefreshes, 1);
}

INSTANTIATE_TEST_SUITE_P(Links, TransferTest,
                         ::testing::Values(TransferCase{Link::Tcp, RAM},
                                           TransferCase{Link::Tcp, EEPROM},
                                           TransferCase{Link::Serial, RAM},
                                           TransferCase{Link::Serial, EEPROM}),
                         [](const auto& info) {
                             std::ostringstream name;
                             name << info.param;
                             return name.str();
                         });

// Where a write stops when the sensor's echo is spoilt.
TEST_F(SimTest, SendParaStopsAtTheFirstFailedEcho) {
    ASSERT_NO_FATAL_FAILURE(open(Link::Tcp));
    struct Case {
        const char* what;
        SimFaults faults;
        QList<u16> commands;
        bool passes;
    };
    const Case cases[] = {
        {"marker byte 0x55 on command 1", WrongMarkerOn(1), {1}, false},
        {"command 2 with word 5 changed", CorruptWordOn(5, 2), {1, 2}, false},
        {"command 2 with the fourth vector word changed: not compared", CorruptWordOn(6, 2),
         ParameterWrite(RAM), true},
    };
    target = RAM;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sim.setFaults(c.faults);
        sim.clearReceived();
        timeouts = 0;
        SendPara();
        EXPECT_EQ(sim.commands(), c.commands);
        EXPECT_EQ(comecho, c.passes ? 1 : 0);
        EXPECT_EQ(timeouts, c.passes ? 0 : 1);
    }
}

TEST_F(SimTest, GetParaFromEepromEndsWhenTheEchoOfCommand8Fails) {
    ASSERT_NO_FATAL_FAILURE(open(Link::Serial));
    target = EEPROM;
    power = 7;
    poll = 1;
    sim.model().eeprom()[0] = 555;
    sim.setFaults(WrongMarkerOn(8));
    GetPara();
    EXPECT_EQ(sim.commands(), QList<u16>{8});
    EXPECT_EQ(power, 7);
    EXPECT_EQ(comecho, 0);
    EXPECT_EQ(poll, 0);
    EXPECT_EQ(timeouts, 1);
    EXPECT_EQ(panelRefreshes, 0);
}

// Only a reply of exactly 36 bytes completes an exchange; whatever a failed or surplus
// reply leaves behind never becomes part of the next reply.
struct ReplyCase {
    const char* name;
    Link link;
    SimFaults faults;
    int missing; // bytesToRead afterwards
};

void PrintTo(const ReplyCase& c, std::ostream* out) {
    *out << c.name;
}

class ReplyLengthTest : public SimTest, public ::testing::WithParamInterface<ReplyCase> {};

TEST_P(ReplyLengthTest, OnlyExactly36BytesCompleteTheExchange) {
    ASSERT_NO_FATAL_FAILURE(open(GetParam().link));
    sim.setFaults(GetParam().faults);
    FillTxBuf(5, 0, 0, 0);
    GetDataFrame();
    EXPECT_EQ(bytesToRead, GetParam().missing);
    if (GetParam().missing == 0) {
        EXPECT_EQ(FrameWord(szReadBuf, 0), kReplyMarker);
        EXPECT_EQ(FrameWord(szReadBuf, 2), sim.model().last().chRef);
        EXPECT_EQ(FrameWord(szReadBuf, 12), sim.model().last().trigger);
    }
    if (GetParam().missing > 0) {
        EXPECT_GT(tdiff, kReplyWait);
    }

    sim.setFaults({});
    GetDataFrame();
    EXPECT_EQ(bytesToRead, 0);
    EXPECT_EQ(FrameWord(szReadBuf, 0), kReplyMarker);
    EXPECT_EQ(FrameWord(szReadBuf, 1), 5);
    EXPECT_EQ(FrameWord(szReadBuf, 2), sim.model().last().chRef);
}

INSTANTIATE_TEST_SUITE_P(
    Replies, ReplyLengthTest,
    ::testing::Values(ReplyCase{"PiecesOverSerial", Link::Serial, ReplyInPieces({10, 20, 6}), 0},
                      ReplyCase{"PiecesOverTcp", Link::Tcp, ReplyInPieces({10, 20, 6}), 0},
                      ReplyCase{"SurplusOverSerial", Link::Serial, SurplusBytes(1), -1},
                      // Over TCP the reply is complete at 36 bytes; the surplus is dropped.
                      ReplyCase{"SurplusOverTcp", Link::Tcp, SurplusBytes(1), 0},
                      ReplyCase{"ShortOverSerial", Link::Serial, ShortReply(35), 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SimTest, ContinuousReadShowsEveryFrameUntilStopped) {
    ASSERT_NO_FATAL_FAILURE(open(Link::Serial));
    int frames = 0;
    int hides = 0;
    scopeHooks.hideProfileGraph = [&] { ++hides; };
    scopeHooks.showData = [&] {
        ++frames;
        EXPECT_EQ(dataChRef, sim.model().last().chRef);
        EXPECT_EQ(dataGf, sim.model().last().gf);
        if (frames == 2)
            poll = 0; // the stop button
    };
    GetData();
    EXPECT_EQ(hides, 1);
    EXPECT_EQ(frames, 2);
    EXPECT_EQ(sim.commands(), Repeated(5, 2));
    EXPECT_EQ(timeouts, 0);
}

TEST_F(SimTest, ContinuousReadEndsInTimeoutWhenTheServerClosesDuringTheWait) {
    ASSERT_NO_FATAL_FAILURE(open(Link::Tcp));
    int frames = 0;
    scopeHooks.showData = [&] {
        if (++frames == 3)
            sim.setFaults(SilentThenHangUp());
    };
    GetData();
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(sim.commands(), Repeated(5, 4));
    EXPECT_EQ(poll, 0);
    EXPECT_EQ(timeouts, 1);
    EXPECT_EQ(tcpcon, 0);
    EXPECT_GT(tdiff, kReplyWait);
}

TEST_F(SimTest, ProfileReadTakesTenBlocksThenOneDataFrame) {
    ASSERT_NO_FATAL_FAILURE(open(Link::Tcp));
    poll = 1;
    int drawn = 0;
    int shown = 0;
    scopeHooks.showProfile = [&] {
        ++drawn;
        const SimMeasurement& m = sim.model().last();
        for (int i = 0; i < kProfilePoints; ++i)
            EXPECT_DOUBLE_EQ(profileBuf[i], m.profile[i] / 10.0) << "point " << i;
        EXPECT_EQ(maxprof, m.profileMax);
        EXPECT_EQ(minprof, m.profileMin);
        EXPECT_EQ(anzprof, m.profileCount);
    };
    scopeHooks.showDataOnly = [&] { ++shown; };
    GetProfile();
    EXPECT_EQ(poll, 0);
    EXPECT_EQ(drawn, 1);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(sim.commands(), Repeated(9, 10) << 5);
    EXPECT_EQ(dataChRef, sim.model().last().chRef);
    EXPECT_EQ(timeouts, 0);
}

TEST_F(SimTest, StopAutoSendSwitchesTheSensorsSendingOff) {
    for (Link link : {Link::Tcp, Link::Serial}) {
        SCOPED_TRACE(::testing::PrintToString(link));
        ASSERT_NO_FATAL_FAILURE(open(link));
        FillTxBuf(50, 1, 0, 0);
        WriteFrame();
        ASSERT_TRUE(WaitUntil([&] { return sim.model().autoSend(); }, 2.0));
        StopAutoSend();
        EXPECT_TRUE(WaitUntil([&] { return !sim.model().autoSend(); }, 2.0));
        EXPECT_EQ(order, 50);
        EXPECT_EQ(sim.commands(), (QList<u16>{50, 50}));
    }
}
