#include "protocol/Exchange.h"

#include "link/SerialLink.h"
#include "link/TcpLink.h"
#include "protocol/Commands.h"
#include "protocol/FrameCodec.h"

#include <algorithm>

namespace orvix {

double profileBuf[kProfilePoints] = {};
u16 maxprof = 0;
u16 minprof = 0;
u16 anzprof = 0;

namespace {

constexpr int kProfileBlocks = 10;
constexpr int kProfileBlockValues = 16;
constexpr int kLastBlockValues = 6;

const ExchangeOutcome kNested{ExchangeResult::Nested, {}};

bool OverTcp() {
    return comprotocol == kLinkTcpIp;
}

void BuildFrame(u16 command, u16 index) {
    order = command;
    FillTxBuf(command, index, 0, 0);
}

bool EchoMatches(int words) {
    const int end = std::clamp(2 * words, 2, kFrameBytes);
    return szReadBuf[0] == 0x00 && szReadBuf[1] == kReplyMarker &&
           std::equal(szReadBuf + 2, szReadBuf + end, szWriteBuf + 2);
}

// Writes the frame built in szWriteBuf, whose reply is an echo of `words` words.
ExchangeOutcome WriteBuiltEchoed(int words) {
    const ExchangeOutcome written = WriteFrame();
    if (!written.done())
        return FailedExchange(written);
    return CheckEcho(words);
}

ExchangeOutcome WriteEchoed(u16 command, u16 index, int words) {
    BuildFrame(command, index);
    return WriteBuiltEchoed(words);
}

ExchangeOutcome WriteVectorEchoed(u16 index, const BlockWords& block) {
    order = kCmdWriteVector;
    FillVectorTxBuf(index, block);
    return WriteBuiltEchoed(kEchoVector);
}

// `outcome`, told to `failed` first when it is a failure.
ExchangeOutcome Reported(const ExchangeOutcome& outcome, const ExchangeFailed& failed) {
    if (!outcome.done() && outcome.result != ExchangeResult::Nested)
        failed(outcome);
    return outcome;
}

ExchangeOutcome ReadRequested(u16 command, u16 index, ParameterSet& set) {
    BuildFrame(command, index);
    return Befehl3plus4(set);
}

void TakeProfileBlock(int block) {
    const int values = block < kProfileBlocks - 1 ? kProfileBlockValues : kLastBlockValues;
    for (int j = 0; j < values; ++j)
        profileBuf[kProfileBlockValues * block + j] = databuf[2 + j] / 10.0;
    if (block == kProfileBlocks - 1) {
        maxprof = databuf[8];
        minprof = databuf[9];
        // A sensor answering garbage must not make the drawing read beyond the record.
        anzprof = std::min<u16>(databuf[10], kProfilePoints);
    }
}

// One frame of the continuous read, decoded and handed to `frameRead`.
ExchangeOutcome ReadDataFrame(const std::function<void()>& frameRead) {
    BuildFrame(kCmdDataFrame, 0);
    const ExchangeOutcome read = GetDataFrame();
    if (!read.done())
        return FailedExchange(read);
    GetRxBufData();
    CopyDatatoVars();
    frameRead();
    return read;
}

} // namespace

ExchangeOutcome WrittenOutcome(int code) {
    if (code >= 0)
        return {};
    if (code == (OverTcp() ? kTcpNestedWait : kComNestedWait))
        return kNested;
    return {ExchangeResult::LinkError, OverTcp() ? TcpErrorText(code) : RS232ErrorText(code)};
}

ExchangeOutcome ReplyOutcome(int missing, WaitResult waited) {
    if (waited == WaitResult::Nested)
        return kNested;
    if (missing == 0)
        return {};
    return {missing > 0 ? ExchangeResult::Timeout : ExchangeResult::ReplyTooLong, {}};
}

ExchangeOutcome FailedExchange(const ExchangeOutcome& failure) {
    if (failure.result != ExchangeResult::Nested) {
        poll = 0;
        comecho = 0;
    }
    return failure;
}

void FlushSerialQueues() {
    if (!OverTcp())
        FlushComQueues();
}

ExchangeOutcome WriteFrame() {
    const int written = OverTcp() ? WriteFrameToTcp(0, kFrameWriteTimeoutMs) : WriteFrameToCom();
    if (written < 0)
        bytesToRead = kFrameBytes; // no reply can come for a frame that was not sent
    return WrittenOutcome(written);
}

ExchangeOutcome AwaitReply() {
    const WaitResult waited = OverTcp() ? AwaitTcpReply(0, kReplyWait) : AwaitComReply(kReplyWait);
    return ReplyOutcome(bytesToRead, waited);
}

ExchangeOutcome CheckEcho(int n) {
    const ExchangeOutcome reply = AwaitReply();
    if (!reply.done())
        return FailedExchange(reply);
    comecho = EchoMatches(n) ? 1 : 0;
    if (comecho == 0)
        return FailedExchange({ExchangeResult::BadEcho, {}});
    return reply;
}

ExchangeOutcome Befehl3plus4(ParameterSet& set) {
    const ExchangeOutcome reply = GetDataFrame();
    if (!reply.done())
        return FailedExchange(reply);
    set.TakeReply(GetRxBufPara());
    return reply;
}

ExchangeOutcome GetDataFrame() {
    // A second exchange must not flush or write while the first one waits for its reply.
    if (WaitInProgress())
        return kNested;
    FlushSerialQueues();
    const ExchangeOutcome written = WriteFrame();
    if (!written.done())
        return written;
    return AwaitReply();
}

ExchangeOutcome SendPara(const ParameterSet& set, const ExchangeFailed& failed) {
    if (WaitInProgress())
        return kNested;
    poll = 0;
    const BlockWords block = set.Block();
    CarryHead(block);
    FlushSerialQueues();
    if (ExchangeOutcome head =
            Reported(WriteEchoed(kCmdWriteParameters, 0, kEchoParameters), failed);
        !head.done())
        return head;
    for (u16 n = 0; n < anzVec; ++n) {
        ProcessSystemEvents();
        if (ExchangeOutcome row = Reported(WriteVectorEchoed(n, block), failed); !row.done())
            return row;
    }
    if (target != EEPROM)
        return {};
    const ExchangeOutcome stored = Reported(WriteEchoed(kCmdStoreEeprom, 0, kEchoCommand), failed);
    Delay(kEepromStorePause); // whether the echo passed or not
    return stored;
}

ParameterRead GetPara(const ParameterSet& base, const ExchangeFailed& failed) {
    ParameterRead read{{}, base};
    if (WaitInProgress())
        return {kNested, base};
    poll = 0;
    comecho = 1;
    FlushSerialQueues();
    if (target == EEPROM) {
        read.outcome = Reported(WriteEchoed(kCmdLoadEeprom, 0, kEchoCommand), failed);
        if (!read.outcome.done())
            return read;
    }
    // A failed parameter read is not tested here: the first vector read runs regardless.
    const ExchangeOutcome head = Reported(ReadRequested(kCmdReadParameters, 0, read.set), failed);
    for (u16 n = 0; n < anzVec; ++n) {
        const ExchangeOutcome row = Reported(ReadRequested(kCmdReadVector, n, read.set), failed);
        if (!head.done() || !row.done()) {
            read.outcome = head.done() ? row : head;
            return read;
        }
    }
    return read;
}

ExchangeOutcome GetData(const std::function<void()>& frameRead) {
    if (WaitInProgress())
        return kNested;
    FlushSerialQueues();
    poll = 1;
    ExchangeOutcome outcome;
    while (poll == 1 && outcome.done()) {
        outcome = ReadDataFrame(frameRead);
        Delay(kDataFramePause); // events run during the pause: the stop button ends the loop
    }
    return outcome;
}

ExchangeOutcome GetProfile(const ProfileSteps& steps) {
    if (WaitInProgress())
        return kNested;
    poll = 0;
    FlushSerialQueues();
    ExchangeOutcome outcome;
    for (int block = 0; block < kProfileBlocks; ++block) {
        BuildFrame(kCmdProfileBlock, static_cast<u16>(block));
        const ExchangeOutcome read = GetDataFrame();
        if (read.done()) {
            GetRxBufData();
            TakeProfileBlock(block);
        } else if (const ExchangeOutcome failed =
                       Reported(FailedExchange(read), steps.exchangeFailed);
                   outcome.done()) {
            outcome = failed; // the read goes on; this block keeps its previous values
        }
        ProcessSystemEvents();
    }
    steps.profileRead();
    const ExchangeOutcome frame = Reported(ReadDataFrame(steps.frameRead), steps.exchangeFailed);
    return outcome.done() ? frame : outcome;
}

ExchangeOutcome StopAutoSend() {
    if (WaitInProgress())
        return kNested;
    BuildFrame(kCmdAutoSend, kAutoSendOff);
    if (!OverTcp()) {
        FlushComQueues();
        return WrittenOutcome(WriteFrameToCom());
    }
    const int slot = aktSensor;
    const bool enabled =
        slot == 0 || (slot >= 1 && slot <= kSensorSlots && enableSensor[slot] == 1);
    if (!enabled)
        return {};
    return WrittenOutcome(
        ClientTCPWrite(TcpConversation(slot), szWriteBuf, kFrameBytes, kFrameWriteTimeoutMs));
}

} // namespace orvix
