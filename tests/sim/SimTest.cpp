// The simulated sensor over its links: every command over loopback TCP and over its pty,
// the EEPROM, automatic sending, the frame record, resynchronisation and the faults.
#include "base/Clock.h"
#include "sim/SensorSim.h"
#include "tests/sim/SimClient.h"

#include <gtest/gtest.h>

using namespace orvix;

namespace {

// Every SimLinkTest runs once over loopback TCP and once over the pty.
enum class Link { Tcp, Pty };

std::string LinkName(const ::testing::TestParamInfo<Link>& info) {
    return info.param == Link::Tcp ? "Tcp" : "Pty";
}

class SimLinkTest : public ::testing::TestWithParam<Link> {
protected:
    void SetUp() override {
        if (GetParam() == Link::Tcp) {
            // Listening on port 0 lets the system choose a free port, which tcpPort() then
            // reports. A failed ASSERT here keeps the test body from running.
            ASSERT_TRUE(sim.listenTcp(0)) << sim.errorString().toStdString();
            ASSERT_NE(sim.tcpPort(), 0);
            client = SimClient::Tcp(sim.tcpPort());
        } else {
            ASSERT_TRUE(sim.openPty()) << sim.errorString().toStdString();
            client = SimClient::Serial(sim.ptyPath());
        }
        ASSERT_TRUE(client);
    }

    // Declared before the client, so the client is destroyed first, while the simulator it is
    // connected to still exists.
    SensorSim sim;
    std::unique_ptr<SimClient> client;
};

QByteArray Echo(QByteArray frame) {
    // Setting byte 1 to 0xAA turns the sync word into the reply marker while leaving the command
    // and every other word as sent.
    frame[1] = static_cast<char>(0xAA);
    return frame;
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Links, SimLinkTest, ::testing::Values(Link::Tcp, Link::Pty), LinkName);

TEST_P(SimLinkTest, EchoCommandsRepeatTheFrameBehindTheReplyMarker) {
    const QByteArray frames[] = {
        CommandFrame(1, {500, 0, 16, 0, 10, 100, 2, 1, 0, 0, 0, 1000, 0, 3000, 10, 90}),
        CommandFrame(2, {30, 1, 2, 3, 4, 0x8000, 7}),
        CommandFrame(6, {1, 2, 3}),
        CommandFrame(8, {1, 2, 3}),
        CommandFrame(30, {513, 3851, 3078}),
        CommandFrame(180, {5888}),
        CommandFrame(182, {5888, 13, 0, 4, 8, 12, 16, 20, 24, 28, 32, 36, 40, 44, 48}),
    };
    for (const QByteArray& frame : frames)
        EXPECT_EQ(client->exchange(frame), Echo(frame)) << "command " << WordOf(frame, 1);
}

// Command 1 writes the 16 parameter words, which command 3 returns in words 2 to 17. Command 2
// writes row 17, and command 4 reads it back; the first 14 bytes cover the marker, the command,
// the row number and the four values.
TEST_P(SimLinkTest, ParametersAndTeachRowsReadBackAsWritten) {
    const std::initializer_list<u16> head = {900, 1, 64, 1,   20, 5,    31, 3,
                                             1,   1, 10, 900, 1,  2500, 0,  100};
    client->exchange(CommandFrame(1, head));
    client->exchange(CommandFrame(2, {17, 453, 20, 65535, 0}));

    const QByteArray parameters = client->exchange(CommandFrame(3));
    EXPECT_EQ(WordOf(parameters, 0), kReplyMarker);
    EXPECT_EQ(WordOf(parameters, 1), 3);
    int i = 2;
    for (u16 value : head)
        EXPECT_EQ(WordOf(parameters, i++), value);

    const QByteArray row = client->exchange(CommandFrame(4, {17}));
    EXPECT_EQ(row.left(14), Echo(CommandFrame(4, {17, 453, 20, 65535, 0})).left(14));
}

// Command 6 copies the RAM into the EEPROM, and command 8 copies it back. The 222 written after
// storing is therefore replaced by the stored 111, which sits at EEPROM word 0.
TEST_P(SimLinkTest, EepromKeepsWhatWasStoredUntilItIsLoaded) {
    client->exchange(CommandFrame(1, {111}));
    client->exchange(CommandFrame(6));
    client->exchange(CommandFrame(1, {222}));
    EXPECT_EQ(WordOf(client->exchange(CommandFrame(3)), 2), 222);
    client->exchange(CommandFrame(8));
    EXPECT_EQ(WordOf(client->exchange(CommandFrame(3)), 2), 111);
    EXPECT_EQ(sim.model().eeprom()[0], 111);
}

// The identification reply has no marker or command word: it is the text itself, padded with NUL
// bytes to a whole frame.
TEST_P(SimLinkTest, IdentificationIsThirtySixBytesOfText) {
    sim.model().setIdentification("GLOSS SENSOR 0815");
    const QByteArray reply = client->exchange(CommandFrame(7));
    ASSERT_EQ(reply.size(), kFrameBytes);
    EXPECT_EQ(reply, QByteArray("GLOSS SENSOR 0815").leftJustified(kFrameBytes, '\0'));
}

TEST_P(SimLinkTest, DataFrameCarriesTheLatestMeasurement) {
    const QByteArray reply = client->exchange(CommandFrame(5));
    const SimMeasurement& m = sim.model().last();
    EXPECT_EQ(WordOf(reply, 0), kReplyMarker);
    EXPECT_EQ(WordOf(reply, 1), 5);
    // Words 2 to 12 carry these eleven values in this order; word 13 and every word after it are
    // zero.
    const u16 expected[] = {m.chRef, m.chDir, m.chDif, m.norm, m.intensity, m.gf,
                            m.vec,   m.temp,  m.gfRaw, m.pp,   m.trigger};
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(WordOf(reply, 2 + i), expected[i]) << "word " << 2 + i;
    for (int i = 13; i < kFrameWords; ++i)
        EXPECT_EQ(WordOf(reply, i), 0);
}

TEST_P(SimLinkTest, ProfileComesInTenBlocks) {
    client->exchange(CommandFrame(5));
    const SimMeasurement& m = sim.model().last();
    for (u16 block = 0; block < 10; ++block) {
        const QByteArray reply = client->exchange(CommandFrame(9, {block}));
        EXPECT_EQ(WordOf(reply, 1), 9);
        // Blocks 0 to 8 carry 16 points each (points 0 to 143), and block 9 carries the last 6
        // (points 144 to 149) followed by max, min and count in words 8 to 10.
        const int points = block < 9 ? 16 : 6;
        for (int j = 0; j < points; ++j)
            EXPECT_EQ(WordOf(reply, 2 + j), m.profile[16 * block + j]);
        if (block == 9) {
            EXPECT_EQ(WordOf(reply, 8), m.profileMax);
            EXPECT_EQ(WordOf(reply, 9), m.profileMin);
            EXPECT_EQ(WordOf(reply, 10), m.profileCount);
        }
    }
}

TEST_P(SimLinkTest, DataFrameAfterAProfileReadReportsThePieceOfThatProfile) {
    const auto readProfile = [&] {
        QList<QByteArray> blocks;
        for (u16 block = 0; block < 10; ++block)
            blocks << client->exchange(CommandFrame(9, {block}));
        return blocks;
    };
    client->exchange(CommandFrame(5));
    const QList<QByteArray> drawn = readProfile();
    const QByteArray data = client->exchange(CommandFrame(5));
    // The data frame after a profile read reports, in word 11, the max minus min of the profile
    // just read, and reading the profile again gives the same blocks.
    EXPECT_EQ(WordOf(data, 11), WordOf(drawn[9], 8) - WordOf(drawn[9], 9));
    EXPECT_EQ(readProfile(), drawn);

    // The frames after that one measure the next piece, with a profile of its own.
    client->exchange(CommandFrame(5));
    client->exchange(CommandFrame(5));
    EXPECT_NE(readProfile(), drawn);
}

TEST_P(SimLinkTest, AutomaticSendingRunsOnTheTriggerUntilSwitchedOff) {
    sim.setTriggerPeriod(20);
    client->write(CommandFrame(50, {1}));
    // Reading three frames' worth of bytes within 3 s shows the stream keeps running; the first
    // frame is a command 5 data frame.
    const QByteArray frames = client->read(3 * kFrameBytes, 3.0);
    ASSERT_GE(frames.size(), 3 * kFrameBytes);
    EXPECT_EQ(WordOf(frames, 1), 5);
    EXPECT_EQ(WordOf(frames, 12), 1); // trigger state of a triggered frame

    client->write(CommandFrame(50, {0}));
    // The first collect takes frames already on their way after the stop; the second must find
    // nothing.
    client->collect(0.1);
    EXPECT_TRUE(client->collect(0.1).isEmpty());
}

TEST_P(SimLinkTest, EveryFrameIsRecordedInOrder) {
    client->exchange(CommandFrame(7));
    client->exchange(CommandFrame(3));
    client->write(CommandFrame(50, {0}));
    client->exchange(CommandFrame(4, {3}));
    // The record is in arrival order and includes command 50, which gets no reply; each entry
    // keeps the raw bytes of its frame.
    EXPECT_EQ(sim.commands(), (QList<u16>{7, 3, 50, 4}));
    EXPECT_EQ(sim.received()[3].bytes, CommandFrame(4, {3}));
    sim.clearReceived();
    EXPECT_TRUE(sim.received().isEmpty());
}

TEST_P(SimLinkTest, GarbageBeforeAFrameIsSkipped) {
    // The 00 55 inside the garbage looks like a sync word, but the command word after it is
    // 0x0000. Only command 3 is answered and recorded, so that false start never counts as a
    // frame.
    QByteArray bytes = QByteArray("\x12\x00\x34\x00\x55\x00\x00", 7) + CommandFrame(3);
    client->write(bytes);
    const QByteArray reply = client->read();
    EXPECT_EQ(WordOf(reply, 1), 3);
    EXPECT_EQ(sim.commands(), QList<u16>{3});
}

namespace {

// Fault tests run over TCP only, apart from the serial test, which opens the pty itself.
class SimFaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(sim.listenTcp(0));
        client = SimClient::Tcp(sim.tcpPort());
        ASSERT_TRUE(client);
    }

    SensorSim sim;
    std::unique_ptr<SimClient> client;
};

// Starts from a default SimFaults and lets the given function change it; the captureless lambdas
// below convert to this function pointer.
SimFaults With(void (*set)(SimFaults&)) {
    SimFaults faults;
    set(faults);
    return faults;
}

} // namespace

TEST_F(SimFaultTest, RepliesAreSpoiledAsAsked) {
    const QByteArray load = CommandFrame(8, {1, 2, 3});
    const QByteArray echo = Echo(load);
    QByteArray wrongMarker = echo;
    wrongMarker[1] = 0x55;
    QByteArray corrupt = echo;
    // "corrupt word 3" expects both bytes of word 3, bytes 6 and 7, inverted.
    corrupt[6] = static_cast<char>(~corrupt[6]);
    corrupt[7] = static_cast<char>(~corrupt[7]);
    struct Case {
        const char* what;
        SimFaults faults;
        QByteArray frame;
        QByteArray reply;
    };
    const Case cases[] = {
        {"none", {}, load, echo},
        {"no reply", With([](SimFaults& f) { f.noReply = true; }), load, {}},
        {"short", With([](SimFaults& f) { f.shortReply = 35; }), load, echo.left(35)},
        {"surplus", With([](SimFaults& f) { f.surplusBytes = 1; }), load, echo + "\x5A"},
        {"wrong marker", With([](SimFaults& f) { f.wrongMarker = true; }), load, wrongMarker},
        {"corrupt word 3", With([](SimFaults& f) { f.corruptWord = 3; }), load, corrupt},
        {"other command untouched", With([](SimFaults& f) {
             f.onlyCommand = 6;
             f.noReply = true;
         }),
         load, echo},
        {"identification keeps its text", With([](SimFaults& f) { f.wrongMarker = true; }),
         CommandFrame(7), sim.model().identification().leftJustified(kFrameBytes, '\0')},
    };
    for (const Case& c : cases) {
        // The simulator keeps its faults until they are set again, so each case sets its own,
        // "none" included.
        sim.setFaults(c.faults);
        client->write(c.frame);
        // When no reply is expected nothing is read, and the 0.1 s collect alone must stay empty;
        // otherwise the collect catches any byte beyond the expected reply.
        QByteArray reply = c.reply.isEmpty() ? QByteArray() : client->read(c.reply.size());
        reply += client->collect(0.1); // nothing more may follow
        EXPECT_EQ(reply, c.reply) << c.what;
    }
}

TEST_F(SimFaultTest, DelayedReplyComesWholeAfterTheDelay) {
    sim.setFaults(With([](SimFaults& f) { f.replyDelayMs = 400; }));
    client->write(CommandFrame(6));
    // With a 400 ms delay nothing may come within the first 50 ms; read() then waits up to 2 s for
    // the whole frame.
    EXPECT_TRUE(client->collect(0.05).isEmpty());
    EXPECT_EQ(client->read(), Echo(CommandFrame(6)));
}

TEST_F(SimFaultTest, ReplyInPiecesArrivesInOrder) {
    SimFaults faults;
    faults.pieces = {10, 20, 6};
    faults.pieceGapMs = 300;
    sim.setFaults(faults);
    client->write(CommandFrame(3));
    // read(1) returns once any byte is there; the 300 ms gap keeps the second piece out of it, so
    // exactly the first 10 bytes arrive.
    const QByteArray first = client->read(1);
    EXPECT_EQ(first.size(), 10);
    const QByteArray whole = first + client->read(26);
    // The parameter reply depends only on the RAM, so asking the model directly gives the bytes
    // the link should have delivered.
    EXPECT_EQ(whole, sim.model().answer(CommandFrame(3)));
}

TEST_F(SimFaultTest, SilentAfterTwoFramesStillRecordsTheRest) {
    sim.setFaults(With([](SimFaults& f) { f.silentAfter = 2; }));
    EXPECT_EQ(client->exchange(CommandFrame(9, {0})).size(), kFrameBytes);
    EXPECT_EQ(client->exchange(CommandFrame(9, {1})).size(), kFrameBytes);
    client->write(CommandFrame(9, {2}));
    EXPECT_TRUE(client->collect(0.15).isEmpty());
    // The third frame is still recorded although it gets no reply, and clearing the faults brings
    // replies back.
    EXPECT_EQ(sim.commands(), (QList<u16>{9, 9, 9}));

    sim.setFaults({});
    EXPECT_EQ(client->exchange(CommandFrame(9, {3})).size(), kFrameBytes);
}

TEST_F(SimFaultTest, DisconnectAfterTwoFramesHangsUpBehindTheSecondReply) {
    sim.setFaults(With([](SimFaults& f) { f.disconnectAfter = 2; }));
    EXPECT_EQ(client->exchange(CommandFrame(7)).size(), kFrameBytes);
    EXPECT_EQ(client->exchange(CommandFrame(3)).size(), kFrameBytes);
    // Both replies arrive whole before the server closes the connection. The client sees the
    // hang-up, the simulator counts no clients, and a new connection is still accepted afterwards.
    EXPECT_TRUE(WaitUntil([&] { return !client->connected(); }, 2.0));
    EXPECT_TRUE(WaitUntil([&] { return sim.tcpClients() == 0; }, 2.0));

    auto again = SimClient::Tcp(sim.tcpPort());
    ASSERT_TRUE(again);
    EXPECT_TRUE(WaitUntil([&] { return sim.tcpClients() == 1; }, 2.0));
}

TEST_F(SimFaultTest, SerialLineIsCutInsteadOfHangingUp) {
    ASSERT_TRUE(sim.openPty());
    auto serial = SimClient::Serial(sim.ptyPath());
    ASSERT_TRUE(serial);
    sim.setFaults(With([](SimFaults& f) { f.disconnectAfter = 1; }));
    EXPECT_EQ(serial->exchange(CommandFrame(7)).size(), kFrameBytes);
    serial->write(CommandFrame(3));
    EXPECT_TRUE(serial->collect(0.15).isEmpty());
    // With disconnectAfter 1 on the serial line, the frame after the first reply is neither
    // answered nor recorded.
    EXPECT_EQ(sim.commands(), QList<u16>{7}); // like a pulled cable: the frame never arrives
}

namespace {

// The same links in virtual time, for what hangs on the trigger and the reply delays: the
// simulator's timers run on the clock that is current when they start.
class SimAutoSendTest : public SimLinkTest {
protected:
    // As a member of the derived fixture, it is built after the base fixture's members but before
    // SetUp runs, so the connections and timers started in SetUp and in the test come after it.
    VirtualClock clock;
};

INSTANTIATE_TEST_SUITE_P(Links, SimAutoSendTest, ::testing::Values(Link::Tcp, Link::Pty), LinkName);

} // namespace

// Once switched off, a sensor sends nothing it had not begun: however long it streamed, the
// command after the stop is answered next.
TEST_P(SimAutoSendTest, AfterTheStopTheNextCommandIsAnsweredNext) {
    // A reply delay of 60 with a trigger period of 20 means several data frames are queued behind
    // one another while streaming.
    sim.setFaults(With([](SimFaults& f) { f.replyDelayMs = 60; }));
    sim.setTriggerPeriod(20);
    client->write(CommandFrame(50, {1}));
    const QByteArray streamed = client->collect(0.25);
    ASSERT_GE(streamed.size(), 3 * kFrameBytes);
    EXPECT_EQ(WordOf(streamed, 1), 5);

    // Just after a frame has left, the next trigger queues the next frame, which then has
    // most of its delay still to wait.
    ASSERT_EQ(client->read().size(), kFrameBytes);
    client->collect(0.025);
    client->write(CommandFrame(50, {0}));
    // The time is taken after the stop is written. An elapsed time of 0.06 within 0.001 shows that
    // the identification reply waited only its own delay, not for a data frame queued before the
    // stop.
    const double asked = Timer();
    EXPECT_EQ(client->exchange(CommandFrame(7)), sim.model().answer(CommandFrame(7)));
    EXPECT_NEAR(Timer() - asked, 0.06, 0.001); // the answer keeps its own delay
}
