// Stream delivery of a monitoring slot over TCP against the simulator: frames the sensor
// sends by itself arrive whole, in order and without loss however the bytes are cut.
#include "base/EventWait.h"
#include "link/TcpLink.h"
#include "protocol/ConnectionCheck.h"
#include "protocol/Exchange.h"
#include "tests/link/SimFixture.h"

using namespace orvix;

namespace {

constexpr int kSlot = 3;

QByteArray Bytes(const Frame& frame) {
    return QByteArray(reinterpret_cast<const char*>(frame.data()), kFrameBytes);
}

class TcpStreamTest : public SimTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(connectSlot(kSlot));
        ASSERT_TRUE(WaitUntil([&] { return sim.tcpClients() == 1; }, 2.0));
    }

    // The frames of the slot's stream, once `count` have arrived.
    QList<QByteArray> takeFrames(int count) {
        EXPECT_TRUE(WaitUntil([&] { return FramesAvailable(links[kSlot]) >= count; }, 2.0));
        QList<QByteArray> frames;
        Frame frame{};
        while (TakeFrame(links[kSlot], frame))
            frames << Bytes(frame);
        return frames;
    }
};

} // namespace

TEST_F(TcpStreamTest, TwoFramesInOneReadBothArrive) {
    SetTcpDelivery(links[kSlot], TcpDelivery::Stream);
    const QList<QByteArray> sent = {sim.trigger(), sim.trigger()};
    EXPECT_EQ(takeFrames(2), sent);
    EXPECT_EQ(FramesAvailable(links[kSlot]), 0);
}

TEST_F(TcpStreamTest, ABurstLargerThanOneReadLosesNothing) {
    SetTcpDelivery(links[kSlot], TcpDelivery::Stream);
    QList<QByteArray> sent;
    while (sent.size() * kFrameBytes <= kBufferBytes)
        sent << sim.trigger();
    EXPECT_EQ(takeFrames(static_cast<int>(sent.size())), sent);
}

TEST_F(TcpStreamTest, ReplyDeliveryKeepsOnlyTheAwaitedFrameOfARead) {
    SensorLink& link = links[kSlot];
    link.outstanding = kFrameBytes;
    const QByteArray first = sim.trigger();
    sim.trigger();
    ASSERT_TRUE(WaitUntil([&] { return link.outstanding == 0; }, 2.0));
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(link.received.data()), kFrameBytes), first);
    EXPECT_EQ(FramesAvailable(links[kSlot]), 0);
    // The second frame came in the same read and is gone: the next reply is the next frame.
    link.outstanding = kFrameBytes;
    const QByteArray third = sim.trigger();
    ASSERT_TRUE(WaitUntil([&] { return link.outstanding == 0; }, 2.0));
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(link.received.data()), kFrameBytes), third);
}

TEST_F(TcpStreamTest, FramesCutAcrossReadsAreJoinedWithoutShift) {
    SetTcpDelivery(links[kSlot], TcpDelivery::Stream);
    // Each frame leaves in two pieces, the tail of one frame and the head of the next
    // together, so every read after the first straddles a frame boundary.
    sim.setFaults(ReplyInPieces({10, 20}));
    QList<QByteArray> sent;
    for (int i = 0; i < 4; ++i)
        sent << sim.trigger();
    EXPECT_EQ(takeFrames(4), sent);
}

TEST_F(TcpStreamTest, FramesOutliveTheServersCloseAndANewConnectionStartsInReplyDelivery) {
    SetTcpDelivery(links[kSlot], TcpDelivery::Stream);
    sim.trigger();
    sim.dropTcpClients();
    ASSERT_TRUE(WaitUntil([&] { return !links[kSlot].tcpOpen; }, 2.0));
    EXPECT_EQ(FramesAvailable(links[kSlot]), 1);

    ASSERT_NO_FATAL_FAILURE(connectSlot(kSlot));
    EXPECT_EQ(FramesAvailable(links[kSlot]), 0);
    EXPECT_TRUE(CheckConfComLine(links[kSlot]).done());
    EXPECT_EQ(links[kSlot].outstanding, 0);
    EXPECT_EQ(VersionText(links[kSlot].version).toStdString(),
              sim.model().identification().toStdString());
}
