// Cutting a byte stream into frames, however it is split into pieces.
#include "link/FrameStream.h"

#include <gtest/gtest.h>

#include <QList>

using namespace orvix;

namespace {

// A stream of `bytes` bytes, each numbered by its position, so that a shift shows.
QByteArray Numbered(int bytes) {
    QByteArray stream;
    for (int i = 0; i < bytes; ++i)
        stream.append(static_cast<char>(i * 7 + i / 256));
    return stream;
}

QList<QByteArray> TakeAll(FrameStream& stream) {
    QList<QByteArray> frames;
    Frame frame{};
    while (stream.takeFrame(frame))
        frames << QByteArray(reinterpret_cast<const char*>(frame.data()), kFrameBytes);
    return frames;
}

struct CutCase {
    const char* what;
    QList<int> pieces; // sizes of the pieces the stream arrives in
};

} // namespace

TEST(FrameStreamTest, EveryWholeFrameComesOutInOrderHoweverTheStreamIsCut) {
    const CutCase cases[] = {
        {"one frame", {36}},
        {"two frames in one piece", {72}},
        {"one frame in three pieces", {10, 20, 6}},
        {"a tail with the next frame's head", {30, 12, 30}},
        {"byte by byte", QList<int>(75, 1)},
        {"three frames and a part, then the rest", {113, 31}},
        {"an incomplete frame", {35}},
    };
    for (const CutCase& c : cases) {
        int total = 0;
        for (int size : c.pieces)
            total += size;
        const QByteArray bytes = Numbered(total);
        FrameStream stream;
        int at = 0;
        for (int size : c.pieces) {
            stream.append(reinterpret_cast<const unsigned char*>(bytes.constData()) + at, size);
            at += size;
        }
        const int whole = total / kFrameBytes;
        EXPECT_EQ(stream.framesAvailable(), whole) << c.what;
        QList<QByteArray> expected;
        for (int i = 0; i < whole; ++i)
            expected << bytes.mid(i * kFrameBytes, kFrameBytes);
        EXPECT_EQ(TakeAll(stream), expected) << c.what;
    }
}

TEST(FrameStreamTest, ClearDropsFramesAndTheStartedFrame) {
    const QByteArray bytes = Numbered(50);
    FrameStream stream;
    stream.append(reinterpret_cast<const unsigned char*>(bytes.constData()), 50);
    stream.clear();
    stream.append(reinterpret_cast<const unsigned char*>(bytes.constData()), kFrameBytes);
    EXPECT_EQ(TakeAll(stream), QList<QByteArray>{bytes.left(kFrameBytes)});
}

TEST(FrameStreamTest, AReaderThatStopsTakingKeepsTheNewestFrames) {
    const QByteArray bytes = Numbered((kMaxWaitingFrames + 2) * kFrameBytes);
    FrameStream stream;
    stream.append(reinterpret_cast<const unsigned char*>(bytes.constData()),
                  static_cast<int>(bytes.size()));
    EXPECT_EQ(stream.framesAvailable(), kMaxWaitingFrames);
    const QList<QByteArray> frames = TakeAll(stream);
    EXPECT_EQ(frames.first(), bytes.mid(2 * kFrameBytes, kFrameBytes));
    EXPECT_EQ(frames.last(), bytes.right(kFrameBytes));
}
