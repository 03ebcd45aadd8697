#include "monitor/RecordingRun.h"

#include "base/EventWait.h"
#include "link/SerialLink.h"
#include "link/TcpLink.h"
#include "monitor/RecordingState.h"
#include "protocol/ConnectionCheck.h"
#include "protocol/Exchange.h"
#include "protocol/FrameCodec.h"
#include "protocol/ParameterBlock.h"

#include <QDateTime>
#include <algorithm>

namespace orvix {

const QString kStatusTry = QStringLiteral("TRY");
const QString kStatusConnectionFailure = QStringLiteral("CONNECTION FAILURE");
const QString kStatusDisconnected = QStringLiteral("Sensor is Disconnected.");

u16 recordMode = kRecordUntilStop;
u16 recordValues = 1;
u16 anzRecValues = 0;

namespace {

constexpr u16 kCmdData = 5;
constexpr u16 kCmdAutoSend = 50;
constexpr int kOrderWriteTimeoutMs = 3000;
// A pause or a triggered run holds until the operator acts; the wait wakes for every event,
// so this only bounds one blocking stretch of it.
constexpr double kHoldSlice = 3600.0;

const QString kRowFailed = QStringLiteral("Can not write Output File.");

// The settings and callbacks of the run in progress.
RunSettings current;
RunCallbacks report;

bool OverTcp(int n) {
    return comProtocolSens[n] == kLinkTcpIp;
}

void GetDataRecVariables(const RunSettings& settings) {
    current = settings;
    for (int n = 1; n <= kSensorSlots; ++n) {
        const SlotSettings& slot = settings.slot[n];
        enableSensor[n] = slot.enable;
        comProtocolSens[n] = slot.protocol;
        compPortSens[n] = slot.comPort;
        ipBufSens[n] = slot.host;
        portNumSens[n] = slot.port;
        sensorName[n] = slot.name;
        recordFileNameSens[n].clear();
    }
    recordMode = settings.recordMode;
    recordValues = settings.recordValues;
    recordInterval = static_cast<u16>(std::clamp(settings.recordInterval, 0.0, 65535.0));
}

void InitDataRecVariables() {
    ResetSensorHistories();
    report.chartsReset();
}

void MarkMissing(int n, bool missing) {
    report.showMissingData(n, missing);
}

// Opens slot n's link and asks for its identification; true when it answered.
bool CheckSlot(int n) {
    comprotocol = comProtocolSens[n];
    comport = compPortSens[n];
    aktSensor = n;
    const LinkOpen open = OverTcp(n) ? InitTCP_IP() : InitRS232();
    if (!open.opened)
        return false; // nothing to ask on a link that did not open
    return CheckConfComLine().done() && bytesToReadSens[n] == 0;
}

// The whole frames waiting in the serial queue of slot n.
int SerialFramesWaiting(int n) {
    return std::max(GetInQLen(compPortSens[n]), 0) / kFrameBytes;
}

bool TakeSerialFrame(int n) {
    if (SerialFramesWaiting(n) == 0)
        return false;
    return ComRd(compPortSens[n], szReadBuf, kFrameBytes) == kFrameBytes;
}

// In triggered mode a TCP slot receives a stream: its frames are taken in arrival order,
// however the bytes were cut on the way.
bool TakeTcpFrame(int n) {
    if (recordMode == kRecordTriggered) {
        Frame frame;
        if (!TakeFrame(n, frame))
            return false;
        std::copy(frame.begin(), frame.end(), szReadBuf);
        return true;
    }
    if (bytesToReadSens[n] != 0)
        return false;
    std::copy_n(szReadBufTCP[n], kFrameBytes, szReadBuf);
    return true;
}

bool TakeNextFrame(int n) {
    return OverTcp(n) ? TakeTcpFrame(n) : TakeSerialFrame(n);
}

RecordValues ValuesOfFrame() {
    return {dataChRef,    dataChDir,    dataChDif, dataNorm, dataInt,
            dataGfDouble, dataPPDouble, dataVec,   dataTemp};
}

// The frame in szReadBuf decoded, evaluated, shown and appended to the slot's file.
void TakeFrameOfSlot(int n) {
    GetRxBufData();
    CopyDatatoVars();
    const SlotSettings& slot = current.slot[n];
    const SensorReading reading{dataGfDouble, dataPPDouble, dataVec};
    report.showDisplay(n, SetDataSensor(n, reading, slot.setvalue, slot.tolerance));
    const RowResult row = WriteDataToFile(current.format, recordFileNameSens[n],
                                          QDateTime::currentDateTime(), ValuesOfFrame());
    if (row == RowResult::Failed)
        report.showStatus(n, kRowFailed);
    MarkMissing(n, false);
}

void MissingReply(int n) {
    // A triggered slot without a frame has simply not been triggered yet: serial and TCP
    // slots alike keep waiting, and the indicators stay as they are.
    if (recordMode == kRecordTriggered)
        return;
    MarkMissing(n, true);
    if (OverTcp(n))
        enableSensor[n] = 0;
}

bool AnySerialFrameWaiting() {
    for (int n = 1; n <= kSensorSlots; ++n)
        if (enableSensor[n] == 1 && !OverTcp(n) && SerialFramesWaiting(n) > 0)
            return true;
    return false;
}

bool AnyTcpFrameWaiting() {
    for (int n = 1; n <= kSensorSlots; ++n)
        if (enableSensor[n] == 1 && OverTcp(n) && FramesAvailable(n) > 0)
            return true;
    return false;
}

void StreamTcpSlots() {
    for (int n = 1; n <= kSensorSlots; ++n)
        if (enableSensor[n] == 1 && OverTcp(n))
            SetTcpDelivery(n, TcpDelivery::Stream);
}

// Holds while the run is paused; returns at once when it is not.
void PauseWait() {
    while (recordPause == 1 && recordPoll == 1)
        if (WaitUntil([] { return recordPause != 1 || recordPoll != 1; }, kHoldSlice) ==
            WaitResult::Nested)
            return; // a run inside another wait cannot hold; it goes on rather than spin
}

// The interval from the order just sent, then the pause; a stop ends both at once.
void SlowDown() {
    const double left = current.recordInterval - (Timer() - recstart);
    // Either end is right: the interval passed, or a stop ended it early.
    if (left > 0.0)
        static_cast<void>(WaitUntil([] { return recordPoll != 1; }, left));
    tdiff = Timer() - recstart;
    PauseWait();
}

void ReadAllSlots() {
    for (int n = 1; n <= kSensorSlots; ++n)
        if (enableSensor[n] == 1)
            ReadDataFromSensor(n);
}

void CountCycle() {
    if (recordMode != kRecordCount)
        return;
    ++anzRecValues;
    if (anzRecValues >= recordValues)
        recordPoll = 0;
}

void StartIntervalRecording() {
    anzRecValues = 0;
    recordPoll = 1;
    FillTxBuf(kCmdData, 0, 0, 0);
    while (recordPoll == 1) {
        recstart = Timer();
        WriteOrderToSensors();
        SlowDown();
        ReadAllSlots();
        CountCycle();
        // With an interval of 0 s nothing else would ever handle an event, and Stop could
        // not be chosen: once per cycle, after the reads, the pending events run.
        ProcessSystemEvents();
    }
}

// Blocks on events until a frame is waiting, the run is paused or it ends: a triggered run
// that receives nothing costs no processor time.
void AwaitTriggeredFrame() {
    const auto ready = [] {
        return recordPoll != 1 || recordPause == 1 || AnySerialFrameWaiting() ||
               AnyTcpFrameWaiting();
    };
    // The caller's loop looks again at whatever ended the wait.
    if (!ready())
        static_cast<void>(WaitUntil(ready, kHoldSlice));
}

void StartTriggeredRecording() {
    anzRecValues = 0;
    recordPoll = 1;
    StreamTcpSlots();
    FillTxBuf(kCmdAutoSend, kAutoSendOn, 0, 0);
    WriteOrderToSensors();
    while (recordPoll == 1) {
        ReadAllSlots();
        PauseWait();
        AwaitTriggeredFrame();
    }
}

QList<RecordSlot> RecordSlots() {
    QList<RecordSlot> recordSlots;
    for (int n = 1; n <= kSensorSlots; ++n)
        if (enableSensor[n] == 1)
            recordSlots.append({n, sensorName[n]});
    return recordSlots;
}

QList<RecordTarget> RecordTargets() {
    QList<RecordTarget> targets;
    for (int n = 1; n <= kSensorSlots; ++n)
        if (enableSensor[n] == 1)
            targets.append({sensorName[n], recordFileNameSens[n]});
    return targets;
}

// The file names and headers; false when the run must not start (the reason shown).
bool PrepareFiles(const ProdParaBuf& prodParaBuf) {
    const OutputPathResult paths =
        InitOutputPath(current.output, prodParaBuf, RecordSlots(), report.outputQuestions);
    if (paths.ok != 1) {
        report.warn(paths.refusal.isEmpty()
                        ? QStringLiteral("No file name or an existing file name was selected. "
                                         "\nRecording will not be done.")
                        : paths.refusal);
        return false;
    }
    for (int n = 1; n <= kSensorSlots; ++n)
        recordFileNameSens[n] = paths.recordFileNameSens[n];
    const HeaderResult headers =
        WriteFileHeaders(current.format, current.productParameters, prodParaBuf, RecordTargets());
    if (headers.ok != 1) {
        report.warn(QStringLiteral("Can not create Output File."));
        return false;
    }
    return true;
}

// A sensor closing its connection during the run drops its slot and says so.
// Set while a run owns the slots' connections, so that a sensor closing one is the run's news.
bool runOwnsSlots = false;

void SensorDisconnected(int n) {
    report.showStatus(n, kStatusDisconnected);
    MarkMissing(n, true);
}

// The run's own connections end with it; the sensors are not told anything by this.
void CloseSlotConversations() {
    for (int n = 1; n <= kSensorSlots; ++n) {
        if (tcpconSens[n] != 1)
            continue;
        DisconnectFromTCPServer(tcp_hconversationSens[n]);
        tcpconSens[n] = 0;
    }
}

void EndRun() {
    CloseSlotConversations();
    runOwnsSlots = false;
}

} // namespace

bool RecordingSlotDisconnected(int n) {
    if (!runOwnsSlots)
        return false;
    SensorDisconnected(n);
    return true;
}

QString ProceedWithoutQuestion(const QString& name) {
    return QStringLiteral("Can not establish connection to Sensor:\n") + name +
           QStringLiteral("\nPlease check connection or disable sensor.\n\nDo you want to "
                          "proceed anyway?");
}

int EstablishConnectionToSensors(const RunCallbacks& callbacks) {
    for (int n = 1; n <= kSensorSlots; ++n) {
        if (enableSensor[n] != 1)
            continue;
        callbacks.showStatus(n, kStatusTry);
        if (CheckSlot(n)) {
            if (OverTcp(n))
                version = QByteArray(reinterpret_cast<const char*>(szReadBufTCP[n]), kFrameBytes);
            callbacks.showStatus(n, VersionText(version));
            continue;
        }
        callbacks.showStatus(n, kStatusConnectionFailure);
        callbacks.showMissingData(n, true);
        if (!callbacks.proceedWithout(ProceedWithoutQuestion(sensorName[n])))
            return 0;
        enableSensor[n] = 0;
    }
    return 1;
}

void WriteOrderToSensors() {
    for (int n = 1; n <= kSensorSlots; ++n) {
        if (enableSensor[n] != 1)
            continue;
        if (!OverTcp(n)) {
            FlushInQ(compPortSens[n]);
            FlushOutQ(compPortSens[n]);
            ComWrt(compPortSens[n], szWriteBuf, kFrameBytes);
            continue;
        }
        bytesToReadSens[n] = kFrameBytes;
        if (tcpconSens[n] == 1)
            ClientTCPWrite(tcp_hconversationSens[n], szWriteBuf, kFrameBytes, kOrderWriteTimeoutMs);
    }
}

void ReadDataFromSensor(int n) {
    dataReceived = 0;
    if (!TakeNextFrame(n)) {
        MissingReply(n);
        return;
    }
    dataReceived = 1;
    TakeFrameOfSlot(n);
    // In triggered mode every whole frame that has arrived is a row of its own: a sensor
    // triggered in quick succession loses none.
    while (recordMode == kRecordTriggered && enableSensor[n] == 1 && TakeNextFrame(n))
        TakeFrameOfSlot(n);
}

int RunDataRec(const RunSettings& settings, const RunCallbacks& callbacks) {
    report = callbacks;
    recordPause = 0;
    recordPoll = 0;
    GetDataRecVariables(settings);
    InitDataRecVariables();
    const std::optional<ProdParaBuf> prodParaBuf = InitProductParameters(
        settings.productParameters, callbacks.askProductParameter, callbacks.warn);
    if (!prodParaBuf)
        return 0;
    runOwnsSlots = true;
    if (EstablishConnectionToSensors(callbacks) != 1) {
        EndRun();
        callbacks.info(QStringLiteral("Recording aborted."));
        return 0;
    }
    if (!PrepareFiles(*prodParaBuf)) {
        EndRun();
        return 0;
    }
    if (recordMode == kRecordTriggered)
        StartTriggeredRecording();
    else
        StartIntervalRecording();
    EndRun();
    return 1;
}

void PauseDataRec() {
    recordPause = 1;
}

void ContinueDataRec() {
    recordPause = 0;
}

void StopDataRec() {
    DisconnectTcpIp();
    recordPause = 0;
    recordPoll = 0;
}

} // namespace orvix
