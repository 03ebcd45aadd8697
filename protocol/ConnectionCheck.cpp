/*
 * Sends the identification request (command 7) on a link just opened and keeps the reply's
 * kFrameBytes bytes as the link's version. Both checks first switch automatic sending off and
 * pause. They then build the identification frame in the shared szWriteBuf and exchange it over
 * the link's serial or TCP transport. WrittenOutcome and ReplyOutcome turn the write code and the
 * bytes still missing into the outcome. CheckConfComLine leaves poll and comecho alone, while
 * IdentifyScopeSensor passes its failures through FailedExchange.
 */
#include "protocol/ConnectionCheck.h"

#include "link/SensorLink.h"
#include "link/SerialLink.h"
#include "link/TcpLink.h"
#include "protocol/Commands.h"
#include "protocol/FrameCodec.h"

namespace orvix {

namespace {

void StopAutoSendAndSettle(SensorLink& link) {
    // Whether the sensor took the stop shows in its answer to the identification.
    (void)StopAutoSend(link);
    Delay(kSettleAfterStop);
}

void BuildIdentifyFrame() {
    FillTxBuf(kCmdIdentify, 0, 0, 0);
}

ExchangeOutcome ExchangeOverCom(SensorLink& link, double limit) {
    FlushComQueues(link);
    if (const ExchangeOutcome written = WrittenOutcome(link, WriteFrameToCom(link));
        !written.done()) {
        // A frame that never left keeps the whole reply outstanding, which is how an unanswered
        // sensor shows after the check.
        link.outstanding = kFrameBytes;
        return written;
    }
    return ReplyOutcome(link.outstanding, AwaitComReply(link, limit), limit);
}

ExchangeOutcome ExchangeOverTcp(SensorLink& link, int writeTimeoutMs, double limit) {
    if (const ExchangeOutcome written = WrittenOutcome(link, WriteFrameToTcp(link, writeTimeoutMs));
        !written.done())
        return written;
    const WaitResult waited = AwaitTcpReply(link, limit);
    return ReplyOutcome(link.outstanding, waited, limit);
}

// The identification over TCP of `link`: every link's count is set outstanding first.
ExchangeOutcome IdentifySlotOverTcp(SensorLink& link) {
    // The bound is inclusive, so indices 0 through kSensorSlots are all reset, and a disabled slot
    // that returns early still counts as unanswered.
    for (int slot = 0; slot <= kSensorSlots; ++slot)
        Links()[slot].outstanding = kFrameBytes;
    if (!link.isScope() && link.enableSensor != 1)
        return {
            ExchangeResult::Timeout, {}, QStringLiteral("not asked: the sensor is not enabled")};
    return ExchangeOverTcp(link, kSlotIdWriteTimeoutMs, kSlotIdWait);
}

void TakeVersion(SensorLink& link) {
    link.version = QByteArray(reinterpret_cast<const char*>(link.received.data()), kFrameBytes);
}

} // namespace

ExchangeOutcome CheckConfComLine(SensorLink& link) {
    if (WaitInProgress())
        return {ExchangeResult::Nested, {}, {}};
    StopAutoSendAndSettle(link);
    // Must come after StopAutoSendAndSettle, because StopAutoSend builds its own command-50 frame
    // in the same szWriteBuf, and that frame would otherwise be sent in place of command 7.
    BuildIdentifyFrame();
    const ExchangeOutcome outcome =
        link.settings.overTcp() ? IdentifySlotOverTcp(link) : ExchangeOverCom(link, kSlotIdWait);
    // Only a complete reply replaces version; on any other outcome the previous identification
    // stays.
    if (outcome.done())
        TakeVersion(link);
    return outcome;
}

ExchangeOutcome IdentifyScopeSensor(SensorLink& link) {
    if (WaitInProgress())
        return {ExchangeResult::Nested, {}, {}};
    StopAutoSendAndSettle(link);
    BuildIdentifyFrame();
    // Over serial the scope check waits kReplyWait, where a slot check waits kSlotIdWait; over TCP
    // it uses the longer scope limits.
    const ExchangeOutcome outcome =
        link.settings.overTcp() ? ExchangeOverTcp(link, kScopeIdWriteTimeoutMs, kScopeIdWait)
                                : ExchangeOverCom(link, kReplyWait);
    if (!outcome.done())
        return FailedExchange(outcome);
    TakeVersion(link);
    return outcome;
}

} // namespace orvix
