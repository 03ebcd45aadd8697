#include "protocol/Exchange.h"

#include "base/EventWait.h"
#include "link/ScopeHooks.h"
#include "link/SerialLink.h"
#include "link/TcpLink.h"
#include "protocol/Commands.h"
#include "protocol/FrameCodec.h"
#include "protocol/ParameterBlock.h"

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

bool OverTcp() {
    return comprotocol == kLinkTcpIp;
}

void BuildFrame(u16 command, u16 index) {
    order = command;
    FillTxBuf(command, index, 0, 0);
}

// Writes one frame whose reply is an echo; true when the echo of `words` words passed.
bool WriteEchoed(u16 command, u16 index, int words) {
    BuildFrame(command, index);
    WriteFrame();
    CheckEcho(words);
    return comecho == 1;
}

bool EchoMatches(int words) {
    const int end = std::clamp(2 * words, 2, kFrameBytes);
    return szReadBuf[0] == 0x00 && szReadBuf[1] == kReplyMarker &&
           std::equal(szReadBuf + 2, szReadBuf + end, szWriteBuf + 2);
}

void ReadRequested(u16 command, u16 index) {
    BuildFrame(command, index);
    Befehl3plus4();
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

} // namespace

void FlushSerialQueues() {
    if (!OverTcp())
        FlushComQueues();
}

void WriteFrame() {
    if (OverTcp())
        WriteFrameToTcp(0, kFrameWriteTimeoutMs);
    else
        WriteFrameToCom();
}

void AwaitReply() {
    if (OverTcp())
        AwaitTcpReply(0, kReplyWait);
    else
        AwaitComReply(kReplyWait);
}

void CheckEcho(int n) {
    AwaitReply();
    if (bytesToRead != 0) {
        SetPopupTimeout();
        return;
    }
    comecho = EchoMatches(n) ? 1 : 0;
    if (comecho == 0)
        SetPopupTimeout();
}

void Befehl3plus4() {
    GetDataFrame();
    if (bytesToRead != 0) {
        SetPopupTimeout();
        return;
    }
    GetRxBufPara();
    CopyPPtoVars();
}

void GetDataFrame() {
    FlushSerialQueues();
    WriteFrame();
    AwaitReply();
}

void SendPara() {
    poll = 0;
    ReadParameterPage();
    CopyVarsToPP();
    FlushSerialQueues();
    if (!WriteEchoed(kCmdWriteParameters, 0, kEchoParameters))
        return;
    for (u16 n = 0; n < anzVec; ++n) {
        ProcessSystemEvents();
        if (!WriteEchoed(kCmdWriteVector, n, kEchoVector))
            return;
    }
    if (target == EEPROM) {
        WriteEchoed(kCmdStoreEeprom, 0, kEchoCommand);
        Delay(kEepromStorePause); // whether the echo passed or not
    }
}

void GetPara() {
    poll = 0;
    comecho = 1;
    FlushSerialQueues();
    if (target == EEPROM && !WriteEchoed(kCmdLoadEeprom, 0, kEchoCommand))
        return;
    // A failed parameter read is not tested here: the first vector read runs regardless.
    ReadRequested(kCmdReadParameters, 0);
    for (u16 n = 0; n < anzVec; ++n) {
        ReadRequested(kCmdReadVector, n);
        if (comecho == 0)
            return;
    }
    RefreshParameterPages();
}

void GetData() {
    HideProfileGraph();
    FlushSerialQueues();
    poll = 1;
    while (poll == 1) {
        BuildFrame(kCmdDataFrame, 0);
        GetDataFrame();
        if (bytesToRead == 0) {
            GetRxBufData();
            CopyDatatoVars();
            ShowDataFrame();
        } else {
            SetPopupTimeout();
        }
        Delay(kDataFramePause); // events run during the pause: the stop button ends the loop
    }
}

void GetProfile() {
    poll = 0;
    FlushSerialQueues();
    for (int block = 0; block < kProfileBlocks; ++block) {
        BuildFrame(kCmdProfileBlock, static_cast<u16>(block));
        GetDataFrame();
        if (bytesToRead == 0) {
            GetRxBufData();
            TakeProfileBlock(block);
        } else {
            SetPopupTimeout(); // the read goes on; this block keeps its previous values
        }
        ProcessSystemEvents();
    }
    ShowProfileGraph();
    BuildFrame(kCmdDataFrame, 0);
    GetDataFrame();
    if (bytesToRead != 0) {
        SetPopupTimeout();
        return;
    }
    GetRxBufData();
    CopyDatatoVars();
    ShowDataFrameValues();
}

void StopAutoSend() {
    BuildFrame(kCmdAutoSend, kAutoSendOff);
    if (!OverTcp()) {
        FlushComQueues();
        WriteFrameToCom();
    } else if (aktSensor == 0) {
        ClientTCPWrite(tcp_hconversation, szWriteBuf, kFrameBytes, kFrameWriteTimeoutMs);
    } else if (aktSensor >= 1 && aktSensor <= kSensorSlots && enableSensor[aktSensor] == 1) {
        ClientTCPWrite(tcp_hconversationSens[aktSensor], szWriteBuf, kFrameBytes,
                       kFrameWriteTimeoutMs);
    }
}

} // namespace orvix
