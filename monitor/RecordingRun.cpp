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
const QString kStatusBytesDiscarded =
    QStringLiteral("Stray bytes discarded; recording goes on from the next whole frame.");

u16 recordMode = kRecordUntilStop;
u16 recordValues = 1;
u16 anzRecValues = 0;

namespace {

constexpr int kOrderWriteTimeoutMs = 3000;
// A pause or a triggered run holds until the operator acts; the wait wakes for every event,
// so this only bounds one blocking stretch of it.
constexpr double kHoldSlice = 3600.0;

const QString kRowFailed = QStringLiteral("Can not write Output File.");

// The settings and callbacks of the run in progress, and what it did with each slot.
RunSettings current;
RunCallbacks report;
std::array<SlotTally, kSensorSlots + 1> tally;

// In triggered mode a serial slot's bytes are cut into frames here, as a TCP slot's are by
// its stream delivery.
std::array<FrameStream, kSensorSlots + 1> serialStreams;

// The bytes a data frame begins with: the reply marker and the command code.
QByteArray DataFrameStart() {
    const unsigned char start[] = {kReplyMarker >> 8, kReplyMarker & 0xFF, kCmdDataFrame >> 8,
                                   kCmdDataFrame & 0xFF};
    return QByteArray(reinterpret_cast<const char*>(start), sizeof start);
}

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
    tally.fill({});
    serialStreams.fill(FrameStream(DataFrameStart()));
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

// Moves what the serial queue of slot n holds into its stream.
void DrainSerialQueue(int n) {
    unsigned char bytes[kBufferBytes];
    const int queued = std::min(GetInQLen(compPortSens[n]), kBufferBytes);
    if (queued <= 0)
        return;
    const int got = ComRd(compPortSens[n], bytes, queued);
    serialStreams[n].append(bytes, got);
}

// The next data frame of a triggered serial slot. The rest of the input is emptied after it:
// a burst of frames gives one row, and whatever a sensor sent beyond a frame never becomes
// the start of the next.
bool TakeTriggeredSerialFrame(int n) {
    DrainSerialQueue(n);
    Frame frame;
    if (!serialStreams[n].takeFrame(frame))
        return false;
    std::copy(frame.begin(), frame.end(), szReadBuf);
    serialStreams[n].clear();
    FlushInQ(compPortSens[n]);
    return true;
}

bool TakeSerialFrame(int n) {
    if (recordMode == kRecordTriggered)
        return TakeTriggeredSerialFrame(n);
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

void CountRow(int n, RowResult row) {
    if (row == RowResult::Written)
        ++tally[n].rowsWritten;
    if (row != RowResult::Failed)
        return;
    ++tally[n].rowsLost;
    report.showStatus(n, kRowFailed);
}

// The frame in szReadBuf decoded, evaluated, shown and appended to the slot's file.
void TakeFrameOfSlot(int n) {
    GetRxBufData();
    CopyDatatoVars();
    const SlotLimits limits = current.limits(n);
    const SensorReading reading{dataGfDouble, dataPPDouble, dataVec};
    ++tally[n].values;
    report.showDisplay(n, SetDataSensor(n, reading, limits.setvalue, limits.tolerance));
    const TakenRow row{n, QDateTime::currentDateTime(), ValuesOfFrame(), limits,
                       ToleranceLimitsOf(limits.setvalue, limits.tolerance).contain(reading.gf)};
    CountRow(n, WriteDataToFile(current.format, recordFileNameSens[n], row.when, row.values));
    report.rowTaken(row);
    MarkMissing(n, false);
}

bool NoSlotLeft() {
    for (int n = 1; n <= kSensorSlots; ++n)
        if (enableSensor[n] == 1)
            return false;
    return true;
}

// Slot n leaves the run and the operator is told at once; a run without slots ends.
void SlotLost(int n, SlotLoss loss) {
    if (enableSensor[n] != 1)
        return; // told already
    enableSensor[n] = 0;
    tally[n].loss = loss;
    report.slotLost(n, loss);
    MarkMissing(n, true);
    if (NoSlotLeft())
        recordPoll = 0;
}

void MissingReply(int n) {
    // A triggered slot without a frame has simply not been triggered yet: serial and TCP
    // slots alike keep waiting, and the indicators stay as they are. The pass a stop ended
    // misses replies the stop cut off, which loses no slot.
    if (recordMode == kRecordTriggered || recordPoll != 1)
        return;
    MarkMissing(n, true);
    if (OverTcp(n))
        SlotLost(n, SlotLoss::NoReply);
}

qint64 BytesDiscarded(int n) {
    return OverTcp(n) ? StreamBytesDiscarded(n) : serialStreams[n].bytesDiscarded();
}

// Says so on the slot when bytes were discarded since the last look.
void NoteDiscardedBytes(int n) {
    const qint64 discarded = BytesDiscarded(n);
    if (discarded == tally[n].bytesDiscarded)
        return;
    tally[n].bytesDiscarded = discarded;
    report.showStatus(n, kStatusBytesDiscarded);
}

// A whole frame, or at least its size in bytes, waits for serial slot n.
bool SerialFrameWaiting(int n) {
    if (recordMode != kRecordTriggered)
        return SerialFramesWaiting(n) > 0;
    return std::max(GetInQLen(compPortSens[n]), 0) + serialStreams[n].bytesWaiting() >= kFrameBytes;
}

bool AnySerialFrameWaiting() {
    for (int n = 1; n <= kSensorSlots; ++n)
        if (enableSensor[n] == 1 && !OverTcp(n) && SerialFrameWaiting(n))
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
            SetTcpDelivery(n, TcpDelivery::Stream, DataFrameStart());
}

// Holds while the run is paused; returns at once when it is not.
void PauseWait() {
    while (recordPause == 1 && recordPoll == 1)
        if (WaitUntil([] { return recordPause != 1 || recordPoll != 1; }, kHoldSlice) ==
            WaitResult::Nested)
            return; // a run inside another wait cannot hold; it goes on rather than spin
}

// The reply of every enabled slot to the order just sent is complete, or cannot come.
bool EveryReplyIn() {
    for (int n = 1; n <= kSensorSlots; ++n) {
        if (enableSensor[n] != 1)
            continue;
        if (OverTcp(n) ? bytesToReadSens[n] > 0 && tcpconSens[n] == 1
                       : GetInQLen(compPortSens[n]) >= 0 && SerialFramesWaiting(n) == 0)
            return false;
    }
    return true;
}

// The interval from the order just sent, then the pause; a stop ends both at once. An
// interval of 0 s lasts until every sensor has answered, at most the reply wait of an
// exchange: reading the moment the order has left would find no reply, and record nothing.
void SlowDown() {
    const double left = current.recordInterval - (Timer() - recstart);
    // Either end is right: the interval passed (or the replies are in), or a stop ended it.
    if (current.recordInterval <= 0.0 && !EveryReplyIn())
        static_cast<void>(WaitUntil([] { return recordPoll != 1 || EveryReplyIn(); }, kReplyWait));
    else if (left > 0.0)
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
    FillTxBuf(kCmdDataFrame, 0, 0, 0);
    while (recordPoll == 1) {
        recstart = Timer();
        WriteOrderToSensors();
        SlowDown();
        ReadAllSlots();
        CountCycle();
        // A cycle whose replies were all in at once handles no event in its wait, and Stop
        // could not be chosen: once per cycle, after the reads, the pending events run.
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

// Set while a run owns the slots' connections, so that a sensor closing one is the run's news.
bool runOwnsSlots = false;

// A serial device that vanishes loses every slot on its port, as a closed connection does.
QMetaObject::Connection deviceWatch;

void WatchSerialDevices() {
    deviceWatch = QObject::connect(&ComEvents(), &ComPortEvents::deviceLost, [](int port) {
        for (int n = 1; n <= kSensorSlots; ++n)
            if (!OverTcp(n) && compPortSens[n] == port)
                SlotLost(n, SlotLoss::DeviceGone);
    });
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
    QObject::disconnect(deviceWatch);
    runOwnsSlots = false;
}

} // namespace

QString LossStatus(SlotLoss loss) {
    switch (loss) {
    case SlotLoss::NoReply:
        return QStringLiteral("No reply within the interval; dropped.");
    case SlotLoss::OrderNotSent:
        return QStringLiteral("The order could not be sent; dropped.");
    case SlotLoss::None:
        return {};
    default:
        return kStatusDisconnected;
    }
}

QString LossText(SlotLoss loss) {
    switch (loss) {
    case SlotLoss::Disconnected:
        return QStringLiteral("lost, the sensor closed the connection");
    case SlotLoss::DeviceGone:
        return QStringLiteral("lost, the serial device is gone");
    case SlotLoss::NoReply:
        return QStringLiteral("dropped, no reply within the interval");
    case SlotLoss::OrderNotSent:
        return QStringLiteral("dropped, the order could not be sent");
    default:
        return QStringLiteral("recorded to the end");
    }
}

const SlotTally& RecordingTally(int n) {
    return tally[n];
}

bool RecordingSlotDisconnected(int n) {
    if (!runOwnsSlots)
        return false;
    if (recordPoll == 1)
        SlotLost(n, SlotLoss::Disconnected);
    else
        report.showStatus(n, kStatusDisconnected); // while the slots are being connected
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

namespace {

// The order to slot n; the write's result, negative when it failed.
int WriteOrderToSensor(int n) {
    if (!OverTcp(n)) {
        FlushInQ(compPortSens[n]);
        FlushOutQ(compPortSens[n]);
        return ComWrt(compPortSens[n], szWriteBuf, kFrameBytes);
    }
    bytesToReadSens[n] = kFrameBytes;
    if (tcpconSens[n] != 1)
        return 0; // closed: the disconnect has dropped the slot or is about to
    return ClientTCPWrite(tcp_hconversationSens[n], szWriteBuf, kFrameBytes, kOrderWriteTimeoutMs);
}

} // namespace

void WriteOrderToSensors() {
    for (int n = 1; n <= kSensorSlots; ++n) {
        if (enableSensor[n] != 1)
            continue;
        const int written = WriteOrderToSensor(n);
        if (written == kComDeviceLost && !OverTcp(n))
            SlotLost(n, SlotLoss::DeviceGone);
        else if (written < 0 && written != kTcpNestedWait)
            SlotLost(n, SlotLoss::OrderNotSent);
    }
}

void ReadDataFromSensor(int n) {
    dataReceived = 0;
    const bool taken = TakeNextFrame(n);
    if (recordMode == kRecordTriggered)
        NoteDiscardedBytes(n);
    if (!taken) {
        MissingReply(n);
        return;
    }
    dataReceived = 1;
    TakeFrameOfSlot(n);
    // In triggered mode every whole frame that has arrived over TCP is a row of its own: a
    // sensor triggered in quick succession loses none. (A serial slot has emptied its input.)
    while (recordMode == kRecordTriggered && enableSensor[n] == 1 && TakeNextFrame(n))
        TakeFrameOfSlot(n);
}

int RunDataRec(const RunSettings& settings, const RunCallbacks& callbacks) {
    report = callbacks;
    recordPause = 0;
    recordPoll = 0;
    GetDataRecVariables(settings);
    InitDataRecVariables();
    const std::optional<ProdParaBuf> taken = InitProductParameters(
        settings.productParameters, callbacks.askProductParameter, callbacks.warn);
    if (!taken)
        return 0;
    prodParaBuf = *taken; // the run's values, for the printout
    runOwnsSlots = true;
    if (EstablishConnectionToSensors(callbacks) != 1) {
        EndRun();
        callbacks.info(QStringLiteral("Recording aborted."));
        return 0;
    }
    if (!PrepareFiles(prodParaBuf)) {
        EndRun();
        return 0;
    }
    WatchSerialDevices();
    callbacks.recordingStarted(prodParaBuf);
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
