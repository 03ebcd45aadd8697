// Cutting a byte stream into frames, however it is split into pieces.
#include "link/FrameStream.h"

#include <gtest/gtest.h>

#include <QList>

using namespace orvix;

namespace {

// A stream of `bytes` bytes, each numbered by its position, so that a shift shows.
QByteArray Numbered(int bytes) {
    QByteArray stream;
    // Each byte is i*7 plus i/256: without the second term positions 256 apart would match, since
    // 256*7 is a multiple of 256, and a frame taken at a shifted offset would not show.
    for (int i = 0; i < bytes; ++i)
        stream.append(static_cast<char>(i * 7 + i / 256));
    return stream;
}

// Takes frames until takeFrame reports none whole, copying kFrameBytes bytes of each, in the order
// they come out.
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
        // One numbered buffer is fed in pieces at a running offset, so the expected frames are
        // simply its consecutive 36-byte slices.
        const QByteArray bytes = Numbered(total);
        FrameStream stream;
        int at = 0;
        for (int size : c.pieces) {
            stream.append(reinterpret_cast<const unsigned char*>(bytes.constData()) + at, size);
            at += size;
        }
        // Bytes past the last whole frame stay pending: 113 plus 31 is 144 bytes, four frames, and
        // 75 single bytes give two frames with 3 left over.
        const int whole = total / kFrameBytes;
        EXPECT_EQ(stream.framesAvailable(), whole) << c.what;
        QList<QByteArray> expected;
        for (int i = 0; i < whole; ++i)
            expected << bytes.mid(i * kFrameBytes, kFrameBytes);
        EXPECT_EQ(TakeAll(stream), expected) << c.what;
    }
}

TEST(FrameStreamTest, ClearDropsFramesAndTheStartedFrame) {
    // Fifty bytes leave one frame and 14 bytes of the next; after clear, the next 36 bytes must
    // come out as the only frame, unshifted by those 14.
    const QByteArray bytes = Numbered(50);
    FrameStream stream;
    stream.append(reinterpret_cast<const unsigned char*>(bytes.constData()), 50);
    stream.clear();
    stream.append(reinterpret_cast<const unsigned char*>(bytes.constData()), kFrameBytes);
    EXPECT_EQ(TakeAll(stream), QList<QByteArray>{bytes.left(kFrameBytes)});
}

TEST(FrameStreamTest, AReaderThatStopsTakingKeepsTheNewestFrames) {
    // Two frames more than the waiting limit arrive at once; the two oldest are dropped, so the
    // first frame taken is the stream's third.
    const QByteArray bytes = Numbered((kMaxWaitingFrames + 2) * kFrameBytes);
    FrameStream stream;
    stream.append(reinterpret_cast<const unsigned char*>(bytes.constData()),
                  static_cast<int>(bytes.size()));
    EXPECT_EQ(stream.framesAvailable(), kMaxWaitingFrames);
    const QList<QByteArray> frames = TakeAll(stream);
    EXPECT_EQ(frames.first(), bytes.mid(2 * kFrameBytes, kFrameBytes));
    EXPECT_EQ(frames.last(), bytes.right(kFrameBytes));
}

namespace {

// The start pattern holds zero bytes, so its length is given rather than read up to the first
// zero.
const QByteArray kStart("\x00\xAA\x00\x05", 4);

// A frame that begins with kStart, its other bytes numbered from `seed`.
QByteArray StartedFrame(int seed) {
    QByteArray frame = kStart;
    // Filler bytes stay within 0x10 to 0x6F, outside each byte of kStart, so no start is found
    // inside a frame.
    for (int i = frame.size(); i < kFrameBytes; ++i)
        frame.append(static_cast<char>(0x10 + (seed * 37 + i) % 0x60));
    return frame;
}

} // namespace

TEST(FrameStreamTest, WithAFrameStartStrayBytesAreDiscardedAndNeverShiftAFrame) {
    // Discarded bytes count what became part of no frame: cutting a's first ten bytes leaves 26
    // with no start before b, while three trailing start bytes are held for the rest rather than
    // discarded.
    const QByteArray a = StartedFrame(1), b = StartedFrame(2), c = StartedFrame(3);
    const QByteArray surplus(4, '\x5A');
    const struct {
        const char* what;
        QByteArray stream;
        QList<QByteArray> frames;
        int discarded;
    } cases[] = {
        {"whole frames", a + b, {a, b}, 0},
        {"surplus after every frame", a + surplus + b + surplus + c + surplus, {a, b, c}, 12},
        {"bytes in front", QByteArray("xyz") + a, {a}, 3},
        {"the tail of a frame cut off", a.mid(10) + b, {b}, 26},
        {"a frame cut short by the next", a.left(20) + b + c, {b, c}, 20},
        {"a frame cut short at an odd length", a.left(19) + b, {b}, 19},
        {"half a frame start waits for the rest", a + kStart.left(3), {a}, 0},
        {"nothing that begins a frame", QByteArray(50, '\x5A'), {}, 50},
    };
    for (const auto& c : cases) {
        // Byte by byte and in one piece alike.
        for (const bool bytewise : {false, true}) {
            // A fresh stream for each pass, so feeding byte by byte and in one piece must give the
            // same frames and the same discarded count.
            FrameStream stream(kStart);
            const auto* bytes = reinterpret_cast<const unsigned char*>(c.stream.constData());
            if (bytewise)
                for (int i = 0; i < c.stream.size(); ++i)
                    stream.append(bytes + i, 1);
            else
                stream.append(bytes, static_cast<int>(c.stream.size()));
            EXPECT_EQ(TakeAll(stream), c.frames) << c.what << (bytewise ? ", bytewise" : "");
            EXPECT_EQ(stream.bytesDiscarded(), c.discarded) << c.what;
        }
    }
}
