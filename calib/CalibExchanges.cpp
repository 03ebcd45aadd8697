/*
 * Sends the calibration's frames to the scope link and checks their echoes. SendFrame is the
 * shared path: it refuses to run inside another wait, flushes the serial queues, builds the frame
 * with FillTxBuf and writes it through WriteAndCheckEcho. The parameter and confirmation exchanges
 * load the carried head first, while the data-frame read goes straight to GetDataFrame.
 */
#include "calib/CalibExchanges.h"

#include "base/EventWait.h"
#include "link/FrameBuffers.h"
#include "protocol/Commands.h"
#include "protocol/FrameCodec.h"
#include "protocol/ParameterBlock.h"

namespace orvix {

namespace {

// Writes the frame built in szWriteBuf and checks the echo of `echoWords` words; a frame the
// link did not take whole cannot be answered and counts as failed.
ExchangeOutcome WriteAndCheckEcho(SensorLink& link, int echoWords) {
    const ExchangeOutcome written = WriteFrame(link);
    if (!written.done())
        return FailedExchange(written);
    // A frame the link took only in part is reported as a link error, so no echo is read for it.
    if (link.bytesWritten != kFrameBytes)
        return FailedExchange({ExchangeResult::LinkError, QStringLiteral("Frame not written"),
                               QStringLiteral("the link took only part of the frame")});
    return CheckEcho(link, echoWords);
}

ExchangeOutcome SendFrame(u16 command, u16 index, u16 address, u16 count, int echoWords,
                          const BiasSample& biasBuf1001 = {}) {
    // Returns Nested without touching the link, so a frame never starts inside an exchange already
    // waiting.
    if (WaitInProgress())
        return {ExchangeResult::Nested, {}, {}};
    SensorLink& link = Links().scope();
    FlushSerialQueues(link);
    FillTxBuf(command, index, address, count, biasBuf1001);
    return WriteAndCheckEcho(link, echoWords);
}

} // namespace

ExchangeOutcome SendCalibPara(const ParameterSet& set) {
    CarryHead(set.Block());
    return SendFrame(kCmdWriteParameters, 0, 0, 0, kCalibParaEchoWords);
}

ExchangeOutcome ReadCalibFrame(ChannelReadings& readings) {
    FillTxBuf(kCmdDataFrame, 0, 0, 0);
    SensorLink& link = Links().scope();
    const ExchangeOutcome read = GetDataFrame(link);
    if (!read.done())
        return FailedExchange(read);
    const Reading reading = ReadingOfFrame(link.received.data());
    readings = {reading.chRef, reading.chDir};
    return read;
}

ExchangeOutcome ConfirmCalibration(u16 power, const ChannelReadings& final) {
    // Only the first three words of the carried head are overwritten; the rest keep what the last
    // CarryHead put there.
    carriedHead[0] = power;
    carriedHead[1] = final.chDir;
    carriedHead[2] = final.chRef;
    return SendFrame(kCmdConfirmCalibration, 0, 0, 0, kConfirmEchoWords);
}

ExchangeOutcome SaveCalibData(const CalibCurve& curve, int* framesDone) {
    const BiasSample biasBuf1001 = FillBiasBuf1001(curve);
    int done = 0;
    // The outcome returned is the last frame's: the failed one, or the plan's final frame when
    // every echo matched.
    ExchangeOutcome outcome;
    for (const DownloadFrame& frame : CalibDownloadPlan()) {
        outcome = SendFrame(frame.command, frame.index, frame.address, frame.count, frame.echoWords,
                            biasBuf1001);
        if (!outcome.done())
            break;
        ++done;
        // The plan's pause follows only an echoed frame, so a failure ends the download without
        // waiting.
        PauseWithoutEvents(frame.pauseSeconds);
    }
    if (framesDone)
        *framesDone = done;
    return outcome;
}

} // namespace orvix
