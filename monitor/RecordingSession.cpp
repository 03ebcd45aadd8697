#include "monitor/RecordingSession.h"

#include "base/EventWait.h"
#include "link/SerialLink.h"
#include "link/TcpLink.h"
#include "protocol/ConnectionCheck.h"
#include "protocol/Exchange.h"
#include "protocol/FrameCodec.h"

#include <algorithm>

namespace orvix {

const QString kStatusTry = QStringLiteral("TRY");
const QString kStatusConnectionFailure = QStringLiteral("CONNECTION FAILURE");
const QString kStatusDisconnected = QStringLiteral("Sensor is Disconnected.");
const QString kStatusBytesDiscarded =
    QStringLiteral("Stray bytes discarded; recording goes on from the next whole frame.");

RecordingSession* recordingSession = nullptr;

namespace {

constexpr int kOrderWriteTimeoutMs = 3000;
// A pause or a triggered run holds until the operator acts; the wait wakes for every event,
// so this only bounds one blocking stretch of it.
constexpr double kHoldSlice = 3600.0;

const QString kRowFailed = QStringLiteral("Can not write Output File.");

// The bytes a data frame begins with: the reply marker and the command code.
QByteArray DataFrameStart() {
    const unsigned char start[] = {kReplyMarker >> 8, kReplyMarker & 0xFF, kCmdDataFrame >> 8,
                                   kCmdDataFrame & 0xFF};
    return QByteArray(reinterpret_cast<const char*>(start), sizeof start);
}

SensorLink& Link(int n) {
    return Links()[n];
}

bool OverTcp(int n) {
    return Link(n).settings.overTcp();
}

u16 ComPortOf(int n) {
    return Link(n).settings.comPort;
}

// The whole frames waiting in the serial queue of slot n.
int SerialFramesWaiting(int n) {
    return std::max(GetInQLen(ComPortOf(n)), 0) / kFrameBytes;
}

// The order to slot n; the write's result, negative when it failed.
int WriteOrderToSensor(int n) {
    if (!OverTcp(n)) {
        FlushInQ(ComPortOf(n));
        FlushOutQ(ComPortOf(n));
        return ComWrt(ComPortOf(n), szWriteBuf, kFrameBytes);
    }
    SensorLink& link = Link(n);
    link.outstanding = kFrameBytes;
    if (!link.tcpOpen)
        return 0; // closed: the disconnect has dropped the slot or is about to
    return ClientTCPWrite(link.conversation, szWriteBuf, kFrameBytes, kOrderWriteTimeoutMs);
}

// The run's own connections end with it; the sensors are not told anything by this.
void CloseSlotConversations() {
    for (int n = 1; n <= kSensorSlots; ++n) {
        SensorLink& link = Link(n);
        if (!link.tcpOpen)
            continue;
        DisconnectFromTCPServer(link.conversation);
        link.tcpOpen = false;
    }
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

QString ProceedWithoutQuestion(const QString& name) {
    return QStringLiteral("Can not establish connection to Sensor:\n") + name +
           QStringLiteral("\nPlease check connection or disable sensor.\n\nDo you want to "
                          "proceed anyway?");
}

RecordingSession::RecordingSession(QObject* parent)
    : QObject(parent), histories_(kSensorSlots + 1) {
    qRegisterMetaType<Reading>();
    qRegisterMetaType<ProdParaBuf>();
    status_.fill(std::nullopt);
}

RecordingSession::~RecordingSession() = default;

RunState RecordingSession::state() const {
    if (recordPoll_ != 1)
        return RunState::Stopped;
    return recordPause_ == 1 ? RunState::Paused : RunState::Running;
}

const ProdParaBuf& RecordingSession::productValues() const {
    return prodParaBuf_;
}

const QString& RecordingSession::recordFileName(int n) const {
    return recordFileNameSens_[n];
}

bool RecordingSession::takesPart(int n) const {
    return n >= 1 && n <= kSensorSlots && Link(n).enableSensor == 1;
}

SensorDisplay RecordingSession::resetHistory(int n) {
    return ResetSensorHistory(histories_[n]);
}

void RecordingSession::tellState() {
    emit runStateChanged(state(), prodParaBuf_);
}

void RecordingSession::tellStatus(int n, SlotStatus status) {
    if (status_[n] == status)
        return;
    status_[n] = status;
    emit slotStatusChanged(n, status);
}

void RecordingSession::GetDataRecVariables(const RunSettings& settings) {
    settings_ = settings;
    for (int n = 1; n <= kSensorSlots; ++n) {
        const SlotSettings& slot = settings.slot[n];
        Link(n).enableSensor = slot.enable;
        Link(n).settings = {slot.protocol, slot.comPort, slot.host, slot.port};
        recordFileNameSens_[n].clear();
    }
}

void RecordingSession::InitDataRecVariables() {
    std::fill(histories_.begin(), histories_.end(), SlotHistory{});
    report_.chartsReset();
    tally_.fill({});
    status_.fill(std::nullopt);
    statusCause_.fill({});
    serialStreams_.fill(FrameStream(DataFrameStart()));
}

void RecordingSession::markMissing(int n, bool missing) {
    report_.showMissingData(n, missing);
}

// Opens slot n's link and asks for its identification; true when it answered, otherwise
// the slot's status cause says why not.
bool RecordingSession::checkSlot(int n) {
    SensorLink& link = Link(n);
    const LinkOpen open = OverTcp(n) ? InitTCP_IP(link) : InitRS232(link);
    if (!open.opened) {
        statusCause_[n] = open.cause;
        return false; // nothing to ask on a link that did not open
    }
    const ExchangeOutcome check = CheckConfComLine(link);
    const bool answered = check.done() && link.outstanding == 0;
    statusCause_[n] = answered ? QString() : check.cause;
    return answered;
}

// The next data frame of a triggered serial slot. The rest of the input is emptied after it:
// a burst of frames gives one row, and whatever a sensor sent beyond a frame never becomes
// the start of the next.
bool RecordingSession::takeTriggeredSerialFrame(int n) {
    unsigned char bytes[kBufferBytes];
    const int queued = std::min(GetInQLen(ComPortOf(n)), kBufferBytes);
    if (queued > 0)
        serialStreams_[n].append(bytes, ComRd(ComPortOf(n), bytes, queued));
    Frame frame;
    if (!serialStreams_[n].takeFrame(frame))
        return false;
    std::copy(frame.begin(), frame.end(), Link(n).received.begin());
    serialStreams_[n].clear();
    FlushInQ(ComPortOf(n));
    return true;
}

bool RecordingSession::takeSerialFrame(int n) {
    if (settings_.recordMode == kRecordTriggered)
        return takeTriggeredSerialFrame(n);
    if (SerialFramesWaiting(n) == 0)
        return false;
    return ComRd(ComPortOf(n), Link(n).received.data(), kFrameBytes) == kFrameBytes;
}

// In triggered mode a TCP slot receives a stream: its frames are taken in arrival order,
// however the bytes were cut on the way.
bool RecordingSession::takeTcpFrame(int n) {
    if (settings_.recordMode == kRecordTriggered) {
        Frame frame;
        if (!TakeFrame(Link(n), frame))
            return false;
        std::copy(frame.begin(), frame.end(), Link(n).received.begin());
        return true;
    }
    return Link(n).outstanding == 0; // the reply is in the link's receive buffer
}

bool RecordingSession::takeNextFrame(int n) {
    return OverTcp(n) ? takeTcpFrame(n) : takeSerialFrame(n);
}

void RecordingSession::countRow(int n, RowResult row) {
    if (row == RowResult::Written)
        ++tally_[n].rowsWritten;
    if (row != RowResult::Failed)
        return;
    ++tally_[n].rowsLost;
    report_.showStatus(n, kRowFailed);
}

// The frame taken into the slot's receive buffer decoded, evaluated, shown and appended to
// the slot's file.
void RecordingSession::takeFrameOfSlot(int n) {
    const Reading reading = ReadingOfFrame(Link(n).received.data());
    const SlotLimits limits = settings_.limits(n);
    ++tally_[n].values;
    report_.showDisplay(n,
                        SetDataSensor(histories_[n], reading, limits.setvalue, limits.tolerance));
    const QDateTime when = QDateTime::currentDateTime();
    const RowResult row = WriteDataToFile(settings_.format, recordFileNameSens_[n], when, reading);
    countRow(n, row);
    if (row == RowResult::Written)
        emit rowWritten(n, reading, when, limits.setvalue, limits.tolerance,
                        ToleranceLimitsOf(limits.setvalue, limits.tolerance).contain(reading.gf));
    markMissing(n, false);
    tellStatus(n, SlotStatus::Connected);
}

bool RecordingSession::noSlotLeft() const {
    for (int n = 1; n <= kSensorSlots; ++n)
        if (Link(n).enableSensor == 1)
            return false;
    return true;
}

// Slot n leaves the run and the operator is told at once; a run without slots ends.
void RecordingSession::slotLost(int n, SlotLoss loss) {
    if (Link(n).enableSensor != 1)
        return; // told already
    Link(n).enableSensor = 0;
    tally_[n].loss = loss;
    report_.slotLost(n, loss);
    tellStatus(n, SlotStatus::Disconnected);
    markMissing(n, true);
    if (noSlotLeft())
        recordPoll_ = 0;
}

void RecordingSession::missingReply(int n) {
    // A triggered slot without a frame has simply not been triggered yet: serial and TCP
    // slots alike keep waiting, and the indicators stay as they are. The pass a stop ended
    // misses replies the stop cut off, which loses no slot.
    if (settings_.recordMode == kRecordTriggered || recordPoll_ != 1)
        return;
    markMissing(n, true);
    if (OverTcp(n))
        slotLost(n, SlotLoss::NoReply);
    else
        tellStatus(n, SlotStatus::NoData);
}

qint64 RecordingSession::bytesDiscarded(int n) const {
    return OverTcp(n) ? StreamBytesDiscarded(Link(n)) : serialStreams_[n].bytesDiscarded();
}

// Says so on the slot when bytes were discarded since the last look.
void RecordingSession::noteDiscardedBytes(int n) {
    const qint64 discarded = bytesDiscarded(n);
    if (discarded == tally_[n].bytesDiscarded)
        return;
    tally_[n].bytesDiscarded = discarded;
    report_.showStatus(n, kStatusBytesDiscarded);
}

// A whole frame, or at least its size in bytes, waits for serial slot n.
bool RecordingSession::serialFrameWaiting(int n) {
    if (settings_.recordMode != kRecordTriggered)
        return SerialFramesWaiting(n) > 0;
    return std::max(GetInQLen(ComPortOf(n)), 0) + serialStreams_[n].bytesWaiting() >= kFrameBytes;
}

bool RecordingSession::anySerialFrameWaiting() {
    for (int n = 1; n <= kSensorSlots; ++n)
        if (Link(n).enableSensor == 1 && !OverTcp(n) && serialFrameWaiting(n))
            return true;
    return false;
}

bool RecordingSession::anyTcpFrameWaiting() const {
    for (int n = 1; n <= kSensorSlots; ++n)
        if (Link(n).enableSensor == 1 && OverTcp(n) && FramesAvailable(Link(n)) > 0)
            return true;
    return false;
}

// Holds while the run is paused; returns at once when it is not.
void RecordingSession::pauseWait() {
    while (recordPause_ == 1 && recordPoll_ == 1)
        if (WaitUntil([this] { return recordPause_ != 1 || recordPoll_ != 1; }, kHoldSlice) ==
            WaitResult::Nested)
            return; // a run inside another wait cannot hold; it goes on rather than spin
}

// The reply of every enabled slot to the order just sent is complete, or cannot come.
bool RecordingSession::everyReplyIn() const {
    for (int n = 1; n <= kSensorSlots; ++n) {
        if (Link(n).enableSensor != 1)
            continue;
        if (OverTcp(n) ? Link(n).outstanding > 0 && Link(n).tcpOpen
                       : GetInQLen(ComPortOf(n)) >= 0 && SerialFramesWaiting(n) == 0)
            return false;
    }
    return true;
}

// The interval from the order just sent, then the pause; a stop ends both at once. An
// interval of 0 s lasts until every sensor has answered, at most the reply wait of an
// exchange: reading the moment the order has left would find no reply, and record nothing.
void RecordingSession::slowDown() {
    const double left = settings_.recordInterval - (Timer() - recstart_);
    // Either end is right: the interval passed (or the replies are in), or a stop ended it.
    if (settings_.recordInterval <= 0.0 && !everyReplyIn())
        static_cast<void>(
            WaitUntil([this] { return recordPoll_ != 1 || everyReplyIn(); }, kReplyWait));
    else if (left > 0.0)
        static_cast<void>(WaitUntil([this] { return recordPoll_ != 1; }, left));
    pauseWait();
}

void RecordingSession::readAllSlots() {
    for (int n = 1; n <= kSensorSlots; ++n)
        if (Link(n).enableSensor == 1)
            ReadDataFromSensor(n);
}

void RecordingSession::countCycle() {
    if (settings_.recordMode != kRecordCount)
        return;
    ++anzRecValues_;
    if (anzRecValues_ >= settings_.recordValues)
        recordPoll_ = 0;
}

void RecordingSession::startIntervalRecording() {
    anzRecValues_ = 0;
    recordPoll_ = 1;
    tellState();
    FillTxBuf(kCmdDataFrame, 0, 0, 0);
    while (recordPoll_ == 1) {
        recstart_ = Timer();
        WriteOrderToSensors();
        slowDown();
        readAllSlots();
        countCycle();
        // A cycle whose replies were all in at once handles no event in its wait, and Stop
        // could not be chosen: once per cycle, after the reads, the pending events run.
        ProcessSystemEvents();
    }
}

// Blocks on events until a frame is waiting, the run is paused or it ends: a triggered run
// that receives nothing costs no processor time.
void RecordingSession::awaitTriggeredFrame() {
    const auto ready = [this] {
        return recordPoll_ != 1 || recordPause_ == 1 || anySerialFrameWaiting() ||
               anyTcpFrameWaiting();
    };
    // The caller's loop looks again at whatever ended the wait.
    if (!ready())
        static_cast<void>(WaitUntil(ready, kHoldSlice));
}

void RecordingSession::startTriggeredRecording() {
    anzRecValues_ = 0;
    recordPoll_ = 1;
    tellState();
    for (int n = 1; n <= kSensorSlots; ++n)
        if (Link(n).enableSensor == 1 && OverTcp(n))
            SetTcpDelivery(Link(n), TcpDelivery::Stream, DataFrameStart());
    FillTxBuf(kCmdAutoSend, kAutoSendOn, 0, 0);
    WriteOrderToSensors();
    while (recordPoll_ == 1) {
        readAllSlots();
        pauseWait();
        awaitTriggeredFrame();
    }
}

QList<RecordSlot> RecordingSession::recordSlots() const {
    QList<RecordSlot> taking;
    for (int n = 1; n <= kSensorSlots; ++n)
        if (Link(n).enableSensor == 1)
            taking.append({n, sensorName(n)});
    return taking;
}

QList<RecordTarget> RecordingSession::recordTargets() const {
    QList<RecordTarget> targets;
    for (int n = 1; n <= kSensorSlots; ++n)
        if (Link(n).enableSensor == 1)
            targets.append({sensorName(n), recordFileNameSens_[n]});
    return targets;
}

// The file names and headers; false when the run must not start (the reason shown).
bool RecordingSession::prepareFiles() {
    const OutputPathResult paths =
        InitOutputPath(settings_.output, prodParaBuf_, recordSlots(), report_.outputQuestions);
    if (paths.ok != 1) {
        report_.warn(paths.refusal.isEmpty()
                         ? QStringLiteral("No file name or an existing file name was selected. "
                                          "\nRecording will not be done.")
                         : paths.refusal);
        return false;
    }
    recordFileNameSens_ = paths.recordFileNameSens;
    const HeaderResult headers = WriteFileHeaders(settings_.format, settings_.productParameters,
                                                  prodParaBuf_, recordTargets());
    if (headers.ok != 1) {
        report_.warn(QStringLiteral("Can not create Output File."));
        return false;
    }
    return true;
}

// A serial device that vanishes loses every slot on its port, as a closed connection does.
void RecordingSession::watchSerialDevices() {
    deviceWatch_ = connect(&ComEvents(), &ComPortEvents::deviceLost, this, [this](int port) {
        for (int n = 1; n <= kSensorSlots; ++n)
            if (!OverTcp(n) && ComPortOf(n) == port)
                slotLost(n, SlotLoss::DeviceGone);
    });
}

void RecordingSession::endRun() {
    CloseSlotConversations();
    disconnect(deviceWatch_);
    ownsSlots_ = false;
}

bool RecordingSession::slotDisconnected(int n) {
    if (!ownsSlots_)
        return false;
    if (recordPoll_ == 1)
        slotLost(n, SlotLoss::Disconnected);
    else
        report_.showStatus(n, kStatusDisconnected); // while the slots are being connected
    return true;
}

int RecordingSession::EstablishConnectionToSensors(const RunCallbacks& callbacks) {
    for (int n = 1; n <= kSensorSlots; ++n) {
        if (Link(n).enableSensor != 1)
            continue;
        callbacks.showStatus(n, kStatusTry);
        if (checkSlot(n)) {
            callbacks.showStatus(n, VersionText(Link(n).version));
            tellStatus(n, SlotStatus::Connected);
            continue;
        }
        callbacks.showStatus(n, kStatusConnectionFailure);
        callbacks.showMissingData(n, true);
        tellStatus(n, SlotStatus::Disconnected);
        if (!callbacks.proceedWithout(ProceedWithoutQuestion(sensorName(n))))
            return 0;
        Link(n).enableSensor = 0;
    }
    return 1;
}

void RecordingSession::WriteOrderToSensors() {
    for (int n = 1; n <= kSensorSlots; ++n) {
        if (Link(n).enableSensor != 1)
            continue;
        const int written = WriteOrderToSensor(n);
        if (written == kComDeviceLost && !OverTcp(n))
            slotLost(n, SlotLoss::DeviceGone);
        else if (written < 0 && written != kTcpNestedWait)
            slotLost(n, SlotLoss::OrderNotSent);
    }
}

void RecordingSession::ReadDataFromSensor(int n) {
    const bool taken = takeNextFrame(n);
    if (settings_.recordMode == kRecordTriggered)
        noteDiscardedBytes(n);
    if (!taken) {
        missingReply(n);
        return;
    }
    takeFrameOfSlot(n);
    // In triggered mode every whole frame that has arrived over TCP is a row of its own: a
    // sensor triggered in quick succession loses none. (A serial slot has emptied its input.)
    while (settings_.recordMode == kRecordTriggered && Link(n).enableSensor == 1 &&
           takeNextFrame(n))
        takeFrameOfSlot(n);
}

int RecordingSession::RunDataRec(const RunSettings& settings, const RunCallbacks& callbacks) {
    report_ = callbacks;
    recordPause_ = 0;
    recordPoll_ = 0;
    GetDataRecVariables(settings);
    InitDataRecVariables();
    const std::optional<ProdParaBuf> taken = InitProductParameters(
        settings.productParameters, callbacks.askProductParameter, callbacks.warn);
    if (!taken)
        return 0;
    prodParaBuf_ = *taken; // the run's values, for the printout
    ownsSlots_ = true;
    if (EstablishConnectionToSensors(callbacks) != 1) {
        endRun();
        callbacks.info(QStringLiteral("Recording aborted."));
        return 0;
    }
    if (!prepareFiles()) {
        endRun();
        return 0;
    }
    watchSerialDevices();
    if (settings_.recordMode == kRecordTriggered)
        startTriggeredRecording();
    else
        startIntervalRecording();
    endRun();
    tellState();
    return 1;
}

void RecordingSession::PauseDataRec() {
    recordPause_ = 1;
    if (recordPoll_ == 1)
        tellState();
}

void RecordingSession::ContinueDataRec() {
    recordPause_ = 0;
    if (recordPoll_ == 1)
        tellState();
}

void RecordingSession::StopDataRec() {
    DisconnectTcpIp();
    recordPause_ = 0;
    recordPoll_ = 0;
}

} // namespace orvix
