// The conversations with the scope sensor against the simulator: the command sequences,
// the echo checks, replies of the wrong length, the continuous and profile reads, and what
// each conversation reports.
#include "protocol/Exchange.h"
#include "base/Clock.h"
#include "base/EventWait.h"
#include "link/SerialLink.h"
#include "link/TcpLink.h"
#include "protocol/Commands.h"
#include "protocol/FrameCodec.h"
#include "protocol/ParameterBlock.h"
#include "tests/link/SimFixture.h"
#include "tests/support/VirtualTime.h"

using namespace orvix;

namespace {

constexpr u16 kRow30Word = 136; // first word of teach vector 30 in the parameter block

// Receives the failed exchanges of a conversation that must have none.
void NoFailure(const ExchangeOutcome& outcome) {
    ADD_FAILURE() << "a failed exchange: " << static_cast<int>(outcome.result);
}

// The failed exchanges a conversation tells, each with the commands the sensor had received
// by then.
struct ToldFailures {
    const SensorSim& sim;
    QList<QList<u16>> sentBefore;
    ExchangeFailed receiver() {
        return [this](const ExchangeOutcome& outcome) {
            EXPECT_FALSE(outcome.done());
            sentBefore << sim.commands();
        };
    }
};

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

// The whole parameter transfer over both links: to and from RAM end to end on the real
// clock, with the EEPROM's pause in virtual time.
class TransferTest : public SimTest, public ::testing::WithParamInterface<TransferCase> {
protected:
    TransferTest() : SimTest(GetParam().target == RAM ? Time::Real : Time::Virtual) {}
};

} // namespace

TEST_P(TransferTest, SendParaWritesTheGivenValuesHeadFirstThenEveryVector) {
    ASSERT_NO_FATAL_FAILURE(open(GetParam().link));
    target = GetParam().target;
    ParameterSet values;
    values[kPower] = 432;
    values[kAverage] = 8;
    values.teach[30][1] = 17;
    const double start = Timer();
    const ExchangeOutcome outcome = SendPara(values, NoFailure);
    EXPECT_EQ(outcome.result, ExchangeResult::Done);
    if (target == EEPROM) {
        EXPECT_GE(Timer() - start, kEepromStorePause - kClockRounding)
            << "the sensor's time to store";
        EXPECT_LT(Timer() - start, kEepromStorePause + 0.001);
    }
    EXPECT_EQ(sim.commands(), ParameterWrite(target));
    EXPECT_EQ(comecho, 1);
    EXPECT_EQ(carriedHead[kPower], 432) << "the frames that follow carry what was sent";
    EXPECT_EQ(carriedHead[kAverage], 8);
    for (int word = 0; word < kBlockWords; ++word)
        EXPECT_EQ(sim.model().ram()[word], values.Block()[word]) << "word " << word;
    EXPECT_EQ(sim.model().ram()[0], 432);
    EXPECT_EQ(sim.model().ram()[kRow30Word + 1], 17);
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
    const ParameterRead read = GetPara(ParameterSet{}, NoFailure);
    EXPECT_EQ(read.outcome.result, ExchangeResult::Done);
    EXPECT_EQ(sim.commands(), expected);
    EXPECT_EQ(read.set[kPower], target == EEPROM ? 555 : 111);
    EXPECT_EQ(read.set.teach[30][0], 40);
    EXPECT_EQ(comecho, 1);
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
        ExchangeResult result;
    };
    const Case cases[] = {
        {"marker byte 0x55 on command 1", WrongMarkerOn(1), {1}, ExchangeResult::BadEcho},
        {"command 2 with word 5 changed", CorruptWordOn(5, 2), {1, 2}, ExchangeResult::BadEcho},
        {"command 2 with the fourth vector word changed: not compared", CorruptWordOn(6, 2),
         ParameterWrite(RAM), ExchangeResult::Done},
    };
    target = RAM;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sim.setFaults(c.faults);
        sim.clearReceived();
        poll = 1;
        ToldFailures told{sim, {}};
        const ExchangeOutcome outcome = SendPara(ParameterSet{}, told.receiver());
        EXPECT_EQ(outcome.result, c.result);
        EXPECT_EQ(sim.commands(), c.commands);
        EXPECT_EQ(told.sentBefore.size(), c.result == ExchangeResult::Done ? 0 : 1);
        EXPECT_EQ(comecho, c.result == ExchangeResult::Done ? 1 : 0);
        EXPECT_EQ(poll, 0);
    }
}

TEST_F(SimTest, GetParaFromEepromEndsWhenTheEchoOfCommand8Fails) {
    ASSERT_NO_FATAL_FAILURE(open(Link::Serial));
    target = EEPROM;
    ParameterSet base;
    base[kPower] = 7;
    poll = 1;
    sim.model().eeprom()[0] = 555;
    sim.setFaults(WrongMarkerOn(8));
    ToldFailures told{sim, {}};
    const ParameterRead read = GetPara(base, told.receiver());
    EXPECT_EQ(told.sentBefore, QList<QList<u16>>{{8}});
    EXPECT_EQ(read.outcome.result, ExchangeResult::BadEcho);
    EXPECT_EQ(sim.commands(), QList<u16>{8});
    EXPECT_EQ(read.set[kPower], 7);
    EXPECT_EQ(comecho, 0);
    EXPECT_EQ(poll, 0);
}

// The parameter read is not judged before the first vector read, which runs regardless; its
// failure is told before that read.
TEST_F(SimTest, GetParaAfterAFailedParameterReadReadsOneVectorAndEnds) {
    ASSERT_NO_FATAL_FAILURE(open(Link::Serial));
    SimFaults shortHead = ShortReply(35);
    shortHead.onlyCommand = 3;
    sim.setFaults(shortHead);
    const double start = Timer();
    ToldFailures told{sim, {}};
    const ExchangeOutcome outcome = GetPara(ParameterSet{}, told.receiver()).outcome;
    EXPECT_EQ(outcome.result, ExchangeResult::Timeout);
    EXPECT_EQ(sim.commands(), (QList<u16>{3, 4}));
    EXPECT_EQ(told.sentBefore, QList<QList<u16>>{{3}});
    EXPECT_EQ(comecho, 0);
    EXPECT_GT(Timer() - start, kReplyWait);
}

// Only a reply of exactly 36 bytes completes an exchange; whatever a failed or surplus
// reply leaves behind never becomes part of the next reply.
struct ReplyCase {
    const char* name;
    Link link;
    SimFaults faults;
    int missing; // bytes outstanding afterwards
    ExchangeResult result;
    const char* cause; // the detail the status field shows
};

void PrintTo(const ReplyCase& c, std::ostream* out) {
    *out << c.name;
}

class ReplyLengthTest : public SimTest, public ::testing::WithParamInterface<ReplyCase> {};

TEST_P(ReplyLengthTest, OnlyExactly36BytesCompleteTheExchange) {
    ASSERT_NO_FATAL_FAILURE(open(GetParam().link));
    sim.setFaults(GetParam().faults);
    FillTxBuf(5, 0, 0, 0);
    const ExchangeOutcome outcome = GetDataFrame(scope);
    EXPECT_EQ(outcome.result, GetParam().result);
    EXPECT_EQ(outcome.cause, GetParam().cause);
    EXPECT_EQ(scope.outstanding, GetParam().missing);
    if (GetParam().missing == 0) {
        EXPECT_EQ(FrameWord(scope.received.data(), 0), kReplyMarker);
        EXPECT_EQ(FrameWord(scope.received.data(), 2), sim.model().last().chRef);
        EXPECT_EQ(FrameWord(scope.received.data(), 12), sim.model().last().trigger);
    }
    if (GetParam().missing > 0) {
        EXPECT_GT(CurrentWaitLoop().tdiff, kReplyWait);
    }

    sim.setFaults({});
    EXPECT_TRUE(GetDataFrame(scope).done());
    EXPECT_EQ(scope.outstanding, 0);
    EXPECT_EQ(FrameWord(scope.received.data(), 0), kReplyMarker);
    EXPECT_EQ(FrameWord(scope.received.data(), 1), 5);
    EXPECT_EQ(FrameWord(scope.received.data(), 2), sim.model().last().chRef);
}

INSTANTIATE_TEST_SUITE_P(
    Replies, ReplyLengthTest,
    ::testing::Values(ReplyCase{"PiecesOverSerial", Link::Serial, ReplyInPieces({10, 20, 6}), 0,
                                ExchangeResult::Done, ""},
                      ReplyCase{"PiecesOverTcp", Link::Tcp, ReplyInPieces({10, 20, 6}), 0,
                                ExchangeResult::Done, ""},
                      ReplyCase{"SurplusOverSerial", Link::Serial, SurplusBytes(1), -1,
                                ExchangeResult::ReplyTooLong,
                                "37 bytes came where one answer of 36 was expected"},
                      // Over TCP the reply is complete at 36 bytes; the surplus is dropped.
                      ReplyCase{"SurplusOverTcp", Link::Tcp, SurplusBytes(1), 0,
                                ExchangeResult::Done, ""},
                      ReplyCase{"ShortOverSerial", Link::Serial, ShortReply(35), 1,
                                ExchangeResult::Timeout, "only 35 of 36 answer bytes within 3 s"},
                      ReplyCase{"ShortOverTcp", Link::Tcp, ShortReply(35), 1,
                                ExchangeResult::Timeout, "only 35 of 36 answer bytes within 3 s"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SimTest, AReplyLateByLessThanTheLimitCompletesTheExchange) {
    ASSERT_NO_FATAL_FAILURE(open(Link::Tcp));
    SimFaults late;
    late.replyDelayMs = 2900;
    sim.setFaults(late);
    FillTxBuf(5, 0, 0, 0);
    EXPECT_TRUE(GetDataFrame(scope).done());
    EXPECT_NEAR(CurrentWaitLoop().tdiff, 2.9, 0.001);
}

TEST_F(SimTest, AFrameTheLinkRefusesFailsAtOnceWithTheLinksText) {
    ASSERT_NO_FATAL_FAILURE(open(Link::Serial));
    CloseCom(kSimComPort);
    FillTxBuf(5, 0, 0, 0);
    const double start = Timer();
    const ExchangeOutcome outcome = GetDataFrame(scope);
    EXPECT_EQ(outcome.result, ExchangeResult::LinkError);
    EXPECT_EQ(outcome.linkError, "Port is not open");
    EXPECT_EQ(outcome.cause, "the frame could not be sent: Port is not open");
    EXPECT_EQ(scope.outstanding, kFrameBytes);
    EXPECT_LT(Timer() - start, kReplyWait);
}

TEST_F(SimTest, ContinuousReadShowsEveryFrameUntilStopped) {
    ASSERT_NO_FATAL_FAILURE(open(Link::Serial));
    int frames = 0;
    const ExchangeOutcome outcome = GetData([&](const Reading& reading) {
        ++frames;
        EXPECT_EQ(reading.chRef, sim.model().last().chRef);
        EXPECT_EQ(reading.gfTenths, sim.model().last().gf);
        if (frames == 2)
            poll = 0; // the stop button
    });
    EXPECT_EQ(outcome.result, ExchangeResult::Done);
    EXPECT_EQ(frames, 2);
    EXPECT_EQ(sim.commands(), Repeated(5, 2));
}

// The sensor is asked for the next frame only after the pause; an exchange itself takes no
// virtual time when the sensor answers at once.
TEST_F(SimTest, ContinuousReadPausesBetweenFrames) {
    ASSERT_NO_FATAL_FAILURE(open(Link::Tcp));
    QList<double> shown;
    const ExchangeOutcome outcome = GetData([&](const Reading&) {
        shown << Timer();
        if (shown.size() == 4)
            poll = 0;
    });
    EXPECT_TRUE(outcome.done());
    ASSERT_EQ(shown.size(), 4);
    for (int i = 1; i < shown.size(); ++i) {
        EXPECT_GE(shown[i] - shown[i - 1], kDataFramePause - kClockRounding) << "frame " << i;
        EXPECT_LT(shown[i] - shown[i - 1], kDataFramePause + 0.001) << "frame " << i;
    }
}

TEST_F(SimTest, ContinuousReadEndsInTimeoutWhenTheServerClosesDuringTheWait) {
    ASSERT_NO_FATAL_FAILURE(open(Link::Tcp));
    int frames = 0;
    const ExchangeOutcome outcome = GetData([&](const Reading&) {
        if (++frames == 3)
            sim.setFaults(SilentThenHangUp());
    });
    EXPECT_EQ(outcome.result, ExchangeResult::Timeout);
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(sim.commands(), Repeated(5, 4));
    EXPECT_EQ(poll, 0);
    EXPECT_EQ(comecho, 0);
    EXPECT_FALSE(scope.tcpOpen);
    EXPECT_GT(CurrentWaitLoop().tdiff, kReplyWait);
}

TEST_F(SimTest, ProfileReadTakesTenBlocksThenOneDataFrame) {
    ASSERT_NO_FATAL_FAILURE(open(Link::Tcp));
    // A piece measured before, so that the profile has points to compare.
    FillTxBuf(kCmdDataFrame, 0, 0, 0);
    ASSERT_TRUE(GetDataFrame(scope).done());
    ASSERT_GT(sim.model().last().profileCount, 0);
    sim.clearReceived();
    poll = 1;
    int drawn = 0;
    int shown = 0;
    ProfileRecord profile;
    const auto profileRead = [&] {
        ++drawn;
        EXPECT_EQ(shown, 0) << "the profile is drawn before the closing frame is read";
        const SimMeasurement& m = sim.model().last();
        for (int i = 0; i < kProfilePoints; ++i)
            EXPECT_DOUBLE_EQ(profile.profileBuf[i], m.profile[i] / 10.0) << "point " << i;
        EXPECT_EQ(profile.maxprof, m.profileMax);
        EXPECT_EQ(profile.minprof, m.profileMin);
        EXPECT_EQ(profile.anzprof, m.profileCount);
    };
    u16 chRef = 0;
    const ExchangeOutcome outcome = GetProfile(profile, {.profileRead = profileRead,
                                                         .frameRead =
                                                             [&](const Reading& reading) {
                                                                 ++shown;
                                                                 chRef = reading.chRef;
                                                             },
                                                         .exchangeFailed = NoFailure});
    EXPECT_EQ(outcome.result, ExchangeResult::Done);
    EXPECT_EQ(poll, 0);
    EXPECT_EQ(drawn, 1);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(sim.commands(), Repeated(9, 10) << 5);
    EXPECT_EQ(chRef, sim.model().last().chRef);
}

// A sensor that stops answering after block 4 costs one full wait for each of the blocks 5 to
// 9 and one more for the closing data frame; the profile is drawn all the same. Each failure
// is told when its wait ends, before the next request goes out.
TEST_F(SimTest, ProfileReadGoesOnPastFailedBlocks) {
    ASSERT_NO_FATAL_FAILURE(open(Link::Tcp));
    SimFaults silent;
    silent.silentAfter = 5;
    sim.setFaults(silent);
    int drawn = 0;
    int shown = 0;
    ToldFailures told{sim, {}};
    ProfileRecord profile;
    const double start = Timer();
    const ExchangeOutcome outcome =
        GetProfile(profile, {.profileRead = [&] { ++drawn; },
                             .frameRead = [&](const Reading&) { ++shown; },
                             .exchangeFailed = told.receiver()});
    const double took = Timer() - start;
    // The failure of the k-th request is told before request k + 1 goes out. The simulator
    // may not have taken the k-th request itself yet when its wait ends on a loaded machine,
    // so what it saw is compared as an upper bound.
    ASSERT_EQ(told.sentBefore.size(), 6);
    for (int failure = 0; failure < 6; ++failure) {
        const QList<u16> sentUpTo = (Repeated(9, 10) << 5).first(6 + failure);
        EXPECT_LE(told.sentBefore[failure].size(), sentUpTo.size()) << "failure " << failure;
        EXPECT_EQ(told.sentBefore[failure],
                  sentUpTo.first(std::min(told.sentBefore[failure].size(), sentUpTo.size())));
    }
    EXPECT_EQ(outcome.result, ExchangeResult::Timeout);
    EXPECT_EQ(drawn, 1);
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(sim.commands(), Repeated(9, 10) << 5);
    EXPECT_EQ(comecho, 0);
    EXPECT_GT(took, 6 * kReplyWait);
    EXPECT_LT(took, 7 * kReplyWait);
}

TEST_F(SimTest, StopAutoSendSwitchesTheSensorsSendingOff) {
    for (Link link : {Link::Tcp, Link::Serial}) {
        SCOPED_TRACE(::testing::PrintToString(link));
        ASSERT_NO_FATAL_FAILURE(open(link));
        FillTxBuf(50, 1, 0, 0);
        ASSERT_TRUE(WriteFrame(scope).done());
        ASSERT_TRUE(WaitUntil([&] { return sim.model().autoSend(); }, 2.0));
        EXPECT_TRUE(StopAutoSend(scope).done());
        EXPECT_TRUE(WaitUntil([&] { return !sim.model().autoSend(); }, 2.0));
        EXPECT_EQ(sim.commands(), (QList<u16>{50, 50}));
    }
}

// A disabled monitoring slot is not written to. The frame that follows on the same
// conversation shows that nothing came before it.
TEST_F(SimTest, StopAutoSendLeavesADisabledSlotAlone) {
    ASSERT_NO_FATAL_FAILURE(connectSlot(4));
    sim.clearReceived();
    Links()[4].enableSensor = 0;
    EXPECT_TRUE(StopAutoSend(links[4]).done());
    Links()[4].enableSensor = 1;
    FillTxBuf(7, 0, 0, 0);
    ASSERT_GE(WriteFrameToTcp(links[4], kFrameWriteTimeoutMs), 0);
    ASSERT_TRUE(WaitUntil([&] { return !sim.commands().isEmpty(); }, 2.0));
    EXPECT_EQ(sim.commands(), QList<u16>{7});
}

// An exchange asked for while another one waits for its reply sends nothing and says so; the
// exchange that waits is not disturbed.
TEST_F(SimTest, AnExchangeInsideAWaitIsRefusedAsNested) {
    ASSERT_NO_FATAL_FAILURE(open(Link::Serial));
    SimFaults slow;
    slow.replyDelayMs = 100;
    sim.setFaults(slow);
    QList<ExchangeResult> inner;
    ProfileRecord profile;
    ClockTimer during([&] {
        inner << GetDataFrame(scope).result << StopAutoSend(scope).result
              << GetPara(ParameterSet{}, NoFailure).outcome.result
              << SendPara(ParameterSet{}, NoFailure).result
              << GetData([](const Reading&) { ADD_FAILURE() << "no frame may be read"; }).result
              << GetProfile(profile, {.profileRead = [] { ADD_FAILURE(); },
                                      .frameRead = [](const Reading&) {},
                                      .exchangeFailed = NoFailure})
                     .result;
    });
    during.start(0.05);
    comecho = 1;
    poll = 1;
    FillTxBuf(5, 0, 0, 0);
    const ExchangeOutcome outer = GetDataFrame(scope);
    EXPECT_EQ(outer.result, ExchangeResult::Done);
    EXPECT_EQ(inner, QList<ExchangeResult>(6, ExchangeResult::Nested));
    EXPECT_EQ(sim.commands(), QList<u16>{5});
    EXPECT_EQ(FrameWord(scope.received.data(), 1), 5);
    EXPECT_EQ(comecho, 1) << "a refused exchange changes nothing";
    EXPECT_EQ(poll, 1);
}
