#include "protocol/ConnectionCheck.h"

#include "base/EventWait.h"
#include "link/ScopeHooks.h"
#include "link/SerialLink.h"
#include "link/TcpLink.h"
#include "protocol/Commands.h"
#include "protocol/Exchange.h"
#include "protocol/FrameCodec.h"

namespace orvix {

namespace {

void StopAutoSendAndSettle() {
    StopAutoSend();
    Delay(kSettleAfterStop);
}

void BuildIdentifyFrame() {
    order = kCmdIdentify;
    FillTxBuf(kCmdIdentify, 0, 0, 0);
}

void ExchangeOverCom(double limit) {
    FlushComQueues();
    WriteFrameToCom();
    AwaitComReply(limit);
}

void TakeVersion(const unsigned char* reply) {
    version = QByteArray(reinterpret_cast<const char*>(reply), kFrameBytes);
}

} // namespace

void CheckConfComLine() {
    const int slot = aktSensor;
    if (slot < 0 || slot > kSensorSlots)
        return;
    StopAutoSendAndSettle();
    BuildIdentifyFrame();
    const bool overTcp = comprotocol == kLinkTcpIp;
    if (!overTcp) {
        ExchangeOverCom(kSlotIdWait);
        OutstandingBytes(slot) = bytesToRead;
    } else {
        bytesToRead = kFrameBytes;
        for (int k = 1; k <= kSensorSlots; ++k)
            bytesToReadSens[k] = kFrameBytes;
        if (slot == 0 || enableSensor[slot] == 1) {
            WriteFrameToTcp(slot, kSlotIdWriteTimeoutMs);
            AwaitTcpReply(slot, kSlotIdWait);
        }
    }
    if (OutstandingBytes(slot) != 0) {
        ShowConfStatus(QStringLiteral("TIMEOUT"));
        return;
    }
    TakeVersion(overTcp ? ReceiveBuffer(slot) : szReadBuf);
    ShowConfStatus(VersionText(version));
}

bool IdentifyScopeSensor() {
    StopAutoSendAndSettle();
    BuildIdentifyFrame();
    if (comprotocol == kLinkTcpIp) {
        WriteFrameToTcp(0, kScopeIdWriteTimeoutMs);
        AwaitTcpReply(0, kScopeIdWait);
    } else {
        ExchangeOverCom(kReplyWait);
    }
    if (bytesToRead != 0) {
        SetPopupTimeout();
        return false;
    }
    TakeVersion(szReadBuf);
    ShowStatus(VersionText(version));
    return true;
}

} // namespace orvix
