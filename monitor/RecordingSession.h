// A recording session owns one run at a time: the settings taken at its start, the product
// parameter values asked for it, the record file names, the slots that take part, the run
// state, and per slot what the run did and the history the sensor views draw. The windows,
// the printout and the headless run read it and follow its signals; what the operator may
// change during a run (set value, tolerance) is asked of the configuration at every value
// through the settings' `limits`.
#pragma once

#include "link/FrameStream.h"
#include "monitor/RecordingRun.h"

#include <QDateTime>
#include <QObject>
#include <optional>
#include <vector>

namespace orvix {

enum class RunState { Stopped, Running, Paused };

// What a slot's status tells a subscriber: answering, gone (closed, vanished, dropped), or
// in the run but without a reply to the last order.
enum class SlotStatus { Connected, Disconnected, NoData };

class RecordingSession : public QObject {
    Q_OBJECT
public:
    explicit RecordingSession(QObject* parent = nullptr);
    ~RecordingSession() override;

    // The whole run: settings taken, slots connected, files prepared, then the loop until the
    // run ends: stopped, the count reached, or every slot lost. Returns 1 when a loop ran, 0
    // when the run did not start (the reason has been shown). Nothing is written to a file
    // before every slot has been settled.
    int RunDataRec(const RunSettings& settings, const RunCallbacks& callbacks);

    // The pause, continue and stop items while a run is in progress.
    void PauseDataRec();
    void ContinueDataRec();
    void StopDataRec(); // closes every TCP conversation; the loop finishes its pass

    // Connects and checks every enabled slot in slot order. A slot that fails is marked and
    // the operator asked; no returns 0 at once, yes drops the slot for this run.
    int EstablishConnectionToSensors(const RunCallbacks& callbacks);
    // Sends the frame in szWriteBuf to every enabled slot; a slot whose order cannot be
    // written leaves the run.
    void WriteOrderToSensors();
    // Takes slot n's reply if it is complete: evaluated, shown and recorded.
    void ReadDataFromSensor(int n);

    // A sensor closed slot n's connection. During a run the run marks the slot and says so
    // through its callbacks and this returns true; outside a run it returns false.
    bool slotDisconnected(int n);

    RunState state() const;
    bool recording() const { return recordPoll_ == 1; } // the loop goes on
    u16 cyclesDone() const { return anzRecValues_; }    // orders sent in mode kRecordCount
    const RunSettings& settings() const { return settings_; }
    // The product parameter values of the last run; the monitoring printout shows them.
    const ProdParaBuf& productValues() const;
    const QString& recordFileName(int n) const;
    const QString& sensorName(int n) const { return settings_.slot[n].name; }
    // Slot n (1..8) takes part in the run in progress, or took part to the end of the last.
    bool takesPart(int n) const;
    // Why slot n's status says what it does: what stood in the way of its connection check
    // ("COM7: /dev/ttyUSB3 does not exist", "no answer within 3 s"); empty otherwise.
    const QString& statusCause(int n) const { return statusCause_[n]; }
    // What the last run did with slot n (1..8), from its start on.
    const SlotTally& tally(int n) const { return tally_[n]; }
    // The values of slot n evaluated so far, for its chart.
    const SlotHistory& history(int n) const { return histories_[n]; }
    // The reset button of slot n: its history emptied; what the view shows now.
    SensorDisplay resetHistory(int n);

signals:
    // A row reached slot n's record file: the reading, the time the row carries, and the set
    // value and tolerance it was judged against.
    void rowWritten(int slot, const orvix::Reading& reading, const QDateTime& when, double setvalue,
                    double tolerance, bool inTolerance);
    void slotStatusChanged(int slot, orvix::SlotStatus status);
    // Running (also after a pause), paused, stopped; with the run's product parameter values.
    void runStateChanged(orvix::RunState state, const orvix::ProdParaBuf& productValues);

private:
    void GetDataRecVariables(const RunSettings& settings);
    void InitDataRecVariables();
    void markMissing(int n, bool missing);
    void tellStatus(int n, SlotStatus status);
    void tellState();
    bool checkSlot(int n);
    bool takeTriggeredSerialFrame(int n);
    bool takeSerialFrame(int n);
    bool takeTcpFrame(int n);
    bool takeNextFrame(int n);
    void countRow(int n, RowResult row);
    void takeFrameOfSlot(int n);
    bool noSlotLeft() const;
    void slotLost(int n, SlotLoss loss);
    void missingReply(int n);
    qint64 bytesDiscarded(int n) const;
    void noteDiscardedBytes(int n);
    bool serialFrameWaiting(int n);
    bool anySerialFrameWaiting();
    bool anyTcpFrameWaiting() const;
    void pauseWait();
    bool everyReplyIn() const;
    void slowDown();
    void readAllSlots();
    void countCycle();
    void startIntervalRecording();
    void awaitTriggeredFrame();
    void startTriggeredRecording();
    QList<RecordSlot> recordSlots() const;
    QList<RecordTarget> recordTargets() const;
    bool prepareFiles();
    void watchSerialDevices();
    void endRun();

    RunSettings settings_;
    RunCallbacks report_;
    std::array<SlotTally, kSensorSlots + 1> tally_;
    std::vector<SlotHistory> histories_; // 1..8; on the heap, 32 KB a slot
    std::array<std::optional<SlotStatus>, kSensorSlots + 1> status_; // as last told
    std::array<QString, kSensorSlots + 1> statusCause_;
    // In triggered mode a serial slot's bytes are cut into frames here, as a TCP slot's are
    // by its stream delivery.
    std::array<FrameStream, kSensorSlots + 1> serialStreams_;
    ProdParaBuf prodParaBuf_; // the product parameter values of the run, asked at its start
    std::array<QString, kSensorSlots + 1> recordFileNameSens_; // 1..8: the slots' record files
    u16 recordPoll_ = 0;     // 1 while the run continues; 0 ends it
    u16 recordPause_ = 0;    // 1 while the run is paused
    u16 anzRecValues_ = 0;   // cycles done in mode kRecordCount
    double recstart_ = 0.0;  // time at which the current interval cycle sent its order
    bool ownsSlots_ = false; // the run owns the slots' connections: a closed one is its news
    QMetaObject::Connection deviceWatch_;
};

// The recording session of the windows, created with the panels: the menu items, the
// printout and the disconnect reporter reach the one session the main window shows.
extern RecordingSession* recordingSession;

} // namespace orvix
