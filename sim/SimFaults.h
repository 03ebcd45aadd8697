// Faults the simulated sensor can show on request, and how a reply is cut and delayed by
// them on its way out.
#pragma once

#include <QByteArray>
#include <QList>

namespace orvix {

struct SimFaults {
    int replyDelayMs = 0;     // pause between a frame's arrival and the first reply byte
    bool noReply = false;     // replies are swallowed
    int shortReply = -1;      // only this many bytes of each reply go out (-1: all)
    int surplusBytes = 0;     // bytes appended to each reply
    QList<int> pieces;        // the reply goes out in pieces of these sizes (rest last)
    int pieceGapMs = 5;       // pause between two pieces
    bool wrongMarker = false; // byte 1 of a framed reply is 0x55 instead of 0xAA
    int corruptWord = -1;     // this word of a framed reply has its bits inverted (-1: none)
    int onlyCommand = -1;     // the faults above hit only replies to this command (-1: all)
    int disconnectAfter = -1; // after answering this many frames the link is cut (-1: never)
    int silentAfter = -1;     // frames after this many are ignored entirely (-1: never)
};

// A piece of a reply and the pause before it is written.
struct SimChunk {
    QByteArray bytes;
    int delayMs = 0;
};

// The pieces a reply to `command` goes out in under `faults`; empty when nothing is sent.
// `framed` is false for the identification text, which has no marker to spoil.
QList<SimChunk> ShapeReply(const QByteArray& reply, unsigned command, bool framed,
                           const SimFaults& faults);

} // namespace orvix
