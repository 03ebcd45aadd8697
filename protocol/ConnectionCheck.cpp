#include "protocol/ConnectionCheck.h"

#include "link/SerialLink.h"
#include "link/TcpLink.h"
#include "protocol/Commands.h"
#include "protocol/FrameCodec.h"

namespace orvix {

namespace {

void StopAutoSendAndSettle() {
    // Whether the sensor took the stop shows in its answer to the identification.
    (void)StopAutoSend();
    Delay(kSettleAfterStop);
}

void BuildIdentifyFrame() {
    order = kCmdIdentify;
    FillTxBuf(kCmdIdentify, 0, 0, 0);
}

ExchangeOutcome ExchangeOverCom(double limit) {
    FlushComQueues();
    if (const ExchangeOutcome written = WrittenOutcome(WriteFrameToCom()); !written.done()) {
        bytesToRead = kFrameBytes;
        return written;
    }
    return ReplyOutcome(bytesToRead, AwaitComReply(limit));
}

ExchangeOutcome ExchangeOverTcp(int slot, int writeTimeoutMs, double limit) {
    if (const ExchangeOutcome written = WrittenOutcome(WriteFrameToTcp(slot, writeTimeoutMs));
        !written.done())
        return written;
    const WaitResult waited = AwaitTcpReply(slot, limit);
    return ReplyOutcome(OutstandingBytes(slot), waited);
}

// The identification over TCP of slot `slot`: every slot's count is set outstanding first.
ExchangeOutcome IdentifySlotOverTcp(int slot) {
    bytesToRead = kFrameBytes;
    for (int k = 1; k <= kSensorSlots; ++k)
        bytesToReadSens[k] = kFrameBytes;
    if (slot != 0 && enableSensor[slot] != 1)
        return {ExchangeResult::Timeout, {}}; // a disabled sensor is not asked
    return ExchangeOverTcp(slot, kSlotIdWriteTimeoutMs, kSlotIdWait);
}

void TakeVersion(const unsigned char* reply) {
    version = QByteArray(reinterpret_cast<const char*>(reply), kFrameBytes);
}

} // namespace

ExchangeOutcome CheckConfComLine() {
    const int slot = aktSensor;
    if (slot < 0 || slot > kSensorSlots)
        return {ExchangeResult::LinkError, TcpErrorText(kTcpInvalidParameter)};
    if (WaitInProgress())
        return {ExchangeResult::Nested, {}};
    StopAutoSendAndSettle();
    BuildIdentifyFrame();
    const bool overTcp = comprotocol == kLinkTcpIp;
    ExchangeOutcome outcome;
    if (overTcp) {
        outcome = IdentifySlotOverTcp(slot);
    } else {
        outcome = ExchangeOverCom(kSlotIdWait);
        OutstandingBytes(slot) = bytesToRead;
    }
    if (outcome.done())
        TakeVersion(overTcp ? ReceiveBuffer(slot) : szReadBuf);
    return outcome;
}

ExchangeOutcome IdentifyScopeSensor() {
    if (WaitInProgress())
        return {ExchangeResult::Nested, {}};
    StopAutoSendAndSettle();
    BuildIdentifyFrame();
    const ExchangeOutcome outcome = comprotocol == kLinkTcpIp
                                        ? ExchangeOverTcp(0, kScopeIdWriteTimeoutMs, kScopeIdWait)
                                        : ExchangeOverCom(kReplyWait);
    if (!outcome.done())
        return FailedExchange(outcome);
    TakeVersion(szReadBuf);
    return outcome;
}

} // namespace orvix
