/*
 * Applies the requested faults to one outgoing reply and returns it as timed chunks for the link.
 * ShapeReply first decides whether the reply's command is hit at all. Spoil then alters the bytes,
 * and Cut splits the result into pieces. A reply that is not hit goes out whole with no pause. A
 * swallowed reply, or one cut down to nothing, yields no chunks.
 */
#include "sim/SimFaults.h"

namespace orvix {

namespace {

constexpr char kSurplusByte = 0x5A;
constexpr char kWrongMarkerByte = 0x55;

// Word n covers bytes 2n and 2n+1, so word 3 inverts bytes 6 and 7 and needs at least 8 bytes.
// Corruption runs before truncation, so words count in the full reply. Surplus is added after
// truncation, so short 4 with surplus 2 gives 6 bytes.
QByteArray Spoil(QByteArray reply, bool framed, const SimFaults& faults) {
    if (framed && faults.wrongMarker && reply.size() > 1)
        reply[1] = kWrongMarkerByte;
    const int word = faults.corruptWord;
    if (framed && word >= 0 && 2 * word + 1 < reply.size()) {
        reply[2 * word] = static_cast<char>(~reply[2 * word]);
        reply[2 * word + 1] = static_cast<char>(~reply[2 * word + 1]);
    }
    if (faults.shortReply >= 0)
        reply = reply.left(faults.shortReply);
    // A negative surplus counts as none.
    reply.append(QByteArray(qMax(0, faults.surplusBytes), kSurplusByte));
    return reply;
}

// Each listed size cuts one piece, and a size below 1 counts as 1. The first piece waits
// replyDelayMs and later ones wait pieceGapMs. For 36 bytes with pieces 10,20 the chunks are 10,
// 20 and a last one of 6.
QList<SimChunk> Cut(const QByteArray& bytes, const SimFaults& faults) {
    QList<SimChunk> chunks;
    int offset = 0;
    for (int size : faults.pieces) {
        if (offset >= bytes.size())
            break;
        chunks.append({bytes.mid(offset, qMax(1, size)),
                       chunks.isEmpty() ? faults.replyDelayMs : faults.pieceGapMs});
        offset += qMax(1, size);
    }
    // With no sizes listed, the whole reply becomes one chunk with the reply delay.
    if (offset < bytes.size() || chunks.isEmpty())
        chunks.append(
            {bytes.mid(offset), chunks.isEmpty() ? faults.replyDelayMs : faults.pieceGapMs});
    return chunks;
}

} // namespace

QList<SimChunk> ShapeReply(const QByteArray& reply, unsigned command, bool framed,
                           const SimFaults& faults) {
    // A negative onlyCommand hits every command.
    const bool hit = faults.onlyCommand < 0 || static_cast<unsigned>(faults.onlyCommand) == command;
    if (!hit)
        return {{reply, 0}};
    if (faults.noReply)
        return {};
    const QByteArray bytes = Spoil(reply, framed, faults);
    if (bytes.isEmpty())
        return {};
    return Cut(bytes, faults);
}

} // namespace orvix
