/*
 * Runs the sensor conversations as series of fixed-size frame exchanges. A frame is built in the
 * shared szWriteBuf, written on the link, and its reply awaited into link.received, while the
 * link's outstanding count tells how many reply bytes never came. GetDataFrame, CheckEcho and
 * Befehl3plus4 are the single exchanges the conversations build on. WrittenOutcome, ReplyOutcome
 * and FailedExchange turn transport codes and missing bytes into an ExchangeOutcome. GetDataFrame
 * and each conversation refuse with Nested while another wait is in progress, before anything is
 * flushed or sent, and they share the globals poll, comecho, target and anzVec.
 */
#include "protocol/Exchange.h"

#include "link/SensorLink.h"
#include "link/SerialLink.h"
#include "link/TcpLink.h"
#include "protocol/Commands.h"
#include "protocol/FrameCodec.h"

#include <algorithm>

namespace orvix {

namespace {

// Ten blocks carry the profile: nine of 16 values and a last one of 6, so 9 × 16 + 6 = 150 =
// kProfilePoints.
constexpr int kProfileBlocks = 10;
constexpr int kProfileBlockValues = 16;
constexpr int kLastBlockValues = 6;

const ExchangeOutcome kNested{ExchangeResult::Nested, {}, {}};
const QString kBadEchoCause = QStringLiteral("the answer did not repeat the frame sent");

// Up to three significant digits: 3.0 gives "3 s" and 0.01 gives "0.01 s".
QString Seconds(double limit) {
    return QStringLiteral("%1 s").arg(limit, 0, 'g', 3);
}

// With 36-byte frames, 36 missing gives "no answer within 3 s", and 10 missing gives "only 26 of
// 36 answer bytes within 3 s".
QString MissingReplyCause(int missing, double limit) {
    if (missing >= kFrameBytes)
        return QStringLiteral("no answer within %1").arg(Seconds(limit));
    return QStringLiteral("only %1 of %2 answer bytes within %3")
        .arg(kFrameBytes - missing)
        .arg(kFrameBytes)
        .arg(Seconds(limit));
}

// Address and count stay zero, since FillTxBuf reads them only for the calibration-curve commands.
void BuildFrame(u16 command, u16 index) {
    FillTxBuf(command, index, 0, 0);
}

bool EchoMatches(const SensorLink& link, int words) {
    // The reply starts with 0x00 and kReplyMarker where the sync word was sent, then must repeat
    // the sent bytes from word 1 on; kEchoParameters (18) compares bytes 2..35, kEchoCommand (2)
    // only bytes 2..3, and a count of 1 or less compares nothing past the marker.
    const int end = std::clamp(2 * words, 2, kFrameBytes);
    const unsigned char* reply = link.received.data();
    return reply[0] == 0x00 && reply[1] == kReplyMarker &&
           std::equal(reply + 2, reply + end, szWriteBuf + 2);
}

// Writes the frame built in szWriteBuf, whose reply is an echo of `words` words.
ExchangeOutcome WriteBuiltEchoed(SensorLink& link, int words) {
    const ExchangeOutcome written = WriteFrame(link);
    if (!written.done())
        return FailedExchange(written);
    return CheckEcho(link, words);
}

ExchangeOutcome WriteEchoed(SensorLink& link, u16 command, u16 index, int words) {
    BuildFrame(command, index);
    return WriteBuiltEchoed(link, words);
}

ExchangeOutcome WriteVectorEchoed(SensorLink& link, u16 index, const BlockWords& block) {
    FillVectorTxBuf(index, block);
    return WriteBuiltEchoed(link, kEchoVector);
}

// `outcome`, told to `failed` first when it is a failure.
ExchangeOutcome Reported(const ExchangeOutcome& outcome, const ExchangeFailed& failed) {
    if (!outcome.done() && outcome.result != ExchangeResult::Nested)
        failed(outcome);
    return outcome;
}

// Befehl3plus4 sends whatever szWriteBuf holds, so the frame has to be built right before it.
ExchangeOutcome ReadRequested(SensorLink& link, u16 command, u16 index, ParameterSet& set) {
    BuildFrame(command, index);
    return Befehl3plus4(link, set);
}

void TakeProfileBlock(ProfileRecord& profile, int block, const FrameWords& databuf) {
    // Block k fills profileBuf from index 16k on; the last block (9) fills 144..149 from its words
    // 2..7, and its words 8..10 give maxprof, minprof and anzprof.
    const int values = block < kProfileBlocks - 1 ? kProfileBlockValues : kLastBlockValues;
    // Words are tenths: a word of 873 becomes 87.3.
    for (int j = 0; j < values; ++j)
        profile.profileBuf[kProfileBlockValues * block + j] = databuf[2 + j] / 10.0;
    if (block == kProfileBlocks - 1) {
        profile.maxprof = databuf[8];
        profile.minprof = databuf[9];
        // A sensor answering garbage must not make the drawing read beyond the record.
        profile.anzprof = std::min<u16>(databuf[10], kProfilePoints);
    }
}

// One frame of the continuous read, decoded and handed to `frameRead`.
ExchangeOutcome ReadDataFrame(SensorLink& link, const ReadingTaken& frameRead) {
    BuildFrame(kCmdDataFrame, 0);
    const ExchangeOutcome read = GetDataFrame(link);
    if (!read.done())
        return FailedExchange(read);
    frameRead(ReadingOfFrame(link.received.data()));
    return read;
}

} // namespace

// A non-negative code is a byte count and means the write went through; among negative codes, the
// transport's own nested-wait code maps to Nested and every other code to LinkError.
ExchangeOutcome WrittenOutcome(const SensorLink& link, int code) {
    if (code >= 0)
        return {};
    const bool overTcp = link.settings.overTcp();
    if (code == (overTcp ? kTcpNestedWait : kComNestedWait))
        return kNested;
    // linkError keeps the transport's text as it is, while the cause embeds it trimmed.
    const QString text = overTcp ? TcpErrorText(code) : RS232ErrorText(code);
    return {ExchangeResult::LinkError, text,
            QStringLiteral("the frame could not be sent: %1").arg(text.trimmed())};
}

ExchangeOutcome ReplyOutcome(int missing, WaitResult waited, double limit) {
    // A nested wait wins over the byte count, whatever is missing.
    if (waited == WaitResult::Nested)
        return kNested;
    if (missing == 0)
        return {};
    if (missing > 0)
        return {ExchangeResult::Timeout, {}, MissingReplyCause(missing, limit)};
    // A negative count means surplus bytes: missing −36 reports "72 bytes came where one answer of
    // 36 was expected".
    return {ExchangeResult::ReplyTooLong,
            {},
            QStringLiteral("%1 bytes came where one answer of %2 was expected")
                .arg(kFrameBytes - missing)
                .arg(kFrameBytes)};
}

ExchangeOutcome FailedExchange(const ExchangeOutcome& failure) {
    if (failure.result != ExchangeResult::Nested) {
        poll = 0;
        comecho = 0;
    }
    return failure;
}

void FlushSerialQueues(const SensorLink& link) {
    if (!link.settings.overTcp())
        FlushComQueues(link);
}

ExchangeOutcome WriteFrame(SensorLink& link) {
    const int written = link.settings.overTcp() ? WriteFrameToTcp(link, kFrameWriteTimeoutMs)
                                                : WriteFrameToCom(link);
    if (written < 0)
        link.outstanding = kFrameBytes; // no reply can come for a frame that was not sent
    return WrittenOutcome(link, written);
}

ExchangeOutcome AwaitReply(SensorLink& link) {
    const WaitResult waited =
        link.settings.overTcp() ? AwaitTcpReply(link, kReplyWait) : AwaitComReply(link, kReplyWait);
    return ReplyOutcome(link.outstanding, waited, kReplyWait);
}

ExchangeOutcome CheckEcho(SensorLink& link, int n) {
    const ExchangeOutcome reply = AwaitReply(link);
    if (!reply.done())
        return FailedExchange(reply);
    // comecho reflects only the latest echo test: 1 on a match, 0 otherwise.
    comecho = EchoMatches(link, n) ? 1 : 0;
    if (comecho == 0)
        return FailedExchange({ExchangeResult::BadEcho, {}, kBadEchoCause});
    return reply;
}

ExchangeOutcome Befehl3plus4(SensorLink& link, ParameterSet& set) {
    const ExchangeOutcome reply = GetDataFrame(link);
    if (!reply.done())
        return FailedExchange(reply);
    // GetRxBufPara also copies the reply's head words into carriedHead, so later frames of the
    // head layout carry what was just read.
    set.TakeReply(GetRxBufPara(link.received.data()));
    return reply;
}

ExchangeOutcome GetDataFrame(SensorLink& link) {
    // A second exchange must not flush or write while the first one waits for its reply.
    if (WaitInProgress())
        return kNested;
    // Flushing before the write drops stale serial bytes that would otherwise be counted as part
    // of this reply.
    FlushSerialQueues(link);
    const ExchangeOutcome written = WriteFrame(link);
    if (!written.done())
        return written;
    return AwaitReply(link);
}

ExchangeOutcome SendPara(const ParameterSet& set, const ExchangeFailed& failed) {
    if (WaitInProgress())
        return kNested;
    SensorLink& link = Links().scope();
    poll = 0;
    const BlockWords block = set.Block();
    // Must precede the first write: the parameter frame (command 1) falls to FillTxBuf's default
    // case and carries carriedHead from word 2 on.
    CarryHead(block);
    FlushSerialQueues(link);
    if (ExchangeOutcome head =
            Reported(WriteEchoed(link, kCmdWriteParameters, 0, kEchoParameters), failed);
        !head.done())
        return head;
    // anzVec vectors follow, each echoed in kEchoVector words; the first failed vector ends the
    // transfer, and pending events run before each vector.
    for (u16 n = 0; n < anzVec; ++n) {
        ProcessSystemEvents();
        if (ExchangeOutcome row = Reported(WriteVectorEchoed(link, n, block), failed); !row.done())
            return row;
    }
    // For a RAM transfer the store step is skipped, so a complete transfer ends Done here.
    if (target != EEPROM)
        return {};
    const ExchangeOutcome stored =
        Reported(WriteEchoed(link, kCmdStoreEeprom, 0, kEchoCommand), failed);
    Delay(kEepromStorePause); // whether the echo passed or not
    return stored;
}

ParameterRead GetPara(const ParameterSet& base, const ExchangeFailed& failed) {
    ParameterRead read{{}, base};
    if (WaitInProgress())
        return {kNested, base};
    SensorLink& link = Links().scope();
    poll = 0;
    // comecho starts at 1; a failed exchange resets it to 0 through FailedExchange.
    comecho = 1;
    FlushSerialQueues(link);
    // For an EEPROM read, command 8 first copies the EEPROM parameters into RAM, which commands 3
    // and 4 then read.
    if (target == EEPROM) {
        read.outcome = Reported(WriteEchoed(link, kCmdLoadEeprom, 0, kEchoCommand), failed);
        if (!read.outcome.done())
            return read;
    }
    // A failed parameter read is not tested here: the first vector read runs regardless.
    const ExchangeOutcome head =
        Reported(ReadRequested(link, kCmdReadParameters, 0, read.set), failed);
    for (u16 n = 0; n < anzVec; ++n) {
        const ExchangeOutcome row =
            Reported(ReadRequested(link, kCmdReadVector, n, read.set), failed);
        // A failure of the head outranks a failure of the row; rows already read stay in read.set.
        if (!head.done() || !row.done()) {
            read.outcome = head.done() ? row : head;
            return read;
        }
    }
    return read;
}

ExchangeOutcome GetData(const ReadingTaken& frameRead) {
    if (WaitInProgress())
        return kNested;
    SensorLink& link = Links().scope();
    FlushSerialQueues(link);
    poll = 1;
    ExchangeOutcome outcome;
    // The loop ends when poll is cleared during the pause or by a failed frame, whose
    // FailedExchange also clears poll.
    while (poll == 1 && outcome.done()) {
        outcome = ReadDataFrame(link, frameRead);
        Delay(kDataFramePause); // events run during the pause: the stop button ends the loop
    }
    return outcome;
}

ExchangeOutcome GetProfile(ProfileRecord& profile, const ProfileSteps& steps) {
    if (WaitInProgress())
        return kNested;
    SensorLink& link = Links().scope();
    poll = 0;
    FlushSerialQueues(link);
    ExchangeOutcome outcome;
    for (int block = 0; block < kProfileBlocks; ++block) {
        BuildFrame(kCmdProfileBlock, static_cast<u16>(block));
        const ExchangeOutcome read = GetDataFrame(link);
        // Every failed block is reported through exchangeFailed as the else-if initialiser runs,
        // but only the first is kept, since later ones find outcome no longer Done.
        if (read.done()) {
            TakeProfileBlock(profile, block, GetRxBufData(link.received.data()));
        } else if (const ExchangeOutcome failed =
                       Reported(FailedExchange(read), steps.exchangeFailed);
                   outcome.done()) {
            outcome = failed; // the read goes on; this block keeps its previous values
        }
        ProcessSystemEvents();
    }
    // Called whether or not any block failed.
    steps.profileRead();
    const ExchangeOutcome frame =
        Reported(ReadDataFrame(link, steps.frameRead), steps.exchangeFailed);
    // A block failure outranks the closing frame's result; when every block was read, the closing
    // frame decides.
    return outcome.done() ? frame : outcome;
}

ExchangeOutcome StopAutoSend(SensorLink& link) {
    if (WaitInProgress())
        return kNested;
    BuildFrame(kCmdAutoSend, kAutoSendOff);
    // Over serial the stop is written on any link after a flush, enabled or not, and no reply is
    // read.
    if (!link.settings.overTcp()) {
        FlushComQueues(link);
        return WrittenOutcome(link, WriteFrameToCom(link));
    }
    // A disabled TCP monitoring slot counts as Done with nothing sent.
    if (!link.isScope() && link.enableSensor != 1)
        return {};
    // This goes straight through ClientTCPWrite rather than WriteFrame, so a failed write leaves
    // outstanding as it was.
    return WrittenOutcome(
        link, ClientTCPWrite(link.conversation, szWriteBuf, kFrameBytes, kFrameWriteTimeoutMs));
}

} // namespace orvix
